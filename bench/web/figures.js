// The browser figures (tools/web-bench.sh): each beside its floor or
// reference, measured in the same run. Figures only; nothing is asserted.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const b = require("../../tests/web/browser.js");
const {NATIVE} = require("../../tests/web/native.js");

const ROUNDS = 11;
const median = (xs) => { const s = [...xs].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const kb = (n) => (n / 1024).toFixed(0) + " KB";

function transfer() {
  const files = ["index.html", "page.js", "ptable.js", "ptable.wasm", "ptable.data", "ptable.worker.js",
                 "manifest.webmanifest", "icon.svg", "sw.js"];
  let raw = 0, gz = 0;
  console.log("first visit without clips (gzip -9):");
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(b.SERVED, f));
    const z = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gz += z;
    console.log(`  ${f.padEnd(22)} ${kb(bytes.length).padStart(9)} ${kb(z).padStart(9)}`);
  }
  console.log(`  ${"total".padEnd(22)} ${kb(raw).padStart(9)} ${kb(gz).padStart(9)}   budget 3072 KB`);
}

// One page's navigation to its first frame in a fresh browser context
// (nothing cached): [program started, first frame], ms after navigation.
async function firstFrame(browser, server, which) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 720});
  let times;
  if (which === "app") {
    await page.goto(server.url + "?scene=PtableScene&lang=en&nosw");
    await page.waitForFunction(() => window.ptable.firstFrameTime !== null, {timeout: 60000, polling: 5});
    times = await page.evaluate(() => [window.ptable.runtimeReadyTime, window.ptable.firstFrameTime]);
  } else {
    await page.goto(server.url + "bench/");
    await page.waitForFunction(() => window.floorFirstFrame !== undefined, {timeout: 60000, polling: 5});
    times = await page.evaluate(() => [window.floorRuntimeReady, window.floorFirstFrame]);
  }
  await context.close();
  return times;
}

async function firstFrames(browser, server) {
  const app = [], floor = [], appReady = [], floorReady = [];
  // The browser's first page pays for starting its own GPU process and
  // caches; one of each is loaded first and not counted.
  for (const which of ["floor", "app"]) await firstFrame(browser, server, which);
  // Interleaved, each side first in every other round, so that a slow
  // stretch of a shared machine falls on both.
  for (let i = 0; i < ROUNDS; i++) {
    for (const which of i % 2 ? ["app", "floor"] : ["floor", "app"]) {
      const [ready, first] = await firstFrame(browser, server, which);
      (which === "app" ? appReady : floorReady).push(ready);
      (which === "app" ? app : floor).push(first);
    }
  }
  const a = median(app), f = median(floor);
  console.log(`first table frame after navigation: ${a.toFixed(0)} ms; minimal SDL2 page's first frame: ` +
              `${f.toFixed(0)} ms; ratio ${(a / f).toFixed(2)} (target <= 1.5), medians of ${ROUNDS}`);
  const list = (xs) => xs.map((x) => x.toFixed(0)).join(" ");
  console.log(`  app [${list(app)}]; floor [${list(floor)}]`);
  // Where the time goes: loading (script, wasm, data, worker pool) up to the
  // program's start, then the program's own work up to its first frame.
  const ar = median(appReady), fr = median(floorReady);
  console.log(`  of which loaded and started: app ${ar.toFixed(0)} ms, floor ${fr.toFixed(0)} ms; ` +
              `start to first frame: app ${(a - ar).toFixed(0)} ms, floor ${(f - fr).toFixed(0)} ms`);
}

const SCRIPTS = {
  table: "frames 60\ndump OUT/a.json\nframes 240\ndump OUT/b.json\nquit\n",
  atom: "frames 2\nclick UICanvas/Periodic table/Raw3/Cell7\nframes 60\ndump OUT/a.json\nframes 240\n" +
        "dump OUT/b.json\nquit\n",
};

const mean = (xs) => xs.reduce((x, y) => x + y, 0) / xs.length;

// Milliseconds of work a frame between the two dumps, as the window backend
// counts it (each frame from its start to its hand-over to the display,
// without the wait for the display's next frame).
const backendWork = (a, bb) => ((bb.frameWork.seconds - a.frameWork.seconds) /
                                (bb.frameWork.frames - a.frameWork.frames)) * 1000;

// The page's own timing of each frame, from its animation frame to the frame
// handed back (the unwinding around the wait included), over the frames
// between the dumps; and the backend's count over the same frames.
async function pageFrames(browser, server, name) {
  const script = b.serveScript(`bench-${name}.txt`, SCRIPTS[name].replaceAll("OUT/", "/data/"));
  const page = await browser.newPage();
  const {code} = await b.runPage(browser, server, {scene: "PtableScene", lang: "en", script, nosw: ""},
                                 {page, viewport: {width: 1280, height: 720}});
  if (code !== 0) throw new Error("page script failed");
  const work = (await page.evaluate(() => window.ptable.frameWork)).slice(-240);
  const a = JSON.parse(await b.readFile(page, "/data/a.json"));
  const bb = JSON.parse(await b.readFile(page, "/data/b.json"));
  await page.close();
  return {mean: mean(work), median: median(work), backend: backendWork(a, bb)};
}

// The native window build under Xvfb: its backend's work a frame between the
// dumps, and for reference the mean frame period (vsync's wait included).
// The page draws through WebGL, so the window is asked for GL by name: Xvfb
// offers no direct rendering, and the window would otherwise draw itself.
function nativeFrames(name) {
  const dir = b.scratchFolder("ptable-web-bench-");
  const file = path.join(dir, "s.txt");
  fs.writeFileSync(file, SCRIPTS[name].replaceAll("OUT/", dir + "/"));
  const args = ["-a", "-s", "-screen 0 1280x720x24", NATIVE, "--scene", "PtableScene", "--lang", "en",
                "--size", "1280x720", "--script", file, "--data-dir", path.join(dir, "data"),
                "--log", path.join(dir, "log.txt")];
  execFileSync("xvfb-run", args, {stdio: "inherit", env: {...process.env, SDL_RENDER_DRIVER: "opengl"}});
  const a = JSON.parse(fs.readFileSync(path.join(dir, "a.json")));
  const bb = JSON.parse(fs.readFileSync(path.join(dir, "b.json")));
  return {work: backendWork(a, bb), period: ((bb.time - a.time) / (bb.frame - a.frame)) * 1000};
}

(async () => {
  transfer();
  const server = await b.startServer();
  const browser = await b.launch();
  try {
    await firstFrames(browser, server);
    for (const name of ["table", "atom"]) {
      const web = await pageFrames(browser, server, name);
      const native = nativeFrames(name);
      console.log(`${name} frame work: page ${web.mean.toFixed(2)} ms a frame (mean of 240; median ` +
                  `${web.median.toFixed(2)}; ${web.backend.toFixed(2)} as the backend counts it); native window ` +
                  `${native.work.toFixed(2)} ms (mean of 240, Xvfb; frame period with vsync's wait ` +
                  `${native.period.toFixed(2)}); ratio ${(web.mean / native.work).toFixed(2)} (target <= 1.5)`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
