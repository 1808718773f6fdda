// The step and tick rates of the browser build beside the native ones, on this machine: the
// same program (bench/step_rates.cpp) run natively, as WebAssembly in node and in headless
// chromium, and the pages' own steps timed in chromium as the browser test times them.
//
//   node bench/web_rates.mjs NATIVE_BUILD_DIR WEB_CMAKE_DIR WEB_PAGES_DIR [NAME]
//
// NATIVE_BUILD_DIR is a Release build (bench/bench_step_rates), WEB_CMAKE_DIR the emscripten
// build (bench/step_rates.js), WEB_PAGES_DIR the pages it made. The three take turns, three
// rounds of each, and each figure is the best of its rounds: a machine whose load changes
// while this runs then weighs on all of them alike. Figures only: nothing is asserted on them.
// Puppeteer comes from the browser tests' node_modules.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, serveFiles } from "../tests/web/local_browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../tests/web/package.json"));
const puppeteer = require("puppeteer-core");

const [nativeDir, webCmakeDir, pagesDir, only] = process.argv.slice(2);
if (!pagesDir) {
  console.error("usage: node bench/web_rates.mjs NATIVE_BUILD_DIR WEB_CMAKE_DIR WEB_PAGES_DIR [NAME]");
  process.exit(2);
}
const nameArgs = only ? [only] : [];

// "kivra chase 40.1 3.2 16.0 20.9" / "tarvel default 44.3": name -> figures.
function parse(text) {
  const figures = new Map();
  for (const line of text.split("\n")) {
    const m = /^(kivra|tarvel) (\S+)\s+([\d.\s]+)$/.exec(line.trim());
    if (m) figures.set(`${m[1]} ${m[2]}`, m[3].trim().split(/\s+/).map(Number));
  }
  return figures;
}

const rounds = 3;
// Each figure the least of those given under its name and place.
function keepBest(best, figures) {
  for (const [name, values] of figures) {
    // The rest of a step follows from the best of the others, not from its own best.
    if (name.startsWith("kivra")) values.length = 3;
    const old = best.get(name);
    best.set(name, old ? values.map((v, i) => Math.min(v, old[i])) : values);
  }
}
const native = new Map(), node = new Map(), chromium = new Map(), pages = new Map();

// --- chromium: the program on a bare page, and the pages' own steps ------------------------
const roots = { "/bench/": resolve(webCmakeDir, "bench"), "/": resolve(pagesDir) };
const benchPage = `<!doctype html><script>
var Module = { arguments: ${JSON.stringify(nameArgs)}, lines: [],
  print: (t) => Module.lines.push(t), postRun: () => { window.benchDone = Module.lines; } };
</script><script src="step_rates.js"></script>`;
const { origin, server } = await serveFiles((path) => {
  if (path === "/bench/") return { body: benchPage, type: "text/html" };
  const prefix = path.startsWith("/bench/") ? "/bench/" : "/";
  return join(roots[prefix], path.slice(prefix.length));
});
const browser = await launchChromium(puppeteer, { protocolTimeout: 600000 });
// As the browser test times the pages: calls of many steps, after the link's own steps.
const pageRuns = [
  ["kivra chase", "/kivra/index.html?demo=chase&seed=7&dt=0.01&steps=200&size=1024x723", "kivraPage", 2000],
  ["kivra homework", "/kivra/index.html?demo=homework&seed=7&dt=0.01&steps=200&size=1024x723", "kivraPage", 2000],
  ["tarvel default", "/tarvel/index.html?seed=3&steps=3000&size=1024x768", "tarvelPage", 5000],
  ["tarvel twelve-gon-20", "/tarvel/index.html?seed=3&hands=20&preset=6&fit=1&steps=3000&size=1024x768", "tarvelPage", 5000],
];

function runNative() {
  const program = resolve(nativeDir, "bench/bench_step_rates");
  keepBest(native, parse(execFileSync(program, nameArgs).toString()));
}

// The module's loader takes fetch when there is one, and node's fetch reads no file paths:
// without it the loader reads the file.
function runNode() {
  const program = resolve(webCmakeDir, "bench/step_rates.js");
  keepBest(node, parse(execFileSync(process.execPath,
                                    ["--no-experimental-fetch", program, ...nameArgs]).toString()));
}

async function runChromium() {
  const page = await browser.newPage();
  await page.goto(origin + "/bench/");
  await page.waitForFunction("window.benchDone !== undefined", { timeout: 600000 });
  keepBest(chromium, parse((await page.evaluate("window.benchDone")).join("\n")));
  await page.close();
  for (const [name, path, pageVar, n] of pageRuns) {
    if (only && !name.endsWith(" " + only)) continue;
    const p = await browser.newPage();
    await p.goto(origin + path);
    await p.waitForFunction(`window.${pageVar} !== undefined`);
    const best = await p.evaluate(`window.${pageVar}.then((p) => {
      const M = p.module;
      let best = Infinity;
      for (let r = 0; r < 5; ++r) {
        const t = performance.now();
        if (M._kv_step) M._kv_step(${n}); else M._tv_tick(${n});
        best = Math.min(best, (performance.now() - t) * 1000 / ${n});
      }
      return best; })`);
    keepBest(pages, [[name, [best]]]);
    await p.close();
  }
}

// At 1920x1080 with the pixel conversion, as the running pages spend a frame: kivra as many
// steps as fit in 8 ms then the changed rows converted; tarvel the default speed's 10 ticks then
// the frame. Microseconds a step or tick, beside the native step or tick at that size.
const big = new Map();
async function runBig() {
  const size = "1920x1080";
  const program = resolve(nativeDir, "bench/bench_step_rates");
  const cases = [
    ["kivra chase", "chase", `/kivra/index.html?demo=chase&seed=7&dt=0.01&steps=200&size=${size}`, "kivraPage", `
      let steps = 0, t0 = performance.now();
      for (let f = 0; f < 60; ++f) {
        const until = performance.now() + 8;
        do { M._kv_step(1); ++steps; } while (performance.now() < until);
        M._kv_frame(0);
      }
      return (performance.now() - t0) * 1000 / steps;`],
    ["tarvel default", "default", `/tarvel/index.html?seed=3&steps=3000&size=${size}`, "tarvelPage", `
      const [w, h] = p.size();
      let t0 = performance.now();
      for (let f = 0; f < 300; ++f) { M._tv_tick(10); M._tv_frame(w, h); }
      return (performance.now() - t0) * 1000 / 3000;`],
  ];
  for (const [name, only, path, pageVar, body] of cases) {
    const native = parse(execFileSync(program, ["--size", size, only]).toString()).get(name)[0];
    const p = await browser.newPage();
    await p.goto(origin + path);
    await p.waitForFunction(`window.${pageVar} !== undefined`);
    const page = await p.evaluate(`window.${pageVar}.then((p) => { const M = p.module; ${body} })`);
    await p.close();
    const old = big.get(name);
    big.set(name, [Math.min(native, old ? old[0] : Infinity), Math.min(page, old ? old[1] : Infinity)]);
  }
}

try {
  for (let round = 0; round < rounds; ++round) {
    runNative();
    runNode();
    await runChromium();
    if (!only) await runBig();
  }
} finally {
  await browser.close();
  server.close();
}

// --- The table -----------------------------------------------------------------------------
const f = (v) => (v === undefined ? "-" : v.toFixed(1)).padStart(8);
const r = (v, n) => (v === undefined || !n ? "-" : (v / n).toFixed(2) + "x").padStart(7);
console.log(`us a kivra step or tarvel tick (best of ${rounds} rounds); ratios to native`);
console.log("".padEnd(30) + "  native    node  ratio  chromium  ratio    page  ratio");
const parts = ["step", "world passes", "sprites", "rest (background restore)"];
const withRest = (v) => v && v.length === 3 ? [...v, Math.max(0, v[0] - v[1] - v[2])] : v;
for (const [name, best] of native) {
  const kivra = name.startsWith("kivra");
  const values = withRest(best);
  values.forEach((v, i) => {
    const label = kivra ? (i === 0 ? `${name} ${parts[0]}` : `  ${parts[i]}`) : `${name} tick`;
    const n = withRest(node.get(name))?.[i], c = withRest(chromium.get(name))?.[i];
    const p = i === 0 ? pages.get(name)?.[0] : undefined;
    console.log(label.padEnd(30) + f(v) + f(n) + r(n, v) + f(c).padStart(10) + r(c, v) + f(p) +
                r(p, v));
  });
}
if (big.size) {
  console.log("at 1920x1080, the page's frame work included: us a step or tick");
  console.log("".padEnd(30) + "  native    page  ratio");
  for (const [name, [n, p]] of big) console.log(name.padEnd(30) + f(n) + f(p) + r(p, n));
}
