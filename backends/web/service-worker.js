// Keeps the page's files so that, once visited, the page opens without a
// network.  The build writes into `build` its files (the program's named by
// the build, as the page names them) with their SHA-256 digests.  A new
// build is kept in a cache of its own, whole and checked, before it replaces
// the old one: a page never mixes one build's files with another's.
const build = { version: 'unbuilt', files: {} };

// Several copies of the page may live on one site, each in its own folder.
const scope = self.registration.scope;
const cacheName = `soridora ${scope} ${build.version}`;
const isOurs = name => name.startsWith(`soridora ${scope} `);

async function digest(response) {
  const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return Array.from(bytes, byte => byte.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', event => event.waitUntil((async () => {
  // Past the browser's HTTP cache, which might still hold the old build.
  const responses = await Promise.all(Object.entries(build.files).map(async ([file, expected]) => {
    const response = await fetch(file, { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    // A folder caught half copied: wait for the next visit.
    if (await digest(response) !== expected) throw new Error(`${file} is not of build ${build.version}`);
    return [file, response];
  }));
  const cache = await caches.open(cacheName);
  await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
  await self.skipWaiting();
})()));

self.addEventListener('activate', event => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (isOurs(name) && name !== cacheName) await caches.delete(name);
  await self.clients.claim();
})()));

// The build a page is stamped with.
const stampOf = page => /data-build="([0-9a-f]*)"/.exec(page)?.[1];

// Whether the folder holds build `version` whole: its service worker names
// it, and every file it names is there with its digest.  A folder that is
// being copied over, file by file, does not.
async function wholeInFolder(version) {
  try {
    const script = await (await fetch('service-worker.js', { cache: 'no-cache' })).text();
    const named = JSON.parse(/const build = (\{[\s\S]*?\n\});/.exec(script)[1]);
    if (named.version !== version) return false;
    const same = await Promise.all(Object.entries(named.files).map(async ([file, expected]) => {
      const response = await fetch(file, { cache: 'no-cache' });
      return response.ok && await digest(response) === expected;
    }));
    return same.every(Boolean);
  } catch {
    return false;
  }
}

// The page itself comes from the network while there is one, so that a new
// build is taken at once (its files have names this cache lacks, so they come
// from the network too) — but only once the folder holds all of it: until
// then the build kept here opens, whole.  Without a network, from the cache.
// Everything else comes from the cache first.
self.addEventListener('fetch', event => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const path = new URL(request.url).pathname, scopePath = new URL(scope).pathname;
  if (request.mode === 'navigate') {
    if (path !== scopePath && path !== `${scopePath}index.html`) return;
    const kept = () => caches.open(cacheName).then(cache => cache.match('index.html'));
    event.respondWith((async () => {
      let response;
      try {
        response = await fetch(request);
        if (!response.ok) throw new Error(`${response.status}`);
      } catch (error) {
        return (await kept()) ?? Promise.reject(error);
      }
      const stamp = stampOf(await response.clone().text());
      if (stamp === build.version || await wholeInFolder(stamp)) return response;
      return (await kept()) ?? response;
    })());
    return;
  }
  event.respondWith(caches.open(cacheName).then(cache => cache.match(request)).then(kept => kept ?? fetch(request)));
});
