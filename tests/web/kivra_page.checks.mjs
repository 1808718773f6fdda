// The kivra page as the desktop program: world files in and out (links, Open, drop, Save),
// Step, Step Back and the timeline, the demo chosen again, Pace, Edit mode with undo, the BMP
// picture, a finger that steers and controls a finger can hit.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFiles } from "./local_browser.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

export default async function (ctx) {
  const { browser, work, webDir, kivraBatch, fail, pass, poll, shoot, canvasPixels, readBmp,
          checkFrame } = ctx;
  // Files beside the page: /kivra/worlds/ is site/worlds, where kivra-batch runs too, so that
  // both name a file alike.
  const site = join(work, "kivra-site");
  mkdirSync(join(site, "worlds"), { recursive: true });
  const { origin, server } = await serveFiles((path) => path.startsWith("/kivra/worlds/")
    ? join(site, path.slice("/kivra/".length)) : join(webDir, path));
  const batch = (...args) => spawnSync(kivraBatch, args, { cwd: site });
  const inPage = (page, f, ...args) =>
    page.evaluate(`window.kivraPage.then((p) => (${f})(p, p.module, ...${JSON.stringify(args)}))`);
  const open = async (query, viewport) => {
    const page = await browser.newPage();
    if (viewport) await page.setViewport(viewport);
    page.on("pageerror", (e) => fail(`kivra page${query}: ${e.message}`));
    await page.goto(`${origin}/kivra/index.html${query}`);
    await page.waitForFunction("window.kivraPage !== undefined");
    await page.evaluate("window.kivraPage.then(() => 0)");
    return page;
  };
  const message = (page) => page.evaluate(() => {
    const box = document.getElementById("message");
    return box.style.display === "block"
      ? box.querySelector("h3").textContent + ": " + box.querySelector("p").textContent : "";
  });
  const timeline = async (page) => {
    const [first, last, current, steps] = (await inPage(page, (p, M) =>
      M.UTF8ToString(M._kv_timeline()))).split(" ").map(Number);
    return { first, last, current, steps };
  };
  // Downloads land in a folder of their own; the finished one, taken away.
  const downloads = async (page) => {
    const dir = mkdtempSync(join(tmpdir(), "kt-kivra-downloads-"));
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
    return async () => {
      const name = await poll(() => readdirSync(dir).find((f) => !f.endsWith(".crdownload")) || null,
                              (f) => f !== null);
      if (!name) return null;
      const bytes = readFileSync(join(dir, name));
      unlinkSync(join(dir, name));
      return { name, bytes };
    };
  };

  // Worlds as kivra-batch saves them: a background named by its path beside the world, one
  // embedded, and a file cut short.
  copyFileSync(join(repo, "kivra/resources/EARTH.BMP"), join(site, "worlds/earth.bmp"));
  const saved = (name, ...more) => batch("--demo", "chase", "--seed", "5", "--dt", "0.01",
    "--steps", "30", "--size", "640x480", "--background", "worlds/earth.bmp", ...more,
    "--save-world", `worlds/${name}`);
  if (saved("plain.kivra").status !== 0 || saved("embedded.kivra", "--embed-background").status !== 0)
    fail("kivra-batch saves the worlds the checks open");
  const plainText = readFileSync(join(site, "worlds/plain.kivra")).toString();
  writeFileSync(join(site, "worlds/broken.kivra"), plainText.slice(0, plainText.length >> 1));

  // --- A link to a world file beside the page: kivra-batch's picture ------------------------
  for (const name of ["plain.kivra", "embedded.kivra"]) {
    const out = join(site, `${name}.bmp`);
    batch("--load-world", `worlds/${name}`, "--dt", "0.01", "--steps", "100", "--size", "640x480",
          "--out", out);
    const page = await open(`?world=worlds/${name}&dt=0.01&steps=100&size=640x480`);
    checkFrame(`kivra world link, ${name}`, readBmp(out), await canvasPixels(page));
    await page.close();
  }

  // --- A broken world file: kivra-batch's words, from a link and from Open ------------------
  {
    const expected = batch("--load-world", "worlds/broken.kivra", "--steps", "1").stderr.toString().trim();
    const page = await open("?world=worlds/broken.kivra&dt=0.01&steps=10&size=320x240");
    const fromLink = await message(page);
    await page.close();
    const running = await open("?seed=2");
    const before = await timeline(running);
    const input = await running.$("#worldFile");
    await input.uploadFile(join(site, "worlds/broken.kivra"));
    const fromOpen = await poll(() => message(running), (m) => m !== "");
    const after = await timeline(running);
    const local = spawnSync(kivraBatch, ["--load-world", "broken.kivra", "--steps", "1"],
                            { cwd: join(site, "worlds") }).stderr.toString().trim();
    if (fromLink === "World File: " + expected.replace(/^kivra-batch: /, "") &&
        fromOpen === "World File: " + local.replace(/^kivra-batch: /, "") &&
        after.steps >= before.steps)
      pass(`kivra broken world file: "${fromOpen}", the shown world kept`);
    else fail(`kivra broken world file: link "${fromLink}", open "${fromOpen}", batch "${expected}" / "${local}"`);
    // A file that is not there: the reader's words for it.
    {
      const expected = batch("--load-world", "worlds/gone.kivra", "--steps", "1").stderr.toString().trim();
      const page = await open("?world=worlds/gone.kivra&steps=1&size=320x240");
      const said = await message(page);
      if (said === "World File: " + expected.replace(/^kivra-batch: /, "")) pass(`kivra link to a missing world: "${said}"`);
      else fail(`kivra link to a missing world: page "${said}", batch "${expected}"`);
      await page.close();
    }
    // A link names only a file beside the page.
    for (const far of ["http://example.com/w.kivra", "../w.kivra", "/kivra/worlds/plain.kivra"]) {
      const page = await open(`?world=${encodeURIComponent(far)}&steps=1&size=320x240`);
      const said = await message(page);
      if (said.startsWith(`World File: ${far}: the file cannot be opened`)) pass(`kivra link to ${far} refused`);
      else fail(`kivra link to ${far}: "${said}"`);
      await page.close();
    }
    await running.close();
  }

  // --- Open, Save and drop: the world as the file has it, saved with its picture inside ----
  {
    const page = await open("?seed=2");
    const next = await downloads(page);
    await inPage(page, (p) => p.stop());  // the world saved as it was opened
    await (await page.$("#worldFile")).uploadFile(join(site, "worlds/embedded.kivra"));
    const opened = await poll(() => timeline(page), (t) => t.steps >= 30);
    await page.click("#save");
    const file = await next();
    const original = JSON.parse(readFileSync(join(site, "worlds/embedded.kivra")).toString());
    let back = null;
    try { back = JSON.parse(file.bytes.toString()); } catch { /* reported below */ }
    const same = back && back.background && back.background.png === original.background.png;
    // The saved world runs on as the one opened.
    let frames = false;
    if (back) {
      writeFileSync(join(site, "worlds/resaved.kivra"), file.bytes);
      const run = (name) => {
        const out = join(site, `${name}.run.bmp`);
        batch("--load-world", `worlds/${name}`, "--dt", "0.01", "--steps", "20", "--size", "640x480", "--out", out);
        return readFileSync(out);
      };
      frames = Buffer.compare(run("resaved.kivra"), run("embedded.kivra")) === 0;
    }
    if (opened.steps >= 30 && file && file.name === "embedded.kivra" && same && frames)
      pass("kivra Open and Save: the download holds the world and its embedded picture");
    else fail(`kivra Open and Save: steps ${opened.steps}, ${file && file.name}, picture kept ${same}, same run ${frames}`);

    // A background loaded in the page goes inside the file with Embed Background: the world
    // saved so runs as the one that names the picture's file.
    const earth = readFileSync(join(site, "worlds/earth.bmp"));
    await page.evaluate((bytes) => window.kivraPage.then((p) =>
      p.loadBackground(new File([new Uint8Array(bytes)], "earth.bmp"))), [...earth]);
    await page.click("#save");
    const named = await next();
    await page.click("#embed");
    await page.click("#save");
    const embedded = await next();
    let embeds = false;
    if (named && embedded) {
      writeFileSync(join(site, "worlds/named.kivra"), named.bytes);
      writeFileSync(join(site, "worlds/inside.kivra"), embedded.bytes);
      const run = (name) => {
        const out = join(site, `${name}.run.bmp`);
        const r = batch("--load-world", `worlds/${name}`, "--steps", "0", "--size", "640x480", "--out", out);
        return r.status === 0 && r.stderr.length === 0 ? readFileSync(out) : null;
      };
      const [a, b] = [run("named.kivra"), run("inside.kivra")];
      embeds = a !== null && b !== null && Buffer.compare(a, b) === 0 &&
        typeof JSON.parse(embedded.bytes.toString()).background.png === "string";
    }
    if (embeds) pass("kivra Save with Embed Background: the loaded picture inside the file");
    else fail(`kivra Save with Embed Background: ${named && named.bytes.length}, ${embedded && embedded.bytes.slice(0, 300)}`);

    // A world dropped on the page opens; a picture dropped is the background.
    await inPage(page, (p, M) => M._kv_choose_demo(p.demos()[0].id));
    const dropped = await page.evaluate(async (text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], "plain.kivra"));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: data, cancelable: true }));
      return 0;
    }, plainText);
    void dropped;
    const afterDrop = await poll(() => timeline(page), (t) => t.steps >= 30);
    const warned = await message(page);
    if (afterDrop.steps >= 30 && warned.includes("earth.bmp"))
      pass(`kivra drop: the world opens ("${warned}")`);
    else fail(`kivra drop: steps ${afterDrop.steps}, "${warned}"`);
    await page.close();
  }

  // --- The demo chosen again starts it again, one step of undo ------------------------------
  {
    const page = await open("?seed=2&demo=chase");
    await page.select("#demo", "601");
    const ran = await poll(() => timeline(page), (t) => t.steps > 40);
    await page.select("#demo", "601");
    const again = await timeline(page);
    const undo = await page.$eval("#undo", (b) => b.textContent);
    const shows = await page.$eval("#demo", (s) => s.value);
    if (ran.steps > 40 && again.steps < ran.steps && undo === "Undo Demo" && shows === "")
      pass("kivra demo chosen again starts again");
    else fail(`kivra demo chosen again: ${ran.steps} then ${again.steps} steps, "${undo}", shows "${shows}"`);
    await page.close();
  }

  // --- Step, Step Back, the timeline and Pace ----------------------------------------------
  {
    const page = await open("?seed=3&demo=chase&dt=0.01");
    await page.click("#pause");
    const t0 = await timeline(page);
    await page.click("#step");
    await page.click("#step");
    const twice = await canvasPixels(page);
    await page.click("#stepBack");
    const back = await timeline(page);
    await page.keyboard.press(".");
    const again = await canvasPixels(page);
    const t2 = await timeline(page);
    await page.$eval("#timeline", (r) => { r.value = r.min; r.dispatchEvent(new Event("input")); });
    const first = await timeline(page);
    const same = JSON.stringify(twice.rgba) === JSON.stringify(again.rgba);
    if (back.steps === t0.steps + 1 && t2.steps === t0.steps + 2 && same &&
        first.current === first.first && first.last >= t2.steps)
      pass(`kivra Step, Step Back and the timeline (steps ${t0.steps} to ${t2.steps}, back to ${first.current})`);
    else fail(`kivra Step/Step Back/timeline: ${JSON.stringify([t0, back, t2, first])}, same picture ${same}`);

    // Display rate: one step a display frame; full speed: many.
    const stepsOver = (frames) => page.evaluate((frames) => window.kivraPage.then((p) =>
      new Promise((done) => {
        const M = p.module, steps = () => Number(M.UTF8ToString(M._kv_timeline()).split(" ")[3]);
        let n = 0, s0 = 0;
        const frame = () => {
          if (n === 0) s0 = steps();
          if (n++ === frames) done(steps() - s0);
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      })), frames);
    await page.click("#pause");
    await page.select("#pace", "display");
    const display = await stepsOver(30);
    await page.select("#pace", "full");
    const full = await stepsOver(30);
    if (Math.abs(display - 30) <= 2 && full > 90) pass(`kivra Pace: ${display} and ${full} steps in 30 frames`);
    else fail(`kivra Pace: display rate ${display}, full speed ${full} steps in 30 frames`);
    await page.close();
  }

  // --- Edit mode: add, drag, tie, properties, delete, each undone ---------------------------
  {
    const page = await open("?seed=3&demo=chase&dt=0.01");
    const count = () => inPage(page, (p, M) => M._kv_critter_count());
    const at = (x, y) => inPage(page, (p, M, x, y) => M._kv_edit_critter_at(x, y), x, y);
    const marks = () => inPage(page, (p, M) => M.UTF8ToString(M._kv_edit_marks()));
    await page.click("#editMode");
    const still = await inPage(page, (p, M) => M._kv_editing() === 1 && M._kv_running() === 0);
    const start = await canvasPixels(page);
    const n0 = await count();
    // Empty places, away from the bar.
    const empty = [];
    for (let y = 120; y < 650 && empty.length < 2; y += 37)
      for (let x = 60; x < 500 && empty.length < 2; x += 41)
        if (await at(x, y) < 0 && await at(x + 30, y + 30) < 0 && await at(x - 30, y - 30) < 0)
          empty.push([x, y]);
    const kinds = await inPage(page, (p) => p.kinds());
    await page.select("#kind", String(kinds.find((k) => k.label === "Spring").index));
    await page.mouse.click(...empty[0]);
    const added = (await count()) === n0 + 1 && await at(...empty[0]) === n0;
    await page.select("#kind", "-1");
    // A drag moves it.
    await page.mouse.move(...empty[0]);
    await page.mouse.down();
    await page.mouse.move(empty[0][0] + 40, empty[0][1] + 25, { steps: 4 });
    await page.mouse.up();
    const moved = await at(empty[0][0] + 40, empty[0][1] + 25) === n0;
    // Ctrl+drag ties a spring from it to another critter.
    // The world ran until Edit mode began, so any critter may lie under the bar or beyond the
    // window: tie to whichever other critter shows most, at the middle of where a click finds it.
    const to = (await marks()) && await inPage(page, (p, M, spring) => {
      const onPicture = (x, y) => ["canvas", "marks"].includes(document.elementFromPoint(x, y)?.id);
      const points = new Map();
      for (let y = 0; y < 700; y += 3) for (let x = 0; x < 900; x += 3) {
        const c = M._kv_edit_critter_at(x, y);
        if (c < 0 || c === spring || !onPicture(x, y)) continue;
        if (!points.has(c)) points.set(c, []);
        points.get(c).push([x, y]);
      }
      let best = null;
      for (const [c, list] of points) if (!best || list.length > best[1].length) best = [c, list];
      if (!best) return null;
      const [c, list] = best;
      const mid = [Math.round(list.reduce((s, q) => s + q[0], 0) / list.length),
                   Math.round(list.reduce((s, q) => s + q[1], 0) / list.length)];
      return M._kv_edit_critter_at(...mid) === c && onPicture(...mid) ? mid : list[0];
    }, n0);
    const springsBefore = (await marks()).split("\n").filter((l) => l.startsWith("s ")).length;
    await page.keyboard.down("Control");
    await page.mouse.move(empty[0][0] + 40, empty[0][1] + 25);
    await page.mouse.down();
    await page.mouse.move(...(to || [0, 0]), { steps: 4 });
    await page.mouse.up();
    await page.keyboard.up("Control");
    const springs = (await marks()).split("\n").filter((l) => l.startsWith("s ")).length;
    const tied = springs === springsBefore + 1;
    // Properties: the radius set through the form.
    await page.mouse.click(empty[0][0] + 40, empty[0][1] + 25);
    await page.click("#properties");
    const fieldNames = await page.$$eval("#propsFields input", (i) => i.map((e) => e.name));
    const radius = fieldNames.findIndex((n) => /radius/i.test(n));
    await page.$$eval("#propsFields input", (inputs, i) => { inputs[i].value = "0.5"; }, radius);
    await page.click("#propsOk");
    const fields = await inPage(page, (p, M) => M.UTF8ToString(M._kv_edit_fields()));
    const changed = radius >= 0 && fields.split("\n")[radius + 1].endsWith(" 0.5");
    await shoot(page, "kivra-edit-mode");
    // Delete, then every edit undone: the world as Edit mode found it.
    await page.keyboard.press("Delete");
    const deleted = (await count()) === n0;
    const names = [];
    for (;;) {
      const name = await page.$eval("#undo", (b) => b.disabled ? "" : b.textContent);
      if (!name) break;
      names.push(name);
      await page.keyboard.down("Control");
      await page.keyboard.press("z");
      await page.keyboard.up("Control");
    }
    const undone = JSON.stringify((await canvasPixels(page)).rgba) === JSON.stringify(start.rgba);
    await page.keyboard.down("Control");
    await page.keyboard.press("y");
    await page.keyboard.up("Control");
    const redone = (await count()) === n0 + 1;
    await page.click("#editMode");
    const runs = await inPage(page, (p, M) => M._kv_running());
    const expectedNames = "Undo Delete,Undo Properties,Undo Link,Undo Move,Undo Add Critter";
    if (still && added && moved && tied && changed && deleted && names.join(",") === expectedNames &&
        undone && redone && runs === 1)
      pass("kivra Edit mode: add, move, tie, properties, delete, each undone, and redo");
    else fail(`kivra Edit mode: still ${still}, added ${added}, moved ${moved}, tied ${tied}, ` +
              `properties ${changed}, deleted ${deleted}, undo ${names}, undone ${undone}, ` +
              `redone ${redone}, runs again ${runs}`);
    await page.close();
  }

  // --- Save as BMP: the programs' own writer, the picture shown ----------------------------
  {
    const page = await open("?seed=3&demo=chase&dt=0.01");
    const next = await downloads(page);
    await page.click("#pause");
    await page.click("#bmp");
    const file = await next();
    if (file && file.name === "kivra.bmp") {
      writeFileSync(join(work, "kivra-saved.bmp"), file.bytes);
      checkFrame("kivra Save as BMP: the picture shown", readBmp(join(work, "kivra-saved.bmp")),
                 await canvasPixels(page));
    } else fail(`kivra Save as BMP: ${file && file.name}`);
    await page.close();
  }

  // --- Record Animation: the film kivra-batch writes, byte for byte -----------------------
  {
    const movie = join(site, "film.gif");
    batch("--demo", "chase", "--seed", "7", "--dt", "0.01", "--steps", "5", "--size", "320x240",
          "--movie", movie, "--frames", "12", "--every", "3", "--fps", "20");
    const page = await open("?demo=chase&seed=7&dt=0.01&steps=5&size=320x240");
    const next = await downloads(page);
    const frames = await inPage(page, (p) => p.record(12, 3, 20, "gif").then((b) => b !== null));
    const file = await next();
    const expected = readFileSync(movie);
    if (frames && file && file.name === "kivra.gif" && Buffer.compare(file.bytes, expected) === 0)
      pass(`kivra Record Animation: the GIF film equals kivra-batch's (${expected.length} bytes)`);
    else fail(`kivra Record Animation: ${file && file.name}, ${file && file.bytes.length} bytes, batch ${expected.length}`);
    // WebP: the page writes its own lossless frames; each decodes to kivra-batch's frame. A
    // world with a picture behind it (frames of many colours) and a white one (long runs).
    const webpRuns = [
      ["plain world", ["--load-world", "worlds/plain.kivra"], "world=worlds/plain.kivra", "640x480"],
      ["Chase", ["--demo", "chase", "--seed", "7"], "demo=chase&seed=7", "320x240"]];
    for (const [what, from, query, size] of webpRuns) {
      const webp = join(site, "film.webp");
      batch(...from, "--dt", "0.01", "--steps", "5", "--size", size, "--movie", webp,
            "--frames", "12", "--every", "3", "--fps", "20");
      const again = await open(`?${query}&dt=0.01&steps=5&size=${size}`);
      const nextWebp = await downloads(again);
      await inPage(again, (p) => p.record(12, 3, 20, "webp"));
      const film = await nextWebp();
      // Both films' frames as the browser decodes them, and their durations.
      const decoded = async (bytes) => again.evaluate(async (data) => {
        const decoder = new ImageDecoder({ data: new Uint8Array(data), type: "image/webp" });
        await decoder.tracks.ready;
        const count = decoder.tracks.selectedTrack.frameCount;
        const out = [];
        for (let i = 0; i < count; ++i) {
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
      }, [...bytes]);
      const [mine, theirs] = film ? [await decoded(film.bytes), await decoded(readFileSync(webp))] : [[], []];
      if (film && film.name === "kivra.webp" && mine.length === 12 && mine.join() === theirs.join())
        pass(`kivra Record Animation, ${what}: the WebP film's 12 frames decode to kivra-batch's (${film.bytes.length} bytes, batch ${readFileSync(webp).length})`);
      else fail(`kivra Record Animation, WebP, ${what}: ${film && film.name}, ${JSON.stringify(mine.slice(0, 3))} vs ${JSON.stringify(theirs.slice(0, 3))}`);
      await again.close();
    }

    // Cancel leaves nothing behind and the page runs on.
    const running = await open("?seed=3&demo=chase");
    const cancelled = await inPage(running, (p) => {
      const film = p.record(100000, 1, 25, "gif");
      setTimeout(() => p.cancelRecording(), 100);
      return film;
    });
    const left = await inPage(running, (p, M) => M.FS.readdir(".").filter((f) => f.endsWith(".gif")));
    const before = await timeline(running);
    await new Promise((r) => setTimeout(r, 200));
    const after = await timeline(running);
    if (cancelled === null && left.length === 0 && after.steps > before.steps)
      pass("kivra Record Animation cancelled: no file, the world runs on");
    else fail(`kivra Record Animation cancelled: ${JSON.stringify(cancelled)}, files ${left}, steps ${before.steps} to ${after.steps}`);
    await running.close();
    await page.close();
  }

  // --- A phone: controls a finger can hit, both ways round ----------------------------------
  {
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const page = await open("?seed=3&demo=chase", phone);
    // A phone starts with the panel folded behind its button.
    await page.tap("#panelButton");
    // A check box is hit through its label.
    const small = () => page.$$eval("#bar button, #bar select, #bar input:not([type=checkbox]), #bar label", (all) =>
      all.filter((e) => e.offsetParent !== null && getComputedStyle(e).display !== "none")
        .map((e) => [e.id || e.textContent.trim().slice(0, 20), e.getBoundingClientRect().height])
        .filter(([, h]) => h < 44));
    const tooSmall = await small();
    await shoot(page, "kivra-phone-portrait");
    await page.setViewport({ ...phone, width: 844, height: 390 });
    await new Promise((r) => setTimeout(r, 200));
    await shoot(page, "kivra-phone-landscape");
    const shown = await page.$$eval("#bar button", (b) => b.filter((e) => e.offsetParent !== null).length);
    if (tooSmall.length === 0 && shown > 0) pass(`kivra phone: ${shown} buttons, every control 44 CSS px or more`);
    else fail(`kivra phone: controls under 44 CSS px: ${JSON.stringify(tooSmall)}, ${shown} shown`);
    await page.close();
  }
  server.close();
}
