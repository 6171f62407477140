// The general rounding of a decimal number to single precision.

#include "numero.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

// The correctly rounded library conversion of the digits kept.
float arrotonda_esatto(const decimale &d, bool negativo) {
  float f = 0;
  long long e = d.esponente;
  char testo[cifre_massime + 32];
  char *p = testo;
  if (negativo) {
    *p++ = '-';
  }
  constexpr int cifre_uint64 = 20; // "18446744073709551615"
  p = std::to_chars(p, p + cifre_uint64, d.primi).ptr;
  if (d.quante > cifre_intere) {
    std::memcpy(p, d.altri, static_cast<std::size_t>(d.quante - cifre_intere));
    p += d.quante - cifre_intere;
  }
  if (d.tronco) {
    *p++ = '1'; // sticky digit: the dropped tail was not zero
    e -= 1;
  }
  e = std::clamp(e, -esponente_limite, esponente_limite);
  *p++ = 'e';
  p = std::to_chars(p, testo + sizeof testo - 1, e).ptr;
#if __cpp_lib_to_chars >= 201611L
  // a C++ library without the conversion of floats has only strtof
  if (std::from_chars(testo, p, f).ec == std::errc()) {
    return f;
  }
#endif
  *p = '\0';
  f = std::strtof(testo, nullptr);
  if (std::isinf(f)) {
    f = std::copysign(FLT_MAX, f);
  }
  return f;
}

// Digits held whole are the general case with no digit beyond primi.
float arrotonda_esatto(std::uint64_t primi, long long esponente,
                       bool negativo) {
  decimale d;
  d.primi = primi;
  d.esponente = esponente;
  return arrotonda_esatto(d, negativo);
}
