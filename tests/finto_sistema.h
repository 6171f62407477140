// A stand-in for the system layer, so that the reads and writes can be
// tested on bytes the test chooses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Bytes still to be served to the reads.
extern std::string finto_ingresso;
// Largest block one read may take; small blocks split numbers across reads.
extern std::size_t finto_pezzo;
// Everything written so far.
extern std::string finta_uscita;
// Error code every write returns from now on; 0 for none.
extern int finto_errore;
// Error code every read returns from now on, after writing on the standard
// error what had been written by then; 0 for none.
extern int finto_errore_lettura;
// How many writes were made, and how much had been written at each read.
extern std::size_t finte_scritture;
extern std::vector<std::size_t> scritto_prima_di_leggere;
// Whether a message for the standard error goes to the real one (as a
// death test sees it), or is kept in finti_errori.
extern bool errori_su_stderr;
extern std::string finti_errori;
// The most memory one block may have; a larger one cannot be had.
extern std::size_t finto_limite_memoria;
// The file of the data last opened; an empty name cannot be opened.
extern std::string finto_file;

// Whether the standard input is a terminal, where an end of input ends
// only the read it came in, and the next read starts a new input.
extern bool finto_terminale;

// Every knob above back to its start, and nothing read or written: for a
// test that runs the program many times in one process.
void finto_sistema_da_capo();
