// A run leaves nothing behind for the next run in the same process: every self-contained end-
// to-end case (an input file and its arguments, no other fixture) gives the same listing when
// it runs after another case in one process as when it runs alone in a fresh process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/run/run_state.h"
#include "run_fixture.h"
#include "tests/program/feresults/fe_fixture.h"

namespace {

namespace fs = std::filesystem;

struct CaseRun {
  std::string name;
  fs::path dir;
  std::vector<std::string> args;
};

std::vector<CaseRun> self_contained_cases() {
  std::vector<CaseRun> out;
  const fs::path root = fs::path(KESTRUN_SOURCE_DIR) / "tests/e2e/cases";
  for (const auto& e : fs::directory_iterator(root)) {
    if (!e.is_directory()) continue;
    bool plain = fs::exists(e.path() / "args");
    for (const auto& f : fs::directory_iterator(e.path())) {
      const std::string n = f.path().filename().string();
      const std::string ext = f.path().extension().string();
      const bool known = n == "args" || n == "status" || n.rfind("expect.", 0) == 0 || n.rfind("exact.", 0) == 0 ||
                         ext == ".INP" || ext == ".inp";
      if (!known || f.is_directory()) plain = false;
    }
    if (!plain) continue;
    CaseRun c{e.path().filename().string(), e.path(), {}};
    std::ifstream in(e.path() / "args");
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) c.args.push_back(l);
    out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const CaseRun& a, const CaseRun& b) { return a.name < b.name; });
  return out;
}

// The case's files in a folder of its own under `base`, and the run there.
void run_case(const CaseRun& c, const fs::path& base) {
  const fs::path w = base / c.name;
  fs::create_directories(w);
  for (const auto& f : fs::directory_iterator(c.dir)) fs::copy_file(f.path(), w / f.path().filename());
  fs::current_path(w);
  ktr_test::run_program(c.args);
}

// The listing of a case without the lines that tell the time of the run.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> out;
  const std::string here = dir.string();
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() != ".out") continue;
    std::ifstream in(f.path());
    for (std::string l; std::getline(in, l);) {
      if (l.find("TIME") != std::string::npos || l.find("Run date") != std::string::npos ||
          l.find("last saved") != std::string::npos || l.find("Access time") != std::string::npos || l.find("DATE=") != std::string::npos)
        continue;
      for (std::size_t p = l.find(here); p != std::string::npos; p = l.find(here)) l.replace(p, here.size(), "<WORK>");
      out.push_back(f.path().filename().string() + ": " + l);
    }
  }
  return out;
}

// Runs f in a child process of its own and waits for it.
void in_child(const std::function<void()>& f) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    f();
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST(RunAfterRun, EveryCaseListsTheSameAfterAnotherRun) {
  ktr_test::WorkDir wd;
  const std::vector<CaseRun> cases = self_contained_cases();
  ASSERT_GT(cases.size(), 100u);
  const fs::path alone = fs::path(wd.path()) / "alone", chained = fs::path(wd.path()) / "after";
  // Each case alone, in a process of its own.
  for (const CaseRun& c : cases) in_child([&] { run_case(c, alone); });
  // All of them one after the other in one process.
  in_child([&] {
    for (const CaseRun& c : cases) run_case(c, chained);
  });
  fs::current_path(wd.path());
  int differ = 0;
  for (const CaseRun& c : cases) {
    const auto a = listing(alone / c.name), b = listing(chained / c.name);
    if (a == b) continue;
    ++differ;
    std::string first;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
      if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
        first = (i < a.size() ? a[i] : "<none>") + "\n    after another run: " + (i < b.size() ? b[i] : "<none>");
        break;
      }
    ADD_FAILURE() << c.name << ": the listing differs after another run\n    alone: " << first;
  }
  EXPECT_EQ(differ, 0);
}

// The run of the report: an EC2 crack-width run, then the design example in the same
// process, which has no crack-width case and must not be taken for one.
TEST(RunAfterRun, DesignExampleAfterACrackWidthRun) {
  ktr_test::WorkDir wd;
  const std::string crw = fe_test::read_source("tests/e2e/cases/ur2_sw_ec2/run.INP");
  ASSERT_NE(crw.find("CRWEC"), std::string::npos);
  wd.write("crw.INP", crw);
  ASSERT_EQ(ktr_test::run_program({"crw.INP"}).status, 0);
  wd.write("design.KLF", fe_test::read_source("examples/design.KLF"));
  ASSERT_EQ(fe_test::convert_klf("design"), 0);
  wd.write("design.INP", fe_test::read_source("examples/design.INP"));
  const ktr_test::RunOutput r = ktr_test::run_program({"design.INP"});
  const std::vector<std::string> lines = wd.lines("design.out");
  EXPECT_EQ(r.status, 0) << ktr_test::joined(lines);
  for (const std::string& l : lines) EXPECT_EQ(l.find("crackwidth design code check is wanted"), std::string::npos) << l;
  EXPECT_TRUE(ktr_test::in_order(lines, {" Kestrun execution finished"}));
}

}  // namespace
