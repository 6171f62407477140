// Keys from the bytes a terminal sends: a character, whole in UTF-8, or
// an editing key, with the escape sequences of arrows and function keys
// taken as one key. A pure function over bytes, with no input or output.
#pragma once

#include <cstddef>
#include <string_view>

// What a key does to a line being typed.
enum class tipo_tasto {
  carattere,         // a character of the line
  invio,             // Enter: the line is done
  fine_ingresso,     // Ctrl-D
  cancella_indietro, // Backspace: the character before the cursor
  cancella_avanti,   // Delete: the character at the cursor
  cancella_inizio,   // Ctrl-U: everything before the cursor
  cancella_parola,   // Ctrl-W: the word before the cursor
  sinistra,          // Left
  destra,            // Right
  inizio_riga,       // Home, Ctrl-A
  fine_riga,         // End, Ctrl-E
  nessuno            // a key that changes nothing: arrows up and down,
                     // function keys, other control keys
};

// The first key of some bytes, and how many of them it took; lunghezza 0
// when they may be only its start and more are on their way. With
// completi, no more are coming: a key cut short is taken as it is (a lone
// Esc, a character missing its last bytes).
struct tasto {
  tipo_tasto tipo;
  std::size_t lunghezza;
};
tasto decodifica_tasto(std::string_view byte, bool completi);
