// The attached FE results behind SectionFe.
#include "program/sections/section_fe.h"

#include <algorithm>

#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/rfile.h"

namespace ktr {

namespace {

SectionFe g_attached;
// Not null at any time: it starts at the attached results, and set_section_fe puts them back when
// given nullptr.
SectionFe* g_fe = &g_attached;
// Starts at 1 so that a keeper whose epoch is still 0 does not match.
std::uint64_t g_epoch = 1;

// The position of the instance last asked for, kept while the FE model stands.
struct InstancePosition {
  // Position 0 means nothing is kept; it fails the range test in reader().
  int number = 0, position = 0;
} g_pos;

}  // namespace

SectionFe& section_fe() { return *g_fe; }
// The epoch goes up on every call, even when the same source is installed again, so kept stresses
// are read anew. The source must outlive its use here, as only the pointer is held.
void set_section_fe(SectionFe* source) {
  g_fe = source != nullptr ? source : &g_attached;
  ++g_epoch;
}
std::uint64_t SectionFe::epoch() { return g_epoch; }

bool SectionFe::kln() { return !rfile_data().kln_file.is_blank(); }
float SectionFe::length_factor() { return rfile_data().length_factor; }
float SectionFe::force_factor() { return rfile_data().force_factor; }
int SectionFe::superelements() { return fe_model().nsup; }
// Column 2 of the first row holds the number; 1 is given when the table has no rows.
int SectionFe::first_superelement() {
  const FeModel& m = fe_model();
  return m.nsup > 0 ? m.supel.at(1, 2) : 1;
}

int SectionFe::reader(int se) {
  if (kln()) return se;
  const FeModel& m = fe_model();
  // The kept position is checked against the table again, because the model may have changed since
  // the look-up. The range test has to stand before the table access.
  const bool kept = g_pos.number == se && g_pos.position >= 1 && g_pos.position <= m.nsup &&
                    m.supel.at(g_pos.position, 2) == se;
  if (!kept) {
    g_pos.position = aba_instance_position(se);
    g_pos.number = se;
  }
  return g_pos.position;
}

void SectionFe::select(int se) {
  if (kln())
    kln_select(se);
  else
    aba_select(reader(se));
}

bool SectionFe::find(int se, int ext, int& iel, int& type) {
  int err = 0;
  SUPELM_GET(se, ext, iel, type, err);
  return err == 0;
}

int SectionFe::element_count() { return fe_model().elem.rows(); }
// The element table is that of the current superelement, so select() comes first. An index outside
// the table gives 0.
int SectionFe::external(int iel) {
  const FeModel& m = fe_model();
  return iel >= 1 && iel <= m.elem.rows() ? m.elem.at(iel, 1) : 0;
}
int SectionFe::type(int iel) {
  const FeModel& m = fe_model();
  return iel >= 1 && iel <= m.elem.rows() ? m.elem.at(iel, 2) : 0;
}

void SectionFe::nodes(int se, int iel, int& type, int& nnod, std::array<int, 20>& nodes,
                      std::array<float, 60>& xyz) {
  if (kln())
    ELMNOD(se, iel, type, nnod, nodes, xyz);
  else
    ELMNOD_ABA(reader(se), iel, type, nnod, nodes, xyz);
}

std::array<float, 3> SectionFe::node(int se, int node) {
  std::array<float, 3> x{};
  if (kln())
    NODCOR(se, node, x);
  else
    NODCOR_ABA(reader(se), node, x);
  return x;
}

void SectionFe::stress_points(int se, int iel, int& nsp, int& nax, std::vector<float>& xyz,
                              std::vector<float>& axes) {
  if (kln()) {
    xyz.clear();
    ELMSTT(se, iel, 0, nsp, nax, xyz, axes);
    return;
  }
  std::array<float, 24> p{};
  int nip = 0;
  ELMPOI_ABA(reader(se), iel, nip, p);
  // The buffer of 24 values holds the coordinates of 8 points, which sets the upper limit; the
  // lower one keeps the copied length from going negative.
  nsp = std::clamp(nip, 0, 8);
  nax = 0;
  xyz.assign(p.begin(), p.begin() + 3 * nsp);
  axes.assign({1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// The values of point p start at 12 (p - 1) in both cases. For ABAQUS results the run is not used.
void SectionFe::element_stresses(int run, int lc, int se, int iel, int& nsp, int& nrow,
                                 std::vector<float>& out) {
  if (kln()) {
    ELMSTR_ALL(run, lc, se, iel, nsp, nrow, out);
    return;
  }
  const int pos = reader(se);
  // The point count comes from the current element table, so the instance must be selected before
  // that table is read.
  aba_select(pos);
  nsp = fe_model().elem.at(iel, 4);
  // The lower limit of 0 keeps a negative count from turning into a huge unsigned size.
  out.assign(12u * static_cast<std::size_t>(std::max(nsp, 0)), 0.0f);
  std::array<float, 12> v{};
  for (int p = 1; p <= nsp; ++p) {
    ELMSTR_ABA(lc, pos, iel, p, nrow, v);
    std::copy(v.begin(), v.end(), out.begin() + 12 * (p - 1));
  }
  nrow = 1;
}

void SectionFe::point_stresses(int run, int lc, int se, int iel, int isp, int& nrow,
                               std::array<float, 12>& out) {
  if (kln()) {
    ELMSTR(run, lc, se, iel, isp, nrow, out);
    return;
  }
  ELMSTR_ABA(lc, reader(se), iel, isp, nrow, out);
  nrow = 1;
}

std::array<double, 12> SectionFe::transformation() { return fe_model().suptran; }
std::array<float, 3> SectionFe::map(const std::array<float, 3>& v) { return fe_vector(v[0], v[1], v[2]); }

void SectionFe::aba_point(int se, int iel, int ipt, std::array<float, 3>& xyz, std::array<float, 9>& dc) {
  ELMSTT_ABA(reader(se), iel, ipt, xyz, dc);
}
float SectionFe::aba_thickness(int se, int iel, int ipt) {
  float t = 0.0f;
  ELMTHI_ABA(reader(se), iel, ipt, t);
  return t;
}
void SectionFe::aba_forces(int se, int iel, int ipt, int type, std::vector<float>& res) {
  SECMOM_ABA(reader(se), iel, ipt, type, res);
}

// One shared table serves both kinds of results and is read again only when it holds another
// superelement. The reference returned therefore shows the new sets after a later call for another
// superelement.
const ElsetTable& SectionFe::element_sets(int se) {
  const ElsetTable& t = ABA_ELSET();
  if (kln()) {
    // For KLN results the table is matched by superelement number and model generation.
    if (t.superelement != se || t.generation != fe_model().generation) GET_ELSETS(se);
  } else {
    // For ABAQUS results the table is matched by the instance's position, so the number must be
    // converted before the comparison.
    const int p = reader(se);
    if (t.superelement != p) ELSET_ABA(p);
  }
  return ABA_ELSET();
}

}  // namespace ktr
