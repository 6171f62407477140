// Run the page's cases in one browser engine, with the page opened from
// disk, or served by a plain web server where a case says so:
// node prova.mjs ENGINE PAGE. Exit status 0 when all pass, 1 when one
// fails, 77 (skipped) when the engine or the page is not here. With
// CASI=TEXT in the environment, only the cases whose name holds it run.

import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { casi, motori_di_base, verifiche } from './casi.mjs';
import { servi } from './servi.mjs';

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
  let appunti = '';
  let verificato = '';
  for (;;) {
    visto = await motore.leggi();
    const schermo_ok = !voluto || (visto.colonna === voluto.colonna &&
      JSON.stringify(visto.righe) === JSON.stringify(voluto.righe));
    const stato_ok = passo.stato === undefined || visto.stato === passo.stato;
    const letto_ok = passo.letto === undefined || visto.letto.includes(passo.letto);
    const fuoco_ok = passo.fuoco === undefined || visto.fuoco === passo.fuoco;
    const logico_ok = passo.logico === undefined ||
      ultime_righe(visto.logico, passo.logico) === spazi_uniti(passo.logico);
    appunti = passo.appunti === undefined ? '' : await motore.appunti();
    const appunti_ok = passo.appunti === undefined || appunti.includes(passo.appunti);
    verificato = passo.verifica === undefined ? ''
      : await motore.valuta('window.contasegni ? ' + verifiche[passo.verifica] +
        " : 'the page has built no terminal yet'");
    if (schermo_ok && stato_ok && letto_ok && fuoco_ok && logico_ok && appunti_ok &&
        verificato === '') return null;
    if (visto.stato.startsWith('Errore')) break;
    if (Date.now() > limite) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return 'waited for\n' + (voluto ? voluto.righe.join('\n') + '\n(cursor at column ' +
    voluto.colonna + ')\n' : '') + (passo.stato !== undefined ? 'status: ' + passo.stato + '\n' : '') +
    (passo.letto !== undefined ? 'for the screen reader: ' + passo.letto + '\n' : '') +
    (passo.fuoco !== undefined ? 'the keyboard at: ' + passo.fuoco + '\n' : '') +
    (passo.logico !== undefined ? 'the lines, as wrapped: ' + spazi_uniti(passo.logico) + '\n' : '') +
    (passo.appunti !== undefined ? 'on the clipboard: ' + passo.appunti + '\n' : '') +
    (passo.verifica !== undefined ? passo.verifica + ': ' + verificato + '\n' : '') +
    'but the page shows\n' + visto.righe.join('\n') + '\n(cursor at column ' +
    visto.colonna + ')\nstatus: ' + visto.stato + '\nfor the screen reader: ' + visto.letto +
    '\nthe keyboard at: ' + visto.fuoco +
    (passo.logico !== undefined ? '\nthe lines: ' + ultime_righe(visto.logico, passo.logico) : '') +
    (passo.appunti !== undefined ? '\nthe clipboard: ' + appunti : '');
}

// A text's lines with every run of spaces and tabs as one space.
const spazi_uniti = (testo) =>
  testo.split('\n').map((r) => r.replace(/[ \t]+/g, ' ').trim()).join('\n');

// The last lines of a screen's text, as many as a text has, spaces
// joined as in it.
function ultime_righe(schermo, testo) {
  const quante = testo.split('\n').length;
  return spazi_uniti(schermo.replace(/\n$/, '')).split('\n').slice(-quante).join('\n');
}

// One step's action.
async function fai(motore, passo) {
  if (passo.misura !== undefined) await motore.misura(...passo.misura);
  if (passo.colori_forzati) {
    // forced colours, on a page that has the focus, as a window in front
    await motore.cdp.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await motore.cdp.send('Emulation.setEmulatedMedia',
      { features: [{ name: 'forced-colors', value: 'active' }] });
  }
  if (passo.seleziona_col_mouse !== undefined) await motore.seleziona_col_mouse(passo.seleziona_col_mouse);
  if (passo.metti_negli_appunti !== undefined) await motore.metti_negli_appunti(passo.metti_negli_appunti);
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
  if (passo.indietro) await motore.indietro();
  if (passo.incolla !== undefined) await motore.incolla(passo.incolla);
  if (passo.inserisci !== undefined) await motore.inserisci(passo.inserisci);
  if (passo.file !== undefined) await motore.lascia_file(passo.file.nome, passo.file.testo);
  if (passo.clic !== undefined) await motore.clic(passo.clic);
  if (passo.clic_sullo_schermo !== undefined) await motore.clic_sullo_schermo(passo.clic_sullo_schermo);
  if (passo.tasti !== undefined) await motore.tasti(passo.tasti);
  if (passo.scrivi !== undefined) await motore.scrivi(passo.scrivi);
  if (passo.componi !== undefined) await motore.componi(passo.componi);
  if (passo.tasto_del_metodo !== undefined) await motore.tasto_del_metodo(passo.tasto_del_metodo);
}

// axe-core, as npm installed it: run in the page by the test alone.
const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// What axe-core finds wrong on the page as it is: its violations, and
// what it could not decide that would be serious.
async function controlla_con_axe(motore) {
  const esito = JSON.parse(await motore.valuta(axe + `;
    axe.run(document, { resultTypes: ['violations', 'incomplete'] }).then((r) => JSON.stringify({
      violazioni: r.violations.map((v) => v.id + ' (' + v.impact + '): ' +
        v.nodes.map((n) => n.target.join(' ') + ' [' + n.failureSummary + ']').join(', ')),
      dubbi: r.incomplete.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => v.id + ' (' + v.impact + '): ' + v.nodes.map((n) => n.target.join(' ') +
          ' [' + n.any.map((c) => c.message).join(' ') + ']').join(', ')),
    }))`));
  return [...esito.violazioni, ...esito.dubbi];
}

// What the page asked for besides itself: nothing may leave it.
function fuori_pagina(url, indirizzi) {
  return indirizzi.filter((u) => u !== url && !u.startsWith('data:'));
}

async function caso(nome_caso, passi, url, misura, prima) {
  const motore = await avvia_motore(nome_motore);
  const guasti = [];
  try {
    if (misura) await motore.misura(...misura);
    if (prima) await motore.prima(prima);
    await motore.apri(url);
    for (const [i, passo] of passi.entries()) {
      await fai(motore, passo);
      const errore = await aspetta(motore, passo);
      if (errore) {
        guasti.push('step ' + (i + 1) + ': ' + errore);
        break;
      }
      if (passo.axe) {
        const trovati = await controlla_con_axe(motore);
        console.log(nome_motore + ': ' + nome_caso + ': step ' + (i + 1) + ': axe-core: ' +
          trovati.length + ' found');
        if (trovati.length > 0) {
          guasti.push('step ' + (i + 1) + ': axe-core found:\n' + trovati.join('\n'));
          break;
        }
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
  const scelti = casi.filter((c) => c.nome.includes(process.env.CASI ?? ''));
  for (const c of scelti) {
    if (c.perche && !c.motori.includes(nome_motore) &&
        motori_di_base.includes(nome_motore)) {
      // a case skipped here, not the engine's whole run, which CTest
      // would take it for
      console.log('[   SKIP   ] ' + nome_motore + ': ' + c.nome + ': ' + c.perche);
    }
  }
  const da_fare = scelti.filter((c) => (c.motori ?? motori_di_base).includes(nome_motore));
  let servita = null;
  for (const c of da_fare) {
    if (c.http && !servita) servita = await servi(pagina, attesa_ms);
    const guasti = await caso(c.nome, c.passi, c.http ? servita.url : url, c.misura, c.prima);
    console.log((guasti.length ? '[  FAILED  ] ' : '[       OK ] ') + nome_motore + ': ' + c.nome);
    for (const g of guasti) console.log(g);
    falliti += guasti.length ? 1 : 0;
  }
  if (servita) servita.ferma();
  if (!motori_di_base.includes(nome_motore)) {
    console.log(nome_motore + ': ' + da_fare.length + ' cases, ' + falliti + ' failed');
    return falliti > 0 || da_fare.length === 0 ? 1 : 0;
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
