// Starting the reads and the output anew, for tests that run many times.

#include "da_capo.h"

#include "finto_sistema.h"
#include "letture.h"
#include "uscita.h"

void letture_e_scritture_da_capo() {
  finto_sistema_da_capo();
  finto_terminale = true;
  static_cast<void>(consegna_coda());
  a_capo_dall_eco();
  char c = 0;
  while (leggi_carattere(c) != esito::finito) {
  }
  finto_sistema_da_capo();
  finto_terminale = true;
}
