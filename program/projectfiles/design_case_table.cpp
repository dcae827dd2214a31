// The design-case table of the run and the current design case.
#include "program/projectfiles/design_case_table.h"
#include "program/common/walk_seal.h"

#include <string>

#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

thread_local CaseCursor* t_cursor = nullptr;

// A thread with no bound cursor gets the one static cursor, so all unbound threads share a single
// current case; threads working on different cases at once each need a bound cursor of their own.
CaseCursor& cursor() {
  walk_seal_check("the current design case");
  if (t_cursor) return *t_cursor;
  static CaseCursor c;
  return c;
}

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
  // Case numbers count from 1 and the vector from 0, so 0 or a number past the end returns the
  // default case before k - 1 is used as an index.
  if (k < 1 || k > static_cast<int>(arr.size())) return c;
  const DeprEntry& e = arr[static_cast<std::size_t>(k - 1)];
  c.ls = e.int_at(132);
  c.wpare = e.int_at(172);
  c.dtl = e.dtl();
  c.stl = e.stl();
  const std::vector<int32_t>& map = DEPR_DECAS();
  // The map may be shorter than the directory; c.decas then stays 0 and the temperature and shear
  // values of the entry stand.
  if (k <= static_cast<int>(map.size())) c.decas = map[static_cast<std::size_t>(k - 1)];
  if (c.decas >= 1 && c.decas <= decas_table().count()) {
    const DecasRec& d = decas_table()(c.decas);
    c.dtl = d.word_i(DecasRec::kTemperature);
    c.stl = d.word_i(DecasRec::kShear);
    c.acc = d.word_i(DecasRec::kAcc);
  } else {
    // A number outside the table becomes 0, so a caller may index the table after testing decas >
    // 0, as design_case_current() does.
    c.decas = 0;
  }
  return c;
}

int design_case_ls(int k) {
  const std::vector<DeprEntry>& arr = DEPR_ARR();
  if (k < 1 || k > static_cast<int>(arr.size())) return 0;
  return arr[static_cast<std::size_t>(k - 1)].int_at(132);
}

void bind_case_cursor(CaseCursor* c) { t_cursor = c; }

void design_case_current(int k) {
  walk_seal_check("a design case made current");
  CaseCursor& cur = cursor();
  // Only the number changes here: a record given to set_dres_current() stays in force in
  // dres_cur() until it is cleared with nullptr.
  cur.current = k;
  const int ndc = design_counts().ndc;
  // With ndc = 10, case 12 gives fatigue record 2, while case 10 gives 0, which fati_cur()
  // refuses.
  cur.fatigue = k > ndc ? k - ndc : 0;
  const DesignCase c = design_case(k);
  // A case without a DECAS record leaves DECAS_CUR as it was.
  if (c.decas > 0) DECAS_CUR() = decas_table()(c.decas);
}

int design_case_dtl(int k) { return design_case(k).dtl; }

int design_case_cur() { return cursor().current; }

void set_dres_current(DresRec* r) { cursor().dres = r; }

DresRec& dres_cur(const char* who) {
  const CaseCursor& cur = cursor();
  if (cur.dres) return *cur.dres;
  std::vector<DresRec>& t = dec_tables().dres;
  if (cur.current < 1 || cur.current > static_cast<int>(t.size())) no_record(who, cur.current);
  return t[static_cast<std::size_t>(cur.current - 1)];
}

TresRec& tres_cur(const char* who) {
  const int current = cursor().current;
  std::vector<TresRec>& t = dec_tables().tres;
  if (current < 1 || current > static_cast<int>(t.size())) no_record(who, current);
  return t[static_cast<std::size_t>(current - 1)];
}

// Replaces the number derived by design_case_current(), whose next call sets it again.
void fatigue_case_current(int b) { cursor().fatigue = b; }

FatiEntry& fati_cur(const char* who) {
  const int fatigue = cursor().fatigue;
  std::vector<FatiEntry>& t = dec_tables().fati;
  if (fatigue < 1 || fatigue > static_cast<int>(t.size())) no_record(who, fatigue);
  return t[static_cast<std::size_t>(fatigue - 1)];
}

}  // namespace ktr
