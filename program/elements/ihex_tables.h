// Work shared by the IHEX kernels (not for outside callers): the constant tables of the shape
// functions and their natural derivatives at the Gauss points, the Jacobian at a point, the
// global derivatives, the accumulation of B^T D B into an element matrix, and the isotropic
// stiffness that IHEX_STIF_LIN, IHEX_STIF_RED and IHEX_STIF_BEA share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/femodel/ihex_stage_services.h"

namespace ktr::ihex {

// Natural coordinates of the 20 nodes.
extern const double kNodeXi[20], kNodeEta[20], kNodeZeta[20];

struct RuleTable {
  int points = 0;
  std::array<std::array<double, 3>, 27> at{};    // natural coordinates of point g
  std::array<double, 27> weight{};
  // dN_k/dxi, dN_k/deta, dN_k/dzeta at point g: d[g][0..2][k].
  std::array<std::array<std::array<double, 20>, 3>, 27> d{};
};
// The 2x2x2 rule (with the shape-function values n8) and the 3x3x3 rule.
const RuleTable& rule8();
const RuleTable& rule27();
// N_k at the eight points of the 2x2x2 rule: n8()[g][k].
const std::array<std::array<double, 20>, 8>& n8();

// True when Gauss points i and j (either order) are joined by an edge of the 2x2x2 cube.
bool gauss_edge(int i, int j);

// The shape functions and their natural derivatives at p.
void shape_values(const double p[3], double n[20]);
void shape_derivatives(const double p[3], double dxi[20], double deta[20], double dzeta[20]);

// Jacobian from the natural derivatives and the node coordinates, inverted in place by INV3_D:
// aji becomes the inverse, the determinant is returned.
double jacobian_inverse(const double x[60], const double dxi[20], const double deta[20],
                        const double dzeta[20], double aji[9]);
// Global derivatives g[3k + b] = dN_k/dx_b from the inverse Jacobian.
void global_derivatives(const double aji[9], const double dxi[20], const double deta[20],
                        const double dzeta[20], double g[60]);
// Strains of the displacements u from the global derivatives.
void strains(const double g[60], const double u[60], double eps[6]);

// The upper 3 x 3 blocks (node a <= node b) of w B^T D B added into k; D (6 x 6 by columns) in
// the component order of the element. mirror_upper() copies them into the lower triangle.
void add_btdb_upper(const double g[60], const double d[36], double w, double k[3600]);
// The upper blocks of w (B^T t)(B^T t)^T: a bar whose strain is t . eps.
void add_bar_upper(const double g[60], const double t[6], double w, double k[3600]);
void mirror_upper(double k[3600]);

// Isotropic elastic stiffness by the rule (lambda, mu the Lame constants from DMATR_ISO).
// Returns 0, or the number of the first Gauss point whose determinant is not positive (or not a
// number), with its determinant in bad_det; k is then incomplete.
int stiffness_iso(const RuleTable& rule, const double x[60], double lambda, double mu,
                  double k[3600], double& bad_det);

// The lines 2-4 stop of a determinant that is not positive, line 2 `head`.
[[noreturn]] void det_stop(std::string_view head, double det);

// Record iel of GELMT.NLI into rec; a failed read ends the run through READ_ERR with the
// location text "    subr. " and the routine's name.
void read_element(int iel, std::string_view routine, int32_t rec[24]);
// x (and u, when given) of the record's 20 nodes from NODC (and LDIS). A node number outside
// the tables stops the run naming the routine and the element.
void gather(const int32_t rec[24], std::string_view routine, int iel, double x[60], double* u);
// The stop of a record value outside what the element's arrays hold: the routine, what is
// wrong with its value, the design section (when nsec > 0) and the element (when iel > 0).
[[noreturn]] void data_stop(std::string_view routine, std::string_view what, long long value,
                            int nsec, int iel);
// Entry w (1-based) of element iel in NL_ELM; an element outside the table stops the run.
int nl_elm(int iel, int w, std::string_view routine);
// E and nu of material m of MISO, widened; a material outside the table stops the run.
void material(int m, std::string_view routine, int iel, double& e, double& nu);

// The words of the element's EBEAR record (NL_ELM word 8) that the kernels use.
struct Bearing {
  int active;
  float emo, gmo;
};
Bearing bearing(int iel, std::string_view routine);
// CELM_STP of element iel; the 4-character type of stage position is. Out of the tables: a stop.
const CelmStpRec& stage_record(int iel, std::string_view routine);
std::string_view stage_type_of(int is, std::string_view routine);

}  // namespace ktr::ihex
