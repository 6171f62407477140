// Formatted reading for the program.
//
// Reads accept, reject and leave pending what the standard library's
// formatted extraction does in the classic locale, and store its value, with
// one difference kept on purpose: a number beyond the range of float is
// stored as the largest float of its sign and read as a value, where
// extraction would also fail the stream. They parse from a large block of
// their own, so that huge piped input is read quickly and in bounded memory.
// The input is UTF-8; one that starts with a byte-order mark is read
// without it, and one in UTF-16 is made UTF-8 as its blocks come in.

#include "letture.h"

#include "attesa.h"
#include "codifica.h"
#include "numero.h"
#include "sistema.h"
#include "uscita.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// End of input, as returned by guarda().
constexpr int fine_ingresso = -1;

// The input block, with room for a NUL after the bytes held: no number
// goes on past it, so a scan that sees it has reached the end of the block.
constexpr std::size_t capienza = 1 << 18;
char ingresso[capienza + 1];
std::size_t inizio = 0;  // next byte to parse
std::size_t termine = 0; // end of the bytes held
bool esaurito = false;   // the standard input has ended for this read

codifica forma = codifica::da_scoprire;

// UTF-16 input as read, before it becomes UTF-8: up to three bytes of
// UTF-8 come of every two read, so a block of it fills at most the input
// block. Bytes of a character not yet whole wait at its start.
unsigned char grezzo[capienza / 3 * 2];
std::size_t attesi = 0; // bytes waiting at the start of grezzo

// Read raw input; 0 at end of input. A failed read ends the program. At a
// terminal the read waits for its line showing its prompt again after a
// stop, as the key waits do.
std::size_t leggi_grezzo(void *dove, std::size_t massimo) {
  aspetta_ingresso(riga_in_corso());
  std::size_t letti = 0;
  if (int errore = leggi_ingresso(static_cast<char *>(dove), massimo, letti);
      errore != 0) {
    termina_per_errore(guasto::lettura, errore);
  }
  return letti;
}

// Make UTF-8 at blocco of the UTF-16 waiting in grezzo; what is left of a
// character waits on.
std::size_t converti(bool finito, char *blocco) {
  convertiti c = da_utf16(grezzo, attesi, forma, finito, blocco);
  attesi -= c.usati;
  std::memmove(grezzo, grezzo + c.usati, attesi);
  return c.fatti;
}

// The next block of UTF-16 input, as UTF-8; 0 at end of input.
std::size_t blocco_utf16(char *blocco) {
  for (;;) {
    std::size_t letti = leggi_grezzo(grezzo + attesi, sizeof grezzo - attesi);
    attesi += letti;
    std::size_t fatti = converti(letti == 0, blocco);
    if (fatti > 0 || letti == 0) {
      return fatti;
    }
  }
}

// The first block of input, which tells its encoding: a byte-order mark
// is dropped, and UTF-16 is made UTF-8. Bytes that may be the start of a
// mark are read on until they are one or are not.
std::size_t primo_blocco(char *blocco, std::size_t massimo) {
  massimo = std::min(massimo, sizeof grezzo); // it may be UTF-16 for grezzo
  std::size_t n = 0;
  inizio_ingresso trovato = {codifica::da_scoprire, 0};
  while (trovato.forma == codifica::da_scoprire) {
    std::size_t altri = leggi_grezzo(blocco + n, massimo - n);
    n += altri;
    trovato = riconosci(reinterpret_cast<unsigned char *>(blocco), n,
                        altri == 0 || n == massimo);
  }
  forma = trovato.forma;
  n -= trovato.marca;
  if (forma == codifica::utf8) {
    std::memmove(blocco, blocco + trovato.marca, n);
    // a mark alone in the first read is no end of input
    return n > 0 || trovato.marca == 0 ? n : leggi_grezzo(blocco, massimo);
  }
  std::memcpy(grezzo, blocco + trovato.marca, n);
  attesi = n;
  std::size_t fatti = converti(false, blocco); // before reading on
  return fatti > 0 ? fatti : blocco_utf16(blocco);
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

// Data from a file or a pipe shown on a terminal is shown as typed: each
// line of it appears as the first read that takes from it begins, as the
// terminal's echo shows a typed line. The reads then take the block a line
// at a time; what follows the line in the block waits after it.
// Asked at the first read, once the data's file has become the input.
bool eco() {
  static const bool si = !ingresso_terminale() && uscita_terminale();
  return si;
}
std::size_t fine_blocco = 0; // end of the bytes read, past the line held
char dopo_riga = '\0';       // the byte the line's closing NUL covers

// Hold the next line of what was read as the block, and show it.
void prossima_riga() {
  const void *a_capo =
      std::memchr(ingresso + inizio, '\n', fine_blocco - inizio);
  termine = a_capo != nullptr
                ? static_cast<std::size_t>(static_cast<const char *>(a_capo) -
                                           ingresso) +
                      1
                : fine_blocco;
  dopo_riga = ingresso[termine];
  ingresso[termine] = '\0';
  scrivi(come_eco(std::string_view(ingresso + inizio, termine - inizio)));
}

// Fetch the next block of input; false at end of input. What is queued for
// output goes out first, since the read may wait for the user.
bool riempi() {
  if (esaurito) {
    return false;
  }
  svuota();
  if (eco() && termine < fine_blocco) {
    ingresso[termine] = dopo_riga;
    inizio = termine;
    prossima_riga();
    return true;
  }
  std::size_t letti = leggi_blocco(ingresso, capienza);
  if (letti == 0) {
    esaurito = true;
    return false;
  }
  inizio = 0;
  termine = letti;
  fine_blocco = letti;
  if (eco()) {
    prossima_riga();
  } else {
    ingresso[termine] = '\0';
  }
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

// Run one read on the input block, keeping where it stopped. The reader is
// a template argument, so that the compiler can make each read one function.
template <typename T, esito (*lettore)(cursore &, T &)> esito leggi_con(T &v) {
  nuova_lettura();
  cursore c = apri();
  esito e = lettore(c, v);
  chiudi(c);
  return e;
}

} // namespace

// Back to the state before the first read.
void nuovo_ingresso() {
  inizio = 0;
  termine = 0;
  fine_blocco = 0;
  esaurito = false;
  forma = codifica::da_scoprire;
  attesi = 0;
}

// The public reads: each runs its grammar on the input block.
esito leggi_carattere(char &carattere) {
  return leggi_con<char, carattere_da>(carattere);
}

esito leggi_intero(int &numero) { return leggi_con<int, intero_da>(numero); }

esito leggi_numero(float &numero) {
  return leggi_con<float, numero_da>(numero);
}

// Drop the rest of the line a bad value came on.
std::size_t scarta_riga() {
  std::size_t scartati = 0;
  leggi_con<std::size_t, riga_da>(scartati);
  return scartati;
}
