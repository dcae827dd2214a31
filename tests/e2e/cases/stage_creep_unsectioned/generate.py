#!/usr/bin/env python3
"""Writes the fixtures of this case: the T-file hx.FEM and the FE card file strip_hx.KLF
(converted to strip_hx.KLN by the case runner) of the tie that examples/creep_tie.py writes
with the mesh and card writers of examples/cantilever.py: 6 m long, 1 m wide, 0.40 m thick,
12 x 1 x 2 twenty-node hexahedra, E 3.1E7 kPa, nu 0.15, 2.5 t/m3; ux held at every node of both
end faces, uz on the bottom edges of both ends, uy at one node.

    python3 tests/e2e/cases/stage_creep_unsectioned/generate.py
"""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
examples = os.path.join(here, "..", "..", "..", "..", "examples")
with tempfile.TemporaryDirectory() as tmp:
    subprocess.run([sys.executable, os.path.join(examples, "creep_tie.py"), tmp, examples, "hx"],
                   check=True, stdout=subprocess.DEVNULL)
    for name in ("hx.FEM", "strip_hx.KLF"):
        os.replace(os.path.join(tmp, name), os.path.join(here, name))
