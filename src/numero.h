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

// Powers of ten that a double holds exactly, for the quick conversion.
inline constexpr double potenze_di_dieci[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The quick conversion of a short number: one correctly rounded operation
// in double, then to float, unless that second rounding could be a tie or
// the value is outside the normal floats; false when it does not apply.
// Inline, since the quick reading calls it for nearly every number.
inline bool arrotonda_rapido(std::uint64_t cifre, long long esponente,
                             float &f) {
  if (cifre > (1ULL << 53) || esponente < -22 || esponente > 22) {
    return false;
  }
  double v = static_cast<double>(cifre);
  v = esponente < 0 ? v / potenze_di_dieci[-esponente]
                    : v * potenze_di_dieci[esponente];
  std::uint64_t bit;
  std::memcpy(&bit, &v, sizeof bit);
  // the 29 bits a double has beyond a float, and their exact half-way mark
  constexpr std::uint64_t bit_persi = (1ULL << 29) - 1;
  constexpr std::uint64_t meta_esatta = 1ULL << 28;
  if ((bit & bit_persi) == meta_esatta || v < FLT_MIN || v > FLT_MAX) {
    return false;
  }
  f = static_cast<float>(v);
  return true;
}

// Round the digits to the nearest float, as strtof does; an overflow gives
// the largest float of its sign, as formatted extraction stores it.
float arrotonda(const decimale &d, bool negativo);
