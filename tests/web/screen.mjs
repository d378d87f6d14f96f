// What a person sees on the page, read from its screenshots: the shares of pixels of a colour in
// a part of the picture, the main screen, where its target is, and a canvas that shows nothing.
import assert from "node:assert/strict";

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { LONG, WEB_DIR } from "./game_page.mjs";
import { decodePng } from "../../web/png.mjs";

// The page's screenshot, kept in the build folder for a person to look at, as pixels.
export async function screenshot(game, name) {
  const png = await game.page.screenshot();
  const dir = join(WEB_DIR, "test-screenshots");
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, name + ".png"), png);
  return decodePng(png);
}

// The share of the pixels in a box (fractions of the picture: x0, y0, x1, y1) that pass `passes`.
export function share(picture, [x0, y0, x1, y1], passes) {
  let hits = 0, all = 0;
  for (let y = Math.floor(y0 * picture.height); y < Math.floor(y1 * picture.height); y += 2) {
    for (let x = Math.floor(x0 * picture.width); x < Math.floor(x1 * picture.width); x += 2, ++all) if (passes(picture.pixel(x, y))) ++hits;
  }
  return hits / all;
}

// The part of a picture inside a box of page pixels (left, top, width, height) at `scale` picture
// pixels a page pixel.
export function crop(picture, [left, top, width, height], scale) {
  const x0 = Math.ceil(left * scale), y0 = Math.ceil(top * scale);
  return {
    width: Math.floor((left + width) * scale) - x0,
    height: Math.floor((top + height) * scale) - y0,
    pixel: (x, y) => picture.pixel(x0 + x, y0 + y),
  };
}

export const sky = ([r, , b]) => b > 200 && b > r + 30;
export const notSky = (p) => !sky(p);
export const targetRed = ([r, g, b]) => r > 200 && g < 120 && b < 120;
export const white = ([r, g, b]) => r > 235 && g > 235 && b > 235;
export const MIDDLE = [0.2, 0.35, 0.8, 0.65];

// The middle of the pixels that pass `passes` inside `box`, in page pixels (the picture is
// `viewportWidth` page pixels wide), or null when none do.
export function findOnPage(picture, box, passes, viewportWidth) {
  let sx = 0, sy = 0, n = 0;
  for (let y = Math.floor(box[1] * picture.height); y < box[3] * picture.height; ++y) {
    for (let x = Math.floor(box[0] * picture.width); x < box[2] * picture.width; ++x) {
      if (passes(picture.pixel(x, y))) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  if (n === 0) return null;
  const scale = viewportWidth / picture.width;
  return { x: (sx / n) * scale, y: (sy / n) * scale };
}

// Where a person sees the main screen's target: the middle of its red ring, in page pixels.
export function targetOnPage(picture, viewportWidth) {
  const target = findOnPage(picture, MIDDLE, targetRed, viewportWidth);
  assert.ok(target, "the target's red ring is on the screen");
  return target;
}

// The main screen as a person sees it: sky above, ground below, the level's name and the target.
const MAIN_SCREEN = [
  { box: [0, 0.2, 1, 0.4], passes: sky, least: 0.9, what: "the sky fills the upper screen" },
  { box: [0, 0.75, 1, 1], passes: notSky, least: 0.9, what: "ground, hands and the store button fill the lower screen" },
  { box: [0.2, 0.1, 0.8, 0.24], passes: white, least: 0.03, what: "the level's name is written near the top" },
  { box: MIDDLE, passes: targetRed, least: 0.02, what: "the target's red ring is in the middle" },
];
export const showsMainScreen = (picture) => MAIN_SCREEN.every(({ box, passes, least }) => share(picture, box, passes) > least);
export function assertMainScreen(picture) {
  for (const { box, passes, least, what } of MAIN_SCREEN) assert.ok(share(picture, box, passes) > least, what);
}

// The main screen as a person waits for it: the level loaded and the loading splash, which fades
// in real time, gone from over it (a few frames more let the last of the fade end). The
// screenshot, kept under `name`.
export async function mainScreen(game, name, level = 1) {
  await game.waitForLine(new RegExp(`scene scenes/Level${level}\\b`));
  const giveUp = Date.now() + LONG;
  while (!showsMainScreen(await screenshot(game, name)) && Date.now() < giveUp) {
    await game.waitForFrames((await game.state()).frames + 5);
  }
  await game.waitForFrames((await game.state()).frames + 5);
  return screenshot(game, name);
}

// A canvas that shows the game, not a dead screen: many colours, and mostly not black. Returns
// what is wrong, or null.
export function deadScreen(picture) {
  const colours = new Set();
  let black = 0, all = 0;
  for (let y = 0; y < picture.height; y += 7) {
    for (let x = 0; x < picture.width; x += 7, ++all) {
      const [r, g, b] = picture.pixel(x, y);
      colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
      if (r < 16 && g < 16 && b < 16) ++black;
    }
  }
  if (colours.size < 12) return `the canvas shows ${colours.size} colour${colours.size === 1 ? "" : "s"}`;
  if (black / all > 0.9) return `the canvas is ${Math.round((100 * black) / all)}% black`;
  return null;
}

// What every page test asks at its end: no page error, no complaint from WebGL in the console, and
// a canvas that shows the game. The screenshot is kept under `name`.
export async function assertHealthy(game, name) {
  assert.deepEqual(game.errors, [], "no page errors");
  assert.deepEqual(game.webglProblems(), [], "no WebGL errors or warnings");
  const [left, top, width, height] = (await game.layout()).rect;
  const scale = (await game.page.evaluate(() => devicePixelRatio));
  const problem = deadScreen(crop(await screenshot(game, name), [left, top, width, height], scale));
  assert.equal(problem, null, "the canvas shows the game");
}
