// Byte-order marks and UTF-16 to UTF-8.

#include "codifica.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char bom_utf8[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char bom_utf16le[] = {0xFF, 0xFE};
constexpr unsigned char bom_utf16be[] = {0xFE, 0xFF};
// What a code unit that makes no character becomes.
constexpr std::uint32_t sostituto = 0xFFFD;
// A caret and the letter: how a terminal's echo shows a control byte.
constexpr char segno_di_controllo = '^';
constexpr unsigned char cancella_carattere = 0x7F;
constexpr unsigned char lettera_di_controllo = 0x40;
constexpr unsigned char esc = 0x1B;
// The C1 controls, U+0080 to U+009F: their second byte in UTF-8, after
// C2, and the same bytes alone in an eight-bit encoding.
constexpr unsigned char primo_c1_utf8 = 0xC2;
constexpr unsigned char primo_c1 = 0x80;
constexpr unsigned char ultimo_c1 = 0x9F;

// Whether the n bytes begin with the mark; parziale is set when they are
// too few to tell but begin as it does.
template <std::size_t N>
bool inizia_con(const unsigned char *byte, std::size_t n,
                const unsigned char (&bom)[N], bool &parziale) {
  std::size_t quanti = n < N ? n : N;
  if (std::memcmp(byte, bom, quanti) != 0) {
    return false;
  }
  parziale |= n < N;
  return n >= N;
}

bool alto(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool basso(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

// Four forms, by the number of bits the code point needs.
char *in_utf8(char *p, std::uint32_t c) {
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

// A mark tells the encoding; bytes that may begin one wait for more.
inizio_ingresso riconosci(const unsigned char *byte, std::size_t n,
                          bool finito) {
  bool parziale = false;
  if (inizia_con(byte, n, bom_utf8, parziale)) {
    return {codifica::utf8, sizeof bom_utf8};
  }
  if (inizia_con(byte, n, bom_utf16le, parziale)) {
    return {codifica::utf16le, sizeof bom_utf16le};
  }
  if (inizia_con(byte, n, bom_utf16be, parziale)) {
    return {codifica::utf16be, sizeof bom_utf16be};
  }
  if (parziale && !finito) {
    return {codifica::da_scoprire, 0};
  }
  return {codifica::utf8, 0};
}

// Code units two bytes at a time, surrogate pairs joined.
convertiti da_utf16(const unsigned char *da, std::size_t n, codifica forma,
                    bool finito, char *a) {
  auto unita = [forma](const unsigned char *u) -> std::uint32_t {
    return forma == codifica::utf16le ? u[0] | u[1] << 8 : u[0] << 8 | u[1];
  };
  char *p = a;
  std::size_t i = 0;
  for (; i + 1 < n; i += 2) {
    std::uint32_t u = unita(da + i);
    if (alto(u)) { // its pair follows
      if (i + 3 >= n && !finito) {
        break;
      }
      std::uint32_t v = i + 3 < n ? unita(da + i + 2) : 0;
      if (basso(v)) {
        p = in_utf8(p, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    p = in_utf8(p, alto(u) || basso(u) ? sostituto : u);
  }
  if (finito && i < n) { // an odd final byte
    p = in_utf8(p, sostituto);
    i = n;
  }
  return {i, static_cast<std::size_t>(p - a)};
}

int seguito_utf8(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) {
    return 1;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    return 2;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    return 3;
  }
  return 0;
}

std::size_t lunghezza_carattere(std::string_view testo, std::size_t i) {
  std::size_t n = 1 + static_cast<std::size_t>(
                          seguito_utf8(static_cast<unsigned char>(testo[i])));
  if (testo.size() - i < n) {
    return 1;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(testo[i + k]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return n;
}

controllo controllo_iniziale(std::string_view testo) {
  unsigned char c = static_cast<unsigned char>(testo[0]);
  if ((c < ' ' && c != '\t' && c != '\n') || c == cancella_carattere) {
    return {1, 2};
  }
  if (c == primo_c1_utf8 && testo.size() > 1) {
    unsigned char d = static_cast<unsigned char>(testo[1]);
    if (d >= primo_c1 && d <= ultimo_c1) {
      return {2, 3};
    }
  }
  if (c >= primo_c1 && c <= ultimo_c1) {
    return {1, 3};
  }
  return {0, 0};
}

// Character by character, as the terminal's ECHOCTL shows what it does
// not print, and the seven-bit form of a C1 control, which no terminal
// then takes as one.
std::string come_eco(std::string_view byte) {
  std::string mostrata;
  mostrata.reserve(byte.size());
  for (std::size_t i = 0; i < byte.size();) {
    unsigned char c = static_cast<unsigned char>(byte[i]);
    if (c == '\r' && i + 1 < byte.size() && byte[i + 1] == '\n') {
      ++i;
      continue;
    }
    controllo k = controllo_iniziale(byte.substr(i));
    if (k.byte > 0) {
      unsigned char ultimo = static_cast<unsigned char>(byte[i + k.byte - 1]);
      mostrata += segno_di_controllo;
      if (k.colonne == 3) {
        mostrata += static_cast<char>(esc ^ lettera_di_controllo);
        mostrata += static_cast<char>(ultimo - lettera_di_controllo);
      } else {
        mostrata += static_cast<char>(ultimo ^ lettera_di_controllo);
      }
      i += k.byte;
      continue;
    }
    std::size_t n = lunghezza_carattere(byte, i);
    mostrata.append(byte, i, n);
    i += n;
  }
  return mostrata;
}
