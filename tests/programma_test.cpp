// The built program, end to end, with piped input: every screen's exact
// text, the counts, the notices and the exit status.

#include "esegui.h"
#include "schermate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct caso {
  const char *nome;
  std::string ingresso;
  std::string atteso;
  int stato;
};

// The text in UTF-16, as Windows tools write it: each byte of ASCII as one
// code unit, after a byte-order mark unless senza_bom.
std::string utf16(const std::string &testo, bool le, bool senza_bom = false) {
  std::string r = senza_bom ? "" : le ? "\xff\xfe" : "\xfe\xff";
  for (char c : testo) {
    r += le ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return r;
}

// The text with Windows line ends.
std::string con_cr(const std::string &testo) {
  std::string r;
  for (char c : testo) {
    r += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return r;
}

const std::string esempio_crlf = con_cr(esempio);

const caso casi[] = {
    {"esempio", esempio, schermate_esempio, 0},
    {"fine minuscola", "f\n", menu + fine, 0},
    {"fine maiuscola", "F\n", menu + fine, 0},
    {"ingresso vuoto", "", menu + fine, 0},
    {"righe vuote prima della scelta", "\n\n   \t\n  i\n0\nf\n",
     menu + quanti + risultato(0, 0, 0, 0, 0, 0) + menu + fine, 0},
    {"numero zero", "I\n0\nf\n",
     menu + quanti + risultato(0, 0, 0, 0, 0, 0) + menu + fine, 0},
    {"numero negativo", "i\n-3\nf\n",
     menu + quanti + risultato(0, 0, 0, 0, 0, 0) + menu + fine, 0},
    {"coppia di zeri", "i\n1\n0\n0\nf\n",
     menu + quanti + coppia1 + x + y + risultato(0, 0, 1, 0, 0, 1) + menu +
         fine,
     0},
    {"due valori su una riga", "i\n1\n1 2\nf\n",
     menu + quanti + coppia1 + x + y + risultato(1, 0, 0, 1, 0, 0) + menu +
         fine,
     0},
    {"virgola", "i\n1\n3,5\n4\nf\n",
     menu + quanti + coppia1 + x + y + non_numero + y +
         risultato(1, 0, 0, 1, 0, 0) + menu + fine,
     0},
    {"fine riga windows", "i\r\n2\r\n-1\r\n2\r\n0\r\n-3\r\nf\r\n",
     menu + quanti + coppia1 + x + y + coppia2 + x + y +
         risultato(0, 1, 1, 1, 1, 0) + menu + fine,
     0},
    {"numero non intero", "i\ndue\n1\n5 5\nf\n",
     menu + quanti + non_intero + invito_quanti + coppia1 + x + y +
         risultato(1, 0, 0, 1, 0, 0) + menu + fine,
     0},
    {"numero oltre 32 bit", "i\n2147483648 7\n1\n5 5\nf\n",
     menu + quanti + troppo_grande + invito_quanti + coppia1 + x + y +
         risultato(1, 0, 0, 1, 0, 0) + menu + fine,
     0},
    {"numero negativo oltre 32 bit", "i\n-2147483649\n1\n5 5\nf\n",
     menu + quanti + non_intero + invito_quanti + coppia1 + x + y +
         risultato(1, 0, 0, 1, 0, 0) + menu + fine,
     0},
    {"x non valida", "i\n1\nabc def\n-2\n-3\nf\n",
     menu + quanti + coppia1 + x + non_numero + x + y +
         risultato(0, 1, 0, 0, 1, 0) + menu + fine,
     0},
    {"y non valida, x resta", "i\n1\n-2\nzero\n1e\n0\nf\n",
     menu + quanti + coppia1 + x + y + non_numero + y + non_numero + y +
         risultato(0, 1, 0, 0, 0, 1) + menu + fine,
     0},
    {"oltre la precisione singola", "i\n2\n1e39 -1e39\n1e-50 -1e-50\nf\n",
     menu + quanti + coppia1 + x + y + coppia2 + x + y +
         risultato(1, 0, 1, 0, 1, 1) + menu + fine,
     0},
    {"forme dei numeri", "i\n3\n+.5 5.\n-.25e+1 007\n0x10\n9\nf\n",
     // 0x10 is 0 followed by "x10", which is no number for y
     menu + quanti + coppia1 + x + y + coppia2 + x + y + coppia3 + x + y +
         non_numero + y + risultato(1, 1, 1, 3, 0, 0) + menu + fine,
     0},
    {"carattere a 8 bit", "\xe8\nf\n", menu + non_consentito + menu + fine, 0},
    {"carattere utf-8", "\xc3\xa8\nf\n", menu + non_consentito + menu + fine,
     0},
    {"cifra e punteggiatura", "7\n?\nf\n",
     menu + non_consentito + menu + non_consentito + menu + fine, 0},
    {"x f su una riga", "x f\n", menu + non_consentito + menu + fine, 0},
    {"fine ingresso al numero", "i\n",
     menu + quanti + risultato(0, 0, 0, 0, 0, 0) + menu + fine, 0},
    {"fine ingresso dopo numero non valido", "i\nmolti",
     menu + quanti + non_intero + invito_quanti + risultato(0, 0, 0, 0, 0, 0) +
         menu + fine,
     0},
    {"fine ingresso tra le coppie", "i\n3\n1 -2\n5\n",
     menu + quanti + coppia1 + x + y + coppia2 + x + y +
         risultato(2, 0, 0, 0, 1, 0) + menu + fine,
     0},
    {"esempio utf-8 con bom", "\xef\xbb\xbf" + esempio, schermate_esempio, 0},
    {"esempio utf-16le", utf16(esempio_crlf, true), schermate_esempio, 0},
    {"esempio utf-16be", utf16(esempio, false), schermate_esempio, 0},
    {"utf-16 surrogato da solo",
     // D800 with no pair is a character that is no number
     utf16("i\n1\n", true) + std::string("\x00\xd8", 2) +
         utf16("\n-2 3\nf\n", true, true),
     menu + quanti + coppia1 + x + non_numero + x + y +
         risultato(0, 1, 0, 1, 0, 0) + menu + fine,
     0},
    {"utf-16 byte finale dispari", utf16("i\n1\n-2 3\n", false) + "A",
     menu + quanti + coppia1 + x + y + risultato(0, 1, 0, 1, 0, 0) + menu +
         non_consentito + menu + fine,
     0},
    {"inizio simile a un bom", "\xfe\nf\n", menu + non_consentito + menu + fine,
     0},
    {"seconda corsa riparte da zero", "i\n1\n1 1\ni\n1\n-1 -1\nf\n",
     menu + quanti + coppia1 + x + y + risultato(1, 0, 0, 1, 0, 0) + menu +
         quanti + coppia1 + x + y + risultato(0, 1, 0, 0, 1, 0) + menu + fine,
     0},
};

// Name a case by its name in failure messages.
void PrintTo(const caso &c, std::ostream *o) { *o << c.nome; }

class Programma : public ::testing::TestWithParam<caso> {};

TEST_P(Programma, SchermateEStato) {
  const caso &c = GetParam();
  esecuzione e = esegui({c.ingresso});
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, c.atteso);
  EXPECT_EQ(e.stato, c.stato);
  EXPECT_EQ(e.errori, "");
}

INSTANTIATE_TEST_SUITE_P(Casi, Programma, ::testing::ValuesIn(casi),
                         [](const ::testing::TestParamInfo<caso> &i) {
                           return nome_di_prova(i.param.nome);
                         });

// A huge count followed by end of input ends at once: the records' memory
// is not touched before their values come. 100000000 pairs are 800 MB of
// address space, which any 64-bit process can reserve; a 32-bit one (under
// wine, 2 GB in pieces) gets 20000000 pairs, 160 MB. The resident memory is
// the program's own only when it runs natively: an emulator's is its own.
TEST(Memoria, NumeroEnormeSenzaDati) {
  const std::string numero = trentadue_bit() ? "20000000" : "100000000";
  esecuzione e = esegui({"i\n" + numero + "\n"});
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, menu + quanti + coppia1 + x +
                          risultato(0, 0, 0, 0, 0, 0) + menu + fine);
  EXPECT_EQ(e.stato, 0);
#ifndef CONTASEGNI_SANITIZZATO // the sanitizers shadow every byte reserved
  if (nativo() && !emulato()) {
    EXPECT_LT(e.memoria_kib, 64 * 1024);
  }
#endif
}

// Storage that cannot be had gets a notice and a new count, not a crash:
// the native program under an address-space limit, and the 32-bit one,
// whose address space cannot hold 300000000 records, nor 600000000.
struct senza_memoria {
  const char *nome;
  bool (*applicabile)();
  const char *perche_no;
  std::string numero;
  rlim_t limite;
};

void PrintTo(const senza_memoria &c, std::ostream *o) { *o << c.nome; }

class SenzaMemoria : public ::testing::TestWithParam<senza_memoria> {};

TEST_P(SenzaMemoria, AvvisoENuovoNumero) {
  const senza_memoria &c = GetParam();
#ifdef CONTASEGNI_SANITIZZATO
  if (c.limite != RLIM_INFINITY) {
    GTEST_SKIP() << "the sanitizers reserve more address space than the "
                    "limit";
  }
#endif
  if (!c.applicabile()) {
    GTEST_SKIP() << c.perche_no;
  }
  richiesta r{"i\n" + c.numero + "\n1\n-4 4\nf\n"};
  r.limite_memoria = c.limite;
  esecuzione e = esegui(r);
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, menu + quanti + "\n\tmemoria insufficiente per " +
                          c.numero + " dati\n\n" + invito_quanti + coppia1 + x +
                          y + risultato(0, 1, 0, 1, 0, 0) + menu + fine);
  EXPECT_EQ(e.stato, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SenzaMemoria,
    ::testing::Values(
        senza_memoria{"limite", [] { return nativo() && !emulato(); },
                      "the address-space limit is for the native program, "
                      "not for an emulator, which takes more than it",
                      "100000000", 256u << 20},
        senza_memoria{"trentadue_bit", trentadue_bit,
                      "only a 32-bit program's address space is too small",
                      "300000000", RLIM_INFINITY},
        // 4.8 GB, whose size in bytes wraps past a 32-bit size_t to 505 MB,
        // which the 32-bit program could have
        senza_memoria{"trentadue_bit_oltre_4_gb", trentadue_bit,
                      "only a 32-bit program's sizes wrap at 4 GB", "600000000",
                      RLIM_INFINITY}),
    [](const ::testing::TestParamInfo<senza_memoria> &i) {
      return std::string(i.param.nome);
    });

// The pairs "1 -1" from da to a, as typed, and the screens that ask for
// them.
std::string coppie(int da, int a) {
  std::string s;
  for (int i = da; i <= a; ++i) {
    s += "1 -1\n";
  }
  return s;
}
std::string schermate_coppie(int da, int a) {
  std::string s;
  for (int i = da; i <= a; ++i) {
    s += "\n\n variabile strutturale numero " + std::to_string(i) + "\n\n" + x +
         y;
  }
  return s;
}

// What the test does to the program's pipes, one step at a time.
struct azione {
  enum { manda, aspetta, fermo, segnale } tipo;
  std::string testo; // bytes sent, or output waited for
};

struct caso_tubi {
  const char *nome;
  tubi come;
  std::vector<azione> azioni;
  std::string atteso; // the whole output, once the input is closed
};

void PrintTo(const caso_tubi &c, std::ostream *o) { *o << c.nome; }

std::vector<caso_tubi> casi_tubi() {
  return {
      // a read finds nothing yet: it waits, and is no error
      {"ingresso non bloccante a pezzi",
       {true, 0, ""},
       {{azione::manda, "i\n2\n1 -2\n"},
        {azione::aspetta, coppia2 + x},
        {azione::fermo, ""},
        {azione::manda, "3 4\nf\n"}},
       menu + quanti + coppia1 + x + y + coppia2 + x + y +
           risultato(2, 0, 0, 1, 1, 0) + menu + fine},
      // every write is bigger than the pipe: each goes out in pieces, in order
      {"uscita non bloccante in un tubo piccolo",
       {true, 4096, ""},
       {{azione::manda, "i\n3000\n" + coppie(1, 3000) + "f\n"}},
       menu + quanti + schermate_coppie(1, 3000) +
           risultato(3000, 0, 0, 0, 3000, 0) + menu + fine},
      // a signal in a write that blocks, then in a read that blocks
      {"segnali in scritture e letture",
       {false, 4096, SENZA_RIAVVIO},
       {{azione::manda, "i\n2000\n" + coppie(1, 1000)},
        {azione::fermo, ""},
        {azione::segnale, ""},
        {azione::fermo, ""},
        {azione::segnale, ""},
        {azione::fermo, ""},
        {azione::segnale, ""},
        {azione::aspetta, "numero 1001\n\n" + x},
        {azione::fermo, ""},
        {azione::segnale, ""},
        {azione::fermo, ""},
        {azione::manda, coppie(1001, 2000) + "f\n"}},
       menu + quanti + schermate_coppie(1, 2000) +
           risultato(2000, 0, 0, 0, 2000, 0) + menu + fine},
      // a byte-order mark alone in the first read is no end of input
      {"marca utf-8 da sola nella prima lettura",
       {false, 0, ""},
       {{azione::manda, "\xef\xbb\xbf"},
        {azione::aspetta, menu},
        {azione::fermo, ""},
        {azione::manda, "i\n1\n-2 3\nf\n"}},
       menu + quanti + coppia1 + x + y + risultato(0, 1, 0, 1, 0, 0) + menu +
           fine},
      // a UTF-16 mark alone in the first read: the encoding is known, and
      // the characters come in the reads after it
      {"marca utf-16 da sola nella prima lettura",
       {false, 0, ""},
       {{azione::manda, "\xff\xfe"},
        {azione::aspetta, menu},
        {azione::fermo, ""},
        {azione::manda, utf16("i\n1\n-2 3\nf\n", true, true)}},
       menu + quanti + coppia1 + x + y + risultato(0, 1, 0, 1, 0, 0) + menu +
           fine},
      // a choice is made as soon as its character is whole: the pipe stays
      // open with nothing after it, and the screen that it chose comes at once.
      {"scelta senza seguito",
       {false, 0, ""},
       {{azione::manda, "f"}, {azione::aspetta, menu + fine}},
       menu + fine},
      {"lettera accentata senza seguito",
       {false, 0, ""},
       {{azione::manda, "\xc3\xa8"},
        {azione::aspetta, menu + non_consentito + menu},
        {azione::manda, "f\n"}},
       menu + non_consentito + menu + fine},
  };
}

class Tubi : public ::testing::TestWithParam<caso_tubi> {};

// Input and output through pipes that are non-blocking, small, fed in
// pieces or interrupted by signals give the same screens as a file.
TEST_P(Tubi, StesseSchermate) {
  const caso_tubi &c = GetParam();
  if (!nativo() && (c.come.non_bloccanti || !c.come.precarica.empty())) {
    GTEST_SKIP() << "non-blocking pipes and signals are the POSIX program's";
  }
#ifdef CONTASEGNI_SANITIZZATO
  if (!c.come.precarica.empty()) {
    GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
  }
#endif
  condotto p(c.come);
  for (std::size_t i = 0; i < c.azioni.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const azione &a = c.azioni[i];
    switch (a.tipo) {
    case azione::manda:
      p.manda(a.testo);
      break;
    case azione::aspetta:
      ASSERT_TRUE(p.aspetta(a.testo));
      break;
    case azione::fermo:
      ASSERT_TRUE(p.aspetta_fermo());
      break;
    case azione::segnale:
      kill(p.processo(), SIGUSR1);
      break;
    }
  }
  p.chiudi_ingresso();
  int stato = p.fine();
  ASSERT_NE(stato, -1) << "the program did not end within 30 s";
  EXPECT_EQ(p.errori(), "");
  EXPECT_EQ(stato, 0);
  EXPECT_TRUE(p.uscita() == c.atteso)
      << "the output differs at byte "
      << std::mismatch(p.uscita().begin(), p.uscita().end(), c.atteso.begin(),
                       c.atteso.end())
                 .first -
             p.uscita().begin()
      << " of " << c.atteso.size() << " (" << p.uscita().size() << " came)";
}

INSTANTIATE_TEST_SUITE_P(Casi, Tubi, ::testing::ValuesIn(casi_tubi()),
                         [](const ::testing::TestParamInfo<caso_tubi> &i) {
                           return nome_di_prova(i.param.nome);
                         });

// A failed read or write is reported and never ends with status 0; a
// failed read first writes out what was queued.
TEST(Sistema, ErroriRiportati) {
  struct {
    provenienza da;
    destinazione a;
    const char *messaggio;
    const char *motivo;
  } casi[] = {{provenienza::file, destinazione::piena,
               "contasegni: errore di scrittura: ", "No space left on device"},
              {provenienza::file, destinazione::chiusa,
               "contasegni: errore di scrittura: ", "Bad file descriptor"},
              {provenienza::cartella, destinazione::catturata,
               "contasegni: errore di lettura: ", "Is a directory"},
              {provenienza::chiusa, destinazione::catturata,
               "contasegni: errore di lettura: ", "Bad file descriptor"}};
  for (auto c : casi) {
    SCOPED_TRACE(std::string(c.messaggio) + c.motivo);
    richiesta r{"i\n3\n1 2\n3 4\n5 6\nf\n"};
    r.da = c.da;
    r.uscita = c.a;
    esecuzione e = esegui(r);
    ASSERT_TRUE(terminato(e));
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.errori.rfind(c.messaggio, 0), 0u) << e.errori;
    if (nativo()) {
      EXPECT_EQ(e.errori, std::string(c.messaggio) + c.motivo + "\n");
      if (c.a == destinazione::catturata) {
        EXPECT_EQ(e.uscita, menu);
      }
    }
  }
}

// The command-line options, read as GNU programs read them: help and the
// version on the standard output, anything else a message on the standard
// error and status 2; never a screen, never a read. Each platform's help
// speaks of its own shells.
// What the help must hold: how to use the program, its options, how the
// input ends at the keyboard and what a pair cut short counts, examples of
// the data from a file in the platform's shells, where to report a
// problem; in lines that fit a terminal of 80 columns.
const std::vector<std::string> aiuto_ovunque = {
    "--help", "--version",           "-h",          "-V",
    "FILE",   "contasegni dati.txt", "x e' contata"};
const std::vector<std::string> aiuto_posix = {"Ctrl-D", "| contasegni",
                                              "FILE \"-\"", "README"};
const std::vector<std::string> aiuto_windows = {
    "Ctrl-Z e poi Invio", "/?",         "(cmd)", "(PowerShell)",
    "contasegni.exe",     "LEGGIMI.txt"};

::testing::AssertionResult e_l_aiuto(const std::string &testo) {
  const std::string uso = "Uso: contasegni [OPZIONE] [FILE]\n";
  if (testo.rfind(uso, 0) != 0) {
    return ::testing::AssertionFailure() << "no usage line first:\n" << testo;
  }
  std::vector<std::string> pezzi = aiuto_ovunque;
  const auto &propri = nativo() ? aiuto_posix : aiuto_windows;
  pezzi.insert(pezzi.end(), propri.begin(), propri.end());
  for (const std::string &pezzo : pezzi) {
    if (testo.find(pezzo) == std::string::npos) {
      return ::testing::AssertionFailure() << "no '" << pezzo << "' in:\n"
                                           << testo;
    }
  }
  std::istringstream righe(testo);
  std::size_t colonna_etichette = std::string::npos;
  for (std::string riga; std::getline(righe, riga);) {
    if (riga.size() > 79) {
      return ::testing::AssertionFailure()
             << "a line of " << riga.size() << " columns: " << riga;
    }
    std::size_t etichetta = riga.find(" (");
    if (riga.rfind("  ", 0) == 0 && etichetta != std::string::npos) {
      etichetta = riga.find_first_not_of(' ', etichetta);
      if (colonna_etichette == std::string::npos) {
        colonna_etichette = etichetta;
      } else if (etichetta != colonna_etichette) {
        return ::testing::AssertionFailure()
               << "an example's label out of its column: " << riga;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The version names the licence's file as each platform's package holds
// it: LICENSE installed, LICENSE.txt in the zip for Windows.
std::string versione_per(const std::string &licenza) {
  return "contasegni " CONTASEGNI_VERSIONE "\n"
         "Copyright (c) 2026 gli autori di contasegni.\n"
         "Licenza MIT (vedi il file " +
         licenza + "): software libero, senza alcuna garanzia.\n";
}

// The two lines of a refused word.
std::string rifiutata(const std::string &motivo, const std::string &parola) {
  return "contasegni: " + motivo + ": '" + parola +
         "'\nProva 'contasegni --help' per maggiori informazioni.\n";
}
std::string non_valida(const std::string &parola) {
  return rifiutata("opzione non valida", parola);
}
std::string in_piu(const std::string &parola) {
  return rifiutata("operando in piu'", parola);
}
// The line of a file of data that is not there.
std::string non_aperto(const std::string &nome) {
  return "contasegni: impossibile aprire '" + nome +
         "': " + std::strerror(ENOENT) + "\n";
}

enum class dove { ovunque, solo_windows, non_windows };

// What comes instead of help: the program runs on its input as usual.
const std::string esecuzione_normale =
    menu + quanti + coppia1 + x + y + risultato(1, 0, 0, 1, 0, 0) + menu + fine;
// Stand for the help and the version of the platform under test.
const std::string aiuto = "<aiuto>";
const std::string versione = "<versione>";

struct caso_opzioni {
  const char *nome;
  std::vector<std::string> argomenti;
  std::string uscita;
  std::string errori;
  int stato;
  dove piattaforma;
};

TEST(Opzioni, UscitaErroriEStato) {
  const caso_opzioni casi[] = {
      {"--help", {"--help"}, aiuto, "", 0, dove::ovunque},
      {"-h", {"-h"}, aiuto, "", 0, dove::ovunque},
      {"--version", {"--version"}, versione, "", 0, dove::ovunque},
      {"-V", {"-V"}, versione, "", 0, dove::ovunque},
      // read from left to right: the first that ends the program wins
      {"version e help", {"-V", "-h"}, versione, "", 0, dove::ovunque},
      {"lettere unite", {"-hV"}, aiuto, "", 0, dove::ovunque},
      {"lettere unite, versione prima",
       {"-Vh"},
       versione,
       "",
       0,
       dove::ovunque},
      {"aiuto prima di una lettera ignota",
       {"-hx"},
       aiuto,
       "",
       0,
       dove::ovunque},
      {"lettera ignota prima dell'aiuto",
       {"-xh"},
       "",
       non_valida("-x"),
       2,
       dove::ovunque},
      // an unambiguous prefix is the option
      {"--he", {"--he"}, aiuto, "", 0, dove::ovunque},
      {"--h", {"--h"}, aiuto, "", 0, dove::ovunque},
      {"--vers", {"--vers"}, versione, "", 0, dove::ovunque},
      {"nome piu' lungo",
       {"--helpx"},
       "",
       non_valida("--helpx"),
       2,
       dove::ovunque},
      {"con un valore",
       {"--help=si"},
       "",
       non_valida("--help=si"),
       2,
       dove::ovunque},
      {"opzione ignota",
       {"--bogus"},
       "",
       non_valida("--bogus"),
       2,
       dove::ovunque},
      {"opzione corta ignota", {"-x"}, "", non_valida("-x"), 2, dove::ovunque},
      // words that are no option wait until all options are read
      {"aiuto e parola", {"--help", "altro"}, aiuto, "", 0, dove::ovunque},
      {"parola e aiuto", {"altro", "--help"}, aiuto, "", 0, dove::ovunque},
      {"parola e opzione ignota",
       {"altro", "--bogus"},
       "",
       non_valida("--bogus"),
       2,
       dove::ovunque},
      // one word is the file of the data, "-" the standard input
      {"file che non c'e'",
       {"dati.txt"},
       "",
       non_aperto("dati.txt"),
       1,
       dove::ovunque},
      {"due parole", {"uno", "due"}, "", in_piu("due"), 2, dove::ovunque},
      {"tre parole",
       {"uno", "due", "tre"},
       "",
       in_piu("due"),
       2,
       dove::ovunque},
      {"file e trattino", {"uno", "-"}, "", in_piu("-"), 2, dove::ovunque},
      {"trattino da solo", {"-"}, esecuzione_normale, "", 0, dove::ovunque},
      {"parola vuota", {""}, "", non_aperto(""), 1, dove::ovunque},
      // "--" ends the options
      {"solo --", {"--"}, esecuzione_normale, "", 0, dove::ovunque},
      {"-- e aiuto",
       {"--", "--help"},
       "",
       non_aperto("--help"),
       1,
       dove::ovunque},
      {"aiuto e --", {"--help", "--"}, aiuto, "", 0, dove::ovunque},
      {"/? su windows", {"/?"}, aiuto, "", 0, dove::solo_windows},
      {"/? altrove", {"/?"}, "", non_aperto("/?"), 1, dove::non_windows},
  };
  for (const caso_opzioni &c : casi) {
    if ((c.piattaforma == dove::solo_windows && nativo()) ||
        (c.piattaforma == dove::non_windows && !nativo())) {
      continue;
    }
    SCOPED_TRACE(c.nome);
    richiesta r{"i\n1\n1 1\nf\n"};
    r.argomenti = c.argomenti;
    esecuzione e = esegui(r);
    ASSERT_TRUE(terminato(e));
    if (c.uscita == aiuto) {
      EXPECT_TRUE(e_l_aiuto(e.uscita));
    } else {
      EXPECT_EQ(e.uscita,
                c.uscita == versione
                    ? versione_per(nativo() ? "LICENSE" : "LICENSE.txt")
                    : c.uscita);
    }
    EXPECT_EQ(e.errori, c.errori);
    EXPECT_EQ(e.stato, c.stato);
  }
}

// A file of data named on the command line is read as the standard input
// would be, whatever characters its name holds.
TEST(File, DatiDaUnFile) {
  char modello[] = "/tmp/contasegni-cartellaXXXXXX";
  ASSERT_NE(mkdtemp(modello), nullptr);
  const std::string cartella = modello;
  const std::string nome =
      cartella +
      "/i miei dati di Nicol\xc3\xb2 \xe4\xb8\xad \xf0\x9f\x98\x80.txt";
  {
    std::ofstream f(nome, std::ios::binary);
    f << "i\n1\n1 1\nf\n";
  }
  richiesta r{""};
  r.argomenti = {nome};
  r.lingua = "C.UTF-8"; // as the user's shell passes the name
  esecuzione e = esegui(r);
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, esecuzione_normale);
  EXPECT_EQ(e.errori, "");
  EXPECT_EQ(e.stato, 0);
  std::remove(nome.c_str());
  rmdir(cartella.c_str());
}

// The standard input closed at the start: a file of data takes its place;
// a folder is no file of data, and nothing is shown.
TEST(File, SenzaIngressoOCartella) {
  char modello[] = "/tmp/contasegni-cartellaXXXXXX";
  ASSERT_NE(mkdtemp(modello), nullptr);
  const std::string cartella = modello;
  const std::string nome = cartella + "/dati.txt";
  {
    std::ofstream f(nome, std::ios::binary);
    f << "i\n1\n1 1\nf\n";
  }
  richiesta r{""};
  r.argomenti = {nome};
  r.da = provenienza::chiusa;
  esecuzione e = esegui(r);
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, esecuzione_normale);
  EXPECT_EQ(e.errori, "");
  EXPECT_EQ(e.stato, 0);

  r.da = provenienza::file;
  r.argomenti = {cartella};
  e = esegui(r);
  ASSERT_TRUE(terminato(e));
  EXPECT_EQ(e.uscita, "");
  EXPECT_EQ(e.stato, 1);
  const std::string inizio =
      "contasegni: impossibile aprire '" + cartella + "': ";
  EXPECT_EQ(e.errori.rfind(inizio, 0), 0u) << e.errori;
  if (nativo()) {
    EXPECT_EQ(e.errori, inizio + std::strerror(EISDIR) + "\n");
  }
  std::remove(nome.c_str());
  rmdir(cartella.c_str());
}

// Help and the version that cannot be written are a failure, as any lost
// write.
TEST(Opzioni, ScritturaFallita) {
  for (const char *opzione : {"--help", "--version"}) {
    SCOPED_TRACE(opzione);
    richiesta r;
    r.argomenti = {opzione};
    r.uscita = destinazione::piena;
    esecuzione e = esegui(r);
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.errori.rfind("contasegni: errore di scrittura: ", 0), 0u)
        << e.errori;
  }
}

// The system's reasons come in the user's language; nothing else changes
// with it: the same input gives the same screens.
TEST(Lingua, MotiviNellaLinguaDellUtente) {
  constexpr const char *italiano = "it_IT.UTF-8";
  locale_t it = newlocale(LC_ALL_MASK, italiano, nullptr);
  if (it == nullptr || !nativo()) {
    GTEST_SKIP() << (nativo() ? "the it_IT.UTF-8 locale is not installed"
                              : "Windows gives its reasons in its own way");
  }
  const std::string pieno = strerror_l(ENOSPC, it);
  const std::string cartella = strerror_l(EISDIR, it);
  freelocale(it);
  ASSERT_NE(pieno, std::strerror(ENOSPC)) << "no Italian messages installed";

  richiesta r{esempio};
  r.lingua = italiano;
  esecuzione e = esegui(r);
  EXPECT_EQ(e.uscita, schermate_esempio);
  EXPECT_EQ(e.stato, 0);

  r.uscita = destinazione::piena;
  e = esegui(r);
  EXPECT_EQ(e.errori, "contasegni: errore di scrittura: " + pieno + "\n");

  richiesta d;
  d.da = provenienza::cartella;
  d.lingua = italiano;
  e = esegui(d);
  EXPECT_EQ(e.errori, "contasegni: errore di lettura: " + cartella + "\n");

  // a language that is not installed: the reasons as the C library has them
  d.lingua = "zz_ZZ.UTF-8";
  e = esegui(d);
  EXPECT_EQ(e.errori, std::string("contasegni: errore di lettura: ") +
                          std::strerror(EISDIR) + "\n");
}

// How a run ends under a stand-in for wine, which counts its starts.
struct caso_lancio {
  const char *nome;
  const char *comportamento; // shell commands run before the program
  int avvii;                 // how many starts the harness makes
  int stato;
  bool schermate; // the program's screens came
};

// The harness runs again, once, only a run that wine's server ended in
// silence: a program that ends the same way every time, or says why it
// failed, is reported as it ended.
TEST(Esecuzione, SilenzioDiWineRipetutoUnaVolta) {
  if (!nativo()) {
    GTEST_SKIP() << "checks the harness with a stand-in for wine around the "
                    "native program, once, in the native set";
  }
  const caso_lancio casi[] = {
      {"silenzio la prima volta", "[ \"$avvii\" -gt 1 ] || exit 1", 2, 0, true},
      {"silenzio ogni volta", "exit 1", 2, 1, false},
      {"stato 1 con un motivo", "echo motivo >&2; exit 1", 1, 1, false},
      {"stato 2 in silenzio", "exit 2", 1, 2, false},
      {"programma che va", ":", 1, 0, true},
  };
  const std::string programma_nativo = programma();
  for (const caso_lancio &c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string conta = file_temporaneo("");
    const std::string lancio = file_temporaneo(
        "#!/bin/sh\necho >> '" + conta + "'\navvii=$(wc -l < '" + conta +
        "')\n" + c.comportamento + "\nexec '" + programma_nativo +
        "' \"$@\"\n");
    ASSERT_EQ(chmod(lancio.c_str(), 0700), 0);
    setenv("CONTASEGNI_WINE", lancio.c_str(), 1);
    esecuzione e = esegui(richiesta{esempio});
    unsetenv("CONTASEGNI_WINE");
    EXPECT_EQ(leggi_file(conta).size(), static_cast<std::size_t>(c.avvii));
    EXPECT_EQ(e.stato, c.stato);
    EXPECT_EQ(e.uscita == schermate_esempio, c.schermate) << e.uscita;
    std::remove(conta.c_str());
    std::remove(lancio.c_str());
  }
}

} // namespace
