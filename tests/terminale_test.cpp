// The program at a keyboard: screens clear, waits take one key without
// Enter and without echo, and the terminal is always put back as it was.

#include "esegui.h"
#include "schermate.h"
#include "terminale.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The clear: the cursor to the top left, then the window blanked; the
// scrollback (ESC [ 3 J) is never touched.
const std::string cancella = "\x1b[H\x1b[2J";
const std::string cancella_cronologia = "\x1b[3J";
// The question of where the cursor is, which a terminal answers as keys.
const std::string chiedi_cursore = "\x1b[6n";

// A text as a terminal shows it: each line feed becomes CR LF.
std::string tty(const std::string &testo) {
  std::string r;
  for (char c : testo) {
    r += c == '\n' ? "\r\n" : std::string(1, c);
  }
  return r;
}

const std::string inizio = cancella + tty(menu);
const std::string attesa_risultato =
    "\tpremi invio per tornare al menu' principale....";

// Press a key once the program is waiting for one.
void premi(terminale &t, const std::string &tasto = "k") {
  ASSERT_TRUE(t.aspetta_modi(true)) << "no key wait";
  t.digita(tasto);
}

// From the start to the pause of the invalid-choice screen.
void alla_pausa(terminale &t) {
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("?\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
}

// From the start to the result screen's wait, with no pairs.
void fino_al_risultato(terminale &t) {
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  t.digita("0\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
}

// From the menu to the end of the program.
void finisci(terminale &t) {
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta(cancella + tty(fine.substr(0, fine.size() - 1))));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

// From the menu to the end, whatever the clear looks like.
void finisci_senza_controllo(terminale &t) {
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

// A key ends the wait, the menu comes back, and the program ends from it.
void al_menu_e_fine(terminale &t) {
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_NO_FATAL_FAILURE(finisci(t));
}

TEST(Terminale, OgniSchermataIniziaPulita) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("z\n");
  ASSERT_TRUE(
      t.aspetta("z\r\n" + cancella +
                tty(non_consentito.substr(0, non_consentito.size() - 1))));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta("\r\n" + inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(cancella + tty(quanti)));
  t.digita("1\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1 + x)));
  t.digita("2 -3\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta("\r\n" + cancella + "\r\n\r\n\tRisultato : "));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// A pause returns after one key, with no Enter, and does not echo it.
TEST(Terminale, PausaUnTastoSenzaInvioNeEco) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  t.segna();
  ASSERT_NO_FATAL_FAILURE(premi(t, "q"));
  ASSERT_TRUE(t.aspetta("\r\n" + inizio));
  t.segna();
  ASSERT_TRUE(t.aspetta_fermo()); // at the menu's read, all shown
  EXPECT_EQ(t.schermo(), "");
  EXPECT_TRUE(t.aspetta_modi(true)); // the program's own, at a read too
  ASSERT_NO_FATAL_FAILURE(finisci(t));
}

// Whatever bytes a key sends, it is one key: none of them reach the menu.
TEST(Terminale, UnTastoQualunqueAlRisultato) {
  const struct {
    const char *nome;
    const char *byte;
  } tasti[] = {
      {"freccia su", "\x1b[A"},
      {"ctrl home", "\x1b[1;5H"},
      {"F5", "\x1b[15~"},
      {"F1", "\x1bOP"},
      {"F1 console linux", "\x1b[[A"},
      {"e accentata", "\xc3\xa8"},
      {"euro", "\xe2\x82\xac"},
      {"Esc da solo", "\x1b"},
      {"alt x", "\x1bx"},
      {"ctrl-s", "\x13"},
      {"ctrl-q", "\x11"},
  };
  for (const auto &k : tasti) {
    SCOPED_TRACE(k.nome);
    terminale t;
    ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
    ASSERT_TRUE(t.aspetta_modi(true));
    t.digita(k.byte);
    ASSERT_TRUE(t.aspetta(inizio, 2s)) << "the key did not end the wait";
    ASSERT_NO_FATAL_FAILURE(finisci(t));
    EXPECT_EQ(t.tutto().find("non e' consentito"), std::string::npos);
  }
}

// Data pasted at the menu belongs to the reads, not to the waits: each
// wait ends on a key pressed after it began, and the pasted f is the
// menu's choice once the result has been seen.
TEST(Terminale, DatiIncollati) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n3\n1 2\n3 4\n-5 6\nf\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_TRUE(t.aspetta_fermo());
  ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the pause did not wait";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  ASSERT_TRUE(t.aspetta_fermo());
  ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the result did not wait";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta(cancella + tty(fino_al_tasto(fine))));
  ASSERT_TRUE(t.aspetta_fermo());
  ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the end screen did not wait";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
  EXPECT_NE(
      t.tutto().find(tty(risultato(2, 1, 0, 3, 0, 0).substr(pausa.size() + 2))),
      std::string::npos);
}

// A UTF-8 letter at the menu is one choice: one invalid-choice screen.
TEST(Terminale, AccentoAlMenuUnaSolaSchermata) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("\xc3\xa8\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
  const std::string &visto = t.tutto();
  std::size_t prima = visto.find("non e' consentito");
  ASSERT_NE(prima, std::string::npos);
  EXPECT_EQ(visto.find("non e' consentito", prima + 1), std::string::npos);
}

// Only the first character of a line is the choice; the rest stays for the
// next menu, which takes it with no new line typed.
TEST(Terminale, XeFsuUnaRiga) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("x f\n");
  ASSERT_TRUE(t.aspetta("non e' consentito!!!"));
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta(cancella + "\r\n\r\n\t\tFine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

// Enter alone at the menu only moves to a new line. The terminal may pass
// its echo on after the program is back at rest: the echo is waited for,
// and nothing else may come before it.
TEST(Terminale, InvioDaSoloNonRidisegna) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  for (const std::string eco : {"\r\n", "  \r\n"}) {
    SCOPED_TRACE(visibile(eco));
    t.segna();
    const std::size_t da = t.tutto().size();
    ASSERT_TRUE(t.digita_e_aspetta(eco.substr(0, eco.size() - 2) + "\n"));
    ASSERT_TRUE(t.aspetta(eco));
    EXPECT_EQ(t.tutto().substr(da), eco);
  }
  ASSERT_NO_FATAL_FAILURE(finisci(t));
}

TEST(Terminale, EsempioAllaTastiera) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  t.digita("4\n");
  for (std::size_t i = 0; i < std::size(valori_esempio); ++i) {
    ASSERT_TRUE(t.aspetta(i % 2 == 0 ? x : y));
    t.digita(valori_esempio[i] + "\n");
  }
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(
      t.aspetta(tty(risultato(2, 0, 2, 2, 1, 1).substr(2 + pausa.size()))));
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// A signal during a wait ends the program by that signal, with the
// terminal's modes put back first: at a key wait, and at a read with part
// of a line typed.
TEST(Terminale, SegnaliInAttesaRimettonoIModi) {
  const struct {
    const char *nome;
    int segnale;
    const char *tasto; // typed, or sent with kill when null
  } segnali[] = {{"ctrl-c", SIGINT, "\x03"},    {"ctrl-\\", SIGQUIT, "\x1c"},
                 {"SIGTERM", SIGTERM, nullptr}, {"SIGHUP", SIGHUP, nullptr},
                 {"SIGPIPE", SIGPIPE, nullptr}, {"SIGUSR1", SIGUSR1, nullptr},
                 {"SIGALRM", SIGALRM, nullptr}, {"SIGXCPU", SIGXCPU, nullptr}};
  enum luogo { pausa, risultato, lettura };
  const char *nomi[] = {" at a pause", " at the result", " at a read"};
  for (luogo dove : {pausa, risultato, lettura}) {
    for (const auto &s : segnali) {
      SCOPED_TRACE(std::string(s.nome) + nomi[dove]);
      terminale t;
      if (dove == risultato) {
        ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
      } else if (dove == pausa) {
        ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
      }
      if (dove == lettura) {
        ASSERT_TRUE(t.aspetta(inizio));
        t.digita("i\n");
        ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
        t.digita("12");
        ASSERT_TRUE(t.aspetta("12"));
        ASSERT_TRUE(t.aspetta_fermo());
      } else {
        ASSERT_TRUE(t.aspetta_modi(true));
      }
      if (s.tasto != nullptr) {
        t.digita(s.tasto);
      } else {
        kill(t.processo(), s.segnale);
      }
      EXPECT_EQ(t.fine(), 128 + s.segnale);
      EXPECT_TRUE(t.modi_dell_utente());
    }
  }
}

// Ctrl-Z typed at a wait: the process stops with the user's modes back;
// then it is continued, and shows the wait's prompt again at the start of
// the line.
void sospendi_e_riprendi(terminale &t, const std::string &invito) {
  ASSERT_TRUE(t.aspetta_modi(true));
  t.digita("\x1a");
  ASSERT_TRUE(t.aspetta_modi(false));
  ASSERT_TRUE(t.aspetta_stato('T'));
  EXPECT_TRUE(t.modi_dell_utente());
  kill(t.processo(), SIGCONT);
  ASSERT_TRUE(t.aspetta("\r" + invito)) << "the prompt was not shown again";
}

// Ctrl-Z at a wait, twice: the modes go back while stopped, the wait's
// modes come again after SIGCONT, with its prompt, and the wait goes on.
TEST(Terminale, CtrlZEPoiRiprende) {
  for (bool al_risultato : {false, true}) {
    SCOPED_TRACE(al_risultato ? "at the result" : "at a pause");
    terminale t;
    if (al_risultato) {
      ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
    } else {
      ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
    }
    const std::string invito = al_risultato ? attesa_risultato : invito_pausa;
    ASSERT_NO_FATAL_FAILURE(sospendi_e_riprendi(t, invito));
    ASSERT_NO_FATAL_FAILURE(sospendi_e_riprendi(t, invito));
    ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
  }
}

// Ctrl-Z again just as the prompt is being shown again after a stop: the
// program stops there, and the prompt is shown once more when it is
// continued.
TEST(Terminale, CtrlZMentreRimostraLInvito) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  avvio a;
  a.precarica = SOSPENDI_AL_RIDISEGNO;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  t.digita("\x1a");
  ASSERT_TRUE(t.aspetta_stato('T'));
  kill(t.processo(), SIGCONT);
  ASSERT_TRUE(t.aspetta_stato('T')) << "the second stop did not come";
  EXPECT_TRUE(t.modi_dell_utente());
  kill(t.processo(), SIGCONT);
  ASSERT_TRUE(t.aspetta("\r" + invito_pausa))
      << "the prompt was not shown again after the second stop";
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// Started by its terminal emulator, as a desktop launcher does, the program
// leads its session and has no job control: Ctrl-Z at a wait, once or
// twice, changes nothing that shows, and the next key ends the wait
// without echo.
TEST(Terminale, CtrlZSenzaControlloDeiLavori) {
  avvio a;
  a.capo_di_sessione = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  t.digita("1\n");
  ASSERT_TRUE(t.aspetta(x));
  t.digita("1 2\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_TRUE(t.aspetta_modi(true));
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE("Ctrl-Z number " + std::to_string(volta));
    ASSERT_TRUE(t.digita_e_aspetta("\x1a"));
    EXPECT_NE(t.stato_processo(), 'T');
    ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the wait lost its modes";
  }
  t.digita("x");
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  EXPECT_EQ(t.tutto().find("x\r\n"), std::string::npos) << "x was echoed";
  ASSERT_TRUE(t.aspetta_fermo());
  ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the result did not wait";
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// Ctrl-Z just as the program, ending, puts the user's modes back, or
// gives Ctrl-Z its default action: it stops in the user's modes, not in
// its own, and once continued it ends in them.
TEST(Terminale, CtrlZAllaFine) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  for (const char *spessore :
       {SOSPENDI_AL_RIPRISTINO, SOSPENDI_AL_SEGNALE_NORMALE}) {
    SCOPED_TRACE(spessore);
    avvio a;
    a.precarica = spessore;
    terminale t(a);
    ASSERT_TRUE(t.aspetta(inizio));
    t.digita("f\n");
    ASSERT_TRUE(t.aspetta("Fine del programma"));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta_stato('T'));
    EXPECT_TRUE(t.modi_dell_utente()) << "stopped in its own modes";
    kill(t.processo(), SIGCONT);
    EXPECT_EQ(t.fine(), 0);
    EXPECT_TRUE(t.modi_dell_utente());
  }
}

// At the shell's prompt, start the program and find its process.
void lancia_dall_interprete(terminale &t) {
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita(programma() + "\n");
  ASSERT_TRUE(t.trova_programma());
}

// From the menu to the end, at a shell, which then has the status 0.
void finisci_all_interprete(terminale &t) {
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita("echo stato=$?\n");
  EXPECT_TRUE(t.aspetta("stato=0\r\n"));
}

// The cases at an interactive shell, which need the shell installed.
class AllInterprete : public ::testing::Test {
protected:
  void SetUp() override {
    if (access(interprete_di_prova(), X_OK) != 0) {
      GTEST_SKIP() << interprete_di_prova() << " is not installed";
    }
  }
};

// Ctrl-Z at a wait, then bg, then fg, at an interactive shell: a job in
// the background never changes the terminal's modes, so the shell keeps
// its echo; brought back, the wait has its own modes again and one key
// ends it, once.
TEST_F(AllInterprete, CtrlZBgEFg) {
  for (bool al_risultato : {false, true}) {
    SCOPED_TRACE(al_risultato ? "at the result" : "at a pause");
    avvio a;
    a.interprete = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    if (al_risultato) {
      ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
    } else {
      ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
    }
    ASSERT_TRUE(t.aspetta_modi(true));
    t.digita("\x1a");
    ASSERT_TRUE(t.aspetta_stato('T'));
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    t.digita("bg\n");
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    // continued, and back in its wait: sleeping, no longer stopped
    ASSERT_TRUE(t.aspetta_stato('S'));
    EXPECT_TRUE(t.modi_dell_utente()) << "the shell lost its modes";
    EXPECT_EQ(t.schermo().find(
                  "\r" + (al_risultato ? attesa_risultato : invito_pausa)),
              std::string::npos)
        << "the prompt was shown again from the background";
    t.digita("echo scritto-dall-utente\n");
    ASSERT_TRUE(t.aspetta("echo scritto-dall-utente\r\n"));
    ASSERT_TRUE(t.aspetta("scritto-dall-utente\r\n"));
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    t.digita("fg\n");
    ASSERT_TRUE(t.aspetta_modi(true)) << "fg did not bring the wait back";
    ASSERT_TRUE(
        t.aspetta("\r" + (al_risultato ? attesa_risultato : invito_pausa)))
        << "the prompt was not shown again";
    t.digita("k");
    ASSERT_TRUE(t.aspetta(inizio));
    ASSERT_NO_FATAL_FAILURE(finisci_all_interprete(t));
    // the key ended the wait and was no menu choice
    const std::string &visto = t.tutto();
    std::size_t consentito = visto.find("non e' consentito");
    EXPECT_EQ(consentito == std::string::npos, al_risultato);
    if (consentito != std::string::npos) {
      EXPECT_EQ(visto.find("non e' consentito", consentito + 1),
                std::string::npos);
    }
  }
}

// Ctrl-Z and fg at an interactive shell, twice at one wait: each time the
// shell has its echo while the program is stopped, and after fg the wait
// shows its prompt again on a line of its own, in its own modes.
TEST_F(AllInterprete, CtrlZEFgDueVolte) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE("Ctrl-Z number " + std::to_string(volta));
    ASSERT_TRUE(t.aspetta_modi(true));
    t.digita("\x1a");
    ASSERT_TRUE(t.aspetta_stato('T'));
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    EXPECT_TRUE(t.modi_dell_utente()) << "the shell lost its modes";
    t.digita("fg\n");
    ASSERT_TRUE(t.aspetta(programma() + "\r\n\r" + invito_pausa));
    videata v = t.mostra();
    EXPECT_EQ(v.righe[v.riga], "Premere un tasto per continuare . . .") << v;
  }
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_NO_FATAL_FAILURE(finisci_all_interprete(t));
}

// A signal ignored from the start, as nohup ignores it, stays ignored
// during a wait and after it.
TEST(Terminale, SegnaleIgnoratoRestaIgnorato) {
  avvio a;
  a.ignorati = {SIGINT};
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  t.digita("\x03");
  t.digita("k");
  ASSERT_TRUE(t.aspetta("\r\n" + inizio)) << "Ctrl-C ended the wait";
  t.digita("\x03");
  ASSERT_NO_FATAL_FAILURE(finisci(t));
}

// A signal that comes while a handler runs waits until it is done: a Ctrl-Z
// that comes as SIGTERM's handler puts the modes back cannot take the
// wait's modes again before the program ends.
TEST(Terminale, SegnaleDuranteUnGestore) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  avvio a;
  a.precarica = SOSPENDI_AL_RIPRISTINO;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  kill(t.processo(), SIGTERM);
  int stato = -1;
  aspetta_che([&] { return (stato = t.fine(0ms)) != -1; }, 10s,
              [&] {
                if (t.stato_processo() == 'T') { // stopped inside the handler
                  kill(t.processo(), SIGCONT);
                }
                un_momento();
              });
  EXPECT_EQ(stato, 128 + SIGTERM);
  EXPECT_TRUE(t.modi_dell_utente());
}

// A wait takes no CPU: over one second of waiting (a span measured, not
// a wait for the program) it uses at most two clock ticks.
TEST(Terminale, AttesaSenzaConsumo) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  long prima = t.tempo_cpu();
  std::this_thread::sleep_for(1s);
  EXPECT_LE(t.tempo_cpu() - prima, 2) << "clock ticks in one second of waiting";
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// Output to a file holds no escape sequences, and the waits still wait at
// the keyboard.
TEST(Terminale, UscitaSuFile) {
  avvio a;
  a.uscita_su_file = true;
  terminale t(a);
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta_modi(true));
  ASSERT_TRUE(t.aspetta_fermo()) << "it did not wait for the key";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(t.file_di_uscita(), menu + fine);
}

// Data from a file, redirected or named on the command line, or from a
// pipe, with the output at a terminal: the data comes from there, the keys
// from the keyboard, each wait waits for one, and each line of the data
// shows after the prompt whose read takes it, as if typed.
TEST(Terminale, IngressoDaFileTastiDallaTastiera) {
  enum class da { ridirezione, operando, tubo };
  const std::string dati = "x\ni\n1\n2 -3\nf\n";
  for (da sorgente : {da::ridirezione, da::operando, da::tubo}) {
    SCOPED_TRACE(sorgente == da::ridirezione ? "contasegni < FILE"
                 : sorgente == da::operando  ? "contasegni FILE"
                                             : "... | contasegni");
    avvio a;
    a.ingresso_da_file = sorgente != da::tubo;
    a.file_come_operando = sorgente == da::operando;
    a.ingresso_da_tubo = sorgente == da::tubo;
    a.ingresso = dati;
    terminale t(a);
    if (sorgente == da::tubo) {
      t.manda_ingresso(dati);
      t.chiudi_ingresso();
    }
    ASSERT_TRUE(t.aspetta(inizio + tty("x\n") + cancella +
                          tty(fino_al_tasto(non_consentito))));
    ASSERT_TRUE(t.aspetta_fermo());
    EXPECT_EQ(t.fine(0ms), -1) << "the pause did not wait";
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(inizio + tty("i\n") + cancella +
                          tty(quanti + "1\n" + coppia1 + x + "2 -3\n" + y +
                              "\n\n" + invito_pausa)));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(attesa_risultato));
    ASSERT_TRUE(t.aspetta_fermo());
    ASSERT_TRUE(t.aspetta_modi(true, 0ms))
        << "the result did not stay on screen";
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(
        t.aspetta(inizio + tty("f\n") + cancella + tty(fino_al_tasto(fine))));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    EXPECT_EQ(t.fine(), 0);
    EXPECT_NE(t.tutto().find(
                  tty(risultato(1, 0, 0, 0, 1, 0).substr(pausa.size() + 2))),
              std::string::npos);
  }
}

// A line of data shows as a terminal echoes a typed one: a control byte as
// a caret and its letter (a carriage return too, but for the one of a
// Windows line end), a blank line as one, a last line with no line feed as
// it is; the data itself is read as always.
TEST(Terminale, DatiDaFileMostratiComeScritti) {
  avvio a;
  a.ingresso_da_file = true;
  a.ingresso = "i\r\n1\r\n\x01\x7f\r\n\r\n3\t\r-4\r\nf";
  terminale t(a);
  ASSERT_TRUE(
      t.aspetta(tty(quanti + "1\n" + coppia1 + x + "^A^?\n" + non_numero + x +
                    "\n" + "3\t^M-4\n" + y + "\n\n" + invito_pausa)));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(
      t.aspetta(tty(risultato(1, 0, 0, 0, 1, 0).substr(pausa.size() + 2))));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio + "f" + cancella));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

// With the data from a file the keyboard is still put back on every way
// out: Ctrl-Z stops with the user's modes and the wait goes on after
// SIGCONT, Ctrl-C ends by the signal with the modes back.
TEST(Terminale, IngressoDaFileModiRimessi) {
  avvio a;
  a.ingresso_da_file = true;
  a.ingresso = "x\nf\n";
  terminale t(a);
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(sospendi_e_riprendi(t, invito_pausa));
  ASSERT_TRUE(t.aspetta_modi(true));
  t.digita("\x03");
  EXPECT_EQ(t.fine(), 128 + SIGINT);
  EXPECT_TRUE(t.modi_dell_utente());
}

// With both the input and the output redirected, typed at a terminal,
// nobody is at the keyboard for the program: nothing waits, though there is
// a controlling terminal.
TEST(Terminale, IngressoEUscitaSuFileNonAttende) {
  avvio a;
  a.ingresso_da_file = true;
  a.uscita_su_file = true;
  a.ingresso = "x\ni\n1\n2 -3\nf\n";
  terminale t(a);
  EXPECT_EQ(t.fine(), 0) << "it waited for a key";
  EXPECT_EQ(t.file_di_uscita(), menu + non_consentito + menu + quanti +
                                    coppia1 + x + y +
                                    risultato(1, 0, 0, 0, 1, 0) + menu + fine);
}

// A key of four bytes in UTF-8 (an emoji) is one key: the wait takes no byte
// after it, and what follows goes to the reads.
TEST(Terminale, EmojiUnSoloTasto) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(fino_al_risultato(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  t.digita("\xf0\x9f\x98\x80"
           "f\n");
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta(cancella + tty(fino_al_tasto(fine))));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

// With no keyboard to wait at (no controlling terminal, though the output
// goes to one), nothing waits.
TEST(Terminale, SenzaTastieraNonAttende) {
  avvio a;
  a.ingresso_da_file = true;
  a.senza_terminale = true;
  a.ingresso = "x\nf\n";
  terminale t(a);
  EXPECT_EQ(t.fine(), 0);
  EXPECT_TRUE(t.aspetta(inizio + tty("x\n") + cancella + tty(non_consentito) +
                        inizio + tty("f\n") + cancella + tty(fine)));
}

// The terminal's type decides whether escape sequences are written: never
// for "dumb", an empty or an unset TERM, and the clear never erases the
// scrollback.
TEST(Terminale, TipoDiTerminale) {
  const struct {
    const char *tipo;
    bool sequenze;
  } tipi[] = {{"xterm", true},
              {"linux", true},
              {"dumb", false},
              {"", false},
              {nullptr, false}};
  for (const auto &c : tipi) {
    SCOPED_TRACE(c.tipo != nullptr ? std::string("TERM=") + c.tipo
                                   : "TERM unset");
    avvio a;
    a.tipo =
        c.tipo != nullptr ? std::optional<std::string>(c.tipo) : std::nullopt;
    terminale t(a);
    ASSERT_TRUE(t.aspetta(tty(menu)));
    t.digita("x\n");
    ASSERT_TRUE(t.aspetta(invito_pausa));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(tty(menu)));
    ASSERT_NO_FATAL_FAILURE(finisci_senza_controllo(t));
    EXPECT_EQ(t.tutto().find(cancella_cronologia), std::string::npos);
    EXPECT_EQ(t.tutto().find('\x1b') != std::string::npos, c.sequenze);
  }
}

// An error at a terminal starts a line of its own, not after the prompt.
// In a file (a log of errors) it needs no line of its own, and starts with
// the message.
TEST(Terminale, ErroreSuUnaRigaPropria) {
  const std::string messaggio =
      "contasegni: errore di lettura: " + std::string(std::strerror(EISDIR)) +
      "\n";
  for (bool su_file : {false, true}) {
    SCOPED_TRACE(su_file ? "standard error to a file" : "all at the terminal");
    avvio a;
    a.ingresso_cartella = true;
    a.errori_su_file = su_file;
    terminale t(a);
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(
        t.aspetta_videata(rendi(su_file ? menu : menu + "\n" + messaggio)));
    if (su_file) {
      EXPECT_EQ(t.file_di_errori(), messaggio);
    }
  }
}

// A write that fails as a wait shows its prompt ends the program with the
// user's modes back: here the output is a pipe whose reader has gone, with
// SIGPIPE ignored.
// With the standard error closed (2>&-) the message goes nowhere: the
// keyboard, opened by then, never takes its place.
TEST(Terminale, ScritturaFallitaInAttesa) {
  for (bool errori_chiusi : {false, true}) {
    SCOPED_TRACE(errori_chiusi ? "standard error closed"
                               : "standard error at the terminal");
    avvio a;
    a.uscita_su_tubo = true;
    a.ignorati = {SIGPIPE};
    a.errori_chiusi = errori_chiusi;
    terminale t(a);
    ASSERT_TRUE(t.aspetta_fermo()); // the menu is written, the choice awaited
    t.chiudi_tubo_di_uscita();
    t.digita("x\n");
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(t.modi_dell_utente());
    EXPECT_EQ(t.tutto().find("errore di scrittura") == std::string::npos,
              errori_chiusi)
        << t.tutto();
  }
}

// A hang-up at a wait, with SIGHUP ignored as under nohup, ends the wait:
// the program ends at once, and says its output was lost.
TEST(Terminale, RiagganciaInAttesa) {
  avvio a;
  a.ignorati = {SIGHUP};
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  ASSERT_TRUE(t.aspetta_modi(true));
  t.chiudi();
  EXPECT_EQ(t.fine(5s), 1);
}

// The core_pattern of this kernel, when a core dump is a file of that name
// in the program's folder; empty otherwise (a program that takes them, a
// folder of their own).
std::string nome_del_nucleo() {
  std::ifstream f("/proc/sys/kernel/core_pattern");
  std::string modello;
  std::getline(f, modello);
  return modello.find_first_of("|/%") == std::string::npos ? modello : "";
}

// A signal that dumps core, at a wait, puts the terminal's modes back and
// still dumps its core: an abort, a bad address, Ctrl-\.
TEST(Terminale, NucleoDopoIModi) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers turn core dumps off";
#endif
  if (emulato()) {
    GTEST_SKIP() << "qemu writes the emulated program's core dump under a "
                    "name of its own";
  }
  const std::string nucleo = nome_del_nucleo();
  if (nucleo.empty()) {
    GTEST_SKIP() << "core dumps do not go to a file in the program's folder "
                    "here (/proc/sys/kernel/core_pattern)";
  }
  for (int segnale : {SIGABRT, SIGSEGV, SIGQUIT}) {
    SCOPED_TRACE(strsignal(segnale));
    char modello[] = "/tmp/contasegni-nucleoXXXXXX";
    ASSERT_NE(mkdtemp(modello), nullptr);
    avvio a;
    a.cartella = modello;
    a.nucleo = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
    ASSERT_TRUE(t.aspetta_modi(true));
    kill(t.processo(), segnale);
    EXPECT_EQ(t.fine(), 128 + segnale);
    EXPECT_TRUE(t.modi_dell_utente());
    bool trovato = false;
    if (DIR *cartella = opendir(modello)) {
      while (dirent *voce = readdir(cartella)) {
        std::string nome = voce->d_name;
        if (nome.rfind(nucleo, 0) == 0) {
          trovato = true;
          unlink((std::string(modello) + "/" + nome).c_str());
        }
      }
      closedir(cartella);
    }
    rmdir(modello);
    EXPECT_TRUE(trovato) << "no core dump";
  }
}

// The output to a pipe whose reader is gone, at an interactive shell that
// does not put the terminal back itself: the screen a wait writes ends the
// program by SIGPIPE, and the shell has its modes.
TEST_F(AllInterprete, TuboChiuso) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita(programma() + " | head -c 1\n");
  ASSERT_TRUE(t.trova_programma());
  // head has read the menu's first byte and is gone
  ASSERT_TRUE(aspetta_che([&] { return t.figli() == 1; }, 10s,
                          [&] { t.aspetta_fermo(-1, 0ms); }));
  ASSERT_TRUE(t.aspetta_fermo());
  t.digita("x\n");
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  EXPECT_EQ(t.figli(), 0u) << "the program did not end";
  EXPECT_TRUE(t.modi_dell_utente());
}

// Started with descriptors 3 to 1100 left open by its parent, the keyboard
// gets a number past any fixed set of them, and the waits work.
TEST(Terminale, MilleDescrittoriEreditati) {
  avvio a;
  a.descrittori_ereditati = 1100;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// The keyboard is opened once for every wait of a run: many pauses under a
// low limit on open descriptors still each wait for a key.
TEST(Terminale, TastieraApertaUnaVolta) {
  avvio a;
  a.limite_descrittori = 6;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  for (int volta = 1; volta <= 5; ++volta) {
    SCOPED_TRACE("pause number " + std::to_string(volta));
    t.digita("?\n");
    ASSERT_TRUE(t.aspetta(invito_pausa));
    ASSERT_TRUE(t.aspetta_fermo());
    ASSERT_TRUE(t.aspetta_modi(true, 0ms)) << "the pause did not wait";
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(inizio));
  }
  ASSERT_NO_FATAL_FAILURE(finisci(t));
}

// Keys pressed twice at a pause, with the data from elsewhere: the second,
// typed ahead of the next wait, is nobody's, never data. With the data from
// a file, and from a terminal that is not the keyboard's.
TEST(Terminale, TastoInPiuNonEDato) {
  for (bool altro_terminale : {false, true}) {
    SCOPED_TRACE(altro_terminale ? "data from a second terminal"
                                 : "data from a file");
    avvio a;
    a.ingresso_da_file = !altro_terminale;
    a.ingresso = "x\nx\nf\n";
    a.ingresso_altro_terminale = altro_terminale;
    terminale t(a);
    if (altro_terminale) {
      t.manda_ingresso("x\n");
    }
    ASSERT_TRUE(t.aspetta(invito_pausa));
    ASSERT_NO_FATAL_FAILURE(premi(t, "kz"));
    ASSERT_TRUE(t.aspetta(inizio));
    if (altro_terminale) {
      t.manda_ingresso("x\n");
    }
    ASSERT_TRUE(t.aspetta(invito_pausa));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(inizio));
    if (altro_terminale) {
      t.manda_ingresso("f\n");
    }
    ASSERT_TRUE(t.aspetta(cancella + tty(fino_al_tasto(fine))))
        << "the key typed ahead became a choice";
    ASSERT_NO_FATAL_FAILURE(premi(t));
    EXPECT_EQ(t.fine(), 0);
  }
}

// With the output to a file, a stop and a continuation at a read and at a
// wait write nothing more into it: a prompt is shown again only on a
// terminal.
TEST(Terminale, NessunInvitoRipetutoNelFile) {
  avvio a;
  a.uscita_su_file = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta_fermo()); // at the menu's read
  for (bool alla_pausa : {false, true}) {
    SCOPED_TRACE(alla_pausa ? "at the end screen's pause" : "at the menu");
    if (alla_pausa) {
      t.digita("f\n");
      ASSERT_TRUE(t.aspetta_modi(true));
    }
    t.digita("\x1a");
    ASSERT_TRUE(t.aspetta_stato('T'));
    kill(t.processo(), SIGCONT);
    ASSERT_TRUE(t.aspetta_fermo());
  }
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(t.file_di_uscita(), menu + fine);
}

// Where a case leaves the program: at a read of the pairs, at the pause
// before the result, or at the pause after a refused choice.
enum class rimasto { alle_coppie, alla_pausa_del_risultato, alla_pausa };

// Back to the menu from there: Ctrl-D ends the pairs and shows the result.
void al_menu_da(terminale &t, rimasto dove) {
  if (dove == rimasto::alle_coppie) {
    t.digita("\x04");
    ASSERT_TRUE(t.aspetta(invito_pausa));
  }
  if (dove != rimasto::alla_pausa) {
    ASSERT_NO_FATAL_FAILURE(premi(t));
    ASSERT_TRUE(t.aspetta(attesa_risultato));
  }
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
}

// The row the cursor is on, as the terminal shows it.
std::string riga_del_cursore(const terminale &t) {
  videata v = t.mostra();
  return v.righe[v.riga];
}

// Once the program has stopped at the shell: the shell's prompt, then fg.
void fg_dall_interprete(terminale &t) {
  ASSERT_TRUE(t.aspetta_stato('T'));
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita("fg\n");
}

// From where a case left the program to its end at the shell, with the
// status 0; the shell never ran anything typed for the program.
void alla_fine_all_interprete(terminale &t, rimasto dove) {
  ASSERT_NO_FATAL_FAILURE(al_menu_da(t, dove));
  ASSERT_NO_FATAL_FAILURE(finisci_all_interprete(t));
  EXPECT_EQ(t.tutto().find("not found"), std::string::npos)
      << "the shell got what was typed for the program";
}

// Ctrl-Z and fg at an interactive shell, at each kind of read: the read's
// prompt is shown again on a line of its own, after it what was typed on
// the line before each stop, and the read takes that with the rest of the
// line typed then. The shell never gets the unfinished line, and the
// program goes on to its end.
TEST_F(AllInterprete, CtrlZEFgAUnaLettura) {
  const struct {
    const char *nome;
    const char *prima;              // typed to come to the read
    std::string riga;               // the read's line, as shown again
    std::vector<std::string> pezzi; // typed before each stop
    const char *dopo;               // typed after the last fg
    std::string atteso;             // shown once the read has its line
    rimasto dove;                   // where that leaves the program
  } letture[] = {
      {"menu",
       "",
       invito_scelta,
       {"x"},
       "\n",
       invito_pausa,
       rimasto::alla_pausa},
      {"numero, nulla scritto",
       "i\n",
       invito_quanti,
       {""},
       "1\n",
       x,
       rimasto::alle_coppie},
      {"numero", "i\n", invito_quanti, {"1"}, "\n", x, rimasto::alle_coppie},
      {"numero, poi Ctrl-D",
       "i\n",
       invito_quanti,
       {"1"},
       "\x04\n",
       x,
       rimasto::alle_coppie},
      {"valore, due fermate",
       "i\n1\n",
       x,
       {"-", "2"},
       " 3\n",
       invito_pausa,
       rimasto::alla_pausa_del_risultato},
  };
  for (const auto &l : letture) {
    SCOPED_TRACE(l.nome);
    avvio a;
    a.interprete = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    t.digita(l.prima);
    ASSERT_TRUE(t.aspetta(l.riga));
    std::string tenuti;
    for (const std::string &pezzo : l.pezzi) {
      t.digita(pezzo);
      tenuti += pezzo;
      ASSERT_TRUE(t.aspetta_fermo());
      t.digita("\x1a");
      ASSERT_NO_FATAL_FAILURE(fg_dall_interprete(t));
      ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
      EXPECT_TRUE(t.aspetta_riga(rendi(l.riga + tenuti).righe[0]))
          << "the read's prompt and its line were not shown again";
      ASSERT_TRUE(t.aspetta_fermo());
      EXPECT_EQ(riga_del_cursore(t), rendi(l.riga + tenuti).righe[0])
          << "more was shown after the read's line";
    }
    t.digita(l.dopo);
    ASSERT_TRUE(t.aspetta(l.atteso));
    ASSERT_NO_FATAL_FAILURE(alla_fine_all_interprete(t, l.dove));
  }
}

// Ctrl-C at a read with part of a line typed, at an interactive shell: the
// program ends by the interrupt, and the line goes with it, as the
// terminal drops it for any program; the shell gets none of it.
TEST_F(AllInterprete, CtrlCAUnaLetturaNonLasciaLaRiga) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(invito_quanti));
  t.digita("ec");
  ASSERT_TRUE(t.aspetta_fermo());
  t.digita("\x03");
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  EXPECT_TRUE(t.modi_dell_utente());
  t.digita("echo stato=$?\n");
  EXPECT_TRUE(t.aspetta("\r\nstato=130\r\n")) << "the shell got the line";
}

// A whole line and the start of the next typed with a Ctrl-Z at once, as a
// paste delivers them: the terminal drops what came with the stop, as it
// does for any program, and the shell never gets any of it. What the
// program's line held before, from an earlier stop, stays in it.
TEST_F(AllInterprete, CtrlZIncollatoConLaRiga) {
  const struct {
    const char *nome;
    const char *tenuto;    // typed and stopped at first, or nothing
    const char *incollato; // then typed at once, with a Ctrl-Z
    std::string riga;      // the read's line shown after fg
    const char *poi;       // typed then
    std::string atteso;    // shown once the reads have it
  } casi[] = {
      {"nulla tenuto", "", "1\nec\x1a", invito_quanti, "1\n", x},
      {"una parte tenuta", "1", "2\n-5\x1a", invito_quanti + "1", "\n", x},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.nome);
    avvio a;
    a.interprete = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    t.digita("i\n");
    ASSERT_TRUE(t.aspetta(invito_quanti));
    ASSERT_TRUE(t.aspetta_fermo());
    if (*c.tenuto != '\0') {
      t.digita(c.tenuto);
      ASSERT_TRUE(t.aspetta_fermo());
      t.digita("\x1a");
      ASSERT_NO_FATAL_FAILURE(fg_dall_interprete(t));
      ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
      ASSERT_TRUE(t.aspetta_fermo());
    }
    t.digita(c.incollato);
    ASSERT_NO_FATAL_FAILURE(fg_dall_interprete(t));
    ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
    EXPECT_TRUE(t.aspetta_riga(rendi(c.riga).righe[0]));
    ASSERT_TRUE(t.aspetta_fermo());
    EXPECT_EQ(riga_del_cursore(t), rendi(c.riga).righe[0])
        << "what the terminal dropped was shown as kept";
    t.digita(c.poi);
    ASSERT_TRUE(t.aspetta(c.atteso));
    ASSERT_NO_FATAL_FAILURE(alla_fine_all_interprete(t, rimasto::alle_coppie));
  }
}

// A stop while the program waits for the terminal to say where its cursor
// is (one that never says), after a continuation or a new width: once fg
// brings it back, the prompt and the line are drawn whole from the
// shell's new line, and no row of the shell's above it is taken back.
TEST_F(AllInterprete, CtrlZMentreChiedeIlCursore) {
  const int larghezza = 40;
  const struct {
    const char *nome;
    std::function<void(terminale &)> chiedi;
    int colonne; // the window's width then
  } casi[] = {
      {"ripresa", [](terminale &t) { kill(t.processo(), SIGCONT); }, larghezza},
      {"finestra", [](terminale &t) { t.ridimensiona(40, 30); }, 30},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.nome);
    avvio a;
    a.interprete = true;
    a.muto = true;
    a.colonne = larghezza;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    t.digita("i\n");
    ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
    ASSERT_TRUE(t.aspetta_fermo());
    t.digita("1");
    ASSERT_TRUE(t.aspetta_fermo());
    c.chiedi(t);
    ASSERT_TRUE(t.aspetta(chiedi_cursore));
    t.digita("\x1a");
    ASSERT_NO_FATAL_FAILURE(fg_dall_interprete(t));
    ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
    const videata riga = rendi(invito_quanti + "1", 40, c.colonne);
    EXPECT_TRUE(t.aspetta_riga(riga.righe[riga.riga]));
    ASSERT_TRUE(t.aspetta_fermo());
    videata v = t.mostra();
    const int prima = v.riga - riga.riga;
    ASSERT_GE(prima, 1) << v;
    EXPECT_EQ(std::vector<std::string>(v.righe.begin() + prima,
                                       v.righe.begin() + v.riga + 1),
              std::vector<std::string>(riga.righe.begin(),
                                       riga.righe.begin() + riga.riga + 1))
        << v;
    const videata nome = rendi(programma(), 40, c.colonne);
    EXPECT_EQ(v.righe[prima - 1], nome.righe[nome.riga])
        << "a row of the shell's was taken back\n"
        << v;
    t.digita("\n");
    ASSERT_TRUE(t.aspetta(x));
    ASSERT_NO_FATAL_FAILURE(alla_fine_all_interprete(t, rimasto::alle_coppie));
  }
}

// A signal sent to the program in the background, at a read: it neither
// drops nor takes the line being typed at the shell, which owns the
// terminal then.
TEST_F(AllInterprete, SegnaleInSecondoPianoLasciaLaRigaDellInterprete) {
  for (int segnale : {SIGINT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(segnale));
    avvio a;
    a.interprete = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    t.digita("i\n");
    ASSERT_TRUE(t.aspetta(invito_quanti));
    ASSERT_TRUE(t.aspetta_fermo());
    t.digita("\x1a");
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    t.digita("bg\n");
    ASSERT_TRUE(t.aspetta(prompt_interprete));
    ASSERT_TRUE(t.aspetta_stato('S'));
    t.digita("ec");
    ASSERT_TRUE(t.aspetta("ec"));
    kill(t.processo(), segnale);
    if (segnale == SIGTSTP) {
      ASSERT_TRUE(t.aspetta_stato('T'));
    } else {
      ASSERT_TRUE(aspetta_che([&] { return t.stato_processo() != 'S'; }, 10s,
                              un_momento))
          << "the interrupt did not end the program";
    }
    t.digita("ho fi''ne\n");
    EXPECT_TRUE(t.aspetta("\r\nfine\r\n")) << "the shell lost its line";
  }
}

// A terminal hung up just as a wait begins, with SIGHUP ignored as under
// nohup and the output to a pipe: the wait finds nothing to set aside and
// nobody to wait for, and the program goes on to its end (the menu reads
// the end of the input).
TEST(Terminale, RiagganciaAllInizioDellAttesa) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  if (!radice_vera()) {
    GTEST_SKIP() << "hanging up a terminal needs the machine's root "
                    "(CAP_SYS_TTY_CONFIG), and this is not it";
  }
  avvio a;
  a.uscita_su_tubo = true;
  a.ignorati = {SIGHUP};
  a.precarica = RIAGGANCIA_ALL_ATTESA;
  terminale t(a);
  ASSERT_TRUE(t.aspetta_fermo());
  t.digita("x\n"); // the pause's wait is hung up as it begins
  EXPECT_EQ(t.fine(), 0) << "the program did not end once hung up";
}

} // namespace

namespace {

// From the start to the first pair's x, with one pair asked for.
void alla_prima_x(terminale &t) {
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n1\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// What the program's line editor shows at a read: the values where the
// read takes them, an unfinished line typed ahead after the next read's
// prompt, a continuation that changes nothing, Ctrl-D after text.
TEST(Terminale, RigaNonFinitaDopoLInvitoSuccessivo) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("x\ni2"); // in one burst, before the pause shows
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta_fermo());
  EXPECT_EQ(riga_del_cursore(t), rendi(invito_scelta + "i2").righe[0])
      << "the unfinished line was not shown after the menu's prompt";
  t.digita("\x7f"
           "3\n"); // still editable; the count takes the 3
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

TEST(Terminale, RipresaSenzaFermataNonCambiaLaRiga) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(alla_prima_x(t));
  t.digita("123456");
  ASSERT_TRUE(t.aspetta("123456"));
  ASSERT_TRUE(t.aspetta_fermo());
  kill(t.processo(), SIGCONT);
  ASSERT_TRUE(t.aspetta_fermo(0));
  t.digita("9");
  ASSERT_TRUE(t.aspetta("9"));
  ASSERT_TRUE(t.aspetta_fermo());
  EXPECT_EQ(riga_del_cursore(t), x + "1234569");
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(y));
}

TEST(Terminale, CtrlDDopoIlTestoFinisceLaLettura) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(alla_prima_x(t));
  t.digita("1.5\x04");
  ASSERT_TRUE(t.aspetta(y));
  ASSERT_TRUE(t.aspetta_fermo());
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 1], x + "1.5") << v;
  EXPECT_EQ(v.righe[v.riga], y.substr(0, y.size() - 1)) << v;
  t.digita("-2\x04");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta("Y negative"));
}

// A line longer than the window wraps, and Backspace takes it back across
// the wrap; arrows and function keys are no characters of it.
TEST(Terminale, RigaLungaEFrecce) {
  avvio a;
  a.colonne = 40;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(alla_prima_x(t));
  const std::string lunga(30, '7'); // 27 + 30 columns: two rows
  t.digita(lunga + "\x1b[A\x1bOP\x1b[15~");
  ASSERT_TRUE(t.aspetta_fermo());
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 1], x + lunga.substr(0, 13)) << v;
  EXPECT_EQ(v.righe[v.riga], lunga.substr(13)) << v;
  t.digita(std::string(20, '\x7f'));
  ASSERT_TRUE(t.aspetta_fermo());
  v = t.mostra();
  EXPECT_EQ(v.righe[v.riga], x + lunga.substr(0, 10)) << v;
  EXPECT_EQ(v.righe[v.riga + 1], "") << v;
}

} // namespace

namespace {

// A stop at a read, then fg: Ctrl-Z, which the program sees, or SIGSTOP,
// which it does not (the terminal's cursor, away from the line, tells it
// that the shell wrote meanwhile). Either way the prompt and the line
// show again on a line of their own, and the line is still the user's to
// edit: Ctrl-U takes back what was typed before the stop too, so -5
// becomes 5.
TEST_F(AllInterprete, StopEFgLaRigaRestaModificabile) {
  const struct {
    const char *come;
    std::function<void(terminale &)> ferma;
  } casi[] = {
      {"Ctrl-Z", [](terminale &t) { t.digita("\x1a"); }},
      {"SIGSTOP", [](terminale &t) { kill(t.processo(), SIGSTOP); }},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.come);
    avvio a;
    a.interprete = true;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
    t.digita("i\n1\n");
    ASSERT_TRUE(t.aspetta(x));
    ASSERT_TRUE(t.digita_e_aspetta("-5"));
    c.ferma(t);
    ASSERT_NO_FATAL_FAILURE(fg_dall_interprete(t));
    ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
    ASSERT_TRUE(t.aspetta("-5"));
    ASSERT_TRUE(t.aspetta_fermo());
    EXPECT_EQ(riga_del_cursore(t), x + "-5");
    t.digita("\x15"
             "5\n0\n");
    ASSERT_TRUE(t.aspetta(invito_pausa));
    ASSERT_NO_FATAL_FAILURE(premi(t));
    EXPECT_TRUE(
        t.aspetta(tty(risultato(1, 0, 0, 0, 0, 1).substr(2 + pausa.size()))))
        << "the line was not edited as shown";
    ASSERT_NO_FATAL_FAILURE(alla_fine_all_interprete(t, rimasto::alla_pausa));
  }
}

// Typed into cat, whose output is the program's data: the program's own
// modes take the terminal's echo away, so each typed line shows once, as
// the program shows the data it reads.
TEST_F(AllInterprete, DaCatOgniRigaUnaVolta) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita("cat | " + programma() + "\n");
  ASSERT_TRUE(t.trova_programma());
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta_fermo());
  const std::size_t da = t.tutto().size();
  t.digita("x\n");
  ASSERT_TRUE(t.aspetta("Il valore inserito non e' consentito"));
  std::string visto = t.tutto().substr(da);
  EXPECT_EQ(visto.substr(0, visto.find(cancella)), "x\r\n");
  // cat reads the same terminal, and takes the keys meant for the pause
  // as well: the program is ended by a signal, then cat by a line it
  // cannot pass on
  kill(t.processo(), SIGTERM);
  ASSERT_TRUE(t.aspetta_modi(false));
  bool finito = false;
  for (int volte = 0; volte < 20 && !finito; ++volte) {
    t.digita("\n");
    finito = t.aspetta(prompt_interprete, 500ms);
  }
  ASSERT_TRUE(finito) << "cat did not end";
  t.digita("echo stato=$?\n");
  EXPECT_TRUE(t.aspetta("stato=143\r\n"));
  EXPECT_TRUE(t.modi_dell_utente());
}

// With no controlling terminal (started by setsid) and the standard
// streams on a terminal, the keys come from that terminal: the end
// screen waits for one.
TEST(Terminale, SenzaTerminaleDiControlloAttende) {
  avvio a;
  a.senza_terminale = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  EXPECT_EQ(t.modi().c_lflag & ICANON, 0u) << "no keyboard was taken";
  EXPECT_EQ(t.fine(200ms), -1) << "the program ended without a key";
  t.digita("k");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_TRUE(t.modi_dell_utente());
}

// Keys pasted past the end of the program never reach the shell.
TEST_F(AllInterprete, NienteDopoLaFineAllInterprete) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(lancia_dall_interprete(t));
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("f\nk\necho trapelato\n");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita("echo stato=$?\n");
  ASSERT_TRUE(t.aspetta("stato=0\r\n"));
  EXPECT_EQ(t.tutto().find("trapelato\r\n"), std::string::npos)
      << "the shell ran what was typed for the program";
  EXPECT_TRUE(t.modi_dell_utente());
}

// With the data from a pipe, a Ctrl-D typed at the keyboard before a
// pause is no end of the data: the reads after the pause take the rest.
TEST(Terminale, CtrlDDallaTastieraNonFinisceIDati) {
  avvio a;
  a.ingresso_da_tubo = true;
  terminale t(a);
  t.manda_ingresso("x\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta_fermo());
  t.digita("\x04"); // typed while the menu's read waits for the pipe
  t.manda_ingresso("i\n1\n7 8\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  t.manda_ingresso("i\n1\n-1 -2\n");
  ASSERT_TRUE(t.aspetta(tty(y) + "\r\n\r\n" + invito_pausa))
      << "the data after the Ctrl-D were not read";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_TRUE(
      t.aspetta(tty(risultato(0, 1, 0, 0, 1, 0).substr(2 + pausa.size()))));
  t.chiudi_ingresso();
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

} // namespace

namespace {

// What a command typed at the shell printed after its label, up to the
// end of its line: the shell's prompt comes back after it.
std::string stampato(terminale &t, const std::string &comando,
                     const std::string &etichetta) {
  const std::size_t da = t.tutto().size();
  t.digita(comando + "\n");
  EXPECT_TRUE(t.aspetta(prompt_interprete));
  // the shell echoes the command first, where the label comes before "$"
  const std::string &visto = t.tutto();
  std::size_t valore = visto.find(etichetta, da);
  while (valore != std::string::npos &&
         visto.compare(valore + etichetta.size(), 1, "$") == 0) {
    valore = visto.find(etichetta, valore + 1);
  }
  if (valore == std::string::npos) {
    return "(nothing printed)";
  }
  valore += etichetta.size();
  return visto.substr(valore, visto.find_first_of("\r\n", valore) - valore);
}

// A whole session at the shell the suite is given (dash, bash or zsh):
// a paste, a stop and fg at a read, then the end; while stopped and once
// ended, the terminal's modes are the shell's own, exactly (stty -g), and
// nothing typed for the program reaches the shell.
TEST_F(AllInterprete, SessioneConModiDellUtente) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  const std::string prima = stampato(t, "echo modi=$(stty -g)", "modi=");
  ASSERT_NE(prima, "(nothing printed)");
  t.digita(programma() + "\n");
  ASSERT_TRUE(t.trova_programma());
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n1\n2 -3\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.digita_e_aspetta("f"));
  t.digita("\x1a");
  ASSERT_TRUE(t.aspetta_stato('T'));
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  EXPECT_EQ(stampato(t, "echo modi=$(stty -g)", "modi="), prima)
      << "while stopped";
  t.digita("fg\n");
  ASSERT_TRUE(t.aspetta(programma() + "\r\n"));
  ASSERT_TRUE(t.aspetta_fermo());
  EXPECT_EQ(riga_del_cursore(t), rendi(invito_scelta + "f").righe[0]);
  t.digita("\necho trapelato\n");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  EXPECT_EQ(stampato(t, "echo stato=$?", "stato="), "0");
  EXPECT_EQ(stampato(t, "echo modi=$(stty -g)", "modi="), prima)
      << "once ended";
  EXPECT_EQ(t.tutto().find("\r\ntrapelato"), std::string::npos)
      << "the shell ran what was typed for the program";
}

} // namespace

namespace {

// A continuation that comes just before the key wait goes to sleep is not
// lost: the wait's signals are held back until it sleeps, so it wakes and
// shows its prompt again.
TEST(Terminale, RipresaPrimaDelSonno) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  avvio a;
  a.precarica = CONTINUA_PRIMA_DEL_SONNO;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta_fermo()); // the menu's read, the first sleep
  t.digita("x\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_TRUE(t.aspetta("\r" + invito_pausa))
      << "the continuation before the sleep was lost";
  ASSERT_NO_FATAL_FAILURE(al_menu_e_fine(t));
}

// A signal that ends the program ends it, by that signal, even when the
// terminal refuses the user's modes back.
TEST(Terminale, SegnaleFataleConModiRifiutati) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  for (int segnale : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(segnale));
    avvio a;
    a.precarica = MODI_RIFIUTATI;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(alla_pausa(t));
    ASSERT_TRUE(t.aspetta_modi(true));
    kill(t.processo(), segnale);
    EXPECT_EQ(t.fine(), 128 + segnale);
  }
}

// The program's own modes are on before its first screen shows: a Ctrl-D
// typed as soon as the menu shows ends the program, even when the modes
// are slow to reach the terminal. In the terminal's canonical mode the
// kernel would have taken it as its own end of a line, and it would have
// reached the program as nothing at all.
TEST(Terminale, ModiPropriPrimaDelMenu) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  avvio a;
  a.precarica = MODI_IN_RITARDO;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("\x04");
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  t.digita("k");
  EXPECT_EQ(t.fine(), 0);
}

// A line longer than the reads' block: its rest is kept for the next
// read, whose y comes from it.
TEST(Terminale, RigaPiuLungaDelBlocco) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(alla_prima_x(t));
  const std::string riga = "1" + std::string(300000, '0') + " -1";
  constexpr std::size_t pezzo = 2000; // what the terminal holds at once
  for (std::size_t da = 0; da < riga.size(); da += pezzo) {
    ASSERT_TRUE(t.digita_e_aspetta(riga.substr(da, pezzo)));
  }
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_TRUE(
      t.aspetta(tty(risultato(1, 0, 0, 0, 1, 0).substr(2 + pausa.size()))));
}

} // namespace

namespace {

// A key typed while the program reads its data elsewhere, before a pause
// shows, is no answer to the pause: the pause still waits.
TEST(Terminale, TastoPrimaDellaPausaNonRisponde) {
  avvio a;
  a.ingresso_da_tubo = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  ASSERT_TRUE(t.aspetta_fermo()); // the menu's read waits for the pipe
  t.digita("k"); // left in the terminal: nothing reads the keyboard now
  t.manda_ingresso("x\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_TRUE(t.aspetta_fermo());
  EXPECT_EQ(riga_del_cursore(t),
            " " + invito_pausa.substr(0, invito_pausa.size() - 1))
      << "the key typed before the pause ended it";
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(inizio));
  t.chiudi_ingresso();
  ASSERT_TRUE(t.aspetta("Fine del programma"));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  EXPECT_EQ(t.fine(), 0);
}

} // namespace

namespace {

// The data entry's first prompt, the count's, with nothing typed yet.
void al_numero_di_dati(terminale &t) {
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  ASSERT_TRUE(t.aspetta_fermo());
}

// Type keys, and wait until the program has drawn them.
void digita_e_disegna(terminale &t, const std::string &tasti) {
  t.digita(tasti);
  ASSERT_TRUE(t.aspetta_fermo());
}

// C1 controls in a data file, in UTF-8: shown as the echo shows a control,
// never passed to the terminal, which they would drive (CSI 8 m hides
// everything after it).
TEST(Terminale, ControlliC1NeiDatiMostrati) {
  avvio a;
  a.ingresso_da_file = true;
  a.ingresso = "i\n1\n3 -4 \xc2\x9b"
               "8m \xc2\x9d"
               "0;titolo\x07\n";
  terminale t(a);
  ASSERT_TRUE(t.aspetta(tty("3 -4 ^[[8m ^[]0;titolo^G\n")));
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_NO_FATAL_FAILURE(premi(t));
  ASSERT_TRUE(t.aspetta(attesa_risultato));
  EXPECT_EQ(t.tutto().find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(t.tutto().find("\xc2\x9d"), std::string::npos);
}

// The same typed or pasted at the keyboard: the line shows them, and
// Backspace takes each back whole.
TEST(Terminale, ControlliC1DigitatiMostrati) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "1\xc2\x9b"
                                              "2J\xc2\x9b"
                                              "1;1HX"));
  EXPECT_EQ(riga_del_cursore(t),
            rendi(invito_quanti + "1^[[2J^[[1;1HX").righe[0]);
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, std::string(9, '\x7f')));
  EXPECT_EQ(riga_del_cursore(t), rendi(invito_quanti + "1").righe[0]);
  EXPECT_EQ(t.tutto().find("\xc2\x9b"), std::string::npos);
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// Marks that take no column (Thai's tone mark U+0E48) are counted as the
// terminal counts them: the cursor lands where the character goes in.
TEST(Terminale, SegniSenzaColonne) {
  terminale t;
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  const std::string ko_mai_ek = "\xe0\xb8\x81\xe0\xb9\x88"; // ก่
  const std::string sinistra = "\x1b[D";
  ASSERT_NO_FATAL_FAILURE(
      digita_e_disegna(t, ko_mai_ek + ko_mai_ek + ko_mai_ek + ko_mai_ek +
                              sinistra + sinistra + sinistra + sinistra + "X"));
  const std::string prima = invito_quanti + ko_mai_ek + ko_mai_ek + "X";
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga], rendi(prima + ko_mai_ek + ko_mai_ek).righe[0])
      << v;
  EXPECT_EQ(v.colonna, rendi(prima).colonna) << v;
}

// Wide characters typed up to a row's end, one of them not fitting in its
// last column: the echo of the typed keys and the full redraw after an
// edit show the same rows, and the cursor at the same place.
TEST(Terminale, CaratteriLarghiAllaFineDellaRiga) {
  avvio a;
  a.colonne = 60; // the prompt takes 53 columns: 7 left, so the fourth
                  // wide character goes to the next row whole
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  const std::string zhong = "\xe4\xb8\xad"; // 中, two columns
  const std::string righe = zhong + zhong + zhong + zhong + zhong;
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, righe));
  const videata digitata = t.mostra();
  const videata attesa = rendi(invito_quanti + righe, 40, 60);
  EXPECT_EQ(digitata.righe[digitata.riga - 1], attesa.righe[0]) << digitata;
  EXPECT_EQ(digitata.righe[digitata.riga], attesa.righe[1]) << digitata;
  EXPECT_EQ(digitata.colonna, attesa.colonna) << digitata;
  t.segna();
  t.digita("x\x7f");
  ASSERT_TRUE(t.aspetta("\x1b[J")) << "not drawn again";
  ASSERT_TRUE(t.aspetta_fermo());
  EXPECT_EQ(t.mostra(), digitata);
}

// Keys decoded whole: Alt with a key not in ASCII leaves nothing of it in
// the line, and a control byte inside a sequence is a key of its own.
TEST(Terminale, TastiDecodificatiInteri) {
  terminale t;
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("\x1b\xc3\xa8"
           "i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  EXPECT_EQ(t.tutto().find("non e' consentito"), std::string::npos);
  t.digita("1\x1b[\r");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// With the output going through a pipe to the screen (contasegni | cat),
// the prompt is the program's all the same: an editing key leaves it.
TEST_F(AllInterprete, UscitaInUnTuboLInvitoResta) {
  avvio a;
  a.interprete = true;
  a.colonne = 60;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita(programma() + " | cat\n");
  ASSERT_TRUE(t.trova_programma());
  ASSERT_TRUE(t.aspetta(tty(invito_scelta)));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  ASSERT_TRUE(t.aspetta_fermo());
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "123"));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "\x7f"));
  EXPECT_EQ(riga_del_cursore(t), rendi(invito_quanti + "12").righe[0]);
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// A prompt that fills its row exactly: the line starts on the next row,
// whether typed at its end or drawn again, and the prompt stays whole.
TEST(Terminale, InvitoCheRiempieLaRiga) {
  avvio a;
  a.colonne = 8 + static_cast<int>(invito_quanti.size()) - 1; // tab: 8
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "12"));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "\x7f"));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "5"));
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 1], rendi(invito_quanti, 40, a.colonne).righe[0])
      << v;
  EXPECT_EQ(v.righe[v.riga], "15") << v;
  EXPECT_EQ(v.colonna, 2) << v;
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// A window made wider or narrower, in a terminal that keeps its rows as
// they were (cut at the new width, the cursor on its last column): the
// terminal's answer tells the program so, and the prompt and the line are
// drawn again from where they start, at the new width. The rows shown, up
// to the cursor's, and the cursor's column.
TEST(Terminale, FinestraCambiataRigaRidisegnata) {
  const std::string cifre(30, '7'); // after the prompt's 53 columns
  const struct {
    int prima, dopo;
    std::vector<std::string> righe;
    int colonna;
  } casi[] = {
      {40,
       90,
       {"vuoi inserire", "",
        "        ogni dato e' formato da due valori (x , y) : " + cifre},
       83},
      {90,
       40,
       {"        Inserisci il numero di dati che", "",
        "        ogni dato e' formato da due valo",
        "ri (x , y) : " + cifre.substr(3), "777"},
       3},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(std::to_string(c.prima) + " to " + std::to_string(c.dopo));
    avvio a;
    a.colonne = c.prima;
    terminale t(a);
    ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
    ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, cifre));
    t.segna();
    t.ridimensiona(40, c.dopo);
    ASSERT_TRUE(t.aspetta("\x1b[J" + cifre)) << "not drawn again";
    ASSERT_TRUE(t.aspetta_fermo());
    videata v = t.mostra();
    const int prima_riga = v.riga + 1 - static_cast<int>(c.righe.size());
    ASSERT_GE(prima_riga, 0) << v;
    std::vector<std::string> viste(v.righe.begin() + prima_riga,
                                   v.righe.begin() + v.riga + 1);
    EXPECT_EQ(viste, c.righe) << v;
    EXPECT_EQ(v.colonna, c.colonna) << v;
    EXPECT_EQ(v.righe[v.riga + 1], "") << v;
  }
}

// Data from cat, which hands on the keys as they come: a line that takes
// two values shows whole, and the next prompt starts a line of its own,
// as with data from a file; its line end, come later, is not shown again.
TEST_F(AllInterprete, DaCatLaRigaFinisceAncheSeArrivaAPezzi) {
  avvio a;
  a.interprete = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(prompt_interprete));
  t.digita("cat | " + programma() + "\n");
  ASSERT_TRUE(t.trova_programma());
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  t.digita("1\n");
  ASSERT_TRUE(t.aspetta(x));
  t.digita("4 -4");
  ASSERT_TRUE(t.aspetta(y));
  ASSERT_TRUE(t.aspetta_fermo());
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 1], x + "4 -4") << v;
  EXPECT_EQ(v.righe[v.riga], y.substr(0, y.size() - 1)) << v;
  t.digita("\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  ASSERT_TRUE(t.aspetta_fermo());
  v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 3], x + "4 -4") << v;
  EXPECT_EQ(v.righe[v.riga - 2], y.substr(0, y.size() - 1)) << v;
  EXPECT_EQ(v.righe[v.riga - 1], "") << v;
}

// With SIGWINCH ignored from the start, the program still finds the new
// width before it draws the next key.
TEST(Terminale, FinestraCambiataSenzaSegnale) {
  avvio a;
  a.colonne = 40;
  a.ignorati = {SIGWINCH};
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  const std::string cifre(30, '7');
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, cifre));
  t.ridimensiona(40, 90);
  t.segna();
  t.digita("\x7f");
  ASSERT_TRUE(t.aspetta("\x1b[J" + cifre)) << "not drawn at the new width";
  ASSERT_TRUE(t.aspetta("\x1b[J" + cifre.substr(1))) << "the key not drawn";
  ASSERT_TRUE(t.aspetta_fermo());
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga - 2], "vuoi inserire") << v;
  EXPECT_EQ(v.righe[v.riga], rendi(invito_quanti + cifre.substr(1)).righe[0])
      << v;
  EXPECT_EQ(v.righe[v.riga + 1], "") << v;
}

// A terminal that does not say where its cursor is: the line is drawn
// again all the same, once the answer is late, from no row above the
// cursor's, and is still the user's to finish.
TEST(Terminale, FinestraSenzaRisposta) {
  avvio a;
  a.colonne = 40;
  a.muto = true;
  terminale t(a);
  ASSERT_NO_FATAL_FAILURE(al_numero_di_dati(t));
  ASSERT_NO_FATAL_FAILURE(digita_e_disegna(t, "12345"));
  t.segna();
  t.ridimensiona(40, 90);
  ASSERT_TRUE(t.aspetta("\x1b[J12345")) << "not drawn again";
  ASSERT_TRUE(t.aspetta_fermo());
  videata v = t.mostra();
  EXPECT_EQ(v.righe[v.riga], rendi(invito_quanti + "12345").righe[0]) << v;
  EXPECT_EQ(v.righe[v.riga - 3], "vuoi inserire") << v;
  t.digita("\x7f\n");
  ASSERT_TRUE(t.aspetta(tty(coppia1)));
}

// A handler that changes errno gives it back: a Ctrl-Z just after a read
// of the keyboard found nothing, without a controlling terminal (where
// the handler's own calls fail), does not turn "nothing yet" into an
// error that ends the program.
TEST(Terminale, GestoreRendeErrno) {
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  avvio a;
  a.senza_terminale = true;
  a.precarica = SOSPENDI_DOPO_EAGAIN;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  t.digita("f\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
  t.digita("k");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_EQ(t.tutto().find("errore"), std::string::npos) << t.tutto();
}

// Data from a pipe: after a stop and a continuation the read shows its
// prompt again at the start of its line.
TEST(Terminale, InvitoDiNuovoDopoUnoStopConDatiDaUnTubo) {
  avvio a;
  a.ingresso_da_tubo = true;
  terminale t(a);
  ASSERT_TRUE(t.aspetta(inizio));
  t.manda_ingresso("i\n");
  ASSERT_TRUE(t.aspetta(tty(invito_quanti)));
  ASSERT_TRUE(t.aspetta_fermo());
  kill(t.processo(), SIGTSTP);
  ASSERT_TRUE(t.aspetta_stato('T'));
  kill(t.processo(), SIGCONT);
  ASSERT_TRUE(t.aspetta("\r" + invito_quanti));
  t.manda_ingresso("0\n");
  ASSERT_TRUE(t.aspetta(invito_pausa));
}

} // namespace
