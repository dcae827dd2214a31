#!/usr/bin/env python3
"""Every header compiles alone and every source carries its own includes.

    check_includes.py [--root <tree>] <build folder> [jobs [regex]]
                                 (regex: only the paths it finds; the tree: the one above .ci/)

The builds compile in unity batches (a handful of sources as one), where a source that misses
an include still compiles when a neighbour of its batch made the name known before it, and the
suites take GoogleTest from a precompiled header. This check compiles, without either, each
source of the tree (the code under test, the tests, the benchmarks and the tools: every source
that the build folder's compile_commands.json names, inside a unity batch or on its own) alone,
with the build's own compiler (make includes takes the test build's, g++, which compiles them
all),
with the flags of its own target, and each header alone (a file that includes it and nothing
else, with the flags of a source of its folder), syntax only (-fsyntax-only, warnings off: the
builds report those). A header that a source (one compiled without a precompiled header)
includes first is compiled alone with that source already, and a source that the build
compiles alone (on its own, or first in its unity batch, without a precompiled header or with
one of just the GoogleTest headers that it reaches, as compiled here) needs no second compile.

GoogleTest's headers, which a test source includes itself or through a fixture header of the
tree, come precompiled (they were most of the time of a test source): a source that reaches
<gtest/gtest.h> or <gmock/gmock.h> is compiled with a header precompiled of just those of the
two that it reaches, with its own flags, and so is a header of the tree that reaches them (a
fixture header, with the flags it is compiled alone with). That is the same as compiling it alone: its own
includes of them, or its fixture's, find them there, and every header of the tree that it
includes before them is checked alone as a header (such a source's first include is no
"covered" header).

Prints one line per failure with the compiler's first errors, then
"includes: N headers and M sources compiled alone, K failed in S s"; exit status 1 when one
failed.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("platform", "felib", "writer", "program", "plugins", "tests", "bench", "tools")
UNITY_INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)
FIRST_INCLUDE = re.compile(r'^\s*#\s*include\s+["<]([^">]+)[">]', re.M)
SOURCE_SUFFIXES = (".cpp", ".cc", ".c")
HEADER_SUFFIXES = (".h", ".hpp")


def compile_flags(entry):
    """The entry's compiler and flags, without its output, its dependency file, its source and
    any precompiled header."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, i = [], 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a in ("-c", "-MD", "-MMD", "-Winvalid-pch") or a == entry["file"]:
            i += 1
            continue
        # A precompiled header: -include <pch.hxx>, or clang's -Xclang -include-pch -Xclang <pch>
        # (and -Xclang -include -Xclang <hxx>).
        if a == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            i += 2
            continue
        if a == "-Xclang" and i + 3 < len(args) and args[i + 1] in ("-include-pch", "-include") \
                and args[i + 2] == "-Xclang":
            i += 4
            continue
        if a.startswith("-fsanitize") or a.startswith("-g") or a.startswith("-O") or a.startswith("-W"):
            i += 1
            continue
        if a.startswith("-fpch") or a.startswith("-include-pch"):
            i += 1
            continue
        out.append(a)
        i += 1
    return out


def sources_of(entry):
    """The sources an entry compiles: those of a unity batch, or its own file."""
    path = entry["file"]
    if not os.path.isabs(path):
        path = os.path.join(entry["directory"], path)
    if "/Unity/unity_" in path:
        with open(path, encoding="utf-8", errors="replace") as f:
            return [p for p in UNITY_INCLUDE.findall(f.read()) if p.endswith(SOURCE_SUFFIXES)]
    return [path]


def inside_tree(path):
    rel = os.path.relpath(path, ROOT)
    return not rel.startswith("..") and rel.split(os.sep)[0] in FOLDERS


def first_include(source):
    with open(source, encoding="utf-8", errors="replace") as f:
        m = FIRST_INCLUDE.search(f.read())
    return m.group(1) if m else None


def headers():
    found = []
    for top in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(ROOT, top)):
            for n in names:
                if n.endswith(HEADER_SUFFIXES):
                    found.append(os.path.join(dirpath, n))
    return sorted(found)


def first_includes(sources):
    """The headers of the tree that a source includes first (found beside the source, from the
    top of the tree or from tests/)."""
    found = set()
    for src in sources:
        inc = first_include(src)
        if not inc:
            continue
        for base in (os.path.dirname(src), ROOT, os.path.join(ROOT, "tests")):
            path = os.path.normpath(os.path.join(base, inc))
            if os.path.exists(path):
                found.add(path)
                break
    return found


GTEST_HEADERS = ("gtest/gtest.h", "gmock/gmock.h")
ANGLE_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
_reached = {}


def tree_include(including, inc):
    """The file of the tree that an include names (found beside the including file, from the
    top of the tree or from tests/), or None."""
    for base in (os.path.dirname(including), ROOT, os.path.join(ROOT, "tests")):
        path = os.path.normpath(os.path.join(base, inc))
        if os.path.exists(path):
            return path
    return None


def gtest_headers_of(source):
    """Those of GoogleTest's two headers that a source includes, itself or through the headers
    of the tree it includes (a fixture header), in a fixed order."""
    seen, todo, found = set(), [os.path.normpath(source)], set()
    while todo:
        f = todo.pop()
        if f in seen:
            continue
        seen.add(f)
        if f not in _reached:
            with open(f, encoding="utf-8", errors="replace") as fh:
                text = fh.read()
            _reached[f] = (set(ANGLE_INCLUDE.findall(text)),
                           [p for p in (tree_include(f, i) for i in QUOTED_INCLUDE.findall(text)) if p])
        angle, quoted = _reached[f]
        found |= angle
        todo.extend(quoted)
    return tuple(h for h in GTEST_HEADERS if h in found)


def pch_headers(entry):
    """The headers of the precompiled header a compile command takes (CMake's cmake_pch.hxx),
    in the order of GTEST_HEADERS; None when it takes none, or one with another header."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    hxx = next((a for a in args if "cmake_pch" in a and a.endswith(".hxx")), None)
    if hxx is None:
        return None
    try:
        with open(hxx, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return None
    names = ANGLE_INCLUDE.findall(text) + QUOTED_INCLUDE.findall(text)
    if not names or any(n not in GTEST_HEADERS for n in names):
        return None
    return tuple(h for h in GTEST_HEADERS if h in names)


def run(cmd, cwd):
    r = subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    return r.returncode, r.stdout.decode("utf-8", "replace")


def main():
    global ROOT
    argv = sys.argv[1:]
    if len(argv) >= 2 and argv[0] == "--root":
        ROOT = os.path.abspath(argv[1])
        argv = argv[2:]
    if len(argv) < 1:
        sys.exit(__doc__)
    build = os.path.abspath(argv[0])
    jobs = int(argv[1]) if len(argv) > 1 else (os.cpu_count() or 1)
    only = re.compile(argv[2]) if len(argv) > 2 else None
    db = os.path.join(build, "compile_commands.json")
    if not os.path.exists(db):
        sys.exit(f"check_includes: no {db} (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)")
    start = time.monotonic()
    with open(db) as f:
        entries = json.load(f)
    # Each source once, with the flags of the first target that compiles it. A source that the
    # build itself compiles alone (on its own, or first in its unity batch, without a
    # precompiled header or with GoogleTest's alone) has been checked there.
    flags_of, folder_flags, built_alone = {}, {}, set()
    for e in entries:
        flags = compile_flags(e)
        command = " ".join(e["arguments"]) if "arguments" in e else e["command"]
        for k, src in enumerate(sources_of(e)):
            src = os.path.normpath(src)
            if not inside_tree(src):
                continue
            # First in its batch with no precompiled header, or with one of just the GoogleTest
            # headers that the source reaches (as this check would compile it).
            if k == 0 and ("cmake_pch" not in command or
                           (not src.endswith(".c") and pch_headers(e) == gtest_headers_of(src) != ())):
                built_alone.add(src)
            if src in flags_of:
                continue
            flags_of[src] = (flags, e["directory"])
            folder_flags.setdefault(os.path.dirname(src), (flags, e["directory"], src.endswith(".c")))
    scratch = tempfile.mkdtemp(prefix="check_includes_")
    checks = []
    pchs = {}   # (flags, headers) -> (the precompiled header, its command, folder)
    def gtest_pch(flags, cwd, gtest):
        """The flags that take GoogleTest's headers of the list precompiled with these flags."""
        key = (tuple(flags), gtest)
        if key not in pchs:
            hdr = os.path.join(scratch, f"gtest{len(pchs)}.h")
            with open(hdr, "w") as f:
                f.write("".join(f"#include <{h}>\n" for h in gtest))
            # clang takes it by -include-pch, g++ by -include of the header beside its .gch.
            clang = "clang" in os.path.basename(flags[0])
            pch = hdr[:-2] + ".pch" if clang else hdr + ".gch"
            use = ["-include-pch", pch] if clang else ["-include", hdr]
            pchs[key] = (pch, flags + ["-w", "-x", "c++-header", hdr, "-o", pch], cwd, use)
        return pchs[key][3]

    for src, (flags, cwd) in sorted(flags_of.items()):
        if src in built_alone:
            continue
        gtest = gtest_headers_of(src) if not src.endswith(".c") else ()
        pre = gtest_pch(flags, cwd, gtest) if gtest else []
        checks.append((os.path.relpath(src, ROOT), flags + pre + ["-fsyntax-only", "-w", src], cwd))
    # A header that a source compiled alone without a precompiled header (by the build or
    # here) includes first is compiled alone there.
    covered = first_includes(src for src, (flags, _) in flags_of.items()
                             if not (gtest_headers_of(src) if not src.endswith(".c") else ()))
    nheaders = 0
    for h in headers():
        if h in covered:
            continue
        # The flags of a C++ source of its folder, or of the nearest folder above that has one.
        d = os.path.dirname(h)
        while d.startswith(ROOT) and (d not in folder_flags or folder_flags[d][2]):
            d = os.path.dirname(d)
        if d not in folder_flags:
            continue
        flags, cwd, _ = folder_flags[d]
        tu = os.path.join(scratch, f"h{nheaders}.cpp")
        with open(tu, "w") as f:
            f.write(f'#include "{h}"\n')
        nheaders += 1
        # A header that reaches GoogleTest's headers (a fixture header) takes them precompiled,
        # as a source that does.
        gtest = gtest_headers_of(h)
        pre = gtest_pch(flags, cwd, gtest) if gtest else []
        checks.append((os.path.relpath(h, ROOT) + " alone",
                       flags + ["-x", "c++"] + pre + ["-fsyntax-only", "-w", tu], cwd))
    if only:
        checks = [c for c in checks if only.search(c[0])]
        nheaders = sum(1 for c in checks if c[0].endswith(" alone"))
    failed = []
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        made = [p for p in pchs.values() if any(p[3] == c[1][-len(p[3]) - 3:-3] for c in checks)]
        for (pch, cmd, _, _), (status, out) in zip(made, pool.map(lambda p: run(p[1], p[2]), made)):
            if status != 0:
                sys.exit(f"check_includes: GoogleTest's headers do not precompile:\n{out}")
        for (what, _, _), (status, out) in zip(checks, pool.map(lambda c: run(c[1], c[2]), checks)):
            if status != 0:
                errors = [l for l in out.splitlines() if "error" in l][:5]
                failed.append(what)
                print(f"FAILED: {what}")
                for l in errors:
                    print(f"    {l}")
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    os.rmdir(scratch)
    print(f"includes: {nheaders} headers and {len(checks) - nheaders} sources compiled alone "
          f"({len(built_alone)} more sources the build compiles alone), "
          f"{len(failed)} failed in {time.monotonic() - start:.0f} s")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
