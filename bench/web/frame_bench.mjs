// The battle frame in the browser beside the same benchmark run natively: frame_bench, built with
// emscripten, runs in headless Chromium, and the desktop's Release frame_bench on the same machine,
// one after the other in alternating rounds (browser, native, browser, native, ...), so that a busy
// minute of the machine slows both sides. Each benchmark's time an iteration and the program's time
// a frame for each crowd are the medians over the rounds, printed with the ratio browser/native and
// the bodies awake on each side (the scene hands over as its ragdolls fall, so that both builds
// measure the same awake set whatever their floating-point results; a difference is said). Each
// benchmark runs once unmeasured before it is timed, on both sides: a page's first run of the code
// is slower (Chromium compiles the hot functions again, the memory grows), by 2.5x on the first
// battle frames. `./dev web bench` runs it as
// `node frame_bench.mjs NATIVE_FRAME_BENCH [--rounds N] [BENCHMARK ARGS...]`.
import { spawnSync } from "node:child_process";

import { launchBrowser, startSite, WEB_DIR } from "../../tests/web/game_page.mjs";

// The goal of the browser's battle frame at 30 characters against the native one.
const GOAL = 1.5;

const argv = process.argv.slice(2);
const native = argv.shift();
let rounds = 3;
const at = argv.indexOf("--rounds");
if (at >= 0) [, rounds] = argv.splice(at, 2).map(Number);
if (!native || !(rounds > 0)) {
  console.error("usage: node frame_bench.mjs NATIVE_FRAME_BENCH [--rounds N] [--benchmark_filter=...]");
  process.exit(2);
}
const args = ["--benchmark_format=json", "--benchmark_min_warmup_time=0.5", ...argv];

// The program's output: Google Benchmark's JSON report, then its own lines.
function split(text) {
  const end = text.indexOf("\n}\n");
  if (!text.startsWith("{") || end < 0) throw new Error(`no benchmark report in the output:\n${text.slice(0, 2000)}`);
  return { report: JSON.parse(text.slice(0, end + 2)), lines: text.slice(end + 3).trim().split("\n") };
}

async function inBrowser(browser, site) {
  const page = await browser.newPage();
  try {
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
    await page.close();
  }
}

function natively() {
  const run = spawnSync(native, args, { encoding: "utf8", maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`${native} stopped with ${run.status ?? run.signal}:\n${run.stderr.slice(-4000)}`);
  return split(run.stdout);
}

// Per run: each benchmark's time an iteration, and each crowd's time a frame with its bodies awake.
function figures({ report, lines }) {
  const perIteration = new Map(report.benchmarks.map((b) => [b.name, b.real_time * { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit]]));
  const crowds = new Map(lines.map((l) => /^battle frame, (\d+) characters.*?(\d+) awake.*: ([\d.]+) us a frame/.exec(l))
    .filter(Boolean).map(([, n, awake, t]) => [n, { t: Number(t), awake: Number(awake) }]));
  return { perIteration, crowds, lines };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const site = await startSite(WEB_DIR);
const browser = await launchBrowser();
const web = [], desktop = [];
try {
  for (let r = 0; r < rounds; ++r) {
    web.push(figures(await inBrowser(browser, site)));
    desktop.push(figures(natively()));
    console.log(`round ${r + 1} of ${rounds}: browser and native done`);
  }
} finally {
  await browser.close();
  await site.close();
}

console.log(`the battle frame in Chromium (frame_bench.wasm) beside ${native}, the same scene and benchmarks, ` +
  `medians of ${rounds} alternating rounds:`);
const ratio = (b, n, per) => `browser ${b.toFixed(1)} us, native ${n.toFixed(1)} us ${per}, ratio browser/native ${(b / n).toFixed(2)}`;
for (const name of web[0].perIteration.keys()) {
  if (!desktop[0].perIteration.has(name)) continue;
  const b = median(web.map((w) => w.perIteration.get(name))), n = median(desktop.map((d) => d.perIteration.get(name)));
  console.log(`  ${name}: ${ratio(b, n, "an iteration")}`);
}
let thirty = null;
for (const crowd of web[0].crowds.keys()) {
  if (!desktop[0].crowds.has(crowd)) continue;
  const side = (runs) => ({ t: median(runs.map((r) => r.crowds.get(crowd).t)), awake: [...new Set(runs.map((r) => r.crowds.get(crowd).awake))].join("/") });
  const b = side(web), n = side(desktop);
  console.log(`  battle frame, ${crowd} characters: ${ratio(b.t, n.t, "a frame")} (bodies awake ${b.awake} and ${n.awake})`);
  if (crowd === "30") thirty = { ratio: b.t / n.t, same: b.awake === n.awake };
}
console.log("in the browser (the last round):");
for (const l of web.at(-1).lines) console.log(`  ${l}`);
console.log("native (the last round):");
for (const l of desktop.at(-1).lines) console.log(`  ${l}`);
if (thirty)
  console.log(`ratio browser/native battle frame at 30 characters ${thirty.ratio.toFixed(2)} (goal ${GOAL.toFixed(2)})` +
    (thirty.same ? "" : "; the bodies awake differ"));
