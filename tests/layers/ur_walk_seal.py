#!/usr/bin/env python3
"""The compiler holds the rule of the UR tables' threaded walks (program/tables/ur_kit.h): the
walk-order step gets what its section's solve kept and has no road to the current section's
records, which are another section's while it runs.

    ur_walk_seal.py --cxx <compiler> --root <tree>

A source of such a walk compiles (the solve step reads the records through its ur::Current, the
walk-order step takes the kept value); each way round the rule does not, and fails for its own
reason (the compiler's message names it): an accessor of the current records named after
UR_SEAL_CURRENT_RECORDS, a walk-order step that asks for a Current, a Current made or copied
outside the kit, a solve that keeps a record (by pointer, reference or view) past its step.
The ways round that compile (an outer Current captured by a walk-order step, a section read
again there) must compile and are stopped by the test build's check, which a unit test runs;
and every file of threaded walks carries the seal.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HEAD = """#include <utility>

#include "program/tables/ur_kit.h"
UR_SEAL_CURRENT_RECORDS
namespace {
struct Kept {
  int f = 0;
  float area = 0.0f;
};
struct KeptPointer {
  const ktr::SectionCurRecord* sec = nullptr;
  const ktr::TlaySec* tendons = nullptr;
};
[[maybe_unused]] void walk(const ktr::ur::Range2& r) {
"""
TAIL = """
}
}  // namespace
"""
SOLVE = "[](const ktr::ur::Current& cur, Kept& k) { k.f = cur.section()->f_section(); }"

GOOD = f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}}, [](Kept&& k) {{ (void)k; }}, [](int, int) {{}});
  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X", {SOLVE}, [](const Kept& k) {{ (void)k; }});
  ktr::ur::for_designed(ktr::ur::indexed_sections(r), "X", [](const ktr::ur::Current& cur) {{
    const auto& t = cur.tendons();
    const auto& lv = cur.layer_results();
    (void)t->count;
    (void)lv[0];
  }});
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
    ("a solve that keeps a pointer to the section record",
     """  ktr::ur::each_designed<KeptPointer>(ktr::ur::indexed_sections(r), "X",
      [](const ktr::ur::Current& cur, KeptPointer& k) { k.sec = &cur.section(); },
      [](const KeptPointer& k) { (void)k.sec->thickness(); });""",
     "rvalue"),
    ("a solve that keeps the section record by a reference",
     """  ktr::ur::each_designed<KeptPointer>(ktr::ur::indexed_sections(r), "X",
      [](const ktr::ur::Current& cur, KeptPointer& k) {
        const ktr::SectionCurRecord& s = cur.section();
        k.sec = &s;
      },
      [](const KeptPointer& k) { (void)k.sec->thickness(); });""",
     "invalid initialization of reference"),
    ("a solve that keeps a pointer to the tendon layers",
     """  ktr::ur::walk_groups<KeptPointer>(r, 0, "X",
      [](const ktr::ur::Current& cur, KeptPointer& k) { k.tendons = &cur.tendons(); }, [] {},
      [](KeptPointer&& k) { (void)k.tendons->count; }, [](int, int) {});""",
     "rvalue"),
    ("a solve that keeps a view of the section record",
     """  struct Holder {
    decltype(std::declval<const ktr::ur::Current&>().section()) view;
  };
  ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X",
      [](const ktr::ur::Current& cur, Kept&) { auto v = cur.section(); Holder h{std::move(v)}; (void)h; },
      [](const Kept&) {});""",
     "deleted"),
    ("a view of the section record made outside the kit",
     """  const decltype(std::declval<const ktr::ur::Current&>().section()) view;
  (void)view->thickness();""",
     "private"),
]

# Ways round that the compiler lets through: the test build stops each where it reads the
# current records in a walk-order step (tests/program/tables/ur_walk_test.cpp,
# UrWalkOnThreads.AWalkOrderStepThatReachesTheCurrentRecordsStopsTheTestBuild). They must
# compile, so that the runtime test meets the same code.
CAUGHT_AT_RUN = [
    ("a walk-order step that reads an outer Current it captured",
     f"""  ktr::ur::for_designed(ktr::ur::indexed_sections(r), "X", [&](const ktr::ur::Current& outer) {{
    ktr::ur::each_designed<Kept>(ktr::ur::indexed_sections(r), "X", {SOLVE},
        [&](const Kept&) {{ (void)outer.section()->thickness(); }});
  }});"""),
    ("a walk-order step that reads a section again",
     f"""  ktr::ur::walk_groups<Kept>(r, 0, "X", {SOLVE}, [] {{}},
      [](Kept&&) {{ (void)ktr::ur::read_section(1, "X").forces(1); }}, [](int, int) {{}});"""),
]


def compile_body(cxx, root, body, folder, name):
    path = os.path.join(folder, name + ".cpp")
    with open(path, "w") as f:
        f.write(HEAD + body + TAIL)
    r = subprocess.run([cxx, "-std=c++20", "-fsyntax-only", "-I", root, path],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode, r.stdout


def unsealed_files(root):
    """Every source of the program that runs a threaded walk (ur::each_designed<...>,
    ur::walk_groups<...>) seals the current records after its last include and before its
    first walk, and is compiled outside the unity batches (cmake/unity-skip.txt)."""
    walk = re.compile(r"\b(each_designed|walk_groups)\s*<")
    with open(os.path.join(root, "cmake", "unity-skip.txt")) as f:
        skipped = {ln.strip() for ln in f if ln.strip() and not ln.startswith("#")}
    out = []
    for folder, _, names in os.walk(os.path.join(root, "program")):
        for name in sorted(names):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel == os.path.join("program", "tables", "ur_kit.cpp"):
                continue
            with open(path) as f:
                lines = f.read().split("\n")
            uses = [i for i, ln in enumerate(lines) if walk.search(ln) and not ln.lstrip().startswith("//")]
            if not uses:
                continue
            seals = [i for i, ln in enumerate(lines) if ln.strip() == "UR_SEAL_CURRENT_RECORDS"]
            includes = [i for i, ln in enumerate(lines) if ln.startswith("#include")]
            if not seals:
                out.append(f"{rel}: threaded walks (line {uses[0] + 1}) without UR_SEAL_CURRENT_RECORDS")
            elif includes and seals[0] < includes[-1]:
                out.append(f"{rel}: UR_SEAL_CURRENT_RECORDS (line {seals[0] + 1}) before an include (line {includes[-1] + 1})")
            elif seals[0] > uses[0]:
                out.append(f"{rel}: UR_SEAL_CURRENT_RECORDS (line {seals[0] + 1}) after a threaded walk (line {uses[0] + 1})")
            if rel not in skipped:
                out.append(f"{rel}: sealed, but not in cmake/unity-skip.txt (the seal would reach its batch)")
    return out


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
        for k, (what, body) in enumerate(CAUGHT_AT_RUN):
            rc, out = compile_body(a.cxx, a.root, body, folder, f"run{k}")
            if rc != 0:
                failures.append(f"{what}: no longer compiles (move it to the refused ways):\n{out[:2000]}")
    failures += unsealed_files(a.root)
    print(f"ur_walk_seal: 1 walk that keeps the rule, {len(BAD)} ways round it refused, "
          f"{len(CAUGHT_AT_RUN)} caught at run time, the files of threaded walks sealed")
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
