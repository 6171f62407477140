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

// The whole of a file, as bytes.
std::string leggi_tutto(const char *nome) {
  std::ifstream f(nome, std::ios::binary);
  std::ostringstream testo;
  testo << f.rdbuf();
  return testo.str();
}

// The README is the users', in Italian: short enough to read whole, with
// what a user needs on each platform; what those who change the program
// need is in doc/SVILUPPO.md.
TEST(Documenti, LeggimiPerGliUtenti) {
  const std::string leggimi = leggi_tutto(CONTASEGNI_SORGENTE "/README.md");
  EXPECT_LE(leggimi.size(), 16u * 1024u);
  const struct {
    const char *testo;
    const char *perche;
  } deve_avere[] = {
      {"Compilare e avviare il programma:\n",
       "a fresh machine's first command"},
      {"Compilare ed eseguire tutte le prove:\n", "and its second"},
      {"contasegni.html", "the page"},
      {"msiexec /i contasegni-", "installing on Windows"},
      {"msiexec /x contasegni-", "removing it"},
      {"sudo apt install ./contasegni_", "installing the .deb"},
      {"sudo apt remove contasegni", "removing it"},
      {"tar xzf contasegni-", "the tarball"},
      {"sha256sum -c", "checking a download on Linux"},
      {"Get-FileHash", "and on Windows"},
      {"cmake -P cmake/rilascio.cmake", "the one command of the release"},
      {"Sono state inserite  - 2 -  X uguali a zero", "the worked example"},
      {"si pu\xc3\xb2 ancora correggere", "what fg keeps"},
      {"doc/SVILUPPO.md", "where the developers' part is"},
  };
  for (const auto &d : deve_avere) {
    EXPECT_NE(leggimi.find(d.testo), std::string::npos)
        << d.perche << ": " << d.testo;
  }
  const char *non_qui[] = {"## How the code is laid out", "### Glossary",
                           "can no longer be erased"};
  for (const char *testo : non_qui) {
    EXPECT_EQ(leggimi.find(testo), std::string::npos) << testo;
  }
}

} // namespace
