// The web version in headless chromium, next to the headless program.
// Usage: node web-tests.js CASE SITE_DIR LAOTIE RES_DIR
//   startup   logo -> loading -> title: the same answers as headless, frame by
//             frame, and a canvas that shows the title
//   firstcity a new player's first city answered right; the record in
//             IndexedDB after a reload is the one headless writes
//   input     a tap made of touch events, the back key (Escape and the
//             browser's back), a hidden tab pausing the game
//   play      the page as a player opens it: a sharp letterboxed canvas, the
//             mouse as a finger, music decoded and started by the first touch,
//             the screen drawn again after a lost WebGL context
//   host      the pause menu's web page button opens its address in a new tab
//   damaged   a damaged record in IndexedDB still reaches the title
// Fails with one line when chromium cannot run; never skips.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { open } = require("./browser.js");
const { HeadlessSession, Player, loadBank, visiblePicture } = require("./driver.js");

const [, , which, site, laotie, resDir] = process.argv;
const kClock = 1700000000;  // both runs shuffle from the same wall clock

function check(cond, message) {
  if (!cond) throw new Error(message);
}

function tmpDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), "laotie-web-" + name + "-"));
}

// Answers compare without the data folder's name, which differs by host.
function normalize(lines, dataDir) {
  return lines.map((l) => l.split(dataDir).join("/data"));
}

// The first answer that differs, or null.
function firstDifference(commands, headless, web) {
  for (let i = 0; i < commands.length; ++i) {
    const a = headless[i].join("\n"), b = web[i].join("\n");
    if (a !== b) {
      let k = 0;
      while (k < a.length && a[k] === b[k]) ++k;
      const from = Math.max(0, k - 80);
      return "command " + (i + 1) + " `" + commands[i] + "`: headless answers ..." + a.slice(from, k + 120) +
             "... the page answers ..." + b.slice(from, k + 120) + "...";
    }
  }
  return null;
}

async function runHeadless(commands, dataDir, extraArgs = []) {
  const s = new HeadlessSession(laotie, ["--data-dir", dataDir, "--clock", String(kClock), ...extraArgs]);
  const out = [];
  for (const c of commands) out.push(normalize(await s.send(c), dataDir));
  await s.finish();
  return out;
}

async function runPage(page, commands) {
  const out = [];
  for (const c of commands) out.push(await page.exec(c));
  return out;
}

// The bytes IDBFS keeps for a file of the data folder, as base64 (null: none).
function storedFile(page, name) {
  return page.eval(`new Promise((resolve, reject) => {
    const req = indexedDB.open("/data");
    req.onerror = () => reject(new Error("cannot open IndexedDB /data"));
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
      const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get("/data/${name}");
      get.onsuccess = () => {
        const v = get.result;
        if (!v || !v.contents) return resolve(null);
        let s = "";
        const bytes = new Uint8Array(v.contents);
        for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
        db.close();
        resolve(btoa(s));
      };
      get.onerror = () => reject(new Error("cannot read /data/${name}"));
    };
  })`);
}

function storeFile(page, name, base64) {
  return page.eval(`new Promise((resolve, reject) => {
    const req = indexedDB.open("/data");
    req.onerror = () => reject(new Error("cannot open IndexedDB /data"));
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction(["FILE_DATA"], "readwrite");
      const bytes = Uint8Array.from(atob("${base64}"), (c) => c.charCodeAt(0));
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33188, contents: bytes }, "/data/${name}");
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onerror = () => reject(new Error("cannot write /data/${name}"));
    };
  })`);
}

async function sceneOf(page) {
  const d = await page.exec("dump");
  return JSON.parse(d.find((l) => l.startsWith("{")));
}

const cases = {
  async startup(page, url) {
    const commands = [];
    for (let i = 0; i <= 18; ++i) commands.push("log", "dump", "wait 0.5");
    commands.push("dump");
    const dir = tmpDir("startup");
    const headless = await runHeadless([...commands, "shot " + dir + "/title.png"], dir);
    const shot = fs.readFileSync(dir + "/title.png").toString("base64");
    fs.rmSync(dir, { recursive: true, force: true });
    const scenes = headless.map((a) => a.filter((l) => l.startsWith("scene ")).join(",")).filter(Boolean).join(",");
    check(scenes === "scene CIndexLogo,scene CLoading,scene CIndex", "headless itself went " + scenes);

    await page.openGame(url, "clock=" + kClock);
    const web = await runPage(page, commands);
    const diff = firstDifference(commands, headless, web);
    check(!diff, "the page and headless differ at " + diff);

    // What the canvas shows, next to headless's picture of the same frame.
    const seen = await page.eval(`(async () => {
      const img = new Image();
      img.src = "data:image/png;base64,${shot}";
      await img.decode();
      const c = document.createElement("canvas");
      c.width = 480; c.height = 800;
      const g = c.getContext("2d");
      g.drawImage(document.getElementById("canvas"), 0, 0, 480, 800);
      const a = g.getImageData(0, 0, 480, 800).data;
      g.clearRect(0, 0, 480, 800);
      g.drawImage(img, 0, 0);
      const b = g.getImageData(0, 0, 480, 800).data;
      const colours = new Set();
      let off = 0;
      for (let i = 0; i < a.length; i += 4) {
        colours.add((a[i] << 16) | (a[i + 1] << 8) | a[i + 2]);
        const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (d > 64) ++off;
      }
      return { colours: colours.size, off: off / (a.length / 4) };
    })()`);
    check(seen.colours > 200, "the canvas is blank (" + seen.colours + " colours)");
    check(seen.off < 0.03, "the canvas does not show the title: " + (seen.off * 100).toFixed(1) +
          "% of its pixels differ from headless's picture");
  },

  async firstcity(page, url) {
    const bank = loadBank(path.join(resDir, "database.db"));
    const dir = tmpDir("firstcity");
    const session = new HeadlessSession(laotie, ["--data-dir", dir, "--clock", String(kClock)]);
    const player = new Player(session);
    await player.firstCity(bank);
    await session.finish();
    const record = fs.readFileSync(path.join(dir, "wvk.cxs"));
    const commands = player.transcript.map(([c]) => c);
    const headless = player.transcript.map(([, a]) => normalize(a, dir));
    fs.rmSync(dir, { recursive: true, force: true });

    await page.openGame(url, "clock=" + kClock);
    const web = await runPage(page, commands);
    const diff = firstDifference(commands, headless, web);
    check(!diff, "the page and headless differ at " + diff);
    check((await sceneOf(page)).scene === "CResultOfCity", "the page did not reach the city result");
    await page.eval("Module.laotie.flushed()");

    await page.reload();
    const stored = await storedFile(page, "wvk.cxs");
    check(stored, "no saved record in IndexedDB after the reload");
    const bytes = Buffer.from(stored, "base64");
    check(bytes.equals(record), "the record in IndexedDB (" + bytes.length + " bytes) is not the one headless wrote (" +
          record.length + " bytes)");
    // And the game reads it back in: the page's data folder has the same bytes.
    await page.waitFor("Module.laotieMarks && Module.laotieMarks.started !== undefined", 60000, "the game to start again");
    const inGame = Buffer.from(await page.eval("btoa(String.fromCharCode.apply(null, Module.laotie.readFile('/data/wvk.cxs')))"), "base64");
    check(inGame.equals(record), "the reloaded game's data folder has another record");
  },

  async input(page, url, session) {
    // Headless's reference: the same moves as script commands.
    const dir = tmpDir("input");
    const ref = await runHeadless(["wait 7", "tapframe btnStart.png", "wait 1", "dump", "back", "wait 1", "dump"], dir);
    fs.rmSync(dir, { recursive: true, force: true });
    const afterTap = JSON.parse(ref[3].find((l) => l.startsWith("{"))).scene;
    const afterBack = JSON.parse(ref[6].find((l) => l.startsWith("{"))).scene;
    check(afterTap !== "CIndex" && afterBack === "CIndex", "headless went " + afterTap + ", " + afterBack);

    await page.openGame(url, "clock=" + kClock);
    await page.exec("wait 7");
    const rect = await page.eval("(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()");
    const tapStart = async () => {
      const d = await sceneOf(page);
      const b = visiblePicture(d.root, "btnStart.png");
      check(b, "no start button on " + d.scene);
      // Window pixels (origin bottom-left) to the page's.
      const x = rect[0] + b.world[0] * rect[2] / d.window[0];
      const y = rect[1] + (d.window[1] - b.world[1]) * rect[3] / d.window[1];
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 7 }] });
      await page.exec("wait 0.1");
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await page.exec("wait 1");
    };
    await page.eval("window.laotieMice = 0; document.addEventListener('mousedown', () => ++laotieMice, true); 1");
    await tapStart();
    let d = await sceneOf(page);
    check(d.scene === afterTap, "a touch tap on start led to " + d.scene + ", headless's tap to " + afterTap);
    check((await page.eval("laotieMice")) === 0, "the touch also came as a mouse press");

    await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await page.exec("wait 1");
    d = await sceneOf(page);
    check(d.scene === afterBack, "Escape led to " + d.scene + ", headless's back to " + afterBack);

    // The phone's back gesture reaches the page as history navigation.
    await tapStart();
    check((await sceneOf(page)).scene === afterTap, "the second tap on start did not work");
    await page.eval("history.back(); new Promise((r) => window.addEventListener('popstate', () => setTimeout(r, 0), { once: true }))");
    await page.exec("wait 1");
    d = await sceneOf(page);
    check(d.scene === afterBack, "the browser's back led to " + d.scene + ", headless's back to " + afterBack);

    // Another tab in front: the game goes to the background and stands still.
    check(!d.paused && d.music.playing, "the title is paused or silent before the tab is hidden");
    const other = await page.send("Target.createTarget", { url: "about:blank" });
    await page.waitFor("document.hidden", 10000, "the tab to be hidden");
    d = await sceneOf(page);
    check(d.paused && d.music.paused, "a hidden tab left the game running (paused " + d.paused + ", music paused " + d.music.paused + ")");
    const before = JSON.stringify(d.root);
    await page.exec("wait 2");
    d = await sceneOf(page);
    check(JSON.stringify(d.root) === before, "the title moved on while the tab was hidden");
    await page.send("Page.bringToFront");
    await page.waitFor("!document.hidden", 10000, "the tab to be shown again");
    await session.closeTarget(other.targetId);
    d = await sceneOf(page);
    check(!d.paused && !d.music.paused && d.music.playing, "the game did not come back with the tab");
  },

  async play(page, url) {
    // Where the start button is, as a fraction of the window (from headless).
    const dir = tmpDir("play");
    const ref = await runHeadless(["wait 9", "dump"], dir);
    fs.rmSync(dir, { recursive: true, force: true });
    const title = JSON.parse(ref[1].find((l) => l.startsWith("{")));
    const start = visiblePicture(title.root, "btnStart.png");
    check(start, "headless shows no start button");
    const fx = start.world[0] / title.window[0], fy = start.world[1] / title.window[1];

    // A phone-sized window with two device pixels to the CSS pixel.
    await page.send("Emulation.setDeviceMetricsOverride", { width: 400, height: 760, deviceScaleFactor: 2, mobile: true });
    await page.goto(url);
    await page.waitFor("Module.laotieMarks && Module.laotieMarks.title", 60000, "the title");
    const size = await page.eval("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect(); return [c.width, c.height, r.left, r.top, r.width, r.height]; })()");
    check(Math.abs(size[0] - 2 * size[4]) < 3 && size[1] * 3 === size[0] * 5,
          "the canvas draws " + size[0] + "x" + size[1] + " for " + size[4] + " CSS pixels at 2 device pixels each, 3:5");
    check(Math.abs(size[4] * 5 / 3 - size[5]) < 1 && size[3] >= 0 && size[2] === 0, "the canvas is not letterboxed at 3:5: " + size.slice(2));
    let sound = await page.eval("Module.laotieAudio.state()");
    check(sound.context === "suspended", "sound started before a touch: " + JSON.stringify(sound));
    check(/Sound\/1\.ogg$/.test(sound.music) && sound.decoded >= 1, "the title's music was not decoded: " + JSON.stringify(sound));

    // The mouse is a finger: a click on start leaves the title; and sound starts.
    await page.waitFor("new Promise((r) => setTimeout(() => r(true), 1500))", 5000);
    const x = size[2] + fx * size[4], y = size[3] + (1 - fy) * size[5];
    for (const type of ["mousePressed", "mouseReleased"])
      await page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
    await page.waitFor("Module.laotieScene() === 'CSelSex'", 10000, "a click on start to open the character choice");
    await page.waitFor("Module.laotieAudio.state().context === 'running'", 10000, "sound to start after the click");
    sound = await page.eval("Module.laotieAudio.state()");
    check(sound.playing, "no music after the click: " + JSON.stringify(sound));

    // A lost WebGL context (a phone reclaiming the GPU): once it is back the
    // screen is drawn again, its pictures uploaded anew.
    const colours = async () => {
      const shot = await page.send("Page.captureScreenshot", { format: "png" });
      return page.eval(`(async () => {
        const img = new Image();
        img.src = "data:image/png;base64,${shot.data}";
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width; c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const a = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
        for (let i = 0; i < a.length; i += 16) seen.add((a[i] << 16) | (a[i + 1] << 8) | a[i + 2]);
        return seen.size;
      })()`);
    };
    const drawn = await colours();
    check(drawn > 200, "the character choice is not drawn (" + drawn + " colours)");
    await page.eval("window.laotieLose = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context'); laotieLose.loseContext(); 1");
    await page.waitFor("document.getElementById('canvas').getContext('webgl').isContextLost()", 5000, "the context to be lost");
    await page.eval("laotieLose.restoreContext(); 1");
    await page.waitFor("!document.getElementById('canvas').getContext('webgl').isContextLost()", 5000, "the context to come back");
    await page.waitFor("new Promise((r) => setTimeout(() => r(true), 1000))", 5000);
    const again = await colours();
    check(again > drawn / 2, "after the context came back the screen shows " + again + " colours, before " + drawn);
    check((await page.eval("Module.laotieScene()")) === "CSelSex", "a lost context changed the screen");
  },

  async host(page, url, session) {
    // The pause menu's web page button, in headless and in the page.
    const press = async (send) => {
      const player = new Player({ send });
      await player.firstCityToRound();
      await player.waitQuestion();
      await player.must("wait 0.5");  // the answers have eased in
      await player.must("log");
      await player.tapPicture("PlayGameStopGame.png");
      await player.must("wait 0.5");
      await player.tapPicture("PlayGame_GuangGao.png");
      return (await send("log")).filter((l) => l.startsWith("host "));
    };
    const dir = tmpDir("host");
    const s = new HeadlessSession(laotie, ["--data-dir", dir, "--clock", String(kClock)]);
    const headless = await press((l) => s.send(l));
    await s.finish();
    fs.rmSync(dir, { recursive: true, force: true });
    check(headless.length === 1 && /^host OpenWebUrl\(http:\/\/.*\) -> 1$/.test(headless[0]), "headless logged " + headless);
    const address = headless[0].slice("host OpenWebUrl(".length, headless[0].lastIndexOf(")"));

    await page.openGame(url, "clock=" + kClock);
    const web = await press((l) => page.exec(l));
    check(web.join("\n") === headless.join("\n"), "the page logged " + web + ", headless " + headless);
    const tabs = async () => (await (await fetch("http://127.0.0.1:" + session.port + "/json/list")).json())
      .filter((t) => t.type === "page" && t.url.startsWith(address));
    const end = Date.now() + 10000;
    while (!(await tabs()).length && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    check((await tabs()).length === 1, "no new tab shows " + address);
  },

  async damaged(page, url) {
    const junk = Buffer.alloc(97, 0x5a);
    junk.write("not a record", 0);
    const dir = tmpDir("damaged");
    fs.writeFileSync(path.join(dir, "wvk.cxs"), junk);
    const commands = ["wait 8", "log", "dump"];
    const headless = await runHeadless(commands, dir);
    fs.rmSync(dir, { recursive: true, force: true });
    check(JSON.parse(headless[2].find((l) => l.startsWith("{"))).scene === "CIndex", "headless did not reach the title");

    // A first start makes the store; then the record in it is damaged.
    await page.openGame(url, "clock=" + kClock);
    await page.eval("Module.laotie.flushed()");
    await storeFile(page, "wvk.cxs", junk.toString("base64"));
    await page.reload();
    await page.waitFor("Module.laotieMarks && Module.laotieMarks.started !== undefined", 60000, "the game to start");
    const web = await runPage(page, commands);
    const diff = firstDifference(commands, headless, web);
    check(!diff, "the page and headless differ at " + diff);
  },
};

(async () => {
  const run = cases[which];
  if (!run) {
    console.log("usage: node web-tests.js " + Object.keys(cases).join("|") + " SITE LAOTIE RES_DIR");
    process.exit(2);
  }
  let session;
  let status = 0;
  try {
    session = await open(site);
    await run(session.page, session.url, session);
    console.log("web " + which + ": passed");
  } catch (e) {
    console.log("web " + which + ": " + (e.oneLine ? e.message : e.stack || e.message));
    if (session && !e.oneLine) {
      const tail = session.page.console.slice(-10);
      if (tail.length) console.log("page console:\n  " + tail.join("\n  "));
    }
    status = 1;
  }
  if (session) await session.close();
  process.exit(status);
})();
