// System layer for Windows and its text consoles: the standard streams, a
// console's read and written as wide characters, the file of the data, the
// records' memory and the clear, through the console API, which every
// Windows version has.

#include "sistema.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

constexpr int descrittore_ingresso = 0;
constexpr int descrittore_uscita = 1;
constexpr int descrittore_errori = 2;

// Ctrl-Z at the start of a console line ends the input, as the console's
// own programs take it.
constexpr wchar_t ctrl_z = 0x1A;
constexpr wchar_t ritorno = L'\r';
constexpr wchar_t a_capo = L'\n';
// How many characters one console call reads or writes at most; large
// writes fail on older consoles.
constexpr DWORD caratteri_per_volta = 8192;

// Whether a standard handle is a console (not a file, a pipe or NUL).
bool console(DWORD quale) {
  DWORD modo;
  return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

// Whether a UTF-16 code unit is the first half of a surrogate pair.
bool surrogato_alto(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The console's input as UTF-8: a line read whole, given to the reads a
// block at a time.
struct riga_di_console {
  std::string byte;     // UTF-8 of the line not yet given to the reads
  std::size_t dato = 0; // how much of it has been given
  wchar_t alto = 0;     // a first half of a pair whose second is to come
  bool a_inizio = true; // the next character read starts a line
};

// Turn wide characters into UTF-8, a pair's first half at the end kept for
// the next call, and CR LF made a line feed as in a text file.
void in_utf8(riga_di_console &r, std::wstring larghi) {
  if (r.alto != 0) {
    larghi.insert(larghi.begin(), r.alto);
    r.alto = 0;
  }
  if (!larghi.empty() && surrogato_alto(larghi.back())) {
    r.alto = larghi.back();
    larghi.pop_back();
  }
  std::wstring riga;
  for (std::size_t i = 0; i < larghi.size(); ++i) {
    if (!(larghi[i] == ritorno && i + 1 < larghi.size() &&
          larghi[i + 1] == a_capo)) {
      riga += larghi[i];
    }
  }
  int n = WideCharToMultiByte(CP_UTF8, 0, riga.data(),
                              static_cast<int>(riga.size()), nullptr, 0,
                              nullptr, nullptr);
  r.byte.assign(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, riga.data(), static_cast<int>(riga.size()),
                      r.byte.data(), n, nullptr, nullptr);
  r.dato = 0;
}

// The next bytes of the console's input, a line at a time, read as wide
// characters so that every character arrives whole, whatever the console's
// code page. Ctrl-Z at the start of a line ends only the read in progress
// (letti 0), as Ctrl-D does at a POSIX terminal; elsewhere it is a
// character.
int leggi_console(char *blocco, std::size_t massimo, std::size_t &letti) {
  static riga_di_console r;
  while (r.dato == r.byte.size()) {
    wchar_t larghi[caratteri_per_volta];
    DWORD n = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), larghi,
                      caratteri_per_volta, &n, nullptr)) {
      return EIO;
    }
    bool fine = n == 0 || (r.a_inizio && larghi[0] == ctrl_z);
    r.a_inizio = n == 0 || fine || larghi[n - 1] == a_capo;
    if (fine) {
      r.alto = 0;
      letti = 0;
      return 0;
    }
    in_utf8(r, std::wstring(larghi, n));
  }
  letti = std::min(massimo, r.byte.size() - r.dato);
  std::memcpy(blocco, r.byte.data() + r.dato, letti);
  r.dato += letti;
  return 0;
}

// Bytes of a UTF-8 character that a write cut short, kept for the next
// write to the same console.
struct testo_per_console {
  char byte[4];
  std::size_t quanti = 0;
};

// How many of the n bytes at testo end with a whole character: a lead
// byte among the last three whose character goes on past the end is left.
std::size_t caratteri_interi(const char *testo, std::size_t n) {
  for (std::size_t indietro = 1; indietro <= 3 && indietro <= n; ++indietro) {
    unsigned char c = static_cast<unsigned char>(testo[n - indietro]);
    if (c < 0x80) {
      return n;
    }
    if (c >= 0xC0) {
      std::size_t lunghezza = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      return lunghezza > indietro ? n - indietro : n;
    }
  }
  return n;
}

// Write wide characters to a console, all of them, a piece at a time.
int scrivi_larghi(HANDLE h, const std::wstring &larghi) {
  std::size_t fatti = 0;
  while (fatti < larghi.size()) {
    DWORD quanti = static_cast<DWORD>(
        std::min<std::size_t>(larghi.size() - fatti, caratteri_per_volta));
    DWORD scritti = 0;
    if (!WriteConsoleW(h, larghi.data() + fatti, quanti, &scritti, nullptr) ||
        scritti == 0) {
      return EIO;
    }
    fatti += scritti;
  }
  return 0;
}

// Write UTF-8 to a console as the characters it encodes, whatever the
// console's code page; line feeds as CR LF, as in text mode.
int scrivi_console(DWORD quale, testo_per_console &sospesi, const char *blocco,
                   std::size_t lunghezza) {
  std::string testo(sospesi.byte, sospesi.quanti);
  testo.append(blocco, lunghezza);
  std::size_t interi = caratteri_interi(testo.data(), testo.size());
  sospesi.quanti = testo.size() - interi;
  std::memcpy(sospesi.byte, testo.data() + interi, sospesi.quanti);
  int n = MultiByteToWideChar(CP_UTF8, 0, testo.data(),
                              static_cast<int>(interi), nullptr, 0);
  std::wstring larghi(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, testo.data(), static_cast<int>(interi),
                      larghi.data(), n);
  std::wstring righe;
  righe.reserve(larghi.size());
  for (wchar_t c : larghi) {
    if (c == a_capo) {
      righe += ritorno;
    }
    righe += c;
  }
  return scrivi_larghi(GetStdHandle(quale), righe);
}

// Write all the bytes to a descriptor, in the runtime's text mode.
int scrivi_descrittore(int descrittore, const char *blocco,
                       std::size_t lunghezza) {
  while (lunghezza > 0) {
    unsigned int quanti =
        lunghezza > INT_MAX ? INT_MAX : static_cast<unsigned>(lunghezza);
    int n = _write(descrittore, blocco, quanti);
    if (n <= 0) {
      return n < 0 ? errno : EIO;
    }
    blocco += n;
    lunghezza -= static_cast<std::size_t>(n);
  }
  return 0;
}

} // namespace

// Data that does not come from the console is read as it is, byte for
// byte: a file in UTF-16 holds bytes that text mode would alter.
// Asked here of the handle itself: a data file may yet replace it.
void prepara_sistema() {
  if (!console(STD_INPUT_HANDLE)) {
    _setmode(descrittore_ingresso, _O_BINARY);
  }
}

// The wide command line, each word made UTF-8; kept for the whole run.
char **argomenti(int &argc, char **argv) {
  int quanti = 0;
  LPWSTR *larghi = CommandLineToArgvW(GetCommandLineW(), &quanti);
  if (larghi == nullptr) {
    return argv;
  }
  char **parole = new char *[static_cast<std::size_t>(quanti) + 1];
  for (int i = 0; i < quanti; ++i) {
    int byte = WideCharToMultiByte(CP_UTF8, 0, larghi[i], -1, nullptr, 0,
                                   nullptr, nullptr);
    parole[i] = new char[static_cast<std::size_t>(byte > 0 ? byte : 1)]();
    WideCharToMultiByte(CP_UTF8, 0, larghi[i], -1, parole[i], byte, nullptr,
                        nullptr);
  }
  parole[quanti] = nullptr;
  LocalFree(larghi);
  argc = quanti;
  return parole;
}

// The name back to wide characters, as the system takes it; read byte for
// byte, as any data that is not the console. Opened where the standard
// input was closed, it is in its place already.
int apri_dati(const char *nome) {
  int lunghezza = MultiByteToWideChar(CP_UTF8, 0, nome, -1, nullptr, 0);
  if (lunghezza <= 0) {
    return EINVAL;
  }
  std::vector<wchar_t> largo(static_cast<std::size_t>(lunghezza));
  MultiByteToWideChar(CP_UTF8, 0, nome, -1, largo.data(), lunghezza);
  int fd = _wopen(largo.data(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    return errno;
  }
  int errore = 0;
  if (fd != descrittore_ingresso) { // opened in a closed input's place
    errore = _dup2(fd, descrittore_ingresso) != 0 ? errno : 0;
    _close(fd);
  }
  if (errore == 0) {
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(
                                       _get_osfhandle(descrittore_ingresso)));
    _setmode(descrittore_ingresso, _O_BINARY);
  }
  return errore;
}

// Both on a console: a process has one.
bool errori_sullo_schermo() {
  return uscita_terminale() && console(STD_ERROR_HANDLE);
}

// One read of the standard input: the console's next line as UTF-8, or
// bytes as they are.
int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  if (ingresso_terminale()) {
    return leggi_console(blocco, massimo, letti);
  }
  unsigned int quanti =
      massimo > INT_MAX ? INT_MAX : static_cast<unsigned>(massimo);
  int n = _read(descrittore_ingresso, blocco, quanti);
  if (n < 0) {
    return errno;
  }
  letti = static_cast<std::size_t>(n);
  return 0;
}

// Write all the bytes: to a console as the characters they encode, to
// anything else in the runtime's text mode (line feeds as CR LF).
int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  static testo_per_console sospesi;
  if (uscita_terminale()) {
    return scrivi_console(STD_OUTPUT_HANDLE, sospesi, blocco, lunghezza);
  }
  return scrivi_descrittore(descrittore_uscita, blocco, lunghezza);
}

// As the standard output.
int scrivi_errori(const char *blocco, std::size_t lunghezza) {
  static testo_per_console sospesi;
  static const bool console_errori = console(STD_ERROR_HANDLE);
  if (console_errori) {
    return scrivi_console(STD_ERROR_HANDLE, sospesi, blocco, lunghezza);
  }
  return scrivi_descrittore(descrittore_errori, blocco, lunghezza);
}

// Asked once: the standard handles do not change during a run.
bool ingresso_terminale() {
  static const bool si = console(STD_INPUT_HANDLE);
  return si;
}

// Asked once, as the input.
bool uscita_terminale() {
  static const bool si = console(STD_OUTPUT_HANDLE);
  return si;
}

// A console window that lists this process alone was made for it: a
// double click, or a file dropped on the program. It closes as the program
// ends.
bool finestra_propria() {
  DWORD processi[2];
  return GetConsoleProcessList(processi, 2) == 1;
}

// Large pages need a privilege a user seldom has: the C library's memory.
void *prendi_memoria(std::size_t byte) { return std::malloc(byte); }

void rendi_memoria(void *inizio, std::size_t) { std::free(inizio); }

// Blank the whole screen buffer and home the cursor.
int pulisci_finestra() {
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
