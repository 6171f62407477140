// Decimal to single precision: the digits of a number as read, rounded to
// the nearest float. Pure arithmetic, with no input or output.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

// Significant digits kept of a number; any further nonzero digit is folded
// into one sticky digit. Far more than any float needs to round correctly.
constexpr int cifre_massime = 200;

// Significant digits held in an integer before the rest is kept as text.
constexpr int cifre_intere = 19;

// Beyond this decimal exponent every nonzero float overflows or underflows.
constexpr long long esponente_limite = 100000;

// Where a written exponent stops growing: far past any shift of the point
// that a reading can see (one digit a byte of input), so that the exponent
// plus the shift is exact wherever it matters, and far from overflowing.
constexpr long long esponente_tetto = 1000000000000000000; // 10^18

// The digits of a number short enough to be held whole in an integer, as
// the quick reading gathers them: value = primi * 10^esponente.
struct decimale_breve {
  std::uint64_t primi = 0;
  int quante = 0; // digits read, zeros before the first significant one too
  long long esponente = 0;
};

// The digits of a number as read: value = significant digits * 10^esponente.
// The first digits are kept as an integer, the rest (if any) as text.
struct decimale {
  std::uint64_t primi = 0; // the first cifre_intere significant digits
  int quante = 0;          // significant digits kept, in primi and altri
  char altri[cifre_massime - cifre_intere + 1];
  bool tronco = false; // nonzero digits were dropped past cifre_massime
  long long esponente = 0;
};

// Take one mantissa digit into the number, counting the point's shift.
inline void aggiungi_cifra(decimale &d, int c, bool dopo_punto) {
  if (d.quante < cifre_intere) {
    if (d.quante > 0 || c != '0') {
      d.primi = d.primi * 10 + static_cast<unsigned>(c - '0');
      ++d.quante;
    }
    d.esponente -= dopo_punto;
  } else if (d.quante < cifre_massime) {
    d.altri[d.quante++ - cifre_intere] = static_cast<char>(c);
    d.esponente -= dopo_punto;
  } else {
    d.tronco |= c != '0';
    d.esponente += !dopo_punto;
  }
}

inline bool cifra(int c) { return c >= '0' && c <= '9'; }

// Powers of ten from 10^-22 to 10^22, for the quick conversion, at
// fattori_di_dieci[22 + n]: exact from 10^0 up, rounded below.
inline constexpr double fattori_di_dieci[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14,
    1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,
    1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
    1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
constexpr long long fattore_massimo = 22;

// The decimal exponents the quick conversion takes: beyond them a number
// of at most cifre_intere digits is no normal float.
constexpr long long esponente_rapido_minimo = -66;
constexpr long long esponente_rapido_massimo = 44;

// The quick conversion of a number of at most cifre_intere digits, in
// double: the digits, then products by powers of ten or their inverses.
// Each of at most seven roundings (of the digits, of an inverse, of a
// product) is within half a unit in the last place, so the double is
// within eight units of the true value. Then to float, unless the double
// lies so near the midpoint of two floats that the true value could be on
// its other side, or the value is no normal float. A value beyond the
// largest float is stored as the largest float. False when it does not
// apply. Inline, since nearly every number comes here.
inline bool arrotonda_rapido(std::uint64_t cifre, long long esponente,
                             float &f) {
  if (esponente < esponente_rapido_minimo ||
      esponente > esponente_rapido_massimo) {
    return false;
  }
  double v = static_cast<double>(cifre);
  for (; esponente > fattore_massimo; esponente -= fattore_massimo) {
    v *= fattori_di_dieci[2 * fattore_massimo];
  }
  for (; esponente < -fattore_massimo; esponente += fattore_massimo) {
    v *= fattori_di_dieci[0];
  }
  v *= fattori_di_dieci[fattore_massimo + esponente];
  if (v > FLT_MAX) {
    f = FLT_MAX;
    return true;
  }
  if (v < FLT_MIN * (1 + FLT_EPSILON)) { // subnormal, or close
    return false;
  }
  std::uint64_t bit;
  std::memcpy(&bit, &v, sizeof bit);
  // the 29 bits a double has beyond a float, their half-way mark, and how
  // far from it, in units of the last place, the true value may lie
  constexpr std::uint64_t bit_persi = (1ULL << 29) - 1;
  constexpr std::uint64_t meta = 1ULL << 28;
  constexpr std::uint64_t margine = 16;
  std::uint64_t resto = bit & bit_persi;
  if (resto + margine >= meta && resto <= meta + margine) {
    return false;
  }
  f = static_cast<float>(v);
  return true;
}

// Round the digits to the nearest float, as strtof does, the long way; an
// overflow gives the largest float of its sign, as formatted extraction
// stores it.
float arrotonda_esatto(const decimale &d, bool negativo);

// The same for digits held whole in primi.
float arrotonda_esatto(std::uint64_t primi, long long esponente, bool negativo);

// Round the digits of a short number to the nearest float: the quick way
// when it applies.
inline float arrotonda(const decimale_breve &d, bool negativo) {
  float f = 0;
  if (d.primi == 0 || arrotonda_rapido(d.primi, d.esponente, f)) {
    return negativo ? -f : f;
  }
  return arrotonda_esatto(d.primi, d.esponente, negativo);
}

// The same for any number: one whose significant digits are all in primi
// is a short one.
inline float arrotonda(const decimale &d, bool negativo) {
  if (d.quante <= cifre_intere && !d.tronco) {
    return arrotonda(decimale_breve{d.primi, d.quante, d.esponente}, negativo);
  }
  return arrotonda_esatto(d, negativo);
}
