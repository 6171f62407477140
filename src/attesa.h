// The waits for the user at the keyboard: a key press at a pause, and a
// line typed at a terminal for the reads. They own the terminal's modes
// and the signals while they wait, and put both back however they end.
// One implementation per platform, chosen by the build, on top of the
// system layer.
#pragma once

#include <string_view>

// Set up how the program answers an interrupt from the keyboard.
void prepara_attese();

// How a key wait ended: 0, or the system's error code, of the write of
// the screen and of the read of the keyboard.
struct fine_attesa {
  int scrittura;
  int lettura;
};

// Write the screen, which ends with its prompt invito, then wait for one
// key press at the keyboard, without echo and without Enter. The keys
// typed before the wait are set aside for the reads first, so that only a
// key pressed once the prompt shows is the answer. The prompt is shown
// again when the program was stopped and continued meanwhile. With no
// keyboard to wait at, it only writes the screen. The terminal is put back
// however it ends.
fine_attesa aspetta_tasto(std::string_view schermo, std::string_view invito);

// Wait until the standard input has something for the reads, showing
// riga, the line the read's prompt is on, again when the program was
// stopped and continued meanwhile in the foreground of the terminal the
// input comes from. At the keyboard's own terminal, what was typed on the
// line before the stop follows the prompt, and the reads get it in front
// of the rest of the line. It returns at once when the output is no
// terminal, or when keys set aside for the reads are waiting.
void aspetta_ingresso(std::string_view riga);
