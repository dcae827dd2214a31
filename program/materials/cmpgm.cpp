// CMPGM: General-Method concrete sets.
#include "program/materials/cmpgm.h"

#include <algorithm>
#include <cmath>

#include "program/materials/grade_table.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
using W = CmpgmRec;
SetTable<CmpgmRec> g_table;
int g_print = 0;

CmpgmRec g_cur = CmpgmRec::defaults();
int g_cur_set = 0;
unsigned g_cur_gen = 0;

const float kNodes[] = {10, 20, 25, 30, 35, 45, 55, 65, 75, 85, 95};
const float kUep[] = {-0.0041f, -0.0038f, -0.0037f, -0.0036f, -0.0035f, -0.0033f,
                      -0.0032f, -0.0030f, -0.0029f, -0.0028f, -0.0027f};
}  // namespace

CmpgmRec CmpgmRec::defaults() {
  CmpgmRec r;
  r.set_f(AGS, 0.01f);
  r.set_text(PA, 8, "");
  return r;
}

SetTable<CmpgmRec>& cmpgm_table() { return g_table; }
int& cmpgm_print_flag() { return g_print; }
const CmpgmRec& GM_SET_CUR() { return g_cur; }

void CMPGM_LOAD_CUR(int set) {
  // The copy is made only when another set (or a changed table) is asked for: the laws are
  // called per layer and the set stays the same over a section.
  if (set == g_cur_set && g_cur_gen == g_table.generation()) return;
  g_cur = g_table.valid(set) ? g_table.set(set) : CmpgmRec::defaults();
  g_cur_set = set;
  g_cur_gen = g_table.generation();
}

void CMPGM_GRADE(CmpgmRec& r) {
  const int grade = std::max(r.word_i(W::GR), r.word_i(W::FR));
  const float f = static_cast<float>(grade);
  if (grade <= 95) r.set_f(W::UEP, grade_interp(kNodes, kUep, f));
  const float psi = -1000.0f * f;
  const float npa = 0.8f + f * 0.05882353f;
  const float kpa = 0.67f + f * 0.016129032f;
  const float ecn = 3320000.0f * std::sqrt(f) + 6900000.0f;
  const float pep = psi * npa / (ecn * (f * 0.05882353f - 0.2f));
  const float ftc = 450.0f * std::pow(f, 0.4f);
  r.set_f(W::PSI, psi);
  r.set_f(W::NPA, npa);
  r.set_f(W::KPA, kpa);
  r.set_f(W::ECN, ecn);
  r.set_f(W::PEP, pep);
  r.set_f(W::FTC, ftc);
  r.set_f(W::EPC, ftc / ecn);
  r.set_f(W::EPT, 0.01f);
  const float x = r.word_f(W::UEP) / pep;
  r.set_f(W::USI, npa * psi * x / (npa - 1.0f + std::pow(x, npa * kpa)));
  if (r.word_f(W::MFU) == 0.0f) r.set_f(W::MFU, 1.4f);
  if (r.word_f(W::MFA) == 0.0f) r.set_f(W::MFA, 1.2f);
  if (r.word_f(W::MFS) == 0.0f) r.set_f(W::MFS, 1.0f);
}

void CMPGM_RET(int set, CmpgmRec& out) {
  out = CmpgmRec::defaults();
  if (!g_table.valid(set))
    materials_stop({" ***ERROR: illegal index to concrete material property set is met (GM)",
                    "    probably program error, contact program responsible"});
  out = g_table.set(set);
}

void CMPGM_SEC(int& status) {
  if (g_table.count() == 0)
    materials_stop({"***ERROR: CMPGM data is demanded but not given in input",
                    "          please give CMPGM data"});
  status = 0;
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_table, CmpgmRec::LA, CmpgmRec::PA, CmpgmRec::FS, CmpgmRec::HS, sec.part(),
                           sec.f_section(), sec.h_section(), true);
  sec.set_i(SectionCurRecord::kConcreteSet, n);
  if (n == 0) status = -1;
}

}  // namespace ktr
