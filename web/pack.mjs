// Packs the files the page's game reads (the content and the cut-down fonts) into one file,
// prowl.data, which the page downloads beside the WebAssembly and hands to the game whole
// (app/WebFiles.cpp reads it). The files go in the order given, so the same files make the same
// pack. A JSON file that parses goes in without the whitespace between its values (every value,
// number and string is kept as written); one that does not parse goes in as it is, so the game
// reports it as the desktop game does.
//   node web/pack.mjs OUT SOURCE=PATH...    PATH: where the game finds the file (/content/build.json)
//
// The pack: a line "prowl-pack 1", a line with the number of files, a line "SIZE PATH" for each,
// then the files' bytes one after another in the same order.

import { readFileSync, writeFileSync } from 'node:fs';

const [out, ...entries] = process.argv.slice(2);
if (!out || entries.length === 0 || entries.some((e) => !e.includes('='))) {
  console.error('usage: node web/pack.mjs OUT SOURCE=PATH...');
  process.exit(2);
}

// `text` with the whitespace outside strings taken out.
const withoutWhitespace = (text) => {
  let kept = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      kept += c;
      if (c === '\\') kept += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      kept += c;
      inString = true;
    } else if (c !== ' ' && c !== '\n' && c !== '\r' && c !== '\t') {
      kept += c;
    }
  }
  return kept;
};

const packed = entries.map((entry) => {
  const at = entry.lastIndexOf('=');
  const [source, path] = [entry.slice(0, at), entry.slice(at + 1)];
  if (!path.startsWith('/') || /[\n\r]/.test(path)) throw new Error(`${entry}: the path in the game must be absolute`);
  let bytes = readFileSync(source);
  if (source.endsWith('.json')) {
    const text = bytes.toString('utf8');
    let parses = true;
    try {
      JSON.parse(text);
    } catch {
      parses = false;
    }
    if (parses) bytes = Buffer.from(withoutWhitespace(text), 'utf8');
  }
  return { path, bytes };
});

const index = [`prowl-pack 1\n${packed.length}\n`, ...packed.map((f) => `${f.bytes.length} ${f.path}\n`)].join('');
writeFileSync(out, Buffer.concat([Buffer.from(index, 'utf8'), ...packed.map((f) => f.bytes)]));
