// Test-only shim, loaded into the program under test: the second time the
// program goes to sleep waiting for the keyboard, a continuation (SIGCONT)
// comes just before the sleep, after the program last looked at what its
// signals noted, as one sent at that very moment would.

#include <csignal>
#include <dlfcn.h>
#include <poll.h>

extern "C" int ppoll(pollfd *descrittori, nfds_t quanti, const timespec *limite,
                     const sigset_t *maschera) {
  using funzione =
      int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "ppoll"));
  static int volte = 0;
  if (++volte == 2) {
    raise(SIGCONT);
  }
  return vera(descrittori, quanti, limite, maschera);
}
