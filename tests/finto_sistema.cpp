// A system layer that serves the reads from a string and keeps the writes.

#include "finto_sistema.h"

#include "sistema.h"

#include <algorithm>
#include <cstring>

std::string fintoingresso;
std::size_t fintopezzo = 1 << 20;
std::string fintauscita;
int fintoerrore = 0;
int fintoerrorelettura = 0;
std::size_t fintescritture = 0;
std::vector<std::size_t> scrittoprimadileggere;

void prepara_sistema() {}

bool aiuto_della_piattaforma(const char *) { return false; }

int leggi_ingresso(char *blocco, std::size_t massimo, std::size_t &letti) {
  scrittoprimadileggere.push_back(fintauscita.size());
  if (fintoerrorelettura != 0) {
    return fintoerrorelettura;
  }
  letti = std::min({massimo, fintopezzo, fintoingresso.size()});
  std::memcpy(blocco, fintoingresso.data(), letti);
  fintoingresso.erase(0, letti);
  return 0;
}

int scrivi_uscita(const char *blocco, std::size_t lunghezza) {
  ++fintescritture;
  if (fintoerrore != 0) {
    return fintoerrore;
  }
  fintauscita.append(blocco, lunghezza);
  return 0;
}

bool ingresso_terminale() { return false; }
bool uscita_terminale() { return false; }
int aspetta_tasto() { return 0; }
int pulisci_finestra() { return 0; }
