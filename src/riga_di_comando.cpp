// The command line, read as GNU programs read it: options from left to
// right, long ones also by an unambiguous prefix, "--" ending them, and
// words that are no option set aside until all options are read. One such
// word is the file of the data; "-" is the standard input.

#include "riga_di_comando.h"

#include "aiuto.h"
#include "console.h"
#include "sistema.h"
#include "uscita.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The help begins the same everywhere; the platform gives the rest.
constexpr std::string_view aiuto =
    "Uso: contasegni [OPZIONE] [FILE]\n"
    "Conta quante x e quante y, tra le coppie (x, y) di numeri reali "
    "inserite,\n"
    "sono maggiori, minori e uguali a zero.\n"
    "\n"
    "Senza opzioni mostra il menu': \"i\" e Invio per inserire i dati, "
    "\"f\" e Invio\n"
    "per finire. Si scrive il numero di coppie, poi la x e la y di ogni "
    "coppia;\n"
    "un tasto mostra il risultato e un altro torna al menu'.\n";
constexpr std::string_view versione =
    "contasegni " CONTASEGNI_VERSIONE "\n"
    "Copyright (c) 2026 gli autori di contasegni.\n"
    "Licenza MIT (vedi il file ";
constexpr std::string_view dopo_licenza =
    "): software libero, senza alcuna garanzia.\n";
// The operand that names the standard input.
constexpr std::string_view ingresso_standard = "-";
// The exit status of a command line the program does not take.
constexpr int stato_uso_sbagliato = 2;
// The exit status of a data file that cannot be opened: a failed read.
constexpr int stato_file_mancante = 1;

// Show the help or the version and end, with status 0 once it is written.
[[noreturn]] void mostra_ed_esci(std::string_view testo,
                                 std::string_view seguito = {},
                                 std::string_view fine = {}) {
  scrivi(testo);
  scrivi(seguito);
  scrivi(fine);
  svuota();
  std::exit(0);
}

// End with a status after an error message, which stays readable: a
// console window of the program's own closes as it ends, so there the
// program first waits for a key.
[[noreturn]] void esci_dopo_errore(std::string_view messaggio, int stato) {
  scrivi_errore(messaggio);
  if (finestra_propria()) {
    pausa();
    svuota();
  }
  std::exit(stato);
}

// Refuse a command-line word, before anything is shown or read.
[[noreturn]] void rifiuta(std::string_view motivo, std::string_view parola) {
  std::string messaggio = "contasegni: ";
  messaggio += motivo;
  messaggio += ": '";
  messaggio += parola;
  messaggio += "'\nProva 'contasegni --help' per maggiori informazioni.\n";
  esci_dopo_errore(messaggio, stato_uso_sbagliato);
}

// What an option asks for.
enum class opzione { ignota, aiuto, versione };

struct opzione_lunga {
  std::string_view nome;
  opzione cosa;
};
constexpr opzione_lunga opzioni_lunghe[] = {{"help", opzione::aiuto},
                                            {"version", opzione::versione}};

// A long option by its whole name or by a prefix that only it has.
opzione lunga(std::string_view nome) {
  opzione trovata = opzione::ignota;
  int quante = 0;
  for (const opzione_lunga &o : opzioni_lunghe) {
    if (o.nome == nome) {
      return o.cosa;
    }
    if (o.nome.substr(0, nome.size()) == nome) {
      trovata = o.cosa;
      ++quante;
    }
  }
  return quante == 1 ? trovata : opzione::ignota;
}

// A short option, one letter.
opzione corta(char lettera) {
  switch (lettera) {
  case 'h':
    return opzione::aiuto;
  case 'V':
    return opzione::versione;
  default:
    return opzione::ignota;
  }
}

// Help and the version end the program as soon as they are read.
void esegui(opzione o, std::string_view parola) {
  switch (o) {
  case opzione::aiuto:
    mostra_ed_esci(aiuto, aiuto_della_piattaforma());
  case opzione::versione:
    mostra_ed_esci(versione, file_della_licenza(), dopo_licenza);
  case opzione::ignota:
    rifiuta("opzione non valida", parola);
  }
}

// Take one word that starts with '-' and is more than "-": a long option,
// or one or more short ones run together.
void opzioni_di(std::string_view parola) {
  if (parola[1] == '-') {
    esegui(lunga(parola.substr(2)), parola);
    return;
  }
  for (std::size_t j = 1; j < parola.size(); ++j) {
    const char lettera[] = {'-', parola[j]};
    esegui(corta(parola[j]), std::string_view(lettera, 2));
  }
}

// Make the named file the standard input, or end with the system's reason
// before anything is shown.
void apri(const char *nome) {
  if (nome == ingresso_standard) {
    return;
  }
  if (int errore = apri_dati(nome); errore != 0) {
    std::string messaggio = "contasegni: impossibile aprire '";
    messaggio += nome;
    messaggio += "': ";
    messaggio += std::strerror(errore);
    messaggio += '\n';
    esci_dopo_errore(messaggio, stato_file_mancante);
  }
}

} // namespace

// The options first, each acted on as it is read; then the operands: the
// second one is refused, the first is the data.
void leggi_riga_di_comando(int argc, char **argv) {
  argv = argomenti(argc, argv);
  const char *operandi[2] = {nullptr, nullptr};
  int quanti = 0;
  bool finite = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view parola = argv[i];
    if (!finite && parola_di_aiuto(parola)) {
      esegui(opzione::aiuto, parola);
    } else if (finite || parola.size() < 2 || parola[0] != '-') {
      if (quanti < 2) {
        operandi[quanti++] = argv[i];
      }
    } else if (parola == "--") {
      finite = true;
    } else {
      opzioni_di(parola);
    }
  }
  if (quanti == 2) {
    rifiuta("operando in piu'", operandi[1]);
  }
  if (quanti == 1) {
    apri(operandi[0]);
  }
}
