// Test-only shim, loaded into the program under test: as the program goes
// to sleep for the second time waiting for the keyboard, the terminal is
// hung up, as a window closed at that very moment would hang it up. It
// needs the right to hang up a terminal (CAP_SYS_ADMIN).

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

extern "C" int ppoll(pollfd *descrittori, nfds_t quanti, const timespec *limite,
                     const sigset_t *maschera) {
  using funzione =
      int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "ppoll"));
  static int volte = 0;
  if (++volte == 2) {
    vhangup();
  }
  return vera(descrittori, quanti, limite, maschera);
}
