// The browser build's figures for the README: the download of a first visit (every file the page
// loads, gzipped as a static host serves it) and the time from navigation to the first drawn frame
// in headless Chromium (software WebGL2, so a phone's GPU does better). Run through scripts/web:
//   scripts/web figures              print the figures
//   scripts/web figures --readme     and write them into README.md between the web-figures marks

import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { kPhone, launchBrowser, newPhone, serveGame } from '../tests/web/harness.mjs';

const kRuns = 3;
const kBudgetBytes = 2 * 1024 * 1024;
const dist = process.env.PROWL_WEB_DIST;
const readme = fileURLToPath(new URL('../README.md', import.meta.url));

// One first visit: the page's files by path, and the milliseconds to the first drawn frame.
const visit = async (browser, url) => {
  const phone = await newPhone(browser);
  const page = await phone.newPage();
  const files = new Set();
  page.on('response', (r) => {
    const path = new URL(r.url()).pathname;
    if (r.url().startsWith(url) && r.status() === 200) files.add(path === '/' ? '/index.html' : path);
  });
  await page.goto(url);
  const firstFrame = await page.waitForFunction(() => window.prowlFirstFrameTime || window.prowlProblem, null,
    { timeout: 60000 }).then((h) => h.jsonValue());
  if (typeof firstFrame !== 'number') throw new Error(`the game did not start: ${firstFrame}`);
  await phone.close();
  return { files: [...files].sort(), firstFrame };
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const site = await serveGame();
const browser = await launchBrowser();
let visits;
try {
  visits = [];
  for (let i = 0; i < kRuns; ++i) visits.push(await visit(browser, site.url));
} finally {
  await browser.close();
  await site.close();
}

// Everything a first visit fetches: what the page loads, then what its service worker stores.
const files = new Set([...visits[0].files, ...readdirSync(dist).map((name) => `/${name}`)]);
const rows = [...files].sort().map((path) => {
  const bytes = readFileSync(join(dist, path));
  return { path, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
});
const total = rows.reduce((sum, r) => ({ raw: sum.raw + r.raw, gzipped: sum.gzipped + r.gzipped }), { raw: 0, gzipped: 0 });
const firstFrame = median(visits.map((v) => v.firstFrame));

const table = [
  `Measured by \`scripts/web figures\` (bench/web_figures.mjs): every file a first visit at ` +
    `${kPhone.width}x${kPhone.height} fetches (the page, then its service worker for offline play).`,
  '',
  '| file | size | gzipped |',
  '|---|---:|---:|',
  ...rows.map((r) => `| \`${r.path.slice(1)}\` | ${kb(r.raw)} | ${kb(r.gzipped)} |`),
  `| **everything the page loads** | **${kb(total.raw)}** | **${kb(total.gzipped)}** |`,
  '',
  `Time from navigation to the first drawn frame, headless Chromium with software WebGL2 (median of ${kRuns}): ` +
    `**${Math.round(firstFrame)} ms**.`,
].join('\n');

console.log(table);
if (total.gzipped > kBudgetBytes) console.log(`\nover the budget of ${kb(kBudgetBytes)} gzipped`);

if (process.argv.includes('--readme')) {
  const [begin, end] = ['<!-- web-figures:begin -->', '<!-- web-figures:end -->'];
  const text = readFileSync(readme, 'utf8');
  const from = text.indexOf(begin), to = text.indexOf(end);
  if (from < 0 || to < from) throw new Error(`README.md has no ${begin} ... ${end} block to fill`);
  writeFileSync(readme, `${text.slice(0, from + begin.length)}\n${table}\n${text.slice(to)}`);
  console.log('\nwritten into README.md');
}
process.exitCode = total.gzipped > kBudgetBytes ? 1 : 0;
