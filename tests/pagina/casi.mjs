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

// The engines a case runs in when it names none: the windowed ones run
// only the cases that need a window's keys or clipboard.
export const motori_di_base = ['chromium', 'firefox', 'webkit'];

// The four pairs of the worked example, typed, and the screen after them.
const quattro_coppie = '2.5\n-1\n0\n3\n-0.0\n4\n7\n0\n';
const dopo_quattro_coppie = quanti + '4\n' + coppia(1) + x + '2.5\n' + y + '-1\n' +
  coppia(2) + x + '0\n' + y + '3\n' + coppia(3) + x + '-0.0\n' + y +
  '4\n' + coppia(4) + x + '7\n' + y + '0\n\n\n' + pausa;

// Checks of the page as it is, run in it: each an expression that gives
// '' when all holds, or what does not.
export const verifiche = {
  // the browser's own expansion taken away before the page ran
  'senza espansione del browser': `typeof DecompressionStream === 'undefined' ? '' :
    'the browser still has DecompressionStream'`,
  // the terminal as wide as its box lets it, 40 to 80 columns of text
  // no smaller than 14 px; the page never scrolls sideways, and the
  // terminal's box only where 40 columns are wider than the window
  adattato: `(() => {
    const t = window.contasegni.terminale;
    const guasti = [];
    const d = document.scrollingElement;
    if (d.scrollWidth > d.clientWidth) {
      guasti.push('the page scrolls sideways: ' + d.scrollWidth + ' > ' + d.clientWidth);
    }
    if (t.cols < 40 || t.cols > 80) guasti.push(t.cols + ' columns');
    if (t.options.fontSize < 14) guasti.push('text of ' + t.options.fontSize + ' px');
    const scatola = document.getElementById('terminale');
    const s = getComputedStyle(scatola);
    const p = getComputedStyle(scatola.parentElement);
    const spazio = scatola.parentElement.clientWidth - parseFloat(p.paddingLeft) -
      parseFloat(p.paddingRight) - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
    const largo = scatola.querySelector('.xterm-screen').getBoundingClientRect().width;
    if (t.cols > 40 && largo > spazio + 0.5) {
      guasti.push(t.cols + ' columns, ' + largo + ' px, in ' + spazio + ' px');
    }
    if (t.cols < 80 && largo * (t.cols + 1) / t.cols <= spazio) {
      guasti.push(t.cols + ' columns where ' + (t.cols + 1) + ' fit');
    }
    return guasti.join('; ');
  })()`,
  // the cursor's row inside what the window shows
  'cursore in vista': `(() => {
    const t = window.contasegni.terminale;
    const r = document.querySelector('#terminale .xterm-screen').getBoundingClientRect();
    const alta = r.height / t.rows;
    const cima = r.top + t.buffer.active.cursorY * alta;
    const v = window.visualViewport;
    return cima >= v.offsetTop - 1 && cima + alta <= v.offsetTop + v.height + 1 ? ''
      : "the cursor's row at " + cima + '..' + (cima + alta) + ' px, the view ' +
        v.offsetTop + '..' + (v.offsetTop + v.height);
  })()`,
  // each of the screen reader's rows where the row it reads is shown
  'righe del lettore': `(() => {
    const lette = [...document.querySelectorAll('.xterm-accessibility-tree > div')];
    const mostrate = [...document.querySelectorAll('.xterm-rows > div')];
    if (lette.length !== mostrate.length || lette.length === 0) {
      return lette.length + ' rows read, ' + mostrate.length + ' shown';
    }
    for (let i = 0; i < lette.length; ++i) {
      const a = lette[i].getBoundingClientRect();
      const b = mostrate[i].getBoundingClientRect();
      if (Math.abs(a.top - b.top) > 1 || Math.abs(a.height - b.height) > 1) {
        return 'row ' + i + ' read at ' + a.top + ' (' + a.height + ' px), shown at ' +
          b.top + ' (' + b.height + ' px)';
      }
    }
    return '';
  })()`,
  // the terminal's names in Italian, a named region inside the main part,
  // and the way out of it said
  nomi: `(() => {
    const guasti = [];
    const area = document.querySelector('.xterm-helper-textarea');
    if (area.getAttribute('aria-label') !== 'Immissione nel terminale del programma') {
      guasti.push('the input is named ' + area.getAttribute('aria-label'));
    }
    const t = document.getElementById('terminale');
    if (t.getAttribute('role') !== 'region' || !t.getAttribute('aria-label') ||
        !t.closest('main')) {
      guasti.push('the terminal is no named region in main');
    }
    if (document.querySelectorAll('main').length !== 1) guasti.push('no one main');
    if (!document.querySelector('main').textContent.includes('Maiusc+Tab')) {
      guasti.push('the page does not say how to leave the terminal');
    }
    return guasti.join('; ');
  })()`,
  // forced colours: the screen reader's copy unseen, the cursor seen
  'colori forzati': `(() => {
    if (!matchMedia('(forced-colors: active)').matches) return 'no forced colours';
    const riga = document.querySelector('.xterm-accessibility-tree > div');
    const colore = getComputedStyle(riga).color;
    const opaco = getComputedStyle(riga.closest('.xterm-accessibility')).opacity;
    if (colore !== 'rgba(0, 0, 0, 0)' && opaco !== '0') {
      return "the screen reader's rows show, in " + colore;
    }
    const cursore = document.querySelector('.xterm-rows .xterm-cursor');
    if (!cursore) return 'no cursor';
    const dietro = getComputedStyle(document.querySelector('.xterm-screen').parentElement).backgroundColor;
    const fondo = getComputedStyle(cursore).backgroundColor;
    return fondo !== 'rgba(0, 0, 0, 0)' && fondo !== dietro ? ''
      : "the cursor's colour " + fondo + ' on ' + dietro;
  })()`,
  // what the page says of itself and how it stands
  aspetto: `(() => {
    const guasti = [];
    const icona = document.querySelector('header img');
    if (!icona || !icona.complete || icona.naturalWidth === 0) guasti.push('no icon shown');
    const pulsanti = [...document.querySelectorAll('button')].map((b) => b.textContent);
    if (pulsanti[0] !== 'Apri un file di dati\u2026' || pulsanti[1] !== 'Ricomincia') {
      guasti.push('the buttons: ' + pulsanti.join(', '));
    }
    const passi = document.querySelectorAll('main ol li');
    const come = [...document.querySelectorAll('h2')].find((h) => h.textContent === 'Come si usa');
    if (!come || passi.length !== 3) guasti.push('no how-to in three steps');
    if (!/positive, negative o uguali a zero/.test(document.querySelector('header').textContent)) {
      guasti.push('the heading does not say what it counts');
    }
    const piede = document.querySelector('footer');
    if (!piede || !/versione [0-9]+[.][0-9]+[.][0-9]+/.test(piede.textContent) ||
        !piede.textContent.includes('licenza MIT')) {
      guasti.push('no version and licence at the foot');
    }
    const r = document.getElementById('terminale').getBoundingClientRect();
    const destra = document.documentElement.clientWidth - r.right;
    if (Math.abs(r.left - destra) > 2) guasti.push('the terminal is not centred: ' + r.left + ' and ' + destra);
    return guasti.join('; ');
  })()`,
};

// The sizes a page meets: a phone, a tablet held upright, a laptop, and a
// laptop's page at 200% and 400% zoom (CSS pixels, and screen pixels to
// one).
const misure = [
  { nome: 'telefono', misura: [390, 844, 1] },
  { nome: 'tablet', misura: [768, 1024, 1] },
  { nome: 'portatile', misura: [1280, 800, 1] },
  { nome: 'zoom al 200%', misura: [640, 400, 2], zoom: true },
  { nome: 'zoom al 400%', misura: [320, 200, 4], zoom: true },
];
const senza_zoom = 'WebKitWebDriver sets a window\'s size, not its zoom';

// A case runs in the three engines, or in those it names (motori, with
// why the others cannot: perche), with the page from disk or served over
// http (http), at the window's size it gives (misura: CSS pixels wide and
// high, and screen pixels to one). Each step does one thing (digita:
// keys, with \n as Enter and \b as Backspace; ctrl: a key with Ctrl;
// indietro: Shift+Tab; inserisci: text put in without keys; incolla: a
// paste; file: a file dropped on the page; scegli_file: a file chosen with
// the page's button; clic: a button; via_dal_terminale: a click on the
// page's heading, which takes the keyboard away from the terminal and
// starts the Tab order there; tocca: a tap on the terminal; misura: a new
// size; colori_forzati: forced colours; componi: an input method's
// composition; tasto_del_metodo: text with a key the method handles; and
// in a window, with the display's keys and mouse: tasti, keys as xdotool
// names them; scrivi: text typed; clic_sullo_schermo: a click;
// seleziona_col_mouse: a text dragged over; metti_negli_appunti: text put
// on the clipboard), then waits for the screen (schermo), its lines as
// wrapped (logico), the status (stato), a text in the screen reader's copy
// of the screen (letto), the element that has the keyboard (fuoco: its
// id, or its class), a text on the clipboard (appunti) or a check of the
// page (verifica); then axe-core finds nothing (axe).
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
      { schermo: menu, letto: 'Menu\' Principale', verifica: 'righe del lettore' },
      { verifica: 'nomi' },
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
    motori: ['chromium', 'firefox-finestra'],
    perche: 'Enter from WebDriver presses no button in Firefox, and WebKitWebDriver sends keys to an element: Firefox is tried in a window, with the X display\'s keys',
    passi: [
      { schermo: menu },
      { digita: 'x\n', schermo: non_consentito },
      { via_dal_terminale: true },
      { digita: '\t', fuoco: 'scegli' },
      { digita: '\t', fuoco: 'ricomincia' },
      { digita: '\n', schermo: menu },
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
  {
    // Shift+Tab leaves the terminal, for the button before it
    nome: 'fuori dal terminale con maiusc+tab',
    passi: [
      { schermo: menu, fuoco: 'xterm-helper-textarea' },
      { indietro: true, fuoco: 'copia' },
    ],
  },
  {
    // a paste, a selection copied and the program going on, the screen
    // copied by its button, and Ctrl+C with nothing selected, as a
    // user's keys and clipboard do them
    nome: 'appunti',
    motori: ['chromium-finestra', 'firefox-finestra'],
    perche: 'the clipboard\'s keys are the browser\'s own: they are tried in a window, with the X display\'s keys',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { metti_negli_appunti: '3', tasti: 'ctrl+v', schermo: quanti + '3' },
      { digita: '\n', schermo: quanti + '3\n' + coppia(1) + x },
      { seleziona_col_mouse: 'variabile strutturale numero 1', tasti: 'ctrl+c',
        appunti: 'variabile strutturale numero 1' },
      { digita: '1\n', schermo: quanti + '3\n' + coppia(1) + x + '1\n' + y, stato: '' },
      { clic_sullo_schermo: '#copia', appunti: 'Inserisci il numero di dati che vuoi inserire',
        stato: 'Il testo dello schermo è stato copiato negli appunti.' },
      { clic_sullo_schermo: '.xterm-screen', fuoco: 'xterm-helper-textarea' },
      { ctrl: 'c', stato: interrotto },
    ],
  },
  {
    // a character with no key of its own, typed as the display types it:
    // it comes once
    nome: 'caratteri dalla tastiera vera',
    motori: ['chromium-finestra', 'firefox-finestra'],
    perche: 'typed by the X display\'s keys, in a window',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { scrivi: '3😀', schermo: quanti + '3😀' },
      { digita: '\b2\n', schermo: quanti + '32\n' + coppia(1) + x },
    ],
  },
  {
    // an input method's composition, and text with a key the method
    // handles, as a phone's keyboard or dictation gives them: once each
    nome: 'metodi di immissione',
    motori: ['chromium'],
    perche: 'only Chromium\'s DevTools protocol makes an input method\'s composition',
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { componi: 'è', schermo: quanti + 'è' },
      { tasto_del_metodo: '😀', schermo: quanti + 'è😀' },
      { inserisci: 'à', schermo: quanti + 'è😀à' },
      { digita: '\b\b\b1\n', schermo: quanti + '1\n' + coppia(1) + x },
    ],
  },
  // at each size, the worked example: the terminal fitted, its lines
  // wrapped as a narrow terminal wraps them
  ...misure.map((m) => ({
    nome: 'misura: ' + m.nome,
    misura: m.misura,
    ...(m.zoom ? { motori: ['chromium', 'firefox'], perche: senza_zoom } : {}),
    passi: [
      { logico: menu, verifica: 'adattato' },
      { digita: 'i\n4\n' + quattro_coppie, logico: dopo_quattro_coppie },
      { digita: 'k', logico: risultato(2, 0, 2, 2, 1, 1), verifica: 'adattato' },
    ],
  })),
  {
    // a turn of a phone mid-line: the terminal fitted again, the program
    // told, the line drawn again and still edited
    nome: 'girato mentre si scrive',
    misura: [1280, 800, 1],
    passi: [
      { schermo: menu },
      { digita: 'i\n', schermo: quanti },
      { digita: '123', schermo: quanti + '123' },
      { misura: [390, 844, 1], verifica: 'adattato', logico: quanti + '123' },
      { verifica: 'righe del lettore' },
      { digita: '\b\b\b2\n', logico: quanti + '2\n' + coppia(1) + x },
      { misura: [1280, 800, 1], verifica: 'adattato' },
      { digita: '5\n', logico: quanti + '2\n' + coppia(1) + x + '5\n' + y },
    ],
  },
  {
    // a phone's keyboard up, over half the window: the line typed stays
    // in view
    nome: 'tastiera sullo schermo',
    misura: [390, 844, 1],
    passi: [
      { logico: menu },
      { digita: 'i\n4\n2.5\n-1\n0\n', logico: quanti + '4\n' + coppia(1) + x + '2.5\n' + y +
        '-1\n' + coppia(2) + x + '0\n' + y },
      { misura: [390, 380, 1], verifica: 'cursore in vista' },
      { digita: '3', verifica: 'cursore in vista' },
    ],
  },
  {
    nome: 'colori forzati',
    motori: ['chromium'],
    perche: 'only Chromium emulates forced colours for a test',
    passi: [
      { colori_forzati: true, schermo: menu, verifica: 'colori forzati' },
    ],
  },
  {
    // axe-core at the menu, at the data entry and at the result
    nome: 'axe',
    motori: ['chromium', 'firefox'],
    perche: 'axe-core is run through puppeteer, which drives Chromium and Firefox',
    passi: [
      { schermo: menu, axe: true },
      { digita: 'i\n4\n2.5\n', schermo: quanti + '4\n' + coppia(1) + x + '2.5\n' + y, axe: true },
      { digita: '-1\n0\n3\n-0.0\n4\n7\n0\n', schermo: dopo_quattro_coppie },
      { digita: 'k', schermo: risultato(2, 0, 2, 2, 1, 1), axe: true },
    ],
  },
  {
    // the page as a school's web space serves it: the same as from disk,
    // nothing else asked of the server, no error
    nome: 'servita da un server web',
    http: true,
    misura: [1280, 800, 1],
    passi: [
      { schermo: menu, verifica: 'aspetto' },
      { digita: 'i\n4\n' + quattro_coppie, schermo: dopo_quattro_coppie },
      { digita: 'k', schermo: risultato(2, 0, 2, 2, 1, 1) },
    ],
  },
  {
    // a browser with no DecompressionStream, as older ones: the page
    // unpacks its load itself, and runs as in any other
    nome: 'senza espansione del browser',
    motori: ['chromium', 'firefox'],
    perche: 'WebKit\'s WebDriver runs no script of its own before the page\'s',
    prima: 'delete window.DecompressionStream;',
    passi: [
      { schermo: menu, verifica: 'senza espansione del browser' },
      { digita: 'i\n4\n' + quattro_coppie, schermo: dopo_quattro_coppie },
      { digita: 'k', schermo: risultato(2, 0, 2, 2, 1, 1) },
    ],
  },
];
