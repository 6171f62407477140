// Console layer for POSIX terminals.
//
// A key wait puts the terminal in non-canonical mode without echo for as
// long as it takes to read one key, and puts the saved modes back as soon as
// the key is read, or before the process stops or ends by a signal.

#include "console.h"

#include "flussi.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::string_view cancella = "\x1b[H\x1b[2J\x1b[3J";

constexpr int esc = 0x1b;
constexpr int csi = '['; // ESC [ starts a control sequence
constexpr int ss3 = 'O'; // ESC O precedes one more byte
// How long the rest of a key's bytes may take to arrive after its first;
// a lone Esc ends the wait once this has passed.
constexpr int seguitoms = 40;

// Signals that end the process by default: the modes go back first.
constexpr int segnalifatali[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios salvati;  // the modes to put back
termios inattesa; // the modes of a key wait

struct sigaction precedenti[sizeof segnalifatali / sizeof *segnalifatali];
struct sigaction precedentesospensione;

// Put the saved modes back and end by the same signal, as its default
// action would have done.
void segnalefatale(int segnale) {
  tcsetattr(STDIN_FILENO, TCSANOW, &salvati);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  sigaction(segnale, &normale, nullptr);
  sigset_t solo;
  sigemptyset(&solo);
  sigaddset(&solo, segnale);
  sigprocmask(SIG_UNBLOCK, &solo, nullptr);
  raise(segnale);
}

// Put the saved modes back while stopped (Ctrl-Z), and take the wait's modes
// again once continued.
void segnalesospensione(int) {
  int errnoprima = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &salvati);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  struct sigaction nostra;
  sigaction(SIGTSTP, &normale, &nostra);
  sigset_t solo;
  sigemptyset(&solo);
  sigaddset(&solo, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &solo, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &solo, nullptr);
  sigaction(SIGTSTP, &nostra, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &inattesa);
  errno = errnoprima;
}

// Handle sig with funzione for the wait, unless the process ignores it.
void intercetta(int segnale, void (*funzione)(int), struct sigaction &prima) {
  sigaction(segnale, nullptr, &prima);
  if (prima.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction nuova = {};
  nuova.sa_handler = funzione;
  sigfillset(&nuova.sa_mask);
  sigaction(segnale, &nuova, nullptr);
}

// Install the handlers that keep the terminal safe during a wait.
void proteggi() {
  std::size_t i = 0;
  for (int segnale : segnalifatali) {
    intercetta(segnale, segnalefatale, precedenti[i++]);
  }
  intercetta(SIGTSTP, segnalesospensione, precedentesospensione);
}

// Give the signals back their handling from before the wait.
void rilascia() {
  std::size_t i = 0;
  for (int segnale : segnalifatali) {
    sigaction(segnale, &precedenti[i++], nullptr);
  }
  sigaction(SIGTSTP, &precedentesospensione, nullptr);
}

// One byte from the keyboard, waiting at most ms milliseconds (-1: for
// ever); -1 when none came, at end of input or on an error.
int unbyte(int ms) {
  pollfd attesa = {STDIN_FILENO, POLLIN, 0};
  int pronti;
  do {
    pronti = poll(&attesa, 1, ms);
  } while (pronti < 0 && errno == EINTR);
  if (pronti <= 0) {
    return -1;
  }
  unsigned char b;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, &b, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? b : -1;
}

// Take the rest of an escape sequence, so that an arrow or a function key
// is one key press.
void restodisequenza() {
  int b = unbyte(seguitoms);
  if (b == csi) {
    b = unbyte(seguitoms);
    if (b == csi) { // the Linux console's F1 to F5: ESC [ [ A
      unbyte(seguitoms);
      return;
    }
    while (b >= 0x20 && b < 0x40) { // parameters and intermediates
      b = unbyte(seguitoms);
    }
  } else if (b == ss3) {
    unbyte(seguitoms);
  }
}

// Take the continuation bytes of a UTF-8 character.
void restodicarattere(int primo) {
  int seguito = primo >= 0xF0 ? 3 : primo >= 0xE0 ? 2 : 1;
  for (; seguito > 0; --seguito) {
    int b = unbyte(seguitoms);
    if (b < 0x80 || b > 0xBF) {
      return;
    }
  }
}

// Read the bytes of one key press; end of input counts as a key.
void leggitasto() {
  int b = unbyte(-1);
  if (b == esc) {
    restodisequenza();
  } else if (b >= 0xC2 && b <= 0xF4) {
    restodicarattere(b);
  }
}

// Whether the standard output is a terminal; asked once.
bool uscitaterminale() {
  static const bool terminale = isatty(STDOUT_FILENO) == 1;
  return terminale;
}

} // namespace

void pulisci() {
  if (uscitaterminale()) {
    scrivi(cancella);
  }
}

void tasto() {
  svuota();
  if (tcgetattr(STDIN_FILENO, &salvati) != 0) {
    return; // not a terminal: nothing to wait for
  }
  inattesa = salvati;
  inattesa.c_lflag &= ~(ICANON | ECHO);
  inattesa.c_cc[VMIN] = 1;
  inattesa.c_cc[VTIME] = 0;
  proteggi();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &inattesa) == 0) {
    leggitasto();
    tcsetattr(STDIN_FILENO, TCSANOW, &salvati);
  }
  rilascia();
}

std::size_t leggiflusso(char *blocco, std::size_t massimo) {
  for (;;) {
    ssize_t n = read(STDIN_FILENO, blocco, massimo);
    if (n >= 0) {
      return static_cast<std::size_t>(n);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd attesa = {STDIN_FILENO, POLLIN, 0};
      poll(&attesa, 1, -1);
    } else if (errno != EINTR) {
      return 0;
    }
  }
}

int scriviflusso(const char *blocco, std::size_t lunghezza) {
  while (lunghezza > 0) {
    ssize_t n = write(STDOUT_FILENO, blocco, lunghezza);
    if (n > 0) {
      blocco += n;
      lunghezza -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd attesa = {STDOUT_FILENO, POLLOUT, 0};
      poll(&attesa, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}
