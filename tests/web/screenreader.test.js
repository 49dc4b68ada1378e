// The accessible mirror beside the canvas, as a screen reader meets it:
// through the browser's accessibility tree (the DevTools protocol's).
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

function flatten(node, out = []) {
  if (!node) return out;
  out.push(node);
  for (const c of node.children || []) flatten(c, out);
  return out;
}

const cases = [
  {lang: "en", name: "Iron"},
  {lang: "ar", name: "حديد"},
  {lang: "fr", name: "Le fer"},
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
    await page.waitForFunction((name) => window.ptable.announced.some((t) => t.includes(name)),
                               {timeout: 30000}, c.name);
    const log = await page.evaluate(() => window.ptable.log);
    assert.ok(log.includes("Will open Atom with ID: 26"), "pressed through the app's own click");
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
