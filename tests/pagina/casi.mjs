// The page's cases, the same in every browser engine: what is typed,
// pasted or given as a file, and the screen the terminal then shows, as
// literal text (a tab stands for the spaces to the next eighth column).

// The program's screens, as they follow a clear of the window.
const menu =
  '\n\n\t\t  Programma che conta i numeri pari, dispari\n\n' +
  '\t e il numero degli zeri,inseriti in una variabile strutturale.\n' +
  '\n\n\n\t\t\tMenu\' Principale\n\n\n\n\n' +
  '\t- I - inserimento dei dati\n\n' +
  '\t- F - fine programma\n\n\n\n' +
  '\tdigita la lettera corrispondente ad una delle voci, e premi invio...';
const pausa = 'Premere un tasto per continuare . . . ';
const non_consentito =
  '\n\n\n\t\tIl valore inserito non e\' consentito!!!\n\n\n ' + pausa;
const fine =
  '\n\n\t\tFine del programma\n\n\n\n\n\n\n' +
  '\tScritto da uno studente della classe terza, dicembre 2026  \n\n\n\n' +
  pausa;
const quanti =
  '\n\n\tInserisci il numero di dati che vuoi inserire \n\n' +
  '\togni dato e\' formato da due valori (x , y) : ';
const x = 'inserisci il valore di x : ';
const y = 'inserisci il valore di y : ';
const coppia = (n) => '\n\n variabile strutturale numero ' + n + '\n\n';

// The result screen, after the pause that comes before it.
function risultato(xp, xn, xz, yp, yn, yz) {
  const riga = (n, etichetta) =>
    '\tSono state inserite  - ' + n + ' -  ' + etichetta;
  return '\n\n\tRisultato : \n\n' +
    riga(xp, 'X positive\n\n') + riga(xn, 'X negative\n\n') +
    riga(xz, 'X uguali a zero\n\n\n') + riga(yp, 'Y positive\n\n') +
    riga(yn, 'Y negative\n\n') + riga(yz, 'Y uguali a zero\n\n\n\n') +
    '\tpremi invio per tornare al menu\' principale....';
}

// What the page's status line says once the program has ended.
const finito = 'Il programma è terminato. Premi un tasto o «Ricomincia» per ricominciare.';
const interrotto = 'Il programma è terminato (stato 130). Premi un tasto o «Ricomincia» per ricominciare.';

// The data of a file given to the page, and the same run typed.
const dati_file = 'i\n2\n1.5 -2\n0 3\nf\n';

// A case runs in every engine, or in those it names (motori).
// Each step does one thing (digita: keys, with \n as Enter and \b as
// Backspace; ctrl: a key with Ctrl; inserisci: text put in without keys;
// incolla: a paste; file: a file dropped on the page; scegli_file: a file
// chosen with the page's button; clic: a button; via_dal_terminale: a
// click on the page's heading, which takes the keyboard away from the
// terminal and starts the Tab order there; tocca: a tap on the terminal), then
// waits for the screen (schermo), the status (stato), a text in the
// screen reader's copy of the screen (letto) or the element that has the
// keyboard (fuoco: its id, or its class).
export const casi = [
  {
    nome: 'esempio',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { digita: '4\n', schermo: quanti + '4\n' + coppia(1) + x },
      { digita: '2.5\n-1\n0\n3\n-0.0\n4\n7\n0\n',
        schermo: quanti + '4\n' + coppia(1) + x + '2.5\n' + y + '-1\n' +
          coppia(2) + x + '0\n' + y + '3\n' + coppia(3) + x + '-0.0\n' + y +
          '4\n' + coppia(4) + x + '7\n' + y + '0\n\n\n' + pausa },
      { digita: 'k', schermo: risultato(2, 0, 2, 2, 1, 1) },
      { digita: '\n', schermo: menu },
      { digita: 'F\n', schermo: fine },
      { digita: 'k', stato: finito },
    ],
  },
  {
    nome: 'scelta non valida',
    passi: [
      { schermo: menu },
      { digita: 'x\n', schermo: non_consentito },
      { digita: 'k', schermo: menu },
    ],
  },
  {
    nome: 'sessione incollata',
    passi: [
      { schermo: menu },
      // an x pasted after the pairs answers no pause: it waits for the
      // next read, after whose prompt it shows
      { incolla: 'i\n3\n1 2\n3 4\n-5 6\nx',
        schermo: quanti + '3\n' + coppia(1) + x + '1 2\n' + y + coppia(2) +
          x + '3 4\n' + y + coppia(3) + x + '-5 6\n' + y + '\n\n' + pausa },
      { digita: 'k', schermo: risultato(2, 1, 0, 3, 0, 0) },
      { digita: '\n', schermo: menu + 'x' },
      { digita: '\n', schermo: non_consentito },
    ],
  },
  {
    nome: 'ctrl-d al numero',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { ctrl: 'd', schermo: quanti + '\n\n' + pausa },
      { digita: 'k', schermo: risultato(0, 0, 0, 0, 0, 0) },
      { digita: '\n', schermo: menu },
    ],
  },
  {
    nome: 'emoji',
    passi: [
      { schermo: menu },
      // put in as an emoji picker or an on-screen keyboard puts it, it is
      // one character: one invalid choice
      { inserisci: '😀' },
      { digita: '\n', schermo: non_consentito },
      { digita: 'k', schermo: menu },
      // one Backspace takes it away whole
      { digita: 'i\n', schermo: quanti },
      { digita: '1' },
      { inserisci: '😀', schermo: quanti + '1😀' },
      { digita: '\b\n', schermo: quanti + '1\n' + coppia(1) + x },
    ],
  },
  {
    // typed at the keyboard, as the drivers that can type it type it (as
    // its two UTF-16 halves, in Firefox): still one character
    nome: 'emoji dalla tastiera',
    motori: ['chromium', 'firefox'],
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { digita: '2😀', schermo: quanti + '2😀' },
      { digita: '\b\n', schermo: quanti + '2\n' + coppia(1) + x },
    ],
  },
  {
    nome: 'file di dati',
    passi: [
      { schermo: menu },
      { file: { nome: 'dati.txt', testo: dati_file },
        schermo: quanti + '2\n' + coppia(1) + x + '1.5 -2\n' + y +
          coppia(2) + x + '0 3\n' + y + '\n\n' + pausa },
      { digita: 'k', schermo: risultato(1, 0, 1, 1, 1, 0) },
      { digita: '\n', schermo: fine },
      { digita: 'k', stato: finito },
    ],
  },
  {
    // C1 controls (U+009B is CSI): shown as the echo shows a control,
    // never acted on, so that what follows shows as it is
    nome: 'controlli C1 in un file',
    passi: [
      { schermo: menu },
      { file: { nome: 'c1.txt', testo: 'i\n1\n3 -4 \u009b8m \u009d0;titolo\u0007\n' },
        schermo: quanti + '1\n' + coppia(1) + x + '3 -4 ^[[8m ^[]0;titolo^G\n' + y +
          '\n\n' + pausa },
      { digita: 'k', schermo: risultato(1, 0, 0, 0, 1, 0) },
    ],
  },
  {
    nome: 'controlli C1 incollati',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { incolla: '1\u009b2J', schermo: quanti + '1^[[2J' },
      { digita: '\b\b\b', schermo: quanti + '1' },
      { digita: '\n', schermo: quanti + '1\n' + coppia(1) + x },
    ],
  },
  {
    nome: 'file dal pulsante',
    passi: [
      { schermo: menu },
      { scegli_file: { nome: 'coppie.txt', testo: 'i\n1\n-4 0\n' },
        schermo: quanti + '1\n' + coppia(1) + x + '-4 0\n' + y + '\n\n' + pausa,
        stato: 'Il programma legge i dati dal file coppie.txt.' },
      { digita: 'k', schermo: risultato(0, 1, 0, 0, 0, 1) },
    ],
  },
  {
    nome: 'lettore di schermo e tocco',
    passi: [
      // the screen reader's copy of the screen holds what it shows
      { schermo: menu, letto: 'Menu\' Principale' },
      { digita: 'x\n', schermo: non_consentito, letto: 'Il valore inserito non e\' consentito!!!' },
      // a tap on the terminal gives it the keyboard, as on a tablet
      { via_dal_terminale: true },
      { tocca: true, digita: 'k', schermo: menu },
    ],
  },
  {
    // from the page's start (as from the address bar), Tab reaches the
    // page's buttons in order, the file's first, and Enter presses one
    // (the drivers that send keys to the page as a whole)
    nome: 'pulsanti dalla tastiera',
    motori: ['chromium', 'firefox'],
    passi: [
      { schermo: menu },
      { digita: 'x\n', schermo: non_consentito },
      { via_dal_terminale: true },
      { digita: '\t', fuoco: 'scegli' },
      { digita: '\t\n', schermo: menu },
    ],
  },
  {
    nome: 'fine e nuovo avvio',
    passi: [
      { schermo: menu },
      { digita: 'f\n', schermo: fine },
      { digita: 'k', stato: finito },
      { digita: 'k', schermo: menu, stato: '' },
      { ctrl: 'c', stato: interrotto },
      { clic: '#ricomincia', schermo: menu, stato: '' },
      { digita: 'x\n', schermo: non_consentito },
    ],
  },
];
