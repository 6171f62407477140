// Start the program with its input from a file and wait for it, bounded.

#include "esegui.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

std::string nome_di_prova(const std::string &nome) {
  std::string n;
  for (char c : nome) {
    n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return n;
}

// A temporary file holding the given bytes; its name.
std::string file_temporaneo(const std::string &contenuto) {
  char nome[] = "/tmp/contasegni-provaXXXXXX";
  int fd = mkstemp(nome);
  if (fd < 0) {
    std::perror("mkstemp");
    std::abort();
  }
  std::size_t fatto = 0;
  while (fatto < contenuto.size()) {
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
  std::string p = programma();
  return !nativo() && p.size() >= 2 && p.compare(p.size() - 2, 2, "32") == 0;
}

namespace {

// Skips every test of a run whose program cannot run here, with the reason
// the build found ($CONTASEGNI_SALTA).
class salto : public ::testing::Environment {
public:
  void SetUp() override {
    if (const char *motivo = std::getenv("CONTASEGNI_SALTA")) {
      GTEST_SKIP() << motivo;
    }
  }
};

const auto *const registrato = ::testing::AddGlobalTestEnvironment(new salto);

} // namespace

esecuzione esegui(const richiesta &r) {
  std::string ingresso = file_temporaneo(r.ingresso);
  std::string uscita = file_temporaneo("");
  std::string errori = file_temporaneo("");
  std::string comando = programma();
  pid_t figlio = fork();
  if (figlio == 0) {
    int in = open(r.da == provenienza::cartella ? "/tmp" : ingresso.c_str(),
                  O_RDONLY);
    int out = r.uscita == destinazione::piena ? open("/dev/full", O_WRONLY)
                                              : open(uscita.c_str(), O_WRONLY);
    int err = open(errori.c_str(), O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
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
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    if (r.lingua.empty()) {
      setenv("LC_ALL", "C", 1);
    } else {
      setenv("LANG", r.lingua.c_str(), 1);
    }
    std::vector<char *> argv = {comando.data()};
    for (const std::string &a : r.argomenti) {
      argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  esecuzione e;
  auto scadenza =
      std::chrono::steady_clock::now() + std::chrono::seconds(r.secondi);
  int stato = 0;
  rusage uso = {};
  for (;;) {
    pid_t p = wait4(figlio, &stato, WNOHANG, &uso);
    if (p == figlio) {
      break;
    }
    if (std::chrono::steady_clock::now() > scadenza) {
      e.scaduto = true;
      kill(figlio, SIGKILL);
      wait4(figlio, &stato, 0, &uso);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
