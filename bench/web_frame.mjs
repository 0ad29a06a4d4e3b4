// The browser build's frame under software WebGL2: headless Chromium (SwiftShader) at 1280x720
// with the frame-rate limit off, level 12 with the autopilot. Per first visit, over SECONDS of
// frames: the mean frame interval, and the CPU time a frame of Chromium's GPU process (where
// SwiftShader runs the page's GL calls, on as many threads as it likes) and of the page's
// renderer (the game's own code), read from /proc. Wall time swings with the machine's load; the
// GPU process's CPU time a frame much less. Run through scripts/web:
//   scripts/web frame [--runs 3] [--seconds 4] [--no-antialias] [--vsync] [--also PAGE_DIR?QUERY ...]
// --also measures another page (a peer: its folder and its query, `dist?props=1`) in the same
// browser, alternating with the game's visits, so both see the same machine. --vsync keeps the
// frame-rate limit on, as a player's browser has it: the interval then says how steady 60 is.

import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';

import { serve } from '../web/serve.mjs';
import { kChromiumFlags } from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const kRuns = Number(option('runs', 3));
const kSeconds = Number(option('seconds', 4));
const kSettle = 1500;  // ms after the first frame before measuring: the first frames compile and upload
const noAntialias = args.includes('--no-antialias');
const vsync = args.includes('--vsync');
const also = args.flatMap((a, i) => (args[i - 1] === '--also' ? [a] : []));

const { chromium } = createRequire(`${process.env.PROWL_NODE_MODULES}/`)('playwright-core');
const kTicksPerSecond = 100;  // USER_HZ of /proc/PID/stat

const processCpuMs = (pid) => {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / kTicksPerSecond;  // utime + stime
};
// Chromium's processes under `root`, by their --type (the browser itself has none).
const processesOf = (root) => {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(name)]);
    } catch { /* gone */ }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      try {
        const type = readFileSync(`/proc/${child}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
        found.push({ pid: child, type: type ? type[1] : '' });
      } catch { /* gone */ }
      walk(child);
    }
  };
  walk(root);
  return found;
};
const cpuOfType = (root, type) => processesOf(root).filter((p) => p.type === type)
  .reduce((sum, p) => { try { return sum + processCpuMs(p.pid); } catch { return sum; } }, 0);

// Before the page's scripts: the frame-interval clock, and multisampling off when asked: the
// context's (a peer's antialias) and the game's own draw target's, made with one sample.
const initScript = (antialiasOff) => {
  window.__raf = window.requestAnimationFrame.bind(window);
  if (!antialiasOff) return;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    return getContext.call(this, type, { ...(attributes || {}), antialias: false });
  };
  const storage = WebGL2RenderingContext.prototype.renderbufferStorageMultisample;
  WebGL2RenderingContext.prototype.renderbufferStorageMultisample = function (target, samples, ...rest) {
    return storage.call(this, target, 0, ...rest);
  };
};
const frameInterval = (seconds) => new Promise((done) => {
  const stamps = [];
  const tick = (t) => {
    stamps.push(t);
    if (t - stamps[0] < seconds * 1000) window.__raf(tick);
    else done({ frames: stamps.length - 1, ms: (t - stamps[0]) / (stamps.length - 1) });
  };
  window.__raf(tick);
});

const game = await serve(process.env.PROWL_WEB_DIST, 0, {});
const pages = [{ name: 'prowl', url: `${game.url}?scene=12&autopilot`, ready: 'window.prowlFirstFrameTime' }];
const others = [];
for (const other of also) {
  const [folder, query = ''] = other.split('?');
  const site = await serve(folder, 0, {});
  others.push(site);
  // A page other than the game says it has drawn once its canvas has been sized and a frame passed.
  pages.push({ name: folder, url: `${site.url}${query ? `?${query}` : ''}`, ready: 'document.readyState === "complete"' });
}

const server = await chromium.launchServer({ executablePath: process.env.PROWL_CHROMIUM,
  args: [...kChromiumFlags, ...(vsync ? [] : ['--disable-frame-rate-limit', '--disable-gpu-vsync'])] });
const browserPid = server.process().pid;
const browser = await chromium.connect(server.wsEndpoint());
const results = new Map(pages.map((p) => [p.name, []]));
try {
  for (let run = 0; run < kRuns; ++run) {
    for (const page of run % 2 ? [...pages].reverse() : pages) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
      await context.addInitScript(initScript, noAntialias);
      const tab = await context.newPage();
      await tab.goto(page.url);
      await tab.waitForFunction(page.ready, null, { timeout: 90000 });
      await tab.waitForTimeout(kSettle);
      const gpu0 = cpuOfType(browserPid, 'gpu-process'), renderer0 = cpuOfType(browserPid, 'renderer');
      const { frames, ms } = await tab.evaluate(frameInterval, kSeconds);
      const gpu = (cpuOfType(browserPid, 'gpu-process') - gpu0) / frames;
      const renderer = (cpuOfType(browserPid, 'renderer') - renderer0) / frames;
      results.get(page.name).push({ ms, gpu, renderer });
      console.error(`run ${run + 1} ${page.name}: ${ms.toFixed(1)} ms a frame, GPU process ${gpu.toFixed(1)} ms, renderer ${renderer.toFixed(1)} ms`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
  await game.close();
  for (const site of others) await site.close();
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`web frame, headless Chromium + SwiftShader, 1280x720, ${vsync ? 'vsync on' : 'frame-rate limit off'}${noAntialias ? ', antialias off' : ''}, median of ${kRuns} x ${kSeconds} s:`);
for (const [name, rows] of results) {
  const m = (key) => median(rows.map((r) => r[key])).toFixed(1);
  console.log(`  ${name}: ${m('ms')} ms a frame (${(1000 / median(rows.map((r) => r.ms))).toFixed(1)} a second); CPU a frame: GPU process ${m('gpu')} ms, renderer ${m('renderer')} ms`);
}
