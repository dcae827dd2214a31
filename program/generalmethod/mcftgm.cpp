/*
 * Puts the layer model and bar records of every design section on a scratch work file and designs
 * sections from there. The set-up goes through the sections twice: first for the largest layer and
 * zone counts, which fix one record length for all, then to build and write record n for section
 * n. To design a section, its record is loaded, each ULS or ALS case goes to the membrane or the
 * shell response, and the results are written back. The set-up has to come first, because the
 * loader takes its offsets from the layout the set-up leaves.
 */
#include "program/generalmethod/mcftgm.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_membrane.h"
#include "program/generalmethod/gm_results.h"
#include "program/generalmethod/gm_shell.h"
#include "program/generalmethod/gm_work.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/decas.h"
#include "program/projectfiles/dec_files.h"
#include "program/generalmethod/gm_model.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

GmWorkLayout g_layout;

// Shorter texts are padded with blanks and longer ones are cut, so the result has exactly 80
// characters.
std::string location_80(std::string_view s) {
  std::string l(s);
  l.resize(80, ' ');
  return l;
}

bool olc_holds_sections() { return olc().olc_present != 0 && olc().total_sections > 0; }

// The key is the part, FS and HS of the current section, so GET_DSEC must already have made
// section n current; the zone count is then taken from olc().gsec.
void read_olc_section(std::string_view label) {
  const SectionCurRecord& sc = SECTION_CUR();
  int number = 0;
  GET_GSEC_PFH(sc.part(), sc.f_section(), sc.h_section(), number, label);
}

// A section whose layers do not fit the result record stops before any design.
void check_layer_counts(int n) {
  const int nr = RLAY_SEC().count, nt = TLAY_SEC().count;
  // Exactly 30 layers of a kind still pass; the limit applies to rebar and tendon layers
  // separately.
  if (nr <= GM_MAX_LAYERS && nt <= GM_MAX_LAYERS) return;
  const SectionCurRecord& sc = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : too many rebar or tendon layers for the General Method");
  plat::Line l;
  l << plat::A("    section PA=") << plat::A(sc.part(), 8) << plat::A("  FS=") << plat::I(4, sc.f_section())
    << plat::A("  HS=") << plat::I(4, sc.h_section()) << plat::A("  (design section") << plat::I(7, n)
    << plat::A(")");
  mb.set(3, l);
  plat::Line c;
  c << plat::A("    rebar layers:") << plat::I(4, nr) << plat::A("  tendon layers:") << plat::I(4, nt)
    << plat::A("  (at most 30 of each)");
  mb.set(4, c);
  ERROR_STOP(4);
}

// Copies the bits unchanged and moves the caller's pointer on by one word, so successive calls
// fill successive words.
void put_int(std::uint32_t*& p, std::int32_t v) {
  std::memcpy(p, &v, 4);
  ++p;
}

}  // namespace

const GmWorkLayout& gm_work_layout() { return g_layout; }

void MCFTGM_INI() {
  const bool zoned = olc_holds_sections();
  gm_ini_sections(dec_counters().ndsec, zoned, [zoned](int n) {
    GET_DSEC(n, "MCFTGM_INI");
    if (zoned) read_olc_section("MCFTGM_INI");
  });
}

void gm_ini_sections(int nsec, bool zoned, const std::function<void(int)>& load) {
  const std::string loc = location_80("    subr. MCFTGM_INI");
  // Starting zmax at 1 gives a run without OLC sections one zone.
  int rmax = 0, tmax = 0, zmax = 1;
  for (int n = 1; n <= nsec; ++n) {
    load(n);
    if (zoned) zmax = std::max(zmax, olc().gsec.elements());
    check_layer_counts(n);
    rmax = std::max(rmax, RLAY_SEC().count);
    tmax = std::max(tmax, TLAY_SEC().count);
  }
  GmLayers& g = GM_LAYERS();
  g.size(rmax, tmax, zmax, DEPAR_BLOCK().word(DeparBlock::kNLay));

  // The larger of the file's counter and the largest count met in any section, so every record has
  // room for either.
  g_layout.nr = std::max(dec_counters().nrl, rmax);
  g_layout.nt = std::max(dec_counters().ntl, tmax);
  // Three head words, then 96 per concrete layer, 22 per rebar and 12 per tendon record. With
  // nlaymax 10, nr 4 and nt 2 this is 3 + 960 + 88 + 24 = 1075 words, or 4300 bytes.
  // gm_load_section steps through the same strides, so a change here has to be made there too.
  g_layout.words = 3 + 96 * g.nlaymax + 22 * g_layout.nr + 12 * g_layout.nt;
  // The buffer belongs to the work. A design thread's work starts as a copy of the run's, so it
  // gets the buffer at this size and gm_load_section need not size it.
  std::vector<std::uint32_t>& rec = gm_work().rec;
  assign_or_stop(rec, static_cast<std::size_t>(g_layout.words), 0u, 1, "MCFTGM_INI");

  // A later call replaces the earlier work file.
  plat::unit_close(GM_WORK_UNIT);
  const int ios = OPEN_DA(GM_WORK_UNIT, "DUMMY", "UNFORMATTED", "SCRATCH", g_layout.words);
  if (ios > 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR found when trying to open a scratch-file from MCFTGM_INI");
    std::string s = "    FORTRAN status variable IOSTAT = ";
    plat::put_list_int(s, ios);
    mb.set(3, s);
    mb.set(4, "    please contact program responsible ");
    ERROR_STOP(4);
  }
  for (int n = 1; n <= nsec; ++n) {
    load(n);
    MCFTGM_LAY();
    // Zeroed for each section, so that one with fewer bar records than the one before leaves zeros
    // in the unused slots, not its neighbour's data.
    std::fill(rec.begin(), rec.end(), 0u);
    std::uint32_t* p = rec.data();
    put_int(p, g.nlay);
    put_int(p, g.first_stirrup);
    put_int(p, g.last_stirrup);
    for (std::size_t i = 0; i < g.clay.size(); ++i) std::memcpy(p + 96 * i, g.clay[i].w.data(), sizeof(ClayRec));
    p += 96 * g.nlaymax;
    const RlaySec& rl = RLAY_SEC();
    // The section may hold fewer records than the layout has slots for; the minimum keeps the copy
    // inside both.
    const int nr = std::min<int>(g_layout.nr, static_cast<int>(rl.rec.size()));
    for (int j = 0; j < nr; ++j) std::memcpy(p + 22 * j, rl.rec[static_cast<std::size_t>(j)].w.data(), 88);
    p += 22 * g_layout.nr;
    const TlaySec& tl = TLAY_SEC();
    const int nt = std::min<int>(g_layout.nt, static_cast<int>(tl.rec.size()));
    for (int j = 0; j < nt; ++j) std::memcpy(p + 12 * j, tl.rec[static_cast<std::size_t>(j)].w.data(), 48);
    write_rec_or_stop(GM_WORK_UNIT, n, rec.data(), rec.size() * 4, loc);
  }
  // The sections' layer models are on the file; the one in memory is that of no section yet.
  g.nlay = g.first_stirrup = g.last_stirrup = 0;
}

void gm_load_section(int n, std::string_view location) {
  const std::string loc = location_80(location);
  GmWork& w = gm_work();
  // The read fills the whole buffer, which must have the length set by the last gm_ini_sections.
  read_rec_or_stop(GM_WORK_UNIT, n, w.rec.data(), w.rec.size() * 4, loc);
  GmLayers& g = w.layers;
  const std::uint32_t* p = w.rec.data();
  std::int32_t head[3];
  std::memcpy(head, p, sizeof head);
  p += 3;
  g.nlay = head[0];
  g.first_stirrup = head[1];
  g.last_stirrup = head[2];
  for (std::size_t i = 0; i < g.clay.size(); ++i) std::memcpy(g.clay[i].w.data(), p + 96 * i, sizeof(ClayRec));
  p += 96 * g.nlaymax;
  RlaySec& rl = RLAY_SEC();
  // Grown when too short but never shrunk; the loop below then overwrites the first nr records.
  if (rl.rec.size() < static_cast<std::size_t>(g_layout.nr)) rl.rec.resize(static_cast<std::size_t>(g_layout.nr));
  for (int j = 0; j < g_layout.nr; ++j) std::memcpy(rl.rec[static_cast<std::size_t>(j)].w.data(), p + 22 * j, 88);
  p += 22 * g_layout.nr;
  TlaySec& tl = TLAY_SEC();
  if (tl.rec.size() < static_cast<std::size_t>(g_layout.nt)) tl.rec.resize(static_cast<std::size_t>(g_layout.nt));
  for (int j = 0; j < g_layout.nt; ++j) std::memcpy(tl.rec[static_cast<std::size_t>(j)].w.data(), p + 12 * j, 48);
}

bool gm_membrane_design_case(int c) {
  return DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(140) == 1;
}

// The range check must precede both lookups, since gm_membrane_design_case indexes the table
// unchecked. True is returned just for the cases that gm_design_cases sends to the shell response.
bool gm_result_written(int c) {
  if (c < 1 || c > static_cast<int>(DEPR_ARR().size())) return false;
  const int ls = DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(132);
  return (ls == 1 || ls == 2) && !gm_membrane_design_case(c);
}

void gm_design_cases(int n) {
  const int ndc = design_counts().ndc;
  GM_CASE().concrete_set = SECTION_CUR().concrete_set();
  GM_MEMBRANE().spacings = false;
  for (int c = 1; c <= ndc; ++c) {
    const DeprEntry& key = DEPR_ARR()[static_cast<std::size_t>(c - 1)];
    const int ls = key.int_at(132);
    if (ls != 1 && ls != 2) {
      // A case that is not designed still gets its record of zeros, so each case from 1 to ndc has
      // one.
      gm_result_clear(n, c);
      continue;
    }
    GM_CASE().ls = ls;
    // The case's design-section record is the current one: RESPO (the start solution of the
    // shell response) reads and writes it.
    design_case_current(c);
    if (gm_membrane_design_case(c)) {
      MCFTGM_MBR(c);
      gm_result_clear(n, c);
      continue;
    }
    DresRec& rec = dres_cur("MCFTGM_DEC");
    // The record is an array of 32-bit words, so the float 1.0 is stored by its bit pattern; a
    // plain assignment would store the integer 1.
    rec[9] = std::bit_cast<std::uint32_t>(1.0f);  // word 10
    int status = 0;
    RESPO8_SHE(c, rec, status);
    RESULT_CRE(n, c, status);
  }
}

void gm_read_section(int isec) {
  gm_load_section(isec);
  GET_DSEC(isec, "MCFTGM_DEC");
}

void gm_write_section(int isec) {
  // On a design thread this sends out the records kept by gm_result_put; on the run's own work
  // they were written at once and nothing is left to do.
  gm_results_write();
  PUT_DSEC(isec, "MCFTGM_DEC");
}

void MCFTGM_DEC(int isec) {
  gm_read_section(isec);
  gm_design_cases(isec);
  gm_write_section(isec);
}

}  // namespace ktr
