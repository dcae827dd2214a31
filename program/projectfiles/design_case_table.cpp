// The design-case table of the run and the current design case.
#include "program/projectfiles/design_case_table.h"

#include <string>

#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

int g_current = 0;   // current design case
int g_fatigue = 0;   // current fatigue record
DresRec* g_dres = nullptr;   // a caller's record in place of the design case's

[[noreturn]] void no_record(const char* who, int k) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR: no current ") + who + " record of the current section");
  mb.set(3, label_int("    design case No. ", 6, k));
  mb.set(4, "    please contact program responsible");
  ERROR_STOP(4);
}

}  // namespace

DesignCase design_case(int k) {
  DesignCase c;
  const std::vector<DeprEntry>& arr = DEPR_ARR();
  if (k < 1 || k > static_cast<int>(arr.size())) return c;
  const DeprEntry& e = arr[static_cast<std::size_t>(k - 1)];
  c.ls = e.int_at(132);
  c.wpare = e.int_at(172);
  c.dtl = e.dtl();
  const std::vector<int32_t>& map = DEPR_DECAS();
  if (k <= static_cast<int>(map.size())) c.decas = map[static_cast<std::size_t>(k - 1)];
  if (c.decas >= 1 && c.decas <= decas_table().count()) {
    const DecasRec& d = decas_table()(c.decas);
    c.dtl = d.word_i(DecasRec::kTemperature);
    c.stl = d.word_i(DecasRec::kShear);
    c.acc = d.word_i(DecasRec::kAcc);
  } else {
    c.decas = 0;
  }
  return c;
}

int design_case_ls(int k) {
  const std::vector<DeprEntry>& arr = DEPR_ARR();
  if (k < 1 || k > static_cast<int>(arr.size())) return 0;
  return arr[static_cast<std::size_t>(k - 1)].int_at(132);
}

void design_case_current(int k) {
  g_current = k;
  const int ndc = design_counts().ndc;
  g_fatigue = k > ndc ? k - ndc : 0;
  const DesignCase c = design_case(k);
  if (c.decas > 0) DECAS_CUR() = decas_table()(c.decas);
}

int design_case_dtl(int k) { return design_case(k).dtl; }

int design_case_cur() { return g_current; }

void set_dres_current(DresRec* r) { g_dres = r; }

DresRec& dres_cur(const char* who) {
  if (g_dres) return *g_dres;
  std::vector<DresRec>& t = dec_tables().dres;
  if (g_current < 1 || g_current > static_cast<int>(t.size())) no_record(who, g_current);
  return t[static_cast<std::size_t>(g_current - 1)];
}

TresRec& tres_cur(const char* who) {
  std::vector<TresRec>& t = dec_tables().tres;
  if (g_current < 1 || g_current > static_cast<int>(t.size())) no_record(who, g_current);
  return t[static_cast<std::size_t>(g_current - 1)];
}

void fatigue_case_current(int b) { g_fatigue = b; }

FatiEntry& fati_cur(const char* who) {
  std::vector<FatiEntry>& t = dec_tables().fati;
  if (g_fatigue < 1 || g_fatigue > static_cast<int>(t.size())) no_record(who, g_fatigue);
  return t[static_cast<std::size_t>(g_fatigue - 1)];
}

}  // namespace ktr
