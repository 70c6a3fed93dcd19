// Figures of the web version next to the native headless program (a
// measurement, not a test): what the page downloads before the title,
// gzip-compressed as tools/web-serve.py sends it; the time from opening the
// page to its first drawn frame and to the title; the cost of a frame on the
// title and in a round (update through the script runner's `wait`, drawing
// through the page's own loop).
// Usage: NODE_PATH=/usr/share/nodejs node tools/web-measure.js [SITE] [LAOTIE] [RES]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { open } = require("../tests/web/browser.js");
const { HeadlessSession, Player } = require("../tests/web/driver.js");

const root = path.join(__dirname, "..");
const site = process.argv[2] || path.join(root, "build-web/site");
const laotie = process.argv[3] || path.join(root, "build/laotie");
const res = process.argv[4] || path.join(root, "build/res");
const fonts = path.join(site, "../fonts");
const kClock = 1700000000;
const runs = 3;

const mb = (n) => (n / 1048576).toFixed(2) + " MB";
const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length;
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function pageTimes() {
  const first = [], title = [], bytes = [];
  for (let i = 0; i < runs; ++i) {
    const s = await open(site);
    try {
      let encoded = 0;
      await s.page.send("Network.enable");
      s.page.listeners.push((m) => {
        if (m.method === "Network.loadingFinished") encoded += m.params.encodedDataLength;
      });
      await s.page.goto(s.url);
      await s.page.waitFor("Module.laotieMarks && Module.laotieMarks.title", 60000, "the title");
      const marks = await s.page.eval("Module.laotieMarks");
      first.push(marks.firstFrame);
      title.push(marks.title);
      bytes.push(encoded);
    } finally {
      await s.close();
    }
  }
  return { first: median(first), title: median(title), bytes: median(bytes) };
}

// The per-frame update cost on the title and in the first round, in ms.
async function framesOf(send, timed) {
  const player = new Player({ send });
  await player.waitScene("CIndex", 12);
  const title = (await timed("wait 60")) / 1800;
  await player.firstCityToRound();
  await player.must("wait 2");  // the question has eased in; its clock runs
  const round = (await timed("wait 10")) / 300;
  return { title, round };
}

async function nativeFigures() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "laotie-measure-"));
  const t0 = process.hrtime.bigint();
  const s = new HeadlessSession(laotie, ["--data-dir", dir, "--clock", String(kClock)]);
  await s.send("dump");
  const launch = Number(process.hrtime.bigint() - t0) / 1e6;
  const frames = await framesOf((l) => s.send(l), async (l) => {
    const t = process.hrtime.bigint();
    await s.send(l);
    return Number(process.hrtime.bigint() - t) / 1e6;
  });
  await s.finish();
  fs.rmSync(dir, { recursive: true, force: true });
  return { launch, ...frames };
}

async function webFrames() {
  const s = await open(site);
  try {
    await s.page.openGame(s.url, "clock=" + kClock);
    const draw = async () => (await s.page.eval("Module._laotie_measure_draw(60)")) / 60;
    const exec = (l) => s.page.exec(l);
    const timed = (l) => s.page.eval(`(() => { const t = performance.now(); Module.laotie.exec(${JSON.stringify(l)}); return performance.now() - t; })()`);
    const player = new Player({ send: exec });
    await player.waitScene("CIndex", 12);
    const title = (await timed("wait 60")) / 1800;
    const titleDraw = await draw();
    await player.firstCityToRound();
    await player.must("wait 2");
    const round = (await timed("wait 10")) / 300;
    const roundDraw = await draw();
    return { title, round, titleDraw, roundDraw };
  } finally {
    await s.close();
  }
}

(async () => {
  const files = ["index.html", "laotie-res.js", "laotie.js", "laotie.wasm", "laotie-res.data"];
  let raw = 0, packed = 0;
  console.log("download before the title (gzip -6 as served):");
  for (const f of files) {
    const p = path.join(site, f);
    raw += fs.statSync(p).size;
    packed += gz(p);
    console.log("  " + f.padEnd(16) + mb(fs.statSync(p).size).padStart(10) + " -> " + mb(gz(p)));
  }
  console.log("  " + "total".padEnd(16) + mb(raw).padStart(10) + " -> " + mb(packed));
  let fontRaw = 0, fontPacked = 0;
  for (const f of fs.readdirSync(fonts)) {
    fontRaw += fs.statSync(path.join(fonts, f)).size;
    fontPacked += gz(path.join(fonts, f));
  }
  console.log("  fonts (in the data) " + mb(fontRaw) + " -> " + mb(fontPacked));

  const page = await pageTimes();
  console.log("page, median of " + runs + " fresh browsers: first frame " + page.first.toFixed(0) + " ms, title " +
              page.title.toFixed(0) + " ms after opening; " + mb(page.bytes) + " over the wire");
  const native = await nativeFigures();
  console.log("native headless: launched and answering after " + native.launch.toFixed(0) + " ms");
  const web = await webFrames();
  console.log("frame update (ms):  title web " + web.title.toFixed(3) + " native " + native.title.toFixed(3) +
              " (x" + (web.title / native.title).toFixed(2) + ");  round web " + web.round.toFixed(3) + " native " +
              native.round.toFixed(3) + " (x" + (web.round / native.round).toFixed(2) + ")");
  console.log("frame draw in the page (ms, each read back): title " + web.titleDraw.toFixed(3) + ", round " +
              web.roundDraw.toFixed(3));
})().catch((e) => {
  console.log("web-measure: " + e.message);
  process.exit(1);
});
