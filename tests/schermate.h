// The program's screens, as it writes them with no clearing.
#pragma once

#include <string>

namespace {

// The screens, as the user sees them with piped output (no clearing).
const std::string invito_scelta =
    "\tdigita la lettera corrispondente ad una delle voci, e premi invio...";
const std::string menu =
    "\n\n\t\t  Programma che conta i numeri pari, dispari\n\n"
    "\t e il numero degli zeri,inseriti in una variabile strutturale.\n"
    "\n\n\n\t\t\tMenu' Principale\n\n\n\n\n"
    "\t- I - inserimento dei dati\n\n"
    "\t- F - fine programma\n\n"
    "\n\n" +
    invito_scelta;
const std::string invito_pausa = "Premere un tasto per continuare . . . ";
const std::string pausa = invito_pausa + "\n";
const std::string non_consentito =
    "\n\n\n\t\tIl valore inserito non e' consentito!!!\n\n\n " + pausa;
const std::string fine = "\n\n\t\tFine del programma\n\n\n\n"
                         "\n\n\n\tScritto da uno studente della classe terza, "
                         "dicembre 2026  \n\n\n\n" +
                         pausa;
const std::string quanti =
    "\n\n\tInserisci il numero di dati che vuoi inserire \n\n"
    "\togni dato e' formato da due valori (x , y) : ";
const std::string invito_quanti =
    "\togni dato e' formato da due valori (x , y) : ";
const std::string x = "inserisci il valore di x : ";
const std::string y = "inserisci il valore di y : ";
const std::string non_intero =
    "\n\tvalore non valido: scrivi un numero intero\n\n";
const std::string troppo_grande =
    "\n\tnumero troppo grande: il massimo e' 2147483647\n\n";
const std::string non_numero =
    "\n\tvalore non valido: scrivi un numero, con il punto per i decimali\n\n";
const std::string coppia1 = "\n\n variabile strutturale numero 1\n\n";
const std::string coppia2 = "\n\n variabile strutturale numero 2\n\n";
const std::string coppia3 = "\n\n variabile strutturale numero 3\n\n";
const std::string coppia4 = "\n\n variabile strutturale numero 4\n\n";

// A screen that ends in a key wait: the text without the line feed that
// the wait's end writes.
inline std::string fino_al_tasto(const std::string &s) {
  return s.substr(0, s.size() - 1);
}

// The end of a run: the pause, then the result screen with its six counts.
std::string risultato(int xp, int xn, int xz, int yp, int yn, int yz) {
  auto riga = [](int n, const char *etichetta) {
    return "\tSono state inserite  - " + std::to_string(n) + etichetta;
  };
  return "\n\n" + pausa + "\n\n\tRisultato : \n\n" +
         riga(xp, " -  X positive\n\n") + riga(xn, " -  X negative\n\n") +
         riga(xz, " -  X uguali a zero\n\n\n") +
         riga(yp, " -  Y positive\n\n") + riga(yn, " -  Y negative\n\n") +
         riga(yz, " -  Y uguali a zero\n\n\n\n") +
         "\tpremi invio per tornare al menu' principale....";
}

// The worked example: four pairs typed one value a line, and what they
// show, from the menu to the end.
const std::string valori_esempio[] = {"2.5",  "-1", "0", "3",
                                      "-0.0", "4",  "7", "0"};
const std::string esempio = "i\n4\n2.5\n-1\n0\n3\n-0.0\n4\n7\n0\nF\n";
const std::string schermate_esempio =
    menu + quanti + coppia1 + x + y + coppia2 + x + y + coppia3 + x + y +
    coppia4 + x + y + risultato(2, 0, 2, 2, 1, 1) + menu + fine;

} // namespace
