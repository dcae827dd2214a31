#!/usr/bin/env python3
"""Writes pri.KLF, the FE card file of this case (converted to pri.KLN by the case runner): a
1 x 1 x 2 stack of bricks 1 m x 1 m in plan and 0.3 m thick (z 0 to 0.3 and 0.3 to 0.6), each
split into two 15-node prisms (IPRI) along its plan diagonal from (0, 0) to (1, 1). External
element numbers 1 and 2 are the lower prisms (triangles (0,0) (1,0) (1,1) and (0,0) (1,1)
(0,1)), 3 and 4 the upper ones over them. Node order of a prism: corners 1, 3, 5 of the lower
triangle with the mid-side nodes 2, 4, 6 between them, 7, 8, 9 at mid-height over the corners,
10 to 15 the upper triangle as 1 to 6. Seven stress points per prism, as the prism fixtures of
sec_shsec_te_prisms: 1 to 3 at the lower Gauss level, 4 to 7 at the upper one, 3 and 7 at the
triangle's centre (the pair a prism section takes). Load case ONE: sigma xx = 10000 kPa in the
lower prisms, 20000 kPa in the upper ones.

    python3 tests/e2e/cases/sec_shsec_prism_stacks/generate.py
"""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
H = 0.3
g = H / 2 / math.sqrt(3)   # Gauss points at the mid-height of a layer -/+ g


def card(name, values):
    out = []
    vals = ["%16.8E" % v for v in values]
    for i in range(0, len(vals), 4):
        out.append((name if i == 0 else "").ljust(8) + "".join(vals[i:i + 4]))
    return out


nodes = {}   # (x, y, z) -> internal number


def node(p):
    key = tuple(round(c, 9) for c in p)
    if key not in nodes:
        nodes[key] = len(nodes) + 1
    return nodes[key]


def prism(tri, z0):
    a, b, c = tri
    mid = lambda p, q: ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    plan = [a, mid(a, b), b, mid(b, c), c, mid(c, a)]
    z1, zm = z0 + H, z0 + H / 2
    lower = [node((x, y, z0)) for x, y in plan]
    middle = [node((x, y, zm)) for x, y in (a, b, c)]
    upper = [node((x, y, z1)) for x, y in plan]
    centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3)
    inner = [((2 * a[0] + b[0] + c[0]) / 4, (2 * a[1] + b[1] + c[1]) / 4),
             ((a[0] + 2 * b[0] + c[0]) / 4, (a[1] + 2 * b[1] + c[1]) / 4),
             ((a[0] + b[0] + 2 * c[0]) / 4, (a[1] + b[1] + 2 * c[1]) / 4)]
    points = [inner[0] + (zm - g,), inner[1] + (zm - g,), centre + (zm - g,),
              inner[0] + (zm + g,), inner[1] + (zm + g,), inner[2] + (zm + g,), centre + (zm + g,)]
    return lower + middle + upper, points


tris = [((0, 0), (1, 0), (1, 1)), ((0, 0), (1, 1), (0, 1))]
elements = []   # (nodes, points, sigma xx)
for z0, sxx in ((0.0, 10000.0), (H, 20000.0)):
    for t in tris:
        n, p = prism(t, z0)
        elements.append((n, p, sxx))

lines = []
src = open(os.path.join(here, "..", "sec_shsec_te_prisms", "pri.KLF")).read().splitlines()
lines += src[:15]   # identification, hierarchy and dates
by_number = sorted(nodes.items(), key=lambda kv: kv[1])
for p, k in by_number:
    lines += card("GNODE", [100 + k, k, 6, 0])
for p, k in by_number:
    lines += card("GCOORD", [k, p[0], p[1], p[2]])
for e, (n, _, _) in enumerate(elements, 1):
    lines += card("GELMNT1", [e, e, 30, 0] + n)
for e in range(1, len(elements) + 1):
    lines += card("GELREF1", [e, 1, 0, 0] + [0] * 4 + [1, 0, 0, 0] + [0] * 8)
start = next(i for i, l in enumerate(src) if l.startswith("MISOSEL"))
end = next(i for i, l in enumerate(src) if l.startswith("RDPOINTS"))
lines += src[start:end]   # material, load case text, result references
lines += card("RDPOINTS", [-3, 1, len(elements)])
for e, (_, pts, _) in enumerate(elements, 1):
    v = [46, 1, e, 0, 0, 7, 10701, 1, 0]
    for i, p in enumerate(pts, 1):
        v += [i, p[0], p[1], p[2]]
    lines += card("RDPOINTS", v + [1, 0, 0, 0, 1, 0, 0, 0, 1])
lines += card("RVSTRESS", [-3, 1, len(elements)])
for e, (_, _, sxx) in enumerate(elements, 1):
    lines += card("RVSTRESS", [47, 1, e, 0, 1] + [sxx, 0, 0, 0, 0, 0] * 7)
lines += card("RVNODDIS", [-3, 1, len(nodes)])
for _, k in by_number:
    lines += card("RVNODDIS", [11, 1, k, 0] + [0] * 7)
lines += card("IEND", [0, 0, 0, 0])
with open(os.path.join(here, "pri.KLF"), "w") as f:
    f.write("\n".join(lines) + "\n")
