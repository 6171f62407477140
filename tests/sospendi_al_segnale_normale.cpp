// Test-only shim, loaded into the program under test: right after the
// first sigaction that gives SIGTSTP its default action, as the program
// does as it ends, it sends itself SIGTSTP, as a Ctrl-Z typed at that very
// moment would.

#include <csignal>
#include <dlfcn.h>

extern "C" int sigaction(int segnale, const struct sigaction *nuova,
                         struct sigaction *vecchia) {
  using funzione = int (*)(int, const struct sigaction *, struct sigaction *);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "sigaction"));
  static bool fatto = false;
  int esito = vera(segnale, nuova, vecchia);
  if (!fatto && segnale == SIGTSTP && nuova != nullptr &&
      nuova->sa_handler == SIG_DFL) {
    fatto = true;
    raise(SIGTSTP);
  }
  return esito;
}
