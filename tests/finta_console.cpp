// A console layer that serves the reads from a string and keeps the writes.

#include "finta_console.h"

#include "console.h"

#include <algorithm>
#include <cstring>

// Replaces the console with global state that a test sets and inspects: reads use up
// fintoingresso, writes collect in fintauscita unless fintoerrore is set, and the remaining calls
// do nothing.
std::string fintoingresso;
std::size_t fintopezzo = 1 << 20;
std::string fintauscita;
int fintoerrore = 0;
std::size_t fintescritture = 0;
std::vector<std::size_t> scrittoprimadileggere;

void pulisci() {}
void pausa() {}
void tasto() {}

std::size_t leggiflusso(char *blocco, std::size_t massimo) {
  scrittoprimadileggere.push_back(fintauscita.size());
  // With 10 bytes left and fintopezzo 4, reads give 4, 4, 2, then 0.
  std::size_t n = std::min({massimo, fintopezzo, fintoingresso.size()});
  std::memcpy(blocco, fintoingresso.data(), n);
  fintoingresso.erase(0, n);
  return n;
}

int scriviflusso(const char *blocco, std::size_t lunghezza) {
  // Failed writes count too.
  ++fintescritture;
  if (fintoerrore != 0) {
    return fintoerrore;
  }
  fintauscita.append(blocco, lunghezza);
  return 0;
}
