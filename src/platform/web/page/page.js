// The page around the game: checks that the browser can show it, passes the address's query to the game
// as options (?seed=1 becomes --seed 1), says plainly what goes wrong, and keeps the game for offline
// play (sw.js).
"use strict";

(function () {
  const pageStart = performance.now();
  const message = document.getElementById("message");
  const loading = document.getElementById("loading");
  const storage = document.getElementById("storage");

  function showMessage(title, text) {
    loading.style.display = "none";
    message.querySelector("h1").textContent = title;
    message.querySelector("p").textContent = text;
    message.style.display = "block";
  }
  function hideMessage() {
    message.style.display = "none";
  }
  // What the store met when it last wrote: "" (all well), "quota" or "blocked".
  let storageState = "";
  function storageProblem(kind) {
    if (kind === storageState) return;
    storageState = kind;
    if (!kind) {
      storage.style.display = "none";
      return;
    }
    storage.textContent = kind === "quota"
      ? "Your browser's storage for this page is full: progress is not being saved. Free some space " +
        "(or clear other sites' data) and the game saves again on its next save."
      : "This browser does not let the page store anything (private browsing?): you can play, but " +
        "progress is lost when the page closes.";
    storage.style.display = "block";
  }

  window.loopwarden = {
    showMessage, hideMessage, storageProblem,
    firstFrame(at) {
      loading.style.display = "none";
      window.loopwarden.firstFrameAt = at;
    },
    firstFrameAt: 0,
    // Page times (ms since the page began loading) of the steps to the first frame, for docs/performance.md.
    timings: {},
  };

  // The game's files are asked for at once, before anything else is checked, so that they arrive while the
  // browser starts up: the wasm compiles as it streams in and the browser's own image decoder unpacks the
  // sprite atlas. game.js (preloaded by index.html) runs at once beside them: it fetches the data package
  // and starts the worker threads, and its runtime waits for the wasm and the atlas.
  const isolated = window.crossOriginIsolated && typeof SharedArrayBuffer !== "undefined";
  const arrived = (response) => {
    if (!response.ok) throw new Error(response.url + ": " + response.status);
    return response;
  };
  const files = isolated && {
    wasm: WebAssembly.compileStreaming(fetch("game.wasm", {credentials: "same-origin"}).then(arrived)),
    atlas: fetch("atlas.png", {credentials: "same-origin"}).then(arrived).then((r) => r.blob())
      .then((blob) => createImageBitmap(blob, {premultiplyAlpha: "none", colorSpaceConversion: "none"})),
  };
  // Each is awaited somewhere; a failure is reported once, below.
  if (files) for (const f of Object.values(files)) f.catch(() => {});

  // The game's own context, made here with the renderer's settings (WebGlRenderer), so that the browser's
  // costly first start of its graphics happens once and while the files download; the renderer's request
  // for the context later gets this one.
  const context = document.getElementById("canvas").getContext("webgl2", {
    alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
    preserveDrawingBuffer: true,
  });
  if (!context) {
    showMessage("This browser cannot show Loopwarden",
                "It has no WebGL 2, which the game draws with. A current Chrome, Firefox, Safari or Edge " +
                "has it; on some phones it is switched off in the browser's settings.");
    return;
  }
  if (!isolated) {
    // The service worker adds the isolation headers; the first visit through it reloads once.
    if (navigator.serviceWorker && !sessionStorage.getItem("loopwarden.isolating")) {
      sessionStorage.setItem("loopwarden.isolating", "1");
      navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready).then(() => location.reload());
      return;
    }
    showMessage("Loopwarden could not start",
                "The page is not served the way the game needs (cross-origin isolation for its worker " +
                "threads). Open it through scripts/web's server or a server that sends the same headers.");
    return;
  }
  sessionStorage.removeItem("loopwarden.isolating");

  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!/^[a-z][a-z-]*$/.test(key)) continue;
    args.push("--" + key);
    if (value !== "") args.push(value);
  }

  const timings = window.loopwarden.timings;
  timings.pageStart = pageStart;
  timings.pageScript = performance.now();
  const notArrived = (why) => {
    console.warn("the game's files did not arrive: " + why);
    showMessage("Loopwarden could not load", "The game's files did not arrive. Check the connection and reload.");
  };
  // game.js's loader fetches game.data itself; when that fails it throws an error naming the file.
  window.addEventListener("error", (e) => {
    if (!window.loopwarden.firstFrameAt && /game\.data/.test(String(e.message))) notArrived(e.message);
  });
  const atlasReady = files.atlas.then((atlas) => {
    // The renderer uploads the decoded atlas straight into its texture (and again after a lost context).
    window.loopwarden.atlas = atlas;
  });
  Promise.all([files.wasm, atlasReady]).then(() => { timings.filesLoaded = performance.now(); }, notArrived);
  window.Module = {
    arguments: args,
    // The wasm compiled while it streamed in; the runtime starts on it.
    instantiateWasm: (imports, receive) => {
      files.wasm.then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)))
        .catch((why) => showMessage("Loopwarden could not start", String(why)));
      return {};
    },
    // The game does not start before the atlas is decoded.
    preRun: [() => {
      window.Module.addRunDependency("atlas");
      atlasReady.then(() => window.Module.removeRunDependency("atlas"), () => {});
    }],
    onRuntimeInitialized: () => { timings.runtimeReady = performance.now(); },
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => showMessage("Loopwarden stopped", "Something went wrong inside the game (" + what +
                                   "). Reload the page; your progress up to the last save is kept."),
  };
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = notArrived;
  document.body.appendChild(script);

  if (navigator.serviceWorker) navigator.serviceWorker.register("sw.js").catch(() => {});
})();
