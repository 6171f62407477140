// contasegni: reads pairs (x, y) of real numbers into an array of records
// and counts how many x and how many y are greater than, less than and
// equal to zero.

#include "attesa.h"
#include "console.h"
#include "letture.h"
#include "riga_di_comando.h"
#include "sistema.h"
#include "uscita.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

// The menu choice, upper-cased: written by menu, read by main.
char scelta = 0;

// One pair entered by the user.
struct dato {
  float x;
  float y;
};

namespace {

constexpr std::string_view titolo =
    "\n\n\t\t  Programma che conta i numeri pari, dispari\n\n\t e il numero "
    "degli zeri,inseriti in una variabile strutturale.\n";
constexpr std::string_view intestazione =
    "\n\n\n\t\t\tMenu' Principale\n\n\n\n\n";
constexpr std::string_view voce_inserimento =
    "\t- I - inserimento dei dati\n\n";
constexpr std::string_view voce_fine = "\t- F - fine programma\n\n";
constexpr std::string_view invito_scelta =
    "\n\n\tdigita la lettera corrispondente ad una delle voci, e premi "
    "invio...";
constexpr std::string_view non_consentito =
    "\n\n\n\t\tIl valore inserito non e' consentito!!!\n\n\n ";
constexpr std::string_view domanda_numero =
    "\n\n\tInserisci il numero di dati che vuoi inserire \n\n";
constexpr std::string_view invito_numero =
    "\togni dato e' formato da due valori (x , y) : ";
constexpr std::string_view avviso_intero =
    "\n\tvalore non valido: scrivi un numero intero\n\n";
constexpr std::string_view avviso_troppo_grande =
    "\n\tnumero troppo grande: il massimo e' 2147483647\n\n";
constexpr std::string_view avviso_memoria = "\n\tmemoria insufficiente per ";
constexpr std::string_view fine_memoria = " dati\n\n";
constexpr std::string_view numero_coppia = "\n\n variabile strutturale numero ";
constexpr std::string_view invito_x = "inserisci il valore di x : ";
constexpr std::string_view invito_y = "inserisci il valore di y : ";
constexpr std::string_view avviso_numero =
    "\n\tvalore non valido: scrivi un numero, con il punto per i decimali\n\n";
constexpr std::string_view due_a_capo = "\n\n";
constexpr std::string_view risultato = "\n\n\tRisultato : \n\n";
constexpr std::string_view sono_state = "\tSono state inserite  - ";
constexpr std::string_view x_positive = " -  X positive\n\n";
constexpr std::string_view x_negative = " -  X negative\n\n";
constexpr std::string_view x_zeri = " -  X uguali a zero\n\n\n";
constexpr std::string_view y_positive = " -  Y positive\n\n";
constexpr std::string_view y_negative = " -  Y negative\n\n";
constexpr std::string_view y_zeri = " -  Y uguali a zero\n\n\n\n";
constexpr std::string_view torna_menu =
    "\tpremi invio per tornare al menu' principale....";
constexpr std::string_view finale = "\n\n\t\tFine del programma\n\n\n\n";
constexpr std::string_view firma =
    "\n\n\n\tScritto da uno studente della classe terza, dicembre 2026  "
    "\n\n\n\n";

// Gives the records of a run back to the system, which wants their size.
struct rendi_dati {
  std::size_t byte = 0;
  void operator()(dato *dati) const { rendi_memoria(dati, byte); }
};

// The records of the pairs of one run.
using dati_coppie = std::unique_ptr<dato[], rendi_dati>;

// Storage for the pairs of one run, or null when it cannot be had; the
// records are left untouched until their values come, and filled in order.
dati_coppie crea_dati(int numdati) {
  if (static_cast<std::uintmax_t>(numdati) > PTRDIFF_MAX / sizeof(dato)) {
    return nullptr;
  }
  std::size_t quanti = static_cast<std::size_t>(numdati);
  std::size_t byte = quanti * sizeof(dato);
  dato *dati = static_cast<dato *>(prendi_memoria(byte));
  if (dati != nullptr) {
    std::uninitialized_default_construct_n(dati, quanti); // no byte written
  }
  return dati_coppie(dati, rendi_dati{byte});
}

// Ask for the number of pairs until one is given whose storage can be had;
// end of input counts as no pairs.
int leggi_quanti(dati_coppie &dati) {
  scrivi(invito_numero);
  for (;;) {
    int numdati = 0;
    esito e = leggi_intero(numdati);
    if (e == esito::finito) {
      return 0;
    }
    if (e == esito::non_valido || e == esito::troppo_grande) {
      scrivi(e == esito::non_valido ? avviso_intero : avviso_troppo_grande);
      scarta_riga();
    } else if (numdati <= 0) {
      return numdati;
    } else {
      dati = crea_dati(numdati);
      if (dati) {
        return numdati;
      }
      scrivi(avviso_memoria);
      scrivi(numdati);
      scrivi(fine_memoria);
    }
    scrivi(invito_numero);
  }
}

// Prompt for one value until a number is given; false at end of input.
// The first prompt comes at the end of prima, the text shown before it.
bool leggi_valore(std::string_view prima, std::string_view invito,
                  float &valore) {
  scrivi(prima);
  for (;;) {
    esito e = leggi_numero(valore);
    if (e != esito::non_valido) {
      return e == esito::letto;
    }
    scrivi(avviso_numero);
    scarta_riga();
    scrivi(invito);
  }
}

// Count one stored value by its sign; a value that is not a number counts
// nowhere.
void conta(float valore, int &pos, int &neg, int &zero) {
  pos += valore > 0;
  neg += valore < 0;
  zero += valore == 0;
}

// What a pair shows before its x is read, "\n\n variabile strutturale
// numero N\n\n" and the prompt for x, kept as text from one pair to the
// next with only the ordinal's digits changed, one more each time: pairs
// may come in the millions.
struct testa_coppia {
  char testo[numero_coppia.size() + 10 + due_a_capo.size() +
             invito_x.size()]; // 10 digits
  std::size_t lunghezza;
};

// The text after the ordinal.
constexpr std::size_t dopo_ordinale = due_a_capo.size() + invito_x.size();

// The head of the first pair.
void prima_testa(testa_coppia &t) {
  char *p = t.testo;
  p = std::copy(numero_coppia.begin(), numero_coppia.end(), p);
  *p++ = '1';
  p = std::copy(due_a_capo.begin(), due_a_capo.end(), p);
  p = std::copy(invito_x.begin(), invito_x.end(), p);
  t.lunghezza = static_cast<std::size_t>(p - t.testo);
}

// The head of the next pair: the ordinal's last digit one more, with its
// carry; past all nines, one digit more.
void prossima_testa(testa_coppia &t) {
  char *inizio = t.testo + numero_coppia.size();
  char *p = t.testo + t.lunghezza - dopo_ordinale;
  while (p > inizio && *(p - 1) == '9') {
    *--p = '0';
  }
  if (p > inizio) {
    ++*(p - 1);
    return;
  }
  std::copy_backward(inizio, t.testo + t.lunghezza, t.testo + t.lunghezza + 1);
  *inizio = '1';
  ++t.lunghezza;
}

// One line of the result screen.
void riga(int contatore, std::string_view etichetta) {
  scrivi(sono_state);
  scrivi(contatore);
  scrivi(etichetta);
}

} // namespace

// Show the main menu and leave the upper-cased choice in scelta; end of input
// chooses the end of the program.
void menu() {
  pulisci();
  scrivi(titolo);
  scrivi(intestazione);
  scrivi(voce_inserimento);
  scrivi(voce_fine);
  scrivi(invito_scelta);
  char c = 'F';
  leggi_carattere(c);
  scelta = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// One data-entry run: read the pairs, count their signs, show the counts.
void inserimentodati() {
  int xpos = 0;
  int xneg = 0;
  int xzero = 0;
  int ypos = 0;
  int yneg = 0;
  int yzero = 0;
  pulisci();
  scrivi(domanda_numero);
  dati_coppie dati;
  int numdati = leggi_quanti(dati);
  testa_coppia testa;
  prima_testa(testa);
  for (int i = 0; i < numdati; ++i, prossima_testa(testa)) {
    if (!leggi_valore(std::string_view(testa.testo, testa.lunghezza), invito_x,
                      dati[i].x)) {
      break;
    }
    conta(dati[i].x, xpos, xneg, xzero);
    if (!leggi_valore(invito_y, invito_y, dati[i].y)) {
      break;
    }
    conta(dati[i].y, ypos, yneg, yzero);
  }
  scrivi(due_a_capo);
  pausa();
  pulisci();
  scrivi(risultato);
  riga(xpos, x_positive);
  riga(xneg, x_negative);
  riga(xzero, x_zeri);
  riga(ypos, y_positive);
  riga(yneg, y_negative);
  riga(yzero, y_zeri);
  tasto(torna_menu);
}

// Show the end screen and pause.
void fine() {
  pulisci();
  scrivi(finale);
  scrivi(firma);
  pausa();
}

// The menu loop; the end screen is the only way out, with status 0 once
// everything shown has been written.
int main(int argc, char **argv) {
  prepara_sistema();
  leggi_riga_di_comando(argc, argv);
  prepara_attese();
  for (;;) {
    menu();
    if (scelta == 'F') {
      fine();
      svuota();
      std::exit(0);
    }
    if (scelta == 'I') {
      inserimentodati();
    } else {
      pulisci();
      scrivi(non_consentito);
      pausa();
    }
  }
}
