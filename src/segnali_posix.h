// Signals, stops and continuations at a POSIX terminal, and the terminal
// modes they put back: once the program takes its own modes on the
// keyboard's terminal, every way out (the end, an error, a signal that
// ends the process, a stop) gives the user's modes back first.
#pragma once

#include <csignal>
#include <termios.h>

// Put the program's own modes on the terminal, keeping utente to give
// back, and answer from now on every signal that ends or stops the
// process; a stop takes the own modes again when continued.
void prendi_modi(int terminale, const termios &utente, const termios &propri);

// Put the program's own modes on the terminal again, from the foreground
// only (a continuation may have found the shell's).
void rimetti_modi_propri();

// Whether the process is in the foreground of its terminal, where it may
// change the modes: a job in the background leaves them to the shell. A
// terminal that is no controlling one has no background.
bool in_primo_piano(int terminale);

// What came since last asked, each asked once: a continuation, and
// whether a stop came before it; a change of the window's size.
struct ripresa {
  bool ripreso;
  bool dopo_uno_stop;
};
ripresa ripresa_avvenuta();
bool finestra_cambiata();

// Hold back the signals a wait answers (a stop, a continuation, a change
// of the window's size), and let them in only while it sleeps: fuori is
// the mask to give ppoll. Lasciali puts the mask back.
void trattieni_segnali(sigset_t &fuori);
void lascia_segnali(const sigset_t &fuori);
