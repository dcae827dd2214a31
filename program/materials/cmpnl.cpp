// CMPNL: concrete sets for the non-linear FE analyses.
#include "program/materials/cmpnl.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <string>

#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
using W = CmpnlRec;
SetTable<CmpnlRec> g_table;
int g_print = 0;
}  // namespace

CmpnlRec CmpnlRec::defaults() {
  CmpnlRec r;
  r.set_f(FTA, -1.0f);
  r.set_f(FTM, -1.0f);
  r.set_f(TSD, 1.0f);
  r.set_f(TSP, 100.0f);
  r.set_text(PA, 8, "");
  return r;
}

SetTable<CmpnlRec>& cmpnl_table() { return g_table; }
int& cmpnl_print_flag() { return g_print; }

void cmpnl_from_fcm(CmpnlRec& r, double f) {
  // EN 1992-1-1 Table 3.1 from the mean strength fcm (MPa).
  const double fm = f / 1000.0;
  const double ec1 = std::min(0.7 * std::pow(fm, 0.31), 2.8);
  double ecu1 = 3.5;
  if (fm > 58.1) {
    const double q = (98.0 - fm) / 100.0;
    ecu1 = 2.8 + 27.0 * q * q * q * q;
  }
  const double p3 = std::pow(f / 10000.0, 0.3);
  const double ecm = 2.2e7 * p3;
  const double k = 23.1 * p3 * ec1 / fm;
  const double eta = ecu1 / ec1;
  const double fcu = f * eta * (k - eta) / ((k - 2.0) * eta + 1.0);
  r.set_f(W::FCM, static_cast<float>(f));
  r.set_f(W::ECM, static_cast<float>(ecm));
  r.set_f(W::EC1, static_cast<float>(ec1 / 1000.0));
  r.set_f(W::ECU1, static_cast<float>(ecu1 / 1000.0));
  r.set_f(W::FCU, static_cast<float>(fcu));
  r.set_f(W::K, static_cast<float>(k));
}

void CMPNL_SEC() {
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_table, W::LA, W::PA, W::FS, W::HS, sec.part(), sec.f_section(),
                           sec.h_section(), false);
  if (n == 0) {
    char f[16], h[16];
    std::snprintf(f, sizeof f, "%6d", sec.f_section());
    std::snprintf(h, sizeof h, "%6d", sec.h_section());
    materials_stop({" ***ERROR: CMPNL data not found for section: ",
                    "    Part      " + std::string(sec.part()), std::string("    F-section ") + f,
                    std::string("    H-section ") + h});
  }
  sec.set_i(SectionCurRecord::kCmpnlSet, n);
}

}  // namespace ktr
