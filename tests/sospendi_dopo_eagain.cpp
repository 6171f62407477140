// Test-only shim, loaded into the program under test: the first read of
// the keyboard (a descriptor above the standard streams) finds nothing,
// as when another program reading the same terminal took the keys first,
// and a Ctrl-Z comes right after it, before the program looks at errno.
// The keys are still there for the next read.

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t read(int fd, void *byte, size_t quanti) {
  using funzione = ssize_t (*)(int, void *, size_t);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "read"));
  static bool fatto = false;
  if (!fatto && fd > STDERR_FILENO) {
    fatto = true;
    errno = EAGAIN;
    raise(SIGTSTP);
    return -1;
  }
  return vera(fd, byte, quanti);
}
