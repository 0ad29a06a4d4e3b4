// A small static server for the page: scripts/web serve, the browser tests and the figures script.
// It listens on 127.0.0.1 only and serves files under one folder, nothing outside it.
//   node web/serve.mjs FOLDER [PORT]     prints the address; PORT 0 (the default 8080) picks a free one

import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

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

// Serves `folder` on 127.0.0.1:`port`; resolves to { url, close } once it listens.
export const serve = (folder, port = 0) => new Promise((done, fail) => {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const file = fileOf(root, request.url);
    const info = file && await stat(file).catch(() => null);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    } else if (!info || !info.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      response.writeHead(200, {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    }
  });
  server.on('error', fail);
  server.listen(port, '127.0.0.1', () => {
    const url = `http://127.0.0.1:${server.address().port}/`;
    done({ url, close: () => new Promise((closed) => server.close(closed)) });
  });
});

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port)).then(({ url }) => console.log(`Prowl is served at ${url} (Ctrl-C stops it)`), (error) => {
    console.error(`prowl: cannot serve ${folder} on port ${port}: ${error.message}`);
    process.exit(1);
  });
}
