// The command line's own texts on Windows.

#include "aiuto.h"

// Windows programs answer /? with their help.
bool parola_di_aiuto(std::string_view parola) { return parola == "/?"; }

// The forms cmd and PowerShell have, a file dropped on the program,
// Ctrl-Z at the console, and /?.
std::string_view aiuto_della_piattaforma() {
  return "\n"
         "Alla console, Ctrl-Z e poi Invio finiscono l'ingresso: al menu' "
         "chiudono\n"
         "il programma, tra le coppie mostrano il risultato di quelle "
         "scritte. Se i\n"
         "dati finiscono tra la x e la y di una coppia, la sua x e' contata e "
         "la y no.\n"
         "\n"
         "I dati possono venire anche da un file, nella stessa forma: la "
         "scelta, il\n"
         "numero di coppie, le coppie, e \"f\" alla fine. Per esempio, con il "
         "file\n"
         "dati.txt:\n"
         "  contasegni dati.txt                      (cmd)\n"
         "  .\\contasegni.exe dati.txt                (PowerShell)\n"
         "  contasegni < dati.txt                    (cmd)\n"
         "  type dati.txt | contasegni               (cmd)\n"
         "  Get-Content dati.txt | .\\contasegni.exe  (PowerShell)\n"
         "oppure si trascina il file su contasegni.exe. I tasti si premono "
         "sempre\n"
         "alla tastiera.\n"
         "\n"
         "Opzioni:\n"
         "  /?, -h, --help  mostra questo aiuto ed esce\n"
         "  -V, --version   mostra la versione e la licenza ed esce\n"
         "\n"
         "Per segnalare un problema, vedi il file LEGGIMI.txt di "
         "contasegni.\n";
}

// As the zip for Windows holds it.
std::string_view file_della_licenza() { return "LICENSE.txt"; }
