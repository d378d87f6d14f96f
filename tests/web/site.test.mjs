// The site as a phone on a slow connection meets it: a first visit small enough to start soon (the
// music comes after the first level plays), every file compressed and cached for good under a name
// that changes with its bytes, a second visit that fetches nothing, a game that starts with no
// network at all, and a new build that takes over whole, never mixed with the old one.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { firstLevelAt, launchBrowser, LONG, openGame, SITE_DIR, startSite, timeLines, WEB_DIR } from "./game_page.mjs";

const REPOSITORY = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
// What the issue allows a first visit, gzip on the wire, before the first level's first frame.
const FIRST_VISIT_BYTES = 3_000_000;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const COMPRESSIBLE = /\.(js|wasm|data|html)$|\/$/;

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// The responses a page got: address, headers, and whether the service worker answered.
function responses(page) {
  const seen = [];
  page.on("response", (r) => seen.push({ url: r.url(), status: r.status(), headers: r.headers(), fromWorker: r.fromServiceWorker() }));
  return seen;
}

const resourceTimes = (game) => game.page.evaluate(() =>
  [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")].map((e) => ({
    name: e.name, start: performance.timeOrigin + e.startTime, bytes: e.encodedBodySize,
  })));

const kept = (game) => game.page.waitForFunction(() => window.railshotPage.offline === "kept", null, { timeout: LONG });

describe("the site", { timeout: 4 * LONG }, () => {
  test("a first visit fetches at most 3 MB gzip before the first level plays, the music after, and every file cached for good by its hash", async () => {
    const site = await startSite(SITE_DIR, { encodings: ["gzip"], record: true });
    const game = await openGame(browser, site.url, { open: false, initScript: timeLines });
    const seen = responses(game.page);
    try {
      await game.goto(site.url);
      const levelAt = await firstLevelAt(game);
      assert.ok(levelAt > 0);
      await game.waitForLine(/sounds\/music_open\.ogg has arrived/);
      const times = await resourceTimes(game);
      const early = times.filter((t) => t.start < levelAt);
      const bytes = early.reduce((sum, t) => sum + t.bytes, 0);
      assert.ok(bytes <= FIRST_VISIT_BYTES, `${bytes} bytes before the first level's first frame: ${JSON.stringify(early)}`);
      assert.deepEqual(early.filter((t) => /music_/.test(t.name)), [], "no music before the first level plays");
      const music = times.find((t) => /content\/sounds\/music_open\.[0-9a-f]{12}\.ogg$/.test(t.name));
      assert.ok(music && music.start >= levelAt, "the first level's music is fetched once it plays");

      for (const r of seen.filter((r) => r.status === 200)) {
        const path = new URL(r.url).pathname;
        if (HASHED.test(path)) assert.match(r.headers["cache-control"], /max-age=31536000.*immutable/, path);
        else assert.equal(r.headers["cache-control"], "no-cache", path);
        if (COMPRESSIBLE.test(path)) assert.equal(r.headers["content-encoding"], "gzip", path);
      }
      assert.ok(seen.some((r) => /railshot\.[0-9a-f]{12}\.wasm$/.test(r.url)), "the wasm goes by its hashed name");
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      await site.close();
    }
  });

  test("once kept, a second visit fetches nothing, and with no network at all the game still starts with its music", async () => {
    const site = await startSite(SITE_DIR, { record: true });
    const game = await openGame(browser, site.url);
    try {
      await game.waitForLine(/scene scenes\/Level1/);
      await kept(game);
      const manifest = await game.page.evaluate(() => fetch(document.querySelector("link[rel=manifest]").href).then((r) => r.json()));
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "portrait");
      assert.ok(manifest.icons.some((i) => i.sizes === "512x512" && i.purpose === "maskable"));

      site.site.requests.length = 0;
      await game.reload();
      await game.waitForFirstLevel(5);
      await game.waitForLine(/sounds\/music_open\.ogg has arrived/);
      // The browser may look for a new service worker; nothing else comes from the site.
      assert.deepEqual(site.site.requests.filter((r) => r.path !== "/sw.js" && r.status !== 304), []);

      await game.context.setOffline(true);
      await game.reload();
      await game.waitForFirstLevel(5);
      await game.waitForLine(/sounds\/music_open\.ogg has arrived/);
      const state = await game.state();
      assert.equal(state.failed, null);
      assert.deepEqual(state.notices, []);
      assert.deepEqual(game.errors, []);
      await game.waitForFrames((await game.state()).frames + 90);
      mkdirSync(join(WEB_DIR, "test-screenshots"), { recursive: true });
      await game.page.screenshot({ path: join(WEB_DIR, "test-screenshots", "offline-first-level.png") });
    } finally {
      await game.close();
      await site.close();
    }
  });

  test("a browser without the WebAssembly features the game is built with is told so, and the game is not downloaded", async () => {
    const needs = JSON.parse(/window\.railshotBuild = (.*);<\/script>/.exec(readFileSync(join(SITE_DIR, "index.html"), "utf8"))[1]).needs;
    assert.ok(needs.includes("exceptions"), "the build uses WebAssembly's own exceptions");
    const site = await startSite(SITE_DIR, { record: true });
    const game = await openGame(browser, site.url, { initScript: () => (WebAssembly.validate = () => false) });
    try {
      await game.page.waitForFunction(() => window.railshotPage.failed);
      assert.match(await game.page.textContent("#status"), /needs WebAssembly exceptions/);
      assert.ok(await game.page.isVisible("#status"));
      assert.deepEqual(site.site.requests.filter((r) => /railshot\./.test(r.path)), [], "nothing of the game is fetched");
    } finally {
      await game.close();
      await site.close();
    }
  });

  test("a new build deployed is fetched whole beside the running one, and the page switches to it only when the player taps", async () => {
    // Build B: the same game with another page script, made by the same site tool.
    const work = mkdtempSync(join(tmpdir(), "railshot-site-"));
    const source = join(work, "source"), siteB = join(work, "site");
    cpSync(join(REPOSITORY, "web"), join(source, "web"), { recursive: true });
    symlinkSync(join(REPOSITORY, "content"), join(source, "content"));
    writeFileSync(join(source, "web", "page.js"), readFileSync(join(source, "web", "page.js"), "utf8") + "\n// build B\n");
    execFileSync("node", [join(REPOSITORY, "web", "site.mjs"), WEB_DIR, source, siteB]);

    const site = await startSite(SITE_DIR);
    const game = await openGame(browser, site.url);
    try {
      await game.waitForLine(/scene scenes\/Level1/);
      await kept(game);
      const buildA = (await game.state()).build;

      site.site.root = siteB;
      await game.reload();
      await game.waitForLine(/a newer build is ready/);
      const waiting = await game.state();
      assert.equal(waiting.build, buildA, "the page runs the build it started with");
      assert.deepEqual(waiting.notices, ["A new version of Railshot is ready: tap here to play it"]);
      assert.equal((await game.page.evaluate(() => caches.keys())).length, 2, "both builds are kept while the new one waits");

      await Promise.all([game.page.waitForEvent("load"), game.page.click("#notices div")]);
      await game.waitForFirstLevel(5);
      const buildB = (await game.state()).build;
      assert.notEqual(buildB, buildA);
      const files = new Set(Object.values(JSON.parse(/window\.railshotBuild = (.*);<\/script>/.exec(readFileSync(join(siteB, "index.html"), "utf8"))[1]).files));
      const fetched = (await resourceTimes(game)).map((t) => new URL(t.name).pathname.slice(1)).filter((name) => HASHED.test(name));
      assert.ok(fetched.length >= 4, fetched.join(", "));
      assert.deepEqual(fetched.filter((name) => !files.has(name)), [], "every file the page has is build B's");
      assert.deepEqual(await game.page.evaluate(() => caches.keys()), [`railshot-${buildB}`], "the old build's files are gone");
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
      await site.close();
      rmSync(work, { recursive: true, force: true });
    }
  });
});
