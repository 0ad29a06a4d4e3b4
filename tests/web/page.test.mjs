// The page around the game: a clear message where WebGL2 is missing, the landscape hint on a
// phone held upright, sound turned on by the first tap, a lost WebGL context told, a desktop
// browser playing with the mouse and keyboard, a level paused when the page loses the player, the
// developer log kept out of the console, buttons kept clear of a phone's notch, a button's pressed
// look under the finger, and a hunt played with two fingers.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  buttonFor, canvasColourAt, checkWebGl, gameState, kPhone, newPhone, openGame, pageAndBrowser, restingButton, tapButton,
  touchScreen, waitForState,
} from './harness.mjs';

const web = pageAndBrowser();

test('without WebGL2 the page says what is missing and starts no game', async () => {
  const context = await web.browser.newContext();
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...options) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...options);
    };
  });
  const page = await openGame(context, web.url);
  const message = page.locator('#problem');
  await message.waitFor({ state: 'visible' });
  assert.match(await message.innerText(), /WebGL 2/);
  // The files were asked for before the page knew (so that a browser that draws gets them
  // sooner), but the game's script never runs and the message stays.
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  assert.match(await message.innerText(), /WebGL 2/);
  checkWebGl(page);
  await context.close();
});

test('a phone held upright is asked to turn sideways', async () => {
  const context = await web.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await openGame(context, web.url);
  const hint = page.locator('#turn');
  await hint.waitFor({ state: 'visible' });
  assert.match(await hint.innerText(), /sideways/);
  await page.setViewportSize({ width: 844, height: 390 });
  await hint.waitFor({ state: 'hidden' });
  checkWebGl(page);
  await context.close();
});

// The game cannot start (here: an address it cannot take): a phone held upright shows why, not
// the hint to turn it sideways to play.
test('on a phone held upright a problem is shown over the hint to turn it', async () => {
  const context = await web.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await openGame(context, `${web.url}?sceen=3`);
  await page.locator('#problem').waitFor({ state: 'visible', timeout: 30000 });
  assert.ok(await page.locator('#turn').isVisible(), 'the hint is there too');
  const onTop = await page.evaluate(() => {
    const box = document.getElementById('problem-text').getBoundingClientRect();
    const top = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return top && top.closest('#problem') ? 'problem' : top && top.closest('#turn') ? 'turn' : top?.id;
  });
  assert.equal(onTop, 'problem', 'the message is what the player sees');
  await context.close();
});

// A phone's browser holds every new audio context back ('suspended') until the player touches the
// page; Safari also stops a running one for a call or another app's sound ('interrupted').
for (const heldBack of ['suspended', 'interrupted']) {
  test(`the first tap turns on the sound the browser held back (${heldBack})`, async () => {
    const context = await web.browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    await context.addInitScript((state) => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(...args) {
          super(...args);
          this.suspend();
          this.heldBack = state;  // Chromium has no 'interrupted' of its own: the state says so
        }
        get state() {
          return this.heldBack ?? super.state;
        }
        resume() {
          this.heldBack = undefined;
          return super.resume();
        }
      };
    }, heldBack);
    const page = await openGame(context, `${web.url}?scene=1`);
    await waitForState(page, 'level 1', (s) => s.scene === 1 && s.frames > 0);
    const sound = () => page.evaluate(() => window.prowlSound());
    await page.waitForFunction((state) => window.prowlSound().every((s) => s === state), heldBack);
    assert.ok((await sound()).length > 0, 'the game made an audio context');
    await page.touchscreen.tap(422, 100);
    await page.waitForFunction(() => window.prowlSound().every((state) => state === 'running'));
    checkWebGl(page);
    await context.close();
  });
}

test('the page plays the mixer\'s sound: buffers end to end on the audio clock, not silent, under the ceiling', async () => {
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  // Every buffer the game hands to Web Audio, with where on the context's clock it starts.
  await context.addInitScript(() => {
    window.played = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when, ...rest) {
      const samples = this.buffer.getChannelData(0);
      let peak = 0, energy = 0;
      for (const v of samples) {
        peak = Math.max(peak, Math.abs(v));
        energy += v * v;
      }
      window.played.push({ when, length: this.buffer.length, rate: this.buffer.sampleRate, peak, energy,
        now: this.context.currentTime });
      return start.call(this, when, ...rest);
    };
  });
  // Level 3 with its ambience, and a catch at 1 s: the goats' alarm calls and the bite.
  const page = await openGame(context, `${web.url}?scene=3&press=GamePlay.EnemyDeadDecrement@1`);
  await waitForState(page, 'level 3', (s) => s.scene === 3 && s.frames > 0);
  await page.touchscreen.tap(422, 100);
  await page.waitForFunction(() => {
    const p = window.played;
    return p.length > 0 && p.reduce((n, b) => n + b.length / b.rate, 0) > 3;
  }, null, { timeout: 60000 });
  const played = await page.evaluate(() => window.played);
  // A buffer starts where the one before ends, unless the page stalled past the queue and it
  // started afresh (later, never earlier, and not before the clock's now, to a render quantum).
  const kQuantum = 0.01;
  // The game reads the clock and starts the buffer in one call, but the clock is the audio
  // thread's, and on a busy machine it catches up in bursts of several callbacks' worth, even
  // between that read and this hook's.
  const kClockBurst = 0.05;
  for (let i = 1; i < played.length; ++i) {
    const end = played[i - 1].when + played[i - 1].length / played[i - 1].rate;
    assert.ok(played[i].when >= end - 1e-6, `buffer ${i} starts ${end - played[i].when} s before the last one ends`);
    assert.ok(played[i].when >= played[i].now - kClockBurst, `buffer ${i} starts ${played[i].now - played[i].when} s in the past`);
    if (played[i].when > end + 1e-6) assert.ok(played[i].when - played[i].now < kQuantum, `buffer ${i} leaves a gap`);
    assert.ok(played[i].when - played[i].now < 0.2, `buffer ${i} is queued ${played[i].when - played[i].now} s ahead`);
  }
  const samples = played.reduce((n, b) => n + b.length, 0);
  const rms = Math.sqrt(played.reduce((n, b) => n + b.energy, 0) / samples);
  const peak = Math.max(...played.map((b) => b.peak));
  assert.ok(rms > 0.005, `the sound is near silent (RMS ${rms})`);
  assert.ok(peak <= 0.95 + 1e-6, `the sound peaks at ${peak}, over the mixer's ceiling`);
  checkWebGl(page);
  await context.close();
});

test('a catch buzzes the phone once, through navigator.vibrate', async () => {
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    window.buzzes = [];
    navigator.vibrate = (pattern) => {
      window.buzzes.push(pattern);
      return true;
    };
  });
  // One catch reported to the level, as the capture does.
  const page = await openGame(context, `${web.url}?scene=3&press=GamePlay.EnemyDeadDecrement@1`);
  await waitForState(page, 'the catch counted', (s) => s.scene === 3 && s.remaining === 2);
  await page.waitForFunction(() => window.buzzes.length > 0);
  assert.deepEqual(await page.evaluate(() => window.buzzes), [40]);
  checkWebGl(page);
  await context.close();
});

test('a lost WebGL context is told on the page, and the game is not stopped', async () => {
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 } });
  // The lost context is what the test provokes; any other complaint still fails it.
  const page = await openGame(context, `${web.url}?scene=1`, { allowGl: /CONTEXT_LOST/ });
  await waitForState(page, 'level 1', (s) => s.scene === 1 && s.frames > 0);
  await page.evaluate(() => {
    document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext();
  });
  const message = page.locator('#problem');
  await message.waitFor({ state: 'visible' });
  assert.match(await message.innerText(), /reload the page/);
  const { frames } = await gameState(page);
  await waitForState(page, 'frames going on', (s) => s.frames > frames);
  checkWebGl(page);
  await context.close();
});

// The page's files are the packed content: a path that is a folder of it, or no file of it, or a
// file of it that is no scene, is refused on the page naming the file (and the field).
test('a scene file the page cannot play is refused on the page, naming the file', async () => {
  const cases = [
    { file: '/content/scenes', says: /\/content\/scenes: not a regular file/ },
    { file: '/dev/urandom', says: /\/dev\/urandom: cannot open the file \(No such file or directory\)/ },
    { file: '/content/build.json', says: /\/content\/build\.json: objects: expected an array of objects/ },
  ];
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 } });
  for (const { file, says } of cases) {
    const page = await openGame(context, `${web.url}?scene-file=${file}`);
    const message = page.locator('#problem');
    await message.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await message.innerText(), says, file);
    await page.close();
  }
  await context.close();
});

test('on a desktop the keys steer the lion and the mouse clicks pause', async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, `${web.url}?scene=1`);
  const start = await waitForState(page, 'level 1', (s) => s.scene === 1 && s.frames > 0 && s.lion);
  await page.keyboard.down('KeyW');
  await page.waitForTimeout(1500);
  await page.keyboard.up('KeyW');
  const moved = await gameState(page);
  const [a, b] = [start.lion.position, moved.lion.position];
  assert.ok(Math.hypot(a[0] - b[0], a[2] - b[2]) > 1, `the lion went from ${a} to ${b}`);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');

  const state = await gameState(page);
  const pause = state.buttons.find((b) => b.handlers.includes('GamePlay.PauseButton'));
  await page.mouse.click(pause.x, pause.y);
  await waitForState(page, 'the paused screen', (s) => s.visiblePanels.includes('PausedPanel') && s.timeScale === 0);
  checkWebGl(page);
  await context.close();
});

// The page takes the keys the game plays with from the browser (Space and the arrows would scroll),
// not the function keys: F5 still reloads, F11 still goes full screen.
test('on a desktop the function keys stay the browser\'s, the game\'s keys do not', async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, `${web.url}?scene=1`);
  await waitForState(page, 'level 1', (s) => s.scene === 1 && s.frames > 0);
  // Heard after the page's own listener, which was added first.
  await page.evaluate(() => {
    window.keptFromBrowser = {};
    window.addEventListener('keydown', (e) => { window.keptFromBrowser[e.code] = e.defaultPrevented; });
  });
  const keys = { F5: false, F11: false, F1: false, Space: true, ArrowUp: true, KeyW: true, Tab: true };
  for (const key of Object.keys(keys)) await page.keyboard.press(key);
  assert.deepEqual(await page.evaluate(() => window.keptFromBrowser), keys);
  checkWebGl(page);
  await context.close();
});

test('a level pauses when the page is hidden and when the phone is turned upright, and waits for the player', async () => {
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const paused = (s) => s.visiblePanels.includes('PausedPanel') && s.timeScale === 0;
  const page = await openGame(context, `${web.url}?scene=1`);
  await waitForState(page, 'level 1 in play', (s) => s.scene === 1 && s.frames > 0 && s.timeScale === 1);

  // Another tab comes to the front: the browser hides this one.
  const other = await context.newPage();
  await other.bringToFront();
  if (await page.evaluate(() => document.visibilityState) !== 'hidden') {
    // A headless browser that keeps every tab visible: the page hears the same event a switch sends.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  const hidden = await waitForState(page, 'the paused screen', paused);
  await page.bringToFront();
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(500);
  const back = await gameState(page);
  assert.ok(paused(back), 'coming back does not resume the level');
  assert.equal(back.gameTime, hidden.gameTime, 'no game time passed behind the pause');

  // Resumed by hand, then turned upright: the overlay covers the game and the level pauses again.
  await tapButton(page, 'GamePlay.ResumeButton');
  await waitForState(page, 'the level running again', (s) => s.timeScale === 1);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.locator('#turn').waitFor({ state: 'visible' });
  await waitForState(page, 'the paused screen under the overlay', paused);
  checkWebGl(page);
  await context.close();
});

test('the developer log reaches the console only when the page is opened with ?log', async () => {
  // A level's start asks the advertising service for an interstitial, which the log tells.
  const logged = async (query) => {
    const context = await web.browser.newContext({ viewport: { width: 844, height: 390 } });
    const page = await openGame(context, `${web.url}${query}`);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await waitForState(page, 'level 1 running', (s) => s.scene === 1 && s.frames > 30);
    checkWebGl(page);
    await context.close();
    return lines.filter((line) => line.includes('loadInterstitial'));
  };
  assert.deepEqual(await logged('?scene=1'), [], 'a player sees no developer log');
  assert.ok((await logged('?scene=1&log')).length > 0, 'with ?log the developer reads it');
});

test('on a notched phone the buttons keep clear of the notch', async () => {
  const context = await newPhone(web.browser);
  const page = await openGame(context, `${web.url}?scene=1`);
  const pauseAt = async () => {
    const state = await waitForState(page, 'the pause button', (s) => s.scene === 1 && buttonFor(s, 'GamePlay.PauseButton'));
    return buttonFor(state, 'GamePlay.PauseButton');
  };
  const plain = await pauseAt();
  // As a phone with its notch on the pause button's side reports it, held in landscape.
  const session = await context.newCDPSession(page);
  const side = plain.x < kPhone.width / 2 ? 'left' : 'right';
  const notch = 60;
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { [side]: notch } });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await page.waitForTimeout(300);
  const clear = await pauseAt();
  const moved = side === 'left' ? clear.x - plain.x : plain.x - clear.x;
  assert.ok(Math.abs(moved - notch) < 2, `the pause button moved ${moved} px away from a ${notch} px notch`);
  checkWebGl(page);
  await context.close();
});

test('a wrong option in the address is explained to a player, not to a developer', async () => {
  const context = await web.browser.newContext({ viewport: { width: 844, height: 390 } });
  const page = await openGame(context, `${web.url}?sceen=3`);
  const message = page.locator('#problem');
  await message.waitFor({ state: 'visible', timeout: 30000 });
  const text = await message.innerText();
  assert.match(text, /without the part after '\?'/);
  assert.doesNotMatch(text, /prowl --help/);
  await context.close();
});

test('a gamepad steers the lion and its start button pauses', async () => {
  const context = await web.browser.newContext({ viewport: { width: 1280, height: 720 } });
  // A pad of the browser's standard layout, its left stick and buttons set by the test.
  await context.addInitScript(() => {
    const pad = {
      id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
  });
  const page = await openGame(context, `${web.url}?scene=1`);
  const start = await waitForState(page, 'level 1', (s) => s.scene === 1 && s.frames > 0 && s.lion);
  await page.evaluate(() => { window.testPad.axes[1] = -1; window.testPad.timestamp += 1; });
  await page.waitForTimeout(1500);
  await page.evaluate(() => { window.testPad.axes[1] = 0; window.testPad.timestamp += 1; });
  const moved = await gameState(page);
  const [a, b] = [start.lion.position, moved.lion.position];
  assert.ok(Math.hypot(a[0] - b[0], a[2] - b[2]) > 1, `the lion went from ${a} to ${b}`);

  await page.evaluate(() => { window.testPad.buttons[9] = { pressed: true, touched: true, value: 1 }; window.testPad.timestamp += 1; });
  await waitForState(page, 'the paused screen', (s) => s.visiblePanels.includes('PausedPanel') && s.timeScale === 0);
  checkWebGl(page);
  await context.close();
});

// A touch the browser takes away (an edge swipe of the system, a call coming in) was never lifted by
// the player there: the thumb on the stick lets go, and the finger resting on pause pauses nothing.
test('touches the browser cancels let go of the stick and click no button', async () => {
  const context = await newPhone(web.browser);
  const page = await openGame(context, `${web.url}?scene=1`);
  const state = await waitForState(page, 'level 1 in play', (s) => s.scene === 1 && s.timeScale === 1);
  const pause = buttonFor(state, 'GamePlay.PauseButton');
  const session = await context.newCDPSession(page);
  const touches = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const thumb = { x: kPhone.width * 0.2, y: kPhone.height * 0.65, id: 1 };
  await touches('touchStart', [thumb]);
  await touches('touchMove', [{ ...thumb, y: thumb.y - 80 }]);
  await touches('touchStart', [{ ...thumb, y: thumb.y - 80 }, { x: pause.x, y: pause.y, id: 2 }]);
  await waitForState(page, 'the lion running', (s) => s.lion.clip === 'run');
  await touches('touchCancel', []);
  await page.waitForTimeout(300);
  const after = await gameState(page);
  await page.waitForTimeout(500);
  const later = await gameState(page);
  assert.ok(!later.visiblePanels.includes('PausedPanel') && later.timeScale === 1, 'the cancelled finger paused nothing');
  const [a, b] = [after.lion.position, later.lion.position];
  assert.ok(Math.hypot(a[0] - b[0], a[2] - b[2]) < 0.05, `the lion stopped with the cancel: ${a} to ${b}`);
  await session.detach();
  checkWebGl(page);
  await context.close();
});

test('a finger landing on the jump button leaps before it lifts, while the thumb holds the stick', async () => {
  const context = await newPhone(web.browser);
  const page = await openGame(context, `${web.url}?scene=1`);
  const state = await waitForState(page, 'level 1 in play', (s) => s.scene === 1 && s.timeScale === 1);
  const jump = buttonFor(state, 'LionControl.LionJumpButton');
  assert.ok(jump, 'the jump button is there to touch');
  const screen = await touchScreen(page);
  const thumb = { x: kPhone.width * 0.2, y: kPhone.height * 0.65 };
  await screen.down(1, thumb);
  await screen.move(1, { x: thumb.x, y: thumb.y - 60 });
  await waitForState(page, 'the lion running under the thumb', (s) => s.lion.clip === 'run');
  await screen.down(2, { x: jump.x, y: jump.y });
  // Both fingers stay down: the pounce shows while the jump finger is still on the glass.
  await waitForState(page, 'the jump attack under a finger still down', (s) => s.lion.clip === 'JumpAttack', 5000);
  await page.waitForTimeout(1500);  // the pounce is over; the finger is still down
  await screen.up(2);
  await page.waitForTimeout(300);
  const after = await gameState(page);
  assert.notEqual(after.lion.clip, 'JumpAttack', 'the lift is no second leap');
  assert.equal(after.timeScale, 1);
  await screen.up(1);
  await screen.close();
  checkWebGl(page);
  await context.close();
});

test('a thumb on the stick hunts a sheep down while another finger taps the jump button', async () => {
  const context = await newPhone(web.browser);
  const page = await openGame(context, `${web.url}?scene=1`);
  await waitForState(page, 'level 1 in play', (s) => s.scene === 1 && s.timeScale === 1);
  const screen = await touchScreen(page);
  // The thumb lands on the left half and steers at the nearest sheep: sideways by how far the
  // sheep is off the lion's heading, always forward.
  const thumb = { x: kPhone.width * 0.2, y: kPhone.height * 0.65 };
  const reach = 60;
  await screen.down(1, thumb);
  const clips = new Set();
  let jumpedAt = null;
  let state = await gameState(page);
  const until = Date.now() + 45000;
  while (state.remaining > 0 && Date.now() < until) {
    clips.add(state.lion.clip);
    const lion = state.lion.position;
    const [sheep] = state.prey.filter((p) => p.state !== 'caught').sort((a, b) => a.distance - b.distance);
    if (sheep) {
      const bearing = Math.atan2(sheep.position[0] - lion[0], sheep.position[2] - lion[2]) * 180 / Math.PI;
      const off = ((bearing - state.lion.heading) % 360 + 540) % 360 - 180;
      const x = Math.max(-1, Math.min(1, off / 30));
      const length = Math.hypot(x, 1);
      await screen.move(1, { x: thumb.x + reach * x / length, y: thumb.y - reach / length });
      if (!jumpedAt && sheep.distance < 6) {
        // The second finger leaves the thumb where it is: the lion leaps and runs on.
        const jump = buttonFor(state, 'LionControl.LionJumpButton');
        await screen.down(2, { x: jump.x, y: jump.y });
        await screen.up(2);
        jumpedAt = state.lion.position;
      }
    }
    await page.waitForTimeout(50);
    state = await gameState(page);
  }
  clips.add(state.lion.clip);
  await screen.up(1);
  await screen.close();
  assert.equal(state.remaining, 0, `the sheep was caught (clips seen: ${[...clips]})`);
  assert.ok(jumpedAt, 'the lion came close enough to leap');
  assert.ok(clips.has('JumpAttack'), `the leap showed (clips seen: ${[...clips]})`);
  assert.ok(!clips.has('walk'), 'the thumb held up all the way: the lion ran, never walked');
  checkWebGl(page);
  await context.close();
});

// A finger that lands on PLAY and slides off it lifts without playing: the button looks at rest
// once the finger has left it, and pressed again when it slides back.
test('a button looks pressed only while the finger is on it', async () => {
  const context = await newPhone(web.browser);
  await context.addInitScript(() => localStorage.setItem('prowl:GDPR', '1'));
  const page = await openGame(context, web.url);
  const play = await restingButton(page, 'MainMenu.Play');
  // A spot of the button's face clear of its icon and label.
  const face = { x: play.x - play.width * 0.3, y: play.y + play.height * 0.3 };
  const colour = async () => {
    await page.waitForTimeout(300);  // drawn since the finger moved
    return canvasColourAt(page, face);
  };
  const apart = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
  const atRest = await colour();
  const screen = await touchScreen(page);
  await screen.down(1, { x: play.x, y: play.y });
  const pressed = await colour();
  assert.ok(apart(pressed, atRest) > 12, `the pressed look shows: ${pressed} against ${atRest} at rest`);
  await screen.move(1, { x: play.x + play.width * 0.4, y: play.y });
  await screen.move(1, { x: play.x + play.width, y: play.y - play.height * 1.5 });
  const slidOff = await colour();
  assert.ok(apart(slidOff, atRest) < 6, `slid off, the button looks at rest: ${slidOff} against ${atRest}`);
  await screen.move(1, { x: play.x, y: play.y });
  const back = await colour();
  assert.ok(apart(back, pressed) < 6, `slid back, it looks pressed: ${back} against ${pressed}`);
  await screen.move(1, { x: play.x + play.width, y: play.y - play.height * 1.5 });
  await screen.up(1);
  await screen.close();
  await page.waitForTimeout(500);
  assert.ok((await gameState(page)).visiblePanels.includes('MainMenuPanel'), 'the lift off the button played nothing');
  checkWebGl(page);
  await context.close();
});
