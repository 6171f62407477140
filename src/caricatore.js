// The page's scripts and the program come packed, compressed, as base64 in
// the page: a third of their size, so the page arrives sooner over a slow
// network. Unpacked here, after the heading, the how-to and the buttons
// have been drawn: the program is compiled while the terminal's scripts
// run, and the page's own script runs last.
'use strict';

// The lengths and the extra bits of a match's length (codes 257 to 285)
// and of its distance (codes 0 to 29), as deflate defines them.
const basi_lunghezza = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
  51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
const extra_lunghezza = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4,
  4, 4, 4, 5, 5, 5, 5, 0];
const basi_distanza = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257,
  385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const extra_distanza = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9,
  10, 10, 11, 11, 12, 12, 13, 13];
// The order the lengths of the code lengths' code come in.
const ordine_lunghezze = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
const bit_massimi = 15;

// A canonical Huffman code from each symbol's code length (0: unused):
// how many codes of each length, and the symbols in the codes' order.
function codice_huffman(lunghezze) {
  const quanti = new Uint16Array(bit_massimi + 1);
  for (const l of lunghezze) {
    quanti[l]++;
  }
  quanti[0] = 0;
  const primo = new Uint16Array(bit_massimi + 2);
  for (let l = 1; l <= bit_massimi; ++l) {
    primo[l + 1] = primo[l] + quanti[l];
  }
  const simboli = new Uint16Array(lunghezze.length);
  for (let s = 0; s < lunghezze.length; ++s) {
    if (lunghezze[s] !== 0) {
      simboli[primo[lunghezze[s]]++] = s;
    }
  }
  return { quanti, simboli };
}

// Deflate's raw data expanded, for a browser with no DecompressionStream;
// an Error for data that is not whole deflate data.
function espandi(dati) {
  let pos = 0;
  let riserva = 0; // bits read and not yet used, the first lowest
  let in_riserva = 0;
  let uscita = new Uint8Array(Math.max(1024, dati.length * 4));
  let scritti = 0;

  // The next n bits, the first lowest.
  function bit(n) {
    while (in_riserva < n) {
      if (pos >= dati.length) {
        throw new Error('dati compressi troncati');
      }
      riserva |= dati[pos++] << in_riserva;
      in_riserva += 8;
    }
    const valore = riserva & ((1 << n) - 1);
    riserva >>>= n;
    in_riserva -= n;
    return valore;
  }

  // Room for n more bytes out.
  function spazio(n) {
    if (scritti + n > uscita.length) {
      const piu = new Uint8Array(Math.max(uscita.length * 2, scritti + n));
      piu.set(uscita.subarray(0, scritti));
      uscita = piu;
    }
  }

  // The next symbol in a Huffman code, read a bit at a time.
  function simbolo({ quanti, simboli }) {
    let codice = 0;
    let primo = 0;
    let indice = 0;
    for (let l = 1; l <= bit_massimi; ++l) {
      codice |= bit(1);
      if (codice - quanti[l] < primo) {
        return simboli[indice + codice - primo];
      }
      indice += quanti[l];
      primo = (primo + quanti[l]) << 1;
      codice <<= 1;
    }
    throw new Error('codice compresso non valido');
  }

  // A block's literals and matches, up to its end code.
  function blocco(lettere, distanze) {
    for (;;) {
      const s = simbolo(lettere);
      if (s < 256) {
        spazio(1);
        uscita[scritti++] = s;
      } else if (s === 256) {
        return;
      } else {
        const k = s - 257;
        if (k >= basi_lunghezza.length) {
          throw new Error('lunghezza compressa non valida');
        }
        const lunghezza = basi_lunghezza[k] + bit(extra_lunghezza[k]);
        const d = simbolo(distanze);
        if (d >= basi_distanza.length) {
          throw new Error('distanza compressa non valida');
        }
        const distanza = basi_distanza[d] + bit(extra_distanza[d]);
        if (distanza > scritti) {
          throw new Error('distanza compressa oltre l\'inizio');
        }
        spazio(lunghezza);
        for (let i = 0; i < lunghezza; ++i, ++scritti) {
          uscita[scritti] = uscita[scritti - distanza];
        }
      }
    }
  }

  // The codes a dynamic block gives before its data.
  function codici_dinamici() {
    const n_lettere = bit(5) + 257;
    const n_distanze = bit(5) + 1;
    const n_lunghezze = bit(4) + 4;
    const di_lunghezze = new Uint8Array(19);
    for (let i = 0; i < n_lunghezze; ++i) {
      di_lunghezze[ordine_lunghezze[i]] = bit(3);
    }
    const codice = codice_huffman(di_lunghezze);
    const lunghezze = new Uint8Array(n_lettere + n_distanze);
    for (let i = 0; i < lunghezze.length;) {
      const s = simbolo(codice);
      if (s < 16) {
        lunghezze[i++] = s;
        continue;
      }
      let valore = 0;
      let volte;
      if (s === 16) {
        if (i === 0) {
          throw new Error('ripetizione senza una lunghezza prima');
        }
        valore = lunghezze[i - 1];
        volte = 3 + bit(2);
      } else if (s === 17) {
        volte = 3 + bit(3);
      } else {
        volte = 11 + bit(7);
      }
      if (i + volte > lunghezze.length) {
        throw new Error('troppe lunghezze compresse');
      }
      lunghezze.fill(valore, i, i + volte);
      i += volte;
    }
    return [codice_huffman(lunghezze.subarray(0, n_lettere)),
      codice_huffman(lunghezze.subarray(n_lettere))];
  }

  // The fixed codes, as deflate defines them (distances 30 and 31 among
  // them, which no data may use).
  function codici_fissi() {
    const lettere = new Uint8Array(288);
    lettere.fill(8, 0, 144);
    lettere.fill(9, 144, 256);
    lettere.fill(7, 256, 280);
    lettere.fill(8, 280, 288);
    return [codice_huffman(lettere), codice_huffman(new Uint8Array(32).fill(5))];
  }

  let ultimo = 0;
  do {
    ultimo = bit(1);
    const tipo = bit(2);
    if (tipo === 0) {
      // stored: from the next whole byte, its length and that length's
      // complement, then the bytes
      riserva = 0;
      in_riserva = 0;
      if (pos + 4 > dati.length) {
        throw new Error('dati compressi troncati');
      }
      const lunghezza = dati[pos] | (dati[pos + 1] << 8);
      const complemento = dati[pos + 2] | (dati[pos + 3] << 8);
      if ((lunghezza ^ 0xffff) !== complemento) {
        throw new Error('blocco non compresso non valido');
      }
      pos += 4;
      if (pos + lunghezza > dati.length) {
        throw new Error('dati compressi troncati');
      }
      spazio(lunghezza);
      uscita.set(dati.subarray(pos, pos + lunghezza), scritti);
      scritti += lunghezza;
      pos += lunghezza;
    } else if (tipo === 1) {
      blocco(...codici_fissi());
    } else if (tipo === 2) {
      blocco(...codici_dinamici());
    } else {
      throw new Error('tipo di blocco compresso non valido');
    }
  } while (!ultimo);
  return uscita.slice(0, scritti);
}

// The packed bytes expanded: by the browser where it can, else here.
async function espandi_carico(dati) {
  if (typeof DecompressionStream !== 'function') {
    return espandi(dati);
  }
  const flusso = new Blob([dati]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(flusso).arrayBuffer());
}

// Run a script's text as the page's own script, of the kind the load
// names: a module's text runs in a function of its own, so that its names
// stay its own; the page's module runs as a module.
function esegui(testo, tipo) {
  const script = document.createElement('script');
  if (tipo === 'modulo della pagina') {
    script.type = 'module';
  }
  script.textContent = tipo === 'modulo' ?
    '(function () {\'use strict\';\n' + testo + '\n}).call(undefined);' : testo;
  document.body.appendChild(script);
}

// Unpack the page: a line of JSON naming each piece, its kind and its
// length in bytes, then the pieces one after the other.
async function carica() {
  const testo = document.getElementById('carico').textContent.trim();
  const compressi = Uint8Array.from(atob(testo), (c) => c.charCodeAt(0));
  const carico = await espandi_carico(compressi);
  const a_capo = carico.indexOf(10);
  const testi = new TextDecoder();
  const pezzi = JSON.parse(testi.decode(carico.subarray(0, a_capo)));
  let da = a_capo + 1;
  for (const [nome, tipo, lunghezza] of pezzi) {
    const byte = carico.subarray(da, da + lunghezza);
    da += lunghezza;
    if (tipo === 'wasm') {
      // compiled beside the scripts' start; each run of the program
      // makes its instance from it
      window[nome] = WebAssembly.compile(byte);
    } else {
      esegui(testi.decode(byte), tipo);
    }
  }
}

carica().catch((errore) => {
  document.getElementById('stato').textContent = 'Errore della pagina: ' + errore;
});
