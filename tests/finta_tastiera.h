// A stand-in for the keyboard, so that the waits that read keys can be
// tested on keys and answers the test chooses.
#pragma once

#include "risveglio.h"

#include <deque>
#include <string>

// The keys not yet taken.
extern std::string finta_coda;
// Everything written to the keyboard's terminal.
extern std::string finto_terminale_scritto;
// The terminal's width.
extern int finte_colonne;
// How the next waits for keys end, in order; with none left, the terminal
// is hung up.
extern std::deque<risveglio> finti_risvegli;
// What the terminal answers when asked where its cursor is; nothing when
// empty.
extern std::string finta_risposta;
// The most bytes the queue of keys has held.
extern std::size_t coda_massima;

// Every knob above back to its start.
void finta_tastiera_da_capo();
