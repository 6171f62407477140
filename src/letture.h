// Formatted reads from the standard input, as the standard library's
// extraction makes them in the classic locale.
#pragma once

// Outcome of a read.
enum class esito {
  letto,         // a value was read
  non_valido,    // the text was not what was asked for; what it held is
                 // consumed
  troppo_grande, // an integer past the largest int; its digits are consumed
  finito         // end of input before anything but white space
};

// Skip white space and take one character; a multi-byte UTF-8 character is
// taken whole and its first byte returned.
esito leggi_carattere(char &carattere);

// Skip white space and read a base-10 integer that fits in an int; one
// past the largest int is troppo_grande, one below the smallest non_valido.
esito leggi_intero(int &numero);

// Skip white space and read a single-precision number; a value beyond the
// range of float reads as the largest float of its sign.
esito leggi_numero(float &numero);

// Drop what is left of the current input line, its line feed included.
void scarta_riga();
