// The waits for the user at a Windows console.
//
// A key wait reads the input records of the console itself (CONIN$), not
// the standard input, so that it waits for the user even when the data
// comes from a file; like the console's own pause, any key ends it, Esc and
// the function keys included, and a typed line still pending stays for the
// next read. A console program is never stopped, so no prompt needs showing
// again, and the console's own line editing waits for a line.

#include "attesa.h"

#include "sistema.h"

#include <cerrno>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

// The character of Ctrl-C, when the console hands it over as a key.
constexpr WCHAR ctrl_c = 0x03;
// The exit status of a console program ended by Ctrl-C.
constexpr UINT stato_ctrl_c = 0xC000013A;

// The console's keyboard, opened at the first wait when the standard input
// or output is a console; INVALID_HANDLE_VALUE when there is none.
HANDLE apri_tastiera() {
  static const HANDLE tastiera = [] {
    if (!ingresso_terminale() && !uscita_terminale()) {
      return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return tastiera;
}

// Whether a virtual key is a modifier on its own, which ends no wait.
bool modificatore(WORD tasto) {
  switch (tasto) {
  case VK_SHIFT:
  case VK_CONTROL:
  case VK_MENU:
  case VK_CAPITAL:
  case VK_NUMLOCK:
  case VK_SCROLL:
  case VK_LWIN:
  case VK_RWIN:
  case VK_LSHIFT:
  case VK_RSHIFT:
  case VK_LCONTROL:
  case VK_RCONTROL:
  case VK_LMENU:
  case VK_RMENU:
    return true;
  default:
    return false;
  }
}

// Whether an input record is a key going down that ends a wait: key-up,
// mouse, focus, menu and window-size records are not.
bool tasto_premuto(const INPUT_RECORD &r) {
  return r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown &&
         !modificatore(r.Event.KeyEvent.wVirtualKeyCode);
}

// End at once with the status of Ctrl-C. The handler runs in a thread of
// its own while the main thread may be anywhere, even ending the program
// itself after its console went away: ExitProcess would run the runtime's
// clean-up, which can wait for ever on a lock the main thread holds, where
// TerminateProcess takes no lock. Nothing is lost: no output is buffered
// by the runtime.
[[noreturn]] void fine_per_ctrl_c() {
  TerminateProcess(GetCurrentProcess(), stato_ctrl_c);
  ExitProcess(stato_ctrl_c); // not reached
}

// Ctrl-C and Ctrl-Break end the program with the status Windows gives a
// console program ended that way, whatever the console's default handler.
BOOL WINAPI interruzione(DWORD evento) {
  if (evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT) {
    fine_per_ctrl_c();
  }
  return FALSE;
}

// The input records waiting in the console when a wait begins: keys typed
// ahead, which belong to the reads of the data, not to the wait.
std::vector<INPUT_RECORD> in_attesa(HANDLE h) {
  DWORD quanti = 0;
  std::vector<INPUT_RECORD> record;
  if (GetNumberOfConsoleInputEvents(h, &quanti) && quanti > 0) {
    record.resize(quanti);
    DWORD letti = 0;
    if (!ReadConsoleInputW(h, record.data(), quanti, &letti)) {
      letti = 0;
    }
    record.resize(letti);
  }
  return record;
}

// Read input records until a key goes down.
int primo_tasto(HANDLE h) {
  for (;;) {
    INPUT_RECORD r;
    DWORD letti = 0;
    if (!ReadConsoleInputW(h, &r, 1, &letti)) {
      return EIO;
    }
    if (letti == 1 && tasto_premuto(r)) {
      if (r.Event.KeyEvent.uChar.UnicodeChar == ctrl_c) {
        fine_per_ctrl_c(); // as the console's own Ctrl-C handling
      }
      return 0;
    }
  }
}

} // namespace

// Ctrl-C and Ctrl-Break end the program as they end any console program,
// at a read or anywhere else.
void prepara_attese() { SetConsoleCtrlHandler(interruzione, TRUE); }

// The first key going down at the console's keyboard once the screen
// shows ends the wait; the keys typed before it go back into the console's
// input, in order, for the reads that follow.
fine_attesa aspetta_tasto(std::string_view schermo, std::string_view) {
  HANDLE h = apri_tastiera();
  if (h == INVALID_HANDLE_VALUE) {
    return {scrivi_uscita(schermo.data(), schermo.size()), 0};
  }
  std::vector<INPUT_RECORD> anticipo = in_attesa(h);
  fine_attesa fine = {scrivi_uscita(schermo.data(), schermo.size()), 0};
  if (fine.scrittura == 0) {
    fine.lettura = primo_tasto(h);
  }
  if (!anticipo.empty()) {
    std::vector<INPUT_RECORD> dopo = in_attesa(h);
    anticipo.insert(anticipo.end(), dopo.begin(), dopo.end());
    DWORD scritti = 0;
    WriteConsoleInputW(h, anticipo.data(), static_cast<DWORD>(anticipo.size()),
                       &scritti);
  }
  return fine;
}

// The console edits and echoes a typed line itself, and nothing stops the
// program.
dati_letti leggi_dati(std::string_view, char *blocco, std::size_t massimo) {
  dati_letti d = {0, 0, false};
  d.errore = leggi_ingresso(blocco, massimo, d.letti);
  d.riga_digitata = d.letti > 0 && ingresso_terminale();
  return d;
}
