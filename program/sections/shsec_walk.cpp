// SHSEC_KLN: the sections of the SHSEC statements without an element set. A walk from the
// start element over the F/H grid of the statement (every element four quarter sections, or
// one with NS=1; a solid element with the elements stacked over it), or the TE= range of
// 6-node shells (one section each) or prisms (one section per stack).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/fe_model.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/section_util.h"
#include "program/sections/shsec.h"
#include "program/sections/shsec_gen.h"

namespace ktr {

using namespace secgen;

namespace {

using Edge = std::array<int, 8>;

// One statement on its way.
struct Statement {
  ShsecRecord* st = nullptr;
  int se = 0;       // superelement number
  // Comes from fe.reader(se) and is what the ELM routines and the group rows expect. The sections
  // themselves carry se, so group rows are switched from one to the other before they go into a
  // section.
  int rse = 0;      // the readers' superelement argument
  bool kln = true;
  // Factor from the model's length unit to metres, set from the model for each statement.
  float cf = 0.001f;
  // Wanted elements over the thickness, at least 1; from 2 on, solids and prisms look for their
  // stack.
  int ne = 1;
};

// Four working records shared by all elements, kept static and reused. Their contents last only
// until the next element is handled, and the solid path uses number 0 as its scratch record.
GsecRec& quarter(int j) {
  static std::array<GsecRec, 4> q;
  return q[static_cast<std::size_t>(j)];
}
// The section forces belonging to the four working records; filled only for ABAQUS results.
std::vector<float>& quarter_forces(int j) {
  static std::array<std::vector<float>, 4> f;
  return f[static_cast<std::size_t>(j)];
}

// ---- listing ----

void table_heading(const Statement& s) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " data for found element sections (part=" + std::string(s.st->part.view()) + ") :");
  mb.set(3, "     jF     jH  su-el  ex-el  in-el   type     dir   pl1   pl2  gpp1  gpp2  gpp3  gpp4");
  MESS_PRI(3);
}

// Without F and H the row starts with 14 blanks, the width of those two columns, so further
// elements of a stack line up beneath the first.
void table_row(bool with_fh, int f, int h, int se, int ext, int iel, std::string_view type,
               std::initializer_list<int> rest) {
  plat::Line l;
  if (with_fh)
    l << plat::I(7, f) << plat::I(7, h);
  else
    l << plat::X(14);
  l << plat::I(7, se) << plat::I(7, ext) << plat::I(7, iel) << plat::X(1) << plat::A(type, 8);
  for (int v : rest) l << plat::I(6, v);
  mess_buf().set(1, l);
  MESS_PRI(1);
}

// ---- sections ----

// The record index of (part, f, h); false when the place holds a section already (the
// warning of GET_GSEC_PFH is printed): the first definition stays.
bool reserve(const Statement& s, int f, int h, int& index) {
  // The lookup leaves its answer in GSEC_REC, where a kind above 0 marks a place already taken. It
  // overwrites that record, so a section has to be built elsewhere and copied in afterwards, as
  // write does.
  GET_GSEC_PFH(s.st->part.raw(), f, h, index, "INDEX");
  return olc().gsec.kind() <= 0;
}

// Writes r as section `index`: its forces from SHSEC_FOR (or the ones given), then PUT_GSEC.
void write(GsecRec& r, int index, std::string_view label, const std::vector<float>* forces) {
  // SHSEC_FOR and PUT_GSEC are not handed the record, so r is first copied to GSEC_REC with its
  // number set.
  OlcState& s = olc();
  r.set_wi(GsecRec::NUMBER, index);
  s.gsec = r;
  if (forces == nullptr) {
    SHSEC_FOR();
  } else {
    // Given forces replace the whole array: it is zeroed first so that a shorter list leaves no
    // values of the previous section, and the copy stops at the smaller of the two sizes.
    std::fill(s.folc.begin(), s.folc.end(), 0.0f);
    std::copy(forces->begin(), forces->begin() + static_cast<std::ptrdiff_t>(std::min(forces->size(), s.folc.size())),
              s.folc.begin());
  }
  PUT_GSEC(index, label);
}

// The words every generated section of the statement gets.
void identify(const Statement& s, GsecRec& r, int f, int h, int type, int iel, int ext) {
  // Blanks the record, so it must be called before any other word is set. One element and its
  // first entry are filled in as the default; stacks raise the element count afterwards.
  r.make_blank();
  r.set_wi(GsecRec::KIND, 1);
  r.set_wi(2, s.st->stiffness);
  r.set_wi(3, s.st->axis);
  r.set_wtext(GsecRec::PART, 8, s.st->part.raw());
  r.set_wi(GsecRec::FSEC, f);
  r.set_wi(GsecRec::HSEC, h);
  r.set_wi(GsecRec::SUPEL, s.se);
  r.set_wi(GsecRec::NELEM, 1);
  r.set_wi(GsecRec::ELEM_INT, iel);
  r.set_wi(GsecRec::ELEM_EXT, ext);
  r.set_wi(GsecRec::ETYPE, type);
  r.set_wi(gsec_entry(1), s.se);
  r.set_wi(gsec_entry(1) + 1, iel);
}

// Node coordinates of an element in m.
void nodes_m(const Statement& s, int iel, int& type, std::array<float, 60>& xyz) {
  std::array<int, 20> nodes{};
  int nnod = 0;
  section_fe().nodes(s.se, iel, type, nnod, nodes, xyz);
  // Scales in place, and at most 20 nodes, the 60 numbers the array holds. The element type is
  // returned through the argument too.
  for (int k = 0; k < 3 * std::min(nnod, 20); ++k) xyz[static_cast<std::size_t>(k)] *= s.cf;
}
// The corners are passed on in the order listed. Nodes count from 1, so node c starts at index 3 *
// (c - 1).
float quad_area(const std::array<float, 60>& xyz, std::initializer_list<int> corners) {
  float p[12];
  int i = 0;
  for (int c : corners) {
    for (int k = 0; k < 3; ++k) p[3 * i + k] = xyz[static_cast<std::size_t>(3 * (c - 1) + k)];
    ++i;
  }
  return QUAD_AREA(p);
}
float tri_area(const std::array<float, 60>& xyz, int a, int b, int c) {
  float p[9];
  const int nn[3] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) p[3 * i + k] = xyz[static_cast<std::size_t>(3 * (nn[i] - 1) + k)];
  return TRI_AREA(p);
}

// ---- stops ----

[[noreturn]] void not_in_superelement(int ext, int se) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR detected in subr. ELMINT ");
  mb.set(3, label_int("   could not find external element number :", 6, ext));
  mb.set(4, label_int("   in superelement ID : ", 6, se));
  ERROR_STOP(4);
}

// Reports a walk that cannot go on, with the section numbers at which the next element was
// expected. The first message line tells an element of the wrong type from no element at all.
[[noreturn]] void step_stop(bool h_direction, bool illegal, const Statement& s, int f, int h) {
  MessBuf& mb = mess_buf();
  const std::string dir = h_direction ? "H-direction" : "F-direction";
  mb.set(2, illegal ? " ***ERROR : next element " + dir + " is of illegal type : "
                    : (h_direction ? " ***ERROR : next element H-direction not found : "
                                   : " ***ERROR : next element F-direction is not found : "));
  mb.set(3, "            Part = " + std::string(s.st->part.raw()) + free_int("  F-sect. =", f) + free_int("  H-sect. =", h));
  mb.set(4, "            please check the SHSEC statements");
  ERROR_STOP(4);
}

[[noreturn]] void thin_shell_stop(int nodes, int iel, const Statement& s, int f, int h) {
  MessBuf& mb = mess_buf();
  const bool four = nodes == 4;
  mb.set(2, std::string("**** Error: ") + (four ? "4" : "3") + "-node shell element is not supported");
  mb.set(3, (plat::Line() << plat::A("Element number ") << plat::I(8, iel) << plat::A(" in superelement ")
                          << plat::I(8, s.se) << plat::A(four ? " is a 4-node shell element (FQUS)" : " is a 3-node shell element (FTRS)"))
                .str());
  mb.set(4, (plat::Line() << plat::A("Found when creating section PART=") << plat::A(s.st->part.raw(), 8) << plat::A(" FS=")
                          << plat::I(4, f) << plat::A(" HS=") << plat::I(4, h))
                .str());
  mb.set(5, four ? "Change analysis type to 8 node shell elements" : "Change analysis type to 6 node shell elements");
  ERROR_STOP(5);
}

// An element other than `cur` on every node of the edge (of whatever type), 0 when none.
int any_neighbour(int cur, int nc, const Edge& nodes) {
  // Used only to choose between the two messages of step_stop. Candidates are the elements listed
  // at the edge's first node, and one counts when every other edge node lists it as well. In a
  // node row, column 3 holds the number of elements and the elements follow from column 4.
  const FeModel& m = fe_model();
  const int first = nodes[0];
  if (nc < 1 || first < 1 || first > m.node.rows()) return 0;
  auto lists = [&](int node, int e) {
    if (node < 1 || node > m.node.rows()) return false;
    const int n = std::min(m.node.at(node, 3), FE_NODE_MAX_ELEMS);
    for (int c = 1; c <= n; ++c)
      if (m.node.at(node, 3 + c) == e) return true;
    return false;
  };
  const int n = std::min(m.node.at(first, 3), FE_NODE_MAX_ELEMS);
  for (int c = 1; c <= n; ++c) {
    const int e = m.node.at(first, 3 + c);
    if (e == cur || e < 1) continue;
    bool all = true;
    for (int k = 1; k < nc && all; ++k) all = lists(nodes[static_cast<std::size_t>(k)], e);
    if (all) return e;
  }
  return 0;
}

// The rows ELMGRP returned: elements of the superelement's table, one superelement.
void check_group(const Statement& s, std::span<const ChainRow> rows, int n, const GsecRec& at) {
  // Has to run while the rows still carry the readers' superelement, and before their element
  // numbers are used as indexes. Column 1 is the internal element number, column 2 the thickness
  // axis.
  const int count = section_fe().element_count();
  for (int k = 0; k < n; ++k) {
    const ChainRow& r = rows[static_cast<std::size_t>(k)];
    if (r[1] < 1 || r[1] > count || r[0] != s.rse)
      fe_stop("SHSEC_KLN", "element of the through-thickness group outside the element table :", r[1], s.se, r[1], at);
    if (r[2] < 1 || r[2] > 3)
      fe_stop("SHSEC_KLN", "thickness axis of a group element out of range 1-3 :", r[2], s.se, r[1], at);
  }
}

// A record carrying only part, F and H: for the stops that name the section.
GsecRec& place(const Statement& s, int f, int h) {
  // Returns one static record, so the reference is good only until the next call.
  static GsecRec r;
  r.make_blank();
  r.set_wtext(GsecRec::PART, 8, s.st->part.raw());
  r.set_wi(GsecRec::FSEC, f);
  r.set_wi(GsecRec::HSEC, h);
  return r;
}

// ---- element-list modes ----

void triangles(const Statement& s) {
  // Makes one section per 6-node shell of the range. H advances only for such elements: with
  // TE=21-25 and no element 23, elements 21, 22, 24 and 25 become four consecutive H-sections.
  SectionFe& fe = section_fe();
  MessBuf& mb = mess_buf();
  ShsecRecord& st = *s.st;
  int f = st.f1;
  if (st.f1 != st.f2) {
    mb.set(1, "*** WARNING : a range for F-section is given, all section will be set to FS=1");
    MESS_PRI(1);
    f = 1;
  }
  int h = st.h1, missing = 0, other = 0;
  GsecRec r;
  std::array<float, 60> xyz{};
  for (int ext = st.te_from; ext <= st.te_to; ++ext) {
    int iel = 0, type = 0;
    if (!fe.find(s.se, ext, iel, type)) {
      ++missing;
      continue;
    }
    if (type != 8) {
      ++other;
      continue;
    }
    int index = 0;
    if (reserve(s, f, h, index)) {
      nodes_m(s, iel, type, xyz);
      identify(s, r, f, h, type, iel, ext);
      // identify has put the ET= stiffness and axis here; both are cleared, so ET= has no effect
      // on sections from triangles. The prisms do the same.
      r.set_wi(2, 0);
      r.set_wi(3, 0);
      r.set_wf(7, tri_area(xyz, 1, 2, 3));
      SHSEC_SHE6(r);
      write(r, index, "SHSEC_KLN_12", nullptr);
    }
    // Advances even when the place was already taken, which keeps later elements at the H number
    // they would have had.
    ++h;
  }
  // Counted in the loop and reported once at its end, so a long gap gives one message and one
  // warning.
  if (missing > 0) {
    mb.set(1, "*** WARNING : there are non existing elements in the given range");
    MESS_PRI(1);
    run_info().warnings += 1;
  }
  if (other > 0) {
    mb.set(1, "*** WARNING : there are non triangular elements in the given range not included");
    MESS_PRI(1);
    run_info().warnings += 1;
  }
}

// Makes one section per stack of prisms. Numbers of the range that do not exist are passed over
// without a message and without using an H number.
void prisms(const Statement& s) {
  SectionFe& fe = section_fe();
  ShsecRecord& st = *s.st;
  const int f = st.f1;
  int h = st.h1;
  // Done flags by internal element number: a stack is made once, at its first prism met.
  std::vector<char> done;
  try {
    // One flag more than there are elements, so that the internal number, counted from 1, can be
    // the index directly.
    done.assign(static_cast<std::size_t>(std::max(fe.element_count(), 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "SHSEC_KLN-UE");
  }
  std::array<ChainRow, GsecRec::MAX_ELEMS> group{};
  std::array<float, 60> xyz{};
  GsecRec r;
  for (int ext = st.te_from; ext <= st.te_to; ++ext) {
    int iel = 0, type = 0;
    if (!fe.find(s.se, ext, iel, type)) continue;
    if (iel < 1 || iel >= static_cast<int>(done.size()) || done[static_cast<std::size_t>(iel)]) continue;
    nodes_m(s, iel, type, xyz);
    const float area = tri_area(xyz, 7, 8, 9);
    // The columns are superelement, internal element, thickness axis, the two faces across that
    // axis and the quarter's stress patch. Axis 3 has faces 5 and 6; a prism is not quartered, so
    // the last stays 0.
    group[0] = {s.rse, iel, 3, 5, 6, 0};
    int n = 1;
    if (s.ne >= 2) ELMGRP(s.ne, n, group);
    n = std::clamp(n, 1, GsecRec::MAX_ELEMS);
    check_group(s, group, n, place(s, f, h));
    // All members are flagged, not just the one met. If a stack holds elements 1 to 3, number 1
    // makes the section, and 2 and 3 are skipped and take no H number. The flags are set even when
    // the place turns out to be taken.
    for (int k = 0; k < n; ++k) {
      done[static_cast<std::size_t>(group[static_cast<std::size_t>(k)][1])] = 1;
      group[static_cast<std::size_t>(k)][0] = s.se;
    }
    int index = 0;
    if (reserve(s, f, h, index)) {
      identify(s, r, f, h, 4, iel, ext);
      r.set_wi(2, 0);
      r.set_wi(3, 0);
      r.set_wf(7, area);
      r.set_wi(GsecRec::NELEM, n);
      for (int k = 0; k < n; ++k) r.set_wi(GsecRec::ELEM_VAL + k, group[static_cast<std::size_t>(k)][2]);
      r.set_wf(5, 1.0f);
      SHSEC_SOL(4, n, std::span<const ChainRow>(group.data(), static_cast<std::size_t>(n)), r);
      r.set_wi(87, 1);
      write(r, index, "SHSEC_KLN_5", nullptr);
    }
    ++h;
  }
}

// ---- the walk ----

void prism_walk_warning(const Statement& s, int iel) {
  MessBuf& mb = mess_buf();
  mb.set(1, "*** WARNING : the element walk met a 15-node prism, external element No. " +
                std::to_string(section_fe().external(iel)));
  mb.set(2, "              prism sections are made from a TE= range only: no section of part " +
                std::string(trimmed(s.st->part.view())));
  MESS_PRI(2);
  run_info().warnings += 1;
}

// The walk's position: the element, and for each direction the face code, the number of edge nodes
// and the nodes of the edge to be crossed next. Here cf is the F-direction code, not the length
// factor of Statement. The two vectors stay as given in the statement.
struct Cursor {
  int el = 0, type = 0;
  int cf = 0, ch = 0, nf = 0, nh = 0;
  Edge ef{}, eh{};
  std::array<float, 3> vf{}, vh{};
};

// The two direction codes and edges of element c.el for the vectors c.vf and c.vh.
void directions(const Statement& s, Cursor& c) {
  // ELMPLV turns each vector into a code and an edge for this particular element, so the call has
  // to be repeated whenever the element changes by other means than a step across that edge.
  ELMPLV(s.rse, c.el, c.vf, c.type, c.cf, c.nf, c.ef);
  ELMPLV(s.rse, c.el, c.vh, c.type, c.ch, c.nh, c.eh);
}

// The quarter F and H of quarter j (0-based) of the element at (f, h).
int qf(int j, int f) { return f + (j % 2); }
// The quarters j = 0 to 3 of an element at (1,1) are (1,1), (2,1), (1,2) and (2,2): F changes
// fastest.
int qh(int j, int h) { return h + (j / 2); }

// Builds all four quarters before writing anything, because NS=1 needs them together. They then go
// out either merged into one section or one by one.
void shell_element(const Statement& s, const Cursor& c, int f, int h) {
  SectionFe& fe = section_fe();
  ShsecRecord& st = *s.st;
  std::array<int, 4> gpp{};
  // The codes are copied because the cursor is const here and ELMSTP takes variables; the walk
  // still needs the cursor's values for its next step.
  int cf = c.cf, ch = c.ch;
  ELMSTP(1, c.type, cf, ch, gpp);
  std::array<float, 60> xyz{};
  int type = c.type;
  nodes_m(s, c.el, type, xyz);
  const float area = quad_area(xyz, {1, 3, 7, 5});
  const int ext = fe.external(c.el);
  const KeepElementPoints keep;
  for (int j = 0; j < 4; ++j) {
    GsecRec& q = quarter(j);
    identify(s, q, qf(j, f), qh(j, h), c.type, c.el, ext);
    q.set_wf(7, 0.25f * area);
    q.set_wi(87, 4);
    q.set_wi(gsec_entry(1) + 2, gpp[static_cast<std::size_t>(j)]);
    if (st.table)
      table_row(true, qf(j, f), qh(j, h), s.se, ext, c.el, c.type == 9 ? "SANDW-8" : "SHELL-8",
                {gpp[static_cast<std::size_t>(j)]});
    // With a KLN model the forces follow at writing time; ABAQUS results deliver them here, and
    // they are kept per quarter until then.
    if (s.kln)
      SHSEC_SHE8(q);
    else
      SHSEC_ABAF(q, quarter_forces(j));
  }
  int index = 0;
  if (st.one_section) {
    if (!reserve(s, f, h, index)) return;
    static GsecRec r;
    // Starts from a copy of quarter 0 for the identity and element words; thickness, area, entries
    // and the averaged words are replaced below. The section stands at the element's own (f, h),
    // so with FS=1-4 the F numbers used are 1 and 3.
    r = quarter(0);
    float thick = 0.0f;
    int count = 0;
    for (int j = 0; j < 4; ++j) {
      thick += quarter(j).wf(6);
      count += std::max(quarter(j).wi(GsecRec::NPOINT), 0);
    }
    // Checked before the entries are copied, since the record has room for no more and the copy
    // would run over the words behind them.
    if (count > GSEC_MAX_ENTRIES)
      fe_stop("SHSEC_KLN", "NS=1 section with more than 60 stress-point entries :", count, s.se, c.el, quarter(0));
    r.set_wf(6, 0.25f * thick);
    r.set_wf(7, area);
    r.set_wi(87, 1);
    r.set_wi(GsecRec::NPOINT, count);
    // The entries are strung together, e counting on across the quarters. With 5 entries per
    // quarter, entry 2 of the second quarter lands at 5 + 2 = 7.
    int e = 1;
    for (int j = 0; j < 4; ++j) {
      const GsecRec& q = quarter(j);
      for (int k = 1; k <= q.wi(GsecRec::NPOINT); ++k, ++e) {
        const int from = gsec_entry(k), to = gsec_entry(e);
        for (int w = 0; w < GSEC_ENTRY_WORDS; ++w) r.w[static_cast<std::size_t>(to - 1 + w)] = q.w[static_cast<std::size_t>(from - 1 + w)];
        // These two words are taken at a quarter, because the four lists now share one section.
        // They are written after the plain copy of the entry, which would otherwise undo the
        // scaling.
        r.set_wf(to + 3, 0.25f * q.wf(from + 3));
        r.set_wf(to + 4, 0.25f * q.wf(from + 4));
      }
    }
    // Word by word mean of the four quarters. For directions this shortens the vector: two of
    // (1,0,0) and two of (0,1,0) give (0.5,0.5,0), of length 0.71, hence the step that follows.
    for (int w = 1481; w <= 1521; ++w) {
      float m = 0.0f;
      for (int j = 0; j < 4; ++j) m += quarter(j).wf(w);
      r.set_wf(w, 0.25f * m);
    }
    // The mean axes as unit vectors.
    for (int i = 0; i < 3; ++i) put3(r, GsecRec::AXES + 3 * i, unit(get3(r, GsecRec::AXES + 3 * i)));
    if (s.kln) {
      write(r, index, "SHSEC_KLN_12", nullptr);
    } else {
      static std::vector<float> mean;
      // Sized after quarter 0; a shorter list of another quarter simply adds nothing beyond its
      // end.
      mean.assign(quarter_forces(0).size(), 0.0f);
      for (int j = 0; j < 4; ++j)
        for (std::size_t q = 0; q < mean.size() && q < quarter_forces(j).size(); ++q)
          mean[q] += 0.25f * quarter_forces(j)[q];
      write(r, index, "SHSEC_KLN_12", &mean);
    }
    return;
  }
  for (int j = 0; j < 4; ++j) {
    // Quarters beyond the ranges of the statement are dropped singly, so an element on the rim
    // still gives those that fit.
    if (qf(j, f) > st.f2 || qh(j, h) > st.h2) continue;
    if (!reserve(s, qf(j, f), qh(j, h), index)) continue;
    write(quarter(j), index, "SHSEC_KLN_11", s.kln ? nullptr : &quarter_forces(j));
  }
}

// The quarter stress points (patches) of the group elements k >= 1 from those of the walk's
// element `start`, carried along the stack in both directions.
void group_patches(const Statement& s, std::span<ChainRow> rows, int n, int start,
                   std::array<std::array<int, 4>, GsecRec::MAX_ELEMS>& gpp, const Cursor& c) {
  // ELMEDG carries the patches along a chain from its first element, so the stack is run twice
  // from start, upwards and downwards. With n = 4 and start = 1 the chains are rows 1, 2, 3 and
  // rows 1, 0, and the results go back to rows 2, 3 and 0.
  if (s.kln) {
    std::array<ChainRow, GsecRec::MAX_ELEMS> seq{};
    std::array<std::array<int, 4>, GsecRec::MAX_ELEMS> edges{};
    for (int dir = 0; dir < 2; ++dir) {
      int m = 0;
      if (dir == 0)
        for (int k = start; k < n; ++k) seq[static_cast<std::size_t>(m++)] = rows[static_cast<std::size_t>(k)];
      else
        for (int k = start; k >= 0; --k) seq[static_cast<std::size_t>(m++)] = rows[static_cast<std::size_t>(k)];
      // A chain of one holds just the start element, whose patches are known already.
      if (m < 2) continue;
      edges[0] = gpp[static_cast<std::size_t>(start)];
      ELMEDG(m, std::span<const ChainRow>(seq.data(), static_cast<std::size_t>(m)),
             std::span<std::array<int, 4>>(edges.data(), static_cast<std::size_t>(m)));
      for (int i = 1; i < m; ++i) gpp[static_cast<std::size_t>(dir == 0 ? start + i : start - i)] = edges[static_cast<std::size_t>(i)];
    }
    return;
  }
  // With ABAQUS results each element finds its own patches from the statement's F and H vectors,
  // without regard to its neighbours.
  for (int k = 0; k < n; ++k) {
    if (k == start) continue;
    Cursor e;
    e.el = rows[static_cast<std::size_t>(k)][1];
    e.vf = c.vf;
    e.vh = c.vh;
    directions(s, e);
    int cf = e.cf, ch = e.ch;
    ELMSTP(1, e.type, cf, ch, gpp[static_cast<std::size_t>(k)]);
  }
}

// Makes up to four sections through the whole stack at this element. The thickness direction is
// the axis left over by F and H; the stack is gathered along it once and shared by the four
// quarters.
void solid_element(const Statement& s, const Cursor& c, int f, int h) {
  SectionFe& fe = section_fe();
  ShsecRecord& st = *s.st;
  // Codes come in pairs per axis: 1 and 2 give axis 1, 3 and 4 axis 2, 5 and 6 axis 3.
  const int axis_f = (c.cf + 1) / 2, axis_h = (c.ch + 1) / 2;
  if (axis_f == axis_h) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : F- and H-direction fall on the same axis of solid element : " + label_int("", 8, fe.external(c.el)));
    mb.set(3, "            Part = " + std::string(st.part.raw()) + free_int("  F-sect. =", f) + free_int("  H-sect. =", h));
    mb.set(4, "            please check XF= and XH= of the SHSEC statements");
    ERROR_STOP(4);
  }
  // The axis numbers add up to 6. F code 1 and H code 4 give axes 1 and 2, leaving axis 3 with
  // faces 5 and 6. With two equal axes the result could fall outside 1 to 3 and index past the
  // corner tables, so the stop above must come first.
  const int axis = 6 - axis_f - axis_h;
  std::array<ChainRow, GsecRec::MAX_ELEMS> group{};
  group[0] = {s.rse, c.el, axis, 2 * axis - 1, 2 * axis, 0};
  std::array<std::array<int, 4>, GsecRec::MAX_ELEMS> gpp{};
  int cf = c.cf, ch = c.ch;
  ELMSTP(1, c.type, cf, ch, gpp[0]);
  std::array<float, 60> xyz{};
  int type = c.type;
  nodes_m(s, c.el, type, xyz);
  // One row of four nodes for each thickness axis, in separate tables for the 20-node and the
  // 8-node solid.
  static constexpr int kCorners20[3][4] = {{9, 10, 12, 11}, {4, 8, 16, 20}, {2, 6, 14, 18}};
  static constexpr int kCorners8[3][4] = {{1, 2, 4, 3}, {1, 2, 5, 6}, {1, 4, 5, 8}};
  const int* corner = c.type == 3 ? kCorners20[axis - 1] : kCorners8[axis - 1];
  const float area = quad_area(xyz, {corner[0], corner[1], corner[2], corner[3]});
  int n = 1, start = 0;
  if (s.ne >= 2) {
    const bool td = st.td[0] != 0.0f || st.td[1] != 0.0f || st.td[2] != 0.0f;
    if (td) {
      std::array<float, 3> v{};
      ELMTHV(group[0], v);   // from the upper face to the lower one
      // The sign turns v round to point from lower to upper face. With v = (0,0,-1) and TD=0,0,-1
      // the product is -1, so the two faces change places and the stack is gathered the other way.
      if (-(v[0] * st.td[0] + v[1] * st.td[1] + v[2] * st.td[2]) < 0.0f) std::swap(group[0][3], group[0][4]);
    }
    ELMGRP(s.ne, n, group);
    n = std::clamp(n, 1, GsecRec::MAX_ELEMS);
    check_group(s, group, n, place(s, f, h));
    // ELMGRP may return the walk's element at another place in the stack. Its patches were
    // computed into slot 0, so they are moved to its row before the others are derived from them.
    for (int k = 0; k < n; ++k)
      if (group[static_cast<std::size_t>(k)][1] == c.el) start = k;
    if (start != 0) std::swap(gpp[0], gpp[static_cast<std::size_t>(start)]);
    if (n > 1) group_patches(s, group, n, start, gpp, c);
  }
  if (st.table) {
    mess_buf().blank(1);
    MESS_PRI(1);
    for (int k = 0; k < n; ++k) {
      const ChainRow& g = group[static_cast<std::size_t>(k)];
      const auto& p = gpp[static_cast<std::size_t>(k)];
      table_row(k == 0, f, h, s.se, fe.external(g[1]), g[1], "SOLID-20", {g[2], g[3], g[4], p[0], p[1], p[2], p[3]});
    }
  }
  // From here on the rows go into the section, which is identified by the real superelement
  // number. The patches above still needed the readers' number.
  for (int k = 0; k < n; ++k) group[static_cast<std::size_t>(k)][0] = s.se;
  GsecRec& r = quarter(0);
  for (int j = 0; j < 4; ++j) {
    int index = 0;
    if (!reserve(s, qf(j, f), qh(j, h), index)) continue;
    identify(s, r, qf(j, f), qh(j, h), c.type, group[0][1], fe.external(group[0][1]));
    r.set_wf(7, 0.25f * area);
    r.set_wi(GsecRec::NELEM, n);
    r.set_wi(gsec_entry(1) + 1, group[0][1]);
    for (int k = 0; k < n; ++k) {
      r.set_wi(GsecRec::ELEM_VAL + k, group[static_cast<std::size_t>(k)][2]);
      // The patch of each stack element differs from quarter to quarter, so this column is
      // refilled for every j before SHSEC_SOL reads the rows.
      group[static_cast<std::size_t>(k)][5] = gpp[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
    }
    r.set_wf(5, 1.0f);
    SHSEC_SOL(c.type, n, std::span<const ChainRow>(group.data(), static_cast<std::size_t>(n)), r);
    r.set_wi(87, 4);
    // The quarter's number within the element, 1 to 4.
    r.set_wi(88, j + 1);
    write(r, index, "SHSEC_KLN_3", nullptr);
  }
}

// Handles the element at (f, h); false when the statement went to an element-list mode.
bool element(const Statement& s, const Cursor& c, int f, int h) {
  const ShsecRecord& st = *s.st;
  switch (c.type) {
    case 1:
    case 3:
      // A solid is made only if both its F and both its H sections fit the ranges; unlike a shell
      // it is not made in part.
      if (f < st.f2 && h < st.h2) solid_element(s, c, f, h);
      return true;
    case 7:
    case 9:
      shell_element(s, c, f, h);
      return true;
    case 5:
      thin_shell_stop(4, c.el, s, f, h);
    case 6:
      thin_shell_stop(3, c.el, s, f, h);
    case 4:
      // Prism sections come from a TE= range, which a walk has not: nothing is made, and the
      // listing says why.
      prisms(s);
      prism_walk_warning(s, c.el);
      return false;
    case 8:
    case 10:
      // The false ends the walk of this statement, as the list mode does not use its grid.
      triangles(s);
      return false;
    default:
      return true;
  }
}

// The element across the edge of c in the H direction (h_step) or across the F edge: c
// becomes it; its face opposite the edge crossed and that face's nodes come with it.
void step(const Statement& s, Cursor& c, bool h_step, int f_last, int h_last) {
  // ELMCON overwrites all of its arguments, so copies go in. The cursor must keep the old element
  // and edge until the step has succeeded, because the search for the message starts from them.
  int next = c.el, face = h_step ? c.ch : c.cf, type = c.type, nc = h_step ? c.nh : c.nf;
  Edge nodes = h_step ? c.eh : c.ef;
  ELMCON(s.rse, next, face, type, nc, nodes);
  if (next == 0) step_stop(h_step, any_neighbour(c.el, h_step ? c.nh : c.nf, h_step ? c.eh : c.ef) != 0, s, f_last, h_last);
  // A walk stays with the element type it began with, as the codes and edges it carries belong to
  // that type.
  if (type != c.type) step_stop(h_step, true, s, f_last, h_last);
  c.el = next;
  // Only the direction just crossed is brought up to date; the caller must renew the other one for
  // the new element.
  if (h_step) {
    c.ch = face;
    c.nh = nc;
    c.eh = nodes;
  } else {
    c.cf = face;
    c.nf = nc;
    c.ef = nodes;
  }
}

// Covers the grid one F pair at a time, running through H before F moves on. FS=1-4 HS=1-4 visits
// (1,1), (1,3), (3,1) and (3,3), each element filling two by two sections.
void walk(Statement& s) {
  SectionFe& fe = section_fe();
  ShsecRecord& st = *s.st;
  Cursor c;
  if (st.start_element != 0) {
    if (!fe.find(s.se, st.start_element, c.el, c.type)) not_in_superelement(st.start_element, s.se);
  } else {
    ELMNEA(s.rse, st.xp, c.el);
    if (c.el == 0) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR : no start element found near the point XP= of the SHSEC statement");
      mb.set(3, "            Part = " + std::string(st.part.raw()) + free_int("  superelement =", s.se));
      mb.set(4, "            please check the SHSEC statements");
      ERROR_STOP(4);
    }
    c.type = fe.type(c.el);
  }
  c.vf = st.xf;
  c.vh = st.xh;
  directions(s, c);
  // Remembers the first element of the present F pair. When H is exhausted the walk returns to it
  // and steps in F from there, so only the elements at the first H pair need a neighbour in the F
  // direction.
  Cursor row = c;
  if (st.table) table_heading(s);
  int f = st.f1, h = st.h1;
  for (;;) {
    if (!element(s, c, f, h)) return;
    if (h + 1 < st.h2) {
      step(s, c, true, f + 1, h + 1);
      h += 2;
      // The H code and edge came with the step; the F code and edge of the new element.
      ELMPLV(s.rse, c.el, c.vf, c.type, c.cf, c.nf, c.ef);
      continue;
    }
    if (f + 1 >= st.f2) return;
    step(s, row, false, f + 1, st.h1 + 1);
    f += 2;
    h = st.h1;
    // Both directions are derived afresh from the statement's vectors, and the renewed cursor then
    // starts the next run through H.
    directions(s, row);
    c = row;
  }
}

void statement_header(const Statement& s) {
  const ShsecRecord& st = *s.st;
  Item line;
  line = (plat::Line() << plat::A(" Start making shell sections : Supe=") << plat::I(6, s.se) << plat::A("  Part=")
                       << plat::A(st.part.raw(), 8) << plat::A("  FS= ") << plat::I(4, st.f1) << plat::A("-")
                       << plat::I(4, st.f2) << plat::A("  HS= ") << plat::I(4, st.h1) << plat::A("-") << plat::I(4, st.h2))
             .str();
  SQUEEZE_BLANKS(ITEM_LEN, line.span());
  mess_buf().set(1, line.view());
  MESS_PRI(1);
}

}  // namespace

// Handles the statements without an element set: those with TE= go through their list of elements,
// the others walk from a start element.
void SHSEC_KLN() {
  SectionFe& fe = section_fe();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  MESS_PRI(1);
  Text<8> previous;
  for (ShsecRecord& st : olc_model_source().shsec()) {
    if (st.elset != 0) continue;
    Statement s;
    s.st = &st;
    s.kln = fe.kln();
    s.cf = 0.001f * fe.length_factor();
    s.ne = std::max(st.thick_elements, 1);
    // A blank line sets off the listing whenever the part changes; consecutive statements of one
    // part stay together.
    if (!(st.part == previous)) {
      mb.blank(1);
      MESS_PRI(1);
    }
    previous = st.part;
    // Written back to the statement's record. A KLN model falls back to its first superelement,
    // ABAQUS results to 1.
    if (st.superelement < 1) st.superelement = s.kln ? fe.first_superelement() : 1;
    s.se = st.superelement;
    statement_header(s);
    // The superelement is selected before its reader number is fetched and before any element is
    // looked up.
    fe.select(s.se);
    s.rse = fe.reader(s.se);
    olc_supl_add(s.se);
    if (st.te_from != 0 || st.te_to != 0) {
      int iel = 0, type = 0;
      // The first element of the range decides how the whole range is treated, so it must exist;
      // later gaps are tolerated by the two list modes.
      if (!fe.find(s.se, st.te_from, iel, type)) not_in_superelement(st.te_from, s.se);
      if (type == 4) {
        prisms(s);
      } else if (type == 8) {
        triangles(s);
      } else {
        mb.set(2, "***ERROR in SHSEC STATEMENT");
        mb.set(3, "   TE= only valid for 6 nodes shell elements and 15 nodes solid elements");
        ERROR_STOP(3);
      }
      continue;
    }
    walk(s);
  }
}

}  // namespace ktr
