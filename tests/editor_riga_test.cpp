// The keys a terminal sends, and what they do to a line being typed and
// to what the terminal shows of it.

#include "editor_riga.h"
#include "tasti.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each key from its bytes: its kind and how many bytes it takes, with more
// bytes possibly coming (0: wait for them) and with none.
TEST(Tasti, DaiByte) {
  const struct {
    const char *byte;
    tipo_tasto tipo;
    std::size_t lunghezza;        // more may come
    std::size_t lunghezza_finiti; // no more come
  } casi[] = {
      {"a", tipo_tasto::carattere, 1, 1},
      {"\r", tipo_tasto::invio, 1, 1},
      {"\n", tipo_tasto::invio, 1, 1},
      {"\x04", tipo_tasto::fine_ingresso, 1, 1},
      {"\x7f", tipo_tasto::cancella_indietro, 1, 1},
      {"\x08", tipo_tasto::cancella_indietro, 1, 1},
      {"\x15", tipo_tasto::cancella_inizio, 1, 1},
      {"\x17", tipo_tasto::cancella_parola, 1, 1},
      {"\x1b[D", tipo_tasto::sinistra, 3, 3},
      {"\x1b[C", tipo_tasto::destra, 3, 3},
      {"\x1b[A", tipo_tasto::nessuno, 3, 3},
      {"\x1b[H", tipo_tasto::inizio_riga, 3, 3},
      {"\x1b[F", tipo_tasto::fine_riga, 3, 3},
      {"\x1bOH", tipo_tasto::inizio_riga, 3, 3},
      {"\x1b[1~", tipo_tasto::inizio_riga, 4, 4},
      {"\x1b[4~", tipo_tasto::fine_riga, 4, 4},
      {"\x1b[3~", tipo_tasto::cancella_avanti, 4, 4},
      {"\x1b[15~", tipo_tasto::nessuno, 5, 5},
      {"\x1b[1;5D", tipo_tasto::sinistra, 6, 6}, // Ctrl-Left
      {"\x1bOP", tipo_tasto::nessuno, 3, 3},     // F1
      {"\x1b[[A", tipo_tasto::nessuno, 4, 4},    // F1, Linux console
      {"\x1b", tipo_tasto::nessuno, 0, 1},       // Esc alone, in time
      {"\x1b[", tipo_tasto::nessuno, 0, 2},
      {"\x1b[1", tipo_tasto::nessuno, 0, 3},
      {"\xc3\xa8", tipo_tasto::carattere, 2, 2},
      {"\xf0\x9f\x98\x80", tipo_tasto::carattere, 4, 4},
      {"\xf0\x9f", tipo_tasto::carattere, 0, 2}, // its rest on its way
      {"\xc3x", tipo_tasto::carattere, 1, 1},    // a lead byte alone
      {"\x80", tipo_tasto::carattere, 1, 1},     // no lead byte
      {"\x07", tipo_tasto::nessuno, 1, 1},       // a bell is no character
      {"\x1bx", tipo_tasto::nessuno, 2, 2},      // Alt-x
      // Alt with a character not in ASCII: the character whole
      {"\x1b\xc3\xa8", tipo_tasto::nessuno, 3, 3},
      {"\x1b\xc3", tipo_tasto::nessuno, 0, 2},
      {"\x1b\xf0\x9f\x98\x80i", tipo_tasto::nessuno, 5, 5},
      // a C0 control in a sequence ends it, and is a key of its own
      {"\x1b\r", tipo_tasto::nessuno, 1, 1},
      {"\x1b[\r", tipo_tasto::nessuno, 2, 2},
      {"\x1b[1;\x7f", tipo_tasto::nessuno, 5, 5},
      {"\x1b[1\x04", tipo_tasto::nessuno, 3, 3},
      {"\x1bO\r", tipo_tasto::nessuno, 2, 2},
      {"\x1b[[\r", tipo_tasto::nessuno, 3, 3},
      {"\x1b\x1b[D", tipo_tasto::nessuno, 1, 1},
      // a character not in ASCII ends a sequence whole
      {"\x1b[1\xc3\xa8x", tipo_tasto::nessuno, 5, 5},
      {"\x1b[1\xc3", tipo_tasto::nessuno, 0, 4},
      {"\x1bO\xc3\xa8", tipo_tasto::nessuno, 4, 4},
      {"\x1b[[\xc3\xa8", tipo_tasto::nessuno, 5, 5},
      {"12", tipo_tasto::carattere, 1, 1},
      // a parameter past any key's, which must not overflow
      {"\x1b[99999999999999999999~", tipo_tasto::nessuno, 23, 23},
  };
  for (const auto &c : casi) {
    std::string byte(c.byte);
    SCOPED_TRACE(testing::PrintToString(byte));
    tasto t = decodifica_tasto(byte, false);
    EXPECT_EQ(t.lunghezza, c.lunghezza);
    if (t.lunghezza > 0) {
      EXPECT_EQ(t.tipo, c.tipo);
    }
    tasto f = decodifica_tasto(byte, true);
    EXPECT_EQ(f.lunghezza, c.lunghezza_finiti);
    EXPECT_EQ(f.tipo, c.tipo);
  }
}

// Keys typed in order, from an empty line: the text, the cursor, and what
// the last key did.
riga_digitata digita(const std::string &byte, effetto &ultimo) {
  riga_digitata r;
  ultimo = effetto::modificata;
  std::string_view resto = byte;
  while (!resto.empty()) {
    tasto t = decodifica_tasto(resto, true);
    ultimo = applica_tasto(r, t, resto.substr(0, t.lunghezza));
    resto.remove_prefix(t.lunghezza);
  }
  return r;
}

TEST(EditorRiga, TastiSullaRiga) {
  const struct {
    const char *byte;
    const char *testo;
    std::size_t cursore;
    effetto ultimo;
  } casi[] = {
      {"12", "12", 2, effetto::modificata},
      {"12\x7f", "1", 1, effetto::modificata},
      {"\x7f", "", 0, effetto::modificata},
      {"1\xc3\xa8\x7f", "1", 1, effetto::modificata}, // a whole character
      {"\xf0\x9f\x98\x80\x7f", "", 0, effetto::modificata},
      {"\xe4\xb8\xad\xe4\xb8\xad\x7f", "\xe4\xb8\xad", 3, effetto::modificata},
      {"1e", "1e", 2, effetto::modificata},
      {"123\x1b[D\x1b[D9",
       "19"
       "23",
       2, effetto::modificata},
      {"123\x1b[H9", "9123", 1, effetto::modificata},
      {"123\x1b[H\x1b[F9", "1239", 4, effetto::modificata},
      {"123\x1b[D\x1b[D\x15", "23", 0, effetto::modificata},
      {"1 -2 \x17", "1 ", 2, effetto::modificata},
      {"1 -2\x17\x17", "", 0, effetto::modificata},
      {"12\x1b[H\x1b[3~", "2", 0, effetto::modificata},
      {"1\x1b[C\x1b[C", "1", 1, effetto::modificata},
      {"\x1b[D", "", 0, effetto::modificata},
      {"1\x1b[A\x1b[B\x1bOP\x07", "1", 1, effetto::modificata},
      {"1\t2", "1 2", 3, effetto::modificata},
      {"1.5\r", "1.5", 3, effetto::conclusa},
      {"\r", "", 0, effetto::conclusa},
      {"\x04", "", 0, effetto::fine},
      {"1.5\x04", "1.5", 3, effetto::conclusa}, // Ctrl-D after text
      {"1\x7f\x04", "", 0, effetto::fine},
      // Alt-è leaves nothing of the è; Esc then Enter ends the line
      {"\x1b\xc3\xa8i", "i", 1, effetto::modificata},
      {"1\x1b[\r", "1", 1, effetto::conclusa},
      // a C1 control kept as typed, taken back whole
      {"1\xc2\x9b\x7f", "1", 1, effetto::modificata},
      {"\xc2\x9b"
       "2\x1b[D\x1b[D\x1b[3~",
       "2", 0, effetto::modificata},
      // bytes that make no character go one at a time
      {"\xa8\xa8\x7f", "\xa8", 1, effetto::modificata},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.byte)));
    effetto ultimo;
    riga_digitata r = digita(c.byte, ultimo);
    EXPECT_EQ(r.testo, c.testo);
    EXPECT_EQ(r.cursore, c.cursore);
    EXPECT_EQ(ultimo, c.ultimo);
  }
}

// Columns: wide characters take two, combining marks none.
TEST(EditorRiga, Colonne) {
  EXPECT_EQ(colonne_carattere("a"), 1);
  EXPECT_EQ(colonne_carattere("\xc3\xa8"), 1);
  EXPECT_EQ(colonne_carattere("\xe4\xb8\xad"), 2);
  EXPECT_EQ(colonne_carattere("\xf0\x9f\x98\x80"), 2);
  EXPECT_EQ(colonne_carattere("\xcc\x81"), 0); // U+0301
  // control characters, as the echo shows them
  EXPECT_EQ(colonne_carattere("\xc2\x9b"), 3); // ^[[
  EXPECT_EQ(colonne_carattere("\x9b"), 3);
  EXPECT_EQ(colonne_carattere("\x01"), 2); // ^A
  EXPECT_EQ(colonne_carattere("\xc2\xa0"), 1);
}

// Where written text leaves the cursor: tabs to their stops, a row that
// fills up waiting to wrap, a wide character that does not fit wrapping
// whole.
TEST(EditorRiga, DopoIlTesto) {
  const struct {
    const char *testo;
    int da, larghezza, riga, colonna;
  } casi[] = {
      {"\tabc", 0, 80, 0, 11},
      {"abcd", 6, 10, 0, 10},
      {"abcde", 6, 10, 1, 1},
      {"a\xe4\xb8\xad", 8, 10, 1, 2},
      {"\xe4\xb8\xad", 8, 10, 0, 10},
      {"x\ry", 3, 10, 0, 1},
      // a tab past the last stop stays on the last column
      {"abcde\t", 0, 6, 0, 5},
      {"\t\tx", 0, 12, 0, 12},
      // a C1 control takes its three columns
      {"a\xc2\x9b", 0, 10, 0, 4},
  };
  for (const auto &c : casi) {
    posizione p = dopo_il_testo(c.testo, c.da, c.larghezza);
    EXPECT_EQ(p.riga, c.riga) << c.testo;
    EXPECT_EQ(p.colonna, c.colonna) << c.testo;
  }
}

// The bytes that draw a line: back to the prompt's end, erase below, the
// text, then the cursor to its place.
TEST(EditorRiga, Disegno) {
  const struct {
    const char *testo;
    std::size_t cursore;
    int colonna, larghezza, riga_prima;
    const char *byte;
    int riga_dopo;
  } casi[] = {
      {"12", 2, 5, 80, 0, "\r\x1b[5C\x1b[J12", 0},
      {"12", 0, 5, 80, 0, "\r\x1b[5C\x1b[J12\r\x1b[5C", 0},
      {"abcdef", 6, 5, 8, 1, "\r\x1b[1A\x1b[5C\x1b[Jabcdef", 1},
      {"abcdef", 1, 5, 8, 1, "\r\x1b[1A\x1b[5C\x1b[Jabcdef\r\x1b[1A\x1b[6C", 0},
      {"abc", 3, 5, 8, 0, "\r\x1b[5C\x1b[Jabc", 0},
      {"abcd", 3, 5, 8, 0, "\r\x1b[5C\x1b[Jabcd\r", 1},
      {"", 0, 0, 80, 0, "\r\x1b[J", 0},
      // a prompt that filled its row: the line starts on the next one,
      // the prompt left whole
      {"ab", 2, 8, 8, 0, "\r\n\x1b[Jab", 1},
      {"ab", 2, 8, 8, 1, "\r\x1b[1A\n\x1b[Jab", 1},
      {"", 0, 8, 8, 0, "\r\n\x1b[J", 1},
      {"abcdefgh", 8, 8, 8, 1, "\r\x1b[1A\n\x1b[Jabcdefgh", 1},
      {"abcdefghi", 0, 8, 8, 2, "\r\x1b[2A\n\x1b[Jabcdefghi\r\x1b[1A", 1},
      // a wide character at the last column goes to the next row whole
      {"1234567\xe4\xb8\xad", 7, 0, 8, 0, "\r\x1b[J1234567\xe4\xb8\xad\r", 1},
      // control characters shown, never sent
      {"1\xc2\x9b"
       "8m\x1b",
       6, 2, 80, 0, "\r\x1b[2C\x1b[J1^[[8m^[", 0},
  };
  for (const auto &c : casi) {
    SCOPED_TRACE(c.testo);
    riga_digitata r{c.testo, c.cursore};
    posizione cursore{c.riga_prima, 0};
    EXPECT_EQ(disegna_riga(r, c.colonna, c.larghezza, cursore), c.byte);
    EXPECT_EQ(cursore.riga, c.riga_dopo);
  }
}

// From the prompt's line's start: up to it, erase below, the prompt, then
// the line after it, the cursor left on the line's row.
TEST(EditorRiga, DisegnoDaCapo) {
  riga_digitata r{"abcdef", 6};
  posizione cursore{5, 0};
  EXPECT_EQ(disegna_da_capo(r, "\tx : ", 2, 20, cursore),
            "\r\x1b[2A\x1b[J\tx : \r\x1b[12C\x1b[Jabcdef");
  EXPECT_EQ(cursore.riga, 0);
  EXPECT_EQ(cursore.colonna, 18);
  cursore = {3, 0};
  EXPECT_EQ(disegna_da_capo(r, "> ", 0, 6, cursore),
            "\r\x1b[J> \r\x1b[2C\x1b[Jabcdef"); // "ef" wrapped
  EXPECT_EQ(cursore.riga, 1);
  EXPECT_EQ(cursore.colonna, 2);
}

} // namespace
