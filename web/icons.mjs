// The page's icons, drawn from the game's own pictures: the main screen's sky over the meadow, its
// red target ring, and the pistol of the store's tile (content/pictures/weapons/Pistol_tile.png) as
// the hand holds it. Everything that matters lies inside the middle 80% circle, so a phone may cut
// the icon to any shape ("maskable").
import { readFileSync } from "node:fs";

import { decodePng, encodePng } from "./png.mjs";

const SKY_TOP = [130, 195, 235], SKY_LOW = [196, 228, 244], GRASS = [115, 177, 81];
const RED = [240, 72, 78], WHITE = [255, 255, 255];
const SIZE = 512, SAMPLES = 4;

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The scene without the pistol, at a point of the 512-pixel square.
function backdrop(x, y) {
  const horizon = 0.7 * SIZE;
  let colour = y < horizon ? mix(SKY_TOP, SKY_LOW, y / horizon) : GRASS;
  const r = Math.hypot(x - 256, y - 176);
  // The target as the main screen draws it: a red ring, a white ring inside, a red dot.
  if (r <= 124 && r >= 100) colour = RED;
  else if (r <= 54 && r >= 41) colour = WHITE;
  else if (r <= 25) colour = RED;
  return colour;
}

export function drawIcon(pistolTile, size) {
  const pistol = decodePng(readFileSync(pistolTile));
  // The pistol, below the target and to the right as in the hand.
  const box = { x: 150, y: 212, size: 236 };
  const picked = (x, y) => {
    const u = Math.floor(((x - box.x) / box.size) * pistol.width), v = Math.floor(((y - box.y) / box.size) * pistol.height);
    if (u < 0 || v < 0 || u >= pistol.width || v >= pistol.height) return null;
    return pistol.rgba(u, v);
  };
  const out = new Uint8Array(size * size * 4);
  const scale = SIZE / size;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      let sum = [0, 0, 0];
      for (let sy = 0; sy < SAMPLES; ++sy) {
        for (let sx = 0; sx < SAMPLES; ++sx) {
          const x = (px + (sx + 0.5) / SAMPLES) * scale, y = (py + (sy + 0.5) / SAMPLES) * scale;
          let colour = backdrop(x, y);
          const p = picked(x, y);
          if (p) colour = mix(colour, p.slice(0, 3), p[3] / 255);
          sum = sum.map((v, i) => v + colour[i]);
        }
      }
      const i = (py * size + px) * 4;
      out.set([...sum.map((v) => Math.round(v / (SAMPLES * SAMPLES))), 255], i);
    }
  }
  return encodePng(size, size, out);
}
