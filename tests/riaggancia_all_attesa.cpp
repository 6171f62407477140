// Test-only shim, loaded into the program under test: at the start of the
// second key wait, once it has read the terminal's modes, the terminal is
// hung up, as a window closed at that very moment would hang it up. It
// needs the right to hang up a terminal (CAP_SYS_ADMIN).

#include <dlfcn.h>
#include <termios.h>
#include <unistd.h>

extern "C" int tcgetattr(int fd, termios *modi) {
  using funzione = int (*)(int, termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcgetattr"));
  static int volte = 0;
  int esito = vera(fd, modi);
  if (++volte == 2) {
    vhangup();
  }
  return esito;
}
