// How long a player waits in the browser: from the page's load to its first frame and to the first
// frame of the first level, over several fresh loads in headless Chromium (software WebGL), with
// the sizes of the files the page downloads. `./dev web bench [LOADS]` runs it.
import { statSync } from "node:fs";
import { join } from "node:path";

import { launchBrowser, openGame, startSite, WEB_DIR } from "../../tests/web/game_page.mjs";

const loads = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (file) => Math.round(statSync(join(WEB_DIR, file)).size / 1024);

const site = await startSite();
const browser = await launchBrowser();
const firstFrame = [], firstLevelFrame = [];
try {
  for (let i = 0; i < loads; ++i) {
    const game = await openGame(browser, site.url);
    await game.waitForLine(/scene scenes\/Level1/);
    const loaded = await game.page.evaluate(() => performance.now());
    const state = await game.state();
    firstFrame.push(state.firstFrameAt);
    firstLevelFrame.push(loaded);
    await game.close();
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(`page load to the first frame: ${median(firstFrame).toFixed(0)} ms; to the first level's first frame: ` +
  `${median(firstLevelFrame).toFixed(0)} ms (median of ${loads} loads, slowest ${Math.max(...firstLevelFrame).toFixed(0)} ms)`);
console.log(`downloads: railshot.wasm ${kib("railshot.wasm")} KiB, railshot.data ${kib("railshot.data")} KiB, ` +
  `railshot.js ${kib("railshot.js")} KiB`);
