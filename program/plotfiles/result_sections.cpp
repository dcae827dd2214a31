/*
 * Computes the result sections of a plot file part by part: one block of point values per case
 * and, where a section keeps peaks, blocks with the peak values and their governing states.
 * plot_result_sections pairs each section's condition with its writer; many writers only fill in a
 * description and pass it to write_peak_family, write_case_section or write_group_section. Block
 * ids start at fr.base, which a writer moves on when it has finished, so the order in which
 * writers run decides the ids. Values are read from shared current state: GET_XSEC loads a
 * section, then a case is made current where the evaluation needs it. Named blocks collect the
 * result blocks of the parts and are therefore written last.
 */
#include "program/plotfiles/result_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/checks/design_records.h"
#include "program/checks/fatigue_record.h"
#include "program/common/tight.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/ldfac.h"
#include "program/materials/concrete.h"
#include "program/materials/telay.h"
#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/node_disp.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_foundation.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotdata/plot_values.h"
#include "program/plotdata/step_read.h"
#include "program/plotfiles/plot_ids.h"
#include "program/plotfiles/plot_lists.h"
#include "program/plotfiles/plot_points.h"
#include "program/plotfiles/result_ids.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/solver/contact.h"
#include "program/femodel/found_ebear.h"
#include "program/tables/ur_kit.h"
#include "writer/api/qlmf.h"
#include "program/checks/tight_checks.h"

namespace ktr {

namespace {

// p counts from 1, as in the id formulas. It is not range-checked here; the callers keep it within
// fr.K or fr.P.
const VqPart& result_sections_part_of(const PlotFrame& fr, int p) { return fr.plot.parts[static_cast<std::size_t>(p - 1)]; }

// Makes plot case c the current design case of the loaded section: its design-case block
// (in a construction step the block that holds the state's STEP result).
void plot_case_current(int c) {
  if (plot_step_on()) plot_step_case(c);
  else design_case_current(c);
}

void enter_part(const PlotFrame& fr, int p) { plot_error_context().part = result_sections_part_of(fr, p).name.raw(); }

// The section references of part p, in element order.
template <class F>
void result_sections_each_point(const PlotFrame& fr, int p, F&& f) {
  // j runs on across the elements instead of restarting in each one, so it is the point's index in
  // the flat value arrays. With elements of 4 and 2 references, the second element's points get j
  // = 4 and 5.
  std::size_t j = 0;
  for (const VqElem& e : result_sections_part_of(fr, p).elems)
    for (std::int64_t ref : e.refs) f(j++, ref);
}

std::size_t npoints(const PlotFrame& fr, int p) {
  // A negative count must become 0 before the cast; as an unsigned number it would turn into a
  // huge array size. The arrays sized from this count are indexed by the running point number, so
  // the count has to cover all references of the part.
  const std::int64_t n = result_sections_part_of(fr, p).npoints;
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// A named scalar (dim 1) or vector (dim 3) block: created (site), named, its result id set.
struct Named {
  // A handle of -1 means that there is no block, and add and write then do nothing. The writers
  // rely on this to leave a governing-state block out without testing for it at each use.
  int dim = 1, handle = -1;
  Named() = default;
  Named(PlotFrame& fr, int d, int id, std::string_view name, int site) : dim(d) {
    handle = fr.file.handle_or_end(site, d == 1 ? QLMFSCALBLOCKCREATE(&id) : QLMFVECBLOCKCREATE(&id));
    if (d == 1) {
      QLMFSCALBLOCKSETNAME(&handle, name.data(), name.size());
      QLMFSCALBLOCKSETRESID(&handle, &id);
    } else {
      QLMFVECBLOCKSETNAME(&handle, name.data(), name.size());
      QLMFVECBLOCKSETRESID(&handle, &id);
    }
  }
  // Attaches a result block under a state number. The callers in the design sections use state 2
  // for peaks and c + 2 for case c, so case 1 appears as state 3.
  void add(int block, int state) const {
    if (handle < 0) return;
    if (dim == 1) QLMFSCALBLOCKADDRESBLOCK(&handle, &block, &state);
    else QLMFVECBLOCKADDRESBLOCK(&handle, &block, &state);
  }
  void write(PlotFrame& fr, int site) {
    if (handle < 0) return;
    // The handle is given up together with the delete routine of its own kind, scalar or vector.
    // There is no destructor: a Named is copied freely as a plain integer handle, so releasing it
    // on destruction would hit a block that another copy still uses. Each writer therefore calls
    // write itself after the last add.
    fr.file.hand_over(site, handle, dim == 1 ? QLMFSCALBLOCKDELETE : QLMFVECBLOCKDELETE);
    handle = -1;
  }
};

// The design force k (0-based: N1 .. V2) of the loaded section in case d: the section force
// and the additional force due to shear, with the temperature force when the file includes
// temperature forces (flag -1, TFM=INCL); the status word for k = 8.
float design_force(const PlotFrame& fr, int d, int k, std::string_view location) {
  const std::vector<DresRec>& t = dec_tables().dres;
  // d counts from 1 and the record from 0, so both ends are tested before indexing. A missing
  // design case ends the run here, whereas read_points leaves the strains of a missing case at
  // zero.
  if (d < 1 || static_cast<std::size_t>(d) > t.size()) {
    stop_with_lines({" ***ERROR : design case " + std::to_string(d) + " is not in the design-section record",
                     "    " + plot_section_where(),
                     "    location : " + std::string(location)});
  }
  const DresRec& r = t[static_cast<std::size_t>(d - 1)];
  // The status is an integer word, so it is read as one and converted to float. It returns before
  // the sums below, which apply to the force components k = 0 to 7.
  if (k == 8) return static_cast<float>(dres::i(r, 4));
  float v = dres::f(r, dres::kForces + k) + dres::f(r, dres::kValues + k);
  if (fr.file.temperature() != 0) v += dres::f(r, dres::kEffects + k);
  return v;
}

// The array starts at 0.0, and that is what reaches the file for a slot that no evaluation fills,
// such as a point that is not kept. The label names the array when the allocation fails.
std::vector<float> sized(std::size_t n, std::string_view label) {
  std::vector<float> v;
  assign_or_stop(v, n, 0.0f, 41, label);
  return v;
}

}  // namespace

// Reads the section that is loaded at the moment, so GET_XSEC for the wanted point has to come
// first.
PlotAxes section_axes() {
  const SectionCurRecord& s = SECTION_CUR();
  PlotAxes a{};
  for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i)] = s.word_f(SectionCurRecord::kAxes + i);
  return a;
}

// values holds dim numbers for each point of the part, in point order: n for a scalar block and 3n
// for a vector block. The part is entered again here so that the error context names the part
// whose block is being written.
void write_array_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, int s_create,
                       int s_count, int s_write) {
  enter_part(fr, p);
  write_result_block(fr, p, id, dim, values, {s_create, s_count, 0, s_write});
}

PlotAxes PointCache::ax(std::size_t j) const {
  PlotAxes a{};
  // Six words per point lie side by side; the axes of point j = 2 are words 12 to 17.
  for (std::size_t i = 0; i < 6; ++i) a[i] = axes[6 * j + i];
  return a;
}

namespace {

// Loads each section of the part once and copies out what the members of the family need. The
// member functions can then work without touching the loaded section, and several members share
// one read. Members must not be empty, because the first one supplies the location text for the
// whole read.
PointCache read_points(PlotFrame& fr, int p, const PeakFamily& f) {
  PointCache c;
  c.n = npoints(fr, p);
  c.nd = fr.ndesign;
  c.W = f.strains ? 6 : static_cast<int>(f.comps.size());
  c.axes = sized(6 * c.n, "PLOT-POINT-DATA");
  c.h = sized(c.n, "PLOT-POINT-DATA");
  assign_or_stop(c.set, c.n, 0, 41, "PLOT-POINT-DATA");
  c.words = sized(c.n * static_cast<std::size_t>(c.nd) * static_cast<std::size_t>(c.W), "PLOT-POINT-DATA");
  const std::string_view location = f.members.front().location;
  spread_points(fr, p, [&](std::size_t j, std::int64_t ref, bool keep) {
    GET_XSEC(ref, location);
    // The section is loaded even for a point that is not kept; the test only prevents storing its
    // values.
    if (!keep) return;
    const SectionCurRecord& s = SECTION_CUR();
    for (std::size_t i = 0; i < 6; ++i) c.axes[6 * j + i] = s.word_f(SectionCurRecord::kAxes + static_cast<int>(i));
    c.h[j] = s.thickness();
    c.set[j] = s.concrete_set();
    const std::vector<DresRec>& t = dec_tables().dres;
    for (int d = 1; d <= c.nd; ++d) {
      // Words are ordered by point, then case, then component, W per case. With nd = 3 and W = 6,
      // case 2 of point j = 2 starts at word (2 * 3 + 1) * 6 = 42.
      float* w = c.words.data() + (j * static_cast<std::size_t>(c.nd) + static_cast<std::size_t>(d - 1)) * static_cast<std::size_t>(c.W);
      if (f.strains) {
        if (static_cast<std::size_t>(d) > t.size()) continue;   // no record: zero strains
        for (int k = 0; k < 6; ++k) w[k] = dres::f(t[static_cast<std::size_t>(d - 1)], dres::kStrains + k);
      } else {
        for (int k = 0; k < c.W; ++k) w[k] = design_force(fr, d, f.comps[static_cast<std::size_t>(k)], location);
      }
    }
  }, [] {});
  return c;
}

// The blocks of one member that stay open over all parts. The vector and the scalar block carry
// the same name and id and differ in kind; gdc keeps its empty handle when there is a single
// design case.
struct MemberBlocks {
  QuantityIds ids;
  Named vec, sca, gdc;
};

}  // namespace

// Writes members that have a value and a direction at each point, for example a principal force.
// The named blocks are made first, then each part is read once into a cache from which every
// member computes its values, and finally the named blocks are written. With one design case there
// is no peak, so no peak or state block is written, but the ids reserved for them are still
// consumed.
void write_peak_family(PlotFrame& fr, const PeakFamily& f) {
  const int nd = fr.ndesign;
  std::vector<MemberBlocks> mb;
  for (std::size_t m = 0; m < f.members.size(); ++m) {
    const PeakMember& pm = f.members[m];
    // fr.base stays fixed until the end, so each member's start is worked out from its index. With
    // nd = 4 and K = 2 a member takes (2 * 4 + 3) * 2 = 22 ids, and the third member starts at
    // fr.base + 44.
    const QuantityIds ids = peak_member_ids(fr.base + static_cast<int>(m) * peak_member_ids(0, nd, fr.K).used(), nd, fr.K);
    MemberBlocks b{ids, Named(fr, 3, ids.R, pm.name, pm.site), Named(fr, 1, ids.R, pm.name, pm.site), {}};
    if (nd > 1) b.gdc = Named(fr, 1, ids.R + 1, std::string(pm.name) + "-GDC", pm.site + 1);
    mb.push_back(std::move(b));
  }
  const bool per_case = fr.per_case();
  for (int p = 1; p <= fr.K; ++p) {
    enter_part(fr, p);
    const PointCache cache = read_points(fr, p, f);
    const std::size_t n = cache.n;
    for (std::size_t m = 0; m < f.members.size(); ++m) {
      const PeakMember& pm = f.members[m];
      MemberBlocks& blk = mb[m];
      const int b = pm.site;
      // The values of all cases, case-major so that each case's block is one contiguous row.
      std::vector<float> val = sized(n * static_cast<std::size_t>(nd), "PLOT-CASE-VALUES");
      std::vector<float> dir = sized(3 * n * static_cast<std::size_t>(nd), "PLOT-CASE-VALUES");
      PeakRow peak;
      auto clear = [&] {
        if (nd > 1) peak.reset(static_cast<std::int64_t>(n), true, "PDC_ARR");
      };
      clear();
      // The values of a point come from the cache alone: any thread may make them.
      spread_points(fr, p, [&](std::size_t j, std::int64_t, bool keep) {
        if (!keep) return;
        for (int d = 1; d <= nd; ++d) {
          PrincipalValue pv{};
          pm.value(cache, j, d, pv);
          // With n = 100 points, case 3 of point j = 7 lands at 2 * 100 + 7 = 207, and its
          // direction takes places 621 to 623. pv holds the value first and the three direction
          // components after it.
          const std::size_t at = static_cast<std::size_t>(d - 1) * n + j;
          val[at] = pv[0];
          for (std::size_t i = 0; i < 3; ++i) dir[3 * at + i] = pv[i + 1];
          // The d == 1 flag marks the case that opens the point's peak, so that a maximum over
          // purely negative values is not measured against a cleared row. The cases of a point
          // must therefore be taken in ascending order. The direction is handed over with the
          // value, so that both come from the same case.
          if (nd > 1) plot_peak_update(peak, j, d == 1, pm.rule, pv[0], plot_peak_state(d), &pv[1]);
        }
      }, clear);
      if (per_case)
        for (int d = 1; d <= nd; ++d) {
          const std::size_t at = static_cast<std::size_t>(d - 1) * n;
          // Direction and value alternate. With nd = 3 and K = 2, case 3 of part 2 gets R + 10 and
          // R + 11; the peaks of part 2 follow at R + 15 and R + 16, its governing state at R +
          // 17, and the next member starts at R + 18.
          const int id_dir = blk.ids.per_case(p, d, 1), id_val = blk.ids.per_case(p, d, 2);
          write_array_block(fr, p, id_dir, 3, std::span<const float>(dir).subspan(3 * at, 3 * n), b + 2, b + 3, b + 4);
          write_array_block(fr, p, id_val, 1, std::span<const float>(val).subspan(at, n), b + 2, b + 3, b + 4);
          blk.vec.add(id_dir, d + 2);
          blk.sca.add(id_val, d + 2);
        }
      if (nd > 1) {
        write_array_block(fr, p, blk.ids.peak(p, 1), 3, peak.dir, b + 5, b + 5, b + 6);
        write_array_block(fr, p, blk.ids.peak(p, 2), 1, peak.value, b + 5, b + 5, b + 6);
        write_array_block(fr, p, blk.ids.state(p), 1, peak.state, b + 5, b + 5, b + 6);
        blk.vec.add(blk.ids.peak(p, 1), 2);
        blk.sca.add(blk.ids.peak(p, 2), 2);
        blk.gdc.add(blk.ids.state(p), 2);
      }
    }
  }
  // The named blocks may be written only now, since each part adds its result blocks to them and
  // write gives up the handle. The base moves by the full reserved range, whether or not the
  // per-case and peak blocks were written.
  for (std::size_t m = 0; m < f.members.size(); ++m) {
    fr.base += mb[m].ids.used();
    mb[m].vec.write(fr, f.members[m].site + 7);
    mb[m].sca.write(fr, f.members[m].site + 7);
    mb[m].gdc.write(fr, f.members[m].site + 8);
  }
}

namespace {

// ---- LF: load factors of the LDFAC identities ----

void write_load_factors(PlotFrame& fr) {
  static const char* names[8] = {"N1", "N2", "N12", "M1", "M2", "M12", "V1", "V2"};
  const std::vector<std::int32_t>& idl = fr.states.ldf_ids;
  const int nldf = static_cast<int>(idl.size());
  const QuantityIds ids = load_factor_ids(fr.base, nldf, fr.K);
  std::array<Named, 8> blocks;
  // The ids of the eight named blocks are the same numbers as the result ids of the first identity
  // in part 1.
  for (int c = 0; c < 8; ++c) blocks[static_cast<std::size_t>(c)] = Named(fr, 1, fr.base + c, std::string("LF-") + names[c], 120);
  for (int p = 1; p <= fr.K; ++p) {
    const std::size_t n = npoints(fr, p);
    // Factors of every identity and component, read once per point.
    std::vector<float> v = sized(n * 8 * static_cast<std::size_t>(nldf), "LDFAC-FACTORS");
    result_sections_each_point(fr, p, [&](std::size_t j, std::int64_t ref) {
      GET_XSEC(ref, "LDFAC");
      const SectionCurRecord& s = SECTION_CUR();
      for (int m = 0; m < nldf; ++m) {
        // The array is cleared for every identity, so factors of the previous identity cannot
        // carry over into components that the lookup leaves alone.
        std::array<float, 8> f{};
        float ex = 0.0f;
        LDFAC_RET(s.part(), s.f_section(), s.h_section(), idl[static_cast<std::size_t>(m)], f, ex);
        // Identity, then component, then point: each pair of identity and component is one
        // contiguous row that can be written as a block. With n = 50, component c = 2 of identity
        // m = 1 starts at (1 * 8 + 2) * 50 = 500.
        for (std::size_t c = 0; c < 8; ++c) v[(static_cast<std::size_t>(m) * 8 + c) * n + j] = f[c];
      }
    });
    for (int m = 1; m <= nldf; ++m)
      for (int c = 1; c <= 8; ++c) {
        const int id = ids.per_case(p, m, c);
        const std::size_t at = (static_cast<std::size_t>(m - 1) * 8 + static_cast<std::size_t>(c - 1)) * n;
        write_array_block(fr, p, id, 1, std::span<const float>(v).subspan(at, n), 121, 122, 123);
        // The states of the identities follow s0 and not the case numbering c + 2; with s0 = 10
        // the second identity belongs to state 12.
        blocks[static_cast<std::size_t>(c - 1)].add(id, fr.states.s0 + m);
      }
  }
  for (Named& b : blocks) b.write(fr, 124);
  fr.base += ids.used();
  fr.time_report("Time to create LDFAC factors:", "  (LF)");
}

// The LF section has identities and states only when the state-info block made them (the
// per-case flag on); with PV= it writes nothing.
bool load_factors_given(const PlotFrame& fr) { return !fr.states.ldf_ids.empty(); }

// ---- ND: node displacements of every part ----

void write_node_displacements(PlotFrame& fr) {
  // Writes one displacement block per part with one result block per case. The nodes of a part are
  // gathered first with their vectors of all cases, so that every case block lists the same nodes
  // in the same order.
  const int nd = fr.ndesign;
  const NodeDispIds ids{fr.base, fr.P, nd};
  const std::vector<std::int32_t>& sel = plot_superelements();
  // At least one pass is made. With an empty superelement list that single pass takes the part's
  // nodes whatever superelement they belong to.
  const int nsel = std::max<int>(1, static_cast<int>(sel.size()));
  const bool nod_index = dec_counters().nnode > 0;
  for (int p = 1; p <= fr.P; ++p) {
    enter_part(fr, p);
    const VqPart& part = result_sections_part_of(fr, p);
    const bool rem = part.name == "REM", fou = part.name == "FOU";
    // With P = 3 and two cases, part 2 has its displacement block at R + 7 and its cases at R + 8
    // and R + 9. Part 3 ends at R + 17, the last of the 3 * 3 * 2 ids the section takes.
    const int id = ids.block(p);
    const int db = fr.file.handle_or_end(130, QLMFDISPBLOCKCREATE(&id));
    const std::string_view name = "DISPL-VECT-ALL";
    QLMFDISPBLOCKSETNAME(&db, name.data(), name.size());
    QLMFDISPBLOCKSETRESID(&db, &id);
    const int relative = 1;
    QLMFDISPBLOCKSETRELATIVE(&db, &relative);
    // The nodes in superelement order, each with its vectors of all cases.
    struct Row {
      int id;
      std::vector<std::array<float, 3>> u;
    };
    std::vector<Row> rows;
    for (int s = 1; s <= nsel; ++s)
      for (const VqNode& v : part.nodes) {
        // Foundation nodes (superelement 1001, ordinal 1) once each, with zero vectors.
        if (v.number <= 0 || (fou ? s != 1 : !sel.empty() && v.se_id != sel[static_cast<std::size_t>(s - 1)])) continue;
        // The node id is formed from s, the position in the superelement list counted from 1, and
        // not from the superelement's own number. The vectors start at zero, which is what a
        // foundation node keeps.
        Row r{plot_id32(fr.ids.node(s, v.number)), std::vector<std::array<float, 3>>(static_cast<std::size_t>(nd), {0, 0, 0})};
        if (rem) {
          std::vector<std::array<float, 6>> all(static_cast<std::size_t>(nd));
          // These nodes are looked up by their internal number and deliver six components per
          // case; the first three go into the file.
          plot_node_disp_cases(v.se_id, static_cast<int>(v.internal), all);
          for (int d = 0; d < nd; ++d)
            for (int k = 0; k < 3; ++k) r.u[static_cast<std::size_t>(d)][static_cast<std::size_t>(k)] = all[static_cast<std::size_t>(d)][static_cast<std::size_t>(k)];
        } else if (!fou && nod_index) {
          // One missing case is enough to drop the node. It is then absent from every case block,
          // instead of showing a zero displacement in some of them.
          bool have = true;
          if (plot_step_on()) {
            for (int d = 1; d <= nd && have; ++d) have = plot_step_node_disp(v.number, d, r.u[static_cast<std::size_t>(d - 1)]);
          } else {
            // The node's cases in one read of its record.
            have = plot_nod_displacements(v.se_id, v.number, r.u);
          }
          if (!have) continue;
        }
        rows.push_back(std::move(r));
      }
    for (int d = 1; d <= nd; ++d) {
      const int rid = ids.per_case(p, d), dim = 3, map = 0, items = 1;
      const int rb = fr.file.handle_or_end(130, QLMFRESBLOCKCREATE(&rid, &dim, &map, &items));
      const int n = static_cast<int>(part.nodes.size());
      fr.file.status_or_end(132, QLMFRESBLOCKSETNUMRES(&rb, &n));
      QLMFRESBLOCKSETMAPTOBLOCKID(&rb, &p);
      for (const Row& r : rows) {
        const auto& u = r.u[static_cast<std::size_t>(d - 1)];
        fr.file.status_or_end(133, QLMFRESBLOCKADDRESBYCOMPWITHMAP(&rb, &u[0], &u[1], &u[2], &r.id));
      }
      // The size passed on counts three floats and one integer per row, so 1000 rows give 16000
      // bytes with four-byte numbers.
      fr.file.write_result(134, rb, rows.size() * (3 * sizeof(float) + sizeof(int)));
      const int state = d + 2;
      QLMFDISPBLOCKADDRESBLOCK(&db, &rid, &state);
    }
    fr.file.hand_over(135, db, QLMFDISPBLOCKDELETE);
  }
  fr.base += ids.used();
  fr.time_report("Time to create node displ.:", "  (ND)");
}

// Displacements have no peak blocks, so without per-case output there is nothing to write, however
// many cases exist.
bool nodes_per_case(const PlotFrame& fr) { return dec_counters().nnode > 0 && fr.per_case() && fr.ndesign > 0; }

// ---- DF: design forces of every part ----

bool any_status_elements() { return EBEAR_COUNT() > 0 || FOUND_COUNT() > 0 || NCELM() > 0; }

void write_design_forces(PlotFrame& fr) {
  static const char* names[10] = {"FM-N1", "FM-N2", "FM-N12", "FM-M1", "FM-M2",
                                  "FM-M12", "FM-V1", "FM-V2", "CE-Status", "EF-Status"};
  const int nd = fr.ndesign;
  // The two status components exist only in models with such elements. The count enters the id
  // layout and the row offsets, so both have to use this same value.
  const int ncomp = any_status_elements() ? 10 : 8;
  const QuantityIds ids = design_force_ids(fr.base, ncomp, nd, fr.P);
  std::vector<Named> blocks;
  for (int k = 0; k < ncomp; ++k) blocks.emplace_back(fr, 1, fr.base + k, names[k], 140);
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = result_sections_part_of(fr, p);
    const std::size_t n = npoints(fr, p);
    // FM-SECTION_FORCES: (case, component) rows of the part's points; a REM part, the
    // forces of a FOU part and the EF-Status of an ordinary part keep 0.0 in every slot.
    std::vector<float> v = sized(n * static_cast<std::size_t>(nd) * static_cast<std::size_t>(ncomp), "FM-SECTION_FORCES");
    // Offset of the row of case d (from 1) and component k (from 0). With n = 50 and ten
    // components, d = 2 and k = 3 start at (1 * 10 + 3) * 50 = 650.
    auto row = [&](int d, int k) { return (static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(ncomp) + static_cast<std::size_t>(k)) * n; };
    if (part.name == "FOU" && ncomp == 10) {
      // EF-Status: the solver's contact status of each foundation point.
      for (int d = 1; d <= nd; ++d)
        for (std::size_t j = 0; j < n; ++j) v[row(d, 9) + j] = plot_foundation_status(static_cast<int>(j) + 1, d);
    }
    if (part.ordinary()) {
      spread_points(fr, p, [&](std::size_t j, std::int64_t ref, bool keep) {
        GET_XSEC(ref, "VQFIL_EXE_6");
        if (!keep) return;
        // The loop stops at k = 8, the last component design_force knows. Component 9 comes from
        // the foundation status above and has no counterpart in the design-section record.
        for (int d = 1; d <= nd; ++d)
          for (int k = 0; k < std::min(ncomp, 9); ++k) v[row(d, k) + j] = design_force(fr, d, k, "VQFIL_EXE_6");
      }, [] {});
    }
    for (int d = 1; d <= nd; ++d)
      for (int k = 0; k < ncomp; ++k) {
        const int id = ids.per_case(p, d, k + 1);
        write_array_block(fr, p, id, 1, std::span<const float>(v).subspan(row(d, k), n), 141, 142, 143);
        blocks[static_cast<std::size_t>(k)].add(id, d + 2);
      }
  }
  for (Named& b : blocks) b.write(fr, 144);
  fr.base += ids.used();
  fr.time_report("Time to create design forces/moments:", "  (DF)");
}

bool has_design_cases(const PlotFrame& fr) { return fr.ndesign > 0; }

// ---- PF, PM, PS: principal section forces ----

// The tensor of words 0 to 2 (N1, N2, N12 or M1, M2, M12), the vector of words 0 and 1.
void tensor_max(const PointCache& c, std::size_t j, int d, PrincipalValue& o) {
  const float* w = c.at(j, d);
  PRINC_MAX(w[0], w[1], w[2], c.ax(j), o);
}
void tensor_min(const PointCache& c, std::size_t j, int d, PrincipalValue& o) {
  const float* w = c.at(j, d);
  PRINC_MIN(w[0], w[1], w[2], c.ax(j), o);
}
void vector_length(const PointCache& c, std::size_t j, int d, PrincipalValue& o) {
  const float* w = c.at(j, d);
  AXIS_ROT(w[0], w[1], c.ax(j), o);
}

void write_pf(PlotFrame& fr) {
  write_peak_family(fr, {{{"PFM-NMAX", PeakRule::max, "VQFIL_EXE_7", 150, tensor_max},
                          {"PFM-NMIN", PeakRule::min, "VQFIL_EXE_7a", 160, tensor_min}},
                         false,
                         {0, 1, 2}});
  fr.time_report("Time to create principle membrane forces:", "  (PF)");
}
void write_pm(PlotFrame& fr) {
  // The component list decides what the shared functions see: words 0 to 2 of the cache are here
  // the components 3 to 5. The same tensor_max and tensor_min can therefore serve forces and
  // moments.
  write_peak_family(fr, {{{"PFM-MMAX", PeakRule::max, "VQFIL_EXE_7b", 170, tensor_max},
                          {"PFM-MMIN", PeakRule::min, "VQFIL_EXE_7c", 180, tensor_min}},
                         false,
                         {3, 4, 5}});
  fr.time_report("Time to create principle bending moments:", "  (PM)");
}
void write_ps(PlotFrame& fr) {
  write_peak_family(fr, {{{"PFM-VMAX", PeakRule::max, "VQFIL_EXE_7d", 190, vector_length}}, false, {6, 7}});
  fr.time_report("Time to create principle shear forces:", "  (PS)");
}

// ---- PE: principal face strains and concrete face stresses ----

// The face strains of point j in case d at z.
std::array<float, 3> face_strains(const PointCache& c, std::size_t j, int d, float z) {
  const float* e = c.at(j, d);
  // Each strain varies linearly over the thickness. With e[0] = 0.0010, e[3] = 0.0020 and z = 0.15
  // the first component is 0.0013 at face 1 and 0.0007 at face 2, where z is negative.
  return {e[0] + z * e[3], e[1] + z * e[4], e[2] + z * e[5]};
}

// z of a member: face 1 (+) or face 2 (-), the whole thickness (strains) or inside the
// thickness tolerance (stresses).
float face_z(float h, int face, bool stress) {
  const DeparBlock& dp = DEPAR_BLOCK();
  // The larger of an absolute tolerance and a percentage of the thickness applies. With h = 0.5,
  // an absolute value of 0.01 and 4 percent, t is 0.02 and the stress is taken at z = 0.24 or
  // -0.24, while the strain uses 0.25.
  const float t = stress ? std::max(dp.real(DeparBlock::kTTol), dp.real(DeparBlock::kPTol) * h / 100.0f) : 0.0f;
  const float z = (h - t) / 2.0f;
  return face == 1 ? z : -z;
}

// Face and direction are template arguments, so that each combination is a plain function with the
// signature that a peak member expects.
template <int Face, bool Max>
void strain_member(const PointCache& c, std::size_t j, int d, PrincipalValue& o) {
  const auto e = face_strains(c, j, d, face_z(c.h[j], Face, false));
  if (Max) PRINC_DIR_ANG(e[0], e[1], e[2], c.ax(j), o);
  else PRINC_DIR_ANG2(e[0], e[1], e[2], c.ax(j), o);
}

template <int Face, bool Max>
void stress_member(const PointCache& c, std::size_t j, int d, PrincipalValue& o) {
  const auto e = face_strains(c, j, d, face_z(c.h[j], Face, true));
  PrincipalValue hi{}, lo{};
  const PlotAxes ax = c.ax(j);
  // Both principal strains are needed even though one stress is written, because the stress call
  // takes the strain in the wanted direction and the one across it. For the minimum the two change
  // places in the call.
  PRINC_DIR_ANG(e[0], e[1], e[2], ax, hi);
  PRINC_DIR_ANG2(e[0], e[1], e[2], ax, lo);
  int status = 0;
  ConcreteResult r{};
  CMPRO_STR(c.set[j], plot_case_ls(d), 0.0f, Max ? hi[0] : lo[0], Max ? lo[0] : hi[0], status, r);
  // The direction stays that of the principal strain; only the value in front is replaced by the
  // stress.
  o = Max ? hi : lo;
  o[0] = r[0];
}

void write_pe(PlotFrame& fr) {
  write_peak_family(fr, {{{"PS-F1-MAX", PeakRule::max, "VQFIL_EXE_7e", 200, strain_member<1, true>},
                          {"PS-F1-MIN", PeakRule::min, "VQFIL_EXE_7f", 210, strain_member<1, false>},
                          {"PS-F2-MAX", PeakRule::max, "VQFIL_EXE_7g", 220, strain_member<2, true>},
                          {"PS-F2-MIN", PeakRule::min, "VQFIL_EXE_7h", 230, strain_member<2, false>}},
                         true,
                         {}});
  fr.time_report("Time to create principle strains:", "  (PE)");
  // A second family with its own cache read. It starts behind the strains because the call above
  // has already moved fr.base on.
  write_peak_family(fr, {{{"STR-F1-MAX", PeakRule::max, "VQFIL_EXE_7e", 200, stress_member<1, true>},
                          {"STR-F1-MIN", PeakRule::min, "VQFIL_EXE_7f", 210, stress_member<1, false>},
                          {"STR-F2-MAX", PeakRule::max, "VQFIL_EXE_7g", 220, stress_member<2, true>},
                          {"STR-F2-MIN", PeakRule::min, "VQFIL_EXE_7h", 230, stress_member<2, false>}},
                         true,
                         {}});
  fr.time_report("Time to create principle stress:", "  (PE)");
}

bool designed(const PlotFrame& fr) { return design_mode() >= 1 && fr.ndesign > 0; }

// ---- Sections by case: m values per point and case, with peaks ----

// How the peak of a section's quantities is kept.
enum class PeakKind {
  own,      // each quantity its own peak and governing state (SEQ[c] + 2), from the first
            // contributing case of the part
  first,    // quantity 1 governs; the others are taken from the same case; one state, c + 2
            // (0 for a value of 0), the rows cleared for every part and set at case 1
  case_one  // each quantity its own peak and state SEQ[c] + 2, the rows cleared for every
            // part and set at case number 1
};

// One section by case: its quantities' names and state blocks, its id layout, whether it runs
// over the design cases only (else over all plot cases), its first site, when its peak blocks
// are on, its peak rule, labels, the cases that contribute and the values of the loaded
// section in case c.
struct CaseSection {
  std::vector<std::string> names;   // the m quantities
  std::vector<std::string> gdc;     // their state blocks (own, case_one) or the one (first)
  QuantityIds (*ids)(int R, int n, int K);
  bool design_only;
  int site;
  bool (*companions)(const PlotFrame&);
  PeakKind peak;
  std::string_view location, timing, tag;
  bool (*contributes)(int c);
  void (*value)(int c, std::span<float> out);
};

// Handles sections whose values are evaluated directly at the loaded section. For each part it
// picks the contributing cases, evaluates all of them while a point's section is loaded, and
// writes the per-case and peak blocks afterwards. Evaluating case by case in the outer loop would
// load each section once per case.
void write_case_section(PlotFrame& fr, const CaseSection& s) {
  const int b = s.site;
  const std::size_t m = s.names.size();
  const int ncases = s.design_only ? fr.ndesign : fr.ncases;
  // The layout counts all cases of the section, not just the contributing ones. A case that is
  // left out keeps its ids unused, so the id of a case does not depend on which others contribute.
  const QuantityIds ids = s.ids(fr.base, ncases, fr.K);
  const bool companions = s.companions(fr);
  std::vector<Named> named, gdc;
  for (std::size_t k = 0; k < m; ++k) named.emplace_back(fr, 1, fr.base + static_cast<int>(k), s.names[k], b);
  if (companions)
    for (std::size_t k = 0; k < s.gdc.size(); ++k)
      gdc.emplace_back(fr, 1, fr.base + static_cast<int>(m + k), s.gdc[k], b + 1);
  const bool per_case = fr.per_case();
  for (int p = 1; p <= fr.K; ++p) {
    enter_part(fr, p);
    const std::size_t n = npoints(fr, p);
    std::vector<PeakRow> rows(m);
    auto clear = [&] {
      if (companions)
        for (PeakRow& r : rows) r.reset(static_cast<std::int64_t>(n), false, "PDC_ARR");
    };
    clear();
    // The cases that contribute, and every point read once for all of them.
    std::vector<int> cases;
    // A section without a contributes function takes every case.
    for (int c = 1; c <= ncases; ++c)
      if (!s.contributes || s.contributes(c)) cases.push_back(c);
    // Storage is sized by contributing cases and addressed by the position ci, while ids and
    // states use the case number. With contributing cases 2 and 4 the values of case 4 lie in the
    // second group of rows, but its first block has the id of case 4, R + 6 for two quantities in
    // part 1.
    std::vector<float> val = sized(n * m * cases.size(), "PLOT-CASE-VALUES");
    auto at = [&](std::size_t ci, std::size_t k) { return (ci * m + k) * n; };
    spread_points(fr, p, [&](std::size_t j, std::int64_t ref, bool keep) {
      GET_XSEC(ref, s.location);
      thread_local std::vector<float> v;   // each thread's own
      for (std::size_t ci = 0; ci < cases.size(); ++ci) {
        const int c = cases[ci];
        // Zeros are set before each case, so a value function that leaves a quantity untouched
        // yields 0 and not the number of the case before.
        v.assign(m, 0.0f);
        s.value(c, v);
        if (!keep) continue;
        for (std::size_t k = 0; k < m; ++k) val[at(ci, k) + j] = v[k];
        if (!companions) continue;
        if (s.peak == PeakKind::first) {
          const float state = v[0] == 0.0f ? 0.0f : static_cast<float>(c + 2);
          // When the ratio of this case replaces the peak, its other quantities are copied along,
          // so the rows describe one case and are not separate maxima. Take case 1 with ratio 0.4
          // and second quantity 0.10, and case 2 with 0.9 and 0.08: the rows end with 0.9 and 0.08
          // and state 4.
          if (plot_peak_update(rows[0], j, c == 1, PeakRule::max, v[0], state))
            for (std::size_t k = 1; k < m; ++k) rows[k].value[j] = v[k];
        } else {
          // With contributing cases 3 and 5, the own kind opens the row at case 3. The case_one
          // kind opens it at none of them, and both cases are compared with the cleared row.
          const bool first = s.peak == PeakKind::own ? ci == 0 : c == 1;
          for (std::size_t k = 0; k < m; ++k) plot_peak_update(rows[k], j, first, PeakRule::max, v[k], plot_peak_state(c));
        }
      }
    }, clear);
    if (per_case)
      for (std::size_t ci = 0; ci < cases.size(); ++ci)
        for (std::size_t k = 0; k < m; ++k) {
          const int id = ids.per_case(p, cases[ci], static_cast<int>(k + 1));
          write_array_block(fr, p, id, 1, std::span<const float>(val).subspan(at(ci, k), n), b + 2, b + 3, b + 4);
          named[k].add(id, cases[ci] + 2);
        }
    if (companions) {
      for (std::size_t k = 0; k < m; ++k) {
        const int id = ids.peak(p, static_cast<int>(k + 1));
        write_array_block(fr, p, id, 1, rows[k].value, b + 5, b + 5, b + 6);
        named[k].add(id, 2);
      }
      // The number of state blocks follows the names given: one per quantity, or a single one
      // taken from row 0 when the first quantity governs.
      for (std::size_t k = 0; k < gdc.size(); ++k) {
        const int id = ids.state(p, static_cast<int>(k + 1));
        write_array_block(fr, p, id, 1, rows[k].state, b + 5, b + 5, b + 6);
        gdc[k].add(id, 2);
      }
    }
  }
  for (Named& x : named) x.write(fr, b + 7);
  for (Named& x : gdc) x.write(fr, b + 8);
  fr.base += ids.used();
  fr.time_report(s.timing, s.tag);
}

int code_of(int c) { return plot_case_ls(c); }
// Codes below 1 are left out too, so a case without a limit state does not contribute.
bool not_crw(int c) { return code_of(c) >= 1 && code_of(c) != LS_CRW; }
bool ultimate(int c) { return code_of(c) == LS_ULS || code_of(c) == LS_ALS || code_of(c) == LS_FLS; }
bool tight_case(int c) { return code_of(c) == LS_CRW && plot_case_tight_ref(c) >= 1; }
bool crw_case(int c) { return code_of(c) == LS_CRW; }

// CS: concrete compressive-stress utilization; fatigue cases from their record's concrete
// Miner sums at the two faces over UL.
void concrete_value(int c, std::span<float> out) {
  // Outside a construction step, the numbers above ndc are fatigue cases: with ndc = 12, case 14
  // is fatigue case 2. Such a case is made current by its own call, which has to come before
  // fati_cur, and the function returns before the design-case path that does not apply to it.
  if (!plot_step_on() && c > design_counts().ndc) {
    fatigue_case_current(c - design_counts().ndc);
    const FatiEntry& f = fati_cur("VQFIL_EXE_20");
    const float ul = ur::fatigue_ul();
    out[0] = fatrec::get(f, fatrec::kConcrete) / ul;
    out[1] = fatrec::get(f, fatrec::kConcrete + 1) / ul;
    return;
  }
  plot_case_current(c);
  std::array<float, 2> v{};
  URW_CONCR(c, plot_step_on(), v);
  out[0] = v[0];
  out[1] = v[1];
}

void tensile_value(int c, std::span<float> out) {
  plot_case_current(c);
  std::array<float, 2> v{};
  UFR_CONCR(c, v);
  out[0] = v[0];
  out[1] = v[1];
}

bool cs_on(const PlotFrame& fr) { return designed(fr) && fr.n_non_crw > 0; }
bool fr_on(const PlotFrame& fr) { return designed(fr) && D_COD() == DCOD_GM; }

// SC: shear utilization of the ultimate cases.
void shear_value(int c, std::span<float> out) {
  // Outside a construction step a fatigue case has no design-case block, so it is not made
  // current; PLOT_SHEAR receives the case number and limit state and is called for it all the
  // same.
  if (plot_step_on() || c <= design_counts().ndc) plot_case_current(c);
  std::array<float, 3> v{};
  PLOT_SHEAR(code_of(c), c, plot_step_on(), v);
  for (std::size_t k = 0; k < 3; ++k) out[k] = v[k];
}

bool sc_on(const PlotFrame& fr) { return designed(fr) && fr.n_ult > 0; }

// CW: face crack widths of the CRW design cases.
void crack_value(int c, std::span<float> out) {
  plot_case_current(c);
  std::array<float, 4> v{};
  PLOT_CRW(c, v);
  out[0] = v[0];
  out[1] = v[1];
}

// CW runs when it is wanted (peaks, or per-case states) and asked by name, or with a blank
// request when there are CRW cases.
bool cw_on(const PlotFrame& fr) {
  if (!designed(fr) || !(fr.n_crw > 1 || fr.per_case())) return false;
  // The request is tested here and not just the case counts: a blank request accepts the section
  // when there are CRW cases, and any other request has to name CW.
  const std::string_view request = fr.plot.request.raw();
  return plot_requested_strict(request, "CW") || (request.find_first_not_of(' ') == std::string_view::npos && fr.n_crw > 0);
}

// ---- Tightness: CZ, CT, MS and the combined NC ----

TightValues tight_set(int c) {
  TightValues t{};
  TIGHT_RET(plot_case_tight_ref(c), t);
  return t;
}

// The record of one tightness check of case c at the loaded section, with the case's set.
template <std::size_t N>
std::array<float, N> tight_check(int c, void (*check)(int, const TightValues&, std::array<float, N>&)) {
  // The case must be current before the check runs, since the check reads the loaded section in
  // that case. The array length is part of the check's signature, so a record of the wrong size
  // does not compile.
  plot_case_current(c);
  const TightValues t = tight_set(c);
  std::array<float, N> r{};
  check(c, t, r);
  return r;
}

void cz_value(int c, std::span<float> out) {
  const auto r = tight_check<4>(c, TIGHT_CZ);
  // The utilization goes first because quantity 0 decides the governing case in these sections.
  // The other two are only carried along from that case.
  out[0] = r[3];
  out[1] = r[0];
  out[2] = r[2] + 1.0f;
}

void ct_value(int c, std::span<float> out) {
  const auto r = tight_check<6>(c, TIGHT_CW);
  out[0] = r[5];
  out[1] = r[0];
}

void ms_value(int c, std::span<float> out) {
  const auto r = tight_check<5>(c, TIGHT_MS);
  out[0] = r[4];
  out[1] = r[3];
}

void nc_value(int c, std::span<float> out) {
  plot_case_current(c);
  const TightValues t = tight_set(c);
  std::array<float, 4> z{};
  TIGHT_CZ(c, t, z);
  std::array<float, 6> w{};
  // The check for cracks through the section is run only when the compression-zone ratio exceeds
  // 1. In the other case w stays zero, and plot_nc_combine does not look at it.
  if (z[3] > 1.0f) TIGHT_CW(c, t, w);
  const std::array<float, 2> v = plot_nc_combine(z, w);
  out[0] = v[0];
  out[1] = v[1];
}

// A TIGHT set that may apply to the identity gives MS=: the set for a single one, any set of
// identity below 1, or of the identity itself.
bool ms_given(int ref) {
  const StatTable<TightRec>& t = tight_table();
  // The value -1.0e6 marks a set in which MS= was not given, so it is compared exactly and not
  // with a tolerance.
  for (const TightRec& r : t)
    if ((t.count() == 1 || r.id < 1 || r.id == ref) && r.ms != -1.0e6f) return true;
  return false;
}
bool ms_case(int c) { return tight_case(c) && ms_given(plot_case_tight_ref(c)); }

bool non_crw_peaks(const PlotFrame& fr) { return fr.n_non_crw > 1; }
bool several_cases(const PlotFrame& fr) { return fr.ncases != 1; }
bool ult_peaks(const PlotFrame& fr) { return fr.n_ult > 1; }
bool crw_peaks(const PlotFrame& fr) { return fr.n_crw > 1; }
bool tight_peaks(const PlotFrame& fr) { return fr.n_tight > 1; }

// The rows are picked by position through write_case<I>, so moving or inserting one means changing
// the numbers in plot_result_sections. A row of kind first has one state name, the others have one
// per quantity. Each row uses the sites from its own number up to 8 above it.
const CaseSection kCaseSections[] = {
    {{"UR-CONCRETE-F1", "UR-CONCRETE-F2"}, {"UR-CONCRETE-F1-GDC", "UR-CONCRETE-F2-GDC"}, face_ids, false, 240,
     non_crw_peaks, PeakKind::own, "VQFIL_EXE_20", "Time to create UR concr. compr. stress:", "  (CS)", not_crw,
     concrete_value},
    {{"UR-CONCRETE-FR-F1", "UR-CONCRETE-FR-F2"}, {"UR-CONCRETE-FR-F1-GDC", "UR-CONCRETE-FR-F2-GDC"}, face_ids, false,
     250, several_cases, PeakKind::own, "VQFIL_EXE_21", "Time to create concrete tensile strains:", "  (FR)", not_crw,
     tensile_value},
    {{"UR-SHEAR-ST", "UR-SHEAR-VC", "UR-SHEAR-CC"}, {"UR-SHEAR-ST-GDC", "UR-SHEAR-VC-GDC", "UR-SHEAR-CC-GDC"},
     shear_ids, false, 290, ult_peaks, PeakKind::own, "VQFIL_EXE_27", "Time to create UR for shear:", "  (SC)",
     ultimate, shear_value},
    {{"UR-CRW-CONCRETE-F1", "UR-CRW-CONCRETE-F2"}, {"UR-CRW-CONCRETE-F1-GDC", "UR-CRW-CONCRETE-F2-GDC"}, face_ids,
     true, 300, crw_peaks, PeakKind::case_one, "VQFIL_EXE_29", "Time to create UR face crackwidths:", "  (CW)",
     crw_case, crack_value},
    {{"UR-CZ-UR", "UR-CZ-THI", "UR-CZ-FA"}, {"UR-CZ-GDC"}, tight_cz_ids, true, 400, tight_peaks, PeakKind::first,
     "VQFIL_EXE-CZ", "Time to create UR compr. zone tightness:", "  (CZ)", tight_case, cz_value},
    {{"UR-CT-UR", "UR-CT-FA"}, {"UR-CT-GDC"}, tight_ct_ids, true, 500, tight_peaks, PeakKind::first,
     "VQFIL_EXE_31", "Time to create UR crw tightness:", "  (CT)", tight_case, ct_value},
    {{"UR-MS-UR", "UR-MS-DIFF"}, {"UR-MS-GDC"}, tight_ms_ids, true, 600, tight_peaks, PeakKind::first,
     "VQFIL_EXE_31", "Time to create UR ms tightness:", "  (MS)", ms_case, ms_value},
    {{"UR-NC-UR", "UR-NC-FA"}, {"UR-NC-GDC"}, tight_nc_ids, true, 700, tight_peaks, PeakKind::first,
     "VQFIL_EXE_31", "Time to create UR NC tightness:", "  (NC)", tight_case, nc_value},
};

// Turns a table row into a plain function that takes only the frame, which is the form the section
// list stores.
template <int I>
void write_case(PlotFrame& fr) {
  write_case_section(fr, kCaseSections[I]);
}

bool tight_on(const PlotFrame& fr) { return designed(fr) && fr.n_tight > 0 && tight_table().count() > 0; }
bool ms_on(const PlotFrame& fr) {
  if (!tight_on(fr) || !(D_COD() == DCOD_NS3473 || D_COD() == DCOD_QVR)) return false;
  for (const TightRec& r : tight_table())
    if (r.ms != -1.0e6f) return true;
  return false;
}

// ---- Sections by group: one block per rebar label, direction group or tendon identity ----

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string direction_text(const std::pair<int, long>& d) { return trim_right(plot_group_name(d)); }

// Describes a section with one named block per group. The value function fills one number per
// entry of texts in the same order. nc is the number of cases in the id layout and may be larger
// than the number of entries in cases.
struct GroupSection {
  std::string prefix = {};
  std::vector<std::string> texts = {};   // group texts, trailing blanks dropped
  std::vector<int> cases = {};           // the contributing cases, in order
  int nc = 0;                       // cases the ids count
  int site = 0;
  bool companions = false;
  bool case_one = false;            // peaks set at case number 1 on rows cleared per part
  std::string_view location = {};
  // The G values of the loaded section in case c.
  std::function<void(int c, std::span<float> out)> value = {};
  // What a failed allocation of the values and of the peak rows names.
  std::string_view alloc = "VQFIL_EXE, GROUP-VALUES", peak_alloc = "PEAK-GDC_RES_ARR_1D";
};

// Works like write_case_section, but with one quantity per group and ids ordered by group first.
// All groups are evaluated in one call per point and case, since they come from the same loaded
// section.
void write_group_section(PlotFrame& fr, const GroupSection& s) {
  const int G = static_cast<int>(s.texts.size());
  const GroupIds ids{fr.base, G, s.nc, fr.K};
  const int b = s.site;
  std::vector<Named> named, gdc;
  for (int g = 1; g <= G; ++g) {
    const std::string& t = s.texts[static_cast<std::size_t>(g - 1)];
    named.emplace_back(fr, 1, ids.named(g), s.prefix + t, b);
    if (s.companions) gdc.emplace_back(fr, 1, ids.named_state(g), s.prefix + t + "-GDC", b + 1);
  }
  const bool per_case = fr.per_case();
  const std::size_t nca = s.cases.size(), GG = static_cast<std::size_t>(G);
  // Without groups no part is visited, and used() is 0, so fr.base stays where it was.
  for (int p = 1; G > 0 && p <= fr.K; ++p) {
    enter_part(fr, p);
    const std::size_t n = npoints(fr, p);
    std::vector<PeakRow> rows(GG);
    auto clear = [&] {
      if (s.companions)
        for (PeakRow& r : rows) r.reset(static_cast<std::int64_t>(n), false, s.peak_alloc);
    };
    clear();
    std::vector<float> val = sized(n * GG * nca, s.alloc);
    // Group, then contributing case, then point. With 3 cases and 10 points, g = 2 and ci = 1
    // start at (2 * 3 + 1) * 10 = 70.
    auto at = [&](std::size_t ci, std::size_t g) { return (g * nca + ci) * n; };
    spread_points(fr, p, [&](std::size_t j, std::int64_t ref, bool keep) {
      GET_XSEC(ref, s.location);
      thread_local std::vector<float> v;   // each thread's own
      for (std::size_t ci = 0; ci < nca; ++ci) {
        const int c = s.cases[ci];
        v.assign(GG, 0.0f);
        s.value(c, v);
        if (!keep) continue;
        for (std::size_t g = 0; g < GG; ++g) {
          val[at(ci, g) + j] = v[g];
          if (s.companions)
            plot_peak_update(rows[g], j, s.case_one ? c == 1 : ci == 0, PeakRule::max, v[g], plot_peak_state(c));
        }
      }
    }, clear);
    for (int g = 1; g <= G; ++g) {
      const std::size_t gi = static_cast<std::size_t>(g - 1);
      if (per_case)
        for (std::size_t ci = 0; ci < nca; ++ci) {
          // The original case number goes into the id. With 2 groups, 2 parts and 5 cases, case 4
          // of group 2 in part 1 has R + 13; its peak is at R + 24, its state at R + 25, and the
          // section takes (5 + 2) * 2 * 2 = 28 ids.
          const int id = ids.per_case(g, p, s.cases[ci]);
          write_array_block(fr, p, id, 1, std::span<const float>(val).subspan(at(ci, gi), n), b + 2, b + 3, b + 4);
          named[gi].add(id, s.cases[ci] + 2);
        }
      if (s.companions) {
        write_array_block(fr, p, ids.peak(g, p), 1, rows[gi].value, b + 5, b + 5, b + 6);
        write_array_block(fr, p, ids.state(g, p), 1, rows[gi].state, b + 5, b + 5, b + 6);
        named[gi].add(ids.peak(g, p), 2);
        gdc[gi].add(ids.state(g, p), 2);
      }
    }
  }
  for (int g = 0; g < G; ++g) {
    named[static_cast<std::size_t>(g)].write(fr, b + 7);
    if (s.companions) gdc[static_cast<std::size_t>(g)].write(fr, b + 8);
  }
  fr.base += ids.used();
}

std::vector<int> cases_where(int n, bool (*keep)(int)) {
  std::vector<int> c;
  for (int k = 1; k <= n; ++k)
    if (keep(k)) c.push_back(k);
  return c;
}

// This is the same range of codes that plot_case_counts counts as non_fls. The two have to agree,
// because that kind of count decides whether the stress section runs and whether it has peaks.
bool stress_case(int c) { return code_of(c) >= LS_ULS && code_of(c) <= LS_CRW; }

// The direction-group rule: the largest value of the labels of the section's layers in the
// group, `start` when none.
void direction_values(const PlotGroups& gr, std::span<const float> label_values, float start, std::span<float> out) {
  const RlaySec& rl = RLAY_SEC();
  // The layer count is limited to the size of the record array, so a larger count cannot lead to
  // reading beyond it.
  const int n = std::min<int>(rl.count, static_cast<int>(rl.rec.size()));
  for (std::size_t g = 0; g < gr.directions.size() && g < out.size(); ++g) {
    out[g] = start;
    for (int i = 0; i < n; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (plot_direction_group(r.face(), r.angle()) != gr.directions[g]) continue;
      // Labels are matched by their first four characters and the first match is used. If two
      // layers of a group have label values 0.6 and 0.8, the group gets 0.8; a layer whose label
      // is not in the list adds nothing.
      for (std::size_t k = 0; k < gr.labels.size(); ++k)
        if (std::string_view(gr.labels[k]).substr(0, 4) == r.label().substr(0, 4)) {
          out[g] = std::max(out[g], label_values[k]);
          break;
        }
    }
  }
}

std::vector<std::string> label_texts(const PlotGroups& g) {
  std::vector<std::string> t;
  for (const std::string& l : g.labels) t.push_back(trim_right(l));
  return t;
}
std::vector<std::string> direction_texts(const PlotGroups& g) {
  std::vector<std::string> t;
  for (const auto& d : g.directions) t.push_back(direction_text(d));
  return t;
}
std::vector<std::string> tendon_texts(const PlotGroups& g) {
  std::vector<std::string> t;
  for (std::int32_t id : g.tendons) t.push_back(std::to_string(id));
  return t;
}

// The label member of an RS section and, with direction groups, its direction-group member,
// whose value is the largest of its labels' (start: the value of a group without a layer; the
// stress members show 0 for it).
using GroupValues = std::function<void(int c, std::span<float> out)>;
void write_rebar_members(PlotFrame& fr, const PlotGroups& gr, GroupSection s, const std::string& kind, float start,
                         const GroupValues& labels_of) {
  s.prefix = kind + "-REBAR-";
  s.texts = label_texts(gr);
  s.site = 260;
  s.location = "VQFIL_EXE_22";
  s.value = labels_of;
  s.alloc = kind == "UR" ? "VQFIL_EXE, REBAR-UR" : "VQFIL_EXE, REBAR-STR";
  s.peak_alloc = kind == "UR" ? "PEAK-REBAR-UR-GDC_RES_ARR_1D" : "PEAK-STR-REBAR-GDC_RES_ARR_1D";
  write_group_section(fr, s);
  // The description is a copy of the caller's and is reused for the direction groups: cases, case
  // count and peak setting stay as they are, while the texts, sites and value function change.
  if (gr.directions.empty()) return;
  s.prefix = kind + "-RECON-";
  s.texts = direction_texts(gr);
  s.site = 270;
  s.location = "VQFIL_EXE_23";
  s.alloc = "VQFIL_EXE, RELUR-typeB";
  s.peak_alloc = kind == "UR" ? "PEAK-RECON-UR-GDC_RES_ARR_1D" : "PEAK-STR-RECON-GDC_RES_ARR_1D";
  // The lambda captures by reference, which holds because write_group_section finishes with it
  // before this function returns. It first evaluates all labels and then reduces them to groups.
  s.value = [&](int c, std::span<float> out) {
    thread_local std::vector<float> lv;   // each thread's own: the walk may run on several
    lv.assign(gr.labels.size(), 0.0f);
    labels_of(c, lv);
    direction_values(gr, lv, start, out);
    // For utilizations the start value -1 is kept, so a group without a layer shows -1 in the
    // file. The stress start of -1.0e6 is turned into 0 before the peaks are formed. The exact
    // comparison works because start is copied unchanged into such a group.
    if (start != -1.0f)
      for (float& x : out)
        if (x == start) x = 0.0f;
  };
  write_group_section(fr, s);
}

void write_rs(PlotFrame& fr) {
  // The labels and direction groups of the rebar legend preparation (it runs whenever RELOC
  // statements exist).
  const PlotGroups& gr = fr.props.groups;
  if (fr.n_non_crw > 0) {
    write_rebar_members(fr, gr, {.cases = cases_where(fr.ncases, not_crw), .nc = fr.ncases, .companions = fr.n_non_crw > 1},
                        "UR", -1.0f, [&](int c, std::span<float> out) {
                          // Cases above ndesign have no design-case block to make current; the
                          // evaluation gets their number and limit state instead.
                          if (c <= fr.ndesign) plot_case_current(c);
                          PLOT_REB_UR(code_of(c), plot_step_on(), c, gr.labels, out);
                        });
    fr.time_report("Time to create UR rebar layers:", "  (RS)");
  }
  if (fr.n_non_fls > 0 && fr.ndesign > 0) {
    write_rebar_members(fr, gr,
                        {.cases = cases_where(fr.ndesign, stress_case), .nc = fr.ndesign, .companions = fr.n_non_fls > 1},
                        "STR", -1.0e6f, [&](int c, std::span<float> out) {
                          // Outside a construction step no case is made current here; the stress
                          // routine is given the case number directly.
                          if (plot_step_on()) plot_case_current(c);
                          PLOT_REB_STR(plot_step_on(), c, gr.labels, out);
                        });
    fr.time_report("Time to create rebar layer stresses:", "  (RS)");
  }
}

// The tendon identities of the tendon property section: they exist only when it ran (TE).
const PlotGroups& tendon_groups(const PlotFrame& fr) { return fr.props.groups; }

void write_ts(PlotFrame& fr) {
  const PlotGroups& gr = tendon_groups(fr);
  // Without tendon identities nothing is written, no time is reported and the base stays, so the
  // next section starts at the same id.
  if (gr.tendons.empty()) return;
  write_group_section(fr, {.prefix = "UR-TENDON-", .texts = tendon_texts(gr), .cases = cases_where(fr.ncases, not_crw),
                           .nc = fr.ncases, .site = 280, .companions = fr.n_non_crw > 1, .location = "VQFIL_EXE_25",
                           .value = [&](int c, std::span<float> out) {
                             if (c <= fr.ndesign) plot_case_current(c);
                             PLOT_TEN_UR(code_of(c), c, plot_step_on(), gr.tendons, out);
                           },
                           .alloc = "VQFIL_EXE, TENDON_UR-RELUR"});
  fr.time_report("Time to create UR tendon layers:", "  (TS)");
}

void write_tw(PlotFrame& fr) {
  const PlotGroups& gr = tendon_groups(fr);
  if (gr.tendons.empty()) return;
  // Crack widths cover the design cases, so the id layout counts ndesign cases here and not all
  // plot cases as in the utilization section.
  write_group_section(fr, {.prefix = "UR-CRW-TENDON-", .texts = tendon_texts(gr), .cases = cases_where(fr.ndesign, crw_case),
                           .nc = fr.ndesign, .site = 310, .companions = fr.n_crw > 1, .case_one = true,
                           .location = "VQFIL_EXE_30", .value = [&](int c, std::span<float> out) {
                             plot_case_current(c);
                             PLOT_TEN_CRW(c, gr.tendons, out);
                           },
                           .alloc = "VQFIL_EXE, TENDON_CRW-RELUR"});
  fr.time_report("Time to create UR tendon crackwidths:", "  (TW)");
}

bool rs_on(const PlotFrame& fr) { return designed(fr) && (fr.n_non_crw > 0 || fr.n_non_fls > 0); }
bool ts_on(const PlotFrame& fr) { return designed(fr) && fr.n_non_crw > 0; }
bool tw_on(const PlotFrame& fr) { return designed(fr) && (fr.n_crw > 1 || fr.per_case()) && fr.n_crw > 0; }

}  // namespace

// The counts overlap, as one case can raise several of them. For ULS, CRW with set 1, and FLS with
// ndesign = 2, the result includes non_crw = 2, ult = 2, crw = 1 and tight = 1. Limit state and
// set come through the two functions, so the caller chooses the source of the cases.
PlotCaseCounts plot_case_counts(int ncases, int ndesign, int (*ls)(int), int (*ref)(int)) {
  PlotCaseCounts n;
  for (int c = 1; c <= ncases; ++c) {
    const int code = ls(c);
    if (code == LS_ULS || code == LS_ALS || code == LS_SLS || code == LS_FLS) ++n.non_crw;
    if (code >= LS_ULS && code <= LS_CRW) ++n.non_fls;
    if (code == LS_ULS || code == LS_ALS || code == LS_FLS) ++n.ult;
    if (code == LS_CRW && c <= ndesign) ++n.crw;
    if (code == LS_CRW && ref(c) >= 1) ++n.tight;
  }
  return n;
}

int plot_case_ls(int c) { return plot_step_on() ? plot_step_ls(c) : design_case_ls(c); }

std::array<float, 2> plot_nc_combine(const std::array<float, 4>& cz, const std::array<float, 6>& cw) {
  // Up to a compression-zone ratio of 1 that check decides: a ratio of 0.8 with code 1 gives 0.8
  // and 1. Above it the through-crack result takes over, with its code raised by 3 to keep the two
  // apart: a zone ratio of 1.3 with cw[5] = 0.7 and cw[0] = 2 gives 0.7 and 5, and with cw[0] = 0
  // the code is 0.
  if (cz[3] <= 1.0f) return {cz[3], cz[2]};
  return {cw[5], cw[0] > 0.0f ? 3.0f + cw[0] : 0.0f};
}

int plot_case_tight_ref(int c) {
  if (plot_step_on()) return plot_step_tight_ref(c);
  const std::vector<DeprEntry>& dir = DEPR_ARR();
  // A case outside the directory yields 0, which tight_case reads as having no tightness set.
  return c >= 1 && static_cast<std::size_t>(c) <= dir.size() ? dir[static_cast<std::size_t>(c - 1)].int_at(196) : 0;
}

const std::vector<PlotSection>& plot_result_sections() {
  // The list is built at the first call and lives until the program ends, so the returned
  // reference stays valid. Its order is not that of kCaseSections. Changing the order here changes
  // block ids, since each writer starts where the one before it left fr.base.
  static const std::vector<PlotSection> sections = {
      {"LF", true, load_factors_given, write_load_factors},
      {"ND", false, nodes_per_case, write_node_displacements},
      {"DF", false, has_design_cases, write_design_forces},
      {"PF", false, has_design_cases, write_pf},
      {"PM", false, has_design_cases, write_pm},
      {"PS", false, has_design_cases, write_ps},
      {"PE", false, designed, write_pe},
      {"CS", false, cs_on, write_case<0>},
      {"FR", false, fr_on, write_case<1>},
      {"RS", false, rs_on, write_rs},
      {"TS", false, ts_on, write_ts},
      {"SC", false, sc_on, write_case<2>},
      {"", false, cw_on, write_case<3>},
      {"TW", false, tw_on, write_tw},
      {"CZ", false, tight_on, write_case<4>},
      {"CT", false, tight_on, write_case<5>},
      {"MS", false, ms_on, write_case<6>},
      {"NC", false, tight_on, write_case<7>},
  };
  return sections;
}

}  // namespace ktr
