#!/usr/bin/env python3
"""The fault sweep: representative runs of ktr and klf2kln with one file operation failing.

Each run of the table below is made once in a prepared folder with the fault points counted
(KTR_FAULTS=count=..., see platform/faults.h); that clean run is the reference. Then, for a
sample of its fault points (every k-th; all with --every 1), the run is made again in a fresh
copy of the prepared folder with that point failing (EIO, ENOSPC or a short write), and once
more, unharmed, in the same folder. After the failed run:
  - it ended with a non-zero status (a crash, a hang or a signal is a failure) and a message
    on the console or in the listing that names the file and the operation; a run that ends
    with status 0 must have made every file of the reference, byte for byte, and may not have
    lost a failed write, fsync, close or rename of a file it keeps;
  - every file that was there before is byte-identical, or (a file the run replaces) the
    complete new file of the reference;
  - every new file is a complete file of the reference (the run's listing aside): nothing
    half-written, no temporary or work file left;
  - the next run in the folder ends as the reference did, with the same files.
The same for kills (SIGKILL just before a sampled fault point): the old files are intact and
the next run works and leaves nothing behind but the reference's files.

Exit status 0 when nothing failed; the figures (fault points per run, faults and kills tried,
files damaged) are printed at the end.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INPUTS = os.path.join(HERE, "inputs")

# One entry per representative run:
#   copy:  files of examples/ (E:) or of tests/faults/inputs/ (I:) put in the folder
#   prep:  commands made, unharmed, to make the files that are there before the run
#   run:   the command under test
#   lists: the run's own listing(s): written to the end of a failed run, so never compared
RUNS = [
    dict(name="design", copy=["E:design.INP", "E:design.KLF"],
         prep=[["klf2kln", "-q", "design.KLF"]],
         run=["ktr", "design.INP"], lists=["design.out"]),
    dict(name="design_attached", copy=["E:design.INP", "E:design.KLF", "I:attached.INP"],
         prep=[["klf2kln", "-q", "design.KLF"], ["ktr", "design.INP"]],
         run=["ktr", "attached.INP"], lists=["attached.out"]),
    dict(name="decfi_merge",
         copy=["E:design.INP", "E:design.KLF", "I:attached.INP", "I:attached2.INP",
               "I:decmerge.INP"],
         prep=[["klf2kln", "-q", "design.KLF"], ["ktr", "design.INP"], ["ktr", "attached.INP"],
               ["ktr", "attached2.INP"]],
         run=["ktr", "decmerge.INP"], lists=["decmerge.out"]),
    dict(name="olcfi_merge",
         copy=["E:design.KLF", "I:part_a.INP", "I:part_b.INP", "I:olcmerge.INP"],
         prep=[["klf2kln", "-q", "design.KLF"], ["ktr", "part_a.INP"], ["ktr", "part_b.INP"]],
         run=["ktr", "olcmerge.INP"], lists=["olcmerge.out"]),
    dict(name="dabas_export", copy=["E:design.INP", "E:design.KLF", "I:dabas.INP"],
         prep=[["klf2kln", "-q", "design.KLF"], ["ktr", "design.INP"]],
         run=["ktr", "dabas.INP"], lists=["dabas.out"]),
    dict(name="klf2kln", copy=["E:design.KLF"], prep=[],
         run=["klf2kln", "-q", "design.KLF"], lists=[]),
    dict(name="stepfi_new", copy=["I:stages.INP", "E:cube.FEM", "E:cube_release.bc"], prep=[],
         run=["ktr", "stages.INP"], lists=["stages.out"]),
    dict(name="stepfi_restart",
         copy=["I:stages.INP", "E:cube.FEM", "E:cube_release.bc", "I:restart.INP"],
         prep=[["ktr", "stages.INP"]],
         run=["ktr", "restart.INP"], lists=["restart.out"]),
    # The design with a fatigue case (DEC, FAT and NOD files) and a QLM plot file, whose
    # writes go through the writer library's own file layer.
    dict(name="design_fat_plot", copy=["E:design.KLF", "I:fatplot.INP"],
         prep=[["klf2kln", "-q", "design.KLF"]],
         run=["ktr", "fatplot.INP"], lists=["fatplot.out"]),
    # Files updated in place (in_place): an OLC-file and a DEC-file of the design, attached
    # and changed where they lie by the stand-in inplace_standin (ktr's own roads that do so
    # need models the sweep does not have). A fault or a kill may leave them half-updated,
    # then only with their marker <name>.updating, and the next run (next: ktr attaching
    # both) must name every file whose marker is there.
    dict(name="in_place_update", copy=["E:design.INP", "E:design.KLF", "I:inplace_next.INP"],
         prep=[["klf2kln", "-q", "design.KLF"], ["ktr", "design.INP"]],
         run=["inplace", "design.OLC", "design.DEC"], lists=["inplace_next.out"],
         in_place=["design.OLC", "design.DEC"], next=["ktr", "inplace_next.INP"]),
    # ---- Runs still to come: add them here when the tree has them. ----
    # The card files of the external solver.
]

# Words of a message that says which operation failed.
OPERATION = re.compile(r"writ|clos|renam|sync|mov|copy|sav|extend|trunc|open|creat|full|"
                       r"i/o|input/output|space", re.I)
MODES_WRITE = ["eio", "enospc", "short"]
MODES_OTHER = ["eio", "enospc"]


# Bytes that differ from run to run in a complete file: the writing time in a QLM plot file's
# version record. Masked (same length) before files are compared.
RUN_TIME = re.compile(rb"EXPORT_DATE: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d")


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(root, n)
            rel = os.path.relpath(p, folder)
            with open(p, "rb") as f:
                files[rel] = RUN_TIME.sub(b"EXPORT_DATE: ####-##-## ##:##:##", f.read())
    return files


def command(tools, argv):
    return [tools[argv[0]]] + argv[1:]


def run_cmd(tools, argv, cwd, faults=None, timeout=60):
    # One design thread for ktr: the sweep's runs go side by side.
    env = dict(os.environ, KESTRUN_THREADS="1")
    env.pop("KTR_FAULTS", None)
    if faults:
        env["KTR_FAULTS"] = faults
    try:
        p = subprocess.run(command(tools, argv), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        return p.returncode, p.stdout.decode("latin-1")
    except subprocess.TimeoutExpired:
        return "hang", ""


def prepare(tools, src, spec, folder):
    os.makedirs(folder)
    for c in spec["copy"]:
        kind, name = c.split(":", 1)
        base = os.path.join(src, "examples") if kind == "E" else INPUTS
        shutil.copy(os.path.join(base, name), folder)
    for argv in spec["prep"]:
        st, out = run_cmd(tools, argv, folder)
        if st != 0:
            raise RuntimeError(f"{spec['name']}: preparing {' '.join(argv)} ended {st}:\n{out}")


def read_points(log):
    """The fault points of a counted run: (n, op, path); a close of a file written since it
    was opened (or last synced) is "close" (what the file holds depends on it), any other
    close is "close-read"."""
    points = []
    written = set()
    with open(log) as f:
        for line in f:
            n, op, path = line.rstrip("\n").split(" ", 2)
            if op == "write":
                written.add(path)
            elif op == "fsync":
                # What was synced is on the disk: a close after it loses nothing.
                written.discard(path)
            elif op == "close":
                if path in written:
                    written.discard(path)
                else:
                    op = "close-read"
            points.append((int(n), op, path))
    return points


def names_in_message(path):
    """Patterns that a message about the file must hold: the name of the file it stands for,
    or, for a scratch file whose name changes from run to run, the fixed part of the name."""
    base = os.path.basename(path)
    m = re.match(r"^(?:\.\/)?[A-Za-z0-9_]*?\d+(SCR\d+)$", base)
    if m:
        return [re.escape(m.group(1))]
    if base.startswith("ktr_scratch_"):
        return [r"ktr_scratch_"]
    return [re.escape(target_name(path)), re.escape(base)]


def target_name(path):
    """The file a fault point's file stands for: a temporary name beside it gives the name."""
    base = os.path.basename(path)
    stripped = True
    while stripped:   # a journal of a temporary name stands for the file too
        stripped = False
        for suffix in (".new", ".part", "-journal"):
            if base.endswith(suffix):
                base = base[: -len(suffix)]
                stripped = True
    return base


TEMP_SUFFIXES = (".new", ".part", "-journal", "-wal", "-shm")
MARKER = ".updating"   # beside a file updated in place, from the first write until it is whole


def is_temporary(rel):
    """A name a run writes under until the file is whole (or a scratch or work file): what a
    kill may leave there is no file under its own name."""
    base = os.path.basename(rel)
    # (.ktr_hold_*: the hold file of a name the killed run held, taken over by the next run)
    return (base.endswith(TEMP_SUFFIXES) or base.endswith(MARKER) or base.startswith(".ktr_copy_")
            or base.startswith(".ktr_hold_")
            or base.startswith("#")
            or (base.startswith(".") and base.endswith("~"))   # klf2kln's KLN file until it is whole
            or re.match(r"^[A-Za-z0-9_]*?\d+SCR\d+$", base) is not None
            or base.startswith("ktr_scratch_"))


def lasting_files(points):
    """The files a run writes that outlast it (no scratch or work file), with the numbers of
    their fault points in order."""
    files = {}
    for n, op, path in points:
        base = os.path.basename(path)
        if re.match(r"^[A-Za-z0-9_]*?\d+SCR\d+$", base) or base.startswith("ktr_scratch_"):
            continue
        if op in ("write", "fsync", "rename", "close"):
            files.setdefault(target_name(path), []).append((n, op, path))
    return files


class Case:
    """One fault (or kill) of one run, made and checked in a folder of its own."""

    def __init__(self, spec, point, mode):
        self.spec, self.point, self.mode = spec, point, mode

    def label(self):
        n, op, path = self.point
        return f"{self.spec['name']} #{n} {op} {os.path.basename(path)} {self.mode}"


def check_case(tools, prepared, before, ref_after, case, keep_dir):
    spec = case.spec
    n, op, path = case.point
    problems = []
    damaged = 0
    half_written = 0
    old_lost = 0
    half_updated = 0
    folder = tempfile.mkdtemp(prefix=f"{spec['name']}_{n}_{case.mode}_", dir=keep_dir)
    shutil.rmtree(folder)
    shutil.copytree(prepared, folder)
    faults = f"at={n},mode={case.mode}"
    st, out = run_cmd(tools, spec["run"], folder, faults)
    after = snapshot(folder)
    lists = set(spec["lists"]) | {"Kestrun.lis"}
    changed = {k for k in ref_after if before.get(k) != ref_after[k]}
    text = out + "".join(after.get(l, b"").decode("latin-1") for l in lists)

    if st == "hang":
        problems.append("hangs")
    elif case.mode == "kill":
        if st != -9:
            problems.append(f"was to be killed, ended {st}")
    elif isinstance(st, int) and st < 0:
        problems.append(f"ended by signal {-st}")
    elif st == 0:
        lost = op in ("write", "fsync", "close", "rename") and any(
            target_name(path) == os.path.basename(k) for k in changed)
        if lost:
            problems.append(f"ended with status 0 after the failed {op} of a file it keeps")
    else:
        names = names_in_message(path)
        if not any(re.search(n, text) for n in names):
            problems.append(f"status {st} without a message naming {target_name(path)}")
        elif not OPERATION.search(text):
            problems.append(f"status {st} without a message naming the operation")
    killed = case.mode == "kill"

    # Files that were there before: as they were, or (replaced by the run) the complete new
    # file; new files: complete files of the reference.
    in_place = set(spec.get("in_place", []))
    for k, old in before.items():
        now = after.get(k)
        if k in lists or now == old:
            continue
        if k in changed and now == ref_after.get(k):
            continue
        if k in in_place and now is not None and k + MARKER in after:
            # Half-updated where it lies, and marked so: the next run must name it.
            half_updated += 1
            continue
        damaged += 1
        old_lost += 1
        problems.append(f"old file {k} " + ("gone" if now is None else "changed"))
    for k, now in after.items():
        if k in before or k in lists:
            continue
        # A killed run cannot clean up its temporary files: they are the next run's to name
        # or replace. Under a file's own name there is the complete file or none.
        if killed and is_temporary(k):
            continue
        if killed and k in ref_after and now != ref_after[k]:
            damaged += 1
            half_written += 1
            problems.append(f"killed: {k} half-written under its own name "
                            f"({len(now)} of {len(ref_after[k])} bytes)")
            continue
        if killed:
            if k not in ref_after:
                problems.append(f"killed: left {k} under a name of its own")
            continue
        if k.endswith(MARKER) and k[: -len(MARKER)] in in_place and st != 0:
            continue   # a failed run stopped a file's update half-way: its marker stays
        if k not in ref_after:
            problems.append(f"left behind: {k}")
        elif now != ref_after[k]:
            damaged += 1
            half_written += 1
            problems.append(f"new file {k} half-written ({len(now)} of {len(ref_after[k])} bytes)")
    if st == 0 and case.mode != "kill":
        for k in ref_after:
            if k not in after and k not in lists:
                problems.append(f"status 0 without the file {k}")

    # The next run in the same folder works and leaves what the reference left. A run that
    # absorbed its fault and ended as the reference did is the reference: nothing to repeat.
    if st == 0 and not problems:
        shutil.rmtree(folder, ignore_errors=True)
        return case.label(), [], (0, 0, 0, 0), None
    left = {k for k in after if k not in before and k not in lists}
    if "next" in spec:
        # The next run attaches the files updated in place: it names exactly those whose
        # marker is there, and goes on.
        st2, out2 = run_cmd(tools, spec["next"], folder)
        final = snapshot(folder)
        said2 = out2 + "".join(final.get(l, b"").decode("latin-1") for l in lists)
        if st2 != 0:
            problems.append(f"next run ended {st2}")
        for k in sorted(in_place):
            named = f"updating this file in place : {k}" in said2
            if (k + MARKER in after) != named:
                problems.append(f"next run: {k} " + ("not named, its marker is there" if not named
                                                     else "named without a marker"))
            if k + MARKER in after and final.get(k + MARKER) != after[k + MARKER]:
                problems.append(f"next run: the marker of {k} did not stay for the user")
        return finish(case, folder, faults, st, text, problems,
                      (damaged, half_written, old_lost, half_updated))
    st2, out2 = run_cmd(tools, spec["run"], folder)
    final = snapshot(folder)
    said2 = out2 + "".join(final.get(l, b"").decode("latin-1") for l in lists)
    # After a kill the next run names what the killed run left under a temporary name of a
    # lasting file (or replaces it without a word when it writes that file anew).
    if killed and st2 == 0:
        for k in sorted(left):
            base = os.path.basename(k)
            if is_temporary(k) and (base.endswith(".new") or base.startswith(".ktr_copy_")) \
                    and k in final and base not in said2:
                problems.append(f"next run: {k} left by the killed run is not named")
    if st2 != 0 and killed and any(os.path.basename(k) in said2 for k in left):
        # After a kill the next run may refuse what the killed run left, if it says so: it
        # must not take it for a file of its own (a complete new file is not replaced).
        pass
    elif st2 != 0:
        problems.append(f"next run ended {st2}: " + " | ".join(
            l.strip() for l in (out2 + final.get(spec["lists"][0] if spec["lists"] else "", b"")
                                .decode("latin-1")).splitlines() if "ERROR" in l)[:300])
    else:
        for k, data in ref_after.items():
            if k in lists:
                continue
            if final.get(k) != data:
                problems.append(f"next run: {k} differs from the reference")
        for k in final:
            if k not in ref_after and k not in lists and not (killed and k in left and is_temporary(k)):
                problems.append(f"next run: left behind {k}")
    return finish(case, folder, faults, st, text, problems, (damaged, half_written, old_lost, 0))


def finish(case, folder, faults, st, text, problems, counts):
    if problems:
        # What the failed run said, for the look afterwards (the next run wrote over it).
        with open(os.path.join(folder, "fault_run.text"), "w", encoding="latin-1") as f:
            f.write(f"KTR_FAULTS={faults}\nstatus {st}\n{text}")
        return case.label(), problems, counts, folder
    shutil.rmtree(folder, ignore_errors=True)
    return case.label(), [], (0, 0, 0, counts[3]), None


def sweep_run(tools, src, spec, work, every, kills, jobs, modes_all, max_per_run, kills_per_file=0):
    base = os.path.join(work, spec["name"])
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(base)
    prepared = os.path.join(base, "prepared")
    prepare(tools, src, spec, prepared)
    before = snapshot(prepared)
    ref = os.path.join(base, "reference")
    shutil.copytree(prepared, ref)
    log = os.path.join(base, "points.log")
    st, out = run_cmd(tools, spec["run"], ref, f"count={log}")
    if st != 0:
        raise RuntimeError(f"{spec['name']}: the reference run ended {st}:\n{out}")
    ref_after = snapshot(ref)
    points = read_points(log) if os.path.exists(log) else []

    cases = []
    if max_per_run > 0 and len(points) > max_per_run * every:
        every = -(-len(points) // max_per_run)   # a longer step for a run with many points
    start = (every + 1) // 2 if every > 1 else 1
    chosen = [p for p in points if (p[0] - start) % every == 0 or p[1] in ("rename", "fsync")]
    for i, p in enumerate(chosen):
        modes = MODES_WRITE if p[1] == "write" else MODES_OTHER
        if modes_all:
            cases += [Case(spec, p, m) for m in modes]
        else:
            cases.append(Case(spec, p, modes[i % len(modes)]))
    if kills:
        step = max(1, len(points) // kills) if kills > 0 else 1
        kill_points = points[step // 2::step][: kills if kills > 0 else None]
        cases += [Case(spec, p, "kill") for p in kill_points]
    if kills_per_file > 0:
        # Every lasting file: kills spread over its writes, the last at its final operation
        # (the rename that puts it in place, or its last write or close).
        chosen_kills = {c.point[0] for c in cases if c.mode == "kill"}
        for name, pts in sorted(lasting_files(points).items()):
            picks = [pts[-1]]
            if kills_per_file > 1:
                step = max(1, len(pts) // kills_per_file)
                picks += pts[step // 2::step][: kills_per_file - 1]
            for p in picks:
                if p[0] not in chosen_kills:
                    chosen_kills.add(p[0])
                    cases.append(Case(spec, p, "kill"))

    keep = os.path.join(base, "failed")
    os.makedirs(keep)
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futs = [pool.submit(check_case, tools, prepared, before, ref_after, c, keep)
                for c in cases]
        for f in futs:
            results.append(f.result())
    ops = {}
    for _, op, _ in points:
        ops[op] = ops.get(op, 0) + 1
    return dict(name=spec["name"], points=len(points), ops=ops,
                faults=sum(1 for c in cases if c.mode != "kill"),
                kills=sum(1 for c in cases if c.mode == "kill"),
                lasting=len(lasting_files(points)),
                failures=[r for r in results if r[1]],
                damaged=sum(r[2][0] for r in results),
                half_written=sum(r[2][1] for r in results),
                old_lost=sum(r[2][2] for r in results),
                half_updated=sum(r[2][3] for r in results))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ktr", required=True)
    ap.add_argument("--klf2kln", required=True)
    ap.add_argument("--inplace", default="", help="the stand-in of an in-place update (inplace_standin)")
    ap.add_argument("--src", required=True, help="the source tree (for examples/)")
    ap.add_argument("--work", required=True, help="a folder for the runs (emptied first)")
    ap.add_argument("--every", type=int, default=1, help="every k-th fault point (1 = all)")
    ap.add_argument("--all-modes", action="store_true",
                    help="every mode at every point chosen (else the modes take turns)")
    ap.add_argument("--max-per-run", type=int, default=0,
                    help="at most about this many fault points per run (a longer step for long runs)")
    ap.add_argument("--kills", type=int, default=8, help="kills per run (-1 = at every point)")
    ap.add_argument("--kills-per-file", type=int, default=0,
                    help="kills over the writes of every lasting file, the last at its final operation")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--only", default="", help="comma-separated run names")
    a = ap.parse_args()
    tools = {"ktr": os.path.abspath(a.ktr), "klf2kln": os.path.abspath(a.klf2kln)}
    if a.inplace:
        tools["inplace"] = os.path.abspath(a.inplace)
    os.makedirs(a.work, exist_ok=True)
    only = set(filter(None, a.only.split(",")))
    total_fail = 0
    rows = []
    for spec in RUNS:
        if only and spec["name"] not in only:
            continue
        if spec["run"][0] not in tools:
            print(f"SKIP {spec['name']}: no --{spec['run'][0]} given")
            continue
        r = sweep_run(tools, os.path.abspath(a.src), spec, os.path.abspath(a.work), a.every,
                      a.kills, a.jobs, a.all_modes, a.max_per_run, a.kills_per_file)
        rows.append(r)
        for label, problems, _, folder in r["failures"]:
            total_fail += 1
            print(f"FAIL {label}: " + "; ".join(problems) + (f"  [{folder}]" if folder else ""))
    print(f"{'run':16} {'points':>6}  {'faults':>6} {'kills':>5} {'files':>5} {'failed':>6} {'damaged':>7} "
          f"{'half-written':>12} {'old lost':>8} {'half-updated, named':>19}  points by operation")
    for r in rows:
        ops = " ".join(f"{k}={v}" for k, v in sorted(r["ops"].items()))
        print(f"{r['name']:16} {r['points']:6}  {r['faults']:6} {r['kills']:5} {r['lasting']:5} "
              f"{len(r['failures']):6} {r['damaged']:7} {r['half_written']:12} {r['old_lost']:8} "
              f"{r['half_updated']:19}  {ops}")
    print(f"kills: {sum(r['kills'] for r in rows)}, half-written files under their own name: "
          f"{sum(r['half_written'] for r in rows)}, old files lost: {sum(r['old_lost'] for r in rows)}, "
          f"files left half-updated in place (all with their marker, named by the next run): "
          f"{sum(r['half_updated'] for r in rows)}")
    return 1 if total_fail else 0


if __name__ == "__main__":
    sys.exit(main())
