// CMPGM: General-Method concrete sets.
#include "program/materials/cmpgm.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "program/common/crasp.h"
#include "program/materials/grade_table.h"
#include "program/materials/help_texts.h"
#include "program/materials/reader_util.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {
using CmpgmW = CmpgmRec;
// Reads, checks and prints concrete sets whose curve parameters follow from a grade, and keeps a
// current set for the laws. CMPGM_DMA fills a record item by item, with CMPGM_GRADE deriving the
// curve, and gives check_set to the shared reader to refuse a set the laws could not divide by.
// CMPGM_LOAD_CUR copies a set from the shared table into a record of the calling thread, which
// GM_SET_CUR then returns; the load must come first. CMPGM_TAB uses the same pair for its print
// and CMPGM_LAW for the rows of the stress/strain table.
SetTable<CmpgmRec> g_table("CMPGM_DMA");
// Print level from PRI=; 2 adds the stress/strain table.
int g_cmpgm_print = 0;

// The current set of each thread (the design threads solve sections of different sets).
thread_local CmpgmRec g_cur = CmpgmRec::defaults();
// Set number and table generation of the copy in g_cur. Both are per thread like the copy itself,
// so one thread's load says nothing about another's.
thread_local int g_cur_set = 0;
thread_local unsigned g_cur_gen = 0;

const float kCmpgmNodes[] = {10, 20, 25, 30, 35, 45, 55, 65, 75, 85, 95};
// Ultimate compression strain for the grade at the same place in kCmpgmNodes, negative as
// compression. Its size falls with strength, from 0.0041 at grade 10 to 0.0027 at grade 95.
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
int& cmpgm_print_flag() { return g_cmpgm_print; }
// The reference stays the same for a thread, but its contents change with that thread's next load
// of another set. Copy the record if two sets are needed together.
const CmpgmRec& GM_SET_CUR() { return g_cur; }

void CMPGM_LOAD_CUR(int set) {
  // The copy is made only when another set (or a changed table) is asked for: the laws are
  // called per layer and the set stays the same over a section.
  if (set == g_cur_set && g_cur_gen == g_table.generation()) return;
  // An invalid number loads the defaults, so the values of the previous set do not linger.
  g_cur = g_table.valid(set) ? g_table.set(set) : CmpgmRec::defaults();
  // Recorded for an invalid number too, so asking for it again does not repeat the copy.
  g_cur_set = set;
  g_cur_gen = g_table.generation();
}

// Derives the base curve from the larger of GR and FR. Grade 40 gives PSI -40000 kPa, NPA 3.153,
// KPA 1.315, ECN 2.79e7 kPa, PEP -0.0021 and FTC 1968 kPa. Stresses and strains in compression are
// negative.
void CMPGM_GRADE(CmpgmRec& r) {
  const int grade = std::max(r.word_i(CmpgmW::GR), r.word_i(CmpgmW::FR));
  const float f = static_cast<float>(grade);
  // Above grade 95, the last node, UEP keeps the value it had.
  if (grade <= 95) r.set_f(CmpgmW::UEP, grade_interp(kCmpgmNodes, kUep, f));
  const float psi = -1000.0f * f;
  const float npa = 0.8f + f * 0.05882353f;
  const float kpa = 0.67f + f * 0.016129032f;
  const float ecn = 3320000.0f * std::sqrt(f) + 6900000.0f;
  // The bracket is NPA - 1 written out. It is 0.388 at grade 10, the lowest the reader accepts,
  // and would reach 0 near grade 3.4.
  const float pep = psi * npa / (ecn * (f * 0.05882353f - 0.2f));
  const float ftc = 450.0f * std::pow(f, 0.4f);
  r.set_f(CmpgmW::PSI, psi);
  r.set_f(CmpgmW::NPA, npa);
  r.set_f(CmpgmW::KPA, kpa);
  r.set_f(CmpgmW::ECN, ecn);
  r.set_f(CmpgmW::PEP, pep);
  r.set_f(CmpgmW::FTC, ftc);
  // Strain at cracking on the initial modulus: 1968 / 2.79e7 is about 0.00007 for grade 40. It has
  // to follow any change of FTC or ECN.
  r.set_f(CmpgmW::EPC, ftc / ecn);
  // A grade sets EPT and FTC anew, so values for these two must be put in the record after this
  // call to last.
  r.set_f(CmpgmW::EPT, 0.01f);
  // Both strains are negative, so the ratio is positive and may be raised to a broken power. PEP
  // and UEP must be set by now.
  const float x = r.word_f(CmpgmW::UEP) / pep;
  // The base curve taken at the ultimate strain. At x = 1 the same expression gives PSI exactly,
  // which is a quick check after a change.
  r.set_f(CmpgmW::USI, npa * psi * x / (npa - 1.0f + std::pow(x, npa * kpa)));
  // Only a zero factor gets its default, so a factor already given survives a grade worked after
  // it.
  if (r.word_f(CmpgmW::MFU) == 0.0f) r.set_f(CmpgmW::MFU, 1.4f);
  if (r.word_f(CmpgmW::MFA) == 0.0f) r.set_f(CmpgmW::MFA, 1.2f);
  if (r.word_f(CmpgmW::MFS) == 0.0f) r.set_f(CmpgmW::MFS, 1.0f);
}

void CMPGM_RET(int set, CmpgmRec& out) {
  matread::copy_set(g_table, set, out,
                    " ***ERROR: illegal index to concrete material property set is met (GM)",
                    "    probably program error, contact program responsible");
}

void CMPGM_SEC(int& status) {
  static AreaRefCheck seen;
  // An empty table gets its own message, asking for the data, before any set is looked up for the
  // section.
  if (g_table.count() == 0)
    materials_stop({"***ERROR: CMPGM data is demanded but not given in input",
                    "          please give CMPGM data"});
  concrete_section_set(g_table, "CMPGM", seen, status);
}

}  // namespace ktr

namespace ktr {

namespace {
using namespace matread::sheet;

constexpr matread::ControlItems kCmpgmControl{
    matread::IniMatch::prefix, matread::HelpMatch::exact, matread::PriMatch::with_tab,
    " CMPGM ID= GR= FR= EPU= EPT= FTC= MFU= MFA= MFS= AGS= SP= LA= PA= "
    "FS= HS=",
    help::kCmpgm};
constexpr matread::LocationWords kCmpgmLocation{CmpgmW::LA, CmpgmW::PA, CmpgmW::FS, CmpgmW::HS};
constexpr matread::WordKey kCmpgmReals[] = {{"MFU=", CmpgmW::MFU}, {"MFA=", CmpgmW::MFA}, {"MFS=", CmpgmW::MFS}, {"AGS=", CmpgmW::AGS}};
constexpr matread::WordKey kStrains[] = {{"EPU=", CmpgmW::UEP}};
constexpr matread::SetStatement kCmpgmStatement{kCmpgmControl, "ID=", CmpgmW::ID, matread::SetNumber::continues,
                                           matread::SetStore::numbered, 4, 16, kCmpgmLocation, kCmpgmReals, kStrains};

[[noreturn]] void cmpgm_bad(const Item& it) {
  matread::syntax_stop(" ***ERROR in CMPGM data statement syntax for item :", it);
}

// Adds the set number to the message so the user can find the statement; does not return.
[[noreturn]] void set_stop(const CmpgmRec& r, std::string_view l3, std::string_view l4) {
  matread::set_stop(" ***ERROR found in CMPGM set : ", r.word_i(CmpgmW::ID), l3, l4);
}

// The laws divide by the peak strain, the ultimate strain, the material factors and, for
// fibre concrete, the ultimate tensile strain: a set without them has no law.
void check_set(const CmpgmRec& r) {
  // One grade is enough, plain or fibre. Without either, the curve parameters were never derived.
  if (r.word_i(CmpgmW::GR) <= 0 && r.word_i(CmpgmW::FR) <= 0)
    set_stop(r, "    no concrete grade is given", "    please give GR=Bxx or FR=Bxx");
  if (r.word_f(CmpgmW::UEP) == 0.0f)
    set_stop(r, "    EPU is out of range : 0", "    the ultimate compression strain must be < 0");
  // Required only when no plain grade is given, as the fibre law is the one that divides by EPT.
  if (r.word_i(CmpgmW::GR) <= 0 && !(r.word_f(CmpgmW::EPT) > 0.0f))
    set_stop(r, "    EPT is out of range : 0", "    the ultimate tensile strain must be > 0");
  const char* names[] = {"    MFU is out of range : ", "    MFA is out of range : ",
                         "    MFS is out of range : "};
  for (int j = 0; j < 3; ++j) {
    // Relies on MFU, MFA and MFS being consecutive words in the record, in the same order as the
    // names above.
    const float v = r.word_f(CmpgmW::MFU + j);
    // Written as "not greater than 0" so that a NaN is refused as well.
    if (!(v > 0.0f)) {
      Line l;
      l << A(names[j]) << F(10, 3, v);
      set_stop(r, l.str(), "    legal range is : >0 ");
    }
  }
}


// Reads the range from words w and w + 1. Two zeros mean no limit and print as "all",
// right-adjusted like the numbers.
std::string range_line(const CmpgmRec& r, int w, const char* key, const char* text) {
  Line l;
  l << X(6) << A(key);
  if (r.word_i(w) == 0 && r.word_i(w + 1) == 0) {
    l << A("        all");
  } else {
    std::string t = INT_TXT(r.word_i(w), r.word_i(w + 1));
    if (t.size() < 10) t.insert(0, 10 - t.size(), ' ');  // right-adjusted in ten characters
    l << A(" ") << A(t);
  }
  l << A(text);
  return l.str();
}

// One table row for strain e at ULS: strain, stress, tangent and secant. The stress comes from
// CMPGM_LAW, so the table shows what the design uses, material factor included.
void gm_row(int set, float e, const char* mark) {
  ConcreteResult q;
  CMPGM_LAW(set, LS_ULS, e, 0.0f, 500.0f, 0.0f, q);
  Line l;
  // + 0.0f prints a negative zero as 0.
  l << F(12, 6, e + 0.0f) << F(12, 0, q[0] + 0.0f) << E(12, 3, q[1]) << E(12, 3, q[2]);
  // The four columns take 48 characters; filling up to 51 puts the marks in one column, three
  // blanks after the numbers.
  if (mark != nullptr) {
    while (l.str().size() < 51) l << X(1);
    l << A(mark);
  }
  matread::print_line(l.str());
}
}  // namespace

KTR_READER(CMPGM_DMA) {
  const auto own = [](const Item& it, CmpgmRec& work) {
    float v = 0.0f;
    int iv = 0;
    // FR= is taken here only when a B follows; any other form is left to the shared reader.
    if (it.starts_with("GR=") || it.starts_with("FR=B")) {
      // A fibre grade out of range ends the run like any other (the set would be missing).
      work.set_i(it.starts_with("GR=") ? CmpgmW::GR : CmpgmW::FR,
                 matread::grade_item(it, " ***ERROR in CMPGM data statement, item : ",
                                     {10, 95, "    concrete strength out of range ", "    legal range is 10-95"}, cmpgm_bad));
      CMPGM_GRADE(work);
    } else if (it.starts_with("EPT=")) {
      if (!matread::real_item(it, v)) cmpgm_bad(it);
      // The sign is dropped, so the tensile strain can be entered either way and is stored
      // positive.
      work.set_f(CmpgmW::EPT, std::fabs(v));
    } else if (it.starts_with("FTC=")) {
      if (!matread::realp_item(it, v)) cmpgm_bad(it);
      work.set_f(CmpgmW::FTC, v);
      // EPC depends on FTC and is brought up to date with it. Before a grade is known the modulus
      // can be 0, and EPC is then set to 0 rather than divided.
      const float ecn = work.word_f(CmpgmW::ECN);
      work.set_f(CmpgmW::EPC, ecn > 0.0f ? v / ecn : 0.0f);
    } else if (it.starts_with("SP=")) {
      if (!matread::int_item(it, iv)) cmpgm_bad(it);
      // An identity only; CMPGM_TAB passes it to CRASP_RET to get the four fixed crack spacings.
      work.set_i(CmpgmW::SP, iv);
    } else {
      return false;
    }
    return true;
  };
  // The check needs the complete record, since a grade, strain or factor may come from any item of
  // the statement.
  matread::read_word_set(g_table, g_cmpgm_print, kCmpgmStatement, count, items, cmpgm_bad, own,
                         [](const CmpgmRec& work, const matread::GivenWords&) { check_set(work); });
}

void CMPGM_TAB() {
  for (int i = 1; i <= g_table.count(); ++i) CMPGM_TAB(i);
}

void CMPGM_TAB(int i) {
  if (i < 1 || i > g_table.count()) return;
  {
    // Printing changes the current set of the calling thread. Code that needs another set
    // afterwards must load it again.
    CMPGM_LOAD_CUR(i);
    // The reference remains valid through the rows below, because a further load of the same set
    // in an unchanged table leaves the copy alone.
    const CmpgmRec& r = GM_SET_CUR();
    // Lines are placed by index: 0 and 1 stay blank, 2 is the heading. A new line means
    // renumbering and a larger size.
    std::vector<std::string> b(19);
    Line h;
    const int gr = r.word_i(CmpgmW::GR), fr = r.word_i(CmpgmW::FR);
    auto left3 = [](int g) {
      std::string s = std::to_string(g);
      s.resize(3, ' ');
      return s;
    };
    if (gr > 0) {
      h << A("  Design GM: Concrete material property set No.") << I(3, r.word_i(CmpgmW::ID))
        << A(" :  B") << A(left3(gr));
      b[2] = h.str();
    }
    // Comes second, so a set with both grades carries the fibre heading. The line is cleared
    // first, or the two headings would run together.
    if (fr > 0) {
      h.clear();
      h << A("  Design GM: Fibre reinforced concrete material property set No.")
        << I(3, r.word_i(CmpgmW::ID)) << A(" :  FRB") << A(left3(fr));
      b[2] = h.str();
    }
    Line pa;
    pa << X(6);
    if (trimmed(r.text(CmpgmW::PA, 8)).empty()) pa << A("PA =        all");
    else pa << A("PA = ") << A(r.text(CmpgmW::PA, 8));
    pa << A(" :  part identity ");
    b[3] = pa.str();
    b[4] = range_line(r, CmpgmW::FS, "FS =", " :  F-section range ");
    b[5] = range_line(r, CmpgmW::HS, "HS =", " :  H-section range ");
    b[6] = field_f("pEp =", r.word_f(CmpgmW::PEP), 6, " :  strain at peak stress          (m/m)");
    b[7] = field_f("pSi =", r.word_f(CmpgmW::PSI), 0, " :  peak compressive stress        (kPa)");
    b[8] = field_f("uEp =", r.word_f(CmpgmW::UEP), 6, " :  ultimate compressive strain    (m/m)");
    b[9] = field_f("uSi =", r.word_f(CmpgmW::USI), 0, " :  ultimate compressive stress    (kPa)");
    b[10] = field_f("Ecn =", r.word_f(CmpgmW::ECN), 0, " :  initial modulus of elasticity  (kPa)");
    b[11] = field_f("Npa =", r.word_f(CmpgmW::NPA), 6, " :  N-parameter ");
    b[12] = field_f("Kpa =", r.word_f(CmpgmW::KPA), 6, " :  K-parameter ");
    b[13] = field_f("ftc =", r.word_f(CmpgmW::FTC), 0, " :  cracking stress                (kPa)");
    b[14] = field_f("epc =", r.word_f(CmpgmW::EPC), 6, " :  cracking strain                (m/m)");
    b[15] = field_f("ept =", r.word_f(CmpgmW::EPT), 6, " :  tensile ultimate strain        (m/m)");
    b[16] = field_f("Mfu =", r.word_f(CmpgmW::MFU), 3, " :  material factor design   ULS");
    b[17] = field_f("Mfa =", r.word_f(CmpgmW::MFA), 3, " :  material factor design   ALS");
    b[18] = field_f("Mfs =", r.word_f(CmpgmW::MFS), 3, " :  material factor design   SLS CRW FLS ");
    matread::print_block(b);
    // The aggregate size is printed only for a set with a plain grade.
    if (gr > 0)
      matread::print_line(field_f("Ags =", r.word_f(CmpgmW::AGS), 3, " :  max aggregate particle size    (m)   "));
    if (r.word_i(CmpgmW::SP) > 0) {
      CraspValues sp{};
      CRASP_RET(r.word_i(CmpgmW::SP), sp);
      const std::string sp_lines[] = {
          field_f("SX1 =", sp[0], 3, " :  fixed crack spacing 1-direction face 1 (m)"),
          field_f("SX2 =", sp[1], 3, " :  fixed crack spacing 1-direction face 2 (m)"),
          field_f("SY1 =", sp[2], 3, " :  fixed crack spacing 2-direction face 1 (m)"),
          field_f("SY2 =", sp[3], 3, " :  fixed crack spacing 2-direction face 2 (m)")};
      matread::print_block(sp_lines);
    }
    if (g_cmpgm_print != 2) return;
    Line mf;
    mf << A("Material factor : ") << F(6, 3, r.word_f(CmpgmW::MFU)) << A(" (ULS)");
    const std::string head[] = {"", "Stress/strain table in accordance with Tarno Figure 5-1:",
                                "Popovics Concrete Base Curve (in kPa units)", mf.str(),
                                "      strain     stress    TAN-STIF    SEC-STIF"};
    matread::print_block(head);
    const float pep = r.word_f(CmpgmW::PEP), uep = r.word_f(CmpgmW::UEP);
    // Ten rows on the rising branch, from 0 to 0.9 of the peak strain.
    for (int j = 0; j <= 9; ++j) gm_row(i, 0.1f * static_cast<float>(j) * pep, nullptr);
    // Strains are negative, so adding 1e-7 stays just before the peak and subtracting it lands
    // just past it. The two rows show the stiffness on either side.
    gm_row(i, pep + 1.0e-7f, "peak stress");
    gm_row(i, pep - 1.0e-7f, "peak stress");
    // Ten equal steps from peak to ultimate strain. With -0.0020 and -0.0035 a step is -0.00015, j
    // = 4 gives -0.0026 and j = 10 the ultimate strain, which gets the mark.
    for (int j = 1; j <= 10; ++j)
      gm_row(i, pep + static_cast<float>(j) * (uep - pep) / 10.0f, j == 10 ? "ult. strain" : nullptr);
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset cmpgm_reset_print([] { g_cmpgm_print = 0; });
}  // namespace

}  // namespace ktr
