// A system layer that serves the reads from a string and keeps the writes.

#include "finto_sistema.h"

#include "sistema.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads take blocks this large unless a test asks for smaller ones.
constexpr std::size_t pezzo_normale = 1 << 20;

} // namespace

std::string finto_ingresso;
std::size_t finto_pezzo = pezzo_normale;
std::string finta_uscita;
int finto_errore = 0;
int finto_errore_lettura = 0;
std::size_t finte_scritture = 0;
std::vector<std::size_t> scritto_prima_di_leggere;
bool errori_su_stderr = true;
std::string finti_errori;
std::size_t finto_limite_memoria = SIZE_MAX;
std::string finto_file;
bool finto_terminale = false;

// These globals outlive a run, so a new one must be reset here too, to the value it is defined
// with, or one run's setting leaks into the next.
void finto_sistema_da_capo() {
  finto_ingresso.clear();
  finto_pezzo = pezzo_normale;
  finta_uscita.clear();
  finto_errore = 0;
  finto_errore_lettura = 0;
  finte_scritture = 0;
  scritto_prima_di_leggere.clear();
  errori_su_stderr = true;
  finti_errori.clear();
  finto_limite_memoria = SIZE_MAX;
  finto_file.clear();
  finto_terminale = false;
}

void prepara_sistema() {}

char **argomenti(int &, char **argv) { return argv; }
int apri_dati(const char *nome) {
  finto_file = nome;
  // The name is kept even when the open fails.
  return *nome == '\0' ? ENOENT : 0;
}
bool errori_sullo_schermo() { return false; }

int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  // Noted before the error check and the copy, so failed reads and those at the end of input get
  // an entry too.
  scritto_prima_di_leggere.push_back(finta_uscita.size());
  if (finto_errore_lettura != 0) {
    // what had gone out by then, for a death test to see
    std::fprintf(stderr, "scritto prima: '%s'\n", finta_uscita.c_str());
    // letti is left as the caller had it.
    return finto_errore_lettura;
  }
  // With massimo 4096, finto_pezzo 3 and 5 bytes left, successive reads give 3, 2, then 0, which
  // with status 0 means end of input. A finto_pezzo of 0 would look like that end at once.
  letti = std::min({massimo, finto_pezzo, finto_ingresso.size()});
  std::memcpy(blocco, finto_ingresso.data(), letti);
  finto_ingresso.erase(0, letti);
  return 0;
}

int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  // Counts refused writes as well, though they add nothing to finta_uscita.
  ++finte_scritture;
  if (finto_errore != 0) {
    return finto_errore;
  }
  finta_uscita.append(blocco, lunghezza);
  return 0;
}

int scrivi_errori(const char *blocco, std::size_t lunghezza) {
  if (!errori_su_stderr) {
    finti_errori.append(blocco, lunghezza);
    return 0;
  }
  // A short write counts as a failure.
  return std::fwrite(blocco, 1, lunghezza, stderr) == lunghezza ? 0 : EIO;
}

bool finestra_propria() { return false; }
bool ingresso_terminale() { return finto_terminale; }
bool uscita_terminale() { return false; }
int pulisci_finestra() { return 0; }
void *prendi_memoria(std::size_t byte) {
  // The limit holds for each request alone, not their sum; one of exactly the limit still goes to
  // malloc.
  return byte > finto_limite_memoria ? nullptr : std::malloc(byte);
}
void rendi_memoria(void *inizio, std::size_t) { std::free(inizio); }
