// SHSEC_KLN_AUTO and SHSEC_ABA_AUTO: the sections of the SHSEC statements with an element
// set, four per shell element (its in-plane stress points 1 to 4), F the element's place
// among the set's shells. And the order of all generators.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/common/olc_source.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/section_util.h"
#include "program/sections/shext.h"
#include "program/sections/shsec_gen.h"

namespace ktr {

using namespace secgen;

namespace {

// The part of the statement in PART_TAB (first match): its position (1-based), 0 when none.
int part_position(const Text<8>& name) {
  const std::vector<PartRecord>& parts = PART_TAB();
  for (std::size_t p = 0; p < parts.size(); ++p)
    if (parts[p].name() == name.raw()) return static_cast<int>(p) + 1;
  return 0;
}

// Writes the listing line that opens a statement. The F and H numbers are the fixed starting
// values 1 and 1, because the extent follows from the set's members. The set number and name
// appear only for a set above 0.
void header(int se, const ShsecRecord& st, int set, std::string_view set_name) {
  plat::Line l;
  l << plat::A(" Start making shell sections : Supe=") << plat::I(6, se) << plat::A("  Part=") << plat::A(st.part.raw(), 8)
    << plat::A("  FS= ") << plat::I(4, 1) << plat::A("  HS= ") << plat::I(4, 1);
  if (set > 0) l << plat::A("  Elset Number=") << plat::I(4, set) << plat::A(" Elset Name=") << plat::A(set_name, 30);
  Item line;
  line = l.str();
  // The fields above have fixed widths; the runs of blanks they leave are squeezed out before
  // printing.
  SQUEEZE_BLANKS(ITEM_LEN, line.span());
  mess_buf().set(1, line.view());
  MESS_PRI(1);
}

[[noreturn]] void thin_shell_stop(int nodes, int ext, int se) {
  MessBuf& mb = mess_buf();
  const bool four = nodes == 4;
  mb.set(2, std::string("**** Error: ") + (four ? "4" : "3") + "-node shell element is not supported");
  mb.set(3, (plat::Line() << plat::A("Element number ") << plat::I(8, ext) << plat::A(" in superelement ") << plat::I(8, se)
                          << plat::A(four ? " is a 4-node shell element (FQUS)" : " is a 3-node shell element (FTRS)"))
                .str());
  mb.set(4, four ? "Change analysis element type to 8 node shell elements" : "Change analysis element type to 6 node shell elements");
  ERROR_STOP(4);
}

void table_row(int f, int h, int se, int ext, int iel, std::string_view type, int point) {
  mess_buf().set(1, plat::Line() << plat::I(7, f) << plat::I(7, h) << plat::I(7, se) << plat::I(7, ext) << plat::I(7, iel)
                                 << plat::X(1) << plat::A(type, 8) << plat::I(6, point));
  MESS_PRI(1);
}

// The record of quarter h of element iel in GSEC_REC (SHSEC_SET_FIND reads it there).
GsecRec& fill(const ShsecRecord& st, int number, int f, int h, int se, int iel, int ext, int type, float area) {
  // Builds the section directly in the shared GSEC_REC, blanking it first so that nothing of the
  // previous section remains. The reference returned is that same record and holds this section
  // only until the next call.
  GsecRec& r = olc().gsec;
  r.make_blank();
  // A 6-node shell gets kind 1 in quarter 1 and -1 in quarters 2 to 4; the four quarters of an
  // 8-node shell all get 1.
  r.set_wi(GsecRec::KIND, type == 8 && h > 1 ? -1 : 1);
  r.set_wi(2, st.stiffness);
  r.set_wi(3, st.axis);
  r.set_wf(7, area);
  r.set_wtext(GsecRec::PART, 8, st.part.raw());
  r.set_wi(GsecRec::FSEC, f);
  r.set_wi(GsecRec::HSEC, h);
  r.set_wi(GsecRec::NUMBER, number);
  r.set_wi(GsecRec::SUPEL, se);
  r.set_wi(GsecRec::NELEM, 1);
  r.set_wi(GsecRec::ELEM_INT, iel);
  r.set_wi(GsecRec::ELEM_EXT, ext);
  r.set_wi(GsecRec::ETYPE, type);
  r.set_wi(87, type == 8 ? 1 : 4);
  r.set_wi(gsec_entry(1), se);
  r.set_wi(gsec_entry(1) + 1, iel);
  r.set_wi(gsec_entry(1) + 2, h);
  int set = 0;
  // Takes no record, so it has to come after the part, F, H and element words have been set; its
  // result goes into the record last.
  SHSEC_SET_FIND(set);
  r.set_wi(GsecRec::SESET, set);
  return r;
}

// Takes corner nodes 1, 3, 7 and 5 of the 8-node shell and scales them by cf before the area is
// formed, so the result is in the scaled unit squared. Node n starts at 3 * (n - 1): node 7 is at
// index 18.
float area_of(const std::array<float, 60>& xyz, float cf) {
  float p[12];
  static constexpr int kCorners[4] = {1, 3, 7, 5};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) p[3 * i + k] = cf * xyz[static_cast<std::size_t>(3 * (kCorners[i] - 1) + k)];
  return QUAD_AREA(p);
}

// The first of the part's sections on the file, and its position in PART_TAB.
bool first_section(const ShsecRecord& st, int& part, int& number) {
  // A part that is not in PART_TAB makes the callers pass over the statement; number is left
  // untouched then. Word 7 of the part's record is the number of its first section.
  part = part_position(st.part);
  if (part == 0) return false;
  number = PART_TAB()[static_cast<std::size_t>(part - 1)].wi(7);
  return true;
}

}  // namespace

// Makes the sections of a KLN model. Section numbers run on from the part's first one, four per
// shell: when every member is a shell, F=3 H=2 gets first + 4 * 2 + 1 = first + 9.
void SHSEC_KLN_AUTO() {
  SectionFe& fe = section_fe();
  OlcState& s = olc();
  mess_buf().blank(1);
  MESS_PRI(1);
  const float cf = 0.001f * fe.length_factor();
  std::array<int, 20> nodes{};
  std::array<float, 60> xyz{};
  for (ShsecRecord& st : olc_model_source().shsec()) {
    if (st.elset == 0) continue;
    int part = 0, number = 0;
    if (!first_section(st, part, number)) continue;
    // The loop holds the record by reference, so the superelement chosen here stays in the
    // statement for those that read it later.
    if (st.superelement < 1) st.superelement = fe.first_superelement();
    const int se = st.superelement;
    if (fe.superelements() > 1) fe.select(se);
    olc_supl_add(se);
    int set = st.elset;
    const ElsetTable& sets = fe.element_sets(se);
    // The name table may be shorter than the set number, hence the test before indexing. A bare
    // ELSET= is still -1 at this point and prints no set.
    if (set > 0) header(se, st, set, set <= static_cast<int>(sets.names.size()) ? sets.names[static_cast<std::size_t>(set - 1)].raw() : "");
    // ELSET= without a number means the first set of the superelement.
    if (set < 0) set = 1;
    if (set > sets.sets) continue;
    const int members = sets.count(set);
    const int elements = fe.element_count();
    int f = 1;
    for (int row = 1; row <= members; ++row) {
      // The sets of a KLN model list internal element numbers, usable as they are once checked
      // against the element table.
      const int iel = sets.at(row, set);
      if (iel < 1 || iel > elements) {
        // The blank record carries just part, F and H, so that the stop can name the section being
        // made.
        GsecRec& at = olc().gsec;
        at.make_blank();
        at.set_wtext(GsecRec::PART, 8, st.part.raw());
        at.set_wi(GsecRec::FSEC, f);
        at.set_wi(GsecRec::HSEC, 1);
        fe_stop("SHSEC_KLN_AUTO", "element set member outside the element table :", iel, se, iel, at);
      }
      const int ext = fe.external(iel);
      int type = 0, nnod = 0;
      fe.nodes(se, iel, type, nnod, nodes, xyz);
      if (type == 5 || type == 6) thin_shell_stop(type == 5 ? 4 : 3, ext, se);
      // Other element types are passed over without using up an F number: with the members solid,
      // shell, shell the two shells become F=1 and F=2.
      if (type != 7 && type != 8) continue;
      const float area = type == 7 ? 0.25f * area_of(xyz, cf) : 0.0f;
      const KeepElementPoints keep;
      for (int h = 1; h <= 4; ++h) {
        // The order matters: fill sets up GSEC_REC, SHSEC_SHE8 or SHSEC_SHE6 completes it,
        // SHSEC_FOR runs without arguments on the shared state, and only then is the section
        // written.
        GsecRec& r = fill(st, number, f, h, se, iel, ext, type, area);
        if (type == 7)
          SHSEC_SHE8(r);
        else
          SHSEC_SHE6(r);
        if (st.table && (type == 7 || h == 1)) table_row(f, h, se, ext, iel, type == 7 ? "SHELL-8" : "SHELL-6", h);
        SHSEC_FOR();
        // The index entry and the record must carry the same number, so both are done before the
        // number moves on.
        s.olc_index.set(part, f, h, number);
        PUT_GSEC(number, "SHSEC_KLN_AUTO_11");
        ++number;
      }
      ++f;
    }
  }
}

// Works like the KLN generator except in three points: set members are external element numbers,
// only 8-node shells give sections, and the forces come with the stresses instead of from
// SHSEC_FOR.
void SHSEC_ABA_AUTO() {
  SectionFe& fe = section_fe();
  OlcState& s = olc();
  MessBuf& mb = mess_buf();
  const float cf = 0.001f * fe.length_factor();
  std::array<int, 20> nodes{};
  std::array<float, 60> xyz{};
  for (ShsecRecord& st : olc_model_source().shsec()) {
    if (st.elset == 0) continue;
    // Each statement's sections from its part's first section on (a part of another kind
    // may stand before it on the file).
    int part = 0, number = 0;
    if (!first_section(st, part, number)) continue;
    if (st.superelement < 1) st.superelement = 1;
    const int se = st.superelement;
    header(se, st, 0, "");
    fe.select(se);
    const ElsetTable& sets = fe.element_sets(se);
    olc_supl_add(se);
    // Here a bare ELSET= does not fall back to set 1; it counts as one warning and the next
    // statement is taken.
    if (st.elset < 0) {
      mb.set(1, "*** WARNING : ELSET= without a set number makes no sections of ABAQUS results, PART= " +
                    std::string(st.part.raw()));
      MESS_PRI(1);
      run_info().warnings += 1;
      continue;
    }
    if (st.elset > sets.sets) continue;
    const int members = sets.count(st.elset);
    int f = 1;
    for (int k = 1; k <= members; ++k) {
      const int ext = sets.at(k, st.elset);
      int iel = 0, type = 0;
      // Turns the external number of the set into the internal one. If that fails there is no
      // internal number to report, so the stop is given the external one twice.
      if (!fe.find(se, ext, iel, type)) {
        GsecRec& at = olc().gsec;
        at.make_blank();
        at.set_wtext(GsecRec::PART, 8, st.part.raw());
        at.set_wi(GsecRec::FSEC, f);
        at.set_wi(GsecRec::HSEC, 1);
        fe_stop("SHSEC_ABA_AUTO", "element of the element set not in the instance :", ext, se, ext, at);
      }
      int nnod = 0;
      fe.nodes(se, iel, type, nnod, nodes, xyz);
      if (type == 5 || type == 6) thin_shell_stop(type == 5 ? 4 : 3, ext, se);
      // The section forces of ABAQUS results are those of 8-node shells.
      if (type != 7) continue;
      const float area = 0.25f * area_of(xyz, cf);
      for (int h = 1; h <= 4; ++h) {
        GsecRec& r = fill(st, number, f, h, se, iel, ext, type, area);
        // Fills the run's force array directly, which is why no SHSEC_FOR follows before the
        // write.
        SHSEC_ABAF(r, s.folc);
        if (st.table) table_row(f, h, se, ext, iel, "SHELL-8", h);
        if (s.olc_index.made()) s.olc_index.set(part, f, h, number);
        PUT_GSEC(number, "SHSEC_ABA_AUTO_11");
        ++number;
      }
      ++f;
    }
  }
}

// Stresses held from earlier work are dropped first. The extrapolated sections come last because
// they are computed from sections that must already be on the file.
void generate_shell_sections() {
  shsec_forget_stresses();
  if (section_fe().kln())
    SHSEC_KLN_AUTO();
  else
    SHSEC_ABA_AUTO();
  SHSEC_KLN();
  SHEXT_CRE();
}

}  // namespace ktr
