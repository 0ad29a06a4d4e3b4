// Where a first visit's time goes before the first drawn frame, for builds of the page side by
// side: when the WebAssembly's compile began and ended, when the module was instantiated, when
// main() ended (when it started the frame loop) and when the first frame was drawn,
// each page's first visits taken in turn in one browser (level 12 with the autopilot, 1280x720).
//   PROWL_NODE_MODULES=build/node/node_modules PROWL_CHROMIUM=$(command -v chromium) \
//     node bench/web_first_marks.mjs [--runs 11] [--js-flags 'FLAGS'] DIST...
// --js-flags hands V8 flags to Chromium (--no-wasm-lazy-compilation, --no-liftoff, ...), to see
// what the WebAssembly's compile tiers cost. Printed: each page's medians, in ms from navigation.

import { median, option, visitInTurn } from './first_visits.mjs';

const args = process.argv.slice(2);
const kRuns = Number(option(args, 'runs', 11));
const jsFlags = option(args, 'js-flags', '');
const kOptions = ['--runs', '--js-flags'];
const folders = args.filter((a, i) => !kOptions.includes(a) && !kOptions.includes(args[i - 1]));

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
  // main() ends by starting the frame loop (WebHost.cpp): by queueing the first frame, or, in
  // builds that waited for the browser's next refresh to draw it, by asking for that.
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (f) => {
    if (marks.instantiated) mark('main ended');
    return requestFrame.call(window, f);
  };
  const queueTask = window.queueMicrotask;
  window.queueMicrotask = (f) => {
    if (marks.instantiated) mark('main ended');
    return queueTask.call(window, f);
  };
};

const visits = await visitInTurn(folders.map((folder) => ({ folder, query: 'scene=12&autopilot' })), {
  runs: kRuns,
  browserArgs: jsFlags ? [`--js-flags=${jsFlags}`] : [],
  before: (tab) => tab.addInitScript(markPage),
  measure: async (tab, i) => {
    await tab.waitForFunction(() => window.prowlFirstFrameTime || window.prowlProblem, null,
      { timeout: 90000, polling: 5 });
    const marks = await tab.evaluate(() => ({ ...window.prowlMarks, 'first frame': window.prowlFirstFrameTime }));
    if (typeof marks['first frame'] !== 'number') throw new Error(`${folders[i]} did not start`);
    return marks;
  },
});

console.log(`marks of ${kRuns} first visits of each page in turn, medians in ms from navigation${jsFlags ? `, V8 flags ${jsFlags}` : ''}:`);
folders.forEach((folder, i) => {
  const of = (name) => median(visits[i].map((m) => m[name]));
  const span = (from, to) => median(visits[i].map((m) => m[to] - m[from]));
  const names = ['compile begun', 'compiled', 'instantiated', 'main ended', 'first frame'];
  console.log(`  ${folder}: ${names.map((n) => `${n} ${of(n).toFixed(0)}`).join(', ')}; main ${span('instantiated', 'main ended').toFixed(0)}, ` +
    `the first frame ${span('main ended', 'first frame').toFixed(0)}, both ${span('instantiated', 'first frame').toFixed(0)}`);
});
