// Signals, stops and continuations at a POSIX terminal, and the terminal
// modes they put back: once the program takes its own modes on the
// keyboard's terminal, every way out (the end, an error, a signal that
// ends the process, a stop) gives the user's modes back first.
#pragma once

#include "risveglio.h"

#include <csignal>
#include <termios.h>

// Put the program's own modes on the terminal, keeping utente to give
// back, and answer from now on every signal that ends or stops the
// process; a stop takes the own modes again when continued.
void prendi_modi(int terminale, const termios &utente, const termios &propri);

// Whether the process is in the foreground of its terminal, where it may
// change the modes: a job in the background leaves them to the shell. A
// terminal that is no controlling one has no background.
bool in_primo_piano(int terminale);

// Sleep until descrittore has input, at most ms milliseconds (-1: for
// ever), or until a continuation or a change of the window's size comes.
// Only those signals and a stop are let in while asleep, so that none
// falls between the look at what they noted and the sleep. Continued in
// the background of terminale (bg), it sleeps on until brought back (fg),
// then puts the program's own modes on again. A failed sleep's code goes
// in errore.
risveglio dormi(int descrittore, int terminale, int ms, int &errore);
