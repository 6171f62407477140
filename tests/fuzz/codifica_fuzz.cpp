// Fuzz target: the encodings of the input. The first byte chooses how the
// input is cut into blocks and, where it has no byte-order mark, which
// UTF-16 it is taken for; the rest is the input.
// - The mark found on the whole input is found on any start of it that
//   holds it, and none on a start too short to tell, unless it ended.
// - UTF-16 made UTF-8 a block at a time, what a block leaves of a character
//   carried to the next, is the whole made UTF-8 at once.
// - Where the UTF-16 is valid (even, every surrogate paired), that is what
//   iconv makes of it.
// - No conversion writes past the room it is given, three bytes for every
//   two (AddressSanitizer watches exact buffers).

#include "codifica.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

[[noreturn]] void sbagliato(const char *che_cosa) {
  std::fprintf(stderr, "%s\n", che_cosa);
  std::abort();
}

// The room a conversion of n bytes of UTF-16 may fill, exactly.
std::size_t spazio(std::size_t n) { return (n + 1) / 2 * 3; }

// All of it made UTF-8 at once.
std::string intero(const std::vector<unsigned char> &utf16, codifica forma) {
  std::vector<char> fatto(spazio(utf16.size()));
  convertiti c =
      da_utf16(utf16.data(), utf16.size(), forma, true, fatto.data());
  if (c.usati != utf16.size()) {
    sbagliato("the end of the input left bytes unconverted");
  }
  return std::string(fatto.data(), c.fatti);
}

// Made UTF-8 a block at a time, in a buffer of its own for each call.
std::string a_blocchi(const std::vector<unsigned char> &utf16, codifica forma,
                      std::size_t pezzo) {
  std::string r;
  std::vector<unsigned char> attesi;
  for (std::size_t i = 0; i < utf16.size() || !attesi.empty(); i += pezzo) {
    std::size_t fine = std::min(utf16.size(), i + pezzo);
    if (i < utf16.size()) {
      attesi.insert(attesi.end(), utf16.begin() + i, utf16.begin() + fine);
    }
    bool finito = fine == utf16.size();
    std::vector<unsigned char> blocco(attesi); // exact, for the sanitizer
    std::vector<char> fatto(spazio(blocco.size()));
    convertiti c =
        da_utf16(blocco.data(), blocco.size(), forma, finito, fatto.data());
    r.append(fatto.data(), c.fatti);
    attesi.erase(attesi.begin(), attesi.begin() + c.usati);
    if (finito) {
      if (!attesi.empty()) {
        sbagliato("the end of the input left bytes unconverted");
      }
      break;
    }
  }
  return r;
}

// Whether the UTF-16 is even, with every surrogate in a pair.
bool valido(const std::vector<unsigned char> &u, codifica forma) {
  if (u.size() % 2 != 0) {
    return false;
  }
  auto unita = [&](std::size_t i) {
    return forma == codifica::utf16le ? u[i] | u[i + 1] << 8
                                      : u[i] << 8 | u[i + 1];
  };
  for (std::size_t i = 0; i < u.size(); i += 2) {
    int c = unita(i);
    if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= u.size() || unita(i + 2) < 0xDC00 || unita(i + 2) > 0xDFFF) {
        return false;
      }
      i += 2;
    }
  }
  return true;
}

// What iconv makes of valid UTF-16.
std::string con_iconv(const std::vector<unsigned char> &u, codifica forma) {
  iconv_t cd =
      iconv_open("UTF-8", forma == codifica::utf16le ? "UTF-16LE" : "UTF-16BE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    sbagliato("iconv cannot convert UTF-16");
  }
  std::vector<char> da(u.begin(), u.end());
  std::vector<char> a(u.size() * 2 + 4);
  char *ingresso = da.data();
  char *uscita = a.data();
  std::size_t resta = da.size();
  std::size_t spazio_a = a.size();
  if (iconv(cd, &ingresso, &resta, &uscita, &spazio_a) ==
      static_cast<std::size_t>(-1)) {
    sbagliato("iconv refused valid UTF-16");
  }
  iconv_close(cd);
  return std::string(a.data(), static_cast<std::size_t>(uscita - a.data()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati,
                                      std::size_t quanti) {
  if (quanti < 1) {
    return 0;
  }
  const std::size_t pezzo = 1 + dati[0] % 7;
  const codifica senza_marca =
      dati[0] & 0x80 ? codifica::utf16be : codifica::utf16le;
  const std::vector<unsigned char> ingresso(dati + 1, dati + quanti);
  // the program always gives it a buffer, even to look at no byte of it
  const unsigned char *inizio = quanti > 1 ? ingresso.data() : dati;
  inizio_ingresso tutto = riconosci(inizio, ingresso.size(), true);
  if (tutto.forma == codifica::da_scoprire) {
    sbagliato("a whole input left undecided");
  }
  // every start of it: the same mark once it holds it
  for (std::size_t n = 0; n <= ingresso.size() && n <= 4; ++n) {
    inizio_ingresso parte = riconosci(inizio, n, false);
    if (parte.forma != codifica::da_scoprire &&
        (parte.forma != tutto.forma || parte.marca != tutto.marca)) {
      sbagliato("a start of the input decided otherwise than the whole");
    }
  }
  codifica forma = tutto.forma == codifica::utf8 ? senza_marca : tutto.forma;
  const std::vector<unsigned char> utf16(ingresso.begin() + tutto.marca,
                                         ingresso.end());
  const std::string fatto = intero(utf16, forma);
  if (a_blocchi(utf16, forma, pezzo) != fatto) {
    sbagliato("UTF-16 made UTF-8 in blocks differs from it made whole");
  }
  if (valido(utf16, forma) && con_iconv(utf16, forma) != fatto) {
    sbagliato("UTF-16 made UTF-8 differs from what iconv makes");
  }
  return 0;
}
