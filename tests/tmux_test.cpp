// The program in tmux, a terminal that wraps its lines again when its
// window's width changes, as most terminals do today: the line being
// typed is drawn again from its prompt's start at the new width, and
// nothing else on the screen is lost or shown twice.

#include "esegui.h"
#include "videata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char *percorso_tmux = "/usr/bin/tmux";
constexpr int righe_finestra = 14;

// Run tmux on the case's own server with these words; its output.
std::string tmux(const std::string &server,
                 const std::vector<std::string> &parole) {
  std::vector<std::string> tutte = {percorso_tmux, "-L", server, "-f",
                                    "/dev/null"};
  tutte.insert(tutte.end(), parole.begin(), parole.end());
  std::vector<char *> argv;
  for (std::string &p : tutte) {
    argv.push_back(p.data());
  }
  argv.push_back(nullptr);
  int tubo[2];
  if (pipe(tubo) != 0) {
    throw std::runtime_error("pipe");
  }
  pid_t figlio = fork();
  if (figlio == 0) {
    dup2(tubo[1], STDOUT_FILENO);
    close(tubo[0]);
    close(tubo[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(tubo[1]);
  std::string uscita;
  char blocco[4096];
  for (ssize_t n; (n = read(tubo[0], blocco, sizeof blocco)) > 0;) {
    uscita.append(blocco, static_cast<std::size_t>(n));
  }
  close(tubo[0]);
  int stato = 0;
  waitpid(figlio, &stato, 0);
  if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
    throw std::runtime_error("tmux " + parole.front() + " failed");
  }
  return uscita;
}

// A step of a case: keys typed (bytes), or the window's new width, then
// what the window must show, without the empty rows at its foot.
struct passo {
  std::string tasti;
  int larghezza; // 0: the same as before
  videata atteso;
};

class Tmux : public ::testing::Test {
protected:
  void SetUp() override {
    if (access(percorso_tmux, X_OK) != 0) {
      GTEST_SKIP() << "tmux is not installed (Debian package tmux)";
    }
    if (!nativo() || emulato()) {
      GTEST_SKIP() << "tmux runs the program built for this machine only";
    }
    static int casi = 0;
    server = "contasegni-prova-" + std::to_string(getpid()) + "-" +
             std::to_string(++casi);
  }
  void TearDown() override {
    if (avviato) {
      try {
        tmux(server, {"kill-server"});
      } catch (const std::exception &) {
      }
    }
  }

  // The program in a new window this wide.
  void avvia(int larghezza) {
    tmux(server,
         {"new-session", "-d", "-s", "s", "-x", std::to_string(larghezza), "-y",
          std::to_string(righe_finestra), "TERM=xterm " + programma()});
    avviato = true;
  }

  // What the window shows now, without the empty rows at its foot.
  videata mostra() {
    videata s;
    std::string testo = tmux(server, {"capture-pane", "-p", "-t", "s"});
    std::size_t inizio = 0;
    for (std::size_t fine;
         (fine = testo.find('\n', inizio)) != std::string::npos;
         inizio = fine + 1) {
      std::string riga = testo.substr(inizio, fine - inizio);
      riga.erase(riga.find_last_not_of(' ') + 1);
      s.righe.push_back(riga);
    }
    while (!s.righe.empty() && s.righe.back().empty()) {
      s.righe.pop_back();
    }
    std::string cursore = tmux(server, {"display-message", "-p", "-t", "s",
                                        "#{cursor_y} #{cursor_x}"});
    std::sscanf(cursore.c_str(), "%d %d", &s.riga, &s.colonna);
    return s;
  }

  // Give the window a new width, and wait until its terminal has it too:
  // tmux wraps its rows again at once, but tells the terminal a moment
  // later, and a key typed in between would be drawn at the old width.
  void ridimensiona(int larghezza) {
    tmux(server, {"resize-window", "-t", "s", "-x", std::to_string(larghezza)});
    std::string nome =
        tmux(server, {"display-message", "-p", "-t", "s", "#{pane_tty}"});
    nome.erase(nome.find_last_not_of('\n') + 1);
    int terminale = open(nome.c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(terminale, 0) << nome;
    winsize finestra = {};
    bool arrivata = aspetta_che(
        [&] {
          return ioctl(terminale, TIOCGWINSZ, &finestra) == 0 &&
                 finestra.ws_col == larghezza;
        },
        10s, un_momento);
    close(terminale);
    ASSERT_TRUE(arrivata) << "the terminal is still " << finestra.ws_col
                          << " columns wide";
  }

  // Take the steps in order, each once the one before shows as it must.
  void esegui_passi(const std::vector<passo> &passi) {
    for (std::size_t i = 0; i < passi.size(); ++i) {
      const passo &p = passi[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      if (p.larghezza > 0) {
        ASSERT_NO_FATAL_FAILURE(ridimensiona(p.larghezza));
      }
      if (!p.tasti.empty()) {
        std::vector<std::string> parole = {"send-keys", "-t", "s", "-H"};
        for (unsigned char c : p.tasti) {
          char esadecimale[3];
          std::snprintf(esadecimale, sizeof esadecimale, "%02x", c);
          parole.emplace_back(esadecimale);
        }
        tmux(server, parole);
      }
      videata visto;
      bool uguale = aspetta_che([&] { return (visto = mostra()) == p.atteso; },
                                10s, un_momento);
      ASSERT_TRUE(uguale) << "expected:\n" << p.atteso << "shown:\n" << visto;
    }
  }

  std::string server;
  bool avviato = false;
};

// The data entry's first prompt at 40 columns, 30 digits typed after it:
// three rows. Wider, tmux joins the rows, and takes rows from above the
// screen to fill it; narrower, it wraps them again. The program draws the
// prompt and the line again where tmux has put them: nothing above them
// erased, nothing shown twice, and the line still the user's to edit.
TEST_F(Tmux, LarghezzaCambiataAlNumero) {
  avvia(40);
  esegui_passi({
      {"i\r",
       0,
       {{"", "", "        Inserisci il numero di dati che", "vuoi inserire", "",
         "        ogni dato e' formato da due valo", "ri (x , y) :"},
        6,
        13}},
      {"123456789012345678901234567890",
       0,
       {{"", "", "        Inserisci il numero di dati che", "vuoi inserire", "",
         "        ogni dato e' formato da due valo",
         "ri (x , y) : 123456789012345678901234567", "890"},
        7,
        3}},
      {"",
       90,
       {{"", "",
         "        digita la lettera corrispondente ad una delle voci, e "
         "premi invio...i",
         "", "", "        Inserisci il numero di dati che vuoi inserire", "",
         "        ogni dato e' formato da due valori (x , y) : "
         "123456789012345678901234567890"},
        7,
        83}},
      {"",
       30,
       {{"", "", "        Inserisci il numero di", " dati che vuoi inserire",
         "", "        ogni dato e' formato d", "a due valori (x , y) : 1234567",
         "89012345678901234567890"},
        7,
        23}},
      {std::string(28, '\x7f'),
       0,
       {{"", "", "        Inserisci il numero di", " dati che vuoi inserire",
         "", "        ogni dato e' formato d", "a due valori (x , y) : 12"},
        6,
        25}},
      {"\r",
       0,
       {{"", "", "        Inserisci il numero di", " dati che vuoi inserire",
         "", "        ogni dato e' formato d", "a due valori (x , y) : 12", "",
         "", " variabile strutturale numero", "1", "",
         "inserisci il valore di x :"},
        12,
        27}},
  });
}

// A line of 183 characters at x, four rows at 60 columns: narrower than
// 100, the rows tmux wraps again are the only copy of it.
TEST_F(Tmux, RigaLungaInUnaFinestraPiuStretta) {
  avvia(100);
  const std::string sette(183, '7');
  esegui_passi({
      {"i\r1\r" + sette,
       0,
       {{"", "", "        Inserisci il numero di dati che vuoi inserire", "",
         "        ogni dato e' formato da due valori (x , y) : 1", "", "",
         " variabile strutturale numero 1", "",
         "inserisci il valore di x : " + std::string(73, '7'),
         std::string(100, '7'), std::string(10, '7')},
        11,
        10}},
      {"",
       60,
       {{"", "        Inserisci il numero di dati che vuoi inserire", "",
         "        ogni dato e' formato da due valori (x , y) : 1", "", "",
         " variabile strutturale numero 1", "",
         "inserisci il valore di x : " + std::string(33, '7'),
         std::string(60, '7'), std::string(60, '7'), std::string(30, '7')},
        11,
        30}},
      {"\x7f",
       0,
       {{"", "        Inserisci il numero di dati che vuoi inserire", "",
         "        ogni dato e' formato da due valori (x , y) : 1", "", "",
         " variabile strutturale numero 1", "",
         "inserisci il valore di x : " + std::string(33, '7'),
         std::string(60, '7'), std::string(60, '7'), std::string(29, '7')},
        11,
        29}},
  });
}

} // namespace
