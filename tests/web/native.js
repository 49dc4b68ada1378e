// The native program on the same script, as the reference for the page.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {ROOT, scratchFolder} = require("./browser.js");

const NATIVE = process.env.PTABLE_NATIVE || path.join(ROOT, process.env.PTABLE_BUILD_DIR || "build", "ptable");

// Runs `script` (with OUT/ standing for a scratch folder) headless; returns
// the log lines and a reader of the files the script wrote.
function runNative(script, options = []) {
  const dir = scratchFolder("ptable-web-native-");
  const file = path.join(dir, "script.txt");
  fs.writeFileSync(file, script.replaceAll("OUT/", dir + "/"));
  const log = path.join(dir, "log.txt");
  execFileSync(NATIVE, ["--headless", "--script", file, "--log", log, "--data-dir", path.join(dir, "data"),
                        ...options], {stdio: "inherit"});
  return {
    log: fs.readFileSync(log, "utf8").split("\n").filter((l) => l),
    read: (name) => fs.readFileSync(path.join(dir, name)),
    dir,
  };
}

// What two runs of the same scene must agree on: every object's path and
// shown flags, each component's type and text (a measured frame rate aside).
function sceneSummary(dump) {
  const out = [];
  const text = (t) => String(t).replace(/^\d+ fps$/, "N fps");
  const walk = (objects) => {
    for (const o of objects) {
      const texts = (o.components || []).map((c) => c.type + (c.text !== undefined ? "=" + text(c.text) : ""));
      out.push(`${o.path} ${o.active}/${o.activeInHierarchy} ${texts.join(",")}`);
      walk(o.children || []);
    }
  };
  walk(dump.objects);
  return out;
}

module.exports = {NATIVE, runNative, sceneSummary};
