// The system layer of the page: the program runs in a browser, with no
// file system and no network. Its output goes to the page's terminal; its
// standard input is the keyboard, or the file of data the page was given
// (chosen with its button, or dropped on it), held by the page.

#include "sistema.h"

#include <cerrno>
#include <cstdlib>
#include <emscripten.h>

namespace {

// The sequence that blanks the terminal and puts the cursor top left.
constexpr char cancella[] = "\x1b[H\x1b[2J";

// Whether the file of data is the standard input: the keyboard is not.
bool file_aperto = false;

} // namespace

// (JavaScript, which the formatter would split)
// clang-format off

// Bytes to the page's terminal, which shows them as they come.
EM_JS(void, scrivi_pagina, (const char *blocco, int lunghezza),
      { Module.scriviSchermo(HEAPU8.slice(blocco, blocco + lunghezza)); });

// Whether the page holds a file of data by this name.
EM_JS(int, file_della_pagina, (const char *nome), {
  const dati = Module.datiFile;
  return dati && dati.nome === UTF8ToString(nome) ? 1 : 0;
});

// The next bytes of the page's file of data, at most massimo: 0 at its end.
EM_JS(int, leggi_file_della_pagina, (char *blocco, int massimo), {
  const dati = Module.datiFile;
  const n = Math.min(massimo, dati.byte.length - dati.letti);
  HEAPU8.set(dati.byte.subarray(dati.letti, dati.letti + n), blocco);
  dati.letti += n;
  return n;
});

// clang-format on

// Nothing to set up: the page has made the terminal before the program.
void prepara_sistema() {}

// The words come as the page gave them.
char **argomenti(int &, char **argv) { return argv; }

// Only the file the page was given exists.
int apri_dati(const char *nome) {
  if (file_della_pagina(nome) == 0) {
    return ENOENT;
  }
  file_aperto = true;
  return 0;
}

// The page's terminal shows both streams.
bool errori_sullo_schermo() { return true; }

// From the file of data; the keyboard's lines come through the waits.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  letti = 0;
  if (file_aperto) {
    constexpr std::size_t al_piu = 1 << 20;
    letti = static_cast<std::size_t>(leggi_file_della_pagina(
        blocco, static_cast<int>(massimo < al_piu ? massimo : al_piu)));
  }
  return 0;
}

int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  if (lunghezza > 0) {
    scrivi_pagina(blocco, static_cast<int>(lunghezza));
  }
  return 0;
}

int scrivi_errori(const char *blocco, std::size_t lunghezza) {
  return scrivi_uscita(blocco, lunghezza);
}

bool ingresso_terminale() { return !file_aperto; }

bool uscita_terminale() { return true; }

// The page stays when the program ends, and says that it has ended.
bool finestra_propria() { return false; }

void *prendi_memoria(std::size_t byte) { return std::malloc(byte); }

void rendi_memoria(void *inizio, std::size_t) { std::free(inizio); }

int pulisci_finestra() { return scrivi_uscita(cancella, sizeof cancella - 1); }
