// The page's folder served as a school's web space would serve it, by
// Python's plain web server on this machine's loopback, for the page's
// cases and its bench.

import { spawn } from 'node:child_process';
import { basename, dirname } from 'node:path';

// Serve the folder of the page at percorso: its address, and how to stop
// the server; refused when the server has not said its port within
// attesa_ms milliseconds.
export function servi(percorso, attesa_ms) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
    '--directory', dirname(percorso)], { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((risolvi, rifiuta) => {
    let detto = '';
    const limite = setTimeout(() => {
      server.kill();
      rifiuta(new Error('the web server did not start: ' + detto));
    }, attesa_ms);
    server.on('error', rifiuta);
    server.stdout.on('data', (dati) => {
      detto += dati;
      const porta = /port (\d+)/.exec(detto);
      if (porta) {
        clearTimeout(limite);
        risolvi({ url: 'http://127.0.0.1:' + porta[1] + '/' + basename(percorso),
          ferma: () => server.kill() });
      }
    });
  });
}
