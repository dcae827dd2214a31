#!/usr/bin/env python3
"""A new OLC-file whose fsync fails, whose rename fails, or whose run is killed at either, on
more than one design thread (where the fsync runs beside the run and the rename waits for it)
and on one: the same status, the same report and the same files left behind at both settings.

    olc_commit_threads.py --ktr <ktr> --klf2kln <klf2kln> --src <source tree> --work <folder>

The run is the design of examples/design.INP (a new OLC-file, then the DEC and NOD files).
For every case of the table, at KESTRUN_THREADS = 1 and 2, in a fresh folder:
  - the status is the case's (1 for a failure, killed for a kill);
  - a failure's listing ends with the report of the failed step ("when syncing" or "when
    renaming" the temporary file, with the reason) and the run's stop (what follows it, the
    table of the files, names the design-case files that the run on two threads made before
    it stopped);
  - neither the OLC-file nor a design-case file is there under its own name, and after a
    failure nothing under a temporary name either: the files left are the same at both
    settings (a kill leaves temporary files of the files begun before it);
  - the next run in the folder, unharmed, makes the files of a clean run byte for byte.
On two threads the wait for the fsync and the rename run beside the design loop: a failed
step is reported after the loop (the listing shows the design's results before the report),
on one thread before anything is designed. A run killed at its last write of the DEC-file,
inside the design loop, leaves the OLC-file in place, whole, on one thread; on two it leaves it
in place whole or, when the rename has not come yet, whole under its temporary name: either
way no design-case file is under its own name.
The design-case files (DEC, NOD) are put in place at the run's end, their syncs side by side on
two threads: a failed sync or rename of either is reported as on one thread, after the design.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# (name, KTR_FAULTS, status, the report's second line or None for a kill, the files expected
# under their own name); {last_dec_write} is the count of the DEC-file's writes of a clean run.
CASES = [
    ("fsync_fails", "op=fsync file=design.OLC* at=1 mode=eio", 1,
     "    when syncing design.OLC.new : Input/output error", ()),
    ("rename_fails", "op=rename file=design.OLC* at=1 mode=enospc", 1,
     "    when renaming design.OLC.new : No space left on device", ()),
    ("killed_at_fsync", "op=fsync file=design.OLC* at=1 mode=kill", -9, None, ()),
    ("killed_at_rename", "op=rename file=design.OLC* at=1 mode=kill", -9, None, ()),
    ("killed_while_designing", "op=write file=design.DEC* at={last_dec_write} mode=kill", -9, None,
     ("design.OLC",)),
    ("dec_fsync_fails", "op=fsync file=design.DEC* at=1 mode=eio", 1,
     "    when syncing {folder}/design.DEC.new : Input/output error", ()),
    ("nod_fsync_fails", "op=fsync file=design.NOD* at=1 mode=eio", 1,
     "    when syncing {folder}/design.NOD.new : Input/output error", ()),
    ("dec_rename_fails", "op=rename file=design.DEC* at=1 mode=enospc", 1,
     "    when renaming {folder}/design.DEC.new : No space left on device", ()),
]
# What the design loop prints (design.INP designs with DM=A): on two threads before the report
# of a failed step, on one never.
DESIGNED = "Necessary Area reinforcement :"
HEAD = " ***ERROR : new OLC-file could not be put in place : design.OLC"
DEC_HEAD = " ***ERROR : new design-case file could not be put in place : {folder}/{name}"


def head_of(reason, folder):
    """The first line of the report whose second line is `reason`."""
    if "OLC" in reason:
        return HEAD
    name = re.search(r"/([^/ ]+)\.new : ", reason).group(1)
    return DEC_HEAD.format(folder=folder, name=name)
KEPT = ("design.OLC", "design.DEC", "design.NOD")


def run(ktr, folder, threads, faults=None):
    env = dict(os.environ, KESTRUN_THREADS=str(threads))
    env.pop("KTR_FAULTS", None)
    if faults:
        env["KTR_FAULTS"] = faults
    p = subprocess.run([ktr, "design.INP"], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return p.returncode


def read(path):
    with open(path, "rb") as f:
        return f.read()


STOP = " Kestrun execution finished due to found error"


def joined(text):
    """The listing's lines with the pieces of a continued line joined: ktr ends every piece but
    the last with "&" in column 164 (tests/e2e/join_lines.awk)."""
    out, held = [], ""
    for l in text.splitlines():
        if len(l) == 164 and l.endswith("&"):
            held += l[:163]
            continue
        out.append(held + l)
        held = ""
    if held:
        out.append(held)
    return out


def report(folder, head):
    """The lines of the listing from the report's first line `head` to the run's stop."""
    lines = [l.rstrip() for l in joined(read(os.path.join(folder, "design.out")).decode("latin-1"))]
    if head not in lines:
        return []
    lines = lines[lines.index(head):]
    return lines[:lines.index(STOP) + 1] if STOP in lines else lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ktr", required=True)
    ap.add_argument("--klf2kln", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    prepared = os.path.join(a.work, "prepared")
    os.makedirs(prepared)
    for name in ("design.INP", "design.KLF"):
        shutil.copy(os.path.join(a.src, "examples", name), prepared)
    subprocess.run([a.klf2kln, "-q", "design.KLF"], cwd=prepared, check=True,
                   stdout=subprocess.DEVNULL)
    clean = os.path.join(a.work, "clean")
    shutil.copytree(prepared, clean)
    if run(a.ktr, clean, 1) != 0:
        sys.exit("the clean run failed")
    reference = {n: read(os.path.join(clean, n)) for n in KEPT}
    counted = os.path.join(a.work, "counted")
    shutil.copytree(prepared, counted)
    count = os.path.join(a.work, "count.txt")
    if run(a.ktr, counted, 1, f"count={count} op=write file=design.DEC*") != 0:
        sys.exit("the counting run failed")
    with open(count) as f:
        last_dec_write = sum(1 for _ in f)

    problems = []
    for name, faults, status, reason, kept in CASES:
        faults = faults.format(last_dec_write=last_dec_write)
        seen = {}
        for threads in (1, 2):
            folder = os.path.join(a.work, f"{name}_{threads}")
            shutil.copytree(prepared, folder)
            where = f"{name} at {threads} threads"
            st = run(a.ktr, folder, threads, faults)
            if st != status:
                problems.append(f"{where}: status {st}, not {status}")
            # What a kill leaves under a temporary name depends on how far the run got.
            left = sorted(n for n in os.listdir(folder)
                          if n != "design.out" and not (reason is None and (n.endswith(".new") or n.startswith(".ktr_hold_"))))
            # On two threads a kill in the design loop may come before the rename beside it:
            # the OLC-file is then whole under its temporary name, and the files are compared
            # without it.
            if threads > 1 and "design.OLC" in kept and "design.OLC" not in left:
                whole = os.path.join(folder, "design.OLC.new")
                if not os.path.exists(whole) or read(whole) != reference["design.OLC"]:
                    problems.append(f"{where}: design.OLC neither in place nor whole beside it")
                else:
                    os.rename(whole, os.path.join(folder, "design.OLC"))
                    left = sorted(left + ["design.OLC"])
            for n in KEPT:
                if n in left and n not in kept:
                    problems.append(f"{where}: {n} left under its own name")
                elif n in kept and (n not in left or read(os.path.join(folder, n)) != reference[n]):
                    problems.append(f"{where}: {n} not in place whole")
            folder_abs = os.path.abspath(folder)
            said = reason.format(folder=folder_abs) if reason else None
            head = head_of(said, folder_abs) if reason else None
            lines = report(folder, head) if reason else []
            if reason:
                if lines != [head, said, "", STOP]:
                    problems.append(f"{where}: the report is {lines}")
                listing = "\n".join(joined(read(os.path.join(folder, "design.out")).decode("latin-1")))
                designed = DESIGNED in listing[:listing.find(head)]
                # The OLC-file's steps: beside the design on two threads, before it on one; the
                # design-case files' after it at both.
                if designed != (threads > 1 or head != HEAD):
                    problems.append(f"{where}: the design loop {'ran' if designed else 'did not run'} "
                                    "before the report")
                stray = [n for n in left if n.endswith((".new", ".updating"))]
                if stray:
                    problems.append(f"{where}: left {stray}")
            seen[threads] = (left, [l.replace(folder_abs, "<folder>") for l in lines])
            # The next run makes the files anew (naming what a kill left). A file kept in place
            # is removed first: a run that makes a new OLC-file stops when one of its name exists.
            for n in kept:
                if os.path.exists(os.path.join(folder, n)):
                    os.remove(os.path.join(folder, n))
            if run(a.ktr, folder, threads) != 0:
                problems.append(f"{where}: the next run failed")
            else:
                for n in KEPT:
                    if read(os.path.join(folder, n)) != reference[n]:
                        problems.append(f"{where}: the next run's {n} differs from a clean run's")
        if seen[1] != seen[2]:
            problems.append(f"{name}: one thread left {seen[1]}, two {seen[2]}")
    for p in problems:
        print("FAIL", p)
    print(f"{len(CASES)} cases at 1 and 2 threads, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
