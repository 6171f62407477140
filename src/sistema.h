// System layer: the little the program needs from the operating system:
// the standard streams, the file of the data, the records' memory, the
// clear of the window. One implementation per platform, chosen by the
// build; it uses nothing else of the program.
#pragma once

#include <cstddef>

// Set up what the program needs of the system before anything else runs.
void prepara_sistema();

// The command line's words in UTF-8, argc updated: as they are on POSIX,
// from the wide command line on Windows, whose narrow one loses every
// character beyond its code page.
char **argomenti(int &argc, char **argv);

// Open the named file of data and make it the standard input. Returns 0,
// or the system's error code (a folder is EISDIR).
int apri_dati(const char *nome);

// Whether the standard error shows on the same terminal as the standard
// output, so that a message there follows what the program wrote.
bool errori_sullo_schermo();

// Read at most massimo raw bytes of the standard input into blocco; letti
// is 0 at end of input. Returns 0, or the system's error code.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti);

// Write raw bytes to the standard output, or to the standard error.
// Returns 0 when all went out, otherwise the system's error code.
int scrivi_uscita(const char *blocco, std::size_t lunghezza);
int scrivi_errori(const char *blocco, std::size_t lunghezza);

// Whether the standard input, or the standard output, is a terminal.
bool ingresso_terminale();
bool uscita_terminale();

// Whether the program has a console window of its own, which closes as it
// ends (on Windows, a double click or a file dropped on it): a message
// written just before the end would flash away unread.
bool finestra_propria();

// Memory for a block to be filled from its start, such as the records of a
// run, untouched here; null when it cannot be had. A large one is mapped
// so that the system may back it with large pages, with far fewer faults.
void *prendi_memoria(std::size_t byte);

// Give back memory that prendi_memoria gave, with the same size.
void rendi_memoria(void *inizio, std::size_t byte);

// Blank the window of the terminal the output is, and put the cursor at
// the top left, when it understands that. Returns 0, or the error code of
// the write.
int pulisci_finestra();
