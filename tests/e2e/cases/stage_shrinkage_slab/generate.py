#!/usr/bin/env python3
"""Writes the fixtures of this case: the FE card file overhang.KLF (converted to overhang.KLN by
the case runner) and the T-files free.FEM and held.FEM of the slab strip that slab.py (beside this
file) writes with the mesh and card writers of examples/cantilever.py: 9.5 m long, supports at
x = 0 and 7 m, an overhang to 9.5 m, 1 m wide, 0.28 m thick, 19 x 1 x 2 twenty-node hexahedra,
E 3.3E7 kPa, nu 0.2, 2.5 t/m3. free.FEM holds uy at one node only (nothing holds the slab in plan),
held.FEM at every node (held in y, free in x); the KLF file is the same for both.

    python3 tests/e2e/cases/stage_shrinkage_slab/generate.py
"""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
examples = os.path.join(here, "..", "..", "..", "..", "examples")
for support in ("free", "held"):
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(here, "slab.py"), tmp, examples, support],
                       check=True, stdout=subprocess.DEVNULL)
        os.replace(os.path.join(tmp, "overhang.FEM"), os.path.join(here, support + ".FEM"))
        os.replace(os.path.join(tmp, "overhang.KLF"), os.path.join(here, "overhang.KLF"))
