#include "program/feresults/fe_source.h"

#include <algorithm>

#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"

namespace ktr {

namespace {
// Constant-initialised: the routines are there whatever the order in which the objects load.
FeSectionRoutines g_sections{};
}  // namespace

void set_fe_section_routines(const FeSectionRoutines& r) { g_sections = r; }

namespace {

class FeModelSource final : public OlcModelSource {
 public:
  bool kln_attached() const override { return kln_state().attached && !rfile_data().kln_file.is_blank(); }
  bool aba_attached() const override { return abafi_names().attached; }
  std::string kln_label() const override { return ktr::kln_label(); }
  std::string kln_identity() const override { return std::string(KLN_STAMP().raw()) + "  "; }
  std::string aba_name() const override { return std::string(abafi_names().file_name.raw()); }
  void set_aba_name(std::string_view name) override { abafi_names().file_name = name; }
  int first_superelement() const override {
    const FeModel& m = fe_model();
    return m.nsup > 0 ? m.supel.at(1, 2) : 1;
  }
  int max_elements() const override { return fe_model().maxel; }
  int max_nodes() const override { return fe_model().maxnod; }
  float length_factor() const override { return rfile_data().length_factor; }

  // ABAQUS results address instances by their number (FE_SUPEL column 2) here, as the
  // OLC-file stores superelements; the ABAQUS readers take the instance's position.
  int element_set_count(int se) override { return sets(se).sets; }
  std::string element_set_name(int se, int set) override {
    const ElsetTable& t = sets(se);
    return set >= 1 && set <= static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(set - 1)].str()
                                                                 : std::string();
  }
  int element_set_size(int se, int set) override { return sets(se).count(set); }

  FeElement element(int se, int internal) override {
    FeElement e;
    if (aba()) {
      std::array<float, 60> xyz{};
      ELMNOD_ABA(aba_pos(se), internal, e.type, e.node_count, e.nodes, xyz);
    } else {
      kln_element_nodes(se, internal, e.type, e.node_count, e.nodes);
    }
    e.external = fe_model().elem.at(internal, 1);
    return e;
  }
  int node_count(int se) override {
    select(se);
    const FeModel& m = fe_model();
    return m.current_id() != 0 ? m.supel.at(m.current, 4) : 0;
  }
  int node_external(int se, int internal) override {
    select(se);
    const FeModel& m = fe_model();
    return internal >= 1 && internal <= m.node.rows() ? m.node.at(internal, 1) : 0;
  }
  std::array<float, 3> node_coords(int se, int internal) override {
    std::array<float, 3> x{};
    if (aba())
      NODCOR_ABA(aba_pos(se), internal, x);
    else
      NODCOR(se, internal, x);
    return x;
  }
  int node_displacements(int se, int run, int load, int internal, std::array<float, 12>& v) override {
    if (aba()) {
      // ABAQUS results have one run; the load is the result case.
      v.fill(0.0f);
      NODDIS_ABA(aba_pos(se), internal, load, v);
      return 3;
    }
    int ndof = 0;
    NODDIS(se, run, load, internal, ndof, v);
    return ndof;
  }

  std::vector<LcnoRow> load_list() override {
    const OlcList& list = OLC_LIST();
    std::vector<LcnoRow> rows(list.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t c = 0; c < 6; ++c) rows[i][c] = list.rows[i][c];
    return rows;
  }

  // The sections subsystem's records and generators, as it installs them.
  std::span<ShsecRecord> shsec() override { return g_sections.shsec ? g_sections.shsec() : std::span<ShsecRecord>(); }
  std::span<const ShextRecord> shext() override {
    return g_sections.shext ? g_sections.shext() : std::span<const ShextRecord>();
  }
  std::span<const SesetRecord> seset() override {
    return g_sections.seset ? g_sections.seset() : std::span<const SesetRecord>();
  }
  void generate_sections() override {
    if (g_sections.generate) g_sections.generate();
  }

 private:
  // ABAQUS results are read when no KLN file is attached and an .aba file is.
  static bool aba() { return rfile_data().kln_file.is_blank() && !abafi_names().file_name.is_blank(); }
  // The position of instance number se (the last one asked for is kept).
  int aba_pos(int se) {
    const FeModel& m = fe_model();
    if (se != pos_number_ || pos_ < 1 || pos_ > m.nsup || m.supel.at(pos_, 2) != se) {
      pos_ = aba_instance_position(se);
      pos_number_ = se;
    }
    return pos_;
  }
  void select(int se) {
    if (aba())
      aba_select(aba_pos(se));
    else
      kln_select(se);
  }
  // ABA_ELSET of superelement se, read again only when another superelement's sets are there.
  const ElsetTable& sets(int se) {
    const ElsetTable& t = ABA_ELSET();
    if (aba()) {
      const int p = aba_pos(se);
      if (t.superelement != p) ELSET_ABA(p);
    } else if (t.superelement != se || t.generation != fe_model().generation) {
      GET_ELSETS(se);
    }
    return ABA_ELSET();
  }

  int pos_ = 0, pos_number_ = 0;
};

FeModelSource g_fe_source;

}  // namespace

OlcModelSource& fe_model_source() { return g_fe_source; }

}  // namespace ktr
