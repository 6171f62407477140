// Fuzz target: the whole program on piped input. The program's own loop
// runs on the fuzzer's bytes (the first one chooses the size of the blocks
// they arrive in) through the stand-in system layer, with no terminal: it
// must end, by the end screen, with status 0; write only its own texts and
// decimal numbers; and never need more memory than a bound, past which its
// records cannot be had and it says so.

#include "da_capo.h"
#include "finto_sistema.h"
#include "letture.h"
#include "schermate.h"
#include "uscita.h"
#include "uscita_intercettata.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char scelta;
int contasegni_main(int argc, char **argv);

namespace {

// The most memory the records of one run may have here.
constexpr std::size_t limite = 16 << 20;

// Every text the program writes on piped output, the longest first where
// one begins another: with decimal numbers between them, the output is
// made of these alone.
const std::vector<std::string> &testi() {
  static const std::vector<std::string> t = {
      menu,
      quanti,
      invito_quanti,
      non_consentito,
      fine,
      x,
      y,
      non_intero,
      troppo_grande,
      non_numero,
      "\n\tmemoria insufficiente per ",
      " dati\n\n",
      "\n\n variabile strutturale numero ",
      "\n\n" + pausa + "\n\n\tRisultato : \n\n",
      "\tSono state inserite  - ",
      " -  X positive\n\n",
      " -  X negative\n\n",
      " -  X uguali a zero\n\n\n",
      " -  Y positive\n\n",
      " -  Y negative\n\n",
      " -  Y uguali a zero\n\n\n\n",
      "\tpremi invio per tornare al menu' principale....",
      "\n\n",
  };
  return t;
}

// Whether the output is made of the program's texts and numbers.
bool solo_testi_e_numeri(const std::string &uscita) {
  std::size_t i = 0;
  while (i < uscita.size()) {
    if (std::isdigit(static_cast<unsigned char>(uscita[i]))) {
      while (i < uscita.size() &&
             std::isdigit(static_cast<unsigned char>(uscita[i]))) {
        ++i;
      }
      continue;
    }
    std::size_t lungo = 0;
    for (const std::string &t : testi()) {
      if (t.size() > lungo && uscita.compare(i, t.size(), t) == 0) {
        lungo = t.size();
      }
    }
    if (lungo == 0) {
      std::fprintf(stderr, "unknown output at byte %zu: '%.40s'\n", i,
                   uscita.c_str() + i);
      return false;
    }
    i += lungo;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati,
                                      std::size_t quanti) {
  if (quanti < 1) {
    return 0;
  }
  letture_e_scritture_da_capo();
  errori_su_stderr = false;
  finto_limite_memoria = limite;
  finto_ingresso.assign(reinterpret_cast<const char *>(dati) + 1, quanti - 1);
  finto_pezzo = 1 + dati[0] % 64;
  scelta = 0;
  char nome[] = "contasegni";
  char *argv[] = {nome, nullptr};
  int stato = fino_all_uscita([&] { contasegni_main(1, argv); });
  if (stato != 0 || !finti_errori.empty()) {
    std::fprintf(stderr, "ended with status %d: %s\n", stato,
                 finti_errori.c_str());
    std::abort();
  }
  if (finta_uscita.size() < fine.size() ||
      finta_uscita.compare(finta_uscita.size() - fine.size(), fine.size(),
                           fine) != 0) {
    std::fprintf(stderr, "the output does not end with the end screen\n");
    std::abort();
  }
  if (!solo_testi_e_numeri(finta_uscita)) {
    std::abort();
  }
  return 0;
}
