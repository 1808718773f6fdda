// Both pages: a window that outgrows the canvas the page was made with (moved to a larger
// monitor, or on a screen that reports less than the window) gets a larger canvas, with the
// world or the clock as it was and the picture sharp and centred on it.
const pages = [["kivra", "kivraPage", "seed=4&demo=chase&dt=0.01"], ["tarvel", "tarvelPage", "seed=4"]];

// One canvas pixel to a device pixel over the whole window.
const sharpOver = (s) => {
  const [w, h, ratio] = s.window;
  return s.width === Math.round(w * ratio) && s.height === Math.round(h * ratio) &&
    s.box[0] === 0 && s.box[1] === 0 && s.box[2] * ratio === s.width && s.box[3] * ratio === s.height;
};
const centred = (s) => Math.abs((s.ink[0] + s.ink[2]) / 2 - 0.5) < 0.12 &&
                       Math.abs((s.ink[1] + s.ink[3]) / 2 - 0.5) < 0.12;

// What must come through the new canvas unchanged: kivra's critters and history (the step
// count runs on from where it was), tarvel's whole clock.
const state = (page, program) => page.evaluate((program) => window[program + "Page"].then((p) => {
  const M = p.module;
  if (program === "tarvel") return M.UTF8ToString(M._tv_link_text());
  const [first, , , steps] = M.UTF8ToString(M._kv_timeline()).split(" ").map(Number);
  return { critters: M._kv_critter_count(), first, steps };
}), program);

export default async function ({ browser, origin, fail, pass, shoot, screenOf: emulate, shown }) {
  // [width, height, scale] of the window, [width, height] of the screen.
  const screenOf = (page, [width, height, scale], screen) => emulate(page, width, height, scale, false, screen);
  const cases = [
    // what, screen and window at load, then the window and the screen
    ["moved to a 1920x1200 monitor", [800, 600, 1], [800, 600], [1600, 1000, 1], [1920, 1200]],
    ["on a screen that says 800x600", [800, 600, 1], [800, 600], [1600, 1000, 1], [800, 600]],
    ["moved to a 1920x1200 monitor at twice the density", [800, 600, 1], [800, 600], [1600, 1000, 2], [1920, 1200]],
    ["moved to a 1920x1200 monitor while paused", [800, 600, 1], [800, 600], [1600, 1000, 1], [1920, 1200], true],
  ];
  for (const [program, pageVar, query] of pages) {
    for (const [what, from, fromScreen, to, toScreen, paused] of cases) {
      if (paused && program === "tarvel") continue;
      const name = `${program} ${what}`;
      const page = await browser.newPage();
      page.on("pageerror", (e) => fail(`${name}: ${e.message}`));
      await screenOf(page, from, fromScreen);
      await page.goto(`${origin}/${program}/index.html?${query}`);
      await page.waitForFunction(`window.${pageVar} !== undefined`);
      await page.evaluate(`window.${pageVar}.then(() => 0)`);
      await page.evaluate(() => document.getElementById("bar").classList.add("hidden"));
      const run = () => page.evaluate((program) => window[program + "Page"].then((p) => {
        if (program === "tarvel") p.tick(400);
        else p.module._kv_step(200);
      }), program);
      if (program === "tarvel") await page.evaluate(() => window.tarvelPage.then((p) => p.module._tv_command_preset(3)));
      await run();
      // Paused, the grown picture is the world as it stands, painted at once.
      if (paused) await page.evaluate(() => window.kivraPage.then((p) => p.module._kv_set_running(0)));
      const before = await state(page, program);
      const small = await shown(page);
      await screenOf(page, to, toScreen);
      const after = await state(page, program);
      if (!paused) await run();
      await new Promise((r) => setTimeout(r, 200));
      const s = await shown(page);
      const kept = program === "tarvel" ? after === before
        : after.critters === before.critters && after.first === before.first && after.steps >= before.steps;
      // kivra's world covers the grown window (paused: the world as it stood, mapped over it, so
      // its critters need not lie about the middle); tarvel's figure is drawn at the new size.
      const filled = program === "tarvel"
        ? Math.abs((s.ink[3] - s.ink[1]) - (small.ink[3] - small.ink[1])) < 0.1
        : (s.ink[2] > from[0] / to[0] || s.ink[3] > from[1] / to[1]) && (!paused || after.steps === before.steps);
      const ok = sharpOver(small) && sharpOver(s) && kept && (paused || centred(s)) && filled;
      if (ok) pass(`${name}: ${s.width}x${s.height}, sharp, centred, state kept`);
      else fail(`${name}: ${JSON.stringify({ small, s, before, after })}`);
      // The screenshot covers the emulated window, not the browser's own.
      await page.setViewport({ width: to[0], height: to[1], deviceScaleFactor: to[2] });
      await shoot(page, `regrow-${program}-${to[0]}x${to[1]}x${to[2]}-screen-${toScreen[0]}${paused ? "-paused" : ""}`);
      await page.close();
    }
  }

  // --- A larger canvas the memory cannot hold ----------------------------------------------
  // The module's box once, the canvas as it was, stretched over the window, and the page goes
  // on; a later resize to that size again asks no more.
  // (The box is the last refusal: tarvel's page may then also be refused its copy of the frame,
  // whose box has the words the other way round.)
  const words = ["Failure in Bitmap Allocation!", "Memory Problems!"];
  for (const program of ["kivra", "tarvel"]) {
    const [, pageVar, query] = pages.find((p) => p[0] === program);
    const page = await browser.newPage();
    page.on("pageerror", (e) => fail(`${program} canvas growth refused: ${e.message}`));
    await screenOf(page, [800, 600, 1], [800, 600]);
    await page.goto(`${origin}/${program}/index.html?${query}`);
    await page.waitForFunction(`window.${pageVar} !== undefined`);
    await page.evaluate(`window.${pageVar}.then((p) => {
      const M = p.module;
      window.taken = [];
      for (let size = 1 << 28; size >= 1 << 12;) {
        const a = M._malloc(size);
        if (a) window.taken.push(a);
        else size >>= 1;
      }
    })`);
    await screenOf(page, [1600, 1000, 1], [1920, 1200]);
    await page.evaluate(`window.${pageVar}.then((p) => { for (const a of window.taken) p.module._free(a); })`);
    const box = await page.$eval("#message", (e) => [e.style.display === "block",
      e.querySelector("h3").textContent, e.querySelector("p").textContent]);
    await page.keyboard.press("Escape");
    await screenOf(page, [1500, 1000, 1], [1920, 1200]);
    await screenOf(page, [1600, 1000, 1], [1920, 1200]);
    const again = await page.$eval("#message", (e) => e.style.display === "block");
    await page.evaluate(`window.${pageVar}.then((p) => p.module._kv_step ? p.module._kv_step(5) : p.tick(5))`);
    const s = await shown(page);
    if (box[0] && words.includes(box[1]) && words.includes(box[2]) && box[1] !== box[2] && !again && s.width === 800 &&
        s.box[2] === 1600 && s.box[3] === 1000)
      pass(`${program} canvas growth refused: "${box[1]}: ${box[2]}" once, the canvas kept and stretched`);
    else fail(`${program} canvas growth refused: ${JSON.stringify({ box, again, s })}`);
    await page.close();
  }
}
