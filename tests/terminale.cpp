// A pseudo-terminal with a tiny job-control shell as its session leader, so
// that the program runs in a foreground process group that can be stopped
// with Ctrl-Z, as under a real shell.

#include "terminale.h"

#include "codifica.h"
#include "esegui.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

const char *interprete_di_prova() {
  const char *scelto = std::getenv("CONTASEGNI_INTERPRETE");
  return scelto != nullptr && *scelto != '\0' ? scelto : "/bin/dash";
}

namespace {

// In the new process group's child: take the terminal's foreground, set up
// the standard streams and start the program.
// The descriptors the test made for the program's streams.
struct flussi {
  const int *tubo_uscita;
  const int *tubo_ingresso;
  int altro_schiavo;
};

// Leave the descriptors from 3 to quanti open, as a parent that leaked them
// would, the limit raised as far as needed.
void eredita_descrittori(int quanti) {
  rlimit l{};
  getrlimit(RLIMIT_NOFILE, &l);
  if (l.rlim_cur < static_cast<rlim_t>(quanti) + 16) {
    l.rlim_cur = std::min<rlim_t>(l.rlim_max, static_cast<rlim_t>(quanti) + 16);
    setrlimit(RLIMIT_NOFILE, &l);
  }
  for (int fd = open("/dev/null", O_RDONLY); fd >= 0 && fd < quanti;
       fd = open("/dev/null", O_RDONLY)) {
  }
}

// The program's own limits and place: its core dumps, its descriptors, its
// working folder.
void limiti(const avvio &a) {
  rlimit core = {a.nucleo ? RLIM_INFINITY : 0, a.nucleo ? RLIM_INFINITY : 0};
  setrlimit(RLIMIT_CORE, &core);
  if (a.descrittori_ereditati > 0) {
    eredita_descrittori(a.descrittori_ereditati);
  }
  if (a.limite_descrittori > 0) {
    rlimit l = {a.limite_descrittori, a.limite_descrittori};
    setrlimit(RLIMIT_NOFILE, &l);
  }
  if (!a.cartella.empty() && chdir(a.cartella.c_str()) != 0) {
    _exit(126);
  }
}

// In the child: the environment of a case, whoever runs the tests: its
// terminal type (none when it asks for none) and a UTF-8 locale, as most
// terminals have (wine's console decodes the keys by it).
void ambiente(const avvio &a) {
  unsetenv("LANGUAGE");
  unsetenv("LANG");
  setenv("LC_ALL", "C.UTF-8", 1);
  if (a.tipo) {
    setenv("TERM", a.tipo->c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

[[noreturn]] void avvia_programma(const avvio &a, const std::string &ingresso,
                                  const std::string &uscita,
                                  const std::string &errori, const flussi &f) {
  if (a.capo_di_sessione) {
    // already the leader of the terminal's session, as forkpty made it
  } else if (a.senza_terminale) {
    // A session of its own, with no controlling terminal; a process group
    // leader cannot start one, so a child of it does, and this one passes
    // its status on.
    if (setsid() < 0) {
      pid_t figlio = fork();
      if (figlio > 0) {
        int stato = 0;
        waitpid(figlio, &stato, 0);
        _exit(WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato));
      }
      setsid();
    }
  } else {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
  }
  if (!nativo()) {
    // A Windows console has no job control: Ctrl-Z is a key there, which
    // reaches wine's console only when the terminal makes no stop of it.
    termios modi;
    if (tcgetattr(STDIN_FILENO, &modi) == 0) {
      modi.c_cc[VSUSP] = _POSIX_VDISABLE;
      tcsetattr(STDIN_FILENO, TCSANOW, &modi);
    }
  }
  limiti(a);
  for (int segnale : a.ignorati) {
    signal(segnale, SIG_IGN);
  }
  if ((a.ingresso_da_file && !a.file_come_operando) || a.ingresso_cartella) {
    int fd = open(a.ingresso_cartella ? "/tmp" : ingresso.c_str(), O_RDONLY);
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  if (a.uscita_su_file) {
    int fd = open(uscita.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  if (a.ingresso_da_tubo) {
    dup2(f.tubo_ingresso[0], STDIN_FILENO);
  }
  if (a.ingresso_altro_terminale) {
    dup2(f.altro_schiavo, STDIN_FILENO);
  }
  if (a.uscita_su_tubo) {
    dup2(f.tubo_uscita[1], STDOUT_FILENO);
  }
  if (a.errori_su_file) {
    int fd = open(errori.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  if (a.errori_chiusi) {
    close(STDERR_FILENO);
  }
  ambiente(a);
  if (a.da_cmd) {
    setenv("CONTASEGNI_DA_CMD", "1", 1);
  }
  if (!a.precarica.empty()) {
    setenv("LD_PRELOAD", a.precarica.c_str(), 1);
  }
  std::string p = programma();
  std::vector<char *> argv = {p.data()};
  for (const std::string &parola : a.argomenti) {
    argv.push_back(const_cast<char *>(parola.c_str()));
  }
  if (a.file_come_operando) {
    argv.push_back(const_cast<char *>(ingresso.c_str()));
  }
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// The words that start the shell interactive, reading no start-up file.
std::vector<const char *> comando_interprete() {
  std::string nome = interprete_di_prova();
  nome = nome.substr(nome.rfind('/') + 1);
  if (nome == "bash") {
    return {interprete_di_prova(), "--norc", "--noprofile", "-i", nullptr};
  }
  if (nome == "zsh") {
    return {interprete_di_prova(), "-f", "-i", nullptr};
  }
  return {interprete_di_prova(), "-i", nullptr};
}

// An interactive shell with job control as the session leader, with a
// prompt of its own and no start-up file.
[[noreturn]] void avvia_interprete(const avvio &a) {
  setenv("PS1", prompt_interprete, 1);
  unsetenv("ENV");
  ambiente(a);
  if (!a.precarica.empty()) { // the shell passes it on to the program
    setenv("LD_PRELOAD", a.precarica.c_str(), 1);
  }
  std::vector<const char *> comando = comando_interprete();
  execv(comando[0], const_cast<char *const *>(comando.data()));
  _exit(127);
}

// The session leader: waits for the program through its stops, and ends
// with its status, or 128 + the signal that ended it.
[[noreturn]] void capo(pid_t figlio) {
  for (;;) {
    int stato;
    pid_t p = waitpid(figlio, &stato, WUNTRACED);
    if (p < 0 && errno == EINTR) {
      continue;
    }
    if (p < 0) {
      _exit(126);
    }
    if (WIFEXITED(stato)) {
      _exit(WEXITSTATUS(stato));
    }
    if (WIFSIGNALED(stato)) {
      _exit(128 + WTERMSIG(stato));
    }
  }
}

// A code point in UTF-8.
std::string utf8(std::uint32_t c) {
  char byte[4];
  return std::string(byte, in_utf8(byte, c));
}

// A terminal emulator of the given size, with its screen set up.
VTerm *nuovo_emulatore(int righe, int colonne) {
  VTerm *vt = vterm_new(righe, colonne);
  vterm_set_utf8(vt, 1);
  vterm_screen_reset(vterm_obtain_screen(vt), 1);
  return vt;
}

// The screen of an emulator, as rows of text and the cursor.
videata leggi_videata(VTerm *vt) {
  int righe = 0;
  int colonne = 0;
  vterm_get_size(vt, &righe, &colonne);
  VTermScreen *schermo = vterm_obtain_screen(vt);
  videata v;
  for (int r = 0; r < righe; ++r) {
    std::string riga;
    for (int c = 0; c < colonne; ++c) {
      VTermScreenCell cella;
      vterm_screen_get_cell(schermo, {r, c}, &cella);
      if (cella.chars[0] == 0) {
        riga += ' ';
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cella.chars[i] != 0;
           ++i) {
        riga += utf8(cella.chars[i]);
      }
      if (cella.width > 1) {
        c += cella.width - 1;
      }
    }
    riga.erase(riga.find_last_not_of(' ') + 1);
    v.righe.push_back(riga);
  }
  VTermPos cursore;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursore);
  v.riga = cursore.row;
  v.colonna = cursore.col;
  return v;
}

// Answers of the emulator (to a cursor position query, say) go back to the
// program, as a real terminal's do.
void risposta(const char *byte, std::size_t quanti, void *principale) {
  if (write(*static_cast<int *>(principale), byte, quanti) < 0) {
    std::perror("terminal answer");
  }
}

} // namespace

videata rendi(const std::string &testo, int righe, int colonne) {
  VTerm *vt = nuovo_emulatore(righe, colonne);
  std::string byte;
  for (char c : testo) {
    byte += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  vterm_input_write(vt, byte.data(), byte.size());
  videata v = leggi_videata(vt);
  vterm_free(vt);
  return v;
}

terminale::terminale(const avvio &a) : sotto_interprete(a.interprete) {
  if (a.ingresso_da_file) {
    nome_ingresso = file_temporaneo(a.ingresso);
  }
  if (a.uscita_su_file) {
    nome_uscita = file_temporaneo("");
  }
  if (a.errori_su_file) {
    nome_errori = file_temporaneo("");
  }
  if ((a.uscita_su_tubo && pipe2(tubo_uscita, O_CLOEXEC) != 0) ||
      (a.ingresso_da_tubo && pipe2(tubo_ingresso, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe");
  }
  if (a.ingresso_altro_terminale && openpty(&altro_principale, &altro_schiavo,
                                            nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  const flussi f = {tubo_uscita, tubo_ingresso, altro_schiavo};
  int tubo[2];
  if (pipe(tubo) != 0) {
    throw std::runtime_error("pipe");
  }
  winsize finestra = {static_cast<unsigned short>(a.righe),
                      static_cast<unsigned short>(a.colonne), 0, 0};
  emulatore = nuovo_emulatore(a.righe, a.colonne);
  capo = forkpty(&principale, nullptr, nullptr, &finestra);
  if (capo < 0) {
    throw std::runtime_error("forkpty");
  }
  if (capo == 0 && a.interprete) {
    avvia_interprete(a);
  }
  if (capo == 0 && a.capo_di_sessione) {
    avvia_programma(a, nome_ingresso, nome_uscita, nome_errori, f);
  }
  if (capo == 0) {
    close(tubo[0]);
    signal(SIGHUP, SIG_IGN); // the leader outlives a hang-up to report it
    pid_t figlio = fork();
    if (figlio == 0) {
      close(tubo[1]);
      signal(SIGHUP, SIG_DFL);
      avvia_programma(a, nome_ingresso, nome_uscita, nome_errori, f);
    }
    setpgid(figlio, figlio);
    // only the program holds its ends of the pipes
    for (int fd : {tubo_uscita[0], tubo_uscita[1], tubo_ingresso[0],
                   tubo_ingresso[1], altro_principale, altro_schiavo}) {
      if (fd >= 0) {
        close(fd);
      }
    }
    if (write(tubo[1], &figlio, sizeof figlio) != sizeof figlio) {
      _exit(125);
    }
    close(tubo[1]);
    ::capo(figlio);
  }
  close(tubo[1]);
  if (a.capo_di_sessione) {
    programma = capo;
  } else if (!a.interprete &&
             read(tubo[0], &programma, sizeof programma) != sizeof programma) {
    throw std::runtime_error("no program started");
  }
  close(tubo[0]);
  for (int *fd : {&tubo_uscita[1], &tubo_ingresso[0], &altro_schiavo}) {
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
  }
  // Hold the terminal's other side too, so its modes can be read after the
  // program has ended.
  schiavo = open(ptsname(principale), O_RDWR | O_NOCTTY);
  fcntl(principale, F_SETFL, fcntl(principale, F_GETFL) | O_NONBLOCK);
  if (!a.muto) {
    vterm_output_set_callback(emulatore, risposta, &principale);
  }
}

terminale::~terminale() {
  if (programma > 0 && programma != capo) {
    kill(programma, SIGKILL);
    kill(programma, SIGCONT);
  }
  if (capo > 0) {
    if (programma == capo) {
      kill(capo, SIGKILL);
    }
    if (sotto_interprete) {
      kill(capo, SIGKILL);
    }
    waitpid(capo, nullptr, 0);
  }
  if (principale >= 0) {
    close(principale);
  }
  if (schiavo >= 0) {
    close(schiavo);
  }
  if (!nome_ingresso.empty()) {
    unlink(nome_ingresso.c_str());
  }
  if (!nome_uscita.empty()) {
    unlink(nome_uscita.c_str());
  }
  if (!nome_errori.empty()) {
    unlink(nome_errori.c_str());
  }
  chiudi_tubo_di_uscita();
  for (int fd : {tubo_ingresso[1], altro_principale}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  vterm_free(emulatore);
}

// Under wine the process followed is wine's launcher, which reads no key
// itself: only a native program's sleeps tell that it took the keys.
void terminale::digita(const std::string &tasti) {
  if (tasti.empty()) {
    return;
  }
  sonni_alla_digitazione = programma > 0 && nativo() ? sonni(programma) : -1;
  if (write(principale, tasti.data(), tasti.size()) !=
      static_cast<ssize_t>(tasti.size())) {
    throw std::runtime_error("typing");
  }
}

bool terminale::leggi(int ms) {
  pollfd p = {principale, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) {
    return false;
  }
  char blocco[4096];
  ssize_t n = read(principale, blocco, sizeof blocco);
  if (n <= 0) {
    return false;
  }
  visto.append(blocco, static_cast<std::size_t>(n));
  vterm_input_write(emulatore, blocco, static_cast<std::size_t>(n));
  return true;
}

::testing::AssertionResult terminale::aspetta(const std::string &testo,
                                              std::chrono::milliseconds entro) {
  return aspetta_testo(visto, marca, testo, entro, [this] { leggi(20); });
}

videata terminale::mostra() const { return leggi_videata(emulatore); }

// What was written so far is shown at the old size first.
void terminale::ridimensiona(int righe, int colonne) {
  while (leggi(0)) {
  }
  vterm_set_size(emulatore, righe, colonne);
  winsize finestra = {static_cast<unsigned short>(righe),
                      static_cast<unsigned short>(colonne), 0, 0};
  if (ioctl(principale, TIOCSWINSZ, &finestra) != 0) {
    throw std::runtime_error("TIOCSWINSZ");
  }
}

::testing::AssertionResult
terminale::aspetta_videata(const videata &attesa,
                           std::chrono::milliseconds entro) {
  videata ora;
  if (aspetta_che([&] { return (ora = mostra()) == attesa; }, entro,
                  [this] { leggi_o_aspetta(20); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "waited for the screen:\n"
                                       << attesa << "but it shows:\n"
                                       << ora;
}

::testing::AssertionResult
terminale::aspetta_riga(const std::string &riga,
                        std::chrono::milliseconds entro) {
  videata ora;
  if (aspetta_che(
          [&] {
            ora = mostra();
            return ora.righe[ora.riga] == riga;
          },
          entro, [this] { leggi_o_aspetta(20); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "waited for the cursor's row to show \"" << riga
         << "\", but the screen is:\n"
         << ora;
}

// The program's own modes hold from its first read to its end: it waits
// once it sleeps in them with every key typed read.
bool terminale::aspetta_modi(bool in_attesa, std::chrono::milliseconds entro) {
  return aspetta_che(
      [&] {
        bool propri = (modi().c_lflag & (ICANON | ECHO)) == 0;
        if (!in_attesa || !propri) {
          return propri == in_attesa;
        }
        int non_letti = 0;
        ioctl(schiavo, FIONREAD, &non_letti);
        return non_letti == 0 && sonni(programma) > sonni_alla_digitazione &&
               dorme_in_attesa(programma);
      },
      entro, [this] { leggi_o_aspetta(10); });
}

std::string terminale::schermo() {
  std::string s = visto.substr(marca);
  marca = visto.size();
  return s;
}

void terminale::segna() { marca = visto.size(); }

// Read what is shown, or let a moment pass when the terminal is closed.
void terminale::leggi_o_aspetta(int ms) {
  if (principale < 0 || !leggi(ms)) {
    un_momento();
  }
}

termios terminale::modi() const {
  termios t = {};
  tcgetattr(schiavo, &t);
  return t;
}

std::string terminale::stato() const { return campi_di_stato(programma); }

namespace {

// The processes whose parent is this one, from /proc.
std::vector<pid_t> figli_di(pid_t genitore) {
  std::vector<pid_t> figli;
  if (DIR *cartella = opendir("/proc")) {
    while (dirent *voce = readdir(cartella)) {
      pid_t pid = std::atoi(voce->d_name);
      std::istringstream campi(pid > 0 ? campi_di_stato(pid) : "");
      char stato;
      pid_t suo = 0;
      if (campi >> stato >> suo && suo == genitore) {
        figli.push_back(pid);
      }
    }
    closedir(cartella);
  }
  return figli;
}

// Whether a process runs the program: its name, as the kernel keeps it.
bool e_il_programma(pid_t pid) {
  std::string nome = programma();
  nome = nome.substr(nome.rfind('/') + 1).substr(0, 15);
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string suo;
  return std::getline(f, suo) && suo == nome;
}

} // namespace

// The shell's child that runs the program.
::testing::AssertionResult
terminale::trova_programma(std::chrono::milliseconds entro) {
  auto trovato = [this] {
    for (pid_t pid : figli_di(capo)) {
      if (e_il_programma(pid)) {
        programma = pid;
      }
    }
    return programma > 0;
  };
  if (aspetta_che(trovato, entro, [this] { leggi_o_aspetta(10); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the shell started no program within " << entro.count() << " ms";
}

std::size_t terminale::figli() const { return figli_di(capo).size(); }

::testing::AssertionResult
terminale::aspetta_stato(char atteso, std::chrono::milliseconds entro) {
  char ora = '?';
  if (aspetta_che([&] { return (ora = stato_processo()) == atteso; }, entro,
                  [this] { leggi_o_aspetta(5); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the program's state is '" << ora << "', not '" << atteso
         << "', after " << entro.count() << " ms";
}

char terminale::stato_processo() const {
  std::string campi = stato();
  return campi.empty() ? '?' : campi[0];
}

long terminale::tempo_cpu() const {
  std::istringstream campi(stato());
  std::string campo;
  long utente = 0;
  long sistema = 0;
  for (int i = 3; i <= 15 && campi >> campo; ++i) {
    if (i == 14) {
      utente = std::stol(campo);
    } else if (i == 15) {
      sistema = std::stol(campo);
    }
  }
  return utente + sistema;
}

int terminale::fine(std::chrono::milliseconds entro) {
  int stato = 0;
  if (!aspetta_che([&] { return waitpid(capo, &stato, WNOHANG) == capo; },
                   entro, [this] { leggi_o_aspetta(10); })) {
    return -1;
  }
  capo = -1;
  while (principale >= 0 && leggi(0)) {
  }
  if (WIFSIGNALED(stato)) {
    return 128 + WTERMSIG(stato);
  }
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

void terminale::chiudi() {
  close(principale);
  principale = -1;
}

std::string terminale::file_di_uscita() const {
  return leggi_file(nome_uscita);
}

std::string terminale::file_di_errori() const {
  return leggi_file(nome_errori);
}

::testing::AssertionResult
terminale::digita_e_aspetta(const std::string &tasti,
                            std::chrono::milliseconds entro) {
  long prima = sonni(programma);
  digita(tasti);
  return aspetta_fermo(prima, entro);
}

::testing::AssertionResult
terminale::aspetta_fermo(long dopo, std::chrono::milliseconds entro) {
  if (dopo < 0) {
    dopo = sonni_alla_digitazione;
  }
  int non_letti = 0;
  char stato = '?';
  bool finito = false;
  auto a_riposo = [&] {
    non_letti = 0;
    ioctl(schiavo, FIONREAD, &non_letti);
    stato = stato_processo();
    finito = stato == '?' || stato == 'Z';
    return finito || (non_letti == 0 && sonni(programma) > dopo &&
                      dorme_in_attesa(programma));
  };
  if (aspetta_che(a_riposo, entro, [this] { leggi_o_aspetta(1); }) && !finito) {
    while (principale >= 0 && leggi(0)) { // what it wrote before resting
    }
    return ::testing::AssertionSuccess();
  }
  if (finito) {
    return ::testing::AssertionFailure() << "the program ended";
  }
  return ::testing::AssertionFailure()
         << "the program did not come to rest within " << entro.count()
         << " ms: state '" << stato << "', " << non_letti
         << " bytes typed and not read";
}

void terminale::manda_ingresso(const std::string &byte) {
  int fd = tubo_ingresso[1] >= 0 ? tubo_ingresso[1] : altro_principale;
  if (write(fd, byte.data(), byte.size()) !=
      static_cast<ssize_t>(byte.size())) {
    throw std::runtime_error("writing to the program's input");
  }
}

void terminale::chiudi_ingresso() {
  if (tubo_ingresso[1] >= 0) {
    close(tubo_ingresso[1]);
    tubo_ingresso[1] = -1;
  }
}

::testing::AssertionResult
terminale::modi_dell_utente(bool alla_lettura) const {
  termios m = modi();
  const bool tenuta = (m.c_lflag & NOFLSH) != 0;
  if ((m.c_lflag & ECHO) != 0 && (m.c_lflag & ICANON) != 0 &&
      (m.c_iflag & IXON) != 0 && tenuta == alla_lettura) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the terminal is left without"
         << ((m.c_lflag & ECHO) != 0 ? "" : " echo")
         << ((m.c_lflag & ICANON) != 0 ? "" : " lines (ICANON)")
         << ((m.c_iflag & IXON) != 0 ? "" : " flow control (IXON)")
         << (tenuta == alla_lettura ? ""
             : alla_lettura         ? " the typed line kept (NOFLSH)"
                            : " the flush at a signal key (NOFLSH set)");
}

void terminale::chiudi_tubo_di_uscita() {
  if (tubo_uscita[0] >= 0) {
    close(tubo_uscita[0]);
    tubo_uscita[0] = -1;
  }
}
