// BESEC: the reader of the beam-section lines and the integration-area lines.
#include "program/sections/besec.h"
#include "program/sections/beam_axes.h"

#include <array>
#include <string>

#include "platform/edit.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/section_items.h"

namespace ktr {

// A plainly constructed record has its AX codes at 0, so a new block must start from here for an
// area without AX= to get code 1.
BesecRec BesecRec::defaults() {
  BesecRec r;
  for (std::int32_t& a : r.ax) a = 1;
  return r;
}

namespace {

// The one table of beam-section blocks, shared by the reader below and by whoever calls
// BESEC_SETS. Its last record is the open block that area lines extend.
StatTable<BesecRec> g_besec("BESEC_DMA", BesecRec::defaults());

constexpr std::string_view kTemplate = "BESEC BS= PA= B1= B2= B3= MET= TAB= FS= HS= AX=";
constexpr std::string_view kSyntax = " ***ERROR in BESEC data statement syntax for item :";

constexpr std::string_view kHelp[] = {
    "",
    " BESEC data statement syntax :",
    " Purpose : define data for creation of beam section forces and moments",
    "",
    "   BS=b1-b2    : range of beam section numbers created from this block",
    "",
    " fixed beam axes :",
    "   B1=x1,y1,z1 : beam section 1-axis",
    "    OBS! B1-axis must be normal to the beam section",
    "   B2=x2,y2,z2 : beam section 2-axis",
    "   B3=x3,y3,z3 : beam section 3-axis",
    "                 give B2 and/or B3, the missing one is calculated",
    "",
    " variable beam axes :",
    "   B1 is not given but calculated as the average of the shell section",
    "   1-axes or 2-axes of the integration areas, default the positive 1-axis,",
    "   give AX=+-2 on the relevant integration areas for the 2-axes",
    "   B2=x2,y2,z2 : constant beam section 2-axis, B3 is calculated",
    "   or",
    "   B3=x3,y3,z3 : constant beam section 3-axis, B2 is calculated",
    "",
    "   TAB=GE,FM,GR: print requests",
    "               GE : geometry data",
    "               FM : forces and moments",
    "               GR : forces and moments suitable for graphs",
    "",
    "   MET=1       : integrate shell section forces/moments (default)",
    "   MET=2       : integrate element node forces",
    "                 only relevant for DArevazo and solid elements",
    "",
    " section location, integration areas :",
    "   PA=pa       : part name",
    "   FS=f1,step  : beam sections located at F-sections f1, f1+step, ...",
    "   HS=h1-h2    : H-sections of the integration area",
    "   or",
    "   HS=h1,step  : beam sections located at H-sections h1, h1+step, ...",
    "   FS=f1-f2    : F-sections of the integration area",
    "   AX=+-1, +-2 : shell section axis forming the beam 1-axis, default 1",
    "",
    " rules :",
    "   . data for one beam section range must be spread over two or more lines:",
    "   . first line: BESEC BS= B1= B2= B3= MET= TAB=",
    "   . next lines: BESEC PA= FS= HS= AX= : integration areas",
    "   . max 64 integration areas per section",
    "",
    " Examples :",
    "   BESEC BS=1-12 B1=1,0,0 B2=0,-1,0 MET=1",
    "   BESEC PA=A2 HS=1,2 FS=1-24",
    "",
    "   BESEC BS=1 B1=1,0,0 B2=0,-1,0 MET=2 TAB=GE,GR",
    "   BESEC PA=A1 HS=1  FS=1-10",
    "   BESEC PA=A2 HS=24 FS=1-10",
    "   BESEC PA=A3 FS=1  HS=1-24",
    "   BESEC PA=A4 FS=10 HS=1-24",
    "",
    "   BESEC BS=1-12 B2=0,-1,0 MET=2 TAB=GE,GR",
    "   BESEC PA=A1 HS=1  FS=1-10 AX=+1",
    "   BESEC PA=A2 HS=24 FS=1-10 AX=-1",
    "   BESEC PA=A3 FS=1  HS=1-24 AX=+2",
    "   BESEC PA=A4 FS=10 HS=1-24 AX=-2",
    "",
    " Help text :",
    "   BESEC ?     : print a template line for the BESEC data statement",
    "   BESEC ??    : print HELP text lines for the BESEC data statement",
    " Comments :",
    "   . shell section geometry and elements are taken from the OLC-file",
    "   . shell section forces and moments are taken from the DEC-file",
    "   . element node displacements are taken from the NOD-file",
    "   . element node forces are calculated as K*D (element stiffness matrix",
    "     times element node displacement vector)",
    "   . Beam forces and moments are created for all design cases",
};
// Compilation fails when a help line is added or lost without this count being changed too.
static_assert(std::size(kHelp) == 71);

using beam::stop;

// Ends the run naming the item, so callers carry on without a failure branch of their own.
[[noreturn]] void besec_bad(const Item& it) { reader::syntax_stop(kSyntax, it); }

// B1=, B2= or B3=: three reals (missing ones 0), once per block.
void axis_item(const Item& it, BesecRec& r) {
  // The second character of the key is the axis number, so "B3=" gives 3 and selects r.b3.
  const int a = it[1] - '0';
  float* b = a == 1 ? r.b1 : (a == 2 ? r.b2 : r.b3);
  std::array<float, 3> v{};
  int n = 3, st = 0;
  ITEM_REALS(it.raw(), n, v, st);
  if (st < 0) besec_bad(it);
  // An axis counts as defined once a component differs from 0. One given as 0,0,0 therefore still
  // counts as missing and may be given again. The test also sees axes from earlier lines of the
  // block, because an area line works on a copy of its record.
  if (b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f) {
    const std::string bs = (plat::Line() << plat::I(3, r.bs1)).str();
    if (a == 1) stop({" ***ERROR found in BESEC data statement :", "    B1 already defined for BESEC " + bs});
    stop({" ***ERROR in BESEC data statement :",
                std::string("    B") + static_cast<char>('0' + a) + " already defined for BESEC " + bs});
  }
  for (int c = 0; c < 3; ++c) b[c] = v[static_cast<std::size_t>(c)];
}

// FS= or HS= of area n: the first of them on a line is its start and step, the second the
// range of the other sections.
void section_item(const Item& it, BesecRec& r, int n) {
  // n counts areas from 1, and 0 means the line started with BS=.
  if (n == 0) {
    // An area line starts with PA=; the beam-section line has no area to take them.
    MessBuf& mb = mess_buf();
    mb.set(2, kSyntax);
    mb.set(3, it.view());
    mb.set(4, "    FS= and HS= must be placed in a integration area line (PA=)");
    ERROR_STOP(4);
  }
  std::array<Range, 2> v{};
  // cnt goes in as the room in v and comes back as the number of ranges found, which tells below
  // whether a step was given.
  int cnt = 2, st = 0;
  ITEM_RANGES(it.raw(), cnt, v, st);
  if (st < 0) besec_bad(it);
  const bool f = it[0] == 'F';
  const int e = n - 1;
  std::int32_t* own = f ? r.fs[e] : r.hs[e];
  const int first_kind = f ? 1 : 2;
  // The order on the line decides the roles. For "HS=1,2 FS=1-24", HS= comes first, so kind
  // becomes 2 and hs holds start 1 and step 2; FS= then fills fs with the range 1 to 24. With
  // "HS=1" the step defaults to 1. Repeating the first key stops the run, as one area cannot step
  // and range over the same direction.
  if (r.kind[e] == 0) {
    r.kind[e] = first_kind;
    own[0] = v[0].from;
    own[1] = cnt >= 2 ? v[1].from : 1;
  } else if (r.kind[e] == first_kind) {
    stop({" ***ERROR found in BESEC data statement :", "    illegal combination of F- and H-sections "});
  } else {
    own[0] = v[0].from;
    own[1] = v[0].to;
    reader::sections_ascending(own[0], own[1]);
  }
}

}  // namespace

StatTable<BesecRec>& BESEC_SETS() { return g_besec; }

KTR_READER(BESEC_DMA) {
  // Item 1 is the statement name, so a line without a second item changes nothing.
  if (count < 2) return;
  Item first = items(2);
  UPCASE_KEY(0, first);
  // INI empties the table, after which a BS= line must come before the next PA= line.
  if (first.starts_with("INI")) {
    g_besec.ini();
    return;
  }
  if (first == "??") {
    reader::print_lines(kHelp);
    return;
  }
  if (first == "?") {
    reader::print_line(kTemplate);
    return;
  }
  // The line is built up in this copy and reaches the table in one step at the end, once its items
  // have been read.
  BesecRec work;
  int area = 0;
  const bool new_section = first.starts_with("BS=");
  if (new_section) {
    std::array<Range, 1> r{};
    int n = 1, st = 0;
    ITEM_RANGES(first.raw(), n, r, st);
    if (st < 0) besec_bad(first);
    // A new block takes nothing over from the one before: no areas, no axes, MET 1 and AX codes 1.
    work = BesecRec::defaults();
    work.bs1 = r[0].from;
    work.bs2 = r[0].to;
    reader::sections_ascending(work.bs1, work.bs2);
  } else if (first.starts_with("PA=")) {
    // An area belongs to the last beam-section block, so there must be one to copy.
    if (g_besec.empty())
      stop({" ***ERROR in BESEC data statement",
                  "    integration area (PA=) is given before any beam section (BS=) "});
    work = g_besec.last();
    // The number is checked before it is used as an index, because the area arrays have a fixed
    // size: the 64th area fits in index 63 and a 65th ends the run.
    area = work.areas + 1;
    if (area > BesecRec::kMaxAreas)
      stop({" ***ERROR in BESEC data statement",
                  (plat::Line() << plat::A("    too many integration areas, max = ") << plat::I(3, BesecRec::kMaxAreas)).str()});
    work.areas = area;
    work.part[area - 1] = reader::part_of(first);
  } else {
    MessBuf& mb = mess_buf();
    mb.set(2, kSyntax, first.view());
    mb.set(3, "    first item must be BS= or PA= ");
    ERROR_STOP(3);
  }
  // The remaining items may stand in any order, apart from FS= and HS=, whose order has a meaning.
  // MET=, TAB= and the axes are also taken on an area line, where they apply to the whole block
  // because the record is shared by its areas.
  for (int k = 3; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // Only these two values match; another MET= value runs down to the last branch and is reported
    // as a syntax error.
    if (it == "MET=1" || it == "MET=2") {
      work.met = it[4] - '0';
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      section_item(it, work, area);
    } else if (it.starts_with("AX=")) {
      // The AX code is stored per area, and a BS= line has no area to store it for.
      if (area == 0)
        stop({" ***ERROR found in BESEC data statement:", "    AX= must be placed in a integration area line ",
                    "    integration area line: starts with PA= "});
      int ax = 0;
      if (!reader::int_item(it, ax)) besec_bad(it);
      work.ax[area - 1] = ax;
    } else if (it.starts_with("B1=") || it.starts_with("B2=") || it.starts_with("B3=")) {
      axis_item(it, work);
    } else if (it.starts_with("TAB=")) {
      // The text after "TAB=" is limited to the 8 characters of the field, which "GE,FM,GR" fills
      // exactly.
      work.tab = it.view().substr(4, std::min<std::size_t>(8, it.view().size() - 4));
    } else {
      besec_bad(it);
    }
  }
  // An area line replaces the record it was copied from, so the block stays one record however
  // many areas it has.
  if (new_section) g_besec.append(work);
  else g_besec.last() = work;
}

}  // namespace ktr
