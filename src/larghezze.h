// The columns a character takes on a terminal, from Unicode's own data
// (larghezze.cpp is made from it by cmake/larghezze.awk).
#pragma once

#include <cstdint>

// How many columns the character with code point p takes: 0 for marks
// that join the character before and for invisible format characters, 2
// for wide East Asian characters and emoji, 1 for every other.
int colonne_punto(std::uint32_t p);
