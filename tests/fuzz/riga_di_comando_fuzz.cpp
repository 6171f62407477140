// Fuzz target: the command line. The input is the words after the
// program's name, each ended by a NUL byte. What the program does with them
// (a run on a FILE or on the standard input, the help, the version, a
// refusal) and its exit status (0, 1 or 2) are those of a plain reference
// parser of the rules the README states, written here.

#include "da_capo.h"
#include "finto_sistema.h"
#include "riga_di_comando.h"
#include "uscita.h"
#include "uscita_intercettata.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class esito_riga { corsa, aiuto, versione, rifiuto, file_mancante };

struct atteso {
  esito_riga cosa;
  std::string file; // the FILE of a run, empty for the standard input
};

// A long option, whole or by a prefix only it has: 'h', 'V', or 0.
char lunga(const std::string &nome) {
  const std::string nomi[] = {"help", "version"};
  char trovata = 0;
  int quante = 0;
  for (const std::string &n : nomi) {
    if (n == nome) {
      return n[0] == 'h' ? 'h' : 'V';
    }
    if (n.compare(0, nome.size(), nome) == 0) {
      trovata = n[0] == 'h' ? 'h' : 'V';
      ++quante;
    }
  }
  return quante == 1 ? trovata : 0;
}

// The README's rules: options from left to right, help and version acted
// on as soon as read, an unknown option refused as soon as read; "--" ends
// the options; then the first other word is the FILE ("-": the standard
// input), a second one is refused; a FILE that cannot be opened ends the
// program with status 1.
atteso riferimento(const std::vector<std::string> &parole) {
  std::vector<std::string> operandi;
  bool finite = false;
  for (const std::string &p : parole) {
    if (finite || p.size() < 2 || p[0] != '-') {
      operandi.push_back(p);
    } else if (p == "--") {
      finite = true;
    } else if (p[1] == '-') {
      char o = lunga(p.substr(2));
      if (o == 0) {
        return {esito_riga::rifiuto, ""};
      }
      return {o == 'h' ? esito_riga::aiuto : esito_riga::versione, ""};
    } else {
      for (std::size_t i = 1; i < p.size(); ++i) {
        if (p[i] == 'h') {
          return {esito_riga::aiuto, ""};
        }
        if (p[i] == 'V') {
          return {esito_riga::versione, ""};
        }
        return {esito_riga::rifiuto, ""};
      }
    }
  }
  if (operandi.size() > 1) {
    return {esito_riga::rifiuto, ""};
  }
  if (operandi.empty() || operandi[0] == "-") {
    return {esito_riga::corsa, ""};
  }
  return {operandi[0].empty() ? esito_riga::file_mancante : esito_riga::corsa,
          operandi[0]};
}

[[noreturn]] void diverso(const char *che_cosa) {
  std::fprintf(stderr, "%s\n", che_cosa);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati,
                                      std::size_t quanti) {
  std::vector<std::string> parole;
  std::string parola;
  for (std::size_t i = 0; i < quanti && parole.size() < 8; ++i) {
    if (dati[i] == '\0') {
      parole.push_back(parola);
      parola.clear();
    } else {
      parola += static_cast<char>(dati[i]);
    }
  }
  std::vector<char *> argv = {const_cast<char *>("contasegni")};
  for (std::string &p : parole) {
    argv.push_back(p.data());
  }
  argv.push_back(nullptr);

  letture_e_scritture_da_capo();
  errori_su_stderr = false;
  int argc = static_cast<int>(argv.size() - 1);
  int stato =
      fino_all_uscita([&] { leggi_riga_di_comando(argc, argv.data()); });

  atteso a = riferimento(parole);
  switch (a.cosa) {
  case esito_riga::corsa:
    if (stato != -1 || finto_file != a.file) {
      diverso("a run on its FILE was expected");
    }
    break;
  case esito_riga::aiuto:
    if (stato != 0 || finta_uscita.rfind("Uso: contasegni", 0) != 0) {
      diverso("the help was expected");
    }
    break;
  case esito_riga::versione:
    if (stato != 0 || finta_uscita.rfind("contasegni ", 0) != 0 ||
        finta_uscita.rfind("Uso:", 0) == 0) {
      diverso("the version was expected");
    }
    break;
  case esito_riga::rifiuto:
    if (stato != 2 || finti_errori.rfind("contasegni: ", 0) != 0 ||
        !finta_uscita.empty()) {
      diverso("a refusal with status 2 was expected");
    }
    break;
  case esito_riga::file_mancante:
    if (stato != 1 ||
        finti_errori.rfind("contasegni: impossibile aprire", 0) != 0) {
      diverso("a file that cannot be opened, status 1, was expected");
    }
    break;
  }
  return 0;
}
