// TABLE: the statement reader. One line makes one table request; the requests wait in
// table_requests() for the table driver.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

constexpr std::string_view SYNTAX = " ***ERROR in TABLE data statement syntax for item : ";

// Printed as it stands for the ? item. Nothing here drives the parsing: an item or table type
// becomes valid through TABLE_DMA and TABLE_TYPES, so a change there needs its line here by hand.
constexpr std::string_view TEMPLATE[] = {
    " TABLE OF=fnm : redirect the print of this and the following tables to an old file (appended)",
    " TABLE NF=fnm : redirect the print of this and the following tables to a new file",
    " TABLE TAB=NC SE= EL= : element node coordinates",
    " TABLE TAB=ND SE= ENR= X1= X2= X3= OLC= ELC= BAS= PHA= : node displacements",
    " TABLE TAB=LR BAS= PHA= : load resultants of BAS combinations",
    " TABLE TAB=BC PA= FS= HS= BAS= PHA= : BAS accounts of BAS combinations",
    " TABLE TAB=OC PA= FS= HS= BAS= PHA= FM= : OLC accounts of BAS combinations",
    " TABLE TAB=EC PA= FS= HS= BAS= PHA= FM= : ELC accounts of BAS combinations",
    " TABLE TAB=SR PA= FS= HS= : rebar layer areas of each design section",
    " TABLE TAB=RS PA= FS= HS= : rebar layer areas sorted per face and direction",
    " TABLE TAB=RT : rebar types",
    " TABLE TAB=RQ LS= ILC= OLC= ELC= BAS= BLC= PHA= : reinforcement quantities",
    " TABLE TAB=SS PA= FS= HS= : stirrup areas of each design section",
    " TABLE TAB=ST PA= FS= HS= : tendon layer areas of each design section",
    " TABLE TAB=ES SE= EL= RN= ALC= : element integration point stresses",
    " TABLE TAB=EL PA= FS= HS= : shell-section element data",
    " TABLE TAB=IN PA= FS= HS= : shell-section integration data",
    " TABLE TAB=EX PA= FS= HS= : shell-section extrapolation data",
    " TABLE TAB=AX PA= FS= HS= : shell-section 123 axes components",
    " TABLE TAB=GE PA= FS= HS= CC= : shell-section geometry data",
    " TABLE TAB=FM PA= FS= HS= OLC= : shell-section OLC forces and moments",
    " TABLE TAB=CMP : design concrete material properties",
    " TABLE TAB=DF PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case forces and moments",
    " TABLE TAB=DP PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case principal forces",
    " TABLE TAB=PF PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case peak forces",
    " TABLE TAB=PP PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case peak principal forces",
    " TABLE TAB=WF PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case Wp-forces and moments",
    " TABLE TAB=DR PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : design-case response",
    " TABLE TAB=DRV PA= FS= HS= ILC= OLC= ELC= BAS= BLC= PHA= : General Method verification",
    " TABLE UR=CS PA= FS= HS= SK= LS= FA= PHA= FM= TV= : concrete compressive stresses",
    " TABLE UR=FR PA= FS= HS= SK= LS= FA= PHA= FM= TV= : FR-concrete tensile strains",
    " TABLE UR=RS PA= FS= HS= SK= LS= RL= AL= DR= PHA= FM= TV= : tensile rebar layer stresses",
    " TABLE UR=RC PA= FS= HS= SK= LS= RL= AL= PHA= FM= TV= : compressive rebar layer stresses",
    " TABLE UR=RR PA= FS= HS= SK= LS= PHA= FM= TV= : capacity-reserved rebar layer areas",
    " TABLE UR=TS PA= FS= HS= SK= LS= TL= PHA= FM= TV= : tendon layer stresses",
    " TABLE UR=VC PA= FS= HS= SK= LS= PHA= FM= TV= : concrete shear tension capacities",
    " TABLE UR=CC PA= FS= HS= SK= LS= PHA= FM= TV= : concrete shear compression capacities",
    " TABLE UR=ST PA= FS= HS= SK= LS= PHA= FM= TV= : stirrup capacities",
    " TABLE UR=CW PA= FS= HS= SK= PHA= FM= TV= : crack widths (LS=CRW)",
    " TABLE UR=SW PA= FS= HS= SK= PHA= FM= TV= : uncracked tensile stresses (LS=CRW)",
    " TABLE UR=TW PA= FS= HS= SK= TL= PHA= FM= TV= : tendon crack widths (LS=CRW)",
    " TABLE UR=CZ PA= FS= HS= SK= PHA= FM= TV= : tightness from the compression zone (LS=CRW)",
    " TABLE UR=CT PA= FS= HS= SK= PHA= FM= TV= : tightness from crack widths (LS=CRW)",
    " TABLE UR=MS PA= FS= HS= SK= PHA= FM= TV= : tightness from the membrane stress (LS=CRW)",
    " TABLE UR=NC PA= FS= HS= SK= PHA= : peak tightness of CZ and CT (LS=CRW)",
    " TABLE UR=TC PA= FS= HS= SK= PHA= FM= TV= : tendon decompression (LS=CRW)",
    " TABLE UR=MAX PA= FS= HS= DR= BC= EC= OC= FM= : maximum utilization over an area",
};
// Pins the number of lines: adding or dropping a template line without changing this number stops
// the build. HELP has the same guard below.
static_assert(std::size(TEMPLATE) == 47);

constexpr std::string_view HELP[] = {
    "",
    "     TABLE statement syntax :",
    "     Purpose : order print of tables",
    "",
    "     Node coordinates :",
    "       TAB=NC  element node coordinates            SE= EL=",
    "     Node displacements :",
    "       TAB=ND  node displacements                  SE= ENR= X1= X2= X3=",
    "               of OLC, ELC or BAS load cases       OLC= ELC= BAS= PHA=",
    "               X1=x,y,z X2=x,y,z X3=x,y,z : directions of d1, d2, d3",
    "     Element stresses :",
    "       TAB=ES  integration point stresses          SE= EL= RN= ALC=",
    "     Shell-section data :",
    "       TAB=EL  element data                        PA= FS= HS=",
    "       TAB=IN  integration data                    PA= FS= HS=",
    "       TAB=EX  extrapolation data                  PA= FS= HS=",
    "       TAB=AX  123 axes components                 PA= FS= HS=",
    "       TAB=GE  geometry data                       PA= FS= HS= CC=",
    "               CC=x,y : cell centre, radius and angle of each section",
    "       TAB=FM  OLC forces and moments              PA= FS= HS= OLC=",
    "     Rebar types :",
    "       TAB=RT  rebar types of the RETYP statements",
    "     BAS accounts :",
    "       TAB=BC  BAS factors of BAS combinations     PA= FS= HS= BAS= PHA=",
    "       TAB=OC  OLC factors of BAS combinations     PA= FS= HS= BAS= PHA= FM=",
    "       TAB=EC  ELC factors of BAS combinations     PA= FS= HS= BAS= PHA= FM=",
    "     Load resultants :",
    "       TAB=LR  load resultants of BAS combinations BAS= PHA=",
    "     Design-case data :",
    "       TAB=DF  forces and moments                  PA= FS= HS= load cases PHA=",
    "       TAB=DP  principal forces and moments        PA= FS= HS= load cases PHA=",
    "       TAB=PF  peak forces and moments             PA= FS= HS= load cases PHA=",
    "       TAB=PP  peak principal forces and moments   PA= FS= HS= load cases PHA=",
    "       TAB=WF  Wp-forces and moments               PA= FS= HS= load cases PHA=",
    "       TAB=DR  design-case response                PA= FS= HS= load cases PHA=",
    "       TAB=DRV General Method verification         PA= FS= HS= load cases PHA=",
    "       TAB=SST element and section stiffness data",
    "       TAB=CMP design concrete material properties",
    "       TAB=RQ  reinforcement quantities            LS= load cases PHA=",
    "     Section rebar, stirrup and tendon data :",
    "       TAB=SR  rebar layer areas                   PA= FS= HS=",
    "       TAB=RS  rebar layer areas per face/direction PA= FS= HS=",
    "       TAB=SS  stirrup areas                       PA= FS= HS=",
    "       TAB=ST  tendon layer areas                  PA= FS= HS=",
    "     Utilization tables (common items PA= FS= HS= SK= LS= load cases PHA= FM= TV=) :",
    "       UR=RS   tensile rebar layer stresses        RL= AL= DR=",
    "       UR=RC   compressive rebar layer stresses    RL= AL=",
    "       UR=RR   capacity-reserved rebar layer areas",
    "       UR=TS   tendon layer stresses               TL=",
    "       UR=VC   concrete shear tension capacities",
    "       UR=CC   concrete shear compression capacities",
    "       UR=ST   stirrup capacities",
    "       UR=CS   concrete compressive stresses       FA=",
    "       UR=FR   FR-concrete tensile strains         FA=",
    "       UR=CW   crack widths face 1 and/or 2 (LS=CRW)",
    "       UR=TW   tendon crack widths (LS=CRW)        TL=",
    "       UR=CZ   tightness from the compression zone (LS=CRW)",
    "       UR=CT   tightness from crack widths (LS=CRW)",
    "       UR=SW   uncracked tensile stresses (LS=CRW)",
    "       UR=TC   tendon decompression (LS=CRW)       TL=",
    "       UR=MS   tightness from the membrane stress (LS=CRW)",
    "       UR=NC   peak tightness of CZ and CT (LS=CRW) PA= FS= HS= SK= load cases PHA=",
    "       UR=MAX  maximum utilization over an area    PA= FS= HS= DR= BC= EC= OC= FM=",
    "     Threshold and forces :",
    "       TV=value : print only sections whose peak utilization exceeds the value",
    "       FM=      : print the section forces and moments too",
    "     Sections :",
    "       PA=part  : part name                                   [all]",
    "       FS=f1-f2 : F-section range                             [all]",
    "       HS=h1-h2 : H-section range                             [all]",
    "       SE=n     : superelement, 1000*type+index",
    "       EL=n     : element number",
    "       ENR=a-b-c,... : external node ranges, at most 10 triplets",
    "     Peak modes :",
    "       SK=E     : peak per design section (element)           [E]",
    "       SK=F     : peak per F-section",
    "       SK=H     : peak per H-section",
    "       SK=A     : peak of the area",
    "     Load cases :",
    "       ILC=a-b-c,... : ILC load cases, at most 10 triplets    [all]",
    "       OLC=a-b-c,... : OLC load cases, at most 10 triplets    [all]",
    "       ELC=a-b-c,...:XY : ELC load cases, at most 10 triplets [all]",
    "       BAS=a-b-c,...:XY : BAS combinations, at most 10 triplets [all]",
    "       BLC=a-b-c,...:XY : BLC load cases, at most 10 triplets [all]",
    "         :XY  version letters as defined by the REROV statements,",
    "              all versions when omitted",
    "         at most 10 load-case items per TABLE statement",
    "       PHA=a-b-c,... : wave phases in degrees, at most 24       [all]",
    "       PHA=ALL  : the phases 0, 15, ..., 345",
    "       SE=, EL=, RN= and ALC= take the first number of a range",
    "     Analysis results :",
    "       RN=n     : analysis run number                         [1]",
    "       ALC=n    : analysis load number",
    "     Limit state :",
    "       LS=ULS, ALS, SLS, CRW or FLS                           [all]",
    "     Rebar and tendon layers :",
    "       RL=id    : RELOC location identity, RL=ALL each one    [all]",
    "                  (after UR=RS or UR=RC)",
    "       AL=deg   : rebar layer direction angle                 [all]",
    "                  (after UR=RS or UR=RC)",
    "       FA=1, 2 or ALL : concrete face                         [all]",
    "       TV=, FM=, DR=, BC=, EC=, OC= : see the utilization tables",
    "       TL=id    : tendon layer identity, TL=ALL each one      [all]",
    "                  (after UR=TS, UR=TW or UR=TC)",
    "     Decimals :",
    "       ND=3     : section forces and moments with 3 decimals  [0]",
    "     Print redirection :",
    "       OF=fnm   : print to an old file, appended (blank: the listing)",
    "       NF=fnm   : print to a new file (blank: the listing)",
    "                  the redirection holds for the following TABLE statements",
    "                  of the same run",
    "     Help :",
    "       ?        : print the template lines",
    "       ??       : print this text",
    "       INI      : remove all TABLE statements given so far",
    "",
    "     The tables are printed after the next design or analysis run,",
    "     in the order of the TABLE statements; a TABLE statement applies",
    "     to the next run only.",
    "",
    "     Example :",
    "     TABLE PA=WALL TAB=EL FS=1-5 HS=4",
};
static_assert(std::size(HELP) == 122);

// Prints the item in its present state, so what a caller has already blanked out of it no longer
// shows in the message. It does not return, which lets callers go on without testing a result.
[[noreturn]] void syntax(const Item& it) { stop_with_lines({std::string(SYNTAX), it.str()}); }
// As syntax, with a second line that tells the user what the item needs.
[[noreturn]] void syntax_note(const Item& it, std::string_view note) {
  stop_with_lines({std::string(SYNTAX).append(it.view()), std::string(note)});
}

// The triplets of a list item, at most `cap`; an entry with step 0 or one entry too many
// stops the run with the syntax message.
int triplets_of(const Item& it, Range* out, int cap) {
  // One element more than the largest cap, so that a surplus entry is read and counted instead of
  // going unnoticed.
  std::array<Range, TABLE_TRIPLETS_MAX + 1> r{};
  // On the way in n is the room offered, on the way out the number of entries found. With cap 1
  // the reader may deliver 2, and n > cap then refuses the list.
  int n = std::min(cap + 1, static_cast<int>(r.size()));
  int status = 0;
  ITEM_RANGES(it.raw(), n, r, status);
  if (status < 0 || n > cap) syntax(it);
  // The step is tested for 0 before it divides, and the difference is taken in long long so that
  // far apart ends cannot overflow an int. For 10-1-2 the quotient is (1 - 10) / 2 = -4, which is
  // refused.
  for (int i = 0; i < n; ++i) {
    const Range& e = r[static_cast<std::size_t>(i)];
    // A step of 0, or one away from the last number (10-1-2), names nothing.
    if (e.step == 0 || (static_cast<long long>(e.to) - e.from) / e.step < 0) syntax(it);
    out[i] = r[static_cast<std::size_t>(i)];
  }
  // Callers may divide by the step of the returned entries, since none of them is 0.
  return n;
}

// FS= and HS= hold one range each: a list (FS=9-10,24-25) is refused with what to give.
void one_range_only(const Item& it) {
  // Room for two entries is enough to tell a list from a single range. FS=9-10,24-25 gives n = 2
  // and the note with FS=f1-f2. An unreadable item passes here without a message, because
  // triplets_of, called next, stops on it.
  std::array<Range, 2> r{};
  int n = 2;
  int status = 0;
  ITEM_RANGES(it.raw(), n, r, status);
  if (status >= 0 && n > 1)
    syntax_note(it, std::string("    TABLE takes one range per FS= or HS= item (") +
                        (it[0] == 'F' ? "FS=f1-f2" : "HS=h1-h2") + "): give one TABLE statement for each range");
}

// For items that hold a single number. When a range is given its first number counts, and an item
// without a readable number stops the run.
int first_of(const Item& it) {
  int v = 0;
  if (!reader::first_number(it, v)) syntax(it);
  return v;
}

// A negative status is the only failure; the item is then reported as a syntax error.
float real_of(Item& it) {
  float v = 0;
  int status = 0;
  ITEM_REAL(it, v, status);
  if (status < 0) syntax(it);
  return v;
}

// Adds one entry to the load case list of the request; several items of the same kind give several
// entries, in the order of the line. The limit is tested first, so the write to r.lc stays within
// its TABLE_LC_MAX places.
void load_case_item(Item& it, std::string_view kind, bool letters, TableRequest& r) {
  if (r.lc_count >= TABLE_LC_MAX) syntax(it);
  TableLcEntry e;
  e.kind = kind;
  if (letters) {
    // The version letters are split off and blanked, colon included, before the numbers are read.
    // In BAS=1-5:AB the colon is at index 7 and the end at 10, so the letters are AB and
    // triplets_of sees BAS=1-5. The letters must be taken before the blanking loop. A colon with
    // nothing after it is just removed and leaves the letters at their default.
    const std::size_t colon = it.raw().find(':');
    if (colon != std::string_view::npos) {
      const std::size_t end = it.len_trim();
      if (end > colon + 1) e.letters = it.raw().substr(colon + 1, end - colon - 1);
      for (std::size_t i = colon; i < end; ++i) it[i] = ' ';
    }
  }
  // For ILC= and OLC= the item arrives here untouched, so a colon in it is left to the number
  // reader.
  e.count = triplets_of(it, e.triplets, TABLE_TRIPLETS_MAX);
  r.lc[r.lc_count++] = e;
}

// Expands the ranges into single phases. The count starts at 0, so a second PHA= item replaces the
// phases of the first instead of adding to them.
void phases_item(const Item& it, TableRequest& r) {
  Range t[TABLE_TRIPLETS_MAX];
  const int n = triplets_of(it, t, TABLE_TRIPLETS_MAX);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const long long step = t[i].step;
    // Number of phases in the range, both ends counted: 0-90-30 gives (90 - 0 + 30) / 30 = 4, that
    // is 0, 30, 60 and 90. With 0-100-30 it is 130 / 30 = 4 again, so the last number is not
    // passed. The division relies on triplets_of having refused step 0.
    const long long m = (static_cast<long long>(t[i].to) - t[i].from + step) / step;
    for (long long k = 0; k < m; ++k) {
      // Tested before each write, so r.pha is not overrun, and a very long range ends here at the
      // first phase too many. The limit holds for all ranges of the item together.
      if (count == TABLE_PHASES_MAX) syntax_note(it, "    Too many wave phases, max = 24");
      r.pha[count++] = static_cast<std::int32_t>(t[i].from + k * step);
    }
  }
  r.pha_count = count;
}

// Reads up to cap numbers and fills the rest with 0: X1=1 gives 1, 0, 0. The buffer holds three
// values, so cap must not exceed 3.
void reals_item(const Item& it, float* out, int cap) {
  std::array<float, 3> v{};
  int n = cap;
  int status = 0;
  ITEM_REALS(it.raw(), n, std::span<float>(v.data(), static_cast<std::size_t>(cap)), status);
  if (status < 0) syntax(it);
  for (int i = 0; i < cap; ++i) out[i] = i < n ? v[static_cast<std::size_t>(i)] : 0.0f;
}

// INR= does not stop the run: the item is dropped with a warning, which is added to the run's
// warning count, and the rest of the line is read as usual.
void inr_warning() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***Warning : INR=internal node range is removed ");
  mb.set(3, "       use   ENR=external node range");
  MESS_PRI(3);
  ++run_info().warnings;
}

}  // namespace

// The way back from a code to the item as typed: 16 gives TAB=CMP. A code that is not in the table
// gives an empty string.
std::string table_item_text(int code) {
  const TableType* t = table_type(code);
  return t == nullptr ? std::string() : std::string(t->key).append(t->word);
}

namespace {

// The code of the type word w after the key ("TAB=", "UR="), 0 for none.
int table_code_of(std::string_view key, std::string_view w) {
  // Key and word must both match, because a word can occur under both keys: RS is 18 after TAB=
  // and 41 after UR=. As 0 means no match, no type in the table may use 0 as its code.
  for (const TableType& t : TABLE_TYPES)
    if (t.key == key && t.word == w) return t.code;
  return 0;
}

}  // namespace

KTR_READER(TABLE_DMA) {
  (void)len;
  // Kept local until the whole line is read, so each line starts from the defaults and inherits
  // nothing from the line before.
  TableRequest r;
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    // Empties the queue at once and leaves: the items before INI on this line are lost with the
    // local request, and those after it are not read.
    if (it.starts_with("INI")) {
      table_requests().ini();
      return;
    }
    if (it.starts_with("??")) {
      reader::print_lines(HELP);
      return;
    }
    if (it.starts_with("?")) {
      reader::print_lines(TEMPLATE);
      return;
    }
    if (it.starts_with("TAB=")) {
      const Text<4> w(it.raw().substr(4, 4));
      // Four characters after the key are compared, and the blank test keeps an empty TAB= from
      // being looked up.
      const int code = w.is_blank() ? 0 : table_code_of("TAB=", w.view());
      if (code == 0) stop_with_lines({std::string(SYNTAX), it.str(), " illegal TABLE type "});
      r.code = code;
      continue;
    }
    if (it.starts_with("UR=")) {
      // Here the whole rest of the item must match, not just its first four characters.
      const int code = table_code_of("UR=", it.view().substr(3));
      if (code != 0) {
        r.code = code;
        continue;
      }
      syntax(it);
    }
    if (it.starts_with("TV=")) { r.tv = real_of(it); continue; }
    // The flag items must be bare: FM=1 matches no branch and ends as a syntax error. The same
    // holds for DR=, BC=, EC= and OC=.
    if (it == "FM=") { r.fm = 1; continue; }
    if (it == "DR=") { r.dr = 1; continue; }
    if (it == "BC=") { r.bc = 1; continue; }
    if (it == "EC=") { r.ec = 1; continue; }
    if (it == "OC=") { r.oc = 1; continue; }
    // A part name longer than 8 characters is cut to its first 8.
    if (it.starts_with("PA=")) { r.part = it.raw().substr(3, 8); continue; }
    // Both items share this code, and the first letter chooses the pair of fields to set.
    // one_range_only has to run before triplets_of, which would also refuse a list but without the
    // helpful note.
    if (it.starts_with("FS=") || it.starts_with("HS=")) {
      Range t;
      one_range_only(it);
      triplets_of(it, &t, 1);
      reader::sections_ascending(t.from, t.to);
      (it[0] == 'F' ? r.fs_first : r.hs_first) = t.from;
      (it[0] == 'F' ? r.fs_last : r.hs_last) = t.to;
      continue;
    }
    if (it.starts_with("ALC=")) { r.alc = first_of(it); continue; }
    if (it.starts_with("SE=")) { r.se = first_of(it); continue; }
    if (it.starts_with("RN=")) { r.rn = first_of(it); continue; }
    if (it.starts_with("EL=")) { r.el = first_of(it); continue; }
    // Each ENR= item opens a new entry with its own triplets, up to TABLE_ENR_MAX. The counter
    // moves on only after the triplets have been accepted.
    if (it.starts_with("ENR=")) {
      if (r.enr_count >= TABLE_ENR_MAX) syntax(it);
      TableNodeRange& e = r.enr[r.enr_count];
      e.count = triplets_of(it, e.triplets, TABLE_TRIPLETS_MAX);
      ++r.enr_count;
      continue;
    }
    if (it.starts_with("INR=")) { inr_warning(); continue; }
    if (it.starts_with("X1=")) { reals_item(it, r.x1, 3); continue; }
    if (it.starts_with("X2=")) { reals_item(it, r.x2, 3); continue; }
    if (it.starts_with("X3=")) { reals_item(it, r.x3, 3); continue; }
    // The flag records that a centre was given, since a centre at 0,0 could not be told from no
    // centre by the values alone.
    if (it.starts_with("CC=")) { reals_item(it, r.cc, 2); r.cc_flag = 1.0f; continue; }
    if (it.starts_with("ILC=")) { load_case_item(it, "ILC", false, r); continue; }
    if (it.starts_with("OLC=")) { load_case_item(it, "OLC", false, r); continue; }
    if (it.starts_with("ELC=")) { load_case_item(it, "ELC", true, r); continue; }
    if (it.starts_with("BAS=")) { load_case_item(it, "BAS", true, r); continue; }
    if (it.starts_with("BLC=")) { load_case_item(it, "BLC", true, r); continue; }
    // Must stand before the PHA= branch, which would try to read ALL as numbers. Only the position
    // is checked: as last item it stops the run even if load cases came earlier on the line.
    if (it == "PHA=ALL") {
      if (k == count)
        syntax_note(it, "    PHA=ALL as last item is meaningless, no loadcase can follow ! ");
      // With 24 places this gives 0, 15 and so on up to 15 * 23 = 345.
      for (int i = 0; i < TABLE_PHASES_MAX; ++i) r.pha[i] = 15 * i;
      r.pha_count = TABLE_PHASES_MAX;
      continue;
    }
    if (it.starts_with("PHA=")) { phases_item(it, r); continue; }
    if (it.starts_with("LS=")) { r.ls = it.raw().substr(3, 4); continue; }
    if (it.starts_with("RL=")) {
      // The type is checked at the moment RL= is read, so UR=RS or UR=RC has to stand before it on
      // the line; RL= first and UR=RS after it stops the run.
      if (r.code != UR_RS && r.code != UR_RC)
        syntax_note(it, "    Definiton of RL= only valid for UR=RS/RC ");
      r.rl = it.raw().substr(3, 8);
      continue;
    }
    if (it.starts_with("TL=")) {
      if (r.code != UR_TS && r.code != UR_TW && r.code != UR_TC)
        syntax_note(it, "    Definiton of TL= only valid for UR=TS/TW/TC ");
      // -1 stands for TL=ALL, whereas RL=ALL is kept as text in r.rl.
      r.tl = it == "TL=ALL" ? -1 : first_of(it);
      continue;
    }
    // 0 selects both faces.
    if (it.starts_with("FA=")) { r.fa = it == "FA=ALL" ? 0 : first_of(it); continue; }
    if (it.starts_with("AL=")) {
      if (r.code != UR_RS && r.code != UR_RC)
        syntax_note(it, "    Definiton of AL= only valid for UR=RS/RC ");
      // AL=22.5 is stored as 23 and AL=-22.5 as -23.
      r.al = static_cast<std::int32_t>(std::lround(real_of(it)));  // halves away from zero
      continue;
    }
    if (it == "SK=E") { r.sk = 0; continue; }
    if (it == "SK=F") { r.sk = 1; continue; }
    if (it == "SK=H") { r.sk = 2; continue; }
    if (it == "SK=A") { r.sk = 3; continue; }
    if (it.starts_with("OF=") || it.starts_with("NF=")) {
      r.file = it.raw().substr(3);  // characters 4..164, then three blanks
      // 1 appends to an old file, 2 writes a new one.
      r.redir = it[0] == 'O' ? 1 : 2;
      continue;
    }
    if (it == "ND=3") { r.decimals = 3; continue; }
    // Reached only when no branch took the item. A new branch must therefore end with continue, or
    // its valid item would stop the run here.
    syntax(it);
  }
  // A line without TAB= or UR= is queued as well, so OF= or NF= can stand alone in a statement.
  r.place = keep_statement_place();
  table_requests().append(r);
}

}  // namespace ktr
