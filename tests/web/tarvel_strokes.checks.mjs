// A clock that lifts its pen: its link and its parameter text carry the spans; a link's spans
// are read strictly.
export default async function (ctx) {
  const { fail, pass, open } = ctx;
  const page = await open("/tarvel/index.html?seed=3", "tarvelPage");
  const result = await page.evaluate(`window.tarvelPage.then((p) => {
    const base = p.linkText();
    const lifted = base + "pen-up 2\\n0.5 1\\n2 3\\n";
    const opened = p.openLink({ text: lifted });
    const out = { opened, same: p.linkText() === lifted,
                  text: p.clockText().endsWith("\\nPen-up spans 2\\nPen up 0.5\\nPen down 1\\nPen up 2\\nPen down 3") };
    // Each refused whole: the clock keeps the spans it has.
    const bad = ["pen-up 2\\n0.5 1\\n", "pen-up 1\\n1 0.5\\n", "pen-up 0\\n", "pen-up 99999999\\n0 1\\n",
                 "pen-down 1\\n0 1\\n", "pen-up 1\\n0 1\\nmore\\n", "pen-up 1\\n0 nan\\n"];
    out.refused = bad.filter((b) => p.openLink({ text: base + b }) === 0).length === bad.length &&
                  p.linkText() === lifted;
    p.openLink({ text: base });
    out.cleared = !p.linkText().includes("pen-up");
    return out;
  })`);
  if (result.opened === 1 && result.same && result.text && result.refused && result.cleared)
    pass("tarvel link and parameter text carry pen-up spans; bad span lines refused");
  else fail(`tarvel link pen-up spans: ${JSON.stringify(result)}`);
  await page.close();
}
