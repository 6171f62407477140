// What the POSIX units below the program share of the system layer.
#pragma once

#include <cstddef>

// Write all the bytes to a descriptor, through partial writes and a
// non-blocking one. Returns 0, or the system's error code.
int scrivi_tutto(int descrittore, const char *blocco, std::size_t lunghezza);
