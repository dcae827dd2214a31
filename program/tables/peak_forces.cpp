/*
 * Collects the extreme design forces of shell sections over the selected design cases and prints
 * them as one of two tables. The entry functions share peak_table, which makes the request current
 * and gathers the case selection. print_peak_forces then walks the sections: it resets the
 * entries, feeds the selected cases through the matching update function and prints the rows
 * before the next section begins. Entries carry state from case to case within one section, so the
 * reset must come before the first update. Output is staged by line number in a shared message
 * buffer and printed by line count.
 */
#include "program/tables/peak_forces.h"

#include <cmath>

#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/tables/table_entries.h"

namespace ktr::tables {

namespace {

// Maxima start at -1.0E6 and minima at +1.0E6, so that the first case replaces both. This holds
// for values inside that range; an entry that no case has beaten prints its start value with blank
// texts.
constexpr float kStart = 1000000.0f;
constexpr float kDegPerRad = 57.2957763671875f;  // 180/pi of the print block
constexpr std::string_view kWater = "Effect of water pressure in cracks (N,M) and/or haunches (V) included";
constexpr std::string_view kPeakForcesFsfacNote = "FSFAC forces/moments are not included";

// The order is tied to pf_update: entry 2k is the maximum of component k and entry 2k+1 its
// minimum, so index 5 is the minimum of component 2, N12_Min.
constexpr const char* kPfLabel[16] = {"N1_Max", "N1_Min", "N2_Max", "N2_Min", "N12_Max", "N12_Min",
                                      "M1_Max", "M1_Min", "M2_Max", "M2_Min", "M12_Max", "M12_Min",
                                      "V1_Max", "V1_Min", "V2_Max", "V2_Min"};
// Same pairing as in pp_update: 0 and 1 for the normal forces, 2 and 3 for the moments, 4 for the
// shear resultant.
constexpr const char* kPpLabel[5] = {"Nmax", "Nmin", "Mmax", "Mmin", "Vmax"};

// Copies only the texts that identify the case. The caller stores the values and the angle in the
// same branch, so that numbers and case name stay together.
void take(PeakEntry& e, const CaseTexts& c) {
  e.key = c.key;
  e.phase = c.phase;
  e.limit = c.limit;
}

void blank_texts(PeakEntry& e) {
  e.key.blank();
  e.phase.blank();
  e.limit.blank();
  e.angle = 0.0f;
}

// Each MESS_PRI prints the lines staged so far, after which numbering starts again at 1. The FSFAC
// note therefore needs its own set and print between title and column heading.
void header(PeakTable t, std::string_view part8, int nd) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  if (t == PeakTable::PF) {
    mb.set(2, "TABLE TAB=PF : peak shell section design forces/moments for part : ", part8);
    mb.set(3, "\t", kWater);
  } else {
    mb.set(2, "TABLE TAB=PP : peak principal design forces/moments for part : ", part8);
    mb.set(3, kWater);
  }
  MESS_PRI(3);
  if (fsfac_count() > 0) {
    mb.set(1, kPeakForcesFsfacNote);
    MESS_PRI(1);
  }
  if (t == PeakTable::PF) {
    // The force columns of the two headings are 11 and 9 characters wide, matching the field
    // widths print_peak_forces uses for nd equal to 3 and for other values. Change both together.
    mb.set(1, nd == 3 ? "  FS   HS  THIC       XC       YC       ZC  LOAD-ID   PHA  LIM COM             N1         N2        N12         M1         M2        M12         V1         V2"
                      : "  FS   HS  THIC       XC       YC       ZC  LOAD-ID   PHA  LIM COMP          N1       N2      N12       M1       M2      M12       V1       V2");
    MESS_PRI(1);
  } else {
    mb.set(1, nd == 3 ? "COMP  FS  HS    LOAD-ID    PHA  LIM           PEAK     ANGLE"
                      : "COMP  FS  HS    LOAD-ID    PHA  LIM         PEAK     ANGLE");
    mb.blank(2);
    MESS_PRI(2);
  }
}

}  // namespace

void pf_reset(std::array<PeakEntry, 16>& e) {
  for (std::size_t i = 0; i < e.size(); ++i) {
    const float s = i % 2 == 0 ? -kStart : kStart;
    for (float& x : e[i].v) x = s;
    blank_texts(e[i]);
  }
}

// Entry pair k is decided by component k alone, but all eight forces of the winning case are
// copied, so a row shows forces that act together. The comparisons are strict: of two cases with
// the same peak the earlier one stays.
void pf_update(std::array<PeakEntry, 16>& e, const float v[8], const CaseTexts& c) {
  for (int k = 0; k < 8; ++k) {
    PeakEntry& mx = e[static_cast<std::size_t>(2 * k)];
    PeakEntry& mn = e[static_cast<std::size_t>(2 * k + 1)];
    if (v[k] > mx.v[k]) {
      for (int j = 0; j < 8; ++j) mx.v[j] = v[j];
      take(mx, c);
    }
    // Not an else branch, because the first case after a reset must fill both entries. With N1 =
    // 50 and then -20, N1_Min first takes 50 and then -20, while N1_Max stays at 50.
    if (v[k] < mn.v[k]) {
      for (int j = 0; j < 8; ++j) mn.v[j] = v[j];
      take(mn, c);
    }
  }
}

// Only v[0] carries a peak in these entries; the other seven values are zeroed and not used by the
// PP rows.
void pp_reset(std::array<PeakEntry, 5>& e) {
  const float start[5] = {-kStart, kStart, -kStart, kStart, -kStart};
  for (std::size_t i = 0; i < e.size(); ++i) {
    for (float& x : e[i].v) x = 0.0f;
    e[i].v[0] = start[i];
    blank_texts(e[i]);
  }
}

void pp_update(std::array<PeakEntry, 5>& e, const float v[8], const CaseTexts& c) {
  for (int m = 0; m < 2; ++m) {
    float r[4];
    // The offset 3 * m passes v[0] to v[2], the normal forces, for m = 0 and v[3] to v[5], the
    // moments, for m = 1. Of the result, r[0] and r[1] serve as the maximum and its angle, r[2]
    // and r[3] as the minimum and its angle.
    PRINC2_ANG(v + 3 * m, r);
    PeakEntry& mx = e[static_cast<std::size_t>(2 * m)];
    PeakEntry& mn = e[static_cast<std::size_t>(2 * m + 1)];
    if (r[0] > mx.v[0]) {
      mx.v[0] = r[0];
      mx.angle = r[1];
      take(mx, c);
    }
    if (r[2] < mn.v[0]) {
      mn.v[0] = r[2];
      mn.angle = r[3];
      take(mn, c);
    }
  }
  const float vr = std::sqrt(v[6] * v[6] + v[7] * v[7]);
  if (vr > e[4].v[0]) {
    e[4].v[0] = vr;
    // The absolute value of V1 folds the direction into -90 to 90 degrees: V1 = -3 and V2 = 4 give
    // a resultant of 5 at 53.13 degrees, the same as V1 = 3 and V2 = 4.
    e[4].angle = std::atan2(v[7], std::fabs(v[6])) * kDegPerRad;
    take(e[4], c);
  }
}

void print_peak_forces(PeakTable t, const SectionRange& r, int nd, const std::vector<char>& selected) {
  header(t, r.part.raw(), nd);
  MessBuf& mb = mess_buf();
  plat::Line& line = table_row();
  std::array<PeakEntry, 16> pf;
  std::array<PeakEntry, 5> pp;
  const int ncase = static_cast<int>(selected.size());
  // The callback takes no arguments and reads the current section and its case records from shared
  // state, so it works only inside this walk.
  each_design_section(r, t == PeakTable::PF ? "TABLE_PF" : "TABLE_PP", [&] {
    const SectionCurRecord& sc = SECTION_CUR();
    if (sc.kind() <= 0) return;
    const int fs = sc.f_section(), hs = sc.h_section();
    if (t == PeakTable::PF)
      pf_reset(pf);
    else
      pp_reset(pp);
    const auto& dres = dec_tables().dres;
    // Case numbers count from 1, while selected and dres count from 0.
    for (int k = 1; k <= ncase; ++k) {
      if (!selected[static_cast<std::size_t>(k - 1)]) continue;
      float v[8];
      design_forces(dres[static_cast<std::size_t>(k - 1)], v);
      if (t == PeakTable::PF)
        pf_update(pf, v, case_texts(k));
      else
        pp_update(pp, v, case_texts(k));
    }
    if (t == PeakTable::PF) {
      for (int i = 0; i < 16; ++i) {
        const PeakEntry& e = pf[static_cast<std::size_t>(i)];
        line.clear();
        plat::put_I(line.text(), 4, fs);
        plat::put_I(line.text(), 5, hs);
        plat::put_F(line.text(), 6, 3, sc.thickness());
        for (int j = 0; j < 3; ++j) plat::put_F(line.text(), 9, 3, sc.word_f(SectionCurRecord::kCoords + j));
        plat::put_X(line.text(), 2);
        line.text().append(e.key.raw());
        line.text().append(e.phase.raw());
        plat::put_X(line.text(), 2);
        line.text().append(e.limit.raw().substr(0, 3));
        plat::put_X(line.text(), 1);
        plat::put_A(line.text(), 7, kPfLabel[i]);
        for (int j = 0; j < 8; ++j) {
          if (nd == 3)
            plat::put_F(line.text(), 11, 3, e.v[j]);
          else
            plat::put_F(line.text(), 9, 0, e.v[j]);
        }
        table_set(i + 1, line);
      }
      MESS_PRI(16);
    } else {
      for (int i = 0; i < 5; ++i) {
        const PeakEntry& e = pp[static_cast<std::size_t>(i)];
        line.clear();
        plat::put_A(line.text(), 4, kPpLabel[i]);
        plat::put_I(line.text(), 4, fs);
        plat::put_I(line.text(), 4, hs);
        plat::put_X(line.text(), 4);
        line.text().append(e.key.raw());
        plat::put_X(line.text(), 1);
        line.text().append(e.phase.raw());
        plat::put_X(line.text(), 2);
        line.text().append(e.limit.raw());
        if (nd == 3) {
          plat::put_F(line.text(), 12, 3, e.v[0]);
          plat::put_F(line.text(), 12, 3, e.angle);
        } else {
          plat::put_F(line.text(), 12, 0, e.v[0]);
          plat::put_F(line.text(), 10, 3, e.angle);
        }
        table_set(i + 1, line);
      }
      mb.blank(6);
      MESS_PRI(6);
    }
  });
  MESS_SEP();
}

}  // namespace ktr::tables

namespace ktr {

namespace {
void peak_table(int& request, tables::PeakTable t) {
  // A request of zero or less leaves the current request in force. The switch must come before
  // TABLE_CUR is read.
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  std::vector<char> selected;
  tables::select_cases(req, selected);
  tables::print_peak_forces(t, tables::current_range(), req.decimals, selected);
}
}  // namespace

void TABLE_PF(int& request) { peak_table(request, tables::PeakTable::PF); }
void TABLE_PP(int& request) { peak_table(request, tables::PeakTable::PP); }

}  // namespace ktr
