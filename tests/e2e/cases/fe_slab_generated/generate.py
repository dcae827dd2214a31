#!/usr/bin/env python3
"""Writes the fixtures of this case: slab.KLF and slab.INP of examples/slab.py for a slab of
3 x 2 elements (24 shell sections) with 3 design cases, DM=V, the SHSEC statement with VER=1
(the listing prints the section forces that the stresses of the dead load integrate to).

    python3 tests/e2e/cases/fe_slab_generated/generate.py [folder]
"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
folder = sys.argv[1] if len(sys.argv) > 1 else here
script = os.path.join(here, "..", "..", "..", "..", "examples", "slab.py")
subprocess.run([sys.executable, script, folder, "--nx", "3", "--ny", "2", "--cases", "3", "--dm", "V"], check=True)
path = os.path.join(folder, "slab.INP")
with open(path) as f:
    lines = [l + " VER=1" if l.startswith("SHSEC ") else l for l in f.read().splitlines()]
with open(path, "w") as f:
    f.write("\n".join(lines) + "\n")
