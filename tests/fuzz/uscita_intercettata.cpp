// exit() taken over at link time (-Wl,--wrap=exit): inside a run it jumps
// back to the target, elsewhere (the fuzzer's own end) it exits.

#include "uscita_intercettata.h"

#include <csetjmp>

namespace {

std::jmp_buf *ritorno = nullptr;
int stato = -1;

} // namespace

extern "C" [[noreturn]] void __real_exit(int);

extern "C" [[noreturn]] void __wrap_exit(int codice) {
  if (ritorno != nullptr) {
    stato = codice;
    std::longjmp(*ritorno, 1);
  }
  __real_exit(codice);
}

// A message built just before exit() is freed by the end of the process;
// here exit() jumps back over its owner, which LeakSanitizer would take
// for a leak. Its allocation is told by the function that built it, which
// only the slow unwinder finds through the C++ library.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:rifiuta\nleak:apri\nleak:termina_per_errore\n";
}
extern "C" const char *__asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

int fino_all_uscita(const std::function<void()> &codice) {
  std::jmp_buf salto;
  stato = -1;
  if (setjmp(salto) == 0) {
    ritorno = &salto;
    codice();
  }
  ritorno = nullptr;
  return stato;
}
