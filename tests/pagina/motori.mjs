// The browser engines the page's cases run in, each behind the same few
// calls: Chromium and Firefox through puppeteer-core (Firefox over
// WebDriver BiDi), WebKitGTK through its WebKitWebDriver; and Chromium and
// Firefox in a window of the X display that xvfb-run gives, where keys
// come from the X server itself (xdotool) and the clipboard is the
// display's (xsel), as a user's do.

import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The page's helpers, run in it: the screen as text, rows right-trimmed
// and cut after the cursor's; the cursor; the status line; the element
// that has the keyboard (its id, or its class); the lines, each joined
// again where the terminal wrapped it (nothing yet while the page has
// not built its terminal).
const leggi_pagina = `(() => {
  if (!window.contasegni) {
    return JSON.stringify({ righe: [], colonna: -1, stato: '', letto: '', fuoco: '',
      logico: '', risorse: [] });
  }
  const b = window.contasegni.terminale.buffer.active;
  const righe = [];
  for (let i = 0; i <= b.cursorY; ++i) {
    righe.push(b.getLine(b.viewportY + i).translateToString(true).trimEnd());
  }
  const lettore = document.querySelector('.xterm-accessibility-tree');
  return JSON.stringify({ righe, colonna: b.cursorX,
    stato: document.getElementById('stato').textContent,
    letto: lettore ? lettore.textContent : '',
    fuoco: document.activeElement ? document.activeElement.id ||
      document.activeElement.className : '',
    logico: window.contasegni.testo_dello_schermo(),
    risorse: performance.getEntriesByType('resource').map((r) => r.name) });
})()`;

// A file dropped on the page, as a user drops one from the desktop.
const lascia_file = (nome, testo) => `(() => {
  const dati = new DataTransfer();
  dati.items.add(new File([${JSON.stringify(testo)}], ${JSON.stringify(nome)}));
  document.body.dispatchEvent(new DragEvent('drop',
    { dataTransfer: dati, bubbles: true, cancelable: true }));
})()`;

// A paste into the terminal, as the browser hands it one: the text on
// the event's clipboard (which not every engine lets a page make).
const incolla_testo = (testo) => `(() => {
  const evento = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(evento, 'clipboardData',
    { value: { getData: () => ${JSON.stringify(testo)} } });
  document.querySelector('.xterm-helper-textarea').dispatchEvent(evento);
})()`;

// Text put into the terminal's input field with no key pressed, by the
// browser's own editing command, as an emoji picker or an on-screen
// keyboard puts it.
const inserisci_testo = (testo) => `(() => {
  document.querySelector('.xterm-helper-textarea').focus();
  document.execCommand('insertText', false, ${JSON.stringify(testo)});
})()`;

const clic_su = (selettore) =>
  `document.querySelector(${JSON.stringify(selettore)}).click()`;

// The size of the window the windowed engines open, at the display's top
// left.
const lato_finestra = [1200, 900];

// Chromium's flags for a closed network: no connection of its own.
const flag_chromium = ['--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// An engine driven by puppeteer-core: every request and page error noted.
async function con_puppeteer(nome, percorso, in_finestra) {
  const puppeteer = (await import('puppeteer-core')).default;
  const profilo = mkdtempSync(join(tmpdir(), 'contasegni-' + nome + '-'));
  const finestra = ['--window-position=0,0', '--window-size=' + lato_finestra.join(',')];
  const browser = await puppeteer.launch(nome === 'firefox'
    ? { browser: 'firefox', executablePath: percorso, headless: !in_finestra,
        userDataDir: profilo, protocol: 'webDriverBiDi', defaultViewport: null,
        args: in_finestra ? ['--width=' + lato_finestra[0], '--height=' + lato_finestra[1]] : [] }
    : { executablePath: percorso, headless: !in_finestra, userDataDir: profilo,
        defaultViewport: in_finestra ? null : undefined,
        args: in_finestra ? [...flag_chromium, ...finestra] : flag_chromium });
  const page = (await browser.pages())[0] ?? await browser.newPage();
  const richieste = [];
  const errori = [];
  page.on('request', (r) => richieste.push(r.url()));
  page.on('pageerror', (e) => errori.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errori.push('console: ' + m.text());
  });
  // Chromium's DevTools protocol, for what only it can do
  const cdp = nome === 'chromium' ? await page.createCDPSession() : null;
  return {
    richieste, errori, cdp,
    pid: browser.process()?.pid,
    apri: (url) => page.goto(url),
    // a script run in every page before the page's own
    prima: (codice) => page.evaluateOnNewDocument(codice),
    // the page's width and height in CSS pixels, each drawn by zoom
    // pixels of the screen
    misura: (larghezza, altezza, zoom) => page.setViewport({ width: larghezza,
      height: altezza, deviceScaleFactor: zoom }),
    valuta: (codice) => page.evaluate(codice),
    async digita(testo) {
      for (const c of testo) {
        if (c === '\n') await page.keyboard.press('Enter');
        else if (c === '\b') await page.keyboard.press('Backspace');
        else if (c === '\t') await page.keyboard.press('Tab');
        else await page.keyboard.type(c);
      }
    },
    async scegli_file(selettore, percorso) {
      await (await page.$(selettore)).uploadFile(percorso);
    },
    clic_vero: (selettore) => page.click(selettore),
    // a tap at the element's middle, scrolled into view first
    tocca: async (selettore) => (await page.$(selettore)).tap(),
    async indietro() {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
    },
    async ctrl(lettera) {
      await page.keyboard.down('Control');
      await page.keyboard.press(lettera);
      await page.keyboard.up('Control');
    },
    async chiudi() {
      await browser.close();
      rmSync(profilo, { recursive: true, force: true });
    },
  };
}

// A free port on the loopback, for the WebDriver server.
function porta_libera() {
  return new Promise((risolvi, rifiuta) => {
    const s = createServer();
    s.on('error', rifiuta);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => risolvi(port));
    });
  });
}

// The WebDriver keys for Enter, Backspace and Ctrl, and the one that lets
// the modifiers go.
const tasti_webdriver = { '\n': '\uE007', '\b': '\uE003' };
const controllo = '\uE009';
const maiuscole = '\uE008';

// WebKitGTK through WebKitWebDriver and its MiniBrowser, under the X
// server that xvfb-run gives; the page's own list of what it loaded
// stands for the requests, and its status line for its errors.
async function con_webkit(percorso) {
  const porta = await porta_libera();
  const server = spawn(percorso, ['--port=' + porta], { stdio: 'ignore' });
  const base = 'http://127.0.0.1:' + porta;
  const chiedi = async (metodo, via, corpo) => {
    const r = await fetch(base + via, { method: metodo,
      signal: AbortSignal.timeout(60000),
      headers: { 'Content-Type': 'application/json' },
      body: corpo === undefined ? undefined : JSON.stringify(corpo) });
    const risposta = await r.json();
    if (!r.ok) throw new Error(via + ': ' + JSON.stringify(risposta.value));
    return risposta.value;
  };
  const limite = Date.now() + 30000;
  let sessione = null;
  for (;;) {
    try {
      sessione = await chiedi('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: minibrowser(),
          args: ['--automation'] } } } });
      break;
    } catch (e) {
      if (Date.now() > limite) { server.kill(); throw e; }
      await new Promise((r) => setTimeout(r, 200));
    }
  }
  const via = '/session/' + sessione.sessionId;
  // The element a selector finds, as WebDriver refers to it, and its id.
  const riferimento = (selettore) => chiedi('POST', via + '/element',
    { using: 'css selector', value: selettore });
  const elemento = async (selettore) => via + '/element/' +
    Object.values(await riferimento(selettore))[0];
  const scrivi_in = async (selettore, testo) =>
    chiedi('POST', (await elemento(selettore)) + '/value', { text: testo });
  const scrivi = (testo) => scrivi_in('.xterm-helper-textarea', testo);
  return {
    richieste: [], errori: [],
    apri: (url) => chiedi('POST', via + '/url', { url }),
    // the window's size (WebKitGTK's MiniBrowser has no bars)
    misura: (larghezza, altezza) => chiedi('POST', via + '/window/rect',
      { width: larghezza, height: altezza }),
    valuta: (codice) => chiedi('POST', via + '/execute/sync',
      { script: 'return ' + codice, args: [] }),
    digita: (testo) => scrivi([...testo].map((c) => tasti_webdriver[c] || c).join('')),
    ctrl: (lettera) => scrivi(controllo + lettera + '\uE000'),
    indietro: () => scrivi(maiuscole + '\uE004\uE000'),
    clic_vero: async (selettore) =>
      chiedi('POST', (await elemento(selettore)) + '/click', {}),
    scegli_file: scrivi_in,
    async tocca(selettore) {
      const e = await riferimento(selettore);
      await chiedi('POST', via + '/actions', { actions: [{ type: 'pointer', id: 'dito',
        parameters: { pointerType: 'touch' }, actions: [
          { type: 'pointerMove', origin: e, x: 0, y: 0 },
          { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] });
    },
    async chiudi() {
      await chiedi('DELETE', via).catch(() => {});
      server.kill();
    },
  };
}

// Debian's MiniBrowser, which WebKitWebDriver drives.
function minibrowser() {
  for (const d of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu',
    '/usr/lib/i386-linux-gnu', '/usr/lib/arm-linux-gnueabihf']) {
    const p = d + '/webkit2gtk-4.1/MiniBrowser';
    if (existsSync(p)) return p;
  }
  return null;
}

// Where each engine is, and what it needs besides.
export const motori = {
  chromium: { programma: '/usr/bin/chromium', pacchetto: 'chromium' },
  firefox: { programma: '/usr/bin/firefox-esr', pacchetto: 'firefox-esr' },
  webkit: { programma: '/usr/bin/WebKitWebDriver', pacchetto: 'webkit2gtk-driver' },
};

// Whether a program is there and may be run.
function eseguibile(percorso) {
  try {
    accessSync(percorso, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// Why an engine cannot run here, or null when it can.
export function manca(nome) {
  const [base, finestra] = nome.split('-');
  const m = motori[base];
  if (!m || (finestra && (finestra !== 'finestra' || base === 'webkit'))) {
    return 'no engine ' + nome;
  }
  if (finestra && manca_la_finestra()) return manca_la_finestra();
  if (!eseguibile(m.programma)) {
    return m.programma + ' not found (Debian package ' + m.pacchetto + ')';
  }
  if (base === 'webkit' && !minibrowser()) {
    return 'WebKitGTK\'s MiniBrowser not found';
  }
  if (base === 'webkit' && !process.env.DISPLAY) {
    return 'no X display: WebKitGTK runs under xvfb-run (Debian package xvfb)';
  }
  return null;
}

// Run an X tool on the display; its output.
const x = (programma, parole, dati) =>
  execFileSync(programma, parole, { input: dati, timeout: 20000 }).toString();

// Type text on the display's keys, read in a locale that has every
// character of it.
const batti = (testo) => execFileSync('xdotool', ['type', '--delay', '60', testo],
  { timeout: 20000, env: { ...process.env, LC_ALL: 'C.UTF-8' } });

// Where an element's middle is on the display: the window's place, its
// frame and bars above the page, and the element's place in the page.
const sullo_schermo = (selettore) => `(() => {
  const r = document.querySelector(${JSON.stringify(selettore)}).getBoundingClientRect();
  return [Math.round(window.screenX + (window.outerWidth - window.innerWidth) / 2 + r.x + r.width / 2),
    Math.round(window.screenY + window.outerHeight - window.innerHeight + r.y + Math.min(r.height / 2, 20))];
})()`;

// The one character the cases type that no key of the display makes:
// xdotool gives it a spare key for each press, and a browser may read that
// key's last character late, so no other such character is ever typed.
const senza_tasto = '😀';

// Keys and the clipboard from the X display, into a windowed engine.
function con_tastiera_vera(b) {
  const premi = (tasti) => x('xdotool', ['key', '--clearmodifiers', '--delay', '60', ...tasti.split(' ')]);
  return {
    // a click on an element, as the mouse gives it
    async clic_sullo_schermo(selettore) {
      await b.valuta(`document.querySelector(${JSON.stringify(selettore)}).scrollIntoView({ block: 'center' })`);
      const [px, py] = await b.valuta(sullo_schermo(selettore));
      x('xdotool', ['mousemove', '--sync', String(px), String(py), 'click', '1']);
    },
    async apri(url) {
      await b.apri(url);
      const limite = Date.now() + 30000;
      while (!(await b.valuta('!!window.contasegni')) && Date.now() < limite) {
        await new Promise((r) => setTimeout(r, 50));
      }
      // the browser's window, by its process (its title's words depend
      // on the locale xdotool reads them in)
      const finestra = x('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(b.pid)])
        .trim().split('\n')[0];
      x('xdotool', ['windowfocus', '--sync', finestra]);
      // the page takes the keys, not the window's own bars; a first press
      // of the spare key, to the page's heading, where it does nothing, so
      // that the browser has read it (it can miss the first press)
      await this.clic_sullo_schermo('h1');
      batti(senza_tasto);
      await this.clic_sullo_schermo('.xterm-screen');
    },
    // a text on the screen selected by dragging the mouse over it
    async seleziona_col_mouse(testo) {
      const dove = await b.valuta(`(() => {
        const t = window.contasegni.terminale;
        const b = t.buffer.active;
        const r = document.querySelector('#terminale .xterm-screen').getBoundingClientRect();
        const larga = r.width / t.cols;
        const alta = r.height / t.rows;
        for (let i = 0; i < t.rows; ++i) {
          const c = b.getLine(b.viewportY + i).translateToString(true).indexOf(${JSON.stringify(testo)});
          if (c >= 0) {
            const x = window.screenX + (window.outerWidth - window.innerWidth) / 2 + r.x;
            const y = window.screenY + window.outerHeight - window.innerHeight + r.y + (i + 0.5) * alta;
            return [Math.round(x + (c + 0.2) * larga), Math.round(x + (c + ${[...testo].length} - 0.2) * larga),
              Math.round(y)];
          }
        }
        return null;
      })()`);
      if (!dove) throw new Error('not on the screen: ' + testo);
      const [da, a, y] = dove.map(String);
      x('xdotool', ['mousemove', '--sync', da, y, 'mousedown', '1']);
      x('xdotool', ['mousemove', '--sync', String((Number(da) + Number(a)) >> 1), y]);
      x('xdotool', ['mousemove', '--sync', a, y, 'mouseup', '1']);
    },
    tasti: async (tasti) => premi(tasti),
    scrivi: async (testo) => batti(testo),
    digita: async (testo) => {
      for (const parte of testo.split(/([\n\b\t])/)) {
        if (parte === '\n') premi('Return');
        else if (parte === '\b') premi('BackSpace');
        else if (parte === '\t') premi('Tab');
        else if (parte) batti(parte);
      }
    },
    ctrl: async (lettera) => premi('ctrl+' + lettera),
    metti_negli_appunti: async (testo) => x('xsel', ['--clipboard', '--input'], testo),
    appunti: async () => x('xsel', ['--clipboard', '--output']),
  };
}

// Why the windowed engines cannot run here, or null.
function manca_la_finestra() {
  if (!process.env.DISPLAY) {
    return 'no X display: the windowed engines run under xvfb-run (Debian package xvfb)';
  }
  for (const [programma, pacchetto] of [['xdotool', 'xdotool'], ['xsel', 'xsel']]) {
    try {
      x('sh', ['-c', 'command -v ' + programma]);
    } catch {
      return programma + ' not found (Debian package ' + pacchetto + ')';
    }
  }
  return null;
}

// Compositions, as an input method makes them, and text with a key an
// input method handles, through Chromium's DevTools protocol.
function con_metodi_di_immissione(cdp) {
  return {
    async componi(testo) {
      await cdp.send('Input.imeSetComposition', { text: testo.slice(0, 1),
        selectionStart: 1, selectionEnd: 1 });
      await cdp.send('Input.imeSetComposition', { text: testo,
        selectionStart: testo.length, selectionEnd: testo.length });
      await cdp.send('Input.insertText', { text: testo });
    },
    async tasto_del_metodo(testo) {
      const tasto = { windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229,
        key: 'Process', code: '' };
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...tasto });
      await cdp.send('Input.insertText', { text: testo });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...tasto });
    },
  };
}

// Start an engine, with the calls the cases use and the helpers above:
// chromium, firefox and webkit, and chromium-finestra and
// firefox-finestra, in a window with the display's keys.
export async function avvia_motore(nome) {
  const [base, finestra] = nome.split('-');
  const m = motori[base];
  const b = base === 'webkit' ? await con_webkit(m.programma)
    : await con_puppeteer(base, m.programma, !!finestra);
  return {
    ...b,
    ...(finestra ? con_tastiera_vera(b) : {}),
    ...(b.cdp ? con_metodi_di_immissione(b.cdp) : {}),
    leggi: async () => JSON.parse(await b.valuta(leggi_pagina)),
    incolla: (testo) => b.valuta(incolla_testo(testo)),
    inserisci: (testo) => b.valuta(inserisci_testo(testo)),
    lascia_file: (nome_file, testo) => b.valuta(lascia_file(nome_file, testo)),
    clic: (selettore) => b.valuta(clic_su(selettore)),
  };
}
