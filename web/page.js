// The page around the game: checks for WebGL 2, shows the download on the loading bar, passes the
// address's parameters to the game as its command line (?autoplay=1&seed=3 is --autoplay 1
// --seed 3), shows the game's notices and hides the loading screen at the first frame.
"use strict";

const bar = document.querySelector("#bar div");
const statusLine = document.getElementById("status");
const loading = document.getElementById("loading");
const notices = document.getElementById("notices");

// What the page knows of the game, for the people and the tests that look at it.
window.railshotPage = { loadStart: performance.now(), firstFrameAt: null, frames: 0, notices: [], failed: null };

// A notice stays over the top of the game until the player taps it away.
function notice(text) {
  window.railshotPage.notices.push(text);
  const line = document.createElement("div");
  line.textContent = text;
  line.title = "Tap to close";
  line.addEventListener("click", () => line.remove());
  notices.appendChild(line);
}

function fail(text) {
  console.error("railshot: " + text);
  window.railshotPage.failed = text;
  bar.parentElement.classList.add("hidden");
  statusLine.textContent = text;
  loading.classList.remove("hidden");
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

function start() {
  if (!hasWebGL2()) {
    fail("Railshot needs WebGL 2, which this browser does not offer (or has switched off). " +
         "Try a current Chrome, Firefox or Safari, with hardware acceleration on.");
    return;
  }
  window.Module = {
    canvas: document.getElementById("canvas"),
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
    railshotFrame: (frame) => {
      window.railshotPage.frames = frame;
      if (frame === 1) {
        window.railshotPage.firstFrameAt = performance.now();
        loading.classList.add("hidden");
      }
    },
    onAbort: (what) => fail("The game stopped: " + what),
    // After main: either the frame loop runs, or the game ended at start-up (its log says why).
    postRun: () => {
      if (!window.Module.railshotLoopStarted) fail("The game could not start (the console says why).");
    },
  };
  const script = document.createElement("script");
  script.src = "railshot.js";
  script.onerror = () => fail("The game's files could not be loaded.");
  document.body.appendChild(script);
}

// No pinch, double-tap or scroll gestures on the page itself.
for (const type of ["gesturestart", "dblclick", "contextmenu"]) document.addEventListener(type, (e) => e.preventDefault());
document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

start();
