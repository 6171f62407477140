// Test-only shim, loaded into the program under test: the program's own
// modes take a moment to reach the terminal, as on a busy machine, so
// that whatever the program shows before them stays on the screen for
// that moment in the terminal's canonical mode.

#include <ctime>
#include <dlfcn.h>
#include <termios.h>

extern "C" int tcsetattr(int fd, int azioni, const termios *modi) {
  using funzione = int (*)(int, int, const termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcsetattr"));
  if ((modi->c_lflag & ICANON) == 0) {
    timespec ritardo = {0, 300 * 1000 * 1000};
    while (nanosleep(&ritardo, &ritardo) != 0) {
    }
  }
  return vera(fd, azioni, modi);
}
