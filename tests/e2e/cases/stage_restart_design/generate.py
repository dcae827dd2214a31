#!/usr/bin/env python3
"""Writes the fixtures of this case, and of nl_vav_water_in_cracks: the T-file T1.FEM of a solid
cantilever and the FE card file cant.KLF (converted to cant.KLN by the case runner), which are
the cantilever.FEM and cantilever.KLF that examples/cantilever.py writes (10 x 2 x 2
twenty-node hexahedra over x 0..10 with a 1 x 1 section, E 3.0E7, nu 0.2, the root fixed and
-100 in z spread over the tip nodes), under the names the cases' inputs give.

    python3 tests/e2e/cases/stage_restart_design/generate.py tests/e2e/cases/stage_restart_design
"""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
folder = sys.argv[1] if len(sys.argv) > 1 else here
script = os.path.join(here, "..", "..", "..", "..", "examples", "cantilever.py")
with tempfile.TemporaryDirectory() as tmp:
    subprocess.run([sys.executable, script, tmp], check=True)
    os.replace(os.path.join(tmp, "cantilever.FEM"), os.path.join(folder, "T1.FEM"))
    os.replace(os.path.join(tmp, "cantilever.KLF"), os.path.join(folder, "cant.KLF"))
