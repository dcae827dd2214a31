// CMPNS: NS3473 concrete sets.
#include "program/materials/cmpns.h"

#include <cmath>

#include "program/materials/grade_table.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
using W = CmpnsRec;
SetTable<CmpnsRec> g_table;
int g_print = 0;

const float kNodes[] = {10, 20, 25, 30, 35, 45, 55, 65, 75, 85, 95};
const float kFcn[] = {10.0f, 16.8f, 20.3f, 23.8f, 27.3f, 34.3f, 39.8f, 45.4f, 51.0f, 56.6f, 62.2f};
const float kFtk[] = {1.25f, 2.1f, 2.35f, 2.65f, 2.9f, 3.35f, 3.7f, 4.05f, 4.4f, 4.7f, 5.0f};
const float kFtn[] = {0.9f, 1.4f, 1.6f, 1.8f, 2.0f, 2.3f, 2.55f, 2.65f, 2.7f, 2.7f, 2.7f};

const float kLwNodes[] = {12, 20, 25, 30, 35, 45, 55, 65, 75};
const float kLwFcn[] = {10.0f, 16.8f, 20.3f, 23.8f, 27.3f, 34.3f, 39.8f, 45.4f, 51.0f};
const float kLwFtk[] = {1.25f, 2.1f, 2.35f, 2.65f, 2.9f, 3.35f, 3.7f, 4.05f, 4.4f};
const float kLwFtn[] = {0.9f, 1.4f, 1.6f, 1.8f, 2.0f, 2.3f, 2.55f, 2.65f, 2.7f};
const float kLwEcu[] = {-3.5f, -3.5f, -3.5f, -3.5f, -3.5f, -3.5f, -3.1f, -2.8f, -2.6f};

inline float curve_exponent(float m) { return m != 1.0f ? (m - 0.6f) / (m - 1.0f) : 0.0f; }
}  // namespace

CmpnsRec CmpnsRec::defaults() {
  CmpnsRec r;
  r.set_f(FTK, -1.0f);
  r.set_f(FTN, -1.0f);
  r.set_f(TSD, 0.3f);
  r.set_f(TSP, 100.0f);
  r.set_text(PA, 8, "");
  return r;
}

SetTable<CmpnsRec>& cmpns_table() { return g_table; }
int& cmpns_print_flag() { return g_print; }

void CMPNS_GRADE(CmpnsRec& r) {
  const int grade = r.word_i(W::GR);
  const float g = static_cast<float>(grade);
  const float fcn = grade_interp(kNodes, kFcn, g);
  const float p3 = std::pow(fcn, 0.3f);
  r.set_f(W::FCN, 1000.0f * fcn);
  r.set_f(W::FTK, 1000.0f * grade_interp(kNodes, kFtk, g));
  r.set_f(W::FTN, 1000.0f * grade_interp(kNodes, kFtn, g));
  r.set_f(W::ECN, 1.0e7f * p3);
  const float e0 = fcn / (-1.0e4f * p3);
  const float epo = -(0.0019f + 4.0e-6f * fcn);
  const float m = epo / e0;
  r.set_f(W::EPO, epo);
  r.set_f(W::M, m);
  r.set_f(W::EPU, (2.5f * m - 1.5f) * e0);
  r.set_f(W::EP6, 0.6f * e0);
  r.set_f(W::EXPO, curve_exponent(m));
  r.set_f(W::ECK, 9.5e6f * std::pow(g, 0.3f));
  r.set_f(W::MFU, 1.4f);
  r.set_f(W::MFA, 1.2f);
  r.set_f(W::MFS, 1.0f);
  r.set_f(W::MFF, 1.2f);
  r.set_f(W::CSD, grade < 56 ? 1.15f : 1.0f);
  r.set_f(W::TSP, 100.0f);
}

void CMPNS_LWGRADE(CmpnsRec& r) {
  const float eta = r.word_f(W::RH);
  const float g = std::min(static_cast<float>(r.word_i(W::GR)), 95.0f * eta * eta);
  const float fcn = grade_interp(kLwNodes, kLwFcn, g);
  const float et = 0.15f + 0.85f * eta;
  r.set_f(W::FCN, 1000.0f * fcn);
  r.set_f(W::FTK, 1000.0f * et * grade_interp(kLwNodes, kLwFtk, g));
  r.set_f(W::FTN, 1000.0f * et * grade_interp(kLwNodes, kLwFtn, g));
  r.set_f(W::EPU, 0.001f * et * grade_interp(kLwNodes, kLwEcu, g));
  r.set_f(W::EPO, -0.002f);
  r.set_f(W::ECN, 5.0e5f * fcn);
  r.set_f(W::ECK, 9.5e6f * eta * eta * std::pow(g, 0.3f));
  r.set_f(W::CSD, 1.0f);
  r.set_f(W::TSP, 100.0f);
}

void cmpns_derive(CmpnsRec& r, bool ecn_given, bool epo_given) {
  const int law = r.word_i(W::LAW);
  const float fcn = r.word_f(W::FCN);
  if (law == 1) {
    if (!ecn_given) r.set_f(W::ECN, 1.0e7f * std::pow(fcn / 1000.0f, 0.3f));
    if (!epo_given) r.set_f(W::EPO, -(0.0019f + 4.0e-9f * fcn));
    const float e0 = -fcn / r.word_f(W::ECN);
    const float m = r.word_f(W::EPO) / e0;
    r.set_f(W::M, m);
    r.set_f(W::EP6, 0.6f * e0);
    r.set_f(W::EXPO, curve_exponent(m));
  } else if (law == 2) {
    r.set_f(W::EPO, -fcn / r.word_f(W::ECN));
  }
}

void CMPNS_RET(int set, CmpnsRec& out) {
  out = CmpnsRec::defaults();
  if (!g_table.valid(set))
    materials_stop({" ***ERROR: illegal index to concrete material property set is met (NS)",
                    "           probably program error, contact program responsible"});
  out = g_table.set(set);
}

void CMPNS_SEC(int& status) {
  status = 0;
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_table, CmpnsRec::LA, CmpnsRec::PA, CmpnsRec::FS, CmpnsRec::HS, sec.part(),
                           sec.f_section(), sec.h_section(), true);
  sec.set_i(SectionCurRecord::kConcreteSet, n);
  if (n == 0) status = -1;
}

}  // namespace ktr
