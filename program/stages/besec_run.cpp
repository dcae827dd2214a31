// BESEC_MAN, BESEC_CRE, BESEC_INT1 and BESEC_PRI: the beam sections of the BESEC
// records and the integration of their shell-section forces.
//
// Each listed section's OLC-file record and design-section record is read once per beam
// section: its forces for every design case are kept from the read that lists it, so the
// force pass reads nothing (a design-section record holds every design case).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/common/nonli_data.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/sections/beam_axes.h"
#include "program/sections/besec.h"
#include "program/stages/besec_run.h"

namespace ktr {

namespace {

// The work area that all steps share. BESEC_CRE copies the current record into it and sizes the
// result arrays, build_list refills the section list for each beam section, and BESEC_INT1 and
// BESEC_PRI read from it. One record is worked on at a time, so the order of these calls matters.
BesecWork g_work;

constexpr std::string_view kStmt = " ***ERROR found during execution of a BESEC stmt. :";

using beam::dot;
using beam::given;
using beam::norm;
using beam::orthonormal;
using beam::stop;

std::string beam_line(int j) { return label_int("    beam section No.", 6, j); }

// The axes must be a unit triad before anything is integrated.
void check_axes(const BesecWork& w, int j) {
  // The comparison is negated so that a NaN length, which fails every comparison, also stops the
  // run.
  for (const float* b : {w.b1, w.b2, w.b3})
    if (!(std::fabs(norm(b) - 1.0f) < 1.0e-3f))
      stop({std::string(kStmt), "    the beam axes are not at right angles to each other", beam_line(j),
                  "    please check B1=, B2= and B3="});
}

// The rows of a record, checked in 64 bits before anything is allocated.
template <class V, class T>
void rows(V& v, long long n, const T& value, std::string_view label) {
  // The byte count is formed in floating point, so a large n times sizeof(T) cannot wrap round to
  // a small number and pass the limit. A negative n is caught before the conversion to size_t
  // would turn it into a huge one.
  if (n < 0 || n > (1LL << 31) ||
      static_cast<double>(n) * sizeof(T) > static_cast<double>(stat_table_byte_limit()))
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  assign_or_stop(v, static_cast<std::size_t>(n), value, ALLOC_STATUS_NO_MEMORY, label);
}

// Appends section (part, F, H) when the design model has it with status 1; its forces of
// every design case are kept from this read.
void list_section(BesecWork& w, const std::string& part, int f, int h, int ax, std::string_view label) {
  // A number in the range for which the index stays 0 is skipped without a message, so a range may
  // have gaps. Only a beam section with no section at all stops the run, in build_list.
  int index = 0;
  GET_DSEC_IND(part, f, h, index);
  if (index <= 0) return;
  GET_DSEC(index, label);
  ++w.dec_reads;
  // This looks at the section that GET_DSEC has just read, so nothing may load another section in
  // between. A section of another kind has cost a read, which dec_reads counts, but gets neither a
  // list entry nor forces.
  if (SECTION_CUR().kind() != 1) return;
  // The list and dec_forces grow together: entry i (from 0) owns the 16 * ncases floats from 16 *
  // ncases * i on. With 3 design cases, case 2 of entry 2 starts at 2 * 48 + 16 = 112. Adding to
  // one without the other would shift the forces of all later sections.
  w.list.push_back(BesecListed{part, f, h, index, ax});
  const std::size_t at = w.dec_forces.size();
  w.dec_forces.resize(at + 16 * static_cast<std::size_t>(w.ncases));
  const DecTables& t = dec_tables();
  for (int d = 1; d <= w.ncases; ++d) {
    const DresRec& r = t.dres[static_cast<std::size_t>(d - 1)];
    float* out = &w.dec_forces[at + 16 * static_cast<std::size_t>(d - 1)];
    // Words 10 to 25 of the case record are taken over bit for bit, without a numeric conversion.
    // BESEC_INT1 uses the first eight as the real part and the last eight as the imaginary part.
    for (int c = 0; c < 16; ++c) std::memcpy(&out[c], &r[static_cast<std::size_t>(10 + c)], 4);
  }
}

// The OLC-file records of the listed sections, once per beam section.
void read_olc_records(BesecWork& w, std::string_view label) {
  // Both variable_axes and BESEC_INT1 call this, and equal sizes mean that the records are already
  // there. It works because build_list clears olc along with the list; a list changed in any other
  // way could keep records of the wrong sections.
  if (w.olc.size() == w.list.size()) return;
  w.olc.resize(w.list.size());
  OlcSource& src = olc_source();
  for (std::size_t i = 0; i < w.list.size(); ++i)
    src.section_pfh(w.list[i].part, w.list[i].f, w.list[i].h, label, w.olc[i]);
  w.olc_reads += static_cast<long long>(w.list.size());
}

// The listed sections of beam section j (k = j - BS1).
void build_list(BesecWork& w, int k, int j) {
  const BesecRec& r = w.rec;
  w.list.clear();
  w.olc.clear();
  w.dec_forces.clear();
  // The sum of the range lengths is an upper bound for the list and serves only to reserve memory.
  // The cap of 1 << 20 keeps a very wide range from claiming memory for sections that may not
  // exist; the list can still grow past it.
  long long cover = 0;
  for (int n = 0; n < r.areas; ++n)
    cover += r.kind[n] == 1 ? std::max(0, r.hs[n][1] - r.hs[n][0] + 1) : std::max(0, r.fs[n][1] - r.fs[n][0] + 1);
  w.list.reserve(static_cast<std::size_t>(std::min<long long>(cover, 1 << 20)));
  for (int n = 1; n <= r.areas; ++n) {
    const int e = n - 1;
    const std::string part(trimmed(r.part[e].raw()));
    if (r.kind[e] == 1) {
      // For kind 1 the two FS values are a start and a step, while the two HS values are the ends
      // of a range. FS 10 and 2 with k = 3 gives F-section 16, combined with each H-section of the
      // range. Kind 2 swaps the two roles.
      const int f = r.fs[e][0] + k * r.fs[e][1];
      // A range with equal ends is refused as well, so an area has to span at least two section
      // numbers.
      if (r.hs[e][1] <= r.hs[e][0]) stop({std::string(kStmt), "    H-sections must be given as a range"});
      for (int h = r.hs[e][0]; h <= r.hs[e][1]; ++h) list_section(w, part, f, h, r.ax[e], "BESEC_CRE-F");
    } else if (r.kind[e] == 2) {
      const int h = r.hs[e][0] + k * r.hs[e][1];
      if (r.fs[e][1] <= r.fs[e][0]) stop({std::string(kStmt), "    F-sections must be given as a range"});
      for (int f = r.fs[e][0]; f <= r.fs[e][1]; ++f) list_section(w, part, f, h, r.ax[e], "BESEC_CRE_H");
    }
  }
  if (w.list.empty()) {
    std::string last;
    if (r.areas > 0) {
      const int e = r.areas - 1;
      BesecRec q = r;
      if (q.kind[e] != 1) q.kind[e] = 2;
      last = besec_area_line(q, r.areas, k);
    }
    stop({label_int(" ***ERROR: no shell sections found for beam section:", 6, j), std::string(11, ' ') + last});
  }
}

// Variable beam axes: B1 the mean of the chosen section axes, then at right angles to the
// given B2 (or B3), the third axis from both.
void variable_axes(BesecWork& w, int j) {
  read_olc_records(w, "BESEC_CRE_3");
  float s[3] = {0, 0, 0};
  for (std::size_t i = 0; i < w.list.size(); ++i) {
    const int ax = w.list[i].ax;
    // Codes 1 and -1 choose the first axis of the record, 2 and -2 the second, and a negative code
    // reverses it. Sections with another code add nothing to the sum, though they still count in
    // the divisor below.
    const float* a = ax == 1 || ax == -1 ? w.olc[i].further : (ax == 2 || ax == -2 ? w.olc[i].further + 3 : nullptr);
    if (a == nullptr) continue;
    const float sign = ax > 0 ? 1.0f : -1.0f;
    for (int c = 0; c < 3; ++c) s[c] += sign * a[c];
  }
  // The divisor does not alter the direction, but it makes the length test apply to the mean and
  // not to a sum that grows with the list. Axes (1,0,0) and (-1,0,0) average to zero and stop the
  // run; a code of -1 on the second section would turn it round and give (1,0,0).
  const float n = static_cast<float>(w.list.size());
  for (float& c : s) c /= n;
  float len = 0.0f;
  VEC_NORM(s, len);
  if (!(len > 1.0e-6f))
    stop({std::string(kStmt), "    the mean of the shell section axes of the beam section is zero", beam_line(j),
                "    please check the AX= codes of the integration areas"});
  std::copy(s, s + 3, w.b1);
  // BESEC_CRE has already made sure that exactly one of B2 and B3 is given, so the else branch can
  // rely on B3. The cross products are taken as B1 x B2 = B3 and B3 x B1 = B2, which keeps the
  // triad right-handed in both cases.
  if (given(w.rec.b2)) {
    orthonormal(w.b1, w.b2);
    VEC_CROSS(w.b1, w.b2, w.b3, len);
  } else {
    orthonormal(w.b1, w.b3);
    VEC_CROSS(w.b3, w.b1, w.b2, len);
  }
}

// The sections-per-element code 1 stands for the whole element.
[[noreturn]] void unpaired(const BesecWork& w, int j) {
  stop({std::string(kStmt), label_int("    number of shell sections must be an even number, not ", 6,
                                            static_cast<long long>(w.list.size())),
              beam_line(j)});
}

// The integration length 0.866 |d| of a quarter section of an 8-node shell gives each of the
// two sections of a cut half the element's width only when their stress points lie at the
// element's 2 x 2 Gauss points (|d| = width / sqrt(3)). Elsewhere the lengths of an element's
// sections do not add up to its width and the beam section loses (or gains) force: one
// warning per beam section names the first such element. Without the FE model's nodes there
// is no width to compare with.
void check_shell_widths(const BesecWork& w, const std::vector<float>& length, int j) {
  OlcModelSource& src = olc_model_source();
  if (!src.kln_attached() && !src.aba_attached()) return;
  // One listed section of an element that is cut into parts. The index i leads back to olc and
  // length, and also records the list order after the sort. The pointer is valid only while w.list
  // is left unchanged.
  struct Cut {
    int se, elem;
    const BesecListed* listed;
    std::size_t i;
  };
  std::vector<Cut> cuts;
  for (std::size_t i = 0; i < w.list.size(); ++i) {
    const OlcSection& sec = w.olc[i];
    // Sections with code 1 are left out because besec_width already gives them the full width, so
    // there is no sum to compare. A section without an element number cannot be grouped.
    if ((sec.etype != 7 && sec.etype != 9) || sec.per_element == 1 || sec.elems.empty()) continue;
    cuts.push_back(Cut{sec.superelement, sec.elems[0], &w.list[i], i});
  }
  // Grouped by element in list order; a section that two areas list counts once.
  std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
    return a.se != b.se ? a.se < b.se : a.elem < b.elem;
  });
  const Cut* first = nullptr;   // the element that comes first in the list
  float first_sum = 0.0f, first_width = 0.0f;
  long long mismatched = 0;
  for (std::size_t a = 0; a < cuts.size();) {
    std::size_t b = a;
    float sum = 0.0f;
    int sections = 0;
    for (; b < cuts.size() && cuts[b].se == cuts[a].se && cuts[b].elem == cuts[a].elem; ++b) {
      bool again = false;
      for (std::size_t c = a; c < b && !again; ++c)
        again = cuts[c].listed->part == cuts[b].listed->part && cuts[c].listed->f == cuts[b].listed->f &&
                cuts[c].listed->h == cuts[b].listed->h;
      if (again) continue;
      sum += length[cuts[b].i];
      ++sections;
    }
    // A lone section has no partner here to make up the full width, so its element is not judged.
    if (sections >= 2) {
      const float width = besec_width(w.olc[cuts[a].i], w.b1);
      // The tolerance is one percent of the width. For a 0.5 m element with points 0.2887 m apart,
      // two lengths of 0.25 m add up to 0.5 m and pass. Points 0.25 m apart give 2 * 0.2165 =
      // 0.433 m, which is 0.067 m short and counts as a mismatch.
      if (std::fabs(sum - width) > 0.01f * width) {
        ++mismatched;
        // The groups are visited by superelement and element number, so the one that comes first
        // in the list has to be found by its smallest index i. The pointer into cuts stays valid
        // because the vector is not changed after the sort.
        if (first == nullptr || cuts[a].i < first->i) {
          first = &cuts[a];
          first_sum = sum;
          first_width = width;
        }
      }
    }
    a = b;
  }
  if (first == nullptr) return;
  const FeElement e = src.element(first->se, first->elem);
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, (plat::Line() << plat::A(" ***WARNING : beam section") << plat::I(6, j)
                          << plat::A(": the integration lengths of the shell sections of element") << plat::I(8, e.external)
                          << plat::A(" (superelement") << plat::I(5, first->se) << plat::A(")")));
  mb.set(3, (plat::Line() << plat::A("    add up to") << plat::F(10, 3, first_sum)
                          << plat::A(" m, but the element is") << plat::F(10, 3, first_width)
                          << plat::A(" m wide across the beam section:")));
  mb.set(4, "    the stress points of the FE results do not lie at the element's Gauss points");
  mb.set(5, "    (a section's length is 0.866 x the distance to its partner: half the element's width at its Gauss points only)");
  int n = 5;
  if (mismatched > 1)
    mb.set(++n, label_int("    more elements of the beam section whose lengths do not add up:", 8, mismatched - 1));
  MESS_PRI(n);
  count_warning();
}

}  // namespace

BesecWork& besec_work() { return g_work; }

// "Part= <part>  FS=<F>  HS=<h1-h2>" (kind 1) or "Part= <part>  HS=<H>  FS=<f1-f2>".
std::string besec_area_line(const BesecRec& r, int n, int k) {
  // Areas are counted from 1 here. The stepped number is computed as in build_list, so the line
  // shows the section that this beam section really uses.
  const int e = n - 1;
  auto first4 = [](int v) {
    std::string s = std::to_string(v);
    s.resize(4, ' ');
    return s;
  };
  auto range10 = [](int a, int b) {
    std::string s = INT_TXT(a, b);
    s.resize(10, ' ');
    return s;
  };
  const std::string part(r.part[e].raw());
  if (r.kind[e] == 1)
    return "Part= " + part + "  FS=" + first4(r.fs[e][0] + k * r.fs[e][1]) + "  HS=" + range10(r.hs[e][0], r.hs[e][1]);
  return "Part= " + part + "  HS=" + first4(r.hs[e][0] + k * r.hs[e][1]) + "  FS=" + range10(r.fs[e][0], r.fs[e][1]);
}

// A zero printed without its sign.
std::string besec_xyz_line(std::string_view label, const double v[3]) {
  return (plat::Line() << plat::A(label) << plat::F(10, 3, v[0] + 0.0) << plat::F(10, 3, v[1] + 0.0)
                       << plat::F(10, 3, v[2] + 0.0))
      .str();
}
void besec_fm_heading() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "Beam section forces and moments : TAB=FM ");
  mb.set(3, "de-case   pha  bs           N          V2          V3           T          M2          M3");
  MESS_PRI(3);
}

std::string besec_fm_line(int d, bool with_phase, int j, const double v[6]) {
  const std::vector<DeprEntry>& cases = DEPR_ARR();
  // A case number outside the table gives a blank name and a phase of -1. A negative phase is
  // printed as four blanks, so the columns after it stay in place.
  const DeprEntry* e = d >= 1 && d <= static_cast<int>(cases.size()) ? &cases[static_cast<std::size_t>(d - 1)] : nullptr;
  const int phase = e && with_phase ? e->int_at(144) : -1;
  plat::Line l;
  l << plat::A(e ? e->field(0, 9) : std::string_view("         "), 9);
  if (phase < 0) l << plat::X(4);
  else l << plat::I(4, phase);
  l << plat::I(4, j);
  for (int c = 0; c < 6; ++c) l << plat::I(12, std::lround(v[c]));
  return l.str();
}

std::string besec_xyz_line(std::string_view label, const float v[3]) {
  const double d[3] = {v[0], v[1], v[2]};
  return besec_xyz_line(label, d);
}


void BESEC_MAN() {
  // Leaving before the checks lets a run without BESEC records go on with no OLC-file or DEC-file
  // attached.
  if (BESEC_SETS().empty()) return;
  OlcSource& olc = olc_source();
  const std::string head = " ***ERROR: calc. of beam section forces/moments is ordered";
  if (!olc.present()) stop({head, "    but no OLC-file is attached to the run"});
  if (olc.section_count() <= 0) stop({head, "    but no shell sections are stored on OLC-file"});
  if (!plat::unit_is_open(DEC_UNIT)) stop({head, "    but no DEC-file is attached to the run"});
  if (dec_counters().ndsec <= 0) stop({head, "    but the DEC-file has no sections"});
  if (design_counts().ndc <= 0) stop({head, "    but the DEC-file has no design cases"});
  for (int i = 1; i <= BESEC_SETS().count(); ++i) {
    int status = 0;
    BESEC_CRE(i, status);
  }
  // Only the data of a single beam section is dropped here. The created, geometry and forces
  // arrays stay in the work area as the last record with a non-empty range left them.
  g_work.list.clear();
  g_work.olc.clear();
  g_work.dec_forces.clear();
}

void BESEC_CRE(int i, int& status) {
  BesecWork& w = g_work;
  w.rec = BESEC_SETS()(i);
  status = 0;
  const BesecRec& r = w.rec;
  // The count is taken in 64 bits so that extreme limits cannot overflow: 5 to 8 gives 4, and
  // reversed limits give less than 1. An empty range returns quietly, before the result arrays are
  // touched.
  const long long nbs = static_cast<long long>(r.bs2) - r.bs1 + 1;
  if (nbs < 1) return;
  w.ncases = design_counts().ndc;
  rows(w.created, nbs, std::int32_t{0}, "BESEC_CRE-1");
  rows(w.geometry, nbs, std::array<double, 4>{}, "BESEC_CRE-2");
  // Six values for each beam section and design case. All three arrays are refilled with zeros for
  // each record, so results of the record before cannot show through.
  rows(w.forces, nbs * w.ncases * 6, 0.0, "BESEC_CRE-3");

  // The axes, once per record.
  const bool fixed = given(r.b1);
  std::copy(r.b1, r.b1 + 3, w.b1);
  std::copy(r.b2, r.b2 + 3, w.b2);
  std::copy(r.b3, r.b3 + 3, w.b3);
  float len = 0.0f;
  if (!fixed) {
    // The two flags are equal when both axes are given or neither is; exactly one is needed to fix
    // the direction around a B1 that varies.
    if (given(r.b2) == given(r.b3))
      stop({std::string(kStmt), "    B1-axis is not given, flags variable beam axes",
                  given(r.b2) ? "    but both B2-axis and B3-axis are given" : "    but either B2-axis or B3-axis is given",
                  "    please give B2-axis or B3-axis"});
    // The given axis counts as a direction: a longer vector would scale the forces.
    VEC_NORM(given(r.b2) ? w.b2 : w.b3, len);
  } else {
    VEC_NORM(w.b1, len);
    if (given(r.b2)) {
      // With B3 given too, B3 is B1 x B2.
      orthonormal(w.b2, w.b1);
      VEC_CROSS(w.b1, w.b2, w.b3, len);
    } else if (given(r.b3)) {
      orthonormal(w.b3, w.b1);
      VEC_CROSS(w.b3, w.b1, w.b2, len);
    } else {
      stop({std::string(kStmt), "    B1-axis is given, flags fixed beam axes", "    but either B2-axis or B3-axis is given",
                  "    please give B2-axis or B3-axis"});
    }
  }

  for (int j = r.bs1; j <= r.bs2; ++j) {
    const int k = j - r.bs1;
    // The order is fixed: build_list empties the previous section's data and fills the list,
    // variable_axes takes B1 from that list, and the triad is checked before the integration uses
    // it.
    build_list(w, k, j);
    if (!fixed) variable_axes(w, j);
    check_axes(w, j);
    w.created[static_cast<std::size_t>(k)] = 1;
    if (r.met == 1) {
      BESEC_INT1(k, j);
    } else if (r.met == 2) {
      if (!(NONLI_PROGRAM() == "ZOZOZU"))
        stop({" ***ERROR found during execution of a BESEC stmt.", "    integration method key given: 2 (node forces)",
                    "    integration of node forces is only available when DArevazo is used ",
                    "    please remove MET=2  "});
      BESEC_INT2(k, j);
    } else {
      stop({" ***ERROR found during execution of a BESEC stmt.",
                  label_int("    integration method key out of range", 6, r.met),
                  "    BESEC MET=1: integrate shell section forces/moments ",
                  "    BESEC MET=2: integrate element node forces "});
    }
  }
  // TAB is searched for a part of its text, so one value can order several tables. This table
  // waits until all beam sections are done because the distance along the beam needs their
  // centres.
  if (trimmed(r.tab.raw()).find("GR") != std::string_view::npos) {
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, "Beam section forces and moments : TAB=GR ");
    mb.set(3, "Load-id   pha  bs L-coor.          N         V2         V3           T          M2          M3"
              "          XC          YC          ZC ");
    mb.blank(4);
    MESS_PRI(4);
    BESEC_PRI();
  }
}

// Works in two passes over the listed sections. The first finds each integration length and from
// these the area and the centre; the second adds up the forces of each design case, with moments
// taken about that centre. The second cannot be merged into the first, since the lever arms need
// the finished centre.
void BESEC_INT1(int k, int j) {
  BesecWork& w = g_work;
  const BesecRec& r = w.rec;
  const std::string_view tab = trimmed(r.tab.raw());
  const int nsec = static_cast<int>(w.list.size());
  read_olc_records(w, "BESEC_INT1_7");

  // Geometry: the integration length of every section, its area and the centre.
  std::vector<float> length(static_cast<std::size_t>(nsec), 0.0f);
  float sum_l = 0.0f, sum_a = 0.0f, moment[3] = {0, 0, 0};
  // The step to the partner switches between +1 and -1, so sections pair up in list order: 1 with
  // 2, 2 with 1, 3 with 4, 4 with 3. With three sections the third looks for a fourth and the run
  // stops. The order that build_list produces therefore decides the lengths.
  int s = 1;
  for (int i = 1; i <= nsec; ++i) {
    const OlcSection& sec = w.olc[static_cast<std::size_t>(i - 1)];
    const float* p = sec.xyz;
    float li = 0.0f;
    auto partner_distance = [&](int q) {
      const float* pq = w.olc[static_cast<std::size_t>(q - 1)].xyz;
      const float d[3] = {pq[0] - p[0], pq[1] - p[1], pq[2] - p[2]};
      return norm(d);
    };
    if (sec.etype == 3) {
      const int q = i + s;
      if (q < 1 || q > nsec) unpaired(w, j);
      const float d = partner_distance(q);
      // The code of the partner, not of the section itself, decides between the whole distance and
      // 0.866 of it: a distance of 0.4 m counts as 0.4 m or as 0.346 m.
      li = w.olc[static_cast<std::size_t>(q - 1)].per_element == 1 ? d : 0.866f * d;
      s = -s;
    } else if (sec.etype == 7 || sec.etype == 9) {
      if (sec.per_element == 1) {
        li = besec_width(sec, w.b1);
      } else {
        const int q = i + s;
        if (q < 1 || q > nsec) unpaired(w, j);
        li = 0.866f * partner_distance(q);
        s = -s;
      }
    } else {
      const BesecListed& l = w.list[static_cast<std::size_t>(i - 1)];
      std::printf("\n %s %d %d %d\n\n", l.part.c_str(), l.h, l.f, sec.etype);
      std::fflush(stdout);
      stop({std::string(kStmt),
                  label_int("    number of shell sections must be an even number, not ", 6, static_cast<long long>(nsec)),
                  beam_line(j),
                  label_int("    no integration length for element type ", 4, sec.etype) + " of Part= " + l.part +
                      "  FS=" + std::to_string(l.f) + "  HS=" + std::to_string(l.h)});
    }
    length[static_cast<std::size_t>(i - 1)] = li;
    // The area weights the section's point in the centre. Areas of 0.02 at x = 1 and 0.06 at x = 2
    // give (0.02 + 0.12) / 0.08 = 1.75.
    const float a = sec.th * li;
    sum_l += li;
    sum_a += a;
    for (int c = 0; c < 3; ++c) moment[c] += a * p[c];
  }
  check_shell_widths(w, length, j);
  // The area is the divisor for the centre below, so zero has to stop here; the negated test stops
  // on a NaN too.
  if (!(sum_a > 0.0f))
    stop({std::string(kStmt), "    the integration area of the beam section is zero", beam_line(j)});
  float centre[3];
  for (int c = 0; c < 3; ++c) centre[c] = moment[c] / sum_a;
  std::array<double, 4>& g = w.geometry[static_cast<std::size_t>(k)];
  // The fourth value of the row, the distance along the beam, is filled in by BESEC_PRI.
  for (int c = 0; c < 3; ++c) g[static_cast<std::size_t>(c)] = centre[c];

  MessBuf& mb = mess_buf();
  if (tab.find("GE") != std::string_view::npos) {
    std::vector<std::string> lines = {"", label_int("Beam section geometry data, section No.", 4, j)};
    for (int n = 1; n <= r.areas; ++n) lines.push_back(besec_area_line(r, n, k));
    lines.push_back("                          X         Y         Z");
    lines.push_back(besec_xyz_line("centre coordinates :", centre));
    lines.push_back(besec_xyz_line("B1-axis            :", w.b1));
    lines.push_back(besec_xyz_line("B2-axis            :", w.b2));
    lines.push_back(besec_xyz_line("B3-axis            :", w.b3));
    lines.push_back((plat::Line() << plat::A("integration length :") << plat::F(10, 3, sum_l)).str());
    lines.push_back((plat::Line() << plat::A("integration area   :") << plat::F(10, 3, sum_a)).str());
    reader::print_block(lines);
  }
  const bool fm = tab.find("FM") != std::string_view::npos;
  if (fm) besec_fm_heading();

  // Forces: every listed section once, every design case from the forces kept of it.
  const int nd = w.ncases;
  std::vector<float> re(6 * static_cast<std::size_t>(nd), 0.0f), im(re.size(), 0.0f);
  std::vector<char> complex(static_cast<std::size_t>(nd), 0);
  for (int i = 0; i < nsec; ++i) {
    const OlcSection& sec = w.olc[static_cast<std::size_t>(i)];
    const float* x1 = sec.further;
    const float* x2 = sec.further + 3;
    const float* x3 = sec.further + 6;
    const float* b[3] = {w.b1, w.b2, w.b3};
    float rc[3][3];
    // Row a holds the components of beam axis a along the three section axes, and so turns section
    // values into beam directions.
    for (int a = 0; a < 3; ++a) {
      rc[a][0] = dot(b[a], x1);
      rc[a][1] = dot(b[a], x2);
      rc[a][2] = dot(b[a], x3);
    }
    const float d[3] = {sec.xyz[0] - centre[0], sec.xyz[1] - centre[1], sec.xyz[2] - centre[2]};
    // These are the lever arms of the section's point from the centre along B2 and B3.
    const float e2 = dot(d, w.b2), e3 = dot(d, w.b3);
    const float r23 = rc[1][2], r33 = rc[2][2];
    const float l = length[static_cast<std::size_t>(i)];
    auto add = [&](const float* f8, float* sum) {
      float p[3], q[3];
      beam_components(rc, f8, p, q);
      sum[0] += l * p[0];
      sum[1] += l * p[1];
      sum[2] += l * p[2];
      // Forces act through the lever arms, and the q terms add the section's own moments. With p =
      // (100, 0, 0), q = 0, l = 0.5, e2 = 0.2 and e3 = -0.1, the sums grow by N = 50, M2 = -5 and
      // M3 = -10, while T stays as it is.
      sum[3] += l * (p[2] * e2 - p[1] * e3 + q[2] * r23 - q[1] * r33);
      sum[4] += l * (p[0] * e3 - q[0] * r33);
      sum[5] += l * (q[0] * r23 - p[0] * e2);
    };
    for (int dc = 1; dc <= nd; ++dc) {
      const float* f = w.dec_force(i, dc);
      add(f, &re[6 * static_cast<std::size_t>(dc - 1)]);
      bool imaginary = false;
      // One nonzero value among the last eight marks the case as complex. The flag stays set even
      // if the contributions cancel, so the second line is still printed for that case.
      for (int c = 8; c < 16; ++c) imaginary = imaginary || f[c] != 0.0f;
      if (imaginary) {
        complex[static_cast<std::size_t>(dc - 1)] = 1;
        // The imaginary part is transformed exactly like the real part.
        add(f + 8, &im[6 * static_cast<std::size_t>(dc - 1)]);
      }
    }
  }
  const std::vector<DeprEntry>& cases = DEPR_ARR();
  for (int dc = 1; dc <= nd; ++dc) {
    const float* sre = &re[6 * static_cast<std::size_t>(dc - 1)];
    // Only the real sums are kept in the work area, and BESEC_PRI prints these. The imaginary sums
    // appear solely in the FM table below.
    for (int c = 0; c < 6; ++c) w.force(k, dc, c) = sre[c];
    if (!fm) continue;
    const DeprEntry* e = dc <= static_cast<int>(cases.size()) ? &cases[static_cast<std::size_t>(dc - 1)] : nullptr;
    const int phase = e ? e->int_at(144) : -1;
    const double v[6] = {sre[0], sre[1], sre[2], sre[3], sre[4], sre[5]};
    mb.set(1, besec_fm_line(dc, true, j, v));
    int n = 1;
    if (complex[static_cast<std::size_t>(dc - 1)]) {
      plat::Line li;
      // The 4 characters and 13 blanks take the place of the 9 + 4 + 4 columns for case, phase and
      // beam section, so the imaginary values stand under the real ones.
      li << plat::A(phase < 0 ? "Wp  " : "WP  ") << plat::X(13);
      for (int c = 0; c < 6; ++c) li << plat::I(12, std::lround(im[6 * static_cast<std::size_t>(dc - 1) + static_cast<std::size_t>(c)]));
      mb.set(++n, li);
    }
    MESS_PRI(n);
  }
}

void BESEC_PRI() {
  BesecWork& w = g_work;
  const BesecRec& r = w.rec;
  const int nbs = r.bs2 - r.bs1 + 1;
  if (nbs < 1) return;
  // Distances along the beam: differences in single precision, the sum in double.
  w.geometry[0][3] = 0.0;
  for (int k = 1; k < nbs; ++k) {
    const auto& a = w.geometry[static_cast<std::size_t>(k - 1)];
    const auto& b = w.geometry[static_cast<std::size_t>(k)];
    const float d[3] = {static_cast<float>(b[0]) - static_cast<float>(a[0]), static_cast<float>(b[1]) - static_cast<float>(a[1]),
                        static_cast<float>(b[2]) - static_cast<float>(a[2])};
    // Each distance builds on the row before, so the loop has to run upwards: centres 3 m and then
    // 4 m apart give 0, 3 and 7.
    w.geometry[static_cast<std::size_t>(k)][3] = w.geometry[static_cast<std::size_t>(k - 1)][3] + static_cast<double>(norm(d));
  }
  const std::vector<DeprEntry>& cases = DEPR_ARR();
  std::vector<std::string> lines;
  // The design case is the outer loop, so each case is listed as one run along the beam.
  for (int dc = 1; dc <= w.ncases; ++dc) {
    const DeprEntry* e = dc <= static_cast<int>(cases.size()) ? &cases[static_cast<std::size_t>(dc - 1)] : nullptr;
    const int phase = e ? e->int_at(144) : -1;
    for (int k = 0; k < nbs; ++k) {
      if (w.created[static_cast<std::size_t>(k)] == 0) continue;
      const auto& g = w.geometry[static_cast<std::size_t>(k)];
      plat::Line l;
      l << plat::A(e ? e->field(0, 9) : std::string_view("         "), 9);
      if (phase < 0) l << plat::X(4);
      else l << plat::I(4, phase);
      l << plat::I(4, r.bs1 + k) << plat::F(8, 3, g[3]);
      for (int c = 0; c < 6; ++c) l << plat::I(c < 3 ? 11 : 12, std::lround(w.force(k, dc, c)));
      // The centre coordinates are printed only on lines without a phase.
      if (phase < 0)
        for (int c = 0; c < 3; ++c) l << plat::F(12, 3, g[static_cast<std::size_t>(c)]);
      lines.push_back(l.str());
    }
  }
  reader::print_block(lines);
}

}  // namespace ktr
