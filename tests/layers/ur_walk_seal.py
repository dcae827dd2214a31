#!/usr/bin/env python3
"""The compiler holds the rule of the UR tables' threaded walks (program/tables/ur_kit.h): the
walk-order step gets what its section's solve kept and has no road to the current section's
records, which are another section's while it runs.

    ur_walk_seal.py --cxx <compiler> --root <tree>

A source of such a walk compiles (the solve step reads the records through its ur::Current, the
walk-order step takes the kept value); each way round the rule does not, and fails for its own
reason (the compiler's message names it): an accessor of the current records named after
UR_SEAL_CURRENT_RECORDS, a walk-order step that asks for a Current, a Current made or copied
outside the kit.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HEAD = """#include "program/tables/ur_kit.h"
UR_SEAL_CURRENT_RECORDS
namespace {
struct Kept {
  int f = 0;
  float area = 0.0f;
};
[[maybe_unused]] void walk(const ktr::ur::Range2& r) {
"""
TAIL = """
}
}  // namespace
"""
SOLVE = "[](const ktr::ur::Current& cur, Kept& k) { k.f = cur.section().f_section(); }"

GOOD = f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}}, [](Kept&& k) {{ (void)k; }}, [](int, int) {{}});
  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X", {SOLVE}, [](const Kept& k) {{ (void)k; }});
  ktr::ur::for_designed(ktr::ur::indexed_sections(r), "X", [](const ktr::ur::Current& cur) {{ (void)cur.tendons(); }});
  (void)ktr::ur::read_section(1, "X").forces(1);"""

# (case, body, a text the compiler's message must hold)
BAD = [
    ("a walk-order step that reads the section record",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](Kept&& k) {{ k.area = ktr::SECTION_CUR().thickness(); }}, [](int, int) {{}});""",
     'poisoned "SECTION_CUR"'),
    ("a walk-order step that reads the rebar layers",
     f"""  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X", {SOLVE},
      [](const Kept&) {{ (void)ktr::RLAY_SEC(); }});""",
     'poisoned "RLAY_SEC"'),
    ("a walk-order step that reads the tendon layers",
     f"""  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X", {SOLVE},
      [](const Kept&) {{ (void)ktr::TLAY_SEC(); }});""",
     'poisoned "TLAY_SEC"'),
    ("a walk-order step that reads the design-case forces",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](Kept&&) {{ (void)ktr::ur::case_forces(1); }}, [](int, int) {{}});""",
     'poisoned "case_forces"'),
    ("a walk-order step that reads the DECAS record",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](Kept&&) {{ (void)ktr::DECAS_CUR(); }}, [](int, int) {{}});""",
     'poisoned "DECAS_CUR"'),
    ("a walk-order step that makes a design case current",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](Kept&&) {{ ktr::design_case_current(1); }}, [](int, int) {{}});""",
     'poisoned "design_case_current"'),
    ("a walk-order step that asks for a Current",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](const ktr::ur::Current& cur) {{ (void)cur.section(); }}, [](int, int) {{}});""",
     "walk_groups"),
    ("a Current made outside the kit",
     """  const ktr::ur::Current cur(1);
  (void)cur.section();""",
     "private"),
    ("a Current kept by a solve for the walk-order step",
     """  struct Holder {
    ktr::ur::Current held;
  };
  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X",
      [](const ktr::ur::Current& cur, Kept&) { Holder h{cur}; (void)h; }, [](const Kept&) {});""",
     "deleted"),
]


def compile_body(cxx, root, body, folder, name):
    path = os.path.join(folder, name + ".cpp")
    with open(path, "w") as f:
        f.write(HEAD + body + TAIL)
    r = subprocess.run([cxx, "-std=c++20", "-fsyntax-only", "-I", root, path],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode, r.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--root", required=True)
    a = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        rc, out = compile_body(a.cxx, a.root, GOOD, folder, "good")
        if rc != 0:
            failures.append(f"the walk that keeps the rule does not compile:\n{out}")
        for k, (what, body, reason) in enumerate(BAD):
            rc, out = compile_body(a.cxx, a.root, body, folder, f"bad{k}")
            if rc == 0:
                failures.append(f"{what}: compiles")
            elif reason not in out:
                failures.append(f"{what}: refused, but not for its reason ({reason!r}):\n{out[:2000]}")
    print(f"ur_walk_seal: 1 walk that keeps the rule, {len(BAD)} ways round it")
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
