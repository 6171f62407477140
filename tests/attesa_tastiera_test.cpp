// The line the program edits at a keyboard it reads key by key, over a
// stand-in keyboard: the lines it hands to the reads, the queue of keys
// they leave, and the redraws after a continuation or a new width, with
// the terminal's answer to where its cursor is.

#include "attesa_tastiera.h"
#include "finta_tastiera.h"
#include "finto_sistema.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Tastiera : public ::testing::Test {
protected:
  void SetUp() override {
    finto_sistema_da_capo();
    finta_tastiera_da_capo();
  }

  // One line as the reads get it, after the prompt invito.
  std::string riga(std::string_view invito = "x : ") {
    char blocco[64];
    std::string tutta;
    do {
      dati_letti d = riga_dalla_tastiera(invito, blocco, sizeof blocco);
      EXPECT_EQ(d.errore, 0);
      tutta.append(blocco, d.letti);
      if (d.letti == 0) {
        break;
      }
    } while (tutta.back() != '\n');
    return tutta;
  }
};

// A paste of many lines, taken a line at a time: the lines the reads
// took are cut off the queue as they go, so that it never holds much more
// than what is left.
TEST_F(Tastiera, LaCodaSiAccorciaConLeRighePrese) {
  constexpr int righe = 20000;
  for (int i = 0; i < righe; ++i) {
    finta_coda += std::to_string(i % 10) + " -1\n";
  }
  const std::size_t incollati = finta_coda.size();
  for (int i = 0; i < righe; ++i) {
    ASSERT_EQ(riga(), std::to_string(i % 10) + " -1\n") << i;
    if (i == righe * 3 / 4) {
      EXPECT_LE(finta_coda.size(), incollati / 2) << "the queue was not cut";
    }
  }
}

// The keys typed while the program waits for the terminal's answer stay
// in the queue, in order, for the line; the answer is no key of it.
TEST_F(Tastiera, TastiDuranteLaDomandaRestano) {
  finta_coda = "12";
  finti_risvegli = {risveglio::finestra};
  finta_risposta = "3\x1b[5;7R\n";
  EXPECT_EQ(riga(), "123\n");
  EXPECT_NE(finto_terminale_scritto.find("\x1b[6n"), std::string::npos);
}

// After a continuation the program saw no stop for, the prompt's line is
// drawn again on a line of its own only when the terminal says that the
// cursor is away from where the line left it; in place when it is there,
// or when the terminal does not answer.
TEST_F(Tastiera, RipresaDaCapoSoloSeIlCursoreSiEMosso) {
  const struct {
    std::string risposta;
    bool da_capo;
  } casi[] = {
      {"\x1b[9;7R", false}, // after "x : 12", at column 7
      {"\x1b[10;1R", true}, // a new line, under the shell's
      {"", false},          // no answer
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(::testing::PrintToString(c.risposta));
    finta_tastiera_da_capo();
    finta_coda = "12";
    finti_risvegli = {risveglio::ripresa, risveglio::scaduta};
    finta_risposta = c.risposta;
    EXPECT_EQ(riga(), "12\n"); // ended by the hang-up after them
    std::size_t domanda = finto_terminale_scritto.find("\x1b[6n");
    ASSERT_NE(domanda, std::string::npos);
    std::string dopo = finto_terminale_scritto.substr(domanda + 4);
    EXPECT_EQ(dopo.rfind("\r\x1b[Jx : \r\x1b[4C\x1b[J12", 0) == 0, c.da_capo)
        << ::testing::PrintToString(dopo);
    EXPECT_EQ(dopo.rfind("\r\x1b[4C\x1b[J12", 0) == 0, !c.da_capo)
        << ::testing::PrintToString(dopo);
  }
}

} // namespace
