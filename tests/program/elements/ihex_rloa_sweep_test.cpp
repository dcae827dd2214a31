// A sweep of IHEX_RLOA over the elements as the solver's iterations and stages run it, with the
// sections held over the sweep (IhexRloaHeld) and without: a stack of two layered elements that
// share their four sections and a lone element in four others, free strains, bars and a tendon.
// Held and not, the load vector is the same to the bit, in every sweep, after a section changed
// between sweeps, and a stop inside a held sweep leaves nothing held. The element records held
// over a sweep (GELMT.NLI, and inside the stages units 74 and 75): the same vector from far fewer
// read calls, each call reading again when not held, a record rewritten between sweeps seen by
// the next, and a missing record stopping held as it does not held.
#include <cmath>
#include <optional>

#include "ihex_forces_fixture.h"
#include "support/proc_io.h"

using namespace ihex_test;

namespace {

using testsupport::read_calls;

class IhexRloaSweep : public IhexForces {
 protected:
  static constexpr float kT = 0.6f;   // thickness of one element of the stack
  std::vector<int> elements;

  void TearDown() override {
    ktr::IHEX_RLOA_HOLD(0);
    IhexForces::TearDown();
  }

  // Box a x b x kT lifted by z0, slightly skewed so that no two points are alike.
  static Coords lifted(double z0, double skew) {
    return mapped([=](double a, double b, double c) {
      const double x = 1.2 * (a + 1) / 2, y = 0.8 * (b + 1) / 2, z = kT * (c + 1) / 2;
      return std::array{x + skew * z, y, z0 + z + skew * x * y};
    });
  }

  SectionStandIn::Sec section(int s, float ts, const std::vector<StackEntry>& stack) {
    auto sec = make_section(s, ts, (s - 1) % 4 + 1, stack);   // the element's sections at positions 1-4
    sec.cur.set_i(ktr::SectionCurRecord::kOlcSection, s);
    sec.cur.set_i(ktr::SectionCurRecord::kCmpnlSet, 1);
    sec.cur.set_f(ktr::SectionCurRecord::kThicknessCoef, 1.0f);
    sec.step = sec.cur;
    const float f = 0.1f * float(s);
    sec.rlay = {rebar(7.9e-4f, -0.5f * ts + 0.05f, 1.0f, 0.0f, 0.0f), rebar(5.0e-4f, 0.1f - f / 4, 0.6f, 0.8f, 0.1f),
                rebar(6.0e-4f, 0.5f * ts - 0.05f, 0.0f, 1.0f, 0.0f)};
    sec.tlay = {tendon(1.2e-3f, -0.2f + f / 8, 0.8f, 0.6f, 0.02f, 1, 3.5e-3f)};
    std::vector<float> fs(160);
    for (int k = 0; k < 160; ++k) fs[static_cast<size_t>(k)] = 1.0e-5f * float((k * 3 + s) % 7) - 3.0e-5f;
    write_floats(ktr::NLI_INIST, s, fs);
    return sec;
  }

  void build() {
    constexpr int n = 6;
    // The stack: element 1 below, element 2 above, through sections 1-4 of thickness 2 kT.
    const int e1 = add_element(lifted(0.0, 0.05), 3.2e7f, 0.2f, {0, 4, 1, 2, 3, 4, 1, 0, 1, 0});
    const int e2 = add_element(lifted(kT, 0.05), 3.2e7f, 0.2f, {0, 4, 1, 2, 3, 4, 1, 0, 2, 0});
    // The lone element through sections 5-8.
    const int e3 = add_element(lifted(3.0, -0.1), 3.2e7f, 0.2f, {0, 4, 5, 6, 7, 8, 1, 0, 1, 0});
    elements = {e1, e2, e3};
    for (int s = 1; s <= 4; ++s) {
      const int* g = kZLines[s - 1];
      sections.secs[s] = section(s, 2 * kT, {{e1, n, 0, -kT, 0.0f, g[0], g[1]}, {e2, n, n, 0.0f, kT, g[0], g[1]}});
      sections.secs[s + 4] = section(s + 4, kT, {{e3, n, 0, -kT / 2, kT / 2, g[0], g[1]}});
    }
    iteration(1.0);
  }

  // The displacements of an iteration: strains of some 1e-4, cracks in parts of the elements.
  void iteration(double f) {
    for (int e : elements)
      displace(e, [=](const double* p) {
        return std::array<double, 3>{f * (2.0e-4 * std::sin(p[0] + p[2]) + 0.8e-4 * p[2]),
                                     f * (-1.2e-4 * p[0] * p[2] + 0.4e-4 * p[1]),
                                     f * 1.0e-4 * (p[1] * p[1] - 0.5 * p[2]) + 0.2e-4 * p[0]};
      });
  }

  // One sweep over the elements (stage index is), held or not: DLOA and the section reads it
  // took.
  std::pair<std::vector<double>, int> sweep(bool held, int is = 0) {
    size_vectors();
    const int r0 = sections.reads;
    {
      std::optional<ktr::IhexRloaHeld> hold;
      if (held) hold.emplace();
      for (int e : elements) ktr::IHEX_RLOA(is, e);
    }
    return {ktr::EQ_SYS().DLOA, sections.reads - r0};
  }

  // A held sweep in which write() changes a file after the first element's call: DLOA.
  template <class F>
  std::vector<double> held_sweep_writing(F&& write) {
    size_vectors();
    {
      const ktr::IhexRloaHeld held;
      ktr::IHEX_RLOA(0, elements[0]);
      write();
      for (size_t i = 1; i < elements.size(); ++i) ktr::IHEX_RLOA(0, elements[i]);
    }
    return ktr::EQ_SYS().DLOA;
  }
};

}  // namespace

TEST_F(IhexRloaSweep, HeldSweepsGiveTheVectorOfSweepsNotHeld) {
  build();
  const struct {
    const char* what;
    double factor;
    bool change_bars;
  } steps[] = {{"first iteration", 1.0, false}, {"second iteration", 1.7, false}, {"bars changed", 1.7, true}};
  for (const auto& c : steps) {
    iteration(c.factor);
    if (c.change_bars)
      for (auto& [n, s] : sections.secs) s.rlay[1].set_f(10, 1.1e-3f);
    const auto [free_vec, free_reads] = sweep(false);
    const auto [held_vec, held_reads] = sweep(true);
    EXPECT_EQ(held_vec, free_vec) << c.what;
    EXPECT_EQ(free_reads, 12) << c.what;   // four sections for each element
    EXPECT_EQ(held_reads, 8) << c.what;    // the stack's sections once
    double size = 0.0;
    for (double v : held_vec) size = std::max(size, std::fabs(v));
    EXPECT_GT(size, 1.0) << c.what;        // forces, not zeros
  }
  // The bars changed between sweeps: the held sweep saw them (it took its sections afresh).
  iteration(1.7);
  for (auto& [n, s] : sections.secs) s.rlay[1].set_f(10, 5.0e-4f);
  const auto before = sweep(true).first;
  for (auto& [n, s] : sections.secs) s.rlay[1].set_f(10, 1.1e-3f);
  EXPECT_NE(sweep(true).first, before);
}

TEST_F(IhexRloaSweep, StopInsideAHeldSweepLeavesNothingHeld) {
  build();
  // The lone element, last of the sweep, folded: its mirror image in z.
  auto& x = ktr::YQ_MODEL().NODC;
  for (int k = 0; k < 20; ++k) x[static_cast<size_t>(3 * (40 + k) + 2)] *= -1.0;
  const auto out = run([&] { sweep(true); });
  EXPECT_EQ(out.status, 1);
  // Were the sections still held, this call would read none.
  const int r0 = sections.reads;
  size_vectors();
  ktr::IHEX_RLOA(0, elements[0]);
  EXPECT_EQ(sections.reads - r0, 4);
}

TEST_F(IhexRloaSweep, HeldElementRecordsReadOnceForTheSweep) {
  build();
  if (read_calls() == 0) GTEST_SKIP() << "no read counts from the system";
  long r0 = read_calls();
  const long own = read_calls() - r0;   // the reads of the count itself
  // Without stages: per call the element record and the sections' free strains (one transfer).
  // Held, the first call reads the three element records and the free strains of all eight
  // sections (two transfers), the second and third take both from the first.
  // With stages the stage records of units 74 and 75 come first, outside the stages with the
  // free strains, inside without; held, the first call reads the three elements' records of
  // each unit together. The stored state of units 74 and 75 is each element's own.
  const struct {
    const char* what;
    bool staged;
    int is;
    long plain, held[3];
  } cases[] = {{"no stages", false, 0, 2, {2, 0, 0}},
               {"outside the stages", true, 0, 4, {4, 0, 0}},
               {"stage 2", true, 2, 3, {3, 0, 0}}};
  for (const auto& c : cases) {
    if (c.staged && ktr::STEPCS_SETS().empty()) {
      stages({"S", "S"});
      ktr::SNOD_STP().resize(ktr::YQ_MODEL().NODC.size() / 3);
      for (size_t n = 0; n < ktr::SNOD_STP().size(); ++n) ktr::SNOD_STP()[n] = static_cast<int>(n + 1);
      // A stored state of each element's own, so that the held records are seen to be its own.
      for (int e : elements) {
        std::vector<float> u0(60), lay(720, 0.0f);
        for (int i = 0; i < 60; ++i) u0[static_cast<size_t>(i)] = float(3.0e-5 * std::cos(1.1 * i + e));
        for (int r = 0; r < 240; ++r) {
          lay[static_cast<size_t>(r)] = float(-600.0 + 41.0 * ((r * 7 + e) % 11));
          lay[static_cast<size_t>(240 + r)] = float(-1.0e-5 + 4.0e-6 * ((r * 3 + e) % 5));
        }
        write_floats(74, e, u0);
        write_floats(75, e, lay);
      }
    }
    const auto plain = sweep(false, c.is).first;
    // Not held, every call reads its records again, in every sweep.
    for (int pass = 0; pass < 2; ++pass) {
      size_vectors();
      for (int e : elements) {
        r0 = read_calls();
        ktr::IHEX_RLOA(c.is, e);
        EXPECT_EQ(read_calls() - r0 - own, c.plain) << c.what << ", element " << e << ", sweep " << pass;
      }
      EXPECT_EQ(ktr::EQ_SYS().DLOA, plain) << c.what;
    }
    for (int pass = 0; pass < 2; ++pass) {
      size_vectors();
      {
        const ktr::IhexRloaHeld held;
        for (size_t i = 0; i < elements.size(); ++i) {
          r0 = read_calls();
          ktr::IHEX_RLOA(c.is, elements[i]);
          EXPECT_EQ(read_calls() - r0 - own, c.held[i])
              << c.what << ", element " << elements[i] << ", sweep " << pass;
        }
      }
      EXPECT_EQ(ktr::EQ_SYS().DLOA, plain) << c.what;
    }
  }
}

TEST_F(IhexRloaSweep, ElementRecordRewrittenBetweenSweepsIsTakenAfresh) {
  build();
  const auto plain = sweep(true).first;
  // The lone element's record names the nodes of the stack's lower element: its forces move there.
  std::array<int32_t, 24> rec{};
  ASSERT_EQ(plat::unit_read_rec(ktr::NLI_GELMT, elements[0], rec.data(), sizeof rec), 0);
  rec[0] = rec[1] = elements[2];
  std::array<int32_t, 24> old{};
  ASSERT_EQ(plat::unit_read_rec(ktr::NLI_GELMT, elements[2], old.data(), sizeof old), 0);
  // Inside a held sweep the record held stands: written after the sweep's first call, not seen.
  EXPECT_EQ(held_sweep_writing([&] {
              ASSERT_EQ(plat::unit_write_rec(ktr::NLI_GELMT, elements[2], rec.data(), sizeof rec), 0);
            }),
            plain);
  // The next sweep, held or not, reads it: nothing of the lone element at its own nodes.
  const auto moved_free = sweep(false).first;
  const auto moved_held = sweep(true).first;
  EXPECT_EQ(moved_held, moved_free);
  EXPECT_NE(moved_held, plain);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(moved_held[static_cast<size_t>(120 + i)], 0.0) << i;
  ASSERT_EQ(plat::unit_write_rec(ktr::NLI_GELMT, elements[2], old.data(), sizeof old), 0);
  EXPECT_EQ(sweep(true).first, plain);
}

TEST_F(IhexRloaSweep, FreeStrainRecordRewrittenBetweenSweepsIsTakenAfresh) {
  build();
  const auto plain = sweep(true).first;
  // Free strains of the lone element's second section, rewritten.
  std::vector<float> fs(160), old(160);
  ASSERT_EQ(plat::unit_read_rec(ktr::NLI_INIST, 6, old.data(), sizeof(float) * old.size()), 0);
  for (int k = 0; k < 160; ++k) fs[static_cast<size_t>(k)] = 2.0e-4f - 1.0e-5f * float(k % 9);
  // Inside a held sweep the records held stand: written after the sweep's first call, not seen.
  EXPECT_EQ(held_sweep_writing([&] { write_floats(ktr::NLI_INIST, 6, fs); }), plain);
  // The next sweep, held or not, reads them: other forces at the lone element's nodes alone.
  const auto moved_free = sweep(false).first;
  const auto moved_held = sweep(true).first;
  EXPECT_EQ(moved_held, moved_free);
  for (size_t i = 0; i < 120; ++i) EXPECT_EQ(moved_held[i], plain[i]) << i;
  bool changed = false;
  for (size_t i = 120; i < plain.size(); ++i) changed = changed || moved_held[i] != plain[i];
  EXPECT_TRUE(changed);
  write_floats(ktr::NLI_INIST, 6, old);
  EXPECT_EQ(sweep(true).first, plain);
}

TEST_F(IhexRloaSweep, MissingElementRecordStopsHeldAsNotHeld) {
  build();
  // GELMT.NLI with the stack's two records only: the lone element's record is not there.
  std::array<int32_t, 24> recs[2];
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(plat::unit_read_rec(ktr::NLI_GELMT, elements[static_cast<size_t>(i)], recs[i].data(), sizeof recs[i]), 0);
  plat::unit_close(ktr::NLI_GELMT);
  open_direct(ktr::NLI_GELMT, "gelmt_b.nli", 24);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(plat::unit_write_rec(ktr::NLI_GELMT, elements[static_cast<size_t>(i)], recs[i].data(), sizeof recs[i]), 0);
  const auto free_out = run([&] { sweep(false); });
  // The stop closed the units and the fixture brought back the full file: the short one again.
  plat::unit_close(ktr::NLI_GELMT);
  open_direct(ktr::NLI_GELMT, "gelmt_b.nli", 24, true);
  const auto held_out = run([&] { sweep(true); });
  // Both runs stop with the same lines: the READ_ERR block of the unit's record 3.
  auto same_stop = [&](const auto& free, const auto& held, const std::string& unit_line) {
    EXPECT_EQ(free.status, 1);
    EXPECT_EQ(held.status, 1);
    EXPECT_EQ(held.lines, free.lines);
    EXPECT_TRUE(has(held, " ***ERROR found during an attempt to READ a file record"));
    EXPECT_TRUE(has(held, unit_line));
    EXPECT_TRUE(has(held, "    file record No.                =      3"));
    EXPECT_TRUE(has(held, "    location text:      subr. IHEX_RLOA"));
  };
  same_stop(free_out, held_out, "    file unit No.                  =     45");
  // Inside a stage, the lone element's record of unit 75 missing: the same stop held and not.
  plat::unit_close(ktr::NLI_GELMT);
  open_direct(ktr::NLI_GELMT, "gelmt.nli", 24, true);
  stages({"S"});
  ktr::SNOD_STP().assign(ktr::YQ_MODEL().NODC.size() / 3, 1);
  plat::unit_close(75);
  open_direct(75, "strelay75b", 720);
  for (int i = 0; i < 2; ++i) write_floats(75, elements[static_cast<size_t>(i)], std::vector<float>(720, 0.0f));
  const auto stage_free = run([&] { sweep(false, 1); });
  plat::unit_close(75);
  open_direct(75, "strelay75b", 720, true);
  const auto stage_held = run([&] { sweep(true, 1); });
  same_stop(stage_free, stage_held, "    file unit No.                  =     75");
}
