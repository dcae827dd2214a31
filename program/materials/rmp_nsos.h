// The reader and print shared by RMPNS and RMPOS, which differ only in the places of the SLS
// and FLS pairs, a few texts and two key comparisons.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"
#include "program/run/run_reset.h"

namespace ktr::rmp {

struct NsOsTexts {
  const char* word;                 // "RMPNS"
  const char* syntax;               // syntax message line
  const char* templ;                // template line
  std::span<const std::string_view> help;
  const char* heading;              // " NS3473: Rebar material property set No. "
  std::array<const char*, 7> texts; // ESK FSY FSK EPU EPA EPS EPF texts
  bool os;                          // RMPOS: GR= sets MFF, EPF= four characters
};

template <class Rec>
Rec nsos_defaults() {
  Rec r;
  r.set_f(Rec::FSY, 500000.0f);
  r.set_f(Rec::FSK, 500000.0f);
  r.set_f(Rec::ESK, 2.0e8f);
  r.set_f(Rec::MFU, 1.25f);
  r.set_f(Rec::EPU, 0.01f);
  r.set_f(Rec::MFA, 1.1f);
  r.set_f(Rec::EPA, 0.01f);
  r.set_f(Rec::MFS, 1.0f);
  r.set_f(Rec::EPS, 0.0025f);
  r.set_f(Rec::MFF, 1.1f);
  r.set_f(Rec::EPF, 0.0025f);
  r.set_f(Rec::CCF, 1.0f);
  return r;
}

template <class Rec>
void nsos_grade(Rec& r, int grade, bool os) {
  const float g = static_cast<float>(grade);
  r.set_i(Rec::GR, grade);
  r.set_f(Rec::FSY, 1000.0f * g);
  r.set_f(Rec::FSK, 1000.0f * g);
  r.set_f(Rec::ESK, 2.0e8f);
  r.set_f(Rec::MFU, 1.25f);
  r.set_f(Rec::EPU, 0.01f);
  r.set_f(Rec::MFA, 1.1f);
  r.set_f(Rec::EPA, 0.01f);
  r.set_f(Rec::MFS, 1.0f);
  r.set_f(Rec::EPS, 5.0e-6f * g);
  r.set_f(Rec::EPF, 5.0e-6f * g);
  r.set_f(Rec::CCF, 1.0f);
  if (os) r.set_f(Rec::MFF, 1.1f);
}

template <class Rec>
void nsos_read(SetTable<Rec>& table, int& print_flag, const NsOsTexts& tx, int count,
               Items& items) {
  auto bad = [&](const Item& it) { matread::syntax_stop(tx.syntax, it); };
  const matread::WordKey keys[] = {{"FSY=", Rec::FSY}, {"FSK=", Rec::FSK}, {"ESK=", Rec::ESK},
      {"MFU=", Rec::MFU}, {"EPU=", Rec::EPU}, {"MFA=", Rec::MFA}, {"EPA=", Rec::EPA},
      {"MFS=", Rec::MFS}, {"MFF=", Rec::MFF}, {tx.os ? "EPF=" : "EPF", Rec::EPF}, {"EPS", Rec::EPS},
      {"CCF=", Rec::CCF}};
  const matread::SetStatement statement{
      {matread::IniMatch::exact, matread::HelpMatch::exact, matread::PriMatch::plain, tx.templ, tx.help},
      "ID=", Rec::ID, matread::SetNumber::amends, matread::SetStore::as_read, 4, 4, matread::kNoLocation,
      keys};
  matread::read_word_set(table, print_flag, statement, count, items, bad, [&](const Item& it, Rec& work) {
    if (!it.starts_with("GR=") && !it.starts_with("KS=")) return false;
    int grade = 0;
    if (!matread::int_item(it, grade)) bad(it);
    nsos_grade(work, grade, tx.os);
    return true;
  });
}

template <class Rec>
void nsos_print(const SetTable<Rec>& table, const NsOsTexts& tx) {
  for (int i = 1; i <= table.count(); ++i) {
    const Rec& r = table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    plat::Line h;
    h << plat::A(tx.heading) << plat::I(3, r.word_i(Rec::ID)) << plat::A(" GR=")
      << plat::A(grade_text(r.word_i(Rec::GR)));
    b.push_back(h.str());
    b.push_back(matread::field_e("ESK =", r.word_f(Rec::ESK), tx.texts[0]));
    b.push_back(matread::field_e("FSY =", r.word_f(Rec::FSY), tx.texts[1]));
    b.push_back(matread::field_e("FSK =", r.word_f(Rec::FSK), tx.texts[2]));
    b.push_back(matread::field_f("EPU =", r.word_f(Rec::EPU), 6, tx.texts[3]));
    b.push_back(matread::field_f("EPA =", r.word_f(Rec::EPA), 6, tx.texts[4]));
    b.push_back(matread::field_f("EPS =", r.word_f(Rec::EPS), 6, tx.texts[5]));
    b.push_back(matread::field_f("EPF =", r.word_f(Rec::EPF), 6, tx.texts[6]));
    b.push_back(matread::field_f("MFU =", r.word_f(Rec::MFU), 3, "    : ULS : material factor"));
    b.push_back(matread::field_f("MFA =", r.word_f(Rec::MFA), 3, "    : ALS : material factor"));
    b.push_back(matread::field_f("MFS =", r.word_f(Rec::MFS), 3, "    : SLS : material factor"));
    b.push_back(matread::field_f("MFF =", r.word_f(Rec::MFF), 3, "    : FLS : material factor"));
    b.push_back(matread::field_f("CCF =", r.word_f(Rec::CCF), 3, "    : compression capacity factor"));
    matread::print_block(b);
  }
}

template <class Rec>
void nsos_ret(const SetTable<Rec>& table, int id, WordRecord<13>& rec, const char* word) {
  const Rec& r = find_set(table, Rec::ID, id, "rebar", word);
  for (int k = 0; k < 13; ++k) rec.w[static_cast<std::size_t>(k)] = r.w[static_cast<std::size_t>(k)];
}

template <class Rec>
void nsos_rat(const SetTable<Rec>& table, int id, float x, float& out) {
  out = 0.0f;
  const int n = position_of(table, Rec::ID, id);
  if (n == 0) return;
  const Rec& r = table.set(n);
  if (r.word_f(Rec::FSY) > 0.0f) out = x * r.word_f(Rec::ESK) / r.word_f(Rec::FSY);
}

// One family's sets (RMPNS, RMPOS): its table, the PRI= flag of its reader and its texts.
template <class Rec>
class NsOsFamily {
 public:
  NsOsFamily(const char* table_name, const NsOsTexts& texts) : table_(table_name), texts_(texts) {}
  SetTable<Rec>& table() { return table_; }
  int& print_flag() { return print_; }
  void read(int count, Items& items) { nsos_read(table_, print_, texts_, count, items); }
  void print() const { nsos_print(table_, texts_); }
  void ret(int id, WordRecord<13>& rec) const { nsos_ret(table_, id, rec, texts_.word); }
  void rat(int id, float x, float& out) const { nsos_rat(table_, id, x, out); }
  void reset_print() { print_ = 0; }

 private:
  SetTable<Rec> table_;
  int print_ = 0;
  const NsOsTexts& texts_;
};

}  // namespace ktr::rmp

// The routines of a family's statement WORD (RMPNS, RMPOS) over its family object FAMILY (an
// rmp::NsOsFamily<REC>): WORD_DMA, WORD_PRI, WORD_RET and WORD_RAT as its header declares
// them, REC::defaults, the table and print-flag look-ups `lower_table` and `lower_print_flag`,
// and the reset of the PRI= flag for each run ("PRI=" holds for the rest of the run).
#define KTR_RMP_NSOS_ROUTINES(WORD, lower, REC, FAMILY)                                    \
  REC REC::defaults() { return ::ktr::rmp::nsos_defaults<REC>(); }                         \
  SetTable<REC>& lower##_table() { return FAMILY.table(); }                                \
  int& lower##_print_flag() { return FAMILY.print_flag(); }                                \
  void WORD##_DMA(int count, Items& items, int /*len*/) { FAMILY.read(count, items); }     \
  void WORD##_PRI() { FAMILY.print(); }                                                    \
  void WORD##_RET(int id, WordRecord<13>& rec) { FAMILY.ret(id, rec); }                    \
  void WORD##_RAT(int id, float x, float& out) { FAMILY.rat(id, x, out); }                 \
  namespace {                                                                              \
  const RunReset lower##_reset_print([] { FAMILY.reset_print(); });                        \
  }
