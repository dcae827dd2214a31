// Design sections on files written by the test: an OLC-file (unit 34) whose section record i
// is the i-th section given and a DEC-file (unit 30) whose design section i refers to it,
// with its rebar and tendon layers; and the section record of a stack of solid elements.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"

namespace solver_test {

struct SectionSpec {
  ktr::GsecRec gsec{};
  std::vector<ktr::RlayRec> rlay;
  std::vector<ktr::TlayRec> tlay;
};

// One element of a stack: element number, concrete points, z1 and z2, the two Gauss points of
// its lower and upper level.
struct StackItem {
  int element, points;
  float z1, z2;
  int g1 = 1, g2 = 5;
};

// A section of kind 1 through solid-20 elements: part "P", F-section f, H-section 1,
// thickness h, global axes, the stack with the offsets of its points (those of the elements
// before) in word 34 + 2p.
inline ktr::GsecRec solid_section(int f, float h, const std::vector<StackItem>& stack, int stiffness = 0,
                                  int axis = 0) {
  ktr::GsecRec g;
  g.make_blank();
  g.set_wi(ktr::GsecRec::KIND, 1);
  g.set_wi(2, stiffness);
  g.set_wi(3, axis);
  g.set_wtext(ktr::GsecRec::PART, 8, "P");
  g.set_wi(ktr::GsecRec::FSEC, f);
  g.set_wi(ktr::GsecRec::HSEC, 1);
  g.set_wi(ktr::GsecRec::NELEM, static_cast<int>(stack.size()));
  g.set_wi(ktr::GsecRec::ETYPE, 3);
  g.set_wf(1481, h);
  const float ax[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) g.set_wf(ktr::GsecRec::AXES + i, ax[i]);
  int offset = 0;
  for (std::size_t k = 0; k < stack.size(); ++k) {
    const int p = static_cast<int>(k) + 1;
    const StackItem& s = stack[k];
    g.set_wi(ktr::GsecRec::NELEM + p, s.element);
    g.set_wi(33 + 2 * p, s.points);
    g.set_wi(34 + 2 * p, offset);
    g.set_wf(53 + 2 * p, s.z1);
    g.set_wf(54 + 2 * p, s.z2);
    g.set_wi(45 + 46 * p, s.g1);
    g.set_wi(68 + 46 * p, s.g2);
    offset += s.points;
  }
  return g;
}

inline ktr::RlayRec rebar_layer(float z, int material = 1) {
  ktr::RlayRec r{};
  r.set_i(ktr::RlayRec::kMaterial, material);
  r.set_f(10, 1.0e-3f);
  r.set_f(ktr::RlayRec::kX3, z);
  return r;
}
inline ktr::TlayRec tendon_layer(int id, float z, float factor = 0.0f) {
  ktr::TlayRec r{};
  r.set_i(ktr::TlayRec::ID, id);
  r.set_i(ktr::TlayRec::MAT, 1);
  r.set_f(ktr::TlayRec::AREA, 1.0e-4f);
  r.set_f(ktr::TlayRec::X3, z);
  r.set_f(11, factor);
  return r;
}

// Writes both files and leaves them open; ndc design cases.
inline void write_section_files(const std::vector<SectionSpec>& secs, int ndc) {
  const int n = static_cast<int>(secs.size());
  // The OLC-file: no parts, no load columns.
  ktr::OlcState& s = ktr::olc();
  s.files.resize(1);
  ktr::OlcHeader& h = s.files[0].head;
  ktr::olc_set_counts(h, 0, n, 0, 0);
  s.open = &s.files[0];
  s.n_olc = 1;
  s.cur_olc = 1;
  plat::OpenSpec spec;
  spec.path = "model.olc";
  spec.status = plat::OpenStatus::Replace;
  spec.form = plat::Form::Unformatted;
  spec.access = plat::Access::Direct;
  spec.recl_words = ktr::olc_recl(0);
  ASSERT_EQ(plat::unit_open(ktr::OLC_UNIT, spec), 0);
  for (int i = 1; i <= n; ++i)
    ASSERT_EQ(plat::unit_write_rec(ktr::OLC_UNIT, ktr::olc_section_record(h, i), secs[static_cast<std::size_t>(i - 1)].gsec.w.data(),
                                   4 * ktr::GSEC_WORDS),
              0);
  // The DEC-file.
  ktr::DecCounters& dc = ktr::dec_counters();
  dc = ktr::DecCounters{};
  for (const SectionSpec& t : secs) {
    dc.nrl = std::max(dc.nrl, static_cast<int>(t.rlay.size()));
    dc.ntl = std::max(dc.ntl, static_cast<int>(t.tlay.size()));
  }
  dc.ndsec = n;
  ktr::design_counts().ndc = ndc;
  ktr::dec_alloc_case_tables();
  spec.path = "model.dec";
  spec.recl_words = static_cast<int>(ktr::dec_section_words());
  ASSERT_EQ(plat::unit_open(ktr::DEC_UNIT, spec), 0);
  for (int i = 1; i <= n; ++i) {
    const SectionSpec& t = secs[static_cast<std::size_t>(i - 1)];
    ktr::SectionCurRecord& sc = ktr::SECTION_CUR();
    sc = ktr::SectionCurRecord::initial();
    sc.set_i(ktr::SectionCurRecord::kKind, 1);
    sc.set_text(ktr::SectionCurRecord::kPart, 8, "P");
    sc.set_i(ktr::SectionCurRecord::kFSection, t.gsec.wi(ktr::GsecRec::FSEC));
    sc.set_i(ktr::SectionCurRecord::kHSection, 1);
    sc.set_i(ktr::SectionCurRecord::kOlcSection, i);
    sc.set_i(ktr::SectionCurRecord::kDesignNo, i);
    sc.set_f(ktr::SectionCurRecord::kThickness, t.gsec.wf(1481));
    ktr::RLAY_SEC().rec = t.rlay;
    ktr::RLAY_SEC().count = static_cast<int>(t.rlay.size());
    ktr::TLAY_SEC().rec = t.tlay;
    ktr::TLAY_SEC().count = static_cast<int>(t.tlay.size());
    ktr::PUT_DSEC(i, "test");
  }
}

inline void close_section_files() {
  plat::unit_close(ktr::OLC_UNIT);
  plat::unit_close(ktr::DEC_UNIT);
  ktr::olc_reset();
  ktr::dec_counters() = ktr::DecCounters{};
  ktr::RLAY_SEC().count = 0;
  ktr::TLAY_SEC().count = 0;
}

}  // namespace solver_test
