// The in-house FE model as the T-file reader leaves it for the solver: the counts of nodes,
// elements, supports and load records on the .NLI scratch files, the node coordinates NODC,
// the material table MISO and the superelement records of the M-files; and the node tables
// and element count that the STEP files use (external node number -> internal node number,
// node coordinates per internal node). The T-file reader and MFILE_EXP fill YQ_MODEL; the
// solver driver fills YQ_NODE_TAB and YQ_NELEM.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

// One material of the in-house model: E (kPa), nu, density, a value the solver does not
// use, thermal expansion coefficient.
struct MisoRec {
  float e = 0.0f, nu = 0.0f, rho = 0.0f, unused = 0.0f, alpha = 0.0f;
};
static_assert(sizeof(MisoRec) == 20);

// One superelement of the M-files: m supernodes, ns load cases numbered offset+1 ..
// offset+ns, the internal node of every supernode, the condensed stiffness (3m x 3m, by
// columns) and the load array (3m rows by ns columns), rows x, y, z per supernode.
struct SupelRec {
  int m = 0, ns = 0, offset = 0;
  std::vector<int32_t> nodes;
  std::vector<double> stiffness;
  std::vector<double> loads;
};

inline constexpr int MAX_BEIST_CASES = 40;

struct YqModel {
  int NNOD = 0, NELM = 0, NBC = 0, N20 = 0, N15 = 0, MAXNOD = 0;
  // Records on BGRAV, BNACC, BRIGA, BNLOA, BEUSL and BEIST.NLI, and on ELSET.NLI.
  int n_bgrav = 0, n_bnacc = 0, n_briga = 0, n_bnloa = 0, n_beusl = 0, n_beist = 0;
  int N_ELREC = 0;
  // Distinct BEISTE load cases in the order found.
  int NBEIST = 0;
  std::array<int32_t, MAX_BEIST_CASES> BLC_LIST{};
  // Fix codes above 0 on BNBCD.NLI, counted by the reader.
  int NFIXC = 0;
  std::vector<double> NODC;        // x, y, z of internal node k at 3(k-1) .. 3(k-1)+2
  std::vector<MisoRec> MISO;       // material n at n-1
  std::vector<SupelRec> SUPEL;     // NSUP = SUPEL.size()
  int NSUP() const { return static_cast<int>(SUPEL.size()); }
  const double* node(int k) const { return &NODC[static_cast<std::size_t>(3 * (k - 1))]; }
};
YqModel& YQ_MODEL();

struct YqNodeTab {
  std::vector<int> int_of_ext;                  // int_of_ext[ext - 1]
  std::vector<std::array<double, 3>> coords;    // coords[internal - 1]
  int ext_count() const { return static_cast<int>(int_of_ext.size()); }
};
YqNodeTab& YQ_NODE_TAB();
int& YQ_NELEM();

}  // namespace ktr
