// Runs the built program in a pseudo-terminal, as a person at a keyboard
// would: it types, reads what the program shows, and looks at the
// terminal's modes and the process's state.
#pragma once

#include "videata.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <vector>

struct VTerm;

// The interactive shell with job control that some tests type at: dash,
// or the one $CONTASEGNI_INTERPRETE names (bash, zsh); and the prompt it
// is given.
const char *interprete_di_prova();
inline constexpr const char *prompt_interprete = "pronto$ ";

// What a terminal of the given size shows after a clear and these bytes,
// with each line feed taken as CR LF.
videata rendi(const std::string &testo, int righe = 40, int colonne = 100);

struct avvio {
  bool ingresso_da_file = false; // standard input from a file, not the terminal
  bool file_come_operando = false; // that file named on the command line,
                                   // the standard input left to the terminal
  bool ingresso_cartella = false;  // standard input a folder, which reads fail
  std::string ingresso;            // what that file holds
  bool uscita_su_file = false;   // standard output to a file, not the terminal
  std::vector<int> ignorati;     // signals ignored from the start (nohup)
  bool interprete = false;       // an interactive shell, not the program
  bool senza_terminale = false;  // no controlling terminal, output to it still
  bool capo_di_sessione = false; // the program leads the terminal's session,
                                 // as a terminal emulator starts it
  bool errori_su_file = false;   // standard error to a file
  bool uscita_su_tubo = false;   // standard output to a pipe the test holds
  std::vector<std::string> argomenti; // the command line after the name
  bool da_cmd = false; // the Windows program started by cmd, not directly
  bool errori_chiusi = false;    // standard error closed, as by 2>&-
  bool ingresso_da_tubo = false; // standard input from a pipe the test holds
  bool ingresso_altro_terminale = false; // standard input from a second
                                         // terminal, not the keyboard's
  std::string precarica; // a shared object to load into the program (and
                         // into its shell)
  std::optional<std::string> tipo = "xterm"; // $TERM; unset when none
  std::string cartella;          // the program's working folder, if not ours
  bool nucleo = false;           // a core dump may be written
  int descrittori_ereditati = 0; // descriptors open up to this number
  rlim_t limite_descrittori = 0; // the most descriptors it may open; 0: any
  bool muto = false; // a terminal that answers no question (where the
                     // cursor is, say), as a serial line's may not
  int righe = 40;    // the window's size
  int colonne = 100;
};

class terminale {
public:
  explicit terminale(const avvio &a = {});
  ~terminale();
  terminale(const terminale &) = delete;
  terminale &operator=(const terminale &) = delete;

  // Type bytes at the keyboard.
  void digita(const std::string &tasti);

  // Type bytes that wake the program, and wait until it has taken them and
  // sleeps again, with no signal pending and no input it has not read.
  ::testing::AssertionResult
  digita_e_aspetta(const std::string &tasti,
                   std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait until the program sleeps in a read, a write or a wait for either,
  // with no signal pending and no input it has not read, after it has gone
  // to sleep more than dopo times (-1: more than when keys were last typed,
  // which the terminal may hand it a moment after they are typed); then
  // take what it wrote.
  ::testing::AssertionResult
  aspetta_fermo(long dopo = -1,
                std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait until what the program has shown since the mark holds testo, and
  // move the mark past it; on failure, the text and what came instead.
  ::testing::AssertionResult
  aspetta(const std::string &testo,
          std::chrono::milliseconds entro = std::chrono::seconds(10));

  // What the window shows now, as a terminal emulator renders it.
  videata mostra() const;

  // Wait until the window shows exactly this; on failure, both screens.
  ::testing::AssertionResult
  aspetta_videata(const videata &attesa,
                  std::chrono::milliseconds entro = std::chrono::seconds(15));

  // Wait until the cursor's row shows exactly this, as a redraw the program
  // makes in its own time (after fg) leaves it; on failure, the screen.
  ::testing::AssertionResult
  aspetta_riga(const std::string &riga,
               std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait until the program waits in its own modes, asleep with every key
  // read (or until the terminal is in the user's modes again).
  bool aspetta_modi(bool in_attesa,
                    std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Take everything shown so far, and start a new mark after it.
  std::string schermo();

  // Everything shown since the start.
  const std::string &tutto() const { return visto; }

  // Set the mark at the end of what has been shown.
  void segna();

  termios modi() const;

  // The program's process, and its state letter from /proc (R, S, T, ...).
  // Under a shell, the program is the shell's child, found once started.
  pid_t processo() const { return programma; }
  ::testing::AssertionResult
  trova_programma(std::chrono::milliseconds entro = std::chrono::seconds(10));
  char stato_processo() const;

  // How many processes the shell runs now.
  std::size_t figli() const;

  // CPU time the program has used, in clock ticks.
  long tempo_cpu() const;

  // Wait until the program's state letter is this one.
  ::testing::AssertionResult
  aspetta_stato(char atteso,
                std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait for the program to end: its exit status, or 128 + the signal that
  // ended it; -1 if it does not end in time.
  int fine(std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Give the window a new size, as a user dragging its edge does: the
  // terminal's rows stay as they are, as in a terminal that does not wrap
  // its lines again, and the program hears of it (SIGWINCH).
  void ridimensiona(int righe, int colonne);

  // Close the terminal, as a window closing does.
  void chiudi();

  // What the program wrote to its output file, when it wrote to one.
  std::string file_di_uscita() const;

  // What the program wrote to its standard error, when it went to a file.
  std::string file_di_errori() const;

  // Close the test's end of the output pipe: the program's next write fails.
  void chiudi_tubo_di_uscita();

  // Bytes to the program's standard input, when that is a pipe or a second
  // terminal the test holds, and the end of that pipe.
  void manda_ingresso(const std::string &byte);
  void chiudi_ingresso();

  // Whether the terminal is in the user's modes again: a line at a time,
  // with echo and flow control, and a signal key dropping the typed line;
  // alla_lettura, as a read's wait has them, keeping that line instead.
  ::testing::AssertionResult modi_dell_utente(bool alla_lettura = false) const;

private:
  bool leggi(int ms);
  void leggi_o_aspetta(int ms);
  std::string stato() const;

  int principale = -1; // the terminal's master side
  int schiavo = -1;    // its slave side, held open by the test
  pid_t capo = -1;     // the session leader: a tiny shell, or a real one
  bool sotto_interprete = false; // the leader is the real shell
  pid_t programma = -1;
  std::string visto;
  std::size_t marca = 0;
  VTerm *emulatore = nullptr; // renders everything shown
  std::string nome_uscita;
  std::string nome_ingresso;
  std::string nome_errori;
  int tubo_uscita[2] = {-1, -1};
  int tubo_ingresso[2] = {-1, -1};
  int altro_principale = -1; // the second terminal's master side
  int altro_schiavo = -1;
  long sonni_alla_digitazione = -1; // the program's sleeps as keys were typed
};
