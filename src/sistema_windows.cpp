// System layer for Windows and its text consoles.
//
// The window is cleared through the console API, which every Windows version
// has; the key waits read the console itself, so a typed line that is still
// pending stays for the next read.

#include "sistema.h"

#include <cerrno>
#include <climits>
#include <conio.h>
#include <csignal>
#include <io.h>
#include <windows.h>

namespace {

constexpr int ctrl_c = 0x03;
// An arrow or a function key comes as one of these, then its own code.
constexpr int prefisso_esteso = 0x00;
constexpr int prefisso_esteso_2 = 0xE0;

constexpr int descrittore_ingresso = 0;
constexpr int descrittore_uscita = 1;

// Whether a standard handle is a console (not a file, a pipe or NUL).
bool console(DWORD quale) {
  DWORD modo;
  return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

} // namespace

int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  unsigned int quanti =
      massimo > INT_MAX ? INT_MAX : static_cast<unsigned>(massimo);
  int n = _read(descrittore_ingresso, blocco, quanti);
  if (n < 0) {
    return errno;
  }
  letti = static_cast<std::size_t>(n);
  return 0;
}

int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  while (lunghezza > 0) {
    unsigned int quanti =
        lunghezza > INT_MAX ? INT_MAX : static_cast<unsigned>(lunghezza);
    int n = _write(descrittore_uscita, blocco, quanti);
    if (n <= 0) {
      return n < 0 ? errno : EIO;
    }
    blocco += n;
    lunghezza -= static_cast<std::size_t>(n);
  }
  return 0;
}

bool ingresso_terminale() {
  static const bool si = console(STD_INPUT_HANDLE);
  return si;
}

bool uscita_terminale() {
  static const bool si = console(STD_OUTPUT_HANDLE);
  return si;
}

int aspetta_tasto() {
  if (!ingresso_terminale()) {
    return 0;
  }
  int c = _getch();
  if (c == prefisso_esteso || c == prefisso_esteso_2) {
    _getch();
  } else if (c == ctrl_c) {
    std::raise(SIGINT);
  }
  return 0;
}

int pulisci_finestra() {
  if (!uscita_terminale()) {
    return 0;
  }
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) {
    return 0;
  }
  DWORD celle = static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y;
  COORD origine = {0, 0};
  DWORD fatte;
  FillConsoleOutputCharacterA(h, ' ', celle, origine, &fatte);
  FillConsoleOutputAttribute(h, info.wAttributes, celle, origine, &fatte);
  SetConsoleCursorPosition(h, origine);
  return 0;
}
