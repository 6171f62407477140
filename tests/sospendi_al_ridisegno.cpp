// Test-only shim, loaded into the program under test: the first time the
// program writes a text that starts with a carriage return, as a wait
// does when it shows its prompt again after a stop, it sends itself
// SIGTSTP just before the write, as a Ctrl-Z typed at that very moment
// would.

#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void *byte, size_t quanti) {
  using funzione = ssize_t (*)(int, const void *, size_t);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "write"));
  static bool fatto = false;
  if (!fatto && quanti > 0 && *static_cast<const char *>(byte) == '\r') {
    fatto = true;
    kill(getpid(), SIGTSTP);
  }
  return vera(fd, byte, quanti);
}
