// Kolva's service worker: keeps a copy of the game so it plays without a
// network after the first visit. Each build has its own cache (its name
// carries the build), filled when the worker installs and served first.
'use strict';
const BUILD = '@KOLVA_BUILD@';
const CACHE = 'kolva-' + BUILD;
const FILES = [
  './', 'index.html', 'kolva-page.js', 'kolva.css', 'kolva.js', 'kolva.wasm', 'kolva.data',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // The first install comes right after the page loaded the game (the page
    // registers the worker once the game has started): the browser's HTTP
    // cache holds those very files, so they are not downloaded twice. A new
    // build's worker fetches them anew.
    const first = (await caches.keys()).every((name) => !name.startsWith('kolva-'));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(new Request(file, { cache: first ? 'force-cache' : 'reload' }));
      if (!response.ok) {
        throw new Error(file + ': HTTP ' + response.status);
      }
      await cache.put(file === './' ? 'index.html' : file, response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('kolva-') && name !== CACHE) {
        await caches.delete(name);
      }
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A page with play-testing parameters (?seed=4) is the same page; a
    // navigation to the folder is index.html.
    const url = new URL(request.url);
    const name = request.mode === 'navigate' || url.pathname.endsWith('/') ? 'index.html' : request;
    const cached = await cache.match(name, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
