// The page's size, and its time from the start of loading to the menu on
// the screen, opened from disk in Chromium and Firefox ESR; then the time
// a file of pairs dropped on it, and the same pairs pasted, take to show
// the last pause. Then, served over http to Chromium as a phone on a slow
// network would load it (1.6 Mbit/s, 150 ms, the processor 4 times
// slower): its first paint, the time to the menu and the total blocking
// time. It reports; it asserts nothing. Run after
// "cmake --workflow --preset pagina":
//     node bench/pagina.mjs [PAGE] [LOADS] [PAIRS]

import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { servi } from '../tests/pagina/servi.mjs';

const pagina = resolve(process.argv[2] ?? 'build-pagina/contasegni.html');
const caricamenti = Number(process.argv[3] ?? 9);
const coppie = Number(process.argv[4] ?? 100000);
const url = pathToFileURL(pagina).href;

const motori = {
  chromium: (profilo) => ({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profilo, args: ['--no-sandbox', '--disable-gpu',
      '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'] }),
  firefox: (profilo) => ({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
    headless: true, userDataDir: profilo, protocol: 'webDriverBiDi' }),
};

// Whether the screen shows a text, and the milliseconds since the
// navigation began when it did.
const mostra = (testo) => `(() => {
  const t = window.contasegni && window.contasegni.terminale;
  if (!t) return false;
  const b = t.buffer.active;
  for (let i = 0; i < t.rows; ++i) {
    if (b.getLine(b.viewportY + i).translateToString(true).includes(${JSON.stringify(testo)})) {
      return performance.now();
    }
  }
  return false;
})()`;

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The milliseconds from an action on a page at its menu to the last
// pause of the pairs. Both see the pairs as righe, a line each; what
// prepara makes before the clock starts, azione uses.
async function fino_alla_pausa(browser, prepara, azione) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(mostra('Menu\' Principale'), { polling: 5, timeout: 60000 });
  const inizio = await page.evaluate(`(() => {
    const n = ${coppie};
    let righe = 'i\\n' + n + '\\n';
    for (let k = 0; k < n; ++k) righe += (k % 3) - 1 + ' ' + ((k % 5) - 2) + '.5\\n';
    ${prepara};
    const t = performance.now();
    ${azione};
    return t;
  })()`);
  const fine = await page.waitForFunction(mostra('Premere un tasto per continuare'),
    { polling: 20, timeout: 600000 });
  const ms = (await fine.jsonValue()) - inizio;
  await page.close();
  return ms;
}

async function misura(nome) {
  const profilo = mkdtempSync(join(tmpdir(), 'contasegni-banco-'));
  const browser = await puppeteer.launch(motori[nome](profilo));
  const tempi = [];
  try {
    for (let i = 0; i < caricamenti; ++i) {
      const page = await browser.newPage();
      await page.goto(url);
      const h = await page.waitForFunction(mostra('Menu\' Principale'), { polling: 5, timeout: 60000 });
      tempi.push(await h.jsonValue());
      await page.close();
    }
    // a file of pairs, dropped on the page: shown as typed, then counted
    const file_ms = await fino_alla_pausa(browser,
      `const dati = new DataTransfer();
      dati.items.add(new File([righe], 'coppie.txt'))`,
      `document.body.dispatchEvent(new DragEvent('drop',
        { dataTransfer: dati, bubbles: true, cancelable: true }))`);
    // the same pairs pasted at the menu, as keys, each line ended by Enter
    const incolla_ms = await fino_alla_pausa(browser,
      `const testo = righe.replaceAll('\\n', '\\r')`,
      'window.contasegni.terminale.paste(testo)');
    return { tempi, file_ms, incolla_ms };
  } finally {
    await browser.close();
    rmSync(profilo, { recursive: true, force: true });
  }
}

// One load as on a phone's slow network: first paint, the menu, and the
// main thread's blocking time (each long task's part beyond 50 ms) until
// the menu, in milliseconds from the navigation's start.
async function da_telefono(browser, indirizzo) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.evaluateOnNewDocument(`window.__bloccato = 0;
    new PerformanceObserver((l) => { for (const e of l.getEntries()) {
      window.__bloccato += Math.max(0, e.duration - 50); } })
      .observe({ type: 'longtask', buffered: true });`);
  await page.goto(indirizzo, { waitUntil: 'domcontentloaded', timeout: 120000 });
  const h = await page.waitForFunction(mostra('Menu\' Principale'), { polling: 5, timeout: 120000 });
  const menu = await h.jsonValue();
  const esito = await page.evaluate(() => ({
    dipinta: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    bloccato: window.__bloccato,
  }));
  await page.close();
  return { ...esito, menu };
}

async function su_rete_lenta(volte) {
  const { url: indirizzo, ferma } = await servi(pagina, 30000);
  const profilo = mkdtempSync(join(tmpdir(), 'contasegni-banco-'));
  const browser = await puppeteer.launch(motori.chromium(profilo));
  try {
    const prove = [];
    for (let i = 0; i < volte; ++i) prove.push(await da_telefono(browser, indirizzo));
    return prove;
  } finally {
    await browser.close();
    ferma();
    rmSync(profilo, { recursive: true, force: true });
  }
}

console.log('page: ' + pagina + ', ' + statSync(pagina).size + ' bytes (' +
  (statSync(pagina).size / 1024).toFixed(0) + ' KiB; at most 600,000 bytes)');
for (const nome of Object.keys(motori)) {
  const { tempi, file_ms, incolla_ms } = await misura(nome);
  console.log(nome + ': load to menu, median of ' + caricamenti + ': ' +
    mediana(tempi).toFixed(0) + ' ms (best ' + Math.min(...tempi).toFixed(0) +
    ', worst ' + Math.max(...tempi).toFixed(0) + '); ' + coppie +
    ' pairs from a dropped file to the pause: ' + file_ms.toFixed(0) +
    ' ms, pasted: ' + incolla_ms.toFixed(0) + ' ms');
}
const lente = await su_rete_lenta(Math.min(caricamenti, 5));
const di = (chiave) => mediana(lente.map((p) => p[chiave])).toFixed(0) + ' ms (' +
  lente.map((p) => p[chiave].toFixed(0)).join(', ') + ')';
console.log('chromium over http, 1.6 Mbit/s, 150 ms, CPU 4x slower, median of ' +
  lente.length + ': first paint ' + di('dipinta') + ', menu ' + di('menu') +
  ', total blocking time ' + di('bloccato'));
