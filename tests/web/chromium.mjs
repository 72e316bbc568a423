// Headless Chromium for the page's tests, driven over the DevTools protocol on a pipe (fd 3 and 4), so
// nothing but Node and Debian's chromium is needed. Chromium is found on PATH or in LW_CHROMIUM.
import {spawn, execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export function findChromium() {
  if (process.env.LW_CHROMIUM) return process.env.LW_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

export class Browser {
  static async launch() {
    const executable = findChromium();
    if (!executable) throw new Error("no chromium on PATH (Debian package chromium) and no LW_CHROMIUM");
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lw-chromium-"));
    const args = ["--headless=new", "--remote-debugging-pipe", "--disable-gpu-sandbox", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
                  "--disable-features=Translate,MediaRouter", `--user-data-dir=${profile}`, "about:blank"];
    // Chromium will not start as root with its sandbox; a user's run keeps the sandbox.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    const child = spawn(executable, args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    const browser = new Browser(child, profile);
    child.stderr.on("data", (d) => { browser.log += d.toString(); });
    await browser.send("Target.setDiscoverTargets", {discover: true});
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.log = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    child.stdio[4].on("data", (chunk) => this.receive(chunk));
    child.on("exit", () => {
      for (const {reject} of this.pending.values()) reject(new Error("chromium ended:\n" + this.log.slice(-2000)));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffer += chunk.toString();
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const {resolve, reject} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of this.listeners) l(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // A new tab as a phone: `width` x `height` CSS pixels at `ratio`, touch events, a mobile viewport.
  async newPage({width = 360, height = 640, ratio = 3} = {}) {
    const {targetId} = await this.send("Target.createTarget", {url: "about:blank"});
    const {sessionId} = await this.send("Target.attachToTarget", {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Network.enable");
    await page.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: ratio, mobile: true});
    await page.send("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5});
    page.console = [];
    this.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled") page.console.push(m.params.args.map((a) => a.value).join(" "));
      if (m.method === "Runtime.exceptionThrown") page.console.push("exception: " + JSON.stringify(m.params.exceptionDetails));
    });
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } catch {}
    const exited = new Promise((r) => this.child.once("exit", r));
    this.child.kill("SIGKILL");
    await Promise.race([exited, new Promise((r) => setTimeout(r, 3000))]);
    try {
      fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 3});
    } catch {}
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
  }
  async close() {
    await this.browser.send("Target.closeTarget", {targetId: this.targetId}).catch(() => {});
  }
  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error("page: " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  async goto(url) {
    await this.send("Page.navigate", {url});
  }
  async reload() {
    await this.send("Page.reload", {ignoreCache: false});
  }
  // Waits until `expression` is truthy in the page; its value, or an error after `ms`.
  async waitFor(expression, ms = 20000, what = expression) {
    const until = Date.now() + ms;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(expression);
      } catch {}
      if (value) return value;
      if (Date.now() > until) throw new Error(`waited ${ms} ms for ${what}; page said:\n${this.console.slice(-20).join("\n")}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  // A tap with a finger at CSS pixel x, y: touchstart, then touchend a moment later.
  async tap(x, y) {
    const point = [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await this.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await new Promise((r) => setTimeout(r, 60));
    await this.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }
  async screenshot(file) {
    const {data} = await this.send("Page.captureScreenshot", {format: "png", captureBeyondViewport: false});
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
}
