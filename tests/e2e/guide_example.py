#!/usr/bin/env python3
"""Runs one worked example of the user's guide as written there.

    guide_example.py <build folder> <guide file> <example name> <work folder>
    guide_example.py --in-order <build folder> <guide file> <work folder>
    guide_example.py --list <guide file>

An example of the guide is the text between a line `<!-- example: NAME -->` and the line
`<!-- end example -->`. Inside it every fenced block is one of three kinds, by the marker line
just before its opening fence:

- `<!-- file: PATH -->`: the block is written to PATH (inside the work folder), so an input
  file shown in the guide is the one that runs; it is a whole file (a `...` line in it is
  refused);
- `<!-- expect: PATH -->`: lines of PATH (compared without trailing blanks; dates, times and
  CPU figures masked as the e2e cases mask them). A block with a line `...` is an excerpt and
  shows the file as it is: the lines between two marks are consecutive lines of the file, the
  runs come in this order, and the block starts at the file's first line unless it starts with
  a mark and ends at its last line unless it ends with one. A block without a mark is the whole
  file, line for line: every line it leaves out is marked, so what the guide shows is what the
  program printed;
- a block with no marker and the info string `sh`: commands, run with bash (-e) in the work
  folder, as a user would type them at the top of a clone.

The blocks are taken in the order of the text: a file is written, commands run and a file is
checked where the guide shows them.

The work folder gets `examples` (the clone's examples/) and `build` (the build folder with
ktr and klf2kln) as links, so the commands read as they do in a clone. Each block of commands
starts in the work folder, the top of the clone.

With --in-order every example of the guide runs, in the order of the text, in the one work
folder, nothing removed between them: as a reader types them one after another at the top of
one clone.
"""
import os
import re
import shutil
import subprocess
import sys

START = re.compile(r"^<!-- example: ([A-Za-z0-9_-]+) -->\s*$")
END = re.compile(r"^<!-- end example -->\s*$")
MARK = re.compile(r"^<!-- (file|expect): (\S+) -->\s*$")
FENCE = re.compile(r"^(```+)\s*([A-Za-z0-9_-]*)\s*$")


def examples(lines):
    """Yields (name, blocks) with blocks a list of (kind, path, text)."""
    i = 0
    while i < len(lines):
        m = START.match(lines[i])
        if not m:
            i += 1
            continue
        name, blocks, mark = m.group(1), [], None
        i += 1
        while i < len(lines) and not END.match(lines[i]):
            mm, fm = MARK.match(lines[i]), FENCE.match(lines[i])
            if mm:
                mark = (mm.group(1), mm.group(2))
            elif fm:
                fence, info = fm.group(1), fm.group(2)
                body = []
                i += 1
                while i < len(lines) and lines[i].rstrip() != fence:
                    body.append(lines[i])
                    i += 1
                if mark:
                    blocks.append((mark[0], mark[1], body))
                elif info == "sh":
                    blocks.append(("run", None, body))
                mark = None
            i += 1
        yield name, blocks
        i += 1


def mask(line):
    line = re.sub(r"[0-9]{2}-[A-Z][a-z]{2}-[0-9]{2}", "<DATE>", line)
    line = re.sub(r"[0-9]{2}:[0-9]{2}:[0-9]{2}", "<TIME>", line)
    line = re.sub(r"^(TOTAL CPU-TIME    : ).*", r"\1<CPU>", line)
    line = re.sub(r"^(TOTAL CLOCK-TIME  : ).*", r"\1<CLOCK>", line)
    return line.rstrip()


def inside(work, path):
    full = os.path.normpath(os.path.join(work, path))
    if os.path.isabs(path) or not full.startswith(work + os.sep):
        sys.exit(f"FAIL: {path} is not inside the work folder")
    return full


CUT = "..."


def excerpt(name, path, have, body):
    """A block with cut marks: runs of consecutive lines, in order, anchored at the file's ends
    where the block has no mark."""
    runs, run_ = [], []
    for line in body:
        if line.strip() == CUT:
            runs.append(run_)
            run_ = []
        else:
            run_.append(mask(line))
    runs.append(run_)
    # runs[0] is before the first mark, runs[-1] after the last: empty when the block starts
    # or ends with a mark.
    pos = 0
    for k, want in enumerate(runs):
        if not want:
            continue
        if k == 0:
            at = 0 if have[:len(want)] == want else -1
        elif k == len(runs) - 1:
            at = len(have) - len(want)
            if at < pos or have[at:] != want:
                at = -1
        else:
            at = next((i for i in range(pos, len(have) - len(want) + 1)
                       if have[i:i + len(want)] == want), -1)
        if at < 0:
            where = ("at its start" if k == 0 else "at its end" if k == len(runs) - 1
                     else "after the lines before it")
            sys.exit(f"FAIL [{name}]: {path} lacks, {where}, these consecutive lines\n" +
                     "\n".join(want))
        pos = at + len(want)


def expect(name, work, path, body):
    full = inside(work, path)
    if not os.path.isfile(full):
        sys.exit(f"FAIL [{name}]: {path} was not written")
    with open(full, encoding="utf-8", errors="replace") as f:
        have = [mask(l) for l in f.read().splitlines()]
    if any(l.strip() == CUT for l in body):
        excerpt(name, path, have, body)
        return
    want = [mask(l) for l in body]
    if have != want:
        # The first line where they part, to point the reader at the line left out or changed.
        at = next((i for i, (a, b) in enumerate(zip(have, want)) if a != b), min(len(have), len(want)))
        shown = want[at] if at < len(want) else "(the block ends here)"
        printed = have[at] if at < len(have) else "(the file ends here)"
        sys.exit(f"FAIL [{name}]: {path} is shown whole (no `...` mark) but differs at its line "
                 f"{at + 1}:\n  shown:   {shown}\n  printed: {printed}")


def prepare(build, guide, work):
    """A fresh work folder with the clone's examples and the build folder linked in."""
    if os.path.isdir(work):
        subprocess.run(["chmod", "-R", "u+w", work], check=False)
        shutil.rmtree(work)
    os.makedirs(work)
    work = os.path.realpath(work)
    clone = os.path.dirname(os.path.dirname(os.path.abspath(guide)))
    os.symlink(os.path.join(clone, "examples"), os.path.join(work, "examples"))
    os.symlink(os.path.abspath(build), os.path.join(work, "build"))
    return work


def run_blocks(name, blocks, work):
    if not any(k == "run" for k, _, _ in blocks) or not any(k == "expect" for k, _, _ in blocks):
        sys.exit(f"FAIL [{name}]: an example needs commands and at least one expect block")
    # In the order of the text: a file is written, commands run and output is checked where
    # the guide shows them.
    for kind, path, body in blocks:
        if kind == "file":
            if any(l.strip() == CUT for l in body):
                sys.exit(f"FAIL [{name}]: the file block {path} has a cut mark: a file is shown whole")
            full = inside(work, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write("\n".join(body) + "\n")
        elif kind == "run":
            script = "set -e\n" + "\n".join(body) + "\n"
            # One design thread for ktr: ctest runs the examples side by side.
            r = subprocess.run(["bash", "-c", script], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=dict(os.environ, KESTRUN_THREADS="1"))
            print(r.stdout, end="")
            if r.returncode != 0:
                sys.exit(f"FAIL [{name}]: the commands ended with status {r.returncode}:\n" +
                         "\n".join(body))
        else:
            expect(name, work, path, body)
    print(f"guide example {name}: passed")


def read_guide(guide):
    with open(guide, encoding="utf-8") as f:
        return list(examples(f.read().splitlines()))


def run(build, guide, name, work):
    found = [b for n, b in read_guide(guide) if n == name]
    if len(found) != 1:
        sys.exit(f"FAIL: {len(found)} examples named {name} in {guide}")
    run_blocks(name, found[0], prepare(build, guide, work))


def run_in_order(build, guide, work):
    every = read_guide(guide)
    if not every:
        sys.exit(f"FAIL: no examples in {guide}")
    work = prepare(build, guide, work)
    for name, blocks in every:
        run_blocks(name, blocks, work)
    print(f"all {len(every)} guide examples passed, one after another in one folder")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        with open(sys.argv[2], encoding="utf-8") as f:
            for n, _ in examples(f.read().splitlines()):
                print(n)
        return
    if len(sys.argv) == 5 and sys.argv[1] == "--in-order":
        run_in_order(*sys.argv[2:])
        return
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    run(*sys.argv[1:])


if __name__ == "__main__":
    main()
