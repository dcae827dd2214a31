// BESEC_INT2: the beam forces of a beam section through 20-node solid elements of the in-house
// solver, from the node forces on the element faces that lie in the beam-section plane.
//
// Each element counts once per beam section and carries the sign of its own chosen face; its
// stiffness is formed once, and each of its nodes is read once for all design cases.
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_forces.h"
#include "program/feresults/elm_geometry.h"
#include "program/feresults/kln_readers.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/run_end.h"
#include "program/sections/besec.h"
#include "program/solver/nl_elm_cre.h"
#include "program/solver/solver_services.h"
#include "program/femodel/stage_data.h"
#include "program/stages/besec_run.h"

namespace ktr {

// The default element services: the FE model's readers and geometry, the NOD-file and the
// in-house solver's kernels.
void BesecSolidSource::face(int se, int iel, const float dir[3], int& type, int& face, std::array<int, 8>& nodes) {
  std::array<float, 3> d{dir[0], dir[1], dir[2]};
  int nn = 0;
  ELMPLV(se, iel, d, type, face, nn, nodes);
}
std::array<float, 3> BesecSolidSource::node(int se, int n) {
  std::array<float, 3> x{};
  NODCOR(se, n, x);
  return x;
}
void BesecSolidSource::face_centre(const std::array<float, 24>& pts, std::array<float, 3>& c, float& area) {
  ELMCE8(pts, c, area);
}
void BesecSolidSource::material(int se, int iel, double& e, double& nu) {
  int mat = 0;
  ELMMAT(se, iel, mat, e, nu);
}
void BesecSolidSource::element(int se, int iel, std::array<int, 20>& nodes, double x[60]) {
  int type = 0, nn = 0;
  std::array<float, 60> xyz{};
  ELMNOD(se, iel, type, nn, nodes, xyz);
  for (int i = 0; i < 60; ++i) x[i] = xyz[static_cast<std::size_t>(i)];
}
void BesecSolidSource::face_positions(int type, int face, std::array<int, 8>& pos) {
  int plane = face, nn = 0;
  ELMPLN(1, type, plane, nn, pos);
}
void BesecSolidSource::displacements(int n, int ncases, double* u) {
  int super = 0, inode = 0, ext = 0, ncomp = 0;
  float xyz[3];
  GET_LNOD(n, super, inode, ext, ncomp, xyz);
  const std::vector<DistEntry>& dist = dec_tables().dist;
  for (int d = 0; d < ncases; ++d)
    for (int c = 0; c < 3; ++c)
      u[3 * d + c] = d < static_cast<int>(dist.size()) ? dist[static_cast<std::size_t>(d)].disp(c) : 0.0;
}
std::string BesecSolidSource::integration_option() {
  std::string option;
  INTEG_CHE(option);
  return option;
}
bool BesecSolidSource::node_forces_flag(int iel) {
  // A restart takes every element's node forces from the solver's stage state when this run
  // holds one (its own construction stages). A linear run that only reads stored stages holds
  // none (IHEX_NFOR would give the same, empty, state for every design case): there the design
  // case's node displacements, which hold the stored ones times their factors, give K u.
  if (restart_run() && !STEPCS_SETS().empty()) return true;
  const std::vector<int32_t>& t = NL_ELM();
  return iel >= 1 && static_cast<std::size_t>(NL_ELM_WORDS) * static_cast<std::size_t>(iel) <= t.size() &&
         nl_elm(7, iel) == 1;
}
void BesecSolidSource::stiffness(const std::string& option, const double x[60], double e, double nu, double k[3600]) {
  IHEX_STIF_LIN(option, x, e, nu, k);
}
void BesecSolidSource::node_forces(int iel, double f[60]) { IHEX_NFOR(0, iel, f); }

namespace {
BesecSolidSource g_default;
BesecSolidSource* g_source = nullptr;

struct FaceElement {
  int se = 0, iel = 0, face = 0;
  double sign = 1.0;   // node-force sign of the element's own chosen face
};

double dist2(const std::array<float, 3>& c, const float p[3]) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += (static_cast<double>(c[static_cast<std::size_t>(k)]) - p[k]) * (static_cast<double>(c[static_cast<std::size_t>(k)]) - p[k]);
  return s;
}

}  // namespace

BesecSolidSource& besec_solid_source() { return g_source ? *g_source : g_default; }
void set_besec_solid_source(BesecSolidSource* source) { g_source = source; }

void BESEC_INT2(int k, int j) {
  BesecWork& w = besec_work();
  BesecSolidSource& src = besec_solid_source();
  const BesecRec& r = w.rec;
  const std::string_view tab = trimmed(r.tab.raw());
  MessBuf& mb = mess_buf();

  // The element faces in the beam-section plane, each element once.
  std::vector<FaceElement> elems;
  std::unordered_set<std::int64_t> seen;
  double moment[3] = {0, 0, 0}, area = 0.0;
  OlcSection sec;
  const float minus_b1[3] = {-w.b1[0], -w.b1[1], -w.b1[2]};
  for (const BesecListed& l : w.list) {
    olc_source().section_pfh(l.part, l.f, l.h, "BESEC_INT1_16", sec);
    ++w.olc_reads;
    for (int iel : sec.elems) {
      const std::int64_t key = (static_cast<std::int64_t>(sec.superelement) << 32) | static_cast<std::uint32_t>(iel);
      if (!seen.insert(key).second) continue;
      auto candidate = [&](const float dir[3], int& face, std::array<float, 3>& c, float& a) {
        int type = 0;
        std::array<int, 8> nodes{};
        src.face(sec.superelement, iel, dir, type, face, nodes);
        if (type != 3) {
          mb.set(2, " ***ERROR met in subroutine BESEC_INT2: integration of node forces. ");
          mb.set(3, plat::Line() << plat::A("          superelement: ") << plat::I(4, sec.superelement)
                                 << plat::A(" internal element: ") << plat::I(6, iel));
          mb.set(4, "          illegal element type found.   ");
          mb.set(5, "          BESEC ... MET=2 is implemented for 20-nodes solid elements only. ");
          mb.set(6, "          Hint: try BESEC ... MET=1  ");
          ERROR_STOP(6);
        }
        std::array<float, 24> pts{};
        for (int q = 0; q < 8; ++q) {
          const std::array<float, 3> x = src.node(sec.superelement, nodes[static_cast<std::size_t>(q)]);
          for (int c = 0; c < 3; ++c) pts[static_cast<std::size_t>(3 * q + c)] = x[static_cast<std::size_t>(c)];
        }
        src.face_centre(pts, c, a);
      };
      int face1 = 0, face2 = 0;
      std::array<float, 3> c1{}, c2{};
      float a1 = 0.0f, a2 = 0.0f;
      candidate(minus_b1, face1, c1, a1);
      candidate(w.b1, face2, c2, a2);
      FaceElement fe{sec.superelement, iel, 0, 1.0};
      // The face nearer the section's point; a tie takes the face towards +B1.
      const bool plus = dist2(c2, sec.xyz) <= dist2(c1, sec.xyz);
      const std::array<float, 3>& c = plus ? c2 : c1;
      const double a = plus ? a2 : a1;
      fe.face = plus ? face2 : face1;
      fe.sign = plus ? 1.0 : -1.0;   // the negated face-side value
      for (int q = 0; q < 3; ++q) moment[q] += a * c[static_cast<std::size_t>(q)];
      area += a;
      elems.push_back(fe);
    }
  }
  double centre[3];
  for (int q = 0; q < 3; ++q) centre[q] = moment[q] / area;
  std::array<double, 4>& g = w.geometry[static_cast<std::size_t>(k)];
  for (int q = 0; q < 3; ++q) g[static_cast<std::size_t>(q)] = centre[q];

  if (tab.find("GE") != std::string_view::npos) {
    std::vector<std::string> lines = {"", label_int("Beam section geometry data, section No.", 4, j)};
    for (int n = 1; n <= r.areas; ++n) lines.push_back(besec_area_line(r, n, k));
    const double b1[3] = {w.b1[0], w.b1[1], w.b1[2]}, b2[3] = {w.b2[0], w.b2[1], w.b2[2]},
                 b3[3] = {w.b3[0], w.b3[1], w.b3[2]};
    lines.push_back("                          X         Y         Z");
    lines.push_back(besec_xyz_line("centre coordinates :", centre));
    lines.push_back(besec_xyz_line("1-axis             :", b1));
    lines.push_back(besec_xyz_line("2-axis             :", b2));
    lines.push_back(besec_xyz_line("3-axis             :", b3));
    lines.push_back((plat::Line() << plat::A("integration area   :") << plat::F(10, 3, area)).str());
    reader::print_block(lines);
  }
  const bool fm = tab.find("FM") != std::string_view::npos;
  if (fm) besec_fm_heading();

  const std::string option = src.integration_option();
  const int nd = w.ncases;
  const double b[3][3] = {{w.b1[0], w.b1[1], w.b1[2]}, {w.b2[0], w.b2[1], w.b2[2]}, {w.b3[0], w.b3[1], w.b3[2]}};
  std::vector<double> kmat(3600), u(60), f(60), disp(static_cast<std::size_t>(20 * 3 * nd));
  for (const FaceElement& fe : elems) {
    double e = 0.0, nu = 0.0, x[60];
    std::array<int, 20> nodes{};
    src.material(fe.se, fe.iel, e, nu);
    src.element(fe.se, fe.iel, nodes, x);
    const bool from_nfor = src.node_forces_flag(fe.iel);
    if (!from_nfor) {
      src.stiffness(option, x, e, nu, kmat.data());
      for (int n = 0; n < 20; ++n) src.displacements(nodes[static_cast<std::size_t>(n)], nd, &disp[static_cast<std::size_t>(3 * nd * n)]);
    }
    std::array<int, 8> pos{};
    src.face_positions(3, fe.face, pos);
    for (int d = 1; d <= nd; ++d) {
      if (from_nfor) {
        src.node_forces(fe.iel, f.data());
      } else {
        for (int n = 0; n < 20; ++n)
          for (int c = 0; c < 3; ++c)
            u[static_cast<std::size_t>(3 * n + c)] = disp[static_cast<std::size_t>(3 * nd * n + 3 * (d - 1) + c)];
        for (int row = 0; row < 60; ++row) {
          double s = 0.0;
          for (int col = 0; col < 60; ++col) s += kmat[static_cast<std::size_t>(row + 60 * col)] * u[static_cast<std::size_t>(col)];
          f[static_cast<std::size_t>(row)] = s;
        }
      }
      double F[3] = {0, 0, 0}, M[3] = {0, 0, 0};
      for (int q = 0; q < 8; ++q) {
        const int p = pos[static_cast<std::size_t>(q)] - 1;
        double fq[3], dx[3];
        for (int c = 0; c < 3; ++c) {
          fq[c] = fe.sign * f[static_cast<std::size_t>(3 * p + c)];
          dx[c] = x[3 * p + c] - centre[c];
          F[c] += fq[c];
        }
        M[0] += dx[1] * fq[2] - dx[2] * fq[1];
        M[1] += dx[2] * fq[0] - dx[0] * fq[2];
        M[2] += dx[0] * fq[1] - dx[1] * fq[0];
      }
      for (int a = 0; a < 3; ++a) {
        w.force(k, d, a) += F[0] * b[a][0] + F[1] * b[a][1] + F[2] * b[a][2];
        w.force(k, d, 3 + a) += M[0] * b[a][0] + M[1] * b[a][1] + M[2] * b[a][2];
      }
    }
  }
  if (!fm) return;
  // No phase and no imaginary part: the node forces are those of the real displacements.
  for (int d = 1; d <= nd; ++d) {
    const double v[6] = {w.force(k, d, 0), w.force(k, d, 1), w.force(k, d, 2),
                         w.force(k, d, 3), w.force(k, d, 4), w.force(k, d, 5)};
    mb.set(1, besec_fm_line(d, false, j, v));
    MESS_PRI(1);
  }
}

}  // namespace ktr
