// The battle frame in the browser beside the same benchmark run natively: frame_bench, built with
// emscripten, runs in headless Chromium, and the desktop's Release frame_bench on the same machine;
// each benchmark's time an iteration, and the program's time a frame for each crowd, is printed
// with the ratio browser/native. `./dev web bench` runs
// it as `node frame_bench.mjs NATIVE_FRAME_BENCH [BENCHMARK ARGS...]`.
import { spawnSync } from "node:child_process";

import { launchBrowser, startSite, WEB_DIR } from "../../tests/web/game_page.mjs";

const [native, ...extra] = process.argv.slice(2);
if (!native) {
  console.error("usage: node frame_bench.mjs NATIVE_FRAME_BENCH [--benchmark_filter=...]");
  process.exit(2);
}
const args = ["--benchmark_format=json", ...extra];

// The program's output: Google Benchmark's JSON report, then its own lines.
function split(text) {
  const end = text.indexOf("\n}\n");
  if (!text.startsWith("{") || end < 0) throw new Error(`no benchmark report in the output:\n${text.slice(0, 2000)}`);
  return { report: JSON.parse(text.slice(0, end + 2)), lines: text.slice(end + 3).trim().split("\n") };
}

async function inBrowser() {
  const site = await startSite(WEB_DIR);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const lines = [], errors = [];
    page.on("console", (message) => (message.type() === "log" ? lines : errors).push(message.text()));
    page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
    const query = new URLSearchParams(args.map((a) => a.replace(/^--/, "").split("=", 2))).toString();
    await page.goto(`${site.url}frame_bench.html?${query}`);
    await page.waitForFunction(() => window.benchmarkExit !== undefined, null, { timeout: 30 * 60_000, polling: 1000 });
    const status = await page.evaluate(() => window.benchmarkExit);
    if (status !== 0) throw new Error(`frame_bench stopped with ${status} in the browser:\n${[...lines, ...errors].join("\n")}`);
    return split(lines.join("\n") + "\n");
  } finally {
    await browser.close();
    await site.close();
  }
}

const web = await inBrowser();
const run = spawnSync(native, args, { encoding: "utf8", maxBuffer: 64 << 20 });
if (run.status !== 0) throw new Error(`${native} stopped with ${run.status ?? run.signal}:\n${run.stderr.slice(-4000)}`);
const desktop = split(run.stdout);

const perFrame = (b) => {
  const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit];
  return b.real_time * scale;
};
console.log(`the battle frame in Chromium (frame_bench.wasm) beside ${native}, the same scene and benchmarks:`);
const ratio = (browser, native, per) =>
  `browser ${browser.toFixed(1)} us, native ${native.toFixed(1)} us ${per}, ratio browser/native ${(browser / native).toFixed(2)}`;
for (const b of web.report.benchmarks) {
  const n = desktop.report.benchmarks.find((d) => d.name === b.name);
  if (n) console.log(`  ${b.name}: ${ratio(perFrame(b), perFrame(n), "an iteration")}`);
}
// The program's own lines for each crowd: "battle frame, N characters ... (S simulated, A awake) ...:
// T us a frame, ...". The bodies awake are shown too: the two builds' floating-point results differ
// a little, so ragdolls fall asleep at other moments and the work of a frame is not quite the same.
const crowds = (lines) => new Map(lines.map((l) => /^battle frame, (\d+) characters.*?(\d+) awake.*: ([\d.]+) us a frame/.exec(l))
  .filter(Boolean).map(([, n, awake, t]) => [n, { t: Number(t), awake }]));
const webCrowds = crowds(web.lines), nativeCrowds = crowds(desktop.lines);
for (const [n, b] of webCrowds) {
  const d = nativeCrowds.get(n);
  if (d) console.log(`  battle frame, ${n} characters: ${ratio(b.t, d.t, "a frame")} (bodies awake ${b.awake} and ${d.awake})`);
}
console.log("in the browser:");
for (const l of web.lines) console.log(`  ${l}`);
console.log("native:");
for (const l of desktop.lines) console.log(`  ${l}`);
