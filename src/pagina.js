// The page around the program: its terminal, the keys typed into it, a
// file of data given to it, and the end of a run and a new start. The
// terminal only carries bytes: the program edits its lines itself.
'use strict';

(function () {
  const codifica = new TextEncoder();
  const terminale = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true, // a new line starts at the first column
    screenReaderMode: true,
    fontFamily: 'monospace',
    fontSize: 16,
    scrollback: 1000,
    allowProposedApi: true, // the choice of Unicode's widths
  });
  terminale.loadAddon(new Unicode11Addon.Unicode11Addon());
  terminale.unicode.activeVersion = '11';
  const stato = document.getElementById('stato');
  const ricomincia = document.getElementById('ricomincia');
  const scelta_file = document.getElementById('file');
  let corrente = null; // the run going on, or the one that ended last

  // Say something in the page's status line, which screen readers read.
  function di(testo) {
    stato.textContent = testo;
  }

  // Wake a run waiting for keys.
  function sveglia(run) {
    if (run.sveglia) {
      const s = run.sveglia;
      run.sveglia = null;
      s(1);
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
          return Promise.resolve(1);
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
              risolvi(0);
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
         '. Premi un tasto o «Avvia di nuovo» per ricominciare.');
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
  // key event each: the first waits for the second.
  let meta = '';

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
    sveglia(run);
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

  ricomincia.addEventListener('click', () => avvia(null));
  document.getElementById('scegli').addEventListener('click', () => scelta_file.click());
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

  terminale.open(document.getElementById('terminale'));
  // In its screen-reader mode the terminal takes only the keys pressed on
  // a keyboard, and leaves text put into it otherwise (an emoji picked,
  // an on-screen keyboard's word) for the screen reader to read: the page
  // hands that text on too.
  const area = document.querySelector('.xterm-helper-textarea');
  let tasto_giu = false; // a key is down, whose text the terminal sends
  area.addEventListener('keydown', (evento) => {
    tasto_giu = evento.key !== 'Unidentified' && evento.keyCode !== 229;
  }, true);
  area.addEventListener('keyup', () => {
    tasto_giu = false;
  }, true);
  area.addEventListener('input', (evento) => {
    if (evento.inputType === 'insertText' && evento.data && !evento.isComposing &&
        !tasto_giu) {
      terminale.input(evento.data, true);
    }
  });
  // what the tests of the page read the screen from
  window.contasegni = { terminale };
  avvia(null);
})();
