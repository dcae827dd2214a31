/*
 * Computes the numbers a plot file shows for one section and one plot case: layer utilizations and
 * stresses, crack widths, concrete and shear utilizations. The section, its layer tables and the
 * design-case and fatigue blocks come from shared current state, so the section must be current
 * before a call. Fatigue cases divide values of the section's fatigue record by the limit, while
 * design cases run a check or, for concrete and shear under the General Method, read stored
 * results. Several functions write a marker value when the design-case block is flagged as not
 * designed.
 */
#include "program/plotdata/plot_values.h"

#include <algorithm>
#include <cmath>

#include "platform/edit.h"
#include "program/checks/crack_widths.h"
#include "program/checks/design_records.h"
#include "program/checks/fatigue_record.h"
#include "program/checks/kernel_util.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/concrete.h"
#include "program/materials/telay.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/step_read.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace {

// This DEPAR word goes unchanged into the output slots of a section that has no design result.
float not_designed() { return DEPAR_BLOCK().real(DeparBlock::kUFai); }

// In a construction step every state is an ordinary case.
int ndesign() { return plot_step_on() ? plot_step_mode().states : design_counts().ndc; }

// Makes the block of case c current (block 1 in construction-step mode, which the step
// driver has made current already).
void select_case(int c, bool step) {
  if (!step) design_case_current(c);
}

// The not-designed flag of the current design-case block, when the file has design cases.
bool not_designed_now() { return ndesign() > 0 && dres::i(dres_cur("VQFIL_EXE"), dres::kFail) > 0; }

// The fatigue record of plot case c (c > C).
const FatiEntry& fatigue_record(int c) {
  // With 12 design cases, c = 14 selects fatigue case 2. The selection has to come before
  // fati_cur, which returns the current record.
  fatigue_case_current(c - ndesign());
  return fati_cur("VQFIL_EXE");
}

// Slot of the first label equal to the layer's label; -1 for none.
int label_slot(std::span<const std::string> labels, std::string_view label) {
  // Four characters at most are compared and nothing is padded, so a label of two letters does not
  // match the same letters followed by two blanks.
  for (std::size_t k = 0; k < labels.size(); ++k)
    if (std::string_view(labels[k]).substr(0, 4) == label.substr(0, 4)) return static_cast<int>(k);
  return -1;
}

// The stored count is held between 0 and the table size, so that loops over the layers stay inside
// rec.
int rebar_layers() {
  const RlaySec& rl = RLAY_SEC();
  return std::max(0, std::min<int>(rl.count, static_cast<int>(rl.rec.size())));
}

// Rebar layer values from REB_UR_SEC: entry `word` (0-based) of each layer's result.
void rebar_values(bool step, int c, int word, std::span<const std::string> labels, std::span<float> out) {
  // The order matters: the block of case c is made current, REB_UR_SEC runs, and only then is
  // LAYER_RESULTS read, where entry i belongs to layer i of RLAY_SEC.
  select_case(c, step);
  std::fill(out.begin(), out.end(), 0.0f);
  VariantFlags variant{};
  REB_UR_SEC(c, step, variant);
  const LayerVector& lv = LAYER_RESULTS();
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rebar_layers(), LAYER_SLOTS);
  for (int i = 0; i < n; ++i) {
    const int k = label_slot(labels, rl.rec[static_cast<std::size_t>(i)].label());
    if (k >= 0 && static_cast<std::size_t>(k) < out.size())
      out[static_cast<std::size_t>(k)] = lv[static_cast<std::size_t>(i)][static_cast<std::size_t>(word)];
  }
}

// The General-Method layer record of the current section for case c; a section without a
// position in the record file, or a case outside the design cases, stops the run naming the
// file, the record and the section.
void gm_record(int c, std::string_view location, GmResultRecord& rec) {
  const int n = SECTION_CUR().word_i(SectionCurRecord::kDesignNo);
  // Both arguments are raised to at least 1 so that a record number can be formed for the message
  // even when the section or case number is below 1; the test that follows uses the unraised
  // values.
  const long long number = gm_result_number(std::max(n, 1), std::max(c, 1));
  if (n < 1 || c < 1 || c > ndesign()) {
    std::string r, s;
    plat::put_I(r, 0, number);
    plat::put_I(s, 0, n);
    stop_with_lines({" ***ERROR : no General-Method layer record for this section point",
                     "    file unit No.  = " + std::to_string(RES_UNIT),
                     "    record No.     = " + r + "  (design case " + std::to_string(c) + ", section " + s + ")",
                     "    " + plot_section_where(),
                     "    location : " + std::string(location)});
  }
  // Section and case are in range here, so a nonzero status means the read itself failed; it is
  // reported under the same record number.
  const int st = gm_result_read(n, c, rec);
  if (st != 0) READ_ERR(RES_UNIT, number, st, location);
}

// k counts from 1, so word 8 is rec[7]. The bits are reinterpreted as a float, not converted from
// an integer value.
float gm_word(const GmResultRecord& rec, int k) { return std::bit_cast<float>(rec[static_cast<std::size_t>(k - 1)]); }

// Each thread's own: the result walks of a plot file run on the design threads.
std::string& concrete_location() {
  thread_local std::string text(80, ' ');
  return text;
}

void set_location(std::string_view s) {
  std::string& t = concrete_location();
  // Blanks go in first, so that a short name leaves no tail of a longer earlier one; text past 80
  // characters is cut.
  t.assign(80, ' ');
  t.replace(0, std::min<std::size_t>(s.size(), 80), s.substr(0, 80));
}

// One face of URW_CONCR: the strains e (eps1, eps2, gamma12, kap1, kap2, kap12) at the offset
// e_off from the mid-plane, with the face coefficients a, b.
float face_utilization(const float v[6], float e_off, float a, float b, int set, int kind) {
  // Strain at the offset is the mid-plane strain minus curvature times offset: eps1 = -0.001, kap1
  // = 0.002 and e_off = -0.5 give n1 = 0.
  const float n1 = v[0] - v[3] * e_off, n2 = v[1] - v[4] * e_off, n12 = v[2] - v[5] * e_off;
  // gamma12 is engineering shear, so the angle needs no factor 2. Equal normal strains without
  // shear have no preferred direction and take angle 0.
  const float theta = (n12 == 0.0f && n1 == n2) ? 0.0f : 0.5f * std::atan2(n12, n1 - n2);
  const float C = std::cos(theta), S = std::sin(theta);
  // a and b act as slopes of the face, resolved along the two principal directions; each strain
  // grows by 1 plus its slope squared. With theta = 0, a = 0.1 and b = 0, e1 is multiplied by 1.01
  // and e2 by 1.
  const float t1 = C * a + S * b, t2 = C * b - S * a;
  const float e1 = (n1 * C * C + n2 * S * S + n12 * C * S) * (t1 * t1 + 1.0f);
  const float e2 = (n1 * S * S + n2 * C * C - n12 * C * S) * (t2 * t2 + 1.0f);
  float ea, eb;
  // ea takes the smaller principal strain, which must be negative; a face without compression
  // returns 0 and CMPRO_STR is not called.
  if (e2 > e1 && e1 < 0.0f) {
    ea = e1;
    eb = e2;
  } else if (e1 > e2 && e2 < 0.0f) {
    ea = e2;
    eb = e1;
  } else {
    return 0.0f;
  }
  int status = 0;
  ConcreteResult r{};
  CMPRO_STR(set, kind, 0.0f, ea, eb, status, r);
  // A zero divisor gives utilization 0 instead of an infinite or undefined ratio.
  return r[3] == 0.0f ? 0.0f : r[0] / r[3];
}

}  // namespace

void PLOT_REB_UR(int ls, bool step, int c, std::span<const std::string> labels, std::span<float> out) {
  if (ls == LS_FLS) {
    const FatiEntry& f = fatigue_record(c);
    const float ul = ur::fatigue_ul();
    const RlaySec& rl = RLAY_SEC();
    const int n = std::min(rebar_layers(), static_cast<int>(f.rlf.size()));
    // The layer's index finds its fatigue value and its label finds the output slot; layers past
    // the end of the record are skipped.
    for (int i = 0; i < n; ++i) {
      const int k = label_slot(labels, rl.rec[static_cast<std::size_t>(i)].label());
      if (k >= 0 && static_cast<std::size_t>(k) < out.size())
        out[static_cast<std::size_t>(k)] = f.rlf[static_cast<std::size_t>(i)] / ul;
    }
    return;
  }
  // Entry 6 of a layer's result is the utilization; PLOT_REB_STR takes entry 4, the stress, by the
  // same path.
  rebar_values(step, c, 6, labels, out);
}

void PLOT_REB_STR(bool step, int c, std::span<const std::string> labels, std::span<float> out) {
  rebar_values(step, c, 4, labels, out);
}

void PLOT_TEN_UR(int ls, int c, bool step, std::span<const std::int32_t> ids, std::span<float> out) {
  const TlaySec& tl = TLAY_SEC();
  const int nt = std::max(0, std::min<int>(tl.count, static_cast<int>(tl.rec.size())));
  if (ls == LS_FLS) {
    const FatiEntry& f = fatigue_record(c);
    const float ul = ur::fatigue_ul();
    // The fatigue layer count is checked against the record and the slots.
    const std::size_t n = std::min({static_cast<std::size_t>(nt), f.tlf.size(), out.size()});
    for (std::size_t k = 0; k < n; ++k) out[k] = f.tlf[k] / ul;
    return;
  }
  VariantFlags variant{};
  TEN_UR_SEC(c, step, variant);
  const LayerVector& lv = LAYER_RESULTS();
  for (int i = 0; i < std::min(nt, LAYER_SLOTS); ++i) {
    const std::int32_t id = tl.rec[static_cast<std::size_t>(i)].word_i(TlayRec::ID);
    // The search ends at the first matching slot: with ids 7, 9, 7 a layer of identity 7 fills
    // slot 0, and slot 2 keeps the caller's value.
    for (std::size_t k = 0; k < ids.size() && k < out.size(); ++k)
      if (ids[k] == id) {
        out[k] = lv[static_cast<std::size_t>(i)][6];
        break;
      }
  }
}

void PLOT_TEN_CRW(int c, std::span<const std::int32_t> ids, std::span<float> out) {
  // No case is selected here, so the flag tested is that of the block current on entry; c only
  // goes to CRW_TEN_SEC.
  if (not_designed_now()) {
    std::fill(out.begin(), out.end(), not_designed());
    return;
  }
  std::fill(out.begin(), out.end(), 0.0f);
  const std::size_t n = std::min(ids.size(), out.size());
  if (n == 0) return;
  std::vector<TendonCrack> items(n, TendonCrack{});
  CRW_TEN_SEC(c, static_cast<int>(n), ids.data(), items.data());
  for (std::size_t k = 0; k < n; ++k) out[k] = items[k][5];
}

void PLOT_CRW(int c, std::array<float, 4>& out) {
  out.fill(0.0f);
  if (not_designed_now()) {
    out.fill(not_designed());
    return;
  }
  std::array<int, 4> flags{};
  CrackBlock b{};
  std::array<float, 4> ec{};
  CRW_SEC(c, flags, b, ec);
  // Without a raised flag there is no crack result to show, and the zeros stay.
  if (std::none_of(flags.begin(), flags.end(), [](int f) { return f > 0; })) return;
  // Each group has ten words counted from 1, so w(1, 8) reads b[17]. Groups 0 and 1 belong to face
  // 1, groups 2 and 3 to face 2; word 10 is the width and word 8 its limit.
  auto w = [&](int g, int word) { return b[static_cast<std::size_t>(10 * g + word - 1)]; };
  out[0] = std::max(w(0, 10), w(1, 10));
  out[1] = std::max(w(2, 10), w(3, 10));
  out[2] = std::max(w(0, 8), w(1, 8));
  out[3] = std::max(w(2, 8), w(3, 8));
}

void URW_CONCR(int c, bool step, std::array<float, 2>& out) {
  out = {0.0f, 0.0f};
  set_location("   subr. URW_CONCR");
  const int kind = step ? plot_step_ls(c) : design_case_ls(c);
  select_case(c, step);
  if (not_designed_now()) {
    out = {not_designed(), not_designed()};
    return;
  }
  const SectionCurRecord& s = SECTION_CUR();
  const float t = s.thickness();
  const float d = kernel::thickness_tolerance(t);
  // The General-Method record already holds a value for each face, so no strains are evaluated in
  // this branch.
  if (D_COD() == DCOD_GM) {
    GmResultRecord rec{};
    gm_record(c, concrete_location(), rec);
    out = {gm_word(rec, 8), gm_word(rec, 22)};
    return;
  }
  const DresRec& r = dres_cur("URW_CONCR");
  float v[6];
  // When effects are present the strains come from set 0 of the extended block (PLOT_SHEAR uses
  // set 2), otherwise from the design-case block itself.
  if (dres::has_effects(r)) {
    const TresRec& tr = tres_cur("URW_CONCR");
    for (int j = 0; j < 6; ++j) v[j] = tres::f(tr, tres::strains(0) + j);
  } else {
    for (int j = 0; j < 6; ++j) v[j] = dres::f(r, dres::kStrains + j);
  }
  auto g = [&](int k) { return s.word_f(SectionCurRecord::kGradients + k); };
  const int set = s.concrete_set();
  // Face 1 has a negative offset and face 2 a positive one: t = 1.0 and d = 0.02 put face 1 at
  // -0.49.
  out[0] = face_utilization(v, (d - t) / 2.0f, g(0), g(1), set, kind);
  const float e2 = t / 2.0f - ((kind == LS_ULS || kind == LS_ALS) ? d / 2.0f : 0.0f);
  out[1] = face_utilization(v, e2, g(2), g(3), set, kind);
}

void UFR_CONCR(int c, std::array<float, 2>& out) {
  out = {0.0f, 0.0f};
  set_location("   subr. UFR_CONCR");
  // This too reads the block current on entry. The flag is tested before the design code, so a
  // section that is not designed gets the marker under every code.
  if (dres::i(dres_cur("UFR_CONCR"), dres::kFail) > 0) {
    out = {not_designed(), not_designed()};
    return;
  }
  if (D_COD() != DCOD_GM) return;
  GmResultRecord rec{};
  gm_record(c, concrete_location(), rec);
  out = {gm_word(rec, 29), gm_word(rec, 43)};
}

void PLOT_SHEAR(int ls, int c, bool step, std::array<float, 3>& out) {
  out = {0.0f, 0.0f, 0.0f};
  if (ls == LS_FLS) {
    const FatiEntry& f = fatigue_record(c);
    const float ul = ur::fatigue_ul();
    out = {fatrec::get(f, fatrec::kStirrup) / ul, fatrec::get(f, fatrec::kShearT) / ul, fatrec::get(f, fatrec::kShearC) / ul};
    return;
  }
  const DesignCode code = D_COD();
  // The record is found by section number and c, so this branch needs no current block. The second
  // and third values stay 0.
  if (code == DCOD_GM) {
    GmResultRecord rec{};
    gm_record(c, concrete_location(), rec);
    out[0] = gm_word(rec, 413);
    return;
  }
  select_case(c, step);
  const DresRec& r = dres_cur("PLOT_SHEAR");
  if (dres::i(r, dres::kFail) > 0) {
    out = {not_designed(), not_designed(), not_designed()};
    return;
  }
  float F[8], e[6];
  if (dres::has_effects(r)) {
    const TresRec& t = tres_cur("PLOT_SHEAR");
    // Forces are summed from the design-case block and from the effects and values of set 2; the
    // strains of set 2 are taken alone.
    for (int j = 0; j < 8; ++j)
      F[j] = dres::f(r, dres::kForces + j) + tres::f(t, tres::effects(2) + j) + tres::f(t, tres::values(2) + j);
    for (int j = 0; j < 6; ++j) e[j] = tres::f(t, tres::strains(2) + j);
  } else {
    for (int j = 0; j < 8; ++j) F[j] = dres::f(r, dres::kForces + j) + dres::f(r, dres::kValues + j);
    for (int j = 0; j < 6; ++j) e[j] = dres::f(r, dres::kStrains + j);
  }
  ShearRecord rec{};
  const ShearKernel* kernel = shear_kernel(code);
  // A design code without a shear kernel leaves all three values at 0.
  if (kernel == nullptr) return;
  kernel->check(ls, F, e, rec);
  out = {rec[6], rec[3], rec[10]};
}

}  // namespace ktr
