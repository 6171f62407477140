// The command line: what the program is asked to do before its menu.
// It takes the options and at most one FILE operand, and decides: help,
// the version or a refused command line are written here and end the
// program with their status; otherwise the run goes on, its data from
// FILE, made the standard input, or from the standard input itself.
#pragma once

// Read the command line, ending the program when it asks for no run.
void leggi_riga_di_comando(int argc, char **argv);
