// The browser build in a desktop's browser: the page loads and shows the main screen, a click on its
// target starts the level, the bot plays and wins, coins survive a reload, and what the browser
// refuses (WebGL 2, storage, sound) is told on the page. A phone's play is phone.test.mjs's.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { launchBrowser, LONG, openGame, startSite } from "./game_page.mjs";
import { assertHealthy, assertMainScreen, mainScreen, MIDDLE, screenshot, share, sky, targetOnPage, targetRed } from "./screen.mjs";

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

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
      await assertHealthy(game, "level-started");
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
      await assertHealthy(game, "bot-won");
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
});

describe("what the browser refuses", { timeout: 4 * LONG }, () => {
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
      await assertHealthy(game, "storage-refused");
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
        await assertHealthy(game, shot + "-playing");
      } finally {
        await game.close();
      }
    });
  }
});
