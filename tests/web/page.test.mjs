// The browser build as a person uses it: the page loads and shows the main screen, a tap on its
// target starts the level, the bot plays and wins, coins survive a reload, a phone shows the whole
// portrait screen held upright and turned on its side, the sound starts at the first tap, and what
// the browser refuses (WebGL 2, storage) is told on the page.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { launchBrowser, LONG, openGame, startSite, WEB_DIR } from "./game_page.mjs";
import { decodePng } from "../../web/png.mjs";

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
// The part of a picture inside a box of page pixels (left, top, width, height) at `scale` picture
// pixels a page pixel.
function crop(picture, [left, top, width, height], scale) {
  const x0 = Math.ceil(left * scale), y0 = Math.ceil(top * scale);
  return {
    width: Math.floor((left + width) * scale) - x0,
    height: Math.floor((top + height) * scale) - y0,
    pixel: (x, y) => picture.pixel(x0 + x, y0 + y),
  };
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
const MAIN_SCREEN = [
  { box: [0, 0.2, 1, 0.4], passes: sky, least: 0.9, what: "the sky fills the upper screen" },
  { box: [0, 0.75, 1, 1], passes: notSky, least: 0.9, what: "ground, hands and the store button fill the lower screen" },
  { box: [0.2, 0.12, 0.8, 0.18], passes: white, least: 0.03, what: "the level's name is written at the top" },
  { box: MIDDLE, passes: targetRed, least: 0.02, what: "the target's red ring is in the middle" },
];
const showsMainScreen = (picture) => MAIN_SCREEN.every(({ box, passes, least }) => share(picture, box, passes) > least);
function assertMainScreen(picture) {
  for (const { box, passes, least, what } of MAIN_SCREEN) assert.ok(share(picture, box, passes) > least, what);
}

// Where the canvas sits on the page (page pixels), its drawing buffer, how far the page scrolls and zooms.
function layout(game) {
  return game.page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const r = canvas.getBoundingClientRect();
    return {
      rect: [r.left, r.top, r.width, r.height], buffer: [canvas.width, canvas.height],
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight, scrollX, scrollY],
      zoom: visualViewport.scale,
    };
  });
}

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The main screen as a person waits for it: the first level loaded and the loading splash, which
// fades in real time, gone from over it (a few frames more let the last of the fade end). The
// screenshot, kept under `name`.
async function mainScreen(game, name) {
  await game.waitForLine(/scene scenes\/Level1/);
  const giveUp = Date.now() + LONG;
  while (!showsMainScreen(await screenshot(game, name)) && Date.now() < giveUp) {
    await game.waitForFrames((await game.state()).frames + 5);
  }
  await game.waitForFrames((await game.state()).frames + 5);
  return screenshot(game, name);
}

describe("the page", { timeout: 4 * LONG }, () => {
  test("loads, shows the main screen over the first level, and a click on its target starts the level", async () => {
    const game = await openGame(browser, site.url);
    try {
      const picture = await mainScreen(game, "main-screen");
      const state = await game.state();
      assert.equal(state.failed, null);
      assert.ok(state.firstFrameAt > state.loadStart);
      assert.equal(await game.page.isVisible("#loading"), false, "the loading screen gives way at the first frame");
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
      const [, outcome, kills, earned] =
        await game.waitForLine(/\[bot\] level 1: (won|lost)[^,]*, (\d+) enemies killed, \+\d+ coins \((\d+) in all\)/, 2 * LONG);
      assert.equal(outcome, "won");
      assert.ok(Number(kills) > 0 && Number(earned) > 0);
      await game.waitForLine(/\[bot\] summary[^:]*: 1 level played, 1 won/);
      const saved = await game.stored("Profile.save");
      assert.match(saved, /^s:/, "the profile is kept as a string under its own key");
      assert.equal(JSON.parse(saved.slice(2)).Coins, Number(earned));

      await game.reload();
      const [, coins] = await game.waitForLine(/\[bot\] level \d+: won[^,]*, \d+ enemies killed, \+\d+ coins \((\d+) in all\)/, 2 * LONG);
      assert.ok(Number(coins) > Number(earned), `after the reload the game counts on from ${earned} coins, not from 0 (${coins})`);
    } finally {
      await game.close();
    }
  });

  test("a phone held upright shows the whole portrait screen at its pixel ratio; a touch on the target starts the level and neither scrolls nor zooms", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      const picture = await mainScreen(game, "phone");
      const before = await layout(game);
      assert.deepEqual(before.rect, [0, 0, 390, 844]);
      assert.deepEqual(before.buffer, [1170, 2532]);
      assert.deepEqual(before.scroll, [390, 844, 0, 0]);
      assertMainScreen(picture);

      const target = targetOnPage(picture, 390);
      await game.page.touchscreen.tap(target.x, target.y);
      await game.page.mouse.wheel(0, 400);
      await game.waitForFrames((await game.state()).frames + 10);
      const afterTouch = await layout(game);
      assert.deepEqual(afterTouch.scroll, [390, 844, 0, 0]);
      assert.equal(afterTouch.zoom, 1);
      const playing = await screenshot(game, "phone-level-started");
      assert.ok(share(playing, MIDDLE, targetRed) < 0.005, "the touch reached the target: the main screen has closed");
    } finally {
      await game.close();
    }
  });

  test("a phone turned on its side shows the whole portrait screen as a column in the middle, and a touch on its target starts the level", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      await mainScreen(game, "phone-upright");
      await game.page.setViewportSize({ width: 844, height: 390 });
      await game.waitForFrames((await game.state()).frames + 10);
      const turned = await layout(game);
      const width = (390 * 9) / 16;
      const [left, top, shownWidth, shownHeight] = turned.rect;
      assert.ok(Math.abs(left - (844 - width) / 2) < 0.5 && top === 0, `the column sits in the middle: ${turned.rect}`);
      assert.ok(Math.abs(shownWidth - width) < 0.5 && shownHeight === 390, `the column is the full height at 9:16: ${turned.rect}`);
      assert.deepEqual(turned.buffer, [Math.round(shownWidth * 3), 1170], "drawn at the phone's pixel ratio");
      assert.deepEqual(turned.scroll, [844, 390, 0, 0], "nothing to scroll");

      const picture = await screenshot(game, "phone-landscape");
      assert.deepEqual([picture.width, picture.height], [2532, 1170]);
      const column = crop(picture, turned.rect, 3);
      assertMainScreen(column);
      const pageBackground = ([r, g, b]) => r < 40 && g < 40 && b < 40;
      for (const side of [[0, 0, 0.35, 1], [0.65, 0, 1, 1]]) {
        assert.ok(share(picture, side, pageBackground) > 0.99, `the page's own background beside the column (${side})`);
      }

      const target = targetOnPage(column, shownWidth);
      await game.page.touchscreen.tap(left + target.x, top + target.y);
      await game.waitForFrames((await game.state()).frames + 10);
      const playing = crop(await screenshot(game, "phone-landscape-level-started"), turned.rect, 3);
      assert.ok(share(playing, MIDDLE, targetRed) < 0.005, "the touch reached the target in the column: the main screen has closed");
      assert.deepEqual((await layout(game)).scroll, [844, 390, 0, 0]);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
});

// Listens to what the game's script node hands to the browser: the loudest sample of each block it
// fills.
const listenToTheMix = () => {
  window.mixPeaks = [];
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
  Object.defineProperty(ScriptProcessorNode.prototype, "onaudioprocess", {
    get() {
      return handler.get.call(this);
    },
    set(fill) {
      handler.set.call(this, fill && ((event) => {
        fill(event);
        let peak = 0;
        for (let c = 0; c < event.outputBuffer.numberOfChannels; ++c) {
          for (const sample of event.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(sample));
        }
        window.mixPeaks.push(peak);
      }));
    },
  });
};
const HEARD = 0.05;

describe("sound", { timeout: 2 * LONG }, () => {
  test("starts at the first tap: before it nothing is mixed and nothing fails; after it the game's music reaches the browser", async () => {
    const game = await openGame(browser, site.url, { initScript: listenToTheMix });
    const audio = () => game.page.evaluate(() => ({ state: window.Module.railshotAudio?.context.state, peaks: window.mixPeaks }));
    const until = (what, condition, arg) => game.page.waitForFunction(condition, arg, { timeout: LONG }).catch((e) => {
      throw new Error(`${what}: ${e.message}`);
    });
    try {
      const picture = await mainScreen(game, "sound-main-screen");
      const before = await audio();
      assert.equal(before.state, "suspended", "the browser holds the sound until a gesture");
      assert.deepEqual(before.peaks, [], "nothing is mixed before it");
      const state = await game.state();
      assert.equal(state.failed, null);
      assert.deepEqual(state.notices, []);
      assert.deepEqual(game.errors, []);
      assert.deepEqual(game.lines.filter((l) => l.type === "error").map((l) => l.text), []);

      const target = targetOnPage(picture, 540);
      await game.page.mouse.click(target.x, target.y);
      await game.waitForLine(/OnTargetClickedAndLevelStarted/);
      await until("the audio context runs after the tap", () => window.Module.railshotAudio.context.state === "running");
      // The level's music, playing since the level loaded, is heard from the tap on.
      await until("the music is heard", (heard) => window.mixPeaks.some((p) => p > heard), HEARD);
      const after = await audio();
      assert.ok(after.peaks.every((p) => p <= 1), "the mix stays within full scale");
      assert.deepEqual(game.errors, []);
      assert.deepEqual((await game.state()).notices, []);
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
      await game.waitForFirstLevel(10);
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
  // The sound, refused two ways: a browser without Web Audio, and one that will not start it at a tap.
  const soundRefusals = [
    {
      name: "without Web Audio",
      shot: "no-web-audio",
      initScript: () => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
      },
      notice: /has no Web Audio: the game plays silently/,
    },
    {
      name: "with the sound blocked at every tap",
      shot: "sound-blocked",
      initScript: () => {
        AudioContext.prototype.resume = () => Promise.reject(new DOMException("Playback is not allowed", "NotAllowedError"));
      },
      notice: /blocked the sound \(NotAllowedError: Playback is not allowed\): the game plays silently/,
    },
  ];
  for (const { name, shot, initScript, notice } of soundRefusals) {
    test(`${name} the game says it plays silently, once, until tapped away, and plays on`, async () => {
      const game = await openGame(browser, site.url, { initScript });
      try {
        const target = targetOnPage(await mainScreen(game, `${shot}-main-screen`), 540);
        await game.page.mouse.click(target.x, target.y);
        await game.waitForLine(/OnTargetClickedAndLevelStarted/);
        await game.page.mouse.click(270, 300);
        await game.waitForFrames((await game.state()).frames + 10);
        const state = await game.state();
        assert.equal(state.failed, null);
        assert.equal(state.notices.length, 1, `one notice: ${state.notices}`);
        assert.match(state.notices[0], notice);
        assert.ok(await game.page.isVisible("#notices div"));
        await screenshot(game, shot);
        assert.ok(game.lines.some((l) => l.type === "error" && notice.test(l.text)), "the console says it too");
        await game.page.click("#notices div");
        assert.equal(await game.page.isVisible("#notices div"), false, "a tap puts the notice away");
        assert.deepEqual(game.errors, []);
      } finally {
        await game.close();
      }
    });
  }
});
