#!/usr/bin/env python3
"""The N-comparison test: the design and solver cases of cases/ run at several design-thread
settings (KESTRUN_THREADS) write the same files, byte for byte.

    n_compare.py <ktr> <cases folder> <work folder> [threads ...]      (threads: 1 2 3 4 8)

A case takes part when one of its inputs (*.INP) holds an EXECD statement of DM=V, DM=S or DM=A,
or a statement of what else runs on the design threads (a TABLE of UR=, TAB=DR or TAB=DRV, an MNDIA
request), and
its run at the first setting reports more than one design section ("Number of design
sections"), or when it is a run of the in-house solver (NONLI FEA=VAV: the element loops of
the linear and the non-linear analysis and of the construction stages) that ends with status
0. Each case is run by run_case.sh (so its own expectations hold at every setting)
in the same work folder, one setting after the other; after each run every file of the folder
is kept and compared with the first setting's: the same names, the same bytes. Only what
changes from run to run is masked: in text files (no NUL byte) dates and times of day and the
figures of the TOTAL CPU-TIME and TOTAL CLOCK-TIME lines, in any file the writing time of a
QLM plot file and the time a file was last saved (in its header). Nothing else (no blanks, no signs of zeros): a run on more threads must not
change a bit.

Each run must also have had the threads it was given: the test build's thread record
(KTR_FAULTS threads=<file>, platform/faults.h), kept outside the work folder, names for every
ktr process its design threads, which must be the setting, and the most threads of the thread
policy that ran at once (the run's own among them); at every setting some run must have had
that many threads at work at once (a case's work may use fewer: a case of two sections keeps
two design threads busy). In a build without fault points (no record) the thread counts are not
checked, and the summary line says so.
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
EXECD = re.compile(r"^\s*EXECD\b.*\bDM=[VSA]\b", re.I | re.M)
THREADED = re.compile(r"^\s*(TABLE?\b.*\b(UR=|TAB=DRV?\b)|MNDIA\b)", re.I | re.M)
SOLVER = re.compile(r"^\s*NONLI\b.*\bFEA=VAV\b", re.I | re.M)
SECTIONS = re.compile(rb"Number of design sections\s*:\s*(\d+)")
# The time a file was last saved, as its header keeps it (DD-Mon-YYYY-HH:MM, a blank before a
# day of one digit), binary or text; in the masked copy of a listing that run_case.sh leaves
# (.actual.*) it is masked already.
SAVED = re.compile(rb"[ \d]\d-[A-Z][a-z]{2}-\d{4}-\d{2}:\d{2}")
MASKS = [
    (re.compile(rb"\d{2}-[A-Za-z]{3}-\d{2}"), b"<DATE>"),
    (re.compile(rb"\d{2}:\d{2}:\d{2}"), b"<TIME>"),
    (re.compile(rb"^(TOTAL CPU-TIME    : ).*$", re.M), rb"\1<CPU>"),
    (re.compile(rb"^(TOTAL CLOCK-TIME  : ).*$", re.M), rb"\1<CLOCK>"),
]
QLM_TIME = re.compile(rb"EXPORT_DATE: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d")


def inputs_hold(folder, *patterns):
    for name in sorted(os.listdir(folder)):
        if name.upper().endswith(".INP"):
            with open(os.path.join(folder, name), encoding="latin-1") as f:
                text = f.read()
                if any(p.search(text) for p in patterns):
                    return True
    return False


def solver_case(folder):
    status = os.path.join(folder, "status")
    if os.path.exists(status):
        with open(status) as f:
            if f.read().strip() not in ("", "0"):
                return False
    return inputs_hold(folder, SOLVER)


def masked(data):
    data = QLM_TIME.sub(b"EXPORT_DATE: ####-##-## ##:##:##", data)
    data = SAVED.sub(b"<SAVED>", data)
    if b"\0" not in data:
        for pattern, repl in MASKS:
            data = pattern.sub(repl, data)
    return data


def snapshot(work):
    files = {}
    for root, _, names in os.walk(work):
        for n in names:
            p = os.path.join(root, n)
            if os.path.islink(p) or not os.path.isfile(p):
                continue
            with open(p, "rb") as f:
                files[os.path.relpath(p, work)] = masked(f.read())
    return files


def run(ktr, case_dir, work, threads, record=None):
    env = dict(os.environ)
    if record:
        env["KTR_FAULTS"] = f"threads={record}"
    r = subprocess.run(["bash", os.path.join(HERE, "run_case.sh"), ktr, case_dir, work, str(threads)],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    return r.returncode, r.stdout.decode("latin-1")


def has_fault_points(ktr):
    """Whether the build has the fault points: its platform library beside ktr exports the
    fault point of the layer (ktr_fault_point) only then."""
    lib = os.path.join(os.path.dirname(os.path.abspath(ktr)), "libkplatform.so")
    r = subprocess.run(["nm", "-D", "--defined-only", lib], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    return r.returncode == 0 and re.search(rb"\bktr_fault_point\b", r.stdout) is not None


def read_record(path):
    """The ktr processes of a thread record: {pid: (design threads, most side by side)}."""
    procs = {}
    if not os.path.exists(path):
        return procs
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 4 or parts[1] != "ktr":
                continue
            threads, peak = procs.get(parts[0], (None, 0))
            if parts[2] == "threads":
                threads = int(parts[3])
            elif parts[2] == "side-by-side":
                peak = max(peak, int(parts[3]))
            procs[parts[0]] = (threads, peak)
    return procs


def thread_faults(name, threads, procs):
    """What a run's thread record says against the setting; empty when it had its threads."""
    if not procs:
        return [f"{name} at KESTRUN_THREADS={threads}: no ktr process in the thread record"]
    return [f"{name} at KESTRUN_THREADS={threads}: ktr ran with {t} design threads"
            for t, _ in procs.values() if t != threads]


def first_difference(a, b):
    n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    if b"\0" in a or b"\0" in b:
        return f"byte {n} (sizes {len(a)}, {len(b)})"
    line = a[:n].count(b"\n") + 1
    la, lb = a.splitlines(), b.splitlines()
    get = lambda ls: ls[line - 1].decode("latin-1") if line - 1 < len(ls) else "<end of file>"
    return f"line {line}:\n    [{get(la)}]\n    [{get(lb)}]"


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    ktr, cases, work_root = sys.argv[1:4]
    settings = [int(t) for t in sys.argv[4:]] or [1, 2, 3, 4, 8]
    start = time.monotonic()
    compared, failures = [], []
    checked = has_fault_points(ktr)
    most = {}   # setting -> (the most threads a run had at once, that run's case)
    for name in sorted(os.listdir(cases)):
        case_dir = os.path.join(cases, name)
        if not os.path.isdir(case_dir):
            continue
        design = inputs_hold(case_dir, EXECD, THREADED)
        if not design and not solver_case(case_dir):
            continue
        work = os.path.join(work_root, name)
        reference = None
        for threads in settings:
            # Beside the work folder, so that it is no file of the comparison.
            record = os.path.join(work_root, f"{name}.threads.{threads}") if checked else None
            if record:
                os.makedirs(work_root, exist_ok=True)
                if os.path.exists(record):
                    os.remove(record)
            status, out = run(ktr, case_dir, work, threads, record)
            if status != 0:
                failures.append(f"{name} at KESTRUN_THREADS={threads}: the case failed\n{out}")
                break
            files = snapshot(work)
            if reference is None:
                listed = [int(m) for data in files.values() for m in SECTIONS.findall(data)]
                if design and max(listed, default=0) <= 1 and not solver_case(case_dir):
                    break
                compared.append(name)
            if record:
                procs = read_record(record)
                failures += thread_faults(name, threads, procs)
                peak = max((p for _, p in procs.values()), default=0)
                if peak > most.get(threads, (0, ""))[0]:
                    most[threads] = (peak, name)
            if reference is None:
                reference = files
                continue
            for f in sorted(set(reference) | set(files)):
                if f not in files:
                    failures.append(f"{name}: {f} written at KESTRUN_THREADS={settings[0]}, not at {threads}")
                elif f not in reference:
                    failures.append(f"{name}: {f} written at KESTRUN_THREADS={threads}, not at {settings[0]}")
                elif files[f] != reference[f]:
                    failures.append(f"{name}: {f} differs between KESTRUN_THREADS={settings[0]} and {threads}, "
                                    f"first at {first_difference(reference[f], files[f])}")
    print(f"{len(compared)} cases compared at KESTRUN_THREADS={','.join(map(str, settings))} "
          f"in {time.monotonic() - start:.1f} s: {' '.join(compared)}")
    if checked:
        print("threads at once, the most of a run: " +
              ", ".join(f"{most.get(t, (0, ''))[0]} at KESTRUN_THREADS={t} ({most.get(t, (0, '-'))[1]})"
                        for t in settings))
        for t in settings:
            if compared and most.get(t, (0, ""))[0] < t:
                failures.append(f"no run at KESTRUN_THREADS={t} had {t} threads at work at once "
                                f"(the most: {most.get(t, (0, ''))[0]})")
    else:
        print("the threads of the runs were not checked: this build has no fault points (KESTRUN_FAULTS), "
              "and so no thread record")
    if not compared:
        failures.append("no design case with more than one section and no solver case was found")
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
