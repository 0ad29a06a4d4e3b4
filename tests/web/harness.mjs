// What the browser tests share: the page served from build/web/dist, Debian's Chromium driven by
// playwright-core (both set up by scripts/web), a phone-shaped context, the game's state hook, and
// taps and drags as real touch input through the page.

import { createRequire } from 'node:module';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';

import { serve } from '../../web/serve.mjs';

const need = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set: run the browser tests through scripts/web test`);
  return process.env[name];
};

const { chromium } = createRequire(`${need('PROWL_NODE_MODULES')}/`)('playwright-core');

// A phone in landscape, held sideways: the size the done-when of the web build names.
export const kPhone = { width: 844, height: 390 };

// The flags Chromium needs to draw WebGL2 in software without a GPU or a display.
export const kChromiumFlags = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export const launchBrowser = () => chromium.launch({ executablePath: need('PROWL_CHROMIUM'), args: kChromiumFlags });

// The page served from build/web/dist; `onResponse` hears of every file sent (web/serve.mjs).
export const serveGame = (onResponse) => serve(need('PROWL_WEB_DIST'), 0, { onResponse });

// The page served and a browser to open it in, for the tests of the file or `describe` block this
// is called in: both start before its first test and close after its last, and are `web.url` and
// `web.browser` in between. `onResponse` hears of every file sent, as for serveGame.
export const pageAndBrowser = (onResponse) => {
  const web = { url: null, browser: null };
  let site = null;
  before(async () => {
    site = await serveGame(onResponse);
    web.url = site.url;
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    await site?.close();
  });
  return web;
};

// A fresh phone: its own storage (a first visit), touch, no mouse.
export const newPhone = (browser) => browser.newContext({ viewport: kPhone, hasTouch: true, isMobile: true });

// What Chromium writes to the console about a WebGL call the game got wrong ("WebGL: INVALID_VALUE:
// bufferSubData: buffer overflow", "[.WebGL-0x...] GL_INVALID_OPERATION: ..."), as a warning or an error.
const kWebGlComplaint = /WebGL|GL_[A-Z_]+/;
// Not about the game's calls: without a GPU, Chromium's compositor reads every frame of the
// canvas back itself, and the driver notes the stall that costs.
const kBrowsersOwnReadback = /GL Driver Message \(OpenGL, Performance, [A-Z_]+, High\): GPU stall due to ReadPixels/;

// Opens the game at `query` ("?scene=1") and keeps what the page says, for failure messages.
// `glProblems` collects every WebGL warning or error; waitForState fails on the first one (and
// checkWebGl at the end of a test), except what `allowGl` matches, for a test that provokes it.
export const openGame = async (context, url, { allowGl = null } = {}) => {
  const page = await context.newPage();
  page.problems = [];
  page.glProblems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error') page.problems.push(text);
    const complaint = kWebGlComplaint.test(text) && !kBrowsersOwnReadback.test(text) && !allowGl?.test(text);
    if ((m.type() === 'error' || m.type() === 'warning') && complaint)
      page.glProblems.push(text);
  });
  await page.goto(url);
  return page;
};

// Fails when the page has had a WebGL warning or error since it was opened.
export const checkWebGl = (page) => {
  if (page.glProblems.length > 0)
    throw new Error(`WebGL complained ${page.glProblems.length} times, first: ${page.glProblems[0]}`);
};

export const gameState = (page) => page.evaluate(() => window.prowlState && window.prowlState());

// Waits until `test(state)` holds, and returns that state; on time-out says what the state was.
export const waitForState = async (page, what, test, timeout = 30000) => {
  const until = Date.now() + timeout;
  let last = null;
  for (;;) {
    checkWebGl(page);
    last = await gameState(page).catch(() => null);
    if (last && test(last)) return last;
    if (Date.now() > until) {
      const problem = await page.evaluate(() => window.prowlProblem).catch(() => null);
      throw new Error(`waited ${timeout} ms for ${what}; the page says ${problem || 'nothing'}; ` +
        `state ${JSON.stringify(last && { ...last, store: last.store, buttons: last.buttons?.map((b) => b.handlers) })}; ` +
        `errors ${JSON.stringify(page.problems)}`);
    }
    await page.waitForTimeout(100);
  }
};

// The button a tap reaches whose click calls `handler` ("gdprdialog.IACCEPT"), or undefined.
export const buttonFor = (state, handler) => state.buttons.find((b) => b.handlers.includes(handler));

// Waits for the button of `handler` to be tappable and at rest (menu buttons glide in), and
// returns it. At rest means in the same place after the game has drawn frames in between: on a
// busy machine two looks at the page can fall between the same two frames.
export const restingButton = async (page, handler) => {
  let last = null;
  const state = await waitForState(page, `a button calling ${handler} at rest`, (s) => {
    const button = buttonFor(s, handler);
    if (!button) {
      last = null;
      return false;
    }
    if (last && s.frames < last.frames + 2) return false;
    const resting = last && Math.abs(button.x - last.button.x) < 0.5 && Math.abs(button.y - last.button.y) < 0.5;
    last = { button, frames: s.frames };
    return resting;
  });
  return buttonFor(state, handler);
};

// Taps the centre of the button of `handler` with a finger, once it is tappable and at rest.
export const tapButton = async (page, handler) => {
  const button = await restingButton(page, handler);
  await page.touchscreen.tap(button.x, button.y);
};

// A finger put down at `from`, dragged to `to` and held there for `holdMs`, then lifted: touch
// events as the phone's screen sends them, which the browser turns into pointer events.
export const touchDrag = async (page, from, to, holdMs) => {
  const session = await page.context().newCDPSession(page);
  const touch = (type, at) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [],
  });
  await touch('touchStart', from);
  const steps = 8;
  for (let i = 1; i <= steps; ++i)
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
  await page.waitForTimeout(holdMs);
  await touch('touchEnd', null);
  await session.detach();
};

// Fingers on the phone's screen, each by its own id, as a touch screen reports them: `down(id, at)`
// puts a finger down beside those already there, `move(id, at)` slides it, `up(id)` lifts that one
// finger and leaves the others down (a touchEnd that names only the lifted finger).
export const touchScreen = async (page) => {
  const session = await page.context().newCDPSession(page);
  const fingers = new Map();
  const point = (id) => ({ ...fingers.get(id), id });
  const all = () => [...fingers.keys()].map(point);
  return {
    down: async (id, at) => {
      fingers.set(id, at);
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: all() });
    },
    move: async (id, at) => {
      fingers.set(id, at);
      await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: all() });
    },
    up: async (id) => {
      const lifted = point(id);
      fingers.delete(id);
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [lifted] });
    },
    close: () => session.detach(),
  };
};

// ---- Looking at the screen ----

// The pixels of a PNG (8-bit greyscale, RGB or RGBA, not interlaced: what Chromium writes).
export const decodePng = (png) => {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs are read here');
      channels = { 0: 1, 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]} is not read here`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, paeth()][filter];
      pixels[y * stride + x] = (row[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
};

// The mean colour [r, g, b] of the canvas's pixels in a square `size` CSS pixels across centred
// on `at` (CSS pixels from the canvas's top left).
export const canvasColourAt = async (page, at, size = 6) => {
  const box = { x: Math.round(at.x - size / 2), y: Math.round(at.y - size / 2), width: size, height: size };
  const { width, height, channels, pixels } = decodePng(await page.screenshot({ clip: box }));
  const sum = [0, 0, 0];
  for (let i = 0; i < width * height; ++i)
    for (let c = 0; c < 3; ++c) sum[c] += pixels[i * channels + c];
  return sum.map((v) => v / (width * height));
};

// How many distinct colours (to 4 bits a channel) a screenshot of the canvas holds: a blank or
// single-colour canvas has one or two, a drawn scene hundreds.
export const canvasColours = async (page) => {
  const { width, height, channels, pixels } = decodePng(await page.locator('#canvas').screenshot());
  const colours = new Set();
  for (let i = 0; i < width * height; i += 7) {
    const p = i * channels;
    colours.add(((pixels[p] >> 4) << 8) | ((pixels[p + 1] >> 4) << 4) | (pixels[p + 2] >> 4));
  }
  return colours.size;
};
