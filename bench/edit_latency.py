#!/usr/bin/python3
# edit_latency.py WINDOW_ID X Y TOP BOTTOM DRAGGED.png: in the window (its client area's pixels from the top-left),
# selects the critter nearest (X, Y) (the middle of the first sprite found going out from
# there, within the rows TOP ... BOTTOM of the view), drags it 40 pixels right and 24 down, and undoes the drag, each
# as a user would (pointer and key events through the XTEST extension), and prints how long
# the window took to show each answer: from the moment the event was sent to the first change
# of the pixels around the point. DRAGGED.png: the screen after the drag, before the undo.
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

wid, x, y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
top, bottom = int(sys.argv[4]), int(sys.argv[5])
d = display.Display()
window = d.create_resource_object('window', wid)
root = d.screen().root
origin = window.translate_coords(root, 0, 0)
ox, oy = -origin.x, -origin.y
half = 60  # the watched square: 120 x 120 pixels around the point
geometry = window.get_geometry()


def watched(cx, cy):
    left = max(0, min(geometry.width - 2 * half, cx - half))
    top = max(0, min(geometry.height - 2 * half, cy - half))
    return window.get_image(left, top, 2 * half, 2 * half, X.ZPixmap, 0xFFFFFFFF).data


def find_sprite(cx, cy):
    """The middle of the first not-white pixels going out from (cx, cy) in rings."""
    w, h = geometry.width, geometry.height
    data = window.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def coloured(px, py):
        o = 4 * (py * w + px)
        return top <= py < bottom and 0 <= px < w and data[o:o + 3] != b'\xff\xff\xff'

    for r in range(0, max(w, h), 3):
        ring = [(cx + dx, cy + dy) for dx in range(-r, r + 1, 3) for dy in (-r, r)]
        ring += [(cx + dx, cy + dy) for dy in range(-r, r + 1, 3) for dx in (-r, r)]
        for px, py in ring:
            if coloured(px, py):
                xs = [qx for qx in range(px - 30, px + 31) for qy in range(py - 30, py + 31)
                      if coloured(qx, qy)]
                ys = [qy for qx in range(px - 30, px + 31) for qy in range(py - 30, py + 31)
                      if coloured(qx, qy)]
                return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
    sys.exit('edit_latency.py: no critter in sight')


def answer_ms(send, cx, cy, limit=5.0):
    """Sends the events and waits for the pixels around (cx, cy) to change."""
    before = watched(cx, cy)
    start = time.perf_counter()
    send()
    d.sync()
    while time.perf_counter() - start < limit:
        if watched(cx, cy) != before:
            return 1000.0 * (time.perf_counter() - start)
        time.sleep(0.001)
    return float('inf')


def move(px, py):
    xtest.fake_input(d, X.MotionNotify, x=ox + px, y=oy + py)


def button(kind):
    xtest.fake_input(d, kind, 1)


def settle():
    # Whatever the last answer still draws (a repaint in two parts) is done before the next.
    time.sleep(0.5)


x, y = find_sprite(x, y)
print(f'the critter at ({x}, {y}) of the window')
move(x, y)
d.sync()
settle()
results = []
results.append(('select', answer_ms(lambda: (button(X.ButtonPress), button(X.ButtonRelease)), x, y)))
settle()
button(X.ButtonPress)
d.sync()
settle()
steps = [(x + 10, y + 6), (x + 20, y + 12), (x + 30, y + 18), (x + 40, y + 24)]
drag = [answer_ms(lambda p=p: move(*p), x, y) for p in steps]
results.append(('drag (slowest move)', max(drag)))
settle()
button(X.ButtonRelease)
d.sync()
settle()
subprocess.run(['import', '-window', 'root', sys.argv[6]], check=True)
ctrl = d.keysym_to_keycode(XK.string_to_keysym('Control_L'))
z = d.keysym_to_keycode(XK.string_to_keysym('z'))


def undo():
    xtest.fake_input(d, X.KeyPress, ctrl)
    xtest.fake_input(d, X.KeyPress, z)
    xtest.fake_input(d, X.KeyRelease, z)
    xtest.fake_input(d, X.KeyRelease, ctrl)


results.append(('undo', answer_ms(undo, x, y)))
settle()
for what, ms in results:
    print(f'{what:<20} {ms:8.1f} ms')
