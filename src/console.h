// Console layer: the screen operations of the program, on top of the output
// queue and the system layer.
#pragma once

#include <string_view>

// Blank the window and put the cursor at the top left, when the output is a
// terminal; piped output gets nothing.
void pulisci();

// Prompt for a key, wait for one key press at the keyboard, end the line.
void pausa();

// Show the prompt, then wait for one key press at the keyboard, without
// echo and without Enter.
void tasto(std::string_view invito);
