// The waits for the user at a POSIX terminal: the keyboard's (its key
// wait, and its line when the data come from it), and the read of data
// from elsewhere, asleep while the keyboard's signals are answered.

#include "attesa.h"

#include "attesa_tastiera.h"
#include "segnali_posix.h"
#include "sistema.h"
#include "tastiera.h"

#include <string_view>
#include <unistd.h>

// The keyboard takes the program's own modes before the first screen
// shows: a key typed once a screen shows never meets the terminal's
// canonical mode, which would echo it or keep Ctrl-D for itself.
void prepara_attese() { static_cast<void>(tastiera()); }

namespace {

// Data from a file, a pipe or another terminal, shown on a terminal: the
// read waits for them asleep, and shows its prompt again once continued.
// A failed sleep leaves the read to tell its error.
int aspetta_altrove(std::string_view riga) {
  for (;;) {
    int errore = 0;
    switch (dormi(STDIN_FILENO, tastiera(), per_sempre, errore)) {
    case risveglio::ripresa:
    case risveglio::dopo_stop:
      if ((errore = mostra_di_nuovo(riga)) != 0) {
        return errore;
      }
      break;
    case risveglio::finestra:
      break;
    default:
      return 0;
    }
  }
}

} // namespace

dati_letti leggi_dati(std::string_view riga, char *blocco,
                      std::size_t massimo) {
  if (tastiera() >= 0 && dati_dalla_tastiera()) {
    return riga_dalla_tastiera(riga, blocco, massimo);
  }
  if (tastiera() >= 0 && uscita_terminale()) {
    if (int errore = aspetta_altrove(riga); errore != 0) {
      return {errore, 0, false};
    }
  }
  dati_letti d = {0, 0, false};
  d.errore = leggi_ingresso(blocco, massimo, d.letti);
  return d;
}
