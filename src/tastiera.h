// The keyboard the program reads key by key: the terminal the keys come
// from, in the program's own modes from its first use (before the first
// screen) to the end, and the keys read from it, kept in order until a
// read or a key wait takes them. One implementation per platform that
// reads keys itself (a POSIX terminal, the page), chosen by the build.
#pragma once

#include "risveglio.h"

#include <cstddef>
#include <string>
#include <string_view>

// The keyboard's descriptor, opened and put in the program's own modes
// at the first call: the controlling terminal, or with none the standard
// input's terminal; -1 when the program has no terminal at all.
int tastiera();

// Whether the data come from the keyboard's own terminal, whose lines the
// program edits.
bool dati_dalla_tastiera();

// The keys read so far and not yet taken, in the order typed.
std::string &tasti_in_coda();

// Add to the queue what the keyboard holds now, without waiting.
void leggi_tasti_pronti();

// Wait until keys come and join the queue (pronto), at most ms
// milliseconds (-1: for ever), or until a signal the wait answers comes,
// as dormi tells.
risveglio aspetta_tasti(int ms);
int errore_tastiera();

// Write bytes to the keyboard's terminal: 0, or the system's error code.
int scrivi_tastiera(std::string_view byte);

// The keyboard's terminal's width in columns.
int colonne_tastiera();
