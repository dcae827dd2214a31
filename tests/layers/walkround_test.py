#!/usr/bin/env python3
"""The include check of check_layers.py against every way round a layer: a tree of its own with
two folders of program/ (low below high), of felib/ and of writer/, one include at a time, each
with the verdict it must get; then two folders that include each other, which no line of the
map may allow; then the symbol check against a declaration that stands below its definition
(objects compiled with the compiler given, read with the nm given).

    walkround_test.py [--cxx CXX --nm NM]
"""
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


def tree(folder, map_text=MAP):
    for f in ["program/low/y.h", "program/high/x.h", "felib/base/b.h", "felib/top/t.h",
              "writer/base/b.h", "writer/top/t.h"]:
        os.makedirs(os.path.join(folder, os.path.dirname(f)), exist_ok=True)
        open(os.path.join(folder, f), "w").close()
    os.makedirs(os.path.join(folder, "docs"), exist_ok=True)
    with open(os.path.join(folder, "docs", "architecture.md"), "w") as fh:
        fh.write(map_text)


# (a line added to a tree's layers block, the include lines (file, line) of the tree, must fail):
# a pair of folders that include each other stands in no order, whatever the map says of it.
MUTUAL = [
    ("felib", "mutual base top | each calls the other",
     [("felib/base/b.cpp", '#include "felib/top/t.h"'), ("felib/top/t.cpp", '#include "felib/base/b.h"')], True),
    ("writer", "mutual base top | each calls the other",
     [("writer/base/b.cpp", '#include "writer/top/t.h"'), ("writer/top/t.cpp", '#include "writer/base/b.h"')],
     True),
    ("program", "mutual low high | each calls the other",
     [("program/low/a.cpp", '#include "program/high/x.h"'), ("program/high/x.cpp", '#include "program/low/y.h"')],
     True),
    ("felib", "mutual base top | each calls the other", [], True),
    ("felib", "", [("felib/base/b.cpp", '#include "felib/top/t.h"'), ("felib/top/t.cpp", '#include "felib/base/b.h"')],
     True),
    ("felib", "", [("felib/top/t.cpp", '#include "felib/base/b.h"')], False),
]


def with_line(tree_name, line):
    """MAP with LINE added at the end of TREE_NAME's layers block."""
    head = "```layers" + ("" if tree_name == "program" else " " + tree_name) + "\n"
    start = MAP.index(head)
    end = MAP.index("```\n", start + len(head))
    return MAP[:end] + (line + "\n" if line else "") + MAP[end:]


def mutual():
    wrong = 0
    for tree_name, line, includes, must_fail in MUTUAL:
        with tempfile.TemporaryDirectory() as folder:
            tree(folder, with_line(tree_name, line))
            for source, text in includes:
                with open(os.path.join(folder, source), "w") as fh:
                    fh.write(text + "\n")
            r = subprocess.run([sys.executable, CHECK, "includes", "--root", folder],
                               capture_output=True, text=True)
            failed = r.returncode != 0
            if failed != must_fail:
                wrong += 1
                print(f"WRONG: {tree_name}: {line or '(no line)'}: {includes}: {'refused' if failed else 'passed'}\n"
                      f"{r.stdout}{r.stderr}")
    return len(MUTUAL) - wrong, wrong


# (header and its text, the defining source and its text, must fail)
DECLARATIONS = [
    ("program/low/y.h", "namespace ktr { void UP_CALL(int n); }",
     "program/high/x.cpp", "namespace ktr { void UP_CALL(int) {} }", True),
    ("program/high/x.h", "namespace ktr { void UP_CALL(int n); }",
     "program/high/x.cpp", "namespace ktr { void UP_CALL(int) {} }", False),
    ("program/high/x.h", "namespace ktr { void DOWN_CALL(int n); }",
     "program/low/y.cpp", "namespace ktr { void DOWN_CALL(int) {} }", False),
    # A member function or another namespace's function of the same name is not the declaration.
    ("program/low/y.h", "namespace ktr { struct S { void UP_CALL(int n); }; void other(); }",
     "program/high/x.cpp", "namespace ktr { void UP_CALL(int) {} }", False),
    ("program/low/y.h", "namespace ktr::inner { void UP_CALL(int n); }",
     "program/high/x.cpp", "namespace ktr { void UP_CALL(int) {} }", False),
]


def declarations(cxx, nm):
    wrong = 0
    for header, htext, source, stext, must_fail in DECLARATIONS:
        with tempfile.TemporaryDirectory() as folder:
            tree(folder)
            with open(os.path.join(folder, header), "w") as fh:
                fh.write(htext + "\n")
            with open(os.path.join(folder, source), "w") as fh:
                fh.write(stext + "\n")
            sub = os.path.dirname(source).split("/")[-1]
            obj = os.path.join(folder, "ktrcore.dir", sub, os.path.basename(source) + ".o")
            os.makedirs(os.path.dirname(obj))
            subprocess.run([cxx, "-c", os.path.join(folder, source), "-o", obj], check=True)
            objects = os.path.join(folder, "objects.txt")
            with open(objects, "w") as fh:
                fh.write(obj + "\n")
            r = subprocess.run([sys.executable, CHECK, "symbols", "--root", folder, "--objects", objects,
                                "--nm", nm], capture_output=True, text=True)
            failed = r.returncode != 0
            if failed != must_fail:
                wrong += 1
                print(f"WRONG: {header}: {htext}: {'refused' if failed else 'passed'}\n{r.stdout}{r.stderr}")
    return len(DECLARATIONS) - wrong, wrong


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
    passed = len(CASES) - wrong
    p, w = mutual()
    passed, wrong = passed + p, wrong + w
    if "--cxx" in sys.argv:
        p, w = declarations(sys.argv[sys.argv.index("--cxx") + 1], sys.argv[sys.argv.index("--nm") + 1])
        passed, wrong = passed + p, wrong + w
    print(f"{passed} passed, {wrong} failed")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
