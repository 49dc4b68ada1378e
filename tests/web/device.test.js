// What the page does as a device: real touch input, sound, downloads, its
// storage across reloads, the offline cache, and what it reads from the
// browser (language, device family).
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const b = require("./browser.js");
const {decodePng} = require("./png.js");

const IRON = "UICanvas/Periodic table/Raw3/Cell7";
const COBALT = "UICanvas/Periodic table/Raw3/Cell8";
const VIEW = {width: 1280, height: 720};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let server, browser;
before(async () => {
  server = await b.startServer();
  browser = await b.launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

function component(dump, objectPath, type) {
  const find = (objects) => {
    for (const o of objects) {
      if (o.path === objectPath) return o;
      const hit = find(o.children || []);
      if (hit) return hit;
    }
    return null;
  };
  const o = find(dump.objects);
  assert.ok(o, "no object " + objectPath);
  const c = o.components.find((x) => x.type === type);
  assert.ok(c, `no ${type} on ${objectPath}`);
  return c;
}

async function dumpOf(page, file) {
  return JSON.parse(await b.readFile(page, file));
}

async function waitForFile(page, file, timeout = 60000) {
  await page.waitForFunction((f) => window.ptable && window.ptable.exists(f), {timeout, polling: 50}, file);
}

test("two fingers pinching on the atom through real touch events scale it", async () => {
  const script = b.serveScript("pinch.txt", `frames 2\nclick ${IRON}\nframes 10\ndump /data/before.json\n` +
    "wait 6\ndump /data/after.json\nquit\n");
  const page = await browser.newPage();
  await page.setViewport({...VIEW, hasTouch: true});
  await page.goto(`${server.url}?scene=PtableScene&lang=en&script=${script}`);
  await waitForFile(page, "/data/before.json");
  const cdp = await page.createCDPSession();
  const touch = (type, spread) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] :
      [{x: 640 - spread, y: 400, id: 0}, {x: 640 + spread, y: 400, id: 1}],
  });
  await touch("touchStart", 60);
  for (let i = 1; i <= 12; i++) {
    await touch("touchMove", 60 + i * 10);
    await sleep(20);
  }
  await touch("touchEnd", 0);
  const code = await page.waitForFunction(() => window.ptable.exitCode !== null, {timeout: 60000})
    .then(() => page.evaluate(() => window.ptable.exitCode));
  assert.equal(code, 0);
  const beforeScale = component(await dumpOf(page, "/data/before.json"), "AtomContainer", "TouchScale").localScale;
  const afterScale = component(await dumpOf(page, "/data/after.json"), "AtomContainer", "TouchScale").localScale;
  assert.ok(afterScale[0] > beforeScale[0] * 1.5,
            `the fingers went from 120 to 360 px apart: scale ${beforeScale[0]} -> ${afterScale[0]}`);
  await page.close();
});

test("a narration clip is fetched when first needed and plays on the sound card's clock", async () => {
  const script = b.serveScript("narration.txt", `frames 2\nclick ${IRON}\nwait 1\ndump /data/a.json\n` +
    "wait 2\ndump /data/b.json\nquit\n");
  const page = await browser.newPage();
  const clips = [];
  page.on("request", (r) => { if (r.url().includes("/resources/sounds/")) clips.push(r.url()); });
  const {code} = await b.runPage(browser, server, {scene: "PtableScene", lang: "en", script}, {page, viewport: VIEW});
  assert.equal(code, 0);
  assert.ok(clips.some((u) => u.endsWith("/resources/sounds/1/26.ogg")), "iron's clip fetched: " + clips.join(" "));
  const a = component(await dumpOf(page, "/data/a.json"), "Controllers", "AudioSource");
  const bb = component(await dumpOf(page, "/data/b.json"), "Controllers", "AudioSource");
  assert.equal(a.clip.name, "sounds/1/26");
  assert.equal(a.clip.loadState, "Loaded");
  assert.ok(bb.isPlaying, "still playing");
  assert.ok(bb.time - a.time > 1.0, `the audio clock advanced ${a.time} -> ${bb.time} over 2 s`);
  await page.close();
});

test("a screenshot is offered as a download and the data folder survives a reload", async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "ptable-web-downloads-"));
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
  const script = b.serveScript("shot.txt",
    "frames 10\nclick UICanvas/Controls/TopBar/ScreenshotButton\nwait 4\nquit\n");
  const {page, code} = await b.runPage(browser, server, {scene: "PtableScene", lang: "en", script},
                                       {viewport: VIEW});
  assert.equal(code, 0);
  const offered = await page.evaluate(() => window.ptable.offered);
  assert.equal(offered.length, 1, "one picture offered");
  assert.match(offered[0], /^QMV_AR\d{4}-\d{2}-\d{2}-\d{6}\.png$/);
  let file = path.join(downloads, offered[0]);
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await sleep(100);
  assert.ok(fs.existsSync(file), "downloaded into " + downloads + ": " + fs.readdirSync(downloads));
  const picture = decodePng(fs.readFileSync(file));
  assert.deepEqual([picture.width, picture.height], [1280, 720]);

  // The same page again, without a script: the picture is still in its data folder.
  await page.goto(`${server.url}?scene=PtableScene&lang=en`);
  await page.waitForFunction(() => window.ptable.firstFrameTime !== null, {timeout: 60000});
  const kept = await page.evaluate((name) => {
    const found = [];
    const walk = (dir) => {
      for (const entry of Module.FS.readdir(dir)) {
        if (entry === "." || entry === "..") continue;
        const p = dir + "/" + entry;
        if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
        else if (entry === name) found.push(p);
      }
    };
    walk("/data");
    return found;
  }, offered[0]);
  assert.equal(kept.length, 1, "the screenshot is kept in the browser's storage");
  await page.close();
});

test("after one visit the app starts and narrates offline; a clip never heard gets a clear notice", async () => {
  const own = await b.startServer();  // a server of its own, stopped half-way
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const iron = b.serveScript("offline-iron.txt", `frames 2\nclick ${IRON}\nwait 1.5\ndump /data/iron.json\nquit\n`);
  const cobalt = b.serveScript("offline-cobalt.txt", `frames 2\nclick ${COBALT}\nwait 1\nquit\n`);
  await b.runPage(browser, own, {scene: "PtableScene", lang: "en", script: iron}, {page});
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The first load was not yet under the worker: the second one fills the cache.
  await b.runPage(browser, own, {scene: "PtableScene", lang: "en", script: iron}, {page});
  await page.evaluate((a) => fetch(a).then((r) => r.text()), cobalt);  // the offline run's script
  own.stop();
  await sleep(300);

  const again = await b.runPage(browser, own, {scene: "PtableScene", lang: "en", script: iron}, {page});
  assert.equal(again.code, 0, again.log.join("\n"));
  const source = component(await dumpOf(page, "/data/iron.json"), "Controllers", "AudioSource");
  assert.equal(source.clip.name, "sounds/1/26");
  assert.equal(source.clip.loadState, "Loaded");
  assert.ok(source.time > 0.5, "playing offline, at " + source.time);

  const unheard = await b.runPage(browser, own, {scene: "PtableScene", lang: "fr", script: cobalt}, {page});
  assert.equal(unheard.code, 0, unheard.log.join("\n"));
  assert.ok(unheard.log.some((l) => /^\[resources\] cannot fetch sounds\/\d\/27\.ogg \(offline and not cached\)$/.test(l)),
            unheard.log.join("\n"));
  assert.ok((await page.evaluate(() => window.ptable.notices)).includes("clip-offline"));
  const shown = await page.$eval("#notice", (n) => ({text: n.textContent, hidden: n.hidden, lang: n.lang}));
  assert.equal(shown.hidden, false);
  assert.equal(shown.lang, "fr");
  assert.match(shown.text, /hors ligne/);
  await page.close();
});

test("the page takes the system language from the browser and the device family from its user agent", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", {get: () => ["ar-EG", "en-US"]});
  });
  await page.setUserAgent("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
                          "Chrome/156.0 Mobile Safari/537.36");
  const script = b.serveScript("device.txt", "frames 2\ndump /data/device.json\nquit\n");
  const {code} = await b.runPage(browser, server, {script}, {page, viewport: VIEW});
  assert.equal(code, 0);
  const dump = await dumpOf(page, "/data/device.json");
  assert.equal(dump.device.systemLanguage, "ar");
  assert.equal(dump.device.platform, "android");
  await page.close();
});
