// The browser build's figures for the README: the bytes a first visit and a repeat visit move over
// the network, as the browser's resource timing reports them (transferSize: headers and the body
// as sent, Brotli from web/serve.mjs), file by file, and the time from navigation to the first drawn
// frame in headless Chromium (software WebGL2, so a phone's GPU does better). Run through scripts/web:
//   scripts/web figures              print the figures
//   scripts/web figures --readme     and write them into README.md between the web-figures marks

import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { kPhone, launchBrowser, newPhone, openGame, serveGame, waitForState } from '../tests/web/harness.mjs';

const kRuns = 3;
const kBudgetBytes = 250 * 1024;
const dist = process.env.PROWL_WEB_DIST;
const readme = fileURLToPath(new URL('../README.md', import.meta.url));

// Every transfer a timeline lists: [path, bytes on the wire], the document's own first.
const transfers = () => {
  const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
  return entries.map((e) => [new URL(e.name).pathname, e.transferSize]);
};

// Waits until the service worker has stored every file of this build.
const storedForOffline = (page) => page.waitForFunction(async () => {
  const build = await (await fetch('build.json')).json();
  return (await (await caches.open(`prowl-${build.build}`)).keys()).length >= 8;
}, null, { timeout: 60000, polling: 200 });

// One first visit and one repeat visit of a fresh phone: their transfers and the first frame's time.
const visit = async (browser, url) => {
  const phone = await newPhone(browser);
  const page = await openGame(phone, url);
  await waitForState(page, 'the first frame', (s) => s.frames > 0, 60000);
  const firstFrame = await page.evaluate(() => window.prowlFirstFrameTime);
  await storedForOffline(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The worker may be running before the browser context has told of it.
  const worker = phone.serviceWorkers()[0] ?? await phone.waitForEvent('serviceworker');
  const first = [...await page.evaluate(transfers), ...await worker.evaluate(transfers)];
  const again = await openGame(phone, url);
  await waitForState(again, 'the first frame of a repeat visit', (s) => s.frames > 0, 60000);
  const repeat = await again.evaluate(transfers);
  await phone.close();
  return { first, repeat, firstFrame };
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const sum = (pairs) => pairs.reduce((total, [, bytes]) => total + bytes, 0);

const site = await serveGame();
const browser = await launchBrowser();
const visits = [];
try {
  for (let i = 0; i < kRuns; ++i) visits.push(await visit(browser, site.url));
} finally {
  await browser.close();
  await site.close();
}

const { first, repeat } = visits[0];
// One row a file: a file checked again (a 304 for the worker's store) adds its few bytes to its row.
const byName = new Map();
for (const [path, bytes] of first) {
  const name = path === '/' ? 'index.html' : path.slice(1);
  const row = byName.get(name) || { name, size: statSync(join(dist, name)).size, wire: 0, fetches: 0 };
  row.wire += bytes;
  row.fetches += bytes > 0 ? 1 : 0;
  byName.set(name, row);
}
const rows = [...byName.values()].filter((r) => r.wire > 0).sort((a, b) => a.name.localeCompare(b.name));
const firstTotal = sum(first);
const repeatTotal = sum(repeat);
const firstFrame = median(visits.map((v) => v.firstFrame));

const table = [
  `Measured by \`scripts/web figures\` (bench/web_figures.mjs) at ${kPhone.width}x${kPhone.height}: what each file of a ` +
    'first visit moved over the network by the resource timing of the page and of its service worker (headers and ' +
    'the body as sent: Brotli from `web/serve.mjs`; files with a hash in their name are kept by the browser for a year). ' +
    'The service worker\'s own script (`sw.js`, under 1 KB) is in no timeline.',
  '',
  '| file | size | on the wire |',
  '|---|---:|---:|',
  ...rows.map((r) => `| \`${r.name.replace(/\.[0-9a-f]{12}\./, '.')}\` | ${kb(r.size)} | ${kb(r.wire)}${r.fetches > 1 ? ' (sent once, then confirmed)' : ''} |`),
  `| **a first visit** | | **${kb(firstTotal)}** |`,
  `| **a repeat visit** (the offline copy, every file from the service worker) | | **${kb(repeatTotal)}** |`,
  '',
  `Time from navigation to the first drawn frame, headless Chromium with software WebGL2 (median of ${kRuns}): ` +
    `**${Math.round(firstFrame)} ms**.`,
].join('\n');

console.log(table);
if (firstTotal > kBudgetBytes) console.log(`\nover the budget of ${kb(kBudgetBytes)} on the wire`);

if (process.argv.includes('--readme')) {
  const [begin, end] = ['<!-- web-figures:begin -->', '<!-- web-figures:end -->'];
  const text = readFileSync(readme, 'utf8');
  const from = text.indexOf(begin), to = text.indexOf(end);
  if (from < 0 || to < from) throw new Error(`README.md has no ${begin} ... ${end} block to fill`);
  writeFileSync(readme, `${text.slice(0, from + begin.length)}\n${table}\n${text.slice(to)}`);
  console.log('\nwritten into README.md');
}
process.exitCode = firstTotal > kBudgetBytes ? 1 : 0;
