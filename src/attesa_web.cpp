// The waits for the user in the page: its keyboard's (the key wait, and
// the line when the data come from it); a file of data is read as it is,
// with nothing to wait for.

#include "attesa.h"

#include "attesa_tastiera.h"
#include "sistema.h"
#include "tastiera.h"

// The page's keyboard is set up by the page itself.
void prepara_attese() {}

dati_letti leggi_dati(std::string_view riga, char *blocco,
                      std::size_t massimo) {
  if (dati_dalla_tastiera()) {
    return riga_dalla_tastiera(riga, blocco, massimo);
  }
  dati_letti d = {0, 0, false};
  d.errore = leggi_ingresso(blocco, massimo, d.letti);
  return d;
}
