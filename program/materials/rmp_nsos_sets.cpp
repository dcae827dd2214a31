// RMPNS and RMPOS: the rebar material sets of NS3473 and QVR-ST-C502. One reader, print and
// look-up serve both families, which differ only in the places of the SLS and FLS pairs in the
// record, a few texts and two key comparisons.
#include "program/materials/rmp_nsos_sets.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"
#include "program/run/run_reset.h"

namespace ktr {

namespace {

// The help of both statements ("??"): '#' stands for the statement's word and '@' for its
// design code. A line opening with '1' is RMPNS's alone, one opening with '2' RMPOS's alone:
// RMPOS gives its FLS pair before the SLS pair, as its record holds them.
constexpr std::string_view kRmpNsosSetsHelp[] = {
    "",
    " # data statement syntax :",
    " Purpose : define rebar material property sets in accordance with @",
    "",
    "   ID=id   : set identity No. (referenced in RETYP stmts.)",
    "   GR=gra  : steel grade                      (MPa)",
    "   ESK=Esk : modulus of elasticity            (kPa) [200.E6]",
    "   FSY=fsy : yield strength                   (kPa) [1000gra]",
    "   FSK=fsk : ultimate tensile strength design (kPa) [1000gra]",
    "   MFU=mfu : material factor                   ULS  [1.250]",
    "   EPU=epu : ultimate tensile strain           ULS  [0.010]",
    "   MFA=mfa : material factor                   ALS  [1.100]",
    "   EPA=epa : ultimate tensile strain           ALS  [0.010]",
    "2   MFF=mfa : material factor                   FLS  [1.100]",
    "2   EPF=epa : ultimate tensile strain           FLS  [eps-y]",
    "   MFS=mfs : material factor               SLS,CRW  [1.000]",
    "   EPS=eps : ultimate tensile strain           SLS  [eps-y]",
    "1   MFF=mff : material factor                   FLS  [1.100]",
    "1   EPF=epf : ultimate tensile strain           FLS  [eps-y]",
    "   CCF=fac : compression capasity factor   ULS,ALS  [1.000]",
    "",
    "   PRI=    : print data for all stored # sets",
    "",
    " Examples  :",
    "   # ID=1 GR=500",
    "   # ID=2 ESK=200.E6 FSY=500.E3",
    "   # ID=2 MFU=1.25   EPU=0.01",
    "   # PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for # data statement",
    "   ??      : print some HELP text for # data statement",
};

// The print's texts of ESK, FSY, FSK, EPU, EPA, EPS and EPF, before their unit.
constexpr std::array<std::string_view, 7> kValueTexts = {
    "modulus of elastisity", "yield strength",          "ultimate design strength",
    "ULS : ultimate strain", "ALS : ultimate strain", "SLS : allowed strain", "FLS : "};
constexpr std::array<std::string_view, 7> kValueUnits = {"(kPa)", "(kPa)", "(kPa)", "(m/m)",
                                                         "(m/m)", "(m/m)", "(m/m)"};

// What tells a family apart.
struct FamilyKind {
  std::string_view word;        // "RMPNS"
  std::string_view code;        // the design code the help names
  std::string_view heading;     // the print's heading, before the set number
  std::string_view fls_strain;  // what the print calls EPF
  std::size_t unit_column;      // where the print's units stand
  bool os;                      // RMPOS: FLS pair first, GR= sets MFF, EPF= four characters
};

// A family's texts, made once from its kind.
struct NsOsTexts {
  explicit NsOsTexts(const FamilyKind& k)
      : word(k.word),
        syntax(" ERROR in " + word + " data statement syntax for item :"),
        templ(" " + word + " ID= GR= ESK= FSY= FSK= MFU= EPU= MFA= EPA= " +
              (k.os ? "MFF= EPF= " : "") + "MFS= EPS= CCF="),
        heading(k.heading),
        os(k.os) {
    for (std::string_view line : kRmpNsosSetsHelp) {
      if (!line.empty() && (line[0] == '1' || line[0] == '2')) {
        if ((line[0] == '2') != os) continue;
        line.remove_prefix(1);
      }
      std::string out;
      for (char c : line) {
        if (c == '#') out += word;
        else if (c == '@') out += k.code;
        else out += c;
      }
      help_lines.push_back(std::move(out));
    }
    for (const std::string& l : help_lines) help.emplace_back(l);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string t = "    : " + std::string(kValueTexts[i]);
      if (i + 1 == texts.size()) t += k.fls_strain;
      t.resize(k.unit_column, ' ');
      texts[i] = t + std::string(kValueUnits[i]);
    }
  }

  std::string word, syntax, templ, heading;
  std::vector<std::string> help_lines;
  std::vector<std::string_view> help;  // views of help_lines, which stay in place
  std::array<std::string, 7> texts;
  bool os;
};

template <class Rec>
void nsos_grade(Rec& r, int grade, bool os) {
  const float g = static_cast<float>(grade);
  r.set_i(Rec::GR, grade);
  rmp::put_rebar_words(r, Rec::FSY,
                       {1000.0f * g, 1000.0f * g, 2.0e8f, 1.25f, 0.01f, 1.1f, 0.01f, 1.0f, 5.0e-6f * g, 1.0f});
  r.set_f(Rec::EPF, 5.0e-6f * g);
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
      << plat::A(rmp::grade_text(r.word_i(Rec::GR)));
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
void nsos_ret(const SetTable<Rec>& table, int id, WordRecord<13>& rec, std::string_view word) {
  const Rec& r = rmp::find_set(table, Rec::ID, id, "rebar", word);
  for (int k = 0; k < 13; ++k) rec.w[static_cast<std::size_t>(k)] = r.w[static_cast<std::size_t>(k)];
}

template <class Rec>
void nsos_rat(const SetTable<Rec>& table, int id, float x, float& out) {
  out = 0.0f;
  const int n = rmp::position_of(table, Rec::ID, id);
  if (n == 0) return;
  const Rec& r = table.set(n);
  if (r.word_f(Rec::FSY) > 0.0f) out = x * r.word_f(Rec::ESK) / r.word_f(Rec::FSY);
}

// One family's sets: its table, the PRI= flag of its reader and its texts.
template <class Rec>
class NsOsFamily {
 public:
  NsOsFamily(const char* table_name, const FamilyKind& kind) : table_(table_name), texts_(kind) {}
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
  const NsOsTexts texts_;
};

NsOsFamily<RmpnsRec> g_ns("RMPNS_DMA", {"RMPNS", "NS3473", " NS3473: Rebar material property set No. ",
                                        "allowed strain", 38, false});
NsOsFamily<RmposRec> g_os("RMPOS_DMA", {"RMPOS", "QVR-ST-C502 2021", " QVR-OS: Rebar material property set No. ",
                                        "ultimate strain", 36, true});

// "PRI=" holds for the rest of the run, not for the next run.
const RunReset rmpns_reset_print([] { g_ns.reset_print(); });
const RunReset rmpos_reset_print([] { g_os.reset_print(); });

}  // namespace

SetTable<RmpnsRec>& rmpns_table() { return g_ns.table(); }
SetTable<RmposRec>& rmpos_table() { return g_os.table(); }
int& rmpns_print_flag() { return g_ns.print_flag(); }
int& rmpos_print_flag() { return g_os.print_flag(); }

void RMPNS_DMA(int count, Items& items, int /*len*/) { g_ns.read(count, items); }
void RMPOS_DMA(int count, Items& items, int /*len*/) { g_os.read(count, items); }
void RMPNS_PRI() { g_ns.print(); }
void RMPOS_PRI() { g_os.print(); }
void RMPNS_RET(int id, WordRecord<13>& rec) { g_ns.ret(id, rec); }
void RMPOS_RET(int id, WordRecord<13>& rec) { g_os.ret(id, rec); }
void RMPNS_RAT(int id, float x, float& out) { g_ns.rat(id, x, out); }
void RMPOS_RAT(int id, float x, float& out) { g_os.rat(id, x, out); }

}  // namespace ktr
