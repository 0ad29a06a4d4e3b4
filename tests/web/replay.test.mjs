// The same replay gives the same state hash on every frame in the browser build's WebAssembly as
// in the native build: long runs on the level with the most prey, the lion steered about so the
// prey flee and steer round props and water. Where the two builds go apart, the test names the
// first frame and the first part of the state (an object, the clock, the random generator...)
// that differs, from the hash's parts at that frame on both sides. Then the pause screen's SAVE
// REPLAY and a replay file dropped on the page.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { buttonFor, newPhone, openGame, pageAndBrowser, tapButton, waitForState } from './harness.mjs';

const native = process.env.PROWL_NATIVE;
if (!native) throw new Error('PROWL_NATIVE is not set: run the browser tests through scripts/web test');

const buildId = () => /\(build ([0-9a-f]+)\)/.exec(execFileSync(native, ['--version'], { encoding: 'utf8' }))[1];

// A replay written by hand: level 12 for `frames` frames, the stick pushed a new way every 1.5 s
// (the ways drawn from `seed` by a small generator of its own), a jump now and then, and a pause
// and resume in the middle.
const huntReplay = (build, seed, frames) => {
  let s = seed >>> 0;
  const next = () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
  const lines = ['prowl-replay 1', `build ${build}`, `seed ${seed}`, 'scene 12', 'store GDPR 1'];
  for (let frame = 30; frame + 30 < frames; frame += 90) {
    const x = (next() * 2 - 1).toFixed(3), y = (next() * 1.4 - 0.4).toFixed(3);
    lines.push(`${frame} stick ${x} ${y}`);
    if (next() < 0.3) lines.push(`${frame + 20} key-down Space`, `${frame + 26} key-up Space`);
  }
  const middle = Math.floor(frames / 2);
  lines.push(`${middle} press GamePlay.PauseButton`, `${middle + 45} press GamePlay.ResumeButton`);
  const at = (line) => Number(line.split(' ')[0]);
  const events = lines.slice(5).sort((a, b) => at(a) - at(b));
  return [...lines.slice(0, 5), ...events, `end ${frames}`, ''].join('\n');
};

// "hash FRAME HEX" lines as a map from frame to hash; "hash-part FRAME NAME HEX" as a list.
const hashes = (text) => new Map(text.split('\n').filter((l) => l.startsWith('hash ')).map((l) => {
  const [, frame, hex] = l.split(' ');
  return [Number(frame), hex];
}));
const parts = (text) => text.split('\n').filter((l) => l.startsWith('hash-part ')).map((l) => {
  const words = l.split(' ');
  return { name: words.slice(2, -1).join(' '), hash: words.at(-1) };
});

describe('the browser build and the native build play a replay alike', () => {
  const web = pageAndBrowser();
  let page, folder, build;

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'prowl-cross-build-'));
    build = buildId();
    page = await openGame(await newPhone(web.browser), web.url);
    await waitForState(page, 'the game running', (s) => s.frames > 0);
  });

  after(() => {
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  const nativeLines = (replay, dump) => {
    const file = join(folder, 'run.replay');
    writeFileSync(file, replay);
    const args = ['--headless', '--replay', file, '--hash-every', '1', ...(dump ? ['--hash-dump', String(dump)] : [])];
    return execFileSync(native, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  };
  const webLines = (replay, dump) => page.evaluate(([text, frame]) =>
    window.Module.ccall('prowl_replay_hashes', 'string', ['string', 'number', 'number'], [text, 1, frame]),
  [replay, dump ?? 0]);

  // Nothing when both builds give the same hashes on every frame; else where they went apart.
  const firstDifference = async (nativeReplay, webReplay = nativeReplay) => {
    const [mine, theirs] = [nativeLines(nativeReplay), await webLines(webReplay)];
    assert.ok(!theirs.startsWith('error'), `the page refused the replay: ${theirs}`);
    const [a, b] = [hashes(mine), hashes(theirs)];
    assert.ok(a.size > 0 && a.size === b.size, `native ${a.size} hashes, web ${b.size}`);
    const frame = [...a.keys()].find((f) => a.get(f) !== b.get(f));
    if (frame === undefined) return null;
    const [nativeParts, webParts] = [parts(nativeLines(nativeReplay, frame)), parts(await webLines(webReplay, frame))];
    const differing = nativeParts.find((p, i) => p.name !== webParts[i]?.name || p.hash !== webParts[i]?.hash);
    return { frame, part: differing?.name ?? `the number of parts (${nativeParts.length}, ${webParts.length})` };
  };

  for (const seed of [1, 7, 2024]) {
    test(`level 12 for 70 s of play, seed ${seed}: the same hash on every frame`, async () => {
      const difference = await firstDifference(huntReplay(build, seed, 70 * 60));
      assert.equal(difference, null,
        difference && `the builds went apart at frame ${difference.frame}, first in "${difference.part}"`);
    });
  }

  test('a difference is named by its first frame and the first part that differs', async () => {
    const replay = huntReplay(build, 5, 120);
    const difference = await firstDifference(replay, replay.replace('seed 5', 'seed 6'));
    assert.deepEqual(difference, { frame: 1, part: 'random' });
  });

  test('a replay of another build is refused on the page too', async () => {
    const lines = await webLines(huntReplay('0123456789abcdef', 1, 60));
    assert.match(lines, /^error: .*made by build 0123456789abcdef/);
  });
});

// SAVE REPLAY on the pause screen downloads the game so far; the file dropped on the page plays
// it again there, to the same pause, with the player's own progress left as it was.
describe('a replay saved from the pause screen and dropped on the page', () => {
  const web = pageAndBrowser();

  const dropFile = (page, name, text) => page.evaluate(([fileName, contents]) => {
    const data = new DataTransfer();
    data.items.add(new File([contents], fileName, { type: 'text/plain' }));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [name, text]);

  test('the download holds the run to the pause, and dropped back it plays to the same pause', async () => {
    const phone = await newPhone(web.browser);
    const page = await openGame(phone, `${web.url}?scene=3&seed=11&stick=0,1@0.5&press=GamePlay.PauseButton@2`);
    await waitForState(page, 'the pause screen', (s) => s.visiblePanels.includes('PausedPanel'));
    const [download] = await Promise.all([page.waitForEvent('download'), tapButton(page, 'ReplayButton.Save')]);
    assert.match(download.suggestedFilename(), /^prowl-scene-03-frame-\d+\.replay$/);
    const text = readFileSync(await download.path(), 'utf8');
    assert.match(text, /^prowl-replay 1\nbuild [0-9a-f]{16}\nseed 11\nscene 3\n/);
    assert.match(text, /\n30 stick 0 1\n/);
    assert.match(text, /\n120 press GamePlay.PauseButton\n/);
    assert.match(text, /\d+ pointer-down /, 'the tap on SAVE REPLAY is in it too');
    assert.match(text, /\nend \d+\n$/);
    assert.ok(text.length < 4096, `a short run is a short file (${text.length} bytes)`);

    const progress = await page.evaluate(() => JSON.stringify(localStorage));
    assert.equal(await page.title(), 'Prowl');
    await dropFile(page, 'bug.replay', text);
    await page.waitForURL(/\?replay=/);
    // The title says a replay plays, as a desktop window's does, until the replay's last frame.
    await page.waitForFunction(() => document.title === 'Prowl (replay)', null, { timeout: 30000 });
    const end = Number(/\nend (\d+)\n$/.exec(text)[1]);
    const watched = await waitForState(page, 'the replay at its end', (s) => s.frames >= end);
    assert.equal(watched.scene, 3);
    assert.ok(watched.visiblePanels.includes('PausedPanel'), 'paused where the replay was saved');
    assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), progress, 'the progress is untouched');
    await page.waitForFunction(() => document.title === 'Prowl', null, { timeout: 5000 });
  });

  // The browser numbers every touch anew, for as long as the page is open; a replay numbers the
  // fingers on the screen. A game of many touches saved on the page plays natively to its hashes.
  test('a game of many touches saved on the page replays natively to the hashes the page had', async () => {
    const page = await openGame(await newPhone(web.browser), `${web.url}?scene=1&seed=5`);
    await waitForState(page, 'level 1 in play', (s) => s.scene === 1 && s.timeScale === 1);
    for (let i = 0; i < 24; ++i) {
      await page.touchscreen.tap(150 + (i % 4) * 40, 250);
      await page.waitForTimeout(20);
    }
    await tapButton(page, 'GamePlay.PauseButton');
    const paused = await waitForState(page, 'the pause screen', (s) => s.visiblePanels.includes('PausedPanel'));
    const [download] = await Promise.all([page.waitForEvent('download'), tapButton(page, 'ReplayButton.Save')]);
    const text = readFileSync(await download.path(), 'utf8');
    const fingers = [...text.matchAll(/\n\d+ pointer-down (\d+) /g)].map((m) => Number(m[1]));
    assert.ok(fingers.length > 24 && fingers.every((f) => f === 0), `one finger at a time is finger 0: ${fingers}`);
    const folder = mkdtempSync(join(tmpdir(), 'prowl-touches-replay-'));
    try {
      writeFileSync(join(folder, 'touches.replay'), text);
      const replayed = hashes(execFileSync(native, ['--headless', '--replay', join(folder, 'touches.replay'),
        '--hash-every', '1'], { encoding: 'utf8', maxBuffer: 64 << 20 }));
      assert.equal(replayed.get(paused.frames), paused.hash, `the pause at frame ${paused.frames}`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  // The page's menu has no quit button, the desktop's has: the file says which, so the native
  // game plays the page's menu as the page did, to the same hashes.
  test('a game begun in the menu replays natively to the hashes the page had', async () => {
    const page = await openGame(await newPhone(web.browser), `${web.url}?seed=11`);
    const menu = await waitForState(page, 'the consent panel', (s) => s.frames > 0 && s.visiblePanels.includes('gdprscene'));
    await tapButton(page, 'gdprdialog.IACCEPT');
    await tapButton(page, 'MainMenu.Play');
    await tapButton(page, 'MainMenu.Lion1SelecButton');
    await tapButton(page, 'MainMenu.Level1');
    const level = await waitForState(page, 'level 1', (s) => s.scene === 1 && s.timeScale === 1);
    await tapButton(page, 'GamePlay.PauseButton');
    await waitForState(page, 'the pause screen', (s) => s.visiblePanels.includes('PausedPanel'));
    const [download] = await Promise.all([page.waitForEvent('download'), tapButton(page, 'ReplayButton.Save')]);
    const text = readFileSync(await download.path(), 'utf8');
    assert.match(text, /^prowl-replay 1\nbuild [0-9a-f]{16}\nseed 11\nscene 0\n(.*\n)*can-quit 0\n/);

    const folder = mkdtempSync(join(tmpdir(), 'prowl-menu-replay-'));
    try {
      writeFileSync(join(folder, 'menu.replay'), text);
      const replayed = hashes(execFileSync(native, ['--headless', '--replay', join(folder, 'menu.replay'),
        '--hash-every', '1'], { encoding: 'utf8', maxBuffer: 64 << 20 }));
      assert.equal(replayed.get(menu.frames), menu.hash, `the menu at frame ${menu.frames}`);
      assert.equal(replayed.get(level.frames), level.hash, `level 1 at frame ${level.frames}`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  // A desktop's game begins in a menu with a quit button, and its replay plays on the page with it,
  // as it was recorded. Once the replay is over the game is the page's player's, and a page has
  // nothing to quit: the button goes, and stays gone in the menus after.
  test('a desktop replay dropped on the page leaves no quit button behind once it is over', async () => {
    const end = 240;
    const desktop = ['prowl-replay 1', `build ${buildId()}`, 'seed 3', 'scene 0', 'store GDPR 1', `end ${end}`, ''];
    const page = await openGame(await newPhone(web.browser), web.url);
    await waitForState(page, 'the game running', (s) => s.frames > 0);
    await dropFile(page, 'desktop.replay', desktop.join('\n'));
    await page.waitForURL(/\?replay=/);
    const watching = await waitForState(page, 'the replay\'s menu', (s) => s.visiblePanels.includes('MainMenuPanel'));
    if (watching.frames < end) assert.ok(buttonFor(watching, 'MainMenu.Quit'), 'the replay plays as recorded');
    const over = await waitForState(page, 'the replay over', (s) => s.frames > end + 1);
    assert.equal(buttonFor(over, 'MainMenu.Quit'), undefined, 'the page\'s player has nothing to quit');
    await tapButton(page, 'MainMenu.Play');
    await tapButton(page, 'MainMenu.LionSelectionbackbutton');
    const back = await waitForState(page, 'the main menu again', (s) => s.visiblePanels.includes('MainMenuPanel'));
    assert.equal(buttonFor(back, 'MainMenu.Quit'), undefined);
  });

  test('a dropped file that is no replay is refused on the page with the reason', async () => {
    const page = await openGame(await newPhone(web.browser), web.url);
    await waitForState(page, 'the game running', (s) => s.frames > 0);
    await dropFile(page, 'notes.txt', 'hello\n');
    await page.waitForURL(/\?replay=/);
    const problem = page.locator('#problem');
    await problem.waitFor({ state: 'visible' });
    assert.match(await problem.innerText(), /This replay cannot be played: .*no prowl replay file/);
    assert.equal(await page.title(), 'Prowl', 'no replay plays');
  });
});
