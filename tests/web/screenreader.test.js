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
