// The writes keep every byte and go out before the program can wait; a
// failed read or write ends the program with status 1.

#include "finto_sistema.h"
#include "letture.h"
#include "uscita.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Scritture : public ::testing::Test {
protected:
  void SetUp() override {
    svuota();
    finto_sistema_da_capo();
  }
};

TEST_F(Scritture, InteriInDecimale) {
  scrivi(0);
  scrivi("|");
  scrivi(-1);
  scrivi("|");
  scrivi(INT_MIN);
  scrivi("|");
  scrivi(INT_MAX);
  scrivi("|");
  scrivi(LLONG_MIN);
  svuota();
  EXPECT_EQ(finta_uscita, "0|-1|-2147483648|2147483647|-9223372036854775808");
}

// A number written when the queue (64 KiB) has fewer bytes left than the
// longest number goes out whole, after what was queued.
TEST_F(Scritture, NumeroAllaFineDellaCoda) {
  constexpr std::size_t coda = 1 << 16;
  for (std::size_t liberi = 0; liberi <= 24; ++liberi) {
    finta_uscita.clear();
    const std::string prima(coda - liberi, 'a');
    scrivi(prima);
    scrivi(LLONG_MIN);
    svuota();
    EXPECT_EQ(finta_uscita, prima + "-9223372036854775808")
        << liberi << " bytes left in the queue";
  }
}

// Text queued after an echo of data that stopped short of its line's end
// starts a line of its own; more of the echo, or nothing, adds none. The
// line end is written once, and said once. A queue full to its last byte
// gives what comes before the echo's end out first.
TEST_F(Scritture, DopoUnEcoSenzaFineARiga) {
  constexpr std::size_t coda = 1 << 16;
  const struct {
    std::size_t prima; // bytes queued before the echo
    const char *eco;
    const char *dopo; // queued after the echo
    bool a_capo;
  } casi[] = {
      {0, "4 -4", "y : ", true},
      {0, "4", "", false},
      {100, "4 -4", "y : ", true},
      {coda - 8, "4 -4", "y : ", true}, // the queue full
      {coda - 5, "4 -4", "y", true},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.prima);
    finta_uscita.clear();
    const std::string prima(c.prima, 'a');
    scrivi(prima);
    scrivi(c.eco);
    eco_senza_fine();
    scrivi(c.dopo);
    svuota();
    const std::string atteso = prima + c.eco + (c.a_capo ? "\n" : "") + c.dopo;
    EXPECT_EQ(finta_uscita, atteso);
    EXPECT_EQ(a_capo_gia_scritto(), c.a_capo);
    EXPECT_FALSE(a_capo_gia_scritto());
    eco_con_fine();
  }
  // the echo goes out, then a wait, then the rest of the line: no line end
  finta_uscita.clear();
  scrivi("4");
  eco_senza_fine();
  svuota();
  scrivi(" -4\n");
  eco_con_fine();
  scrivi("y : ");
  svuota();
  EXPECT_EQ(finta_uscita, "4 -4\ny : ");
  EXPECT_FALSE(a_capo_gia_scritto());
  // the echo goes out, then the program writes: a line end first, also
  // before a queue full to its last byte
  for (const std::string &dopo :
       {std::string("y : "), std::string(coda, 'a')}) {
    SCOPED_TRACE(dopo.size());
    finta_uscita.clear();
    scrivi("4");
    eco_senza_fine();
    svuota();
    scrivi(dopo);
    svuota();
    EXPECT_EQ(finta_uscita, "4\n" + dopo);
    EXPECT_TRUE(a_capo_gia_scritto());
    eco_con_fine();
  }
}

TEST_F(Scritture, TestiLunghiInteri) {
  std::string lungo(300000, 'a');
  lungo[150000] = 'b';
  scrivi("<");
  scrivi(lungo);
  scrivi(">");
  svuota();
  EXPECT_EQ(finta_uscita, "<" + lungo + ">");
}

// Texts of every length up to past the longest prompt, each of bytes of its
// own, kept whole and in order: short ones are copied in overlapping
// pieces, so each byte is checked where two pieces meet. Enough of them
// to fill the queue more than once, so that some reach its end.
TEST_F(Scritture, TestiDiOgniLunghezza) {
  std::string atteso;
  for (int giro = 0; giro < 50; ++giro) {
    for (std::size_t n = 0; n <= 80; ++n) {
      std::string testo;
      for (std::size_t i = 0; i < n; ++i) {
        testo += static_cast<char>('!' + (n * 7 + i + giro) % 90);
      }
      scrivi(testo);
      atteso += testo;
    }
  }
  svuota();
  EXPECT_EQ(finta_uscita, atteso);
}

// Prompts go out before a read that must ask for more input, and not one
// by one while the input is already at hand.
TEST_F(Scritture, SvuotaSoloPrimaDiAttendere) {
  finto_ingresso = "1\n2\n3\n";
  int n;
  scrivi("primo invito ");
  ASSERT_EQ(leggi_intero(n), esito::letto);
  ASSERT_EQ(scritto_prima_di_leggere.size(), 1u);
  EXPECT_EQ(scritto_prima_di_leggere[0], std::string("primo invito ").size());
  std::size_t scritture = finte_scritture;
  scrivi("secondo ");
  ASSERT_EQ(leggi_intero(n), esito::letto);
  scrivi("terzo ");
  ASSERT_EQ(leggi_intero(n), esito::letto);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(finte_scritture, scritture);
  scarta_riga();
  svuota();
  EXPECT_EQ(finta_uscita, "primo invito secondo terzo ");
}

TEST_F(Scritture, ErroreDiScritturaEsceConStato1) {
  EXPECT_EXIT(
      {
        finto_errore = ENOSPC;
        scrivi("testo");
        svuota();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^contasegni: errore di scrittura: " +
          std::string(std::strerror(ENOSPC)) + "\n$");
}

// A failed read is no end of input: what was queued has gone out before
// the read, then comes the reason, and the status is 1.
TEST_F(Scritture, ErroreDiLetturaEsceConStato1) {
  EXPECT_EXIT(
      {
        finto_errore_lettura = EISDIR;
        scrivi("invito ");
        int n;
        leggi_intero(n);
      },
      ::testing::ExitedWithCode(1),
      "^scritto prima: 'invito '\ncontasegni: errore di lettura: " +
          std::string(std::strerror(EISDIR)) + "\n$");
}

} // namespace
