// LCFAC_SET, PRELO_BAS, BEIST_STR, TEMPL_STR, LOAD_SUMS, REAC_SUMS and BASDIS_SUP.
#include "program/solver/combination.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/accounts.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/templ.h"
#include "program/materials/telay.h"
#include "program/materials/tpctc.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/solver/solver_services.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// Turns the terms of a BAS combination into factors and applies them to loads, prestress, initial
// strains and displacements. LCFAC_SET fills FLAG, RFAC and IFAC and the BEISTE table for the
// current design case; BEIST_STR reads that table and BASDIS_SUP the three arrays, so both depend
// on the latest LCFAC_SET call. BEIST_STR and TEMPL_STR walk the solid sections through
// each_solid_section and add to the strains already on INIST.NLI, so repeating a call adds its
// strains twice. LOAD_SUMS and REAC_SUMS form resultants about the same origin, which makes loads
// and reactions comparable.
constexpr int kMaxPlcTerms = 10;
// The two Gauss points of an element's thickness w lie w / (2 sqrt 3) either side of its middle;
// BEIST_STR scales its coordinate with this.
constexpr float kSqrt3 = 1.7320508f;

// The REROV version and the wave phase (degrees, -1 none) of the current design case.
void case_keys(int& version, int& phase) {
  version = 0;
  phase = -1;
  const int k = DECAS_CUR_NO();
  const std::vector<DeprEntry>& arr = DEPR_ARR();
  // Without a current design case the defaults stand: version 0 and no wave phase.
  if (k < 1 || static_cast<std::size_t>(k) > arr.size()) return;
  const DeprEntry& d = arr[static_cast<std::size_t>(k - 1)];
  // The version number stands only behind a version letter; elsewhere its word is blank.
  if (std::isupper(static_cast<unsigned char>(d.field(116, 1)[0]))) version = d.int_at(120);
  phase = d.int_at(144);
}

// One INIST.NLI record: blocks A (concrete points), B (rebar layers), C (tendon layers).
struct Inist {
  // One array backs all three blocks, so a record is read and written in a single transfer; the
  // spans are views into it and end with the Inist object.
  std::array<float, INIST_WORDS> w{};
  std::span<float> a() { return std::span<float>(w).subspan(0, INIST_CONCRETE); }
  std::span<float> b() { return std::span<float>(w).subspan(INIST_CONCRETE, INIST_LAYERS); }
  std::span<float> c() { return std::span<float>(w).subspan(INIST_CONCRETE + INIST_LAYERS, INIST_LAYERS); }
};

void inist_read(int s, Inist& r, std::string_view label) {
  read_rec_or_stop(NLI_INIST, s, r.w.data(), sizeof r.w, label);
}
void inist_write(int s, const Inist& r, std::string_view label) {
  write_rec_or_stop(NLI_INIST, s, r.w.data(), sizeof r.w, label);
}

// A section whose record does not fit INIST.NLI: more concrete points than block A holds or
// more layers than blocks B and C.
[[noreturn]] void section_stop(std::string_view routine, int s, std::string_view what, long long value, int limit) {
  // The part, FS and HS in the message come from the OLC-file record in memory, so GET_GSEC for
  // section s must have run before this is called.
  const GsecRec& g = olc().gsec;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR met in subr. ", routine);
  mb.set(3, (plat::Line() << plat::A("    design section No. ") << plat::I(8, s) << plat::A("  Part ")
                          << plat::A(g.part(), 8) << plat::A("  FS=") << plat::I(4, g.wi(GsecRec::FSEC))
                          << plat::A("  HS=") << plat::I(4, g.wi(GsecRec::HSEC))).str());
  mb.set(4, (plat::Line() << plat::A("    ") << plat::A(what) << plat::I(8, value) << plat::A(", at most")
                          << plat::I(4, limit)).str());
  mb.set(5, "    the initial strains of the section (INIST.NLI) have no room for them");
  ERROR_STOP(5);
}

// The solid sections of the DEC-file with their OLC-file records, and the stack of each: the
// elements at positions 1..m with their concrete points, through-thickness range and the
// offset of their points in block A (the points of the elements before them).
struct StackElem {
  int e = 0, n = 0, offset = 0;
  float z1 = 0.0f, z2 = 0.0f;
  int q1 = 0, q2 = 0;
};

// Calls f(s, stack) for each solid section while its DEC-file and OLC-file records are current, so
// f may use SECTION_CUR, RLAY_SEC, TLAY_SEC and olc().gsec directly. The stack vector is reused
// from section to section; f must not keep a reference to it.
template <class F>
void each_solid_section(std::string_view routine, const std::string& label, F&& f) {
  const int ndsec = dec_counters().ndsec;
  std::vector<StackElem> stack;
  for (int s = 1; s <= ndsec; ++s) {
    GET_DSEC(s, label);
    // The OLC-file section number is a word of the DEC-file record, so GET_DSEC has to come first.
    GET_GSEC(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), label);
    const GsecRec& g = olc().gsec;
    if (g.wi(GsecRec::KIND) != 1 || g.wi(GsecRec::ETYPE) != 3) continue;
    const int m = g.wi(GsecRec::NELEM);
    if (m < 0 || m > GsecRec::MAX_ELEMS) section_stop(routine, s, "elements through the section", m, GsecRec::MAX_ELEMS);
    // The layer counts later index blocks B and C, so they are checked before f sees the section.
    if (RLAY_SEC().count > INIST_LAYERS) section_stop(routine, s, "rebar layers", RLAY_SEC().count, INIST_LAYERS);
    if (TLAY_SEC().count > INIST_LAYERS) section_stop(routine, s, "tendon layers", TLAY_SEC().count, INIST_LAYERS);
    stack.clear();
    int offset = 0;
    for (int p = 1; p <= m; ++p) {
      StackElem el;
      el.e = g.wi(GsecRec::NELEM + p);
      // A negative point count is taken as 0: the element stays in the stack for its layers but
      // takes no room in block A.
      el.n = std::max(0, g.wi(33 + 2 * p));
      el.z1 = g.wf(53 + 2 * p);
      el.z2 = g.wf(54 + 2 * p);
      el.q1 = g.wi(45 + 46 * p);
      el.q2 = g.wi(68 + 46 * p);
      el.offset = offset;
      // Elements with 4, 6 and 5 points get the offsets 0, 4 and 10; the running total 15 is what
      // must fit block A.
      offset += el.n;
      if (offset > INIST_CONCRETE) section_stop(routine, s, "concrete points", offset, INIST_CONCRETE);
      stack.push_back(el);
    }
    f(s, stack);
  }
}

}  // namespace

std::array<float, MAX_BEIST_CASES>& BEIST_FACTORS() {
  static std::array<float, MAX_BEIST_CASES> t{};
  return t;
}

// Asks BASCO_LCF for the factors in double precision, stores them as float for the flagged load
// cases and then picks out those of the BEISTE load cases. DECAS_CUR_NO must already name the
// design case, since case_keys takes the version and phase from it.
void LCFAC_SET(int bas, int& nb) {
  nb = 0;
  SolverArrays& ar = YQ_ARRAYS();
  const int nalc = static_cast<int>(LCOL().size());
  std::vector<double> rf(static_cast<std::size_t>(nalc), 0.0), im(static_cast<std::size_t>(nalc), 0.0);
  std::vector<int32_t> fl(static_cast<std::size_t>(nalc), 0);
  int version = 0, phase = -1;
  case_keys(version, phase);
  BASCO_LCF(bas, version, phase, nalc, rf, im, fl);
  // assign also resizes and clears, so nothing of the previous combination survives in the load
  // cases skipped below.
  ar.FLAG.assign(static_cast<std::size_t>(nalc), 0);
  ar.RFAC.assign(static_cast<std::size_t>(nalc), 0.0f);
  ar.IFAC.assign(static_cast<std::size_t>(nalc), 0.0f);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nalc); ++i) {
    if (fl[i] == 0) continue;
    ar.FLAG[i] = fl[i];
    ar.RFAC[i] = static_cast<float>(rf[i]);
    ar.IFAC[i] = static_cast<float>(im[i]);
  }
  const YqModel& m = YQ_MODEL();
  // A model without BEISTE load cases leaves the factor table untouched; BEIST_STR then reads none
  // of it because its own count is 0 too.
  if (m.NBEIST <= 0) return;
  std::array<float, MAX_BEIST_CASES>& f = BEIST_FACTORS();
  f.fill(0.0f);
  const std::vector<LcnoRow>& lcno = LCNO();
  for (int j = 1; j <= std::min(m.NBEIST, MAX_BEIST_CASES); ++j) {
    // A BEISTE load case that is not a listed load case takes part in no combination.
    const int row = m.BLC_LIST[static_cast<std::size_t>(j - 1)];
    if (row < 1 || static_cast<std::size_t>(row) > lcno.size()) continue;
    // Word 5 of the load case row is the 1-based position in LCOL order, the index that FLAG and
    // RFAC share.
    const int i = lcno[static_cast<std::size_t>(row - 1)][5];
    if (i < 1 || i > nalc || ar.FLAG[static_cast<std::size_t>(i - 1)] <= 0) continue;
    // nb only counts; the factor stays at position j. If cases 1 and 3 of three take part, nb is 2
    // and the table reads f1, 0, f3.
    ++nb;
    f[static_cast<std::size_t>(j - 1)] = ar.RFAC[static_cast<std::size_t>(i - 1)];
  }
}

namespace {
// The factors on the DEC-file are all 0 after a combination without PLC terms has written
// them; the next such combination need not write them again.
bool g_prestress_zero_on_file = false;
}  // namespace

void prelo_bas_reset() { g_prestress_zero_on_file = false; }

// Collects the PLC terms of the combination first, then rewrites the tendon layers of all design
// sections. This leaves SECTION_CUR and TLAY_SEC on the last section, so a caller needing another
// one must read it again.
void PRELO_BAS(int bas, bool& flag) {
  static const std::string label = subr_label("PRELO_BAS");
  bool& zero_on_file = g_prestress_zero_on_file;
  flag = false;
  std::array<int32_t, kMaxPlcTerms> plc{};
  std::array<float, kMaxPlcTerms> fac{};
  int n = 0;
  // An unknown combination or one without terms gives n = 0, which is treated like one without PLC
  // terms.
  if (const BasRow* row = BAS_TAB().row(bas); row != nullptr && row->first > 0) {
    for (int k = row->first; k <= row->last && k <= basco_terms().count(); ++k) {
      const BasTerm& t = basco_terms()(k);
      if (t.kind() != KIND_PLC) continue;
      if (n == kMaxPlcTerms) {
        MessBuf& mb = mess_buf();
        mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. PRELO_BAS: combination BAS") << plat::I(0, bas)
                                << plat::A(" has more than") << plat::I(3, kMaxPlcTerms) << plat::A(" PLC terms")).str());
        mb.set(3, "    the prestress of a non-linear analysis takes at most 10 PLC terms per combination");
        ERROR_STOP(3);
      }
      plc[static_cast<std::size_t>(n)] = t.number();
      fac[static_cast<std::size_t>(n)] = t.factor();
      ++n;
    }
  }
  flag = n > 0;
  // Skipping is allowed only when the zeros are known to be on the file; after a combination with
  // PLC terms they must be written once to remove its factors.
  if (!flag && zero_on_file) return;
  const int ndsec = dec_counters().ndsec;
  for (int s = 1; s <= ndsec; ++s) {
    GET_DSEC(s, label);
    TlaySec& tl = TLAY_SEC();
    for (int t = 0; t < tl.count; ++t) {
      TlayRec& r = tl.rec[static_cast<std::size_t>(t)];
      // Terms with the same number add up: factors 1.0 and 0.2 for one identity give 1.2.
      float sum = 0.0f;
      for (int j = 0; j < n; ++j)
        if (plc[static_cast<std::size_t>(j)] == r.word_i(TlayRec::ID)) sum += fac[static_cast<std::size_t>(j)];
      r.set_f(11, sum);
    }
    PUT_DSEC(s, label);
  }
  // Set after the loop, once all sections have been written with the factors of this combination.
  zero_on_file = !flag;
}

// Superposes the BEISTE temperatures at two Gauss levels of each element, extends them linearly
// over its thickness and adds temperature times expansion coefficient to the concrete points and
// to the layers lying in the element.
void BEIST_STR() {
  static const std::string label = subr_label("BEIST_STR");
  const YqModel& m = YQ_MODEL();
  const std::array<float, MAX_BEIST_CASES>& f = BEIST_FACTORS();
  const int nb = std::min(m.NBEIST, MAX_BEIST_CASES);
  Inist rec;
  std::vector<char> rebar_done(INIST_LAYERS), tendon_done(INIST_LAYERS);
  // The callback changes only the record just read, so strains from earlier steps stay in it and
  // the new ones come on top.
  each_solid_section("BEIST_STR", label, [&](int s, const std::vector<StackElem>& stack) {
    inist_read(s, rec, label);
    const RlaySec& rl = RLAY_SEC();
    const TlaySec& tl = TLAY_SEC();
    std::fill(rebar_done.begin(), rebar_done.end(), 0);
    std::fill(tendon_done.begin(), tendon_done.end(), 0);
    for (const StackElem& el : stack) {
      if (el.e < 1 || el.e > m.NELM)
        section_stop("BEIST_STR", s, "element No. outside the solid model", el.e, m.NELM);
      float v1 = 0.0f, v2 = 0.0f;
      if (nb > 0) {
        // The Gauss point numbers index the temperatures in blcs, so they are checked before use,
        // and only when there is a temperature to read.
        if (el.q1 < 1 || el.q1 > 8 || el.q2 < 1 || el.q2 > 8)
          section_stop("BEIST_STR", s, "Gauss point of the element's levels outside 1 to", std::max(el.q1, el.q2), 8);
        for (int j = 1; j <= nb; ++j) {
          v1 += f[static_cast<std::size_t>(j - 1)] * blcs(el.q1, j, el.e);
          v2 += f[static_cast<std::size_t>(j - 1)] * blcs(el.q2, j, el.e);
        }
      }
      // Example with z1 = 0, z2 = 0.6: at z = 0.473 zeta is 0.5 and the result is v2, at z = 0.127
      // it is v1. At the face z = 0.6 zeta is 0.866, giving -0.366 v1 + 1.366 v2. A zero thickness
      // gives the mean of both.
      const float w = std::abs(el.z2 - el.z1), zm = (el.z1 + el.z2) / 2.0f;
      auto temp = [&](float z) {
        const float zeta = w > 0.0f ? kSqrt3 * (z - zm) / w : 0.0f;
        return (0.5f - zeta) * v1 + (0.5f + zeta) * v2;
      };
      // The product is negative between the faces and 0 on them, whichever of z1 and z2 is larger.
      auto inside = [&](float z) { return (z - el.z1) * (z - el.z2) <= 0.0f; };
      // A layer on the interface of two elements takes the temperature of the first of them.
      auto layers = [&](const auto& recs, int count, int zword, int matword, auto ret, std::vector<char>& done,
                        std::span<float> block) {
        for (int i = 0; i < count; ++i) {
          const auto& r = recs[static_cast<std::size_t>(i)];
          const float z = r.word_f(zword);
          // A layer outside all elements of the stack is never marked done and gets no temperature
          // strain.
          if (done[static_cast<std::size_t>(i)] || !inside(z)) continue;
          done[static_cast<std::size_t>(i)] = 1;
          const float t = temp(z);
          float alpha = 0.0f;
          ret(r.word_i(matword), t, alpha);
          block[static_cast<std::size_t>(i)] += t * alpha;
        }
      };
      layers(rl.rec, rl.count, RlayRec::kX3, RlayRec::kMaterial, TPRTC_RET, rebar_done, rec.b());
      layers(tl.rec, tl.count, TlayRec::X3, TlayRec::MAT, TPTTC_RET, tendon_done, rec.c());
      for (int i = 1; i <= el.n; ++i) {
        // Points sit at the middle of equal slices: four points from 0 to 0.4 lie at 0.05, 0.15,
        // 0.25 and 0.35. TEMPL_STR uses the same rule, so both address the same points of block A.
        const float z = el.z1 + (static_cast<float>(i) - 0.5f) * (el.z2 - el.z1) / static_cast<float>(el.n);
        const float t = temp(z);
        float alpha = 0.0f;
        // The coefficient is fetched for each point because it may depend on the temperature
        // passed in.
        TPCTC_RET(nl_elm(10, el.e), t, alpha);
        rec.a()[static_cast<std::size_t>(el.offset + i - 1)] += t * alpha;
      }
    }
    inist_write(s, rec, label);
  });
}

// Gathers the relative depths of all concrete points of a section and lets TEMPL_STP add the
// strains to the three blocks in one call.
void TEMPL_STR(int dtl) {
  static const std::string label = subr_label("TEMPL_STR");
  Inist rec;
  std::vector<float> xi;
  xi.reserve(INIST_CONCRETE);
  each_solid_section("TEMPL_STR", label, [&](int s, const std::vector<StackElem>& stack) {
    inist_read(s, rec, label);
    const float h = olc().gsec.wf(1481);
    xi.clear();
    // Walking the stack in order puts the depths in the sequence of the block A offsets, so xi[k]
    // belongs to word k of the block.
    for (const StackElem& el : stack)
      for (int i = 1; i <= el.n; ++i)
        xi.push_back((el.z1 + (static_cast<float>(i) - 0.5f) * (el.z2 - el.z1) / static_cast<float>(el.n)) / h);
    // Blocks B and C are cut to the layers present, so the unused words behind them are not handed
    // over.
    TEMPL_STP(dtl, static_cast<int>(xi.size()), 1.0f, xi, rec.a(), rec.b().first(static_cast<std::size_t>(RLAY_SEC().count)),
              rec.c().first(static_cast<std::size_t>(TLAY_SEC().count)));
    inist_write(s, rec, label);
  });
}

void LOAD_SUMS(std::array<double, 6>& s) {
  s.fill(0.0);
  const YqModel& m = YQ_MODEL();
  const std::vector<double>& d = EQ_SYS().DLOA;
  for (int n = 1; n <= m.NNOD; ++n) {
    const double* x = m.node(n);
    const std::size_t o = static_cast<std::size_t>(3 * (n - 1));
    const double fx = d[o], fy = d[o + 1], fz = d[o + 2];
    s[0] += fx;
    s[1] += fy;
    s[2] += fz;
    // Moments are position cross force: fz = 10 at the point (2, 3, 0) gives Mx = 30 and My = -20.
    s[3] += x[1] * fz - x[2] * fy;
    s[4] += x[2] * fx - x[0] * fz;
    s[5] += x[0] * fy - x[1] * fx;
  }
}

// Adds each reaction with its lever arms. r has no index of its own: k moves on once per positive
// DOF number, in record order and x, y, z within a record, so this walk must match the order in
// which r was filled.
void REAC_SUMS(const double* r, std::array<double, 6>& s) {
  s.fill(0.0);
  const EqSystem& q = EQ_SYS();
  const YqModel& m = YQ_MODEL();
  std::size_t k = 0;
  for (int i = 1; i <= q.records(); ++i) {
    if (q.bnbcd(i, 6) != 1) continue;
    const double* x = m.node(q.bnbcd(i, 1));
    if (q.bnbcd(i, 3) > 0) {
      const double v = r[k++];
      s[0] += v;
      s[4] += x[2] * v;
      s[5] -= x[1] * v;
    }
    if (q.bnbcd(i, 4) > 0) {
      const double v = r[k++];
      s[1] += v;
      s[3] -= x[2] * v;
      s[5] += x[0] * v;
    }
    if (q.bnbcd(i, 5) > 0) {
      const double v = r[k++];
      s[2] += v;
      s[3] += x[1] * v;
      s[4] -= x[0] * v;
    }
  }
}

// Replaces the load-case columns in GDIS by design case columns. A second call without new
// solutions would combine results that are already combined.
void BASDIS_SUP() {
  SolverArrays& ar = YQ_ARRAYS();
  if (ar.GDIS.empty()) {
    // Swapping with an empty vector also gives back the memory, which clear would not.
    std::vector<double>().swap(ar.GLOA);
    ar.gloa_cols = 0;
    return;
  }
  // The copy must precede the zeroing, as the solutions exist only in GDIS until then.
  ar.GLOA = ar.GDIS;
  ar.gloa_cols = ar.gdis_cols;
  std::fill(ar.GDIS.begin(), ar.GDIS.end(), 0.0);
  const std::size_t neq = ar.gdis_cols > 0 ? ar.GDIS.size() / static_cast<std::size_t>(ar.gdis_cols) : 0;
  // Design cases beyond the columns of GDIS have no place for a result and are left out.
  const int ndc = std::min(design_counts().ndc, ar.gdis_cols);
  const std::vector<int32_t>& lcol = LCOL();
  for (int k = 1; k <= ndc; ++k) {
    design_case_current(k);
    // Must be set before LCFAC_SET, which looks up the version and wave phase through it.
    DECAS_CUR_NO() = k;
    int nb = 0;
    LCFAC_SET(DEPR_ARR()[static_cast<std::size_t>(k - 1)].int_at(104), nb);
    double* g = gdis_col(k);
    for (std::size_t i = 0; i < lcol.size(); ++i) {
      const int c = lcol[i];
      if (ar.FLAG[i] <= 0 || c < 1) continue;
      // Column c holds the real part of a load case and c + 1 the imaginary part. With factors 0.8
      // and -0.6 and the values 10 and 5 the displacement is 8 - 3 = 5.
      const double rf = ar.RFAC[i], imf = ar.IFAC[i];
      if (rf != 0.0 && c <= ar.gloa_cols) {
        const double* l = gloa_col(c);
        for (std::size_t r = 0; r < neq; ++r) g[r] += rf * l[r];
      }
      if (imf != 0.0 && c + 1 <= ar.gloa_cols) {
        const double* l = gloa_col(c + 1);
        for (std::size_t r = 0; r < neq; ++r) g[r] += imf * l[r];
      }
    }
  }
}

namespace {
const RunReset combination_reset_at_run_start([] { prelo_bas_reset(); });
}  // namespace

}  // namespace ktr
