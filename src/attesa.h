// The waits for the user at the keyboard: a key press at a pause, and the
// data for the reads, a line typed at a terminal among them. They own the
// terminal while they wait, and put it back however the program ends.
// One implementation per platform, chosen by the build, on top of the
// system layer.
#pragma once

#include <cstddef>
#include <string_view>

// Set up the keyboard and how the program answers an interrupt from it,
// once the standard streams are the run's, before the first screen.
void prepara_attese();

// How a key wait ended: 0, or the system's error code, of the write of
// the screen and of the read of the keyboard.
struct fine_attesa {
  int scrittura;
  int lettura;
};

// Write the screen, which ends with its prompt invito, then wait for one
// key press at the keyboard, without echo and without Enter. Only a key
// pressed once the prompt shows is the answer: what was typed before it
// is left to the reads of the data. The prompt is shown again when the
// program was stopped and continued meanwhile. With no keyboard to wait
// at, it only writes the screen.
fine_attesa aspetta_tasto(std::string_view schermo, std::string_view invito);

// What a read of the data got: 0 or the system's error code; how many
// bytes, 0 at end of input; whether they are a line typed at the
// keyboard, whose echo took the cursor to a new line.
struct dati_letti {
  int errore;
  std::size_t letti;
  bool riga_digitata;
};

// Read data for the reads into blocco, at most massimo bytes. riga is the
// line the read's prompt is on, as written. At a terminal the data are a
// line the user types, echoed and edited after the prompt as the keys
// come; from elsewhere they are the standard input's bytes, with the
// prompt shown again when the program was stopped and continued while it
// waited for them.
dati_letti leggi_dati(std::string_view riga, char *blocco, std::size_t massimo);
