// Makes the browser build's site: every file that may be cached for good named by a hash of its
// bytes (railshot.3f9c0a1b2d4e.wasm), a gzip and a brotli copy beside each file that compresses, the
// page's icons and web app manifest, the late content (the music) that the game fetches while the
// first level plays, index.html pointing at all of it, and the service worker that keeps the whole
// build for offline play. Files of an older build are removed, so the folder is what to upload.
//
//   node web/site.mjs BUILD_DIR SOURCE_DIR SITE_DIR [WASM_FEATURES]
//
// WASM_FEATURES: what the wasm was built to use, comma-separated (exceptions, simd), which the
// page checks the browser for before it downloads the game.
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, extname, join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { drawIcon } from "./icons.mjs";

const [build, source, site, features = ""] = process.argv.slice(2);
if (!site) {
  console.error("usage: node web/site.mjs BUILD_DIR SOURCE_DIR SITE_DIR [WASM_FEATURES]");
  process.exit(2);
}

// What compresses: text and the wasm and data packages, not the pictures or sounds.
const COMPRESSED = new Set([".js", ".wasm", ".data", ".html", ".webmanifest", ".json"]);
const THEME = "#101418";

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const written = new Set();

function write(name, bytes) {
  const file = join(site, name);
  mkdirSync(dirname(file), { recursive: true });
  written.add(name);
  if (!existsSync(file) || !readFileSync(file).equals(bytes)) writeFileSync(file, bytes);
  if (!COMPRESSED.has(extname(name))) return;
  // A hashed name never changes its bytes: its compressed copies are made once.
  const hashed = /\.[0-9a-f]{12}\./.test(name);
  for (const [suffix, compress] of [
    [".gz", () => gzipSync(bytes, { level: 9 })],
    [".br", () => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
  ]) {
    written.add(name + suffix);
    if (!hashed || !existsSync(file + suffix)) writeFileSync(file + suffix, compress());
  }
}

// The name a file goes by on the site: its own, with the hash of its bytes before the extension.
function hashed(name, bytes) {
  const ext = extname(name);
  const site = `${name.slice(0, name.length - ext.length)}.${hashOf(bytes)}${ext}`;
  write(site, bytes);
  return site;
}

const files = {};
for (const name of ["railshot.js", "railshot.wasm", "railshot.data"]) files[name] = hashed(name, readFileSync(join(build, name)));
for (const name of ["page.js", "audio_worklet.js"]) files[name] = hashed(name, readFileSync(join(source, "web", name)));

// The late content, listed in the package's own list of what it leaves out.
const late = readFileSync(join(build, "late-files"), "utf8").split("\n").filter(Boolean);
for (const file of late) files[`content/${file}`] = hashed(`content/${file}`, readFileSync(join(source, "content", file)));

const pistol = join(source, "content", "pictures", "weapons", "Pistol_tile.png");
const icons = [192, 512].map((size) => ({ size, name: hashed(`icon-${size}.png`, drawIcon(pistol, size)) }));
const manifest = {
  name: "Railshot",
  short_name: "Railshot",
  description: "Walk the route, tap to shoot, and bring your friends home.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "portrait",
  background_color: THEME,
  theme_color: THEME,
  icons: [
    ...icons.map(({ size, name }) => ({ src: name, sizes: `${size}x${size}`, type: "image/png", purpose: "any" })),
    { src: icons[1].name, sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};
files["manifest.webmanifest"] = hashed("manifest.webmanifest", Buffer.from(JSON.stringify(manifest, null, 1)));
files["icon-192.png"] = icons[0].name;
files["icon-512.png"] = icons[1].name;

// The build is named by everything in it; the page and the service worker know it by that name.
const id = hashOf(Buffer.from(JSON.stringify(files)));
const needs = features.split(",").filter(Boolean);
for (const feature of needs) {
  if (!["exceptions", "simd"].includes(feature)) throw new Error(`unknown WebAssembly feature ${feature} (exceptions, simd)`);
}
const buildInfo = JSON.stringify({ id, files, late, needs });
let index = readFileSync(join(source, "web", "index.html"), "utf8");
const replace = (from, to) => {
  if (!index.includes(from)) throw new Error(`web/index.html has no ${from}`);
  index = index.replace(from, to);
};
replace('<link rel="icon" href="data:,">',
  `<link rel="icon" href="${files["icon-192.png"]}">\n<link rel="apple-touch-icon" href="${files["icon-192.png"]}">\n` +
  `<link rel="manifest" href="${files["manifest.webmanifest"]}">`);
replace('<script src="page.js"></script>', `<script>window.railshotBuild = ${buildInfo};</script>\n<script src="${files["page.js"]}"></script>`);
write("index.html", Buffer.from(index));

// The service worker keeps this build: what it caches, and the name of its cache.
const worker = readFileSync(join(source, "web", "service_worker.js"), "utf8");
write("sw.js", Buffer.from(`self.railshotBuild = ${buildInfo};\n${worker}`));

// What an older build left.
function remove(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      remove(path);
      if (readdirSync(path).length === 0) rmSync(path, { recursive: true });
    } else if (!written.has(relative(site, path))) rmSync(path);
  }
}
remove(site);

const size = (name) => statSync(join(site, name)).size;
const kib = (bytes) => `${Math.round(bytes / 1024)} KiB`;
const first = ["index.html", files["page.js"], files["railshot.js"], files["railshot.wasm"], files["railshot.data"]];
const sum = (suffix) => first.reduce((total, name) => total + size(name + suffix), 0);
console.log(`site: ${basename(site)}/ build ${id}: the first visit ${kib(sum(""))}, ${kib(sum(".gz"))} gzip, ${kib(sum(".br"))} brotli; ` +
  `${late.length} late files ${kib(late.reduce((total, file) => total + size(files[`content/${file}`]), 0))}`);
