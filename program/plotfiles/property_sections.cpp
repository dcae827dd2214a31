/*
 * Loads the section of each plotted point and turns its concrete, rebar, tendon and stirrup data
 * into result blocks and named blocks. The area sections first gather groups and area levels over
 * all points, then load the points again and code each one by its position in those lists.
 * GET_XSEC fills shared records (RLAY_SEC, TLAY_SEC, SECTION_CUR), so a callback has to take what
 * it needs before the next load. fr.base is the next free block number, moved on by each section
 * that writes. prepare_rebar has to run before write_rebar_areas and write_recon, and
 * plot_legend_lists after them all.
 */
#include "program/plotfiles/property_sections.h"

#include <algorithm>
#include <cmath>

#include "platform/edit.h"
#include "program/loadcases/depar.h"
#include "program/common/design_code.h"
#include "program/materials/code_sets.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotfiles/plot_legend.h"
#include "program/plotfiles/plot_lists.h"
#include "program/plotfiles/vqfil_exe.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

// lround rounds halves away from zero: 89.6 and 90.4 both fall in group 90, 44.5 in group 45.
// Layers of one direction with small angle differences so share a group.
std::pair<int, long> plot_direction_group(int face, float angle) { return {face, std::lround(angle)}; }

std::string plot_group_name(const std::pair<int, long>& d) {
  std::string n = "F";
  plat::put_I(n, 1, d.first);
  n += 'D';
  std::string dir;
  plat::put_I(dir, 0, d.second);
  // Four columns hold -999 to 9999; a longer number becomes stars, so that the name keeps its
  // length.
  if (dir.size() > 4) dir = "****";
  dir.resize(4, ' ');
  return n + dir + " ";
}

namespace {

int rebar_layers() {
  const RlaySec& rl = RLAY_SEC();
  // The count is held between 0 and the size of the record array, so loops up to it stay inside
  // the array whatever the count says.
  return std::clamp(rl.count, 0, static_cast<int>(rl.rec.size()));
}
int tendon_layers() {
  const TlaySec& tl = TLAY_SEC();
  return std::clamp(tl.count, 0, static_cast<int>(tl.rec.size()));
}

}  // namespace

void plot_groups_add(PlotGroups& g, bool rebar, bool tendons) {
  if (rebar) {
    const RlaySec& rl = RLAY_SEC();
    for (int i = 0, n = rebar_layers(); i < n; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      PLOT_LABEL_ADD(g.labels, r.label(), 4);
      // The position at which a pair is first stored is the group's number from here on: group_of
      // searches for it, and write_recon derives block numbers from it. Reordering the list
      // between the two would mix up the groups.
      const std::pair<int, long> d = plot_direction_group(r.face(), r.angle());
      if (std::find(g.directions.begin(), g.directions.end(), d) == g.directions.end()) g.directions.push_back(d);
    }
  }
  if (tendons) {
    const TlaySec& tl = TLAY_SEC();
    for (int i = 0, n = tendon_layers(); i < n; ++i) {
      const std::int32_t id = tl.rec[static_cast<std::size_t>(i)].word_i(TlayRec::ID);
      if (std::find(g.tendons.begin(), g.tendons.end(), id) == g.tendons.end()) g.tendons.push_back(id);
    }
  }
}

bool plot_rebar_layers_given() {
  const int mode = decfi_settings().mode;
  if (mode == 2 || mode == 3) return dec_counters().nrl > 0;
  return RELOC_SETS().count() > 0;
}

// Both return a reference into the run state, so a section sets its flag by assigning through the
// call.
bool& plot_tendon_overflow() { return run_info().plot_tendon_overflow; }
bool& plot_stirrup_overflow() { return run_info().plot_stirrup_overflow; }

namespace {

std::string num(long long v, int w) {
  std::string s;
  plat::put_I(s, w, v);
  return s;
}

// Text of an identity or a type number: minimal width, left-aligned in 16 characters.
std::string id_text(long long v) {
  // Width 0 gives the number its minimal width; the fill to 16 characters comes after it, on the
  // right.
  std::string s = num(v, 0);
  s.resize(16, ' ');
  return s;
}

std::string pad16(std::string_view s) {
  // Longer text is cut at 16 characters, shorter text is filled with blanks. Texts compared with
  // each other, such as NO STIRRUP in write_stirrups, both have to go through here.
  std::string t(s.substr(0, 16));
  t.resize(16, ' ');
  return t;
}

// An empty text counts as blank too, as the search then finds nothing.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string plot_concrete_label(DesignCode code, int set) {
  const CodeSets* c = code_sets(code);
  const DesignCodeRecord* r = design_code_record(code);
  // The substitute has the same 10 characters as a real label, the length under which write_cmat
  // stores it.
  if (c == nullptr || r == nullptr) return "NA        ";
  const ConcreteGrade g = c->concrete_grade(set);
  // The identity gives up one column to the L of a light concrete, so both kinds have the same
  // length: with a one-letter concrete letter, 1 + 2 + 4 + 3 = 10 for normal and 1 + 1 + 2 + 4 + 2
  // = 10 for light concrete.
  return std::string(g.light ? "L" : "") + std::string(r->concrete_letter) + num(g.grade, 2) + " ID=" +
         num(g.id, g.light ? 2 : 3);
}

namespace {

// Parts are counted from 1 here and in the block numbers, the vector from 0.
const VqPart& part_of(const PlotFrame& fr, int p) { return fr.plot.parts[static_cast<std::size_t>(p - 1)]; }

// Calls f() with each section point of the ordinary parts loaded (location label `where`).
template <class F>
void each_loaded(const PlotFrame& fr, std::string_view where, F&& f) {
  for (int p = 1; p <= fr.K; ++p) {
    // Set before the part's first load, so that the error context names the part whose points are
    // being read.
    plot_error_context().part = part_of(fr, p).name.raw();
    for (const VqElem& e : part_of(fr, p).elems)
      for (std::int64_t ref : e.refs) {
        GET_XSEC(ref, where);
        f();
      }
  }
}
// The same for part p, with the point's position in the part.
template <class F>
void part_loaded(const PlotFrame& fr, int p, std::string_view where, F&& f) {
  plot_error_context().part = part_of(fr, p).name.raw();
  // The position runs on across the elements: with 4 points in the first and 3 in the second, the
  // second gets 4 to 6. The callbacks compare it with points(), since that size comes from npoints
  // and not from this count.
  std::size_t j = 0;
  for (const VqElem& e : part_of(fr, p).elems)
    for (std::int64_t ref : e.refs) {
      GET_XSEC(ref, where);
      f(j++);
    }
}

std::size_t points(const PlotFrame& fr, int p) {
  // A negative point count gives 0, as the cast to an unsigned size would otherwise ask for a huge
  // vector.
  return static_cast<std::size_t>(std::max<std::int64_t>(0, part_of(fr, p).npoints));
}

// The first level k (from 1) with |level k - v| < tol among the first n levels, 0 when none.
int level_of(const std::vector<float>& levels, int n, float v, float tol) {
  // Both limits are needed, as n may be larger than the list. The comparison is strict and the
  // first hit wins: with levels 0, 100, 300 and tol 10, the value 308 gives 3 and 310 gives 0.
  for (int k = 0; k < n && static_cast<std::size_t>(k) < levels.size(); ++k)
    if (std::fabs(levels[static_cast<std::size_t>(k)] - v) < tol) return k + 1;
  return 0;
}

// A level warning of a section, counted as a warning of the run: a blank line, the stars, the
// title, the advice (the tolerance line, an optional further one), the defaults followed by
// " Current value is n=", NUMLEV (3 columns), " and m=" and the tolerance (F5.0), the stars, an
// optional closing line and a blank line.
struct LevelWarning {
  std::string_view stars, title, number, tolerance, extra, defaults, tail;
};
void level_warning(const LevelWarning& w, int numlev, float tol) {
  std::string current(w.defaults);
  current += " Current value is n=";
  plat::put_I(current, 3, numlev);
  current += " and m=";
  plat::put_F(current, 5, 0, tol);
  std::vector<std::string> lines = {"", std::string(w.stars), std::string(w.title), std::string(w.number), "Try to:",
                                    "          increase the number of legends by command VQFIL FN=xxx NUMLEV=n ",
                                    std::string(w.tolerance)};
  if (!w.extra.empty()) lines.emplace_back(w.extra);
  lines.push_back(current);
  lines.emplace_back(w.stars);
  if (!w.tail.empty()) lines.emplace_back(w.tail);
  lines.emplace_back("");
  // Message lines are numbered from 1, and n ends as the number to print: 10 lines without the
  // optional ones, 12 with both.
  MessBuf& mb = mess_buf();
  int n = 0;
  for (const std::string& l : lines) mb.set(++n, l);
  MESS_PRI(n);
  ++run_info().warnings;
}

constexpr std::string_view kStars25 = "*************************";
constexpr std::string_view kLegends = "Number of legends needed exceeds the specified number of allowed legends ";
constexpr std::string_view kRebarTolerance =
    "  or/and  increase the tolerance [mm2] for rebar legends VQFIL FN=xxx REBTOL=m ";
constexpr std::string_view kRebarDefaults = "Default values are n=64 and m=10.";

// ---- GR: concrete material ----

bool code_checked(const PlotFrame&) {
  // The material is plotted in design modes 1 to 3 only.
  const int m = design_mode();
  return m >= 1 && m <= 3;
}

void write_cmat(PlotFrame& fr) {
  const int R = fr.base;
  // The optional is filled even if no point follows, which marks for the legend that the section
  // ran. All parts share this list, so a label has the same code in each part.
  std::vector<std::string>& list = fr.props.cmat.emplace();
  std::vector<int> blocks;
  for (int p = 1; p <= fr.K; ++p) {
    std::vector<float> v(points(fr, p), 0.0f);
    part_loaded(fr, p, "CMAT", [&](std::size_t j) {
      const std::string l = plot_concrete_label(D_COD(), SECTION_CUR().concrete_set());
      if (j < v.size()) v[j] = static_cast<float>(PLOT_LABEL_ADD(list, l, 10));
    });
    write_result_block(fr, p, R + p - 1, 1, v, {44, 45, 0, 46});
    blocks.push_back(R + p - 1);
  }
  write_named_block(fr, 1, R, "LABEL-CMAT", blocks, 47);
  // One block per part: with K = 3 and R = 200 the blocks are 200 to 202 and the next section
  // starts at 203.
  fr.base = R + fr.K;
  fr.time_report("Time to create concrete material:", "  (GR)");
}

// ---- Rebar legend preparation ----

bool reloc_given(const PlotFrame&) { return plot_rebar_layers_given(); }

void rebar_level_warning(const PlotFrame& fr) {
  level_warning({kStars25, "VQFIL warning concerning rebar area plot.", kLegends, kRebarTolerance,
                 "  or      turn of plot of rebar labels by use REBLAB=OFF ", kRebarDefaults,
                 "Will continue plotting without rebar labels. Only rebar vector plot will be included showing "
                 "rebar areas."},
                fr.plot.numlev, fr.plot.rebtol);
}

// The rebar-type label of identity id: its identity on an old DEC-file (DECFI OF=), else the
// type's label, or its identity when the label is blank or the run gives no such type (a
// merged DEC-file's tables run without RETYP lines).
std::string rebar_type_label(std::int64_t id) {
  if (id == 0) return pad16("NO REBAR");
  if (decfi_settings().mode == 2) return id_text(id);
  const int at = retyp_first(id);
  // The position is checked before it is used as an index; an identity without a type in the table
  // falls back to its number.
  if (at < 1 || at > RETYP_SETS().count()) return id_text(id);
  const std::string_view l = RETYP_SETS()(static_cast<int>(at)).label.raw();
  return blank(l) ? id_text(id) : pad16(l);
}

void prepare_rebar(PlotFrame& fr) {
  PlotProps& pr = fr.props;
  pr.rebar_prepared = true;
  const int numlev = fr.plot.numlev;
  // Both lists start with the level 0.0, so with NUMLEV=64 there is room for 63 further levels.
  // The legend list merges areas within REBTOL and is limited; the fine list has a tolerance of
  // 0.0001 and no limit, and serves only to order the types.
  int count = 1, fine_count = 1;
  pr.rebar_area.assign(1, 0.0f);
  std::vector<float> fine(1, 0.0f);
  std::vector<std::int64_t> ids;
  // A tables run of a stored design takes a type's area from its layers (the largest, which
  // is the type's own wherever a layer of it is not reduced): the run need not give the
  // design's RETYP lines again.
  const bool stored = decfi_settings().mode == 2 || decfi_settings().mode == 3;
  std::vector<float> stored_area;
  bool switched = false;
  each_loaded(fr, "VQFIL_EXE_1", [&] {
    const RlaySec& rl = RLAY_SEC();
    for (int i = 0, n = rebar_layers(); i < n; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      const float a = r.area() * 1.0e6f;
      // PLOT_ID_ADD returns a position from 1; less one it indexes ids and stored_area alike,
      // which have to stay parallel.
      const auto at = static_cast<std::size_t>(PLOT_ID_ADD(ids, r.type()) - 1);
      if (stored) {
        // A type met for the first time starts with the area of this layer, so the maximum below
        // has a real value to compare with.
        if (at >= stored_area.size()) stored_area.resize(at + 1, a);
        stored_area[at] = std::max(stored_area[at], a);
      }
      PLOT_LEVEL_ADD(fine_count, a, 1.0e-4f, fine);
      // The test is on the count alone, as the legend has NUMLEV levels.
      if (count >= numlev) {
        // Turning the labels off here changes what follows: write_rebar_areas writes areas instead
        // of level codes, rc_on becomes false and the legend is told that labels are off. As the
        // flag is then 0, this happens once per file; with labels already off there is no warning.
        if (fr.plot.reblab != 0) {
          fr.plot.reblab = 0;
          switched = true;
        }
      } else {
        PLOT_LEVEL_ADD(count, a, fr.plot.rebtol, pr.rebar_area);
      }
    }
    // The same pass collects the layer labels and direction groups, which fix the number of blocks
    // in the sections RE and RC.
    plot_groups_add(pr.groups, true, false);
  });
  // Cut to the levels in use, as write_rebar_areas searches the whole list and the legend copies
  // it.
  pr.rebar_area.resize(static_cast<std::size_t>(count));
  if (switched) rebar_level_warning(fr);
  // The rebar types ordered by area; entry 1 stands for no layer.
  pr.rebar_ids_sorted.assign(ids.size() + 1, 0);
  pr.rebar_labels.assign(ids.size() + 1, std::string(16, ' '));
  pr.rebar_labels[0] = pad16("NO REBAR");
  std::size_t next = 1;
  // Goes through the fine levels and, for each, takes the types with that area in the order first
  // met. With fine levels 0, 393, 785 and types 7 (785), 3 (393) and 9 (393), the identities
  // become 0, 3, 9, 7. Labels and identities are filled at the same position, so one code serves
  // both.
  for (int k = 0; k < fine_count && next < pr.rebar_ids_sorted.size(); ++k)
    for (std::size_t n = 0; n < ids.size(); ++n) {
      const std::int64_t id = ids[n];
      float area = 0.0f;
      if (stored) {
        area = stored_area[n];
      } else {
        std::int64_t at = id;
        // RETYP_RET replaces the identity by a table position in place, so it works on a copy; id
        // itself is still needed for the list and the label.
        RETYP_RET(at);
        if (at < 1 || at > RETYP_SETS().count()) continue;
        area = RETYP_SETS()(static_cast<int>(at)).ar * 1.0e6f;
      }
      if (area != fine[static_cast<std::size_t>(k)]) continue;
      if (next >= pr.rebar_ids_sorted.size()) break;
      pr.rebar_ids_sorted[next] = id;
      pr.rebar_labels[next] = rebar_type_label(id);
      ++next;
    }
}

// ---- RE: rebar areas per layer label ----

// The three rows of a label (or tendon identity) in one part: a code, a vector and an area.
struct LabelRows {
  std::vector<float> code, vec, area;
};

// Position (from 1) of the loaded section's layer label among the labels, 0 when absent.
std::size_t label_index(const std::vector<std::string>& labels, std::string_view label) {
  // Only the first four characters count, the length under which plot_groups_add stores the
  // labels.
  for (std::size_t k = 0; k < labels.size(); ++k)
    if (std::string_view(labels[k]).substr(0, 4) == label.substr(0, 4)) return k + 1;
  return 0;
}

void write_rebar_areas(PlotFrame& fr) {
  const PlotProps& pr = fr.props;
  const int R = fr.base, K = fr.K;
  const bool labels_on = fr.plot.reblab != 0;
  const std::size_t nlabels = pr.groups.labels.size();
  const float tol = fr.plot.rebtol;
  // Each point read once for all labels: rows[p - 1][k - 1].
  std::vector<std::vector<LabelRows>> rows(static_cast<std::size_t>(K));
  std::vector<char> met(nlabels);
  for (int p = 1; p <= K; ++p) {
    const std::size_t n = points(fr, p);
    std::vector<LabelRows>& pr_rows = rows[static_cast<std::size_t>(p - 1)];
    // The starting values are those of a point without a layer of the label: type code 1 (NO
    // REBAR), a zero vector, and as area either code 1 (the level 0.0) or 0 mm2. Such points need
    // no further step.
    pr_rows.assign(nlabels, {std::vector<float>(n, 1.0f), std::vector<float>(3 * n, 0.0f),
                             std::vector<float>(n, labels_on ? 1.0f : 0.0f)});
    part_loaded(fr, p, "VQFIL_EXE_01", [&](std::size_t j) {
      if (j >= n) return;
      std::fill(met.begin(), met.end(), 0);
      const RlaySec& rl = RLAY_SEC();
      const SectionCurRecord& s = SECTION_CUR();
      for (int i = 0, m = rebar_layers(); i < m; ++i) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
        const std::size_t k = label_index(pr.groups.labels, r.label());
        // Only the first layer of a label counts.
        if (k == 0 || met[k - 1]) continue;
        met[k - 1] = 1;
        LabelRows& row = pr_rows[k - 1];
        // Rounded to whole mm2/m, so the vector, the level search and the plain area all use the
        // same number.
        const float A = std::round(r.area() * 1.0e6f);
        // The layer direction d1, d2 is given along the section's first two axes, stored one after
        // the other with three components each. With A = 500, d1 = 0.6 and d2 = 0.8, the vector is
        // 300 along the first axis plus 400 along the second.
        for (int c = 0; c < 3; ++c)
          row.vec[3 * j + static_cast<std::size_t>(c)] =
              A * (r.d1() * s.word_f(SectionCurRecord::kAxes + c) + r.d2() * s.word_f(SectionCurRecord::kAxes + 3 + c));
        // The code is the position from 1 in the ordered type list, and so also the position of
        // its text in rebar_labels. A layer with type identity 0 finds entry 1.
        const auto it = std::find(pr.rebar_ids_sorted.begin(), pr.rebar_ids_sorted.end(), r.type());
        row.code[j] = it == pr.rebar_ids_sorted.end() ? 0.0f : static_cast<float>(it - pr.rebar_ids_sorted.begin() + 1);
        if (labels_on) {
          const int code = level_of(pr.rebar_area, static_cast<int>(pr.rebar_area.size()), A, tol);
          row.area[j] = static_cast<float>(code == 0 ? 1 : code);
        } else {
          row.area[j] = A;
        }
      }
    });
  }
  for (std::size_t k = 1; k <= nlabels; ++k) {
    std::vector<int> bt, bv, ba;
    for (int p = 1; p <= K; ++p) {
      LabelRows& row = rows[static_cast<std::size_t>(p - 1)][k - 1];
      // Three blocks for each label and part, with the parts running fastest: for K = 2, label 1
      // has R to R+5 and label 2 starts at R+6. The order is type code, vector, area.
      const int B = R + 3 * ((static_cast<int>(k) - 1) * K + p) - 3;
      write_result_block(fr, p, B, 1, row.code, {50, 51, 0, 52});
      write_result_block(fr, p, B + 1, 3, row.vec, {50, 51, 0, 52});
      write_result_block(fr, p, B + 2, 1, row.area, {50, 51, 0, 52});
      // Releases the rows as soon as they are written, since all labels of all parts are held in
      // memory at once.
      row = {};
      bt.push_back(B);
      bv.push_back(B + 1);
      ba.push_back(B + 2);
    }
    const std::string name = PLOT_NAME_PACK(std::string_view(pr.groups.labels[k - 1]));
    // For an all-blank name the search gives npos, and adding 1 wraps to 0, so the result is an
    // empty text.
    const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    // Named blocks are numbered by label alone, three apart: label 2 has R+3 to R+5 whatever the
    // number of parts.
    const int id = R + 3 * (static_cast<int>(k) - 1);
    write_named_block(fr, 3, id + 1, "AREA-REBAR-" + trimmed + "-VECTOR", bv, 53);
    write_named_block(fr, 1, id + 2, "AREA-REBAR-" + trimmed, ba, 53);
    if (labels_on) write_named_block(fr, 1, id, "LABEL-REBAR-" + trimmed, bt, 53);
  }
  // Moves on by all three blocks per label and part, also when the type codes get no named block
  // because labels are off.
  fr.base = R + 3 * static_cast<int>(nlabels) * K;
  fr.time_report("Time to create rebar area data:", "  (RE)");
}

// ---- RC: rebar areas per direction group ----

bool rc_on(const PlotFrame& fr) { return plot_rebar_layers_given() && fr.plot.reblab != 0; }

std::size_t group_of(const PlotGroups& g, const RlayRec& r) {
  const std::pair<int, long> d = plot_direction_group(r.face(), r.angle());
  // A group that is not in the list gives the list's size, one past the last; callers have to
  // check for it.
  return static_cast<std::size_t>(std::find(g.directions.begin(), g.directions.end(), d) - g.directions.begin());
}

// The summed layer areas (mm2/m) of each direction group in the loaded section.
void group_sums(const PlotGroups& g, std::vector<float>& sums) {
  std::fill(sums.begin(), sums.end(), 0.0f);
  const RlaySec& rl = RLAY_SEC();
  for (int i = 0, n = rebar_layers(); i < n; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const std::size_t at = group_of(g, r);
    // Layers of one face and direction add up: 393 and 785 mm2/m give 1178. The check drops a
    // layer whose group is not in the list.
    if (at < sums.size()) sums[at] += r.area() * 1.0e6f;
  }
}

}  // namespace

bool plot_recon_level_add(int& count, std::vector<float>& levels, int numlev, float sum, float tol) {
  // This test has to come before the one for a full list, or a repeated sum would count as
  // overflow. With levels 500 and 900, numlev 2 and tol 10, the sum 905 returns true, while 700
  // returns false and leaves the list as it was.
  if (level_of(levels, count, sum, tol) > 0) return true;
  if (count >= numlev) return false;
  PLOT_LEVEL_ADD(count, sum, tol, levels);
  return true;
}

namespace {

void recon_overflow(const PlotFrame& fr) {
  level_warning({kStars25, "VQFIL warning concerning rebar config area plot.", kLegends, kRebarTolerance, {},
                 kRebarDefaults, "Will continue plotting without rebar config area data."},
                fr.plot.numlev, fr.plot.rebtol);
}

void write_recon(PlotFrame& fr) {
  const PlotGroups& g = fr.props.groups;
  const int numlev = std::max(0, fr.plot.numlev);
  const float tol = fr.plot.rebtol;
  const std::size_t G = g.directions.size();
  std::vector<float> levels(static_cast<std::size_t>(numlev), 0.0f), sums(G, 0.0f);
  int count = 0;
  bool full = false;
  // The groups are those of the preparation, met in the same order; a new level that finds
  // the list full ends the section.
  const std::size_t GG = G;
  std::size_t known = 0;
  each_loaded(fr, "VQFIL_EXE_2", [&] {
    // The pass over the points cannot be broken off from inside, so after an overflow the
    // remaining calls just return.
    if (full) return;
    group_sums(g, sums);
    const RlaySec& rl = RLAY_SEC();
    // Groups are numbered in the order first met, so the highest number seen so far covers all
    // groups met up to this point. A group adds its sum only from then on; a later section without
    // layers in it adds the sum 0.
    for (int i = 0, n = rebar_layers(); i < n; ++i) known = std::max(known, group_of(g, rl.rec[static_cast<std::size_t>(i)]) + 1);
    for (std::size_t k = 0; k < std::min(known, GG) && !full; ++k)
      full = !plot_recon_level_add(count, levels, numlev, sums[k], tol);
  });
  // Leaves before fr.base is moved and before recon_area is filled: no block number is used up,
  // and the legend gets no group areas.
  if (full) {
    recon_overflow(fr);
    return;
  }
  levels.resize(static_cast<std::size_t>(numlev), 0.0f);
  const int R = fr.base, K = fr.K;
  // Each point read once for all groups: codes[p - 1][n - 1].
  std::vector<std::vector<std::vector<float>>> codes(static_cast<std::size_t>(K));
  for (int p = 1; p <= K; ++p) {
    const std::size_t np = points(fr, p);
    auto& c = codes[static_cast<std::size_t>(p - 1)];
    c.assign(G, std::vector<float>(np, 0.0f));
    part_loaded(fr, p, "VQFIL_EXE_02", [&](std::size_t j) {
      if (j >= np) return;
      group_sums(g, sums);
      // The code is the position of the group's sum in the level list, found with the same
      // tolerance as when the level was added.
      for (std::size_t n = 0; n < G; ++n) c[n][j] = static_cast<float>(level_of(levels, numlev, sums[n], tol));
    });
  }
  for (std::size_t n = 1; n <= G; ++n) {
    std::vector<int> blocks;
    for (int p = 1; p <= K; ++p) {
      std::vector<float>& v = codes[static_cast<std::size_t>(p - 1)][n - 1];
      const int id = R + static_cast<int>(n - 1) * K + p - 1;
      write_result_block(fr, p, id, 1, v, {60, 61, 0, 62});
      v = {};
      blocks.push_back(id);
    }
    std::string name = "AREA-RECON-" + plot_group_name(g.directions[n - 1]);
    // The prefix has 11 characters and the group name 8, so the name is 19 long.
    name.resize(19, ' ');
    write_named_block(fr, 1, R + static_cast<int>(n) - 1, name, blocks, 63);
  }
  // Cut to the levels in use before the list goes to the legend.
  levels.resize(static_cast<std::size_t>(count));
  fr.props.recon_area = levels;
  fr.base = R + static_cast<int>(G) * K;
  fr.time_report("Time to create rebar conf. data:", "  (RC)");
}

// ---- TE: tendon areas ----

bool tendons_given(const PlotFrame&) { return teloc_table().count() > 0 || !telay_layers().empty(); }

void tendon_level_warning(const PlotFrame& fr) {
  level_warning({kStars25, "VQFIL warning concerning tendon area plot.", kLegends,
                 "  or/and  increase the tolerance [mm2] for tendon legends VQFIL FN=xxx TENTOL=m ", {},
                 "Default values are n=64 and m=100.", {}},
                fr.plot.numlev, fr.plot.tentol);
}

void write_tendons(PlotFrame& fr) {
  PlotProps& pr = fr.props;
  pr.tendons_made = true;
  const float tol = fr.plot.tentol;
  int count = 0;
  std::vector<float>& levels = pr.tendon_area;
  levels.clear();
  each_loaded(fr, "VQFIL_EXE_3", [&] {
    const TlaySec& tl = TLAY_SEC();
    for (int i = 0, n = tendon_layers(); i < n; ++i) {
      const float a = tl.rec[static_cast<std::size_t>(i)].word_f(TlayRec::AREA) * 1.0e6f;
      // The test is on the count alone: once NUMLEV levels are held, the next layer sets the flag
      // even if a level already has its area.
      if (count < fr.plot.numlev) PLOT_LEVEL_ADD(count, a, tol, levels);
      else plot_tendon_overflow() = true;
    }
    // Collects the tendon identities in the same pass; their number fixes the number of blocks
    // below.
    plot_groups_add(pr.groups, false, true);
  });
  // The flag belongs to the run, so it also holds here when an earlier plot file set it; this file
  // then gets its warning and plain areas too.
  const bool over = plot_tendon_overflow();
  if (over) tendon_level_warning(fr);
  levels.resize(static_cast<std::size_t>(count));
  // The level 0.0 goes in front only after the count is fixed, and so does not use up one of the
  // NUMLEV levels. Areas 1000 and 1500 give the levels 0, 1000, 1500, and 1000 then has code 2.
  levels.insert(levels.begin(), 0.0f);
  pr.tendon_labels.assign(levels.size(), std::string(16, ' '));
  pr.tendon_labels[0] = pad16("NO TENDON");
  const int R = fr.base, K = fr.K;
  const int nt = static_cast<int>(pr.groups.tendons.size());
  const std::size_t NT = pr.groups.tendons.size();
  // Each point read once for all identities: rows[p - 1][k - 1]. The type texts each identity
  // leaves in the labels, the last per level, go in in identity order afterwards, as if the
  // identities had been read one after the other.
  std::vector<std::vector<LabelRows>> rows(static_cast<std::size_t>(K));
  std::vector<std::vector<std::string>> texts(NT, std::vector<std::string>(levels.size()));
  std::vector<char> met(NT);
  for (int p = 1; p <= K; ++p) {
    const std::size_t n = points(fr, p);
    std::vector<LabelRows>& pr_rows = rows[static_cast<std::size_t>(p - 1)];
    pr_rows.assign(NT, {std::vector<float>(n, 0.0f), std::vector<float>(3 * n, 0.0f), std::vector<float>(n, 0.0f)});
    part_loaded(fr, p, "VQFIL_EXE_03", [&](std::size_t j) {
      if (j >= n) return;
      std::fill(met.begin(), met.end(), 0);
      const TlaySec& tl = TLAY_SEC();
      const SectionCurRecord& sc = SECTION_CUR();
      // The first layer of each identity.
      for (int i = 0, m = tendon_layers(); i < m; ++i) {
        const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
        const auto at = std::find(pr.groups.tendons.begin(), pr.groups.tendons.end(), r.word_i(TlayRec::ID));
        if (at == pr.groups.tendons.end()) continue;
        const std::size_t k = static_cast<std::size_t>(at - pr.groups.tendons.begin());
        if (met[k]) continue;
        met[k] = 1;
        LabelRows& row = pr_rows[k];
        const float a = r.word_f(TlayRec::AREA) * 1.0e6f;
        const float c1 = r.word_f(TlayRec::C), c2 = r.word_f(TlayRec::S), sl = r.word_f(TlayRec::TB);
        // Scales the direction (c1, c2, sl) so that the vector's length is the area when c1 and c2
        // form a unit vector. With a = 1000 and sl = 0.75 the root is 1.25 and f is 800: 800 in
        // the plane of the first two axes and 600 along the third.
        const float f = a / std::sqrt(1.0f + sl * sl);
        for (int c = 0; c < 3; ++c)
          row.vec[3 * j + static_cast<std::size_t>(c)] =
              f * (c1 * sc.word_f(SectionCurRecord::kAxes + c) + c2 * sc.word_f(SectionCurRecord::kAxes + 3 + c) +
                   sl * sc.word_f(SectionCurRecord::kAxes + 6 + c));
        row.area[j] = a;
        const int type = r.word_i(TlayRec::TYPE);
        const int c = over ? 0 : level_of(levels, static_cast<int>(levels.size()), a, tol);
        // The label is the type number, or the layer's identity when the type is 0. It is kept per
        // identity first, so that the reading order of the points does not decide between
        // identities.
        if (c > 0) texts[k][static_cast<std::size_t>(c - 1)] = id_text(type != 0 ? type : r.word_i(TlayRec::ID));
        row.code[j] = static_cast<float>(c);
      }
      // After an overflow the areas stay in mm2 and the codes 0; the steps below would replace the
      // areas by codes.
      if (over) return;
      // Codes; an area of 0 (or no layer of the identity) is "NO TENDON", code 1.
      for (std::size_t k = 0; k < NT; ++k) {
        LabelRows& row = pr_rows[k];
        if (row.area[j] == 0.0f) {
          texts[k][0] = pad16("NO TENDON");
          row.code[j] = 1.0f;
        }
        row.area[j] = row.code[j];
      }
    });
  }
  // Where several identities share a level, the last one with a text wins; an empty entry means
  // that the identity left none and keeps the earlier text.
  for (std::size_t k = 0; k < NT; ++k)
    for (std::size_t c = 0; c < levels.size(); ++c)
      if (!texts[k][c].empty()) pr.tendon_labels[c] = texts[k][c];
  for (int k = 1; k <= nt; ++k) {
    const std::int32_t t = pr.groups.tendons[static_cast<std::size_t>(k - 1)];
    std::vector<int> bl, bv, ba;
    for (int p = 1; p <= K; ++p) {
      LabelRows& row = rows[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)];
      // Numbered as in write_rebar_areas: three blocks per identity and part. After an overflow
      // the first of the three is not written, but its number stays reserved, so the other two
      // keep their places.
      const int B = R + 3 * ((k - 1) * K + p) - 3;
      if (!over) write_result_block(fr, p, B, 1, row.code, {70, 71, 0, 72});
      write_result_block(fr, p, B + 1, 3, row.vec, {70, 71, 0, 72});
      write_result_block(fr, p, B + 2, 1, row.area, {70, 71, 0, 72});
      row = {};
      bl.push_back(B);
      bv.push_back(B + 1);
      ba.push_back(B + 2);
    }
    const std::string T = num(t, 0);   // minimal width: no blanks
    const int id = R + 3 * (k - 1);
    if (!over) write_named_block(fr, 1, id, "LABEL-TENDON-" + T, bl, 73);
    write_named_block(fr, 1, id + 2, "AREA-TENDON-" + T, ba, 73);
    write_named_block(fr, 3, id + 1, "AREA-TENDON-" + T + "-VECTOR", bv, 73);
  }
  fr.base = R + 3 * nt * K;
  fr.time_report("Time to create tendon area data:", "  (TE)");
}

// ---- ST: stirrup areas ----

bool stirrups_given(const PlotFrame&) { return SRLOC_SETS().count() > 0; }

void stirrup_level_warning(const PlotFrame& fr) {
  level_warning({"********************", "VQFIL warning concerning stirrup area plot.",
                 "Number of legends needed exceeds the specified number of allowed legends", kRebarTolerance, {},
                 kRebarDefaults, "Will continue to plot without stirrup area labels"},
                fr.plot.numlev, fr.plot.rebtol);
}

// The stored area times a million, the same scaling to mm2 as for the other areas.
float stirrup_area() { return SECTION_CUR().word_f(StirrupWords::kArea) * 1.0e6f; }

// "NO STIRRUP", or the label (else the identity) of the section's stirrup type.
std::string stirrup_text(float a) {
  if (std::fabs(a) < 1.0e-4f || SRTYP_SETS().count() == 0) return pad16("NO STIRRUP");
  const SectionCurRecord& s = SECTION_CUR();
  // The type identity has 64 bits and is stored in two words, the low one first: the words 5 and 1
  // give 4294967296 + 5 = 4294967301.
  const std::int64_t id = static_cast<std::int64_t>(static_cast<std::uint64_t>(s.w[StirrupWords::kType]) |
                                                    (static_cast<std::uint64_t>(s.w[StirrupWords::kType + 1]) << 32));
  for (int i = 1; i <= SRTYP_SETS().count(); ++i) {
    const SrtypRec& r = SRTYP_SETS()(i);
    if (r.id != id) continue;
    return blank(r.label.raw()) ? id_text(id) : pad16(r.label.raw());
  }
  return pad16("NO STIRRUP");
}

void write_stirrups(PlotFrame& fr) {
  PlotProps& pr = fr.props;
  pr.stirrups_made = true;
  const float tol = fr.plot.rebtol;
  int count = 0;
  std::vector<float>& levels = pr.stirrup_area;
  levels.clear();
  each_loaded(fr, "VQFIL_EXE_4", [&] {
    if (count < fr.plot.numlev) PLOT_LEVEL_ADD(count, stirrup_area(), tol, levels);
    else plot_stirrup_overflow() = true;
  });
  // As for the tendons, the flag may come from an earlier file of the run; it decides between
  // plain areas and codes for all points below.
  const bool over = plot_stirrup_overflow();
  if (over) stirrup_level_warning(fr);
  levels.resize(static_cast<std::size_t>(count));
  pr.stirrup_labels.assign(levels.size(), std::string(16, ' '));
  const int R = fr.base, K = fr.K;
  std::vector<int> ba, bl;
  for (int p = 1; p <= K; ++p) {
    const std::size_t n = points(fr, p);
    std::vector<float> area(n, 0.0f), label(n, 0.0f);
    part_loaded(fr, p, "VQFIL_EXE_5", [&](std::size_t j) {
      if (j >= n) return;
      const float a = stirrup_area();
      const std::string text = stirrup_text(a);
      int code = level_of(levels, count, a, tol);
      if (text == pad16("NO STIRRUP")) code = 1;
      // Each point writes its text at its level, so the last point of a level decides the label.
      // Code 0, an area without a level, leaves the labels alone.
      if (code > 0 && static_cast<std::size_t>(code) <= pr.stirrup_labels.size())
        pr.stirrup_labels[static_cast<std::size_t>(code - 1)] = text;
      // With an overflow the area block holds mm2 and the label block stays 0; otherwise both hold
      // the same code.
      if (over) {
        area[j] = a;
      } else {
        area[j] = label[j] = static_cast<float>(code);
      }
    });
    // Two blocks per part, area first: part 1 has R and R+1, part 2 has R+2 and R+3. Both are
    // written in either case, while the named label block below is left out after an overflow.
    write_result_block(fr, p, R + 2 * p - 2, 1, area, {80, 81, 0, 82});
    write_result_block(fr, p, R + 2 * p - 1, 1, label, {80, 81, 0, 82});
    ba.push_back(R + 2 * p - 2);
    bl.push_back(R + 2 * p - 1);
  }
  write_named_block(fr, 1, R, "AREA-SHEAR  ", ba, 83);
  if (!over) write_named_block(fr, 1, R + 1, "LABEL-SHEAR  ", bl, 83);
  fr.base = R + 2 * K;
  fr.time_report("Time to create stirrup area data:", "  (ST)");
}

}  // namespace

const std::vector<PlotSection>& plot_rebar_tendon_sections() {
  // Built once and kept for the whole run, so the returned reference stays valid. The order
  // matters: the unnamed entry makes the groups, identities and levels that RE and RC read, and
  // may turn off the labels on which RC depends.
  static const std::vector<PlotSection> sections = {
      {"GR", false, code_checked, write_cmat},       {"", false, reloc_given, prepare_rebar},
      {"RE", false, reloc_given, write_rebar_areas}, {"RC", false, rc_on, write_recon},
      {"TE", false, tendons_given, write_tendons},   {"ST", false, stirrups_given, write_stirrups},
  };
  return sections;
}

void plot_legend_lists(const PlotFrame& fr, PlotLegend& l) {
  const PlotProps& pr = fr.props;
  // The concrete labels and group areas are optionals and carry their own absence into the legend;
  // the other lists are copied only if their section has run.
  l.cmat = pr.cmat;
  // Read from the plot itself, so it shows the state after prepare_rebar may have turned the
  // labels off, not just what the statement asked for.
  l.rebar_labels_on = fr.plot.reblab != 0;
  if (pr.rebar_prepared) {
    l.rebar_labels = pr.rebar_labels;
    l.rebar_area = pr.rebar_area;
  }
  l.recon_area = pr.recon_area;
  l.tendon_overflow = plot_tendon_overflow();
  l.stirrup_overflow = plot_stirrup_overflow();
  if (pr.tendons_made) {
    l.tendon_labels = pr.tendon_labels;
    l.tendon_area = pr.tendon_area;
  }
  if (pr.stirrups_made) {
    l.stirrup_labels = pr.stirrup_labels;
    l.stirrup_area = pr.stirrup_area;
  }
}

}  // namespace ktr
