// Formatted reading and buffered writing for the program.
//
// Reads accept, reject, store and leave pending exactly what the standard
// library's formatted extraction does in the classic locale, but parse from a
// large block of their own, so that huge piped input is read quickly and in
// bounded memory.

#include "flussi.h"

#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// End of input, as returned by guarda().
constexpr int fineingresso = -1;

// Significant digits kept of a number; any further nonzero digit is folded
// into one sticky digit. Far more than any float needs to round correctly.
constexpr int cifremassime = 200;

// Beyond this decimal exponent every nonzero float overflows or underflows.
constexpr long long esponentelimite = 100000;

// Significant digits held in an integer before the rest is kept as text.
constexpr int cifreintere = 19;

// Powers of ten that a double holds exactly, for the quick conversion.
constexpr double potenze[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr char erroredi[] = "contasegni: errore di scrittura: ";

// The input block, with room for a NUL after the bytes held: no number
// goes on past it, so a scan that sees it has reached the end of the block.
char ingresso[(1 << 18) + 1];
std::size_t inizio = 0;  // next byte to parse
std::size_t termine = 0; // end of the bytes held
bool esaurito = false;   // the standard input has ended

char uscita[1 << 16];
std::size_t pieno = 0; // bytes queued in uscita

// A lost write must never pass for success: report it and end with status 1.
void controlla(int errore) {
  if (errore != 0) {
    std::fprintf(stderr, "%s%s\n", erroredi, std::strerror(errore));
    std::exit(1);
  }
}

// Fetch the next block of input; false at end of input. What is queued for
// output goes out first, since the read may wait for the user.
bool riempi() {
  if (esaurito) {
    return false;
  }
  svuota();
  std::size_t letti = leggiflusso(ingresso, sizeof ingresso - 1);
  if (letti == 0) {
    esaurito = true;
    return false;
  }
  inizio = 0;
  termine = letti;
  ingresso[termine] = '\0';
  return true;
}

// Where a read is in the input block. A read works on its own copy, which
// the compiler keeps in registers, and stores the position back when done.
struct cursore {
  const char *p;    // next byte to parse
  const char *fine; // end of the bytes held
};

cursore apri() { return {ingresso + inizio, ingresso + termine}; }

void chiudi(const cursore &c) {
  inizio = static_cast<std::size_t>(c.p - ingresso);
}

// The next input byte without taking it, or fineingresso.
inline int guarda(cursore &c) {
  if (c.p == c.fine) {
    inizio = termine;
    bool altri = riempi();
    c = apri();
    if (!altri) {
      return fineingresso;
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
inline bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool cifra(int c) { return c >= '0' && c <= '9'; }

// Skip white space; returns the first other byte, or fineingresso.
int saltaspazi(cursore &c) {
  int b = guarda(c);
  while (spazio(b)) {
    b = avanza(c);
  }
  return b;
}

// How many continuation bytes follow a UTF-8 lead byte.
int seguitoutf8(unsigned char c) {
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

// The digits of a number as read: value = significant digits * 10^esponente.
// The first digits are kept as an integer, the rest (if any) as text.
struct decimale {
  std::uint64_t primi = 0; // the first cifreintere significant digits
  int quante = 0;          // significant digits kept, in primi and altri
  char altri[cifremassime - cifreintere + 1];
  bool tronco = false; // nonzero digits were dropped past cifremassime
  long long esponente = 0;
};

// Take one mantissa digit into the number, counting the point's shift.
inline void aggiungicifra(decimale &d, int c, bool dopopunto) {
  if (d.quante < cifreintere) {
    if (d.quante > 0 || c != '0') {
      d.primi = d.primi * 10 + static_cast<unsigned>(c - '0');
      ++d.quante;
    }
    d.esponente -= dopopunto;
  } else if (d.quante < cifremassime) {
    d.altri[d.quante++ - cifreintere] = static_cast<char>(c);
    d.esponente -= dopopunto;
  } else {
    d.tronco |= c != '0';
    d.esponente += !dopopunto;
  }
}

// Read the exponent's digits, bounded so that a long run cannot overflow.
long long leggiesponente(cursore &c, int &b) {
  long long e = 0;
  while (cifra(b)) {
    if (e < esponentelimite) {
      e = e * 10 + (b - '0');
    }
    b = avanza(c);
  }
  return e;
}

// The quick conversion of a short number: one correctly rounded operation
// in double, then to float, unless that second rounding could be a tie or
// the value is outside the normal floats; false when it does not apply.
bool arrotondarapido(std::uint64_t cifre, long long esponente, float &f) {
  if (cifre > (1ULL << 53) || esponente < -22 || esponente > 22) {
    return false;
  }
  double v = static_cast<double>(cifre);
  v = esponente < 0 ? v / potenze[-esponente] : v * potenze[esponente];
  std::uint64_t bit;
  std::memcpy(&bit, &v, sizeof bit);
  constexpr std::uint64_t bitpersi = (1ULL << 29) - 1; // dropped going to float
  constexpr std::uint64_t pari = 1ULL << 28;           // exactly half-way
  if ((bit & bitpersi) == pari || v < FLT_MIN || v > FLT_MAX) {
    return false;
  }
  f = static_cast<float>(v);
  return true;
}

// Round the digits to the nearest float, as strtof does; an overflow gives
// the largest float, as formatted extraction stores it.
float arrotonda(decimale &d, bool negativo) {
  float f = 0;
  if (d.quante == 0) {
    return negativo ? -0.0f : 0.0f;
  }
  if (d.quante <= cifreintere && !d.tronco &&
      arrotondarapido(d.primi, d.esponente, f)) {
    return negativo ? -f : f;
  }
  long long e = d.esponente;
  char testo[cifremassime + 32];
  char *p = testo;
  if (negativo) {
    *p++ = '-';
  }
  p = std::to_chars(p, testo + sizeof testo, d.primi).ptr;
  if (d.quante > cifreintere) {
    std::memcpy(p, d.altri, d.quante - cifreintere);
    p += d.quante - cifreintere;
  }
  if (d.tronco) {
    *p++ = '1'; // sticky digit: the dropped tail was not zero
    e -= 1;
  }
  e = std::clamp(e, -esponentelimite, esponentelimite);
  *p++ = 'e';
  p = std::to_chars(p, testo + sizeof testo - 1, e).ptr;
  if (std::from_chars(testo, p, f).ec == std::errc()) {
    return f;
  }
  *p = '\0';
  f = std::strtof(testo, nullptr);
  if (std::isinf(f)) {
    f = std::copysign(FLT_MAX, f);
  }
  return f;
}

// One character, a UTF-8 one whole.
esito carattereda(cursore &c, char &carattere) {
  int b = saltaspazi(c);
  if (b == fineingresso) {
    return finito;
  }
  carattere = static_cast<char>(b);
  int seguito = seguitoutf8(static_cast<unsigned char>(b));
  b = avanza(c);
  for (; seguito > 0 && b >= 0x80 && b <= 0xBF; --seguito) {
    b = avanza(c);
  }
  return letto;
}

// A base-10 integer: sign and digits, as formatted extraction takes them.
esito interoda(cursore &c, int &numero) {
  int b = saltaspazi(c);
  if (b == fineingresso) {
    return finito;
  }
  bool negativo = b == '-';
  if (b == '+' || b == '-') {
    b = avanza(c);
  }
  if (!cifra(b)) {
    return nonvalido;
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
  if (valore < std::numeric_limits<int>::min() ||
      valore > std::numeric_limits<int>::max()) {
    return nonvalido;
  }
  numero = static_cast<int>(valore);
  return letto;
}

// The common short number, scanned straight from the block: no more
// digits than an integer holds and a short exponent. False, with nothing
// taken, for anything else, and for a number that may go on in the next
// block; the general reading takes those.
bool numerobreve(cursore &c, float &numero) {
  constexpr int cifreesponente = 4;
  const char *q = c.p;
  bool negativo = *q == '-';
  q += *q == '+' || *q == '-';
  const char *primacifra = q;
  while (*q == '0') {
    ++q;
  }
  std::uint64_t cifre = 0;
  int quante = 0;
  for (; cifra(*q); ++q, ++quante) {
    cifre = cifre * 10 + static_cast<unsigned>(*q - '0');
  }
  bool mantissa = q != primacifra;
  long long esponente = 0;
  if (*q == '.') {
    const char *dopopunto = ++q;
    if (quante == 0) {
      for (; *q == '0'; ++q) {
        --esponente;
      }
    }
    for (; cifra(*q); ++q, ++quante, --esponente) {
      cifre = cifre * 10 + static_cast<unsigned>(*q - '0');
    }
    mantissa |= q != dopopunto;
  }
  if (!mantissa || quante > cifreintere) {
    return false;
  }
  if (*q == 'e' || *q == 'E') {
    const char *r = q + 1;
    bool esponentenegativo = *r == '-';
    r += *r == '+' || *r == '-';
    int e = 0;
    const char *primae = r;
    for (; cifra(*r); ++r) {
      if (r - primae == cifreesponente) {
        return false;
      }
      e = e * 10 + (*r - '0');
    }
    if (r == primae) {
      return false;
    }
    esponente += esponentenegativo ? -e : e;
    q = r;
  }
  float f = 0;
  if (q == c.fine || (cifre != 0 && !arrotondarapido(cifre, esponente, f))) {
    return false;
  }
  numero = negativo ? -f : f;
  c.p = q;
  return true;
}

// A number: sign, digits with one point, then an exponent if an 'e' follows
// the digits; the longest text formatted extraction would take.
esito numeroda(cursore &c, float &numero) {
  int b = saltaspazi(c);
  if (b == fineingresso) {
    return finito;
  }
  if (numerobreve(c, numero)) {
    return letto;
  }
  bool negativo = b == '-';
  if (b == '+' || b == '-') {
    b = avanza(c);
  }
  decimale d;
  bool mantissa = false;
  bool punto = false;
  for (;; b = avanza(c)) {
    if (cifra(b)) {
      mantissa = true;
      aggiungicifra(d, b, punto);
    } else if (b == '.' && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (!mantissa) {
    return nonvalido;
  }
  if (b == 'e' || b == 'E') {
    b = avanza(c);
    bool esponentenegativo = b == '-';
    if (b == '+' || b == '-') {
      b = avanza(c);
    }
    if (!cifra(b)) {
      return nonvalido;
    }
    long long e = leggiesponente(c, b);
    d.esponente += esponentenegativo ? -e : e;
  }
  numero = arrotonda(d, negativo);
  return letto;
}

} // namespace

esito leggicarattere(char &carattere) {
  cursore c = apri();
  esito e = carattereda(c, carattere);
  chiudi(c);
  return e;
}

esito leggiintero(int &numero) {
  cursore c = apri();
  esito e = interoda(c, numero);
  chiudi(c);
  return e;
}

esito legginumero(float &numero) {
  cursore c = apri();
  esito e = numeroda(c, numero);
  chiudi(c);
  return e;
}

std::size_t scartariga() {
  std::size_t scartati = 0;
  cursore c = apri();
  while (guarda(c) != fineingresso) {
    const void *a =
        std::memchr(c.p, '\n', static_cast<std::size_t>(c.fine - c.p));
    if (a != nullptr) {
      std::size_t prima =
          static_cast<std::size_t>(static_cast<const char *>(a) - c.p);
      c.p += prima + 1;
      chiudi(c);
      return scartati + prima;
    }
    scartati += static_cast<std::size_t>(c.fine - c.p);
    c.p = c.fine;
  }
  chiudi(c);
  return scartati;
}

void scrivi(std::string_view testo) {
  if (testo.size() > sizeof uscita - pieno) {
    svuota();
    if (testo.size() > sizeof uscita) {
      controlla(scriviflusso(testo.data(), testo.size()));
      return;
    }
  }
  std::memcpy(uscita + pieno, testo.data(), testo.size());
  pieno += testo.size();
}

void scrivi(long long numero) {
  constexpr std::size_t piulungo = 20; // "-9223372036854775808"
  if (sizeof uscita - pieno < piulungo) {
    svuota();
  }
  char *fine =
      std::to_chars(uscita + pieno, uscita + sizeof uscita, numero).ptr;
  pieno = static_cast<std::size_t>(fine - uscita);
}

void svuota() {
  if (pieno == 0) {
    return;
  }
  std::size_t quanti = pieno;
  pieno = 0;
  controlla(scriviflusso(uscita, quanti));
}
