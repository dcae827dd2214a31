#!/usr/bin/env python3
"""The e2e tests with parts that need the fault points are told whether the build has them.

A part that fails or kills a call through the fault points (KTR_FAULTS, platform/faults.h) can
only see its fault in the test build. Each script that tests/e2e/CMakeLists.txt registers and
that sets KTR_FAULTS must be given the build's setting, ${E2E_FAULTS} ("faults" or "plain"), as an
argument of its add_test, and must read it; or it is one of the few that ask the build itself
(DECIDES_ITSELF, with how). Every test of tests/faults/CMakeLists.txt stands inside
if(KESTRUN_FAULTS). So a build without the fault points runs no such part, and the test build
runs each one to its fault. The check reads the tree only: the test build's ctest keeps the
registrations of the build without fault points right, with no second build.

  fault_parts.py --root <source tree>
"""
import argparse
import os
import re
import sys

# Scripts that tell the build's fault points themselves, and how.
DECIDES_ITSELF = {
    "n_compare.py": "the platform library beside ktr exports ktr_fault_point only with them",
    "names_opened_once.sh": "a counting run of the fault points: no count, no fault parts",
}


def add_tests(text):
    """(name, command text) of every add_test(...) of a CMake file."""
    out = []
    for m in re.finditer(r"add_test\(\s*NAME\s+(\S+)", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        out.append((m.group(1), text[m.end():i - 1], m.start()))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    root = ap.parse_args().root
    e2e = os.path.join(root, "tests", "e2e")
    faults_dir = os.path.join(root, "tests", "faults")
    problems = []
    text = open(os.path.join(e2e, "CMakeLists.txt")).read()
    seen = 0
    for name, command, _ in add_tests(text):
        m = re.search(r"\$\{CMAKE_CURRENT_SOURCE_DIR\}/([\w.]+\.(?:sh|py))", command)
        if not m or m.group(1) in ("run_case.sh", os.path.basename(__file__)):
            continue
        script = m.group(1)
        body = open(os.path.join(e2e, script)).read()
        if not re.search(r"KTR_FAULTS=", body):
            continue
        seen += 1
        if script in DECIDES_ITSELF:
            continue
        if "${E2E_FAULTS}" not in command:
            problems.append(f"{name}: {script} sets KTR_FAULTS, and its add_test does not pass ${{E2E_FAULTS}}")
        elif not re.search(r'\bfaults=\$\{\d:\?', body) or '"$faults" = faults' not in body and \
                '"$faults" != faults' not in body:
            problems.append(f"{name}: {script} is given ${{E2E_FAULTS}} and does not read it as faults=${{N:?...}}")
    # Every fault-point case of the e2e cases' own scripts would pass through run_case.sh, which is
    # given no setting: none may set KTR_FAULTS.
    for dirpath, _, files in os.walk(os.path.join(e2e, "cases")):
        for f in files:
            path = os.path.join(dirpath, f)
            try:
                if "KTR_FAULTS=" in open(path, errors="replace").read():
                    problems.append(f"{os.path.relpath(path, root)}: an e2e case sets KTR_FAULTS (run_case.sh is given no fault setting)")
            except OSError:
                pass
    ftext = open(os.path.join(faults_dir, "CMakeLists.txt")).read()
    guard = re.search(r"^if\(KESTRUN_FAULTS\)\s*$(.*?)^endif\(\)", ftext, re.S | re.M)
    for name, _, at in add_tests(ftext):
        if not guard or not (guard.start(1) <= at < guard.end(1)):
            problems.append(f"{name}: a test of tests/faults registered outside if(KESTRUN_FAULTS)")
    if seen == 0:
        problems.append("no e2e script sets KTR_FAULTS: the check reads nothing")
    for p in problems:
        print("FAIL: " + p)
    if problems:
        return 1
    print(f"ok: {seen} e2e scripts with fault parts know the build's fault points")
    return 0


if __name__ == "__main__":
    sys.exit(main())
