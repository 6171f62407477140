// What the user sees: the program in a window of 100 x 40, rendered by a
// terminal emulator, compared screen by screen (rows and cursor) after each
// key. The same table runs on the native program and on the Windows ones
// under wine, whose console writes escape sequences of its own.

#include "esegui.h"
#include "schermate.h"
#include "terminale.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One step: keys typed, then the window shows exactly what the program
// wrote since its last clear (echo included), or anything when empty.
struct passo {
  std::string tasti;
  std::string schermo;
};

// The exit status of a case that ends; any status but 0.
constexpr int non_zero = -2;

struct caso {
  std::string nome;
  std::vector<passo> passi;
  int stato; // the exit status once the last step is done
};

// A screen that ends in a key wait: the text without the line feed that
// the wait's end writes.
std::string fino_al_tasto(const std::string &s) {
  return s.substr(0, s.size() - 1);
}

const std::string pausa_non_consentito = fino_al_tasto(nonconsentito);
const std::string schermo_fine = fino_al_tasto(fine);
const std::string invito_pausa = fino_al_tasto(pausa);

// The result screen as it stays on the window.
std::string schermo_risultato(int xp, int xn, int xz, int yp, int yn, int yz) {
  return risultato(xp, xn, xz, yp, yn, yz).substr(2 + pausa.size());
}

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
    {"lettera", "k"},      {"invio", "\r"},  {"esc", "\x1b"},
    {"freccia", "\x1b[A"}, {"f1", "\x1bOP"}, {"f5", "\x1b[15~"},
    {"f12", "\x1b[24~"},
};

std::vector<caso> casi() {
  std::vector<caso> c = {
      {"menu e fine", unisci({{"", menu}}, chiusura), 0},
      {"risultato dopo un valore non valido",
       unisci(
           {{"", menu},
            {"i\r", quanti},
            {"2\r", quanti + "2\n" + coppia1 + x},
            {"abc\r", quanti + "2\n" + coppia1 + x + "abc\n" + nonnumero + x},
            {"1\r", quanti + "2\n" + coppia1 + x + "abc\n" + nonnumero + x +
                        "1\n" + y},
            {"-1\r", quanti + "2\n" + coppia1 + x + "abc\n" + nonnumero + x +
                         "1\n" + y + "-1\n" + coppia2 + x},
            {"0 0\r", quanti + "2\n" + coppia1 + x + "abc\n" + nonnumero + x +
                          "1\n" + y + "-1\n" + coppia2 + x + "0 0\n" + y +
                          "\n\n" + invito_pausa},
            {"k", schermo_risultato(1, 0, 1, 0, 1, 1)},
            {"k", menu}},
           chiusura),
       0},
      {"fine con f5", {{"", menu}, {"f\r", schermo_fine}, {"\x1b[15~", ""}}, 0},
      {"ctrl-c alla pausa",
       {{"", menu}, {"x\r", pausa_non_consentito}, {"\x03", ""}},
       non_zero},
  };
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

TEST_P(Videate, OgniPasso) {
  const caso &c = GetParam();
  terminale t;
  for (std::size_t i = 0; i < c.passi.size(); ++i) {
    const passo &p = c.passi[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    if (p.tasti.empty() && i > 0) {
      // nothing typed: the window must stay as it is
      std::this_thread::sleep_for(300ms);
    }
    if (!nativo() && !p.tasti.empty()) {
      // wine's console reads the keys once it has the terminal in raw mode
      ASSERT_TRUE(t.aspettamodi(true));
    }
    t.digita(p.tasti);
    if (!p.schermo.empty()) {
      ASSERT_TRUE(t.aspetta_videata(rendi(p.schermo)));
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
                           std::string n;
                           for (char ch : i.param.nome) {
                             n += std::isalnum(static_cast<unsigned char>(ch))
                                      ? ch
                                      : '_';
                           }
                           return n;
                         });

} // namespace
