// The line being typed at a read: what the keys do to it, and the bytes
// that show it on a terminal after its prompt. Pure functions, with no
// input or output, so that they are tested without a terminal.
#pragma once

#include "tasti.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text typed so far, in UTF-8, and the cursor, a byte offset at the
// start of a character.
struct riga_digitata {
  std::string testo;
  std::size_t cursore = 0;
};

// What a key did to the line.
enum class effetto {
  modificata, // the line or its cursor may have changed
  conclusa,   // Enter, or Ctrl-D after text: the line is done
  fine,       // Ctrl-D on an empty line: the end of the input
};

// Apply one key, whose bytes are byte, to the line.
effetto applica_tasto(riga_digitata &riga, tasto t, std::string_view byte);

// Where a terminal's cursor is, in rows below the prompt's end and in
// columns; colonna equal to the width is the last column with the next
// character going to the next row, as terminals wrap.
struct posizione {
  int riga = 0;
  int colonna = 0;
};

// Where text written from da ends on a terminal larghezza columns wide:
// tabs to their stops (the last column at most), wide characters as two
// columns (and to the next row whole), combining marks as none, control
// characters as the echo shows them.
posizione dopo_il_testo(std::string_view testo, posizione da, int larghezza);
// The same from the column da of the first row.
posizione dopo_il_testo(std::string_view testo, int da, int larghezza);

// How many columns a character, whole in UTF-8, takes on a terminal, a
// control character as the echo shows it.
int colonne_carattere(std::string_view carattere);

// The bytes that show the line on a terminal larghezza columns wide (at
// least one), after a prompt ending at colonna_invito (equal to larghezza
// when it filled its row), from a screen where the cursor is cursore.riga
// rows below the prompt's end; cursore becomes where the cursor is left,
// in rows below the prompt's end and columns. Control characters show as
// the echo shows them.
std::string disegna_riga(const riga_digitata &riga, int colonna_invito,
                         int larghezza, posizione &cursore);

// The bytes that show the prompt's line again from its start, then the
// line after it: righe_sopra is how many rows above the cursor the
// prompt's line starts (0 when the cursor is on a line of its own, as
// after a stop). cursore becomes where the cursor is left, as above.
std::string disegna_da_capo(const riga_digitata &riga, std::string_view invito,
                            int righe_sopra, int larghezza, posizione &cursore);

// Where the cursor is, in rows below the first of the prompt's line and in
// columns, when the prompt and the line are laid out at that width.
posizione dove_il_cursore(const riga_digitata &riga, std::string_view invito,
                          int larghezza);
