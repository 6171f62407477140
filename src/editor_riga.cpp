// The line editor of the reads at a terminal: the keys act on the text
// held here, and the whole line is drawn again after each batch of keys,
// from the prompt's end, wrapped as the terminal wraps it.

#include "editor_riga.h"

#include "codifica.h"
#include "larghezze.h"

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

// Where the line's text starts after a prompt ending at colonna_invito:
// on the prompt's row, or at the start of the next one when the prompt
// fills its row.
posizione inizio_testo(int colonna_invito, int larghezza) {
  if (colonna_invito >= larghezza) {
    return {1, 0};
  }
  return {0, colonna_invito};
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
  return colonne_punto(p);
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
                         int larghezza, posizione &cursore) {
  posizione inizio = inizio_testo(colonna_invito, larghezza);
  std::string byte(a_inizio_riga);
  byte += muovi(cursore.riga, 'A');
  if (inizio.riga > 0) {
    byte += a_capo;
  }
  byte += muovi(inizio.colonna, 'C');
  byte += cancella_sotto;
  byte += come_eco(r.testo);
  posizione fine = dopo_il_testo(r.testo, inizio, larghezza);
  cursore = cursore_nel_testo(r, inizio, larghezza);
  if (cursore.riga != fine.riga || cursore.colonna != fine.colonna) {
    byte += a_inizio_riga;
    byte += muovi(fine.riga - cursore.riga, 'A');
    byte += muovi(cursore.colonna, 'C');
  }
  return byte;
}

std::string disegna_da_capo(const riga_digitata &r, std::string_view invito,
                            int righe_sopra, int larghezza,
                            posizione &cursore) {
  std::string byte(a_inizio_riga);
  byte += muovi(righe_sopra, 'A');
  byte += cancella_sotto;
  byte += invito;
  cursore = {};
  return byte + disegna_riga(r, dopo_il_testo(invito, 0, larghezza).colonna,
                             larghezza, cursore);
}

posizione dove_il_cursore(const riga_digitata &r, std::string_view invito,
                          int larghezza) {
  posizione fine_invito = dopo_il_testo(invito, 0, larghezza);
  posizione inizio = inizio_testo(fine_invito.colonna, larghezza);
  inizio.riga += fine_invito.riga;
  return cursore_nel_testo(r, inizio, larghezza);
}
