// What the page does as a device: real touch input, sound, downloads, its
// storage across reloads, the offline cache, and what it reads from the
// browser (language, device family).
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const b = require("./browser.js");
const {decodePng} = require("./png.js");

const IRON = "UICanvas/Periodic table/Raw3/Cell7";
const COBALT = "UICanvas/Periodic table/Raw3/Cell8";
const LANGUAGE = "UICanvas/Controls/LangButton";
const SCREENSHOT = "UICanvas/Controls/TopBar/ScreenshotButton";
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
  const o = b.findObject(dump, objectPath);
  assert.ok(o, "no object " + objectPath);
  const c = o.components.find((x) => x.type === type);
  assert.ok(c, `no ${type} on ${objectPath}`);
  return c;
}

async function dumpOf(page, file) {
  return JSON.parse(await b.readFile(page, file));
}

const waitForFile = b.waitForFile;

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
  const downloads = b.scratchFolder("ptable-web-downloads-");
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
  // The language button steps ar -> en -> fr -> ar: the app's own choice, not the browser's.
  const switched = b.serveScript("offline-switched.txt",
    `frames 2\nclick ${LANGUAGE}\nframes 2\nclick ${COBALT}\nwait 1\nquit\n`);
  await b.runPage(browser, own, {scene: "PtableScene", lang: "en", script: iron}, {page});
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The first load was not yet under the worker: the second one fills the cache.
  await b.runPage(browser, own, {scene: "PtableScene", lang: "en", script: iron}, {page});
  for (const s of [cobalt, switched])  // the offline runs' scripts
    await page.evaluate((a) => fetch(a).then((r) => r.text()), s);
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

  // The notice speaks the language chosen in the app, whatever the browser's.
  const chosen = [
    {browser: "en", app: "fr", text: /hors ligne/},
    {browser: "fr", app: "ar", text: /دون اتصال/},
  ];
  for (const c of chosen) {
    const run = await b.runPage(browser, own, {scene: "PtableScene", lang: c.browser, script: switched}, {page});
    assert.equal(run.code, 0, run.log.join("\n"));
    assert.equal(await page.evaluate(() => window.ptable.interfaceLanguage), c.app);
    const notice = await page.$eval("#notice", (n) => ({text: n.textContent, hidden: n.hidden, lang: n.lang, dir: n.dir}));
    assert.equal(notice.hidden, false, `a notice with the browser in ${c.browser}`);
    assert.equal(notice.lang, c.app, `with the browser in ${c.browser}: ${notice.text}`);
    assert.match(notice.text, c.text);
    assert.equal(notice.dir, c.app === "ar" ? "rtl" : "ltr");
  }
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

// The share sheet, where the browser has one: the page is given a share
// function that records what it is handed. A press of the real mouse gives
// the page the user activation the share sheet needs.
const shareCases = [
  {share: "takes it", shared: true, downloaded: false},
  {share: "cannot take files", shared: false, downloaded: true},
  {share: "refuses it", shared: true, downloaded: true},
  {share: "is absent", shared: false, downloaded: true},
];
for (const c of shareCases) {
  test(`a screenshot goes to the share sheet where it takes it: the share sheet ${c.share}`, async () => {
    const downloads = b.scratchFolder("ptable-web-share-");
    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((mode) => {
      window.shareCalls = [];
      const share = async (data) => {
        const files = [];
        for (const f of data.files || []) {
          const bytes = new Uint8Array(await f.arrayBuffer());
          let text = "";
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          files.push({name: f.name, type: f.type, isFile: f instanceof File, base64: btoa(text)});
        }
        window.shareCalls.push({files, active: navigator.userActivation.isActive});
        if (mode === "refuses it") throw new DOMException("not allowed", "NotAllowedError");
      };
      const define = (name, value) => Object.defineProperty(Navigator.prototype, name,
                                                            {value, configurable: true, writable: true});
      if (mode === "is absent") {
        define("share", undefined);
        define("canShare", undefined);
      } else {
        define("share", share);
        define("canShare", (data) => mode !== "cannot take files" && !!data && Array.isArray(data.files));
      }
    }, c.share);
    await page.setViewport(VIEW);
    // The data folder outlives each page, and a dump never writes over a file.
    const shareFile = `/data/share-${shareCases.indexOf(c)}-${process.pid}.json`;
    const script = b.serveScript("share.txt", `frames 2\ndump ${shareFile}\nwait 5\nquit\n`);
    await page.goto(`${server.url}?scene=PtableScene&lang=en&script=${script}`);
    await waitForFile(page, shareFile);
    const button = b.centreOf(await dumpOf(page, shareFile), SCREENSHOT);
    await page.mouse.click(button.x, button.y);
    await page.waitForFunction(() => window.ptable.exitCode !== null, {timeout: 60000});
    const offered = await page.evaluate(() => window.ptable.offered);
    assert.equal(offered.length, 1, "one picture offered");
    const calls = await page.evaluate(() => window.shareCalls);
    if (c.shared) {
      assert.equal(calls.length, 1, "handed to the share sheet once");
      assert.equal(calls[0].files.length, 1);
      const f = calls[0].files[0];
      assert.deepEqual([f.name, f.type, f.isFile], [offered[0], "image/png", true]);
      assert.match(f.name, /^QMV_AR\d{4}-\d{2}-\d{2}-\d{6}\.png$/);
      assert.ok(calls[0].active, "asked while the press's user activation lasted");
      const picture = decodePng(Buffer.from(f.base64, "base64"));
      assert.deepEqual([picture.width, picture.height], [1280, 720]);
    } else {
      assert.equal(calls.length, 0, "nothing handed to the share sheet");
    }
    const file = path.join(downloads, offered[0]);
    for (let i = 0; i < 30 && !fs.existsSync(file); i++) await sleep(100);
    assert.equal(fs.existsSync(file), c.downloaded, "downloaded: " + fs.readdirSync(downloads));
    if (c.downloaded) {
      const picture = decodePng(fs.readFileSync(file));
      assert.deepEqual([picture.width, picture.height], [1280, 720]);
    }
    await page.close();
  });
}

// Clips may be MP3 (a web entry of the player, a server's own clips): the
// page's libsndfile decodes them. An MP3 of six seconds under the name of
// iron's English clip is put in the page's resource folder before iron
// opens, so it is what plays.
test("an MP3 clip decodes in the page and plays on the sound card's clock", async () => {
  const dir = b.scratchFolder("ptable-web-mp3-");
  const mp3 = path.join(dir, "26.mp3");
  execFileSync("sox", ["-n", "-r", "44100", "-c", "1", "-C", "96", mp3, "synth", "6", "sine", "440", "vol", "0.3"]);
  const bytes = fs.readFileSync(mp3);
  assert.ok(bytes[0] === 0xff && (bytes[1] & 0xe0) === 0xe0, "sox wrote MPEG frames");
  const script = b.serveScript("mp3.txt", `frames 2\nwait 1.5\nclick ${IRON}\nwait 1\ndump /data/mp3-a.json\n` +
    "wait 2\ndump /data/mp3-b.json\nquit\n");
  const page = await browser.newPage();
  const clips = [];
  page.on("request", (r) => { if (r.url().includes("/resources/sounds/")) clips.push(r.url()); });
  await page.setViewport(VIEW);
  await page.goto(`${server.url}?scene=PtableScene&lang=en&script=${script}`);
  await page.waitForFunction(() => window.ptable.firstFrameTime !== null, {timeout: 60000, polling: 20});
  await page.evaluate((base64) => {
    const data = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
    Module.FS.mkdirTree("/resources/sounds/1");
    Module.FS.writeFile("/resources/sounds/1/26.mp3", data);
  }, bytes.toString("base64"));
  await page.waitForFunction(() => window.ptable.exitCode !== null, {timeout: 60000});
  assert.equal(await page.evaluate(() => window.ptable.exitCode), 0);
  assert.ok(!clips.some((u) => u.endsWith("/sounds/1/26.ogg")), "the Ogg clip was not fetched: " + clips.join(" "));
  const a = component(await dumpOf(page, "/data/mp3-a.json"), "Controllers", "AudioSource");
  const bb = component(await dumpOf(page, "/data/mp3-b.json"), "Controllers", "AudioSource");
  const log = await page.evaluate(() => window.ptable.log);
  assert.equal(a.clip.name, "sounds/1/26");
  assert.equal(a.clip.loadState, "Loaded", log.filter((l) => /sound|clip|audio/i.test(l)).join("\n"));
  assert.ok(Math.abs(a.clip.length - 6.03) < 0.1, "the six seconds of the MP3 play, not the narration: " + a.clip.length);
  assert.ok(bb.isPlaying, "still playing");
  assert.ok(bb.time - a.time > 1.0, `the audio clock advanced ${a.time} -> ${bb.time} over 2 s`);
  await page.close();
});

// Home screens and install prompts take the manifest's PNG icons: each loads
// as a PNG of its stated size, and the maskable one is opaque to its corners.
test("the manifest's PNG icons load as PNGs of their stated sizes", async () => {
  const page = await browser.newPage();
  await page.goto(`${server.url}?nosw`, {waitUntil: "domcontentloaded"});
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  const pngs = manifest.icons.filter((i) => i.type === "image/png");
  assert.deepEqual(pngs.map((i) => `${i.sizes} ${i.purpose}`).sort(),
                   ["192x192 any", "512x512 any", "512x512 maskable"]);
  for (const icon of pngs) {
    const got = await page.evaluate(async (src) => {
      const r = await fetch(src);
      const bytes = new Uint8Array(await r.arrayBuffer());
      const img = new Image();
      img.src = src;
      await img.decode();
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return {type: r.headers.get("content-type"), base64: btoa(text), drawn: [img.naturalWidth, img.naturalHeight]};
    }, icon.src);
    const [w, h] = icon.sizes.split("x").map(Number);
    assert.equal(got.type, "image/png", icon.src);
    assert.deepEqual(got.drawn, [w, h], icon.src + " as the browser decodes it");
    const png = decodePng(Buffer.from(got.base64, "base64"));
    assert.deepEqual([png.width, png.height], [w, h], icon.src);
    const corner = png.rgba.subarray(0, 4);
    if (icon.purpose === "maskable") {
      const bg = manifest.background_color.match(/[0-9a-f]{2}/gi).map((x) => parseInt(x, 16));
      assert.deepEqual([...corner], [...bg, 255], "the maskable icon fills its corners with the background");
    } else {
      assert.equal(corner[3], 0, "the rounded icon leaves its corners clear");
    }
    const centre = png.rgba.subarray(((h >> 1) * w + (w >> 1)) * 4, ((h >> 1) * w + (w >> 1)) * 4 + 4);
    assert.equal(centre[3], 255, "the nucleus is drawn");
  }
  await page.close();
});
