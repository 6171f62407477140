// The waits at a keyboard the program reads key by key, shared by the
// platforms that read keys themselves (a POSIX terminal, the page): the
// key wait of attesa.h is here, and these.
#pragma once

#include "attesa.h"

#include <cstddef>
#include <string_view>

// How long a wait for keys lasts when it has no limit.
constexpr int per_sempre = -1;

// Write a prompt again at the start of its line, when the output is a
// terminal. Returns 0, or the error code of the write.
int mostra_di_nuovo(std::string_view invito);

// Edit a line at the keyboard, after the prompt riga, until Enter, or
// Ctrl-D on an empty line, which is the end of the input; the line with
// its end goes into blocco, what does not fit waiting for the next read.
dati_letti riga_dalla_tastiera(std::string_view riga, char *blocco,
                               std::size_t massimo);
