// Pack the page's scripts and the program into one compressed load, as the
// page's loader (src/caricatore.js) unpacks it: a line of JSON naming each
// piece, its kind and its length in bytes, then the pieces in that order,
// all compressed as raw deflate and written as base64. The same pieces give
// the same bytes.
//     node carico.mjs OUT NAME=KIND=FILE...
// KIND: script (run as it is), modulo (run in a function of its own),
// modulo della pagina (run as a module), wasm (compiled, its promise put
// on the window under NAME).

import { readFileSync, writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';

const [uscita, ...voci] = process.argv.slice(2);
if (!uscita || voci.length === 0) {
  console.error('usage: node carico.mjs OUT NAME=KIND=FILE...');
  process.exit(2);
}
const pezzi = voci.map((voce) => {
  const [nome, tipo, file] = voce.split('=');
  if (!['script', 'modulo', 'modulo della pagina', 'wasm'].includes(tipo) || !file) {
    console.error('carico.mjs: not NAME=KIND=FILE: ' + voce);
    process.exit(2);
  }
  return { nome, tipo, byte: readFileSync(file) };
});
const indice = JSON.stringify(pezzi.map((p) => [p.nome, p.tipo, p.byte.length])) + '\n';
const tutto = Buffer.concat([Buffer.from(indice), ...pezzi.map((p) => p.byte)]);
writeFileSync(uscita, deflateRawSync(tutto, { level: 9 }).toString('base64'));
