// BRSEC and BRFOR: the readers of the beam reference sections and their target forces, and the
// look-ups of the beam-reference load cases (BLC).
#include "program/sections/brsec.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/edit.h"
#include "program/feresults/olc_list.h"
#include "program/common/dec_olc.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

StatTable<BrsecRec> g_brsec("BRSEC_DMA");
StatTable<BrforRec> g_brfor("BRFOR_DMA");
// Holds positions in g_brfor by ID. An ID may stand at several positions, walked with first() and
// next() until 0. The index has to grow and be emptied together with the table.
IdIndex g_brfor_by_id;
// BRFAC_BSI; `g_bsi_made` false until the load scaling builds it.
std::unordered_map<std::int32_t, std::int32_t> g_bsi;
bool g_bsi_made = false;

constexpr std::string_view kBrsecTemplate = "BRSEC BS= PA= FS= HS= B1= B2= B3= OLC= TAB=";
constexpr std::string_view kBrforTemplate = "BRFOR ID= BS= NF= V2= V3= TM= M2= M3= TAB=";

constexpr std::string_view kBrsecHelp[] = {
    "",
    " BRSEC data statement syntax :",
    " Purpose : define Beam Reference Sections (=load scaling sections)",
    "",
    " One line for each section :",
    "   BS=bs       : beam section identity No.",
    "   B1=x1,y1,z1 : beam section 1-axis, has to be normal to the beam section",
    "   B2=x2,y2,z2 : beam section 2-axis",
    "   B3=x3,y3,z3 : beam section 3-axis",
    "                 of B2 and B3 the missing one is calculated",
    "   OLC=l1-l2   : OLC range of the loadcases to be scaled, max 6 loadcases",
    "   TAB=        : print of geometry data",
    "",
    " One or more lines to define beam section location(s) :",
    "   PA=pa       : part name",
    "   FS=fs       : F-section No. with",
    "   HS=h1-h2    : H-section range, default all",
    "   or",
    "   HS=hs       : H-section No. with",
    "   FS=f1-f2    : F-section range, default all",
    "   a location line ends with FS= or HS=",
    "",
    " Example :",
    "   BRSEC BS=1  B1=1,0,0  B2=0,1,0  OLC=1-6  TAB=",
    "   BRSEC PA=PART1  HS=1  FS=1-48",
    "   BRSEC PA=PART2  HS=1  FS=1-48",
    "   BRSEC PA=PART3  HS=1  FS=1-48",
    "",
    " Help text :",
    "   BRSEC ?   : print a template line for the BRSEC data statement",
    "   BRSEC ??  : print HELP text lines for the BRSEC data statement",
    "",
};
static_assert(std::size(kBrsecHelp) == 32);

constexpr std::string_view kBrforHelp[] = {
    "",
    " BRFOR data statement syntax :",
    " Purpose : define Beam Reference Section forces and moments",
    "",
    "   ID=id   : identity No. of the load (BLC), referenced from BASCO, DECAS and TABLE",
    "   BS=bs   : beam reference section identity No. (BRSEC)",
    "   NF=     : normal force (kN)",
    "   V2=     : shear force in the 2-direction (kN)",
    "   V3=     : shear force in the 3-direction (kN)",
    "   TM=     : torsion moment (kNm)",
    "   M2=     : bending moment about the 2-axis (kNm)",
    "   M3=     : bending moment about the 3-axis (kNm)",
    "   TAB=    : print of the force table",
    "",
    " Example :",
    "   BRFOR ID=3 BS=1 NF=1.E4 V2=12345 M3=-876.E3 TAB=",
    "",
    " Help text :",
    "   BRFOR ?   : print a template line for the BRFOR data statement",
    "   BRFOR ??  : print HELP text lines for the BRFOR data statement",
};
static_assert(std::size(kBrforHelp) == 20);

// The pattern PriMatch::none goes with the empty print callback that the reader hands to
// control_item.
constexpr reader::ControlItems kBrsecControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                             reader::PriMatch::none, kBrsecTemplate, kBrsecHelp};
constexpr reader::ControlItems kBrforControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                             reader::PriMatch::none, kBrforTemplate, kBrforHelp};

constexpr std::string_view kBrsecSyntax = " ***ERROR in BRSEC data statement syntax for item :";
constexpr std::string_view kBrforSyntax = " ***ERROR in BRFOR data statement syntax for item :";

[[noreturn]] void brsec_bad(const Item& it) { reader::syntax_stop(kBrsecSyntax, it); }

// Lines are set from number 2 on, because n starts at 1 and is raised before each use. Two lines
// fill 2 and 3, and ERROR_STOP gets 3, the number of the last one. The views may point to
// temporary strings of the caller, which live until the call has ended.
[[noreturn]] void stop_lines(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int n = 1;
  for (std::string_view l : lines) mb.set(++n, l);
  ERROR_STOP(n);
}

// An item of a location line met where the line has no location: the statement and item named.
[[noreturn]] void location_stop(const Item& it, std::string_view why) {
  MessBuf& mb = mess_buf();
  mb.set(2, kBrsecSyntax);
  mb.set(3, it.view());
  mb.set(4, why);
  ERROR_STOP(4);
}

std::string axis_line(const char* axis, int bs) {
  plat::Line l;
  l << plat::A("    ") << plat::A(axis) << plat::A(" already defined for BRSEC ") << plat::I(3, bs);
  return l.str();
}

// Takes axis as 1, 2 or 3. The components go to a zeroed local array first, so a component that is
// not read stays 0 and the record is touched only after all checks.
void brsec_axis_item(const Item& it, BrsecRec& work, int axis) {
  float* b = axis == 1 ? work.b1 : (axis == 2 ? work.b2 : work.b3);
  std::array<float, 3> v{};
  int n = 3, st = 0;
  ITEM_REALS(it.raw(), n, v, st);
  if (st < 0) brsec_bad(it);
  // Three zero components stand for an axis not yet defined. B1=0,0,0 therefore leaves the axis
  // open for a later B1=, while one nonzero component closes it.
  if (b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f) {
    const char* name = axis == 1 ? "B1" : (axis == 2 ? "B2" : "B3");
    stop_lines({axis == 1 ? " ***ERROR found in BRSEC data statement :" : " ***ERROR in BRSEC data statement :",
                axis_line(name, work.bs)});
  }
  for (int i = 0; i < 3; ++i) b[i] = v[static_cast<std::size_t>(i)];
}

// OLC=: each range with a first number of at least 1 and a last number not below it adds
// first..last (a step is not used); a seventh number is refused. More ranges than six are
// read, so that the seventh number is seen wherever it stands.
void olc_item(const Item& it, BrsecRec& work) {
  std::array<Range, 40> r{};
  int n = static_cast<int>(r.size()), st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  if (st < 0) brsec_bad(it);
  // The numbers are gathered apart from the record and replace its list as a whole at the end.
  std::int32_t list[BrsecRec::kMaxOlc] = {};
  int got = 0;
  for (int i = 0; i < n; ++i) {
    const Range& e = r[static_cast<std::size_t>(i)];
    // A range with either end below 1 adds nothing and raises no error.
    if (e.from < 1 || e.to < 1) continue;
    // A range from high to low counts down (OLC=3-1: 3, 2, 1).
    const long long step = e.to >= e.from ? 1 : -1;
    // The loop ends one step past the last number, which suits both directions: 5-5 runs once and
    // stops at 6, 3-1 stops at 0. The wide type keeps that stop value from overflowing when the
    // last number is the largest 32-bit one.
    for (long long v = e.from; v != static_cast<long long>(e.to) + step; v += step) {
      // Tested before the store, so list is never written past its end. With OLC=1-4,8-10 the
      // numbers 1, 2, 3, 4, 8 and 9 fill the six slots and 10 stops the run.
      if (got == BrsecRec::kMaxOlc)
        stop_lines({" ***ERROR in BRSEC data statement :", "    more than 6 OLC given"});
      list[got++] = static_cast<std::int32_t>(v);
    }
  }
  // All six slots are copied, unused ones as 0. blc_sum ends at the first slot below 1 while
  // BRFAC_OLC counts by olc_count, so the list must stay without gaps and agree with the count.
  std::copy(std::begin(list), std::end(list), work.olc);
  work.olc_count = got;
}

// FS= and HS=: the last of them in a line decides the kind of the entry.
void brsec_section_item(const Item& it, BrsecRec& work) {
  std::array<Range, 1> r{};
  int n = 1, st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  if (st < 0) brsec_bad(it);
  // Needs at least one location entry. The reader sees to that by refusing FS= and HS= until PA=
  // has opened one.
  const int e = work.locations - 1;
  const bool f = it.starts_with("FS=");
  const bool single = r[0].from == r[0].to;
  std::int32_t* pair = f ? work.fs[e] : work.hs[e];
  // A single number sets only the first of the pair; the second keeps the value it had.
  pair[0] = r[0].from;
  if (!single) {
    pair[1] = r[0].to;
    reader::sections_ascending(pair[0], pair[1]);
  }
  // FS=5 and HS=1-4 both give kind 1 (one F-section, a range of H-sections); HS=1 and FS=1-48 both
  // give kind 2. In a line HS=1 FS=1-48 the two items agree, so their order does not matter.
  work.kind[e] = (f == single) ? 1 : 2;
}

void coordinate_item(const Item& it, BrsecRec& work, int axis) {
  std::array<float, 2> v{};
  int n = 2, st = 0;
  ITEM_REALS(it.raw(), n, v, st);
  // Stricter than the other items: any nonzero status stops here, not only a negative one. The
  // check comes before the test of coord_flag, so a malformed range stops the run even where a
  // valid one would be ignored.
  if (st != 0 || n < 1) {
    const char* name = axis == 0 ? "XR" : (axis == 1 ? "YR" : "ZR");
    stop_lines({"***ERROR in BRSEC data statement :",
                std::string("   illegal specification of ") + name + " range. Ex: " + name + "=9,9.2",
                it.view()});
  }
  // The flag belongs to the record, and each location line starts from a copy of that record. A
  // range taken for one location therefore shuts out ranges for all later locations of the
  // section.
  if (work.coord_flag != 0) return;  // a section takes one coordinate range in all
  const int e = work.locations - 1;
  work.coord_flag = 1;
  work.axis_flag[axis][e] = 1;
  // One value x: the range (x - 0.01, x), the tolerance below the value only.
  work.axis_min[axis][e] = n == 1 ? static_cast<double>(v[0]) - 0.01 : v[0];
  // XR=9 gives 8.99 to 9, and XR=9,9.2 gives 9 to about 9.2.
  work.axis_max[axis][e] = n == 1 ? v[0] : v[1];
}

// BRFAC_BSI points into the records: it goes with them.
void brsec_ini() {
  g_brsec.ini();
  g_bsi.clear();
  // With the flag down brfac_bsi returns 0, so BRFOR records still stored resolve to no section
  // until BRFAC_BSI_CRE has run again.
  g_bsi_made = false;
}
void brfor_ini() {
  g_brfor.ini();
  // The index holds positions in the table just emptied; left as it was, it would lead look-ups to
  // records that are gone.
  g_brfor_by_id.clear();
}

// The BRSEC record of the BRFOR record at position k; nullptr when its BS resolves to none.
const BrsecRec* section_of(int k) {
  const int p = brfac_bsi(g_brfor(k).bs);
  // Position 0 means no section. The upper bound keeps a position from an earlier build of the map
  // from reaching past the present end of the table.
  return p > 0 && p <= g_brsec.count() ? &g_brsec(p) : nullptr;
}

}  // namespace

// Callers get the table itself. Neither g_bsi nor g_brfor_by_id follows changes made through these
// references, so records must keep their positions and identities.
StatTable<BrsecRec>& BRSEC_SETS() { return g_brsec; }
StatTable<BrforRec>& BRFOR_SETS() { return g_brfor; }

KTR_READER(BRSEC_DMA) {
  if (count >= 2 && reader::control_item(
                        [&] {
                          Item it = items(2);
                          UPCASE_KEY(0, it);
                          return it;
                        }(),
                        2, kBrsecControl, brsec_ini, [](int) {}))
    return;
  // A section line starts from the defaults, so without BS= it defines section 1.
  BrsecRec work;
  bool olc_seen = false, location = false;
  bool section_last = false;  // the last item was FS= or HS=
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // Cleared for each item, so it is true after the loop only if the very last item was FS= or
    // HS=.
    section_last = false;
    if (it.starts_with("BS=")) {
      if (!reader::first_number(it, work.bs)) brsec_bad(it);
      // BS= empties the locations: a location item after it has no entry to go to.
      work.locations = 0;
      location = false;
    } else if (it.starts_with("B1=") || it.starts_with("B2=") || it.starts_with("B3=")) {
      // The digit in the key is the axis number: B2= gives 2.
      brsec_axis_item(it, work, it[1] - '0');
    } else if (it.starts_with("OLC=")) {
      // olc_item replaces the list, so a second OLC= in the line would drop the numbers of the
      // first.
      if (olc_seen) {
        std::string l2;
        plat::put_list_text(l2, " ***ERROR in BRSEC data statement for BS=");
        plat::put_list_int(l2, work.bs);
        plat::put_list_text(l2, " : ");
        stop_lines({l2, "    OLC input must be given in one block"});
      }
      olc_seen = true;
      olc_item(it, work);
    } else if (it.starts_with("TAB=")) {
      work.print = "ON  ";
    } else if (it.starts_with("PA=")) {
      // A location line belongs to the section stored last.
      if (g_brsec.empty())
        location_stop(it, "    a location line (PA=) needs a BRSEC section line (BS=) before it");
      // The whole record is copied, which replaces whatever earlier items of the line had put into
      // work. PA= therefore has to stand before the other items of a location line, and once per
      // line.
      work = g_brsec.last();
      // Tested before the count is raised, so locations stays within 1 to 16 here and locations -
      // 1 is a valid entry index.
      if (work.locations == BrsecRec::kMaxLocations)
        location_stop(it, "    more than 16 locations given for one beam section");
      ++work.locations;
      work.part[work.locations - 1] = reader::part_of(it);
      location = true;
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      if (!location) location_stop(it, "    FS= and HS= have to follow PA= in a location line");
      brsec_section_item(it, work);
      section_last = true;
    } else if (it.starts_with("XR=") || it.starts_with("YR=") || it.starts_with("ZR=")) {
      if (!location) location_stop(it, "    XR=, YR= and ZR= have to follow PA= in a location line");
      // The keys X, Y and Z become the indices 0, 1 and 2 of the axis arrays.
      coordinate_item(it, work, it[0] - 'X');
    } else {
      brsec_bad(it);
    }
  }
  // A location line ending with FS= or HS= completes the section it belongs to.
  if (section_last) g_brsec.last() = work;
  else g_brsec.append(work);
}

KTR_READER(BRFOR_DMA) {
  if (count >= 2 && reader::control_item(
                        [&] {
                          Item it = items(2);
                          UPCASE_KEY(0, it);
                          return it;
                        }(),
                        2, kBrforControl, brfor_ini, [](int) {}))
    return;
  BrforRec work;
  // The order is that of BrforRec::target, since the index found here is used there: TM= gives 3.
  constexpr std::string_view kTargets[6] = {"NF=", "V2=", "V3=", "TM=", "M2=", "M3="};
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    auto brfor_bad = [&] { reader::syntax_stop(kBrforSyntax, it); };
    int target = -1;
    for (int i = 0; i < 6 && target < 0; ++i)
      if (it.starts_with(kTargets[i])) target = i;
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) brfor_bad();
    } else if (it.starts_with("BS=")) {
      // Read as a range, not as a plain number, so that a span such as BS=1-2 is noticed and
      // refused.
      std::array<Range, 1> r{};
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, r, st);
      if (st < 0) brfor_bad();
      if (r[0].from != r[0].to) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in BRFOR data statement syntax for item : ", it.view());
        mb.set(3, "    More than one BRSEC assigned to BRFOR ", items(2).view());
        mb.set(4, "    only one beam section permitted per BRFOR load");
        ERROR_STOP(4);
      }
      work.bs = r[0].from;
    } else if (target >= 0) {
      float v = 0.0f;
      if (!reader::real_item(it, v)) brfor_bad();
      work.target[target] = v;
    } else if (it.starts_with("TAB=")) {
      work.print = "ON  ";
    } else {
      brfor_bad();
    }
  }
  // Append comes first, because count() is then the position of the new record, which the index
  // needs. Records with the same ID are all kept: blc_sum uses the first, BRFAC_OLC all of them.
  g_brfor.append(work);
  g_brfor_by_id.add(work.id, g_brfor.count());
}

void BRFAC_BSI_CRE() {
  g_bsi.clear();
  // Going upwards lets a later record overwrite an earlier one: with BS 5 at positions 1 and 2, 5
  // leads to 2. Positions start at 1, which leaves 0 free to mean none. Identities below 1 get no
  // entry.
  for (int k = 1; k <= g_brsec.count(); ++k)
    if (g_brsec(k).bs >= 1) g_bsi[g_brsec(k).bs] = k;
  g_bsi_made = true;
}

int brfac_bsi(int bs) {
  if (!g_bsi_made) return 0;
  const auto it = g_bsi.find(bs);
  return it == g_bsi.end() ? 0 : it->second;
}

void BRSEC_CHE(int& n) {
  // Only the BRFOR identity is tested. An n that is kept may still have no section, in which case
  // the look-ups give zeros or add nothing.
  if (!g_brfor_by_id.has(n)) n = 0;
}

namespace {
// The factored sum of the OLC values of BLC n into out[0..N-1] (the rest of out stays zero):
// the first BRFOR record with ID n, its section's OLC slots up to the first slot without an
// OLC, values(olc, re, im) giving the N real and imaginary values of an OLC.
template <int N, std::size_t M, class Values>
void blc_sum(int identity, std::array<float, M>& out, Values&& values) {
  // Cleared before the look-ups, so each early return leaves zeros and not the values of an
  // earlier call.
  out.fill(0.0f);
  const int k = g_brfor_by_id.first(identity);
  if (k == 0) return;
  const BrsecRec* s = section_of(k);
  if (s == nullptr) return;
  double sum[N] = {};
  for (int slot = 0; slot < BrsecRec::kMaxOlc && s->olc[slot] >= 1; ++slot) {
    float re[N], im[N];
    // The imaginary values are fetched because the source delivers both, but only the real ones
    // enter the sum.
    values(s->olc[slot], re, im);
    const double x = g_brfor(k).factor[slot];
    // Factors 0.5 and 2 with real values 10 and 3 give 5 + 6 = 11. The sum is kept in double and
    // rounded to float once at the end.
    for (int c = 0; c < N; ++c) sum[c] += x * re[c];
  }
  for (int c = 0; c < N; ++c) out[static_cast<std::size_t>(c)] = static_cast<float>(sum[c]);
}
}  // namespace

void BRSEC_RET(int identity, std::array<float, 8>& forces) {
  blc_sum<8>(identity, forces, [](int olc, float* re, float* im) { olc_source().olc_forces(olc, re, im); });
}

void BRFOR_RET(int identity, std::array<float, 18>& disp) {
  // Six values are summed into an array of 18; the fill in blc_sum accounts for the other twelve.
  blc_sum<6>(identity, disp, [](int olc, float* re, float* im) { olc_source().olc_node_disp(olc, re, im); });
}

void BRFAC_OLC(int identity, const std::array<float, 8>& c, float q, float r,
               std::span<double> a1, std::span<double> a2, std::span<std::int32_t> used,
               int mode, int first) {
  const OlcList& list = OLC_LIST();
  // Calls for several BLCs add up in the same accounts, so first = 1 belongs to the first of them
  // only. Clearing covers eight values per listed OLC, cut to the size of each span. The marks in
  // used are not cleared here.
  if (first == 1) {
    const std::size_t n = std::size_t{8} * static_cast<std::size_t>(list.count());
    std::fill(a1.begin(), a1.begin() + static_cast<std::ptrdiff_t>(std::min(n, a1.size())), 0.0);
    std::fill(a2.begin(), a2.begin() + static_cast<std::ptrdiff_t>(std::min(n, a2.size())), 0.0);
  }
  for (int k = g_brfor_by_id.first(identity); k > 0; k = g_brfor_by_id.next(k)) {
    const BrsecRec* s = section_of(k);
    // A record without a section is passed over, and further records with the same ID still count.
    if (s == nullptr) continue;
    for (int slot = 0; slot < s->olc_count && slot < BrsecRec::kMaxOlc; ++slot) {
      const int p = list.position(s->olc[slot]);
      // The position p starts at 1 and the accounts at 0: p = 3 takes elements 16 to 23. For p
      // below 1 this offset is meaningless, and the test of p below comes before any use of it.
      const std::size_t at = std::size_t{8} * static_cast<std::size_t>(p - 1);
      // An OLC that is not in the list has no account.
      if (p < 1 || at + 8 > a1.size() || at + 8 > a2.size() ||
          static_cast<std::size_t>(p) > used.size())
        continue;
      const double x = g_brfor(k).factor[slot];
      // Marked even when the factor is 0, so the mark tells that the OLC belongs to the BLC, not
      // that anything was added.
      used[static_cast<std::size_t>(p - 1)] = 1;
      for (int j = 0; j < 8; ++j) {
        const double cj = c[static_cast<std::size_t>(j)];
        // With x = 0.5, q = 2 and cj = 4, mode 2 adds 4 to a1. A mode other than 2 and 3 adds x *
        // cj = 2 there, without q or r.
        if (mode == 2) a1[at + static_cast<std::size_t>(j)] += x * q * cj;
        else if (mode == 3) a2[at + static_cast<std::size_t>(j)] += x * r * cj;
        else a1[at + static_cast<std::size_t>(j)] += x * cj;
      }
    }
  }
}

}  // namespace ktr
