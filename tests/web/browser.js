// A small DevTools-protocol client for the browser tests: starts Debian's
// chromium headless (WebGL through SwiftShader) with a fresh profile, serves
// the web build with tools/web-serve.py and drives one page.
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

function fail(message) {
  const e = new Error(message);
  e.oneLine = true;
  throw e;
}

function onPath(names) {
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const n of names) {
      const p = path.join(dir, n);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) {}
    }
  }
  return null;
}

// Resolves with the first line of a child's output that matches.
function firstLine(stream, re, what, ms) {
  return new Promise((resolve, reject) => {
    let buf = "", last = "";
    const timer = setTimeout(() => reject(new Error(what + " did not start within " + ms / 1000 + " s" + (last ? ": " + last : ""))), ms);
    stream.on("data", (d) => {
      buf += d.toString();
      let i;
      while ((i = buf.indexOf("\n")) >= 0) {
        const line = buf.slice(0, i).trim();
        buf = buf.slice(i + 1);
        if (line) last = line;
        const m = line.match(re);
        if (m) {
          clearTimeout(timer);
          resolve(m);
        }
      }
    });
    stream.on("end", () => {
      clearTimeout(timer);
      reject(new Error(what + " stopped" + (last ? ": " + last : "")));
    });
  });
}

class Page {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.console = [];
    ws.on("message", (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id && this.waiting.has(msg.id)) {
        const { resolve, reject, method } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) reject(new Error(method + ": " + msg.error.message));
        else resolve(msg.result);
      } else if (msg.method) {
        if (msg.method === "Runtime.consoleAPICalled")
          this.console.push(msg.params.args.map((a) => a.value).join(" "));
        for (const l of this.listeners.slice()) l(msg);
      }
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }
  waitEvent(method, ms = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("no " + method + " within " + ms / 1000 + " s")), ms);
      const l = (msg) => {
        if (msg.method !== method) return;
        clearTimeout(timer);
        this.listeners.splice(this.listeners.indexOf(l), 1);
        resolve(msg.params);
      };
      this.listeners.push(l);
    });
  }
  // The value of a page expression (promises awaited).
  async eval(expression, userGesture = false) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true, userGesture });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error("in the page: " + (d.exception && d.exception.description ? d.exception.description : d.text));
    }
    return r.result.value;
  }
  async waitFor(expression, ms = 60000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await this.eval(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error("waited " + ms / 1000 + " s for " + what);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async goto(url) {
    const loaded = this.waitEvent("Page.loadEventFired");
    await this.send("Page.navigate", { url });
    await loaded;
  }
  async reload() {
    const loaded = this.waitEvent("Page.loadEventFired");
    await this.send("Page.reload", { ignoreCache: true });
    await loaded;
  }
  // Opens the page in test mode and waits until the game runs.
  async openGame(base, query = "") {
    await this.goto(base + "?test" + (query ? "&" + query : ""));
    await this.waitFor("window.Module && Module.laotieMarks && Module.laotieMarks.started !== undefined", 60000,
                       "the game to start");
  }
  // One script command, answered as headless answers (lines without the newline).
  async exec(line) {
    // A tap command stands for a player's touch: popups it opens are allowed.
    const out = await this.eval("Module.laotie.exec(" + JSON.stringify(line) + ")", true);
    return out.split("\n").filter((l, i, a) => i < a.length - 1 || l !== "");
  }
}

// The browser, the server and one page; close() ends them all.
async function open(site) {
  if (!fs.existsSync(path.join(site, "index.html")))
    fail("no web build in " + site + " (./test and ./play --web build it)");
  const exe = onPath(["chromium", "chromium-browser"]);
  if (!exe) fail("chromium is not on PATH (tools/deps.sh installs Debian's chromium)");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "laotie-chromium-"));
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--no-default-browser-check", "--disable-default-apps", "--mute-audio",
    "--user-data-dir=" + profile, "--remote-debugging-port=0", "--window-size=480,800",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  args.push("about:blank");
  const children = [];
  process.on("exit", () => {
    for (const c of children) {
      try { process.kill(-c.pid, "SIGKILL"); } catch (e) {}
    }
  });
  // Each child leads its own process group: chromium's helpers end with it.
  const cleanup = async () => {
    await Promise.all(children.map((c) => new Promise((resolve) => {
      if (c.exitCode !== null || c.signalCode !== null) return resolve();
      c.on("exit", resolve);
      try { process.kill(-c.pid, "SIGKILL"); } catch (e) { resolve(); }
    })));
    for (let i = 0; i < 20; ++i) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        return;
      } catch (e) {
        await new Promise((r) => setTimeout(r, 100));  // a helper still writing its last file
      }
    }
  };
  try {
    const server = spawn("/usr/bin/python3", [path.join(__dirname, "../../tools/web-serve.py"), site, "0"],
                         { stdio: ["ignore", "pipe", "pipe"], detached: true });
    children.push(server);
    const [, url] = await firstLine(server.stdout, /^(http:\/\/\S+)$/, "the web server", 15000);
    const browser = spawn(exe, args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
    children.push(browser);
    let wsUrl;
    try {
      [, wsUrl] = await firstLine(browser.stderr, /DevTools listening on (ws:\/\/\S+)/, "chromium", 30000);
    } catch (e) {
      fail("chromium cannot start: " + e.message);
    }
    browser.stderr.resume();
    const port = new URL(wsUrl).port;
    const targets = await (await fetch("http://127.0.0.1:" + port + "/json/list")).json();
    const target = targets.find((t) => t.type === "page");
    if (!target) fail("chromium has no page to drive");
    const ws = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false, maxPayload: 1 << 30 });
    await new Promise((resolve, reject) => { ws.on("open", resolve); ws.on("error", reject); });
    const page = new Page(ws);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    return {
      url, page, port,
      closeTarget: (id) => fetch("http://127.0.0.1:" + port + "/json/close/" + id).then((r) => r.text()),
      close: async () => {
        try { ws.close(); } catch (e) {}
        await cleanup();
      },
    };
  } catch (e) {
    await cleanup();
    throw e;
  }
}

module.exports = { open, fail, onPath };
