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

import { median, option, visitInTurn } from './first_visits.mjs';

const args = process.argv.slice(2);
const kRuns = Number(option(args, 'runs', 11));
const also = args.flatMap((a, i) => (args[i - 1] === '--also' ? [a] : []));

const pages = [{ name: 'prowl', folder: process.env.PROWL_WEB_DIST, query: 'scene=12&autopilot' }];
for (const other of also) {
  const [folder, query = ''] = other.split('?');
  pages.push({ name: other, folder, query });
}

const visits = await visitInTurn(pages, {
  runs: kRuns,
  measure: async (tab, i) => {
    const drawn = await tab.waitForFunction(
      () => window.prowlFirstFrameTime || window.peerFirstFrameTime || window.prowlProblem, null,
      { timeout: 90000, polling: 5 });
    const ms = await drawn.jsonValue();
    if (typeof ms !== 'number') throw new Error(`${pages[i].name} did not start: ${ms}`);
    return ms;
  },
});
const times = new Map(pages.map((p, i) => [p.name, visits[i]]));

const game = times.get('prowl');
console.log(`first drawn frame, headless Chromium + SwiftShader, 1280x720, ${kRuns} first visits of each page in turn:`);
for (const [name, ms] of times) {
  const against = name === 'prowl' ? '' : `; the game's against it in the same round: ${median(game.map((g, i) => g / ms[i])).toFixed(2)}x`;
  console.log(`  ${name}: median ${median(ms).toFixed(0)} ms (${ms.map((m) => m.toFixed(0)).join(', ')})${against}`);
}
