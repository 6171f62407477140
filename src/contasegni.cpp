// contasegni: reads pairs (x, y) of real numbers into an array of records
// and counts how many x and how many y are greater than, less than and
// equal to zero.

#include "console.h"
#include "flussi.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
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
constexpr std::string_view voceinserimento = "\t- I - inserimento dei dati\n\n";
constexpr std::string_view vocefine = "\t- F - fine programma\n\n";
constexpr std::string_view invitoscelta =
    "\n\n\tdigita la lettera corrispondente ad una delle voci, e premi "
    "invio...";
constexpr std::string_view nonconsentito =
    "\n\n\n\t\tIl valore inserito non e' consentito!!!\n\n\n ";
constexpr std::string_view domandanumero =
    "\n\n\tInserisci il numero di dati che vuoi inserire \n\n";
constexpr std::string_view invitonumero =
    "\togni dato e' formato da due valori (x , y) : ";
constexpr std::string_view avvisointero =
    "\n\tvalore non valido: scrivi un numero intero\n\n";
constexpr std::string_view avvisomemoria = "\n\tmemoria insufficiente per ";
constexpr std::string_view finememoria = " dati\n\n";
constexpr std::string_view numerocoppia = "\n\n variabile strutturale numero ";
constexpr std::string_view invitox = "inserisci il valore di x : ";
constexpr std::string_view invitoy = "inserisci il valore di y : ";
constexpr std::string_view avvisonumero =
    "\n\tvalore non valido: scrivi un numero, con il punto per i decimali\n\n";
constexpr std::string_view aritorno = "\n\n";
constexpr std::string_view risultato = "\n\n\tRisultato : \n\n";
constexpr std::string_view sonostate = "\tSono state inserite  - ";
constexpr std::string_view xpositive = " -  X positive\n\n";
constexpr std::string_view xnegative = " -  X negative\n\n";
constexpr std::string_view xzeri = " -  X uguali a zero\n\n\n";
constexpr std::string_view ypositive = " -  Y positive\n\n";
constexpr std::string_view ynegative = " -  Y negative\n\n";
constexpr std::string_view yzeri = " -  Y uguali a zero\n\n\n\n";
constexpr std::string_view tornamenu =
    "\tpremi invio per tornare al menu' principale....";
constexpr std::string_view finale = "\n\n\t\tFine del programma\n\n\n\n";
constexpr std::string_view firma =
    "\n\n\n\tScritto da uno studente della classe terza, dicembre 2026  "
    "\n\n\n\n";

// Storage for the pairs of one run, or null when it cannot be had; the
// records are left untouched until their values come.
dato *creadati(int numdati) {
  if (static_cast<std::uintmax_t>(numdati) > PTRDIFF_MAX / sizeof(dato)) {
    return nullptr;
  }
  return new (std::nothrow) dato[static_cast<std::size_t>(numdati)];
}

// Ask for the number of pairs until one is given whose storage can be had;
// end of input counts as no pairs.
int leggiquanti(std::unique_ptr<dato[]> &dati) {
  scrivi(invitonumero);
  for (;;) {
    int numdati = 0;
    esito e = leggiintero(numdati);
    if (e == finito) {
      return 0;
    }
    if (e == nonvalido) {
      scrivi(avvisointero);
      scartariga();
    } else if (numdati <= 0) {
      return numdati;
    } else {
      dati.reset(creadati(numdati));
      if (dati) {
        return numdati;
      }
      scrivi(avvisomemoria);
      scrivi(numdati);
      scrivi(finememoria);
    }
    scrivi(invitonumero);
  }
}

// Prompt for one value until a number is given; false at end of input.
bool leggivalore(std::string_view invito, float &valore) {
  scrivi(invito);
  for (;;) {
    esito e = legginumero(valore);
    if (e != nonvalido) {
      return e == letto;
    }
    scrivi(avvisonumero);
    scartariga();
    scrivi(invito);
  }
}

// Count one stored value by its sign; a value that is not a number counts
// nowhere.
void conta(float valore, int &pos, int &neg, int &zero) {
  if (valore > 0) {
    ++pos;
  }
  if (valore < 0) {
    ++neg;
  }
  if (valore == 0) {
    ++zero;
  }
}

// One line of the result screen.
void riga(int contatore, std::string_view etichetta) {
  scrivi(sonostate);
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
  scrivi(voceinserimento);
  scrivi(vocefine);
  scrivi(invitoscelta);
  char c = 'F';
  leggicarattere(c);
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
  scrivi(domandanumero);
  std::unique_ptr<dato[]> dati;
  int numdati = leggiquanti(dati);
  for (int i = 0; i < numdati; ++i) {
    scrivi(numerocoppia);
    scrivi(i + 1);
    scrivi(aritorno);
    if (!leggivalore(invitox, dati[i].x)) {
      break;
    }
    conta(dati[i].x, xpos, xneg, xzero);
    if (!leggivalore(invitoy, dati[i].y)) {
      break;
    }
    conta(dati[i].y, ypos, yneg, yzero);
  }
  scrivi(aritorno);
  pausa();
  pulisci();
  scrivi(risultato);
  riga(xpos, xpositive);
  riga(xneg, xnegative);
  riga(xzero, xzeri);
  riga(ypos, ypositive);
  riga(yneg, ynegative);
  riga(yzero, yzeri);
  scrivi(tornamenu);
  tasto();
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
int main() {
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
      scrivi(nonconsentito);
      pausa();
    }
  }
}
