// Phone screens: the canvas fills the part of the page no bar covers, at the
// screen's own pixels, upright and landscape, with touch.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const b = require("./browser.js");

let server, browser;
before(async () => {
  server = await b.startServer();
  browser = await b.launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const screens = [];
for (const [w, h] of [[360, 800], [412, 915]])
  for (const dpr of [2, 3])
    for (const upright of [true, false])
      screens.push(upright ? {width: w, height: h, dpr} : {width: h, height: w, dpr});

test("at phone sizes the frame has the screen's pixels and nothing lies outside the page", async () => {
  for (const s of screens) {
    // The page is looked at while the program runs; it is closed before the wait ends.
    // Each screen writes its own dump, as the data folder outlives each page.
    // Each has its own script file too: pages follow each other within a second,
    // and a rewrite in the same second keeps its modification time, so the
    // browser's revalidation would hand the next page the previous script.
    const name = `phone-${s.width}x${s.height}x${s.dpr}`;
    const dumpFile = `/data/${name}-${process.pid}.json`;
    const script = b.serveScript(name + ".txt", `frames 3\ndump ${dumpFile}\nwait 60\nquit\n`);
    const page = await browser.newPage();
    await page.setViewport({width: s.width, height: s.height, deviceScaleFactor: s.dpr, isMobile: true,
                            hasTouch: true});
    await page.goto(`${server.url}?scene=PtableScene&lang=en&script=${script}`);
    await page.waitForFunction((f) => window.ptable.exists(f), {timeout: 60000, polling: 50}, dumpFile);
    const what = `${s.width}x${s.height} at ${s.dpr}x`;
    const box = await page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: c.width, height: c.height,
              innerWidth: window.innerWidth, innerHeight: window.innerHeight};
    });
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.innerWidth && box.bottom <= box.innerHeight,
              `${what}: canvas within the page: ${JSON.stringify(box)}`);
    assert.deepEqual([box.right - box.left, box.bottom - box.top], [s.width, s.height], what + " CSS box");
    assert.deepEqual([box.width, box.height], [s.width * s.dpr, s.height * s.dpr], what + " canvas pixels");
    const dump = JSON.parse(await b.readFile(page, dumpFile));
    assert.ok(dump.objects.some((o) => o.path === "UICanvas"), what + ": the interface is up");
    await page.close();
  }
});
