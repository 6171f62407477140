// Runs the built program as a user would from a shell: its standard input
// from a file, its output kept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// What becomes of the program's standard output.
enum class destinazione { catturata, piena, chiusa };

// Where the program's standard input comes from.
enum class provenienza { file, cartella, chiusa };

struct esecuzione {
  std::string uscita;   // standard output, with "\r\n" read as "\n"
  std::string errori;   // standard error, with "\r\n" read as "\n"
  int stato = -1;       // exit status, or -1 if it did not exit
  int segnale = 0;      // the signal that ended it, if one did
  bool scaduto = false; // it did not end within its time, secondi
  int secondi = 0;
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

// Whether the program is a 32-bit one: the Windows build for i686, or a
// native build for a 32-bit machine.
bool trentadue_bit();

// Whether the tests and the program are built for another machine and run
// here under its emulator (qemu in user mode).
bool emulato();

// Whether the tests run as root of the machine's own user namespace, whose
// capabilities act on devices (hanging up or typing into a terminal); root
// of a namespace made for a run has none of them.
bool radice_vera();

// Run the program as asked. Under wine, a run that wine's server ended
// before the program wrote anything is run again, once, and the case's log
// says so.
esecuzione esegui(const richiesta &r);

// Bytes as C escapes, for failure messages.
std::string visibile(const std::string &s);

// Wait until what came since the mark holds testo, calling leggi to take
// more, and move the mark past it; on failure, the text and what came
// instead.
::testing::AssertionResult aspetta_testo(const std::string &visto,
                                         std::size_t &marca,
                                         const std::string &testo,
                                         std::chrono::milliseconds entro,
                                         const std::function<void()> &leggi);

// Whether the program ended within its time; if not, says so first, with
// the output it gave until then.
::testing::AssertionResult terminato(const esecuzione &e);

// The fields of /proc/PID/stat from the state letter on; empty when the
// process is gone.
std::string campi_di_stato(pid_t processo);

// Whether the process sleeps where a program waits for its input or for
// room for its output: in a read, a write or a wait for either, with no
// signal pending for it (not, say, in a change of a terminal's modes).
// Under wine, whose calls all wait alike, it only sleeps.
bool dorme_in_attesa(pid_t processo);

// How many times longer every deadline is: $CONTASEGNI_FATTORE_TEMPO, set
// where the program runs slowly (the 32-bit one under an emulator); 1 when
// unset.
int fattore_tempo();

// Try the condition until it holds or the time is up (entro times the
// factor), calling intanto between tries (to take output, or to let a
// moment pass): the one way the tests wait for the program. Whether it
// held.
bool aspetta_che(const std::function<bool()> &condizione,
                 std::chrono::milliseconds entro,
                 const std::function<void()> &intanto);

// A moment between two tries of a condition that no output can change.
void un_momento();

// How many times the process has gone to sleep of its own accord, from
// /proc/PID/status; -1 when it is gone.
long sonni(pid_t processo);

// How the pipes of a condotto are set up.
struct tubi {
  bool non_bloccanti = false; // O_NONBLOCK on the program's two ends
  int capienza_uscita = 0;    // bytes the output pipe holds; 0: as made
  std::string precarica;      // a shared object to load into the program
};

// The program with its standard input and output on pipes the test holds:
// input fed in pieces, at the test's pace, output taken as it comes.
class condotto {
public:
  explicit condotto(const tubi &t = {});
  ~condotto();
  condotto(const condotto &) = delete;
  condotto &operator=(const condotto &) = delete;

  // Bytes to the program's standard input, and its end.
  void manda(const std::string &byte);
  void chiudi_ingresso();

  // Take the output until what came since the mark holds testo, and move
  // the mark past it.
  ::testing::AssertionResult
  aspetta(const std::string &testo,
          std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Wait until the program sleeps in a system call, its input pipe empty
  // and no signal pending for it.
  ::testing::AssertionResult
  aspetta_fermo(std::chrono::milliseconds entro = std::chrono::seconds(10));

  // Take all the output until the program ends: its exit status, or 128 +
  // the signal that ended it; -1 if it does not end in time.
  int fine(std::chrono::milliseconds entro = std::chrono::seconds(30));

  pid_t processo() const { return programma; }
  const std::string &uscita() const { return visto; }
  std::string errori() const;

private:
  bool leggi(int ms);

  pid_t programma = -1;
  int verso_programma = -1; // the test's end of the input pipe
  int dal_programma = -1;   // the test's end of the output pipe
  std::string visto;        // the output, each "\r\n" read as "\n"
  bool cr_sospeso = false;  // a "\r" that may start a "\r\n"
  std::size_t marca = 0;
  std::string nome_errori;
};

// A case's name as GoogleTest takes it: letters and digits, '_' for the
// rest.
std::string nome_di_prova(const std::string &nome);

// A temporary file holding the given bytes; its name.
std::string file_temporaneo(const std::string &contenuto);

// The whole content of a file.
std::string leggi_file(const std::string &nome);
