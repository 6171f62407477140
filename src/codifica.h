// Encodings of the input: the byte-order mark at its start and UTF-16 made
// into UTF-8, the length of a UTF-8 character, and typed bytes as a
// terminal shows them. Pure functions over bytes, with no input or output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How the input is encoded, from its first bytes.
enum class codifica { da_scoprire, utf8, utf16le, utf16be };

// What the first bytes of the input say: the encoding and the length of its
// mark (0 for plain UTF-8), or da_scoprire while they may still be the
// start of a mark and the input has not ended.
struct inizio_ingresso {
  codifica forma;
  std::size_t marca;
};
inizio_ingresso riconosci(const unsigned char *byte, std::size_t n,
                          bool finito);

// What a conversion took and made.
struct convertiti {
  std::size_t usati; // bytes of UTF-16 taken
  std::size_t fatti; // bytes of UTF-8 made
};

// Turn the whole characters of n bytes of UTF-16 at da into UTF-8 at a,
// which has room for three bytes for every two of da. The bytes of a
// character not yet whole are left, unless the input has ended: then they,
// and any surrogate without its pair, become U+FFFD.
convertiti da_utf16(const unsigned char *da, std::size_t n, codifica forma,
                    bool finito, char *a);

// How many continuation bytes follow a UTF-8 lead byte: 1 for C2 to DF,
// 2 for E0 to EF, 3 for F0 to F4; 0 for any other byte, which leads none.
int seguito_utf8(unsigned char c);

// Write a code point as UTF-8 at p, which has room for four bytes; returns
// the end of what was written.
char *in_utf8(char *p, std::uint32_t c);

// How many bytes the character at offset i of testo takes: a lead byte
// with all its continuation bytes, or else one byte alone.
std::size_t lunghezza_carattere(std::string_view testo, std::size_t i);

// The bytes of the control character at the start of testo that the echo
// shows in other characters, and how many columns it shows in: a C0
// control (tab and line feed aside) or DEL, as ^ and its letter; a C1
// control, U+0080 to U+009F or such a byte alone, as its seven-bit form
// (Esc and a letter) shows, ^[ and the letter. 0 bytes for any other.
struct controllo {
  std::size_t byte;
  int colonne;
};
controllo controllo_iniziale(std::string_view testo);

// The bytes as a terminal's echo shows them when typed: every control
// character as controllo_iniziale tells, a carriage return before a line
// feed left out (a Windows line end is one line end). Nothing they hold
// can move the cursor or change how the terminal shows text.
std::string come_eco(std::string_view byte);
