// The accessible mirror beside the canvas, as a screen reader meets it:
// through the browser's accessibility tree (the DevTools protocol's).
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const b = require("./browser.js");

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

function flatten(node, out = []) {
  if (!node) return out;
  out.push(node);
  for (const c of node.children || []) flatten(c, out);
  return out;
}

const cases = [
  {lang: "en", name: "Iron", facts: "Shells 2 8 14 2. Atomic weight 55.8 u, Group 8, Period 4, Block d"},
  {lang: "ar", name: "حديد", facts: "المدارات 2 8 14 2. الوزن الذري 55.8 u, المجموعة 8, الدورة 4, الفئة d"},
  {lang: "fr", name: "Le fer", facts: "Couches 2 8 14 2. Masse atomique 55.8 u, Groupe 8, Période 4, Bloc d"},
];
for (const c of cases) {
  test(`in ${c.lang} a keyboard user finds iron's button, presses it and hears the atom's texts`, async () => {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720});
    await page.goto(`${server.url}?scene=PtableScene&lang=${c.lang}`);
    await page.waitForFunction(() => document.querySelectorAll("#controls button").length > 100,
                               {timeout: 60000});
    const tree = flatten(await page.accessibility.snapshot());
    const iron = tree.find((n) => n.role === "button" && /(^|\s)Fe(\s|$)/.test(n.name));
    assert.ok(iron, "a button named with Fe among: " +
              tree.filter((n) => n.role === "button").slice(0, 20).map((n) => n.name).join(" | "));
    const handle = await page.$(`::-p-aria([name=${JSON.stringify(iron.name)}][role="button"])`);
    assert.ok(handle, "the accessibility tree's button is a page element");
    await handle.focus();
    await page.keyboard.press("Enter");
    // The press's finger names the cell first; the opened atom's texts follow.
    await page.waitForFunction((name, facts) => window.ptable.announced.some((t) => t.includes(name) &&
                                                                             t.endsWith(facts)),
                               {timeout: 30000}, c.name, c.facts).catch(() => {});
    const log = await page.evaluate(() => window.ptable.log);
    assert.ok(log.includes("Will open Atom with ID: 26"), "pressed through the app's own click");
    // The atom view's texts, the facts panel's rows included, in one announcement.
    const announced = await page.evaluate(() => window.ptable.announced);
    assert.ok(announced.some((t) => t.startsWith(c.name + ", Fe, 26, ") && t.endsWith(c.facts)),
              `an announcement of iron ending "${c.facts}" among: ${announced.join(" | ")}`);
    const after = flatten(await page.accessibility.snapshot());
    const status = after.find((n) => n.role === "status");
    assert.ok(status, "a live region");
    const spoken = after.filter((n) => n.name && n.name.includes(c.name));
    assert.ok(spoken.length > 0, `the tree holds "${c.name}"`);
    await page.close();
  });
}

// The canvas's focus ring is invisible to a screen reader: the live region
// names the element the arrow keys land on. The first arrow brings the focus
// into the table at hydrogen, the second steps along the row to helium.
const focusCases = [
  {lang: "en", name: "Helium", category: "Noble gas"},
  {lang: "ar", name: "هيليوم", category: "الغازات النبيلة"},
  {lang: "fr", name: "Hélium", category: "Gaz rare"},
];
for (const c of focusCases) {
  test(`in ${c.lang} the live region names the element the arrow keys focus`, async () => {
    const address = b.serveScript(`focus-${c.lang}.txt`, "frames 2\nkey Right\nkey Right\nframes 12\n");
    const {page, code} = await b.runPage(browser, server, {lang: c.lang, scene: "PtableScene", script: address},
                                         {viewport: {width: 1280, height: 720}});
    assert.equal(code, 0);
    const tree = flatten(await page.accessibility.snapshot());
    const status = tree.find((n) => n.role === "status");
    assert.ok(status, "a live region");
    const spoken = tree.filter((n) => n.name).map((n) => n.name).join(" | ");
    const expected = `${c.name}, He, 2, ${c.category}`;
    assert.ok(tree.some((n) => n.name && n.name.includes(expected)),
              `the tree holds "${expected}"; it holds: ${spoken.slice(0, 400)}`);
    assert.equal(await page.$eval("#announce", (e) => e.textContent), expected, "in the live region");
    await page.close();
  });
}

// A finger resting on or sliding over the table (real touch events), or the
// mouse resting on it, names the element under it once per element: a
// finger wobbling inside a cell does not repeat it.
const IRON = "UICanvas/Periodic table/Raw3/Cell7";
const COBALT = "UICanvas/Periodic table/Raw3/Cell8";
const pointerCases = [
  {lang: "en", pointer: "touch", iron: "Iron, Fe, 26, Transition metal", cobalt: "Cobalt, Co, 27, Transition metal"},
  {lang: "ar", pointer: "touch", iron: "حديد, Fe, 26, الفلزات الانتقالية",
   cobalt: "كوبالت, Co, 27, الفلزات الانتقالية"},
  {lang: "fr", pointer: "mouse", iron: "Le fer, Fe, 26, Métal de transition",
   cobalt: "Cobalt, Co, 27, Métal de transition"},
];
for (const c of pointerCases) {
  test(`in ${c.lang} the live region names the element under the ${c.pointer}, once per element`, async () => {
    // The data folder outlives each page, and a dump never writes over a file.
    const cellsFile = `/data/cells-${c.lang}-${process.pid}.json`;
    const script = b.serveScript(`pointer-${c.lang}.txt`, `frames 2\ndump ${cellsFile}\nwait 8\nquit\n`);
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720, hasTouch: c.pointer === "touch"});
    await page.goto(`${server.url}?scene=PtableScene&lang=${c.lang}&script=${script}`);
    await b.waitForFile(page, cellsFile);
    const cells = JSON.parse(await b.readFile(page, cellsFile));
    const iron = b.centreOf(cells, IRON), cobalt = b.centreOf(cells, COBALT);
    const said = (text) => page.waitForFunction((t) => window.ptable.announced.includes(t),
                                                {timeout: 20000, polling: 50}, text);
    const wobble = [[0, 0], [4, 3], [-5, 2], [3, -6], [-2, -3], [6, 5]];
    if (c.pointer === "touch") {
      const cdp = await page.createCDPSession();
      const touch = (type, at) => cdp.send("Input.dispatchTouchEvent", {
        type, touchPoints: type === "touchEnd" ? [] : [{x: at.x, y: at.y, id: 0}],
      });
      await touch("touchStart", iron);
      await said(c.iron);
      for (const [dx, dy] of wobble) {
        await touch("touchMove", {x: iron.x + dx, y: iron.y + dy});
        await sleep(60);
      }
      for (let i = 1; i <= 6; i++) {
        await touch("touchMove", {x: iron.x + (cobalt.x - iron.x) * i / 6, y: iron.y});
        await sleep(40);
      }
      await said(c.cobalt);
      await sleep(300);
      await touch("touchEnd", cobalt);
    } else {
      await page.mouse.move(iron.x, iron.y);
      await said(c.iron);
      for (const [dx, dy] of wobble) {
        await page.mouse.move(iron.x + dx, iron.y + dy);
        await sleep(60);
      }
      await page.mouse.move(cobalt.x, cobalt.y, {steps: 6});
      await said(c.cobalt);
      await sleep(300);
    }
    const announced = await page.evaluate(() => window.ptable.announced);
    assert.equal(announced.filter((t) => t === c.iron).length, 1, "iron once: " + announced.join(" | "));
    assert.equal(announced.filter((t) => t === c.cobalt).length, 1, "cobalt once: " + announced.join(" | "));
    assert.ok(announced.indexOf(c.iron) < announced.indexOf(c.cobalt), "in the order the cells were reached");
    const tree = flatten(await page.accessibility.snapshot());
    assert.ok(tree.some((n) => n.name && n.name.includes(c.cobalt)),
              `the tree holds "${c.cobalt}": ${tree.filter((n) => n.name).map((n) => n.name).join(" | ").slice(0, 400)}`);
    assert.equal(await page.$eval("#announce", (e) => e.textContent), c.cobalt, "in the live region");
    const log = await page.evaluate(() => window.ptable.log);
    assert.ok(!log.some((l) => l.startsWith("Will open Atom")), "reading the table opens nothing");
    await page.close();
  });
}
