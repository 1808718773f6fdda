// The tarvel page as the desktop program: Fit a Drawing (drawn, points and SVG files, links to
// drawing files beside the page), Export Figure, the status line, Clock Speed, and the phone's
// touch gestures and control sizes.
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const fixtures = join(dirname(fileURLToPath(import.meta.url)), "../../fuzz/corpus/fuzz_svg_file");
const call = (page, f, ...args) =>
  page.evaluate((f, args) => window.tarvelPage.then((p) => p[f](...args)), f, args);
const messageOf = (page) => page.$eval("#message", (e) => [e.style.display === "block",
  e.querySelector("h3").textContent, e.querySelector("p").textContent]);
// The hand records of a link's text: colour, length, rate, phase, in 17 digits.
const linkHands = (text) => text.trim().split("\n").slice(5).map((l) => l.split(" ").map(Number));

export default async function (ctx) {
  const { webDir, work, tarvelBatch, fail, pass, open, poll, shoot, canvasPixels, readBmp, compare } = ctx;
  const pageDir = join(webDir, "tarvel");

  // --- Links to drawing files beside the page: the batch program's frame and its very fit ---
  const points = Array.from({ length: 37 }, (_, i) => {
    const t = (2 * Math.PI * i) / 37;
    return `${3 * Math.cos(t) + Math.cos(3 * t)} ${2 * Math.sin(t) - 0.5 * Math.sin(2 * t)}`;
  }).join("\n") + "\n";
  writeFileSync(join(pageDir, "check-loop.txt"), points);
  const linkCases = [
    // drawing file, its option, the link's and the batch program's options
    ["heart.svg", "fit-svg", "hands=12", ["--hands", "12"]],
    ["every-command.svg", "fit-svg", "hands=40", ["--hands", "40"]],
    ["shapes-and-transforms.svg", "fit-svg", "hands=7", ["--hands", "7"]],
    ["check-loop.txt", "fit-points", "hands=5", ["--hands", "5"]],
    ["check-loop.txt", "fit-points", "resample=1&hands=9", ["--resample", "--hands", "9"]],
  ];
  for (const [file, option, query, options] of linkCases) {
    const name = file.endsWith(".svg") ? "check-" + file : file;
    if (file.endsWith(".svg")) copyFileSync(join(fixtures, file), join(pageDir, name));
    const out = join(work, "fit.bmp"), saved = join(work, "fit.json");
    const figure = join(work, "fit-figure.svg");
    execFileSync(tarvelBatch, ["--seed", "3", "--size", "640x480", ...options, "--" + option,
                               join(pageDir, name), "--fit", "--steps", "300", "--out", out,
                               "--state", saved, "--svg", figure]);
    const link = `/tarvel/index.html?seed=3&${query}&${option}=${name}&fit=1&steps=300&size=640x480`;
    const page = await open(link, "tarvelPage");
    const differ = compare(readBmp(out), await canvasPixels(page));
    // The page's fit against the batch program's, hand by hand in full precision.
    const state = JSON.parse(readFileSync(saved, "utf8"));
    const batchHands = state.hands ?? state.clock?.hands;
    const pageHands = linkHands(await call(page, "linkText"));
    let apart = 0;
    for (let i = 0; i < batchHands.length; ++i) {
      const [, length, rate, phase] = pageHands[i];
      apart = Math.max(apart, Math.abs(length - batchHands[i].length), Math.abs(rate - batchHands[i].rate),
                       Math.abs(phase - batchHands[i].phase));
    }
    const what = `tarvel link ${option}=${file} ${query}`;
    if (differ === 0 && pageHands.length >= batchHands.length)
      pass(`${what}: frame equal, hands apart by at most ${apart.toExponential(1)}`);
    else fail(`${what}: ${differ} pixels differ, hands apart by ${apart}`);
    if (file === "heart.svg") {
      // Export Figure: the batch program's SVG document of the same clock and view.
      const downloads = mkdtempSync(join(tmpdir(), "kt-figure-"));
      const cdp = await page.createCDPSession();
      await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await page.$eval("#export", (e) => e.click());
      const exported = await poll(() => {
        const done = readdirSync(downloads).filter((f) => !f.endsWith(".crdownload"));
        return done.length === 1 ? [done[0], readFileSync(join(downloads, done[0]), "utf8")] : null;
      }, (v) => v !== null && v[1].length > 0);
      const expected = readFileSync(figure, "utf8");
      if (exported) writeFileSync(join(work, "page-figure.svg"), exported[1]);
      // The same document; its numbers, in 17 digits, agree to the fit's rounding (the page's
      // transform is not FFTW's).
      const numbers = /-?\d+(\.\d+)?(e[-+]?\d+)?/g;
      const words = (t) => t.replace(numbers, "#");
      const apart = (a, b) => {
        const x = a.match(numbers).map(Number), y = b.match(numbers).map(Number);
        return x.length !== y.length ? Infinity
          : Math.max(...x.map((v, i) => Math.abs(v - y[i]) / Math.max(1, Math.abs(v))));
      };
      if (exported && exported[0] === "figure.svg" && words(exported[1]) === words(expected) &&
          apart(exported[1], expected) < 1e-9)
        pass(`tarvel Export Figure: figure.svg is the batch program's --svg document (${expected.length} bytes, numbers within ${apart(exported[1], expected).toExponential(1)})`);
      else fail(`tarvel Export Figure: ${exported ? exported[0] + ", " + exported[1].length + " bytes" : "no download"}, batch ${expected.length} bytes`);
    }
    await page.close();
  }
  // A file not beside the page, or one the reader refuses, is named with the batch program's words.
  writeFileSync(join(pageDir, "check-broken.svg"), "<svg><path d='M0 0 L1 1'></svg>");
  for (const [file, expected] of [["check-missing.svg", "Can't open file!"],
                                  ["check-broken.svg", "The file is not well-formed XML (line 1: mismatched tag)."],
                                  ["../tarvel/check-broken.svg", "Can't open file!"]]) {
    const batch = spawnSync(tarvelBatch, ["--seed", "3", "--size", "64x48", "--fit-svg",
                                          join(pageDir, file.replace("../tarvel/", "")), "--steps", "1"]);
    const page = await open(`/tarvel/index.html?seed=3&fit-svg=${encodeURIComponent(file)}&steps=1&size=64x48`,
                            "tarvelPage");
    const [shown, caption, text] = await messageOf(page);
    if (shown && caption === file && text === expected &&
        (file.startsWith("../") || batch.stderr.toString().includes(expected)))
      pass(`tarvel link fit-svg=${file}: "${caption}: ${text}"`);
    else fail(`tarvel link fit-svg=${file}: ${shown} "${caption}: ${text}"; batch: ${batch.stderr}`);
    await page.close();
  }

  // --- A curve drawn with the mouse: one change, the slider, the outline -------------------
  {
    const page = await open("/tarvel/index.html?seed=3&style=hands", "tarvelPage");
    await call(page, "stop");
    await page.click("#fit-open");
    const before = await call(page, "clockText");
    // A circle of radius 120 pixels, drawn clockwise on the screen (y down): the world's
    // counter-clockwise turn, a rate +1 hand.
    const [cx, cy, r] = [300, 330, 120];
    await page.mouse.move(cx + r, cy);
    await page.mouse.down();
    for (let i = 1; i <= 60; ++i)
      await page.mouse.move(cx + r * Math.cos((2 * Math.PI * i) / 60), cy - r * Math.sin((2 * Math.PI * i) / 60));
    await page.mouse.up();
    const got = await page.evaluate(() => window.tarvelPage.then((p) => {
      const M = p.module, hands = p.linkText().trim().split("\n").slice(5, 15).map((l) => l.split(" ").map(Number));
      const view = M.UTF8ToString(M._tv_view_text()).split(" ").map(Number);
      const o = document.getElementById("overlay");
      const lit = o.getContext("2d").getImageData(0, 0, o.width, o.height).data.filter((v, i) => i % 4 === 3 && v > 0).length;
      return { count: M._tv_hand_count(), terms: M._tv_fit_terms(), hands, view, lit,
               slider: [document.getElementById("fit-hands").value, document.getElementById("fit-hands").disabled] };
    }));
    // The circle's radius in world units, from the view's scale (pixels per unit = half the
    // window over the half width, keep-aspect on).
    const [, , halfWidth, halfHeight] = got.view;
    const size = await call(page, "size");
    const perUnit = Math.min(size[0] / 2 / halfWidth, size[1] / 2 / halfHeight);
    const radius = r / perUnit;
    // The circle's centre is the rate 0 term; its one turn the rate 1 term; the rest is small.
    const turn = got.hands.find((h) => h[2] === 1) ?? [0, 0, 0];
    const length = turn[1];
    const rest = got.hands.filter((h) => h[2] !== 0 && h[2] !== 1).every((h) => h[1] < 0.05 * radius);
    if (got.count === 10 && got.terms >= 500 && Math.abs(length - radius) < 0.02 * radius && rest &&
        got.slider[0] === "10" && !got.slider[1] && got.lit > 200)
      pass(`tarvel drawn circle: 10 hands of ${got.terms} terms, rate 1 length ${length.toFixed(3)} (radius ${radius.toFixed(3)}), outline shown`);
    else fail(`tarvel drawn circle: ${JSON.stringify(got)}, radius ${radius}`);
    await call(page, "tick", 1100);
    await shoot(page, "tarvel-fit-drawn");
    // The slider: to 3 hands, then one Undo back to the fit of 10, a second to the clock before.
    await page.$eval("#fit-hands", (e) => { e.value = "3"; e.dispatchEvent(new Event("input")); e.dispatchEvent(new Event("change")); });
    const three = await page.evaluate(() => window.tarvelPage.then((p) => p.module._tv_hand_count()));
    await page.keyboard.down("Control"); await page.keyboard.press("z"); await page.keyboard.up("Control");
    const ten = await page.evaluate(() => window.tarvelPage.then((p) => [p.module._tv_hand_count(), document.getElementById("fit-hands").value]));
    await page.keyboard.down("Control"); await page.keyboard.press("z"); await page.keyboard.up("Control");
    const after = await call(page, "clockText");
    const slider = await page.$eval("#fit-hands", (e) => e.disabled);
    if (three === 3 && ten[0] === 10 && ten[1] === "10" && after === before && slider)
      pass("tarvel fit: slider to 3 hands, Undo back to 10, Undo to the clock before (slider off)");
    else fail(`tarvel fit: slider ${three}, undo ${ten}, clock back ${after === before}, slider off ${slider}`);

    // Strokes added to one drawing: the pen lifts between them; Undo takes the last one back.
    const line = async (x0, y0, x1, y1) => {
      await page.mouse.move(x0, y0);
      await page.mouse.down();
      for (let i = 1; i <= 20; ++i) await page.mouse.move(x0 + ((x1 - x0) * i) / 20, y0 + ((y1 - y0) * i) / 20);
      await page.mouse.up();
    };
    await page.click("#fit-add");
    const strokeText = () => page.$eval("#fit-strokes", (e) => e.textContent);
    await line(150, 200, 350, 220);
    const one = await strokeText();
    await line(150, 400, 350, 380);
    const two = [await strokeText(), await page.evaluate(() => window.tarvelPage.then((p) => p.module._tv_fit_lifts()))];
    await page.keyboard.down("Control"); await page.keyboard.press("z"); await page.keyboard.up("Control");
    const back = await strokeText();
    await page.click("#fit-add");
    if (one === "1 stroke drawn." && two[0] === "2 strokes drawn, traced in order with the pen lifted between them." &&
        two[1] >= 1 && back === one)
      pass(`tarvel strokes added to one drawing: "${two[0]}" (${two[1]} lifts), Undo: "${back}"`);
    else fail(`tarvel strokes added: "${one}", ${JSON.stringify(two)}, "${back}"`);

    // Load SVG through the file chooser: the batch program's fit of the same file, and its strokes.
    const file = join(fixtures, "shapes-and-transforms.svg");
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#fit-svg")]);
    await chooser.accept([file]);
    const strokes = await poll(() => page.$eval("#fit-strokes", (e) => e.textContent), (t) => t.includes("read"));
    const saved = join(work, "fit-svg.json");
    execFileSync(tarvelBatch, ["--seed", "3", "--hands", "10", "--fit-svg", file, "--state", saved]);
    const batchHands = JSON.parse(readFileSync(saved, "utf8")).hands.slice(0, 10);
    const pageHands = linkHands(await call(page, "linkText")).slice(0, 10);
    const same = batchHands.every((h, i) => Math.abs(h.length - pageHands[i][1]) < 1e-12 &&
                                             h.rate === pageHands[i][2] && Math.abs(h.phase - pageHands[i][3]) < 1e-12);
    if (same && /^\d+ strokes read, traced in order with the pen lifted between them\.$/.test(strokes))
      pass(`tarvel Load SVG: the batch program's 10 hands; "${strokes}"`);
    else fail(`tarvel Load SVG: same ${same}, "${strokes}"`);

    await page.close();
  }

  // --- Record: the film tarvel-batch writes, byte for byte; Cancel leaves none ---------------
  {
    const page = await open("/tarvel/index.html?seed=3&preset=3&fit=1&steps=0&size=320x240", "tarvelPage");
    const downloads = mkdtempSync(join(tmpdir(), "kt-film-"));
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    const made = await page.evaluate(() => window.tarvelPage.then((p) => p.record(12, 3, 20, "gif").then((b) => b !== null)));
    const file = await poll(() => {
      const done = readdirSync(downloads).filter((f) => !f.endsWith(".crdownload"));
      return done.length === 1 ? [done[0], readFileSync(join(downloads, done[0]))] : null;
    }, (v) => v !== null && v[1].length > 0);
    const movie = join(work, "film.gif");
    execFileSync(tarvelBatch, ["--seed", "3", "--size", "320x240", "--preset", "3", "--fit",
                               "--frames", "12", "--every", "3", "--fps", "20", "--movie", movie]);
    const expected = readFileSync(movie);
    if (made && file && file[0] === "tarvel.gif" && Buffer.compare(file[1], expected) === 0)
      pass(`tarvel Record: the GIF film equals tarvel-batch's (${expected.length} bytes)`);
    else fail(`tarvel Record: ${file && file[0]}, ${file && file[1].length} bytes, batch ${expected.length}`);
    // WebP: the page writes its own lossless frames; each decodes to tarvel-batch's frame.
    const webp = join(work, "film.webp");
    execFileSync(tarvelBatch, ["--seed", "3", "--size", "320x240", "--preset", "3", "--fit",
                               "--frames", "12", "--every", "3", "--fps", "20", "--movie", webp]);
    const again = await open("/tarvel/index.html?seed=3&preset=3&fit=1&steps=0&size=320x240", "tarvelPage");
    const webpBytes = await again.evaluate(() => window.tarvelPage.then(async (p) => {
      const blob = await p.record(12, 3, 20, "webp");
      return blob ? [...new Uint8Array(await blob.arrayBuffer())] : null;
    }));
    const decoded = (bytes) => again.evaluate(async (data) => {
      const decoder = new ImageDecoder({ data: new Uint8Array(data), type: "image/webp" });
      await decoder.tracks.ready;
      const out = [];
      for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
        const { image } = await decoder.decode({ frameIndex: i });
        const c = new OffscreenCanvas(image.displayWidth, image.displayHeight);
        c.getContext("2d").drawImage(image, 0, 0);
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let hash = 0;
        for (let k = 0; k < d.length; ++k) hash = (hash * 31 + d[k]) >>> 0;
        out.push(`${c.width}x${c.height} ${image.duration} ${hash}`);
        image.close();
      }
      return out;
    }, bytes);
    const [mine, theirs] = webpBytes ? [await decoded(webpBytes), await decoded([...readFileSync(webp)])] : [[], []];
    if (mine.length === 12 && mine.join() === theirs.join())
      pass(`tarvel Record: the WebP film's 12 frames decode to tarvel-batch's (${webpBytes.length} bytes, batch ${readFileSync(webp).length})`);
    else fail(`tarvel Record, WebP: ${JSON.stringify(mine.slice(0, 2))} vs ${JSON.stringify(theirs.slice(0, 2))}`);
    await again.close();
    const cancelled = await page.evaluate(() => window.tarvelPage.then(async (p) => {
      const film = p.record(100000, 1, 25);
      setTimeout(() => p.cancelRecording(), 100);
      const blob = await film;
      return [blob, p.module.FS.readdir(".").filter((f) => f.endsWith(".gif")).length];
    }));
    if (cancelled[0] === null && cancelled[1] === 0) pass("tarvel Record cancelled: no file left");
    else fail(`tarvel Record cancelled: ${JSON.stringify(cancelled)}`);
    await page.close();
  }

  // --- The status line and Clock Speed ------------------------------------------------------
  {
    const page = await open("/tarvel/index.html?seed=3", "tarvelPage");
    await call(page, "stop");
    const choose = (v) => page.select("#preset", v);
    await choose("3");
    const statusText = () => page.$eval("#status", (e) => [...e.children].map((c) => c.textContent).join("    "));
    const square = await statusText();
    const step = await page.$eval('input[data-field="10"]', (e) => e.value);
    await page.click("#faster");
    const faster = await statusText();
    const fasterStep = await page.$eval('input[data-field="10"]', (e) => e.value);
    await page.click("#undo");
    const undone = await statusText();
    if (square === "Period 6.283 (104 ticks), 4-fold symmetry, mirror symmetric    Trace 6.283 (104 ticks)" &&
        Math.abs(Number(fasterStep) - 1.5 * Number(step)) < 1e-6 && faster.includes("(69 ticks)") &&
        undone === square)
      pass(`tarvel status and Clock Speed: "${square}"; faster: step ${step} -> ${fasterStep}, "${faster}"; Undo back`);
    else fail(`tarvel status and Clock Speed: "${square}", step ${step} -> ${fasterStep}, "${faster}", undone "${undone}"`);
    await page.close();
  }

  // --- The phone: pinch and pan with two fingers, controls a finger can hit -----------------
  for (const [what, width, height] of [["portrait", 390, 844], ["landscape", 844, 390]]) {
    const page = await open("/tarvel/index.html?seed=3&preset=6&fit=1&style=hands", "tarvelPage",
                            { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await call(page, "stop");
    await page.evaluate(() => document.getElementById("bar").classList.add("hidden"));
    await call(page, "tick", 1300);
    await shoot(page, `tarvel-phone-${what}`);
    const viewOf = () => page.evaluate(() => window.tarvelPage.then((p) =>
      p.module.UTF8ToString(p.module._tv_view_text()).split(" ").map(Number)));
    const start = await viewOf();
    const cdp = await page.createCDPSession();
    const touch = (type, pts) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: pts.map(([x, y], id) => ({ x, y, id })) });
    const [mx, my] = [width / 2, height / 2];
    // Spread from 60 to 180 CSS pixels apart, moving the middle 40 pixels right.
    await touch("touchStart", [[mx - 30, my], [mx + 30, my]]);
    for (let i = 1; i <= 10; ++i)
      await touch("touchMove", [[mx - 30 - 6 * i + 4 * i, my], [mx + 30 + 6 * i + 4 * i, my]]);
    await touch("touchEnd", []);
    const pinched = await viewOf();
    await page.evaluate(() => window.tarvelPage.then((p) => p.module._tv_undo()));
    const undone = await viewOf();
    const zoomIn = pinched[2] / start[2];
    // The world point under the middle moved with it: 40 CSS pixels to the right, so the centre
    // now lies 40 px (in the new scale) left of the old one. Keep-aspect: the smaller scale.
    const perUnit = Math.min((width * 3) / 2 / pinched[2], (height * 3) / 2 / pinched[3]);
    const shift = (start[0] - pinched[0]) * perUnit / 3;
    const sizes = await page.evaluate(() => {
      document.getElementById("bar").classList.remove("hidden");
      const small = [];
      for (const e of document.querySelectorAll("#bar button, #bar select, #bar input[type=text], #bar label")) {
        const r = e.getBoundingClientRect();
        if (r.width > 0 && r.height < 44) small.push(`${e.id || e.textContent.trim().slice(0, 12)} ${r.height}`);
      }
      return small;
    });
    if (Math.abs(zoomIn - 1 / 3) < 0.02 && Math.abs(shift - 40) < 3 && undone.every((v, i) => v === start[i]) &&
        sizes.length === 0)
      pass(`tarvel phone ${what}: spread fingers zoom in (x${(1 / zoomIn).toFixed(2)}), pan ${shift.toFixed(1)} px, one Undo; controls >= 44 px`);
    else fail(`tarvel phone ${what}: zoom ${zoomIn}, pan ${shift}, undone ${undone.every((v, i) => v === start[i])}, small: ${sizes.join(", ")}`);
    await page.close();
  }
  for (const f of readdirSync(pageDir).filter((f) => f.startsWith("check-"))) unlinkSync(join(pageDir, f));
}
