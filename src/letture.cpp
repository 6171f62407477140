// Formatted reading for the program.
//
// Reads accept, reject and leave pending what the standard library's
// formatted extraction does in the classic locale, and store its value, with
// one difference kept on purpose: a number beyond the range of float is
// stored as the largest float of its sign and read as a value, where
// extraction would also fail the stream. They parse the input's block in
// place.

#include "letture.h"

#include "codifica.h"
#include "numero.h"
#include "sorgente.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// End of input, as returned by guarda().
constexpr int fine_ingresso = -1;

// Where a read is in the input block. A read works on its own copy, which
// the compiler keeps in registers, and stores the position back when done.
struct cursore {
  const char *p;    // next byte to parse
  const char *fine; // end of the bytes held
};

// The next input byte without taking it, or fine_ingresso.
inline int guarda(cursore &c) {
  if (c.p == c.fine) {
    bool altri = blocco_seguente();
    const byte_da_leggere &b = byte_del_blocco();
    c = {b.inizio, b.fine};
    if (!altri) {
      return fine_ingresso;
    }
  }
  return static_cast<unsigned char>(*c.p);
}

// Take the byte that guarda() showed, and show the one after it.
inline int avanza(cursore &c) {
  ++c.p;
  return guarda(c);
}

// White space as the classic locale defines it.
inline bool spazio(int c) {
  constexpr std::uint64_t spazi = 1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' |
                                  1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  return static_cast<unsigned>(c) <= ' ' && (spazi >> c & 1) != 0;
}

// Skip white space; returns the first other byte, or fine_ingresso.
int salta_spazi(cursore &c) {
  int b = guarda(c);
  while (spazio(b)) {
    b = avanza(c);
  }
  return b;
}

// The bytes of the input block as they are, for the quick way through a
// number wholly in the block: at its end the NUL stops every grammar. It
// keeps every digit in primi, zeros before the first significant one
// too, and gives up on a number with more than primi holds exactly.
struct nel_blocco {
  using cifre_lette = decimale_breve;
  const char *p;
  bool rinuncia = false; // too many digits: read it the general way
  int guarda() const { return static_cast<unsigned char>(*p); }
  int avanza() {
    ++p;
    return guarda();
  }
  // Take a run of digits into d; the byte after it.
  int cifre(decimale_breve &d, bool dopo_punto) {
    const char *inizio = p;
    std::uint64_t primi = d.primi;
    for (unsigned c; (c = static_cast<unsigned char>(*p) - 0u - '0') <= 9;
         ++p) {
      primi = primi * 10 + c;
    }
    int quante = static_cast<int>(p - inizio); // within one block
    d.primi = primi;
    d.quante += quante;
    d.esponente -= dopo_punto ? quante : 0;
    rinuncia |= d.quante > cifre_intere;
    return guarda();
  }
};

// The bytes of the input, the next block fetched where one ends.
struct a_blocchi {
  using cifre_lette = decimale;
  cursore &c;
  static constexpr bool rinuncia = false; // it takes every number
  int guarda() { return ::guarda(c); }
  int avanza() { return ::avanza(c); }
  int cifre(decimale &d, bool dopo_punto) {
    int b = guarda();
    for (; cifra(b); b = avanza()) {
      aggiungi_cifra(d, b, dopo_punto);
    }
    return b;
  }
};

// The exponent's digits, saturated so that a long run cannot overflow: any
// exponent past the cap is past every float, whatever shift the digits add.
template <typename S> long long esponente_da(S &s, int &b) {
  long long e = 0;
  while (cifra(b)) {
    e = e < esponente_tetto / 10 ? e * 10 + (b - '0') : esponente_tetto;
    b = s.avanza();
  }
  return e;
}

// The grammar of a number: sign, digits with one point, then an exponent if
// an 'e' follows the digits; the longest text formatted extraction would
// take, from the first byte after the white space.
template <typename S> esito numero_con(S &s, float &numero) {
  int b = s.guarda();
  bool negativo = b == '-';
  if (b == '+' || b == '-') {
    b = s.avanza();
  }
  typename S::cifre_lette d;
  bool mantissa = cifra(b);
  if (mantissa) {
    b = s.cifre(d, false);
  }
  if (b == '.') {
    b = s.avanza();
    if (cifra(b)) {
      mantissa = true;
      b = s.cifre(d, true);
    }
  }
  if (!mantissa) {
    return esito::non_valido;
  }
  if (b == 'e' || b == 'E') {
    b = s.avanza();
    bool esponente_negativo = b == '-';
    if (b == '+' || b == '-') {
      b = s.avanza();
    }
    if (!cifra(b)) {
      return esito::non_valido;
    }
    long long e = esponente_da(s, b);
    d.esponente += esponente_negativo ? -e : e;
  }
  if (s.rinuncia) { // its caller reads it again, the general way
    return esito::non_valido;
  }
  numero = arrotonda(d, negativo);
  return esito::letto;
}

// A number: the quick way when it ends within the block, which nearly
// every number does; one that reaches the block's end may go on in the
// next, and is read again from its start, a block at a time, as is one
// with more digits than the quick way holds.
esito numero_da(cursore &c, float &numero) {
  if (salta_spazi(c) == fine_ingresso) {
    return esito::finito;
  }
  nel_blocco rapido{c.p};
  float valore = numero; // the quick way's value counts only if it is kept
  esito e = numero_con(rapido, valore);
  if (rapido.p != c.fine && !rapido.rinuncia) {
    c.p = rapido.p;
    numero = valore;
    return e;
  }
  a_blocchi lento{c};
  return numero_con(lento, numero);
}

// One character, a UTF-8 one whole. No byte after it is looked at: the
// choice is made as soon as its character is, though no more may come.
esito carattere_da(cursore &c, char &carattere) {
  int b = salta_spazi(c);
  if (b == fine_ingresso) {
    return esito::finito;
  }
  carattere = static_cast<char>(b);
  ++c.p;
  for (int seguito = seguito_utf8(static_cast<unsigned char>(b)); seguito > 0;
       --seguito) {
    b = guarda(c);
    if (b < 0x80 || b > 0xBF) {
      break;
    }
    ++c.p;
  }
  return esito::letto;
}

// A base-10 integer: sign and digits, as formatted extraction takes them.
esito intero_da(cursore &c, int &numero) {
  int b = salta_spazi(c);
  if (b == fine_ingresso) {
    return esito::finito;
  }
  bool negativo = b == '-';
  if (b == '+' || b == '-') {
    b = avanza(c);
  }
  if (!cifra(b)) {
    return esito::non_valido;
  }
  constexpr long long oltre = 1LL << 40; // past any int; stop growing
  long long valore = 0;
  while (cifra(b)) {
    if (valore < oltre) {
      valore = valore * 10 + (b - '0');
    }
    b = avanza(c);
  }
  if (negativo) {
    valore = -valore;
  }
  if (valore > std::numeric_limits<int>::max()) {
    return esito::troppo_grande;
  }
  if (valore < std::numeric_limits<int>::min()) {
    return esito::non_valido;
  }
  numero = static_cast<int>(valore);
  return esito::letto;
}

// Drop the rest of the line, its line feed included, a block at a time.
esito riga_da(cursore &c, bool &) {
  while (guarda(c) != fine_ingresso) {
    const void *a =
        std::memchr(c.p, '\n', static_cast<std::size_t>(c.fine - c.p));
    if (a != nullptr) {
      std::size_t prima =
          static_cast<std::size_t>(static_cast<const char *>(a) - c.p);
      c.p += prima + 1;
      return esito::letto;
    }
    c.p = c.fine;
  }
  return esito::finito;
}

// Run one read on the input block, keeping where it stopped. The reader is
// a template argument, so that the compiler can make each read one function.
template <typename T, esito (*lettore)(cursore &, T &)> esito leggi_con(T &v) {
  byte_da_leggere &b = apri_lettura();
  cursore c = {b.inizio, b.fine};
  esito e = lettore(c, v);
  b.inizio = c.p;
  return e;
}

} // namespace

// The public reads: each runs its grammar on the input block.
esito leggi_carattere(char &carattere) {
  return leggi_con<char, carattere_da>(carattere);
}

esito leggi_intero(int &numero) { return leggi_con<int, intero_da>(numero); }

esito leggi_numero(float &numero) {
  return leggi_con<float, numero_da>(numero);
}

// Drop the rest of the line a bad value came on.
void scarta_riga() {
  bool nessuno = false;
  leggi_con<bool, riga_da>(nessuno);
}
