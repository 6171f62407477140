// Console layer: the few things the program needs from the terminal and the
// operating system. One implementation per platform, chosen by the build.
#pragma once

#include <cstddef>

// Blank the window and put the cursor at the top left, when the output is a
// terminal; piped output gets nothing.
void pulisci();

// Prompt for a key, wait for one key press at the keyboard, end the line.
void pausa();

// Wait for one key press at the keyboard, without echo and without Enter;
// returns at once when the standard input is not a terminal.
void tasto();

// Read raw bytes from the standard input; 0 means end of input.
std::size_t leggiflusso(char *blocco, std::size_t massimo);

// Write raw bytes to the standard output; 0 when all went out, otherwise the
// system's error code.
int scriviflusso(const char *blocco, std::size_t lunghezza);
