// The keyboard of the page: the keys typed or pasted into its terminal,
// which the page keeps in order until the program takes them. The page's
// terminal only carries bytes: what a POSIX terminal's own modes would
// still do to them is done here (a carriage return becomes a new line;
// Ctrl-C and Ctrl-\ end the program, as their signals would).

#include "tastiera.h"

#include "sistema.h"

#include <cstdlib>
#include <emscripten.h>

namespace {

constexpr char ritorno = '\r';
constexpr char nuova_riga = '\n';
constexpr char interruzione = '\x03'; // Ctrl-C
constexpr char abbandono = '\x1c';    // Ctrl-backslash
// The exit status of a program ended by those signals' numbers.
constexpr int fine_da_interruzione = 128 + 2;
constexpr int fine_da_abbandono = 128 + 3;
constexpr int blocco_tasti = 4096;
// How a wait for the page ended: the page's own numbers.
constexpr int pagina_scaduta = 0;
constexpr int pagina_finestra = 2;

std::string coda;

} // namespace

// Wait until the page holds keys (1), its terminal has a new width (2) or
// ms milliseconds have passed (0; -1: for ever); the page goes on
// meanwhile. The program may end in what
// follows the wait: its end unwinds the stack up to here, and is no
// error of the page.
// (JavaScript, which the formatter would split)
// clang-format off
EM_JS(int, aspetta_la_pagina, (int ms), {
  return Asyncify.handleSleep((sveglia) => {
    Module.attendiTasti(ms).then((esito) => {
      try {
        sveglia(esito);
      } catch (fine) {
        if (!fine || fine.name !== 'ExitStatus') {
          throw fine;
        }
      }
    });
  });
});
// clang-format on

// Take at most massimo of the keys the page holds.
EM_JS(int, prendi_dalla_pagina, (char *blocco, int massimo), {
  const n = Math.min(massimo, Module.tasti.length);
  HEAPU8.set(Module.tasti.subarray(0, n), blocco);
  Module.tasti = Module.tasti.subarray(n);
  return n;
});

// The width of the page's terminal.
EM_JS(int, colonne_della_pagina, (), { return Module.colonne(); });

// The page's keyboard is always there: no descriptor, no modes to take.
int tastiera() { return 0; }

bool dati_dalla_tastiera() { return ingresso_terminale(); }

std::string &tasti_in_coda() { return coda; }

void leggi_tasti_pronti() {
  char blocco[blocco_tasti];
  int n = 0;
  while ((n = prendi_dalla_pagina(blocco, blocco_tasti)) > 0) {
    for (int i = 0; i < n; ++i) {
      char c = blocco[i];
      if (c == interruzione || c == abbandono) {
        std::_Exit(c == interruzione ? fine_da_interruzione
                                     : fine_da_abbandono);
      }
      coda.push_back(c == ritorno ? nuova_riga : c);
    }
  }
}

risveglio aspetta_tasti(int ms) {
  switch (aspetta_la_pagina(ms)) {
  case pagina_scaduta:
    return risveglio::scaduta;
  case pagina_finestra:
    return risveglio::finestra;
  default:
    leggi_tasti_pronti();
    return risveglio::pronto;
  }
}

int errore_tastiera() { return 0; }

int scrivi_tastiera(std::string_view byte) {
  return scrivi_uscita(byte.data(), byte.size());
}

int colonne_tastiera() { return colonne_della_pagina(); }
