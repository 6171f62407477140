// Test-only shim, loaded into the program under test: right after the first
// tcsetattr that puts canonical mode back from non-canonical mode, which
// the program does as it ends, it stops the process with SIGTSTP, as a
// Ctrl-Z typed at that very moment would.

#include <csignal>
#include <dlfcn.h>
#include <termios.h>

extern "C" int tcsetattr(int fd, int azioni, const termios *modi) {
  using funzione = int (*)(int, int, const termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcsetattr"));
  static bool fatto = false;
  static bool non_canonico = false;
  int esito = vera(fd, azioni, modi);
  if ((modi->c_lflag & ICANON) == 0) {
    non_canonico = true;
  } else if (!fatto && non_canonico) {
    fatto = true;
    raise(SIGTSTP);
  }
  return esito;
}
