// Console layer: the screen operations of the program, on top of the output
// queue and the system layer.
#pragma once

#include <string_view>

// Set up the console before the first screen.
void prepara_console();

// Whether a command-line word asks for help in the platform's own way.
bool chiede_aiuto(const char *parola);

// The end of the help, as the platform's users give the program its data.
std::string_view aiuto_per_la_piattaforma();

// Blank the window and put the cursor at the top left, when the output is a
// terminal; piped output gets nothing.
void pulisci();

// Prompt for a key, wait for one key press at the keyboard, end the line.
void pausa();

// Wait for one key press at the keyboard, without echo and without Enter.
void tasto();
