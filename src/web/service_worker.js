// Keeps the site in the browser, so that after one visit the game plays offline. The build
// writes in the site's files with the SHA-256 of each, and a version made of them all: a
// build that changes a file is a new worker, which fills a cache of its own from the server,
// takes over when the page has its module, and drops the old cache; the page loaded next is
// the new build.
var files = @SITE_FILES@;
var prefix = 'roadrumbler ' + self.registration.scope + ' ';
var cacheName = prefix + '@SITE_VERSION@';

function hex(digest) {
  return Array.from(new Uint8Array(digest), function (b) {
    return b.toString(16).padStart(2, '0');
  }).join('');
}

// Every file fetched afresh and checked against the build, so that a site copied up half
// way is never kept: the worker then stays out, and the next visit tries again.
function fill(cache) {
  return Promise.all(
    Object.keys(files).map(function (name) {
      return fetch(name, { cache: 'no-cache' }).then(function (response) {
        if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
        return response
          .clone()
          .arrayBuffer()
          .then(function (bytes) {
            return crypto.subtle.digest('SHA-256', bytes);
          })
          .then(function (digest) {
            if (hex(digest) !== files[name])
              throw new Error(name + ' is not the one of this build');
            return cache.put(name, response);
          });
      });
    })
  );
}

// A first worker starts at once; a new build's waits for the page's word (index.html).
self.addEventListener('install', function (event) {
  event.waitUntil(
    caches
      .open(cacheName)
      .then(fill)
      .catch(function (e) {
        return caches.delete(cacheName).then(function () {
          throw e;
        });
      })
  );
});

self.addEventListener('message', function (event) {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(
        names
          .filter(function (name) {
            return name.startsWith(prefix) && name !== cacheName;
          })
          .map(function (name) {
            return caches.delete(name);
          })
      );
    })
  );
});

// The site's files from the cache, whatever the query (?time=); the folder is index.html.
// Anything else, or a file the cache lacks, from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  var scope = self.registration.scope;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return;
  var name = request.url.slice(scope.length).replace(/[?#].*/, '') || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(files, name)) return;
  event.respondWith(
    caches
      .open(cacheName)
      .then(function (cache) {
        return cache.match(name);
      })
      .then(function (kept) {
        return kept || fetch(request);
      })
  );
});
