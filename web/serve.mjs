// A small static server for the page: scripts/web serve, the browser tests and the figures script.
// It serves files under one folder, nothing outside it, on 127.0.0.1 unless asked for the network.
//   node web/serve.mjs FOLDER [PORT] [--lan]   prints the address; PORT 0 picks a free one (default 8080);
//                                              --lan listens on every interface and prints the
//                                              machine's network address (and a QR code of it)
//
// What it sends, as a careful static host would:
// - the precompressed NAME.br or NAME.gz (web/precompress.mjs) when the browser accepts it;
// - files with a content hash in their name (prowl.3f2a9c1d7b8e.wasm) kept by browsers for a year;
//   the entry points (index.html, sw.js, build.json, ...) checked on every visit, with an ETag so an
//   unchanged one costs a 304.

import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createReadStream, existsSync } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const kHashedName = /\.[0-9a-f]{12}\.[a-z]+$/;
const kForever = 'public, max-age=31536000, immutable';

// The file a request path names under `root`, or null for a path that leaves it.
const fileOf = (root, urlPath) => {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const file = resolve(root, `.${path.endsWith('/') ? `${path}index.html` : path}`);
  return file === root || file.startsWith(root + sep) ? file : null;
};

// The encodings a request accepts, by their q-values ("br;q=0" refuses Brotli).
const acceptedEncodings = (header = '') => new Set(header.split(',').map((part) => {
  const [name, ...params] = part.trim().split(';');
  const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
  return q && Number(q.slice(2)) === 0 ? '' : name.trim().toLowerCase();
}));

// The form of `file` to send for `request`: the smallest precompressed one it accepts, or the file.
const chooseForm = async (file, request) => {
  const accepted = acceptedEncodings(request.headers['accept-encoding']);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.has(encoding)) continue;
    const info = await stat(file + suffix).catch(() => null);
    if (info && info.isFile()) return { path: file + suffix, info, encoding };
  }
  return { path: file, info: await stat(file), encoding: null };
};

// A strong validator of the bytes sent: their size, time and encoding, hashed.
const etagOf = ({ info, encoding }) =>
  `"${createHash('sha1').update(`${info.size}:${info.mtimeMs}:${encoding}`).digest('base64url').slice(0, 16)}"`;

const respond = async (root, request, response, onResponse) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileOf(root, request.url);
  const info = file && await stat(file).catch(() => null);
  if (!info || !info.isFile() || /\.(br|gz)$/.test(file)) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const form = await chooseForm(file, request);
  const etag = etagOf(form);
  const headers = {
    'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
    'Cache-Control': kHashedName.test(file) ? kForever : 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  if (form.encoding) headers['Content-Encoding'] = form.encoding;
  const path = request.url.split('?')[0];
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers).end();
    onResponse?.({ path, status: 304, headers, bytes: 0 });
    return;
  }
  response.writeHead(200, { ...headers, 'Content-Length': form.info.size });
  onResponse?.({ path, status: 200, headers, bytes: form.info.size });
  if (request.method === 'HEAD') response.end();
  else createReadStream(form.path).pipe(response);
};

// Serves `folder` on `port` of 127.0.0.1 (or of every interface when `lan`); resolves to
// { url, close } once it listens. `onResponse`, when given, hears of every file sent or confirmed
// (304): its path, status, headers and body bytes.
export const serve = (folder, port = 0, { lan = false, onResponse } = {}) => new Promise((done, fail) => {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    respond(root, request, response, onResponse).catch(() => {
      if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
      response.end();
    });
  });
  server.on('error', fail);
  server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => {
    const url = `http://127.0.0.1:${server.address().port}/`;
    done({ url, port: server.address().port, close: () => new Promise((closed) => server.close(closed)) });
  });
});

// The machine's addresses on its networks (IPv4, not loopback), where a phone on the same
// network reaches it.
const networkAddresses = () => Object.values(networkInterfaces()).flat()
  .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);

// Prints a QR code of `text` in the terminal with Debian's qrencode, when it is installed.
const printQrCode = (text) => {
  const drawn = spawnSync('qrencode', ['-t', 'UTF8', '-m', '2', text], { encoding: 'utf8' });
  if (drawn.status === 0) console.log(drawn.stdout);
};

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const lan = args.includes('--lan');
  const [folder, port = '8080'] = args.filter((a) => a !== '--lan');
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT] [--lan]');
    process.exit(2);
  }
  if (!existsSync(resolve(folder, 'index.html'))) {
    console.error(`prowl: ${folder} holds no page (index.html): build it with scripts/web`);
    process.exit(1);
  }
  serve(folder, Number(port), { lan }).then(({ url, port: listening }) => {
    console.log(`Prowl is served at ${url} (Ctrl-C stops it)`);
    if (!lan) return;
    const addresses = networkAddresses();
    if (addresses.length === 0) console.log('this machine has no network address besides 127.0.0.1');
    for (const address of addresses) {
      const there = `http://${address}:${listening}/`;
      console.log(`on a phone on the same network: ${there}`);
      printQrCode(there);
    }
  }, (error) => {
    console.error(`prowl: cannot serve ${folder} on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
