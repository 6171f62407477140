// The texts for the users that are no program output: each wraps at one
// width, no line past 79 characters, as a terminal or Notepad of 80
// columns shows them whole.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// How many characters a line of UTF-8 holds: its bytes, less the ones that
// continue a character.
std::size_t caratteri(const std::string &riga) {
  std::size_t n = 0;
  for (unsigned char c : riga) {
    n += (c & 0xC0) != 0x80;
  }
  return n;
}

TEST(Documenti, RigheDiAlPiu79Caratteri) {
  const char *documenti[] = {CONTASEGNI_SORGENTE "/doc/LEGGIMI.txt"};
  for (const char *nome : documenti) {
    SCOPED_TRACE(nome);
    std::ifstream f(nome, std::ios::binary);
    ASSERT_TRUE(f.is_open());
    std::string riga;
    for (int numero = 1; std::getline(f, riga); ++numero) {
      if (numero == 1 && riga.rfind("\xef\xbb\xbf", 0) == 0) {
        riga.erase(0, 3); // the byte-order mark Notepad wants
      }
      EXPECT_LE(caratteri(riga), 79u) << "line " << numero << ": " << riga;
    }
  }
}

} // namespace
