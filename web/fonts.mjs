// The fonts of the browser's package: Debian's DejaVu cut down by hb-subset (HarfBuzz) to the
// letters the game may write (Latin-1, punctuation, the euro and trade mark signs, arrows,
// geometric shapes) and every other character that the content's text holds, so that the first
// visit does not download the Greek, Cyrillic and the rest of it (74 KB of gzip for both fonts
// instead of 735 KB). Kerning (GPOS) and hinting stay. The desktop draws with the whole fonts.
//
//   node web/fonts.mjs CONTENT_DIR OUT_DIR FONT...
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { basename, join } from "node:path";

const [content, out, ...fonts] = process.argv.slice(2);
if (!out || fonts.length === 0) {
  console.error("usage: node web/fonts.mjs CONTENT_DIR OUT_DIR FONT...");
  process.exit(2);
}
const RANGES = ["20-7E", "A0-FF", "2000-206F", "20AC", "2122", "2190-21FF", "25A0-25FF"];
const inRanges = (code) => RANGES.some((r) => {
  const [from, to = from] = r.split("-").map((h) => parseInt(h, 16));
  return code >= from && code <= to;
});

function* textFiles(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* textFiles(path);
    else if (entry.name.endsWith(".json")) yield path;
  }
}
const more = new Set();
for (const file of textFiles(content))
  for (const ch of readFileSync(file, "utf8")) if (ch.codePointAt(0) > 0x7e && !inRanges(ch.codePointAt(0))) more.add(ch);
const unicodes = [...RANGES, ...[...more].map((ch) => ch.codePointAt(0).toString(16))].join(",");

mkdirSync(out, { recursive: true });
for (const font of fonts) {
  const cut = join(out, basename(font));
  execFileSync("hb-subset", [font, `--unicodes=${unicodes}`, "-o", cut]);
  console.log(`fonts: ${basename(font)} ${Math.round(statSync(font).size / 1024)} KiB -> ${Math.round(statSync(cut).size / 1024)} KiB ` +
    `(beyond Latin-1 and the usual signs, the content writes ${[...more].join(" ") || "nothing"})`);
}
