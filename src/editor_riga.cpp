// The line editor of the reads at a terminal: the keys act on the text
// held here, and the whole line is drawn again after each batch of keys,
// from the prompt's end, wrapped as the terminal wraps it.

#include "editor_riga.h"

#include "codifica.h"

#include <cstdint>
#include <string>

namespace {

// Erase from the cursor to the end of the screen.
constexpr std::string_view cancella_sotto = "\x1b[J";
constexpr std::string_view a_inizio_riga = "\r";
// Down a row, to its first column, scrolling at the screen's foot.
constexpr std::string_view a_capo = "\n";
constexpr int tabulazione = 8; // columns between tab stops

// A control sequence that moves the cursor n times by its final letter.
std::string muovi(int n, char verso) {
  return n > 0 ? "\x1b[" + std::to_string(n) + verso : std::string();
}

// The start of the character before offset i: the longest character
// that ends there, or else the byte alone.
std::size_t precedente(std::string_view t, std::size_t i) {
  for (std::size_t n = 4; n > 1; --n) {
    if (i >= n &&
        seguito_utf8(static_cast<unsigned char>(t[i - n])) ==
            static_cast<int>(n - 1) &&
        lunghezza_carattere(t, i - n) == n) {
      return i - n;
    }
  }
  return i > 0 ? i - 1 : 0;
}

// The start of the character after the one at offset i.
std::size_t successivo(std::string_view t, std::size_t i) {
  return i < t.size() ? i + lunghezza_carattere(t, i) : i;
}

// Whether the byte is white space in a line.
bool spazio(char c) { return c == ' ' || c == '\t'; }

// Ctrl-W: back over white space, then over the word before it.
void cancella_parola(riga_digitata &r) {
  std::size_t i = r.cursore;
  while (i > 0 && spazio(r.testo[i - 1])) {
    --i;
  }
  while (i > 0 && !spazio(r.testo[i - 1])) {
    --i;
  }
  r.testo.erase(i, r.cursore - i);
  r.cursore = i;
}

// The code point of a UTF-8 character, or U+FFFD for bytes that are none.
std::uint32_t punto_di_codice(std::string_view c) {
  constexpr std::uint32_t sostituto = 0xFFFD;
  unsigned char b = static_cast<unsigned char>(c[0]);
  if (b < 0x80) {
    return b;
  }
  std::size_t n = lunghezza_carattere(c, 0);
  if (n == 1 || c.size() != n) {
    return sostituto;
  }
  std::uint32_t p = b & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    p = p << 6 | (static_cast<unsigned char>(c[i]) & 0x3F);
  }
  return p;
}

// A range of code points.
struct intervallo {
  std::uint32_t da, a;
};

// Characters that add no column: combining marks, joiners, variation
// selectors.
constexpr intervallo senza_colonne[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},  {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0E31, 0x0E31},  {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x200B, 0x200F},  {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF}};

// Characters two columns wide: East Asian wide and full-width ones, and
// the emoji.
constexpr intervallo larghi[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},
    {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},
    {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F5},   {0x26FA, 0x26FD},   {0x2705, 0x2705},
    {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x18CFF},
    {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F2FF},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C},
    {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F},
    {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF},
    {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};

// Whether the code point is in one of the ranges.
template <std::size_t n>
bool in(std::uint32_t p, const intervallo (&tabella)[n]) {
  for (const intervallo &i : tabella) {
    if (p >= i.da && p <= i.a) {
      return true;
    }
  }
  return false;
}

// Move a position past one character of w columns, wrapping first when
// it does not fit on the row.
void avanza(posizione &p, int w, int larghezza) {
  if (w > 0 && p.colonna + w > larghezza) {
    ++p.riga;
    p.colonna = 0;
  }
  p.colonna += w;
}

// Where the character c starts when the text before it ends at p: one
// that does not fit on the row wraps first.
posizione inizio_carattere(posizione p, std::string_view c, int larghezza) {
  int w = colonne_carattere(c);
  if (w > 0 && p.colonna + w > larghezza) {
    return {p.riga + 1, 0};
  }
  return p;
}

// Where the cursor is when the line's text starts at inizio: before the
// character after it, which wraps first when it does not fit.
posizione cursore_nel_testo(const riga_digitata &r, posizione inizio,
                            int larghezza) {
  std::string_view testo = r.testo;
  posizione cursore =
      dopo_il_testo(testo.substr(0, r.cursore), inizio, larghezza);
  if (r.cursore < testo.size()) {
    std::size_t dopo = successivo(testo, r.cursore);
    cursore = inizio_carattere(
        cursore, testo.substr(r.cursore, dopo - r.cursore), larghezza);
  }
  return cursore;
}

} // namespace

int colonne_carattere(std::string_view carattere) {
  if (controllo k = controllo_iniziale(carattere); k.byte > 0) {
    return k.colonne; // shown as the echo shows it
  }
  std::uint32_t p = punto_di_codice(carattere);
  if (p < 0x20) {
    return 0;
  }
  if (in(p, senza_colonne)) {
    return 0;
  }
  return in(p, larghi) ? 2 : 1;
}

posizione dopo_il_testo(std::string_view testo, posizione da, int larghezza) {
  posizione p = da;
  for (std::size_t i = 0; i < testo.size();) {
    if (testo[i] == '\t') {
      int stop = (p.colonna / tabulazione + 1) * tabulazione;
      p.colonna = stop < larghezza ? stop : larghezza - 1;
      ++i;
      continue;
    }
    if (testo[i] == '\r') {
      p.colonna = 0;
      ++i;
      continue;
    }
    std::size_t dopo = successivo(testo, i);
    avanza(p, colonne_carattere(testo.substr(i, dopo - i)), larghezza);
    i = dopo;
  }
  return p;
}

posizione dopo_il_testo(std::string_view testo, int da, int larghezza) {
  return dopo_il_testo(testo, posizione{0, da}, larghezza);
}

posizione inizio_testo(int colonna_invito, int larghezza) {
  if (colonna_invito >= larghezza) {
    return {1, 0};
  }
  return {0, colonna_invito};
}

effetto applica_tasto(riga_digitata &r, tasto t, std::string_view byte) {
  std::string &s = r.testo;
  switch (t.tipo) {
  case tipo_tasto::carattere:
    s.insert(r.cursore, byte == "\t" ? " " : byte.substr(0, t.lunghezza));
    r.cursore += t.lunghezza;
    break;
  case tipo_tasto::invio:
    return effetto::conclusa;
  case tipo_tasto::fine_ingresso:
    return s.empty() ? effetto::fine : effetto::conclusa;
  case tipo_tasto::cancella_indietro:
    if (r.cursore > 0) {
      std::size_t da = precedente(s, r.cursore);
      s.erase(da, r.cursore - da);
      r.cursore = da;
    }
    break;
  case tipo_tasto::cancella_avanti:
    s.erase(r.cursore, successivo(s, r.cursore) - r.cursore);
    break;
  case tipo_tasto::cancella_inizio:
    s.erase(0, r.cursore);
    r.cursore = 0;
    break;
  case tipo_tasto::cancella_parola:
    cancella_parola(r);
    break;
  case tipo_tasto::sinistra:
    r.cursore = precedente(s, r.cursore);
    break;
  case tipo_tasto::destra:
    r.cursore = successivo(s, r.cursore);
    break;
  case tipo_tasto::inizio_riga:
    r.cursore = 0;
    break;
  case tipo_tasto::fine_riga:
    r.cursore = s.size();
    break;
  case tipo_tasto::nessuno:
    break;
  }
  return effetto::modificata;
}

// Back to the prompt's end row, down a row when the prompt fills it,
// everything after the prompt erased, the text written as the echo shows
// it, then the cursor from the text's end to its place.
std::string disegna_riga(const riga_digitata &r, int colonna_invito,
                         int larghezza, int &riga_cursore) {
  posizione inizio = inizio_testo(colonna_invito, larghezza);
  std::string byte(a_inizio_riga);
  byte += muovi(riga_cursore, 'A');
  if (inizio.riga > 0) {
    byte += a_capo;
  }
  byte += muovi(inizio.colonna, 'C');
  byte += cancella_sotto;
  byte += come_eco(r.testo);
  posizione fine = dopo_il_testo(r.testo, inizio, larghezza);
  posizione cursore = cursore_nel_testo(r, inizio, larghezza);
  if (cursore.riga != fine.riga || cursore.colonna != fine.colonna) {
    byte += a_inizio_riga;
    byte += muovi(fine.riga - cursore.riga, 'A');
    byte += muovi(cursore.colonna, 'C');
  }
  riga_cursore = cursore.riga;
  return byte;
}

std::string disegna_da_capo(const riga_digitata &r, std::string_view invito,
                            int righe_sopra, int larghezza, int &riga_cursore) {
  std::string byte(a_inizio_riga);
  byte += muovi(righe_sopra, 'A');
  byte += cancella_sotto;
  byte += invito;
  riga_cursore = 0;
  return byte + disegna_riga(r, dopo_il_testo(invito, 0, larghezza).colonna,
                             larghezza, riga_cursore);
}

posizione dove_il_cursore(const riga_digitata &r, std::string_view invito,
                          int larghezza) {
  posizione fine_invito = dopo_il_testo(invito, 0, larghezza);
  posizione inizio = inizio_testo(fine_invito.colonna, larghezza);
  inizio.riga += fine_invito.riga;
  return cursore_nel_testo(r, inizio, larghezza);
}
