// The same data-entry run written the plain iostream way, with cin tied to
// cout (a flush before every read), as the reference the benchmark compares
// the program with.

#include <cctype>
#include <iostream>
#include <vector>

struct dato {
  float x;
  float y;
};

int main() {
  char scelta = 0;
  std::cout << "\n\n\tdigita la lettera corrispondente ad una delle voci, e "
               "premi invio...";
  std::cin >> scelta;
  int numdati = 0;
  std::cout << "\togni dato e' formato da due valori (x , y) : ";
  std::cin >> numdati;
  std::vector<dato> dati(numdati > 0 ? numdati : 0);
  int xpos = 0, xneg = 0, xzero = 0, ypos = 0, yneg = 0, yzero = 0;
  for (int i = 0; i < numdati; ++i) {
    std::cout << "\n\n variabile strutturale numero " << i + 1 << "\n\n";
    std::cout << "inserisci il valore di x : ";
    std::cin >> dati[i].x;
    xpos += dati[i].x > 0;
    xneg += dati[i].x < 0;
    xzero += dati[i].x == 0;
    std::cout << "inserisci il valore di y : ";
    std::cin >> dati[i].y;
    ypos += dati[i].y > 0;
    yneg += dati[i].y < 0;
    yzero += dati[i].y == 0;
  }
  std::cout << "\n\n\tRisultato : \n\n"
            << xpos << ' ' << xneg << ' ' << xzero << ' ' << ypos << ' ' << yneg
            << ' ' << yzero << '\n';
}
