// What crosses the network: a first visit fetches every file once, in its smallest accepted form,
// and a repeat visit fetches nothing it already has. The server's own log says what it sent.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { newPhone, openGame, pageAndBrowser, waitForState } from './harness.mjs';

const sent = [];
const web = pageAndBrowser((response) => sent.push(response));

// Waits until the service worker has stored this build's every file for offline play.
const waitUntilStored = (page) => page.waitForFunction(async () => {
  const build = await (await fetch('build.json')).json();
  const cache = await caches.open(`prowl-${build.build}`);
  return (await cache.keys()).length >= 8;
}, null, { timeout: 30000, polling: 200 });

// A first visit on a new phone, up to its first frame and the offline store filled.
const firstVisit = async (phone) => {
  const page = await openGame(phone, web.url);
  await waitForState(page, 'the first frame', (s) => s.frames > 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitUntilStored(page);
  return page;
};

test('a first visit fetches each file once, compressed, and a repeat visit fetches none again', async () => {
  const phone = await newPhone(web.browser);
  try {
    await firstVisit(phone);

    const bodies = sent.filter((r) => r.status === 200).map((r) => (r.path === '/' ? '/index.html' : r.path));
    const twice = bodies.filter((path, i) => bodies.indexOf(path) !== i);
    assert.deepEqual(twice, [], `fetched more than once on a first visit: ${twice}`);
    for (const r of sent.filter((r) => /\.(wasm|data|js)$/.test(r.path)))
      assert.equal(r.headers['Content-Encoding'], 'br', `${r.path} crossed the wire uncompressed`);
    for (const r of sent.filter((r) => /\.[0-9a-f]{12}\./.test(r.path)))
      assert.match(r.headers['Cache-Control'], /immutable/, `${r.path} is not kept by the browser`);
    assert.equal(sent.find((r) => r.path === '/').headers['Cache-Control'], 'no-cache', 'the page is checked each visit');

    sent.length = 0;
    const again = await openGame(phone, web.url);
    await waitForState(again, 'the first frame of a repeat visit', (s) => s.frames > 0);
    const refetched = sent.filter((r) => r.status === 200 && /\.[0-9a-f]{12}\./.test(r.path)).map((r) => r.path);
    assert.deepEqual(refetched, [], 'a repeat visit fetches no file of the game again');
  } finally {
    await phone.close();
  }
});

// What a player on a phone waits for before the first hunt: the whole first visit, headers and
// compressed bodies, as the page and its service worker count it (what `scripts/web figures`
// prints). A change that puts it over the budget fails here, naming the files it took.
const kBudgetBytes = 250 * 1024;

test(`a first visit moves at most ${kBudgetBytes / 1024} KB over the network`, async () => {
  const phone = await newPhone(web.browser);
  try {
    const page = await firstVisit(phone);
    const transfers = () => [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .map((e) => [new URL(e.name).pathname, e.transferSize]);
    // The service worker's own downloads (the files the page did not store itself) count too.
    const worker = phone.serviceWorkers()[0] ?? await phone.waitForEvent('serviceworker');
    const all = [...await page.evaluate(transfers), ...await worker.evaluate(transfers)];
    const total = all.reduce((sum, [, bytes]) => sum + bytes, 0);
    const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
    const files = all.filter(([, bytes]) => bytes > 0).map(([path, bytes]) => `${path} ${kb(bytes)}`).join(', ');
    assert.ok(total <= kBudgetBytes, `a first visit moved ${kb(total)}, over the budget of ${kb(kBudgetBytes)}: ${files}`);
  } finally {
    await phone.close();
  }
});
