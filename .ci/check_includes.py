#!/usr/bin/env python3
"""Every header compiles alone and every source carries its own includes.

    check_includes.py [--root <tree>] [--std-set-min N] <build folder> [jobs [regex]]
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

The standard library's headers are most of the rest of a compile, and the check takes the
commonest of them precompiled too (STD_SETS), where that is the same as compiling alone: for a
C++ source or header whose own lines before its last include are includes, comments, blank
lines and "#pragma once" alone (no macro, no condition, no code ahead of an include), and only
a set of standard headers that it reaches itself (through includes outside any condition, of its
own and of the headers of the tree that it reaches so). Every name of the set is then known at
its first line of code, compiled alone or not. A source whose first include is a header of the
tree takes only what that header reaches, so that it still compiles the header alone: a header
that leans on a standard header which the source includes after it is still found. A set is
precompiled for a compile's flags when at least STD_SET_MIN (--std-set-min) files of those
flags take it; the others take the next set that they reach, or none. A source that reaches
GoogleTest takes GoogleTest's alone.

Prints one line per failure with the compiler's first errors, then
"includes: N headers and M sources compiled alone (...), K failed in S s"; exit status 1 when
one failed.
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


def first_include_of(src):
    """The header of the tree that a source includes first (found beside the source, from the
    top of the tree or from tests/), or None."""
    inc = first_include(src)
    return tree_include(src, inc) if inc else None


# Sets of standard headers precompiled for the check, the most worth first: a file takes the
# first set that it reaches whole (and that is precompiled for its flags). The sets and their
# order only decide how fast the check is, never what it finds.
STD_SETS = (
    ("algorithm", "array", "cmath", "limits", "memory", "span", "string", "string_view", "vector"),
    ("algorithm", "memory", "string", "vector"),
    ("algorithm", "memory"),
    ("algorithm", "string", "vector"),
    ("string",),
)
STD_SET_MIN = 3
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


def reached(path, includes_of):
    """The angle includes that a file reaches: its own and those of the headers of the tree that
    it reaches, where includes_of(file) gives a file's angle includes and the headers of the tree
    that it includes."""
    seen, todo, found = set(), [os.path.normpath(path)], set()
    while todo:
        f = todo.pop()
        if f in seen:
            continue
        seen.add(f)
        angle, tree = includes_of(f)
        found |= angle
        todo.extend(tree)
    return found


def all_includes(path):
    if path not in _reached:
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        _reached[path] = (set(ANGLE_INCLUDE.findall(text)),
                          [p for p in (tree_include(path, i) for i in QUOTED_INCLUDE.findall(text)) if p])
    return _reached[path]


def gtest_headers_of(source):
    """Those of GoogleTest's two headers that a source includes, itself or through the headers
    of the tree it includes (a fixture header), in a fixed order."""
    found = reached(source, all_includes)
    return tuple(h for h in GTEST_HEADERS if h in found)


CONDITION = re.compile(r'^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b')
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
_plain = {}


def plain_includes(path):
    """The includes of a file outside any condition (the angle ones, the headers of the tree), and
    whether its own lines before its last include are includes, comments, blank lines and
    "#pragma once" alone."""
    if path in _plain:
        return _plain[path]
    with open(path, encoding="utf-8", errors="replace") as fh:
        text = fh.read()
    # Comments out, line breaks kept.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    angle, quoted, depth = set(), [], 0
    lines = text.splitlines()
    last = max((i for i, l in enumerate(lines) if INCLUDE_LINE.match(l)), default=-1)
    lead = True
    for i, line in enumerate(lines):
        c = CONDITION.match(line)
        if c:
            depth += 1 if c.group(1).startswith("if") else -1 if c.group(1) == "endif" else 0
        m = INCLUDE_LINE.match(line)
        if m and depth == 0:
            if m.group(1) == "<":
                angle.add(m.group(2))
            elif (header := tree_include(path, m.group(2))):
                quoted.append(header)
        if i < last and not m and line.strip() and not re.match(r"^\s*#\s*pragma\s+once\s*$", line):
            lead = False
    _plain[path] = (angle, quoted, lead)
    return _plain[path]


def std_reached(path):
    """The standard headers that a C++ file reaches, by the includes outside any condition of
    its own and of the headers of the tree that it reaches so; None for a C file or one whose
    lines before its last include are not includes alone (see the top)."""
    if path.endswith(".c") or not plain_includes(path)[2]:
        return None
    return reached(path, lambda f: plain_includes(f)[:2])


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
    std_set_min = STD_SET_MIN
    while len(argv) >= 2 and argv[0] in ("--root", "--std-set-min"):
        if argv[0] == "--root":
            ROOT = os.path.abspath(argv[1])
        else:
            std_set_min = int(argv[1])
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
    # (flags, headers) -> (the precompiled header, its command, folder, its flags, the headers)
    pchs = {}
    def pch(flags, cwd, names):
        """The flags that take the headers of the list precompiled with these flags."""
        key = (tuple(flags), names)
        if key not in pchs:
            hdr = os.path.join(scratch, f"pch{len(pchs)}.h")
            with open(hdr, "w") as f:
                f.write("".join(f"#include <{h}>\n" for h in names))
            # clang takes it by -include-pch, g++ by -include of the header beside its .gch.
            clang = "clang" in os.path.basename(flags[0])
            made = hdr[:-2] + ".pch" if clang else hdr + ".gch"
            use = ["-include-pch", made] if clang else ["-include", hdr]
            pchs[key] = (made, flags + ["-w", "-x", "c++-header", hdr, "-o", made], cwd, use, names)
        return pchs[key][3]

    def gtest_of(path):
        return gtest_headers_of(path) if not path.endswith(".c") else ()

    def std_sets(files):
        """The set of STD_SETS that each file (path, flags) takes: the first it reaches of
        those that at least std_set_min files of the same flags take."""
        reach = {p: std_reached(p) for p, _ in files}
        # A source whose first include is a header of the tree takes what that header reaches,
        # so that it still compiles the header alone (see covered below).
        for p, _ in files:
            h = first_include_of(p) if reach[p] and not p.endswith(HEADER_SUFFIXES) else None
            if h:
                reach[p] = std_reached(h)
        taken = {}
        for key in {tuple(fl) for _, fl in files}:
            same = [p for p, fl in files if tuple(fl) == key and reach[p]]
            allowed = set(range(len(STD_SETS)))
            while True:
                first = {p: next((i for i in sorted(allowed) if reach[p].issuperset(STD_SETS[i])), None)
                         for p in same}
                counts = {i: sum(1 for v in first.values() if v == i) for i in allowed}
                few = [i for i in sorted(allowed, key=lambda i: counts[i]) if counts[i] < std_set_min]
                if not few:
                    break
                allowed.discard(few[0])
            taken.update((p, v) for p, v in first.items() if v is not None)
        return taken

    # The sources to compile here: GoogleTest precompiled where they reach it, else a set of
    # standard headers where that is the same as compiling them alone.
    mine = [(src, flags, cwd) for src, (flags, cwd) in sorted(flags_of.items()) if src not in built_alone]
    std_of = std_sets([(src, flags) for src, flags, _ in mine if not gtest_of(src)])
    nstd = 0
    for src, flags, cwd in mine:
        gtest = gtest_of(src)
        pre = pch(flags, cwd, gtest) if gtest else \
            pch(flags, cwd, STD_SETS[std_of[src]]) if src in std_of else []
        nstd += src in std_of
        checks.append((os.path.relpath(src, ROOT), flags + pre + ["-fsyntax-only", "-w", src], cwd))
    # A header that a source compiled alone without a precompiled header (by the build or
    # here) includes first is compiled alone there, and so is one that a source with standard
    # headers precompiled includes first: the source took only what that header reaches, and
    # the header's own lines before its last include are includes alone (std_sets).
    covered = {h for h in (first_include_of(src) for src in flags_of if not gtest_of(src)) if h}
    nheaders, lone = 0, []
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
        lone.append((h, tu, flags, cwd))
    hstd = std_sets([(h, flags) for h, _, flags, _ in lone if not gtest_headers_of(h)])
    for h, tu, flags, cwd in lone:
        # A header that reaches GoogleTest's headers (a fixture header) takes them precompiled,
        # as a source that does; another a set of standard headers, as a source does.
        gtest = gtest_headers_of(h)
        pre = pch(flags, cwd, gtest) if gtest else pch(flags, cwd, STD_SETS[hstd[h]]) if h in hstd else []
        nstd += h in hstd
        checks.append((os.path.relpath(h, ROOT) + " alone",
                       flags + ["-x", "c++"] + pre + ["-fsyntax-only", "-w", tu], cwd))
    if only:
        checks = [c for c in checks if only.search(c[0])]
        nheaders = sum(1 for c in checks if c[0].endswith(" alone"))
    failed = []
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        made = [p for p in pchs.values() if any(p[3] == c[1][-len(p[3]) - 3:-3] for c in checks)]
        for (_, cmd, _, _, _), (status, out) in zip(made, pool.map(lambda p: run(p[1], p[2]), made)):
            if status != 0:
                sys.exit(f"check_includes: a header to precompile does not compile ({' '.join(cmd)}):\n{out}")
        for (what, _, _), (status, out) in zip(checks, pool.map(lambda c: run(c[1], c[2]), checks)):
            if status != 0:
                errors = [l for l in out.splitlines() if "error" in l][:5]
                failed.append(what)
                print(f"FAILED: {what}")
                for l in errors:
                    print(f"    {l}")
    nsets = sum(1 for p in made if not set(p[4]) & set(GTEST_HEADERS))
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    os.rmdir(scratch)
    print(f"includes: {nheaders} headers and {len(checks) - nheaders} sources compiled alone "
          f"({len(built_alone)} more sources the build compiles alone; {nstd} of them here with "
          f"standard headers precompiled, {nsets} sets), "
          f"{len(failed)} failed in {time.monotonic() - start:.0f} s")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
