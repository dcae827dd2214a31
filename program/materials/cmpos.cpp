// CMPOS: QVR-ST-C502 concrete sets.
#include "program/materials/cmpos.h"

#include <algorithm>
#include <cmath>

#include "program/materials/grade_table.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
using W = CmposRec;
SetTable<CmposRec> g_table;
int g_print = 0;

const float kNodes[] = {25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90};
const float kFcn[] = {24, 28.5f, 33, 37.3f, 41.6f, 45.8f, 50, 54, 61.8f, 69.3f, 76.5f};
const float kFtk[] = {2.4f, 2.63f, 2.84f, 3.04f, 3.22f, 3.39f, 3.56f, 3.72f, 4.02f, 4.29f, 4.55f};
const float kFtn[] = {1.81f, 1.95f, 2.07f, 2.18f, 2.28f, 2.37f, 2.45f, 2.53f, 2.68f, 2.8f, 2.91f};
// Lightweight nodes LC30 to LC80 carry the values of the C grades of the same number.
const float kLwNodes[] = {30, 35, 40, 45, 50, 55, 60, 70, 80};
const float kLwFcn[] = {28.5f, 33, 37.3f, 41.6f, 45.8f, 50, 54, 61.8f, 69.3f};
const float kLwFtk[] = {2.63f, 2.84f, 3.04f, 3.22f, 3.39f, 3.56f, 3.72f, 4.02f, 4.29f};
const float kLwFtn[] = {1.95f, 2.07f, 2.18f, 2.28f, 2.37f, 2.45f, 2.53f, 2.68f, 2.8f};
constexpr float kLwU = -3.5f;

inline float epu_of(float g) {
  if (g < 50.0f) return -0.0035f;
  const float q = 0.9f - 0.01f * g;
  return -0.0026f - 0.035f * q * q * q * q;
}
inline float exponent_of(float m) { return m != 1.0f ? (m - 0.6f) / (m - 1.0f) : 0.0f; }
}  // namespace

CmposRec CmposRec::defaults() {
  CmposRec r;
  r.set_i(DIAG, 1);
  r.set_f(FTK, -1.0f);
  r.set_f(FTN, -1.0f);
  r.set_f(AC1, 0.85f);
  r.set_f(AC2, 1.0f);
  r.set_f(TSD, 0.3f);
  r.set_f(TSP, 100.0f);
  r.set_text(PA, 8, "");
  return r;
}

SetTable<CmposRec>& cmpos_table() { return g_table; }
int& cmpos_print_flag() { return g_print; }

void CMPOS_GRADE(CmposRec& r) {
  const float g = static_cast<float>(r.word_i(W::GR));
  const float fcn = grade_interp(kNodes, kFcn, g);
  const float ec = g > 65.0f ? 4800.0f * std::sqrt(g) : 22000.0f * std::pow(g / 10.0f, 0.3f);
  const float epo = -0.000004f * fcn - 0.0019f;
  const float e = -fcn / ec;
  const float m = epo / e;
  r.set_f(W::ECN, 1000.0f * ec);
  r.set_f(W::FCN, 1000.0f * fcn);
  r.set_f(W::FTK, 1000.0f * grade_interp(kNodes, kFtk, g));
  r.set_f(W::FTN, 1000.0f * grade_interp(kNodes, kFtn, g));
  r.set_f(W::EPO, epo);
  r.set_f(W::EPU, epu_of(g));
  r.set_f(W::EP6, 0.6f * e);
  r.set_f(W::M, m);
  r.set_f(W::EXPO, exponent_of(m));
  r.set_f(W::MFU, 1.5f);
  r.set_f(W::MFA, 1.3f);
  r.set_f(W::MFF, 1.5f);
  r.set_f(W::MFS, 1.0f);
  r.set_f(W::CSD, 1.0f);
}

void CMPOS_LWGRADE(CmposRec& r) {
  const float eta = r.word_f(W::RHO);
  const float g = std::min(static_cast<float>(r.word_i(W::GR)), 95.0f * eta * eta);
  const float et = 0.15f + 0.85f * eta;
  const float fcn = et * grade_interp(kLwNodes, kLwFcn, g);
  const float ftk = et * grade_interp(kLwNodes, kLwFtk, g);
  const float ftn = et * grade_interp(kLwNodes, kLwFtn, g);
  if (r.word_f(W::MFU) == 0.0f) r.set_f(W::MFU, 1.5f);
  if (r.word_f(W::MFA) == 0.0f) r.set_f(W::MFA, 1.3f);
  if (r.word_f(W::MFF) == 0.0f) r.set_f(W::MFF, 1.5f);
  if (r.word_f(W::MFS) == 0.0f) r.set_f(W::MFS, 1.0f);
  const int diag = r.word_i(W::DIAG);
  if (diag == 2) {
    if (r.word_f(W::EPU) == 0.0f) r.set_f(W::EPU, (0.0003f + 0.0007f * eta) * kLwU);
    if (r.word_f(W::EPO) == 0.0f) r.set_f(W::EPO, -0.002f);
    r.set_f(W::FCN, 1000.0f * fcn);
    r.set_f(W::ECN, -r.word_f(W::FCN) / r.word_f(W::EPO));
    if (r.word_f(W::FTK) < 0.0f) r.set_f(W::FTK, 1000.0f * ftk);
    if (r.word_f(W::FTN) < 0.0f) r.set_f(W::FTN, 1000.0f * ftn);
    if (r.word_f(W::CSD) == 0.0f) r.set_f(W::CSD, 1.0f);
    if (r.word_f(W::TSP) == 0.0f) r.set_f(W::TSP, 100.0f);
  } else if (diag == 1) {
    float ec;
    if (r.word_f(W::ECN) > 0.0f) ec = r.word_f(W::ECN) / 1000.0f;
    else if (g > 65.0f) ec = 4800.0f * std::sqrt(g) * eta * eta;
    else ec = 22000.0f * std::pow(g / 10.0f, 0.3f) * eta * eta;
    if (r.word_f(W::EPO) == 0.0f) r.set_f(W::EPO, -0.000004f * fcn - 0.0019f);
    const float e = -fcn / ec;
    const float m = r.word_f(W::EPO) / e;
    r.set_f(W::ECN, 1000.0f * ec);
    r.set_f(W::FCN, 1000.0f * fcn);
    r.set_f(W::FTK, 1000.0f * ftk);
    r.set_f(W::FTN, 1000.0f * ftn);
    r.set_f(W::EPU, epu_of(g));
    r.set_f(W::EP6, 0.6f * e);
    r.set_f(W::M, m);
    r.set_f(W::EXPO, exponent_of(m));
    if (r.word_f(W::CSD) == 0.0f) r.set_f(W::CSD, 1.0f);
  }
}

void CMPOS_RET(int set, CmposRec& out) {
  out = CmposRec::defaults();
  if (!g_table.valid(set))
    materials_stop({" ***ERROR: illegal index to concrete material property set is met (OS)",
                    "           probably program error, contact program responsible"});
  out = g_table.set(set);
}

void CMPOS_SEC(int& status) {
  status = 0;
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_table, CmposRec::LA, CmposRec::PA, CmposRec::FS, CmposRec::HS, sec.part(),
                           sec.f_section(), sec.h_section(), true);
  sec.set_i(SectionCurRecord::kConcreteSet, n);
  if (n == 0) status = -1;
}

}  // namespace ktr
