// The browser build as a person uses it: the page loads and shows the main screen, a tap on its
// target starts the level, the bot plays and wins, coins survive a reload, a phone shows the whole
// portrait screen, and what the browser refuses (WebGL 2, storage) is told on the page.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { launchBrowser, LONG, openGame, startSite, WEB_DIR } from "./game_page.mjs";
import { decodePng } from "./png.mjs";

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// The page's screenshot, kept in the build folder for a person to look at, as pixels.
async function screenshot(game, name) {
  const png = await game.page.screenshot();
  const dir = join(WEB_DIR, "test-screenshots");
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, name + ".png"), png);
  return decodePng(png);
}

// The share of the pixels in a box (fractions of the picture: x0, y0, x1, y1) that pass `passes`.
function share(picture, [x0, y0, x1, y1], passes) {
  let hits = 0, all = 0;
  for (let y = Math.floor(y0 * picture.height); y < Math.floor(y1 * picture.height); y += 2) {
    for (let x = Math.floor(x0 * picture.width); x < Math.floor(x1 * picture.width); x += 2, ++all) if (passes(picture.pixel(x, y))) ++hits;
  }
  return hits / all;
}
const sky = ([r, , b]) => b > 200 && b > r + 30;
const notSky = (p) => !sky(p);
const targetRed = ([r, g, b]) => r > 200 && g < 120 && b < 120;
const white = ([r, g, b]) => r > 235 && g > 235 && b > 235;
const MIDDLE = [0.2, 0.35, 0.8, 0.65];

// Where a person sees the main screen's target: the middle of its red ring, in page pixels.
function targetOnPage(picture, viewportWidth) {
  let sx = 0, sy = 0, n = 0;
  for (let y = Math.floor(MIDDLE[1] * picture.height); y < MIDDLE[3] * picture.height; ++y) {
    for (let x = Math.floor(MIDDLE[0] * picture.width); x < MIDDLE[2] * picture.width; ++x) {
      if (targetRed(picture.pixel(x, y))) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  assert.ok(n > 0, "the target's red ring is on the screen");
  const scale = viewportWidth / picture.width;
  return { x: (sx / n) * scale, y: (sy / n) * scale };
}

// The main screen as a person sees it: sky above, ground below, the level's name and the target.
function assertMainScreen(picture) {
  assert.ok(share(picture, [0, 0.2, 1, 0.4], sky) > 0.9, "the sky fills the upper screen");
  assert.ok(share(picture, [0, 0.75, 1, 1], notSky) > 0.9, "ground, hands and the store button fill the lower screen");
  assert.ok(share(picture, [0.2, 0.12, 0.8, 0.18], white) > 0.03, "the level's name is written at the top");
  assert.ok(share(picture, MIDDLE, targetRed) > 0.02, "the target's red ring is in the middle");
}

describe("the page", { timeout: 4 * LONG }, () => {
  test("loads, shows the main screen over the first level, and a click on its target starts the level", async () => {
    const game = await openGame(browser, site.url);
    try {
      await game.waitForLine(/scene scenes\/Level1/);
      await game.waitForFrames((await game.state()).frames + 20);
      const state = await game.state();
      assert.equal(state.failed, null);
      assert.ok(state.firstFrameAt > state.loadStart);
      assert.equal(await game.page.isVisible("#loading"), false, "the loading screen gives way at the first frame");
      const picture = await screenshot(game, "main-screen");
      assert.equal(picture.width, 540);
      assertMainScreen(picture);

      const target = targetOnPage(picture, 540);
      await game.page.mouse.click(target.x, target.y);
      await game.waitForFrames((await game.state()).frames + 20);
      const playing = await screenshot(game, "level-started");
      assert.ok(share(playing, MIDDLE, targetRed) < 0.005, "the main screen has closed: the target is gone");
      assert.ok(share(playing, [0, 0.2, 1, 0.4], sky) > 0.8, "the level goes on under it");
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });

  test("the bot plays the first level and wins it, and the coins it earned survive a reload", async () => {
    const game = await openGame(browser, site.url, { query: "?autoplay=1&headless" });
    try {
      const [, outcome, kills, earned] = await game.waitForLine(/\[bot\] level 1: (won|lost)[^,]*, (\d+) enemies killed, (\d+) coins/, 2 * LONG);
      assert.equal(outcome, "won");
      assert.ok(Number(kills) > 0 && Number(earned) > 0);
      await game.waitForLine(/\[bot\] summary: 1 levels played, 1 won/);
      const saved = await game.stored("Profile.save");
      assert.match(saved, /^s:/, "the profile is kept as a string under its own key");
      assert.equal(JSON.parse(saved.slice(2)).Coins, Number(earned));

      await game.reload();
      const [, coins] = await game.waitForLine(/\[bot\] level \d+: won[^,]*, \d+ enemies killed, (\d+) coins/, 2 * LONG);
      assert.ok(Number(coins) > Number(earned), `after the reload the game counts on from ${earned} coins, not from 0 (${coins})`);
    } finally {
      await game.close();
    }
  });

  test("a phone held upright shows the whole portrait screen at its pixel ratio; a touch on the target starts the level and neither scrolls nor zooms", async () => {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const game = await openGame(browser, site.url, { context: phone });
    try {
      await game.waitForLine(/scene scenes\/Level1/);
      await game.waitForFrames((await game.state()).frames + 10);
      const layout = () => game.page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        const r = canvas.getBoundingClientRect();
        return {
          rect: [r.left, r.top, r.width, r.height], buffer: [canvas.width, canvas.height],
          scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight, scrollX, scrollY],
          zoom: visualViewport.scale,
        };
      });
      const before = await layout();
      assert.deepEqual(before.rect, [0, 0, 390, 844]);
      assert.deepEqual(before.buffer, [1170, 2532]);
      assert.deepEqual(before.scroll, [390, 844, 0, 0]);
      const picture = await screenshot(game, "phone");
      assertMainScreen(picture);

      const target = targetOnPage(picture, 390);
      await game.page.touchscreen.tap(target.x, target.y);
      await game.page.mouse.wheel(0, 400);
      await game.waitForFrames((await game.state()).frames + 10);
      const afterTouch = await layout();
      assert.deepEqual(afterTouch.scroll, [390, 844, 0, 0]);
      assert.equal(afterTouch.zoom, 1);
      const playing = await screenshot(game, "phone-level-started");
      assert.ok(share(playing, MIDDLE, targetRed) < 0.005, "the touch reached the target: the main screen has closed");
    } finally {
      await game.close();
    }
  });
});

describe("what the browser refuses", { timeout: 2 * LONG }, () => {
  test("without WebGL 2 the page says so and loads nothing", async () => {
    const noWebGL2 = () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    };
    const game = await openGame(browser, site.url, { initScript: noWebGL2 });
    try {
      await game.page.waitForFunction(() => window.railshotPage.failed);
      assert.match(await game.page.textContent("#status"), /needs WebGL 2/);
      assert.ok(await game.page.isVisible("#status"));
      assert.ok(game.lines.some((l) => l.type === "error" && /needs WebGL 2/.test(l.text)), "the console says it too");
      assert.equal(await game.page.evaluate(() => typeof window.Module?.calledRun), "undefined", "the game's files are not loaded");
    } finally {
      await game.close();
    }
  });

  test("with its storage refused the game says progress is not kept, and plays on", async () => {
    const deniedStorage = () => {
      Object.defineProperty(window, "localStorage", {
        get() {
          throw new DOMException("The user denied storage", "SecurityError");
        },
      });
    };
    const game = await openGame(browser, site.url, { initScript: deniedStorage });
    try {
      await game.waitForLine(/scene scenes\/Level1/);
      await game.waitForFrames((await game.state()).frames + 10);
      const state = await game.state();
      assert.equal(state.failed, null);
      assert.equal(state.notices.length, 1);
      assert.match(state.notices[0], /does not let the game keep its progress.*SecurityError/);
      assert.ok(await game.page.isVisible("#notices div"));
      assert.ok(game.lines.some((l) => l.type === "error" && /settings store: the browser refuses its storage/.test(l.text)));
    } finally {
      await game.close();
    }
  });
});
