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

The case tab_nd_solid_nonli runs on the same fixtures (copies of this folder's T1.FEM and cant.KLF).
"""
import os
import sys

# The mesh and card writers of the user's guide's cantilever.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "examples"))
from cantilever import mesh, model_cards, tfile_cards, result_head_cards, cards, write_lines  # noqa: E402


def main(folder, nx=20, ny=2, nz=2, lx=10.0, ly=1.0, lz=1.0, pz=-100.0):
    nodes, elems = mesh(nx, ny, nz, lx, ly, lz)
    model = model_cards(nodes, elems)
    write_lines(f"{folder}/T1.FEM", tfile_cards(model, nodes, lx, pz))
    write_lines(f"{folder}/cant.KLF", result_head_cards(model) + cards("IEND", [0, 0, 0, 0]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
