// The browser build in headless chromium, driven by the same automation
// scripts as the native program, and held against the native program's run.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const b = require("./browser.js");
const {runNative, sceneSummary} = require("./native.js");
const {decodePng, coarseDifference} = require("./png.js");

let server, browser;
before(async () => {
  server = await b.startServer();
  browser = await b.launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// Runs one script in the page (FILE paths under /data) and natively (under a
// scratch folder); the script names files as OUT/name.
async function both(name, script, query, viewport = {width: 1280, height: 720}) {
  const address = b.serveScript(name + ".txt", script.replaceAll("OUT/", "/data/"));
  const page = await browser.newPage();
  const web = await b.runPage(browser, server, {...query, script: address}, {viewport, page});
  const options = [];
  for (const [k, v] of Object.entries(query)) options.push("--" + k, v);
  options.push("--size", `${viewport.width}x${viewport.height}`);
  const native = runNative(script, options);
  return {page, web, native};
}

// Log lines of the app itself: the backends name different devices, and a
// playing position follows the sound card's clock in the page, game time natively.
const appLines = (lines) => lines.filter((l) => !/^\[(render|audio|program)\]/.test(l))
  .map((l) => l.replace(/(@|playingPosition): [-\d.e+]+$/, "$1: T"));

test("the menu starts and draws as the native program draws it", async () => {
  const {page, web, native} = await both("menu",
    "frames 30\nscreenshot OUT/menu.png\ndump OUT/menu.json\nquit\n", {lang: "en"});
  assert.equal(web.code, 0, web.log.join("\n"));
  const webDump = JSON.parse(await b.readFile(page, "/data/menu.json"));
  const nativeDump = JSON.parse(native.read("menu.json"));
  assert.equal(webDump.scene, "MenuScene");
  assert.deepEqual(sceneSummary(webDump), sceneSummary(nativeDump));
  const webShot = decodePng(await b.readFile(page, "/data/menu.png"));
  const nativeShot = decodePng(native.read("menu.png"));
  assert.deepEqual([webShot.width, webShot.height], [1280, 720]);
  const diff = coarseDifference(webShot, nativeShot);
  assert.ok(diff < 48, `page and native pictures differ by up to ${diff.toFixed(1)} in a 40 px cell`);
  await page.close();
});

for (const lang of ["ar", "en", "fr"]) {
  test(`iron opens from the table in ${lang} with the native dump and log`, async () => {
    const script = "frames 2\nclick UICanvas/Periodic table/Raw3/Cell7\n" +
      "expect-log Will open Atom with ID: 26\nframes 2\ndump OUT/iron.json\nquit\n";
    const {page, web, native} = await both("iron-" + lang, script, {lang, scene: "PtableScene"});
    assert.equal(web.code, 0, web.log.join("\n"));
    const webDump = JSON.parse(await b.readFile(page, "/data/iron.json"));
    const nativeDump = JSON.parse(native.read("iron.json"));
    assert.deepEqual(sceneSummary(webDump), sceneSummary(nativeDump));
    assert.equal(webDump.device.systemLanguage, lang);
    assert.deepEqual(appLines(web.log), appLines(native.log));
    await page.close();
  });
}
