// The pages' first frame over a slow link: a folder written by `./dev web --dist DIR` served
// from this machine as a static host serves it (each file as its .br or .gz copy when the
// browser takes that, or as it is), the link held to 1.6 Mbit/s down, 750 kbit/s up and 150 ms
// latency by chromium's network emulation. Each page is opened in a fresh browser context (no
// cache, no service worker) three times; the figure is the best, in ms from the navigation's
// start to the page's first frame drawn.
//
//   node bench/web_first_frame.mjs DIST_DIR
//
// Figures only: nothing is asserted on them. Puppeteer comes from the browser tests' node_modules.
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, serveFiles } from "../tests/web/local_browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/package.json"));
const puppeteer = require("puppeteer-core");

const [dist] = process.argv.slice(2);
if (!dist) {
  console.error("usage: node bench/web_first_frame.mjs DIST_DIR");
  process.exit(2);
}
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".css": "text/css", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json" };

let encodings = ["br", "gzip"];  // what the host may send, in its order of preference
const { origin, server } = await serveFiles((path, request) => {
  const file = join(resolve(dist), path.endsWith("/") ? path + "index.html" : path);
  const accepted = request.headers["accept-encoding"] || "";
  const type = types[Object.keys(types).find((t) => file.endsWith(t))] || "application/octet-stream";
  for (const encoding of encodings) {
    const copy = file + (encoding === "br" ? ".br" : ".gz");
    if (accepted.includes(encoding) && existsSync(copy))
      return { file: copy, type, headers: { "Content-Encoding": encoding } };
  }
  return file;
});
const browser = await launchChromium(puppeteer);
try {
  console.log("first frame over 1.6 Mbit/s, 150 ms (best of 3, ms)    br/gzip    none");
  for (const [program, pageVar] of [["kivra", "kivraPage"], ["tarvel", "tarvelPage"]]) {
    const figures = [];
    for (const compressed of [true, false]) {
      encodings = compressed ? ["br", "gzip"] : [];
      let best = Infinity;
      for (let round = 0; round < 3; ++round) {
        const context = await browser.createIncognitoBrowserContext();
        const page = await context.newPage();
        const cdp = await page.target().createCDPSession();
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions", {
          offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
        await page.goto(`${origin}/${program}/index.html?seed=3`, { waitUntil: "domcontentloaded" });
        await page.waitForFunction(`window.${pageVar} !== undefined`);
        best = Math.min(best, await page.evaluate(`window.${pageVar}.then(() => performance.now())`));
        await context.close();
      }
      figures.push(best);
    }
    console.log(`  ${program}`.padEnd(54) + figures.map((v) => v.toFixed(0).padStart(8)).join(""));
  }
} finally {
  await browser.close();
  server.close();
}
