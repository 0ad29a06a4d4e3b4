// Where a first visit's time goes before the first drawn frame, for builds of the page side by
// side: when the WebAssembly's compile began and ended, when the module was instantiated, when
// main() ended (its first request for an animation frame) and when the first frame was drawn,
// each page's first visits taken in turn in one browser (level 12 with the autopilot, 1280x720).
//   PROWL_NODE_MODULES=build/node/node_modules PROWL_CHROMIUM=$(command -v chromium) \
//     node bench/web_first_marks.mjs [--runs 11] [--js-flags 'FLAGS'] DIST...
// --js-flags hands V8 flags to Chromium (--no-wasm-lazy-compilation, --no-liftoff, ...), to see
// what the WebAssembly's compile tiers cost. Printed: each page's medians, in ms from navigation.

import { createRequire } from 'node:module';

import { serve } from '../web/serve.mjs';
import { kChromiumFlags } from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const kRuns = Number(option('runs', 11));
const jsFlags = option('js-flags', '');
const kOptions = ['--runs', '--js-flags'];
const folders = args.filter((a, i) => !kOptions.includes(a) && !kOptions.includes(args[i - 1]));
const { chromium } = createRequire(`${process.env.PROWL_NODE_MODULES}/`)('playwright-core');

// Runs in the page before its own scripts: the marks, in ms from navigation.
const markPage = () => {
  const marks = {};
  window.prowlMarks = marks;
  const mark = (name) => {
    if (!(name in marks)) marks[name] = performance.now();
  };
  const compileStreaming = WebAssembly.compileStreaming;
  WebAssembly.compileStreaming = (...a) => {
    mark('compile begun');
    return compileStreaming.apply(WebAssembly, a).then((m) => {
      mark('compiled');
      return m;
    });
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...a) => instantiate.apply(WebAssembly, a).then((r) => {
    mark('instantiated');
    return r;
  });
  // main() ends by asking for the first animation frame (WebHost.cpp's frame loop).
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (f) => {
    if (marks.instantiated) mark('main ended');
    return requestFrame.call(window, f);
  };
};

const sites = [];
for (const folder of folders) sites.push(await serve(folder, 0, {}));
const launchArgs = jsFlags ? [...kChromiumFlags, `--js-flags=${jsFlags}`] : kChromiumFlags;
const browser = await chromium.launch({ executablePath: process.env.PROWL_CHROMIUM, args: launchArgs });
const visits = folders.map(() => []);
try {
  for (let run = 0; run < kRuns; ++run) {
    const order = [...folders.keys()];
    for (const i of run % 2 ? order.reverse() : order) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
      const tab = await context.newPage();
      await tab.addInitScript(markPage);
      await tab.goto(`${sites[i].url}?scene=12&autopilot`);
      await tab.waitForFunction(() => window.prowlFirstFrameTime || window.prowlProblem, null,
        { timeout: 90000, polling: 5 });
      const marks = await tab.evaluate(() => ({ ...window.prowlMarks, 'first frame': window.prowlFirstFrameTime }));
      if (typeof marks['first frame'] !== 'number') throw new Error(`${folders[i]} did not start`);
      visits[i].push(marks);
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
console.log(`marks of ${kRuns} first visits of each page in turn, medians in ms from navigation${jsFlags ? `, V8 flags ${jsFlags}` : ''}:`);
folders.forEach((folder, i) => {
  const of = (name) => median(visits[i].map((m) => m[name]));
  const span = (from, to) => median(visits[i].map((m) => m[to] - m[from]));
  const names = ['compile begun', 'compiled', 'instantiated', 'main ended', 'first frame'];
  console.log(`  ${folder}: ${names.map((n) => `${n} ${of(n).toFixed(0)}`).join(', ')}; main ${span('instantiated', 'main ended').toFixed(0)}, ` +
    `the first frame ${span('main ended', 'first frame').toFixed(0)}, both ${span('instantiated', 'first frame').toFixed(0)}`);
});
