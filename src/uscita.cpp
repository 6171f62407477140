// The output queue: writes are gathered and go out in large blocks, and
// always before the program may wait for the user.

#include "uscita.h"

#include "sistema.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char *messaggi_guasto[] = {"contasegni: errore di lettura: ",
                                           "contasegni: errore di scrittura: "};

char uscita[1 << 16];
std::size_t pieno = 0; // bytes queued in uscita
// What was written out after the last line feed: the line the cursor is
// on, which ends with the prompt a read waits at.
std::string ultima_riga;

// An echo of data that stopped short of its line's end, and where it ends
// in the queue (0 once written out): only more of that line may follow it
// on its row.
bool eco_aperta = false;
std::size_t fine_eco = 0;
// A line end was written for the data before theirs came.
bool a_capo_anticipato = false;
constexpr char a_capo = '\n';

// Follow the line written last through the bytes written out.
void segui_riga(const char *blocco, std::size_t quanti) {
  const char *fine = blocco + quanti;
  const char *inizio = fine;
  while (inizio > blocco && *(inizio - 1) != '\n') {
    --inizio;
  }
  if (inizio > blocco) {
    ultima_riga.clear();
  }
  ultima_riga.append(inizio, fine);
}

// Write bytes out now; a lost write ends the program.
void manda(const char *blocco, std::size_t quanti) {
  if (int errore = scrivi_uscita(blocco, quanti); errore != 0) {
    termina_per_errore(guasto::scrittura, errore);
  }
  segui_riga(blocco, quanti);
}

// A line end between an unfinished echo and the text queued after it.
void a_capo_dopo_l_eco() {
  eco_aperta = false;
  a_capo_anticipato = true;
  if (pieno == sizeof uscita) { // no room: it goes out with what is before
    manda(uscita, fine_eco);
    manda(&a_capo, 1);
    std::memmove(uscita, uscita + fine_eco, pieno - fine_eco);
    pieno -= fine_eco;
    return;
  }
  std::memmove(uscita + fine_eco + 1, uscita + fine_eco, pieno - fine_eco);
  uscita[fine_eco] = a_capo;
  ++pieno;
}

// Before the queue goes out: text queued after an unfinished echo starts
// a line of its own; an echo still unfinished then ends where the emptied
// queue starts.
void prima_di_svuotare() {
  if (eco_aperta && pieno > fine_eco) {
    a_capo_dopo_l_eco();
  }
  fine_eco = 0;
}

// The texts copied in pieces of fixed length: every prompt is this long.
constexpr std::size_t pezzo = 16;
constexpr std::size_t copia_minima = pezzo;
constexpr std::size_t copia_massima = 4 * pezzo;

// Copy n bytes, from copia_minima to copia_massima, as two pieces of fixed
// length that may overlap: a library call would cost as much as the copy.
void copia_media(char *a, const char *da, std::size_t n) {
  if (n > 2 * pezzo) {
    std::memcpy(a, da, 2 * pezzo);
    std::memcpy(a + n - 2 * pezzo, da + n - 2 * pezzo, 2 * pezzo);
  } else {
    std::memcpy(a, da, pezzo);
    std::memcpy(a + n - pezzo, da + n - pezzo, pezzo);
  }
}

} // namespace

// Text that does not fit in what is left of the queue: the queue goes out
// first, and text longer than the whole queue goes out at once. Not in the
// unnamed namespace, so that compilers keep it a function of its own and
// the common way through scrivi saves no registers.
void scrivi_oltre(std::string_view testo) {
  svuota();
  if (testo.size() > sizeof uscita) {
    manda(testo.data(), testo.size());
    return;
  }
  std::memcpy(uscita, testo.data(), testo.size());
  pieno = testo.size();
}

// Text joins the queue. Kept to a test and a copy when it fits, as the
// prompts of every pair come here. An empty text may have no bytes at all
// to copy from.
void scrivi(std::string_view testo) {
  if (testo.size() > sizeof uscita - pieno) {
    scrivi_oltre(testo);
    return;
  }
  char *dove = uscita + pieno;
  pieno += testo.size();
  if (testo.size() >= copia_minima && testo.size() <= copia_massima) {
    copia_media(dove, testo.data(), testo.size());
  } else if (!testo.empty()) {
    std::memcpy(dove, testo.data(), testo.size());
  }
}

// Digits are written straight into the queue.
void scrivi(long long numero) {
  constexpr std::size_t piu_lungo = 20; // "-9223372036854775808"
  if (sizeof uscita - pieno < piu_lungo) {
    svuota();
  }
  char *fine =
      std::to_chars(uscita + pieno, uscita + sizeof uscita, numero).ptr;
  pieno = static_cast<std::size_t>(fine - uscita);
}

std::string_view riga_in_corso() { return ultima_riga; }

void a_capo_dall_eco() { ultima_riga.clear(); }

void eco_senza_fine() {
  eco_aperta = true;
  fine_eco = pieno;
}

void eco_con_fine() { eco_aperta = false; }

bool a_capo_gia_scritto() {
  bool scritto = a_capo_anticipato;
  a_capo_anticipato = false;
  return scritto;
}

// The queue is emptied at once; its bytes stay in place until the next
// text is queued.
std::string_view consegna_coda() {
  prima_di_svuotare();
  std::string_view coda(uscita, pieno);
  pieno = 0;
  segui_riga(coda.data(), coda.size());
  return coda;
}

// Write out the queue; a lost write ends the program.
void svuota() {
  prima_di_svuotare();
  if (pieno == 0) {
    return;
  }
  std::size_t quanti = pieno;
  pieno = 0;
  manda(uscita, quanti);
}

// Report a failed read or write and end with status 1. Nothing queued is
// lost by a failed read: every read and key wait writes the queue out
// first.
// On the terminal of the output the message starts a line of its own, not
// after a prompt; elsewhere (a log file) it needs none.
void termina_per_errore(guasto tipo, int errore) {
  std::string messaggio =
      !ultima_riga.empty() && errori_sullo_schermo() ? "\n" : "";
  messaggio += messaggi_guasto[static_cast<int>(tipo)];
  messaggio += std::strerror(errore);
  messaggio += '\n';
  scrivi_errore(messaggio);
  std::exit(1);
}

// A message on the standard error; if even that fails, nothing is left to
// tell it to, and the exit status says it.
void scrivi_errore(std::string_view messaggio) {
  static_cast<void>(scrivi_errori(messaggio.data(), messaggio.size()));
}
