// The stand-in keyboard: keys and wake-ups from the test's lists.

#include "finta_tastiera.h"

#include "tastiera.h"

#include <algorithm>

std::string finta_coda;
std::string finto_terminale_scritto;
int finte_colonne = 80;
std::deque<risveglio> finti_risvegli;
std::string finta_risposta;
std::size_t coda_massima = 0;

void finta_tastiera_da_capo() {
  finta_coda.clear();
  finto_terminale_scritto.clear();
  finte_colonne = 80;
  finti_risvegli.clear();
  finta_risposta.clear();
  coda_massima = 0;
}

int tastiera() { return 3; }
bool dati_dalla_tastiera() { return true; }
std::string &tasti_in_coda() {
  coda_massima = std::max(coda_massima, finta_coda.size());
  return finta_coda;
}
void leggi_tasti_pronti() {}

risveglio aspetta_tasti(int) {
  if (finti_risvegli.empty()) {
    return risveglio::chiusa;
  }
  risveglio r = finti_risvegli.front();
  finti_risvegli.pop_front();
  return r;
}

int errore_tastiera() { return 0; }

// The question of where the cursor is has its answer among the keys.
int scrivi_tastiera(std::string_view byte) {
  finto_terminale_scritto += byte;
  if (byte == "\x1b[6n") {
    finta_coda += finta_risposta;
  }
  return 0;
}

int colonne_tastiera() { return finte_colonne; }
