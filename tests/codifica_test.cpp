// The byte-order marks and UTF-16 made into UTF-8, on bytes alone.

#include "codifica.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes of a literal, NULs included.
template <std::size_t N> std::string b(const char (&s)[N]) {
  return std::string(s, N - 1);
}

const unsigned char *byte(const std::string &s) {
  return reinterpret_cast<const unsigned char *>(s.data());
}

TEST(Codifica, Riconosci) {
  const struct {
    std::string inizio;
    bool finito;
    codifica forma;
    std::size_t marca;
  } casi[] = {
      {"", true, codifica::utf8, 0},
      {"i\n", false, codifica::utf8, 0},
      {"\xef", false, codifica::da_scoprire, 0}, // may begin a mark
      {"\xef", true, codifica::utf8, 0},         // the input ended there
      {"\xef\xbb", false, codifica::da_scoprire, 0},
      {"\xef\xbb\xbf", false, codifica::utf8, 3},
      {"\xef\xbb\xbfi\n", false, codifica::utf8, 3},
      {"\xef\xbbx", false, codifica::utf8, 0},
      {"\xff", false, codifica::da_scoprire, 0},
      {"\xff\xfe", false, codifica::utf16le, 2},
      {b("\xff\xfei\x00"), false, codifica::utf16le, 2},
      {"\xfe\xff", false, codifica::utf16be, 2},
      {"\xfex", false, codifica::utf8, 0},
      {"\xfe", true, codifica::utf8, 0},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(::testing::PrintToString(c.inizio));
    inizio_ingresso r = riconosci(byte(c.inizio), c.inizio.size(), c.finito);
    EXPECT_EQ(r.forma, c.forma);
    EXPECT_EQ(r.marca, c.marca);
  }
}

TEST(Codifica, DaUtf16) {
  const std::string sostituto = "\xef\xbf\xbd"; // U+FFFD
  const struct {
    std::string utf16;
    codifica forma;
    bool finito;
    std::size_t usati;
    std::string utf8;
  } casi[] = {
      {b("A\0"), codifica::utf16le, false, 2, "A"},
      {b("\0A"), codifica::utf16be, false, 2, "A"},
      {b("\xe8"), codifica::utf16le, false, 0, ""}, // half a code unit waits
      {b("\xe8"), codifica::utf16le, true, 1, sostituto},
      {b("\xe8\0"), codifica::utf16le, false, 2, "\xc3\xa8"},
      {b("\xac\x20"), codifica::utf16le, false, 2, "\xe2\x82\xac"},
      // a surrogate pair, either byte order
      {b("\x3d\xd8\x00\xde"), codifica::utf16le, false, 4, "\xf0\x9f\x98\x80"},
      {b("\xd8\x3d\xde\x00"), codifica::utf16be, false, 4, "\xf0\x9f\x98\x80"},
      // a high surrogate waits for its pair, unless the input has ended
      {b("A\0\x3d\xd8"), codifica::utf16le, false, 2, "A"},
      {b("\x3d\xd8\x00"), codifica::utf16le, false, 0, ""},
      {b("\x3d\xd8"), codifica::utf16le, true, 2, sostituto},
      // surrogates without their pair
      {std::string("\x3d\xd8"
                   "A\0",
                   4),
       codifica::utf16le, false, 4, sostituto + "A"},
      {b("\x00\xde"), codifica::utf16le, false, 2, sostituto},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(::testing::PrintToString(c.utf16));
    char a[64];
    convertiti r =
        da_utf16(byte(c.utf16), c.utf16.size(), c.forma, c.finito, a);
    EXPECT_EQ(r.usati, c.usati);
    EXPECT_EQ(std::string(a, r.fatti), c.utf8);
  }
}

// Each code point at the edges of the four forms of UTF-8.
TEST(Codifica, InUtf8) {
  const struct {
    std::uint32_t punto;
    std::string utf8;
  } casi[] = {
      {0x0, b("\0")},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xFFFD, "\xef\xbf\xbd"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x1F600, "\xf0\x9f\x98\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.punto);
    char fatti[4];
    EXPECT_EQ(std::string(fatti, in_utf8(fatti, c.punto)), c.utf8);
  }
}

// Typed bytes as the echo shows them: every control character as text
// that moves nothing, C1 ones too, in UTF-8 or alone; everything else as
// it is, a Windows line end as one line end.
TEST(Codifica, ComeEco) {
  const struct {
    std::string byte, mostrata;
  } casi[] = {
      {"1 -2\n", "1 -2\n"},
      {"a\tb", "a\tb"},
      {"\x1b[2J", "^[[2J"},
      {"\x07\x08\x7f", "^G^H^?"},
      {b("\0"), "^@"},
      {"1\r\n", "1\n"},
      {"1\r2", "1^M2"},
      {"\xc2\x9b"
       "8m",
       "^[[8m"}, // CSI
      {"\xc2\x9d"
       "0;t\x07",
       "^[]0;t^G"}, // OSC
      {"\xc2\x80\xc2\x9f", "^[@^[_"},
      {"\x9b"
       "1;1H",
       "^[[1;1H"}, // a C1 byte alone
      {"\xc2\xa0\xc3\xa8", "\xc2\xa0\xc3\xa8"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xe2\x80\x9b", "\xe2\x80\x9b"}, // 9B inside a character
      {"\xc2"
       "x",
       "\xc2"
       "x"},
      {"\xc2", "\xc2"},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(::testing::PrintToString(c.byte));
    EXPECT_EQ(come_eco(c.byte), c.mostrata);
  }
}

} // namespace
