// What the utilization tables (TABLE UR=xx) share: the case filter, the section walk over the
// part's ranges, the peak store of the designed sections, the row plan of the SK=/FA= variants
// and the pieces of a 164-column row (load-case columns, marking, force line); for the crack-width
// and tightness tables the CRW case list, the pass over a case list and the grouped row walk.
//
// A table in outline:
//
//   ur::PeakStore st(2, 5);                         // two faces, five values (UR last)
//   const ur::CaseFilter cases(r, true);            // once per call
//   if (!ur::collect(st, part, "TABLE_X", cases, true, [&](const ur::Current&, int c, std::size_t s) {
//         kernel(c, groups); st.offer(s, face, groups, c); }))
//     return;                                       // heading alone
//   ur::plan_rows(st, part, r.sk, r.fa, {1, 2}, [&](const ur::RowRef& row) { ... });
//   MESS_SEP();
//
// The peak store holds the designed sections only, in walk order (F outer, H inner), so a
// sparse part of 10^5 x 10^3 numbers costs what its designed sections cost; the grouped
// variants still step through every F (or H) number for their empty rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/edit.h"
#include "program/checks/layer_results.h"
#include "program/common/rlay_sec.h"
#include "program/common/section_cur.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/tables/table_request.h"

namespace ktr::ur {

namespace walk_detail {
// The bound records a Seen reaches (in the test build each refuses, loudly, a read in a
// walk-order step of a threaded walk, whose records bound are another section's).
const SectionCurRecord* bound_section();
const RlaySec* bound_rebar();
const TlaySec* bound_tendons();
const DecTables* bound_tables();
const LayerVector* bound_layer_results();
}  // namespace walk_detail

class Current;

// One of the records a Current has bound, seen within the expression or block of the step that
// asked for it: a Seen is not copied, moved nor turned into a reference or pointer of its record
// (its members are reached with ->, a layer result with []), so what a step keeps is values.
template <class T, const T* (*Get)()>
class Seen {
 public:
  Seen(const Seen&) = delete;
  Seen& operator=(const Seen&) = delete;
  const T* operator->() const { return Get(); }
  decltype(auto) operator[](std::size_t i) const
    requires requires(const T& t) { t[i]; }
  {
    return (*Get())[i];
  }

 private:
  friend class Current;
  Seen() = default;
};

// The records of the section a walk has made current (its section record, rebar and tendon
// layers, design-case tables, layer results and design-case cursor), as a step that runs with
// them bound sees them. A Current is made only by the kit, for the length of one such step (a
// solve on the design threads, a section of a serial walk, a section read again for a row),
// and cannot be copied or kept; its records are handed out as Seen views, which cannot be kept
// either: a step the kit gives none (the walk-order step of a threaded walk, which runs while
// another section's records are bound) has no road to them. A file of threaded walks closes the
// other roads after its includes with UR_SEAL_CURRENT_RECORDS. In the test build a walk-order
// step that reaches the records all the same (an outer Current it captured, read_section)
// stops the program with a message naming what it read.
class Current {
 public:
  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;
  // The design-section index.
  int idx() const { return idx_; }
  Seen<SectionCurRecord, walk_detail::bound_section> section() const { return {}; }
  Seen<RlaySec, walk_detail::bound_rebar> rebar() const { return {}; }
  Seen<TlaySec, walk_detail::bound_tendons> tendons() const { return {}; }
  Seen<DecTables, walk_detail::bound_tables> tables() const { return {}; }
  // The layer results the last layer kernel left.
  Seen<LayerVector, walk_detail::bound_layer_results> layer_results() const { return {}; }
  // Design case c becomes the section's current case (its DRES, TRES and DECAS records).
  void take_case(int c) const;
  // The force line of design case c (case_forces, force-factor block `block`).
  std::array<double, 8> forces(int c, int block = 1) const;

 private:
  friend struct CurrentAccess;
  explicit Current(int idx) : idx_(idx) {}
  int idx_ = 0;
};

// The section of design-section index idx read again (GET_DSEC with label) for what a row
// prints of it after its walk (the FM= forces, a detailed response): the run's thread only,
// not in a walk-order step of a threaded walk (the test build stops such a call).
Current read_section(int idx, std::string_view label);

// Placed in a file of threaded walks after its includes (or after the kernels its solves run):
// from there on the accessors of the current section's records are no names the compiler
// takes, so only a Current reaches them. Such a file is compiled on its own, not in a unity
// batch (cmake/unity-skip.txt).
#define UR_SEAL_CURRENT_RECORDS                                                                      \
  _Pragma("GCC poison SECTION_CUR RLAY_SEC TLAY_SEC dec_tables LAYER_RESULTS layer_vector DECAS_CUR") \
  _Pragma("GCC poison design_case_current dres_cur tres_cur fati_cur respo_work case_forces")       \
  _Pragma("GCC poison section_tolerance olc_folc olc_section_ahead")

// A UR above this is marked "**" (1.005 itself is not).
inline constexpr double UR_MARK = 1.005;

// True when the run has a design case of ULS, ALS or SLS.
bool has_strength_cases();
// True when the run has a design case of ULS or ALS.
bool has_ultimate_cases();
// Ordinary design cases (entries 1 .. nD of DEPR_ARR).
int design_case_count();

// The request's case filter, evaluated once per call for cases 1 .. nD: limit-state code 1 ..
// ls_max (3: ULS, ALS, SLS; 2: ULS and ALS), LS=, the load-case entries and PHA=.
class CaseFilter {
 public:
  explicit CaseFilter(const TableRequest& r, int ls_max = 3);
  bool operator()(int c) const { return c >= 1 && c < static_cast<int>(sel_.size()) && sel_[static_cast<std::size_t>(c)] != 0; }
  int count() const { return static_cast<int>(sel_.size()) - 1; }
  // Takes case c out of the selection.
  void drop(int c) {
    if (c >= 1 && c < static_cast<int>(sel_.size())) sel_[static_cast<std::size_t>(c)] = 0;
  }
 private:
  std::vector<std::uint8_t> sel_;  // 1-based
};

// The General Method's tables: a selected case without a result record (gm_result_written)
// prints no row. GmGaps takes such cases out of a selection and keeps one warning per limit
// state (the membrane cases apart), which print() prints and counts, in limit-state order.
class GmGaps {
 public:
  // Drops the cases without a record from `cases`, noting each.
  void drop(CaseFilter& cases);
  // True when case c has no record (then noted).
  bool skip(int c);
  bool any() const { return seen_ != 0; }
  void print() const;

 private:
  unsigned seen_ = 0;  // bit ls: not designed; bit 8 + ls: membrane case
};

// The DEPR_ARR fields the rows print.
std::string_view case_id(int c);       // 9 characters as stored
std::string_view case_pha(int c);      // 4 characters
std::string_view case_ls_word(int c);  // 4 characters

// A location label: name, then the site number (sep between); n 0 gives the name alone.
std::string location(std::string_view name, int n, std::string_view sep = "_");

// Design-section index idx when the section is in the design model and was designed
// (GET_DSEC with `label` has made it current), else 0 (idx 0 or less: 0).
int designed_at(int idx, std::string_view label);

// The force line values of design case c of the current section: base plus water-pressure
// forces, or with a second force set base plus the two vectors of force-factor block `block`
// (1, the rebar-stress set, unless given).
std::array<double, 8> case_forces(int c, int block = 1);

// Row pieces. A text right-adjusted in w columns: its trailing blanks move to its front.
void put_rjust(plat::Line& l, int w, std::string_view text);
// The load-case columns of case c: LOAD-ID right-adjusted in id_w, PHA text, LIM right-adjusted
// in 4. An empty row's columns: "       * " in id_w, "  * ", "  * ".
void put_case(plat::Line& l, int c, int id_w);
void put_empty_case(plat::Line& l, int id_w);
// Pads the line with blanks to column col - 1 (1-based col).
void pad_to(plat::Line& l, int col);
// "**" in columns col, col + 1 when ur is above the marking limit (the line padded to col).
void put_mark(plat::Line& l, double ur, int col);
// The eight forces as whole numbers w wide from column col.
void put_forces(plat::Line& l, int col, int w, const std::array<double, 8>& f);
// A real in an integer field: rounded half away from zero; asterisks for NaN or out of range.
void put_round(plat::Line& l, int w, double v);

// Heading: lines 1 and 2 blank, line 3 the title, line 4 the column heading with, when
// names_col > 0, `names` from that column; printed with MESS_PRI(4).
void print_heading(std::string_view title, std::string_view columns, int names_col,
                   std::string_view names);
// Title only: lines 1 and 2 blank, line 3 the title; MESS_PRI(3).
void print_title(std::string_view title);
// An area in m2/m (or m2/m2) as a whole number of mm2 (halves away from zero); 0 when it
// cannot be one.
long long mm2(double area);
// The column headings of the rebar and tendon layer tables (UR=RS, RC, TS), by SK=.
inline constexpr std::array<std::string_view, 4> LAYER_HEADINGS = {
    "PART       FS   HS    ID   area    LOAD-ID PHA LIM      eps      sig    sig-u   URsig",
    "PART       FS  mHS    ID   area    LOAD-ID PHA LIM      eps      sig    sig-u   URsig",
    "PART      mFS   HS    ID   area    LOAD-ID PHA LIM      eps      sig    sig-u   URsig",
    "PART      mFS  mHS    ID   area    LOAD-ID PHA LIM      eps      sig    sig-u   URsig",
};
// The force names of the tables whose force fields are 9 wide.
inline constexpr std::string_view FORCE_NAMES_9 =
    "N1       N2      N12       M1       M2      M12       V1       V2";

// The part range a table prints (TABLE_PART_CUR); first > last is empty.
struct Range2 {
  std::string_view part;
  int f1 = 0, f2 = 0, h1 = 0, h2 = 0;
  long long nf() const { return f2 >= f1 ? static_cast<long long>(f2) - f1 + 1 : 0; }
  long long nh() const { return h2 >= h1 ? static_cast<long long>(h2) - h1 + 1 : 0; }
  bool empty() const { return nf() == 0 || nh() == 0; }
};
Range2 part_range();

// A section of a range that has a design-section record: F, H and its index.
struct Indexed {
  int f = 0, h = 0, idx = 0;
};
// The sections of r with a design-section record, F outer and H inner as a nested walk of the
// range meets them (H outer and F inner with h_outer), taken from the part's entries in the
// design index: a sparse part costs its designed sections, not a look-up per F and H.
std::vector<Indexed> indexed_sections(const Range2& r, bool h_outer = false);

// Peak values per designed section and position: nv reals (the UR last) and the case.
class PeakStore {
 public:
  struct Sec {
    int f = 0, h = 0, idx = 0;
    float thick = 0.0f;
  };
  PeakStore(int npos, int nv) : npos_(npos), nv_(nv) {}
  int npos() const { return npos_; }
  int nv() const { return nv_; }
  std::size_t size() const { return secs_.size(); }
  const Sec& sec(std::size_t s) const { return secs_[s]; }
  std::size_t add(int f, int h, int idx, float thick);
  // Section s takes f, h, idx and thickness (its values untouched).
  void set_sec(std::size_t s, int f, int h, int idx, float thick) { secs_[s] = Sec{f, h, idx, thick}; }
  // The sections from `from` on are kept where keep[s - from] is set, in order, with their values.
  void keep_only(std::size_t from, const std::vector<char>& keep);
  const float* values(std::size_t s, int p) const { return &val_[(s * npos_ + static_cast<std::size_t>(p)) * nv_]; }
  float ur(std::size_t s, int p) const { return values(s, p)[nv_ - 1]; }
  int peak_case(std::size_t s, int p) const { return cas_[s * npos_ + static_cast<std::size_t>(p)]; }
  // Group g (nv reals, UR last) of case c replaces position p of section s when its UR is
  // strictly greater than the stored one (which starts at 0).
  bool offer(std::size_t s, int p, const float* g, int c);
  // The store keeps the force line of each position's peak case beside its values (called
  // before the first add), so that a row prints it without reading its section again.
  void keep_forces() { forces_on_ = true; }
  bool forces_kept() const { return forces_on_; }
  void set_forces(std::size_t s, int p, const std::array<double, 8>& f) { frc_[s * npos_ + static_cast<std::size_t>(p)] = f; }
  const std::array<double, 8>& forces(std::size_t s, int p) const { return frc_[s * npos_ + static_cast<std::size_t>(p)]; }
 private:
  int npos_, nv_;
  bool forces_on_ = false;
  std::vector<Sec> secs_;
  std::vector<float> val_;
  std::vector<int> cas_;
  std::vector<std::array<double, 8>> frc_;
};

// The collection pass: every designed section of the range (GET_DSEC with label) joins the
// store; each selected case c (a case whose layered solution failed too: case_failed) is made
// current and eval(cur, c, s) offers its groups. True when eval ran at least once (the
// evaluated flag).
// side_by_side: the sections are read and evaluated on the design threads (each_designed), so
// eval may touch nothing but its own section's entries of the store and scratch of its own.
using CaseEval = std::function<void(const Current&, int, std::size_t)>;
bool collect(PeakStore& st, const Range2& r, std::string_view label, const CaseFilter& cases,
             const CaseEval& eval, bool side_by_side = false);

// The designed sections of `list` in turn on the run's thread (designed_at with `label`):
// fn(cur) for each, with its records bound.
void for_designed(const std::vector<Indexed>& list, std::string_view label,
                  const std::function<void(const Current&)>& fn);

namespace walk_detail {
// The run's thread is in a walk-order step while one lives (the test build's check of the
// reads of the current section's records).
class WalkOrderStep {
 public:
  WalkOrderStep();
  ~WalkOrderStep();
  WalkOrderStep(const WalkOrderStep&) = delete;
  WalkOrderStep& operator=(const WalkOrderStep&) = delete;

 private:
  [[maybe_unused]] bool was_ = false;
};
// True in the test build, which stops a walk-order step that reads the current records.
bool walk_order_checked();
void each_designed(const std::vector<Indexed>& list, std::string_view label, bool on_threads,
                   const std::function<void(std::size_t, const Current&)>& solve,
                   const std::function<void(std::size_t)>& write);
void walk_groups(const Range2& r, int sk, std::string_view label, bool on_threads,
                 const std::function<void(std::size_t)>& size,
                 const std::function<void(std::size_t, const Current&)>& solve, const std::function<void()>& begin,
                 const std::function<void(std::size_t)>& section, const std::function<void(int, int)>& end);
}  // namespace walk_detail

// The two steps of a threaded walk over sections: solve(cur, kept) runs on a design thread
// with the section's records bound (cur) and keeps what it finds in `kept`, the entry's own
// value; the walk-order step gets that value alone, moved to it, on the run's thread, while the
// records bound are another section's. Kept: default-constructible, one a listed section.
template <class Kept>
using SolveStep = std::type_identity_t<std::function<void(const Current&, Kept&)>>;
template <class Kept>
using KeptStep = std::type_identity_t<std::function<void(Kept&&)>>;

// The designed sections of `list` on the design threads: the design threads take blocks of
// consecutive entries and read each entry's record themselves (as designed_at with `label`
// does); of a designed one, solve runs on that thread with the section's records bound and its
// listing lines kept, and write runs on the run's thread in list order, after the lines of the
// sections before it and of its own solve. A stop, and a record the threads cannot read, are
// the serial run's: the entries before it written, then the stop. One design thread, or a list
// too short for two blocks: the records are read on the run's thread (design_sections).
// on_threads false: the same walk on the run's thread alone (a solve that reads files of the run).
template <class Kept>
void each_designed(const std::vector<Indexed>& list, std::string_view label, const SolveStep<Kept>& solve,
                   const KeptStep<Kept>& write, bool on_threads = true) {
  std::vector<Kept> kept(list.size());
  walk_detail::each_designed(
      list, label, on_threads, [&](std::size_t k, const Current& cur) { solve(cur, kept[k]); },
      [&](std::size_t k) {
        write(std::move(kept[k]));
        kept[k] = Kept{};
      });
}

// One row of the plan. sec: the section of the peak (or of an empty SK=E row), -1 for an
// empty group; pos: the position whose values the row shows, -1 for an empty row; label: the
// FA column; f, h: the row's section columns (0 for reduced columns of an empty group);
// site: the location site number of the variant (E 1/2, F 4/6, H 8/10, A 12/14, FA given
// first).
struct RowRef {
  long long sec = -1;
  int pos = -1;
  int label = 0;
  int f = 0, h = 0;
  int site = 0;
  bool empty() const { return pos < 0; }
};

// The row plan of the frame for SK= sk and FA= fa over the store. labels: the FA label of each
// position in order ({1, 2} for the two faces; {1, 0, 2} for face 1, interior, face 2). FA=1
// and FA=2 select the position labelled so; FA=0 (ALL) every position; -1 the governing one.
void plan_rows(const PeakStore& st, const Range2& r, int sk, int fa, const std::vector<int>& labels,
               const std::function<void(const RowRef&)>& row);

// The walk of the tables that keep one running peak: SK=E a group per designed section (F
// outer, H inner); SK=F a group per F-section over its H-sections; SK=H a group per
// H-section over its F-sections; SK=A one group. begin() opens a group, section(cur) is
// called for each designed section of it (GET_DSEC with `label` has made it current) and
// end(f, h) closes it with the row's own columns: the section's (E), the F-section and 0 (F),
// 0 and the H-section (H), 0 and 0 (A). Grouped variants step through every F (or H) number,
// so a group of undesigned sections still closes.
void walk_groups(const Range2& r, int sk, std::string_view label, const std::function<void()>& begin,
                 const std::function<void(const Current&)>& section, const std::function<void(int, int)>& end);
// The same walk with the work of a section apart from its part of the running peak: solve on
// the design threads for each designed section (the records read there as for each_designed),
// then section(kept) on the run's thread in walk order between its group's begin() and end(),
// with what that section's solve kept. on_threads false: the same walk on the run's thread
// alone (a solve that reads files of the run).
template <class Kept>
void walk_groups(const Range2& r, int sk, std::string_view label, const SolveStep<Kept>& solve,
                 const std::function<void()>& begin, const KeptStep<Kept>& section,
                 const std::function<void(int, int)>& end, bool on_threads = true) {
  std::vector<Kept> kept;
  walk_detail::walk_groups(
      r, sk, label, on_threads, [&](std::size_t n) { kept.resize(n); },
      [&](std::size_t k, const Current& cur) { solve(cur, kept[k]); }, begin,
      [&](std::size_t k) {
        section(std::move(kept[k]));
        kept[k] = Kept{};
      },
      end);
}

// Fatigue: the utilization limit UL of the Miner's sums (FAPOS UL= under QVR-ST-C502, FAPAR
// UL= under the other codes), the fatigue entries per section (design cases, then combinations), the
// LOAD-ID of entry i (16 characters of its design-case table record) and U_FAT.
float fatigue_ul();
int fatigue_cases();    // nFD
int fatigue_entries();  // nFD + nFC
std::string_view fatigue_id(int i);
float fatigue_yield_ur();

// The reserved-reinforcement sums of one section and case: the layers concerned (target k > 0
// layer k alone; 0 every layer of the face and of the angle truncated to whole degrees), their
// total area A, the needed area D = sum of UR * area and URtot = (reserved + D) / A. ok is
// false when A is not above 0 (no URtot).
struct LayerUse {
  int face = 0;
  float angle = 0.0f, area = 0.0f, ur = 0.0f;
};
struct ReservedUse {
  double total = 0.0, needed = 0.0, ur_tot = 0.0;
  bool ok = false;
};
ReservedUse reserved_use(const std::vector<LayerUse>& layers, int target, int face, float angle, float reserved);

// --- The crack-width and tightness tables' part of the kit ---
// The design cases 1 .. nD whose limit-state word is "CRW" and whose load-case id the
// request's load-case entries admit, in order.
std::vector<int> crw_cases(const TableRequest& r);

// Every designed section of the range (GET_DSEC with label) joins the store; for each case of
// the list, made current (unless `current` is false: an eval that reads the case's records
// itself), eval(cur, c, s) runs.
// side_by_side: as for collect.
void collect_cases(PeakStore& st, const Range2& r, std::string_view label, const std::vector<int>& cases,
                   const CaseEval& eval, bool current = true, bool side_by_side = false);

// The row groups of the grouped variants over n designed sections in walk order (F outer, H
// inner): SK=F one group per F number of the range, SK=H one per H number (the sections
// ordered by H, F order kept), SK=A one for all. fn(order, from, to, f, h) gets the group's
// sections order[from] .. order[to - 1] and its own columns (F and 0, 0 and H, 0 and 0); a
// number without designed sections gets an empty group.
using GroupFn = std::function<void(const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int f, int h)>;
void for_groups(int sk, const Range2& r, std::size_t n, const std::function<int(std::size_t)>& f_of,
                const std::function<int(std::size_t)>& h_of, const GroupFn& fn);

// The allowed uncracked tensile stress of a principal stress with membrane part m and bending
// part b (kPa): sig_u0 (without the size factor) for membrane tension without bending or for
// bending without membrane force, each beyond the tolerance of the marking limit; sig_uk else.
double sw_limit(double m, double b, double sig_uk, double sig_u0);

// The strain along a tendon layer at x3 = z with direction cosine c, sine s and inclination
// t = tan(beta) for the section strains e (eps1, eps2, eps12, kap1, kap2, kap12).
float tendon_strain(const float e[6], float z, float c, float s, float t);

// Whether the layered solution of design case c of the section cur failed (its DRES
// iteration-failure word): its strains are zero, and a table shows it with U_FAI.
bool case_failed(const Current& cur, int c);

}  // namespace ktr::ur
