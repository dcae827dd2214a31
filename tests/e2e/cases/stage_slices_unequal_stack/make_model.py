#!/usr/bin/env python3
"""Writes cantilever.FEM and cantilever.KLF as examples/cantilever.py does (10 x 2 x 2
twenty-node hexahedra, x 0..10, a 1 m x 1 m section, E 3.0E7, nu 0.2, the root fixed, -100 kN
in z over the tip nodes), with the plane between the two elements through the depth moved from
z = 0.5 to z = 0.6: the lower elements are 0.6 m high, the upper ones 0.4 m. Every z (the
nodes of both files and the stress points of the KLF file) is mapped by the function that is
linear in each element, so the mid-side nodes and the Gauss points keep their places in the
elements.

    python3 make_model.py [folder]     (cantilever.py beside it)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cantilever  # noqa: E402

SPLIT = 0.6


def z_map(z):
    return z * SPLIT / 0.5 if z <= 0.5 else SPLIT + (z - 0.5) * (1.0 - SPLIT) / 0.5


def records(lines):
    """Card records: [name, values, extra lines kept as they are]."""
    out = []
    for line in lines:
        name = line[:8].strip()
        if name:
            out.append([line[:8], [], line])
        elif out and out[-1][1] is not None:
            out[-1][2] += "\n" + line
        else:
            out.append([None, None, line])
        if out[-1][1] is not None:
            body = line[8:]
            try:
                out[-1][1] += [float(body[i:i + 16]) for i in range(0, len(body.rstrip()), 16)]
            except ValueError:
                out[-1][1] = None
    return out


def remap(path):
    lines = open(path).read().splitlines()
    result = []
    for name, values, text in records(lines):
        key = name.strip() if name else ""
        if key == "GCOORD" and values:
            values[3] = z_map(values[3])
            result += cantilever.cards("GCOORD", values)
        elif key == "RDPOINTS" and values and values[0] > 0:
            n = int(values[5])
            for p in range(n):
                at = 9 + 4 * p + 3
                values[at] = z_map(values[at])
            result += cantilever.cards("RDPOINTS", values)
        else:
            result += text.split("\n")
    with open(path, "w") as f:
        f.write("\n".join(result) + "\n")


folder = sys.argv[1] if len(sys.argv) > 1 else "."
cantilever.main(folder)
for name in ("cantilever.FEM", "cantilever.KLF"):
    remap(os.path.join(folder, name))
