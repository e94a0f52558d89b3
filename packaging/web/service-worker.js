// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// Keeps every file of the page on the first visit, so that later visits load and
// answer without a network. The cache is named after the version, which
// tools/web-build.sh writes in: a new version fills a cache of its own and drops
// the old one.
const CACHE = 'fieldcalc-@VERSION@';
const FILES = [
  './', 'index.html', 'qtloader.js', 'fieldcalc.js', 'fieldcalc.wasm',
  'manifest.webmanifest', 'fieldcalc-48.png', 'fieldcalc-128.png', 'fieldcalc-256.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('fieldcalc-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// From the cache first: the files of one version never change.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
