// Shared pieces of the browser tests: the build's server, Debian's chromium
// in headless mode, and runs of automation scripts inside the page.
"use strict";
const {spawn} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const ROOT = path.resolve(__dirname, "../..");
const SERVED = path.resolve(process.env.PTABLE_WEB_ROOT || path.join(ROOT, "build-web/web"));
const CHROMIUM = process.env.PTABLE_CHROMIUM || "/usr/bin/chromium";

// The server of tools/web.sh on a free port; resolves to its address.
function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(ROOT, "tools/web_server.py"), "--root", SERVED, "--port", "0"],
                        {stdio: ["ignore", "pipe", "inherit"]});
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({url: m[0], stop: () => child.kill()});
    });
    child.on("exit", (code) => reject(new Error("server ended with " + code + ": " + out)));
  });
}

function launch(extraArgs = []) {
  const args = [
    // Software WebGL: headless machines have no GPU.
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
    ...extraArgs,
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: CHROMIUM, headless: true, args, protocolTimeout: 240000});
}

// Writes an automation script where the server finds it; returns its address.
// A scratch folder of the system's temporary one, gone when the test
// program ends (each test file runs in a program of its own).
const scratchFolders = [];
process.on("exit", () => {
  for (const dir of scratchFolders) fs.rmSync(dir, {recursive: true, force: true});
});
function scratchFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  scratchFolders.push(dir);
  return dir;
}

function serveScript(name, text) {
  const dir = path.join(SERVED, "tests");
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, name), text);
  return "tests/" + name;
}

// Opens the page with these address options and waits for the program to
// end (a script ends it). Returns the page, the log lines and the exit code.
async function runPage(browser, server, query, {viewport, timeout = 180000, page} = {}) {
  page = page || await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const q = new URLSearchParams(query).toString();
  await page.goto(server.url + (q ? "?" + q : ""), {waitUntil: "load"});
  const code = await page.waitForFunction(() => window.ptable && window.ptable.exitCode !== null,
                                          {timeout, polling: 100}).then(() =>
    page.evaluate(() => window.ptable.ended));
  const log = await page.evaluate(() => window.ptable.log);
  return {page, code, log};
}

async function readFile(page, file) {
  const b64 = await page.evaluate((p) => window.ptable.readFile(p), file);
  return Buffer.from(b64, "base64");
}

// An object of a scene dump by its path; null when there is none.
function findObject(dump, objectPath) {
  const find = (objects) => {
    for (const o of objects) {
      if (o.path === objectPath) return o;
      const hit = find(o.children || []);
      if (hit) return hit;
    }
    return null;
  };
  return find(dump.objects);
}

// The centre of an interface object in window pixels (CSS pixels at a
// device-pixel ratio of 1), from its dumped screen rectangle.
function centreOf(dump, objectPath) {
  const o = findObject(dump, objectPath);
  if (!o) throw new Error("no object " + objectPath);
  const rect = o.components.find((c) => c.type === "RectTransform").screenRect;
  return {x: rect[0] + rect[2] / 2, y: rect[1] + rect[3] / 2};
}

async function waitForFile(page, file, timeout = 60000) {
  try {
    await page.waitForFunction((f) => window.ptable && window.ptable.exists(f), {timeout, polling: 50}, file);
  } catch (e) {
    // Where the page stood: still loading, or running and stuck.
    const state = await page.evaluate(() => window.ptable && {firstFrame: window.ptable.firstFrameTime,
      starting: !document.getElementById("starting").hidden, log: window.ptable.log.slice(-12)})
      .catch((err) => "unreadable: " + err);
    throw new Error(`no ${file} after ${timeout} ms: ${JSON.stringify(state)}`);
  }
}

module.exports = {ROOT, SERVED, startServer, launch, scratchFolder, serveScript, runPage, readFile, findObject,
                  centreOf, waitForFile};
