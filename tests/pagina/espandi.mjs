// The page's own expansion of deflate data (src/caricatore.js), which a
// browser with no DecompressionStream uses: every kind of block zlib
// writes comes back byte for byte, the page's own load included when it is
// built, and data that is not whole deflate data is refused.
//     node tests/pagina/espandi.mjs [PAGE]

import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import zlib from 'node:zlib';

const sorgente = join(dirname(fileURLToPath(import.meta.url)), '../../src/caricatore.js');
const pagina = process.argv[2];

// The loader run as a browser would run it, with a page that holds no
// load: its functions are the context's.
const contesto = vm.createContext({
  atob, TextDecoder, Blob, Response, WebAssembly,
  document: { getElementById: () => ({ textContent: '' }) },
});
vm.runInContext(readFileSync(sorgente, 'utf8'), contesto);
const espandi = (dati) => contesto.espandi(new Uint8Array(dati));

// Bytes that do not repeat, the same each run.
function a_caso(n) {
  const b = Buffer.alloc(n);
  let s = 12345;
  for (let i = 0; i < n; ++i) {
    s = (s * 1103515245 + 12345) >>> 0;
    b[i] = s >>> 24;
  }
  return b;
}

// Deflate data written bit by bit: fields as deflate writes them (the
// first bit lowest), Huffman codes with their first bit first.
function a_bit(campi) {
  const byte = [];
  let n = 0;
  const metti = (b) => {
    if (n % 8 === 0) byte.push(0);
    byte[byte.length - 1] |= b << (n % 8);
    ++n;
  };
  for (const [valore, quanti, codice] of campi) {
    for (let i = 0; i < quanti; ++i) {
      metti(codice ? (valore >> (quanti - 1 - i)) & 1 : (valore >> i) & 1);
    }
  }
  return Buffer.from(byte);
}

const testo = Buffer.from('Sono state inserite  - 3 -  X positive\n'.repeat(500));
// the same text at distances up to deflate's window's end
const lontano = Buffer.concat([a_caso(32000), testo.subarray(0, 700), a_caso(500),
  testo.subarray(0, 700)]);

// What zlib wrote, and what comes back.
const buoni = [
  ['nothing', zlib.deflateRawSync(Buffer.alloc(0)), Buffer.alloc(0)],
  ['one letter, fixed codes', zlib.deflateRawSync(Buffer.from('a')), Buffer.from('a')],
  ['a repeated text, fixed codes', zlib.deflateRawSync(testo, { strategy: zlib.constants.Z_FIXED }), testo],
  ['a repeated text, dynamic codes', zlib.deflateRawSync(testo, { level: 9 }), testo],
  ['matches far back', zlib.deflateRawSync(lontano, { level: 9 }), lontano],
  ['stored blocks, longer than one block holds', zlib.deflateRawSync(a_caso(70000), { level: 0 }), a_caso(70000)],
  ['bytes that do not compress', zlib.deflateRawSync(a_caso(5000), { level: 9 }), a_caso(5000)],
  ['runs of one byte (distance 1, lengths to 258)', zlib.deflateRawSync(Buffer.alloc(100000, 7)), Buffer.alloc(100000, 7)],
];
if (pagina && existsSync(pagina)) {
  const carico = readFileSync(pagina, 'utf8').match(/id="carico">([^<]*)</)[1].trim();
  const compressi = Buffer.from(carico, 'base64');
  buoni.push(['the page\'s own load', compressi, zlib.inflateRawSync(compressi)]);
} else {
  console.log('(the page is not built: its own load is not tried)');
}

const intero = zlib.deflateRawSync(testo, { level: 9 });
// A fixed block whose first symbol is a match: length 3 (code 257, seven
// bits 0000001), distance 1 (code 0, five bits): nothing before it.
const distanza_oltre = a_bit([[1, 1], [1, 2], [1, 7, true], [0, 5, true]]);
// A dynamic block's start with no more letters or distances than it must
// have (257 and 1), and the code lengths' code given for 16, 17, 18 and 0.
const dinamico = (l16, l17, l18, l0) =>
  [[1, 1], [2, 2], [0, 5], [0, 5], [0, 4], [l16, 3], [l17, 3], [l18, 3], [l0, 3]];
const refusi = [
  ['a length code past the last (286)', 'lunghezza compressa non valida',
    a_bit([[1, 1], [1, 2], [0b11000110, 8, true]])],
  ['a distance code past the last (30)', 'distanza compressa non valida',
    a_bit([[1, 1], [1, 2], [0x91, 8, true], [1, 7, true], [30, 5, true]])],
  ['a repeat of the length before the first', 'ripetizione senza una lunghezza prima',
    a_bit([...dinamico(1, 0, 0, 1), [1, 1, true]])],
  ['more code lengths than the codes', 'troppe lunghezze compresse',
    a_bit([...dinamico(0, 0, 1, 1), [1, 1, true], [127, 7], [1, 1, true], [127, 7]])],
  ['bits that are no code', 'codice compresso non valido',
    a_bit([...dinamico(0, 0, 0, 1), [0x7fff, 15]])],
  ['cut short', 'dati compressi troncati', intero.subarray(0, intero.length - 5)],
  ['no bytes at all', 'dati compressi troncati', Buffer.alloc(0)],
  ['block type 3', 'tipo di blocco compresso non valido', Buffer.from([0x07])],
  ['a stored block cut in its length', 'dati compressi troncati', Buffer.from([0x01, 5, 0])],
  ['a stored length whose complement is wrong', 'blocco non compresso non valido',
    Buffer.from([0x01, 5, 0, 0, 0, 1, 2, 3, 4, 5])],
  ['a stored block longer than the data', 'dati compressi troncati',
    Buffer.from([0x01, 5, 0, 0xfa, 0xff, 1, 2])],
  ['a match before any byte', 'distanza compressa oltre l\'inizio', distanza_oltre],
];

let falliti = 0;
for (const [nome, compressi, atteso] of buoni) {
  let esito;
  try {
    const avuto = Buffer.from(espandi(compressi));
    esito = avuto.equals(atteso) ? null : avuto.length + ' bytes unlike the ' + atteso.length + ' expected';
  } catch (e) {
    esito = 'refused: ' + e.message;
  }
  console.log((esito ? '[  FAILED  ] ' : '[       OK ] ') + nome + (esito ? ': ' + esito : ''));
  falliti += esito ? 1 : 0;
}
for (const [nome, perche, compressi] of refusi) {
  let esito;
  try {
    esito = 'expanded to ' + espandi(compressi).length + ' bytes';
  } catch (e) {
    // an error of the loader's own (of its realm), saying why
    esito = e && e.message === perche ? null : 'refused: ' + (e && e.message) + ', not: ' + perche;
  }
  console.log((esito ? '[  FAILED  ] ' : '[       OK ] ') + 'refused: ' + nome + (esito ? ': ' + esito : ''));
  falliti += esito ? 1 : 0;
}
const quanti = buoni.length + refusi.length;
console.log(quanti + ' cases, ' + falliti + ' failed');
process.exitCode = falliti > 0 ? 1 : 0;
