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
// --cpu also traces each visit and prints the processor time of the page's main thread from
// navigation to its first frame (the thread time of its tasks until then): a busy machine
// stretches a visit's wall-clock time mostly by the waits for a free core, which this leaves out.

import { median, option, visitInTurn } from './first_visits.mjs';

const args = process.argv.slice(2);
const kRuns = Number(option(args, 'runs', 11));
const kCpu = args.includes('--cpu');
const also = args.flatMap((a, i) => (args[i - 1] === '--also' ? [a] : []));

const pages = [{ name: 'prowl', folder: process.env.PROWL_WEB_DIST, query: 'scene=12&autopilot' }];
for (const other of also) {
  const [folder, query = ''] = other.split('?');
  pages.push({ name: other, folder, query });
}

// Runs in the page before its own scripts: the first frame's time (however the page sets it) is
// marked in the trace too.
const markFirstFrame = () => {
  for (const name of ['prowlFirstFrameTime', 'peerFirstFrameTime']) {
    let value;
    Object.defineProperty(window, name, {
      get: () => value,
      set: (v) => {
        if (value === undefined) performance.mark('first frame');
        value = v;
      },
    });
  }
};

// The thread time of the main thread's tasks, in ms, from the navigation to the mark of the first
// frame, in the renderer that made the mark.
const mainThreadCpu = (events) => {
  const mark = events.find((e) => e.name === 'first frame' && e.cat.includes('blink.user_timing'));
  if (!mark) throw new Error('the trace has no mark of the first frame');
  const main = new Set(events.filter((e) => e.pid === mark.pid && e.name === 'thread_name' &&
    e.args.name === 'CrRendererMain').map((e) => e.tid));
  const start = events.find((e) => e.pid === mark.pid && e.name === 'navigationStart')?.ts ?? 0;
  return events.filter((e) => e.pid === mark.pid && main.has(e.tid) && e.ph === 'X' &&
    e.name === 'ThreadControllerImpl::RunTask' && e.ts >= start && e.ts < mark.ts)
    .reduce((sum, e) => sum + (e.tdur ?? 0), 0) / 1000;
};

const visits = await visitInTurn(pages, {
  runs: kRuns,
  before: async (tab) => {
    if (!kCpu) return;
    await tab.addInitScript(markFirstFrame);
    await tab.context().browser().startTracing(tab, {
      categories: ['toplevel', 'blink.user_timing', 'devtools.timeline', 'disabled-by-default-devtools.timeline'],
    });
  },
  measure: async (tab, i) => {
    const drawn = await tab.waitForFunction(
      () => window.prowlFirstFrameTime || window.peerFirstFrameTime || window.prowlProblem, null,
      { timeout: 90000, polling: 5 });
    const ms = await drawn.jsonValue();
    if (typeof ms !== 'number') throw new Error(`${pages[i].name} did not start: ${ms}`);
    if (!kCpu) return { ms };
    const trace = JSON.parse((await tab.context().browser().stopTracing()).toString());
    return { ms, cpu: mainThreadCpu(trace.traceEvents) };
  },
});
const times = new Map(pages.map((p, i) => [p.name, visits[i].map((v) => v.ms)]));

const game = times.get('prowl');
console.log(`first drawn frame, headless Chromium + SwiftShader, 1280x720, ${kRuns} first visits of each page in turn:`);
for (const [name, ms] of times) {
  const against = name === 'prowl' ? '' : `; the game's against it in the same round: ${median(game.map((g, i) => g / ms[i])).toFixed(2)}x`;
  console.log(`  ${name}: median ${median(ms).toFixed(0)} ms (${ms.map((m) => m.toFixed(0)).join(', ')})${against}`);
}
if (kCpu) {
  const cpus = new Map(pages.map((p, i) => [p.name, visits[i].map((v) => v.cpu)]));
  const gameCpu = cpus.get('prowl');
  console.log('processor time of the main thread to the first frame:');
  for (const [name, ms] of cpus) {
    const against = name === 'prowl' ? '' : `; the game's against it in the same round: ${median(gameCpu.map((g, i) => g / ms[i])).toFixed(2)}x`;
    console.log(`  ${name}: median ${median(ms).toFixed(0)} ms (${ms.map((m) => m.toFixed(0)).join(', ')})${against}`);
  }
}
