#!/usr/bin/env python3
# big_world.py IN N OUT [--sparse]: the world file IN with its critters repeated to N, the
# copies laid side by side over a larger area so the density stays IN's, links remapped within
# each copy and the score table repeated per copy (dense rows, or with --sparse the non-zero
# entries only). Every copy but the first turns its cursor critters into fixed ones: all
# cursor critters follow the one world cursor, so copies of them would gather on one spot.
import json
import math
import sys

args = [a for a in sys.argv[1:] if not a.startswith('--')]
sparse = '--sparse' in sys.argv[1:]
w = json.load(open(args[0]))
n = int(args[1])
c0 = w['critters']
k = len(c0)
copies = (n + k - 1) // k
side = math.ceil(math.sqrt(copies))
lo, hi = w['world']['boundsLow'], w['world']['boundsHigh']
bw, bh = hi[0] - lo[0], hi[1] - lo[1]
w['world']['boundsHigh'] = [lo[0] + side * bw, lo[1] + side * bh]
LINK_KEYS = ('predators', 'prey', 'springPartners', 'attractors')
out = []
for r in range(copies):
    dx, dy = (r % side) * bw, (r // side) * bh
    for c in c0:
        d = json.loads(json.dumps(c))
        d['position'] = [c['position'][0] + dx, c['position'][1] + dy]
        for key in LINK_KEYS:
            if isinstance(d.get(key), list):
                d[key] = [x + r * k for x in d[key] if x + r * k < n]
        if r > 0 and d['kind'] == 'CursorCritter':
            d['kind'] = 'FixedCritter'
            d.pop('followRate', None)
        out.append(d)
out = out[:n]
w['critters'] = out
m = len(out)
s = w['scores']
if isinstance(s, dict):
    base = {(a, b): v for a, b, v in s['entries']}
else:
    base = {(a, b): s[a][b] for a in range(k) for b in range(k) if s[a][b] != 0}
entries = []
for r in range(copies):
    for (a, b), v in sorted(base.items()):
        ia, ib = r * k + a, r * k + b
        if ia < m and ib < m:
            entries.append([ia, ib, v])
if sparse:
    w['scores'] = {'entries': entries}
else:
    dense = [[0] * m for _ in range(m)]
    for a, b, v in entries:
        dense[a][b] = v
    w['scores'] = dense
json.dump(w, open(args[2], 'w'))
