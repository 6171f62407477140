// How a wait for the keyboard, or a sleep, ended: the same answers on
// every platform whose keys the program reads one by one.
#pragma once

enum class risveglio {
  pronto,    // the descriptor has input (the keyboard: keys joined its queue)
  scaduta,   // the time ran out
  ripresa,   // continued in the foreground, with no stop before
  dopo_stop, // continued in the foreground after a stop
  finestra,  // the window's size changed
  chiusa,    // the terminal was hung up, or its input ended
  errore     // the sleep, or the read after it, failed
};
