// Start the program with its input from a file and wait for it, bounded.

#include "esegui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the program under test as a child process and reports how it behaved. esegui gives it
// temporary files for its standard streams and collects output, status and peak memory after it
// ends, while condotto holds pipes so that a test can feed it and watch it step by step. Both
// start the child through avvia, which fixes the environment, and wait through aspetta_che, which
// stretches each deadline by fattore_tempo. Environment variables and a build macro tell native,
// wine and emulated runs apart, which decides the command started and how a sleeping process is
// judged.
std::string nome_di_prova(const std::string &nome) {
  std::string n;
  for (char c : nome) {
    n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return n;
}

// A temporary file holding the given bytes; its name.
std::string file_temporaneo(const std::string &contenuto) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array. The file stays
  // on disk until the caller unlinks it.
  char nome[] = "/tmp/contasegni-provaXXXXXX";
  int fd = mkstemp(nome);
  if (fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  std::size_t fatto = 0;
  while (fatto < contenuto.size()) {
    // A write may take only part of the bytes, so each turn goes on from fatto.
    ssize_t n = write(fd, contenuto.data() + fatto, contenuto.size() - fatto);
    if (n <= 0) {
      std::perror("write");
      std::abort();
    }
    fatto += static_cast<std::size_t>(n);
  }
  close(fd);
  return nome;
}

std::string leggi_file(const std::string &nome) {
  std::ifstream f(nome, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

namespace {

// Read "\r\n" as "\n", so one expected text serves every platform.
std::string fini_riga(std::string s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a '\r' right before '\n' is dropped: "a\r\nb\rc" becomes "a\nb\rc", and a '\r' at the
    // very end stays.
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
      r += s[i];
    }
  }
  return r;
}

} // namespace

std::string programma() {
  if (const char *p = std::getenv("CONTASEGNI_WINE")) {
    return p;
  }
  const char *p = std::getenv("CONTASEGNI");
  return p != nullptr ? p : "contasegni";
}

bool nativo() { return std::getenv("CONTASEGNI_WINE") == nullptr; }

bool trentadue_bit() {
  if (nativo()) {
    return sizeof(void *) == 4; // built for the same machine as the tests
  }
  // With wine the width is told by the launcher's name alone, which must end in "32" for the
  // 32-bit build.
  std::string p = programma();
  return p.size() >= 2 && p.compare(p.size() - 2, 2, "32") == 0;
}

bool emulato() {
#ifdef CONTASEGNI_EMULATO
  return true;
#else
  return false;
#endif
}

bool radice_vera() {
  // the machine's own namespace maps every id onto itself
  std::ifstream mappa("/proc/self/uid_map");
  // If the map cannot be opened, these values stay as they are and the answer is false.
  unsigned long dentro = 1, fuori = 1, quanti = 0;
  mappa >> dentro >> fuori >> quanti;
  return geteuid() == 0 && dentro == 0 && fuori == 0 && quanti == 4294967295UL;
}

namespace {

// Skips every test of a run whose program cannot run here, with the reason
// the build found ($CONTASEGNI_SALTA), or the one the start check under
// wine wrote beside the launcher (an empty file when the program runs).
class salto : public ::testing::Environment {
public:
  void SetUp() override {
    if (const char *motivo = std::getenv("CONTASEGNI_SALTA")) {
      GTEST_SKIP() << motivo;
    }
    if (const char *lancio = std::getenv("CONTASEGNI_WINE")) {
      const std::string verdetto = std::string(lancio) + "-avvio.txt";
      std::ifstream f(verdetto);
      if (!f.is_open()) {
        GTEST_SKIP() << "the start check under wine has not run (" << verdetto
                     << " is missing): run the whole suite";
      }
      std::string motivo((std::istreambuf_iterator<char>(f)),
                         std::istreambuf_iterator<char>());
      if (!motivo.empty()) {
        GTEST_SKIP() << motivo;
      }
    }
  }
};

// The initializer runs before main, so the environment is registered before the tests start;
// GoogleTest owns the object and deletes it.
const auto *const registrato = ::testing::AddGlobalTestEnvironment(new salto);

} // namespace

namespace {

// In the child: the environment of a test run, whoever runs it (a
// terminal type that clears, so that a clear written into a file or a pipe
// shows in the output; the C locale, or $LANG for a case that asks), then
// the program with its words.
[[noreturn]] void avvia(const std::string &lingua,
                        const std::vector<std::string> &argomenti) {
  setenv("TERM", "xterm", 1);
  // LC_ALL outranks LC_MESSAGES and LANG, and LANGUAGE can change the choice of messages, so a
  // value left over from the caller would defeat the language set below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  unsetenv("LANG");
  if (lingua.empty()) {
    setenv("LC_ALL", "C", 1);
  } else {
    setenv("LANG", lingua.c_str(), 1);
  }
  std::string comando = programma();
  std::vector<char *> argv = {comando.data()};
  for (const std::string &a : argomenti) {
    argv.push_back(const_cast<char *>(a.c_str()));
  }
  argv.push_back(nullptr);
  // execv does not search $PATH: a bare name is looked for in the current directory. It returns
  // only on failure.
  execv(argv[0], argv.data());
  // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
  // otherwise be run and flushed twice. A program that could not start thus shows as status 127.
  _exit(127);
}

} // namespace

namespace {

// One run of the program, bounded by the request's time.
esecuzione esegui_una_volta(const richiesta &r) {
  std::string ingresso = file_temporaneo(r.ingresso);
  // Output goes to files rather than pipes, so the program never blocks waiting for the test to
  // read.
  std::string uscita = file_temporaneo("");
  std::string errori = file_temporaneo("");
  pid_t figlio = fork();
  if (figlio == 0) {
    // A directory opens for reading without error; it is the program's first read that fails.
    int in = open(r.da == provenienza::cartella ? "/tmp" : ingresso.c_str(),
                  O_RDONLY);
    // On /dev/full the open succeeds and each write fails for lack of space.
    int out = r.uscita == destinazione::piena ? open("/dev/full", O_WRONLY)
                                              : open(uscita.c_str(), O_WRONLY);
    int err = open(errori.c_str(), O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
    // Closed only after all the opens, because open returns the lowest free descriptor and would
    // fill the gap again.
    if (r.uscita == destinazione::chiusa) {
      close(1);
    }
    if (r.da == provenienza::chiusa) {
      close(0);
    }
    if (r.limite_memoria != RLIM_INFINITY) {
      rlimit l = {r.limite_memoria, r.limite_memoria};
      setrlimit(RLIMIT_AS, &l);
    }
    avvia(r.lingua, r.argomenti);
  }
  esecuzione e;
  // Holds the stretched limit for terminato's message: 60 seconds with a factor of 4 gives 240.
  // aspetta_che multiplies by itself, so it gets the plain r.secondi.
  e.secondi = r.secondi * fattore_tempo();
  int stato = 0;
  rusage uso = {};
  if (!aspetta_che(
          [&] { return wait4(figlio, &stato, WNOHANG, &uso) == figlio; },
          std::chrono::seconds(r.secondi), un_momento)) {
    e.scaduto = true;
    // The second wait4 blocks until the killed child is reaped, so no zombie remains and stato and
    // uso are filled in for the code below.
    kill(figlio, SIGKILL);
    wait4(figlio, &stato, 0, &uso);
  }
  if (WIFEXITED(stato)) {
    e.stato = WEXITSTATUS(stato);
  } else if (WIFSIGNALED(stato)) {
    e.segnale = WTERMSIG(stato);
  }
  e.memoria_kib = uso.ru_maxrss;
  e.uscita = fini_riga(leggi_file(uscita));
  e.errori = fini_riga(leggi_file(errori));
  unlink(ingresso.c_str());
  unlink(uscita.c_str());
  unlink(errori.c_str());
  return e;
}

// Wine's server ends a client it finds broken with status 1, and tells why
// on its own standard error, which is not the program's. The program
// never ends with status 1 before saying why on its standard error, so a
// run under wine that ends so, with nothing written at all, is wine's.
bool fermata_da_wine(const esecuzione &e) {
  return !nativo() && e.stato == 1 && e.uscita.empty() && e.errori.empty();
}

} // namespace

esecuzione esegui(const richiesta &r) {
  esecuzione e = esegui_una_volta(r);
  if (fermata_da_wine(e)) {
    // said in the case's log, so that a run again is never unseen
    std::cerr << "wine ended the program with status 1 before it wrote "
                 "anything; running it again, once\n";
    e = esegui_una_volta(r);
  }
  return e;
}

std::string visibile(const std::string &s) {
  std::string r;
  // Unsigned, so that bytes from 0x80 on do not compare as negative and UTF-8 text passes
  // unchanged. A tab becomes \x09; a newline becomes \n followed by a real line break.
  for (unsigned char c : s) {
    if (c == '\n') {
      r += "\\n\n";
    } else if (c < 0x20 || c == 0x7f) {
      char h[8];
      std::snprintf(h, sizeof h, "\\x%02x", c);
      r += h;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

::testing::AssertionResult aspetta_testo(const std::string &visto,
                                         std::size_t &marca,
                                         const std::string &testo,
                                         std::chrono::milliseconds entro,
                                         const std::function<void()> &leggi) {
  std::size_t dove = std::string::npos;
  if (aspetta_che(
          [&] {
            // The search starts at the mark, so output already matched cannot count twice. A text
            // of 3 bytes found at 14 moves the mark to 17.
            return (dove = visto.find(testo, marca)) != std::string::npos;
          },
          entro, leggi)) {
    marca = dove + testo.size();
    return ::testing::AssertionSuccess();
  }
  constexpr std::size_t coda = 400;
  std::string venuto = visto.substr(marca);
  if (venuto.size() > coda) {
    venuto = "..." + venuto.substr(venuto.size() - coda);
  }
  return ::testing::AssertionFailure()
         << "waited " << entro.count() << " ms for:\n"
         << visibile(testo) << "\nbut after the mark came only:\n"
         << visibile(venuto);
}

::testing::AssertionResult terminato(const esecuzione &e) {
  if (!e.scaduto) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the program did not end within " << e.secondi
         << " s; its output until then:\n"
         << e.uscita << "\n(end of output)";
}

std::string campi_di_stato(pid_t processo) {
  std::ifstream f("/proc/" + std::to_string(processo) + "/stat");
  std::string riga;
  std::getline(f, riga);
  // The command name stands in parentheses and may itself hold spaces or ')', so the last ')' ends
  // it: "42 (a) b) S 1" gives "S 1".
  std::size_t chiusa = riga.rfind(')');
  return chiusa == std::string::npos || chiusa + 2 >= riga.size()
             ? ""
             : riga.substr(chiusa + 2);
}

namespace {

// Whether a signal is pending for the process, from /proc/PID/status.
bool segnale_pendente(pid_t processo) {
  std::ifstream f("/proc/" + std::to_string(processo) + "/status");
  std::string riga;
  while (std::getline(f, riga)) {
    // Both labels are 7 characters long, and the mask after them is hexadecimal: all zeros means
    // nothing pending, any other digit a signal. SigPnd covers the thread, ShdPnd the whole
    // process.
    if ((riga.rfind("SigPnd:", 0) == 0 || riga.rfind("ShdPnd:", 0) == 0) &&
        riga.find_first_not_of("0", riga.find_first_not_of(" \t", 7)) !=
            std::string::npos) {
      return true;
    }
  }
  return false;
}

} // namespace

bool dorme_in_attesa(pid_t processo) {
  std::string campi = campi_di_stato(processo);
  if (campi.empty() || campi[0] != 'S' || segnale_pendente(processo)) {
    return false;
  }
  if (!nativo() || emulato()) {
    // under wine every call waits for wine's server alike; under qemu the
    // calls are the host's, whose numbers are not this program's
    return true;
  }
  std::ifstream f("/proc/" + std::to_string(processo) + "/syscall");
  long chiamata = -1;
  // The file holds the word "running" instead of a number when the process is not blocked, so the
  // extraction fails.
  if (!(f >> chiamata)) {
    return false;
  }
  const long attese[] = {
      SYS_read,   SYS_write, SYS_ppoll, SYS_pselect6,
  // not on every architecture
#ifdef SYS_poll
      SYS_poll,
#endif
#ifdef SYS_select
      SYS_select,
#endif
  };
  return std::find(std::begin(attese), std::end(attese), chiamata) !=
         std::end(attese);
}

int fattore_tempo() {
  // Read once, at the first call; later changes to the variable have no effect. Text that is not a
  // number, zero and negative values all give 1.
  static const int fattore = [] {
    const char *scritto = std::getenv("CONTASEGNI_FATTORE_TEMPO");
    int f = scritto != nullptr ? std::atoi(scritto) : 1;
    return f > 0 ? f : 1;
  }();
  return fattore;
}

bool aspetta_che(const std::function<bool()> &condizione,
                 std::chrono::milliseconds entro,
                 const std::function<void()> &intanto) {
  auto scadenza = std::chrono::steady_clock::now() + entro * fattore_tempo();
  for (;;) {
    // Tried before the clock is looked at, so the condition gets at least one try, and one more
    // after the last intanto, even when the time is already up.
    if (condizione()) {
      return true;
    }
    if (std::chrono::steady_clock::now() > scadenza) {
      return false;
    }
    intanto();
  }
}

void un_momento() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

long sonni(pid_t processo) {
  std::ifstream f("/proc/" + std::to_string(processo) + "/status");
  const std::string nome = "voluntary_ctxt_switches:";
  std::string riga;
  while (std::getline(f, riga)) {
    // The name must start the line, which keeps out "nonvoluntary_ctxt_switches:".
    if (riga.rfind(nome, 0) == 0) {
      return std::stol(riga.substr(nome.size()));
    }
  }
  return -1;
}

condotto::condotto(const tubi &t) {
  nome_errori = file_temporaneo("");
  int in[2];
  int out[2];
  // The copies made by dup2 do not inherit O_CLOEXEC, so the program keeps only 0 and 1. Were
  // in[1] to survive the exec, the program would hold its own input open and never see its end.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  if (t.capienza_uscita > 0 &&
      fcntl(out[1], F_SETPIPE_SZ, t.capienza_uscita) < 0) {
    throw std::runtime_error("F_SETPIPE_SZ");
  }
  programma = fork();
  if (programma == 0) {
    int err = open(nome_errori.c_str(), O_WRONLY);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err, 2);
    if (t.non_bloccanti) {
      // O_NONBLOCK belongs to the open end of the pipe, not to the descriptor, and each end has
      // its own flags, so the test's ends are not changed.
      fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
      fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
    }
    if (!t.precarica.empty()) {
      setenv("LD_PRELOAD", t.precarica.c_str(), 1);
    }
    avvia("", {});
  }
  // The parent must drop the child's ends: with out[1] open here, the output pipe would never
  // report its end.
  close(in[0]);
  close(out[1]);
  verso_programma = in[1];
  dal_programma = out[0];
  fcntl(dal_programma, F_SETFL, fcntl(dal_programma, F_GETFL) | O_NONBLOCK);
}

condotto::~condotto() {
  // fine sets programma to -1 once the child is reaped. Without this check, kill(-1) would signal
  // every process the user may signal.
  if (programma > 0) {
    kill(programma, SIGKILL);
    waitpid(programma, nullptr, 0);
  }
  chiudi_ingresso();
  close(dal_programma);
  unlink(nome_errori.c_str());
}

void condotto::manda(const std::string &byte) {
  std::size_t fatto = 0;
  while (fatto < byte.size()) {
    // This end blocks, so a piece larger than the room left in the pipe waits here until the
    // program reads; no output is taken meanwhile.
    ssize_t n =
        write(verso_programma, byte.data() + fatto, byte.size() - fatto);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      throw std::runtime_error("writing to the program");
    }
    fatto += static_cast<std::size_t>(n);
  }
}

void condotto::chiudi_ingresso() {
  if (verso_programma >= 0) {
    close(verso_programma);
    // The -1 makes a second call do nothing, as when the destructor follows a test that already
    // closed the input.
    verso_programma = -1;
  }
}

bool condotto::leggi(int ms) {
  pollfd p = {dal_programma, POLLIN, 0};
  // False means nothing came in time as well as end of output or an error, so callers cannot tell
  // from it that the program ended; fine asks waitpid.
  if (poll(&p, 1, ms) <= 0) {
    return false;
  }
  char blocco[4096];
  ssize_t n = read(dal_programma, blocco, sizeof blocco);
  if (n <= 0) {
    return false;
  }
  // "\r\n" read as "\n", as for a file, across the ends of reads too
  for (ssize_t i = 0; i < n; ++i) {
    // A '\r' is held back until the next byte is known. Reads of "a\r" and "\nb" give "a\nb";
    // "\r\r\n" gives "\r\n".
    if (cr_sospeso && blocco[i] != '\n') {
      visto += '\r';
    }
    cr_sospeso = blocco[i] == '\r';
    if (!cr_sospeso) {
      visto += blocco[i];
    }
  }
  return true;
}

::testing::AssertionResult condotto::aspetta(const std::string &testo,
                                             std::chrono::milliseconds entro) {
  return aspetta_testo(visto, marca, testo, entro, [this] { leggi(10); });
}

::testing::AssertionResult
condotto::aspetta_fermo(std::chrono::milliseconds entro) {
  int nel_tubo = 0;
  std::string campi;
  bool finito = false;
  // The variables live outside the lambda so that the failure messages can report the last try. A
  // program that ended, zombie or gone, stops the wait early but still counts as a failure.
  auto a_riposo = [&] {
    nel_tubo = 0;
    if (verso_programma >= 0) {
      ioctl(verso_programma, FIONREAD, &nel_tubo);
    }
    campi = campi_di_stato(programma);
    finito = campi.empty() || campi[0] == 'Z';
    return finito || (nel_tubo == 0 && dorme_in_attesa(programma));
  };
  if (aspetta_che(a_riposo, entro, un_momento) && !finito) {
    return ::testing::AssertionSuccess();
  }
  if (finito) {
    return ::testing::AssertionFailure() << "the program ended; its errors:\n"
                                         << errori();
  }
  return ::testing::AssertionFailure()
         << "the program did not come to rest within " << entro.count()
         << " ms: state '" << campi.substr(0, 1) << "', " << nel_tubo
         << " bytes of input not taken";
}

int condotto::fine(std::chrono::milliseconds entro) {
  int stato = 0;
  auto finito = [&] {
    // Emptied before asking for the end, since a program blocked on a full output pipe could not
    // finish.
    while (leggi(0)) {
    }
    return waitpid(programma, &stato, WNOHANG) == programma;
  };
  if (!aspetta_che(finito, entro, [this] { leggi(10); })) {
    return -1;
  }
  programma = -1;
  // Takes what the program wrote between the last emptying and its end.
  while (leggi(0)) {
  }
  // No '\n' can follow any more, so the held '\r' belongs to the output.
  if (cr_sospeso) {
    visto += '\r';
    cr_sospeso = false;
  }
  // As a shell reports it: an end by SIGKILL, signal 9, gives 137.
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

std::string condotto::errori() const { return leggi_file(nome_errori); }
