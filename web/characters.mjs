// Writes the characters beyond printable ASCII that the game's content holds, as UTF-8 text, for
// cutting the page's fonts down to what the game can draw (pyftsubset --text-file). The strings of
// every JSON file count as JSON reads them (an escape such as \u00e9 is the letter it stands for);
// a file that does not parse counts as its raw text, so nothing in it is missed. Sorted by code
// point, so the same content gives the same file.
//   node web/characters.mjs OUT FILE...

import { readFileSync, writeFileSync } from 'node:fs';

const [out, ...files] = process.argv.slice(2);
if (!out || files.length === 0) {
  console.error('usage: node web/characters.mjs OUT FILE...');
  process.exit(2);
}

const found = new Set();
const take = (text) => {
  for (const c of text) if (c.codePointAt(0) > 0x7e) found.add(c);
};
const walk = (value) => {
  if (typeof value === 'string') take(value);
  else if (Array.isArray(value)) value.forEach(walk);
  else if (value && typeof value === 'object') {
    for (const [key, item] of Object.entries(value)) {
      take(key);
      walk(item);
    }
  }
};

for (const file of files) {
  const text = readFileSync(file, 'utf8');
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    take(text);
    continue;
  }
  walk(parsed);
}
writeFileSync(out, [...found].sort((a, b) => a.codePointAt(0) - b.codePointAt(0)).join(''));
