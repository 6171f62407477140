// The page's size, and its time from the start of loading to the menu on
// the screen, opened from disk in Chromium and Firefox ESR; then the time
// a file of pairs dropped on it, and the same pairs pasted, take to show
// the last pause. It reports; it asserts nothing. Run after
// "cmake --workflow --preset pagina":
//     node bench/pagina.mjs [PAGE] [LOADS] [PAIRS]

import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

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

console.log('page: ' + pagina + ', ' + statSync(pagina).size + ' bytes (' +
  (statSync(pagina).size / 1048576).toFixed(2) + ' MiB; limit 1.5 MB)');
for (const nome of Object.keys(motori)) {
  const { tempi, file_ms, incolla_ms } = await misura(nome);
  console.log(nome + ': load to menu, median of ' + caricamenti + ': ' +
    mediana(tempi).toFixed(0) + ' ms (best ' + Math.min(...tempi).toFixed(0) +
    ', worst ' + Math.max(...tempi).toFixed(0) + '); ' + coppie +
    ' pairs from a dropped file to the pause: ' + file_ms.toFixed(0) +
    ' ms, pasted: ' + incolla_ms.toFixed(0) + ' ms');
}
