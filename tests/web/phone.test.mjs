// The browser build on a phone (390x844 page pixels at pixel ratio 3, touch), as its player meets
// it: the main screen and a touch on its target, a level won through the victory window and Next,
// a level lost and continued through the defeat window, the store and the settings, the sound from
// the first tap, the page hidden and shown, the WebGL context lost and given back, the phone held
// sideways, and the frame rate of a slow phone. Where the bot plays, its taps are made here with a
// finger on the page (?bot-taps=page), so they go the way a person's do. Every test ends on the
// page's health: no page error, no complaint from WebGL, and a canvas that shows the game.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { launchBrowser, LONG, openGame, PHONE, startSite } from "./game_page.mjs";
import {
  assertHealthy, assertMainScreen, crop, findOnPage, mainScreen, MIDDLE, screenshot, share, sky, targetOnPage, targetRed,
} from "./screen.mjs";

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const WIDTH = PHONE.viewport.width;
const orange = ([r, g, b]) => r > 220 && g > 100 && g < 170 && b < 80;
const closeRed = ([r, g, b]) => r > 200 && g < 110 && b < 110;
const gearBlue = ([r, g, b]) => b > 200 && r < 120 && g > 120 && g < 200;
// The settings' switches when on, and the defeat window's continue.
const green = ([r, g, b]) => g > 160 && r < 100 && b < 120;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Taps, with a finger, the middle of what passes `passes` in `box` of the screenshot `picture`.
async function tapOn(game, picture, box, passes, what) {
  const at = findOnPage(picture, box, passes, WIDTH);
  assert.ok(at, `${what} is on the screen`);
  await game.page.touchscreen.tap(at.x, at.y);
}

async function waitFrames(game, frames) {
  await game.waitForFrames((await game.state()).frames + frames);
}

// A touch on the target of the main screen in `picture`, and the level it starts.
async function touchTheTarget(game, picture) {
  const target = targetOnPage(picture, WIDTH);
  await game.page.touchscreen.tap(target.x, target.y);
  await game.waitForLine(/OnTargetClickedAndLevelStarted/);
}

// The page's sound: its context's state and what the game has mixed (blocks, loud ones, peak).
const sound = (game) => game.page.evaluate(() => ({ state: window.Module.railshotAudio.context.state, ...window.Module.railshotAudio.mixed }));

// The game's clock over `ms` of the page's own time: game seconds (which stand still while the game
// is paused), the game's real seconds (the time its frames ran, paused or not), the page's seconds,
// the frames drawn a second, and the real seconds the game owes the frames the page gave: each
// frame's time since the one before, up to the quarter of a second a frame catches up at most.
async function measure(game, ms) {
  const wall = () => game.page.evaluate(() => performance.now());
  const [from, start] = [await game.clock(), await wall()];
  await sleep(ms);
  const [to, end] = [await game.clock(), await wall()];
  const times = await game.page.evaluate(([a, b]) => window.railshotTest.frameTimes.filter((t) => t >= a && t <= b), [start, end]);
  let owed = 0;
  for (let i = 1; i < times.length; ++i) owed += Math.min(times[i] - times[i - 1], 250) / 1000;
  const seconds = (end - start) / 1000;
  return {
    game: to.gameTime - from.gameTime, real: to.realTime - from.realTime, wall: seconds, fps: (to.drawn - from.drawn) / seconds,
    owed, covered: times.length > 1 ? (times[times.length - 1] - times[0]) / 1000 : 0, to,
  };
}

// The game's time keeps pace with the page's: a frame runs the time since the one before, up to a
// quarter of a second (4 frames a second); the frames of the measure owe `owed` seconds over the
// `covered` seconds between the first and the last of them.
function assertKeepsPace(m, what) {
  const detail = `${m.real.toFixed(2)} s of the game's time in ${m.wall.toFixed(2)} s at ${m.fps.toFixed(1)} frames a second ` +
                 `(${m.owed.toFixed(2)} s owed)`;
  assert.ok(m.covered > 0.8 * m.wall, `frames all through the measure: ${detail}`);
  assert.ok(Math.abs(m.real - m.owed) < 0.1 * m.owed + 0.3, `${what}: ${detail}`);
}

// Over the measure `m` the game's time stood still, or went on with the page's (at least half as fast).
function assertStandsStill(m, what) {
  assert.ok(Math.abs(m.game) < 1e-6, `${what} (${m.game} s)`);
}
function assertGoesOn(m, what) {
  assert.ok(m.game > 0.5 * m.wall, `${what} (${m.game.toFixed(2)} s in ${m.wall.toFixed(2)} s)`);
}

// Screenshots (kept under `name`) until one passes `shows`, for at most `ms`; the one that did, or
// null.
async function until(game, name, shows, ms = LONG) {
  const giveUp = Date.now() + ms;
  for (;;) {
    const picture = await screenshot(game, name);
    if (shows(picture)) return picture;
    if (Date.now() > giveUp) return null;
    await waitFrames(game, 2);
  }
}

// A level started by touch on its main screen, the bot playing it with taps made here.
async function playByTouch(game, name) {
  game.handTheBotTaps();
  await mainScreen(game, name);
  await game.waitForLine(/OnTargetClickedAndLevelStarted/);
}

describe("a phone held upright", { timeout: 6 * LONG }, () => {
  test("shows the whole portrait screen, as sharp as the game is made for; a touch on the target starts the level and neither scrolls nor zooms", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      const picture = await mainScreen(game, "phone");
      const before = await game.layout();
      assert.deepEqual(before.rect, [0, 0, 390, 844]);
      const [width, height] = before.buffer;
      assert.ok(width * height <= 1080 * 1920, `the canvas holds no more pixels than 1080x1920: ${before.buffer}`);
      assert.ok(width >= 0.8 * 1170 && Math.abs(width / height - 390 / 844) < 0.002, `nearly the phone's own pixels, in its shape: ${before.buffer}`);
      assert.deepEqual(before.scroll, [390, 844, 0, 0]);
      assertMainScreen(picture);

      await touchTheTarget(game, picture);
      await game.page.mouse.wheel(0, 400);
      await waitFrames(game, 10);
      const afterTouch = await game.layout();
      assert.deepEqual(afterTouch.scroll, [390, 844, 0, 0]);
      assert.equal(afterTouch.zoom, 1);
      const playing = await screenshot(game, "phone-level-started");
      assert.ok(share(playing, MIDDLE, targetRed) < 0.005, "the touch reached the target: the main screen has closed");
      await assertHealthy(game, "phone-level-started");
    } finally {
      await game.close();
    }
  });

  test("a level won by touch shows the victory window, and its Next leads to level 2's main screen", async () => {
    const game = await openGame(browser, site.url, { context: PHONE, query: "?autoplay=2&bot-taps=page" });
    try {
      // The bot's finger waits while the victory window is looked at.
      game.holdTheBotTapsAt(/\*\*==> Level Complete/);
      await playByTouch(game, "phone-win-start");
      await game.waitForLine(/\*\*==> Level Complete/, 3 * LONG);
      const yellow = ([r, g, b]) => r > 230 && g > 160 && b < 90;
      assert.ok(await until(game, "phone-victory", (p) => share(p, [0.1, 0.2, 0.9, 0.26], yellow) > 0.6 && share(p, [0, 0.2, 1, 0.4], sky) < 0.1),
                "the victory window's yellow head lies over the level");
      // And while level 2's main screen is.
      game.holdTheBotTapsAt(/scene scenes\/Level2\b/);
      game.handTheBotTaps();
      await game.waitForLine(/\[bot\] level 1: won[^\n]*next/, LONG);
      await game.waitForLine(/scene scenes\/Level2\b/);
      const level2 = await mainScreen(game, "phone-level-2", 2);
      assertMainScreen(level2);
      await assertHealthy(game, "phone-level-2");
    } finally {
      await game.close();
    }
  });

  test("a level lost by touch shows the defeat window, whose continue shows an advert that waits while the page is hidden and then plays the level on", async () => {
    const game = await openGame(browser, site.url, { context: PHONE, query: "?autoplay=2&bot-taps=page&bot-aim-error=400&bot-tap-interval=60" });
    try {
      // The bot's finger waits from the defeat on, while the window is looked at: its red head and
      // its green continue, over the level dimmed.
      game.holdTheBotTapsAt(/\*\*==> Level Faile/);
      await playByTouch(game, "phone-lose-start");
      await game.waitForLine(/\*\*==> Level Faile/, 3 * LONG);
      const continueBox = [0.25, 0.55, 0.75, 0.6];
      const defeat = await until(game, "phone-defeat", (p) => share(p, [0.1, 0.27, 0.9, 0.33], closeRed) > 0.5 &&
                                                             share(p, continueBox, green) > 0.35);
      assert.ok(defeat, "the defeat window, with its continue, lies over the level");
      // The continue is tapped here; what the bot's finger was about to do is let go of.
      await game.forgetTheHeldTaps();
      await tapOn(game, defeat, continueBox, green, "the continue button");
      const purple = ([r, g, b]) => b > 120 && r > 60 && r < 130 && g < 60;
      assert.ok(await until(game, "phone-advert", (p) => share(p, [0, 0.1, 1, 0.25], purple) > 0.8, LONG),
                "the rewarded advert plays");

      // Hidden longer than the whole advert, the advert waits: no reward while away, and it pays
      // once the page is back.
      await game.page.evaluate(() => window.railshotTest.hide("visibilitychange", { keepFrames: true }));
      await game.waitForLine(/The page is hidden: the game stands still/);
      await sleep(6500);
      assert.equal(game.lines.filter((l) => /RewardedVideoAdRewardedEvent/.test(l.text)).length, 0, "no reward while the page is hidden");
      await game.page.evaluate(() => window.railshotTest.show("visibilitychange"));
      await game.waitForLine(/RewardedVideoAdRewardedEvent/, LONG);

      // The player rises again and the level goes on under the bot's taps (not the main screen of a
      // level begun again).
      game.handTheBotTaps();
      const taps = game.tapsMade ?? 0;
      assert.ok(await until(game, "phone-continued", (p) => share(p, [0, 0.2, 1, 0.4], sky) > 0.8 && share(p, MIDDLE, targetRed) < 0.005 &&
                                                             (game.tapsMade ?? 0) > taps),
                "the level shows again, and the bot plays on");
      assertGoesOn(await measure(game, 2000), "game time goes on");
      await assertHealthy(game, "phone-continued");
    } finally {
      await game.close();
    }
  });

  test("the store and the settings open and close by touch, and a switch in the settings is kept", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      const main = await mainScreen(game, "phone-store-main");
      await tapOn(game, main, [0.2, 0.85, 0.8, 0.97], orange, "the store button");
      await waitFrames(game, 15);
      const store = await screenshot(game, "phone-store");
      assert.ok(share(store, [0.1, 0.15, 0.9, 0.2], orange) > 0.6, "the store's orange head is at the top, clear of the status bar");
      assert.ok(share(store, MIDDLE, targetRed) < 0.005, "over the main screen");
      await tapOn(game, store, [0.7, 0.2, 1, 0.3], closeRed, "the store's close button");
      await waitFrames(game, 15);
      assertMainScreen(await screenshot(game, "phone-store-closed"));

      await tapOn(game, main, [0, 0, 0.25, 0.1], gearBlue, "the settings button");
      await waitFrames(game, 15);
      const settings = await screenshot(game, "phone-settings");
      assert.ok(share(settings, [0.1, 0.25, 0.9, 0.31], gearBlue) > 0.5, "the settings' blue head is on the screen");
      const music = [0.6, 0.36, 0.9, 0.43];
      assert.ok(share(settings, music, green) > 0.15, "music is on");
      await tapOn(game, settings, music, green, "the music switch");
      await waitFrames(game, 10);
      assert.equal(await game.stored("MUSIC_ON"), "i:0", "music off is kept");
      const switched = await screenshot(game, "phone-settings-music-off");
      assert.ok(share(switched, music, green) < 0.05, "the switch shows off");
      await tapOn(game, switched, [0.75, 0.15, 0.97, 0.24], closeRed, "the settings' close button");
      await waitFrames(game, 15);
      assertMainScreen(await screenshot(game, "phone-settings-closed"));
      await assertHealthy(game, "phone-settings-closed");
    } finally {
      await game.close();
    }
  });

  test("sound starts at the first tap: before it nothing is mixed, after it the game's music is heard, within full scale", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      const picture = await mainScreen(game, "phone-sound-main");
      const before = await sound(game);
      assert.equal(before.state, "suspended", "the browser holds the sound until a gesture");
      assert.equal(before.blocks, 0, "nothing is mixed before it");
      assert.deepEqual((await game.state()).notices, []);

      await touchTheTarget(game, picture);
      await game.page.waitForFunction(() => window.Module.railshotAudio.mixed.loud > 20, null, { timeout: LONG });
      const after = await sound(game);
      assert.equal(after.state, "running");
      assert.ok(after.peak <= 1, `the mix stays within full scale (peak ${after.peak})`);
      assert.deepEqual((await game.state()).notices, []);
      await assertHealthy(game, "phone-sound");
    } finally {
      await game.close();
    }
  });
});

describe("a phone's player goes away and comes back", { timeout: 8 * LONG }, () => {
  // How a page goes away: hidden, hidden on its way out (pagehide) and frozen by the browser.
  for (const how of ["visibilitychange", "pagehide", "freeze"]) {
    test(`a page hidden mid-battle (${how}) stands still with its sound suspended, and both go on when it is back`, async () => {
      const game = await openGame(browser, site.url, { context: PHONE, query: "?autoplay=1&bot-taps=page" });
      try {
        await playByTouch(game, `phone-${how}-start`);
        await game.page.waitForFunction(() => window.Module.railshotAudio.mixed.loud > 0, null, { timeout: LONG });
        // Frames still come while hidden here, so that it shows that game time stands still; nobody
        // taps a hidden page.
        await game.handTheBotTaps(false);
        await game.page.evaluate((way) => window.railshotTest.hide(way, { keepFrames: true }), how);
        await game.waitForLine(/: the game stands still/);
        const hidden = await sound(game);
        const away = await measure(game, 2000);
        assert.ok(away.to.away !== 0, "the game knows it is away");
        assertStandsStill(away, "game time stands still while hidden");
        assert.equal(hidden.state, "suspended", "the sound is suspended");
        assert.equal((await sound(game)).blocks, hidden.blocks, "and nothing more is mixed");

        await game.page.evaluate((way) => window.railshotTest.show(way), how);
        game.handTheBotTaps();
        await game.waitForLine(/: the game goes on/);
        await game.page.waitForFunction(() => window.Module.railshotAudio.context.state === "running", null, { timeout: LONG });
        const back = await measure(game, 3000);
        assert.ok(back.to.away === 0);
        assertGoesOn(back, "game time goes on with real time");
        assert.ok((await sound(game)).blocks > hidden.blocks, "the sound goes on");
        await assertHealthy(game, `phone-${how}-back`);
      } finally {
        await game.close();
      }
    });
  }

  test("a page hidden without frames picks up where it was: its time away is not played as a jump", async () => {
    const game = await openGame(browser, site.url, { context: PHONE, query: "?autoplay=1&bot-taps=page" });
    try {
      await playByTouch(game, "phone-hidden-start");
      await game.handTheBotTaps(false);
      await game.page.evaluate(() => window.railshotTest.hide());
      const before = await game.clock();
      await sleep(3000);
      assert.equal((await game.clock()).gameTime, before.gameTime, "no frames, no game time");
      const shownAt = await game.page.evaluate(() => performance.now());
      await game.page.evaluate(() => window.railshotTest.show());
      await waitFrames(game, 3);
      const sinceShown = (await game.page.evaluate(() => performance.now()) - shownAt) / 1000;
      const jump = (await game.clock()).gameTime - before.gameTime;
      assert.ok(jump < sinceShown + 0.3, `${jump.toFixed(2)} s of game time in the ${sinceShown.toFixed(2)} s since the page came back`);
      await assertHealthy(game, "phone-hidden-back");
    } finally {
      await game.close();
    }
  });

  test("a lost WebGL context stands the game still, and when the browser gives it back the game is drawn again as it was", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    const loseContext = () => game.page.evaluate(() => {
      window.contextControl = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.contextControl.loseContext();
    });
    try {
      assertMainScreen(await mainScreen(game, "phone-context-before"));
      await loseContext();
      await game.waitForLine(/The WebGL context is lost: the game stands still/);
      const lost = await measure(game, 1500);
      assert.ok(lost.to.away !== 0, "the game knows it is away");
      assertStandsStill(lost, "game time stands still without the context");
      await game.page.evaluate(() => window.contextControl.restoreContext());
      await game.waitForLine(/The renderer has made its shaders, meshes, pictures and targets again/);
      await waitFrames(game, 10);
      const restored = await screenshot(game, "phone-context-restored");
      assertMainScreen(restored);
      assert.deepEqual((await game.state()).notices, []);
      await assertHealthy(game, "phone-context-restored");

      // Lost again, and not given back: the page says what to do.
      await loseContext();
      await game.page.waitForFunction(() => window.railshotPage.notices.length > 0, null, { timeout: LONG });
      const [notice] = (await game.state()).notices;
      assert.match(notice, /has not given them back\. Reload the page to play on: your coins and levels are kept/);
      assert.ok(await game.page.isVisible("#notices div"));
      await screenshot(game, "phone-context-gone");
      assert.deepEqual(game.errors, []);
      assert.deepEqual(game.webglProblems(), []);
    } finally {
      await game.close();
    }
  });

  test("held sideways, the page asks to turn the phone and the game waits; upright again, it goes on", async () => {
    const game = await openGame(browser, site.url, { context: PHONE });
    try {
      const picture = await mainScreen(game, "phone-sideways-start");
      await touchTheTarget(game, picture);
      await game.page.setViewportSize({ width: 844, height: 390 });
      await game.waitForLine(/The phone is held sideways: the game stands still/);
      assert.ok(await game.page.isVisible("#turn"), "the request to turn the phone is shown");
      assert.match(await game.page.textContent("#turn"), /Turn your phone upright to play/);
      const sideways = await screenshot(game, "phone-sideways");
      const ask = crop(sideways, [0, 0, 844, 390], 3);
      assert.ok(share(ask, [0, 0, 1, 1], ([r, g, b]) => r < 40 && g < 40 && b < 40) > 0.8, "over the whole page");
      const still = await measure(game, 1500);
      assertStandsStill(still, "game time stands still");

      await game.page.setViewportSize(PHONE.viewport);
      await game.waitForLine(/The phone is upright again: the game goes on/);
      assert.equal(await game.page.isVisible("#turn"), false);
      const upright = await measure(game, 2000);
      assertGoesOn(upright, "game time goes on");
      await assertHealthy(game, "phone-upright-again");
    } finally {
      await game.close();
    }
  });
});

describe("a phone's frame rate", { timeout: 4 * LONG }, () => {
  test("at pixel ratio 3 game time keeps pace with real time, and on a phone that gives at most 5 frames a second it still does (down to 4), drawing the scene smaller", async (t) => {
    const game = await openGame(browser, site.url, { context: PHONE, query: "?autoplay=3&bot-taps=page" });
    try {
      await playByTouch(game, "phone-frame-rate-start");
      const full = await measure(game, 8000);
      t.diagnostic(`${full.fps.toFixed(1)} frames a second drawn at pixel ratio 3, ${full.real.toFixed(2)} s of the game's time in ` +
                   `${full.wall.toFixed(2)} s, the scene at ${Math.round(full.to.sceneScale * 100)}% of the canvas`);
      assert.ok(full.fps >= 4, `at least the 4 frames a second the game keeps pace down to (${full.fps.toFixed(1)})`);
      assertKeepsPace(full, "at the phone's own frame rate");

      await game.page.evaluate(() => window.railshotTest.slowFrames(200));
      await sleep(3000);
      const slow = await measure(game, 8000);
      t.diagnostic(`at most 5 frames a second: ${slow.fps.toFixed(1)} drawn, ${slow.real.toFixed(2)} s of the game's time in ` +
                   `${slow.wall.toFixed(2)} s, the scene at ${Math.round(slow.to.sceneScale * 100)}%`);
      assert.ok(slow.fps <= 5.5, `the page gave at most 5 frames a second (${slow.fps.toFixed(1)})`);
      assertKeepsPace(slow, "at 5 frames a second");
      assert.ok(slow.to.sceneScale < 1, "the scene is drawn smaller on the slow phone");
      await assertHealthy(game, "phone-frame-rate");
    } finally {
      await game.close();
    }
  });
});
