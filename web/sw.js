// Offline cache. The app's files are fetched from the network first (so a
// new build shows at once) and kept for offline starts; resources (the
// narration clips) never change for a build, so a cached copy is used first,
// and every clip fetched is kept, so what was heard once plays offline.
"use strict";

var CACHE = "ptable-v1";
var APP = ["./", "index.html", "page.js", "ptable.js", "ptable.wasm", "ptable.data",
           "ptable.worker.js", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
           "icon-maskable-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(APP); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function keep(request, response) {
  if (response.ok) {
    var copy = response.clone();
    caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
  }
  return response;
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  if (url.pathname.indexOf("/resources/") >= 0) {
    event.respondWith(caches.match(request).then(function (hit) {
      return hit || fetch(request).then(function (r) { return keep(request, r); });
    }));
    return;
  }
  event.respondWith(fetch(request).then(function (r) { return keep(request, r); }).catch(function () {
    // Offline: the kept copy; an address with options opens the kept page.
    return caches.match(request, {ignoreSearch: request.mode === "navigate"});
  }));
});
