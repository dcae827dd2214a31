/*
 * Prints the three force tables of the design cases from one loop over sections and cases. A table
 * entry makes its request current, tests the design cases once and passes the flags on with the
 * current part's range. The printer then writes the headings and, for each section that qualifies,
 * turns the result record of each selected case into eight values and one row. The table kind
 * decides which values are built, which sections qualify and which row composer is used. The
 * columns of the headings and of the composers must change together.
 */
#include "program/tables/design_forces.h"

#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/tables/table_entries.h"

namespace ktr::tables {

namespace {

constexpr std::string_view kDesignForcesWater = "Effect of water pressure in cracks (N,M) and/or haunches (V) included";
constexpr std::string_view kFsfacNote = "FSFAC forces/moments are not included";

std::string_view design_forces_heading(ForceTable t, int nd) {
  switch (t) {
    case ForceTable::DF:
      return nd == 3 ? "PART       FS   HS    LOAD-ID PHA LIM          N1          N2         N12          M1          M2         M12          V1          V2"
                     : "PART       FS   HS    LOAD-ID PHA LIM       N1       N2      N12       M1       M2      M12       V1       V2";
    case ForceTable::DP:
      return nd == 3 ? "PART       FS   HS    LOAD-ID PHA LIM        Nmax        Nmin        Mmax        Mmin        Vmax      alphaN      alphaM      alphaV"
                     : "PART       FS   HS    LOAD-ID PHA LIM     Nmax     Nmin     Mmax     Mmin     Vmax      alphaN      alphaM      alphaV";
    case ForceTable::WF:
      break;
  }
  // WF comes here through the break; its rows have no part column and a shorter lead, 28 columns
  // against 37.
  return nd == 3 ? "  FS  HS  LOAD-ID   PHA  LIM          N1          N2         N12          M1          M2         M12          V1          V2"
                 : "  FS  HS  LOAD-ID   PHA  LIM       N1       N2      N12       M1       M2      M12       V1       V2";
}

void print_header(ForceTable t, std::string_view part8, int nd) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  const std::string_view h = design_forces_heading(t, nd);
  // WF prints title and headings in one go and returns, so it carries neither the water note nor
  // the FSFAC note.
  if (t == ForceTable::WF) {
    mb.set(2, "TABLE TAB=WF : shell section design Wp-forces/moments, part = ", part8);
    mb.set(3, h);
    MESS_PRI(3);
    return;
  }
  mb.set(2,
         t == ForceTable::DF ? "TABLE TAB=DF : shell section design forces/moments, part = "
                             : "TABLE TAB=DP : shell section design principal forces/moments, part = ",
         part8);
  mb.set(3, kDesignForcesWater);
  MESS_PRI(3);
  if (fsfac_count() > 0) {
    mb.set(1, kFsfacNote);
    MESS_PRI(1);
  }
  mb.set(1, h);
  MESS_PRI(1);
}

// Columns 1-37 of DF and DP.
void lead_columns(plat::Line& l, std::string_view part, int fs, int hs, const CaseTexts& c) {
  l.clear();
  plat::put_A(l.text(), 8, part);
  plat::put_I(l.text(), 5, fs);
  plat::put_I(l.text(), 5, hs);
  plat::put_X(l.text(), 2);
  // Trimmed first, so the key ends at column 29 however short it is.
  put_right(l, 9, trimmed(c.key));
  plat::put_A(l.text(), 4, c.phase);
  put_right(l, 4, trimmed(c.limit));
}

}  // namespace

// PRINC2_ANG leaves the larger principal value in r[0], the direction in r[1] and the smaller
// value in r[2]; it runs once on N (v[0..2]) and once on M (v[3..5]). The shear pair becomes a
// length and an angle: 3 and 4 give Vmax 5.
void principal_forces(const float v[8], float out[8]) {
  float r[4];
  PRINC2_ANG(v, r);
  out[0] = r[0];
  out[1] = r[2];
  out[5] = r[1];
  PRINC2_ANG(v + 3, r);
  out[2] = r[0];
  out[3] = r[2];
  out[6] = r[1];
  float p[2];
  VEC_POLAR(v[6], v[7], p);
  out[4] = p[0];
  out[7] = p[1];
}

void df_row(plat::Line& l, std::string_view part, int fs, int hs, const CaseTexts& c, const float v[8], int nd) {
  lead_columns(l, part, fs, hs, c);
  for (int k = 0; k < 8; ++k) put_force(l, nd == 3 ? 12 : 9, v[k], nd);
}

void dp_row(plat::Line& l, std::string_view part, int fs, int hs, const CaseTexts& c, const float p[8], int nd) {
  lead_columns(l, part, fs, hs, c);
  for (int k = 0; k < 5; ++k) put_force(l, nd == 3 ? 12 : 9, p[k], nd);
  // Directions keep 12 columns and two decimals whatever nd is; only the five magnitudes follow
  // it.
  for (int k = 5; k < 8; ++k) plat::put_F(l.text(), 12, 2, p[k]);
}

void wf_row(plat::Line& l, int fs, int hs, const CaseTexts& c, const float v[8], int nd) {
  l.clear();
  plat::put_I(l.text(), 4, fs);
  plat::put_I(l.text(), 4, hs);
  plat::put_X(l.text(), 2);
  plat::put_A(l.text(), 9, c.key);
  plat::put_A(l.text(), 4, c.phase);
  plat::put_X(l.text(), 2);
  plat::put_A(l.text(), 3, c.limit.substr(0, 3));
  for (int k = 0; k < 8; ++k) {
    if (nd == 3)
      plat::put_F(l.text(), 12, 3, v[k]);
    else
      plat::put_F(l.text(), 9, 0, v[k]);
  }
}

void print_design_forces(ForceTable t, const SectionRange& r, int nd, const std::vector<char>& selected) {
  static const char* const kLabel[3] = {"TABLE_DF", "TABLE_DP", "TABLE_WF"};
  const std::string_view part8 = r.part.raw();
  print_header(t, part8, nd);
  plat::Line& line = table_row();
  const int ncase = static_cast<int>(selected.size());
  each_design_section(r, kLabel[static_cast<int>(t)], [&] {
    const SectionCurRecord& sc = SECTION_CUR();
    // Returning leaves only this section. DF takes each section found, DP needs a positive kind
    // and WF the design flag as well.
    if (t != ForceTable::DF && sc.kind() <= 0) return;
    if (t == ForceTable::WF && !sc.design_flag()) return;
    const int fs = sc.f_section(), hs = sc.h_section();
    const auto& dres = dec_tables().dres;
    for (int k = 1; k <= ncase; ++k) {
      if (!selected[static_cast<std::size_t>(k - 1)]) continue;
      const CaseTexts c = case_texts(k);
      float v[8];
      // Record k - 1 of the loaded section belongs to directory entry k - 1, so both are indexed
      // by the same case number.
      const DresRec& rec = dres[static_cast<std::size_t>(k - 1)];
      switch (t) {
        case ForceTable::DF:
          design_forces(rec, v);
          df_row(line, part8, fs, hs, c, v, nd);
          break;
        case ForceTable::DP: {
          design_forces(rec, v);
          float p[8];
          principal_forces(v, p);
          dp_row(line, part8, fs, hs, c, p, nd);
          break;
        }
        case ForceTable::WF:
          // Only the effects; the case's forces are left out.
          design_effects(rec, v);
          wf_row(line, fs, hs, c, v, nd);
          break;
      }
      table_print(line);
    }
  });
  MESS_SEP();
}

}  // namespace ktr::tables

namespace ktr {

namespace {
void force_table(int& request, tables::ForceTable t) {
  // Zero or less keeps the request that is already current.
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  std::vector<char> selected;
  tables::select_cases(req, selected);
  tables::print_design_forces(t, tables::current_range(), req.decimals, selected);
}
}  // namespace

void TABLE_DF(int& request) { force_table(request, tables::ForceTable::DF); }
void TABLE_DP(int& request) { force_table(request, tables::ForceTable::DP); }
void TABLE_WF(int& request) { force_table(request, tables::ForceTable::WF); }

}  // namespace ktr
