// System layer: the little the program needs from the operating system and
// the terminal. One implementation per platform, chosen by the build; it
// uses nothing else of the program.
#pragma once

#include <cstddef>
#include <string_view>

// Set up what the program needs of the system before anything else runs.
void prepara_sistema();

// Whether a command-line word is the platform's own way to ask a program
// for help ("/?" on Windows); the GNU options are the same everywhere.
bool parola_di_aiuto(const char *parola);

// The end of the help, in the habits of the platform's users: how a file
// of data is given to the program in its shells, how the input is ended at
// the keyboard, the options, where to read more.
std::string_view aiuto_della_piattaforma();

// Read at most massimo raw bytes of the standard input into blocco; letti
// is 0 at end of input. Returns 0, or the system's error code.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti);

// Write raw bytes to the standard output. Returns 0 when all went out,
// otherwise the system's error code.
int scrivi_uscita(const char *blocco, std::size_t lunghezza);

// Whether the standard input, or the standard output, is a terminal.
bool ingresso_terminale();
bool uscita_terminale();

// Wait for one key press at the keyboard, without echo and without Enter;
// returns at once when there is no keyboard to wait at. Returns 0, or the
// system's error code of a failed read, once the terminal is put back.
int aspetta_tasto();

// Memory for a block to be filled from its start, such as the records of a
// run, untouched here; null when it cannot be had. A large one is mapped
// so that the system may back it with large pages, with far fewer faults.
void *prendi_memoria(std::size_t byte);

// Give back memory that prendi_memoria gave, with the same size.
void rendi_memoria(void *inizio, std::size_t byte);

// Blank the window and put the cursor at the top left, when the output is a
// terminal that understands it. Returns 0, or the error code of the write.
int pulisci_finestra();
