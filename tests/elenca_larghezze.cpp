// Prints the columns the line editor gives each code point from U+00A0
// on, as ranges "first last columns" in hexadecimal, for the page's test
// that its terminal counts alike.

#include "larghezze.h"

#include <cstdint>
#include <cstdio>

int main() {
  constexpr std::uint32_t primo = 0xA0;
  constexpr std::uint32_t fine = 0x110000;
  std::uint32_t inizio = primo;
  int colonne = colonne_punto(primo);
  for (std::uint32_t p = primo + 1; p <= fine; ++p) {
    int queste = p < fine ? colonne_punto(p) : -1;
    if (queste != colonne) {
      if (std::printf("%X %X %d\n", inizio, p - 1, colonne) < 0) {
        return 1;
      }
      inizio = p;
      colonne = queste;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
