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

// A new browser context (its own storage) with the game's page open at `query` (or not open yet).
export async function openGame(browser, url, { query = "", context: contextOptions = {}, initScript, open = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, ...contextOptions });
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

  // What the page knows of the game (frames drawn, notices shown, a failure).
  state() {
    return this.page.evaluate(() => window.railshotPage);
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
