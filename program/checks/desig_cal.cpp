// DESIG_CAL: the section design calculation of one design section.
#include "program/checks/desig_cal.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/edit.h"
#include "program/checks/design_records.h"
#include "program/checks/fatigue_check.h"
#include "program/common/fatigue_data.h"
#include "program/checks/respo.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/fsfac.h"
#include "program/materials/concrete_result.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

// The two lines of a failed layered solution (and, for an FSFAC variant, which one): a
// counted warning, the section and the design case named.
void failure_lines(int dc, const char* variant) {
  const SectionCurRecord& sc = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, plat::Line() << "*** iteration failure : PA=" << plat::A(sc.part(), 8) << "  FS="
                         << plat::I(4, sc.f_section()) << "  HS=" << plat::I(4, sc.h_section()));
  const std::vector<DeprEntry>& arr = DEPR_ARR();
  if (dc >= 1 && dc <= static_cast<int>(arr.size())) mb.set(3, arr[static_cast<std::size_t>(dc - 1)].field(20, 80));
  else mb.blank(3);
  int n = 3;
  if (variant) mb.set(++n, std::string("    in the FSFAC variant for the ") + variant);
  MESS_PRI(n);
  count_warning();
}

struct Variant {
  const char* name;
  float FsfacRec::*n, FsfacRec::*m, FsfacRec::*v;   // v: the shear-force factor, or none
};
constexpr Variant kVariants[3] = {{"concrete stress", &FsfacRec::ccn, &FsfacRec::ccm, nullptr},
                                  {"rebar stress", &FsfacRec::ren, &FsfacRec::rem, nullptr},
                                  {"shear capacity", &FsfacRec::shn, &FsfacRec::shm, &FsfacRec::shv}};

// Solved cases by limit state, counted by every design thread.
std::atomic<long long> g_cases[LS_CRW + 1] = {};

}  // namespace

long long desig_cal_cases(int ls) {
  if (ls >= LS_ULS && ls <= LS_CRW) return g_cases[ls].load();
  long long n = 0;
  for (int k = LS_ULS; k <= LS_CRW; ++k) n += g_cases[k].load();
  return n;
}

void desig_cal_olc_read(FatigueAhead& a) {
  a.stopped = false;
  if (design_counts().nfat <= 0) return;
  const int olc_no = SECTION_CUR().word_i(SectionCurRecord::kOlcSection);
  try {
    if (olc_no > 0 && olc_files_count() > 0) GET_GSEC(olc_no, "DESIG_CAL");
  } catch (SectionStop& stop) {
    a.stop = std::move(stop);
    a.stopped = true;
  }
  // The run's FOLC as the section's check would find it: read now, or left by an earlier one.
  a.olc.folc = olc().folc;
}

void desig_cal_fat_write(int isec) {
  const int nfat = design_counts().nfat;
  if (nfat > 0) PUT_FATI(1, nfat + NCOMB(), isec, "DESIG_CAL");
}

void DESIG_CAL(int isec, DesignCases which, const FatigueAhead* ahead) {
  const SectionCurRecord& sc = SECTION_CUR();
  int iset = 0;
  FSFAC_RET(sc.part(), sc.f_section(), sc.h_section(), iset);
  const int ndc = design_counts().ndc;
  const float h = sc.thickness();
  // The solved cases counted here and added once (also at a stop): the threads do not take
  // the counters' cache line from each other at every case.
  struct Counts {
    long long n[LS_CRW + 1] = {};
    ~Counts() {
      for (int k = LS_ULS; k <= LS_CRW; ++k)
        if (n[k] != 0) g_cases[k].fetch_add(n[k], std::memory_order_relaxed);
    }
  } counts;

  for (int i = 1; i <= ndc; ++i) {
    design_case_current(i);
    const int ls = design_case_ls(i);
    if (ls < LS_ULS || ls > LS_CRW) continue;
    if (which == DesignCases::Steering ? ls == LS_CRW : which == DesignCases::Others && ls != LS_CRW) continue;
    ++counts.n[ls];
    DresRec& r = dres_cur("DESIG_CAL");
    // A case solved again (the section-design modes) starts without the failure of an
    // earlier solution.
    dres::set_i(r, dres::kFail, 0);
    float F[8];
    for (int j = 0; j < 8; ++j) F[j] = dres::f(r, dres::kForces + j);
    int status = 0;
    float strains[12], values[8];
    RESPO(i, F, status, strains, values);
    for (int j = 0; j < 8; ++j) dres::set_f(r, dres::kValues + j, values[j]);
    for (int j = 0; j < 6; ++j) {
      dres::set_f(r, dres::kFirst + j, strains[j]);
      dres::set_f(r, dres::kStrains + j, strains[j + 6]);
    }
    if (status < 0) {
      dres::set_i(r, dres::kFail, 1);
      for (int j = 0; j < 6; ++j) dres::set_f(r, dres::kStrains + j, 0.0f);
      failure_lines(i, nullptr);
      continue;
    }
    if (!dres::has_effects(r)) continue;
    if (iset < 1) {
      MessBuf& mb = mess_buf();
      mb.set(2, plat::Line() << "***ERROR: FSFAC load are defined for design case No. " << plat::I(4, i));
      mb.set(3, "          but no FSFAC data are given ");
      ERROR_STOP(3);
    }
    TresRec& t = tres_cur("DESIG_CAL");
    const FsfacRec& fs = fsfac_table()(iset);
    float a0[8];
    for (int j = 0; j < 8; ++j) a0[j] = dres::f(r, dres::kEffects + j);

    if (ls == LS_CRW) {
      // The factored additional effects as linear-elastic strains; no layered solution.
      float a[8];
      for (int j = 0; j < 8; ++j) a[j] = (j < 3 ? fs.cwn : fs.cwm) * a0[j];
      const DeparBlock& dp = DEPAR_BLOCK();
      const float E = dp.real(DeparBlock::kEMod), nu = dp.real(DeparBlock::kPRat);
      if (!(E > 0.0f)) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR: DEPAR E_MOD= must be positive for the linear-elastic strains");
        mb.set(3, plat::Line() << "           of the FSFAC loads of CRW design case No. " << plat::I(4, i));
        ERROR_STOP(3);
      }
      const float eh = E * h, eh3 = E * h * h * h;
      const float e[6] = {(a[0] - nu * a[1]) / eh,          (a[1] - nu * a[0]) / eh,
                          (2.0f + 2.0f * nu) * a[2] / eh,   12.0f * (a[3] - nu * a[4]) / eh3,
                          12.0f * (a[4] - nu * a[3]) / eh3, (2.0f + 2.0f * nu) * 12.0f * a[5] / eh3};
      for (int j = 0; j < 8; ++j) {
        tres::set_f(t, tres::effects(0) + j, a[j]);
        tres::set_f(t, tres::values(0) + j, 0.0f);
      }
      for (int j = 0; j < 6; ++j) tres::set_f(t, tres::strains(0) + j, e[j]);
      continue;
    }

    // ULS, ALS, SLS: the variants, with the additional forces from shear of the plain
    // solution kept for the checks that read them.
    float shear_words[5];
    for (int j = 0; j < 5; ++j) shear_words[j] = dres::f(r, dres::kShear + j);
    const char* failed = nullptr;
    const int nvar = (ls == LS_SLS) ? 2 : 3;
    for (int b = 0; b < nvar; ++b) {
      const Variant& v = kVariants[b];
      float a[8], f2[8];
      for (int j = 0; j < 8; ++j) {
        float factor = j < 3 ? fs.*v.n : fs.*v.m;
        if (v.v != nullptr && j >= 6) factor = fs.*v.v;
        a[j] = factor * a0[j];
        f2[j] = F[j] + a[j];
      }
      int st = 0;
      float s2[12], v2[8];
      RESPO(i, f2, st, s2, v2);
      for (int j = 0; j < 8; ++j) {
        tres::set_f(t, tres::effects(b) + j, a[j]);
        tres::set_f(t, tres::values(b) + j, v2[j]);
      }
      for (int j = 0; j < 6; ++j) tres::set_f(t, tres::strains(b) + j, s2[j + 6]);
      if (st < 0 && failed == nullptr) failed = v.name;
    }
    for (int j = 0; j < 5; ++j) dres::set_f(r, dres::kShear + j, shear_words[j]);
    // A failed variant leaves zero strains that would read as a pass: the case counts as
    // failed, so the kernels report it with U_FAI.
    if (failed != nullptr) {
      dres::set_i(r, dres::kFail, 1);
      failure_lines(i, failed);
    }
  }

  // Fatigue design cases: the fatigue check of the ordered code per case, the combinations,
  // and the section's fatigue records.
  const int nfat = design_counts().nfat;
  if (nfat <= 0 || which == DesignCases::Steering) return;
  const int olc_no = sc.word_i(SectionCurRecord::kOlcSection);
  if (ahead != nullptr) {
    if (ahead->stopped) throw SectionStop(ahead->stop);
  } else if (olc_no > 0 && olc_files_count() > 0) {
    GET_GSEC(olc_no, "DESIG_CAL");
  }
  for (int k = 1; k <= nfat; ++k) {
    if (design_case_ls(ndc + k) != LS_FLS) continue;
    design_case_current(ndc + k);
    run_fatigue_kernel().check(k);
  }
  if (NCOMB() > 0) FACOM_CRE();
  // The entries are sized to the largest section of the run and the checks fill only this
  // section's layers: the slots past them would carry the previous section's sums.
  const std::size_t nrl = static_cast<std::size_t>(std::max(RLAY_SEC().count, 0));
  const std::size_t ntl = static_cast<std::size_t>(std::max(TLAY_SEC().count, 0));
  std::vector<FatiEntry>& fati = dec_tables().fati;
  for (std::size_t m = 0; m < fati.size() && m < static_cast<std::size_t>(nfat + NCOMB()); ++m) {
    FatiEntry& e = fati[m];
    for (std::size_t j = nrl; j < e.rlf.size(); ++j) e.rlf[j] = 0.0f;
    for (std::size_t j = nrl; j < e.ers.size(); ++j) e.ers[j] = 0;
    for (std::size_t j = ntl; j < e.tlf.size(); ++j) e.tlf[j] = 0.0f;
  }
  if (ahead == nullptr) PUT_FATI(1, nfat + NCOMB(), isec, "DESIG_CAL");
}

}  // namespace ktr
