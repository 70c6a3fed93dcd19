// The README's browser screenshot: the page in headless chromium as a phone
// shows it (412 x 840 CSS pixels, device pixel ratio 2), on the title.
// Usage: NODE_PATH=/usr/share/nodejs node tools/web-screenshot.js [SITE] [OUT.png]
"use strict";
const fs = require("fs");
const path = require("path");
const { open } = require("../tests/web/browser.js");

const root = path.join(__dirname, "..");
const site = process.argv[2] || path.join(root, "build-web/site");
const out = process.argv[3] || path.join(root, "docs/screenshots/web-title.png");

(async () => {
  const s = await open(site);
  try {
    await s.page.send("Emulation.setDeviceMetricsOverride", { width: 412, height: 840, deviceScaleFactor: 2, mobile: true });
    await s.page.goto(s.url);
    await s.page.waitFor("Module.laotieMarks && Module.laotieMarks.title", 60000, "the title");
    await new Promise((r) => setTimeout(r, 2000));  // the title's entrance
    const shot = await s.page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(out, Buffer.from(shot.data, "base64"));
    console.log(out);
  } finally {
    await s.close();
  }
})().catch((e) => {
  console.log("web-screenshot: " + e.message);
  process.exit(1);
});
