// What both pages share: the module's frame on the canvas element, files in and out, the
// warning box and the URL's options.
"use strict";

// Puts the module's changed rows on the canvas. `api` names the module's frame functions.
function FramePainter(module, canvas, prefix) {
  const ctx = canvas.getContext("2d");
  let image = null;
  const call = (name) => module["_" + prefix + "_frame_" + name]();
  this.paint = function (changed) {
    const w = call("width"), h = call("height");
    if (w === 0 || h === 0) return;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (!image || image.width !== w || image.height !== h) {
      image = ctx.createImageData(w, h);
      changed = h;
      var top = 0;
    } else {
      var top = call("top");
    }
    if (changed <= 0) return;
    const start = top * w * 4, end = (top + changed) * w * 4;
    const pixels = module.HEAPU8.subarray(call("pixels") + start, call("pixels") + end);
    image.data.set(pixels, start);
    ctx.putImageData(image, 0, 0, 0, top, w, changed);
  };
}

// The warning the module showed since the last look, as a box on the page; its text or "".
function ShowPendingWarning(module) {
  const text = module.UTF8ToString(module._kt_take_warning());
  if (!text) return "";
  const nl = text.indexOf("\n");
  ShowMessage(text.slice(0, nl), text.slice(nl + 1));
  return text;
}

// The message box with a title and a text.
function ShowMessage(title, text) {
  const box = document.getElementById("message");
  box.querySelector("h3").textContent = title;
  box.querySelector("p").textContent = text;
  box.style.display = "block";
}

function CloseMessage() {
  document.getElementById("message").style.display = "none";
}

// While the message box is up it has the keys, as a dialog does: Enter or Escape closes it, and
// no key reaches the page behind it. (Captured on the window, before the pages' own handlers.)
window.addEventListener("keydown", (e) => {
  if (document.getElementById("message").style.display !== "block") return;
  if (e.key === "Enter" || e.key === "Escape") CloseMessage();
  e.preventDefault();
  e.stopImmediatePropagation();
}, true);

// The bytes as a file of the module's file system, for the readers, under the file's own name
// (the readers' warnings name it).
async function FileIntoModule(module, file) {
  const name = (file.name || "file").replace(/[\/\\]/g, "_").replace(/^\.+/, "_");
  const bytes = new Uint8Array(await file.arrayBuffer());
  module.FS.writeFile(name, bytes);
  return name;
}

function Download(blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// "WxH" with both sides 1 ... 16384, or null.
function ParseSize(text) {
  const m = /^(\d+)x(\d+)$/.exec(text || "");
  if (!m) return null;
  const w = Number(m[1]), h = Number(m[2]);
  return w >= 1 && h >= 1 && w <= 16384 && h <= 16384 ? [w, h] : null;
}

// The side of a page's square canvas outside fixed frames. The desktop programs draw on a canvas
// the size of the screen and their windows never outgrow it; the page's is the screen's longer
// side in device pixels on both axes, so that a phone turned either way still fits, and never
// less than the window the page starts in.
function CanvasSide() {
  const ratio = window.devicePixelRatio || 1;
  const side = Math.max(screen.width || 0, screen.height || 0, window.innerWidth, window.innerHeight);
  return Math.max(1, Math.round(side * ratio));
}

// The side the canvas may grow to for a window that outgrows it: a large monitor's, at a size
// two or three such canvases still fit the module's memory beside.
const kLargestCanvasSide = 8192;
let refusedSide = Infinity;  // the module could not have a canvas that large (its box said so)

// The canvas's side for the window as it is now: `side`, or when the window has outgrown it
// (moved to a larger screen, or a screen that reports less than the window) the larger side
// `grow(next)` made the canvas, as the desktop's canvas is made on a screen that size. A side
// the module refused is not asked for again, so its box shows once.
function GrownSide(side, grow) {
  const next = Math.min(CanvasSide(), kLargestCanvasSide);
  if (next <= side || next >= refusedSide) return side;
  if (grow(next)) return next;
  refusedSide = next;
  return side;
}

// kivra's canvas, whose shape its sprites follow (the Vary fit scales them by window over canvas
// on each axis, as the desktop's does over a canvas the screen's size): the screen's width and
// height in device pixels as it is turned now, never less than the window, at most the largest
// side. A square canvas would squash them in any window not square.
function CanvasShape() {
  const ratio = window.devicePixelRatio || 1;
  const side = (screenSide, windowSide) => Math.min(kLargestCanvasSide,
    Math.max(1, Math.round(Math.max(screenSide || 0, windowSide) * ratio)));
  return [side(screen.width, window.innerWidth), side(screen.height, window.innerHeight)];
}

// The canvas's shape for the window as it is now: `shape`, or when the screen has turned or the
// window has outgrown it the shape `make(width, height)` made the canvas. A shape the module
// refused is not asked for again, so its box shows once.
let refusedShape = "";
function ReshapedCanvas(shape, make) {
  const next = CanvasShape();
  if (next[0] === shape[0] && next[1] === shape[1]) return shape;
  if (next.join("x") === refusedShape) return shape;
  if (make(...next)) return next;
  refusedShape = next.join("x");
  return shape;
}

// The window's size in device pixels, within the canvas: what the picture is drawn at.
function ClientSize(side, height = side) {
  const ratio = window.devicePixelRatio || 1;
  return [Math.min(side, Math.max(1, Math.round(window.innerWidth * ratio))),
          Math.min(height, Math.max(1, Math.round(window.innerHeight * ratio)))];
}

// The element covers the window; where the window has outgrown the canvas it is stretched.
function CoverWindow(canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = Math.max(width / ratio, window.innerWidth) + "px";
  canvas.style.height = Math.max(height / ratio, window.innerHeight) + "px";
}

// A fixed frame is shown at one canvas pixel per device pixel.
function ShowFixedFrame(canvas) {
  document.body.classList.add("fixed");
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = canvas.width / ratio + "px";
  canvas.style.height = canvas.height / ratio + "px";
}

// Text through deflate-raw and base64url, and back, for links that carry a whole clock.
async function PackText(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// The text, or an exception when the packed text is damaged or unpacks to more than limit bytes
// (it stops there: a small link may unpack to anything).
async function UnpackText(packed, limit) {
  const base64 = packed.replace(/-/g, "+").replace(/_/g, "/");
  const binary = atob(base64 + "===".slice((base64.length + 3) % 4));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  const reader = stream.getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel();
      throw new Error("more than " + limit + " bytes");
    }
    parts.push(value);
  }
  return await new Blob(parts).text();
}

// f(address) with the text as a C string in the module's heap, not on its small stack, which a
// long text would overrun; null when the heap cannot hold it.
function WithCString(module, text, f) {
  const size = module.lengthBytesUTF8(text) + 1;
  const address = module._malloc(size);
  if (!address) return null;
  try {
    module.stringToUTF8(text, address, size);
    return f(address);
  } finally {
    module._free(address);
  }
}

// --- The clipboard, and a text box where the browser gives none ---------------------------
// navigator.clipboard exists only on pages served over https or from this computer, and the
// browser may refuse it; the text then goes through a box the user copies from or pastes into,
// which says why.

// Why the clipboard could not be used, for the box.
function ClipboardTrouble(err) {
  if (!navigator.clipboard)
    return "This browser gives the page no clipboard here (it does on pages served over https or from this computer).";
  const why = err && err.message ? " (" + err.message + ")" : "";
  return "The browser refused the page the clipboard" + why + ".";
}

// The box: { title, why, text, pasting }; resolves to the box's text on OK, null when cancelled.
function ClipboardBox(options) {
  document.getElementById("clipboard")?.remove();
  const box = document.createElement("div");
  box.id = "clipboard";
  box.setAttribute("role", "dialog");
  const title = document.createElement("h3");
  title.textContent = options.title;
  const why = document.createElement("p");
  why.textContent = options.why + (options.pasting ? " Paste the text here, then OK." : " Copy the text from here.");
  const area = document.createElement("textarea");
  area.value = options.text || "";
  area.spellcheck = false;
  const buttons = document.createElement("div");
  const ok = document.createElement("button");
  ok.textContent = options.pasting ? "OK" : "Close";
  buttons.append(ok);
  let cancel = null;
  if (options.pasting) {
    cancel = document.createElement("button");
    cancel.textContent = "Cancel";
    buttons.append(cancel);
  }
  box.append(title, why, area, buttons);
  document.body.append(box);
  area.focus();
  area.select();
  return new Promise((resolve) => {
    const close = (value) => { box.remove(); resolve(value); };
    ok.onclick = () => close(options.pasting ? area.value : null);
    if (cancel) cancel.onclick = () => close(null);
    // The box has the keys: the page's own keys do not act on what is typed into it.
    box.addEventListener("keydown", (e) => {
      if (e.key === "Escape") close(null);
      e.stopPropagation();
    });
  });
}

// Puts the text on the clipboard, or into the box; resolves once it is there or the box is up.
async function CopyText(title, text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (err) {
    ClipboardBox({ title, why: ClipboardTrouble(err), text });
    return false;
  }
}

// The clipboard's text, or what the user pasted into the box; null when cancelled.
async function PasteText(title) {
  try {
    return await navigator.clipboard.readText();
  } catch (err) {
    return await ClipboardBox({ title, why: ClipboardTrouble(err), pasting: true });
  }
}

// --- The control panel ----------------------------------------------------------------------
// The control bar folds away behind a button that stays in the corner. A small touch screen
// (a phone, either way up) starts with the panel folded, since it would cover much of the
// picture; elsewhere it starts open. The H key folds it too.
function SmallTouchScreen() {
  return window.matchMedia("(pointer: coarse) and (max-width: 600px), " +
                           "(pointer: coarse) and (max-height: 600px)").matches;
}

function ShowPanel() {
  const bar = document.getElementById("bar");
  let button = document.getElementById("panelButton");
  if (!button) {
    button = document.createElement("button");
    button.id = "panelButton";
    button.textContent = "\u2630";
    button.title = "Controls";
    button.setAttribute("aria-label", "Controls");
    button.setAttribute("aria-controls", "bar");
    button.onclick = () => bar.classList.toggle("hidden");
    const label = () => button.setAttribute("aria-expanded", String(!bar.classList.contains("hidden")));
    new MutationObserver(label).observe(bar, { attributes: true, attributeFilter: ["class"] });
    document.body.append(button);
    if (SmallTouchScreen()) bar.classList.add("hidden");
    else bar.classList.remove("hidden");
    label();
  }
}

// --- Long fixed frames ----------------------------------------------------------------------
// A fixed frame of many steps runs in slices of about a frame's time, so the tab keeps
// answering: a progress line with a Cancel button shows once it has taken a moment. The steps
// are the same calls in the same order as in one go, so the picture is the same.
// step(n) makes n steps. Resolves to the number of steps made: count, or fewer when cancelled.
async function StepInSlices(count, step) {
  const sliceMs = 30, showAfterMs = 300;
  const t0 = performance.now();
  let done = 0, slice = 1, cancelled = false, line = null;
  // A message between slices lets the page draw and take input, without a timer's delay.
  const channel = new MessageChannel();
  const yieldToPage = () => new Promise((resolve) => {
    channel.port1.onmessage = resolve;
    channel.port2.postMessage(0);
  });
  while (done < count && !cancelled) {
    const n = Math.min(slice, count - done);
    const t = performance.now();
    step(n);
    done += n;
    const took = performance.now() - t;
    // Grow or shrink the slice towards sliceMs, at most doubling, from what this one took.
    slice = Math.max(1, Math.min(2 * slice, Math.round(n * sliceMs / Math.max(took, 0.01))));
    if (done >= count) break;
    if (!line && performance.now() - t0 > showAfterMs) {
      line = document.createElement("div");
      line.id = "stepProgress";
      line.append(document.createElement("span"));
      const cancel = document.createElement("button");
      cancel.textContent = "Cancel";
      cancel.onclick = () => { cancelled = true; };
      line.append(cancel);
      document.body.append(line);
    }
    if (line)
      line.firstChild.textContent = `Step ${done.toLocaleString("en-US")} of ${count.toLocaleString("en-US")}`;
    await yieldToPage();
  }
  if (line) {
    if (cancelled) {
      line.firstChild.textContent =
        `Cancelled at step ${done.toLocaleString("en-US")} of ${count.toLocaleString("en-US")}`;
      line.lastChild.remove();
    } else {
      line.remove();
    }
  }
  return done;
}

// --- Installed and offline ------------------------------------------------------------------
// The page's service worker keeps the page, its module and its files for use with no network.
// (Browsers give pages a service worker over https or from this computer only.)
if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch(() => { /* the page works without one */ });
  });
}

// The browser decoder's words for why it refused a PNG file.
function PngTroubleCause(err) {
  return err && err.message ? err.message.replace(/\.$/, "") : "the picture is damaged";
}

// A PNG file the browser's decoder cannot decode: the file's name and the PNG reader's words in
// a box, the browser's cause where the desktop's decoder gives its own. Returns the box's
// "caption\ntext", as ShowPendingWarning does.
function ShowPngTrouble(name, err) {
  const cause = PngTroubleCause(err);
  const text = `${name}: The PNG picture cannot be read: the file is damaged or incomplete ` +
    `(PNG decoder: the browser cannot decode it: ${cause}).`;
  ShowMessage("PNG Picture", text);
  return "PNG Picture\n" + text;
}
