// First visits of pages taken in turn in one headless Chromium (SwiftShader, 1280x720), for the
// benchmarks of the page's start (web_first_frame.mjs, web_first_marks.mjs): every visit is a first
// visit (a fresh context), and the pages take turns, the order reversed every round, so a busy
// machine slows them alike. PROWL_NODE_MODULES names the folder of playwright-core, PROWL_CHROMIUM
// the browser.

import { createRequire } from 'node:module';

import { serve } from '../web/serve.mjs';
import { kChromiumFlags } from '../tests/web/harness.mjs';

// The value after `--name` among `args`, else `fallback`.
export const option = (args, name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Visits each of `pages` ({ folder, query }: a folder served on a port of its own, and the query of
// the visit) `runs` times in turn. `before(tab)` runs ahead of each visit's navigation (its init
// scripts, say); `measure(tab, i)` after it, and what it returns is kept. Returns each page's kept
// values, in the order of its visits. `browserArgs` go to Chromium after the project's flags.
export async function visitInTurn(pages, { runs, browserArgs = [], before = async () => {}, measure }) {
  const { chromium } = createRequire(`${process.env.PROWL_NODE_MODULES}/`)('playwright-core');
  const sites = [];
  for (const page of pages) sites.push(await serve(page.folder, 0, {}));
  const browser = await chromium.launch({
    executablePath: process.env.PROWL_CHROMIUM,
    args: [...kChromiumFlags, ...browserArgs],
  });
  const kept = pages.map(() => []);
  try {
    for (let run = 0; run < runs; ++run) {
      const order = [...pages.keys()];
      for (const i of run % 2 ? order.reverse() : order) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
        const tab = await context.newPage();
        await before(tab);
        await tab.goto(`${sites[i].url}${pages[i].query ? `?${pages[i].query}` : ''}`);
        kept[i].push(await measure(tab, i));
        await context.close();
      }
    }
  } finally {
    await browser.close();
    for (const site of sites) await site.close();
  }
  return kept;
}
