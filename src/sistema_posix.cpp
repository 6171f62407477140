// System layer for POSIX systems and their terminals.
//
// Keys are read from the controlling terminal, not from the standard input,
// so that a wait waits for the user even when the data comes from a file.
// A key wait puts that terminal in non-canonical mode without echo or flow
// control for as long as it takes to read one key, and puts the saved modes
// back as soon as the key is read, or before the process stops or ends by a
// signal. Only a process in the terminal's foreground changes the modes: a
// job sent to the background (bg) leaves them to the shell, and takes the
// wait's modes again when it is brought back (fg). Bytes typed before a wait
// began are no answer to it: they are kept for the reads of the data.

#include "sistema.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <libintl.h>
#endif

namespace {

// Cursor to the top left, then blank the window; the user's scrollback,
// the history of what came before, is left alone.
constexpr std::string_view cancella = "\x1b[H\x1b[2J";
// The terminal type that understands no escape sequence.
constexpr std::string_view terminale_muto = "dumb";
// The keyboard of the process, whatever its standard streams are.
constexpr const char *terminale_di_controllo = "/dev/tty";

constexpr int esc = 0x1b;
constexpr int csi = '['; // ESC [ starts a control sequence
constexpr int ss3 = 'O'; // ESC O precedes one more byte
// How long the rest of a key's bytes may take to arrive after its first;
// a lone Esc ends the wait once this has passed.
constexpr int seguito_ms = 40;
constexpr int nessun_byte = -1;

// Signals that end the process by default: the modes go back first.
constexpr int segnali_fatali[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int tastiera = -1;    // the terminal the keys come from, once opened
termios salvati;      // the modes to put back
termios modi_attesa;  // the modes of a key wait
int errore_tasto = 0; // a failed read of the keyboard
// The process was stopped and continued during a wait: its prompt, gone
// up the screen under the shell's lines, is to be shown again.
volatile sig_atomic_t ripreso = 0;
// Bytes typed ahead of a wait, kept for the reads of the standard input.
std::string anticipo;
bool attesa_in_corso = false; // the wait's modes may be on the keyboard
// The signal mask outside a wait; during one, a stop and a continuation
// wait until the wait sleeps.
sigset_t maschera_fuori;

struct sigaction precedenti[sizeof segnali_fatali / sizeof *segnali_fatali];
struct sigaction precedente_sospensione;
struct sigaction precedente_ripresa;

// Put modes on the keyboard, only from the terminal's foreground: a job in
// the background leaves the modes to the shell that has the terminal.
void metti_modi(const termios &modi) {
  if (tcgetpgrp(tastiera) == getpgrp()) {
    tcsetattr(tastiera, TCSANOW, &modi);
  }
}

// Put the saved modes back and end by the same signal, as its default
// action would have done.
void segnale_fatale(int segnale) {
  metti_modi(salvati);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  sigaction(segnale, &normale, nullptr);
  sigset_t solo;
  sigemptyset(&solo);
  sigaddset(&solo, segnale);
  sigprocmask(SIG_UNBLOCK, &solo, nullptr);
  raise(segnale);
}

// Put the saved modes back while stopped (Ctrl-Z), and the wait's modes as
// soon as the stop returns. It may never happen: in a session without job
// control (a program started by its terminal emulator) the kernel drops
// the stop, and then nothing has changed for the user.
void segnale_sospensione(int) {
  int errno_prima = errno;
  metti_modi(salvati);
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
  metti_modi(modi_attesa);
  errno = errno_prima;
}

// Take the wait's modes again once continued in the foreground (fg); a
// job continued in the background (bg) stops at its first read of the
// keyboard, and comes here again when brought to the foreground.
void segnale_ripresa(int) {
  int errno_prima = errno;
  metti_modi(modi_attesa);
  ripreso = 1;
  errno = errno_prima;
}

// Handle a signal with funzione for the wait, unless the process ignores it.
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
  for (int segnale : segnali_fatali) {
    intercetta(segnale, segnale_fatale, precedenti[i++]);
  }
  intercetta(SIGTSTP, segnale_sospensione, precedente_sospensione);
  intercetta(SIGCONT, segnale_ripresa, precedente_ripresa);
}

// Put the saved modes back and give the signals their handling from before
// the wait. The signals wait meanwhile: a handler that ran in between would
// take the wait's modes again.
void ripristina() {
  sigset_t tutti;
  sigfillset(&tutti);
  sigprocmask(SIG_BLOCK, &tutti, nullptr);
  metti_modi(salvati);
  std::size_t i = 0;
  for (int segnale : segnali_fatali) {
    sigaction(segnale, &precedenti[i++], nullptr);
  }
  sigaction(SIGTSTP, &precedente_sospensione, nullptr);
  sigaction(SIGCONT, &precedente_ripresa, nullptr);
  attesa_in_corso = false;
  sigprocmask(SIG_SETMASK, &maschera_fuori, nullptr);
}

// The program ends during a wait (a failed write of its screen): the
// user's modes go back first.
void alla_fine() {
  if (attesa_in_corso) {
    metti_modi(salvati);
  }
}

// The wait's prompt once more, when the process was continued in the
// terminal's foreground: the cursor is at the start of the line that the
// shell's fg left it on.
void mostra_di_nuovo(std::string_view invito) {
  if (ripreso == 0 || tcgetpgrp(tastiera) != getpgrp()) {
    return;
  }
  ripreso = 0;
  std::string riga = "\r";
  riga += invito;
  static_cast<void>(scrivi_uscita(riga.data(), riga.size()));
}

// One byte from the keyboard, waiting at most ms milliseconds (-1: for
// ever); nessun_byte when none came, at end of input or on an error, which
// is kept in errore_tasto. A stop and its continuation are let in only
// while the wait sleeps, so none comes between the look at ripreso and the
// sleep: a wait for ever shows its prompt again after every stop.
int un_byte(int ms, std::string_view invito = {}) {
  const bool per_sempre = ms < 0 && uscita_terminale();
  for (;;) {
    if (per_sempre) {
      mostra_di_nuovo(invito);
    }
    fd_set pronto;
    FD_ZERO(&pronto);
    FD_SET(tastiera, &pronto);
    timespec limite = {ms / 1000, ms % 1000 * 1000000L};
    int pronti = pselect(tastiera + 1, &pronto, nullptr, nullptr,
                         ms < 0 ? nullptr : &limite, &maschera_fuori);
    if (pronti < 0 && errno == EINTR) {
      continue;
    }
    if (pronti <= 0) {
      return nessun_byte;
    }
    unsigned char b;
    // Not blocking: a job in the background stops here (SIGTTIN), and
    // brought back finds the byte gone to the shell.
    ssize_t n = read(tastiera, &b, 1);
    if (n == 1) {
      return b;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      errore_tasto = n == 0 ? 0 : errno;
      return nessun_byte;
    }
  }
}

// Take the rest of an escape sequence, so that an arrow or a function key
// is one key press.
void resto_di_sequenza() {
  int b = un_byte(seguito_ms);
  if (b == csi) {
    b = un_byte(seguito_ms);
    if (b == csi) { // the Linux console's F1 to F5: ESC [ [ A
      un_byte(seguito_ms);
      return;
    }
    while (b >= 0x20 && b < 0x40) { // parameters and intermediates
      b = un_byte(seguito_ms);
    }
  } else if (b == ss3) {
    un_byte(seguito_ms);
  }
}

// Take the continuation bytes of a UTF-8 character.
void resto_di_carattere(int primo) {
  int seguito = primo >= 0xF0 ? 3 : primo >= 0xE0 ? 2 : 1;
  for (; seguito > 0; --seguito) {
    int b = un_byte(seguito_ms);
    if (b < 0x80 || b > 0xBF) {
      return;
    }
  }
}

// Read the bytes of one key press; end of input counts as a key.
void leggi_tasto(std::string_view invito) {
  int b = un_byte(-1, invito);
  if (b == esc) {
    resto_di_sequenza();
  } else if (b >= 0xC2 && b <= 0xF4) {
    resto_di_carattere(b);
  }
}

// The keyboard, opened at the first wait: the controlling terminal, when the
// standard input or output is a terminal, so that a user is there to press
// a key; -1 when there is none (a script, a pipeline, no terminal at all).
int apri_tastiera() {
  static bool cercata = false;
  if (!cercata) {
    cercata = true;
    if (ingresso_terminale() || uscita_terminale()) {
      tastiera = open(terminale_di_controllo,
                      O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
  }
  return tastiera;
}

// Whether the standard input is the keyboard's own terminal, whose reads
// take what was typed ahead of a wait: the controlling terminal is the one
// whose session is this process's.
bool ingresso_dalla_tastiera() {
  return ingresso_terminale() && tcgetsid(STDIN_FILENO) == getsid(0);
}

// Take what was typed before the wait began, now that non-canonical mode
// makes even an unfinished line readable: it belongs to the reads of the
// data when they come from this terminal, and to nobody otherwise.
void metti_da_parte() {
  const bool per_le_letture = ingresso_dalla_tastiera();
  char blocco[4096];
  pollfd attesa = {tastiera, POLLIN, 0};
  while (poll(&attesa, 1, 0) == 1 && (attesa.revents & POLLIN) != 0) {
    ssize_t n = read(tastiera, blocco, sizeof blocco);
    if (n <= 0) {
      return;
    }
    if (per_le_letture) {
      anticipo.append(blocco, static_cast<std::size_t>(n));
    }
  }
}

// Whether the terminal's type understands escape sequences: not when it is
// unset, empty or "dumb".
bool terminale_capace() {
  static const bool capace = [] {
    const char *tipo = std::getenv("TERM");
    return tipo != nullptr && *tipo != '\0' && tipo != terminale_muto;
  }();
  return capace;
}

} // namespace

// The system's reasons for errors come in the user's language, in the
// user's character set; nothing else follows the locale (the character
// classes stay the classic ones), so numbers are read and written as always.
void prepara_sistema() {
  std::atexit(alla_fine);
  std::setlocale(LC_MESSAGES, "");
#ifdef __GLIBC__
  // The C library turns its messages into the character set of LC_CTYPE,
  // which stays "C" (ASCII): it is told the user's set instead.
  if (locale_t utente = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    bind_textdomain_codeset("libc", nl_langinfo_l(CODESET, utente));
    freelocale(utente);
  }
#endif
}

// The words come as the shell gave them.
char **argomenti(int &, char **argv) { return argv; }

// A folder opens, but is no file of data.
int apri_dati(const char *nome) {
  int fd = open(nome, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  struct stat dati;
  int errore = fstat(fd, &dati) != 0        ? errno
               : S_ISDIR(dati.st_mode)      ? EISDIR
               : dup2(fd, STDIN_FILENO) < 0 ? errno
                                            : 0;
  close(fd);
  return errore;
}

// The same terminal: the same device.
bool errori_sullo_schermo() {
  struct stat errori;
  struct stat uscita;
  return uscita_terminale() && isatty(STDERR_FILENO) == 1 &&
         fstat(STDERR_FILENO, &errori) == 0 &&
         fstat(STDOUT_FILENO, &uscita) == 0 && errori.st_rdev == uscita.st_rdev;
}

// One read of the standard input, waiting out a non-blocking one; what
// was typed ahead of a wait comes first.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  if (!anticipo.empty()) {
    letti = anticipo.copy(blocco, massimo);
    anticipo.erase(0, letti);
    return 0;
  }
  for (;;) {
    ssize_t n = read(STDIN_FILENO, blocco, massimo);
    if (n >= 0) {
      letti = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd attesa = {STDIN_FILENO, POLLIN, 0};
      poll(&attesa, 1, -1);
    } else if (errno != EINTR) {
      return errno;
    }
  }
}

namespace {

// Write all the bytes, through partial writes and a non-blocking output.
int scrivi_tutto(int descrittore, const char *blocco, std::size_t lunghezza) {
  while (lunghezza > 0) {
    ssize_t n = write(descrittore, blocco, lunghezza);
    if (n > 0) {
      blocco += n;
      lunghezza -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd attesa = {descrittore, POLLOUT, 0};
      poll(&attesa, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

} // namespace

int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  return scrivi_tutto(STDOUT_FILENO, blocco, lunghezza);
}

int scrivi_errori(const char *blocco, std::size_t lunghezza) {
  return scrivi_tutto(STDERR_FILENO, blocco, lunghezza);
}

// A terminal's window belongs to its shell, or outlives the program.
bool finestra_propria() { return false; }

// Asked once: the standard streams do not change during a run.
bool ingresso_terminale() {
  static const bool terminale = isatty(STDIN_FILENO) == 1;
  return terminale;
}

// Asked once, as the input.
bool uscita_terminale() {
  static const bool terminale = isatty(STDOUT_FILENO) == 1;
  return terminale;
}

// One key pressed after the wait began, at the keyboard in non-canonical
// mode without echo or flow control (Ctrl-S and Ctrl-Q are keys too), the
// modes and the signals put back however it ends.
int aspetta_tasto(std::string_view invito, void (*mostra)()) {
  if (apri_tastiera() < 0 || tcgetattr(tastiera, &salvati) != 0) {
    mostra();
    return 0; // no keyboard: nothing to wait for
  }
  modi_attesa = salvati;
  modi_attesa.c_lflag &= ~(ICANON | ECHO);
  modi_attesa.c_iflag &= ~IXON;
  modi_attesa.c_cc[VMIN] = 1;
  modi_attesa.c_cc[VTIME] = 0;
  errore_tasto = 0;
  ripreso = 0;
  sigset_t sospensione;
  sigemptyset(&sospensione);
  sigaddset(&sospensione, SIGTSTP);
  sigaddset(&sospensione, SIGCONT);
  sigprocmask(SIG_BLOCK, &sospensione, &maschera_fuori);
  proteggi();
  attesa_in_corso = true;
  if (tcsetattr(tastiera, TCSANOW, &modi_attesa) == 0) {
    metti_da_parte();
    mostra();
    leggi_tasto(invito);
  } else {
    mostra();
  }
  ripristina();
  return errore_tasto;
}

namespace {

// The size of a large page, to which a large block is aligned and rounded
// so that every page of it may be a large one.
constexpr std::size_t pagina_grande = std::size_t{2} << 20;

// A large block's size, in whole large pages.
std::size_t in_pagine_grandi(std::size_t byte) {
  return (byte + pagina_grande - 1) / pagina_grande * pagina_grande;
}

// Give back mapped memory; it fails only on arguments this unit never gives.
void smappa(void *inizio, std::size_t byte) {
  static_cast<void>(munmap(inizio, byte));
}

} // namespace

// A block smaller than a large page comes from the C library; a larger one
// is mapped on its own, a large page more than it needs, and what lies
// outside the aligned pages is given back at once.
void *prendi_memoria(std::size_t byte) {
  if (byte < pagina_grande) {
    return std::malloc(byte);
  }
  std::size_t intero = in_pagine_grandi(byte);
  void *mappata = mmap(nullptr, intero + pagina_grande, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mappata == MAP_FAILED) {
    return nullptr;
  }
  char *da = static_cast<char *>(mappata);
  std::size_t prima =
      (pagina_grande - reinterpret_cast<std::uintptr_t>(da) % pagina_grande) %
      pagina_grande;
  if (prima > 0) {
    smappa(da, prima);
  }
  smappa(da + prima + intero, pagina_grande - prima);
#ifdef MADV_HUGEPAGE
  // only advice: it may be refused, and the memory serves as well
  static_cast<void>(madvise(da + prima, intero, MADV_HUGEPAGE));
#endif
  return da + prima;
}

void rendi_memoria(void *inizio, std::size_t byte) {
  if (byte < pagina_grande) {
    std::free(inizio);
  } else {
    smappa(inizio, in_pagine_grandi(byte));
  }
}

// The clear sequence, only to a terminal that understands it.
int pulisci_finestra() {
  if (!uscita_terminale() || !terminale_capace()) {
    return 0;
  }
  return scrivi_uscita(cancella.data(), cancella.size());
}
