// PNG pictures the browser cannot decode, wherever the kivra page takes one: kivra-batch's words
// for the same file, the browser's cause where libpng's goes, and the world the desktop keeps or
// opens.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFiles } from "./local_browser.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

export default async function (ctx) {
  const { browser, work, webDir, kivraBatch, fail, pass, poll, canvasPixels, readBmp, checkFrame } = ctx;
  const site = join(work, "png-site");
  mkdirSync(join(site, "worlds"), { recursive: true });
  const { origin, server } = await serveFiles((path) => path.startsWith("/kivra/worlds/")
    ? join(site, path.slice("/kivra/".length)) : join(webDir, path));
  const batch = (cwd, ...args) => spawnSync(kivraBatch, args, { cwd: join(site, cwd) });
  // kivra-batch's warnings, one "Caption: text" a line; the page's box shows the last one.
  const lastWarning = (r) => r.stderr.toString().trim().split("\n").pop();
  const message = (page) => page.evaluate(() => {
    const box = document.getElementById("message");
    return box.style.display === "block"
      ? box.querySelector("h3").textContent + ": " + box.querySelector("p").textContent : "";
  });
  const steps = (page) => page.evaluate(
    "window.kivraPage.then((p) => Number(p.module.UTF8ToString(p.module._kv_timeline()).split(' ')[3]))");
  const open = async (query) => {
    const page = await browser.newPage();
    page.on("pageerror", (e) => fail(`kivra page${query}: ${e.message}`));
    await page.goto(`${origin}/kivra/index.html${query}`);
    await page.waitForFunction("window.kivraPage !== undefined");
    await page.evaluate("window.kivraPage.then(() => 0)");
    return page;
  };

  // A PNG signature, then bytes that are no picture; a world embedding it and one naming it.
  const broken = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                                Buffer.from("no picture follows ".repeat(4))]);
  writeFileSync(join(site, "worlds/broken.png"), broken);
  copyFileSync(join(repo, "kivra/resources/EARTH.BMP"), join(site, "worlds/earth.bmp"));
  if (batch(".", "--demo", "chase", "--seed", "5", "--dt", "0.01", "--steps", "20", "--size", "320x240",
            "--background", "worlds/earth.bmp", "--save-world", "worlds/good.kivra").status !== 0)
    fail("kivra-batch saves the world the PNG checks change");
  const world = JSON.parse(readFileSync(join(site, "worlds/good.kivra")).toString());
  for (const [name, background] of [["embedded.kivra", { png: broken.toString("base64") }],
                                    ["linked.kivra", { path: "broken.png" }]])
    writeFileSync(join(site, "worlds", name), JSON.stringify({ ...world, background }));

  // The browser's words for the broken file, put where kivra-batch puts libpng's.
  const probe = await open("?seed=2");
  const cause = await probe.evaluate((bytes) => createImageBitmap(new Blob([new Uint8Array(bytes)]))
    .then(() => "decoded", (e) => e.message.replace(/\.$/, "")), [...broken]);
  await probe.close();
  const asPage = (said) =>
    said.replace(/\(PNG decoder: [^)]*\)/, `(PNG decoder: the browser cannot decode it: ${cause})`);

  try {
    // A world whose picture is broken opens on white with the reader's warning, as kivra-batch
    // runs it; a picture that is broken is refused and the world shown stays.
    const cases = [
      { what: "embedded PNG, link", query: "?world=worlds/embedded.kivra&dt=0.01&steps=10&size=320x240",
        expected: () => lastWarning(batch(".", "--load-world", "worlds/embedded.kivra", "--dt", "0.01",
                                          "--steps", "10", "--size", "320x240", "--out", "embedded.bmp")),
        frame: "embedded.bmp" },
      { what: "linked PNG background, link", query: "?world=worlds/linked.kivra&dt=0.01&steps=10&size=320x240",
        // kivra-batch names the picture by its place on the disk, the page by its place beside
        // the page.
        expected: () => lastWarning(batch(".", "--load-world", "worlds/linked.kivra", "--dt", "0.01",
                                          "--steps", "10", "--size", "320x240", "--out", "linked.bmp"))
          .replace(join(site, "worlds/"), "/worlds/"),
        frame: "linked.bmp" },
      { what: "embedded PNG, Open", file: "embedded.kivra", opens: true,
        expected: () => lastWarning(batch("worlds", "--load-world", "embedded.kivra", "--steps", "0")) },
      { what: "PNG dropped", file: "broken.png", drop: true, opens: false,
        // kivra-batch's first warning, the reader's; the page shows no second one.
        expected: () => batch("worlds", "--background", "broken.png", "--steps", "0").stderr.toString()
          .trim().split("\n")[0] },
    ];
    for (const c of cases) {
      let expected = asPage(c.expected());
      let page, kept = true;
      if (c.query) {
        page = await open(c.query);
      } else {
        page = await open("?seed=2&demo=chase");
        await page.evaluate("window.kivraPage.then((p) => p.stop())");
        const before = await steps(page);
        if (c.drop) {
          await page.evaluate((bytes, name) => {
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array(bytes)], name));
            window.dispatchEvent(new DragEvent("drop", { dataTransfer: data, cancelable: true }));
          }, [...readFileSync(join(site, "worlds", c.file))], c.file);
        } else {
          await (await page.$("#worldFile")).uploadFile(join(site, "worlds", c.file));
        }
        await poll(() => message(page), (m) => m !== "");
        const after = await steps(page);
        // Opened: the world file's 20 steps; refused: the stopped world as it was.
        kept = before < 20 && (c.opens ? after >= 20 : after === before);
      }
      const said = await message(page);
      if (c.drop) expected = expected.replace(/^PNG Picture: /, `PNG Picture: ${c.file}: `);
      if (c.frame) checkFrame(`kivra ${c.what}, white background`, readBmp(join(site, c.frame)),
                              await canvasPixels(page));
      if (said === expected && kept) pass(`kivra ${c.what}: "${said}"`);
      else fail(`kivra ${c.what}: page "${said}", expected "${expected}", world ${kept ? "as the desktop" : "wrong"}`);
      await page.close();
    }
  } finally {
    server.close();
  }
}
