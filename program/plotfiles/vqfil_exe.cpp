/*
 * Writes one plot file of a design run: model blocks, property sections, state information, result
 * sections, and at the close the legend text. The stages share one PlotFrame whose base is the
 * next free block id; a section here numbers its blocks from base and then moves it on, so the
 * order of the sections fixes the ids. Values go from the parts' section-point references into
 * flat float arrays, and write_result_block ties each array to the part's point block. A named
 * block then gathers the parts' result blocks. The thickness section also leaves its levels in the
 * frame for the legend.
 */
#include "program/plotfiles/vqfil_exe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/os.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/eltyp_map.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/step_read.h"
#include "program/plotfiles/plot_legend.h"
#include "program/plotfiles/plot_lists.h"
#include "program/plotfiles/plot_states.h"
#include "program/plotfiles/result_sections.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/run/run_state.h"
#include "writer/api/qlmf.h"

namespace ktr {

namespace {

// Keeps the name of the part being written in the shared error context; VQFIL_EXE resets the
// context after the close.
void set_part(const VqPart& p) { plot_error_context().part = p.name.raw(); }

// The centre of a remaining element, in the units of the node coordinates: ELMCEN of the
// element's own superelement (ELMCEN gives metres).
PlotXyz rem_centre(const VqElem& e) {
  std::array<float, 3> c{};
  ELMCEN(e.se_id, static_cast<int>(e.index), c);
  // One node unit in metres. With a length factor of 1 a centre at 2.5 m becomes 2500, with 1000
  // it stays 2.5. A factor of zero leaves the centre in metres instead of dividing by zero.
  const float to_m = 0.001f * rfile_data().length_factor;
  if (to_m != 0.0f)
    for (float& x : c) x /= to_m;
  return c;
}

}  // namespace

// The call of write_waiting comes before the clock is read, so its time counts in the stage that
// ends here. Seconds are rounded down (2.9 prints as 2), so the lines can add up to less than the
// total.
void PlotFrame::time_report(std::string_view label, std::string_view tag) {
  if (!timing) return;
  file.write_waiting();
  const double now = plat::wall_seconds();
  mess_buf().set(1, plot_timing_line(label, std::floor(now - stage_start), tag));
  MESS_PRI(1);
  stage_start = now;
}

// The reference leads to one flag for the whole program, so an assignment through it holds for
// every block written afterwards.
bool& plot_value_calls() {
  static bool per_value = false;
  return per_value;
}

// Parts are counted from 1 here, the vector from 0. The block announces npoints values, so exactly
// npoints * dim floats are handed over: a short span is padded and the surplus of a long one is
// not passed on. With 10 points and dim 3, 27 values get three zeros.
void write_result_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, BlockSites s) {
  const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
  set_part(part);
  const int map = 0, items = 0;
  const int r = fr.file.handle_or_end(s.create, QLMFRESBLOCKCREATE(&id, &dim, &map, &items));
  const int n = static_cast<int>(part.npoints);
  fr.file.status_or_end(s.count, QLMFRESBLOCKSETNUMRES(&r, &n));
  // Block P + p holds the section points of part p and is made by write_model_blocks, which
  // therefore has to run first. With three parts, part 2 maps to block 5.
  const int to = fr.P + p;
  QLMFRESBLOCKSETMAPTOBLOCKID(&r, &to);
  // Never short: a missing value is written as 0.0.
  const std::size_t want = static_cast<std::size_t>(std::max(0, n)) * static_cast<std::size_t>(dim);
  // The pointer may go to padded, which is declared at this level so that it outlives the library
  // calls below.
  const float* data = values.data();
  std::vector<float> padded;
  if (values.size() < want) {
    padded.assign(values.begin(), values.end());
    padded.resize(want, 0.0f);
    data = padded.data();
  }
  if (!plot_value_calls()) {
    // A part without points makes no array call; its block is still written, with no values.
    if (n > 0) {
      const int st = dim == 1 ? QLMFRESBLOCKSETRES1D(&r, data, &n) : QLMFRESBLOCKSETRES3D(&r, data, &n);
      if (s.value != 0) fr.file.status_or_end(s.value, st);
    }
  } else {
    for (std::size_t k = 0; k < want; k += static_cast<std::size_t>(dim)) {
      const int st = dim == 1 ? QLMFRESBLOCKADDRES(&r, data + k)
                              : QLMFRESBLOCKADDRESBYCOMP(&r, data + k, data + k + 1, data + k + 2);
      if (s.value != 0) fr.file.status_or_end(s.value, st);
    }
  }
  fr.file.write_result(s.write, r, want * sizeof(float));
}

// The handle goes to hand_over together with the delete function of its own block type and is not
// used here afterwards. The callers in this file have already written the result blocks they list.
// A dim other than 1 takes the vector form.
void write_named_block(PlotFrame& fr, int dim, int id, std::string_view name, const std::vector<int>& blocks, int site) {
  const int state = 1;
  if (dim == 1) {
    const int b = QLMFSCALBLOCKCREATE(&id);
    QLMFSCALBLOCKSETNAME(&b, name.data(), name.size());
    QLMFSCALBLOCKSETRESID(&b, &id);
    for (int r : blocks) QLMFSCALBLOCKADDRESBLOCK(&b, &r, &state);
    fr.file.hand_over(site, b, QLMFSCALBLOCKDELETE);
  } else {
    const int b = QLMFVECBLOCKCREATE(&id);
    QLMFVECBLOCKSETNAME(&b, name.data(), name.size());
    QLMFVECBLOCKSETRESID(&b, &id);
    for (int r : blocks) QLMFVECBLOCKADDRESBLOCK(&b, &r, &state);
    fr.file.hand_over(site, b, QLMFVECBLOCKDELETE);
  }
}

namespace {

// Every section point of part p in order, its section block visited (SectionWalk).
template <class Visit>
void each_point(const PlotFrame& fr, int p, std::string_view location, Visit&& visit) {
  // Values are passed without point ids, so their order alone says which point they belong to. The
  // order of elements and references here has to stay the one in which write_model_blocks adds the
  // points to block P + p.
  const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
  SectionWalk walk(location);
  for (const VqElem& e : part.elems)
    for (std::int64_t ref : e.refs) {
      visit(walk.load(ref));
    }
  walk.finish();
}

// Room for `per` values of each section point of part p.
std::size_t point_room(const PlotFrame& fr, int p, std::size_t per) {
  // The maximum with 0 comes before the multiplication is used as a size: a negative count cast to
  // unsigned would ask for an enormous reservation.
  return per * static_cast<std::size_t>(std::max<std::int64_t>(0, fr.plot.parts[static_cast<std::size_t>(p - 1)].npoints));
}

// Local axes: vector blocks AX1, AX2, AX3.
void write_axes(PlotFrame& fr) {
  // With R = 100 and two parts, part 1 takes result blocks 100 to 102, part 2 takes 103 to 105,
  // and base moves to 106. The named blocks AX1 to AX3 use the numbers 100 to 102 again, for
  // another kind of block.
  const int R = fr.base;
  std::array<std::vector<int>, 3> blocks;
  for (int p = 1; p <= fr.K; ++p) {
    // Each point read once: the three axes one after the other.
    std::array<std::vector<float>, 3> axis;
    for (std::vector<float>& a : axis) a.reserve(point_room(fr, p, 3));
    // The section words hold the nine axis components in a row, three to an axis: the second axis
    // (a = 1) is read from words 3 to 5 after kAxes.
    each_point(fr, p, "Local axes", [&](const SectionWords& s) {
      for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i) axis[static_cast<std::size_t>(a)].push_back(s.word_f(SectionCurRecord::kAxes + 3 * a + i));
    });
    for (int a = 0; a < 3; ++a) {
      const int id = R + 3 * p - 3 + a;
      write_result_block(fr, p, id, 3, axis[static_cast<std::size_t>(a)], {30, 31, 32, 33});
      blocks[static_cast<std::size_t>(a)].push_back(id);
    }
  }
  for (int a = 0; a < 3; ++a)
    write_named_block(fr, 3, R + a, "AX" + std::to_string(a + 1), blocks[static_cast<std::size_t>(a)], 34);
  fr.base = R + 3 * fr.K;
  fr.time_report("Time to create 123-axes:", "  (AX)");
}

// Rebar cover: the smallest cover of the rebar layers of face 1 and of face 2 (mm), 1.0E8
// for a face without layers.
void write_cover(PlotFrame& fr) {
  // For part p the cover of face 1 goes to block R + 2p - 2 and that of face 2 to R + 2p - 1, so
  // with R = 106 part 2 takes 108 and 109.
  const int R = fr.base;
  std::vector<int> f1, f2;
  for (int p = 1; p <= fr.K; ++p) {
    std::vector<float> c1, c2;
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    for (const VqElem& e : part.elems)
      for (std::int64_t ref : e.refs) {
        // RLAY_SEC takes no reference, so the section has to be loaded by this call before its
        // layers are asked for.
        GET_XSEC(ref, "SECT_COVER");
        // The large start value lets the first layer of a face win the minimum. Layers of face 1
        // with covers 0.05 and 0.035 give 35 mm, while face 2 without layers keeps 1.0E8.
        float face[2] = {1.0e8f, 1.0e8f};
        const RlaySec& rl = RLAY_SEC();
        // The count is held to the records present, so that a larger count cannot index past the
        // array.
        const int n = std::min<int>(rl.count, static_cast<int>(rl.rec.size()));
        for (int k = 0; k < n; ++k) {
          const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
          if (r.face() == 1 || r.face() == 2) face[r.face() - 1] = std::min(face[r.face() - 1], r.cover() * 1000.0f);
        }
        c1.push_back(face[0]);
        c2.push_back(face[1]);
      }
    write_result_block(fr, p, R + 2 * p - 2, 1, c1, {35, 36, 0, 37});
    write_result_block(fr, p, R + 2 * p - 1, 1, c2, {35, 36, 0, 37});
    f1.push_back(R + 2 * p - 2);
    f2.push_back(R + 2 * p - 1);
  }
  write_named_block(fr, 1, R, "Rebar cover F1", f1, 38);
  write_named_block(fr, 1, R + 1, "Rebar cover F2", f2, 38);
  fr.base = R + 2 * fr.K;
  fr.time_report("Time to create cover thickness plot:", "  (COV)");
}

// The cover section has an empty request code, so this condition alone decides whether it is
// written.
bool cover_on(const PlotFrame&) { return plot_rebar_layers_given(); }

// Only reports; write_thickness itself turns the labels off. The lines are counted as they are
// set, so a line can be added to the list without changing a number.
void thickness_overflow() {
  MessBuf& mb = mess_buf();
  const char* lines[] = {"",
                         "*************************",
                         "VQFIL error for thickness plot.",
                         "Number of levels on legends needed exceeds the specified number of levels",
                         "Try to:",
                         "          increase the number of legends by command VQFIL FN=xxx NUMLEV=n ",
                         "  or      turn of plot of thickness labels by use THILAB=OFF  ",
                         "Default values are n=64 and m=10 ",
                         "*************************",
                         "Will continue plotting without thickness labels. Floating legends will be used",
                         ""};
  int n = 0;
  for (const char* l : lines) mb.set(++n, l);
  MESS_PRI(n);
}

// Shell thickness: THICKNESS (a level code, or t) and the gradients T11 .. T22.
void write_thickness(PlotFrame& fr) {
  // Works in two passes. A code is a position in the level list, so the list has to be finished
  // over all ordinary parts before the first code is written. Without labels the first pass is
  // skipped, count stays 0 and the THICKNESS block holds the thickness itself.
  const int R = fr.base;
  // The tolerance is given in thousandths of the thickness unit: 5 becomes 0.005.
  const float tol = fr.plot.thitol / 1000.0f;
  std::vector<float>& levels = fr.thickness_levels;
  // There is one place more than NUMLEV, and a negative NUMLEV counts as 0, so the list has at
  // least one entry.
  levels.assign(static_cast<std::size_t>(std::max(0, fr.plot.numlev) + 1), 0.0f);
  int count = 0;
  if (fr.plot.thilab != 0) {
    bool full = false;
    SectionWalk walk("SORTED THICKNESS LIST");
    for (int p = 1; p <= fr.K && !full; ++p)
      for (const VqElem& e : fr.plot.parts[static_cast<std::size_t>(p - 1)].elems) {
        for (std::int64_t ref : e.refs) {
          const SectionWords s = walk.load(ref);
          // The test is on the count alone, as the legend has NUMLEV levels.
          if (count >= fr.plot.numlev) {
            // With NUMLEV = 3 and three levels found, the next point leads here even when its
            // thickness equals one of the three.
            thickness_overflow();
            // Cleared in the plot data and not in a local copy, as both the coding below and the
            // legend in VQFIL_EXE read it. The flag full then leaves all three loops, and the walk
            // is still finished.
            fr.plot.thilab = 0;
            full = true;
            break;
          }
          PLOT_LEVEL_ADD(count, s.thickness(), tol, levels);
        }
        if (full) break;
      }
    walk.finish();
  }
  // After an overflow this is still the number of levels found, so the legend receives the levels
  // although the labels are off.
  fr.thickness_count = count;
  const bool labels = fr.plot.thilab != 0;
  std::array<std::vector<int>, 5> blocks;
  for (int p = 1; p <= fr.K; ++p) {
    // Each point read once: its five values one after the other.
    std::array<std::vector<float>, 5> rows;
    for (std::vector<float>& r : rows) r.reserve(point_room(fr, p, 1));
    each_point(fr, p, "THICKNESS", [&](const SectionWords& s) {
      if (!labels) {
        rows[0].push_back(s.thickness());
      } else if (count == 1) {
        // A single level needs no comparison: the code is 1 for every point.
        rows[0].push_back(1.0f);
      } else {
        float code = 0.0f;   // no level that close: 0.0, never a short block
        // The first level within the tolerance wins. With levels 0.3 and 0.5 and a tolerance of
        // 0.005, a thickness of 0.502 gets code 2. Codes start at 1, which leaves 0 free for no
        // match.
        for (int k = 0; k < count; ++k)
          if (std::fabs(levels[static_cast<std::size_t>(k)] - s.thickness()) < tol) {
            code = static_cast<float>(k + 1);
            break;
          }
        rows[0].push_back(code);
      }
      for (int q = 2; q <= 5; ++q) {
        // The four gradients stand in a row and fill rows 1 to 4. Values below 0.001 in size
        // become a plain 0: -0.0004 is written as 0.
        const float g = s.word_f(SectionCurRecord::kGradients + q - 2);
        rows[static_cast<std::size_t>(q - 1)].push_back(std::fabs(g) < 0.001f ? 0.0f : g);
      }
    });
    for (int q = 1; q <= 5; ++q) {
      // Five ids per part: with R = 100, part 1 takes 100 to 104 and part 2 takes 105 to 109, so
      // its T12 (q = 3) is 100 + 10 + 3 - 6 = 107.
      const int id = R + 5 * p + q - 6;
      write_result_block(fr, p, id, 1, rows[static_cast<std::size_t>(q - 1)], {40, 41, 0, 42});
      blocks[static_cast<std::size_t>(q - 1)].push_back(id);
    }
  }
  const char* names[] = {"THICKNESS", "T11", "T12", "T21", "T22"};
  for (int q = 0; q < 5; ++q) write_named_block(fr, 1, R + q, names[q], blocks[static_cast<std::size_t>(q)], 43);
  fr.base = R + 5 * fr.K;
  fr.time_report("Time to create section thickness:", "  (TH)");
}

}  // namespace

const std::vector<PlotSection>& plot_property_sections() {
  // Built on the first call and kept, so the returned reference stays valid for the rest of the
  // run. Moving an entry changes both the order in the file and the block ids of the entries after
  // it.
  static const std::vector<PlotSection> sections = [] {
    std::vector<PlotSection> s = {
        {"AX", false, nullptr, write_axes},
        {"", false, cover_on, write_cover},
        {"TH", false, nullptr, write_thickness},
    };
    for (const PlotSection& e : plot_rebar_tendon_sections()) s.push_back(e);
    return s;
  }();
  return sections;
}

namespace {

// The nodes of a node block with their ids, in one call or one call per node (not tested).
void add_nodes(int block, const std::vector<float>& xyz, const std::vector<int>& node_ids) {
  // Expects three coordinates per id, in the same order. The array form takes its count from the
  // ids and makes no call when there are none.
  if (plot_value_calls()) {
    for (std::size_t k = 0; k < node_ids.size(); ++k)
      QLMFNODEBLOCKADDNODEWITHID(&block, &xyz[3 * k], &xyz[3 * k + 1], &xyz[3 * k + 2], &node_ids[k]);
  } else if (!node_ids.empty()) {
    const int n = static_cast<int>(node_ids.size());
    QLMFNODEBLOCKSETNODESWITHIDS(&block, xyz.data(), &n, node_ids.data());
  }
}

// Elements of one QLM type waiting to be added to an element block in one call.
struct ElemRun {
  // Elements without a QLM type are skipped before they reach a run, so 0 cannot match a real
  // type, and the first element switches the run to its own type.
  int type = 0;
  std::vector<int> nodes, ids;
  void flush(PlotFile& file, int block, int next) {
    if (!ids.empty()) {
      const int n = static_cast<int>(ids.size());
      // The node count per element is not passed, only the type and the number of elements. Each
      // element must therefore have put exactly its type's number of nodes in the list, or all
      // later elements of the run would be shifted.
      file.status_or_end(6, QLMFELEMBLOCKADDELEMSWITHIDS(&block, &type, nodes.data(), &n, ids.data()));
    }
    nodes.clear();
    ids.clear();
    // The new type is taken over even when the run was empty and no call was made.
    type = next;
  }
};

}  // namespace

// Has to run before any section, as their result blocks refer to the point blocks made here.
// Starting from base 100 with three parts, the element identifiers take 100 to 102, the F- and
// H-section numbers 103 to 108, and base ends at 109.
void write_model_blocks(PlotFrame& fr) {
  const PlotIds& ids = fr.ids;
  PlotFile& file = fr.file;
  const int with_ids = 1;
  // Node blocks 1 .. P.
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    set_part(part);
    if (part.nodes.empty()) continue;
    const int nb = file.handle_or_end(2, QLMFNODEBLOCKCREATE(&p, &with_ids));
    const int n = static_cast<int>(part.nodes.size());
    file.status_or_end(3, QLMFNODEBLOCKSETNUMNODES(&nb, &n));
    const int nsup = static_cast<int>(plot_superelements().size());
    std::vector<float> xyz;
    std::vector<int> node_ids;
    xyz.reserve(3 * part.nodes.size());
    node_ids.reserve(part.nodes.size());
    // Groups the nodes by superelement. The loop runs at least once, so nodes of ordinal 1 are
    // written even when the superelement list is empty. Nodes numbered 0 or less are left out.
    for (int s = 1; s <= std::max(1, nsup); ++s)
      for (const VqNode& v : part.nodes) {
        if (v.se_ord != s || v.number <= 0) continue;
        // Combines superelement and node number, so equal numbers in two superelements get
        // different ids. The element blocks below use the same function for their nodes; the two
        // have to agree for an element to find its nodes.
        node_ids.push_back(plot_id32(ids.node(s, v.number)));
        for (float c : v.xyz) xyz.push_back(c);
      }
    add_nodes(nb, xyz, node_ids);
    file.write(4, nb);
    QLMFNODEBLOCKDELETE(&nb);
  }
  fr.time_report("Time to create node data:");
  // Element blocks 1 .. P; an element whose FE type has no QLM type is left out, with one
  // warning per type.
  std::unordered_set<int> warned;
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    set_part(part);
    const int eb = file.handle_or_end(5, QLMFELEMBLOCKCREATE(&p, &with_ids, &with_ids));
    QLMFELEMBLOCKSETNODEBLOCKID(&eb, &p);
    QLMFELEMBLOCKSETPARTID(&eb, &p);
    const int len = 8;
    QLMFELEMBLOCKSETPARTNAME(&eb, part.name.data(), &len);
    // Runs of elements of one QLM type go in one call, each with the type's node count.
    ElemRun run;
    run.ids.reserve(part.elems.size());
    // Only a starting size at four nodes per element; larger elements make the list grow.
    run.nodes.reserve(4 * part.elems.size());
    // The nodes beyond the count are 0: one call per element takes all 20, a run the count.
    const bool per_value = plot_value_calls();
    for (const VqElem& e : part.elems) {
      if (e.qlm_type == 0) {
        // The insertion succeeds only for a type not met before, and the set lives across the
        // parts: 500 elements of one such type in three parts give one message and add one to the
        // warnings.
        if (warned.insert(e.fe_type).second) {
          MessBuf& mb = mess_buf();
          mb.set(1, "");
          mb.set(2, "***WARNING :  elements of FE type " + std::to_string(e.fe_type) +
                        " have no QLM element type; they are left out of the plot file");
          MESS_PRI(2);
          ++run_info().warnings;
        }
        continue;
      }
      // The clamp keeps the count inside the 20 places of the node array. An element with 8 nodes
      // adds 8 entries to its run, while the per-value call gets those 8 and 12 zeros.
      const int nn = per_value ? 20 : std::clamp(e.nnodes, 1, 20);
      std::array<int, 20> nodes{};
      for (int k = 0; k < nn; ++k) {
        const std::int64_t n = e.nodes[static_cast<std::size_t>(k)];
        nodes[static_cast<std::size_t>(k)] = n > 0 ? plot_id32(ids.node(e.se_ord, n)) : 0;
      }
      const int id = plot_id32(ids.element(e.se_ord, e.number, e.index));
      if (per_value) {
        file.status_or_end(6, QLMFELEMBLOCKADDELEMWITHID(&eb, &e.qlm_type, nodes.data(), &id));
        continue;
      }
      // A change of type closes the run, so the elements keep their order in the file: types A, A,
      // B, A give three calls and not two.
      if (e.qlm_type != run.type) run.flush(file, eb, e.qlm_type);
      run.nodes.insert(run.nodes.end(), nodes.begin(), nodes.begin() + nn);
      run.ids.push_back(id);
    }
    // Sends the last run, which no change of type has closed. With per-value calls the run is
    // empty and nothing happens.
    run.flush(file, eb, 0);
    file.write(file.current_site(), eb);
    QLMFELEMBLOCKDELETE(&eb);
  }
  fr.time_report("Time to create element data:");
  // Section points: node block P + p with the points, and their element identifiers.
  const int B = fr.base;
  // Runs on over all parts. Ordinary points keep their reference as identifier; if the largest is
  // 840, the first REM or FOU point gets 841. This relies on the ordinary parts coming first, as a
  // later reference could otherwise repeat a number already given.
  std::int64_t point_id = 0;   // the last section-point identifier given
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    set_part(part);
    const int pb_id = fr.P + p;
    const int pb = file.handle_or_end(9, QLMFNODEBLOCKCREATE(&pb_id, &with_ids));
    const int rid = B + p - 1, dim = 1, map = 0, items = 0;
    const int rb = file.handle_or_end(10, QLMFRESBLOCKCREATE(&rid, &dim, &map, &items));
    const int n = static_cast<int>(part.npoints);
    file.status_or_end(11, QLMFNODEBLOCKSETNUMNODES(&pb, &n));
    file.status_or_end(12, QLMFRESBLOCKSETNUMRES(&rb, &n));
    QLMFRESBLOCKSETMAPTOBLOCKID(&rb, &pb_id);
    std::vector<float> xyz, elem_ids;
    std::vector<int> point_ids;
    const std::size_t room = static_cast<std::size_t>(std::max(0, n));
    xyz.reserve(3 * room);
    elem_ids.reserve(room);
    point_ids.reserve(room);
    const bool rem = part.name == "REM";
    for (const VqElem& e : part.elems) {
      const float v = static_cast<float>(ids.element(e.se_ord, e.number, e.index));
      if (rem) {
        // A remaining element has a single point, at its centre, whatever references it has.
        const PlotXyz x = rem_centre(e);
        point_ids.push_back(plot_id32(++point_id));
        for (float c : x) xyz.push_back(c);
        elem_ids.push_back(v);
        continue;
      }
      // Stops at the shorter of the two lists, so neither is read past its end.
      for (std::size_t k = 0; k < e.refs.size() && k < e.points.size(); ++k) {
        // Foundation points continue the identifiers after the last one given.
        const std::int64_t ref = part.ordinary() ? e.refs[k] : ++point_id;
        if (part.ordinary()) point_id = std::max(point_id, ref);
        point_ids.push_back(plot_id32(ref));
        for (float c : e.points[k]) xyz.push_back(c);
        elem_ids.push_back(v);
      }
    }
    add_nodes(pb, xyz, point_ids);
    if (plot_value_calls()) {
      for (const float& v : elem_ids) QLMFRESBLOCKADDRES(&rb, &v);
    } else if (!elem_ids.empty()) {
      const int m = static_cast<int>(elem_ids.size());
      QLMFRESBLOCKSETRES1D(&rb, elem_ids.data(), &m);
    }
    file.write(13, pb);
    file.write(14, rb);
    QLMFNODEBLOCKDELETE(&pb);
    QLMFRESBLOCKDELETE(&rb);
  }
  {
    // Gathers the identifier blocks of all P parts, REM and FOU included, and uses B both as block
    // id and as result id. Base moves on only after this block.
    const int s = QLMFSCALBLOCKCREATE(&B);
    const std::string_view name = "ElementID";
    QLMFSCALBLOCKSETNAME(&s, name.data(), name.size());
    QLMFSCALBLOCKSETRESID(&s, &B);
    const int state = 1;
    for (int p = 1; p <= fr.P; ++p) {
      const int id = B + p - 1;
      QLMFSCALBLOCKADDRESBLOCK(&s, &id, &state);
    }
    file.write(15, s);
    QLMFSCALBLOCKDELETE(&s);
  }
  fr.base = B + fr.P;
  // Geometry: the element blocks of the ordinary parts.
  {
    const int g = file.handle_or_end(16, QLMFGEOBLOCKCREATE());
    const std::string_view name = "Elements";
    QLMFGEOBLOCKSETNAME(&g, name.data(), name.size());
    int st = 1;
    // Parts 1 to K only, so REM and FOU elements do not belong to the geometry.
    for (int p = 1; p <= fr.K; ++p) st = QLMFGEOBLOCKADDGEOELEMBLOCK(&g, &p);
    file.status_or_end(17, st);
    file.write(18, g);
    QLMFGEOBLOCKDELETE(&g);
  }
  fr.time_report("Time to create section points:");
  // F- and H-section numbers of the section points, from their design sections.
  const int B2 = fr.base;
  std::vector<int> fs_blocks, hs_blocks;
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    std::vector<float> fs, hs;
    fs.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, part.npoints)));
    hs.reserve(fs.capacity());
    SectionWalk walk("FH-SECT");
    const bool rem = part.name == "REM";
    // Raised before use, so positions start at 1: the third element of a FOU part with four
    // references gives F = 3 with H = 1, 2, 3 and 4.
    float j = 0.0f;   // the element's position in a REM or FOU part
    for (const VqElem& e : part.elems) {
      j += 1.0f;
      if (!part.ordinary()) {
        // REM: one point (F = position, H = 1); FOU: four points, H = 1 .. 4.
        const int n = rem ? 1 : static_cast<int>(e.refs.size());
        for (int k = 1; k <= n; ++k) {
          fs.push_back(j);
          hs.push_back(static_cast<float>(k));
        }
        continue;
      }
      for (std::int64_t ref : e.refs) {
        const SectionWords s = walk.load(ref);
        fs.push_back(static_cast<float>(s.f_section()));
        hs.push_back(static_cast<float>(s.h_section()));
      }
    }
    walk.finish();
    write_result_block(fr, p, B2 + 2 * p - 2, 1, fs, {20, 21, 0, 22});
    write_result_block(fr, p, B2 + 2 * p - 1, 1, hs, {20, 21, 0, 22});
    fs_blocks.push_back(B2 + 2 * p - 2);
    hs_blocks.push_back(B2 + 2 * p - 1);
  }
  write_named_block(fr, 1, B2, "FS", fs_blocks, 23);
  write_named_block(fr, 1, B2 + 1, "HS", hs_blocks, 23);
  fr.base = B2 + 2 * fr.P;
  fr.time_report("Time to create FS/HS-numbering:");
}

namespace {

// A section runs when its code is empty or requested, its condition, if it has one, holds, and it
// has a writer. The condition is asked just before the writer, so it sees what earlier sections
// left in the frame. A skipped section does not move base, so the ids have no gap for it.
void run_sections(PlotFrame& fr, const std::vector<PlotSection>& sections) {
  const std::string_view request = fr.plot.request.raw();
  for (const PlotSection& s : sections) {
    const bool asked = s.code.empty() || (s.strict ? plot_requested_strict(request, s.code)
                                                   : plot_requested(request, s.code));
    if (asked && (!s.when || s.when(fr)) && s.write) s.write(fr);
  }
}

}  // namespace

void VQFIL_EXE(Vqplf& plot) {
  // Taken before the file object is made, so the start time given to the close includes the
  // set-up. The stage lines count from stage_start instead.
  const double started = plat::wall_seconds();
  // The run's temperature-load indicator: the design cases hold temperature (strain) loads.
  PlotFile file(plot, tres_flag() > 0);
  // The values stand in the order of the fields of PlotFrame; a field added in the middle of the
  // struct needs its value at the same place here.
  PlotFrame fr{file, plot, {}, static_cast<int>(plot.parts.size()), 0, 100, false, 0.0, {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}};
  std::int64_t e_max = 0, f_max = 0;
  // The element maxima over every part: the remaining elements of a second superelement
  // must not take the identifiers of another's.
  for (const VqPart& p : plot.parts) {
    // K is only a count, yet the loops above use 1 to K as the ordinary parts. REM and FOU parts
    // therefore have to stand last in the plot's part list.
    if (p.ordinary()) ++fr.K;
    for (const VqElem& e : p.elems) {
      e_max = std::max(e_max, e.number);
      f_max = std::max(f_max, e.index);
    }
  }
  // Needs the finished maxima and has to precede the model blocks, which take all node and element
  // ids from it.
  fr.ids = plot_ids(plot_maxima().node, e_max, f_max, static_cast<int>(plot_superelements().size()));
  fr.timing = plot.timeit != 0;
  if (fr.timing) {
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, "Time usage for creating plot file: ", file.name());
    mb.set(3, "                Text                             (s)  PI= ");
    MESS_PRI(3);
    fr.stage_start = plat::wall_seconds();
  }
  // A construction step's plot file has the stage's cases as its states, all ordinary.
  const bool step = plot_step_on();
  if (step) LSEQ_CRE2(plot.load_case, plot_step_mode().states);
  else LSEQ_CRE(plot.load_case);
  write_model_blocks(fr);
  // The case counts and states of the frame are still empty at this point, so a property section
  // cannot use them.
  run_sections(fr, plot_property_sections());
  const int ncases = step ? plot_step_mode().states : design_counts().ndc + dec_nfc();
  const std::vector<DeprEntry>& dir = DEPR_ARR();
  // Cases count from 1. A design case without a directory entry gives 80 blanks and no error.
  auto case_text = [&](int c) {
    if (step) return std::string(plot_step_text(c));
    return c >= 1 && static_cast<std::size_t>(c) <= dir.size()
               ? std::string(dir[static_cast<std::size_t>(c - 1)].field(20, 80))
               : std::string(80, ' ');
  };
  std::vector<std::int32_t> ldf;
  // Without a strict request for LF the list stays empty. LDFAC_IDS has to run before the list is
  // fetched.
  if (plot_requested_strict(plot.request.raw(), "LF")) {
    LDFAC_IDS();
    ldf = LDFAC_ID_LIST();
  }
  fr.ncases = ncases;
  // For a construction step all cases are ordinary, so both numbers are equal; otherwise ncases
  // also includes the dec_nfc cases, which follow the design cases.
  fr.ndesign = step ? ncases : design_counts().ndc;
  const PlotCaseCounts counts = plot_case_counts(ncases, fr.ndesign, plot_case_ls, plot_case_tight_ref);
  fr.n_non_crw = counts.non_crw;
  fr.n_non_fls = counts.non_fls;
  fr.n_ult = counts.ult;
  fr.n_crw = counts.crw;
  fr.n_tight = counts.tight;
  fr.states = plot_states(ncases, plot.per_case, plot.request.raw(), case_text, ldf);
  write_state_info(file, fr.states);
  run_sections(fr, plot_result_sections());
  // Filled after the sections have run, because the thickness section may have turned the labels
  // off and has set the number of levels.
  PlotLegend legend;
  legend.version = std::string(run_info().version.raw());
  legend.parts = fr.P;
  legend.numlev = plot.numlev;
  legend.thickness_labels_on = plot.thilab != 0;
  plot_legend_lists(fr, legend);
  // The level list has NUMLEV + 1 places, of which only the first thickness_count are filled: with
  // NUMLEV = 64 and five levels the legend takes 5 of 65.
  if (fr.thickness_count > 0)
    legend.thickness = std::vector<float>(fr.thickness_levels.begin(), fr.thickness_levels.begin() + fr.thickness_count);
  // A file with a single case gets no case list in its legend.
  if (ncases > 1)
    for (int c = 1; c <= ncases; ++c) {
      if (!step) {
        legend.cases.push_back(legend_case_text(case_text(c)));
        continue;
      }
      const std::vector<StepRec>& depr = step_state().depr;
      // A state beyond the step's directory gets an empty name, and its line is made from the case
      // text alone.
      const std::string_view name = static_cast<std::size_t>(c) <= depr.size() ? depr[static_cast<std::size_t>(c - 1)].text(StepRec::kText, 80) : std::string_view();
      legend.cases.push_back(legend_step_text(name, case_text(c)));
    }
  file.close(plot_legend_text(legend), fr.timing, started);
  plot_error_context() = {};
}

}  // namespace ktr
