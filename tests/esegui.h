// Runs the built program as a user would from a shell: its standard input
// from a file, its output kept.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

// What becomes of the program's standard output.
enum class destinazione { catturata, piena, chiusa };

// Where the program's standard input comes from.
enum class provenienza { file, cartella, chiusa };

struct esecuzione {
  std::string uscita; // standard output, with "\r\n" read as "\n"
  std::string errori; // standard error, with "\r\n" read as "\n"
  int stato = -1;     // exit status, or -1 if it did not exit
  int segnale = 0;    // the signal that ended it, if one did
  bool scaduto = false;
  long memoria_kib = 0; // peak resident memory
};

struct richiesta {
  std::string ingresso;
  std::vector<std::string> argomenti = {}; // the command line after the name
  provenienza da = provenienza::file;      // the file holds ingresso
  destinazione uscita = destinazione::catturata;
  rlim_t limite_memoria = RLIM_INFINITY; // address space, in bytes
  int secondi = 60;
  std::string lingua = ""; // $LANG; empty: the C locale for everything
};

// The command that starts the program: $CONTASEGNI_WINE (the Windows build
// under wine) when set, otherwise $CONTASEGNI.
std::string programma();

// Whether the program is the native build (its memory can be measured and
// limited).
bool nativo();

// Whether the program is the 32-bit Windows build.
bool trentadue_bit();

esecuzione esegui(const richiesta &r);

// A case's name as GoogleTest takes it: letters and digits, '_' for the
// rest.
std::string nome_di_prova(const std::string &nome);

// A temporary file holding the given bytes; its name.
std::string file_temporaneo(const std::string &contenuto);

// The whole content of a file.
std::string leggi_file(const std::string &nome);
