// TAB=EL, IN, EX, AX and GE: what the OLC-file holds about the shell sections of a part; and
// TAB=NC: the nodes of one FE element with their coordinates.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

// Section record words (counted from 0).
constexpr int W_KIND = 0, W_STIFF = 1, W_AREA = 6, W_OWN_F = 9, W_OWN_H = 10, W_SUPEL = 12,
              W_NELEM = 13, W_ELEM_INT = 14, W_ELEM_EXT = 24, W_ETYPE = 84, W_NPOINT = 85,
              W_POINTS = 88, POINT_WORDS = 23, W_EXT_I = 1468, W_EXT_J = 1471, W_EXT_FA = 1477,
              W_THICK = 1480, W_CENTRE = 1500, W_AXES = 1503;

// Indexed by element type less one: type 5 is SHE-4. The padding blanks are trimmed off before a
// name is printed.
constexpr std::array<std::string_view, 10> ELEMENT_NAMES = {
    "   SOL-8", "   SOL-6", "  SOL-20", "  SOL-15", "   SHE-4", "   SHE-3", "  SHE-8 ", "  SHE-6 ", "  SHE-8S", "  SHE-6S"};

bool olc_flag() { return olc().olc_present != 0; }

// Codes without a case of their own come out as GE; TABLE_SHSEC turns away codes outside the range
// before it gets here.
std::string_view code_word(int code) {
  switch (code) {
    case TAB_EL: return "EL";
    case TAB_IN: return "IN";
    case TAB_EX: return "EX";
    case TAB_AX: return "AX";
    default: return "GE";
  }
}

// Prints the title and, except for TAB_IN, the column heading. The integration table repeats its
// heading for each section, so in_rows prints it.
void header(int code, std::string_view part, const TableRequest& r) {
  table_print("");
  const std::string what = code == TAB_EL   ? "element data"
                           : code == TAB_IN ? "integration data"
                           : code == TAB_EX ? "extrapolation data"
                           : code == TAB_AX ? "123 axes components"
                                            : "geometry";
  plat::Line& l = table_row();
  l << "TABLE TAB=" << code_word(code) << " : shell section " << what << " for part : " << plat::A(part, 8);
  table_print(l);
  switch (code) {
    case TAB_EL:
      table_print("PART        FS    HS   TAB     su-el     i_elm     e_elm      type      area   stiff ");
      break;
    case TAB_EX:
      table_print(" FS HS    I1 J1     FA1    I2 J2     FA2    I3 J3     FA3 ");
      table_print("");
      break;
    case TAB_AX:
      table_print("  FS  HS      x1      y1      z1      x2      y2      z2      x3      y3      z3 ");
      table_print("");
      break;
    case TAB_GE:
      // A cell centre in the request adds the columns RA and ALF and a line with the centre
      // itself; ge_row tests the same flag, and the two must agree.
      if (r.cc_flag != 0.0f) {
        table_print("  FS  HS   thick       t11     t12     t21     t22       X       Y       Z      RA     ALF ");
        plat::Line& c = table_row();
        c << "  Cell centre XY-coordinates: " << plat::F(10, 3, r.cc[0]) << plat::F(10, 3, r.cc[1]);
        table_print(c);
      } else {
        table_print("  FS  HS   thick       t11     t12     t21     t22       X       Y       Z ");
      }
      table_print("");
      break;
    default: break;
  }
}

std::string_view no_olc_text(int code) {
  switch (code) {
    case TAB_EL: return "TABLE TAB=EL cannot be printed because no OLC-file(s) is found";
    case TAB_IN: return "TABLE TAB=IN cannot be printed because no OLC-file(s) are found";
    case TAB_EX: return "TABLE TAB=EX cannot be printed because no OLC-file is found";
    case TAB_AX: return "TABLE TAB=AX cannot be printed because no OLC-file is found";
    default: return "TABLE TAB=GE cannot be printed because no OLC-file is found";
  }
}

// Prints one row per element of the section. Superelement, type, area and stiffness belong to the
// section and repeat on each row; only the internal and external element numbers change.
void el_rows(const GsecRec& s, std::string_view part, int f, int h) {
  const int model = s.word_i(W_STIFF);
  std::string_view stiff;
  switch (model) {
    case 0: stiff = "   linear   "; break;
    case 1: stiff = "   non-linear"; break;
    case 2: stiff = "   bi-linear"; break;
    default: return;  // no row for an unknown stiffness model
  }
  const int type = s.word_i(W_ETYPE);
  // A type outside 1 to 10 gets an empty name, so its row is still printed with that column blank.
  const std::string_view name = type >= 1 && type <= 10 ? ELEMENT_NAMES[static_cast<std::size_t>(type - 1)] : "";
  // The stored count is limited to MAX_ELEMS, and a count of zero or less gives no rows.
  const int n = std::min(s.word_i(W_NELEM), GsecRec::MAX_ELEMS);
  for (int k = 0; k < n; ++k) {
    plat::Line& l = table_row();
    l << plat::A(part, 8) << plat::I(6, f) << plat::I(6, h) << "    EL" << plat::I(10, s.word_i(W_SUPEL))
      << plat::I(10, s.word_i(W_ELEM_INT + k)) << plat::I(10, s.word_i(W_ELEM_EXT + k));
    put_right(l, 10, trimmed(name));
    l << plat::F(10, 3, s.word_f(W_AREA)) << stiff;
    table_print(l);
  }
}

// False when the section has no integration weights (ABAQUS shells): the table is given up.
bool in_rows(const GsecRec& s, int f, int h) {
  table_print("");
  plat::Line& t = table_row();
  t << " F-sect : " << plat::I(3, f) << "   H-sect : " << plat::I(3, h);
  table_print(t);
  table_print("   suel  elno point      ar       w  stress transformation matrix");
  table_print("");
  // At 23 words a point, 60 points starting at word 88 end just before word 1468, where the
  // extrapolation data begins; a larger stored count would run into it.
  const int n = std::clamp(s.word_i(W_NPOINT), 0, 60);
  for (int p = 0; p < n; ++p) {
    const int b = W_POINTS + POINT_WORDS * p;
    // Tests the value under the ar heading, point by point, and the negated form also catches NaN.
    // The heading, and the rows of earlier points if there were any, are already printed when this
    // gives up.
    if (!(s.word_f(b + 3) > 0.001f)) {
      table_print("");
      table_print("*** WARNING: TAB=IN is not relevant for ABAQUS shell elements, since sections forces are computed by ABAQUS.");
      table_print("            (the table will not be generated)");
      ++run_info().warnings;
      return false;
    }
    // Each point takes three lines, and only the first shows numbers and weights; the others start
    // with 37 blanks, the width of 1 + 3 x 6 + 2 x 9. Line r takes words 5 + r, 8 + r and 11 + r
    // of the point, so the nine matrix words are stored column by column as printed.
    for (int r = 0; r < 3; ++r) {
      plat::Line& l = table_row();
      if (r == 0)
        l << " " << plat::I(6, s.word_i(b)) << plat::I(6, s.word_i(b + 1)) << plat::I(6, s.word_i(b + 2))
          << plat::F(9, 4, s.word_f(b + 3)) << plat::F(9, 4, s.word_f(b + 4));
      else
        l << plat::X(37);
      l << plat::F(8, 3, s.word_f(b + 5 + r)) << plat::F(8, 3, s.word_f(b + 8 + r)) << plat::F(8, 3, s.word_f(b + 11 + r));
      table_print(l);
    }
  }
  return true;
}

// The I, J and FA values lie in three separate lists, so group k is put together from entry k of
// each.
void ex_row(const GsecRec& s, int f, int h) {
  plat::Line& l = table_row();
  l << plat::I(3, f) << plat::I(3, h);
  for (int k = 0; k < 3; ++k)
    l << plat::X(3) << plat::I(3, s.word_i(W_EXT_I + k)) << plat::I(3, s.word_i(W_EXT_J + k))
      << plat::F(8, 4, s.word_f(W_EXT_FA + k));
  table_print(l);
}

// The section record is not const because the small components are zeroed in place and stay zero
// in the current record. The F and H numbers come from the record itself, unlike in the other
// tables, which print the loop values.
void ax_row(GsecRec& s) {
  // Components below 5.0E-5 print as 0.000, never as -0.000.
  for (int k = 0; k < 9; ++k)
    if (std::fabs(s.word_f(W_AXES + k)) < 5.0e-5f) s.set_f(W_AXES + k, 0.0f);
  plat::Line& l = table_row();
  l << plat::I(4, s.word_i(W_OWN_F)) << plat::I(4, s.word_i(W_OWN_H));
  for (int k = 0; k < 9; ++k) l << plat::F(8, 3, s.word_f(W_AXES + k));
  table_print(l);
}

// Word W_THICK holds the thickness and the four words after it the columns t11 to t22.
void ge_row(const GsecRec& s, int f, int h, const TableRequest& r) {
  plat::Line& l = table_row();
  l << plat::I(4, f) << plat::I(4, h) << plat::F(8, 3, s.word_f(W_THICK)) << plat::X(2);
  for (int k = 1; k <= 4; ++k) l << plat::F(8, 3, s.word_f(W_THICK + k));
  const float x = s.word_f(W_CENTRE), y = s.word_f(W_CENTRE + 1), z = s.word_f(W_CENTRE + 2);
  l << plat::F(8, 3, x) << plat::F(8, 3, y) << plat::F(8, 3, z);
  if (r.cc_flag != 0.0f) {
    // The vector runs from the section to the cell centre, not the other way round. With the
    // section at (3, 4) and the centre at (0, 0), dx is -3 and dy -4, so RA is 5.00 and ALF
    // -126.87 degrees.
    const float dx = r.cc[0] - x, dy = r.cc[1] - y;
    const float ra = std::sqrt(dx * dx + dy * dy);
    const float alf = std::atan2(dy, dx) * mess_buf().deg_per_rad;
    l << plat::F(8, 2, ra) << plat::F(8, 2, alf);
  }
  table_print(l);
}

}  // namespace

// One entry serves five tables. It loops over the F and H ranges of the current part, loads each
// section into the shared record olc().gsec and lets the request code choose the row printer.
void TABLE_SHSEC(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int code = r.code;
  // A code outside the five prints only the separator.
  if (code < TAB_EL || code > TAB_GE) {
    MESS_SEP();
    return;
  }
  const TablePartCur& p = TABLE_PART_CUR();
  const std::string part(p.name.raw());
  header(code, part, r);
  // Tested after the header so that the message stands under the title of the table it concerns.
  if (!olc_flag()) {
    table_print("");
    table_print(no_olc_text(code));
    MESS_SEP();
    return;
  }
  const std::string label = std::string("TAB=").append(code_word(code));
  for (int f = p.f_first; f <= p.f_last; ++f)
    for (int h = p.h_first; h <= p.h_last; ++h) {
      int n = 0;
      GET_GSEC_PFH(part, f, h, n, label);
      // A pair of F and H numbers with no section is passed over without a message.
      if (n <= 0) continue;
      GsecRec& s = olc().gsec;
      const int kind = s.word_i(W_KIND);
      // The kind of the section decides whether it has a row: exactly 1 for element and
      // integration data, 2 or more for extrapolation, 1 or more for axes and geometry.
      switch (code) {
        case TAB_EL: if (kind == 1) el_rows(s, part, f, h); break;
        case TAB_IN:
          // The first section that in_rows refuses ends the table for the whole part, so the
          // separator has to be printed here as well.
          if (kind == 1 && !in_rows(s, f, h)) {
            MESS_SEP();
            return;
          }
          break;
        case TAB_EX: if (kind >= 2) ex_row(s, f, h); break;
        case TAB_AX: if (kind >= 1) ax_row(s); break;
        default: if (kind >= 1) ge_row(s, f, h, r); break;
      }
    }
  MESS_SEP();
}

// The request names the element by its external number. The routine finds the internal number, has
// the reader of the attached result file fill nodes and xyz, and prints a line per node.
void TABLE_NC(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  // Superelement 1001 is assumed when the request gives none.
  const int sup = r.se != 0 ? r.se : 1001;
  const bool kln = kln_state().attached;
  const bool aba = !abafi_fnm().is_blank();
  const FeModel& fe = fe_model();
  // Without a result file there is no element table to search: the element is not found.
  int iel = 0;
  // Column 1 of the element table holds the external number, and the search stops at the first
  // match. It is bounded by both maxel and the row count, so the shorter one counts.
  if (kln || aba)
    for (int e = 1; e <= fe.maxel && e <= fe.elem.rows() && iel == 0; ++e)
      if (fe.elem_at(e, 1) == r.el) iel = e;
  if (iel == 0) {
    plat::Line& l = table_row();
    l << " **Warning: TAB=NC, element No. not found: " << plat::I(6, r.el);
    table_print(l);
    ++run_info().warnings;
    MESS_SEP();
    return;
  }
  table_print("");
  table_print("");
  table_print("TABLE TAB=NC : element node coordinates (external node numbers)");
  plat::Line& t = table_row();
  t << "supelm" << plat::I(6, sup) << "  elem " << plat::I(6, r.el);
  table_print(t);
  table_print("nseq  node      x         y         z     ");
  int type = 0, nnod = 0;
  std::array<int, 27> nodes{};
  std::array<float, 81> xyz{};
  // The KLN reader takes precedence when both kinds of file are present.
  if (kln) ELMNOD(sup, iel, type, nnod, nodes, xyz);
  else ELMNOD_ABA(sup, iel, type, nnod, nodes, xyz);
  // nodes has room for 27 numbers and xyz for 27 x 3 coordinates; the clamp keeps the loop inside
  // both.
  nnod = std::clamp(nnod, 0, 27);
  const FeModel& fe2 = fe_model();
  for (int j = 0; j < nnod; ++j) {
    const int in = nodes[static_cast<std::size_t>(j)];
    // Internal numbers are turned into external ones through the node table; a number outside the
    // table is printed as it is.
    const int ext = in >= 1 && in <= fe2.node.rows() ? fe2.node_at(in, 1) : in;
    plat::Line& l = table_row();
    // Coordinates lie as x, y, z per node: the third node (j = 2) uses entries 6, 7 and 8.
    l << plat::I(4, j + 1) << plat::I(6, ext) << plat::F(10, 3, xyz[static_cast<std::size_t>(3 * j)])
      << plat::F(10, 3, xyz[static_cast<std::size_t>(3 * j + 1)]) << plat::F(10, 3, xyz[static_cast<std::size_t>(3 * j + 2)]);
    table_print(l);
  }
  MESS_SEP();
}

}  // namespace ktr
