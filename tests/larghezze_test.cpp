// The columns a character takes, as the line editor counts them, against
// glibc's wcwidth over every code point: each difference has its reason,
// and one with none fails.

#include "larghezze.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where Debian's unicode-data package puts the age of each character.
constexpr const char *eta_unicode = "/usr/share/unicode/DerivedAge.txt";
// The version the table follows, as major * 100 + minor: the page's
// terminal's.
constexpr int versione_tabella = 1201;
constexpr std::uint32_t ultimo_punto = 0x10FFFF;

// A range of code points the table counts unlike glibc on purpose, and why.
struct scelta {
  std::uint32_t da, a;
  const char *perche;
};
// Prepended concatenation marks: format characters that show.
constexpr const char *segni_prefissi =
    "prepended concatenation marks (Cf): none, as every format character "
    "in the page's terminal; glibc gives them one";
const scelta scelte[] = {
    {0x0600, 0x0605, segni_prefissi},
    {0x06DD, 0x06DD, segni_prefissi},
    {0x070F, 0x070F, segni_prefissi},
    {0x08E2, 0x08E2, segni_prefissi},
    {0x110BD, 0x110BD, segni_prefissi},
    {0x110CD, 0x110CD, segni_prefissi},
    {0x1734, 0x1734, "a mark (Mn) in Unicode 12.1, spacing (Mc) from 14.0"},
    {0x1F93B, 0x1F93B, "wide (W) in Unicode 12.1, neutral (N) from 13.0"},
    {0x1F946, 0x1F946, "wide (W) in Unicode 12.1, neutral (N) from 13.0"},
    {0x3248, 0x324F, "ambiguous width (A), which glibc takes as wide"},
    {0x4DC0, 0x4DFF, "neutral width (N), which glibc takes as wide"},
    {0xD7B0, 0xD7FB,
     "Hangul's later medial vowels and final consonants, "
     "which glibc joins as it does U+1160..U+11FF"},
};

// The version each code point was assigned in, from DerivedAge.txt;
// empty when the file cannot be read.
std::map<std::uint32_t, std::pair<std::uint32_t, int>> leggi_eta() {
  std::map<std::uint32_t, std::pair<std::uint32_t, int>> eta;
  std::ifstream f(eta_unicode);
  for (std::string riga; std::getline(f, riga);) {
    riga = riga.substr(0, riga.find('#'));
    std::size_t punto_e_virgola = riga.find(';');
    if (punto_e_virgola == std::string::npos) {
      continue;
    }
    std::string intervallo = riga.substr(0, punto_e_virgola);
    std::uint32_t da = std::stoul(intervallo, nullptr, 16);
    std::size_t punti = intervallo.find("..");
    std::uint32_t a =
        punti == std::string::npos
            ? da
            : std::stoul(intervallo.substr(punti + 2), nullptr, 16);
    int maggiore = 0;
    int minore = 0;
    std::istringstream versione(riga.substr(punto_e_virgola + 1));
    char punto;
    versione >> maggiore >> punto >> minore;
    eta[da] = {a, maggiore * 100 + minore};
  }
  return eta;
}

// The version a code point was assigned in, or 0 for one unassigned.
int versione_di(
    const std::map<std::uint32_t, std::pair<std::uint32_t, int>> &eta,
    std::uint32_t p) {
  auto dopo = eta.upper_bound(p);
  if (dopo == eta.begin()) {
    return 0;
  }
  auto voce = std::prev(dopo);
  return p <= voce->second.first ? voce->second.second : 0;
}

// Why the table and glibc differ on a code point, or nullptr for no reason.
const char *
perche(const std::map<std::uint32_t, std::pair<std::uint32_t, int>> &eta,
       std::uint32_t p, int glibc) {
  if (glibc < 0) {
    return "glibc gives no width (-1) to what it takes for no printable "
           "character: unassigned in its Unicode 14.0, or a noncharacter";
  }
  int versione = versione_di(eta, p);
  if (versione == 0 || versione > versione_tabella) {
    return "assigned after Unicode 12.1, which the page's terminal follows; "
           "glibc 2.36 follows 14.0";
  }
  for (const scelta &s : scelte) {
    if (p >= s.da && p <= s.a) {
      return s.perche;
    }
  }
  return nullptr;
}

TEST(Larghezze, ComeGlibcOgniDifferenzaConLaSuaRagione) {
  auto eta = leggi_eta();
  if (eta.empty()) {
    GTEST_SKIP() << eta_unicode << " cannot be read (Debian package "
                 << "unicode-data)";
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    GTEST_SKIP() << "no C.UTF-8 locale for glibc's wcwidth";
  }
  std::map<std::string, long> ragioni;
  std::vector<std::string> senza_ragione;
  for (std::uint32_t p = 0xA0; p <= ultimo_punto; ++p) {
    if (p >= 0xD800 && p <= 0xDFFF) { // surrogates: no character
      continue;
    }
    int glibc = wcwidth(static_cast<wchar_t>(p));
    int nostra = colonne_punto(p);
    if (glibc == nostra) {
      continue;
    }
    if (const char *r = perche(eta, p, glibc)) {
      ++ragioni[r];
    } else if (senza_ragione.size() < 20) {
      std::ostringstream o;
      o << std::hex << std::uppercase << "U+" << p << std::dec << ": glibc "
        << glibc << ", ours " << nostra;
      senza_ragione.push_back(o.str());
    }
  }
  std::setlocale(LC_CTYPE, "C");
  for (const auto &[r, quante] : ragioni) {
    std::cout << quante << " code points: " << r << "\n";
  }
  EXPECT_TRUE(senza_ragione.empty()) << ::testing::PrintToString(senza_ragione);
  // each choice is still a difference, or it has no place in the list
  for (const scelta &s : scelte) {
    EXPECT_NE(ragioni.count(s.perche), 0u) << s.perche;
  }
}

// A few characters of each kind, whatever glibc says.
TEST(Larghezze, Esempi) {
  const struct {
    std::uint32_t punto;
    int colonne;
  } casi[] = {
      {'a', 1},     {0xE8, 1},     {0xAD, 1},    {0x0301, 0},  {0x0E48, 0},
      {0x05B0, 0},  {0x064B, 0},   {0x3099, 0},  {0x200B, 0},  {0x1160, 0},
      {0x4E2D, 2},  {0xAC00, 2},   {0xFF21, 2},  {0x1F600, 2}, {0x20000, 2},
      {0x2FFFD, 2}, {0x9FFF, 2},   {0x1F93B, 2}, {0x1734, 0},  {0xFE0F, 0},
      {0xE000, 1},  {0x10FFFF, 1}, {0x1F1E6, 1},
  };
  for (const auto &c : casi) {
    EXPECT_EQ(colonne_punto(c.punto), c.colonne) << std::hex << c.punto;
  }
}

} // namespace
