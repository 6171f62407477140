// Test-only shim, loaded into the program under test: right after the first
// tcsetattr that puts canonical mode back, which ends a key wait, it stops
// the process with SIGTSTP, as a Ctrl-Z typed at that very moment would.

#include <csignal>
#include <dlfcn.h>
#include <termios.h>

extern "C" int tcsetattr(int fd, int azioni, const termios *modi) {
  using funzione = int (*)(int, int, const termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcsetattr"));
  static bool fatto = false;
  int esito = vera(fd, azioni, modi);
  if (!fatto && (modi->c_lflag & ICANON) != 0) {
    fatto = true;
    raise(SIGTSTP);
  }
  return esito;
}
