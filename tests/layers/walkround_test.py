#!/usr/bin/env python3
"""The include check of check_layers.py against every way round a layer: a tree of its own with
two folders of program/ (low below high), of felib/ and of writer/, one include at a time, each
with the verdict it must get."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

MAP = """# map
```layers
1 low  | the ground
2 high | above it
```

```layers felib
1 base | the ground
2 top  | above it
```

```layers writer
1 base | the ground
2 top  | above it
```
"""

# (including file, include line, must fail)
CASES = [
    ("program/low/a.cpp", '#include "program/high/x.h"', True),
    ("program/low/a.cpp", '#include "../high/x.h"', True),
    ("program/low/a.cpp", '#include <program/high/x.h>', True),
    ("program/low/a.cpp", '#include "program/low/../high/x.h"', True),
    ("program/low/a.cpp", '#  include "./../high/x.h"', True),
    ("program/low/a.cpp", '#include "program/low/../low/y.h"', True),
    ("program/low/a.cpp", '#include "program/low/y.h"', False),
    ("program/low/a.cpp", '#include "y.h"', False),
    ("program/high/x.cpp", '#include "program/low/y.h"', False),
    ("program/high/x.cpp", '#include "felib/top/t.h"', False),
    ("felib/base/b.cpp", '#include "felib/top/t.h"', True),
    ("felib/base/b.cpp", '#include "../top/t.h"', True),
    ("felib/top/t.cpp", '#include "felib/base/b.h"', False),
    ("felib/top/t.cpp", '#include "program/low/y.h"', True),
    ("writer/base/b.cpp", '#include <writer/top/t.h>', True),
    ("writer/top/t.cpp", '#include "felib/base/b.h"', True),
    ("writer/top/t.cpp", '#include <vector>', False),
]


def tree(folder):
    for f in ["program/low/y.h", "program/high/x.h", "felib/base/b.h", "felib/top/t.h",
              "writer/base/b.h", "writer/top/t.h"]:
        os.makedirs(os.path.join(folder, os.path.dirname(f)), exist_ok=True)
        open(os.path.join(folder, f), "w").close()
    os.makedirs(os.path.join(folder, "docs"), exist_ok=True)
    with open(os.path.join(folder, "docs", "architecture.md"), "w") as fh:
        fh.write(MAP)


def main():
    wrong = 0
    for source, line, must_fail in CASES:
        with tempfile.TemporaryDirectory() as folder:
            tree(folder)
            with open(os.path.join(folder, source), "w") as fh:
                fh.write(line + "\n")
            r = subprocess.run([sys.executable, CHECK, "includes", "--root", folder],
                               capture_output=True, text=True)
            failed = r.returncode != 0
            if failed != must_fail:
                wrong += 1
                print(f"WRONG: {source}: {line}: {'refused' if failed else 'passed'}\n{r.stdout}{r.stderr}")
    print(f"{len(CASES) - wrong} passed, {wrong} failed")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
