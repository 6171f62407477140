// The page's terminal and the line editor count the columns of every code
// point alike: the terminal's widths (its Unicode 11 addon's), against
// what elenca_larghezze prints of the editor's.
//   node larghezze.mjs ELENCA_LARGHEZZE
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const radice = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const richiedi = createRequire(path.join(radice, 'package.json'));
let Unicode11Addon;
try {
  ({ Unicode11Addon } = richiedi('@xterm/addon-unicode11'));
} catch {
  console.log('[  SKIPPED ] @xterm/addon-unicode11 is not installed (npm ci)');
  process.exit(0);
}

// The addon gives its widths to the terminal it is loaded into.
let larghezze = null;
new Unicode11Addon().activate({ unicode: { register(p) { larghezze = p; } } });

const elenco = execFileSync(process.argv[2], { encoding: 'utf8' });
let diverse = [];
let controllati = 0;
for (const riga of elenco.trim().split('\n')) {
  const [da, a, colonne] = riga.split(' ');
  for (let p = parseInt(da, 16); p <= parseInt(a, 16); ++p) {
    ++controllati;
    const w = larghezze.wcwidth(p);
    if (w !== Number(colonne) && diverse.length < 20) {
      diverse.push(`U+${p.toString(16).toUpperCase()}: page ${w}, editor ${colonne}`);
    }
  }
}
if (controllati !== 0x110000 - 0xA0) {
  console.log(`only ${controllati} code points listed`);
  process.exit(1);
}
if (diverse.length > 0) {
  console.log(diverse.join('\n'));
  process.exit(1);
}
console.log(`${controllati} code points, the same widths in the page and the editor`);
