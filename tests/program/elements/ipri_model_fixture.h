// A small solver model written by the prism tests themselves: the node coordinates, node
// displacements, element and material tables, and the element file GELMT.NLI on unit 45 as
// the T-file reader lays them down, in a work folder of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "../run/run_fixture.h"
#include "ipri_fixture.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/eltab.h"

namespace ipri_test {

class IpriModelTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_tables(); }
  // GELMT.NLI as a fresh scratch file (an error stop closes the scratch units).
  static void open_elements() {
    plat::unit_close(ktr::NLI_GELMT);
    plat::OpenSpec el;
    el.status = plat::OpenStatus::Scratch;
    el.form = plat::Form::Unformatted;
    el.access = plat::Access::Direct;
    el.recl_words = ktr::GelmtRec::WORDS;
    ASSERT_EQ(plat::unit_open(ktr::NLI_GELMT, el), 0);
  }
  void TearDown() override {
    plat::unit_close(ktr::NLI_GELMT);
    clear_tables();
  }
  static void clear_tables() {
    ktr::YQ_MODEL().NODC.clear();
    ktr::YQ_MODEL().MISO.clear();
    ktr::EQ_SYS().LDIS.clear();
    ktr::NL_ELM().clear();
  }

  // A prism record: external number ext, internal number e, type 30, 15 nodes.
  static std::array<int, 24> prism_record(int ext, int e, const std::array<int, 15>& nodes) {
    std::array<int, 24> r{};
    r[0] = ext;
    r[1] = e;
    r[2] = 30;
    r[3] = 15;
    for (int k = 0; k < 15; ++k) r[4 + k] = nodes[k];
    return r;
  }
  // Places node n at p in NODC (growing it as needed) and its displacement u in LDIS.
  static void set_node(int n, const double p[3], const double u[3]) {
    auto& c = ktr::YQ_MODEL().NODC;
    auto& d = ktr::EQ_SYS().LDIS;
    if (c.size() < 3u * n) c.resize(3u * n, 0.0);
    if (d.size() < 3u * n) d.resize(3u * n, 0.0);
    for (int k = 0; k < 3; ++k) {
      c[3u * (n - 1) + k] = p[k];
      d[3u * (n - 1) + k] = u[k];
    }
  }
  // Writes element e: its record on unit 45, its NL_ELM column with material mat.
  static void add_element(int e, const std::array<int, 24>& rec, int mat) {
    if (!plat::unit_is_open(ktr::NLI_GELMT)) open_elements();
    ASSERT_EQ(plat::unit_write_rec(ktr::NLI_GELMT, e, rec.data(), sizeof(int) * 24), 0);
    auto& t = ktr::NL_ELM();
    if (t.size() < 10u * e) t.resize(10u * e, 0);
    t[10u * (e - 1)] = 4;
    t[10u * (e - 1) + 9] = mat;
  }

  // Runs f with the end of the run trapped: the exit status (-1 when f returned) and the
  // listing lines. Every unit is closed afterwards.
  static ktr_test::Captured run(const std::function<void()>& f) { return ktr_test::capture_listing(f); }

  ktr_test::WorkDir dir;
};

}  // namespace ipri_test
