// A stand-in for the waits, over the stand-in system layer: a key wait
// only writes its screen, and the data come from the stand-in's input.

#include "attesa.h"
#include "sistema.h"

void prepara_attese() {}

fine_attesa aspetta_tasto(std::string_view schermo, std::string_view) {
  return {scrivi_uscita(schermo.data(), schermo.size()), 0};
}

dati_letti leggi_dati(std::string_view, char *blocco, std::size_t massimo) {
  dati_letti d = {0, 0, false};
  d.errore = leggi_ingresso(blocco, massimo, d.letti);
  return d;
}
