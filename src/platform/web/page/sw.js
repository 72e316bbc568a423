// Loopwarden's service worker: keeps the game's files so that it starts without a network once loaded,
// and serves every page response with the cross-origin isolation the game's worker threads need.
// scripts/web writes the build's stamp into VERSION, so a new build replaces the old files whole.
"use strict";

const VERSION = "@VERSION@";
const CACHE = "loopwarden-" + VERSION;
const FILES = ["./", "index.html", "page.js", "game.js", "game.wasm", "game.data", "game.worker.js", "atlas.png",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("loopwarden-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The page's address may carry options (?seed=1); the file is the same.
  const key = url.pathname.endsWith("/") ? new Request(url.origin + url.pathname) : request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, {ignoreSearch: true}).then((kept) => kept
      ? isolated(kept)
      : fetch(request).then((response) => isolated(response)))));
});
