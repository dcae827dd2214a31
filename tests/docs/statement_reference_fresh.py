#!/usr/bin/env python3
"""The statement reference (docs/statements.md) is what tools/statement_reference.cpp writes
from the program's statement table, the readers' texts, the item declarations of
docs/statement-items.txt and docs/statement-notes.md: the test writes it anew and fails, with
the difference, where the checked-in file is stale."""
import argparse
import difflib
import pathlib
import subprocess
import sys


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--items", required=True)
    ap.add_argument("--notes", required=True)
    ap.add_argument("--reference", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    work = pathlib.Path(a.work)
    work.mkdir(parents=True, exist_ok=True)
    fresh = work / "statements.md"
    def cmd(out):
        return [a.tool, "--source", a.source, "--items", a.items, "--notes", a.notes,
                "--work", str(work / "probe"), "--out", str(out)]
    run = subprocess.run(cmd(fresh), capture_output=True, text=True)
    if run.returncode != 0:
        sys.stdout.write(run.stdout + run.stderr)
        print(f"statement_reference ended with status {run.returncode}")
        return 1
    # Written twice, the same bytes: the reference depends on nothing but its sources.
    again = work / "statements.again.md"
    subprocess.run(cmd(again), check=True, capture_output=True)
    if fresh.read_bytes() != again.read_bytes():
        print("statement_reference wrote two different files from the same sources")
        return 1
    old = pathlib.Path(a.reference).read_text().splitlines(keepends=True)
    new = fresh.read_text().splitlines(keepends=True)
    if old == new:
        return 0
    sys.stdout.writelines(difflib.unified_diff(old, new, a.reference, "written now", n=1))
    print(f"\n{a.reference} is stale: write it again with `make statements` (at the top of the tree)")
    return 1


if __name__ == "__main__":
    sys.exit(main())
