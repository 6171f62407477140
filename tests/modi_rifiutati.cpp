// Test-only shim, loaded into the program under test: every tcsetattr that
// would put canonical mode back fails, as on a terminal that refuses it,
// so that the user's modes can never be given back.

#include <cerrno>
#include <dlfcn.h>
#include <termios.h>

extern "C" int tcsetattr(int fd, int azioni, const termios *modi) {
  using funzione = int (*)(int, int, const termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcsetattr"));
  if ((modi->c_lflag & ICANON) != 0) {
    errno = EIO;
    return -1;
  }
  return vera(fd, azioni, modi);
}
