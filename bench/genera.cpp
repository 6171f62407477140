// Writes the input of one data-entry run with many pairs, for the benchmark:
// "i", the count, the pairs one to a line, then "f". With "misti" the
// numbers take every form a user may type; with "corti" they are short.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// One number in one of the forms people write.
std::string numero_misto(std::mt19937 &caso) {
  std::uniform_int_distribution<int> forma(0, 9);
  std::uniform_int_distribution<int> intero(-99999, 99999);
  std::uniform_int_distribution<int> cifre(0, 999999);
  char testo[64];
  switch (forma(caso)) {
  case 0:
    return "0";
  case 1:
    return "-0.0";
  case 2:
    std::snprintf(testo, sizeof testo, "%d", intero(caso));
    break;
  case 3:
    std::snprintf(testo, sizeof testo, "%d.%06d", intero(caso), cifre(caso));
    break;
  case 4:
    std::snprintf(testo, sizeof testo, "+%d.%d", cifre(caso), cifre(caso));
    break;
  case 5:
    std::snprintf(testo, sizeof testo, ".%d", cifre(caso));
    break;
  case 6:
    std::snprintf(testo, sizeof testo, "-.%de-3", cifre(caso));
    break;
  case 7:
    std::snprintf(testo, sizeof testo, "%d.%de%d", intero(caso) % 10,
                  cifre(caso), intero(caso) % 38);
    break;
  case 8:
    std::snprintf(testo, sizeof testo, "%dE+%d", intero(caso), cifre(caso) % 9);
    break;
  default:
    std::snprintf(testo, sizeof testo, "-%d.%02d", cifre(caso),
                  cifre(caso) % 100);
    break;
  }
  return testo;
}

// One short number: a small integer with an optional sign.
std::string numero_corto(std::mt19937 &caso) {
  std::uniform_int_distribution<int> valore(-9, 9);
  return std::to_string(valore(caso));
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3 || (std::strcmp(argv[1], "misti") != 0 &&
                    std::strcmp(argv[1], "corti") != 0)) {
    std::fprintf(stderr, "usage: genera misti|corti PAIRS\n");
    return 2;
  }
  bool misti = std::strcmp(argv[1], "misti") == 0;
  long coppie = std::atol(argv[2]);
  std::mt19937 caso(12345);
  std::string riga;
  std::printf("i\n%ld\n", coppie);
  for (long i = 0; i < coppie; ++i) {
    riga = misti ? numero_misto(caso) + " " + numero_misto(caso)
                 : numero_corto(caso) + " " + numero_corto(caso);
    riga += '\n';
    if (std::fwrite(riga.data(), 1, riga.size(), stdout) != riga.size()) {
      return 1;
    }
  }
  std::printf("f\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
