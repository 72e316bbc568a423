// The browser build in a real headless Chromium at a phone's size (360 x 640 CSS pixels at pixel ratio 3,
// so 1080 x 1920 device pixels, with touch events): the game starts, taps through the browser's touch
// events play a level start, a pause, an item choice and a building put on a map slot, a reload finds the
// save, the page says plainly what went wrong in the bad cases, and screenshots match the desktop window's
// at the same moments.
//
// node --test tests/web/  (scripts/web --build-only first; CI does both). Figures go to standard output
// and build-web/shots/figures.json; screenshots to build-web/shots.
import {test, before, after, afterEach} from "node:test";
import assert from "node:assert/strict";
import {spawn, spawnSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import {fileURLToPath} from "node:url";
import {Browser} from "./chromium.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.LW_WEB_SITE || path.join(root, "build-web/site");
const native = process.env.LW_LOOPWARDEN || path.join(root, "build/apps/loopwarden");
const shots = process.env.LW_WEB_SHOTS || path.join(root, "build-web/shots");
const starterSave = fs.readFileSync(path.join(root, "assets/sim/StarterSave.save"), "utf8");
const ratio = 3;
// The menu's play button, on its map screen.
const playButton = "Menu/Canvas/MainMenu/Screens/Map/PlayButton";
const figures = {};

let server, origin, browser;

before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  assert.ok(fs.existsSync(path.join(site, "game.wasm")), `no browser build in ${site}: run scripts/web --build-only`);
  server = spawn(process.execPath, [path.join(root, "src/platform/web/serve.mjs"), site, "0"],
                 {stdio: ["ignore", "pipe", "inherit"]});
  origin = await new Promise((resolve) => server.stdout.once("data", (d) => resolve(d.toString().trim().replace(/\/$/, ""))));
  browser = await Browser.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  fs.writeFileSync(path.join(shots, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("figures: " + JSON.stringify(figures));
});

// ---- the page's driver (docs/driver.md), answered inside the page
async function drive(page, command) {
  const line = JSON.stringify(command).replace(/\\/g, "\\\\").replace(/'/g, "\\'");
  return JSON.parse(await page.evaluate(`UTF8ToString(ccall('lw_drive', 'number', ['string'], ['${line}']))`));
}
async function stats(page) {
  return JSON.parse(await page.evaluate("UTF8ToString(_lw_page_stats())"));
}
async function started(page) {
  await page.waitFor("window.loopwarden && window.loopwarden.firstFrameAt > 0", 30000, "the first frame");
}
// Waits for a game-wide signal raised since the last call of signals.
async function signal(page, name, ms = 60000) {
  const until = Date.now() + ms;
  for (;;) {
    const got = await drive(page, {cmd: "signals"});
    if (got.signals.some((s) => s.name === name)) return;
    assert.ok(Date.now() < until, `no ${name} within ${ms} ms`);
    await sleep(100);
  }
}
async function waitActive(page, objectPath, ms = 20000) {
  const until = Date.now() + ms;
  for (;;) {
    const found = await drive(page, {cmd: "find", path: objectPath});
    if (found.found && found.active) return found;
    assert.ok(Date.now() < until, `${objectPath} never showed: ${JSON.stringify(found)}`);
    await sleep(100);
  }
}
// Presses an object with a finger: the browser's touch events at the object's place, as a player would.
async function tapObject(page, objectPath) {
  const found = await waitActive(page, objectPath);
  const [x, y] = found.screen;
  await page.tap(x / ratio, y / ratio);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A new tab as a phone. Each test's tabs are closed when it ends, so that no game plays on behind the next.
let open = [];
async function freshPage() {
  const page = await browser.newPage({width: 360, height: 640, ratio});
  open.push(page);
  return page;
}
afterEach(async () => {
  for (const page of open) await page.close();
  open = [];
});
// Puts a save document into the page's store before the game reads it (the store's own format).
async function storeSave(page, text) {
  await page.goto(origin + "/manifest.webmanifest");
  await page.waitFor("document.readyState === 'complete'");
  const blob = JSON.stringify({format: 1, entries: {Data: {s: text}}});
  await page.evaluate(`localStorage.clear(); localStorage.setItem("loopwarden.store", ${JSON.stringify(blob)}); true`);
}

test("the download is small: wasm, data, scripts and page compressed", () => {
  let total = 0;
  for (const file of ["game.wasm", "game.data", "atlas.png", "game.js", "game.worker.js", "index.html", "page.js", "sw.js"]) {
    const size = zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length;
    figures[`gzip ${file}`] = size;
    total += size;
  }
  figures["gzip total bytes"] = total;
  assert.ok(total <= 8 * 1024 * 1024, `the compressed download is ${total} bytes, over 8 MB`);
});

test("a new player's page starts on the first level and a tap starts it", async () => {
  const page = await freshPage();
  await page.goto(origin + "/?seed=1");
  await started(page);
  figures["first frame ms (fresh)"] = Math.round(await page.evaluate("window.loopwarden.firstFrameAt"));
  figures["steps to the first frame ms (fresh)"] = await page.evaluate(
      "Object.fromEntries(Object.entries(window.loopwarden.timings).map(([k, v]) => [k, Math.round(v)]))");
  await waitActive(page, "TutorialRoad/Canvas/TouchArea");
  const s = await stats(page);
  assert.equal(s.width, 1080);
  assert.equal(s.height, 1920);
  assert.equal(s.storeKeeps, true);
  const state = await drive(page, {cmd: "state"});
  assert.deepEqual(state.scenes, ["Main", "TutorialRoad"]);
  assert.equal(state.levelState, 0, "waiting for the first tap");
  await drive(page, {cmd: "signals"});
  await tapObject(page, "TutorialRoad/Canvas/TouchArea");
  await signal(page, "GameC.onLevelStart", 10000);
  assert.equal((await drive(page, {cmd: "state"})).levelState, 1);
});

test("taps play a level start and an item choice, and a reload finds the save", async () => {
  const page = await freshPage();
  await storeSave(page, starterSave);
  await page.goto(origin + "/?seed=1");
  await started(page);
  figures["first frame ms (with a save)"] = Math.round(await page.evaluate("window.loopwarden.firstFrameAt"));
  figures["steps to the first frame ms (with a save)"] = await page.evaluate(
      "Object.fromEntries(Object.entries(window.loopwarden.timings).map(([k, v]) => [k, Math.round(v)]))");
  await waitActive(page, playButton);
  await sleep(1200);  // the loading cover fades before the menu takes presses
  await page.screenshot(path.join(shots, "web-menu.png"));
  await drive(page, {cmd: "signals"});
  await tapObject(page, playButton);
  await signal(page, "GameC.onLevelLoad", 10000);
  await sleep(1000);
  await tapObject(page, "VerdantVale/Canvas/TouchArea");
  await signal(page, "GameC.onLevelStart", 10000);

  // A level frame in the page: the game's logic and the WebGL submission, sampled while the hero walks.
  const samples = [];
  for (let i = 0; i < 40; ++i) {
    const s = await stats(page);
    samples.push(s.logicMs + s.drawMs);
    await sleep(50);
  }
  samples.sort((a, b) => a - b);
  figures["level frame ms median (logic + draw)"] = +samples[samples.length >> 1].toFixed(3);
  figures["level frame ms max of 40"] = +samples[samples.length - 1].toFixed(3);
  await page.screenshot(path.join(shots, "web-level.png"));

  // Paused, the level stands still under the pause screen: its frames show the blur kept from the first
  // of them instead of drawing and blurring the world again; resumed, the world moves and is blurred anew.
  await tapObject(page, "Main/UI/Game/LevelRun/PauseButton");
  await waitActive(page, "Main/Pause/Screen/Panel/ResumeButton");
  await sleep(1000);
  const paused = await stats(page);
  assert.equal(paused.blurReused, true, JSON.stringify(paused));
  await page.screenshot(path.join(shots, "web-pause.png"));
  await tapObject(page, "Main/Pause/Screen/Panel/ResumeButton");
  await page.waitFor(`!JSON.parse(UTF8ToString(ccall('lw_drive', 'number', ['string'], ['{"cmd":"find","path":"Main/Pause/Screen"}']))).active`,
                     5000, "the pause screen to close");

  await signal(page, "PlayerLoopController.onInputSequenceStart", 90000);
  await waitActive(page, "VerdantVale/Canvas/Screens/ItemChoice");
  await sleep(1500);
  await page.screenshot(path.join(shots, "web-item-choice.png"));
  const tiles = await drive(page, {cmd: "children", path: "VerdantVale/Canvas/Screens/ItemChoice/Tiles"});
  assert.ok(tiles.ok && tiles.children.length > 0, JSON.stringify(tiles));
  await tapObject(page, `VerdantVale/Canvas/Screens/ItemChoice/Tiles/${tiles.children[0]}`);
  await sleep(500);
  await tapObject(page, "VerdantVale/Canvas/Screens/ItemChoice/DoneButton");
  // The item choice closes and the building offer comes next: the choice went through.
  await waitActive(page, "VerdantVale/Canvas/Screens/BuildOffer");
  assert.equal((await drive(page, {cmd: "find", path: "VerdantVale/Canvas/Screens/ItemChoice"})).active, false);
  await sleep(800);
  await page.screenshot(path.join(shots, "web-build-offer.png"));
  assert.ok((await drive(page, {cmd: "state"})).loopCount >= 1);

  // A building card, then a finger on one of the map slots that light up for it: the building stands
  // there, the input sequence ends and the hero walks on.
  const mapTiles = "VerdantVale/Map/Tiles";
  const before = (await drive(page, {cmd: "children", path: "VerdantVale/Buildings"})).children.length;
  await drive(page, {cmd: "signals"});
  await tapObject(page, "VerdantVale/Canvas/Screens/BuildOffer/Cards/Card0");
  let lit;
  for (const until = Date.now() + 10000; !(lit = (await drive(page, {cmd: "find", path: mapTiles})).openSlots);) {
    assert.ok(Date.now() < until, "no map slot lit up for the chosen building");
    await sleep(100);
  }
  await sleep(500);
  await page.screenshot(path.join(shots, "web-build-slots.png"));
  const [sx, sy] = lit[0];
  await page.tap(sx / ratio, sy / ratio);
  await signal(page, "PlayerLoopController.onInputSequenceEnd", 10000);
  assert.equal((await drive(page, {cmd: "find", path: mapTiles})).openSlots, undefined, "slots still lit after placing");
  assert.ok((await drive(page, {cmd: "children", path: "VerdantVale/Buildings"})).children.length > before,
            "no building after the tap on a slot");
  await signal(page, "PlayerLoopController.onNewTile", 20000);
  assert.equal((await drive(page, {cmd: "state"})).levelState, 1, "the level goes on");
  await page.screenshot(path.join(shots, "web-built.png"));

  // The play is in the save; the store holds what the game wrote.
  const saved = JSON.parse((await drive(page, {cmd: "save"})).json);
  const plays = saved.Game.TimesPlayed.Value;
  assert.ok(plays >= 1);
  await page.waitFor(`(() => { const s = JSON.parse(localStorage.getItem("loopwarden.store") || "{}");
      return s.entries && s.entries.Data && JSON.parse(s.entries.Data.s).Game.TimesPlayed.Value >= ${plays}; })()`,
                     10000, "the save in localStorage");
  await page.reload();
  await started(page);
  const stored = await drive(page, {cmd: "store", key: "Data"});
  assert.ok(stored.value, "no save after the reload");
  assert.ok(JSON.parse(stored.value).Game.TimesPlayed.Value >= plays, "the reload lost a play");
});

test("the desktop window shows the same layout at the same moments", {skip: !fs.existsSync(native) && "no native build"}, async () => {
  // The same save and seed under the desktop driver in a window, screenshots at the same moments.
  const commands = [
    {cmd: "until", signal: "GameC.onMenuLoad", max_frames: 300}, {cmd: "seconds", s: 1.2},
    {cmd: "screenshot", file: path.join(shots, "native-menu.png")},
    {cmd: "tap", path: playButton}, {cmd: "until", signal: "GameC.onLevelLoad", max_frames: 300},
    {cmd: "seconds", s: 1}, {cmd: "tap", path: "VerdantVale/Canvas/TouchArea"},
    {cmd: "until", signal: "PlayerLoopController.onInputSequenceStart", max_frames: 60 * 90},
    {cmd: "seconds", s: 1.5}, {cmd: "screenshot", file: path.join(shots, "native-item-choice.png")},
    {cmd: "quit"}];
  const dir = fs.mkdtempSync(path.join(shots, "native-"));
  fs.writeFileSync(path.join(dir, "start.save"), starterSave);
  const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1080x1920x24", native, "--drive", "--window", "--seed", "1",
                                     "--save", path.join(dir, "start.save"), "--data-dir", dir],
                        {input: commands.map((c) => JSON.stringify(c)).join("\n") + "\n", timeout: 120000});
  fs.rmSync(dir, {recursive: true, force: true});
  const answers = run.stdout.toString().trim().split("\n").map((l) => JSON.parse(l));
  assert.ok(answers.every((a) => a.ok), run.stdout.toString() + run.stderr.toString());

  const page = await freshPage();
  await page.goto(origin + "/manifest.webmanifest");
  for (const moment of ["menu", "item-choice"]) {
    const web = fs.readFileSync(path.join(shots, `web-${moment}.png`)).toString("base64");
    const desk = fs.readFileSync(path.join(shots, `native-${moment}.png`)).toString("base64");
    // Both pictures at 27 x 48, one cell per 40 x 40 device pixels of the phone: layout, not raster.
    const diff = await page.evaluate(`(async () => {
      const load = (b) => new Promise((ok, no) => { const i = new Image(); i.onload = () => ok(i); i.onerror = no; i.src = "data:image/png;base64," + b; });
      const cells = (img) => { const c = document.createElement("canvas"); c.width = 27; c.height = 48;
        const g = c.getContext("2d"); g.imageSmoothingQuality = "high"; g.drawImage(img, 0, 0, 27, 48);
        return g.getImageData(0, 0, 27, 48).data; };
      const a = cells(await load("${web}")), b = cells(await load("${desk}"));
      let sum = 0, off = 0;
      for (let i = 0; i < a.length; i += 4) {
        const d = (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2])) / 3;
        sum += d; if (d > 40) ++off;
      }
      return {mean: sum / (a.length / 4), off: off / (a.length / 4)};
    })()`);
    figures[`${moment}: mean cell difference web vs desktop (0-255)`] = +diff.mean.toFixed(2);
    figures[`${moment}: cells that differ by more than 40`] = +diff.off.toFixed(4);
    assert.ok(diff.mean < 12 && diff.off < 0.05, `${moment} differs from the desktop window: ${JSON.stringify(diff)}`);
  }
});

test("bad cases: a lost context comes back, a full or blocked store and no WebGL 2 are said plainly", async () => {
  // The graphics context taken away and given back: a message meanwhile, frames again after.
  const page = await freshPage();
  await storeSave(page, starterSave);
  await page.goto(origin + "/?seed=1");
  await started(page);
  await page.evaluate(`window.lwLose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context"); window.lwLose.loseContext(); true`);
  await page.waitFor(`getComputedStyle(document.getElementById("message")).display === "block"`, 5000, "the lost-context message");
  const before = (await stats(page)).frames;
  await page.evaluate("window.lwLose.restoreContext(); true");
  await page.waitFor(`getComputedStyle(document.getElementById("message")).display === "none"`, 5000, "the message to go");
  await page.waitFor(`JSON.parse(UTF8ToString(_lw_page_stats())).frames > ${before + 10}`, 5000, "frames after the restore");
  assert.ok((await stats(page)).drawCalls > 0);

  // A full quota: the write is refused, the page says so, the stored save stays whole.
  const kept = await page.evaluate(`localStorage.getItem("loopwarden.store")`);
  await page.evaluate(`window.lwSet = Storage.prototype.setItem; Storage.prototype.setItem = function () {
      throw new DOMException("the quota is full", "QuotaExceededError"); }; true`);
  await waitActive(page, playButton);
  await sleep(1200);
  await drive(page, {cmd: "signals"});
  await tapObject(page, playButton);
  await signal(page, "GameC.onLevelLoad", 10000);
  await sleep(1000);
  await tapObject(page, "VerdantVale/Canvas/TouchArea");  // a level's start is saved
  await page.waitFor(`getComputedStyle(document.getElementById("storage")).display === "block"`, 10000, "the storage banner");
  assert.match(await page.evaluate(`document.getElementById("storage").textContent`), /full/);
  assert.equal(await page.evaluate(`localStorage.getItem("loopwarden.store")`), kept);
  await page.evaluate(`Storage.prototype.setItem = window.lwSet; true`);

  // Storage blocked (private browsing): the game plays and says its progress will not stay.
  const blocked = await freshPage();
  await blocked.send("Page.addScriptToEvaluateOnNewDocument", {source: `Object.defineProperty(window, "localStorage",
      {get() { throw new DOMException("storage is blocked", "SecurityError"); }});`});
  await blocked.goto(origin + "/?seed=1");
  await started(blocked);
  assert.equal((await stats(blocked)).storeKeeps, false);
  assert.match(await blocked.evaluate(`document.getElementById("storage").textContent`), /does not let the page store/);

  // No WebGL 2: a message, never a black canvas.
  const old = await freshPage();
  await old.send("Page.addScriptToEvaluateOnNewDocument", {source: `const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === "webgl2" ? null : get.call(this, kind, ...rest); };`});
  await old.goto(origin + "/");
  await old.waitFor(`getComputedStyle(document.getElementById("message")).display === "block"`, 10000, "the no-WebGL message");
  assert.match(await old.evaluate(`document.querySelector("#message h1").textContent`), /cannot show Loopwarden/);
});

test("the services answer through the page's fetch, and a dead address is no answer", async () => {
  // The flags service on the page's own origin (a file the server serves), the probe on the page itself.
  const flags = path.join(site, "test-flags.json");
  fs.writeFileSync(flags, JSON.stringify({values: {placement_type_ftue_value: 2}, fetched_at: "2026-12-26T00:00:00Z"}));
  try {
    const page = await freshPage();
    await page.goto(`${origin}/?seed=1&probe-url=${origin}/manifest.webmanifest&flags-url=${origin}/test-flags.json`);
    await started(page);
    const until = Date.now() + 20000;
    while (!page.console.some((l) => /Remote data loaded and ready/.test(l))) {
      assert.ok(Date.now() < until, "the flags never arrived:\n" + page.console.join("\n"));
      await sleep(100);
    }
    assert.ok(page.console.some((l) => /Fetch completed successfully/.test(l)));
  } finally {
    fs.rmSync(flags, {force: true});
  }
  // The probe answers but nothing listens on port 9: the flags fetch fails at once, and the game plays
  // with its defaults.
  for (const page of open) await page.close();
  open = [];
  const dead = await freshPage();
  await dead.goto(`${origin}/?seed=1&probe-url=${origin}/manifest.webmanifest&flags-url=http://127.0.0.1:9/flags`);
  await started(dead);
  // The game goes on past the flags to its first level.
  await dead.waitFor(`JSON.parse(UTF8ToString(ccall('lw_drive', 'number', ['string'], ['{"cmd":"state"}']))).scenes.length > 1`,
                     20000, "a level after the failed flags");
  const deadline = Date.now() + 20000;
  while (!dead.console.some((l) => /Fetch encountered an error/.test(l))) {
    assert.ok(Date.now() < deadline, "the dead flags address was not reported:\n" + dead.console.join("\n"));
    await sleep(100);
  }
  assert.ok(!dead.console.some((l) => /Remote data loaded and ready/.test(l)));
});

test("once loaded, the game starts without a network", async () => {
  const page = await freshPage();
  await page.goto(origin + "/?seed=1");
  await started(page);
  await page.waitFor("navigator.serviceWorker.controller !== null || (navigator.serviceWorker.ready.then(() => true), false)", 2000).catch(() => {});
  await page.waitFor("navigator.serviceWorker && navigator.serviceWorker.ready.then(() => true)", 15000, "the service worker");
  await page.send("Network.emulateNetworkConditions", {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page.reload();
  await started(page);
  const state = await drive(page, {cmd: "state"});
  assert.ok(state.ok && state.scenes.includes("Main"));
  await page.send("Network.emulateNetworkConditions", {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
});
