// Benchmark: digits pasted at the count's prompt with no line end, in
// pieces of 1 KiB as a terminal hands a paste on, until the program has
// shown them all; reports the CPU time the program used and its peak
// memory, for each size asked. It asserts nothing.
//
//   g++ -O2 -std=c++17 -o incolla bench/incolla.cpp -lutil
//   ./incolla build/contasegni 262144 524288 1048576 2097152

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t pezzo = 1024;
constexpr char cifra = '7';

// Read what the program shows, counting the digits among it; waits at most
// ms for something to come.
std::size_t leggi(int principale, int ms, std::string *visto = nullptr) {
  pollfd p = {principale, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) {
    return 0;
  }
  char blocco[65536];
  ssize_t n = read(principale, blocco, sizeof blocco);
  std::size_t cifre = 0;
  for (ssize_t i = 0; i < n; ++i) {
    cifre += blocco[i] == cifra;
  }
  if (visto != nullptr && n > 0) {
    visto->append(blocco, static_cast<std::size_t>(n));
  }
  return cifre;
}

// A field of /proc/PID/status, in KiB.
long stato(pid_t pid, const std::string &nome) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string riga; std::getline(f, riga);) {
    if (riga.rfind(nome + ":", 0) == 0) {
      return std::atol(riga.c_str() + nome.size() + 1);
    }
  }
  return -1;
}

// User and system CPU time of the process, in seconds.
double tempo_cpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string tutto((std::istreambuf_iterator<char>(f)), {});
  std::istringstream resto(tutto.substr(tutto.rfind(')') + 2));
  std::string campo;
  unsigned long utente = 0;
  unsigned long sistema = 0;
  for (int i = 3; i <= 15 && resto >> campo; ++i) {
    if (i == 14) {
      utente = std::stoul(campo);
    } else if (i == 15) {
      sistema = std::stoul(campo);
    }
  }
  return static_cast<double>(utente + sistema) / sysconf(_SC_CLK_TCK);
}

// One paste of n digits; false if the program did not show them.
bool misura(const char *programma, std::size_t n) {
  int principale = -1;
  winsize finestra = {24, 80, 0, 0};
  pid_t pid = forkpty(&principale, nullptr, nullptr, &finestra);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    execl(programma, programma, static_cast<char *>(nullptr));
    _exit(127);
  }
  std::string visto;
  while (visto.find("premi invio...") == std::string::npos) {
    leggi(principale, 100, &visto);
  }
  if (write(principale, "i\r", 2) != 2) {
    return false;
  }
  while (visto.find("(x , y) : ") == std::string::npos) {
    leggi(principale, 100, &visto);
  }
  const std::string cifre(pezzo, cifra);
  std::size_t mostrate = 0;
  // the terminal's input and output both fill up: what the program shows
  // is taken while a piece waits to go in
  fcntl(principale, F_SETFL, fcntl(principale, F_GETFL) | O_NONBLOCK);
  for (std::size_t dati = 0; dati < n;) {
    ssize_t scritti = write(principale, cifre.data(), pezzo);
    if (scritti > 0) {
      dati += static_cast<std::size_t>(scritti);
    } else if (errno != EAGAIN) {
      return false;
    }
    mostrate += leggi(principale, scritti > 0 ? 0 : 10);
  }
  while (mostrate < n) {
    std::size_t nuove = leggi(principale, 10000);
    if (nuove == 0) {
      break;
    }
    mostrate += nuove;
  }
  double cpu = tempo_cpu(pid);
  long picco = stato(pid, "VmHWM");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(principale);
  std::printf("%10zu %10.2f %10ld\n", n, cpu, picco);
  std::fflush(stdout);
  return mostrate >= n;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM BYTES...\n", argv[0]);
    return 2;
  }
  std::printf("%10s %10s %10s\n", "bytes", "cpu_s", "peak_KiB");
  for (int i = 2; i < argc; ++i) {
    if (!misura(argv[1], std::strtoul(argv[i], nullptr, 10))) {
      std::fprintf(stderr, "the program did not show every digit\n");
      return 1;
    }
  }
}
