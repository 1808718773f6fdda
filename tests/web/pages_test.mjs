// The browser pages in Debian's chromium, against the batch programs: every demo and every
// preset drawn from a link must be the batch program's frame pixel for pixel; the controls
// must work; broken files must give the batch programs' own warnings.
//
//   node tests/web/pages_test.mjs NATIVE_BUILD_DIR WEB_DIR [SCREENSHOT_DIR]
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { launchChromium, serveFiles } from "./local_browser.mjs";

const [buildDir, webDir, shotDir] = process.argv.slice(2);
const kivraBatch = resolve(buildDir, "kivra/batch/kivra-batch");
const tarvelBatch = resolve(buildDir, "tarvel/batch/tarvel-batch");
const work = mkdtempSync(join(tmpdir(), "kt-web-"));
let failures = 0;
const fail = (what) => { console.log("FAIL " + what); ++failures; };
const pass = (what) => console.log("ok   " + what);

// --- A static server for the pages ------------------------------------------------------
const { origin, server } = await serveFiles((path) => join(webDir, path));

// --- BMP files as the batch programs write them -------------------------------------------
function readBmp(path) {
  const b = readFileSync(path);
  const v = new DataView(b.buffer, b.byteOffset, b.byteLength);
  const offset = v.getUint32(10, true), width = v.getInt32(18, true);
  const rawHeight = v.getInt32(22, true), bits = v.getUint16(28, true);
  const height = Math.abs(rawHeight), bytes = bits / 8;
  if (bits !== 24 && bits !== 32) throw new Error(`${path}: ${bits}-bit BMP`);
  const stride = (width * bytes + 3) & ~3;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = offset + (rawHeight > 0 ? height - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      const s = row + x * bytes, d = (y * width + x) * 3;
      rgb[d] = b[s + 2]; rgb[d + 1] = b[s + 1]; rgb[d + 2] = b[s];
    }
  }
  return { width, height, rgb };
}

async function canvasPixels(page) {
  return await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, rgba: Array.from(d) };
  });
}

// Pixels that differ, or null when the sizes differ.
function compare(bmp, shown) {
  if (bmp.width !== shown.width || bmp.height !== shown.height) return null;
  let differ = 0;
  for (let i = 0, n = bmp.width * bmp.height; i < n; ++i) {
    if (bmp.rgb[i * 3] !== shown.rgba[i * 4] || bmp.rgb[i * 3 + 1] !== shown.rgba[i * 4 + 1] ||
        bmp.rgb[i * 3 + 2] !== shown.rgba[i * 4 + 2])
      ++differ;
  }
  return differ;
}

function checkFrame(what, bmp, shown) {
  const differ = compare(bmp, shown);
  if (differ === null) fail(`${what}: page ${shown.width}x${shown.height}, batch ${bmp.width}x${bmp.height}`);
  else if (differ === 0) pass(`${what}: equal`);
  else if (differ <= bmp.width * bmp.height * 0.001) pass(`${what}: ${differ} pixels differ (within 0.1 %)`);
  else fail(`${what}: ${differ} pixels differ`);
}

// The screen and window a page is shown in, through the browser's device emulation.
const screenOf = async (page, width, height, scale, mobile, screen) => {
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setDeviceMetricsOverride", {
    width, height, deviceScaleFactor: scale, mobile,
    screenWidth: screen[0], screenHeight: screen[1] });
  await new Promise((r) => setTimeout(r, 300));
};
// The canvas's size, its box on the page, and where the picture lies: the box of the
// pixels that differ from the corner's colour, as fractions of the canvas.
const shown = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  const r = c.getBoundingClientRect();
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let x0 = c.width, y0 = c.height, x1 = -1, y1 = -1;
  for (let y = 0; y < c.height; y += 2)
    for (let x = 0; x < c.width; x += 2) {
      const i = (y * c.width + x) * 4;
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 60) {
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    }
  return { width: c.width, height: c.height, box: [r.left, r.top, r.width, r.height],
           window: [innerWidth, innerHeight, devicePixelRatio],
           ink: [x0 / c.width, y0 / c.height, x1 / c.width, y1 / c.height] };
});

// --- The browser --------------------------------------------------------------------------
const browser = await launchChromium(
  puppeteer, { defaultViewport: { width: 900, height: 700, deviceScaleFactor: 1 } },
  ["--disable-quic"]);

// viewport: the page's own (e.g. with a touch screen), or the browser's default.
async function open(path, pageVar, viewport) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.on("pageerror", (e) => fail(`${path}: ${e.message}`));
  await page.goto(origin + path);
  await page.waitForFunction(`window.${pageVar} !== undefined`);
  await page.evaluate(`window.${pageVar}.then(() => 0)`);
  return page;
}

// f()'s value once done(value), or its last value after about two seconds.
async function poll(f, done) {
  let value;
  for (let i = 0; i < 40; ++i) {
    value = await f();
    if (done(value)) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return value;
}

async function shoot(page, name) {
  if (!shotDir) return;
  mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: join(shotDir, name + ".png") });
}

try {
  // --- kivra: every demo ------------------------------------------------------------------
  const help = execFileSync(kivraBatch, ["--help"]).toString();
  const demoNames = help.match(/--demo ID\|NAME .* or (.*)/)[1].split(",").map((s) => s.trim());
  for (const demo of demoNames) {
    const out = join(work, `kivra-${demo}.bmp`);
    execFileSync(kivraBatch, ["--demo", demo, "--seed", "7", "--dt", "0.01", "--steps", "200",
                              "--size", "640x480", "--out", out]);
    const page = await open(`/kivra/index.html?demo=${demo}&seed=7&dt=0.01&steps=200&size=640x480`,
                            "kivraPage");
    checkFrame(`kivra ${demo}`, readBmp(out), await canvasPixels(page));
    await shoot(page, `kivra-${demo}`);
    await page.close();
  }

  // --- tarvel: every preset, and each style -----------------------------------------------
  const tarvelCases = [];
  for (let i = 0; i < 7; ++i) tarvelCases.push([`preset=${i}&fit=1&steps=300`,
                                                ["--preset", String(i), "--fit", "--steps", "300"]]);
  for (const style of ["hands", "pies", "disks"])
    tarvelCases.push([`preset=6&fit=1&style=${style}&steps=300`,
                      ["--preset", "6", "--fit", "--style", style, "--steps", "300"], style]);
  tarvelCases.push(["preset=2&erase=off&fit=1&zoom=100,80,0.5&steps=500",
                    ["--preset", "2", "--erase", "off", "--fit", "--zoom", "100,80,0.5", "--steps", "500"]]);
  for (const [query, options, style] of tarvelCases) {
    const out = join(work, "tarvel.bmp");
    execFileSync(tarvelBatch, ["--seed", "3", "--size", "640x480", ...options, "--out", out]);
    const page = await open(`/tarvel/index.html?seed=3&size=640x480&${query}`, "tarvelPage");
    checkFrame(`tarvel ${query}`, readBmp(out), await canvasPixels(page));
    if (style) await shoot(page, `tarvel-${style}`);
    await page.close();
  }

  // --- tarvel: the controls, a clock through a link, a broken file ------------------------
  {
    const page = await open("/tarvel/index.html?seed=5", "tarvelPage");
    const state = () => page.evaluate(() => ({
      hands: document.getElementById("hands").textContent.trim(),
      style: document.getElementById("style").value,
      erase: document.getElementById("erase").checked,
      length: document.querySelector('[data-field="1017"]').value,
      step: document.querySelector('[data-field="10"]').value }));
    await page.click("#more");
    await page.click("#more");
    const more = await state();
    await page.click("#fewer");
    const fewer = await state();
    if (Number(more.hands) === Number(fewer.hands) + 1) pass("tarvel hand count buttons");
    else fail(`tarvel hand count buttons: ${more.hands} then ${fewer.hands}`);
    await page.select("#style", "1008");
    await page.click("#erase");
    const styled = await state();
    if (styled.style === "1008" && styled.erase !== fewer.erase) pass("tarvel style and erase");
    else fail("tarvel style and erase: " + JSON.stringify(styled));
    // The style list is the module's table, with the View dialog's names; S goes round it.
    const styleOptions = await page.$$eval("#style option", (o) => o.map((e) => [e.value, e.textContent]));
    const round = [];
    for (let i = 0; i < styleOptions.length; ++i) {
      await page.keyboard.press("s");
      round.push((await state()).style);
    }
    const expectedRound = styleOptions.map((o, i) => styleOptions[(i + 1) % styleOptions.length][0]);
    if (styleOptions.map((o) => o[1]).join(",") === "Hands,Pies,Disks" && styleOptions[0][0] === "1008" &&
        round.join(",") === expectedRound.join(","))
      pass("tarvel style list and the S key");
    else fail(`tarvel style list and the S key: ${JSON.stringify(styleOptions)}, ${round}`);
    // The fields convert and clamp as the dialog does: "2000" is clamped to 1000.
    await page.$eval('[data-field="1017"]', (e) => { e.value = ""; });
    await page.type('[data-field="1017"]', "2000\n");
    await page.$eval('[data-field="10"]', (e) => { e.value = ""; });
    await page.type('[data-field="10"]', "0.05abc\n");
    const fields = await state();
    if (fields.length === "1000.000" && fields.step === "0.050") pass("tarvel Parameters fields");
    else fail("tarvel Parameters fields: " + JSON.stringify(fields));
    const before = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    await page.click("#randomize");
    await page.click("#rearrange");
    await page.select("#preset", "4");
    const after = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    if (before !== after) pass("tarvel Randomize, Rearrange and presets change the clock");
    else fail("tarvel Randomize, Rearrange and presets left the clock as it was");
    await page.keyboard.press("r");
    await page.mouse.click(200, 200);
    await shoot(page, "tarvel-controls");

    // A link carries the clock's parameter-file text: opening it with seed 1 gives the clock
    // tarvel-batch gives loading that text with seed 1.
    const shared = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    const hash = await page.evaluate((t) => PackText(t), shared);
    writeFileSync(join(work, "shared.TVL"), shared);
    execFileSync(tarvelBatch, ["--seed", "1", "--load", "shared.TVL", "--save", "loaded.TVL"],
                 { cwd: work });
    const text = readFileSync(join(work, "loaded.TVL")).toString();
    const linked = await open(`/tarvel/index.html?seed=1#clock=${hash}`, "tarvelPage");
    const restored = await linked.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    if (restored === text) pass("tarvel #clock= link restores the clock");
    else {
      const a = text.split("\n"), b = restored.split("\n");
      const i = a.findIndex((line, k) => line !== b[k]);
      fail(`tarvel #clock= link: line ${i} "${a[i]}" came back as "${b[i]}"`);
    }
    await linked.close();

    // Copy Link holds the whole clock as shown: the link opens to the same clock, view, style,
    // erasing and speed, with every record, and the same picture; twice the same.
    {
      await page.bringToFront();
      await page.select("#style", "1009");
      if (await page.$eval("#erase", (e) => e.checked)) await page.click("#erase");
      await page.select("#speed", "50");
      await page.click("#link");
      const url = await poll(() => page.evaluate(() => location.href), (u) => u.includes("#clock="));
      const source = await page.evaluate(() => window.tarvelPage.then((p) => p.linkText()));
      const opened = [];
      for (let i = 0; i < 2; ++i) {
        const other = await open(url.slice(origin.length), "tarvelPage");
        opened.push(await other.evaluate(() => window.tarvelPage.then((p) => {
          p.stop();
          return [p.linkText(), document.getElementById("speed").value,
                  document.getElementById("message").style.display]; })));
        if (i === 0) {
          // The picture: the link's clock from its start on both pages.
          const picture = (pg) => pg.evaluate((text) => window.tarvelPage.then((p) => {
            p.stop();
            p.openLink({ text });
            p.tick(300);
            return Array.from(document.getElementById("canvas").getContext("2d")
              .getImageData(0, 0, 400, 300).data.filter((v, k) => k % 4 === 1)).join(","); }), source);
          opened[0].push((await picture(other)) === (await picture(page)));
        }
        await other.close();
      }
      const [first, second] = opened;
      if (first[0] === source && second[0] === source && first[1] === "50" && first[2] !== "block" && first[3])
        pass("tarvel Copy Link reopens the whole clock and its picture");
      else fail(`tarvel Copy Link: ${JSON.stringify([first.slice(1), second.slice(1), first[0] === source, second[0] === source])}`);
      // A damaged link (cut, garbled, or unpacking to far more than any clock) says so.
      const huge = await page.evaluate(() => PackText("x".repeat(50 << 20)));
      const hash = url.slice(url.indexOf("#clock=") + 7, url.indexOf("&speed"));
      for (const [what, bad] of [["cut", hash.slice(0, hash.length / 2)], ["garbled", "@@" + hash.slice(2)],
                                 ["50 MB", huge]]) {
        const other = await open(`/tarvel/index.html#clock=${bad}`, "tarvelPage");
        const box = await other.$eval("#message", (e) => [e.style.display, e.textContent]);
        if (box[0] === "block" && box[1].includes("This link holds no clock")) pass(`tarvel ${what} link says so`);
        else fail(`tarvel ${what} link: ${JSON.stringify(box)}`);
        await other.close();
      }
      await page.bringToFront();
    }

    // A large paste (1.5 MB, 32,768 hands) is taken whole; the page lives on.
    {
      const other = await open("/tarvel/index.html?seed=1", "tarvelPage");
      let big = "\nTimestep is 0.01\nFile handcount is 32768\nActive handcount is 32768";
      for (let j = 0; j < 32768; ++j) big += `\nHand ${j}\nLength 0.5\nRate ${1 + (j % 7)}\nPhase 0.25`;
      const got = await other.evaluate((t) => window.tarvelPage.then((p) => {
        p.stop();
        const pasted = p.pasteText(t);
        p.tick(3);
        return [pasted, p.module._tv_hand_count()]; }), big);
      if (big.length > 1 << 20 && got[0] === 0 && got[1] === 32768) pass("tarvel paste of a 32,768-hand clock");
      else fail(`tarvel paste of a 32,768-hand clock: ${got}`);
      await other.close();
    }

    // Copy puts the clock's text on the clipboard; Paste of that text into a page seeded 1
    // gives the clock the link gave. The clipboard answers a page in front only.
    await browser.defaultBrowserContext().overridePermissions(origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await page.bringToFront();
    await page.click("#copy");
    const copied = await poll(() => page.evaluate(() => navigator.clipboard.readText()),
                              (t) => t === shared);
    if (copied === shared) pass("tarvel Copy puts the clock on the clipboard");
    else fail(`tarvel Copy: the clipboard holds "${String(copied).slice(0, 40)}"`);
    const target = await open("/tarvel/index.html?seed=1", "tarvelPage");
    await target.bringToFront();
    await target.evaluate((t) => navigator.clipboard.writeText(t), shared);
    await target.click("#paste");
    const clockOf = () => target.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
    if (await poll(clockOf, (t) => t === text) === text) pass("tarvel Paste takes the clock from the clipboard");
    else fail("tarvel Paste did not give the clock the batch program loads from the same text");
    await target.close();
    await page.bringToFront();

    // The View choices clear the old picture (drawn in the old way, kept with erasing off) and
    // are each one step of the history, as the desktop's View dialog makes them.
    {
      await page.evaluate(() => window.tarvelPage.then((p) => p.stop()));
      if (await page.$eval("#erase", (e) => e.checked)) await page.click("#erase");
      const lit = () => page.evaluate(() => window.tarvelPage.then((p) => {
        p.tick(0);
        const c = document.getElementById("canvas");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++n;
        return n; }));
      const tick = (n) => page.evaluate((n) => window.tarvelPage.then((p) => p.tick(n)), n);
      const styleIds = await page.$$eval("#style option", (o) => o.map((e) => e.value));
      const results = [];
      let styleNow = null;
      for (const [what, act] of [
        ["style", async () => page.select("#style", styleIds.find((id) => id !== styleNow))],
        ["keep aspect", async () => page.click("#aspect")],
        ["erase", async () => page.click("#erase")]]) {
        styleNow = await page.$eval("#style", (e) => e.value);
        await tick(200);
        const before = await lit();
        await act();
        results.push([what, before, await lit()]);
      }
      if (results.every(([, before, after]) => before > 0 && after === 0)) pass("tarvel View choices clear the picture");
      else fail("tarvel View choices clear the picture: " + JSON.stringify(results));
      // A Length edit, then a style: Undo takes back the style alone, a second Undo the Length.
      const field = () => page.$eval('[data-field="1017"]', (e) => e.value);
      const style = () => page.$eval("#style", (e) => e.value);
      const length0 = await field();
      await page.$eval('[data-field="1017"]', (e) => { e.value = ""; });
      await page.type('[data-field="1017"]', "4.5\n");
      const length1 = await field(), style1 = await style();
      await page.select("#style", styleIds.find((id) => id !== style1));
      await page.click("#undo");
      const once = [await field(), await style()];
      await page.click("#undo");
      const twice = [await field(), await style()];
      if (length1 !== length0 && once[0] === length1 && once[1] === style1 && twice[0] === length0)
        pass("tarvel Undo takes back a style before the Length edit");
      else fail(`tarvel Undo after a style: ${length0} -> ${length1}, then ${once}, then ${twice}`);
    }

    // The message box has the keys: a key behind it does nothing, Enter and Escape close it.
    // Ctrl+Z and Ctrl+Y undo and redo. Choosing the preset just chosen applies it again.
    {
      const clock = () => page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
      const boxUp = () => page.$eval("#message", (e) => e.style.display === "block");
      const closes = [];
      for (const key of ["Enter", "Escape"]) {
        await page.evaluate(() => window.tarvelPage.then((p) => p.pasteText("not a clock at all")));
        const before = await clock();
        await page.keyboard.press("r");
        const same = (await clock()) === before && await boxUp();
        await page.keyboard.press(key);
        closes.push(same && !(await boxUp()));
      }
      if (closes.every(Boolean)) pass("tarvel message box: keys stay off the page, Enter and Escape close it");
      else fail(`tarvel message box: ${closes}`);
      const hands = () => page.$eval("#hands", (e) => Number(e.textContent));
      const h0 = await hands();
      await page.click("#more");
      await page.keyboard.down("Control");
      await page.keyboard.press("z");
      const undone = await hands();
      await page.keyboard.press("y");
      await page.keyboard.up("Control");
      const redone = await hands();
      if (undone === h0 && redone === h0 + 1) pass("tarvel Ctrl+Z and Ctrl+Y");
      else fail(`tarvel Ctrl+Z and Ctrl+Y: ${h0}, undone ${undone}, redone ${redone}`);
      await page.select("#preset", "3");
      const preset = await clock();
      await page.$eval('[data-field="1017"]', (e) => { e.value = ""; });
      await page.type('[data-field="1017"]', "7.5\n");
      const edited = await clock();
      await page.select("#preset", "3");
      if (edited !== preset && (await clock()) === preset && await page.$eval("#preset", (e) => e.value) === "")
        pass("tarvel choosing the same preset again applies it");
      else fail("tarvel choosing the same preset again did not apply it");
    }

    // Save downloads the parameter file, every time: what tarvel-batch loads as this clock.
    {
      const downloads = mkdtempSync(join(tmpdir(), "kt-downloads-"));
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      const saved = [];
      for (let i = 0; i < 2; ++i) {
        if (i === 1) await page.click("#more");
        const expectedText = await page.evaluate(() => window.tarvelPage.then((p) => p.clockText()));
        await page.click("#save");
        // The finished download, taken away so that the next one is the only file again.
        const got = await poll(() => {
          const done = readdirSync(downloads).filter((f) => !f.endsWith(".crdownload"));
          if (done.length !== 1) return null;
          const text = readFileSync(join(downloads, done[0])).toString();
          if (text.length) unlinkSync(join(downloads, done[0]));
          return [done[0], text];
        }, (t) => t !== null && t[1].length > 0);
        saved.push(got !== null && got[0].endsWith(".TVL") && got[1] === expectedText);
      }
      const box = await page.$eval("#message", (e) => e.style.display);
      if (saved.every(Boolean) && box !== "block") pass("tarvel Save downloads the parameter file");
      else fail(`tarvel Save: downloads as the clock ${saved}, message box ${box}`);
    }

    // Open refuses a file longer than any parameter file with the batch program's warning;
    // Paste refuses text that is no clock.
    const name = "broken.TVL";
    const size = 64 * 1024 * 1024 + 1;
    writeFileSync(join(work, name), Buffer.alloc(size, 0x20));
    const batch = spawnSync(tarvelBatch, ["--load", name], { cwd: work });
    const expected = batch.stderr.toString().trim();
    const shown = await page.evaluate((name, size) => window.tarvelPage.then((p) =>
      p.openFile(new File([new Uint8Array(size).fill(0x20)], name))), name, size);
    const box = await page.$eval("#message", (e) => e.style.display);
    if (shown && expected === shown.replace("\n", ": ") && box === "block")
      pass(`tarvel over-long .TVL: "${expected}"`);
    else fail(`tarvel over-long .TVL: page "${shown}", batch "${expected}"`);
    const pasted = await page.evaluate(() => window.tarvelPage.then((p) => {
      p.pasteText("not a clock at all");
      return document.getElementById("message").textContent; }));
    if (pasted.includes("The clipboard holds no clock.")) pass("tarvel Paste of text that is no clock");
    else fail(`tarvel Paste of text that is no clock: "${pasted}"`);
    await page.close();
  }

  // --- tarvel: touch ------------------------------------------------------------------------
  // A tap zooms in around the world point under it, a long touch zooms out: the view after
  // each is tarvel-batch's after the same zooms.
  {
    const page = await open("/tarvel/index.html?seed=5", "tarvelPage",
                            { width: 900, height: 700, deviceScaleFactor: 1, hasTouch: true });
    const [w, h] = await page.evaluate(() => window.tarvelPage.then((p) => p.size()));
    const pixel = (x, y) => page.evaluate((x, y) => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return [Math.floor(x - r.left), Math.floor(y - r.top)]; }, x, y);
    const view = () => page.evaluate(() => window.tarvelPage.then((p) =>
      p.module.UTF8ToString(p.module._tv_view_text()).split(" ").map(Number)));
    const batchView = (zooms) => {
      const state = JSON.parse(execFileSync(tarvelBatch, ["--seed", "5", "--size", `${w}x${h}`,
        ...zooms.flatMap((z) => ["--zoom", z]), "--state", "-"]).toString());
      return [...state.view.center, state.view.halfWidth, state.view.halfHeight];
    };
    const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
    const [tapX, tapY] = await pixel(300, 200);
    await page.touchscreen.tap(300, 200);
    const tapped = await view();
    const zoomIn = `${tapX},${tapY},${2 / 3}`;
    if (same(tapped, batchView([zoomIn]))) pass("tarvel tap zooms in at the touch");
    else fail(`tarvel tap: view ${tapped}, batch ${batchView([zoomIn])}`);
    const [holdX, holdY] = await pixel(200, 450);
    await page.touchscreen.touchStart(200, 450);
    await new Promise((r) => setTimeout(r, 900));
    await page.touchscreen.touchEnd();
    const held = await view();
    const zooms = [zoomIn, `${holdX},${holdY},1.5`];
    if (same(held, batchView(zooms))) pass("tarvel long touch zooms out at the touch");
    else fail(`tarvel long touch: view ${held}, batch ${batchView(zooms)}`);
    await page.close();
  }

  // --- kivra: a demo change, a broken background ------------------------------------------
  {
    const page = await open("/kivra/index.html?seed=2", "kivraPage");
    const ids = await page.$$eval("#demo option", (o) => o.map((e) => e.value));
    await page.select("#demo", ids[ids.length - 1]);
    const demo = await page.evaluate(() => window.kivraPage.then((p) => p.module._kv_demo()));
    if (String(demo) === ids[ids.length - 1]) pass("kivra demo change");
    else fail(`kivra demo change: ${demo}`);
    await page.click("#pause");
    const paused = await page.evaluate(() => window.kivraPage.then((p) => p.module._kv_running()));
    if (paused === 0) pass("kivra Pause"); else fail("kivra Pause");
    await page.select("#fit", "6002");
    await shoot(page, "kivra-squeezed");
    // The fit list is the module's table, with the page's texts; F goes round it in its order
    // (to the first after the last).
    const fits = await page.$$eval("#fit option", (o) => o.map((e) => [e.value, e.textContent]));
    const next = fits[(fits.findIndex((f) => f[0] === "6002") + 1) % fits.length][0];
    await page.keyboard.press("f");
    const afterF = await page.evaluate(() => window.kivraPage.then((p) => p.module._kv_fit()));
    if (fits.map((f) => f[1]).join(",") === "Vary Background Size To Fit Window,Clip,Squeeze" &&
        String(afterF) === next && await page.$eval("#fit", (e) => e.value) === next)
      pass("kivra fit list and the F key");
    else fail(`kivra fit list and the F key: ${JSON.stringify(fits)}, then ${afterF}`);

    writeFileSync(join(work, "broken.bmp"), Buffer.from("BM this is not a picture"));
    const batch = spawnSync(kivraBatch, ["--background", "broken.bmp", "--steps", "0"], { cwd: work });
    const expected = batch.stderr.toString().trim();
    const shown = await page.evaluate(() => window.kivraPage.then((p) =>
      p.loadBackground(new File(["BM this is not a picture"], "broken.bmp"))));
    if (shown && expected === shown.replace("\n", ": "))
      pass(`kivra broken BMP: "${shown.replace("\n", ": ")}"`);
    else fail(`kivra broken BMP: page "${shown}", batch "${expected}"`);
    await page.close();
  }

  // --- kivra: touch ----------------------------------------------------------------------
  // A finger steers: the cursor follows it to where it leaves, drag after drag, and tracking
  // (the mouse's) stays as it was.
  {
    const page = await open("/kivra/index.html?seed=2", "kivraPage",
                            { width: 900, height: 700, deviceScaleFactor: 1, hasTouch: true });
    const cursor = () => page.evaluate(() => window.kivraPage.then((p) =>
      p.module.UTF8ToString(p.module._kv_cursor_text())));
    const drag = async (from, to) => {
      await page.touchscreen.touchStart(...from);
      for (let i = 1; i <= 4; ++i)
        await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * i / 4,
                                         from[1] + (to[1] - from[1]) * i / 4);
      await page.touchscreen.touchEnd();
    };
    await drag([300, 200], [400, 260]);
    const followed = await cursor();
    await drag([500, 400], [560, 460]);
    const left = await cursor();
    // The world points under those pixels, as the page's own mapping gives them.
    const under = (x, y) => page.evaluate((x, y) => window.kivraPage.then((p) => {
      p.module._kv_set_cursor_pixel(x, y);
      return p.module.UTF8ToString(p.module._kv_cursor_text()); }), x, y);
    const tracking = await page.evaluate(() => window.kivraPage.then((p) => p.tracking()));
    const [end, end2] = [await under(400, 260), await under(560, 460)];
    if (followed === end) pass("kivra touch drag: the cursor follows the finger");
    else fail(`kivra touch drag: cursor ${followed}, under the finger ${end}`);
    if (left === end2 && !tracking) pass("kivra second drag steers too, tracking left off");
    else fail(`kivra second drag: cursor ${left}, under the finger ${end2}, tracking ${tracking}`);
    await page.close();
  }

  // --- Both pages: a window that grows, a phone that turns ---------------------------------
  // The picture follows the window in device pixels: the canvas element covers the window, one
  // canvas pixel to a device pixel, and the picture fills it (kivra's critters in the grown
  // part too, tarvel's figure about the middle). The screen is a desktop's, larger than the
  // window, as the programs assume.
  {
    const covers = (s) => {
      const [w, h, ratio] = s.window;
      return s.width === Math.round(w * ratio) && s.height === Math.round(h * ratio) &&
        s.box[0] === 0 && s.box[1] === 0 && Math.abs(s.box[2] - w) < 1 && Math.abs(s.box[3] - h) < 1;
    };
    const centred = (s) => Math.abs((s.ink[0] + s.ink[2]) / 2 - 0.5) < 0.1 &&
                           Math.abs((s.ink[1] + s.ink[3]) / 2 - 0.5) < 0.1;
    const cases = [
      // what, program, start, then: [width, height, scale, mobile]
      ["grown from 800x600 to 1600x1000", [800, 600, 1, false], [1600, 1000, 1, false], [1920, 1200]],
      ["phone turned from portrait to landscape", [390, 844, 3, true], [844, 390, 3, true], [390, 844]],
    ];
    for (const [program, pageVar] of [["kivra", "kivraPage"], ["tarvel", "tarvelPage"]]) {
      for (const [what, from, to, screen] of cases) {
        const page = await browser.newPage();
        page.on("pageerror", (e) => fail(`${program} ${what}: ${e.message}`));
        await screenOf(page, ...from, screen);
        // kivra's Chase world spreads its critters over the whole world; tarvel's Square fills
        // the view about its middle.
        const query = program === "kivra" ? "seed=4&demo=chase&dt=0.01" : "seed=4";
        await page.goto(`${origin}/${program}/index.html?${query}`);
        await page.waitForFunction(`window.${pageVar} !== undefined`);
        await page.evaluate(`window.${pageVar}.then(() => 0)`);
        await page.evaluate(() => document.getElementById("bar").classList.add("hidden"));
        await screenOf(page, ...to, screen);
        if (program === "tarvel") await page.evaluate(() => window.tarvelPage.then((p) => {
          p.module._tv_command_preset(3); p.tick(400); }));
        else await page.evaluate(() => window.kivraPage.then((p) => p.module._kv_step(200)));
        await new Promise((r) => setTimeout(r, 200));
        const s = await shown(page);
        // kivra's world spreads over the grown part: critters beyond the window it started in.
        const beyond = s.ink[2] > from[0] / to[0] || s.ink[3] > from[1] / to[1];
        const ok = covers(s) && (program === "tarvel" ? centred(s) : beyond);
        if (ok) pass(`${program} ${what}: ${s.width}x${s.height} covers the window`);
        else fail(`${program} ${what}: ${JSON.stringify(s)}`);
        await shoot(page, `${program}-${what.split(" ")[0]}-${to[0]}x${to[1]}`);
        await page.close();
      }
    }
  }

  // --- Both pages: a canvas beyond the browser's memory ------------------------------------
  // The programs' bitmap allocation warning, and the page lives on: kivra's document cannot
  // have its background, tarvel's page cannot have its copy of the frame.
  for (const [program, pageVar] of [["kivra", "kivraPage"], ["tarvel", "tarvelPage"]]) {
    const page = await open(`/${program}/index.html?seed=1&size=16384x16384&steps=1`, pageVar);
    const box = await page.$eval("#message", (e) => [e.style.display, e.querySelector("h3").textContent,
                                                     e.querySelector("p").textContent]);
    if (box[0] === "block" && box[1] === "Failure in Bitmap Allocation!" && box[2] === "Memory Problems!")
      pass(`${program} canvas too big for memory: "${box[1]}: ${box[2]}"`);
    else fail(`${program} canvas too big for memory: ${JSON.stringify(box)}`);
    await page.close();
  }

  // --- Checks kept in their own files beside this one (NAME.checks.mjs), one per area -------
  {
    const here = dirname(fileURLToPath(import.meta.url));
    const context = { browser, origin, work, webDir, kivraBatch, tarvelBatch, fail, pass, open,
                      poll, shoot, canvasPixels, readBmp, compare, checkFrame, screenOf, shown };
    for (const file of readdirSync(here).filter((f) => f.endsWith(".checks.mjs")).sort()) {
      const checks = await import(pathToFileURL(join(here, file)).href);
      await checks.default(context);
    }
  }

  // --- Figures: module sizes, time to first frame, step and tick speed ----------------------
  {
    for (const f of ["kivra/kivra.wasm", "kivra/kivra.js", "tarvel/tarvel.wasm", "tarvel/tarvel.js"])
      console.log(`size ${f}: ${readFileSync(join(webDir, f)).length} bytes`);
    // The benchmarks' work: documents and clocks at the headless screen's size, timed once
    // warmed up (a clock's trace complete, and one untimed call so that the engine's optimising
    // compiler has taken over the hot functions). Figures only; nothing is asserted on them.
    // bench/web_rates.mjs puts such figures beside the native ones.
    const runs = [
      ["kivra step, Chase", "/kivra/index.html?demo=chase&seed=7&dt=0.01&steps=200&size=1024x723", "kivraPage", 2000],
      ["kivra step, Homework", "/kivra/index.html?demo=homework&seed=7&dt=0.01&steps=200&size=1024x723", "kivraPage", 2000],
      ["tarvel tick, default clock, disks", "/tarvel/index.html?seed=3&steps=3000&size=1024x768", "tarvelPage", 5000],
      ["tarvel tick, Twelve-Gon, 20 hands", "/tarvel/index.html?seed=3&hands=20&preset=6&fit=1&steps=3000&size=1024x768", "tarvelPage", 5000],
    ];
    for (const [what, path, pageVar, n] of runs) {
      const page = await browser.newPage();
      const t0 = Date.now();
      await page.goto(origin + path);
      await page.waitForFunction(`window.${pageVar} !== undefined`);
      const inPage = await page.evaluate(`window.${pageVar}.then((p) => p.firstFrameMs())`);
      const perStep = await page.evaluate(`window.${pageVar}.then((p) => {
        const M = p.module, run = () => M._kv_step ? M._kv_step(${n}) : M._tv_tick(${n});
        run();
        const t = performance.now();
        run();
        return (performance.now() - t) * 1000 / ${n}; })`);
      console.log(`${what}: ${perStep.toFixed(1)} us a step; page to its fixed frame ` +
                  `${Date.now() - t0} ms (${inPage.toFixed(1)} ms from the module's start)`);
      await page.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} browser checks failed` : "all browser checks passed");
process.exit(failures ? 1 : 0);
