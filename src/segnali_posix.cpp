// Signals at a POSIX terminal in the program's own modes.
//
// From the moment the program takes its own modes until it ends, every
// signal that ends the process by default puts the user's modes back in
// its handler and ends the process by the same signal, as it would have
// (with its core dump, where it makes one). A stop (Ctrl-Z) puts the
// user's modes back, stops, and takes the program's again once continued.
// A signal ignored from the start stays ignored. At the end the user's
// modes come back; the keys typed for the program were read into its
// queue, and none goes to the shell.

#include "segnali_posix.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace {

// Signals whose default action does not end the process: every other one
// does (SIGKILL aside, which nothing can handle).
constexpr int non_fatali[] = {SIGCHLD, SIGCONT, SIGURG,  SIGWINCH, SIGTSTP,
                              SIGTTIN, SIGTTOU, SIGSTOP, SIGKILL};

int terminale_dei_modi = -1;
termios modi_utente; // the modes to put back
termios modi_propri;
volatile sig_atomic_t ripreso = 0;
volatile sig_atomic_t fermato = 0;
volatile sig_atomic_t ridimensionata = 0;
// A stop came, and the continuation that answers it has not yet come in
// the foreground.
bool stop_prima = false;

// Put modes on the terminal, from its foreground only.
void metti_modi(const termios &modi) {
  if (in_primo_piano(terminale_dei_modi)) {
    tcsetattr(terminale_dei_modi, TCSANOW, &modi);
  }
}

// errno as it was before a handler, given back as the handler returns:
// the code it interrupted may be about to read it.
struct errno_salvato {
  int valore = errno;
  errno_salvato() = default;
  errno_salvato(const errno_salvato &) = delete;
  errno_salvato &operator=(const errno_salvato &) = delete;
  ~errno_salvato() { errno = valore; }
};

// A signal that ends the process: the user's modes back, then its
// default action. The terminal itself drops what was typed at an
// interrupt key; what is still unread at another signal is left to the
// shell, as the user's modes would have left it.
void segnale_fatale(int segnale) {
  errno_salvato salvato;
  metti_modi(modi_utente);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  sigaction(segnale, &normale, nullptr);
  raise(segnale); // held until the handler returns, then acts
}

// Ctrl-Z: the user's modes while stopped, the program's again as soon as
// the stop returns. In a session without job control (a program started
// by its terminal emulator) the kernel drops the stop, and nothing
// changes for the user.
void segnale_sospensione(int) {
  errno_salvato salvato;
  metti_modi(modi_utente);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  struct sigaction nostra;
  sigaction(SIGTSTP, &normale, &nostra);
  sigset_t solo;
  sigemptyset(&solo);
  sigaddset(&solo, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &solo, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &nostra, nullptr);
  metti_modi(modi_propri);
  fermato = 1;
  ripreso = 1;
}

void nota_ripresa(int) {
  errno_salvato salvato;
  ripreso = 1;
}
void nota_finestra(int) {
  errno_salvato salvato;
  ridimensionata = 1;
}

// Handle a signal with funzione, all others held while it runs, unless the
// process ignores it.
void prendi(int segnale, void (*funzione)(int)) {
  struct sigaction prima;
  if (sigaction(segnale, nullptr, &prima) != 0 || prima.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction nuova = {};
  nuova.sa_handler = funzione;
  sigfillset(&nuova.sa_mask);
  sigaction(segnale, &nuova, nullptr);
}

// Whether a signal's default action leaves the process alive.
bool non_fatale(int segnale) {
  for (int s : non_fatali) {
    if (s == segnale) {
      return true;
    }
  }
  return false;
}

// At the end: the user's modes. A stop from now on only stops: the
// program's modes are not taken again. Ctrl-Z is held meanwhile, so that
// a stop between the two steps finds the user's modes already back. The
// keys the program read and did not use end with it; what is typed after
// its last wait is the shell's.
void all_uscita() {
  sigset_t sospensione;
  sigemptyset(&sospensione);
  sigaddset(&sospensione, SIGTSTP);
  sigset_t prima;
  sigprocmask(SIG_BLOCK, &sospensione, &prima);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &normale, nullptr);
  metti_modi(modi_utente);
  sigprocmask(SIG_SETMASK, &prima, nullptr);
}

} // namespace

bool in_primo_piano(int terminale) {
  pid_t gruppo = tcgetpgrp(terminale);
  return gruppo == getpgrp() || (gruppo < 0 && errno == ENOTTY);
}

void prendi_modi(int terminale, const termios &utente, const termios &propri) {
  terminale_dei_modi = terminale;
  modi_utente = utente;
  modi_propri = propri;
  for (int segnale = 1; segnale < NSIG; ++segnale) {
    if (!non_fatale(segnale)) {
      prendi(segnale, segnale_fatale);
    }
  }
  prendi(SIGTSTP, segnale_sospensione);
  prendi(SIGCONT, nota_ripresa);
  prendi(SIGWINCH, nota_finestra);
  std::atexit(all_uscita);
  // a job in the background takes them once brought back
  metti_modi(modi_propri);
}

risveglio dormi(int descrittore, int terminale, int ms, int &errore) {
  sigset_t attesa;
  sigemptyset(&attesa);
  sigaddset(&attesa, SIGTSTP);
  sigaddset(&attesa, SIGCONT);
  sigaddset(&attesa, SIGWINCH);
  sigset_t fuori;
  sigprocmask(SIG_BLOCK, &attesa, &fuori);
  risveglio r = risveglio::scaduta;
  for (;;) {
    stop_prima |= fermato != 0;
    fermato = 0;
    if (ripreso != 0 && in_primo_piano(terminale)) {
      ripreso = 0;
      metti_modi(modi_propri);
      r = stop_prima ? risveglio::dopo_stop : risveglio::ripresa;
      stop_prima = false;
      break;
    }
    ripreso = 0;
    if (ridimensionata != 0) {
      ridimensionata = 0;
      r = risveglio::finestra;
      break;
    }
    pollfd pronto = {descrittore, POLLIN, 0};
    timespec limite = {ms / 1000, ms % 1000 * 1000000L};
    int pronti = ppoll(&pronto, 1, ms < 0 ? nullptr : &limite, &fuori);
    if (pronti < 0 && errno == EINTR) {
      continue;
    }
    if (pronti < 0) {
      errore = errno;
      r = risveglio::errore;
    } else if (pronti > 0) {
      r = risveglio::pronto;
    }
    break;
  }
  sigprocmask(SIG_SETMASK, &fuori, nullptr);
  return r;
}
