// The reads agree with std::istream formatted extraction in the classic
// locale (value, outcome and where the next read starts), whatever the size
// of the blocks the input comes in.

#include "finto_sistema.h"
#include "letture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line after the one read, which tells that a read found its line empty.
constexpr char sentinella = '|';

// What a read gave: its outcome, the value's bits and the first byte it
// left on its line for the next read, or sentinella when it left none.
struct lettura {
  esito risultato;
  std::string valore;
  char seguente;
};

std::string bit(float v) {
  return std::string(reinterpret_cast<char *>(&v), sizeof v);
}
std::string bit(int v) { return std::to_string(v); }

std::ostream &operator<<(std::ostream &o, const lettura &l) {
  return o << "{esito " << static_cast<int>(l.risultato) << ", seguente '"
           << l.seguente << "'}";
}
bool operator==(const lettura &a, const lettura &b) {
  return a.risultato == b.risultato && a.valore == b.valore &&
         a.seguente == b.seguente;
}

// The same token through std::istream. An overflowing float sets failbit but
// stores the largest float of its sign, which the program keeps.
template <typename T> lettura come_istream(const std::string &token) {
  std::istringstream in(token + "\n");
  T v{};
  in >> v;
  bool fallito = in.fail();
  in.clear();
  std::string resto;
  std::getline(in, resto);
  std::istringstream dopo(resto);
  char seguente = sentinella;
  dopo >> seguente;
  bool fuorigamma =
      std::is_same_v<T, float> && std::fabs(static_cast<float>(v)) == FLT_MAX;
  if constexpr (std::is_same_v<T, int>) {
    // extraction stores the largest int for an integer past it
    if (fallito && v == std::numeric_limits<int>::max()) {
      return {esito::troppo_grande, "", seguente};
    }
  }
  if (fallito && !fuorigamma) {
    return {esito::non_valido, "", seguente};
  }
  return {esito::letto, bit(v), seguente};
}

// The next character read, and the sentinel's line left behind.
char seguente_e_sentinella() {
  char seguente = 0;
  EXPECT_EQ(leggi_carattere(seguente), esito::letto);
  if (seguente != sentinella) {
    scarta_riga();
    char s = 0;
    EXPECT_EQ(leggi_carattere(s), esito::letto);
    EXPECT_EQ(s, sentinella);
  }
  scarta_riga();
  return seguente;
}

// The token on a line of its own through the program's reads.
template <typename T> lettura come_programma(const std::string &token) {
  finto_ingresso += token + "\n" + sentinella + "\n";
  T v{};
  esito e;
  if constexpr (std::is_same_v<T, float>) {
    e = leggi_numero(v);
  } else {
    e = leggi_intero(v);
  }
  return {e, e == esito::letto ? bit(v) : "", seguente_e_sentinella()};
}

class Letture : public ::testing::Test {
protected:
  void SetUp() override { finto_sistema_da_capo(); }
  void TearDown() override {
    EXPECT_EQ(finto_ingresso, "") << "input left over";
  }
};

TEST_F(Letture, NumeriScomodiComeIstream) {
  const char *forme[] = {
      "+.5", "5.", "1e", "1e+", ".e1", "-", "0x10", "1e39", "-1e39", "1e-50",
      "-1e-50", "1e-40", "nan", "inf", "3,5", "007", "0e5", "-0", "-0.0", "+-1",
      "e5", ".", "0.", "-.e", "1.e5", "1e5.3", "1ee", "1e-x", "1E+7", ".5.5",
      "2.5", "-1", "  \t 42", "3.4028235e38", "3.40282357e38", "3.4028236e38",
      "1.17549435e-38", "1.4e-45", "7.006492e-46", "7.0064924e-46",
      "0.000000000000000000000000000000000000000000001401298464324817",
      "16777217", "16777216.5", "9999999", "1234567e10", "1234567e-10", "0.1",
      "0.3", "123456789012345678901234567890", "1e+0045", "1e-0045",
      "1e99999999999", "1e-99999999999",
      // exponents past 64 bits: 2^64 and 2^63 would wrap to 0 and below
      "1e18446744073709551616", "1e-18446744073709551617",
      "1e9223372036854775808", "1e-9223372036854775809",
      "1e99999999999999999999", "-1e-99999999999999999999", "\xc3\xa8", ",5",
      "x",
      // more digits than the quick reading holds, and every white space
      "12345678901234567890123", "-98765432109876543210987654321e-5",
      "0000000000000000000001.5", "\v\f\r 9"};
  for (const char *f : forme) {
    EXPECT_EQ(come_programma<float>(f), come_istream<float>(f))
        << "token '" << f << "'";
  }
}

TEST_F(Letture, InteriScomodiComeIstream) {
  const char *forme[] = {"2147483648",
                         "2147483647",
                         "-2147483648",
                         "-2147483649",
                         "007",
                         "+5",
                         "-",
                         "+",
                         "0x10",
                         "4e2",
                         "3,5",
                         "+-3",
                         "99999999999999999999999",
                         "-0",
                         "12abc",
                         "abc",
                         ".5",
                         "  \t 8"};
  for (const char *f : forme) {
    EXPECT_EQ(come_programma<int>(f), come_istream<int>(f))
        << "token '" << f << "'";
  }
}

// A number as long as a line can be, read in blocks, against istream.
TEST_F(Letture, CifreSenzaFine) {
  const std::string lunghi[] = {
      "1" + std::string(1000000, '0'),
      "0." + std::string(1000000, '0') + "1",
      "1." + std::string(1000000, '3'),
      std::string(1000000, '0') + "12.5e-1",
      "16777217" + std::string(300, '0') + "1e-300",
      "3.40282356779733661637539395458142568448" + std::string(5000, '0') +
          "1e38",
      "0.00000000000000000000000000000000000000000070064923216240861318877974"
      "4852554608724312484264373779296875" +
          std::string(2000, '0') + "1",
      "0.00000000000000000000000000000000000000000070064923216240861318877974"
      "4852554608724312484264373779296875" +
          std::string(2000, '0')};
  finto_pezzo = 4096;
  for (const std::string &f : lunghi) {
    EXPECT_EQ(come_programma<float>(f), come_istream<float>(f))
        << "token of " << f.size() << " bytes";
  }
  EXPECT_EQ(come_programma<int>(std::string(1000000, '9')),
            come_istream<int>(std::string(1000000, '9')));
}

// A number's value does not change with how it is written: padded with
// zeros before or after its digits, with the exponent moved to match,
// however long the padding.
TEST_F(Letture, ZeriDiRiempimento) {
  finto_pezzo = 4096;
  for (std::size_t n : {3, 30, 300, 3000, 30000, 300000, 1000000}) {
    const std::string zeri(n, '0');
    const std::string e = std::to_string(n);
    const std::string forme[] = {
        "0." + zeri + "1e" + e,                               // 0.1
        "-0." + zeri + "1e" + e,                              // -0.1
        "52210" + zeri + "e-" + e,                            // 52210
        "-52210" + zeri + "e-" + e,                           // -52210
        "1" + zeri + "e-" + e,                                // 1
        zeri + "52210",                                       // 52210
        "52210." + zeri,                                      // 52210
        "0." + zeri + "3402823466e" + std::to_string(n + 39), // FLT_MAX
        "0." + zeri + "3402823467e" + std::to_string(n + 39), // past it
        "0." + zeri + "14e" + std::to_string(static_cast<long>(n) - 44),
        "0." + zeri + "7e" + std::to_string(static_cast<long>(n) - 45),
        "1" + zeri + "e-" + std::to_string(n + 46), // below every float
    };
    for (const std::string &f : forme) {
      EXPECT_EQ(come_programma<float>(f), come_istream<float>(f))
          << n << " zeros: " << f.substr(0, 12) << "..."
          << f.substr(f.size() - 12);
    }
  }
}

// Generated tokens of every shape, served in blocks of random size so that
// numbers are split across reads.
TEST_F(Letture, DifferenzialeConIstream) {
  std::mt19937 caso(20261216);
  auto tra = [&](int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(caso);
  };
  auto cifre = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      s += static_cast<char>('0' + tra(0, 9));
    }
    return s;
  };
  const char *segni[] = {"", "", "+", "-", "-"};
  const char *esponenti[] = {
      "",    "",    "",    "e",    "E",    "e+",   "e-",     "e0",        "e+5",
      "e-7", "e38", "e39", "e-38", "e-45", "e-46", "E+0045", "e999999999"};
  const char *code[] = {"",  "",  "",   "x",  ",5", ".3",
                        "e", "+", " 7", "e5", "-",  "."};
  std::vector<std::string> token;
  for (int i = 0; i < 200000; ++i) {
    std::string t = segni[tra(0, 4)];
    int forma = tra(0, 9);
    if (forma < 4) {
      t += cifre(tra(0, 9));
    } else if (forma < 6) {
      t += std::string(tra(0, 3), '0') + cifre(tra(1, 12));
    } else if (forma < 7) {
      t += cifre(tra(20, 120));
    } else if (forma < 8) {
      t += "34028235" + cifre(tra(0, 4));
    } else {
      t += "0." + std::string(tra(30, 50), '0') + cifre(tra(1, 9));
    }
    if (tra(0, 2) == 0) {
      t += "." + cifre(tra(0, 8));
    }
    t += esponenti[tra(0, 16)];
    t += code[tra(0, 11)];
    if (!t.empty()) { // an empty line would hold no token to compare
      token.push_back(t);
    }
  }
  for (const std::string &t : token) {
    finto_pezzo = static_cast<std::size_t>(tra(1, 64));
    ASSERT_EQ(come_programma<float>(t), come_istream<float>(t))
        << "token '" << t << "'";
  }
  for (int i = 0; i < 20000; ++i) {
    std::string t = segni[tra(0, 4)] + std::string(tra(0, 2), '0') +
                    cifre(tra(0, 12)) + code[tra(0, 11)];
    if (t.empty()) {
      continue;
    }
    finto_pezzo = static_cast<std::size_t>(tra(1, 16));
    ASSERT_EQ(come_programma<int>(t), come_istream<int>(t))
        << "token '" << t << "'";
  }
}

// One character is taken, and a UTF-8 character whole, whatever follows.
TEST_F(Letture, UnCarattere) {
  struct caso {
    const char *riga;
    char atteso;
    char seguente;
  } casi[] = {
      {"  \t i", 'i', sentinella},
      {"x f", 'x', 'f'},
      {"\xc3\xa8", '\xc3', sentinella},         // è in UTF-8
      {"\xe8", '\xe8', sentinella},             // è in Latin-1
      {"\xe2\x82\xac f", '\xe2', 'f'},          // € and more
      {"\xf0\x9f\x98\x80", '\xf0', sentinella}, // four bytes
      {"\xc3x", '\xc3', 'x'}, // a lead byte alone keeps what follows
      // the bounds of the lead bytes: C2-DF lead two bytes, E0-EF three,
      // F0-F4 four; C0, C1 and F5 lead none
      {"\xc1\x80 f", '\xc1', '\x80'},
      {"\xc2\xa0 f", '\xc2', 'f'},
      {"\xdf\xbf f", '\xdf', 'f'},
      {"\xe0\xa0\x80 f", '\xe0', 'f'},
      {"\xef\xbf\xbd f", '\xef', 'f'},
      {"\xf0\x90\x80\x80 f", '\xf0', 'f'},
      {"\xf4\x8f\xbf\xbf f", '\xf4', 'f'},
      {"\xf5\x80 f", '\xf5', '\x80'},
      {"\r\n\n7", '7', sentinella},
  };
  for (const caso &c : casi) {
    finto_ingresso += std::string(c.riga) + "\n" + sentinella + "\n";
    char letta = 0;
    EXPECT_EQ(leggi_carattere(letta), esito::letto) << c.riga;
    EXPECT_EQ(letta, c.atteso) << c.riga;
    EXPECT_EQ(seguente_e_sentinella(), c.seguente) << c.riga;
  }
}

// End of input, after nothing or only white space, is no value.
TEST(FineIngresso, NessunValore) {
  const char *ingressi[] = {"", "  \n\t\r\n"};
  for (const char *i : ingressi) {
    EXPECT_EXIT(
        {
          finto_ingresso = i;
          char c;
          int n;
          float f;
          bool tutti = leggi_carattere(c) == esito::finito &&
                       leggi_intero(n) == esito::finito &&
                       leggi_numero(f) == esito::finito;
          std::exit(tutti ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "input '" << i << "'";
  }
}

// UTF-16 input served a few bytes at a time, so that code units and
// surrogate pairs are split across reads, reads as its UTF-8 copy. Each
// run starts afresh, since the first block decides the encoding.
TEST(Utf16, BlocchiPiccoli) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto unita = [](const std::string &ascii) {
    std::string r;
    for (char c : ascii) {
      r += std::string{c, '\0'};
    }
    return r;
  };
  // "12.5 x", U+1F600 as a surrogate pair, "7", in UTF-16LE
  const std::string le = "\xff\xfe" + unita("12.5 x\n") +
                         std::string("\x3d\xd8\x00\xde", 4) + unita("\n7\n");
  for (std::size_t pezzo : {1, 2, 3, 5}) {
    EXPECT_EXIT(
        {
          finto_ingresso = le;
          finto_pezzo = pezzo;
          float f = 0;
          char c = 0;
          int n = 0;
          bool bene = leggi_numero(f) == esito::letto && f == 12.5f &&
                      leggi_carattere(c) == esito::letto && c == 'x' &&
                      leggi_carattere(c) == esito::letto && c == '\xf0' &&
                      leggi_intero(n) == esito::letto && n == 7 &&
                      leggi_intero(n) == esito::finito;
          std::exit(bene ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "blocks of " << pezzo << " bytes";
  }
}

// A large UTF-16 input of characters that take three bytes in UTF-8: a
// whole block of it, made UTF-8, must still fit the input block (at most
// three bytes of UTF-8 come of every two read).
TEST(Utf16, CaratteriDiTreByte) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr std::size_t quanti = 300000;
  std::string le = "\xff\xfe";
  for (std::size_t i = 0; i < quanti; ++i) {
    le += "\x2d\x4e"; // U+4E2D
  }
  le += std::string("\n\0007\0\n\0", 6);
  EXPECT_EXIT(
      {
        finto_ingresso = le;
        int n = 0;
        bool bene = true;
        for (std::size_t i = 0; i < quanti; ++i) { // E4 B8 AD
          char c = 0;
          bene &= leggi_carattere(c) == esito::letto && c == '\xe4';
        }
        bene &= leggi_intero(n) == esito::letto && n == 7;
        std::exit(bene ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A UTF-8 byte-order mark at the start is dropped however the first reads
// split it from what follows: alone, with one more byte, or with more.
TEST(Utf8, MarcaNellePrimeLetture) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (std::size_t pezzo : {1, 2, 3, 4, 5}) {
    EXPECT_EXIT(
        {
          finto_ingresso = "\xef\xbb\xbf"
                           "f\n";
          finto_pezzo = pezzo;
          char c = 0;
          bool bene = leggi_carattere(c) == esito::letto && c == 'f';
          std::exit(bene ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "reads of " << pezzo << " bytes";
  }
}

// A number that is not valid leaves the value read into as it was, wherever
// the blocks of the input end: its digits may fill one block, and the
// quick way through them give a value before the next block says the
// number goes on into no number.
TEST_F(Letture, NumeroNonValidoNonTocca) {
  for (std::size_t pezzo : {1, 2, 3, 4, 1 << 20}) {
    SCOPED_TRACE(pezzo);
    finto_pezzo = pezzo;
    finto_ingresso += "222e\n";
    float f = -1;
    EXPECT_EQ(leggi_numero(f), esito::non_valido);
    EXPECT_EQ(f, -1);
    scarta_riga();
  }
}

} // namespace
