// The page around the game: checks for WebGL 2, shows the download on the loading bar, passes the
// address's parameters to the game as its command line (?autoplay=1&seed=3 is --autoplay 1
// --seed 3), shows the game's notices and hides the loading screen at the first frame. It finds the
// build's files by the hashed names that index.html lists, and once the game plays, it has the
// service worker keep the whole build for offline play and tells when a newer build is ready.
"use strict";

const bar = document.querySelector("#bar div");
const statusLine = document.getElementById("status");
const loading = document.getElementById("loading");
const notices = document.getElementById("notices");

// The build's files by the names the game knows them (railshot.wasm, content/sounds/...), when the
// page comes from the site (web/site.mjs); by their own names otherwise.
const build = window.railshotBuild ?? { id: null, files: {} };
const located = (name) => build.files[name] ?? name;

// What the page knows of the game, for the people and the tests that look at it. `game` is the
// game's own account of its last frame: frames drawn, game and real time, the share of the canvas's
// resolution the scene is drawn at, and why it is away (0: it is not).
window.railshotPage = {
  loadStart: performance.now(), firstFrameAt: null, frames: 0, notices: [], failed: null, build: build.id,
  offline: "not yet", lateFiles: [], game: null,
};

// A notice stays over the top of the game until the player taps it away (and `tapped` runs).
function notice(text, tapped) {
  window.railshotPage.notices.push(text);
  const line = document.createElement("div");
  line.textContent = text;
  line.title = "Tap to close";
  line.addEventListener("click", () => {
    line.remove();
    if (tapped) tapped();
  });
  notices.appendChild(line);
}

function fail(text) {
  console.error("railshot: " + text);
  window.railshotPage.failed = text;
  bar.parentElement.classList.add("hidden");
  statusLine.textContent = text;
  loading.classList.remove("hidden");
}

// The WebAssembly features the build was made with (web/site.mjs lists them), each tried on a
// module of a few bytes that uses it (a function of no arguments, WASM_HEADER, and its body): a
// browser that cannot validate one cannot run the game. `ios` is the first iPhone system with it.
const WASM_HEADER = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00];
const WASM_FEATURES = {
  exceptions: { name: "exceptions", ios: 15.2, body: [0x0a, 0x07, 0x01, 0x05, 0x00, 0x06, 0x40, 0x0b, 0x0b] },  // try end
  simd: { name: "SIMD", ios: 16.4, body: [0x0a, 0x17, 0x01, 0x15, 0x00, 0xfd, 0x0c, ...new Array(16).fill(0), 0x1a, 0x0b] },  // v128.const drop
};
function missingWasm() {
  if (typeof WebAssembly !== "object") return [{ name: "", ios: 11 }];
  return (build.needs ?? []).map((f) => WASM_FEATURES[f])
    .filter((f) => !WebAssembly.validate(new Uint8Array([...WASM_HEADER, ...f.body])));
}

function hasWebGL2() {
  try {
    return !!document.createElement("canvas").getContext("webgl2");
  } catch (e) {
    return false;
  }
}

function commandLine(search) {
  const args = [];
  for (const [name, value] of new URLSearchParams(search)) {
    args.push("--" + name);
    if (value !== "") args.push(value);
  }
  return args;
}

// The service worker keeps this build for offline play. It is asked for once the game plays (after
// the first late file, or a while after the first frame), so that its downloads never slow the
// first start. A newer build that it finds later waits until the player taps to switch, or until
// the game next starts.
let workerAsked = false;
function keepForOffline() {
  if (workerAsked || !build.id || !("serviceWorker" in navigator)) return;
  workerAsked = true;
  const state = (text) => (window.railshotPage.offline = text);
  const offerSwitch = (waiting) => {
    console.log("railshot: a newer build is ready");
    notice("A new version of Railshot is ready: tap here to play it", () => {
      navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
      waiting.postMessage("railshot-switch");
    });
  };
  navigator.serviceWorker.register("sw.js").then((registration) => {
    const watch = (worker) => worker.addEventListener("statechange", () => {
      if (worker.state === "installed" && navigator.serviceWorker.controller) offerSwitch(worker);
      if (worker.state === "activated") {
        state("kept");
        console.log(`railshot: build ${build.id} is kept for offline play`);
      }
      if (worker.state === "redundant" && window.railshotPage.offline !== "kept") {
        state("failed");
        console.warn("railshot: the game could not be kept for offline play (not all of its files could be fetched)");
      }
    });
    if (registration.waiting && navigator.serviceWorker.controller) offerSwitch(registration.waiting);
    if (registration.active && !registration.installing) state("kept");
    if (registration.installing) watch(registration.installing);
    registration.addEventListener("updatefound", () => watch(registration.installing));
  }, (e) => {
    state("failed");
    console.warn("railshot: the game cannot be kept for offline play: " + e);
  });
}

function start() {
  if (!hasWebGL2()) {
    fail("Railshot needs WebGL 2, which this browser does not offer (or has switched off). " +
         "Try a current Chrome, Firefox or Safari, with hardware acceleration on.");
    return;
  }
  const missing = missingWasm();
  if (missing.length > 0) {
    const what = missing.map((f) => `WebAssembly${f.name && " " + f.name}`).join(" and ");
    fail(`Railshot needs ${what}, which this browser does not offer. Try a current Chrome, Firefox ` +
         `or Safari (on an iPhone, iOS ${Math.max(...missing.map((f) => f.ios))} or later).`);
    return;
  }
  window.Module = {
    canvas: document.getElementById("canvas"),
    locateFile: (path, prefix) => prefix + located(path),
    arguments: commandLine(location.search),
    print: (text) => console.log(text),
    // The game's log: "[W] ..." and "[E] ..." lines are warnings and errors.
    printErr: (text) => {
      if (text.startsWith("[E]")) console.error(text);
      else if (text.startsWith("[W]")) console.warn(text);
      else console.log(text);
    },
    setStatus: (text) => {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress) bar.style.width = (100 * Number(progress[1]) / Number(progress[2])).toFixed(1) + "%";
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, "…");
    },
    monitorRunDependencies: (left) => {
      if (left === 0) {
        bar.style.width = "100%";
        statusLine.textContent = "Starting…";
      }
    },
    railshotNotice: notice,
    railshotFrame: (frame, width, height, game) => {
      window.railshotPage.frames = frame;
      window.railshotPage.game = game;
      if (frame === 1) {
        window.railshotPage.firstFrameAt = performance.now();
        loading.classList.add("hidden");
        setTimeout(keepForOffline, 20000);
      }
    },
    // The game's late content (the music) is in: the rest of the build may come now.
    railshotLateFile: (file) => {
      window.railshotPage.lateFiles.push(file);
      keepForOffline();
    },
    onAbort: (what) => fail("The game stopped: " + what),
    // After main: either the frame loop runs, or the game ended at start-up (its log says why).
    postRun: () => {
      if (!window.Module.railshotLoopStarted) fail("The game could not start (the console says why).");
    },
  };
  const script = document.createElement("script");
  script.src = located("railshot.js");
  script.onerror = () => fail("The game's files could not be loaded.");
  document.body.appendChild(script);
}

// No pinch, double-tap or scroll gestures on the page itself.
for (const type of ["gesturestart", "dblclick", "contextmenu"]) document.addEventListener(type, (e) => e.preventDefault());
document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

start();
