// The page tests' way to the game: the browser build's site served on 127.0.0.1, Debian's chromium
// with software WebGL (SwiftShader), and a page whose console lines can be waited for.
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { serve } from "./serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const WEB_DIR = resolve(process.env.RAILSHOT_WEB_DIR ?? resolve(here, "../../build-web"));
export const SITE_DIR = resolve(WEB_DIR, "site");
const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";
// Generous: software rendering on a small CI machine.
export const LONG = 90_000;

// The site (or another folder) served; `options` as serve() takes them.
export async function startSite(dir = SITE_DIR, options = {}) {
  const { server, site, url } = await serve(dir, options);
  return { url, site, close: () => new Promise((done) => server.close(done)) };
}

// Sound waits for a gesture on the page, as in a person's browser (headless Chromium would start it
// without one).
export function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--autoplay-policy=document-user-activation-required"],
  });
}

// A phone held upright: the page tests' usual screen.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The page's life as a phone's browser lives it, which headless Chromium cannot show by itself:
// hidden (visibilityState "hidden", its event, and no animation frames, as a browser gives a
// hidden page none), frozen, and slow (an animation frame at most every so many milliseconds, as
// on a slow phone). Installed in every page as window.railshotTest.
function pageLifeControls() {
  let hidden = false, framesWhileHidden = false, every = 0, last = 0;
  const held = [];
  // When each animation frame began (the page's clock, ms), the latest few thousand.
  const frameTimes = [];
  const nativeFrame = window.requestAnimationFrame.bind(window);
  const animationFrame = (callback) => nativeFrame((time) => {
    frameTimes.push(performance.now());
    if (frameTimes.length > 4000) frameTimes.splice(0, 1000);
    callback(time);
  });
  Object.defineProperty(Document.prototype, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
  Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => hidden });
  window.requestAnimationFrame = (callback) => {
    if (hidden && !framesWhileHidden) {
      held.push(callback);
      return 0;
    }
    if (!every) return animationFrame(callback);
    setTimeout(() => animationFrame((time) => {
      last = performance.now();
      callback(time);
    }), Math.max(0, last + every - performance.now()));
    return 0;
  };
  // How the page goes away and comes back: the events a browser sends, in its order.
  const away = {
    visibilitychange: [[document, "visibilitychange"]],
    pagehide: [[document, "visibilitychange"], [window, "pagehide"]],
    freeze: [[document, "visibilitychange"], [document, "freeze"]],
  };
  const back = { visibilitychange: [[document, "visibilitychange"]], pagehide: [[window, "pageshow"], [document, "visibilitychange"]],
                 freeze: [[document, "resume"], [document, "visibilitychange"]] };
  const send = (events) => events.forEach(([target, type]) => target.dispatchEvent(new Event(type)));
  window.railshotTest = {
    hide(how = "visibilitychange", { keepFrames = false } = {}) {
      hidden = true;
      framesWhileHidden = keepFrames;
      send(away[how]);
    },
    show(how = "visibilitychange") {
      hidden = false;
      send(back[how]);
      held.splice(0).forEach((callback) => animationFrame(callback));
    },
    slowFrames(milliseconds) {
      every = milliseconds;
    },
    frameTimes,
  };
}

// A new browser context (its own storage) with the game's page open at `query` (or not open yet).
export async function openGame(browser, url, { query = "", context: contextOptions = {}, initScript, open = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, ...contextOptions });
  await context.addInitScript(pageLifeControls);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const game = new GamePage(context, page);
  if (open) await game.goto(url + query);
  return game;
}

// An init script: the page's clock when each console line was written, in window.linesAt (the game
// tells each scene it loads in the frame that first draws it).
export const timeLines = () => {
  window.linesAt = [];
  const log = console.log;
  console.log = (...args) => {
    window.linesAt.push({ text: String(args[0]), at: performance.timeOrigin + performance.now() });
    log.apply(console, args);
  };
};

// When the first level's first frame was drawn, on the page's clock (with timeLines).
export async function firstLevelAt(game) {
  await game.waitForLine(/scene scenes\/Level1/);
  return game.page.evaluate(() => window.linesAt?.find((l) => /scene scenes\/Level1/.test(l.text))?.at);
}

export class GamePage {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    this.heldTaps = [];
    page.on("console", (message) => this.#add(message.text(), message.type()));
    page.on("pageerror", (error) => this.errors.push(error.message));
  }

  async goto(url) {
    this.lines = [];
    await this.page.goto(url);
  }

  reload() {
    this.lines = [];
    return this.page.reload();
  }

  #add(text, type) {
    this.lines.push({ text, type });
    if (this.holdAt?.test(text)) {
      this.holdAt = null;
      this.handTheBotTaps(false);
    }
    const tap = /^\[bot\] tap (-?[\d.]+) (-?[\d.]+)/.exec(text);
    if (tap) {
      const [x, y] = [Number(tap[1]), Number(tap[2])];
      this.#inTurn(() => (this.botTaps ? this.#tapForTheBot(x, y) : this.heldTaps.push([x, y])));
    }
    for (const w of [...this.waiters]) {
      const match = w.pattern.exec(text);
      if (match) {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        clearTimeout(w.timer);
        w.done(match);
      }
    }
  }

  // The first console line (seen already or to come) that matches `pattern`.
  waitForLine(pattern, timeout = LONG) {
    for (const { text } of this.lines) {
      const match = pattern.exec(text);
      if (match) return Promise.resolve(match);
    }
    return new Promise((done, failed) => {
      const waiter = { pattern, done };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        failed(new Error(`no console line matched ${pattern} in ${timeout} ms; the last lines:\n` +
          this.lines.slice(-15).map((l) => "  " + l.text).join("\n")));
      }, timeout);
      this.waiters.push(waiter);
    });
  }

  // With ?bot-taps=page the bot prints its taps; while they are handed over, each is tapped with a
  // finger where it falls on the canvas, one after another, so the bot plays through the page's
  // touch handling. Taken back, the bot's finger waits: its taps are kept, and made in their order
  // when they are handed over again. Settles once the taps printed before the change are made.
  handTheBotTaps(on = true) {
    return this.#inTurn(async () => {
      this.botTaps = on;
      if (on) for (const [x, y] of this.heldTaps.splice(0)) await this.#tapForTheBot(x, y);
    });
  }

  // The bot's finger waits from the console line that matches `pattern` on, before any tap printed
  // after that line, so that what the line begins (a window) can be looked at before the bot's tap.
  holdTheBotTapsAt(pattern) {
    this.holdAt = pattern;
  }

  // The bot's taps held so far are let go of, never to be made: the test's own finger does what
  // they were for.
  forgetTheHeldTaps() {
    return this.#inTurn(() => {
      this.heldTaps.length = 0;
    });
  }

  // The bot's taps and the changes of who makes them, one at a time in the order they came.
  #inTurn(step) {
    this.tapping = (this.tapping ?? Promise.resolve()).then(step).catch((e) => {
      if (!this.page.isClosed()) this.errors.push("a tap for the bot failed: " + e.message);
    });
    return this.tapping;
  }

  async #tapForTheBot(x, y) {
    const { rect: [left, top, width, height], buffer: [bufferWidth, bufferHeight] } = await this.layout();
    await this.page.touchscreen.tap(left + (x * width) / bufferWidth, top + ((bufferHeight - y) * height) / bufferHeight);
    this.tapsMade = (this.tapsMade ?? 0) + 1;
  }

  // Where the canvas sits on the page (page pixels), its drawing buffer, how far the page scrolls and zooms.
  layout() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const r = canvas.getBoundingClientRect();
      return {
        rect: [r.left, r.top, r.width, r.height], buffer: [canvas.width, canvas.height],
        scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight, scrollX, scrollY],
        zoom: visualViewport.scale,
      };
    });
  }

  // What the page knows of the game (frames drawn, notices shown, a failure, the game's clock).
  state() {
    return this.page.evaluate(() => window.railshotPage);
  }

  // The game's own account of its last frame: frames drawn, game and real time, the scene's share
  // of the canvas's resolution, and why it is away (0: it is not).
  async clock() {
    return (await this.state()).game;
  }

  // Console lines a player would never want: WebGL's complaints and deprecated browser features.
  webglProblems() {
    return this.lines.filter((l) => (l.type === "warning" || l.type === "error") && /WebGL|GL_INVALID|GL ERROR|deprecated/i.test(l.text))
      .map((l) => l.text);
  }

  waitForFrames(count, timeout = LONG) {
    return this.page.waitForFunction((n) => window.railshotPage.frames >= n, count, { timeout });
  }

  // The first level's scene loaded and `frames` more frames drawn over it.
  async waitForFirstLevel(frames) {
    await this.waitForLine(/scene scenes\/Level1/);
    await this.waitForFrames((await this.state()).frames + frames);
  }

  // The settings store's value under key (the game's own keys, kept in localStorage).
  stored(key) {
    return this.page.evaluate((k) => localStorage.getItem(k), key);
  }

  close() {
    return this.context.close();
  }
}
