// The page around the game: checks that the browser can show it, passes the address's query to the game
// as options (?seed=1 becomes --seed 1), says plainly what goes wrong, and keeps the game for offline
// play (sw.js).
"use strict";

(function () {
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

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    showMessage("This browser cannot show Loopwarden",
                "It has no WebGL 2, which the game draws with. A current Chrome, Firefox, Safari or Edge " +
                "has it; on some phones it is switched off in the browser's settings.");
    return;
  }
  if (!window.crossOriginIsolated || typeof SharedArrayBuffer === "undefined") {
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
  timings.pageScript = performance.now();
  window.Module = {
    arguments: args,
    preRun: [() => { timings.filesLoaded = performance.now(); }],
    onRuntimeInitialized: () => { timings.runtimeReady = performance.now(); },
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => showMessage("Loopwarden stopped", "Something went wrong inside the game (" + what +
                                   "). Reload the page; your progress up to the last save is kept."),
  };
  const script = document.createElement("script");
  script.src = "game.js";
  script.onerror = () => showMessage("Loopwarden could not load", "The game's files did not arrive. Check " +
                                     "the connection and reload.");
  document.body.appendChild(script);

  if (navigator.serviceWorker) navigator.serviceWorker.register("sw.js").catch(() => {});
})();
