// Runs the built program in a pseudo-terminal, as a person at a keyboard
// would: it types, reads what the program shows, and looks at the
// terminal's modes and the process's state.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <termios.h>

struct avvio {
  bool ingressodafile = false; // standard input from a file, not the terminal
  std::string ingresso;        // what that file holds
  bool uscitasufile = false;   // standard output to a file, not the terminal
  bool ignorahup = false;      // start with SIGHUP ignored, as nohup does
  std::string precarica;       // a shared object to load into the program
};

class terminale {
public:
  explicit terminale(const avvio &a = {});
  ~terminale();
  terminale(const terminale &) = delete;
  terminale &operator=(const terminale &) = delete;

  // Type bytes at the keyboard.
  void digita(const std::string &tasti);

  // Wait until what the program has shown since the mark holds testo, and
  // move the mark past it; false if it does not show within the time.
  bool aspetta(const std::string &testo,
               std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait until the terminal is (or is not) in the key wait's modes.
  bool aspettamodi(bool inattesa,
                   std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Take everything shown so far, and start a new mark after it.
  std::string schermo();

  // Everything shown since the start.
  const std::string &tutto() const { return visto; }

  // Set the mark at the end of what has been shown.
  void segna();

  // Read what is shown during the given time.
  void leggiper(std::chrono::milliseconds quanto);

  termios modi() const;

  // The program's process, and its state letter from /proc (R, S, T, ...).
  pid_t processo() const { return programma; }
  char statoprocesso() const;

  // CPU time the program has used, in clock ticks.
  long tempocpu() const;

  // Wait for the program to end: its exit status, or 128 + the signal that
  // ended it; -1 if it does not end in time.
  int fine(std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Close the terminal, as a window closing does.
  void chiudi();

  // What the program wrote to its output file, when it wrote to one.
  std::string filediuscita() const;

private:
  bool leggi(int ms);
  std::string stato() const;

  int principale = -1; // the terminal's master side
  int schiavo = -1;    // its slave side, held open by the test
  pid_t capo = -1;     // the session leader, a tiny shell
  pid_t programma = -1;
  std::string visto;
  std::size_t marca = 0;
  std::string nomeuscita;
  std::string nomeingresso;
};
