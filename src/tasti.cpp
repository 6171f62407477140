// Key decoding, as a terminal in xterm's or the Linux console's manner
// sends keys.

#include "tasti.h"

#include "codifica.h"

namespace {

constexpr unsigned char ctrl_a = 0x01;
constexpr unsigned char ctrl_d = 0x04;
constexpr unsigned char ctrl_e = 0x05;
constexpr unsigned char ctrl_h = 0x08; // Backspace on some terminals
constexpr unsigned char tabulazione = 0x09;
constexpr unsigned char a_capo = 0x0a;
constexpr unsigned char ritorno = 0x0d;
constexpr unsigned char ctrl_u = 0x15;
constexpr unsigned char ctrl_w = 0x17;
constexpr unsigned char esc = 0x1b;
constexpr unsigned char canc = 0x7f; // Backspace on most terminals
constexpr unsigned char csi = '[';   // ESC [ starts a control sequence
constexpr unsigned char ss3 = 'O';   // ESC O comes before one more byte

constexpr tasto incompleto = {tipo_tasto::nessuno, 0};

// The key of a control byte.
tipo_tasto di_controllo(unsigned char b) {
  switch (b) {
  case ritorno:
  case a_capo:
    return tipo_tasto::invio;
  case ctrl_d:
    return tipo_tasto::fine_ingresso;
  case canc:
  case ctrl_h:
    return tipo_tasto::cancella_indietro;
  case ctrl_u:
    return tipo_tasto::cancella_inizio;
  case ctrl_w:
    return tipo_tasto::cancella_parola;
  case ctrl_a:
    return tipo_tasto::inizio_riga;
  case ctrl_e:
    return tipo_tasto::fine_riga;
  default:
    return tipo_tasto::nessuno;
  }
}

// The key a sequence's final byte, and its one parameter, name.
tipo_tasto di_sequenza(unsigned char finale, int parametro) {
  switch (finale) {
  case 'C':
    return tipo_tasto::destra;
  case 'D':
    return tipo_tasto::sinistra;
  case 'H':
    return tipo_tasto::inizio_riga;
  case 'F':
    return tipo_tasto::fine_riga;
  case '~':
    switch (parametro) {
    case 1:
    case 7:
      return tipo_tasto::inizio_riga;
    case 4:
    case 8:
      return tipo_tasto::fine_riga;
    case 3:
      return tipo_tasto::cancella_avanti;
    default:
      return tipo_tasto::nessuno;
    }
  default:
    return tipo_tasto::nessuno;
  }
}

// A character, as many of its bytes as are there and belong to it.
tasto carattere(std::string_view b, bool completi) {
  std::size_t attesi = 1 + static_cast<std::size_t>(
                               seguito_utf8(static_cast<unsigned char>(b[0])));
  std::size_t i = 1;
  for (; i < attesi && i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c < 0x80 || c > 0xBF) {
      return {tipo_tasto::carattere, i};
    }
  }
  if (i < attesi && !completi) {
    return incompleto;
  }
  return {tipo_tasto::carattere, i};
}

// A key that ends with the character at offset i of b, whole: the key
// given, or incompleto while that character's rest is on its way.
tasto fino_al_carattere(std::string_view b, std::size_t i, tipo_tasto tipo,
                        bool completi) {
  tasto c = carattere(b.substr(i), completi);
  return c.lunghezza == 0 ? incompleto : tasto{tipo, i + c.lunghezza};
}

// A C0 control byte inside a sequence acts as itself, as terminals take
// it: the sequence before it ends there, a key that changes nothing.
bool dentro_sequenza(unsigned char c) { return c >= 0x20; }

// ESC [ parameters intermediates final; the Linux console's F1 to F5 are
// ESC [ [ and a letter. A character that is not ASCII ends it whole.
tasto sequenza_csi(std::string_view b, bool completi) {
  std::size_t i = 2;
  if (i < b.size() && b[i] == csi) {
    ++i;
    if (i == b.size()) {
      return completi ? tasto{tipo_tasto::nessuno, i} : incompleto;
    }
    if (!dentro_sequenza(static_cast<unsigned char>(b[i]))) {
      return {tipo_tasto::nessuno, i};
    }
    return fino_al_carattere(b, i, tipo_tasto::nessuno, completi);
  }
  int parametro = 0;
  for (; i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (!dentro_sequenza(c)) {
      return {tipo_tasto::nessuno, i};
    }
    if (c >= '0' && c <= '9') {
      parametro = parametro < 1000 ? parametro * 10 + (c - '0') : parametro;
    } else if (c >= 0x80) {
      return fino_al_carattere(b, i, tipo_tasto::nessuno, completi);
    } else if (c >= 0x40) { // past parameters and intermediates
      return {di_sequenza(c, parametro), i + 1};
    }
  }
  return completi ? tasto{tipo_tasto::nessuno, b.size()} : incompleto;
}

// A key that starts with Esc: a sequence, Alt with a key (its character
// whole), or Esc alone, which is also what comes before a control byte.
tasto con_esc(std::string_view b, bool completi) {
  if (b.size() < 2) {
    return completi ? tasto{tipo_tasto::nessuno, 1} : incompleto;
  }
  unsigned char secondo = static_cast<unsigned char>(b[1]);
  if (secondo == csi) {
    return sequenza_csi(b, completi);
  }
  if (!dentro_sequenza(secondo)) {
    return {tipo_tasto::nessuno, 1};
  }
  if (secondo == ss3) {
    if (b.size() < 3) {
      return completi ? tasto{tipo_tasto::nessuno, 2} : incompleto;
    }
    unsigned char terzo = static_cast<unsigned char>(b[2]);
    if (!dentro_sequenza(terzo)) {
      return {tipo_tasto::nessuno, 2};
    }
    if (terzo >= 0x80) {
      return fino_al_carattere(b, 2, tipo_tasto::nessuno, completi);
    }
    return {di_sequenza(terzo, 0), 3};
  }
  return fino_al_carattere(b, 1, tipo_tasto::nessuno, completi);
}

} // namespace

tasto decodifica_tasto(std::string_view byte, bool completi) {
  if (byte.empty()) {
    return incompleto;
  }
  unsigned char primo = static_cast<unsigned char>(byte[0]);
  if (primo == esc) {
    return con_esc(byte, completi);
  }
  if (primo == tabulazione) { // white space in the line, as a space
    return {tipo_tasto::carattere, 1};
  }
  if (primo < 0x20 || primo == canc) {
    return {di_controllo(primo), 1};
  }
  return carattere(byte, completi);
}
