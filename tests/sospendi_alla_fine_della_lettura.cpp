// Test-only shim, loaded into the program under test: just before the first
// tcsetattr that takes back the modes a read's wait keeps the typed line
// with (NOFLSH), it types "ec" and a Ctrl-Z at the terminal, as a user
// would at that very moment. Typing into a terminal (TIOCSTI) needs a
// kernel that allows it, or root.

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

constexpr char digitati[] = {'e', 'c', 0x1a};

} // namespace

extern "C" int tcsetattr(int fd, int azioni, const termios *modi) {
  using funzione = int (*)(int, int, const termios *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "tcsetattr"));
  static bool fatto = false;
  static bool tenuta = false;
  if ((modi->c_lflag & NOFLSH) != 0) {
    tenuta = true;
  } else if (tenuta && !fatto) {
    fatto = true;
    for (char c : digitati) {
      ioctl(fd, TIOCSTI, &c);
    }
  }
  return vera(fd, azioni, modi);
}
