// The time from navigation to the first drawn frame of the browser build (level 12 with the
// autopilot, 1280x720, headless Chromium with SwiftShader), beside other pages, each visited in
// turn in one browser: every visit is a first visit (a fresh context), and the pages take turns
// (the order reversed every round), so a busy machine slows them alike. Run through scripts/web:
//   scripts/web first [--runs 11] [--also PAGE_DIR?QUERY ...]
// --also adds another page: a peer (its folder and query, `dist?props=1&instanced=1`), or another
// build of the game (`dist?scene=12&autopilot`). A page says it has drawn by setting
// window.prowlFirstFrameTime or window.peerFirstFrameTime to performance.now() after its first
// frame's draw calls. Printed: each page's median and its visits, and the median over rounds of
// its time against the game's in the same round.

import { createRequire } from 'node:module';

import { serve } from '../web/serve.mjs';
import { kChromiumFlags } from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const kRuns = Number(option('runs', 11));
const also = args.flatMap((a, i) => (args[i - 1] === '--also' ? [a] : []));
const { chromium } = createRequire(`${process.env.PROWL_NODE_MODULES}/`)('playwright-core');

const sites = [await serve(process.env.PROWL_WEB_DIST, 0, {})];
const pages = [{ name: 'prowl', url: `${sites[0].url}?scene=12&autopilot` }];
for (const other of also) {
  const [folder, query = ''] = other.split('?');
  const site = await serve(folder, 0, {});
  sites.push(site);
  pages.push({ name: other, url: `${site.url}${query ? `?${query}` : ''}` });
}

const browser = await chromium.launch({ executablePath: process.env.PROWL_CHROMIUM, args: kChromiumFlags });
const times = new Map(pages.map((p) => [p.name, []]));
try {
  for (let run = 0; run < kRuns; ++run) {
    for (const page of run % 2 ? [...pages].reverse() : pages) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
      const tab = await context.newPage();
      await tab.goto(page.url);
      const drawn = await tab.waitForFunction(
        () => window.prowlFirstFrameTime || window.peerFirstFrameTime || window.prowlProblem, null,
        { timeout: 90000, polling: 5 });
      const ms = await drawn.jsonValue();
      if (typeof ms !== 'number') throw new Error(`${page.name} did not start: ${ms}`);
      times.get(page.name).push(ms);
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const site of sites) await site.close();
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const game = times.get('prowl');
console.log(`first drawn frame, headless Chromium + SwiftShader, 1280x720, ${kRuns} first visits of each page in turn:`);
for (const [name, ms] of times) {
  const against = name === 'prowl' ? '' : `; the game's against it in the same round: ${median(game.map((g, i) => g / ms[i])).toFixed(2)}x`;
  console.log(`  ${name}: median ${median(ms).toFixed(0)} ms (${ms.map((m) => m.toFixed(0)).join(', ')})${against}`);
}
