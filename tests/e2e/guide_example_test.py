#!/usr/bin/env python3
"""Checks the checker of the guide's examples (guide_example.py) on small guides of its own: an
excerpt marked with `...` is found only where its runs of lines follow each other in the file,
a block without a mark at its start or end is held to the file's first or last line, a block
without any mark is the whole file, and a file block with a mark is refused.

    guide_example_test.py <work folder>
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The file every case checks: five lines, written by the example's commands.
WRITE = "printf 'one\\ntwo\\nthree\\nfour\\nfive\\n' > out/f.txt"

# (name, the expect block's lines, passes)
CASES = [
    ("whole file", ["one", "two", "three", "four", "five"], True),
    ("cut in the middle", ["one", "two", "...", "five"], True),
    ("runs in the middle", ["...", "two", "three", "...", "five"], True),
    ("run not consecutive", ["...", "two", "four", "..."], False),
    ("runs out of order", ["...", "four", "...", "two", "..."], False),
    ("start not the first line", ["two", "three", "..."], False),
    ("end not the last line", ["...", "three", "four"], False),
    ("a line the file lacks", ["...", "six", "..."], False),
    # Without a mark the block is the whole file: a line left out unmarked is refused.
    ("without marks: lines left out", ["two", "four"], False),
    ("without marks: the file's start only", ["one", "two", "three"], False),
    ("without marks: a line changed", ["one", "two", "three", "four", "six"], False),
]


def guide(block, file_block=None):
    lines = ["<!-- example: case -->", "```sh", "mkdir out && " + WRITE, "```"]
    if file_block is not None:
        lines += ["<!-- file: out/g.txt -->", "```text", *file_block, "```"]
    lines += ["<!-- expect: out/f.txt -->", "```text", *block, "```", "<!-- end example -->"]
    return "\n".join(lines) + "\n"


def run(work, text):
    clone = os.path.join(work, "clone")
    os.makedirs(os.path.join(clone, "docs"), exist_ok=True)
    os.makedirs(os.path.join(clone, "examples"), exist_ok=True)
    path = os.path.join(clone, "docs", "guide.md")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    r = subprocess.run([sys.executable, os.path.join(HERE, "guide_example.py"), work, path, "case",
                        os.path.join(work, "run")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       text=True)
    return r.returncode == 0, r.stdout


def main():
    work = os.path.abspath(sys.argv[1])
    os.makedirs(work, exist_ok=True)
    bad = []
    for name, block, passes in CASES:
        ok, out = run(work, guide(block))
        if ok != passes:
            bad.append(f"{name}: {'passed' if ok else 'failed'}, expected to "
                       f"{'pass' if passes else 'fail'}\n{out}")
    ok, out = run(work, guide(["one", "..."], file_block=["a", "...", "b"]))
    if ok or "cut mark" not in out:
        bad.append(f"a file block with a cut mark was not refused\n{out}")
    if bad:
        sys.exit("FAIL: " + "\nFAIL: ".join(bad))
    print(f"the checker of the guide's examples: {len(CASES) + 1} cases as expected")


if __name__ == "__main__":
    main()
