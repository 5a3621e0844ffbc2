// Tazu's service worker: keeps the whole game (every file of this version) so
// that it starts and plays offline. It answers only for the game's own files,
// from its cache; every other request goes past it untouched, and it fetches
// nothing but the game's files, once, when a version is installed.
// A new version waits until the game is next started (no tab of the old one
// open), then takes over and drops the old version's files. Saves live in
// IndexedDB, which it never touches.
const VERSION = '{{{ VERSION }}}';
const FILES = {{{ FILES }}};
const CACHE = 'tazu-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache =>
      cache.addAll(FILES.map(f => new Request(f, {cache: 'no-cache'})))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(keys => Promise.all(keys.filter(k => k.startsWith('tazu-') && k !== CACHE).map(k => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The scope's own path: "/" for a site at the root, "/games/tazu/" under a folder.
const scope = new URL(self.registration.scope).pathname;
const ours = new Set(FILES.map(f => new URL(f, self.registration.scope).pathname));

self.addEventListener('fetch', event => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page itself, with or without its parameters (?seed=...), and its files.
  const page = url.pathname === scope || url.pathname === scope + 'index.html';
  if (!page && !ours.has(url.pathname)) return;
  event.respondWith(caches.open(CACHE).then(cache =>
      cache.match(page ? scope : url.pathname).then(hit => hit || fetch(req))));
});
