// CRWEC: the reader, the look-up and the print of the EC2 crack-width sets.
#include "program/common/crwec.h"

#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Stores the EC2 crack-width sets and hands them out by identity and design section. CRWEC_DMA
// builds a whole record from the defaults and appends it after the last item has passed, so a
// statement that stops half-way leaves no partial set behind. CRWEC_RET then copies the values of
// the matching set into the caller's variables, and CRWEC_PRI prints the sets marked by a later
// "PRI=". Lengths are held in metres and the shrinkage strain with its sign turned; the print
// scales both by 1000.
StatTable<CrwecRec> g_crwec_table("CRWEC_DMA", CrwecRec{});

constexpr std::string_view kCrwecTemplate = "CRWEC ID= CW= CS= BS= BW= K1= K2= K3= PA= FS= HS=";

constexpr std::string_view kCrwecHelp[] = {
    "",
    " CRWEC data statement syntax:",
    " Purpose : define crackwidth data in accordance with EC2",
    "",
    " ID=id     : identity No., referenced in DECAS statements",
    " crackwidth limits : see Table 7.1N, page 118",
    "   CW=w    : same limit both faces          [0.0003] (m)",
    "   CW=w1,w2: different limits, face 1 and 2 [0.0003] (m)",
    "   W0=w0   : tendon crackwidth limit        [0.0002] (m)",
    "",
    "   BS=beta-s  : mean tensile stress factor, sectional analysis [0.4]",
    "   CS=eps-cs  : shrinkage strain, see 3.1.4         [0]",
    "   K1=k1      : bond factor, formula (7.11)       [0.8]",
    " crackwidth formula (7.8): beta-w factor",
    "   BW=beta-w  : mean tensile stress factor        [0.4]",
    " crackwidth formula (7.9): factors, see users manual",
    "   K2=k2   : [0.0]",
    "   K3=k3   : [0.0]",
    " valid area",
    "   PA=part    : structural part       [all] (max 8 char.)",
    "   FS=fs1-fs2 : F-section range       [all]         (No.)",
    "   HS=hs1-hs2 : H-section range       [all]         (No.)",
    "",
    " Example formula (7.8):",
    "   CRWEC ID=1 CW=0.3E-3",
    " Example formula (7.9):",
    "   CRWEC ID=1 CW=0.3E-3  K2=0.4 K3=0.6 BS=0",
    "",
    " Help text :",
    "   ?       : print template  line for CRWEC data statement",
    "   ??      : print some HELP text for CRWEC data statement",
};
static_assert(std::size(kCrwecHelp) == 31);

// "INI", "??" and "?" as the start of an item.
const reader::ControlItems kCrwecControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                    kCrwecTemplate, kCrwecHelp};

// Does not return, so the reader can use a value right after its check without a further test.
[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in CRWEC data statement, item : ", it);
}

// Reads one real into v or stops the run; the range of the value is left to the caller.
void realp(const Item& it, float& v) {
  if (!reader::realp_item(it, v)) bad(it);
}

// K2= and K3= form (7.9) on the strain of the sectional analysis, in which the concrete
// already carries BS x fctm in tension: with BS above 0 the tension stiffening is taken off
// twice, and the width falls short of the standard's. The analysis stays; the set is named.
void warn_twice(const CrwecRec& r) {
  // The default BS of 0.4 is enough to trigger this: "K2=0.4 K3=0.6" alone warns, while the help
  // text's example with BS=0 passes silently. A set with K2 and K3 both at 0 uses the other
  // formula and leaves here too.
  if (!(r.bs > 0.0f) || !(r.k2 > 0.0f || r.k3 > 0.0f)) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, plat::Line() << " ***WARNING : CRWEC ID=" << plat::I(3, r.id) << " gives formula (7.9) (K2=, K3=) with BS="
                         << plat::F(6, 3, r.bs) << " > 0:");
  mb.set(3, "    the tension stiffening is then counted twice: the sectional analysis lets the concrete");
  mb.set(4, "    carry BS x fctm in tension and (7.9) takes it off the strain again;");
  mb.set(5, "    BS=0 gives EN 1992-1-1's (7.9)");
  MESS_PRI(5);
  count_warning();
}

}  // namespace

StatTable<CrwecRec>& crwec_table() { return g_crwec_table; }

KTR_READER(CRWEC_DMA) {
  // Starts from the defaults of CrwecRec, so a key left out keeps its default, and a key given
  // twice keeps the last value.
  CrwecRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    const auto ini = [] { g_crwec_table.ini(); };
    const auto pri = [](int) {};
    // A control item ends the statement at once: items after it are not read, and what work has
    // gathered so far is dropped without being appended.
    if (reader::control_item(it, k, kCrwecControl, ini, pri)) return;
    // The control table is set to PriMatch::none and pri above is empty, so the print mark is
    // handled here. Text after the equals sign is not looked at; all sets stored so far are
    // marked.
    if (it.starts_with("PRI=")) {
      for (CrwecRec& r : g_crwec_table) r.print = 1;
      return;
    }
    // Area items go first and skip the chain below, whose last branch would refuse them.
    if (reader::area_item(it, work.area, bad)) continue;
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) bad(it);
    } else if (it.starts_with("CW=")) {
      // A limit of zero divides by zero, a negative one reads as a pass.
      if (!checksets::pair_item(it, work.cw) || !(work.cw[0] > 0.0f) || !(work.cw[1] > 0.0f)) bad(it);
    } else if (it.starts_with("W0=")) {
      realp(it, work.w0);
      // The test is written as a negation so that a NaN is refused along with zero and negative
      // limits.
      if (!(work.w0 > 0.0f)) bad(it);
    } else if (it.starts_with("CS=")) {
      realp(it, work.cs);
      // The user gives shrinkage as a positive number and the record holds it negative: CS=0.0002
      // is stored as -0.0002, printed as -0.2 mm/m and returned by CRWEC_RET with that sign. Code
      // that reads the record must not turn it again.
      work.cs = -work.cs;
    } else if (it.starts_with("BS=")) {
      realp(it, work.bs);
    } else if (it.starts_with("BW=")) {
      realp(it, work.bw);
    } else if (it.starts_with("K1=")) {
      realp(it, work.k1);
    } else if (it.starts_with("K2=")) {
      realp(it, work.k2);
    } else if (it.starts_with("K3=")) {
      realp(it, work.k3);
    } else {
      bad(it);
    }
  }
  // The identity is not compared with those already stored: sets may share one and differ in their
  // area, and find_set does the choosing at look-up.
  g_crwec_table.append(work);
  // Comes after the loop because K2=, K3= and BS= may stand in any order; only the finished record
  // shows the combination.
  warn_twice(work);
}

void CRWEC_RET(int id, int face, float& cw, int& status, float& cs, float& bs, float& bw, float& k1, float& k2,
               float& k3, float& w0) {
  // Each return to the caller carries 0, so status does not tell a failed look-up; that case ends
  // in missing_set.
  status = 0;
  const CrwecRec* r = checksets::find_set(g_crwec_table, id);
  if (r == nullptr)
    checksets::missing_set({" ***ERROR : cannot find CRWEC data (subr. CRWEC_RET)", "   CRWEC data set No.     ",
                            "   shell section face No. ", "   shell section part     ", "   F-section No.          ",
                            "   H-section No.          "},
                           id, face);
  // The faces are numbered from 1 and the array from 0, hence face - 1 below. A caller passing
  // another face gets the factors and the tendon limit, but must not count on cw or cs unless it
  // set them itself.
  if (face == 1 || face == 2) {
    cw = r->cw[face - 1];
    cs = r->cs;
  }
  bs = r->bs;
  bw = r->bw;
  k1 = r->k1;
  k2 = r->k2;
  k3 = r->k3;
  w0 = r->w0;
}

void CRWEC_PRI(int selected) {
  MessBuf& mb = mess_buf();
  const checksets::AreaLayout layout{2, "       ", 3, "  :  part identity "};
  for (const CrwecRec& r : g_crwec_table) {
    // Both conditions must hold: a selection of 3 prints the sets with identity 3 that also carry
    // the mark, and 0 prints every marked set.
    if (r.print != 1 || (selected >= 1 && r.id != selected)) continue;
    mb.blank(1);
    mb.set(2, plat::Line() << "  EC2-crackwidth data set No." << plat::I(3, r.id));
    mb.set(3, checksets::part_line(r.area, layout));
    mb.set(4, checksets::range_line("FS =", r.area.fs, "  :  F-section range ", layout));
    mb.set(5, checksets::range_line("HS =", r.area.hs, "  :  H-section range ", layout));
    MESS_PRI(5);
    using checksets::value_line;
    // The limits are stored in metres and shown in millimetres: the default 0.0003 prints as 0.3.
    mb.set(1, value_line(2, "WR1=", r.cw[0] * 1000.0f, "  :  rebar  crackwidth limit face 1        (mm)"));
    mb.set(2, value_line(2, "WR2=", r.cw[1] * 1000.0f, "  :  rebar  crackwidth limit face 2        (mm)"));
    mb.set(3, value_line(2, "CS =", r.cs * 1000.0f, "  :  concrete shrinkage strain           (mm/m)"));
    mb.set(4, value_line(2, "BS =", r.bs, "  :  mean tensile stress factor Kt, sectional analysis "));
    mb.set(5, value_line(2, "BW =", r.bw, "  :  mean tensile stress factor Kt, crackwidth calc. "));
    mb.set(6, value_line(2, "K1 =", r.k1, "  :  bond coefficient    "));
    mb.set(7, value_line(2, "K2 =", r.k2, "  :  coefficient equation 7.9    "));
    mb.set(8, value_line(2, "K3 =", r.k3, "  :  coefficient equation 7.9    "));
    MESS_PRI(8);
    MESS_SEP();
  }
}

}  // namespace ktr
