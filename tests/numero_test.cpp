// Rounding decimal digits to the nearest float, on the boundary cases of
// single precision, against strtof. A value beyond the largest float is
// kept as the largest float of its sign, on purpose.

#include "numero.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The digits of a plain decimal (sign, digits, one point, exponent) as the
// reading gathers them.
decimale cifre_di(const std::string &testo, bool &negativo) {
  decimale d;
  std::size_t i = 0;
  negativo = testo[0] == '-';
  i += testo[0] == '-' || testo[0] == '+';
  bool dopo_punto = false;
  for (; i < testo.size() && testo[i] != 'e'; ++i) {
    if (testo[i] == '.') {
      dopo_punto = true;
    } else {
      aggiungi_cifra(d, testo[i], dopo_punto);
    }
  }
  if (i < testo.size()) {
    d.esponente += std::strtoll(testo.c_str() + i + 1, nullptr, 10);
  }
  return d;
}

// What strtof gives, with an overflow kept as the largest float.
float atteso(const std::string &testo) {
  float f = std::strtof(testo.c_str(), nullptr);
  return std::isinf(f) ? std::copysign(FLT_MAX, f) : f;
}

// 10 to the power n, for n up to 19.
std::uint64_t potenza_intera(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) {
    p *= 10;
  }
  return p;
}

std::string bit(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  char testo[16];
  std::snprintf(testo, sizeof testo, "%08x", b);
  return testo;
}

TEST(Numero, CasiAlConfineComeStrtof) {
  const std::string cifre_200 = "1" + std::string(198, '0') + "1";
  const std::string casi[] = {
      // ties between two floats: 2^24 + 1 rounds to even (down), 2^24 + 3 up
      "16777217", "16777219", "-16777217", "16777217.000000000000000000001",
      "0.500000029802322387695312500", // 1/2 + half an ulp: tie, to even
      "0.500000089406967163085937500", // 1/2 + 3 half ulps: tie, up
      // just past that first tie: as a double it is the tie itself, so
      // rounding twice would give 1/2
      "0.5000000298023224", "-0.5000000298023224",
      // the largest float, half an ulp past it (a tie that overflows) and
      // just under that
      "3.4028234663852886e38", "3.4028235677973366e38", "3.4028235677973365e38",
      "-3.4028235677973366e38", "3.5e38",
      // the smallest subnormal, exactly half of it (a tie to zero) and just
      // more than half
      "1.40129846432481707092e-45", "7.00649232162408535461e-46",
      "7.00649232162408535462e-46", "-7.00649232162408535461e-46",
      // the edge between normal and subnormal floats
      "1.17549435082228750797e-38", "1.17549421069244107549e-38",
      "1.1754942807573642917e-38",
      // 19, 20, 200 and 201 significant digits
      "1234567890123456789", "12345678901234567891", cifre_200, cifre_200 + "7",
      "0." + cifre_200 + "5e1",
      // huge exponents of both signs, and zeros
      "1e99999", "-1e99999", "1e-99999", "-1e-99999", "0e99999", "0", "-0",
      // plain values the quick path takes
      "2.5", "-1", "0.1", "1e22", "9007199254740993", "1e-22"};
  for (const std::string &c : casi) {
    bool negativo = false;
    decimale d = cifre_di(c, negativo);
    EXPECT_EQ(bit(arrotonda(d, negativo)), bit(atteso(c))) << c;
  }
}

// The quick conversion gives up where the double it computes could round
// to another float than the true value (near a midpoint of two floats), and
// outside the normal floats; where it applies, it gives what strtof gives.
TEST(Numero, ConversioneRapidaSiFermaDoveServe) {
  const struct {
    std::uint64_t cifre;
    long long esponente;
    bool applicata;
  } casi[] = {
      {25, -1, true},
      {16777217, 0, false}, // 2^24 + 1 is a tie
      {16777218, 0, true},
      {33554435, 0, true},    // 2^25 + 3 rounds up to 2^25 + 4
      {1, 22, true},          // the largest exact power
      {1, 23, true},          // 10^22 * 10: two roundings
      {1, -22, true},         // one division
      {123456789, -20, true}, // one division, no tie
      {1234567890123456789ULL, 20, true},
      {1, 38, true},
      {17, -39, true},                   // just above the smallest normal
      {34028235677973366ULL, 22, true},  // the largest float's half ulp past
      {34028236, 31, true},              // above the largest float: it
      {1, 44, true},                     // is the largest float
      {9007199254740993ULL, 0, true},    // more than 2^53: one more rounding
      {1, -39, false},                   // below the normal floats
      {1, -45, false},                   // the smallest subnormal
      {5000000298023224ULL, -16, false}, // a double on a float tie
      // three roundings leave the double one unit past a midpoint of two
      // floats, the true value short of it
      {18430997451470011ULL, -49, false},
      {1, 45, false}, // beyond the exponents it takes
      {1, -67, false},
  };
  for (const auto &c : casi) {
    const std::string testo =
        std::to_string(c.cifre) + "e" + std::to_string(c.esponente);
    float f = 0;
    ASSERT_EQ(arrotonda_rapido(c.cifre, c.esponente, f), c.applicata) << testo;
    if (c.applicata) {
      EXPECT_EQ(bit(f), bit(atteso(testo))) << testo;
    }
  }
}

// Digits and exponents at random, over every exponent the quick conversion
// takes: where it applies, it gives what strtof gives.
TEST(Numero, ConversioneRapidaComeStrtof) {
  std::mt19937_64 caso(20261216);
  std::uniform_int_distribution<int> quante(1, cifre_intere);
  std::uniform_int_distribution<long long> esponente(esponente_rapido_minimo,
                                                     esponente_rapido_massimo);
  for (int i = 0; i < 1000000; ++i) {
    std::uint64_t cifre = caso() % potenza_intera(quante(caso));
    long long e = esponente(caso);
    float f = 0;
    if (cifre != 0 && arrotonda_rapido(cifre, e, f)) {
      const std::string testo = std::to_string(cifre) + "e" + std::to_string(e);
      ASSERT_EQ(bit(f), bit(atteso(testo))) << testo;
    }
  }
}

} // namespace
