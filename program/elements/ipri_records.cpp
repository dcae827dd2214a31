// The prism kernels that read the solver's element file and tables: element node forces,
// the construction-step placeholder and the model set-up's Jacobian check.
#include <algorithm>
#include <cstdint>

#include "platform/edit.h"
#include "program/elements/ipri.h"
#include "program/elements/ipri_records.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eq_system.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/eltab.h"

namespace ktr {

namespace ipri_detail {

// Callers use the rejected number as an index straight after this call, so control must not come
// back from it. A legal_to of 0 drops the range line, as for the element type, where no range
// applies.
void element_stop(std::string_view routine, const int rec[24], std::string_view what,
                  long long value, long long legal_to) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in subr. ", routine);
  plat::Line who;
  who << plat::A("    15-node prism element");
  // rec[0] is still zero when IPRI_NOLO_DEC rejects an element number before reading its record;
  // then only the internal number is printed.
  if (rec[0] != 0) who << plat::A(" No. :") << plat::I(8, rec[0]) << plat::A("  ");
  who << plat::A(" internal No. :") << plat::I(8, rec[1]);
  mb.set(3, who);
  mb.set(4, plat::Line() << plat::A(what) << plat::I(12, value));
  // n follows the last message line filled, so ERROR_STOP gets 6 with a range line and 5 without.
  int n = 4;
  if (legal_to > 0) mb.set(++n, label_int("    legal range is : 1 -", 10, legal_to));
  mb.set(++n, "    please check the FE model");
  ERROR_STOP(n);
}

// m counts the prism's nodes from 1, so the node numbers sit in rec[4] to rec[18].
void node_coords(std::string_view routine, const int rec[24], int m, double xyz[3]) {
  const std::vector<double>& nodc = YQ_MODEL().NODC;
  const long long nnod = static_cast<long long>(nodc.size() / 3);
  const int node = rec[3 + m];
  if (node < 1 || node > nnod)
    element_stop(routine, rec, "    node No. out of range :", node, nnod);
  // Node numbers start at 1 and each node holds three values: node 7 starts at offset 18.
  const double* c = nodc.data() + 3 * (node - 1);
  xyz[0] = c[0];
  xyz[1] = c[1];
  xyz[2] = c[2];
}

}  // namespace ipri_detail

namespace {

constexpr std::string_view kNoloLoc = "    subr. IPRI_NOLO_DEC";

}  // namespace

void IPRI_NOLO_DEC(int elem, int nodes[20], double loads[60]) {
  // Only the unused tail is cleared here; the loop over the nodes fills the first 15 entries.
  std::fill(nodes + 15, nodes + 20, 0);
  std::fill(loads, loads + 60, 0.0);

  const std::vector<int32_t>& nl_elm = NL_ELM();
  const long long nelm = static_cast<long long>(nl_elm.size() / 10);
  // Zeroed so that element_stop can name the element from rec[1] alone before the record is read.
  int rec[24] = {};
  if (elem < 1 || elem > nelm) {
    rec[1] = elem;
    ipri_detail::element_stop("IPRI_NOLO_DEC", rec, "    element No. out of range :", elem, nelm);
  }
  std::string loc(kNoloLoc);
  loc.resize(80, ' ');
  read_rec_or_stop(NLI_GELMT, elem, rec, sizeof rec, loc);
  // Checked before the node numbers are used, since the loop below takes 15 of them from the
  // record.
  if (rec[2] != 30)
    ipri_detail::element_stop("IPRI_NOLO_DEC", rec, "    element type is not 30 :", rec[2], 0);

  const std::vector<double>& ldis = EQ_SYS().LDIS;
  const long long ndis = static_cast<long long>(ldis.size() / 3);
  double xe[45], ue[45];
  for (int k = 1; k <= 15; ++k) {
    ipri_detail::node_coords("IPRI_NOLO_DEC", rec, k, xe + 3 * (k - 1));
    const int n = rec[3 + k];
    // node_coords has already stopped on numbers below 1, so only the upper end is tested; LDIS is
    // sized separately from NODC.
    if (n > ndis)
      ipri_detail::element_stop("IPRI_NOLO_DEC", rec, "    node No. without displacements :", n,
                                ndis);
    nodes[k - 1] = n;
    std::copy_n(ldis.data() + 3 * (n - 1), 3, ue + 3 * (k - 1));
  }

  // Ten words per element, the tenth being the material: element 3 reads index 29.
  const int mat = nl_elm[static_cast<std::size_t>(10 * (elem - 1) + 9)];
  const std::vector<MisoRec>& miso = YQ_MODEL().MISO;
  const long long nmat = static_cast<long long>(miso.size());
  if (mat < 1 || mat > nmat)
    ipri_detail::element_stop("IPRI_NOLO_DEC", rec, "    material No. out of range :", mat, nmat);
  const double e = miso[static_cast<std::size_t>(mat - 1)].e;
  const double nu = miso[static_cast<std::size_t>(mat - 1)].nu;

  double ke[3600];
  int status = 0;
  IPRI_STIF_OLD(xe, e, nu, status, ke);
  for (int i = 0; i < 45; ++i) {
    // Row i of K is read as column i, which is contiguous in memory. This holds because the
    // stiffness kernel mirrors one triangle into the other, making K exactly symmetric.
    const double* col = ke + 60 * i;
    double s = 0;
    for (int j = 0; j < 45; ++j) s += col[j] * ue[j];
    loads[i] = s;
  }
}

void IPRI_NOLO_STP(int, int, int nodes[15], double loads[45]) {
  std::fill(nodes, nodes + 15, 0);
  std::fill(loads, loads + 45, 0.0);
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR: subr. IPRI_NOLO_STP is called but is not made");
  mb.set(3, "           please contact program responsible");
  ERROR_STOP(3);
}

void IPRI_DETJ_CHE(const int rec[24]) {
  double x[45], det[6];
  for (int k = 1; k <= 15; ++k) ipri_detail::node_coords("IPRI_DETJ_CHE", rec, k, x + 3 * (k - 1));
  ipri_detj6(x, det);
  for (int p = 0; p < 6; ++p) {
    // Written as a test for positive values so that a NaN, which fails every comparison, also
    // reaches the stop; testing for det <= 0 would let it pass.
    if (det[p] > 0) continue;
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR: 15-node prism element numbered clockwise or degenerate");
    mb.set(3, plat::Line() << plat::A("    element No. :") << plat::I(8, rec[0])
                           << plat::A("   internal No. :") << plat::I(8, rec[1]));
    mb.set(4, plat::Line() << plat::A("    Jacobian determinant at integration point")
                           << plat::I(2, p + 1) << plat::A(" : ") << plat::E(14, 6, det[p]));
    mb.set(5, "    corner nodes 1, 3, 5 must run counterclockwise seen from nodes 10, 12, 14");
    ERROR_STOP(5);
  }
}

}  // namespace ktr
