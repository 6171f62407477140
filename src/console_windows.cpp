// Console layer for Windows text consoles.
//
// The window is cleared through the console API, which every Windows version
// has; the key waits read the console itself, so a typed line that is still
// pending stays for the next read.

#include "console.h"

#include "flussi.h"

#include <cerrno>
#include <climits>
#include <conio.h>
#include <csignal>
#include <io.h>
#include <windows.h>

namespace {

constexpr int ctrlc = 0x03;
// An arrow or a function key comes as one of these, then its own code.
constexpr int prefissoesteso = 0x00;
constexpr int prefissoesteso2 = 0xE0;

constexpr int ingresso = 0;
constexpr int uscita = 1;

// Whether a standard handle is a console (not a file, a pipe or NUL).
bool console(DWORD quale) {
  DWORD modo;
  return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

bool consoleuscita() {
  static const bool si = console(STD_OUTPUT_HANDLE);
  return si;
}

bool consoleingresso() {
  static const bool si = console(STD_INPUT_HANDLE);
  return si;
}

} // namespace

void pulisci() {
  if (!consoleuscita()) {
    return;
  }
  svuota();
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) {
    return;
  }
  DWORD celle = static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y;
  COORD origine = {0, 0};
  DWORD fatte;
  FillConsoleOutputCharacterA(h, ' ', celle, origine, &fatte);
  FillConsoleOutputAttribute(h, info.wAttributes, celle, origine, &fatte);
  SetConsoleCursorPosition(h, origine);
}

void tasto() {
  svuota();
  if (!consoleingresso()) {
    return;
  }
  int c = _getch();
  if (c == prefissoesteso || c == prefissoesteso2) {
    _getch();
  } else if (c == ctrlc) {
    std::raise(SIGINT);
  }
}

std::size_t leggiflusso(char *blocco, std::size_t massimo) {
  unsigned int quanti =
      massimo > INT_MAX ? INT_MAX : static_cast<unsigned>(massimo);
  int n = _read(ingresso, blocco, quanti);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

int scriviflusso(const char *blocco, std::size_t lunghezza) {
  while (lunghezza > 0) {
    unsigned int quanti =
        lunghezza > INT_MAX ? INT_MAX : static_cast<unsigned>(lunghezza);
    int n = _write(uscita, blocco, quanti);
    if (n <= 0) {
      return n < 0 ? errno : EIO;
    }
    blocco += n;
    lunghezza -= static_cast<std::size_t>(n);
  }
  return 0;
}
