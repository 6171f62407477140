// The page around the program: its terminal, the text typed, pasted or
// composed into it, a file of data given to it, the clipboard, the
// terminal's width, and the end of a run and a new start. The terminal
// only carries bytes: the program edits its lines itself.

// The terminal's width: as many columns as its box holds, at most those
// of a console and no fewer than a narrow terminal's, its text at the
// larger size while that fits them.
const colonne_massime = 80;
const colonne_minime = 40;
const caratteri_grandi = 16;
const caratteri_piccoli = 14; // no smaller, for reading on a phone
const righe = 25;
// The key code of a key an input method is handling.
const tasto_di_un_metodo = 229;

// How a wait for keys ended, as the program reads it.
const scaduta = 0;
const tasti_arrivati = 1;
const finestra_cambiata = 2;

// The terminal's own words, in the page's language.
Terminal.strings.promptLabel = 'Immissione nel terminale del programma';
Terminal.strings.tooMuchOutput =
  'Troppo testo da leggere tutto: scorri le righe del terminale per leggerle';

// After the first paint: the heading, the how-to and the buttons show
// before the terminal is built and the program starts. A window that
// draws no frames (hidden, or with no display) starts a moment later.
const attesa_del_disegno_ms = 100;
await new Promise((fatto) => {
  requestAnimationFrame(() => setTimeout(fatto, 0));
  setTimeout(fatto, attesa_del_disegno_ms);
});

const codifica = new TextEncoder();
const terminale = new Terminal({
  cols: colonne_massime,
  rows: righe,
  convertEol: true, // a new line starts at the first column
  screenReaderMode: true,
  fontFamily: 'monospace',
  fontSize: caratteri_grandi,
  scrollback: 1000,
  allowProposedApi: true, // the choice of Unicode's widths
});
terminale.loadAddon(new Unicode11Addon());
terminale.unicode.activeVersion = '11';
const scatola = document.getElementById('terminale');
const stato = document.getElementById('stato');
const scelta_file = document.getElementById('file');
let corrente = null; // the run going on, or the one that ended last

// Say something in the page's status line, which screen readers read.
function di(testo) {
  stato.textContent = testo;
}

// Wake a run waiting for keys, saying why.
function sveglia(run, perche) {
  if (run.sveglia) {
    const s = run.sveglia;
    run.sveglia = null;
    s(perche);
  }
}

// Start the program, with a file of data as its operand or none.
function avvia(file) {
  const run = {
    arguments: file ? ['--', file.nome] : [],
    datiFile: file ? { nome: file.nome, byte: file.byte, letti: 0 } : null,
    tasti: new Uint8Array(0),
    sveglia: null,
    finita: false,
    scriviSchermo(byte) {
      if (corrente === run) {
        terminale.write(byte);
      }
    },
    attendiTasti(ms) {
      if (run.tasti.length > 0) {
        return Promise.resolve(tasti_arrivati);
      }
      return new Promise((risolvi) => {
        let scadenza = null;
        run.sveglia = (esito) => {
          clearTimeout(scadenza);
          risolvi(esito);
        };
        if (ms >= 0) {
          scadenza = setTimeout(() => {
            run.sveglia = null;
            risolvi(scaduta);
          }, ms);
        }
      });
    },
    colonne() {
      return terminale.cols;
    },
    onExit(codice) {
      finita(run, codice);
    },
    print() {},
    printErr() {},
    // an instance of the program's WebAssembly, compiled once as the
    // page was unpacked
    instantiateWasm(importazioni, pronta) {
      window.programma_compilato
        .then((modulo) => WebAssembly.instantiate(modulo, importazioni)
          .then((istanza) => pronta(istanza, modulo)))
        .catch(errore_della_pagina);
      return {};
    },
  };
  if (corrente && !corrente.finita) {
    corrente.finita = true; // a run replaced: its waits never end
  }
  corrente = run;
  terminale.reset();
  di(file ? 'Il programma legge i dati dal file ' + file.nome + '.' : '');
  terminale.focus();
  creaContasegni(run).catch(errore_della_pagina);
}

// The end of a run: the page says so, and a key starts the next.
function finita(run, codice) {
  if (run.finita) {
    return;
  }
  run.finita = true;
  if (corrente === run) {
    di('Il programma è terminato' +
       (codice !== 0 ? ' (stato ' + codice + ')' : '') +
       '. Premi un tasto o «Ricomincia» per ricominciare.');
  }
}

// An error of the page's own, shown where the user sees it.
function errore_della_pagina(errore) {
  if (errore && errore.name === 'ExitStatus') {
    return;
  }
  di('Errore della pagina: ' + errore);
}

window.addEventListener('error', (evento) => errore_della_pagina(evento.message));
window.addEventListener('unhandledrejection', (evento) => errore_della_pagina(evento.reason));

// A character beyond the first 65536 may come as its two halves, one
// event each: the first waits for the second.
let meta = '';

// Everything typed, pasted or composed reaches the program here, once.
terminale.onData((dati) => {
  const run = corrente;
  if (run.finita) {
    meta = '';
    avvia(null);
    return;
  }
  let testo = meta + dati;
  meta = '';
  const ultimo = testo.charCodeAt(testo.length - 1);
  if (ultimo >= 0xd800 && ultimo <= 0xdbff) {
    meta = testo.slice(-1);
    testo = testo.slice(0, -1);
  }
  const nuovi = codifica.encode(testo);
  const tutti = new Uint8Array(run.tasti.length + nuovi.length);
  tutti.set(run.tasti);
  tutti.set(nuovi, run.tasti.length);
  run.tasti = tutti;
  sveglia(run, tasti_arrivati);
});

// A file of data, read whole, starts the program anew on it.
function leggi_file(file) {
  if (!file) {
    return;
  }
  file.arrayBuffer().then(
    (contenuto) => avvia({ nome: file.name, byte: new Uint8Array(contenuto) }),
    () => di('Il file ' + file.name + ' non si può leggere.'));
}

// The screen as text: each row as shown, a row the terminal wrapped joined
// to the one before, the blank rows at the end left out.
function testo_dello_schermo() {
  const b = terminale.buffer.active;
  const linee = [];
  for (let i = 0; i < b.length; ++i) {
    const riga = b.getLine(i);
    const testo = riga.translateToString(true);
    if (riga.isWrapped && linee.length > 0) {
      linee[linee.length - 1] += testo;
    } else {
      linee.push(testo);
    }
  }
  while (linee.length > 0 && linee[linee.length - 1].trim() === '') {
    linee.pop();
  }
  return linee.map((l) => l.trimEnd()).join('\n') + '\n';
}

// Put text on the clipboard: by the clipboard's own call where the page
// may make it, else by the browser's copy command on a field of its own.
async function copia(testo) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    try {
      await navigator.clipboard.writeText(testo);
      return true;
    } catch {
      // refused (a page from disk, a browser that asks first): the command
    }
  }
  const campo = document.createElement('textarea');
  campo.value = testo;
  campo.setAttribute('readonly', '');
  campo.style.position = 'fixed';
  campo.style.opacity = '0';
  document.body.appendChild(campo);
  campo.select();
  let fatto = false;
  try {
    fatto = document.execCommand('copy');
  } catch {
    fatto = false;
  }
  campo.remove();
  return fatto;
}

// The keys the page leaves to the browser, as on every system: Ctrl+V
// (Cmd+V) pastes; Ctrl+C (Cmd+C) copies the text selected, and with none
// selected goes to the program, which it ends; Shift+Tab leaves the
// terminal. Text typed is taken from the field it goes into (below), not
// from the key: one way in for every route.
function tasto_per_il_browser(evento) {
  const comando = (evento.ctrlKey || evento.metaKey) && !evento.altKey && !evento.shiftKey;
  const lettera = evento.key.length === 1 ? evento.key.toLowerCase() : '';
  if (comando && lettera === 'v') {
    return true;
  }
  if (comando && lettera === 'c' && terminale.hasSelection()) {
    return true;
  }
  if (evento.key === 'Tab' && evento.shiftKey && !evento.ctrlKey && !evento.altKey &&
      !evento.metaKey) {
    return true;
  }
  // a key an input method or the system takes, whose text (if any) comes
  // into the field as a whole
  if (evento.keyCode === tasto_di_un_metodo || evento.key === 'Process' ||
      evento.key === 'Unidentified' || evento.key === '\0') {
    return true;
  }
  // a character, with no modifier that makes it a command: typed into
  // the field, whence it comes as text
  return !evento.ctrlKey && !evento.altKey && !evento.metaKey &&
    [...evento.key].length === 1 && evento.key >= ' ';
}

terminale.attachCustomKeyEventHandler((evento) => !tasto_per_il_browser(evento));

document.getElementById('ricomincia').addEventListener('click', () => avvia(null));
document.getElementById('scegli').addEventListener('click', () => scelta_file.click());
document.getElementById('copia').addEventListener('click', async () => {
  di(await copia(testo_dello_schermo())
    ? 'Il testo dello schermo è stato copiato negli appunti.'
    : 'Il browser non ha permesso di copiare negli appunti.');
});
scelta_file.addEventListener('change', () => {
  leggi_file(scelta_file.files[0]);
  scelta_file.value = '';
});
document.addEventListener('dragover', (evento) => {
  evento.preventDefault();
  document.body.classList.add('trascina');
});
document.addEventListener('dragleave', () => document.body.classList.remove('trascina'));
document.addEventListener('drop', (evento) => {
  evento.preventDefault();
  document.body.classList.remove('trascina');
  leggi_file(evento.dataTransfer.files[0]);
});

terminale.open(scatola);

// The text put into the terminal's field, whatever put it there (a key, an
// emoji picker, dictation, a phone's keyboard), goes to the program; an
// input method's composition goes at its end, through the terminal.
const area = document.querySelector('.xterm-helper-textarea');
area.addEventListener('input', (evento) => {
  if (evento.isComposing || evento.inputType === 'insertCompositionText') {
    return;
  }
  if (evento.inputType === 'insertText' && evento.data) {
    terminale.input(evento.data, true);
  }
  area.value = '';
});

// The width of one column at a text size, as the terminal measures it.
function colonna_a(dimensione) {
  terminale.options.fontSize = dimensione;
  const schermo = scatola.querySelector('.xterm-screen');
  return schermo.getBoundingClientRect().width / terminale.cols;
}

let dimensione_prima = 0; // the text's size at the last fit

// Fit the terminal to its box's width, and tell the program of a new one.
function adatta() {
  const stile = getComputedStyle(scatola);
  const intorno = getComputedStyle(scatola.parentElement);
  const spazio = scatola.parentElement.clientWidth -
    parseFloat(intorno.paddingLeft) - parseFloat(intorno.paddingRight) -
    parseFloat(stile.paddingLeft) - parseFloat(stile.paddingRight);
  let dimensione = caratteri_grandi;
  let quante = Math.floor(spazio / colonna_a(dimensione));
  if (quante < colonne_massime) {
    dimensione = caratteri_piccoli;
    quante = Math.floor(spazio / colonna_a(dimensione));
  }
  quante = Math.max(colonne_minime, Math.min(colonne_massime, quante));
  terminale.options.fontSize = dimensione;
  const cambiata = quante !== terminale.cols || dimensione !== dimensione_prima;
  dimensione_prima = dimensione;
  if (quante !== terminale.cols) {
    terminale.resize(quante, righe);
    if (corrente && !corrente.finita) {
      sveglia(corrente, finestra_cambiata);
    }
  }
  if (cambiata) {
    // the screen reader's rows take the rows' new height and place only
    // when made again
    terminale.options.screenReaderMode = false;
    terminale.options.screenReaderMode = true;
  }
}

// The prompt and the line being typed in view, above an on-screen
// keyboard that hides the bottom of the window.
function cursore_in_vista() {
  const vista = window.visualViewport;
  if (!vista || document.activeElement !== area) {
    return;
  }
  const r = scatola.querySelector('.xterm-screen').getBoundingClientRect();
  const alta = r.height / terminale.rows;
  const sotto = r.top + (terminale.buffer.active.cursorY + 1) * alta;
  const fondo = vista.offsetTop + vista.height;
  if (sotto > fondo) {
    window.scrollBy(0, sotto - fondo + alta);
  } else if (sotto - alta < vista.offsetTop) {
    window.scrollBy(0, sotto - alta - vista.offsetTop);
  }
}

let adattamento = null;
// A resize or a rotation: fit again once it settles.
function ridimensionata() {
  cancelAnimationFrame(adattamento);
  adattamento = requestAnimationFrame(() => {
    adatta();
    cursore_in_vista();
  });
}
window.addEventListener('resize', ridimensionata);
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', ridimensionata);
}
terminale.onCursorMove(cursore_in_vista);

adatta();
// what the tests of the page read the screen from
window.contasegni = { terminale, testo_dello_schermo };
avvia(null);
