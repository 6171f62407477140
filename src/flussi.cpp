// Formatted reading and buffered writing for the program.
//
// The input is UTF-8; a file that starts with a byte-order mark is read
// without it, and one in UTF-16 (either byte order) is turned into UTF-8
// as its blocks come in, so the reads see the same bytes either way.
//
// Reads accept, reject and leave pending what the standard library's
// formatted extraction does in the classic locale, and store its value, with
// one difference kept on purpose: a number beyond the range of float is
// stored as the largest float of its sign and read as a value, where
// extraction would also fail the stream. They parse from a large block of
// their own, so that huge piped input is read quickly and in bounded memory.

#include "flussi.h"

#include "numero.h"
#include "sistema.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// End of input, as returned by guarda().
constexpr int fine_ingresso = -1;

constexpr const char *messaggi_guasto[] = {"contasegni: errore di lettura: ",
                                           "contasegni: errore di scrittura: "};

// The input block, with room for a NUL after the bytes held: no number
// goes on past it, so a scan that sees it has reached the end of the block.
char ingresso[(1 << 18) + 1];
std::size_t inizio = 0;  // next byte to parse
std::size_t termine = 0; // end of the bytes held
bool esaurito = false;   // the standard input has ended for this read

// How the input is encoded, from its first bytes.
enum class codifica { da_scoprire, utf8, utf16le, utf16be };
codifica forma = codifica::da_scoprire;

constexpr unsigned char bom_utf8[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char bom_utf16le[] = {0xFF, 0xFE};
constexpr unsigned char bom_utf16be[] = {0xFE, 0xFF};
// What a code unit that makes no character becomes: U+FFFD in UTF-8.
constexpr unsigned char sostituto[] = {0xEF, 0xBF, 0xBD};

// UTF-16 input as read, before it becomes UTF-8: up to three bytes of
// UTF-8 come of every two read, so a block of it fills at most the input
// block. Bytes of a character not yet whole wait at its start.
unsigned char grezzo[(sizeof ingresso - 1) / 3 * 2];
std::size_t attesi = 0; // bytes waiting at the start of grezzo

// Read raw input; 0 at end of input. A failed read ends the program.
std::size_t leggi_grezzo(void *dove, std::size_t massimo) {
  std::size_t letti = 0;
  if (int errore = leggi_ingresso(static_cast<char *>(dove), massimo, letti);
      errore != 0) {
    termina_per_errore(guasto::lettura, errore);
  }
  return letti;
}

// Whether the first n bytes of blocco begin with the mark, or are the start
// of it and may go on to it.
template <std::size_t N>
bool inizia_con(const char *blocco, std::size_t n,
                const unsigned char (&bom)[N], bool &parziale) {
  std::size_t quanti = n < N ? n : N;
  if (std::memcmp(blocco, bom, quanti) != 0) {
    return false;
  }
  parziale |= n < N;
  return n >= N;
}

// Write a code point as UTF-8 at p; returns the end.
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

// Turn the whole characters of n bytes of UTF-16 in grezzo into UTF-8 at
// blocco; what is left of a character waits in grezzo, unless the input has
// ended, when it is one more character that is no number. Returns the
// UTF-8 bytes made.
std::size_t da_utf16(std::size_t n, bool finito, char *blocco) {
  auto unita = [](const unsigned char *u) -> std::uint32_t {
    return forma == codifica::utf16le ? u[0] | u[1] << 8 : u[0] << 8 | u[1];
  };
  char *p = blocco;
  std::size_t i = 0;
  for (; i + 1 < n; i += 2) {
    std::uint32_t u = unita(grezzo + i);
    if (u >= 0xD800 && u <= 0xDBFF) { // a high surrogate: its pair follows
      if (i + 3 >= n && !finito) {
        break;
      }
      std::uint32_t v = i + 3 < n ? unita(grezzo + i + 2) : 0;
      if (v >= 0xDC00 && v <= 0xDFFF) {
        p = in_utf8(p, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) { // a surrogate on its own
      u = 0xFFFD;
    }
    p = in_utf8(p, u);
  }
  attesi = n - i;
  if (finito && attesi > 0) { // an odd final byte
    std::memcpy(p, sostituto, sizeof sostituto);
    p += sizeof sostituto;
    attesi = 0;
  }
  std::memmove(grezzo, grezzo + i, attesi);
  return static_cast<std::size_t>(p - blocco);
}

// The next block of UTF-16 input, as UTF-8; 0 at end of input.
std::size_t blocco_utf16(char *blocco) {
  for (;;) {
    std::size_t letti = leggi_grezzo(grezzo + attesi, sizeof grezzo - attesi);
    std::size_t fatti = da_utf16(attesi + letti, letti == 0, blocco);
    if (fatti > 0 || letti == 0) {
      return fatti;
    }
  }
}

// The first block of input, which tells its encoding: a byte-order mark
// is dropped, and UTF-16 is turned into UTF-8. Bytes that may be the start
// of a mark are read on until they are one or are not.
std::size_t primo_blocco(char *blocco, std::size_t massimo) {
  massimo = std::min(massimo, sizeof grezzo); // it may be UTF-16 for grezzo
  std::size_t n = leggi_grezzo(blocco, massimo);
  for (;;) {
    bool parziale = false;
    if (inizia_con(blocco, n, bom_utf8, parziale)) {
      forma = codifica::utf8;
      std::memmove(blocco, blocco + sizeof bom_utf8, n - sizeof bom_utf8);
      return n > sizeof bom_utf8 ? n - sizeof bom_utf8
                                 : leggi_grezzo(blocco, massimo);
    }
    bool le = inizia_con(blocco, n, bom_utf16le, parziale);
    if (le || inizia_con(blocco, n, bom_utf16be, parziale)) {
      forma = le ? codifica::utf16le : codifica::utf16be;
      attesi = n - 2;
      std::memcpy(grezzo, blocco + 2, attesi);
      std::size_t fatti = da_utf16(attesi, false, blocco); // before reading on
      return fatti > 0 ? fatti : blocco_utf16(blocco);
    }
    std::size_t altri = parziale && n > 0 && n < massimo
                            ? leggi_grezzo(blocco + n, massimo - n)
                            : 0;
    if (altri == 0) {
      forma = codifica::utf8;
      return n;
    }
    n += altri;
  }
}

// The next block of input as UTF-8; 0 at end of input.
std::size_t leggi_blocco(char *blocco, std::size_t massimo) {
  switch (forma) {
  case codifica::da_scoprire:
    return primo_blocco(blocco, massimo);
  case codifica::utf8:
    return leggi_grezzo(blocco, massimo);
  default:
    return blocco_utf16(blocco);
  }
}

char uscita[1 << 16];
std::size_t pieno = 0;     // bytes queued in uscita
bool a_inizio_riga = true; // the last byte written out ended a line

// Write bytes out now; a lost write ends the program.
void manda(const char *blocco, std::size_t quanti) {
  if (int errore = scrivi_uscita(blocco, quanti); errore != 0) {
    termina_per_errore(guasto::scrittura, errore);
  }
  if (quanti > 0) {
    a_inizio_riga = blocco[quanti - 1] == '\n';
  }
}

// Fetch the next block of input; false at end of input. What is queued for
// output goes out first, since the read may wait for the user.
bool riempi() {
  if (esaurito) {
    return false;
  }
  svuota();
  std::size_t letti = leggi_blocco(ingresso, sizeof ingresso - 1);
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

// Keep where a read stopped, for the next one.
void chiudi(const cursore &c) {
  inizio = static_cast<std::size_t>(c.p - ingresso);
}

// The next input byte without taking it, or fine_ingresso.
inline int guarda(cursore &c) {
  if (c.p == c.fine) {
    inizio = termine;
    bool altri = riempi();
    c = apri();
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
inline bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool cifra(int c) { return c >= '0' && c <= '9'; }

// Skip white space; returns the first other byte, or fine_ingresso.
int salta_spazi(cursore &c) {
  int b = guarda(c);
  while (spazio(b)) {
    b = avanza(c);
  }
  return b;
}

// How many continuation bytes follow a UTF-8 lead byte.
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

// Read the exponent's digits, bounded so that a long run cannot overflow.
long long leggi_esponente(cursore &c, int &b) {
  long long e = 0;
  while (cifra(b)) {
    if (e < esponente_limite) {
      e = e * 10 + (b - '0');
    }
    b = avanza(c);
  }
  return e;
}

// One character, a UTF-8 one whole.
esito carattere_da(cursore &c, char &carattere) {
  int b = salta_spazi(c);
  if (b == fine_ingresso) {
    return esito::finito;
  }
  carattere = static_cast<char>(b);
  int seguito = seguito_utf8(static_cast<unsigned char>(b));
  b = avanza(c);
  for (; seguito > 0 && b >= 0x80 && b <= 0xBF; --seguito) {
    b = avanza(c);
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
  if (valore < std::numeric_limits<int>::min() ||
      valore > std::numeric_limits<int>::max()) {
    return esito::non_valido;
  }
  numero = static_cast<int>(valore);
  return esito::letto;
}

// The exponent of a short number, from just past its 'e': at most a few
// digits, so that it cannot overflow. The end of the exponent, or null
// when it is not a short one (no digit, or too many).
const char *esponente_breve(const char *q, long long &esponente) {
  constexpr int cifre_esponente = 4;
  bool negativo = *q == '-';
  q += *q == '+' || *q == '-';
  const char *prima = q;
  int e = 0;
  for (; cifra(*q); ++q) {
    if (q - prima == cifre_esponente) {
      return nullptr;
    }
    e = e * 10 + (*q - '0');
  }
  if (q == prima) {
    return nullptr;
  }
  esponente += negativo ? -e : e;
  return q;
}

// The common short number, scanned straight from the block: no more
// digits than an integer holds and a short exponent. False, with nothing
// taken, for anything else, and for a number that may go on in the next
// block; the general reading takes those.
bool numero_breve(cursore &c, float &numero) {
  const char *q = c.p;
  bool negativo = *q == '-';
  q += *q == '+' || *q == '-';
  const char *prima_cifra = q;
  while (*q == '0') {
    ++q;
  }
  std::uint64_t cifre = 0;
  int quante = 0;
  for (; cifra(*q); ++q, ++quante) {
    cifre = cifre * 10 + static_cast<unsigned>(*q - '0');
  }
  bool mantissa = q != prima_cifra;
  long long esponente = 0;
  if (*q == '.') {
    const char *dopo_punto = ++q;
    if (quante == 0) {
      for (; *q == '0'; ++q) {
        --esponente;
      }
    }
    for (; cifra(*q); ++q, ++quante, --esponente) {
      cifre = cifre * 10 + static_cast<unsigned>(*q - '0');
    }
    mantissa |= q != dopo_punto;
  }
  if (!mantissa || quante > cifre_intere) {
    return false;
  }
  if (*q == 'e' || *q == 'E') {
    q = esponente_breve(q + 1, esponente);
    if (q == nullptr) {
      return false;
    }
  }
  float f = 0;
  if (q == c.fine || (cifre != 0 && !arrotonda_rapido(cifre, esponente, f))) {
    return false;
  }
  numero = negativo ? -f : f;
  c.p = q;
  return true;
}

// A number: sign, digits with one point, then an exponent if an 'e' follows
// the digits; the longest text formatted extraction would take.
esito numero_da(cursore &c, float &numero) {
  int b = salta_spazi(c);
  if (b == fine_ingresso) {
    return esito::finito;
  }
  if (numero_breve(c, numero)) {
    return esito::letto;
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
      aggiungi_cifra(d, b, punto);
    } else if (b == '.' && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (!mantissa) {
    return esito::non_valido;
  }
  if (b == 'e' || b == 'E') {
    b = avanza(c);
    bool esponente_negativo = b == '-';
    if (b == '+' || b == '-') {
      b = avanza(c);
    }
    if (!cifra(b)) {
      return esito::non_valido;
    }
    long long e = leggi_esponente(c, b);
    d.esponente += esponente_negativo ? -e : e;
  }
  numero = arrotonda(d, negativo);
  return esito::letto;
}

// Drop the rest of the line, its line feed included, a block at a time;
// scartati counts the bytes before the line feed.
esito riga_da(cursore &c, std::size_t &scartati) {
  while (guarda(c) != fine_ingresso) {
    const void *a =
        std::memchr(c.p, '\n', static_cast<std::size_t>(c.fine - c.p));
    if (a != nullptr) {
      std::size_t prima =
          static_cast<std::size_t>(static_cast<const char *>(a) - c.p);
      c.p += prima + 1;
      scartati += prima;
      return esito::letto;
    }
    scartati += static_cast<std::size_t>(c.fine - c.p);
    c.p = c.fine;
  }
  return esito::finito;
}

// At a terminal, an end of input (Ctrl-D) ends only the read it came in:
// the next read waits at the keyboard again. A file or a pipe, once ended,
// stays ended.
void nuova_lettura() {
  if (esaurito && ingresso_terminale()) {
    esaurito = false;
  }
}

// Run one read on the input block, keeping where it stopped.
template <typename T> esito leggi_con(esito (*lettore)(cursore &, T &), T &v) {
  nuova_lettura();
  cursore c = apri();
  esito e = lettore(c, v);
  chiudi(c);
  return e;
}

} // namespace

// The public reads: each runs its grammar on the input block.
esito leggi_carattere(char &carattere) {
  return leggi_con(carattere_da, carattere);
}

esito leggi_intero(int &numero) { return leggi_con(intero_da, numero); }

esito leggi_numero(float &numero) { return leggi_con(numero_da, numero); }

// Drop the rest of the line a bad value came on.
std::size_t scarta_riga() {
  std::size_t scartati = 0;
  leggi_con(riga_da, scartati);
  return scartati;
}

// Text joins the queue; text longer than the queue goes out at once.
void scrivi(std::string_view testo) {
  if (testo.size() > sizeof uscita - pieno) {
    svuota();
    if (testo.size() > sizeof uscita) {
      manda(testo.data(), testo.size());
      return;
    }
  }
  std::memcpy(uscita + pieno, testo.data(), testo.size());
  pieno += testo.size();
}

// Digits are written straight into the queue.
void scrivi(long long numero) {
  constexpr std::size_t piu_lungo = 20; // "-9223372036854775808"
  if (sizeof uscita - pieno < piu_lungo) {
    svuota();
  }
  char *fine =
      std::to_chars(uscita + pieno, uscita + sizeof uscita, numero).ptr;
  pieno = static_cast<std::size_t>(fine - uscita);
}

// Write out the queue; a lost write ends the program.
void svuota() {
  if (pieno == 0) {
    return;
  }
  std::size_t quanti = pieno;
  pieno = 0;
  manda(uscita, quanti);
}

// Report a failed read or write and end with status 1. Nothing queued is
// lost by a failed read: every read and key wait writes the queue out
// first.
// At a terminal the message starts a line of its own, not after a prompt.
void termina_per_errore(guasto tipo, int errore) {
  const char *a_capo = uscita_terminale() && !a_inizio_riga ? "\n" : "";
  std::fprintf(stderr, "%s%s%s\n", a_capo,
               messaggi_guasto[static_cast<int>(tipo)], std::strerror(errore));
  std::exit(1);
}
