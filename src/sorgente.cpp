// The input of the reads, a large block at a time, so that huge piped
// input is read quickly and in bounded memory. The input is UTF-8; one
// that starts with a byte-order mark is read without it, and one in UTF-16
// is made UTF-8 as its blocks come in.

#include "sorgente.h"

#include "attesa.h"
#include "codifica.h"
#include "sistema.h"
#include "uscita.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The input block, with room for a NUL after the bytes held: no number
// goes on past it, so a scan that sees it has reached the end of the block.
constexpr std::size_t capienza = 1 << 18;
// A Windows line end.
constexpr std::string_view riga_a_capo = "\r\n";
char ingresso[capienza + 1];
// The bytes held and not yet parsed: the reads move its start.
byte_da_leggere da_leggere = {ingresso, ingresso};
bool esaurito = false; // the standard input has ended for this read

codifica forma = codifica::da_scoprire;

// UTF-16 input as read, before it becomes UTF-8: up to three bytes of
// UTF-8 come of every two read, so a block of it fills at most the input
// block. Bytes of a character not yet whole wait at its start.
unsigned char grezzo[capienza / 3 * 2];
std::size_t attesi = 0; // bytes waiting at the start of grezzo

// Read raw input; 0 at end of input. A failed read ends the program. At a
// terminal it is a line the user types after the prompt, whose echo ends
// the line the prompt is on.
std::size_t leggi_grezzo(void *dove, std::size_t massimo) {
  dati_letti d =
      leggi_dati(riga_in_corso(), static_cast<char *>(dove), massimo);
  if (d.errore != 0) {
    termina_per_errore(guasto::lettura, d.errore);
  }
  if (d.riga_digitata) {
    a_capo_dall_eco();
  }
  return d.letti;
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
  char *inizio = ingresso + (da_leggere.inizio - ingresso);
  char *fine = ingresso + fine_blocco;
  auto *a_capo = static_cast<char *>(
      std::memchr(inizio, '\n', static_cast<std::size_t>(fine - inizio)));
  char *termine = a_capo != nullptr ? a_capo + 1 : fine;
  dopo_riga = *termine;
  *termine = '\0';
  da_leggere.fine = termine;
  std::string_view riga(inizio, static_cast<std::size_t>(termine - inizio));
  if (a_capo_gia_scritto()) { // the line end, shown before the program went on
    std::size_t fine_riga = riga.rfind(riga_a_capo, 0) == 0    ? 2
                            : !riga.empty() && riga[0] == '\n' ? 1
                                                               : 0;
    riga.remove_prefix(fine_riga);
  }
  scrivi(come_eco(riga));
  if (a_capo != nullptr) {
    eco_con_fine();
  } else {
    eco_senza_fine();
  }
}

} // namespace

// What is queued for output goes out first, since the read may wait for
// the user.
bool blocco_seguente() {
  da_leggere.inizio = da_leggere.fine;
  if (esaurito) {
    return false;
  }
  svuota();
  if (eco() && da_leggere.fine < ingresso + fine_blocco) {
    ingresso[da_leggere.fine - ingresso] = dopo_riga;
    prossima_riga();
    return true;
  }
  std::size_t letti = leggi_blocco(ingresso, capienza);
  if (letti == 0) {
    esaurito = true;
    return false;
  }
  da_leggere = {ingresso, ingresso + letti};
  fine_blocco = letti;
  if (eco()) {
    prossima_riga();
  } else {
    ingresso[letti] = '\0';
  }
  return true;
}

// At a terminal, an end of input (Ctrl-D) ends only the read it came in:
// the next read waits at the keyboard again, for an input of its own. A
// file or a pipe, once ended, stays ended.
byte_da_leggere &apri_lettura() {
  if (esaurito && ingresso_terminale()) {
    esaurito = false;
    forma = codifica::da_scoprire;
    attesi = 0;
  }
  return da_leggere;
}

byte_da_leggere &byte_del_blocco() { return da_leggere; }
