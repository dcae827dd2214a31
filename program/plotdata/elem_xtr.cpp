#include "program/plotdata/elem_xtr.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/plotdata/plot_foundation.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/plotdata/step_read.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/part_tab.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/femodel/ihex_stage_services.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

void warn(const std::string& text) {
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, text);
  MESS_PRI(2);
  ++run_info().warnings;
}

const PartRecord* model_part(const Text<8>& name) {
  for (const PartRecord& r : PART_TAB())
    if (r.name() == name.raw()) return &r;
  return nullptr;
}

// The design-section indices of one part's sections: on the STEP file in step mode, else on
// the DEC-file (the part's row looked up once).
class DesignIndex {
 public:
  explicit DesignIndex(const Text<8>& part) : part_(part), step_(plot_step_on()), row_(step_ ? 0 : dec_part_row(part.raw())) {}
  int of(int f, int h) const {
    if (!step_) return row_ > 0 ? dec_section_index(row_, f, h) : -1;
    int idx = 0;
    GET_STEPDSEC_IND(part_.raw(), f, h, idx);
    return idx;
  }

 private:
  const Text<8>& part_;
  bool step_;
  int row_;
};

// In a construction step, an element the stage element table marks inactive.
bool inactive(std::int64_t e) {
  if (!plot_step_on()) return false;
  const std::vector<CelmStpRec>& t = CELM_STP();
  return e >= 1 && static_cast<std::size_t>(e) <= t.size() && t[static_cast<std::size_t>(e - 1)].wi(CelmStpRec::kActive) == 0;
}

int ordinal_of(std::int32_t id) {
  const std::vector<std::int32_t>& list = plot_superelements();
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k] == id) return static_cast<int>(k) + 1;
  return 0;
}

// What the selection takes of a section's OLC record, read once per range.
struct SectionRef {
  int index = 0;                 // design-case file index (0: none)
  std::int32_t supel = 0;
  int nelem = 0, etype = 0;
  std::array<std::int32_t, GsecRec::MAX_ELEMS> internal{}, external{};   // record words
  PlotXyz centre{};
};

// The places of one superelement's element numbers, given in the order first met: a dense
// table over the span of the numbers when it is small next to their count, else a hash map.
// The table is kept across superelements and cleared through the numbers set.
class ElementPlaces {
 public:
  void begin(std::int64_t lo, std::int64_t hi, std::size_t count) {
    lo_ = lo;
    count_ = 0;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    dense_ = hi >= lo && span <= std::max<std::uint64_t>(4 * static_cast<std::uint64_t>(count), 1u << 16);
    if (dense_) {
      if (table_.size() < span) table_.resize(static_cast<std::size_t>(span), 0);
      set_.clear();
      set_.reserve(count);
    } else {
      map_.clear();
      map_.reserve(count);
    }
  }
  // Gives n the next place when it has none.
  void add(std::int64_t n, std::size_t first) {
    if (dense_) {
      std::size_t& at = table_[static_cast<std::size_t>(n - lo_)];
      if (at != 0) return;
      at = first + count_ + 1;
      set_.push_back(static_cast<std::size_t>(n - lo_));
      ++count_;
    } else if (map_.try_emplace(n, first + count_).second) {
      ++count_;
    }
  }
  std::size_t count() const { return count_; }
  // The place of n, or npos.
  std::size_t find(std::int64_t n) const {
    if (dense_) {
      if (n < lo_ || static_cast<std::uint64_t>(n - lo_) >= table_.size()) return npos;
      const std::size_t at = table_[static_cast<std::size_t>(n - lo_)];
      return at == 0 ? npos : at - 1;
    }
    const auto it = map_.find(n);
    return it == map_.end() ? npos : it->second;
  }
  void end() {
    if (dense_)
      for (std::size_t k : set_) table_[k] = 0;
  }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  bool dense_ = false;
  std::int64_t lo_ = 0;
  std::size_t count_ = 0;
  std::vector<std::size_t> table_;   // place + 1 of number lo_ + k, 0: none
  std::vector<std::size_t> set_;     // the slots of table_ set
  std::unordered_map<std::int64_t, std::size_t> map_;
};

// The node numbers of one superelement placed already: a flag per number below a bound, a
// hash set for the others. Cleared through the nodes placed.
class NodesPlaced {
 public:
  // True when n was not placed yet (and is now).
  bool insert(std::int64_t n) {
    if (n >= 0 && n < kDense) {
      const std::size_t k = static_cast<std::size_t>(n);
      if (k >= flag_.size()) flag_.resize(std::min(static_cast<std::size_t>(kDense), std::max(k + 1, 2 * flag_.size())), 0);
      if (flag_[k] != 0) return false;
      flag_[k] = 1;
      return true;
    }
    return above_.insert(n).second;
  }
  void clear(std::span<const VqNode> placed) {
    for (const VqNode& v : placed)
      if (v.number >= 0 && v.number < kDense) flag_[static_cast<std::size_t>(v.number)] = 0;
    above_.clear();
  }

 private:
  static constexpr std::int64_t kDense = std::int64_t{1} << 24;
  std::vector<std::uint8_t> flag_;
  std::unordered_set<std::int64_t> above_;
};

// The clamped range f1..f2, h1..h2 of the part.
void select_range(VqPart& part, int f1, int f2, int h1, int h2) {
  std::vector<std::int32_t> in_range;   // superelements of the range, in the order met
  std::unordered_map<std::int32_t, std::size_t> range_pos;   // superelement -> place in in_range
  std::int32_t last_supel = 0;
  std::size_t last_pos = 0;
  bool any = false;
  // One read of each existing section; the passes per superelement below walk this list in
  // the same order (F outer, H inner), taking the sections with a design index.
  std::vector<SectionRef> refs;
  std::vector<std::size_t> refs_of;   // per section taken, the place of its superelement
  refs.reserve(static_cast<std::size_t>(f2 - f1 + 1) * static_cast<std::size_t>(h2 - h1 + 1));
  refs_of.reserve(refs.capacity());
  const DesignIndex design(part.name);
  auto take = [&](int f, int h, const GsecWords& g) {
    if (g.kind() == 0) return;
    const std::int32_t s = g.wi(GsecRec::SUPEL);
    // Consecutive sections mostly share their superelement.
    if (!any || s != last_supel) {
      const auto [at, met] = range_pos.try_emplace(s, in_range.size());
      if (met) {
        // First met in this range: the plot's list and the range's list take it.
        if (ordinal_of(s) == 0) plot_superelements().push_back(s);
        in_range.push_back(s);
      }
      any = true;
      last_supel = s;
      last_pos = at->second;
    }
    const int idx = design.of(f, h);
    if (idx <= 0) return;
    SectionRef& r = refs.emplace_back();
    r.index = idx;
    r.supel = s;
    r.nelem = std::clamp(g.elements(), 0, GsecRec::MAX_ELEMS);
    r.etype = g.wi(GsecRec::ETYPE);
    for (int i = 0; i < r.nelem; ++i) {
      r.internal[static_cast<std::size_t>(i)] = g.wi(GsecRec::ELEM_INT + i);
      r.external[static_cast<std::size_t>(i)] = g.wi(GsecRec::ELEM_EXT + i);
    }
    r.centre = {g.wf(GsecRec::XYZ), g.wf(GsecRec::XYZ + 1), g.wf(GsecRec::XYZ + 2)};
    refs_of.push_back(last_pos);
  };
  // The records come in blocks of consecutive sections.
  GET_GSEC_PFH_RANGE(part.name.raw(), f1, f2, h1, h2, take, "ELEM_XTR-1");
  // The sections of each superelement in the order met (one pass sorts them by it).
  std::vector<std::size_t> start(in_range.size() + 1, 0), order(refs.size());
  for (std::size_t p : refs_of) ++start[p + 1];
  for (std::size_t q = 1; q < start.size(); ++q) start[q] += start[q - 1];
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t r = 0; r < refs.size(); ++r) order[next[refs_of[r]]++] = r;
  }
  PlotMaxima& mx = plot_maxima();
  ElementPlaces elem_at;   // internal number -> record
  NodesPlaced node_in;
  for (std::size_t sp = 0; sp < in_range.size(); ++sp) {
    const std::int32_t s = in_range[sp];
    const std::span<const std::size_t> mine(order.data() + start[sp], start[sp + 1] - start[sp]);
    const int ord = ordinal_of(s);
    const std::size_t first_elem = part.elems.size();
    const std::size_t first_node = part.nodes.size();
    std::int64_t lo = 0, hi = -1;
    std::size_t entries = 0, node_room = 0;
    for (std::size_t r : mine) {
      const SectionRef& g = refs[r];
      node_room += static_cast<std::size_t>(g.nelem) * static_cast<std::size_t>(std::max(0, qlm_type_of(g.etype).nodes));
      for (int i = 0; i < g.nelem; ++i) {
        const std::int64_t e = g.internal[static_cast<std::size_t>(i)];
        lo = entries == 0 ? e : std::min(lo, e);
        hi = entries == 0 ? e : std::max(hi, e);
        ++entries;
      }
    }
    elem_at.begin(lo, hi, entries);
    // First pass: the elements of this superelement, each at its place in the order met.
    for (std::size_t r : mine) {
      const SectionRef& g = refs[r];
      for (int i = 0; i < g.nelem; ++i) {
        if (inactive(g.internal[static_cast<std::size_t>(i)])) continue;
        elem_at.add(g.internal[static_cast<std::size_t>(i)], first_elem);
      }
    }
    // Room for the elements and for every node they could bring (their QLM node counts: a
    // bound, the room beyond the nodes placed is never touched), growing as a push would.
    if (part.elems.capacity() < first_elem + elem_at.count())
      part.elems.reserve(std::max(first_elem + elem_at.count(), 2 * part.elems.capacity()));
    if (part.nodes.capacity() < first_node + node_room)
      part.nodes.reserve(std::max(first_node + node_room, 2 * part.nodes.capacity()));
    // Second pass: the section points, and each element's record on its first visit. The
    // visits come in the first pass's order, so that the elements are met first in the order
    // of their places: each one's first visit appends it.
    for (std::size_t r : mine) {
      const SectionRef& g = refs[r];
      plot_section_append(plot_section_list(), g.index);
      for (int i = 0; i < g.nelem; ++i) {
        const std::int64_t number = g.external[static_cast<std::size_t>(i)];
        mx.element = std::max(mx.element, number);
        const std::int64_t internal = g.internal[static_cast<std::size_t>(i)];
        const std::size_t at = elem_at.find(internal);
        if (at == ElementPlaces::npos) continue;
        ++part.npoints;
        if (at == part.elems.size()) part.elems.emplace_back();
        VqElem& el = part.elems[at];
        el.refs.push_back(g.index);
        el.points.push_back(g.centre);
        if (el.refs.size() > 1) continue;
        el.se_id = s;
        el.se_ord = ord;
        el.index = internal;
        el.number = number;
        el.fe_type = g.etype;
        std::array<int, 20> fe{};
        ELEM_RET(s, static_cast<int>(el.index), fe);
        int n = 0;
        while (n < 20 && fe[static_cast<std::size_t>(n)] != 0) {
          el.nodes[static_cast<std::size_t>(n)] = fe[static_cast<std::size_t>(n)];
          ++n;
        }
        const QlmType q = qlm_type_of(el.fe_type);
        el.qlm_type = q.type;
        el.nnodes = q.type != 0 ? q.nodes : 0;
        if (q.type == 0) {
          el.nodes.fill(0);
          continue;
        }
        ELTYP_MAP(el.fe_type, el.nodes);
        // Coordinates only of the nodes not placed yet.
        for (int k = 0; k < el.nnodes; ++k) {
          const std::int64_t node = el.nodes[static_cast<std::size_t>(k)];
          if (node <= 0) continue;
          mx.node = std::max(mx.node, node);
          if (!node_in.insert(node)) continue;
          std::array<float, 3> c{};
          NODE_COR(s, static_cast<int>(node), c);
          VqNode v;
          v.se_id = s;
          v.se_ord = ord;
          v.number = node;
          v.xyz = c;
          part.nodes.push_back(v);
        }
      }
    }
    elem_at.end();
    node_in.clear(std::span<const VqNode>(part.nodes).subspan(first_node));
  }
}

// The ordinal of superelement id s in the plot's list, appended when it is not there.
int ordinal_or_add(std::int32_t s) {
  int ord = ordinal_of(s);
  if (ord == 0) {
    plot_superelements().push_back(s);
    ord = static_cast<int>(plot_superelements().size());
  }
  return ord;
}

// The remaining elements: every element of the FE model that no earlier part of the file
// shows (by element number), with its nodes; one section point (its centre) per element.
// The superelements join the plot's list, so that their nodes are written.
void select_remaining(const std::vector<VqPart>& earlier, VqPart& part) {
  std::unordered_set<std::int64_t> shown;
  for (const VqPart& p : earlier)
    for (const VqElem& e : p.elems) shown.insert(e.number);
  PlotMaxima& mx = plot_maxima();
  FeModel& fe = fe_model();
  std::unordered_set<std::int64_t> node_in;
  for (int r = 1; r <= fe.nsup; ++r) {
    const std::int32_t s = fe.sup(r, 2);
    if (fe.nsup >= 2) SUPELM_SEL(s);
    const int nel = std::min(fe.sup(r, 3), fe.elem.rows());
    const int ord = ordinal_or_add(s);
    node_in.clear();
    for (int l = 1; l <= nel; ++l) {
      const std::int64_t number = fe.elem_at(l, 1);
      if (shown.contains(number)) continue;
      int type = 0, nnod = 0;
      std::array<int, 20> fe_nodes{};
      std::array<float, 60> c{};
      ELMNOD(s, l, type, nnod, fe_nodes, c);
      nnod = std::clamp(nnod, 0, 20);
      VqElem el;
      el.se_id = s;
      el.se_ord = ord;
      el.index = l;
      el.number = number;
      el.fe_type = type;
      std::array<std::int64_t, 20> internal{};
      std::array<PlotXyz, 20> xyz{};
      for (int k = 0; k < nnod; ++k) {
        const int in = fe_nodes[static_cast<std::size_t>(k)];
        internal[static_cast<std::size_t>(k)] = in;
        el.nodes[static_cast<std::size_t>(k)] = in >= 1 && in <= fe.node.rows() ? fe.node_at(in, 1) : 0;
        xyz[static_cast<std::size_t>(k)] = {c[static_cast<std::size_t>(3 * k)], c[static_cast<std::size_t>(3 * k + 1)],
                                            c[static_cast<std::size_t>(3 * k + 2)]};
        mx.node = std::max(mx.node, el.nodes[static_cast<std::size_t>(k)]);
      }
      const QlmType q = qlm_type_of(type);
      if (q.type != 0) {
        // The internal numbers travel with the external ones through the same reordering.
        std::array<PlotXyz, 20> xyz2 = xyz;
        std::array<std::int64_t, 20> in2 = internal;
        ELTYP_MAP(type, el.nodes, xyz);
        ELTYP_MAP(type, in2, xyz2);
        internal = in2;
      }
      el.qlm_type = q.type;
      el.nnodes = q.type != 0 ? q.nodes : nnod;
      el.points.assign(1, PlotXyz{0, 0, 0});
      el.refs.assign(1, 0);
      mx.element = std::max(mx.element, number);
      ++part.npoints;
      for (int k = 0; k < el.nnodes; ++k) {
        const std::int64_t n = el.nodes[static_cast<std::size_t>(k)];
        if (n <= 0 || !node_in.insert(n).second) continue;
        VqNode v;
        v.se_id = s;
        v.se_ord = ord;
        v.internal = internal[static_cast<std::size_t>(k)];
        v.number = n;
        v.xyz = xyz[static_cast<std::size_t>(k)];
        part.nodes.push_back(v);
      }
      part.elems.push_back(std::move(el));
    }
  }
  if (part.elems.empty())
    stop_with_lines({"***ERROR found in VQFIL data:", "   VQFIL .... PA=REM is given but there are no remaining elements to plot",
                     "   please remove PA=REM"});
}

void select_foundation(VqPart& part) {
  PlotMaxima& mx = plot_maxima();
  const FeModel& fe = fe_model();
  std::int64_t largest = 0;
  for (int r = 1; r <= fe.node.rows(); ++r) largest = std::max<std::int64_t>(largest, fe.node_at(r, 1));
  std::int64_t last = 0;
  if (!plot_foundation_from_solver(largest, mx.element, part, last) || part.elems.empty())
    stop_with_lines({"***ERROR found in VQFIL data:", "   VQFIL .... PA=FOU is given but there are no FOUND elements to plot",
                     "   please remove PA=FOU"});
  // The face nodes are numbered above the FE model's: the identifiers of the superelements
  // are spaced from the largest of them.
  mx.node = last;
}

}  // namespace

PlotMaxima& plot_maxima() {
  static PlotMaxima m;
  return m;
}

std::vector<std::int32_t>& plot_superelements() {
  static std::vector<std::int32_t> s;
  return s;
}

void ELEM_XTR(std::vector<VqPart>& parts, int& status) {
  status = 0;
  if (plot_step_on()) STEPFI_GOTO_CURRENT_FILE("XNO");
  PlotSectionList& list = plot_section_list();
  list.entries.clear();
  list.capacity = plot_step_on() ? step_state().N : dec_counters().ndsec;
  plot_superelements().clear();
  std::vector<VqPart> kept;
  for (VqPart& part : parts) {
    if (part.name == "REM" || part.name == "FOU") {
      part.nodes.clear();
      part.elems.clear();
      part.npoints = 0;
      if (part.name == "REM")
        select_remaining(kept, part);
      else
        select_foundation(part);
      kept.push_back(std::move(part));
      continue;
    }
    const PartRecord* model = model_part(part.name);
    if (!model) {
      warn("***WARNING :  VQFIL part " + part.name.str() + " is not a part of the shell-section model; it is left out");
      continue;
    }
    part.nodes.clear();
    part.elems.clear();
    part.npoints = 0;
    for (const PlotRange& r : part.ranges) {
      int f1 = r.fs[0], f2 = r.fs[1], h1 = r.hs[0], h2 = r.hs[1];
      if (RANGE_CLAMP(model->wi(3), model->wi(4), f1, f2) < 0 ||
          RANGE_CLAMP(model->wi(5), model->wi(6), h1, h2) < 0) {
        status = -1;
        continue;
      }
      select_range(part, f1, f2, h1, h2);
    }
    // Elements of superelements without a record (none of their sections had a design index).
    std::erase_if(part.elems, [](const VqElem& e) { return e.refs.empty(); });
    if (part.npoints == 0) {
      warn("***WARNING :  VQFIL part " + part.name.str() + " has no design sections to plot; it is left out");
      continue;
    }
    kept.push_back(std::move(part));
  }
  parts = std::move(kept);
  if (plot_step_on()) plot_step_records(plot_step_mode().states);
  // Section references become positions in the plot section list.
  const PlotSectionPositions first = plot_section_positions(list);
  for (VqPart& p : parts)
    for (VqElem& e : p.elems) plot_section_rewrite(first, e.refs);
  // A step file's sections are read by the step reader; the store holds design sections.
  if (plot_step_on()) plot_store_clear();
  else plot_store_fill();
}

}  // namespace ktr
