// BEIST_CRE: the BEISTE load cases of a design case as face values of the sections.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/analysis/analysis_loads.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/model_pre.h"
#include "program/analysis/beiste.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_arrays.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// The shape functions of the 8-node quadrilateral at its four 2 x 2 Gauss points (rows), the
// nodes from the corner (-1, -1) anticlockwise.
const std::array<std::array<double, 8>, 4>& face_weights() {
  static const std::array<std::array<double, 8>, 4> w = [] {
    const double a = std::sqrt(3.0) / 18.0, b = (3.0 + std::sqrt(3.0)) / 9.0, c = -1.0 / 6.0,
                 d = (3.0 - std::sqrt(3.0)) / 9.0;
    return std::array<std::array<double, 8>, 4>{{{a, b, c, d, -a, d, c, b},
                                                 {c, b, a, b, c, d, -a, d},
                                                 {c, d, -a, d, c, b, a, b},
                                                 {-a, d, c, b, a, b, c, d}}};
  }();
  return w;
}

double value(const Card& c, int k, long long rec) {
  double v = 0.0;
  if (c.field(k, v)) return v;
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR : field") << plat::I(2, k) << plat::A(" of record No.") << plat::I(9, rec)
                          << plat::A(" of BEIST.NLI is not a number")).str());
  mb.set(3, " ", trimmed(c.text()));
  mb.set(4, "    subr. BEIST_CRE");
  ERROR_STOP(4);
}

[[noreturn]] void record_stop(long long rec, const Card& head, std::string_view what) {
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR : the BEISTE record No.") << plat::I(9, rec) << plat::A(" of BEIST.NLI ")
                          << plat::A(what)).str());
  mb.set(3, " ", trimmed(head.text()));
  mb.set(4, "    subr. BEIST_CRE");
  ERROR_STOP(4);
}

// The W row of design section s and whether its orientation sign is positive.
int face(int s, bool& positive) {
  std::vector<std::int8_t>& cache = analysis_model().beiste_face;
  std::int8_t& f = cache[static_cast<std::size_t>(s - 1)];
  if (f == 0) {
    analysis_section_read(s, "BEIST_CRE");
    const GsecRec& g = olc().gsec;
    int row = g.wi(GsecRec::POINTS + 2);
    if (row >= 5) row -= 4;
    if (row < 1 || row > 4) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : the first stress point of the shell section of design section No.") << plat::I(9, s)
                              << plat::A(" has result point No.") << plat::I(6, g.wi(GsecRec::POINTS + 2))).str());
      mb.set(3, "    the BEISTE values of a section need a result point from 1 to 8");
      mb.set(4, "    subr. BEIST_CRE");
      ERROR_STOP(4);
    }
    const bool plus = std::trunc(g.wf(5)) > 0.0f;
    f = static_cast<std::int8_t>(plus ? row : -row);
  }
  positive = f > 0;
  return f > 0 ? f : -f;
}

}  // namespace

void BEIST_CRE(int idc) {
  const AnalysisModel& m = analysis_model();
  LCFAC_EXT(idc);
  const SolverArrays& ar = YQ_ARRAYS();
  std::array<std::pair<int, float>, MBLC> active{};
  int count = 0;
  const auto listed = m.beiste.begin(), listed_end = m.beiste.begin() + m.beiste_count;
  for (int a = 1; a <= static_cast<int>(ar.FLAG.size()); ++a) {
    if (ar.FLAG[static_cast<std::size_t>(a - 1)] == 0 || std::find(listed, listed_end, a) == listed_end) continue;
    if (count == MBLC) {
      MessBuf& mb = mess_buf();
      std::string l2, l3;
      plat::put_list_text(l2, " ***ERROR: too many BEISTE loadcases found in subr. BEIST_CRE: ");
      plat::put_list_text(l3, "           max. number of BEISTE loadcases is ");
      plat::put_list_int(l3, MBLC);
      mb.set(2, l2);
      mb.set(3, l3);
      mb.set(4, "           program responsible: increase parameter MBLC ");
      ERROR_STOP(4);
    }
    active[static_cast<std::size_t>(count++)] = {a, ar.RFAC[static_cast<std::size_t>(a - 1)]};
  }
  DeprEntry& d = DEPR_ARR()[static_cast<std::size_t>(idc - 1)];
  d.set_int(DEPR_BEISTE, count > 0 ? 1 : 0);
  if (count > 0) beiste_face_values(std::vector<std::pair<int, float>>(active.begin(), active.begin() + count));
}

void beiste_face_values(const std::vector<std::pair<int, float>>& active) {
  static const std::string loc = analysis_label("BEIST_CRE");
  const AnalysisModel& m = analysis_model();
  const int count = static_cast<int>(active.size());
  std::vector<float>& thst_table = THST();
  const std::size_t need = static_cast<std::size_t>(THST_WORDS) * m.beiste_face.size();
  if (thst_table.size() < need) assign_or_stop(thst_table, need, 0.0f, -1, "THST");
  std::fill(thst_table.begin(), thst_table.end(), 0.0f);
  const auto& w = face_weights();
  const int n = card_count(CARD_BEIST);
  Card h, c;
  std::array<float, 17> v{};
  for (int r = 1; r <= n; ++r) {
    card_read(CARD_BEIST, r, h, loc);
    if (!h.is("BEISTE")) continue;
    const int lc = card_nint(value(h, 1, r)), p = card_nint(value(h, 2, r)), q = card_nint(value(h, 4, r));
    if (r + 1 > n) record_stop(r, h, "has no continuation card");
    card_read(CARD_BEIST, r + 1, c, loc);
    if (!c.continuation()) record_stop(r, h, "has no continuation card");
    const int e = card_nint(value(c, 1, r + 1)), nv = card_nint(value(c, 2, r + 1));
    if (nv != 8) continue;
    v.fill(static_cast<float>(value(c, 4, r + 1)));
    if (p == 2 && q == 2) {
      for (int j = 0; j < 4; ++j) {
        if (r + 2 + j > n) record_stop(r, h, "has fewer than the five continuation cards of its layout codes");
        card_read(CARD_BEIST, r + 2 + j, c, loc);
        for (int k = 1; k <= 4; ++k) v[static_cast<std::size_t>(1 + 4 * j + k - 1)] = static_cast<float>(value(c, k, r + 2 + j));
      }
    }
    const auto it = std::find_if(active.begin(), active.begin() + count, [lc](const auto& x) { return x.first == lc; });
    if (it == active.begin() + count) continue;
    if (e < 1 || e > m.N_ELEMS)
      record_stop(r, h,
                  (plat::Line() << plat::A("names element No.") << plat::I(9, e) << plat::A(", not an element of the model (1 -")
                                << plat::I(9, m.N_ELEMS) << plat::A(")")).str());
    const float f = it->second * 1.0e-5f;
    for (int j = 1; j <= nl_elm(2, e); ++j) {
      const int s = nl_elm(2 + j, e);
      bool positive = true;
      const std::array<double, 8>& row = w[static_cast<std::size_t>(face(s, positive) - 1)];
      const float* t1 = positive ? &v[0] : &v[8];
      const float* t2 = positive ? &v[8] : &v[0];
      double s1 = 0.0, s2 = 0.0;
      for (int k = 0; k < 8; ++k) {
        s1 += static_cast<double>(t1[k]) * row[static_cast<std::size_t>(k)];
        s2 += static_cast<double>(t2[k]) * row[static_cast<std::size_t>(k)];
      }
      float& d1 = thst(1, s);
      float& d2 = thst(2, s);
      d1 = static_cast<float>(d1 + static_cast<double>(f) * s1);
      d2 = static_cast<float>(d2 + static_cast<double>(f) * s2);
    }
  }
}

}  // namespace ktr
