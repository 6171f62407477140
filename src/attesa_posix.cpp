// The waits for the user at a POSIX terminal.
//
// Keys are read from the controlling terminal, not from the standard input,
// so that a wait waits for the user even when the data comes from a file.
// A key wait puts that terminal in non-canonical mode without echo or flow
// control for as long as it takes to read one key, and puts the saved modes
// back as soon as the key is read, or before the process stops or ends by a
// signal. Only a process in the terminal's foreground changes the modes: a
// job sent to the background (bg) leaves them to the shell, and takes the
// wait's modes again when it is brought back (fg). Bytes typed before a wait
// began are no answer to it: they are set aside for the reads of the data.
//
// A read at the terminal keeps the user's modes but one: the terminal
// no longer drops the line being typed at a stop (Ctrl-Z) or an interrupt
// (Ctrl-C). At a stop the read takes that unfinished line out of the
// terminal itself, so that the shell does not get it, and shows it again
// after its prompt once continued, for the rest of the line to follow; an
// interrupt drops it, as the terminal would have.
//
// Signals during a wait: every signal that ends the process by default
// puts the user's modes back in its handler and ends the process by the
// same signal, as it would have (with its core dump, where it makes one),
// wherever the wait is, a write of its screen that blocks included. A stop
// (Ctrl-Z) and a continuation are held back but while the wait sleeps, so
// that none falls between the loop's look at what they noted and the
// sleep: each continuation shows the prompt again.

#include "attesa.h"

#include "codifica.h"
#include "sistema.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// The keyboard of the process, whatever its standard streams are.
constexpr const char *terminale_di_controllo = "/dev/tty";
// The lowest descriptor the keyboard may have: never a standard stream's,
// even one closed at the start.
constexpr int primo_libero = 3;

constexpr int esc = 0x1b;
constexpr int csi = '['; // ESC [ starts a control sequence
constexpr int ss3 = 'O'; // ESC O precedes one more byte
// How long the rest of a key's bytes may take to arrive after its first;
// a lone Esc ends the wait once this has passed.
constexpr int seguito_ms = 40;
constexpr int nessun_byte = -1;
constexpr std::size_t blocco_anticipo = 4096;
// What a prompt shown again starts with: the start of the line.
constexpr std::string_view a_inizio_riga = "\r";

// Signals whose default action does not end the process: every other one
// does (SIGKILL aside, which nothing can handle).
constexpr int non_fatali[] = {SIGCHLD, SIGCONT, SIGURG,  SIGWINCH, SIGTSTP,
                              SIGTTIN, SIGTTOU, SIGSTOP, SIGKILL};

int tastiera = -1;           // the terminal the keys come from, once opened
int terminale_dei_modi = -1; // the terminal whose modes the wait changes
termios salvati;             // the modes to put back
termios modi_attesa;
// The unfinished line taken out of the terminal at a stop during a read,
// and how many stops the read has had.
char riga_presa[blocco_anticipo];
volatile sig_atomic_t lunghezza_presa = 0;
volatile sig_atomic_t sospensioni = 0;
int errore_tasto = 0; // a failed read of the keyboard
// A continuation after a stop came: the prompt, gone up the screen under
// the shell's lines, is to be shown again.
volatile sig_atomic_t ripreso = 0;
// The signal mask outside a wait, which its sleep lets in.
sigset_t maschera_fuori;
// The handling of each signal before the wait, and which ones it took.
struct sigaction precedenti[NSIG];
bool presi[NSIG];

void nota_ripresa(int) { ripreso = 1; }

// Whether the process is in the terminal's foreground, where it may change
// the modes and show its prompt: a job in the background leaves them to
// the shell.
bool in_primo_piano(int terminale) { return tcgetpgrp(terminale) == getpgrp(); }

// Put modes on the wait's terminal, only from its foreground.
void metti_modi(const termios &modi) {
  if (in_primo_piano(terminale_dei_modi)) {
    tcsetattr(terminale_dei_modi, TCSANOW, &modi);
  }
}

// A signal that ends the process, during a wait: the user's modes back,
// then its default action, with its core dump where it makes one. The
// interrupt keys drop the typed line, as the user's modes do and a read's
// modes do not.
void segnale_fatale(int segnale) {
  if ((segnale == SIGINT || segnale == SIGQUIT) &&
      in_primo_piano(terminale_dei_modi)) {
    tcflush(terminale_dei_modi, TCIFLUSH);
  }
  metti_modi(salvati);
  struct sigaction normale = {};
  normale.sa_handler = SIG_DFL;
  sigaction(segnale, &normale, nullptr);
  raise(segnale); // held until the handler returns, then acts
}

// Stop at Ctrl-Z: the user's modes while stopped, the wait's again as soon
// as the stop returns. In a session without job control (a program started
// by its terminal emulator) the kernel drops the stop, and nothing changes
// for the user.
void fermati() {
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
  sigaction(SIGTSTP, &nostra, nullptr);
  metti_modi(modi_attesa);
}

// Ctrl-Z at a key wait, let in only while the wait sleeps.
void segnale_sospensione(int) { fermati(); }

// Take the unfinished line out of the terminal, which would otherwise give
// it to the shell while the program is stopped: in non-canonical mode it
// can be read before its Enter.
void prendi_riga_non_finita() {
  termios subito = salvati;
  subito.c_lflag &= ~ICANON;
  subito.c_cc[VMIN] = 0;
  subito.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &subito) != 0) {
    return;
  }
  // a line at a terminal is shorter than riga_presa: nothing is left behind
  std::size_t presi = static_cast<std::size_t>(lunghezza_presa);
  ssize_t n = 0;
  while ((n = read(STDIN_FILENO, riga_presa + presi,
                   sizeof riga_presa - presi)) > 0) {
    presi += static_cast<std::size_t>(n);
  }
  lunghezza_presa = static_cast<sig_atomic_t>(presi);
}

// Ctrl-Z at a read, let in only while it sleeps or just after its line came:
// the unfinished line is kept for the read; whole lines typed with the stop
// are dropped with it, as the user's modes drop them.
void sospensione_in_lettura(int) {
  if (in_primo_piano(STDIN_FILENO)) {
    pollfd riga_intera = {STDIN_FILENO, POLLIN, 0};
    if (poll(&riga_intera, 1, 0) == 1) {
      tcflush(STDIN_FILENO, TCIFLUSH);
    } else {
      prendi_riga_non_finita();
    }
  }
  ++sospensioni;
  fermati();
}

// Handle a signal with funzione, all others held while it runs, unless the
// process ignores it; its handling from before is kept.
void prendi(int segnale, void (*funzione)(int)) {
  presi[segnale] = false;
  sigaction(segnale, nullptr, &precedenti[segnale]);
  if (precedenti[segnale].sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction nuova = {};
  nuova.sa_handler = funzione;
  sigfillset(&nuova.sa_mask);
  presi[segnale] = sigaction(segnale, &nuova, nullptr) == 0;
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

// Take every signal a wait must answer: those that end the process at
// once, a stop (handled by sospensione) and a continuation only while it
// sleeps.
void proteggi(void (*sospensione)(int)) {
  sigset_t sonno;
  sigemptyset(&sonno);
  sigaddset(&sonno, SIGTSTP);
  sigaddset(&sonno, SIGCONT);
  sigprocmask(SIG_BLOCK, &sonno, &maschera_fuori);
  for (int segnale = 1; segnale < NSIG; ++segnale) {
    if (!non_fatale(segnale)) {
      prendi(segnale, segnale_fatale);
    }
  }
  prendi(SIGTSTP, sospensione);
  prendi(SIGCONT, nota_ripresa);
}

// Give each signal its handling from before the wait, and the mask.
void rimetti_segnali() {
  for (int segnale = 1; segnale < NSIG; ++segnale) {
    if (presi[segnale]) {
      sigaction(segnale, &precedenti[segnale], nullptr);
      presi[segnale] = false;
    }
  }
  sigprocmask(SIG_SETMASK, &maschera_fuori, nullptr);
}

// Put the user's modes back, then the signals.
void ripristina() {
  metti_modi(salvati);
  rimetti_segnali();
}

// Whether the process was continued, and is now in the terminal's
// foreground: a job continued in the background (bg) waits until it is
// brought back (fg).
bool ripreso_in_primo_piano(int terminale) {
  if (ripreso == 0 || !in_primo_piano(terminale)) {
    return false;
  }
  ripreso = 0;
  return true;
}

// Show a prompt again at the start of its line, with what was typed after
// it that the program holds: the shell's fg left the cursor on a line of
// its own.
void mostra_di_nuovo(std::string_view invito, std::string_view scritto = {}) {
  if (invito.empty() && scritto.empty()) {
    return;
  }
  std::string riga(a_inizio_riga);
  riga += invito;
  riga += scritto;
  static_cast<void>(scrivi_uscita(riga.data(), riga.size()));
}

// Once continued in the foreground of the wait's terminal, the wait's modes
// and its prompt again, with what was typed after it that the wait holds.
void dopo_la_ripresa(std::string_view invito, std::string_view scritto = {}) {
  if (ripreso_in_primo_piano(terminale_dei_modi)) {
    metti_modi(modi_attesa);
    if (uscita_terminale()) { // never into a file
      mostra_di_nuovo(invito, scritto);
    }
  }
}

// One byte from the keyboard, waiting at most ms milliseconds (-1: for
// ever); nessun_byte when none came, at end of input or on an error, which
// is kept in errore_tasto.
int un_byte(int ms, std::string_view invito) {
  for (;;) {
    dopo_la_ripresa(invito);
    pollfd pronto = {tastiera, POLLIN, 0};
    timespec limite = {ms / 1000, ms % 1000 * 1000000L};
    int pronti = ppoll(&pronto, 1, ms < 0 ? nullptr : &limite, &maschera_fuori);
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
void resto_di_sequenza(std::string_view invito) {
  int b = un_byte(seguito_ms, invito);
  if (b == csi) {
    b = un_byte(seguito_ms, invito);
    if (b == csi) { // the Linux console's F1 to F5: ESC [ [ A
      un_byte(seguito_ms, invito);
      return;
    }
    while (b >= 0x20 && b < 0x40) { // parameters and intermediates
      b = un_byte(seguito_ms, invito);
    }
  } else if (b == ss3) {
    un_byte(seguito_ms, invito);
  }
}

// Take the continuation bytes of a UTF-8 character.
void resto_di_carattere(int primo, std::string_view invito) {
  int seguito = primo >= 0xF0 ? 3 : primo >= 0xE0 ? 2 : 1;
  for (; seguito > 0; --seguito) {
    int b = un_byte(seguito_ms, invito);
    if (b < 0x80 || b > 0xBF) {
      return;
    }
  }
}

// Read the bytes of one key press; end of input counts as a key.
void leggi_tasto(std::string_view invito) {
  int b = un_byte(-1, invito);
  if (b == esc) {
    resto_di_sequenza(invito);
  } else if (b >= 0xC2 && b <= 0xF4) {
    resto_di_carattere(b, invito);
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
      int aperta = open(terminale_di_controllo,
                        O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
      if (aperta >= 0 && aperta < primo_libero) {
        tastiera = fcntl(aperta, F_DUPFD_CLOEXEC, primo_libero);
        close(aperta);
      } else {
        tastiera = aperta;
      }
    }
  }
  return tastiera;
}

// Whether the standard input is the keyboard's own terminal, whose reads
// take what was typed ahead of a wait: only of its controlling terminal may
// a process ask the foreground (a file, a pipe or another terminal fails).
bool ingresso_dalla_tastiera() { return tcgetpgrp(STDIN_FILENO) != -1; }

// Take what the keyboard holds now: in canonical mode the whole lines, and
// an end of input (Ctrl-D) as a read of nothing; in the wait's modes an
// unfinished line. It belongs to the reads of the data when they come from
// this terminal, and to nobody otherwise. A terminal hung up is empty.
void metti_da_parte() {
  const bool per_le_letture = ingresso_dalla_tastiera();
  char blocco[blocco_anticipo];
  pollfd attesa = {tastiera, POLLIN, 0};
  while (poll(&attesa, 1, 0) == 1 && (attesa.revents & POLLIN) != 0 &&
         (attesa.revents & POLLHUP) == 0) {
    ssize_t n = read(tastiera, blocco, sizeof blocco);
    if (n < 0) {
      return;
    }
    if (per_le_letture && n > 0) {
      anticipa(std::string_view(blocco, static_cast<std::size_t>(n)));
    } else if (per_le_letture) {
      anticipa_fine();
    }
  }
}

} // namespace

// A POSIX terminal sends its signals to the process: only a wait, which
// changes the terminal's modes, handles them, and only while it waits.
void prepara_attese() {}

// One key pressed once the screen shows, at the keyboard in non-canonical
// mode without echo or flow control (Ctrl-S and Ctrl-Q are keys too), the
// modes and the signals put back however it ends. The modes are on before
// the screen is written: a key pressed as soon as the prompt shows is no
// typed line.
fine_attesa aspetta_tasto(std::string_view schermo, std::string_view invito) {
  if (apri_tastiera() < 0 || tcgetattr(tastiera, &salvati) != 0) {
    return {scrivi_uscita(schermo.data(), schermo.size()), 0};
  }
  modi_attesa = salvati;
  modi_attesa.c_lflag &= ~(ICANON | ECHO);
  modi_attesa.c_iflag &= ~IXON;
  modi_attesa.c_cc[VMIN] = 1;
  modi_attesa.c_cc[VTIME] = 0;
  errore_tasto = 0;
  terminale_dei_modi = tastiera;
  proteggi(segnale_sospensione);
  metti_da_parte();
  // from the background this stops the job until it is brought back
  bool modi = tcsetattr(tastiera, TCSANOW, &modi_attesa) == 0;
  if (modi) {
    metti_da_parte();
  }
  fine_attesa fine = {scrivi_uscita(schermo.data(), schermo.size()), 0};
  if (modi && fine.scrittura == 0) {
    leggi_tasto(invito);
    fine.lettura = errore_tasto;
  }
  ripristina();
  return fine;
}

namespace {

// A read from a file, a pipe or another terminal waits for its data
// asleep, with only a continuation let in.
void aspetta_altrove(std::string_view riga) {
  sigset_t continuazione;
  sigemptyset(&continuazione);
  sigaddset(&continuazione, SIGCONT);
  sigprocmask(SIG_BLOCK, &continuazione, &maschera_fuori);
  prendi(SIGCONT, nota_ripresa);
  for (;;) {
    if (ripreso_in_primo_piano(STDIN_FILENO)) {
      mostra_di_nuovo(riga);
    }
    pollfd pronto = {STDIN_FILENO, POLLIN, 0};
    if (ppoll(&pronto, 1, nullptr, &maschera_fuori) >= 0 || errno != EINTR) {
      break;
    }
  }
  rimetti_segnali();
}

// Add to tenuti the unfinished line a stop took.
void aggiungi_presa(std::string &tenuti) {
  tenuti.append(riga_presa, static_cast<std::size_t>(lunghezza_presa));
  lunghezza_presa = 0;
}

// The line that follows what a stop kept, handed to the reads with it. An
// end of input typed there ends the line, as it does at a terminal.
void consegna_tenuti(std::string &tenuti) {
  if (tenuti.empty()) {
    return;
  }
  char blocco[blocco_anticipo];
  ssize_t n = read(STDIN_FILENO, blocco, sizeof blocco);
  if (n > 0) {
    tenuti.append(blocco, static_cast<std::size_t>(n));
  }
  anticipa(tenuti);
  tenuti.clear();
}

// Let in a stop held back while the wait was awake; whether one came.
bool lascia_entrare() {
  const sig_atomic_t prima = sospensioni;
  sigset_t dentro;
  sigprocmask(SIG_SETMASK, &maschera_fuori, &dentro);
  sigprocmask(SIG_SETMASK, &dentro, nullptr);
  return sospensioni != prima;
}

// A read at its own terminal waits for its line with the line kept at a
// stop: shown again after the prompt when continued, and handed to the
// reads in front of the rest of the line. A stop that comes with the line
// is let in once the user's modes are back, so that the terminal keeps
// nothing for the shell.
void aspetta_la_riga(std::string_view riga) {
  terminale_dei_modi = STDIN_FILENO;
  modi_attesa = salvati;
  modi_attesa.c_lflag |= NOFLSH;
  proteggi(sospensione_in_lettura);
  metti_modi(modi_attesa);
  std::string tenuti;
  for (;;) {
    dopo_la_ripresa(riga, come_eco(tenuti));
    pollfd pronto = {STDIN_FILENO, POLLIN, 0};
    int pronti = ppoll(&pronto, 1, nullptr, &maschera_fuori);
    const bool interrotta = pronti < 0 && errno == EINTR;
    aggiungi_presa(tenuti);
    if (interrotta) {
      continue;
    }
    if (pronti > 0) {
      consegna_tenuti(tenuti);
    }
    metti_modi(salvati);
    const bool fermato = lascia_entrare();
    aggiungi_presa(tenuti);
    if (!fermato || anticipo_in_attesa() || pronti < 0) {
      break;
    }
  }
  if (!tenuti.empty()) {
    anticipa(tenuti);
  }
  ripristina();
}

} // namespace

// The read's own wait for its line.
void aspetta_ingresso(std::string_view riga) {
  if (!uscita_terminale() || anticipo_in_attesa()) {
    return; // nothing to show again, or nothing to wait for
  }
  if (ingresso_dalla_tastiera() && tcgetattr(STDIN_FILENO, &salvati) == 0) {
    aspetta_la_riga(riga);
  } else {
    aspetta_altrove(riga);
  }
}
