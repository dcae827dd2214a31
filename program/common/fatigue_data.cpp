// The fatigue data statements FACOM, FAVER, FAPAR, FAPOS and WAVED: readers, records, prints,
// and the pressure factor FA= that the FLS concrete laws read.
#include "program/common/fatigue_data.h"
#include "program/run/run_reset.h"

#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/common/check_services.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// ---- FACOM ----------------------------------------------------------------------------

constexpr std::string_view kFacomTemplate = "FACOM FA1= FA2= NY1=  NY2= MPA=";
constexpr std::string_view kFacomHelp[] = {
    "",
    " FACOM data statement syntax:",
    " Purpose: define fatigue combinations",
    "",
    " FA1=fa1   : fatigue case 1 to be combined",
    " FA2=fa2   : fatigue case 2 to be combined",
    " NY1=ny1   : parameter ny1     [1.0]",
    " NY2=ny2   : parameter ny2     [1.0]",
    " MPA=m     : parameter M       [3.0]",
    "",
    " Help text :",
    "   ?       : print template lines for FACOM data statement",
    "   ??      : print some HELP text for FACOM data statement",
};

// ---- FAVER ----------------------------------------------------------------------------

constexpr std::string_view kFaverTemplate = "FAVER PA= FS= HS=";
constexpr std::string_view kFaverHelp[] = {
    "",
    " FAVER data statement syntax:",
    " Purpose: define fatigue verification sections",
    "",
    " Section identities:",
    "   PA=part  : structural part      (max 8 char.)",
    "   FS=i1-i2 : F-section range      [all, case 2]",
    "   HS=j1-j2 : H-section range      [all, case 2]",
    "",
    " Example",
    "   FAVER PA=DOME FS=1-30 HS=1-5",
    "",
    " Help text :",
    "   ?       : print template lines for FAVER data statement",
    "   ??      : print some HELP text for FAVER data statement",
};

// "INI" as the start of an item, "?" and "??" exactly.
const reader::ControlItems kFacomControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                         reader::PriMatch::none, kFacomTemplate, kFacomHelp};
const reader::ControlItems kFaverControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                         reader::PriMatch::none, kFaverTemplate, kFaverHelp};

// One row for each FAVER statement read to its end; a statement that control_item ends adds none.
StatTable<FaverRec> g_faver("FAVER_DMA", FaverRec{}, TableGrowth{16, 16});

// ---- FAPAR / FAPOS --------------------------------------------------------------------

constexpr std::string_view kFaparTemplate = " FAPAR NB= CO= RE= SH= ST= EL= UL= CF= FA= PRI=";
// The defaults in brackets are text only. The values in force are the member defaults of FaparPar,
// so a change there needs a change here.
constexpr std::string_view kFaparHelp[] = {
    "",
    " FAPAR data statement syntax   :",
    " Purpose : define parameters for fatigue calc. in accordance with NS3473",
    "",
    "   If there are different soil reactions for small and large waves: (AB)",
    "   NB=nwbl : for the first nwbl wave blocks, lowest REROV version is used (A)",
    "             for the following wave blocks, highest REROV version is used (B)",
    "",
    "   CO=c1,c2    : concrete C1 factors",
    "      c1       : compression/compression          [10.0]",
    "      c2       : compression/tension              [ 8.0]",
    "   RE=c3,c4    : rebar C3 and C4 factors          [19.6,6.0]",
    "   SH=c1,c2    : concrete shear C1 factor",
    "      c1       : without sign change              [10.0]",
    "      c2       : with    sign change              [ 8.0]",
    "   ST=c3,c4    : stirrup C3 and C4 factors        [15.9,4.8]",
    "   EL=el       : LOG(reinf. endurance limit)      [8.301]",
    "   UL=ul       : utilization limit, miner's sum   [0.5]",
    " factor concrete contribution to shear capasity   [0.5]  (13.4.2)",
    "   CF=f",
    " factor for water/gas pressure when compression   [0.0]",
    " (as default pressure is acting in cracks only)",
    "   FA=f",
    "",
    " Examples  :",
    "   FAPAR NB=8 CO=9,7 SH=11,9",
    "",
    " Help text :",
    "   ?       : print template lines for FAPAR data statement",
    "   ??      : print some HELP text for FAPAR data statement",
};

constexpr std::string_view kFaposTemplate = " FAPOS NB= CO= RE= SH= ST= EL= UL= FA= PRI=";
constexpr std::string_view kFaposHelp[] = {
    "",
    " FAPOS data statement syntax                        :",
    " Purpose : define parameters for fatigue calc. in accordance with QVR-ST-C502 2021",
    "",
    "   If there are different soil reactions for small and large waves: (AB)",
    "   NB=nwbl : for the first nwbl wave blocks, lowest REROV version is used (A)",
    "             for the following wave blocks, highest REROV version is used (B)",
    "",
    "   CO=c1,c2,c5: concrete C1 factors",
    "      c1      : compression/compression          [10.0]",
    "      c2      : compression/tension              [ 8.0]",
    "      c5      : concrete/grout                   [ 1.0]",
    "   RE=c3,c4   : rebar C3 and C4 factors          [19.6]",
    "   SH=c1,c2   : concrete shear C1 factor",
    "      c1      : without sign change              [10.0]",
    "      c2      : with    sign change              [ 8.0]",
    "   ST=c3,c4   : stirrup C3 and C4 factors        [15.9,4.8]",
    "   EL=el      : LOG10(reinf. endurance limit)    [8.301]",
    "   UL=ul      : utilization limit, miner's sum   [0.33]",
    " factor concrete contribution to shear capasity  [0.50] (6.13.4.3)",
    "   CF=f",
    " factor for water/gas pressure when compression  [0.0]",
    " (as default pressure is acting in cracks only)",
    "   FA=f",
    "",
    " Example   :",
    "   FAPOS NB=8 CO=9,7,0.8 SH=11,9",
    "",
    " Help text :",
    "   ?       : print template lines for FAPOS data statement",
    "   ??      : print some HELP text for FAPOS data statement",
};

// "INI", "??" and "?" as the start of an item; "PRI=" (exactly) sets the print request and
// reading goes on, as it does for every other item, which is stored at once.
const reader::ControlItems kFaparControl{reader::IniMatch::prefix, reader::HelpMatch::prefix,
                                         reader::PriMatch::none, kFaparTemplate, kFaparHelp};
const reader::ControlItems kFaposControl{reader::IniMatch::prefix, reader::HelpMatch::prefix,
                                         reader::PriMatch::none, kFaposTemplate, kFaposHelp};

// ---- WAVED ----------------------------------------------------------------------------

constexpr std::string_view kWavedTemplate = "WAVED id  < f n >";
constexpr std::string_view kWavedHelp[] = {
    "",
    " WAVED data statement syntax :",
    " Purpose : define wave distribution data for fatigue calc.",
    "",
    " WAVED id < f n >",
    "    id  : distribution identity No.   (same as BAS-id)",
    "    f   : wave load factor for block",
    "    n   : number of waves in block",
    " max. 20 wave blocks may be given for each distribution",
    " distribution data may be spread over more lines",
    " Example : 8 blocks spread over two input lines",
    "   WAVED 101  0.98   2  0.93   4  0.88   9  0.84 20  0.78 52",
    "   WAVED 101  0.73 127  0.68 311  0.63 763",
    "",
    " Help text :",
    "   ?       : print template line  for WAVED data statement",
    "   ??      : print some HELP text for WAVED data statement",
};

// Being [[noreturn]], it lets the reader go on after a test without an else branch: the code below
// a call can rely on the test having passed.
[[noreturn]] void waved_stop(std::string_view second) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in WAVED statement");
  mb.set(3, second);
  ERROR_STOP(3);
}

// The same stop for an unreadable value; the item is quoted as it was read, so that the user can
// find it in the input.
[[noreturn]] void waved_not_a_number(const Item& it) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in WAVED statement");
  mb.set(3, "    item is not a number : ", it.view());
  ERROR_STOP(3);
}

// Held apart from the two parameter sets because both statements write it: the later FA=, whether
// of FAPAR or FAPOS, is the one FA() returns. DEPAR_BLOCK_INI also sets it, to 0.
float g_fa = 0.0f;   // the pressure factor of FAPAR/FAPOS FA=

// Line k of a parameter print: a tab, the 50-character label, the value as F12.3.
void param_line(int k, std::string_view label, float v) {
  std::string s = "\t";
  plat::put_A(s, 50, label);
  plat::put_F(s, 12, 3, v);
  mess_buf().set(k, s);
}

}  // namespace

// ---- the pressure factor ------------------------------------------------------------

float FA() { return g_fa; }
void set_FA(float fa) { g_fa = fa; }

// ---- FACOM ----------------------------------------------------------------------------

std::vector<FacomRec>& FACOM_SETS() {
  // A further FACOM may move the records when the vector grows, so no pointer or reference to a
  // single record should be kept across statements.
  static std::vector<FacomRec> t;
  return t;
}

// Collects one combination in a local record and appends it only when every item has been
// accepted, so a refused item or a control item leaves no half-filled record. Item 1 is the
// statement word, hence the start at 2. Values not given keep the defaults of FacomRec, and
// nothing tests whether the same combination is already there.
KTR_READER(FACOM_DMA) {
  const auto bad = [](const Item& it) {
    reader::syntax_stop(" ERROR in FACOM data statement syntax for item :", it);
  };
  std::vector<FacomRec>& t = FACOM_SETS();
  FacomRec work;
  for (int k = 2; k <= count; ++k) {
    // A copy, so that upcasing the key leaves the statement's own item as it was written.
    Item it = items(k);
    UPCASE_KEY(0, it);
    // The swap with an empty vector gives the memory back as well, where clear() would keep the
    // capacity; the growth step at the end then starts from 0 again.
    const auto ini = [&] { std::vector<FacomRec>().swap(t); };
    const auto pri = [](int) {};
    // True ends the statement before the push_back: later items are not read and no combination is
    // added.
    if (reader::control_item(it, k, kFacomControl, ini, pri)) return;
    // The third character tells the members of a pair apart: it[2] is '1' in FA1= and NY1=, and
    // '2' in FA2= and NY2=.
    if (it.starts_with("FA1=") || it.starts_with("FA2=")) {
      int v = 0;
      if (!reader::first_number(it, v)) bad(it);
      (it[2] == '1' ? work.fa1 : work.fa2) = v;
    } else if (it.starts_with("NY1=") || it.starts_with("NY2=") || it.starts_with("MPA=")) {
      float v = 0.0f;
      // 0 gives no finite combination (a division by it): refused with the item.
      if (!reader::realp_item(it, v) || v == 0.0f) bad(it);
      if (it.starts_with("MPA=")) work.mpa = v;
      else (it[2] == '1' ? work.ny1 : work.ny2) = v;
    } else {
      bad(it);
    }
  }
  // The table grows by 16 records at a time.
  try {
    // A full table with room for 16 asks for 32, then 48. Growing here, inside the try, lets a
    // shortage of memory reach ALLOC_ERR; after it the push_back below has room and the vector
    // need not allocate.
    if (t.size() == t.capacity()) t.reserve(t.capacity() + 16);
  } catch (const std::bad_alloc&) {
    // A failed reserve leaves the capacity as it was, so 0 marks the first allocation and any
    // other value a later enlargement.
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, t.capacity() == 0 ? "FACOM_DMA-1" : "FACOM_DMA-2");
  }
  t.push_back(work);
}

// ---- FAVER ----------------------------------------------------------------------------

StatTable<FaverRec>& faver_table() { return g_faver; }

// True when at least one row of the part covers both section numbers, ends included. With PA=DOME
// FS=1-30 HS=1-5, sections 30 and 5 of DOME match, while 31 and 5 do not. An empty table gives
// false, so the caller cannot tell it from a table without a match.
bool faver_section(std::string_view part, int fs, int hs) {
  // The name is cut to the 8 characters a part name may have, so that a longer one is compared by
  // its first 8; shorter and empty names pass through substr unchanged.
  const Text<8> p(part.substr(0, 8));
  for (const FaverRec& r : g_faver) {
    if (!(r.pa == p)) continue;
    // A row that misses does not end the search, since a later row may hold another range of the
    // same part.
    if (r.fs_from <= fs && fs <= r.fs_to && r.hs_from <= hs && hs <= r.hs_to) return true;
  }
  return false;
}

// Builds one row from a part and two ranges and appends it after the last item. A key given twice
// on a line keeps its later value, so several ranges of one part need several statements.
KTR_READER(FAVER_DMA) {
  const auto bad = [](const Item& it) {
    reader::syntax_stop(" ERROR in FAVER data statement syntax for item :", it);
  };
  FaverRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    const auto ini = [] { g_faver.ini(); };
    const auto pri = [](int) {};
    if (reader::control_item(it, k, kFaverControl, ini, pri)) return;
    if (it.starts_with("PA=")) {
      work.pa = reader::part_of(it);
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      // n goes in as the room in r, here a single range, and an st below 0 reports an item that
      // could not be read.
      Range r[1];
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, r, st);
      if (st < 0) bad(it);
      // faver_section can match nothing in a range whose start lies above its end, so both ends
      // pass through here before they are stored.
      reader::sections_ascending(r[0].from, r[0].to);
      if (it[0] == 'F') {
        work.fs_from = r[0].from;
        work.fs_to = r[0].to;
      } else {
        work.hs_from = r[0].from;
        work.hs_to = r[0].to;
      }
    } else {
      bad(it);
    }
  }
  // Reached only when no item was refused and no control item ended the statement.
  g_faver.append(work);
}

// ---- FAPAR ----------------------------------------------------------------------------

FaparPar& FAPAR_PAR() {
  // INI and the run reset assign into this one object and do not replace it, so a reference taken
  // earlier stays valid and sees the new values.
  static FaparPar p;
  return p;
}

namespace {

// NB= (first value of one range), CF= and FA= (one real); true when the item was one of them.
template <class Par, class Bad>
bool common_item(const Item& it, Par& p, Bad&& bad) {
  // Par is FaparPar or FaposPar, so the members used here must carry the same names in both.
  // bad(it) is relied on to end the run, as the lines after it store the value without a further
  // test.
  if (it.starts_with("NB=")) {
    int v = 0;
    if (!reader::first_number(it, v)) bad(it);
    p.nb = v;
    return true;
  }
  if (it.starts_with("CF=") || it.starts_with("FA=")) {
    float v[1] = {0.0f};
    int n = 1, st = 0;
    ITEM_REALS(it.raw(), n, v, st);
    if (st < 0) bad(it);
    if (it[0] == 'C') {
      p.cf = v[0];
    } else {
      p.fa = v[0];
      // The factor goes to two places: p.fa is what the parameter print shows, g_fa is what FA()
      // returns.
      set_FA(v[0]);
    }
    return true;
  }
  // The first letter picks the target, and only UL= is subject to the zero test below; EL=0 is not
  // held back by it.
  if (it.starts_with("EL=") || it.starts_with("UL=")) {
    float v = 0.0f;
    if (!reader::realp_item(it, v)) bad(it);
    // A limit of 0 makes every utilization ratio infinite: refused with the item.
    if (it[0] == 'U' && v == 0.0f) bad(it);
    (it[0] == 'E' ? p.el : p.ul) = v;
    return true;
  }
  // Not a shared item: the caller passes it on to own(it).
  return false;
}

// The item loop of FAPAR and FAPOS over their parameters p: the control items (INI resets all
// but the print flag), PRI=, VER=ON (nothing to do), the items both share, then own(it) for the
// rest.
template <class Par, class Bad, class Own>
void parameter_items(int count, Items& items, Par& p, const reader::ControlItems& control, Bad&& bad,
                     Own&& own) {
  // Items work directly on p, with no local record in between, so their order counts: INI after
  // CO=9,7 undoes the CO= of the same line. What stands before a control item has been stored
  // already, and when control_item returns true the rest of the line is not read.
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    const auto ini = [&] {
      // Par{} puts pri back to its default as well; without this copy an INI would drop a print
      // already asked for, and FATPA_PRI would leave the set out.
      const int pri = p.pri;
      p = Par{};
      p.pri = pri;
    };
    if (reader::control_item(it, k, control, ini, p.pri)) return;
    // The whole item must match. One with text after the equals sign, such as PRI=1, goes on to
    // own(it), which refuses it.
    if (it == "PRI=") {
      p.pri = 1;
      continue;
    }
    // Accepted without effect; any other VER= value goes on to own(it) and is refused there.
    if (it == "VER=ON") continue;
    if (common_item(it, p, bad)) continue;
    // Has to come last, because own treats whatever it does not know as an error. A new item for
    // both statements therefore belongs in common_item.
    own(it);
  }
}

// n reals of the item into v (0 for those not given); a bad entry calls bad.
template <class Bad>
void reals(const Item& it, int n, float* v, Bad&& bad) {
  // The span is built from a bare pointer, so n must not exceed the room at v: the callers pass 2
  // for the pairs, 3 for the CO= of FAPOS and 6 for class_factors. cap is a copy because
  // ITEM_REALS takes the count as a variable.
  int cap = n, st = 0;
  ITEM_REALS(it.raw(), cap, std::span<float>(v, static_cast<std::size_t>(n)), st);
  if (st < 0) bad(it);
}

}  // namespace

// Handles only the paired factors; parameter_items has dealt with the rest before the lambda is
// called. Values last from one statement to the next: FAPAR CO=9,7 followed by FAPAR SH=11,9
// leaves CO at 9 and 7.
KTR_READER(FAPAR_DMA) {
  const auto bad = [](const Item& it) {
    reader::syntax_stop(" ERROR in FAPAR data statement syntax for item :", it);
  };
  FaparPar& p = FAPAR_PAR();
  parameter_items(count, items, p, kFaparControl, bad, [&](const Item& it) {
    if (it.starts_with("CO=")) reals(it, 2, p.co, bad);
    else if (it.starts_with("RE=")) reals(it, 2, p.re, bad);
    else if (it.starts_with("SH=")) reals(it, 2, p.sh, bad);
    else if (it.starts_with("ST=")) reals(it, 2, p.st, bad);
    else bad(it);
  });
}

void FAPAR_PRI() {
  const FaparPar& p = FAPAR_PAR();
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, "Fatigue design parameters :");
  param_line(3, "concrete C1 compression/compression             : ", p.co[0]);
  param_line(4, "concrete C1 compression/tension                 : ", p.co[1]);
  param_line(5, "rebar C3 factor                                 : ", p.re[0]);
  param_line(6, "rebar C4 factor                                 : ", p.re[1]);
  param_line(7, "shear C1 factor no sign change                  : ", p.sh[0]);
  param_line(8, "shear C1 factor    sign change                  : ", p.sh[1]);
  param_line(9, "stirrup C3 factor                               : ", p.st[0]);
  param_line(10, "stirrup C4 factor                               : ", p.st[1]);
  param_line(11, "LOG10(endurance limit rebars and stirrups)      : ", p.el);
  param_line(12, "utilization limit miners sum                    : ", p.ul);
  param_line(13, "factor concrete contribution to shear capasity  : ", p.cf);
  param_line(14, "pore pressure factor when compression           : ", p.fa);
  MESS_PRI(14);
}

// ---- FAPOS ----------------------------------------------------------------------------

FaposPar& FAPOS_PAR() {
  // A set of its own: FAPAR and FAPOS leave each other's values alone, apart from the pressure
  // factor that both pass to set_FA.
  static FaposPar p;
  return p;
}

namespace {

// RE= or ST=: C3 and C4 of class 1, then of classes 2 and 3; a class 2 or 3 factor of 0 (or
// not given) takes the class-1 factor of its kind, with a warning.
template <class Bad>
void class_factors(const Item& it, float* c3, float* c4, std::string_view what, Bad&& bad) {
  // Holds the pairs C3, C4 class by class: v[0] and v[1] for class 1, v[2] and v[3] for class 2,
  // v[4] and v[5] for class 3.
  float v[6] = {};
  reals(it, 6, v, bad);
  // Class 1 is stored first because the loop below copies from c3[0] and c4[0].
  c3[0] = v[0];
  c4[0] = v[1];
  struct Slot {
    int cls;
    bool is_c3;
  };
  // The order here is the order of the warnings. Class 1 is not listed, being the source of the
  // replacements.
  constexpr Slot slots[] = {{2, true}, {2, false}, {3, true}, {3, false}};
  for (const Slot& s : slots) {
    // C4 of class 3, for example, is v[(3 - 1) * 2 + 1] = v[5].
    const float given = v[(s.cls - 1) * 2 + (s.is_c3 ? 0 : 1)];
    float& dst = (s.is_c3 ? c3 : c4)[s.cls - 1];
    // ST=15.9,4.8,14 keeps 14 as C3 of class 2 and gives three warnings: C4 of classes 2 and 3
    // becomes 4.8, and C3 of class 3 becomes 15.9. Since 0 means not given, a factor of 0 cannot
    // be set for these classes.
    if (given != 0.0f) {
      dst = given;
      continue;
    }
    dst = s.is_c3 ? c3[0] : c4[0];
    std::string text = "***WARNING : no value defined for ";
    text.append(what).append(s.is_c3 ? " C3" : " C4").append(" factor for dsig ");
    text.append(s.cls == 2 ? "between 235 and 65 MPa," : "below 65 MPa,");
    std::string third = "             this factor defined as for dsig>235 MPa";
    plat::put_F(third, 12, 3, dst);
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, text);
    mb.set(3, third);
    // Sent within the loop, so the next missing factor can use the same three buffer lines.
    MESS_PRI(3);
    // Reading goes on with the factor taken over; the count keeps a trace of it for the run.
    ++run_info().warnings;
  }
}

}  // namespace

// Differs from FAPAR in the shape of its factors: CO= has a third value, and RE= and ST= take up
// to six, which class_factors splits into C3 and C4 arrays indexed by class.
KTR_READER(FAPOS_DMA) {
  const auto bad = [](const Item& it) {
    reader::syntax_stop(" ERROR in FAPOS data statement syntax for item :", it);
  };
  FaposPar& p = FAPOS_PAR();
  parameter_items(count, items, p, kFaposControl, bad, [&](const Item& it) {
    if (it.starts_with("CO=")) reals(it, 3, p.co, bad);
    else if (it.starts_with("SH=")) reals(it, 2, p.sh, bad);
    else if (it.starts_with("RE=")) class_factors(it, p.re_c3, p.re_c4, "rebar", bad);
    else if (it.starts_with("ST=")) class_factors(it, p.st_c3, p.st_c4, "stirrup", bad);
    else bad(it);
  });
}

// Index 0, 1 and 2 of the C3 and C4 arrays stand for the stress ranges above 235, from 235 down to
// 65, and up to 65 MPa. The labels here and the warning texts of class_factors must keep to that
// order.
void FAPOS_PRI() {
  const FaposPar& p = FAPOS_PAR();
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, "Fatigue design parameters :");
  param_line(3, "concrete C1 compression/compression             : ", p.co[0]);
  param_line(4, "concrete C1 compression/tension                 : ", p.co[1]);
  param_line(5, "concrete C5 for concrete/grout                  : ", p.co[2]);
  param_line(6, "rebar C3 factor (dsig>235 MPa)                  : ", p.re_c3[0]);
  param_line(7, "rebar C4 factor (dsig>235 MPa)                  : ", p.re_c4[0]);
  param_line(8, "rebar C3 factor (235>=dsig>65 MPa)              : ", p.re_c3[1]);
  param_line(9, "rebar C4 factor (235>=dsig>65 MPa)              : ", p.re_c4[1]);
  param_line(10, "rebar C3 factor (dsig=<65 MPa)                  : ", p.re_c3[2]);
  param_line(11, "rebar C4 factor (dsig=<65 MPa)                  : ", p.re_c4[2]);
  param_line(12, "shear C1 factor no sign change                  : ", p.sh[0]);
  param_line(13, "shear C1 factor    sign change                  : ", p.sh[1]);
  param_line(14, "stirrup C3 factor (dsig>235 MPa)                : ", p.st_c3[0]);
  param_line(15, "stirrup C4 factor (dsig>235 MPa)                : ", p.st_c4[0]);
  param_line(16, "stirrup C3 factor (235>=dsig>65 MPa)            : ", p.st_c3[1]);
  param_line(17, "stirrup C4 factor (235>=dsig>65 MPa)            : ", p.st_c4[1]);
  param_line(18, "stirrup C3 factor (dsig=<65 MPa)                : ", p.st_c3[2]);
  param_line(19, "stirrup C4 factor (dsig=<65 MPa)                : ", p.st_c4[2]);
  param_line(20, "LOG10(endurance limit rebars and stirrups)      : ", p.el);
  param_line(21, "utilization limit miners sum                    : ", p.ul);
  param_line(22, "factor concrete contribution to shear capasity  : ", p.cf);
  param_line(23, "pore pressure factor when compression           : ", p.fa);
  MESS_PRI(23);
}

// ---- WAVED ----------------------------------------------------------------------------

WavedTable& WAVED_TAB() {
  static WavedTable t;
  return t;
}

// The index holds positions and not pointers, so it stays right when recs_ moves its records while
// growing. The pointer returned here does not: it ends with the next new distribution or an ini().
// An unknown id gives nullptr.
const WavedRec* WavedTable::find(std::int32_t id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &recs_[static_cast<std::size_t>(it->second)];
}

// The same lookup for callers that change the record, such as get_or_add.
WavedRec* WavedTable::find(std::int32_t id) {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &recs_[static_cast<std::size_t>(it->second)];
}

// A known id returns its present record, which is what lets a distribution be spread over several
// statements. The reference is good only until another new id is added.
WavedRec& WavedTable::get_or_add(std::int32_t id) {
  if (WavedRec* r = find(id)) return *r;
  // Known ids have returned by now, so a full table still takes further blocks for the
  // distributions it holds.
  if (count() >= WAVED_MAX_RECORDS) waved_stop("    too many wave distributions, max=1000000");
  try {
    WavedRec r;
    r.id = id;
    recs_.push_back(r);
    // Comes after the push_back, when the new record stands at count() - 1: the first id gets
    // position 0. Every record needs its entry here, or find would miss it and the id would be
    // added twice.
    index_.emplace(id, count() - 1);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, recs_.empty() ? "WAVED_DMA-1" : "WAVED_DMA-2");
  }
  return recs_.back();
}

// Both containers go together, since an index entry left behind would point past the end of recs_.
// The print request pri is kept.
void WavedTable::ini() {
  std::vector<WavedRec>().swap(recs_);
  std::unordered_map<std::int32_t, int>().swap(index_);
}

// Takes a control word or an identity as second item, then pairs of load factor and number of
// waves. New blocks go after those the distribution already has, so repeated statements for one id
// extend it and do not replace it.
KTR_READER(WAVED_DMA) {
  WavedTable& t = WAVED_TAB();
  if (count < 2) waved_stop("    distribution identity missing");
  const Item& second = items(2);
  if (second.is_blank()) return;   // a broadcast of another word
  // Control words are compared as written.
  if (second.starts_with("INI")) {
    t.ini();
    return;
  }
  // Has to stand before the test for a single question mark, which would match this item too and
  // print the template in place of the help.
  if (second.starts_with("??")) {
    reader::print_lines(kWavedHelp);
    return;
  }
  if (second.starts_with("?")) {
    reader::print_line(kWavedTemplate);
    return;
  }
  if (second == "PRI=") {
    t.pri = 1;
    return;
  }
  int id = 0;
  // The identity comes in two forms: ID=101 is read as a keyed number, a bare 101 as an integer
  // field.
  if (second.starts_with("ID=")) {
    if (!reader::first_number(second, id)) waved_not_a_number(second);
  } else {
    long long v = 0;
    // At most six characters are read, so the value fits an int and the cast below loses nothing.
    if (!read_int_field(second.raw().substr(0, 6), 6, v)) waved_not_a_number(second);
    id = static_cast<int>(v);
  }
  WavedRec& r = t.get_or_add(id);
  // The statement word and the identity are not values. d, the number of blocks already held, is
  // where the new ones start.
  const int values = count - 2;
  const int d = r.nblk;
  // An odd value count places its last value in the block after the counted ones, which
  // must exist as well.
  if (d + (values + 1) / 2 > WAVED_MAX_BLOCKS) waved_stop("    too many wave blocks found, max=20");
  // Two values per block are enough room: the test above limits the values to that number even
  // when the record is empty. It must stay ahead of the loop, which writes to v[k - 3] without a
  // check of its own.
  float v[2 * WAVED_MAX_BLOCKS] = {};
  for (int k = 3; k <= count; ++k) {
    const Item& it = items(k);
    if (!read_real_field(it.view(), static_cast<int>(it.view().size()), v[k - 3])) waved_not_a_number(it);
  }
  // Only full pairs count. Five values on an empty record give nblk = 2, and the fifth lands in
  // blk[2][0], where the next statement for this id starts writing.
  r.nblk = d + values / 2;
  // i / 2 steps through the blocks and i % 2 selects factor (0) or number of waves (1): with d =
  // 2, v[3] goes to blk[3][1].
  for (int i = 0; i < values; ++i) r.blk[d + i / 2][i % 2] = v[i];
}

// Sends a heading for each distribution and then every block as a message of its own, so three
// buffer lines do for any number of blocks. An empty table prints nothing, and a distribution
// without blocks prints its heading alone.
void WAVED_PRI() {
  const WavedTable& t = WAVED_TAB();
  MessBuf& mb = mess_buf();
  for (int k = 1; k <= t.count(); ++k) {
    const WavedRec& r = t(k);
    std::string head = "Wave distribution Bas: ";
    plat::put_I(head, 10, r.id);
    mb.set(1, "");
    mb.set(2, head);
    mb.set(3, "  Block       Factor    Cycles");
    MESS_PRI(3);
    for (int i = 1; i <= r.nblk; ++i) {
      std::string s = "    ";
      plat::put_I(s, 3, i);
      s += "   ";
      plat::put_F(s, 10, 3, r.blk[i - 1][0]);
      // The number of waves as the nearest integer, halves away from zero.
      const double n = std::clamp(static_cast<double>(r.blk[i - 1][1]), -1.0e15, 1.0e15);
      // The clamp above keeps n within what llround can return; beyond the range of long long its
      // result would be unspecified. A stored 2.5 prints as 3.
      plat::put_I(s, 12, std::llround(n));
      mb.set(1, s);
      MESS_PRI(1);
    }
  }
}

// Prints the sets whose PRI= was given, in this fixed order whatever the order of the input, each
// followed by MESS_SEP. The flags stay set, so a second call prints them again.
void FATPA_PRI() {
  if (FAPAR_PAR().pri == 1) {
    FAPAR_PRI();
    MESS_SEP();
  }
  if (FAPOS_PAR().pri == 1) {
    FAPOS_PRI();
    MESS_SEP();
  }
  if (WAVED_TAB().pri == 1) {
    WAVED_PRI();
    MESS_SEP();
  }
}

namespace {
// FACOM is not in the INI broadcast.
const RunReset fatigue_data_reset_combinations([] { FACOM_SETS().clear(); });
// The fatigue parameters of a run, their print request included, are that run's.
const RunReset fatigue_data_reset_parameters([] {
  // A fresh object also clears pri, which the INI of the statement keeps.
  FAPAR_PAR() = FaparPar{};
  FAPOS_PAR() = FaposPar{};
  // Replaces records, index and print request in one step, so the index cannot outlive its
  // records.
  WAVED_TAB() = WavedTable{};
  // Belongs to neither parameter set, so it needs its own line; otherwise the next run would start
  // with the pressure factor of the last.
  g_fa = 0.0f;
});
}  // namespace

}  // namespace ktr
