// Formatted reading and buffered writing for the program.
//
// Reads accept, reject, store and leave pending exactly what the standard
// library's formatted extraction does in the classic locale, but parse from a
// large block of their own, so that huge piped input is read quickly and in
// bounded memory.

#include "flussi.h"

#include "console.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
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

// Powers of ten that a float holds exactly, for the quick conversion.
constexpr float potenze[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                             1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Largest integer every value below which a float holds exactly.
constexpr long interomassimo = 1L << 24;

constexpr char erroredi[] = "contasegni: errore di scrittura: ";

char ingresso[1 << 18];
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
  std::size_t letti = leggiflusso(ingresso, sizeof ingresso);
  if (letti == 0) {
    esaurito = true;
    return false;
  }
  inizio = 0;
  termine = letti;
  return true;
}

// The next input byte without taking it, or fineingresso.
inline int guarda() {
  if (inizio == termine && !riempi()) {
    return fineingresso;
  }
  return static_cast<unsigned char>(ingresso[inizio]);
}

// Take the byte that guarda() showed, and show the one after it.
inline int avanza() {
  ++inizio;
  return guarda();
}

// White space as the classic locale defines it.
inline bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool cifra(int c) { return c >= '0' && c <= '9'; }

// Skip white space; returns the first other byte, or fineingresso.
int saltaspazi() {
  int c = guarda();
  while (spazio(c)) {
    c = avanza();
  }
  return c;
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

// The digits of a number as read: value = cifre * 10^esponente.
struct decimale {
  char cifre[cifremassime + 1];
  int quante = 0;
  bool tronco = false; // nonzero digits were dropped past cifremassime
  long long esponente = 0;
};

// Take one mantissa digit into the number, counting the point's shift.
void aggiungicifra(decimale &d, int c, bool dopopunto) {
  if (d.quante == 0 && c == '0') {
    d.esponente -= dopopunto;
  } else if (d.quante < cifremassime) {
    d.cifre[d.quante++] = static_cast<char>(c);
    d.esponente -= dopopunto;
  } else {
    d.tronco |= c != '0';
    d.esponente += !dopopunto;
  }
}

// Read the exponent's digits, bounded so that a long run cannot overflow.
long long leggiesponente(int &c) {
  long long e = 0;
  while (cifra(c)) {
    if (e < esponentelimite) {
      e = e * 10 + (c - '0');
    }
    c = avanza();
  }
  return e;
}

// Round the digits to the nearest float, as strtof does; an overflow gives
// the largest float, as formatted extraction stores it.
float arrotonda(decimale &d, bool negativo) {
  if (d.quante == 0) {
    return negativo ? -0.0f : 0.0f;
  }
  if (d.tronco) {
    d.cifre[d.quante++] = '1';
    d.esponente -= 1;
  }
  if (d.quante <= 7 && d.esponente >= -10 && d.esponente <= 10) {
    long m = 0;
    for (int i = 0; i < d.quante; ++i) {
      m = m * 10 + (d.cifre[i] - '0');
    }
    if (m < interomassimo) {
      float f = static_cast<float>(m);
      f = d.esponente < 0 ? f / potenze[-d.esponente]
                          : f * potenze[d.esponente];
      return negativo ? -f : f;
    }
  }
  long long e = d.esponente;
  if (e > esponentelimite) {
    e = esponentelimite;
  } else if (e < -esponentelimite) {
    e = -esponentelimite;
  }
  char testo[cifremassime + 32];
  char *p = testo;
  if (negativo) {
    *p++ = '-';
  }
  std::memcpy(p, d.cifre, d.quante);
  p += d.quante;
  *p++ = 'e';
  p = std::to_chars(p, testo + sizeof testo - 1, e).ptr;
  float f = 0;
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

} // namespace

esito leggicarattere(char &carattere) {
  int c = saltaspazi();
  if (c == fineingresso) {
    return finito;
  }
  carattere = static_cast<char>(c);
  int seguito = seguitoutf8(static_cast<unsigned char>(c));
  c = avanza();
  for (; seguito > 0 && c >= 0x80 && c <= 0xBF; --seguito) {
    c = avanza();
  }
  return letto;
}

esito leggiintero(int &numero) {
  int c = saltaspazi();
  if (c == fineingresso) {
    return finito;
  }
  bool negativo = c == '-';
  if (c == '+' || c == '-') {
    c = avanza();
  }
  if (!cifra(c)) {
    return nonvalido;
  }
  constexpr long long oltre = 1LL << 40; // past any int; stop growing
  long long valore = 0;
  while (cifra(c)) {
    if (valore < oltre) {
      valore = valore * 10 + (c - '0');
    }
    c = avanza();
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

esito legginumero(float &numero) {
  int c = saltaspazi();
  if (c == fineingresso) {
    return finito;
  }
  bool negativo = c == '-';
  if (c == '+' || c == '-') {
    c = avanza();
  }
  decimale d;
  bool mantissa = false;
  bool punto = false;
  for (;; c = avanza()) {
    if (cifra(c)) {
      mantissa = true;
      aggiungicifra(d, c, punto);
    } else if (c == '.' && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (!mantissa) {
    return nonvalido;
  }
  if (c == 'e' || c == 'E') {
    c = avanza();
    bool esponentenegativo = c == '-';
    if (c == '+' || c == '-') {
      c = avanza();
    }
    if (!cifra(c)) {
      return nonvalido;
    }
    long long e = leggiesponente(c);
    d.esponente += esponentenegativo ? -e : e;
  }
  numero = arrotonda(d, negativo);
  return letto;
}

std::size_t scartariga() {
  std::size_t scartati = 0;
  while (guarda() != fineingresso) {
    const char *da = ingresso + inizio;
    const void *a = std::memchr(da, '\n', termine - inizio);
    if (a != nullptr) {
      std::size_t prima = static_cast<const char *>(a) - da;
      inizio += prima + 1;
      return scartati + prima;
    }
    scartati += termine - inizio;
    inizio = termine;
  }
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
  char testo[24];
  char *fine = std::to_chars(testo, testo + sizeof testo, numero).ptr;
  scrivi(std::string_view(testo, fine - testo));
}

void svuota() {
  if (pieno == 0) {
    return;
  }
  std::size_t quanti = pieno;
  pieno = 0;
  controlla(scriviflusso(uscita, quanti));
}
