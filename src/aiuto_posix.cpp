// The command line's own texts on POSIX systems.

#include "aiuto.h"

// A POSIX program has only the GNU options.
bool parola_di_aiuto(std::string_view) { return false; }

// Ctrl-D at a terminal; a file, a redirection and a pipe from printf, as a
// POSIX shell writes them.
std::string_view aiuto_della_piattaforma() {
  return "\n"
         "Alla tastiera, Ctrl-D finisce l'ingresso: al menu' chiude il "
         "programma, tra\n"
         "le coppie mostra il risultato di quelle scritte. Se i dati finiscono "
         "tra la\n"
         "x e la y di una coppia, la sua x e' contata e la y no.\n"
         "\n"
         "I dati possono venire anche da un FILE o da una pipe, nella stessa "
         "forma:\n"
         "la scelta, il numero di coppie, le coppie, e \"f\" alla fine; con "
         "FILE \"-\"\n"
         "vengono dallo standard input. I tasti si premono sempre alla "
         "tastiera.\n"
         "Per esempio:\n"
         "  contasegni dati.txt\n"
         "  printf 'i\\n2\\n2.5 -1\\n0 3\\nf\\n' | contasegni\n"
         "\n"
         "Opzioni:\n"
         "  -h, --help     mostra questo aiuto ed esce\n"
         "  -V, --version  mostra la versione e la licenza ed esce\n"
         "\n"
         "Per segnalare un problema, vedi il README di contasegni.\n";
}

// As the installed documentation names it.
std::string_view file_della_licenza() { return "LICENSE"; }
