// Fuzz target: the reading. The first bytes choose the size of the blocks
// the input arrives in and a sequence of reads; the rest is the input.
// - The same reads of the same input, whole and in small blocks, give the
//   same results: outcome, value bits, what is left of a line.
// - The first token read as a character, an integer or a number gives what
//   std::istream's extraction gives in the classic locale, and leaves the
//   same rest of its line; a number past the range of float reads as the
//   largest float of its sign, an integer past the largest int is too
//   large (the program's own rules).

#include "da_capo.h"
#include "finto_sistema.h"
#include "letture.h"
#include "uscita.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class lettura { carattere, intero, numero, riga };

// What one read gave, as bytes: its outcome and its value's bits, or how
// many bytes of the line it dropped.
std::string risultato(lettura tipo) {
  std::string r;
  auto aggiungi = [&r](const void *p, std::size_t n) {
    r.append(static_cast<const char *>(p), n);
  };
  esito e = esito::letto;
  switch (tipo) {
  case lettura::carattere: {
    char c = 0;
    e = leggi_carattere(c);
    aggiungi(&c, sizeof c);
    break;
  }
  case lettura::intero: {
    int n = 0;
    e = leggi_intero(n);
    aggiungi(&n, sizeof n);
    break;
  }
  case lettura::numero: {
    float f = 0;
    e = leggi_numero(f);
    aggiungi(&f, sizeof f);
    break;
  }
  case lettura::riga: {
    scarta_riga();
    e = esito::letto;
    break;
  }
  }
  r.insert(r.begin(), static_cast<char>(e));
  return r;
}

// The reads of the input served in blocks of pezzo bytes.
std::vector<std::string> leggi_tutto(const std::string &ingresso,
                                     std::size_t pezzo,
                                     const std::vector<lettura> &letture) {
  letture_e_scritture_da_capo();
  finto_ingresso = ingresso;
  finto_pezzo = pezzo;
  std::vector<std::string> risultati;
  for (lettura l : letture) {
    risultati.push_back(risultato(l));
  }
  return risultati;
}

[[noreturn]] void diverso(const char *che_cosa, const std::string &ingresso) {
  std::fprintf(stderr, "%s differ on %zu bytes of input\n", che_cosa,
               ingresso.size());
  std::abort();
}

// Whether the input begins with a byte-order mark, which the reads drop or
// decode and std::istream does not.
bool con_marca(const std::string &s) {
  return s.rfind("\xef\xbb\xbf", 0) == 0 || s.rfind("\xff\xfe", 0) == 0 ||
         s.rfind("\xfe\xff", 0) == 0;
}

// Whether the text is white space only, as the classic locale has it.
bool solo_spazi(const std::string &s) {
  return s.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// The first token through std::istream: outcome, value, and the first
// byte after it but white space (0 for none).
template <typename T>
void come_istream(const std::string &ingresso, esito &e, T &valore,
                  char &seguente) {
  std::istringstream in(ingresso);
  in >> valore;
  bool fallito = in.fail();
  bool finito = fallito && in.eof();
  in.clear();
  seguente = 0;
  in >> seguente;
  if constexpr (std::is_same_v<T, float>) {
    if (fallito && std::fabs(valore) == FLT_MAX) {
      fallito = false; // past the range: the largest float, read
    }
  }
  if constexpr (std::is_same_v<T, int>) {
    if (fallito && valore == INT_MAX) {
      e = esito::troppo_grande;
      return;
    }
  }
  e = !fallito                         ? esito::letto
      : finito && solo_spazi(ingresso) ? esito::finito
                                       : esito::non_valido;
}

// The first token of the input through the reads and through std::istream.
template <typename T> void primo_come_istream(const std::string &ingresso) {
  esito atteso;
  T valore_atteso{};
  char seguente_atteso = 0;
  come_istream(ingresso, atteso, valore_atteso, seguente_atteso);
  letture_e_scritture_da_capo();
  finto_ingresso = ingresso;
  finto_pezzo = 1 << 20;
  T valore{};
  esito e;
  if constexpr (std::is_same_v<T, float>) {
    e = leggi_numero(valore);
  } else {
    e = leggi_intero(valore);
  }
  if (e != atteso) {
    diverso("outcomes of the first token", ingresso);
  }
  if (e == esito::letto &&
      std::memcmp(&valore, &valore_atteso, sizeof valore) != 0) {
    diverso("values of the first token", ingresso);
  }
  if (e == esito::finito || e == esito::non_valido) {
    return; // the stream has failed: its rest of the line is no guide
  }
  char seguente = 0;
  if (leggi_carattere(seguente) == esito::finito) {
    seguente = 0;
  }
  if (seguente != seguente_atteso) {
    diverso("first bytes after the first token", ingresso);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati,
                                      std::size_t quanti) {
  if (quanti < 2) {
    return 0;
  }
  errori_su_stderr = false;
  const std::size_t pezzo = 1 + dati[0] % 8;
  const std::size_t quante = std::min<std::size_t>(dati[1] % 16, quanti - 2);
  std::vector<lettura> letture;
  for (std::size_t i = 0; i < quante; ++i) {
    letture.push_back(static_cast<lettura>(dati[2 + i] % 4));
  }
  const std::string ingresso(reinterpret_cast<const char *>(dati) + 2 + quante,
                             quanti - 2 - quante);
  if (leggi_tutto(ingresso, 1 << 20, letture) !=
      leggi_tutto(ingresso, pezzo, letture)) {
    diverso("whole and blocked reads", ingresso);
  }
  if (!con_marca(ingresso)) {
    primo_come_istream<float>(ingresso);
    primo_come_istream<int>(ingresso);
  }
  return 0;
}
