// The browser engines the page's cases run in, each behind the same few
// calls: Chromium and Firefox through puppeteer-core (Firefox over
// WebDriver BiDi), WebKitGTK through its WebKitWebDriver.

import { spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The page's helpers, run in it: the screen as text, rows right-trimmed
// and cut after the cursor's; the cursor; the status line; the element
// that has the keyboard (its id, or its class) (nothing yet
// while the page has not built its terminal).
const leggi_pagina = `(() => {
  if (!window.contasegni) {
    return JSON.stringify({ righe: [], colonna: -1, stato: '', letto: '', fuoco: '',
      risorse: [] });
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

// Chromium's flags for a closed network: no connection of its own.
const flag_chromium = ['--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// An engine driven by puppeteer-core: every request and page error noted.
async function con_puppeteer(nome, percorso) {
  const puppeteer = (await import('puppeteer-core')).default;
  const profilo = mkdtempSync(join(tmpdir(), 'contasegni-' + nome + '-'));
  const browser = await puppeteer.launch(nome === 'firefox'
    ? { browser: 'firefox', executablePath: percorso, headless: true,
        userDataDir: profilo, protocol: 'webDriverBiDi' }
    : { executablePath: percorso, headless: true, userDataDir: profilo,
        args: flag_chromium });
  const page = await browser.newPage();
  const richieste = [];
  const errori = [];
  page.on('request', (r) => richieste.push(r.url()));
  page.on('pageerror', (e) => errori.push(String(e)));
  return {
    richieste, errori,
    apri: (url) => page.goto(url),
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
    valuta: (codice) => chiedi('POST', via + '/execute/sync',
      { script: 'return ' + codice, args: [] }),
    digita: (testo) => scrivi([...testo].map((c) => tasti_webdriver[c] || c).join('')),
    ctrl: (lettera) => scrivi(controllo + lettera + '\uE000'),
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
  const m = motori[nome];
  if (!eseguibile(m.programma)) {
    return m.programma + ' not found (Debian package ' + m.pacchetto + ')';
  }
  if (nome === 'webkit' && !minibrowser()) {
    return 'WebKitGTK\'s MiniBrowser not found';
  }
  if (nome === 'webkit' && !process.env.DISPLAY) {
    return 'no X display: WebKitGTK runs under xvfb-run (Debian package xvfb)';
  }
  return null;
}

// Start an engine, with the calls the cases use and the helpers above.
export async function avvia_motore(nome) {
  const m = motori[nome];
  const b = nome === 'webkit' ? await con_webkit(m.programma)
    : await con_puppeteer(nome, m.programma);
  return {
    ...b,
    leggi: async () => JSON.parse(await b.valuta(leggi_pagina)),
    incolla: (testo) => b.valuta(incolla_testo(testo)),
    inserisci: (testo) => b.valuta(inserisci_testo(testo)),
    lascia_file: (nome_file, testo) => b.valuta(lascia_file(nome_file, testo)),
    clic: (selettore) => b.valuta(clic_su(selettore)),
  };
}
