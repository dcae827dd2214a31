#include "program/feresults/fe_source.h"

#include <algorithm>

#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/sections/seset.h"

namespace ktr {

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

  int element_set_count(int se) override { return sets(se).sets; }
  std::string element_set_name(int se, int set) override {
    const ElsetTable& t = sets(se);
    return set >= 1 && set <= static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(set - 1)].str()
                                                                 : std::string();
  }
  int element_set_size(int se, int set) override { return sets(se).count(set); }

  FeElement element(int se, int internal) override {
    FeElement e;
    kln_element_nodes(se, internal, e.type, e.node_count, e.nodes);
    e.external = fe_model().elem.at(internal, 1);
    return e;
  }
  int node_count(int se) override {
    kln_select(se);
    const FeModel& m = fe_model();
    return m.current_id() != 0 ? m.supel.at(m.current, 4) : 0;
  }
  int node_external(int se, int internal) override {
    kln_select(se);
    const FeModel& m = fe_model();
    return internal >= 1 && internal <= m.node.rows() ? m.node.at(internal, 1) : 0;
  }
  std::array<float, 3> node_coords(int se, int internal) override {
    std::array<float, 3> x{};
    NODCOR(se, internal, x);
    return x;
  }
  int node_displacements(int se, int run, int load, int internal, std::array<float, 12>& v) override {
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

  // The sections subsystem's records (SESET built; SHSEC, SHEXT and the generators not yet).
  std::vector<ShsecRecord>& shsec() override { return shsec_; }
  const std::vector<ShextRecord>& shext() override { return shext_; }
  std::span<const SesetRecord> seset() override { return seset_records(); }
  void generate_sections() override {}

 private:
  // ABA_ELSET of superelement se, read again only when another superelement's sets are there.
  const ElsetTable& sets(int se) {
    const ElsetTable& t = ABA_ELSET();
    if (t.superelement != se || t.generation != fe_model().generation) GET_ELSETS(se);
    return ABA_ELSET();
  }

  std::vector<ShsecRecord> shsec_;
  std::vector<ShextRecord> shext_;
};

FeModelSource g_source;

}  // namespace

OlcModelSource& fe_model_source() { return g_source; }

}  // namespace ktr
