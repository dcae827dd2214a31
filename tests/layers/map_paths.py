#!/usr/bin/env python3
"""Every path that docs/architecture.md names exists in the tree.

The map is read as a newcomer reads it: every token with a folder part (`program/tables/ur_kit.h`,
`writer/geometry/`, tests/e2e/n_compare.py, `bench/<area>_*.cpp`, or a path below a folder of
program/, felib/ or writer/ such as `common/olc_layout.h` and `plotfiles/vqfil.{h,cpp}`) and every
bare file name of a source kind (`cmpns.cpp`, `ihex_frame.h`). A path with a folder part must name a
file or folder of the tree; one without an extension names the files of that stem (`sections/brsec`);
`{h,cpp}` expands, `*` and `<name>` match as a glob and must match something. A bare file name is
looked for first in the folder of the section it stands in (the heading `## program/run/`), then
anywhere in the sources: a name that no file of the tree carries is stale. Exits 1 naming each
missing path with the line it stands on.

  map_paths.py [--root DIR] [--doc docs/architecture.md]
"""
import argparse
import glob
import os
import re
import sys

# The top folders of the tree that a path may start with.
TOPS = ("platform", "felib", "writer", "program", "tests", "bench", "tools", "examples", "plugins",
        "cmake", "docs", ".ci")
# The trees whose own folders a path may start with (`common/olc_layout.h`, `access/`).
SUBTREES = ("program", "felib", "writer")
# Bare names of these kinds are file names; `DataBase.so`, `LORES.INP` and the like are not ours.
SOURCE_KINDS = (".h", ".hpp", ".cpp", ".c", ".inc", ".py", ".sh", ".md", ".map", ".cmake", ".f90")
SKIP_DIRS = {".git", "__pycache__"}
# Files of the system that the text names beside ours.
OUTSIDE = {"fenv.h"}

# A token with at least one slash, not inside an absolute path or a URL.
PATH_TOKEN = re.compile(r"(?<![\w./$*>-])((?:[A-Za-z0-9_.<>*{}-]+/)+[A-Za-z0-9_.<>*{},-]*)")
BARE_TOKEN = re.compile(r"(?<![\w./$*>-])([A-Za-z0-9_]+(?:\.\{[a-z,]+\}|(?:\.[A-Za-z0-9]+)+))(?![\w/])")
HEADING = re.compile(r"^##\s+(\S+/)")


def expand(token):
    """The forms of a token: `a.{h,cpp}` is `a.h` and `a.cpp`."""
    m = re.search(r"\{([^{}]*)\}", token)
    if not m:
        return [token]
    out = []
    for alt in m.group(1).split(","):
        out += expand(token[:m.start()] + alt + token[m.end():])
    return out


def exists(root, rel):
    """True when rel names something of the tree (a glob matches, a stem has files)."""
    rel = re.sub(r"<[^<>]*>", "*", rel)
    full = os.path.join(root, rel)
    if any(c in rel for c in "*?["):
        return bool(glob.glob(full))
    if os.path.exists(full):
        return True
    # A stem named without its extension: `sections/brsec`, `program/tables/table_ur_cw`.
    return not rel.endswith("/") and bool(glob.glob(full + ".*"))


def resolve(root, token):
    """None when the token is no path of ours, else whether it exists."""
    token = token.rstrip(".,;:")
    if token.endswith("/.") or not token:
        return None
    first = token.split("/", 1)[0]
    if first in ("", ".", ".."):
        return None
    if first in TOPS:
        return all(exists(root, form) for form in expand(token))
    bases = [t for t in SUBTREES if os.path.isdir(os.path.join(root, t, first))]
    if not bases:
        return None
    return all(any(exists(root, os.path.join(b, form)) for b in bases) for form in expand(token))


def source_names(root):
    """{base name: [folders relative to root]} of every file under the top folders."""
    names = {}
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d not in SKIP_DIRS]
            rel = os.path.relpath(folder, root)
            for f in files:
                names.setdefault(f, []).append(rel)
    return names


def check(root, doc):
    names = source_names(root)
    missing = []
    section = None
    fenced = False
    with open(os.path.join(root, doc), encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            if line.startswith("```"):
                fenced = not fenced
                continue
            if fenced:
                continue
            if line.startswith("## "):
                m = HEADING.match(line)
                section = m.group(1) if m else None
            for tok in PATH_TOKEN.findall(line):
                if resolve(root, tok) is False:
                    missing.append(f"{doc}:{n}: {tok.rstrip('.,;:')}")
            for tok in BARE_TOKEN.findall(line):
                forms = expand(tok)
                if not any(f.endswith(SOURCE_KINDS) for f in forms) or tok in OUTSIDE:
                    continue
                for form in forms:
                    if section and exists(root, os.path.join(section, form)):
                        continue
                    if form not in names:
                        missing.append(f"{doc}:{n}: {form} (no file of that name)")
    return missing


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    ap.add_argument("--doc", default=os.path.join("docs", "architecture.md"))
    args = ap.parse_args()
    missing = check(os.path.abspath(args.root), args.doc)
    for m in missing:
        print(m)
    if missing:
        print(f"{len(missing)} path(s) of {args.doc} name nothing in the tree")
        return 1
    print(f"every path of {args.doc} exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
