// The screen operations, the same on every platform: what is queued goes
// out before the window is cleared or a key is waited for.

#include "console.h"

#include "attesa.h"
#include "sistema.h"
#include "uscita.h"

#include <string_view>

namespace {

constexpr std::string_view invito_pausa =
    "Premere un tasto per continuare . . . ";
constexpr std::string_view a_capo = "\n";

} // namespace

// What was written stays in order before the window is blanked; output
// that is no terminal has no window, and its queue is left to fill.
void pulisci() {
  if (!uscita_terminale()) {
    return;
  }
  svuota();
  if (int errore = pulisci_finestra(); errore != 0) {
    termina_per_errore(guasto::scrittura, errore);
  }
}

// The pause of every screen that waits: a prompt, one key, a new line.
void pausa() {
  tasto(invito_pausa);
  scrivi(a_capo);
}

// Everything shown goes to the wait, which writes it out once the keys
// typed before it are set aside for the reads.
void tasto(std::string_view invito) {
  scrivi(invito);
  fine_attesa fine = aspetta_tasto(consegna_coda(), invito);
  if (fine.scrittura != 0) {
    termina_per_errore(guasto::scrittura, fine.scrittura);
  }
  if (fine.lettura != 0) {
    termina_per_errore(guasto::lettura, fine.lettura);
  }
}
