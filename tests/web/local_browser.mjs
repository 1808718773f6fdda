// What the browser test and the browser benchmark share: a static server for files on this
// machine, bound to the loopback address on a free port, and Debian's chromium, headless,
// started by the puppeteer-core the caller brings.
import { mkdtempSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".css": "text/css", ".png": "image/png", ".svg": "image/svg+xml",
                ".webmanifest": "application/manifest+json" };

// route(pathname, request) gives the file to send for a request's path, { body, type } for a
// page made on the spot, or { file, type, headers } for a file sent with headers of its own
// (a precompressed copy); anything that cannot be read is a 404. Resolves to { origin, server }.
export async function serveFiles(route) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    try {
      const answer = route(path, req);
      if (typeof answer === "object" && answer.file) {
        const body = readFileSync(answer.file);
        res.writeHead(200, { "Content-Type": answer.type, ...answer.headers });
        res.end(body);
        return;
      }
      if (typeof answer === "object") {
        res.writeHead(200, { "Content-Type": answer.type });
        res.end(answer.body);
        return;
      }
      const file = answer.endsWith("/") ? answer + "index.html" : answer;
      const body = readFileSync(file);
      res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { origin: `http://127.0.0.1:${server.address().port}`, server };
}

// Chromium ($CHROMIUM or Debian's) with a profile of its own; the sandbox is left out only as
// root, where chromium refuses to start with it.
export function launchChromium(puppeteer, options = {}, extraArgs = []) {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", ...extraArgs,
                `--user-data-dir=${mkdtempSync(join(tmpdir(), "kt-chromium-"))}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                            headless: "new", args, ...options }).then(RetryingNewPage);
}

// Now and then, while a page's service worker starts or stops, chromium refuses puppeteer a new
// tab ("Session with given id not found"); the second try gets one. The browser's and its
// contexts' newPage try twice.
function RetryingNewPage(owner) {
  const newPage = owner.newPage.bind(owner);
  owner.newPage = async () => {
    try {
      return await newPage();
    } catch (err) {
      if (!/Session with given id not found/.test(err.message)) throw err;
      return await newPage();
    }
  };
  if (owner.createIncognitoBrowserContext) {
    const create = owner.createIncognitoBrowserContext.bind(owner);
    owner.createIncognitoBrowserContext = async (...args) => RetryingNewPage(await create(...args));
  }
  return owner;
}
