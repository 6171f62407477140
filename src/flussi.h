// Input and output layer: formatted reads from the standard input and
// buffered writes to the standard output.
#pragma once

#include <cstddef>
#include <string_view>

// Outcome of a read.
enum esito {
  letto,     // a value was read
  nonvalido, // the text was not what was asked for; what it held is consumed
  finito     // end of input before anything but white space
};

// Skip white space and take one character; a multi-byte UTF-8 character is
// taken whole and its first byte returned.
esito leggicarattere(char &carattere);

// Skip white space and read a base-10 integer that fits in an int.
esito leggiintero(int &numero);

// Skip white space and read a single-precision number; a value beyond the
// range of float reads as the largest float of its sign.
esito legginumero(float &numero);

// Drop what is left of the current input line, its line feed included;
// returns how many bytes came before the line feed.
std::size_t scartariga();

// Queue text for the standard output.
void scrivi(std::string_view testo);

// Queue an integer in decimal for the standard output.
void scrivi(long long numero);

// Write out everything queued; on a write error, report it on the standard
// error and end the program with status 1.
void svuota();
