// Writes NAME.br and NAME.gz beside every file of the page folder that compresses, so a server
// sends the smallest form a browser accepts without compressing on each request (web/serve.mjs
// does; so can any static host). The output depends on the bytes alone: the same page, the same files.
//   node web/precompress.mjs FOLDER

import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node web/precompress.mjs FOLDER');
  process.exit(2);
}

const compressors = {
  br: (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
  gz: (bytes) => gzipSync(bytes, { level: 9 }),
};

for (const name of readdirSync(folder)) {
  const file = join(folder, name);
  if (!statSync(file).isFile() || /\.(br|gz|png)$/.test(name)) continue;
  const bytes = readFileSync(file);
  for (const [suffix, compress] of Object.entries(compressors)) {
    const packed = compress(bytes);
    // A form that saves nothing is not worth a second copy; the server then sends the file itself.
    if (packed.length < bytes.length) writeFileSync(`${file}.${suffix}`, packed);
  }
}
