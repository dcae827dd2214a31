#!/usr/bin/env python3
"""Writes the fixtures of this case: the T-file T1.FEM of a solid cantilever and the FE card
file cant.KLF (converted to cant.KLN by the case runner) that gives the run its load case.

The beam runs along x over 0..10 with a 1 x 1 section, meshed by 20 x 2 x 2 twenty-node
hexahedra (E 3.0E7, nu 0.2); the root x = 0 is fixed and load case 1 puts -100 in z, spread
equally over the nodes of the tip x = 10. Node numbering and element node order are those of
the solver tests' brick mesh. Cards are 72 columns: an 8-column name and four E16.8 fields,
continuation cards with a blank name. The card file repeats the model (the result reader
needs its nodes and elements) and adds the result-case reference of load case 1; supports and
loads stand on the T-file only.

    python3 tests/e2e/cases/nl_vav_cantilever/generate.py tests/e2e/cases/nl_vav_cantilever
"""
import os
import sys

# The twenty-node brick's node order and the card writer of the user's guide's cantilever.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "examples"))
from cantilever import NAT, cards  # noqa: E402


def main(folder, nx=20, ny=2, nz=2, lx=10.0, ly=1.0, lz=1.0, pz=-100.0):
    nid, nodes = {}, []
    for k in range(2 * nz + 1):
        for j in range(2 * ny + 1):
            for i in range(2 * nx + 1):
                if (i & 1) + (j & 1) + (k & 1) > 1:
                    continue
                nid[(i, j, k)] = len(nodes) + 1
                nodes.append((lx * i / (2.0 * nx), ly * j / (2.0 * ny), lz * k / (2.0 * nz)))
    elems = []
    for ez in range(nz):
        for ey in range(ny):
            for ex in range(nx):
                elems.append([nid[(2 * ex + 1 + a, 2 * ey + 1 + b, 2 * ez + 1 + c)] for a, b, c in NAT])
    model = cards("IDENT", [1, 1, 0, 0])
    for k in range(1, len(nodes) + 1):
        model += cards("GNODE", [k, k, 0, 0])
    for k, x in enumerate(nodes, 1):
        model += cards("GCOORD", [k, *x])
    for e, el in enumerate(elems, 1):
        model += cards("GELMNT1", [e, e, 20, 0, *el])
    for e in range(1, len(elems) + 1):
        model += cards("GELREF1", [e, 1] + [0] * 10)
    model += cards("MISOSEL", [1, 3.0e7, 0.2, 0, 0, 1.0e-5, 0, 0])
    out = list(model)
    for k, x in enumerate(nodes, 1):
        if abs(x[0]) < 1e-9:
            out += cards("BNBCD", [k, 6, 1, 1, 1, 0, 0, 0])
    tip = [k for k, x in enumerate(nodes, 1) if abs(x[0] - lx) < 1e-9]
    for k in tip:
        out += cards("BNLOAD", [1, 0, 0, 0, k, 3, 0, 0, pz / len(tip), 0, 0, 0])
    out += cards("IEND", [0, 0, 0, 0])
    with open(f"{folder}/T1.FEM", "w") as f:
        f.write("\n".join(out) + "\n")
    # One superelement of type 1 at hierarchy level 1, then its records.
    klf = cards("IDENT", [1, 1, 0, 0]) + cards("HIERARCH", [8, 1, 1, 0, 1, 1, 1, 0]) + cards("IEND", [1, 0, 0, 0])
    klf += model
    # The result-case reference: a header, then run 1, load case 1, real.
    klf += ["RDRESREF -2.00000000E+00  1.00000000E+00  0.00000000E+00"]
    klf += cards("RDRESREF", [10, 1, 1, 1, 0, 0, 1, 2, 1, 0])[:2] + ["          0.10000000E+01  0.00000000E+00"]
    klf += cards("IEND", [0, 0, 0, 0])
    with open(f"{folder}/cant.KLF", "w") as f:
        f.write("\n".join(klf) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
