// The page around the program: its arguments, the persistent data folder,
// downloads, notices, the offline cache, and the hook the browser tests use.
//
// Address options: ?lang=ar (system language), ?platform=android, ?scene=PtableScene,
// ?frames=N, ?script=tests/x.txt (an automation script, run as natively).
"use strict";

(function () {
  var params = new URLSearchParams(location.search);
  var DATA = "/data";
  var SCRIPT = "/tmp/script.txt";

  var NOTICES = {
    "clip-offline": {
      en: "This narration is not on this device yet and there is no connection. Connect to the internet once to hear it, offline after that.",
      fr: "Cette narration n'est pas encore sur cet appareil et il n'y a pas de connexion. Connectez-vous une fois à Internet pour l'écouter, ensuite hors ligne.",
      ar: "هذا الصوت غير موجود على هذا الجهاز بعد ولا يوجد اتصال. اتصل بالإنترنت مرة واحدة لسماعه، وبعدها دون اتصال."
    }
  };

  // The browser's language, until the app says which one its interface speaks.
  function language() {
    var asked = params.get("lang");
    var list = asked ? [asked] : (navigator.languages || [navigator.language || "en"]);
    for (var i = 0; i < list.length; i++) {
      var code = String(list[i]).slice(0, 2).toLowerCase();
      if (code === "ar" || code === "en" || code === "fr") return code;
    }
    return "en";
  }
  var interfaceLanguage = null;
  function pageLanguage() { return interfaceLanguage || language(); }

  // What the browser tests read: the log, notices, files, the end of a run.
  var hook = {
    log: [],
    notices: [],
    offered: [],
    announced: [],
    interfaceLanguage: null,
    exitCode: null,
    runtimeReadyTime: null,  // the program is loaded and about to start
    firstFrameTime: null,
    frameWork: [],
    ended: null,
    readFile: function (path) {
      var bytes = Module.FS.readFile(path);
      var text = "";
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    exists: function (path) {
      try { Module.FS.stat(path); return true; } catch (e) { return false; }
    },
    persist: persist
  };
  var endedResolve;
  hook.ended = new Promise(function (resolve) { endedResolve = resolve; });
  window.ptable = hook;

  // The program's lines reach the console once it hands control back, in
  // order: a console call is slow while developer tools listen, and the
  // first frame need not wait for the start-up's lines.
  var unprinted = [];
  function line(text) {
    hook.log.push(text);
    if (!unprinted.length) setTimeout(printLines, 0);
    unprinted.push(text);
  }
  function printLines() {
    unprinted.splice(0).forEach(function (text) { console.log(text); });
  }

  var args = ["--resources", "/resources", "--data-dir", DATA];
  ["lang", "platform", "scene", "frames", "size"].forEach(function (name) {
    var v = params.get(name);
    if (v) args.push("--" + name, v);
  });

  // The data folder lives in IndexedDB; it is read before the program starts
  // and written back after changes and when the page is hidden.
  var syncing = false, again = false;
  function persist() {
    return new Promise(function (resolve) {
      if (syncing) { again = true; waiting.push(resolve); return; }
      syncing = true;
      Module.FS.syncfs(false, function (err) {
        if (err) console.warn("data folder not saved", err);
        syncing = false;
        var done = waiting.splice(0);
        resolve();
        done.forEach(function (r) { r(); });
        if (again) { again = false; persist(); }
      });
    });
  }
  var waiting = [];
  // A file the program synced is saved once it hands control back, by when
  // it has its final name.
  var saveQueued = false;
  function saveSoon() {
    if (saveQueued) return;
    saveQueued = true;
    setTimeout(function () { saveQueued = false; persist(); }, 0);
  }

  function mountData() {
    var FS = Module.FS;
    FS.mkdir(DATA);
    FS.mount(Module.IDBFS, {}, DATA);
    Module.addRunDependency("data-folder");
    FS.syncfs(true, function (err) {
      if (err) console.warn("data folder not read", err);
      Module.removeRunDependency("data-folder");
    });
  }

  function loadScript() {
    var address = params.get("script");
    if (!address) return;
    Module.addRunDependency("script");
    fetch(address).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.text();
    }).then(function (text) {
      Module.FS.mkdirTree("/tmp");
      Module.FS.writeFile(SCRIPT, text);
      args.push("--script", SCRIPT);
    }).catch(function (e) {
      line("page: cannot fetch the script " + address + ": " + e);
    }).then(function () { Module.removeRunDependency("script"); });
  }

  function showNotice(key) {
    hook.notices.push(key);
    var texts = NOTICES[key];
    if (!texts) return;
    var lang = pageLanguage();
    var box = document.getElementById("notice");
    box.textContent = texts[lang];
    box.lang = lang;
    box.dir = lang === "ar" ? "rtl" : "ltr";
    box.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(function () { box.hidden = true; }, 8000);
  }

  function download(file) {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 30000);
  }

  function offerFile(path) {
    var name = path.split("/").pop();
    hook.offered.push(name);
    var file = new File([Module.FS.readFile(path)], name, {type: "image/png"});
    persist();
    // The share sheet needs the tap that asked for it to be recent.
    var active = navigator.userActivation ? navigator.userActivation.isActive : false;
    if (active && navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file]}).catch(function () { download(file); });
    } else {
      download(file);
    }
  }

  // The accessible mirror. Shaped Arabic is drawn in visual order with
  // presentation forms; a screen reader needs it in reading order with plain
  // letters: runs are put back in reverse, right-to-left runs reversed inside,
  // and NFKC turns the forms (and lam-alef ligatures) back into letters.
  var PRESENTATION = /[\uFB50-\uFDFF\uFE70-\uFEFF]/;
  var LEFT_TO_RIGHT = /[A-Za-z0-9\u0660-\u0669\u06F0-\u06F9.,:%+\-]/;
  function readable(text) {
    if (!PRESENTATION.test(text)) return text;
    var runs = [], run = "", ltr = null;
    for (var ch of text) {
      var isLtr = LEFT_TO_RIGHT.test(ch);
      if (ltr !== null && isLtr !== ltr) { runs.push({ltr: ltr, text: run}); run = ""; }
      ltr = isLtr;
      run += ch;
    }
    if (run) runs.push({ltr: ltr, text: run});
    return runs.reverse().map(function (r) {
      return r.ltr ? r.text : Array.from(r.text).reverse().join("");
    }).join("").normalize("NFKC");
  }
  var ARABIC = /[\u0600-\u06FF]/;
  function say(element, text) {
    element.textContent = text;
    element.lang = ARABIC.test(text) ? "ar" : pageLanguage();
    element.dir = ARABIC.test(text) ? "rtl" : "ltr";
  }

  var shownTexts = {}, changes = {}, mirrorRound = 0;
  function mirror(entries) {
    mirrorRound++;
    var controls = document.getElementById("controls");
    var buttons = entries.filter(function (e) { return e.pressable; });
    var key = JSON.stringify(buttons);
    if (controls.dataset.key !== key) {
      controls.dataset.key = key;
      var focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.path : null;
      controls.textContent = "";
      buttons.forEach(function (e) {
        var b = document.createElement("button");
        b.type = "button";
        say(b, readable(e.label));
        b.dataset.path = e.path;
        b.addEventListener("click", function () {
          Module.ccall("ptable_press", null, ["string"], [e.path]);
        });
        controls.appendChild(b);
        if (e.path === focused) b.focus();
      });
    }
    // New texts are announced; a text that keeps changing (a frame rate) is not.
    var now = {}, fresh = [];
    entries.forEach(function (e) {
      if (e.pressable) return;
      now[e.path] = e.label;
      if (shownTexts[e.path] === e.label) return;
      // A text that changed in each of the rounds before is a ticker.
      var c = changes[e.path] || {round: -9, streak: 0};
      c.streak = c.round === mirrorRound - 1 ? c.streak + 1 : 1;
      c.round = mirrorRound;
      changes[e.path] = c;
      if (c.streak <= 2) fresh.push(readable(e.label));
    });
    shownTexts = now;
    // What the app said itself is not talked over at once by the screen's
    // own changes (a frame rate's first values).
    if (fresh.length && performance.now() - appSaidAt >= APP_SAYS_FIRST_MS) {
      var text = fresh.slice(0, 24).join(". ");
      hook.announced.push(text);
      say(document.getElementById("announce"), text);
    }
  }

  // What the app says itself (the focused cell, an opened atom) comes in
  // reading order already and replaces what the live region held.
  var APP_SAYS_FIRST_MS = 2000, appSaidAt = -Infinity;
  function announce(text) {
    appSaidAt = performance.now();
    hook.announced.push(text);
    say(document.getElementById("announce"), text);
  }

  // The program draws straight to the canvas and reads screenshots from it
  // between frames, so WebGL must keep the last frame instead of clearing it
  // once it is shown.
  var canvasElement = document.getElementById("canvas");
  var canvasGetContext = canvasElement.getContext.bind(canvasElement);
  canvasElement.getContext = function (type, attributes) {
    if (type === "webgl" || type === "experimental-webgl" || type === "webgl2")
      attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
    return canvasGetContext(type, attributes);
  };

  // The program's code is fetched and compiled from the page's first
  // moment, beside the loading of the script that starts it.
  var compiled = WebAssembly.compileStreaming(fetch("ptable.wasm", {credentials: "same-origin"}))
    .catch(function () {  // a server that does not say application/wasm
      return fetch("ptable.wasm", {credentials: "same-origin"})
        .then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return WebAssembly.compile(bytes); });
    });

  window.Module = {
    canvas: canvasElement,
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (e) {
        line("page: cannot start the program: " + e);
      });
      return {};
    },
    arguments: args,
    // The data folder and the script are read while the program's code
    // still compiles (the file system is there before the code is).
    preInit: [mountData, loadScript],
    preRun: [function () {
      // SDL takes keys only while the canvas has the focus, so the mirror's
      // buttons keep Enter and Space for themselves.
      Module.ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = "#canvas";
    }],
    print: line,
    printErr: line,
    onRuntimeInitialized: function () {
      hook.runtimeReadyTime = performance.now();
      performance.mark("ptable-runtime-ready");
      document.getElementById("starting").hidden = true;
      document.getElementById("canvas").focus();
    },
    ptableNotice: showNotice,
    ptableMirror: mirror,
    ptableAnnounce: announce,
    ptableInterfaceLanguage: function (code) {
      hook.interfaceLanguage = code;
      if (NOTICES["clip-offline"][code]) interfaceLanguage = code;
    },
    ptableOfferFile: offerFile,
    ptableSaveData: saveSoon,
    ptableFrameShown: function () {
      var now = performance.now();
      if (hook.firstFrameTime === null) {
        hook.firstFrameTime = now;
        performance.mark("ptable-first-frame");
      }
      if (hook.frameStart !== undefined && hook.frameWork.length < 100000)
        hook.frameWork.push(now - hook.frameStart);
    },
    ptableFrameStart: function () { hook.frameStart = performance.now(); },
    ptableEnded: function (code) {
      hook.exitCode = code;
      persist().then(function () { endedResolve(code); });
    }
  };

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.FS) persist();
  });
  setInterval(function () { if (Module.FS && hook.exitCode === null) persist(); }, 5000);

  if ("serviceWorker" in navigator && !params.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("no offline cache", e);
    });
  }
})();
