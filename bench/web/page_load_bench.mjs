// How long a player waits in the browser and how much a first visit downloads, each against its
// budget: over several fresh loads of the site in headless Chromium (software WebGL, served from
// this machine, so the time is the start-up's, not a network's), the page's load to its first frame
// and to the first level's first frame, the late music's arrival after it, the bytes on the wire
// before the first level's first frame (brotli, as served), the first visit's files raw, gzip and
// brotli, and the page's frame time on the first level with the share of it that is the game's own
// work (the rest is the browser's drawing, in software here). `./dev web bench [LOADS]` runs it.
import { existsSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";

import { firstLevelAt, launchBrowser, openGame, SITE_DIR, startSite, timeLines } from "../../tests/web/game_page.mjs";

const BUDGET = {
  firstVisitGzip: 3_000_000, // bytes before the first level's first frame, gzip as any web server sends it
  firstLevelMs: 3000, // from the page's load to the first level's first frame
  frameMs: 1000 / 60, // the page's frame on the first level, at 60 frames a second
};

// An init script: the time the page's animation frame callbacks take (the game's frame: its update
// and its draw calls), in window.frameWork.
const frameWork = () => {
  window.frameWork = { ms: 0, frames: 0 };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      window.frameWork.ms += performance.now() - start;
      window.frameWork.frames += 1;
    }
  });
};

const loads = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const verdict = (value, budget) => (value <= budget ? "within" : "OVER");

// The first visit's files: the page and every file of the build but the late ones (the manifest
// and the icons too, which a browser may fetch before the first frame). A file without a compressed
// copy is sent as it is.
const build = JSON.parse(/window\.railshotBuild = (.*);<\/script>/.exec(readFileSync(join(SITE_DIR, "index.html"), "utf8"))[1]);
const late = build.late.map((f) => build.files[`content/${f}`]);
const first = ["index.html", ...Object.values(build.files).filter((f) => !late.includes(f))];
const size = (file, suffix = "") => statSync(join(SITE_DIR, existsSync(join(SITE_DIR, file + suffix)) ? file + suffix : file)).size;
const sum = (files, suffix = "") => files.reduce((total, f) => total + size(f, suffix), 0);

const site = await startSite();
const browser = await launchBrowser();
const firstFrame = [], firstLevel = [], musicAfter = [], wire = [], frameMs = [], workMs = [];
try {
  for (let i = 0; i < loads; ++i) {
    const game = await openGame(browser, site.url, { initScript: `(${timeLines})(); (${frameWork})();` });
    const levelAt = await firstLevelAt(game);
    await game.waitForLine(/has arrived/);
    const sample = () => game.page.evaluate(() => ({ t: performance.now(), frames: window.railshotPage.frames, work: { ...window.frameWork } }));
    const start = await sample();
    await new Promise((done) => setTimeout(done, 3000));
    const end = await sample();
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
    workMs.push((end.work.ms - start.work.ms) / Math.max(1, end.work.frames - start.work.frames));
    await game.close();
  }
} finally {
  await browser.close();
  await site.close();
}

const level = median(firstLevel), frame = median(frameMs), work = median(workMs);
console.log(`page load to the first frame: ${median(firstFrame).toFixed(0)} ms; to the first level's first frame: ` +
  `${level.toFixed(0)} ms (median of ${loads} loads, slowest ${Math.max(...firstLevel).toFixed(0)} ms; budget ` +
  `${BUDGET.firstLevelMs} ms: ${verdict(level, BUDGET.firstLevelMs)}); the music arrived ${median(musicAfter).toFixed(0)} ms after it`);
console.log(`first visit, before the first level's first frame: ${kb(median(wire))} on the wire (brotli, as served); ` +
  `its files ${kb(sum(first))} raw, ${kb(sum(first, ".gz"))} gzip, ${kb(sum(first, ".br"))} brotli ` +
  `(budget ${kb(BUDGET.firstVisitGzip)} gzip: ${verdict(sum(first, ".gz"), BUDGET.firstVisitGzip)})`);
for (const f of first.slice(1)) console.log(`  ${f}: ${kb(size(f))} raw, ${kb(size(f, ".gz"))} gzip, ${kb(size(f, ".br"))} brotli`);
console.log(`late, after the first level's first frame: ${late.length} files, ${kb(sum(late))} (${late.join(", ")})`);
console.log(`the page's frame on the first level: ${frame.toFixed(1)} ms (median of ${loads} loads over 3 s each; budget ` +
  `${BUDGET.frameMs.toFixed(1)} ms: ${verdict(frame, BUDGET.frameMs)}); the game's own work in it ${work.toFixed(1)} ms ` +
  `(budget ${BUDGET.frameMs.toFixed(1)} ms: ${verdict(work, BUDGET.frameMs)}), the rest the browser's drawing (software WebGL here)`);
