// What the user sees: the program in a window of 100 x 40, rendered by a
// terminal emulator, compared screen by screen (rows and cursor) after each
// key. The same table runs on the native program and on the Windows ones
// under wine, whose console writes escape sequences of its own.

#include "esegui.h"
#include "schermate.h"
#include "terminale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One step: keys typed, then the window shows exactly what the program
// wrote since its last clear (echo included), or anything when empty.
struct passo {
  std::string tasti;
  std::string schermo;
  // what a Windows console shows instead, where its echo differs
  std::optional<std::string> su_windows = std::nullopt;
  // the keys typed there instead, where its keys differ
  std::optional<std::string> tasti_windows = std::nullopt;
};

// The exit status of a case that ends; any status but 0.
constexpr int non_zero = -2;

// Where a case runs.
enum class dove { ovunque, posix, windows };

struct caso {
  caso(std::string n, std::vector<passo> p, int s, std::string d = "",
       std::vector<std::string> a = {}, dove w = dove::ovunque, bool c = false)
      : nome(std::move(n)), passi(std::move(p)), stato(s), dati(std::move(d)),
        argomenti(std::move(a)), piattaforma(w), da_cmd(c) {}
  std::string nome;
  std::vector<passo> passi;
  int stato;        // the exit status once the last step is done
  std::string dati; // the standard input from a file holding this
  std::vector<std::string> argomenti; // the command line after the name
  dove piattaforma;
  bool da_cmd; // started by Windows' cmd, not by the terminal's shell
};

const std::string pausa_non_consentito = fino_al_tasto(non_consentito);
const std::string schermo_fine = fino_al_tasto(fine);

// The result screen as it stays on the window.
std::string schermo_risultato(int xp, int xn, int xz, int yp, int yn, int yz) {
  return risultato(xp, xn, xz, yp, yn, yz).substr(2 + pausa.size());
}

// Three pairs pasted at once, at the pause after them: the terminal echoed
// them before the screen was cleared.
// Pasted ahead, each value shows after the prompt of the read that takes
// it, as the console of each platform echoes it when read.
const std::string incollati = quanti + "3\n" + coppia1 + x + "1 2\n" + y +
                              coppia2 + x + "3 4\n" + y + coppia3 + x +
                              "-5 6\n" + y + "\n\n" + invito_pausa;

// From the menu to the end, with the exit status 0.
const std::vector<passo> chiusura = {{"f\r", schermo_fine}, {"k", ""}};

std::vector<passo> unisci(std::vector<passo> a, const std::vector<passo> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each key a user may press to end a wait.
const struct {
  const char *nome;
  const char *byte;
} tasti[] = {
    {"lettera", "k"},      {"invio", "\r"},    {"esc", "\x1b"},
    {"freccia", "\x1b[A"}, {"f1", "\x1bOP"},   {"f5", "\x1b[15~"},
    {"f12", "\x1b[24~"},   {"ctrl-s", "\x13"},
};

// From the menu, one run of one pair and back to the menu: the program
// still reads after an end of input at the keyboard.
const std::vector<passo> nuova_corsa = {
    {"i\r", quanti},
    {"1\r", quanti + "1\n" + coppia1 + x},
    {"1 1\r",
     quanti + "1\n" + coppia1 + x + "1 1\n" + y + "\n\n" + invito_pausa},
    {"k", schermo_risultato(1, 0, 0, 1, 0, 0)},
    {"k", menu}};

// The key that ends the input at a POSIX terminal (Ctrl-D), and at the
// start of a line in a Windows console (Ctrl-Z, Enter), which echoes it.
const std::string fine_ingresso = "\x04";
const std::string fine_ingresso_windows = "\x1a\r";
const std::string eco_fine_ingresso_windows = "^Z\n";

// The end of the input, typed after these steps of a run that showed this
// screen, ends the read in progress, not the program: the result of what
// was read, then a new run.
caso fine_lettura(const char *nome, const std::vector<passo> &passi,
                  const std::string &schermo, const std::string &risultato) {
  std::vector<passo> tutti = {{"", menu}, {"i\r", quanti}};
  tutti = unisci(tutti, passi);
  tutti = unisci(tutti,
                 {{fine_ingresso, schermo + "\n\n" + invito_pausa,
                   schermo + eco_fine_ingresso_windows + "\n\n" + invito_pausa,
                   fine_ingresso_windows},
                  {"k", risultato},
                  {"k", menu}});
  return {nome, unisci(unisci(tutti, nuova_corsa), chiusura), 0};
}

std::vector<caso> casi_fine_ingresso() {
  const std::string una = quanti + "2\n" + coppia1 + x + "5\n" + y;
  const std::string due = una + "-5\n" + coppia2 + x;
  const std::string mezza = quanti + "1\n" + coppia1 + x + "3\n" + y;
  return {
      fine_lettura("fine dell'ingresso al numero", {}, quanti,
                   schermo_risultato(0, 0, 0, 0, 0, 0)),
      fine_lettura(
          "fine dell'ingresso alla x",
          {{"2\r", quanti + "2\n" + coppia1 + x}, {"5\r", una}, {"-5\r", due}},
          due, schermo_risultato(1, 0, 0, 0, 1, 0)),
      fine_lettura("fine dell'ingresso alla y",
                   {{"1\r", quanti + "1\n" + coppia1 + x}, {"3\r", mezza}},
                   mezza, schermo_risultato(1, 0, 0, 0, 0, 0)),
      {"fine dell'ingresso al menu",
       {{"", menu},
        {fine_ingresso, schermo_fine, std::nullopt, fine_ingresso_windows},
        {"k", ""}},
       0},
      // typed ahead of a pause, it ends the read that takes it: the menu's
      {"fine dell'ingresso scritta in anticipo",
       {{"", menu},
        {"x\r" + fine_ingresso, pausa_non_consentito, std::nullopt,
         "x\r" + fine_ingresso_windows},
        {"k", schermo_fine},
        {"k", ""}},
       0},
  };
}

// A letter beyond ASCII at the menu is one choice, whatever its size in
// UTF-8 or UTF-16: one invalid-choice screen, then the menu again.
std::vector<caso> casi_lettere() {
  const struct {
    const char *nome;
    const char *byte;
  } lettere[] = {{"e accentata", "\xc3\xa8"},
                 {"ideogramma", "\xe4\xb8\xad"},
                 {"emoji", "\xf0\x9f\x98\x80"}};
  std::vector<caso> c;
  for (const auto &l : lettere) {
    c.push_back({std::string(l.nome) + " al menu",
                 unisci({{"", menu},
                         {std::string(l.byte) + "\r", pausa_non_consentito},
                         {"k", menu}},
                        chiusura),
                 0});
  }
  return c;
}

// A file of data that cannot be opened: the message names it whole, in
// any script. On Windows a console window of the program's own (a file
// dropped on it) waits for a key after the message, and from cmd nothing
// waits.
std::vector<caso> casi_file_mancante() {
  // Wine's console shows a character beyond the BMP as two replacement
  // characters, wherever it comes from: this name keeps to the BMP.
  const std::string nome = "manca-\xc3\xa8-\xe4\xb8\xad.txt";
  const std::string messaggio = "contasegni: impossibile aprire '" + nome +
                                "': No such file or directory\n";
  return {
      {"file mancante", {{"", messaggio}}, 1, "", {nome}, dove::posix},
      {"file mancante in una finestra propria",
       {{"", messaggio + invito_pausa}, {"k", ""}},
       1,
       "",
       {nome},
       dove::windows},
      {"file mancante da cmd",
       {{"", "contasegni: impossibile aprire 'manca.txt': No such file or "
             "directory\n"}},
       1,
       "",
       {"manca.txt"},
       dove::windows,
       true},
  };
}

std::vector<caso> casi() {
  std::vector<caso> c = {
      {"menu e fine", unisci({{"", menu}}, chiusura), 0},
      {"risultato dopo un valore non valido",
       unisci(
           {{"", menu},
            {"i\r", quanti},
            {"2\r", quanti + "2\n" + coppia1 + x},
            {"abc\r", quanti + "2\n" + coppia1 + x + "abc\n" + non_numero + x},
            {"1\r", quanti + "2\n" + coppia1 + x + "abc\n" + non_numero + x +
                        "1\n" + y},
            {"-1\r", quanti + "2\n" + coppia1 + x + "abc\n" + non_numero + x +
                         "1\n" + y + "-1\n" + coppia2 + x},
            {"0 0\r", quanti + "2\n" + coppia1 + x + "abc\n" + non_numero + x +
                          "1\n" + y + "-1\n" + coppia2 + x + "0 0\n" + y +
                          "\n\n" + invito_pausa},
            {"k", schermo_risultato(1, 0, 1, 0, 1, 1)},
            {"k", menu}},
           chiusura),
       0},
      {"fine con f5", {{"", menu}, {"f\r", schermo_fine}, {"\x1b[15~", ""}}, 0},
      // the rest of a typed line stays for the next read, whatever the wait
      {"x f su una riga",
       {{"", menu},
        {"x f\r", pausa_non_consentito},
        {"\x1b[15~", schermo_fine},
        {"k", ""}},
       0},
      {"ctrl-c alla pausa",
       {{"", menu}, {"x\r", pausa_non_consentito}, {"\x03", ""}},
       non_zero},
      // pasted data is the reads', not the waits': each wait stays until a
      // key, and the pasted f is read at the menu after the result. A
      // terminal echoes the paste at once, before the screen is cleared; a
      // Windows console echoes each line as it is read.
      {"dati incollati",
       {{"", menu},
        {"i\r3\r1 2\r3 4\r-5 6\rf\r", incollati},
        {"", incollati},
        {"k", schermo_risultato(2, 1, 0, 3, 0, 0)},
        {"", schermo_risultato(2, 1, 0, 3, 0, 0)},
        {"k", schermo_fine},
        {"", schermo_fine},
        {"k", ""}},
       0},
  };
  // The data from a file, the keys from the keyboard: each screen that
  // waits stays until a key is pressed.
  // The data from a file, shown as if typed.
  caso da_file = {"dati da file",
                  {{"", quanti + "1\n" + coppia1 + x + "2 -3\n" + y + "\n\n" +
                            invito_pausa},
                   {"k", schermo_risultato(1, 0, 0, 0, 1, 0)},
                   {"", schermo_risultato(1, 0, 0, 0, 1, 0)},
                   {"k", schermo_fine},
                   {"", schermo_fine},
                   {"k", ""}},
                  0,
                  "i\n1\n2 -3\nf\n"};
  c.push_back(da_file);
  for (const auto &gruppo :
       {casi_fine_ingresso(), casi_lettere(), casi_file_mancante()}) {
    c.insert(c.end(), gruppo.begin(), gruppo.end());
  }
  for (const auto &t : tasti) {
    c.push_back({std::string("pausa con ") + t.nome,
                 unisci({{"", menu},
                         {"x\r", pausa_non_consentito},
                         {t.byte, menu},
                         {"", menu}},
                        chiusura),
                 0});
    // Two waits in a row: one key ends only the first.
    c.push_back({std::string("pausa e risultato con ") + t.nome,
                 unisci({{"", menu},
                         {"i\r", quanti},
                         {"0\r", quanti + "0\n\n\n" + invito_pausa},
                         {t.byte, schermo_risultato(0, 0, 0, 0, 0, 0)},
                         {"", schermo_risultato(0, 0, 0, 0, 0, 0)},
                         {t.byte, menu}},
                        chiusura),
                 0});
  }
  return c;
}

void PrintTo(const caso &c, std::ostream *o) { *o << c.nome; }

class Videate : public ::testing::TestWithParam<caso> {};

// How long wine may take to start a program: the limit of the start check
// in avvio_wine.cmake.
constexpr std::chrono::milliseconds avvio_di_wine = 60s;

TEST_P(Videate, OgniPasso) {
  const caso &c = GetParam();
  if (c.piattaforma == (nativo() ? dove::windows : dove::posix)) {
    GTEST_SKIP() << (nativo() ? "a case of the Windows console"
                              : "a case of the POSIX terminal");
  }
  if (!c.dati.empty() && !nativo()) {
    GTEST_SKIP() << "wine's console takes its keys from the terminal only "
                    "when that is its standard input, so with the data from "
                    "a file no key would reach it (a Windows console has its "
                    "keyboard whatever the redirection)";
  }
  avvio a;
  a.ingresso_da_file = !c.dati.empty();
  a.ingresso = c.dati;
  a.argomenti = c.argomenti;
  a.da_cmd = c.da_cmd;
  terminale t(a);
  for (std::size_t i = 0; i < c.passi.size(); ++i) {
    const passo &p = c.passi[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    if (p.tasti.empty() && i > 0) {
      // nothing typed: the window must stay as it is once the program
      // waits for the user again
      ASSERT_TRUE(t.aspetta_fermo());
    }
    if (!nativo() && !p.tasti.empty()) {
      // wine's console reads the keys once it has the terminal in raw mode
      ASSERT_TRUE(t.aspetta_modi(true));
    }
    t.digita(!nativo() && p.tasti_windows ? *p.tasti_windows : p.tasti);
    const std::string &schermo =
        !nativo() && p.su_windows ? *p.su_windows : p.schermo;
    if (!schermo.empty()) {
      if (i == 0 && !nativo()) {
        // the first screen comes once wine has started, which on a busy
        // machine may take as long as the start check allows
        ASSERT_TRUE(t.aspetta_videata(rendi(schermo), avvio_di_wine));
      } else {
        ASSERT_TRUE(t.aspetta_videata(rendi(schermo)));
      }
    }
  }
  int stato = t.fine(30s);
  if (c.stato == non_zero) {
    EXPECT_NE(stato, 0);
    EXPECT_NE(stato, -1) << "it did not end";
  } else {
    EXPECT_EQ(stato, c.stato);
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, Videate, ::testing::ValuesIn(casi()),
                         [](const ::testing::TestParamInfo<caso> &i) {
                           return nome_di_prova(i.param.nome);
                         });

} // namespace
