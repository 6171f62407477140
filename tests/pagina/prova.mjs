// Run the page's cases in one browser engine, with the page opened from
// disk: node prova.mjs ENGINE PAGE. Exit status 0 when all pass, 1 when
// one fails, 77 (skipped) when the engine or the page is not here. With
// CASI=TEXT in the environment, only the cases whose name holds it run.

import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { casi } from './casi.mjs';

const saltata = 77;
const [nome_motore, pagina] = process.argv.slice(2);
const attesa_ms = 20000; // a screen's deadline, on a busy machine

// The columns a character takes: two for an emoji (the only wide ones
// in the cases), one for any other.
const colonne = (c) => (c.codePointAt(0) >= 0x1f300 ? 2 : 1);
const larghezza = (testo) => [...testo].reduce((n, c) => n + colonne(c), 0);

// Tabs to the next eighth column, as the terminal shows them.
function espandi(riga) {
  let fuori = '';
  for (const c of riga) {
    fuori += c === '\t' ? ' '.repeat(8 - (larghezza(fuori) % 8)) : c;
  }
  return fuori;
}

// The rows a screen shows at the end of its text (the window's 25 rows at
// most), and the cursor's column after it.
function atteso(testo) {
  const righe = testo.split('\n').map(espandi);
  const colonna = larghezza(righe[righe.length - 1]);
  return { righe: righe.slice(-25).map((r) => r.trimEnd()), colonna };
}

// Wait until the page shows what a step expects, or its deadline passes.
async function aspetta(motore, passo) {
  const voluto = passo.schermo === undefined ? null : atteso(passo.schermo);
  const limite = Date.now() + attesa_ms;
  let visto = null;
  for (;;) {
    visto = await motore.leggi();
    const schermo_ok = !voluto || (visto.colonna === voluto.colonna &&
      JSON.stringify(visto.righe) === JSON.stringify(voluto.righe));
    const stato_ok = passo.stato === undefined || visto.stato === passo.stato;
    const letto_ok = passo.letto === undefined || visto.letto.includes(passo.letto);
    const fuoco_ok = passo.fuoco === undefined || visto.fuoco === passo.fuoco;
    if (schermo_ok && stato_ok && letto_ok && fuoco_ok) return null;
    if (visto.stato.startsWith('Errore')) break;
    if (Date.now() > limite) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return 'waited for\n' + (voluto ? voluto.righe.join('\n') + '\n(cursor at column ' +
    voluto.colonna + ')\n' : '') + (passo.stato !== undefined ? 'status: ' + passo.stato + '\n' : '') +
    (passo.letto !== undefined ? 'for the screen reader: ' + passo.letto + '\n' : '') +
    (passo.fuoco !== undefined ? 'the keyboard at: ' + passo.fuoco + '\n' : '') +
    'but the page shows\n' + visto.righe.join('\n') + '\n(cursor at column ' +
    visto.colonna + ')\nstatus: ' + visto.stato + '\nfor the screen reader: ' + visto.letto +
    '\nthe keyboard at: ' + visto.fuoco;
}

// One step's action.
async function fai(motore, passo) {
  if (passo.via_dal_terminale) await motore.clic_vero('h1');
  if (passo.tocca) await motore.tocca('.xterm-screen');
  if (passo.scegli_file !== undefined) {
    const cartella = mkdtempSync(join(tmpdir(), 'contasegni-file-'));
    const percorso = join(cartella, passo.scegli_file.nome);
    writeFileSync(percorso, passo.scegli_file.testo);
    await motore.scegli_file('#file', percorso);
  }
  if (passo.digita !== undefined) await motore.digita(passo.digita);
  if (passo.ctrl !== undefined) await motore.ctrl(passo.ctrl);
  if (passo.incolla !== undefined) await motore.incolla(passo.incolla);
  if (passo.inserisci !== undefined) await motore.inserisci(passo.inserisci);
  if (passo.file !== undefined) await motore.lascia_file(passo.file.nome, passo.file.testo);
  if (passo.clic !== undefined) await motore.clic(passo.clic);
}

// What the page asked for besides itself: nothing may leave it.
function fuori_pagina(url, indirizzi) {
  return indirizzi.filter((u) => u !== url && !u.startsWith('data:'));
}

async function caso(nome_caso, passi, url) {
  const motore = await avvia_motore(nome_motore);
  const guasti = [];
  try {
    await motore.apri(url);
    for (const [i, passo] of passi.entries()) {
      await fai(motore, passo);
      const errore = await aspetta(motore, passo);
      if (errore) {
        guasti.push('step ' + (i + 1) + ': ' + errore);
        break;
      }
    }
    const visto = await motore.leggi();
    const altrove = fuori_pagina(url, [...motore.richieste, ...visto.risorse]);
    if (altrove.length > 0) guasti.push('requests besides the page: ' + altrove.join(' '));
    if (motore.errori.length > 0) guasti.push('page errors: ' + motore.errori.join('; '));
  } finally {
    await motore.chiudi();
  }
  return guasti;
}

let avvia_motore = null;

// The page's own policy refuses any request it might make: a fetch from
// it (to a closed port of this machine) is refused before it goes out.
async function nulla_esce(url) {
  const motore = await avvia_motore(nome_motore);
  try {
    await motore.apri(url);
    const esito = await motore.valuta(`new Promise((risolvi) => {
      document.addEventListener('securitypolicyviolation', () => risolvi('refused'));
      fetch('http://127.0.0.1:9/').then(() => risolvi('answered'), () => {});
      setTimeout(() => risolvi('not refused'), 10000);
    })`);
    return esito === 'refused' ? null : 'a fetch from the page was ' + esito;
  } finally {
    await motore.chiudi();
  }
}

async function principale() {
  let motori = null;
  try {
    motori = await import('./motori.mjs');
    await import('puppeteer-core');
  } catch (e) {
    console.log('[  SKIPPED ] the drivers of the browsers are not installed: run "npm ci" (' + e.message + ')');
    return saltata;
  }
  avvia_motore = motori.avvia_motore;
  const perche = !existsSync(pagina ?? '')
    ? 'the page ' + pagina + ' was not built (emscripten, Debian package emscripten, and "npm ci")'
    : motori.manca(nome_motore);
  if (perche) {
    console.log('[  SKIPPED ] ' + perche);
    return saltata;
  }
  const url = pathToFileURL(pagina).href;
  let falliti = 0;
  const da_fare = casi.filter((c) => (!c.motori || c.motori.includes(nome_motore)) &&
    c.nome.includes(process.env.CASI ?? ''));
  for (const c of da_fare) {
    const guasti = await caso(c.nome, c.passi, url);
    console.log((guasti.length ? '[  FAILED  ] ' : '[       OK ] ') + nome_motore + ': ' + c.nome);
    for (const g of guasti) console.log(g);
    falliti += guasti.length ? 1 : 0;
  }
  const politica = await nulla_esce(url);
  console.log((politica ? '[  FAILED  ] ' : '[       OK ] ') + nome_motore + ': nothing leaves the page');
  if (politica) console.log(politica);
  falliti += politica ? 1 : 0;
  const quanti = da_fare.length + 1;
  console.log(nome_motore + ': ' + quanti + ' cases, ' + falliti + ' failed');
  return falliti > 0 || da_fare.length === 0 ? 1 : 0;
}

process.exitCode = await principale();
