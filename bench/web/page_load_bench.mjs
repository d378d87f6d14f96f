// How long a player waits in the browser and how much a first visit downloads, each against its
// budget: over several fresh loads of the site in headless Chromium (software WebGL, served from
// this machine, so the time is the start-up's, not a network's), the page's load to its first frame
// and to the first level's first frame, the late music's arrival after it, the bytes on the wire
// before the first level's first frame (brotli, as served), the first visit's files raw, gzip and
// brotli, and the page's frame time on the first level. `./dev web bench [LOADS]` runs it.
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";

import { firstLevelAt, launchBrowser, openGame, SITE_DIR, startSite, timeLines } from "../../tests/web/game_page.mjs";

const BUDGET = {
  firstVisitGzip: 3_000_000, // bytes before the first level's first frame, gzip as any web server sends it
  firstLevelMs: 3000, // from the page's load to the first level's first frame
  frameMs: 1000 / 60, // the page's frame on the first level, at 60 frames a second
};

const loads = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const verdict = (value, budget) => (value <= budget ? "within" : "OVER");

// The first visit's files, as the site lists them, and the late ones.
const build = JSON.parse(/window\.railshotBuild = (.*);<\/script>/.exec(readFileSync(join(SITE_DIR, "index.html"), "utf8"))[1]);
const first = ["index.html", ...["page.js", "railshot.js", "railshot.wasm", "railshot.data"].map((f) => build.files[f])];
const size = (file) => statSync(join(SITE_DIR, file)).size;
const sum = (files, suffix = "") => files.reduce((total, f) => total + size(f + suffix), 0);

const site = await startSite();
const browser = await launchBrowser();
const firstFrame = [], firstLevel = [], musicAfter = [], wire = [], frameMs = [];
try {
  for (let i = 0; i < loads; ++i) {
    const game = await openGame(browser, site.url, { initScript: timeLines });
    const levelAt = await firstLevelAt(game);
    await game.waitForLine(/has arrived/);
    const start = await game.page.evaluate(() => ({ t: performance.now(), frames: window.railshotPage.frames }));
    await new Promise((done) => setTimeout(done, 3000));
    const end = await game.page.evaluate(() => ({ t: performance.now(), frames: window.railshotPage.frames }));
    const page = await game.page.evaluate(() => ({
      origin: performance.timeOrigin,
      entries: [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
        .map((e) => ({ name: e.name, start: e.startTime, end: e.responseEnd, bytes: e.encodedBodySize })),
    }));
    const state = await game.state();
    // From the start of the page's navigation.
    firstFrame.push(state.firstFrameAt);
    firstLevel.push(levelAt - page.origin);
    wire.push(page.entries.filter((e) => page.origin + e.start < levelAt).reduce((total, e) => total + e.bytes, 0));
    const music = page.entries.find((e) => /music_/.test(e.name));
    if (music) musicAfter.push(page.origin + music.end - levelAt);
    frameMs.push((end.t - start.t) / Math.max(1, end.frames - start.frames));
    await game.close();
  }
} finally {
  await browser.close();
  await site.close();
}

const level = median(firstLevel), frame = median(frameMs);
console.log(`page load to the first frame: ${median(firstFrame).toFixed(0)} ms; to the first level's first frame: ` +
  `${level.toFixed(0)} ms (median of ${loads} loads, slowest ${Math.max(...firstLevel).toFixed(0)} ms; budget ` +
  `${BUDGET.firstLevelMs} ms: ${verdict(level, BUDGET.firstLevelMs)}); the music arrived ${median(musicAfter).toFixed(0)} ms after it`);
console.log(`first visit, before the first level's first frame: ${kb(median(wire))} on the wire (brotli, as served); ` +
  `its files ${kb(sum(first))} raw, ${kb(sum(first, ".gz"))} gzip, ${kb(sum(first, ".br"))} brotli ` +
  `(budget ${kb(BUDGET.firstVisitGzip)} gzip: ${verdict(sum(first, ".gz"), BUDGET.firstVisitGzip)})`);
for (const f of first.slice(1)) console.log(`  ${f}: ${kb(size(f))} raw, ${kb(size(f + ".gz"))} gzip, ${kb(size(f + ".br"))} brotli`);
const late = build.late.map((f) => build.files[`content/${f}`]);
console.log(`late, after the first level's first frame: ${late.length} files, ${kb(sum(late))} (${late.join(", ")})`);
console.log(`the page's frame on the first level: ${frame.toFixed(1)} ms (median of ${loads} loads over 3 s each; budget ` +
  `${BUDGET.frameMs.toFixed(1)} ms: ${verdict(frame, BUDGET.frameMs)})`);
