// A stand-in for the system layer, so that the reads and writes can be
// tested on bytes the test chooses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Bytes still to be served to the reads.
extern std::string fintoingresso;
// Largest block one read may take; small blocks split numbers across reads.
extern std::size_t fintopezzo;
// Everything written so far.
extern std::string fintauscita;
// Error code every write returns from now on; 0 for none.
extern int fintoerrore;
// Error code every read returns from now on; 0 for none.
extern int fintoerrorelettura;
// How many writes were made, and how much had been written at each read.
extern std::size_t fintescritture;
extern std::vector<std::size_t> scrittoprimadileggere;
