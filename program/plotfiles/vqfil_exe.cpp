#include "program/plotfiles/vqfil_exe.h"

#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/os.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotfiles/plot_legend.h"
#include "program/plotfiles/plot_states.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "writer/api/qlmf.h"

namespace ktr {

namespace {

void set_part(const VqPart& p) { plot_error_context().part = p.name.raw(); }

// The section-point node block P + p, a scalar result block per part and their scalar block
// "name", all values per section point from value(part, element, point).
template <class Value>
void per_point_scalar(PlotFrame& fr, int first_id, int step, int site_create, int site_num, int site_write,
                      int site_scal, std::string_view name, Value&& value) {
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
    set_part(part);
    const int id = first_id + step * (p - 1);
    const int dim = 1, map = 0, items = 0;
    const int r = fr.file.handle_or_end(site_create, QLMFRESBLOCKCREATE(&id, &dim, &map, &items));
    const int n = static_cast<int>(part.npoints);
    fr.file.status_or_end(site_num, QLMFRESBLOCKSETNUMRES(&r, &n));
    const int to = fr.P + p;
    QLMFRESBLOCKSETMAPTOBLOCKID(&r, &to);
    for (const VqElem& e : part.elems)
      for (std::size_t k = 0; k < e.refs.size(); ++k) {
        const float v = value(e, k);
        QLMFRESBLOCKADDRES(&r, &v);
      }
    fr.file.write(site_write, r);
    QLMFRESBLOCKDELETE(&r);
  }
  const int sid = first_id;
  const int s = QLMFSCALBLOCKCREATE(&sid);
  QLMFSCALBLOCKSETNAME(&s, name.data(), name.size());
  QLMFSCALBLOCKSETRESID(&s, &sid);
  const int state = 1;
  for (int p = 1; p <= fr.P; ++p) {
    const int id = first_id + step * (p - 1);
    QLMFSCALBLOCKADDRESBLOCK(&s, &id, &state);
  }
  fr.file.write(site_scal, s);
  QLMFSCALBLOCKDELETE(&s);
}

}  // namespace

void PlotFrame::time_report(std::string_view label, std::string_view tag) {
  if (!timing) return;
  const double now = plat::wall_seconds();
  mess_buf().set(1, plot_timing_line(label, std::floor(now - stage_start), tag));
  MESS_PRI(1);
  stage_start = now;
}

const std::vector<PlotSection>& plot_result_sections() {
  static const std::vector<PlotSection> sections;
  return sections;
}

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
    for (int s = 1; s <= std::max(1, nsup); ++s)
      for (const VqNode& v : part.nodes) {
        if (v.se_ord != s || v.number <= 0) continue;
        const int id = plot_id32(ids.node(s, v.number));
        QLMFNODEBLOCKADDNODEWITHID(&nb, &v.xyz[0], &v.xyz[1], &v.xyz[2], &id);
      }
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
    for (const VqElem& e : part.elems) {
      if (e.qlm_type == 0) {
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
      std::array<int, 20> nodes{};
      for (int k = 0; k < 20; ++k) {
        const std::int64_t n = e.nodes[static_cast<std::size_t>(k)];
        nodes[static_cast<std::size_t>(k)] = n > 0 ? plot_id32(ids.node(e.se_ord, n)) : 0;
      }
      const int id = plot_id32(ids.element(e.se_ord, e.number, e.index));
      file.status_or_end(6, QLMFELEMBLOCKADDELEMWITHID(&eb, &e.qlm_type, nodes.data(), &id));
    }
    file.write(file.current_site(), eb);
    QLMFELEMBLOCKDELETE(&eb);
  }
  fr.time_report("Time to create element data:");
  // Section points: node block P + p with the points, and their element identifiers.
  const int B = fr.base;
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
    for (const VqElem& e : part.elems) {
      const float v = static_cast<float>(ids.element(e.se_ord, e.number, e.index));
      for (std::size_t k = 0; k < e.refs.size(); ++k) {
        const int id = plot_id32(e.refs[k]);
        const PlotXyz& x = e.points[k];
        QLMFNODEBLOCKADDNODEWITHID(&pb, &x[0], &x[1], &x[2], &id);
        QLMFRESBLOCKADDRES(&rb, &v);
      }
    }
    file.write(13, pb);
    file.write(14, rb);
    QLMFNODEBLOCKDELETE(&pb);
    QLMFRESBLOCKDELETE(&rb);
  }
  {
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
    for (int p = 1; p <= fr.K; ++p) st = QLMFGEOBLOCKADDGEOELEMBLOCK(&g, &p);
    file.status_or_end(17, st);
    file.write(18, g);
    QLMFGEOBLOCKDELETE(&g);
  }
  fr.time_report("Time to create section points:");
  // F- and H-section numbers of the section points, from their design sections.
  const int B2 = fr.base;
  const std::vector<std::int64_t>& listed = plot_section_list().entries;
  auto load = [&](const VqElem& e, std::size_t k) {
    const std::int64_t pos = e.refs[k];
    if (pos >= 1 && static_cast<std::size_t>(pos) <= listed.size())
      GET_DSEC(static_cast<int>(listed[static_cast<std::size_t>(pos - 1)]), "FH-SECT");
  };
  per_point_scalar(fr, B2, 2, 20, 21, 22, 23, "FS", [&](const VqElem& e, std::size_t k) {
    load(e, k);
    return static_cast<float>(SECTION_CUR().f_section());
  });
  per_point_scalar(fr, B2 + 1, 2, 20, 21, 22, 23, "HS", [&](const VqElem& e, std::size_t k) {
    load(e, k);
    return static_cast<float>(SECTION_CUR().h_section());
  });
  fr.base = B2 + 2 * fr.P;
  fr.time_report("Time to create FS/HS-numbering:");
}

void VQFIL_EXE(Vqplf& plot) {
  const double started = plat::wall_seconds();
  // The run's temperature-load indicator is not kept in this build: no temperature line.
  PlotFile file(plot, false);
  PlotFrame fr{file, plot, {}, static_cast<int>(plot.parts.size())};
  std::int64_t e_max = 0, f_max = 0;
  for (const VqPart& p : plot.parts) {
    if (!p.ordinary()) continue;
    ++fr.K;
    for (const VqElem& e : p.elems) {
      e_max = std::max(e_max, e.number);
      f_max = std::max(f_max, e.index);
    }
  }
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
  LSEQ_CRE(plot.load_case);
  write_model_blocks(fr);
  for (const PlotSection& s : plot_result_sections()) {
    const bool on = s.code.empty() || (s.strict ? plot_requested_strict(plot.request.raw(), s.code)
                                                : plot_requested(plot.request.raw(), s.code));
    if (on && s.write) s.write(fr);
  }
  const int ncases = design_counts().ndc + dec_nfc();
  const std::vector<DeprEntry>& dir = DEPR_ARR();
  auto case_text = [&](int c) {
    return c >= 1 && static_cast<std::size_t>(c) <= dir.size()
               ? std::string(dir[static_cast<std::size_t>(c - 1)].field(20, 80))
               : std::string(80, ' ');
  };
  std::vector<std::int32_t> ldf;
  if (plot_requested_strict(plot.request.raw(), "LF")) {
    LDFAC_IDS();
    ldf = LDFAC_ID_LIST();
  }
  write_state_info(file, plot_states(ncases, plot.per_case, plot.request.raw(), case_text, ldf));
  PlotLegend legend;
  legend.version = std::string(run_info().version.raw());
  legend.parts = fr.P;
  legend.numlev = plot.numlev;
  if (ncases > 1)
    for (int c = 1; c <= ncases; ++c) legend.cases.push_back(legend_case_text(case_text(c)));
  file.close(plot_legend_text(legend), fr.timing, started);
  plot_error_context() = {};
}

}  // namespace ktr
