// MNDIA: the reader of the interaction-diagram requests, the utilizations of a diagram point,
// the 61-point search and the print of every requested diagram.
#include "program/checks/mndia.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "platform/threads.h"
#include "program/common/check_sets.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/design_records.h"
#include "program/checks/kernel_util.h"
#include "program/checks/section_work.h"
#include "program/checks/respo.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/rebar_laws.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

StatTable<MndiaRec> g_table("MNDIA_DMA");

constexpr std::string_view kTemplate = "MNDIA ID= AC= OC= PA= FS= HS=";

constexpr std::string_view kHelp[] = {
    "",
    " MNDIA data statement syntax :",
    " Purpose : define input for shell section Interaction Diagrams",
    "",
    "   ID=text    : identity of the diagram (text)",
    "   AC=comp    : abscissa component, legal: AC=M1/M2/M12",
    "   OC=comp    : ordinate component, legal: OC=N1/N2/N12",
    " valid area",
    "   PA=part    : structural part    [all] (max 8 char.)",
    "   FS=fs1-fs2 : F-section range    [all]         (No.)",
    "   HS=hs1-hs2 : H-section range    [all]         (No.)",
    " the other section forces keep the values of the design case",
    "",
    " Example   :",
    "   MNDIA  ID=wall AC=M1 OC=N1 PA=WALL FS=1-3 HS=2",
    "",
    " Help text :",
    "   ?       : print template  line for MNDIA data statement",
    "   ??      : print some HELP text for MNDIA data statement",
    "",
};
static_assert(std::size(kHelp) == 20);

// "INI", "??" and "?" as the start of an item.
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                    kTemplate, kHelp};

[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop(" ***ERROR in MNDIA data statement syntax for item : ", it);
}

[[noreturn]] void bad_component(const Item& it, std::string_view legal) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR in MNDIA data statement syntax for item : "));
  mb.set(3, std::string(trim_right(it.raw())));
  mb.set(4, std::string(legal));
  ERROR_STOP(4);
}

// The upper-cased value after "OC=" or "AC=", without trailing blanks.
std::string component(const Item& it) {
  std::string v(trim_right(it.raw().substr(3)));
  for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return v;
}

[[noreturn]] void stop(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int n = 1;
  for (std::string_view l : lines) mb.set(++n, std::string(l));
  ERROR_STOP(n);
}

// The layer shift of the rebar check of a diagram point: ULS and ALS only.
float point_shift(int ls) {
  if (ls != LS_ULS && ls != LS_ALS) return 0.0f;
  const DeparBlock& dp = DEPAR_BLOCK();
  return dp.real(DeparBlock::kZTol) + 0.5f * tolerance_in_use();
}

// The fractions of the chord from one end to the other at which points 2-30 (and 32-60) lie.
constexpr float kFractions[29] = {0.017f, 0.033f, 0.05f,  0.067f, 0.083f, 0.125f, 0.167f, 0.208f, 0.25f, 0.292f,
                                  0.333f, 0.375f, 0.417f, 0.458f, 0.5f,   0.542f, 0.583f, 0.625f, 0.667f, 0.708f,
                                  0.75f,  0.792f, 0.833f, 0.875f, 0.917f, 0.933f, 0.95f,  0.967f, 0.983f};

// The search of one diagram: the forces of the case with the two components set per test.
class Search {
 public:
  Search(int dc, int ac, int oc, const float forces[8], long long& solutions)
      : dc_(dc), ls_(design_case_ls(dc)), ac_(ac - 1), oc_(oc - 1), solutions_(solutions) {
    std::copy(forces, forces + 8, f_);
  }

  // The origin: both components 0; a failure or a utilization above 1.0 stops the run.
  void origin() {
    MndiaPoint p{};
    int status = 0;
    if (!solve(0.0f, 0.0f, status, p)) {
      if (status != 0)
        stop({" ***ERROR: iteration failure met during creation of MN-diagram ", "           key=origo "});
    }
    if (std::max(p[3], p[5]) > 1.0f)
      stop({" ***ERROR: found during creation of MN-diagram ", "           UR for origo > 1.0",
            "           please check input data"});
    last_ = p;
  }

  // True when (M, N) is safe; it then becomes the last safe point.
  bool test(float M, float N) {
    MndiaPoint p{};
    int status = 0;
    const bool ok = solve(M, N, status, p) && std::max(p[3], p[5]) <= 1.0001f;
    if (ok) last_ = p;
    return ok;
  }

  // An end at M = 0 (sign -1 compression, +1 tension) and its nose.
  MndiaPoint end(float sign) {
    float failed = 0.0f;
    bool found = false;
    for (int k = sign < 0.0f ? 1 : 0; k <= 10000; ++k) {
      const float N = sign * 10.0f * static_cast<float>(k);
      if (!test(0.0f, N)) {
        failed = N;
        found = true;
        break;
      }
    }
    // Without a failure up to the bound of the search (a law without a limit, as in
    // limit state CRW) the end is the bound: a nose beyond it would take up to 10^8
    // solutions.
    if (!found) return last_;
    for (int k = 9; k >= 1; --k)
      if (!test(0.0f, failed - sign * static_cast<float>(k))) break;
    float a = std::fabs(last_[1]);
    const MndiaPoint at_zero = last_;
    // The nose: M = -1, -2, .., and M = +1, +2, .. when the search ends at once. A run of N
    // that meets no failure within its 10000 steps finds no boundary there (the safe region
    // is not closed, as where a failed solution lies inside it): the nose search ends and
    // the end stays the one at M = 0, where 10^8 solutions would follow otherwise.
    for (float dir : {-1.0f, 1.0f}) {
      bool first = true;
      bool ended_at_once = false;
      for (int m = 1; m <= 10000; ++m) {
        const float M = dir * static_cast<float>(m);
        int steps = 0;
        float N = sign * (a + 1.0f);
        while (steps < 10000 && test(M, N)) {
          ++steps;
          N += sign;
        }
        if (steps == 0) {
          ended_at_once = first;
          break;
        }
        if (steps == 10000) {
          last_ = at_zero;
          return last_;
        }
        a = std::fabs(N);
        first = false;
      }
      if (!ended_at_once) break;
    }
    return last_;
  }

  // A point on the chord at fraction r from `from` to `to`, searched along M in direction dir.
  MndiaPoint chord(const MndiaPoint& from, const MndiaPoint& to, float r, float dir) {
    const float N = from[1] + r * (to[1] - from[1]);
    const float M0 = from[0] + r * (to[0] - from[0]);
    for (int k = 0; k <= 10000; ++k) {
      const float M = M0 + dir * 10.0f * static_cast<float>(k);
      if (!test(M, N)) {
        for (int j = 9; j >= 1; --j)
          if (!test(M - dir * static_cast<float>(j), N)) break;
        return last_;
      }
    }
    return MndiaPoint{};   // no failure within the search: the point is not formed
  }

 private:
  bool solve(float M, float N, int& status, MndiaPoint& p) {
    float F[8];
    std::copy(f_, f_ + 8, F);
    F[ac_] = M;
    F[oc_] = N;
    float strains[12], values[8];
    RESPO(dc_, F, status, strains, values);
    ++solutions_;
    if (status != 0) return false;
    MNDIA_UR(ls_, strains, p);
    p[0] = M;
    p[1] = N;
    return true;
  }

  int dc_, ls_, ac_, oc_;
  float f_[8];
  long long& solutions_;
  MndiaPoint last_{};
};

std::string f_text(int w, int d, float v) { return (plat::Line() << plat::F(w, d, v)).str(); }
std::string i_text(int w, long long v) { return (plat::Line() << plat::I(w, v)).str(); }

void print_heading(const MndiaRec& rq, int dc, const float forces[8]) {
  const SectionCurRecord& s = SECTION_CUR();
  const DresRec& r = dres_cur("MNDIA_CRE");
  const DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(dc - 1)];
  std::vector<std::string> l = {
      "",
      "Interaction diagram:  " + std::string(rq.id.raw().substr(0, 16)),
      "Structural part name: " + std::string(s.part()),
      "F-section No.:        " + i_text(6, s.f_section()),
      "H-section No.:        " + i_text(6, s.h_section()),
      "Design case:          " + std::string(e.field(0, 16)),
      "Limit state:          " + std::string(e.field(124, 4)),
      "water pressure face 1:" + f_text(10, 3, dres::f(r, dres::kWater)),
      "water pressure face 2:" + f_text(10, 3, dres::f(r, dres::kWater + 2)),
  };
  static constexpr const char* kLabels[8] = {"N1  ", "N2  ", "N12 ", "M1  ", "M2  ", "M12 ", "V1  ", "V2  "};
  for (int j = 0; j < 8; ++j) {
    std::string t = std::string("    ") + kLabels[j];
    if (j == rq.ac - 1) t += ": abscissa";
    else if (j == rq.oc - 1) t += ": ordinate";
    else t += ": " + f_text(12, 3, forces[j]);
    l.push_back(t);
  }
  reader::print_block(l);
}

void print_points(const MndiaDiagram& d) {
  std::vector<std::string> l;
  l.push_back(" Interaction diagram point data ");
  l.push_back(" M:moment  N:force  f:face No.,  l:rebar layer No. ");
  l.push_back(" poi           M           N   f    URc   l    URr ");
  for (std::size_t k = 0; k < d.size(); ++k) {
    const MndiaPoint& p = d[k];
    l.push_back((plat::Line() << plat::I(4, static_cast<long long>(k + 1)) << plat::F(12, 3, p[0]) << plat::F(12, 3, p[1])
                              << plat::I(4, static_cast<long long>(p[2])) << plat::F(7, 3, p[3])
                              << plat::I(4, static_cast<long long>(p[4])) << plat::F(7, 3, p[5]))
                    .str());
  }
  reader::print_block(l);
}

}  // namespace

StatTable<MndiaRec>& mndia_table() { return g_table; }

KTR_READER(MNDIA_DMA) {
  const auto ini = [] { g_table.ini(); };
  const auto pri = [](int) {};
  reader::read_set(g_table, count, items, kControl, ini, pri, bad, [](const Item& it, MndiaRec& work) {
    if (it.starts_with("ID=")) {
      work.id = it.raw().substr(3);
    } else if (it.starts_with("OC=")) {
      const std::string v = component(it);
      if (v == "N12") work.oc = 3;
      else if (v == "N1") work.oc = 1;
      else if (v == "N2") work.oc = 2;
      else bad_component(it, "    legal: OC=N1 or OC=N2 or OC=N12 ");
    } else if (it.starts_with("AC=")) {
      const std::string v = component(it);
      if (v == "M12") work.ac = 6;
      else if (v == "M1") work.ac = 4;
      else if (v == "M2") work.ac = 5;
      else bad_component(it, "    legal: AC=M1 or AC=M2 or AC=M12 ");
    } else {
      bad(it);
    }
  });
}

void MNDIA_UR(int ls, const float strains[12], MndiaPoint& point) {
  point.fill(0.0f);
  const float* e = strains + 6;
  ConcreteBlock c{};
  int status = 0;
  CON_UR(ls, 0, e, status, c);
  int best = 0;
  for (int g = 1; g < 4; ++g)
    if (c[static_cast<std::size_t>(5 * g + 4)] > c[static_cast<std::size_t>(5 * best + 4)]) best = g;
  point[2] = best < 2 ? 1.0f : 2.0f;
  point[3] = c[static_cast<std::size_t>(5 * best + 4)];
  // CON_UR has brought T_TOL up to date from P_TOL.
  const float d = point_shift(ls);
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
  float ur = -1.0e6f;
  int layer = 0;
  for (int i = 0; i < n; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const float x3 = kernel::shifted_x3(r.x3(), d);
    const float cs = r.d1(), sn = r.d2(), t = r.slope();
    const float eps = (1.0f + t * t) * (cs * cs * (e[0] - e[3] * x3) + sn * sn * (e[1] - e[4] * x3) +
                                        cs * sn * (e[2] - e[5] * x3));
    RebarResult rr{};
    REBAR_STR(r.material(), ls, eps, rr);
    const float u = rr[4] != 0.0f ? rr[0] / rr[4] : 0.0f;
    if (u > ur) {
      ur = u;
      layer = i + 1;
    }
  }
  point[4] = static_cast<float>(layer);
  point[5] = ur;
}

void mndia_diagram(int dc, int ac, int oc, const float forces[8], MndiaDiagram& out, long long& solutions) {
  out = {};
  Search s(dc, ac, oc, forces, solutions);
  s.origin();
  const MndiaPoint c = s.end(-1.0f);
  out[0] = c;
  out[60] = c;
  const MndiaPoint t = s.end(1.0f);
  out[30] = t;
  for (int k = 0; k < 29; ++k) out[static_cast<std::size_t>(1 + k)] = s.chord(c, t, kFractions[k], 1.0f);
  for (int k = 0; k < 29; ++k) out[static_cast<std::size_t>(31 + k)] = s.chord(t, c, kFractions[k], -1.0f);
}

void MNDIA_CRE() {
  const int nparts = std::min(dec_counters().nparts, static_cast<int>(DEC_PART().size()));
  const int ndc = design_counts().ndc;
  for (const MndiaRec& rq : g_table) {
    if (rq.ac == 0) stop({" ***ERROR met during creation of MN-diagram ", "    abscissa component is not given "});
    if (rq.oc == 0) stop({" ***ERROR met during creation of MN-diagram ", "    ordinate component is not given "});
    // The request's design sections in print order (part, F, H); each is read, then its
    // diagrams are searched on a design thread and printed in this order.
    std::vector<int> sections;
    for (int p = 0; p < nparts; ++p) {
      const PartRecord& part = DEC_PART()[static_cast<std::size_t>(p)];
      const std::string name(trim_right(part.name()));
      if (!rq.area.part.is_blank() && std::string(trim_right(rq.area.part.raw())) != name) continue;
      const int f1 = rq.area.fs[0] < 1 ? part.wi(3) : std::max(rq.area.fs[0], part.wi(3));
      const int f2 = rq.area.fs[1] < 1 ? part.wi(4) : std::min(rq.area.fs[1], part.wi(4));
      const int h1 = rq.area.hs[0] < 1 ? part.wi(5) : std::max(rq.area.hs[0], part.wi(5));
      const int h2 = rq.area.hs[1] < 1 ? part.wi(6) : std::min(rq.area.hs[1], part.wi(6));
      for (int f = f1; f <= f2; ++f)
        for (int h = h1; h <= h2; ++h) {
          int idx = -1;
          GET_DSEC_IND(part.name(), f, h, idx);
          if (idx >= 1) sections.push_back(idx);
        }
    }
    design_sections(
        static_cast<int>(sections.size()), plat::thread_policy().design_threads,
        [&](int i) { GET_DSEC(sections[static_cast<std::size_t>(i - 1)], "MNDIA_CRE"); },
        [&](int) {
          for (int j = 1; j <= ndc; ++j) {
            design_case_current(j);
            const DresRec& r = dres_cur("MNDIA_CRE");
            float forces[8];
            for (int w = 0; w < 8; ++w) forces[w] = dres::f(r, dres::kForces + w);
            print_heading(rq, j, forces);
            MndiaDiagram d;
            long long solutions = 0;
            mndia_diagram(j, rq.ac, rq.oc, forces, d, solutions);
            print_points(d);
          }
        },
        [](int) {});
  }
}

}  // namespace ktr
