// CMPEC: EC2 concrete sets.
#include "program/materials/cmpec.h"

#include "program/materials/grade_table.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
using W = CmpecRec;
SetTable<CmpecRec> g_table;
int g_print = 0;

// EN 1992-1-1 Table 3.1 by strength class fck (MPa).
const float kFck[] = {12, 16, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90};
const float kEcm[] = {27, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 44};  // GPa
const float kFctm[] = {1.6f, 1.9f, 2.2f, 2.6f, 2.9f, 3.2f, 3.5f,
                       3.8f, 4.1f, 4.2f, 4.4f, 4.6f, 4.8f, 5.0f};  // MPa
const float kEc2[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f,
                      2.0f, 2.0f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f};  // per mille
const float kEcu2[] = {3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f,
                       3.5f, 3.5f, 3.1f, 2.9f, 2.7f, 2.6f, 2.6f};  // per mille
const float kN[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f,
                    2.0f, 2.0f, 1.75f, 1.6f, 1.45f, 1.4f, 1.4f};
}  // namespace

CmpecRec CmpecRec::defaults() {
  CmpecRec r;
  r.set_f(ACC, 0.85f);
  r.set_f(MFU, 1.5f);
  r.set_f(MFA, 1.2f);
  r.set_f(MFS, 1.0f);
  r.set_f(K1C, 0.15f);
  r.set_f(K1T, 0.30f);
  r.set_f(K2, 0.15f);
  r.set_f(COT, 2.5f);
  r.set_f(ETA1, 1.0f);
  r.set_f(ETAE, 1.0f);
  r.set_f(VMIN, 0.035f);
  r.set_f(NU, 0.6f);
  r.set_f(TSD, 1.0f);
  r.set_f(TSP, 100.0f);
  r.set_text(PA, 8, "");
  return r;
}

SetTable<CmpecRec>& cmpec_table() { return g_table; }
int& cmpec_print_flag() { return g_print; }

void CMPEC_GRADE(CmpecRec& r) {
  const float c = static_cast<float>(r.word_i(W::GR));
  const float eta1 = r.word_f(W::ETA1), etae = r.word_f(W::ETAE);
  const float fctm = grade_interp(kFck, kFctm, c);
  r.set_f(W::FCK, c);
  r.set_f(W::FCN, 1000.0f * c * r.word_f(W::ACC));
  r.set_f(W::ECM, 1.0e6f * grade_interp(kFck, kEcm, c) * etae);
  r.set_f(W::FTM, 1000.0f * eta1 * fctm);
  r.set_f(W::FT07, 700.0f * eta1 * fctm);
  r.set_f(W::EC2, 0.001f * grade_interp(kFck, kEc2, c));
  r.set_f(W::EU2, 0.001f * eta1 * grade_interp(kFck, kEcu2, c));
  r.set_f(W::EXPN, grade_interp(kFck, kN, c));
  r.set_f(W::MFU, 1.5f);
  r.set_f(W::MFA, 1.2f);
  r.set_f(W::MFS, 1.0f);
}

void CMPEC_RET(int set, CmpecRec& out) {
  out = CmpecRec::defaults();
  if (!g_table.valid(set))
    materials_stop({" ***ERROR : illegal index to concrete material property set is met (EC2)",
                    "            probably program error, contact program responsible"});
  out = g_table.set(set);
}

void CMPEC_SEC(int& status) {
  status = 0;
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_table, CmpecRec::LA, CmpecRec::PA, CmpecRec::FS, CmpecRec::HS, sec.part(),
                           sec.f_section(), sec.h_section(), true);
  sec.set_i(SectionCurRecord::kConcreteSet, n);
  if (n == 0) status = -1;
}

}  // namespace ktr
