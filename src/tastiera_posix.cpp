// The keyboard at a POSIX terminal.
//
// Keys are read from the controlling terminal, not from the standard
// input, so that a key wait waits for the user even when the data come
// from a file. The program's own modes there: no canonical mode and no
// echo (the program edits and echoes a line itself when a read takes
// it), no flow control (Ctrl-S and Ctrl-Q are keys too); Ctrl-C, Ctrl-Z
// and Ctrl-\ still raise their signals. The keys are read as they come
// and kept in the program's queue, in order, whatever takes them later.

#include "tastiera.h"

#include "segnali_posix.h"
#include "sistema.h"
#include "sistema_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The keyboard of the process, whatever its standard streams are.
constexpr const char *terminale_di_controllo = "/dev/tty";
// The lowest descriptor the keyboard may have: never a standard stream's,
// even one closed at the start.
constexpr int primo_libero = 3;
constexpr std::size_t blocco_tasti = 4096;
// The width of a terminal that does not say its own.
constexpr int larghezza_solita = 80;

int descrittore = -1;
bool terminale_dell_ingresso = false; // opened as the standard input's
int errore_lettura = 0;
std::string coda;

// Open a terminal by name as a descriptor of the program's own, above the
// standard streams; -1 on failure.
int apri_terminale(const char *nome) {
  int aperto = open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (aperto >= 0 && aperto < primo_libero) {
    int alto = fcntl(aperto, F_DUPFD_CLOEXEC, primo_libero);
    close(aperto);
    return alto;
  }
  return aperto;
}

// The controlling terminal, or, for a process without one (started by
// setsid), the terminal the standard input is, opened anew so that its
// flags are the program's own.
int apri() {
  if (!ingresso_terminale() && !uscita_terminale()) {
    return -1;
  }
  int aperto = apri_terminale(terminale_di_controllo);
  if (aperto < 0 && ingresso_terminale()) {
    if (const char *nome = ttyname(STDIN_FILENO)) {
      aperto = apri_terminale(nome);
      terminale_dell_ingresso = aperto >= 0;
    }
  }
  return aperto;
}

// The program's own modes, made from the user's.
termios modi_propri(const termios &utente) {
  termios propri = utente;
  propri.c_lflag &= ~(ICANON | ECHO);
  propri.c_iflag &= ~IXON;
  propri.c_cc[VMIN] = 1;
  propri.c_cc[VTIME] = 0;
  return propri;
}

// Read what the keyboard holds into the queue; false when it has hung up
// or failed.
bool leggi_ora() {
  char blocco[blocco_tasti];
  for (;;) {
    ssize_t n = read(descrittore, blocco, sizeof blocco);
    if (n > 0) {
      coda.append(blocco, static_cast<std::size_t>(n));
      continue;
    }
    // a job in the background stops in the read (SIGTTIN); continued, the
    // read is interrupted, and the keys are still there
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;
    }
    errore_lettura = n == 0 ? 0 : errno;
    return false;
  }
}

} // namespace

int tastiera() {
  static bool aperta = false;
  if (!aperta) {
    aperta = true;
    descrittore = apri();
    termios utente;
    if (descrittore >= 0 && tcgetattr(descrittore, &utente) == 0) {
      prendi_modi(descrittore, utente, modi_propri(utente));
    }
  }
  return descrittore;
}

// The same terminal: only of its controlling terminal may a process ask
// the foreground (a file, a pipe or another terminal fails), unless the
// keyboard was opened as the standard input's terminal.
bool dati_dalla_tastiera() {
  static const bool stessa =
      tastiera() >= 0 && ingresso_terminale() &&
      (terminale_dell_ingresso || tcgetpgrp(STDIN_FILENO) != -1);
  return stessa;
}

std::string &tasti_in_coda() { return coda; }

// The keyboard is not blocking: this reads what is there, and stops.
void leggi_tasti_pronti() { static_cast<void>(leggi_ora()); }

risveglio aspetta_tasti(int ms) {
  risveglio r = dormi(descrittore, descrittore, ms, errore_lettura);
  if (r != risveglio::pronto) {
    return r;
  }
  // Not blocking: a job in the background stops here (SIGTTIN), and
  // brought back finds the keys still there.
  std::size_t prima = coda.size();
  if (!leggi_ora() && coda.size() == prima) {
    return errore_lettura != 0 ? risveglio::errore : risveglio::chiusa;
  }
  return risveglio::pronto;
}

int errore_tastiera() { return errore_lettura; }

int scrivi_tastiera(std::string_view byte) {
  return scrivi_tutto(descrittore, byte.data(), byte.size());
}

int colonne_tastiera() {
  winsize finestra = {};
  if (ioctl(descrittore, TIOCGWINSZ, &finestra) == 0 && finestra.ws_col > 0) {
    return finestra.ws_col;
  }
  return larghezza_solita;
}
