// Offline play: the first visit stores every file of this build; later visits are served from that
// store, with or without a network. A new build has a new name here, so the browser installs it,
// stores its files and drops the old ones; the page that is open keeps the build it started with.
'use strict';

const BUILD = '@PROWL_BUILD@';
const FILES = @PROWL_FILES@;
const CACHE = `prowl-${BUILD}`;

// The page has put in the big files it downloaded (boot.js); only what is missing is fetched.
const storeMissing = async () => {
  const cache = await caches.open(CACHE);
  const missing = [];
  for (const file of FILES) if (!(await cache.match(file))) missing.push(file);
  await cache.addAll(missing);
};

self.addEventListener('install', (event) => {
  event.waitUntil(storeMissing().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('prowl-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's query carries the game's options; every query is the same page.
  const options = { ignoreSearch: request.mode === 'navigate' };
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, options))
    .then((stored) => stored || fetch(request)));
});
