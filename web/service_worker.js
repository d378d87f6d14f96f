// The service worker: keeps one whole build of the game (the page, its script, the wasm, the data,
// the late music, the icons and the manifest) in a cache named after the build, and answers the
// page from it, so that the game starts and plays with no network. `self.railshotBuild` (written
// above this by web/site.mjs) names the build and its files.
//
// A new build is installed beside the old one, all of it or nothing, and waits: the page that runs
// asks when to switch (after the player agrees, or at the next start), so one page never mixes the
// files of two builds. The old build's cache goes once the new one is in charge.
"use strict";

const BUILD = self.railshotBuild;
const CACHE = `railshot-${BUILD.id}`;
const FILES = ["index.html", ...new Set(Object.values(BUILD.files))];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page itself must be this build's: a site half updated is not taken in.
    const page = await fetch("index.html", { cache: "no-cache" });
    if (!page.ok || !(await page.clone().text()).includes(`"id":"${BUILD.id}"`))
      throw new Error(`index.html is not build ${BUILD.id}'s`);
    await cache.put("index.html", page);
    await cache.addAll(FILES.filter((file) => file !== "index.html"));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("railshot-") && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "railshot-switch") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Any address of the page (with its parameters: ?autoplay=1) is this build's page.
    const kept = request.mode === "navigate" ? await cache.match("index.html") : await cache.match(request);
    return kept ?? fetch(request);
  })());
});
