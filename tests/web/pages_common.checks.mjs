// What both pages share: failures inside the module, the clipboard, the phone's panel, long
// fixed frames, the installed page offline.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const sourceDir = join(dirname(fileURLToPath(import.meta.url)), "../../web");
const pages = [["kivra", "kivraPage"], ["tarvel", "tarvelPage"]];

// The message box as [shown, caption, text].
const messageOf = (page) => page.$eval("#message", (e) => [e.style.display === "block",
  e.querySelector("h3").textContent, e.querySelector("p").textContent]);

export default async function (ctx) {
  const { fail, pass, open, poll } = ctx;

  // --- Every function a page calls catches what its work throws -----------------------------
  for (const file of readdirSync(sourceDir).filter((f) => f.endsWith("_api.cpp")).sort()) {
    const source = readFileSync(join(sourceDir, file), "utf8");
    const open = [...source.matchAll(/^EMSCRIPTEN_KEEPALIVE[^{;]*?(\w+)\(([^)]*)\)\s*(try\s*)?\{/gm)];
    const bare = open.filter((m) => !m[3]).map((m) => m[1]);
    if (open.length > 0 && bare.length === 0) pass(`${file}: all ${open.length} exported functions guarded`);
    else fail(`${file}: unguarded exported functions: ${bare.join(", ") || "none found"}`);
  }

  // --- Memory that cannot be had: a message, and the page goes on --------------------------
  // The module's heap is taken up to its last few kilobytes (as on a device short of memory),
  // a request is made that needs more, then the heap is given back.
  const hog = (M) => {
    const taken = [];
    for (let size = 1 << 28; size >= 1 << 12;) {
      const a = M._malloc(size);
      if (a) taken.push(a);
      else size >>= 1;
    }
    return taken;
  };
  const shortCases = [
    // page, query, the request, the message, a request that must work afterwards
    ["tarvel", "seed=3", "the link's text of a 30,000-hand clock",
     (p) => { p.module._tv_set_hands(30000); return () => p.linkText(); },
     ["tarvel", "Memory Problems!"], (p) => p.linkText().startsWith("tarvel-link 1")],
    ["kivra", "seed=3&demo=chase", "a new demo world",
     (p) => () => p.module._kv_set_demo(p.demos()[0].id),
     ["Failure in Bitmap Allocation!", "Memory Problems!"], (p) => (p.step(5), p.module._kv_score() >= 0)],
  ];
  for (const [program, query, what, prepare, message, after] of shortCases) {
    const pageVar = program + "Page";
    const page = await open(`/${program}/index.html?${query}`, pageVar);
    await page.evaluate(`window.hog = ${hog.toString()}`);
    const result = await page.evaluate(`window.${pageVar}.then((p) => {
      const request = (${prepare.toString()})(p);
      const taken = hog(p.module);
      let threw = null;
      try { request(); } catch (e) { threw = String(e); }
      for (const a of taken) p.module._free(a);
      return threw;
    })`);
    const box = await poll(() => messageOf(page), (b) => b[0]);
    const afterwards = await page.evaluate(`window.${pageVar}.then((p) => (${after.toString()})(p))`);
    if (result === null && box[0] && box[1] === message[0] && box[2] === message[1] && afterwards)
      pass(`${program}, memory short for ${what}: "${box[1]}: ${box[2]}", then the page goes on`);
    else fail(`${program}, memory short for ${what}: threw ${result}, box ${JSON.stringify(box)}, after ${afterwards}`);
    await page.close();
  }

  // --- The clipboard missing (plain http on a LAN address) or refused ----------------------
  // Copy and Copy Link put their text into a box that says why; Paste takes what is pasted
  // into the box.
  const clipboards = [
    ["missing", "no clipboard", () => { delete Navigator.prototype.clipboard; }],
    ["refused", "refused", () => {
      const no = () => Promise.reject(new DOMException("Read permission denied.", "NotAllowedError"));
      navigator.clipboard.readText = no;
      navigator.clipboard.writeText = no;
    }],
  ];
  const boxOf = (page) => page.evaluate(() => {
    const box = document.getElementById("clipboard");
    return box && { title: box.querySelector("h3").textContent, why: box.querySelector("p").textContent,
                    text: box.querySelector("textarea").value };
  });
  for (const [how, words, clipboard] of clipboards) {
    const page = await ctx.browser.newPage();
    page.on("pageerror", (e) => fail(`tarvel, clipboard ${how}: ${e.message}`));
    await page.evaluateOnNewDocument(clipboard);
    await page.goto(`${ctx.origin}/tarvel/index.html?seed=5`);
    await page.waitForFunction("window.tarvelPage !== undefined");
    const clock = await page.evaluate(() => window.tarvelPage.then((p) => { p.stop(); return p.clockText(); }));
    await page.click("#copy");
    const copied = await poll(() => boxOf(page), (b) => b);
    if (copied && copied.title === "Clipboard" && copied.why.includes(words) && copied.text === clock)
      pass(`tarvel Copy, clipboard ${how}: the clock in a box that says "${copied.why}"`);
    else fail(`tarvel Copy, clipboard ${how}: ${JSON.stringify(copied)?.slice(0, 200)}`);
    await page.click("#clipboard button");
    await page.click("#link");
    const link = await poll(() => boxOf(page), (b) => b);
    if (link && link.title === "Copy Link" && link.text === await page.evaluate(() => location.href))
      pass(`tarvel Copy Link, clipboard ${how}: the link in the box`);
    else fail(`tarvel Copy Link, clipboard ${how}: ${JSON.stringify(link)?.slice(0, 200)}`);
    await page.keyboard.press("Escape");
    // Paste: another clock typed into the box (keys that are also the page's own: "r", "3").
    const other = await page.evaluate(() => window.tarvelPage.then((p) => {
      p.module._tv_preset(2); const t = p.clockText(); p.module._tv_preset(0); return t; }));
    await page.click("#paste");
    await poll(() => boxOf(page), (b) => b);
    await page.$eval("#clipboard textarea", (a, t) => { a.value = t.slice(0, -8); }, other);
    const before = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    await page.type("#clipboard textarea", other.slice(-8) + "r3");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    if (await page.evaluate(() => window.tarvelPage.then((p) => p.clockText())) !== before)
      fail(`tarvel Paste, clipboard ${how}: keys typed into the box acted on the clock`);
    await page.click("#clipboard button");
    // The active hands: those beyond are the page's own.
    const active = (t) => t.slice(0, t.indexOf(`\nHand ${/Active handcount is (\d+)/.exec(t)[1]}\n`));
    const pasted = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    if (active(pasted) === active(other) && !(await boxOf(page)))
      pass(`tarvel Paste, clipboard ${how}: the clock pasted into the box`);
    else fail(`tarvel Paste, clipboard ${how}: the clock is now "${active(pasted).slice(0, 80)}"`);
    await page.close();
  }

  // --- A phone: the panel folds behind a button; a finger's size for every control ---------
  // Upright and on its side, folded (as it starts) and open; the controls at least 44 CSS
  // pixels tall (check boxes through their labels), the open panel within the window.
  const phones = [["portrait", 390, 844], ["landscape", 844, 390]];
  const panelOf = (page) => page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
    const bar = document.getElementById("bar"), button = document.getElementById("panelButton");
    const shown = (e) => e.offsetParent !== null && getComputedStyle(e).visibility !== "hidden";
    const controls = [...bar.querySelectorAll("button, select, input")].filter(shown)
      .map((e) => [e.id || e.dataset.flag || e.dataset.field || e.textContent, box(e.type === "checkbox" ? e.closest("label") : e)]);
    return { open: shown(bar), bar: box(bar), button: shown(button) && box(button), controls,
             window: [innerWidth, innerHeight] };
  });
  for (const [program, pageVar] of pages) {
    for (const [how, width, height] of phones) {
      const viewport = { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
      const page = await open(`/${program}/index.html?seed=2`, pageVar, viewport);
      const folded = await panelOf(page);
      await ctx.shoot(page, `${program}-phone-${how}-folded`);
      await page.tap("#panelButton");
      const opened = await panelOf(page);
      await ctx.shoot(page, `${program}-phone-${how}-open`);
      const small = opened.controls.filter(([, r]) => r[3] < 44).map(([name, r]) => `${name} ${r[3]}px`);
      const [x, y, w, h] = opened.bar;
      const within = x >= 0 && y >= 0 && x + w <= width + 0.5 && y + h <= height + 0.5;
      if (!folded.open && folded.button && folded.button[3] >= 44 && opened.open && small.length === 0 &&
          opened.controls.length > 0 && within)
        pass(`${program} phone ${how}: folded at start, a ${folded.button[3]} px button opens the panel ` +
             `(${w}x${h} CSS px), ${opened.controls.length} controls at least 44 px tall`);
      else fail(`${program} phone ${how}: folded ${JSON.stringify(folded).slice(0, 200)}, small ${small.join(", ")}, bar ${opened.bar}`);
      await page.tap("#panelButton");
      if ((await panelOf(page)).open) fail(`${program} phone ${how}: the button does not fold the panel`);
      await page.close();
    }
    // A desktop window: the panel starts open, its button folds it.
    const page = await open(`/${program}/index.html?seed=2`, pageVar);
    const desk = await panelOf(page);
    await page.click("#panelButton");
    const after = await panelOf(page);
    if (desk.open && desk.button && !after.open) pass(`${program} desktop: the panel starts open and its button folds it`);
    else fail(`${program} desktop: panel ${desk.open} then ${after.open}`);
    await page.close();
  }

  // --- Long fixed frames: in slices, the same picture; a progress line and a Cancel --------
  const { execFileSync } = await import("node:child_process");
  const long = [
    ["kivra", "demo=chase&seed=7&dt=0.01&steps=20000&size=640x480", ctx.kivraBatch,
     ["--demo", "chase", "--seed", "7", "--dt", "0.01", "--steps", "20000", "--size", "640x480"]],
    ["tarvel", "seed=3&size=640x480&steps=20000", ctx.tarvelBatch,
     ["--seed", "3", "--size", "640x480", "--steps", "20000"]],
  ];
  for (const [program, query, batch, options] of long) {
    const out = join(ctx.work, `${program}-long.bmp`);
    execFileSync(batch, [...options, "--out", out]);
    const page = await open(`/${program}/index.html?${query}`, program + "Page");
    ctx.checkFrame(`${program} ${query}, drawn in slices`, ctx.readBmp(out), await ctx.canvasPixels(page));
    if (await page.$("#stepProgress")) fail(`${program} ${query}: the progress line stays after the frame`);
    await page.close();
  }
  for (const [program, pageVar] of pages) {
    const page = await ctx.browser.newPage();
    page.on("pageerror", (e) => fail(`${program} long link: ${e.message}`));
    await page.goto(`${ctx.origin}/${program}/index.html?seed=1&size=1920x1080&steps=300000`);
    const line = () => page.evaluate(() => document.getElementById("stepProgress")?.firstChild.textContent);
    const first = await poll(line, (t) => t);
    // The page answers between slices: the line moves on while the test waits.
    await new Promise((r) => setTimeout(r, 300));
    const later = await line();
    await page.click("#stepProgress button");
    const finished = await page.evaluate(`window.${pageVar}.then(() => document.getElementById("stepProgress").textContent)`);
    if (first && later !== first && /^Cancelled at step [\d,]+ of 300,000$/.test(finished))
      pass(`${program} 300,000-step link: "${first}", then "${later}", then "${finished}"`);
    else fail(`${program} 300,000-step link: "${first}", "${later}", "${finished}"`);
    await page.close();
  }

  // --- Installed and offline: the manifest, and the page kept by its service worker -------
  // Loaded once with the network, each page reloads with none (its worker answers) and draws;
  // a new build's worker (another hash) replaces the cache and drops the old one.
  const { serveFiles } = await import("./local_browser.mjs");
  let stamp = null;  // the hash the served sw.js gets instead of its own, to stand for a new build
  const { origin, server } = await serveFiles((path) => {
    const file = join(ctx.webDir, path);
    if (stamp && path.endsWith("/sw.js"))
      return { body: readFileSync(file, "utf8").replace(/(const kCache = kPrefix \+ ")\w+/, `$1${stamp}`),
               type: "text/javascript" };
    return file;
  });
  try {
    for (const [program, pageVar] of pages) {
      stamp = null;
      const context = await ctx.browser.createIncognitoBrowserContext();
      const page = await context.newPage();
      page.on("pageerror", (e) => fail(`${program} offline: ${e.message}`));
      const load = async (reload) => {
        if (reload) await page.reload();
        else await page.goto(`${origin}/${program}/index.html?seed=3`);
        await page.waitForFunction(`window.${pageVar} !== undefined`);
        await page.evaluate(`window.${pageVar}.then((p) => p.stop())`);
      };
      await load(false);
      const manifest = await page.evaluate(async () => {
        const m = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
        const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).ok));
        return { name: m.name, theme: m.theme_color, start: m.start_url, icons: icons.length, ok: icons.every((x) => x) };
      });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await poll(() => page.evaluate(() => !!navigator.serviceWorker.controller), (c) => c);
      const cachesBefore = await page.evaluate(() => caches.keys());
      await page.setOfflineMode(true);
      await load(true);
      await new Promise((r) => setTimeout(r, 100));
      const lit = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) ++n;
        return n;
      });
      const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
      if (manifest.icons >= 2 && manifest.ok && manifest.theme && controlled && lit > 0 &&
          cachesBefore.length === 1 && cachesBefore[0].startsWith(program + "-"))
        pass(`${program} offline: "${manifest.name}" with ${manifest.icons} icons, reloaded with no network ` +
             `from cache ${cachesBefore[0]}, ${lit} pixels drawn`);
      else fail(`${program} offline: manifest ${JSON.stringify(manifest)}, controlled ${controlled}, ` +
                `${lit} pixels, caches ${cachesBefore}`);
      // A new build.
      await page.setOfflineMode(false);
      stamp = "0123456789abcdef";
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      const after = await poll(() => page.evaluate(() => caches.keys()),
                               (k) => k.length === 1 && k[0] === `${program}-${stamp}`);
      if (after.length === 1 && after[0] === `${program}-${stamp}`)
        pass(`${program}: a new build's worker replaces cache ${cachesBefore[0]} with ${after[0]}`);
      else fail(`${program}: after a new build the caches are ${after}`);
      await context.close();
    }
  } finally {
    server.close();
  }

  // --- A PNG the browser cannot decode: the file named, the cause, nothing else changed -----
  {
    const page = await open("/kivra/index.html?seed=3&demo=chase", "kivraPage");
    const said = await page.evaluate(() => window.kivraPage.then((p) => {
      // A PNG signature and header, then bytes that are no picture.
      const bytes = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13,
                                    0x49, 0x48, 0x44, 0x52, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
      return p.loadBackground(new File([bytes], "broken.png"));
    }));
    const box = await messageOf(page);
    if (box[0] && box[1] === "PNG Picture" && box[2].startsWith("broken.png: ") && box[2].includes("cannot decode") &&
        said === `${box[1]}\n${box[2]}`)
      pass(`kivra background, a PNG the browser cannot decode: "${box[1]}: ${box[2]}"`);
    else fail(`kivra background, an undecodable PNG: ${JSON.stringify(box)} (${said})`);
    await page.close();
  }
}
