// The fatigue damage combinations of the current section (FACOM_CRE).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

[[noreturn]] void no_record(int which, int have) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR found in FACOM_CRE: fatigue record ", 6, which));
  mb.set(3, label_int("    fatigue records of the section            ", 6, have));
  mb.set(4, "    please contact program responsible");
  ERROR_STOP(4);
}

}  // namespace

// Combination i, counted from 0, goes to record n + i + 1, behind the n fatigue cases. The sources
// must lie in 1 to n, so a target is never one of its own sources, and the cases must have stored
// their damages before this runs.
void FACOM_CRE() {
  const std::vector<FacomRec>& combos = FACOM_SETS();
  if (combos.empty()) return;
  const int n = design_counts().nfat;
  std::vector<FatiEntry>& t = dec_tables().fati;
  const int have = static_cast<int>(t.size());
  const int nrl = RLAY_SEC().count;
  const int ntl = TLAY_SEC().count;
  for (std::size_t i = 0; i < combos.size(); ++i) {
    const FacomRec& c = combos[i];
    const int target = n + static_cast<int>(i) + 1;
    // Both checks come before the references below are formed, since those index the table with no
    // test of their own. The message names fa1 when it is out of range, otherwise fa2.
    if (c.fa1 < 1 || c.fa1 > n || c.fa2 < 1 || c.fa2 > n) no_record(c.fa1 < 1 || c.fa1 > n ? c.fa1 : c.fa2, n);
    if (target > have) no_record(target, have);
    const FatiEntry& e1 = t[static_cast<std::size_t>(c.fa1 - 1)];
    const FatiEntry& e2 = t[static_cast<std::size_t>(c.fa2 - 1)];
    FatiEntry& out = t[static_cast<std::size_t>(target - 1)];
    const float r1 = 1.0f / c.ny1, r2 = 1.0f / c.ny2, p = 1.0f / c.mpa;
    // The share of d1 left over once ny2 of the ny1 cycles are used in the joint term; it is 0
    // when both rates are equal.
    const float keep = 1.0f - c.ny2 * r1;
    const auto combine = [&](float d1, float d2) {
      // With ny1 = ny2 = 1, mpa = 2 and both damages 0.25, p is 0.5, the roots add to 0.5 + 0.5 =
      // 1 and the result is 1.0, not the plain sum 0.5.
      return c.ny2 * std::pow(std::pow(d2 * r2, p) + std::pow(d1 * r1, p), c.mpa) + d1 * keep;
    };
    for (int w : {fatrec::kConcrete, fatrec::kConcrete + 1})
      fatrec::set(out, w, combine(fatrec::get(e1, w), fatrec::get(e2, w)));
    // Never past the arrays of any of the three records.
    const auto layers = [](int count, std::size_t a, std::size_t b, std::size_t o) {
      return std::min({static_cast<std::size_t>(std::max(0, count)), a, b, o});
    };
    const std::size_t nr = layers(nrl, e1.rlf.size(), e2.rlf.size(), out.rlf.size());
    for (std::size_t j = 0; j < nr; ++j) out.rlf[j] = combine(e1.rlf[j], e2.rlf[j]);
    const std::size_t nt = layers(ntl, e1.tlf.size(), e2.tlf.size(), out.tlf.size());
    for (std::size_t j = 0; j < nt; ++j) out.tlf[j] = combine(e1.tlf[j], e2.tlf[j]);
    for (int w : {fatrec::kShearT, fatrec::kShearC, fatrec::kStirrup})
      fatrec::set(out, w, combine(fatrec::get(e1, w), fatrec::get(e2, w)));
  }
}

}  // namespace ktr
