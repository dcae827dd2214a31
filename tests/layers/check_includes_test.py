#!/usr/bin/env python3
"""make includes (.ci/check_includes.py) against a tree of its own, compiled as the builds
compile it: one unity batch with GoogleTest precompiled, so that every source there leans on its
neighbours. The check must name each file that misses an include and no other: a header of the
code under test, a test source that includes GoogleTest itself and one that has it through a
fixture header (both given GoogleTest precompiled by the check), and a test source whose fixture
header misses an include; with standard headers precompiled, a source that misses one and one
that names a type before its include, and a header that leans on an include of the source that
includes it first; the same files with their includes pass.

    check_includes_test.py --cxx CXX
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     ".ci", "check_includes.py")

FILES = {
    "program/a/vec.h": "#pragma once\n#include <vector>\ninline std::vector<int> vec() { return {1}; }\n",
    "program/a/count.h": "#pragma once\n#include <cstddef>\nstd::size_t count();\n",
    # Misses <string>: compiles in the batch after vec.cpp, which includes it.
    "program/a/name.h": "#pragma once\ninline std::string name() { return \"a\"; }\n",
    "program/a/vec.cpp": "#include \"program/a/vec.h\"\n#include <string>\n#include \"program/a/count.h\"\n"
                         "std::size_t count() { return vec().size() + std::string(\"x\").size(); }\n",
    "program/a/name.cpp": "#include <string>\n#include \"program/a/name.h\"\nstd::string twice() { return name() + name(); }\n",
    # Misses <string>, which late.cpp includes after it (and compiles as the first thing).
    "program/a/late.h": "#pragma once\n#include <vector>\ninline std::string late() { return \"l\"; }\n",
    "program/a/late.cpp": "#include \"program/a/late.h\"\n#include <string>\n"
                          "std::string later() { return late() + late(); }\n",
    # Names std::vector before its include: alone it fails there, whatever is precompiled.
    "program/a/early.cpp": "#include <algorithm>\n#include <memory>\n#include <string>\n"
                           "std::vector<int> early();\n#include <vector>\n"
                           "std::vector<int> early() { return {1}; }\n",
    "program/a/sets.cpp": "#include <algorithm>\n#include <map>\n#include <memory>\n#include <string>\n"
                          "#include <vector>\nstd::size_t sets() { return std::map<int, int>{}.size(); }\n",
    # Misses <map>, with the standard headers it reaches precompiled.
    "program/a/mapped.cpp": "#include <algorithm>\n#include <memory>\n#include <string>\n#include <vector>\n"
                            "std::size_t mapped() { return std::map<int, int>{}.size(); }\n",
    "tests/program/a/fixture.h": "#pragma once\n#include <gtest/gtest.h>\n#include \"program/a/vec.h\"\n"
                                 "struct Fix : ::testing::Test { std::vector<int> v = vec(); };\n",
    # Misses "program/a/count.h" (its own use of count()).
    "tests/program/a/bad_fixture.h": "#pragma once\n#include <gtest/gtest.h>\n"
                                     "inline std::size_t counted() { return count(); }\n",
    "tests/program/a/good_test.cpp": "#include <gtest/gtest.h>\n#include \"program/a/count.h\"\n"
                                     "TEST(Good, Counts) { EXPECT_EQ(count(), 2u); }\n",
    "tests/program/a/fixture_good_test.cpp": "#include \"tests/program/a/fixture.h\"\n"
                                             "TEST_F(Fix, Has) { EXPECT_EQ(v.size(), 1u); }\n",
    # Both lean on count.h, which good_test.cpp includes before them in the batch.
    "tests/program/a/direct_bad_test.cpp": "#include <gtest/gtest.h>\n"
                                           "TEST(Bad, Counts) { EXPECT_EQ(count(), 2u); }\n",
    "tests/program/a/fixture_bad_test.cpp": "#include \"tests/program/a/fixture.h\"\n"
                                            "TEST_F(Fix, Counts) { EXPECT_EQ(count(), 2u); }\n",
    "tests/program/a/bad_fixture_test.cpp": "#include \"program/a/count.h\"\n"
                                            "#include \"tests/program/a/bad_fixture.h\"\n"
                                            "TEST(BadFixture, Counts) { EXPECT_EQ(counted(), 2u); }\n",
}
MUST_FAIL = {"program/a/name.h alone", "tests/program/a/direct_bad_test.cpp",
             "tests/program/a/fixture_bad_test.cpp", "tests/program/a/bad_fixture.h alone",
             "program/a/early.cpp", "program/a/mapped.cpp"}
# One of each pair must be named: the header that misses an include, alone, or the source that
# compiles it first.
ONE_OF = [{"program/a/late.h alone", "program/a/late.cpp"}]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cxx", default="c++")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="check_includes_test_") as root:
        for rel, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        # GoogleTest with GoogleMock precompiled, then GoogleTest alone (as the suites take it).
        for k, (pch_headers, first_is_alone) in enumerate(
                ((("gtest/gtest.h", "gmock/gmock.h"), 0), (("gtest/gtest.h",), 1))):
            build = os.path.join(root, f"build{k}")
            os.makedirs(os.path.join(build, "Unity"))
            # The batches as CMake writes them, with the GoogleTest header that the suites take
            # precompiled; each batch compiles as it stands (the leans are hidden there).
            pch = os.path.join(build, "cmake_pch.hxx")
            with open(pch, "w") as f:
                f.write("".join(f"#include <{h}>\n" for h in pch_headers))
            batches = {
                "unity_0_cxx.cxx": ["program/a/vec.cpp", "program/a/name.cpp", "program/a/late.cpp",
                                    "program/a/early.cpp", "program/a/sets.cpp", "program/a/mapped.cpp"],
                "unity_1_cxx.cxx": ["tests/program/a/good_test.cpp", "tests/program/a/fixture_good_test.cpp",
                                    "tests/program/a/direct_bad_test.cpp", "tests/program/a/fixture_bad_test.cpp",
                                    "tests/program/a/bad_fixture_test.cpp"],
            }
            entries = []
            for name, sources in batches.items():
                path = os.path.join(build, "Unity", name)
                with open(path, "w") as f:
                    f.write("".join(f'#include "{os.path.join(root, s)}"\n' for s in sources))
                cmd = [args.cxx, "-std=c++20", f"-I{root}", f"-I{os.path.join(root, 'tests')}"]
                if name == "unity_1_cxx.cxx":
                    cmd += ["-include", pch]
                entries.append({"directory": build, "file": path,
                                "command": " ".join(cmd + ["-c", path, "-o", path + ".o"])})
                r = subprocess.run(cmd + ["-fsyntax-only", path], capture_output=True, text=True)
                if r.returncode != 0:
                    sys.exit(f"check_includes_test: the batch {name} itself does not compile:\n{r.stderr}")
            with open(os.path.join(build, "compile_commands.json"), "w") as f:
                json.dump(entries, f)
            # Every set of standard headers precompiled that a file takes, however few take it.
            r = subprocess.run([sys.executable, CHECK, "--root", root, "--std-set-min", "1", build, "2"],
                               capture_output=True, text=True)
            out = r.stdout + r.stderr
            failed = {l[len("FAILED: "):].strip() for l in out.splitlines() if l.startswith("FAILED: ")}
            faults = []
            if r.returncode != 1:
                faults.append(f"exit status {r.returncode}, not 1")
            for what in sorted(MUST_FAIL - failed):
                faults.append(f"{what}: misses an include and was not named")
            for pair in ONE_OF:
                if len(pair & failed) != 1:
                    faults.append(f"{' or '.join(sorted(pair))}: {len(pair & failed)} of them named, not one")
            for what in sorted(failed - MUST_FAIL - set().union(*ONE_OF)):
                faults.append(f"{what}: carries its includes and was named")
            # The standard headers were precompiled for the files that reach them (mapped.cpp
            # and sets.cpp at least), and that still finds what a file misses.
            m = re.search(r"; (\d+) of them here with standard headers precompiled", out)
            if not m or int(m.group(1)) < 2:
                faults.append("no file was compiled with standard headers precompiled")
            # The batch's first test source (good_test.cpp, which reaches GoogleTest alone) was
            # compiled by the build as the check compiles it only where the precompiled header holds
            # GoogleTest alone.
            m = re.search(r"\((\d+) more sources the build compiles alone[;)]", out)
            more = int(m.group(1)) if m else -1
            if more != 1 + first_is_alone:
                faults.append(f"with {' and '.join(pch_headers)} precompiled: {more} sources taken as "
                              f"compiled alone by the build, not {1 + first_is_alone}")
            if faults:
                print(out)
                for f in faults:
                    print("check_includes_test:", f)
                sys.exit(1)
        print(f"check_includes_test: the check named the {len(MUST_FAIL)} files that miss an include, no other")


if __name__ == "__main__":
    main()
