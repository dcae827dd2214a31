// A design run of the slab strip of examples/design.* (converted from its KLF file) with
// statements added before DECFI, and its plot files read back through the writer's C
// interface.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "writer/api/qlma_c.h"

namespace plot_test {

constexpr int kResults = 8, kScalar = 9, kVector = 10;

// examples/design.INP with `extra` and `vqfil` before its DECFI statement and `execd` for its
// EXECD DM=A.
inline std::string design_input(const std::string& extra, const std::string& vqfil, const std::string& execd) {
  std::string in = fe_test::read_source("examples/design.INP");
  const std::size_t ex = in.find("EXECD DM=A");
  EXPECT_NE(ex, std::string::npos);
  in.replace(ex, 10, execd);
  const std::size_t at = in.find("DECFI NF=design");
  EXPECT_NE(at, std::string::npos);
  return in.substr(0, at) + extra + vqfil + in.substr(at);
}

struct File {
  int f = -1;
  explicit File(const std::string& name) : f(QLMAFile_OpenQLMFile(name.c_str())) {}
  ~File() {
    if (f >= 0) {
      QLMAFile_CloseFile(f);
      QLMAFile_Delete(f);
    }
  }
  // The named scalar (or vector) block: -1 when there is none.
  int named(int type, const std::string& name) const {
    const int n = QLMAFile_GetNumBlocksByType(f, type);
    for (int i = 0; i < n; ++i) {
      const int b = QLMAFile_GetBlockByType(f, type, i);
      char s[96] = {};
      if (type == kScalar) QLMAScalarBlock_GetName(b, s, sizeof s);
      else QLMAVectorBlock_GetName(b, s, sizeof s);
      if (name == s) return b;
    }
    return -1;
  }
  int result_id(int type, const std::string& name) const {
    const int b = named(type, name);
    return b < 0 ? -1 : (type == kScalar ? QLMAScalarBlock_GetResultID(b) : QLMAVectorBlock_GetResultID(b));
  }
  // The result block ids of a named block at a state.
  std::vector<int> blocks(int type, const std::string& name, int state) const {
    const int b = named(type, name);
    if (b < 0) return {};
    const int steps = type == kScalar ? QLMAScalarBlock_GetNumSteps(b) : QLMAVectorBlock_GetNumSteps(b);
    int k = -1;
    for (int i = 0; i < steps && k < 0; ++i)
      if ((type == kScalar ? QLMAScalarBlock_GetStepNumber(b, i) : QLMAVectorBlock_GetStepNumber(b, i)) == state) k = i;
    if (k < 0) return {};
    const int n = type == kScalar ? QLMAScalarBlock_GetNumResultBlocks(b, k) : QLMAVectorBlock_GetNumResultBlocks(b, k);
    std::vector<int> ids(static_cast<std::size_t>(std::max(0, n)));
    if (n > 0) {
      if (type == kScalar) QLMAScalarBlock_GetResultBlocks(b, k, ids.data());
      else QLMAVectorBlock_GetResultBlocks(b, k, ids.data());
    }
    return ids;
  }
  std::vector<float> values(int id) const {
    const int b = QLMAFile_GetBlockByID(f, kResults, id);
    EXPECT_GE(b, 0) << id;
    if (b < 0) return {};
    const int n = QLMAResultBlock_GetNumResults(b) * QLMAResultBlock_GetDimension(b);
    std::vector<float> v(static_cast<std::size_t>(std::max(0, n)));
    if (n > 0) QLMAResultBlock_GetResults(b, v.data());
    return v;
  }
  // The values of the one result block of a named block at a state.
  std::vector<float> at(int type, const std::string& name, int state) const {
    const std::vector<int> ids = blocks(type, name, state);
    EXPECT_EQ(ids.size(), 1u) << name << " state " << state;
    return ids.empty() ? std::vector<float>{} : values(ids[0]);
  }
};

struct DesignRun {
  ktr_test::WorkDir wd;
  ktr_test::RunOutput out;
  DesignRun(const std::string& extra, const std::string& vqfil, const std::string& execd = "EXECD DM=A") {
    fe_test::reset_fe();
    wd.write("design.KLF", fe_test::read_source("examples/design.KLF"));
    EXPECT_EQ(fe_test::convert_klf("design"), 0);
    wd.write("run.INP", design_input(extra, vqfil, execd));
    out = ktr_test::run_program({"run.INP"});
  }
  std::string listing() { return wd.read("run.out"); }
};

}  // namespace plot_test
