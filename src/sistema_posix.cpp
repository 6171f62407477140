// System layer for POSIX systems: the standard streams, the file of the
// data, the records' memory and the clear of a terminal's window.

#include "sistema_posix.h"
#include "sistema.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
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

} // namespace

// Waits out a non-blocking output, and goes on after an interrupted write.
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

namespace {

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

// A folder opens, but is no file of data. Opened where the standard input
// was closed, it is in its place already.
int apri_dati(const char *nome) {
  int fd = open(nome, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  struct stat dati;
  int errore = fstat(fd, &dati) != 0   ? errno
               : S_ISDIR(dati.st_mode) ? EISDIR
                                       : 0;
  if (errore == 0 && dup2(fd, STDIN_FILENO) < 0) {
    errore = errno;
  }
  if (fd != STDIN_FILENO) {
    close(fd);
  }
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

// One read of the standard input, waiting out a non-blocking one.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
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
  if (!terminale_capace()) {
    return 0;
  }
  return scrivi_uscita(cancella.data(), cancella.size());
}
