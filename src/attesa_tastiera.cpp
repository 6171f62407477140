// The waits at a keyboard the program reads key by key (a POSIX terminal,
// the page): the key wait, and the read of a line the program edits and
// echoes itself. The keys come through the keyboard's queue, in the order
// typed.

#include "attesa_tastiera.h"

#include "codifica.h"
#include "editor_riga.h"
#include "sistema.h"
#include "tasti.h"
#include "tastiera.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

namespace {

// How long the rest of a key's bytes may take to arrive after its first;
// a lone Esc is a key once this has passed.
constexpr int seguito_ms = 40;
constexpr std::string_view a_inizio_riga = "\r";
// A new line, as the program's output makes it: the terminal starts it
// at its first column.
constexpr std::string_view a_capo = "\n";
constexpr char esc = '\x1b';
// Asks the terminal where its cursor is: it answers among the keys.
constexpr std::string_view chiedi_posizione = "\x1b[6n";
// How long a terminal may take to answer; one that does not is left be.
constexpr int risposta_ms = 500;

// The first key typed from offset da of the queue, once whole: taken out
// of the queue. A stop or a continuation meanwhile shows the prompt again.
fine_attesa un_tasto(std::size_t da, std::string_view invito) {
  std::string &coda = tasti_in_coda();
  bool completi = false;
  for (;;) {
    std::string_view nuovi = std::string_view(coda).substr(da);
    tasto t = decodifica_tasto(nuovi, completi);
    if (t.lunghezza > 0) {
      coda.erase(da, t.lunghezza);
      return {0, 0};
    }
    switch (aspetta_tasti(nuovi.empty() ? per_sempre : seguito_ms)) {
    case risveglio::scaduta:
      completi = true;
      break;
    case risveglio::ripresa:
    case risveglio::dopo_stop:
      if (int errore = mostra_di_nuovo(invito); errore != 0) {
        return {errore, 0};
      }
      break;
    case risveglio::chiusa: // a hung-up terminal ends the wait
      return {0, 0};
    case risveglio::errore:
      return {0, errore_tastiera()};
    default:
      break;
    }
  }
}

} // namespace

// A continuation may find the cursor on a line of the shell's.
int mostra_di_nuovo(std::string_view invito) {
  if (invito.empty() || !uscita_terminale()) {
    return 0;
  }
  std::string riga(a_inizio_riga);
  riga += invito;
  return scrivi_uscita(riga.data(), riga.size());
}

// The keys typed before the screen shows stay in the queue, for the reads
// when the data come from the keyboard: only keys after them answer.
fine_attesa aspetta_tasto(std::string_view schermo, std::string_view invito) {
  if (tastiera() < 0) {
    return {scrivi_uscita(schermo.data(), schermo.size()), 0};
  }
  leggi_tasti_pronti();
  const std::size_t prima = tasti_in_coda().size();
  fine_attesa fine = {scrivi_uscita(schermo.data(), schermo.size()), 0};
  if (fine.scrittura != 0) {
    return fine;
  }
  return un_tasto(prima, invito);
}

namespace {

// A line being typed at the keyboard, on the screen after its prompt.
struct in_modifica {
  riga_digitata riga;
  std::string_view invito; // the prompt's line, as shown
  int larghezza = 0;       // the terminal's columns
  int colonna = 0;         // where the prompt ends
  posizione cursore;       // where the cursor is, below the prompt's end
  // What the screen shows: the line's first mostrati bytes. Unless
  // cambiata, the keys since have only added to the line's end, and the
  // cursor is at the end of what is shown.
  std::size_t mostrati = 0;
  bool cambiata = false;
};

// Where the prompt ends on the terminal as wide as it is now.
void misura(in_modifica &m) {
  m.larghezza = colonne_tastiera();
  m.colonna = dopo_il_testo(m.invito, 0, m.larghezza).colonna;
}

// Write the bytes that draw the line: the screen then shows it whole.
int disegnata(in_modifica &m, const std::string &byte) {
  m.mostrati = m.riga.testo.size();
  m.cambiata = false;
  return scrivi_tastiera(byte);
}

// Draw the line after its prompt; tutta, even where the screen shows it
// as it is. Keys typed at the end show as a terminal's echo shows them,
// wrapping as they go, in time for what they add alone.
int disegna(in_modifica &m, bool tutta = false) {
  if (!tutta && !m.cambiata) {
    if (m.mostrati == m.riga.testo.size()) {
      return 0;
    }
    std::string_view nuovi = std::string_view(m.riga.testo).substr(m.mostrati);
    m.cursore = dopo_il_testo(nuovi, m.cursore, m.larghezza);
    return disegnata(m, come_eco(nuovi));
  }
  return disegnata(m, disegna_riga(m.riga, m.colonna, m.larghezza, m.cursore));
}

// The prompt's line from its start, righe_sopra rows above the cursor,
// then the line, at the width the terminal has now.
int ridisegna_da(in_modifica &m, int righe_sopra) {
  misura(m);
  return disegnata(m, disegna_da_capo(m.riga, m.invito, righe_sopra,
                                      m.larghezza, m.cursore));
}

// Apply one key to the line, and note whether it did more than add to
// the line's end.
effetto applica(in_modifica &m, tasto t, std::string_view byte) {
  riga_digitata &r = m.riga;
  bool in_fondo = r.cursore == r.testo.size();
  effetto e = applica_tasto(r, t, byte);
  bool aggiunto = t.tipo == tipo_tasto::carattere && in_fondo;
  if (e == effetto::modificata && t.tipo != tipo_tasto::nessuno && !aggiunto) {
    m.cambiata = true;
  }
  return e;
}

// How much of the queue's start the lines have taken. It is cut off once
// it is half the queue, so that a long paste, taken a line at a time,
// costs time in step with its length, not with its square.
std::size_t gia_presi = 0;

// Apply the whole keys in the queue, up to the one that ends the line;
// parziale tells whether a key's start is left waiting for its rest.
effetto applica_coda(in_modifica &m, bool completi, bool &parziale) {
  std::string &coda = tasti_in_coda();
  std::size_t usati = gia_presi;
  effetto e = effetto::modificata;
  parziale = false;
  while (usati < coda.size()) {
    std::string_view resto = std::string_view(coda).substr(usati);
    tasto t = decodifica_tasto(resto, completi);
    if (t.lunghezza == 0) {
      parziale = true;
      break;
    }
    usati += t.lunghezza;
    e = applica(m, t, resto.substr(0, t.lunghezza));
    if (e != effetto::modificata) {
      break;
    }
  }
  gia_presi = usati;
  if (gia_presi * 2 >= coda.size()) {
    coda.erase(0, gia_presi);
    gia_presi = 0;
  }
  return e;
}

// The column, from 1, of a cursor report (ESC [ row ; column R) in the
// queue from offset da, taken out of it; 0 while none is there whole.
int prendi_rapporto(std::size_t da) {
  std::string &coda = tasti_in_coda();
  for (std::size_t i = coda.find(esc, da); i != std::string::npos;
       i = coda.find(esc, i + 1)) {
    const char *fine = coda.data() + coda.size();
    const char *p = coda.data() + i + 1;
    if (p == fine || *p != '[') {
      continue;
    }
    int riga = 0;
    int colonna = 0;
    auto r = std::from_chars(p + 1, fine, riga);
    if (r.ec != std::errc() || r.ptr == fine || *r.ptr != ';') {
      continue;
    }
    auto c = std::from_chars(r.ptr + 1, fine, colonna);
    if (c.ec != std::errc() || c.ptr == fine || *c.ptr != 'R' || colonna < 1) {
      continue;
    }
    coda.erase(i, static_cast<std::size_t>(c.ptr + 1 - (coda.data() + i)));
    return colonna;
  }
  return 0;
}

// The cursor's column, from 1, as the terminal answers the question; 0
// when it does not answer in time, or when a stop comes first (fermato):
// the cursor is then on a line of the shell's. The keys typed meanwhile
// stay queued.
int colonna_del_terminale(int &errore, bool &fermato) {
  const std::size_t da = tasti_in_coda().size();
  errore = scrivi_tastiera(chiedi_posizione);
  const auto limite =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(risposta_ms);
  while (errore == 0) {
    if (int colonna = prendi_rapporto(da); colonna > 0) {
      return colonna;
    }
    auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                     limite - std::chrono::steady_clock::now())
                     .count();
    if (resto <= 0) {
      break;
    }
    risveglio r = aspetta_tasti(static_cast<int>(resto) + 1);
    fermato = r == risveglio::dopo_stop;
    if (fermato || r == risveglio::scaduta || r == risveglio::chiusa ||
        r == risveglio::errore) {
      break;
    }
  }
  return 0;
}

// The column a terminal says its cursor is in, from 0, when the cursor
// is at p on a terminal larghezza columns wide: a row just filled keeps
// it on the last column until the next character wraps.
int colonna_riferita(posizione p, int larghezza) {
  return std::min(p.colonna, larghezza - 1);
}

// After a change of the window's size, the prompt's line from its start.
// A terminal that wraps its lines again at the new width takes the cursor
// along; one that does not leaves the rows as they were. The column it
// reports tells which; with no answer, or one that fits both, the fewer
// rows are taken back, so that no row of another's is erased. After a
// stop meanwhile, it is drawn from the shell's line, as after Ctrl-Z.
int ridisegna_dopo_finestra(in_modifica &m) {
  const int larghezza_prima = m.larghezza;
  const posizione prima = dove_il_cursore(m.riga, m.invito, larghezza_prima);
  const int larghezza = colonne_tastiera();
  const posizione ora = dove_il_cursore(m.riga, m.invito, larghezza);
  int errore = 0;
  bool fermato = false;
  const int colonna = colonna_del_terminale(errore, fermato) - 1;
  if (errore != 0 || fermato) {
    return errore != 0 ? errore : ridisegna_da(m, 0);
  }
  // a terminal that keeps its rows cuts them at a narrower width
  const int se_ferme =
      std::min(colonna_riferita(prima, larghezza_prima), larghezza - 1);
  const int se_riavvolte = colonna_riferita(ora, larghezza);
  int righe_sopra = std::min(prima.riga, ora.riga);
  if (colonna == se_riavvolte && colonna != se_ferme) {
    righe_sopra = ora.riga;
  } else if (colonna == se_ferme && colonna != se_riavvolte) {
    righe_sopra = prima.riga;
  }
  return ridisegna_da(m, righe_sopra);
}

// Continued without a stop the program saw (kill -CONT, or fg after
// SIGSTOP, which no handler catches): a cursor away from where the line
// left it means that the shell wrote meanwhile, and the prompt's line is
// drawn again on a line of its own, as after Ctrl-Z (as it is after a
// stop while the terminal is asked); else, in place.
int ridisegna_dopo_ripresa(in_modifica &m) {
  int errore = 0;
  bool fermato = false;
  const int colonna = colonna_del_terminale(errore, fermato) - 1;
  if (errore != 0 || fermato) {
    return errore != 0 ? errore : ridisegna_da(m, 0);
  }
  if (colonna >= 0 && colonna != colonna_riferita(m.cursore, m.larghezza)) {
    return ridisegna_da(m, 0);
  }
  return disegna(m, true);
}

// The line handed to the reads: what did not fit in their block waits
// for the next read.
std::string da_consegnare;

dati_letti consegna(char *blocco, std::size_t massimo) {
  std::size_t n = da_consegnare.copy(blocco, massimo);
  da_consegnare.erase(0, n);
  return {0, n, true};
}

// The line done: the cursor after its end, then to a new line.
int concludi(in_modifica &m) {
  if (m.riga.cursore != m.riga.testo.size()) {
    m.riga.cursore = m.riga.testo.size();
    m.cambiata = true;
  }
  if (int errore = disegna(m); errore != 0) {
    return errore;
  }
  da_consegnare = m.riga.testo + "\n";
  return scrivi_tastiera(a_capo);
}

} // namespace

// The keys waiting in the queue come first, each batch drawn once.

dati_letti riga_dalla_tastiera(std::string_view riga, char *blocco,
                               std::size_t massimo) {
  if (!da_consegnare.empty()) {
    return consegna(blocco, massimo);
  }
  in_modifica m;
  m.invito = riga; // on the screen, whatever the output goes through
  misura(m);
  m.cursore = {0, m.colonna};
  bool completi = false;
  for (;;) {
    // a window changed in size before its signal came: drawn at the new
    // width before the keys change the line
    if (colonne_tastiera() != m.larghezza) {
      if (int errore = ridisegna_dopo_finestra(m); errore != 0) {
        return {errore, 0, false};
      }
    }
    bool parziale = false;
    effetto e = applica_coda(m, completi, parziale);
    completi = false;
    if (e == effetto::fine) {
      return {0, 0, false};
    }
    int errore = e == effetto::conclusa ? concludi(m) : disegna(m);
    if (errore != 0) {
      return {errore, 0, false};
    }
    if (e == effetto::conclusa) {
      return consegna(blocco, massimo);
    }
    switch (aspetta_tasti(parziale ? seguito_ms : per_sempre)) {
    case risveglio::scaduta:
      completi = true;
      break;
    case risveglio::dopo_stop:
      errore = ridisegna_da(m, 0); // on a line of the shell's
      break;
    case risveglio::ripresa:
      errore = ridisegna_dopo_ripresa(m);
      break;
    case risveglio::finestra:
      errore = ridisegna_dopo_finestra(m);
      break;
    case risveglio::chiusa: // as Ctrl-D
      tasti_in_coda().push_back('\x04');
      break;
    case risveglio::errore:
      return {errore_tastiera(), 0, false};
    case risveglio::pronto:
      break;
    }
    if (errore != 0) {
      return {errore, 0, false};
    }
  }
}
