// Input and output layer: formatted reads from the standard input and a
// queue of writes to the standard output.
#pragma once

#include <cstddef>
#include <string_view>

// Outcome of a read.
enum class esito {
  letto,      // a value was read
  non_valido, // the text was not what was asked for; what it held is consumed
  finito      // end of input before anything but white space
};

// Skip white space and take one character; a multi-byte UTF-8 character is
// taken whole and its first byte returned.
esito leggi_carattere(char &carattere);

// Skip white space and read a base-10 integer that fits in an int.
esito leggi_intero(int &numero);

// Skip white space and read a single-precision number; a value beyond the
// range of float reads as the largest float of its sign.
esito leggi_numero(float &numero);

// Drop what is left of the current input line, its line feed included;
// returns how many bytes came before the line feed.
std::size_t scarta_riga();

// Queue text for the standard output.
void scrivi(std::string_view testo);

// Queue an integer in decimal for the standard output.
void scrivi(long long numero);

// Write out everything queued; on a write error, end the program as
// termina_per_errore does.
void svuota();

// Which way a system call failed.
enum class guasto { lettura, scrittura };

// A failed read or write must never pass for success: report the reason on
// the standard error and end with status 1.
[[noreturn]] void termina_per_errore(guasto tipo, int errore);
