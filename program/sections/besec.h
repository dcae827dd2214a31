// BESEC: beam sections, cuts through beam-like regions of the shell model made of strips of
// shell sections (integration areas). After a design run BESEC_MAN integrates, for every beam
// section and design case of the DEC-file, the section forces of its shell sections
// (BESEC_INT1, MET=1) or the node forces of its 20-node solid elements (BESEC_INT2, MET=2)
// into N, V2, V3, T, M2, M3 about the beam section's axes and prints them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/common/dec_olc.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct BesecRec {
  static constexpr int kMaxAreas = 64;
  Text<8> tab;                       // TAB= print requests (GE, FM, GR)
  std::int32_t bs1 = 0, bs2 = 0;     // beam-section range
  std::int32_t areas = 0;            // integration areas, 0 to 64
  std::int32_t met = 1;              // 1 shell-section forces, 2 element node forces
  Text<8> part[kMaxAreas];
  // 0 no section range, 1 FS= first (F start and step, H range), 2 HS= first.
  std::int32_t kind[kMaxAreas] = {};
  std::int32_t fs[kMaxAreas][2] = {};
  std::int32_t hs[kMaxAreas][2] = {};
  std::int32_t ax[kMaxAreas] = {};   // axis code of variable beam axes: 1, -1, 2, -2
  float b1[3] = {}, b2[3] = {}, b3[3] = {};
  static BesecRec defaults();        // every AX code 1
};

// BESEC_SETS ("BESEC_DMA-1", "-2"); a beam-section line appends, an area line rewrites the last.
StatTable<BesecRec>& BESEC_SETS();

// A listed shell section of the current beam section.
struct BesecListed {
  std::string part;
  int f = 0, h = 0;
  int dec_index = 0;   // design-section number on the DEC-file
  int ax = 1;          // AX code of its area
};

// The work data of the beam-section routines: the record in hand, the shell-section list of
// the current beam section, its axes, and the results of the record (row k = j - BS1).
struct BesecWork {
  BesecRec rec;
  std::vector<BesecListed> list;
  // The OLC-file record of every listed section and its section forces per design case
  // (8 real then 8 imaginary), read once per beam section.
  std::vector<OlcSection> olc;
  std::vector<float> dec_forces;     // 16 per (listed section, design case)
  float b1[3] = {}, b2[3] = {}, b3[3] = {};
  int ncases = 0;
  std::vector<std::int32_t> created;             // per row
  std::vector<std::array<double, 4>> geometry;   // centre X, Y, Z and the distance s
  std::vector<double> forces;                    // 6 per (row, case)
  // Records read by the beam-section routines since the counts were last cleared.
  long long olc_reads = 0, dec_reads = 0;
  double& force(int k, int d, int c) {
    return forces[(static_cast<std::size_t>(k) * static_cast<std::size_t>(ncases) + static_cast<std::size_t>(d - 1)) * 6 +
                  static_cast<std::size_t>(c)];
  }
  const float* dec_force(int i, int d) const {
    return &dec_forces[(static_cast<std::size_t>(i) * static_cast<std::size_t>(ncases) + static_cast<std::size_t>(d - 1)) * 16];
  }
};

// Integration width of the shell section whose record is current in GSEC_REC, for the beam
// axis b1: the span between opposite mid-side nodes of its element that lies closer to the
// beam-section plane (element nodes of the FE model, scaled to m).
void BESEC_WIDTH(const float b1[3], float& w);
// The same for a section record at hand (the beam sections and the load scaling use it).
float besec_width(const OlcSection& sec, const float b1[3]);

// The lines of the geometry blocks: area n of record r at position k ("Part= <part>  FS=<F>
// HS=<h1-h2>" or "Part= <part>  HS=<H>  FS=<f1-f2>"), and a label with three F10.3 values.
std::string besec_area_line(const BesecRec& r, int n, int k);
std::string besec_xyz_line(std::string_view label, const double v[3]);
std::string besec_xyz_line(std::string_view label, const float v[3]);
// The line of the force table (TAB=FM) of design case d (identification, the phase when
// with_phase and not negative, else 4 blanks, j and the six values rounded).
std::string besec_fm_line(int d, bool with_phase, int j, const double v[6]);

// The beam components of one section's forces (N1, N2, N12, M1, M2, M12, V1, V2 in its
// axes) for the direction cosines r[a][b] = beam axis a . section axis b: p = n'(1,1),
// n'(1,2), n'(1,3) and q = m'(1,1), m'(1,2), m'(1,3) of the transformed tensors.
void beam_components(const float r[3][3], const float f[8], float p[3], float q[3]);

// The element services of the node-force integration (MET=2): the FE model's element
// geometry, the NOD-file displacements and the in-house solver's stiffness and node forces.
// The default source calls them; a test installs its own.
class BesecSolidSource {
 public:
  virtual ~BesecSolidSource() = default;
  // ELMPLV: the face of the element towards dir, its type code and its 8 nodes.
  virtual void face(int se, int iel, const float dir[3], int& type, int& face, std::array<int, 8>& nodes);
  virtual std::array<float, 3> node(int se, int n);                                   // NODCOR
  virtual void face_centre(const std::array<float, 24>& pts, std::array<float, 3>& c, float& area);  // ELMCE8
  virtual void material(int se, int iel, double& e, double& nu);                      // ELMMAT
  virtual void element(int se, int iel, std::array<int, 20>& nodes, double x[60]);    // ELMNOD
  virtual void face_positions(int type, int face, std::array<int, 8>& pos);           // ELMPLN task 1
  // GET_LNOD: the translations of node n for design cases 1 .. ncases (3 per case).
  virtual void displacements(int n, int ncases, double* u);
  virtual std::string integration_option();                                           // INTEG_CHE
  // True when the element's forces come from IHEX_NFOR (flag 1 of the element table, or a
  // restart from a construction-stage analysis).
  virtual bool node_forces_flag(int iel);
  virtual void stiffness(const std::string& option, const double x[60], double e, double nu, double k[3600]);
  virtual void node_forces(int iel, double f[60]);                                    // IHEX_NFOR
};

// The statement reader (the one reader signature of program/run/readers.h).
void BESEC_DMA(int count, Items& items, int len);

}  // namespace ktr
