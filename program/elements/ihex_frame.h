// The frame that the hexahedron's load, force and strain kernels share (IHEX_RLOA,
// IHEX_THLO_NLI, IHEX_WPLO, IHEX_NLOA_CaS, IHEX_STRA_ELM, IHEX_NFOR): the element's records and
// node data, the design sections that cross it, the placing of a point on the element's Gauss
// line, the strain at a point, the section and layer frames, the weights, the element vector and
// its assembly into a global vector. Not for outside callers.
//
// A design section crosses the element along the line through Gauss points a and b of the
// 2x2x2 rule; the element holds the section's through-thickness range z1..z2 (zm its middle,
// h = z2 - z1), n concrete points at the middles of n equal slices and the rebar and tendon
// layers of the section that lie in its range. Record values that index the element's arrays
// are checked once by IHEX_SECTION_CHE when the model is built; the frame checks them again
// (cheap integer tests, an internal-error stop) so that no kernel reads outside its records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/elements/ihex_tables.h"
#include "program/common/section_cur.h"
#include "program/femodel/ihex_stage_services.h"

namespace ktr::ihex {

// A kernel's name and its location text: "    subr. " and the name, blank-padded to 80.
struct Kernel {
  std::string_view name;
  std::string loc;
  explicit Kernel(std::string_view n);
};

// Construction stages are defined (at least one STPCS record): units 74 to 84 exist.
bool stages_defined();
// "DEC" for a stage index of 0 or less, else the stage type word of STPCS record is, trimmed.
std::string_view stage_word(int is, const Kernel& k);
// The temperature of stage is (word 69 of its STPCS record).
float stage_temperature(int is, const Kernel& k);

// The element's own records and node data.
struct ElementData {
  int iel = 0;
  int32_t rec[24] = {};
  double x[60] = {};    // node coordinates, node by node
  double u[60] = {};    // current displacements (LDIS) when gathered
  double u0[60] = {};   // the stage-displacement record (unit 74) when read, widened
};
// With stages defined the unit-74 record into u0 and the unit-75 record into STRE_LAY(), then
// the unit-45 record; x from NODC and, when want_u, u from LDIS by model node numbers. With
// held, while sections are held (hold_sections), each of these records comes from the records
// of its unit held over the sweep (kHeldElementRecords consecutive records read in one
// transfer, of unit 75 an eighth of that); otherwise, and when those cannot be read, by
// itself, a failed read stopping as before.
void read_element_data(const Kernel& k, int iel, bool want_u, ElementData& d, bool held = false);
// The unit-45 record, x and, when want_u, u (the kernels that read the stage records
// themselves).
void read_element_geometry(const Kernel& k, int iel, bool want_u, ElementData& d);

// Design section m current for a design case: GET_DSEC(m), then GET_GSEC_PFH by the part, F-
// and H-section of SECTION_CUR.
void current_section(const Kernel& k, int m);
// Design section m current inside the construction stages: its own rebar and tendon layers by
// GET_DSEC(m) (the STEP file holds none), its STEP block into SECTION_CUR by GET_STEPDSEC,
// then GET_GSEC_PFH.
void current_stage_section(const Kernel& k, int m);
// Shell section m by GET_GSEC and the STEP block of its part, F- and H-section; with layers,
// the section's own rebar and tendon layers by GET_DSEC(m) first.
void current_shell_section(const Kernel& k, int m, bool layers);

// The element inside the current section (GSEC_REC, SECTION_CUR), slot p = NL_ELM column 9.
struct Crossing {
  int m = 0, p = 0;
  float z1 = 0.0f, z2 = 0.0f, zm = 0.0f, h = 0.0f;
  float top = 0.0f;   // upper limit of the top element of the section's stack
  int a = 0, b = 0, n = 0, o = 0, q = 0;
  float t = 0.0f, c1 = 0.0f, c2 = 0.0f;
  int cmpnl = 0;
  float e[3][3] = {};   // section axes e1, e2 (in the plane), e3 (across)
  double ts[36] = {};   // TMAT6(e1, e2, e3), widened
  // Zone bounds: a point strictly below zlo or above zhi lies in a tension zone (zone 2).
  float zlo() const { return c1 - t / 2.0f; }
  float zhi() const { return t / 2.0f - c2; }
};
// What a crossing takes of the current section: the element stack of its OLC-file record
// (GSEC_REC: the elements, per slot the point count, offset, z1, z2 and Gauss points; the slots
// past the stack's elements are left as they were), the
// position q, the thickness, the axes with their TMAT6, and c1, c2 and the CMPNL set of
// SECTION_CUR.
struct SectionStack {
  int ne = 0;
  int elem[10] = {}, n[10] = {}, o[10] = {}, a[10] = {}, b[10] = {};
  float z1[10] = {}, z2[10] = {};
  int q = 0;
  float t = 0.0f, c1 = 0.0f, c2 = 0.0f;
  int cmpnl = 0;
  float e[3][3] = {};
  double ts[36] = {};
};
// With keep, axes of the same bits as st's own keep st's TMAT6 (returns true) instead of forming
// it again.
bool stack_of_current(SectionStack& st, bool keep = false);
// need_q: the kernel reads the layer records at the section's position q (1 to 4).
void take_crossing(const Kernel& k, int iel, int m, bool need_q, Crossing& c);
void take_crossing(const Kernel& k, int iel, int m, bool need_q, const SectionStack& st, Crossing& c);
// The current section's rebar and tendon layers fit the free-strain record (30 each).
void check_layer_counts(const Kernel& k, int iel, int m);
// Section m of a layered element: made current (current_stage_section inside the stages, else
// current_section), its layer counts checked, with free_strains its INIST.NLI record read into
// fs, and the element's crossing taken.
void begin_section(const Kernel& k, int iel, int m, bool stage, bool free_strains, bool need_q,
                   float fs[160], Crossing& c);

// Concrete point j (1 to n) at the middle of slice j; its zone; whether a layer at z belongs to
// the element (z1 <= z < z2, the top element of the stack closed at z2: a layer on the face
// between two elements belongs to one of them) (the three inline, ihex_frame_loops.h); the
// natural point of z on the Gauss line.
inline float concrete_z(const Crossing& c, int j);
inline int zone_of(const Crossing& c, float z);
inline bool layer_in_element(const Crossing& c, float z);
void place(const Crossing& c, float z, double xi[3]);
// The weights of Gauss points a and b that place the point of z on the line.
void edge_weights(const Crossing& c, float z, float& wa, float& wb);

// The natural derivatives of the 20 shape functions on the line through Gauss points a and b of
// the 2x2x2 rule, as quadratics in the natural coordinate that varies along it (axis):
// dN_k/dxi_c = d[0][c][k] + d[1][c][k] t + d[2][c][k] t^2. Exact: along such a line every
// derivative of the serendipity functions is of second degree at most.
struct LineTable {
  int axis = 0;
  double d[3][3][20] = {};
  double dt[20][10] = {};   // the same by nodes: dt[k][3m + c] = d[m][c][k] (and a zero)
};
const LineTable& line_table(int a, int b);

class GaussLine;
struct Point;
// Up to kMax points of one Gauss line formed together, component by component (structure of
// arrays), so the compiler takes them in vector lanes: the line coordinate, det J and the
// inverse Jacobian of each, with the very operations of GaussLine::point. Lanes in sets of four.
template <int N>
struct PointLanes {
  static_assert(N % 4 == 0, "a batch's lanes go in sets of four");
  static constexpr int kMax = N;
  int n = 0;
  alignas(32) double t[N];
  alignas(32) double detj[N];
  alignas(32) double aji[9][N];
  void get(GaussLine* line, int i, Point& pt) const;
};
using PointBatch = PointLanes<12>;
// A line's layers and concrete points together (IHEX_RLOA): ten of each fill five sets.
using LineBatch = PointLanes<20>;
// A point of a crossing's Gauss line: the line coordinate t, det J and the inverse Jacobian
// (aji[b + 3c] = dxi_c/dx_b), as IHEX_SHAP_DER forms them.
struct Point {
  GaussLine* line = nullptr;
  double t = 0.0;
  double detj = 0.0;
  double aji[9] = {};
};

// The element on the Gauss line of one crossing. The Jacobian, the natural gradients of the
// displacement fields the kernel asks for and the element vectors are kept as quadratics (and
// moments) in the line coordinate, so a point costs a 3 x 3 inversion and a few 3 x 3 products
// instead of the 20 nodes' global derivatives. A field's gradient is taken from its values at
// its first use on the line (the kernels' fields do not change while their points are
// integrated); the points' contributions to a vector are summed as moments and added to it by
// flush(), which the point loops call when they end.
class GaussLine {
 public:
  // With by_components the vectors the line adds to hold their entries by components,
  // f[20 a + k] for component a of node k, instead of node by node (f[3 k + a]): the line's sums
  // then go to them four nodes at a time.
  GaussLine(const Kernel& k, const ElementData& d, const Crossing& c, bool by_components = false);
  GaussLine(const GaussLine&) = delete;
  GaussLine& operator=(const GaussLine&) = delete;

  const Kernel& kernel;
  const ElementData& data;
  const Crossing& crossing;

  // The point of section coordinate z (placed as place() does). A det J that is not positive
  // stops the run naming the kernel and the element.
  void point(float z, Point& pt);
  // The points of section coordinates z[0..n-1] (n at most the batch's kMax) together; a det J
  // that is not positive stops the run as point() does, at the first such point.
  template <int N>
  void points(const float* z, int n, PointLanes<N>& b);
  // grad[3a + b] = du_a/dx_b of the field u at the point.
  void gradient(const Point& pt, const double u[60], double grad[9]);
  // f += w B^T sig at the point (sig global: xx, yy, zz, xy, xz, yz).
  void add(const Point& pt, const double sig[6], double w, double f[60]);
  // The moments summed so far added into their vectors.
  void flush();
  // By the batch's points p: eps[r][p] the strains (global components) of the field u, as
  // strain_at forms them.
  template <int N>
  void strains(const PointLanes<N>& b, const double u[60], double eps[6][N]);
  // f += w[p] B^T sig[.][p] at the batch's points p with on[p], in their order, as add() does.
  template <int N>
  void add(const PointLanes<N>& b, const double sig[6][N], const double w[N], const bool on[N], double f[60]);

 private:
  static constexpr int kFields = 3, kTargets = 2;
  struct Field {
    const double* u = nullptr;
    double h[3][9];   // natural gradient du_a/dxi_c, [power][3a + c]
  };
  struct Target {
    double* f = nullptr;
    double a[3][9];   // moments of w sig J^-T, [power][3a + c]
  };
  // The kept field of u (taken now at its first use), -1 when the line keeps no more fields.
  int field(const double u[60]);
  // The target of f (begun now at its first use), -1 when the line keeps no more targets.
  int target(double f[60]);
  // The natural derivatives at t: n[c][k].
  void derivatives(double t, double n[3][20]) const;
  // s[a][3m + c] = sum over the nodes of v_ka d[m][c][k] (s[a][9] = 0).
  void line_sums(const double v[60], double s[3][10]) const;
  // The steps for more fields or vectors than the line keeps, point by point (ihex_frame.cpp):
  // out of line and apart from the kernels' code, which they would only spread out (built for
  // PointBatch and LineBatch).
  template <int N>
  [[gnu::cold, gnu::noinline]] void strains_by_points(const PointLanes<N>& b, const double u[60], double eps[6][N]);
  template <int N>
  [[gnu::cold, gnu::noinline]] void add_by_points(const PointLanes<N>& b, const double sig[6][N], const double w[N],
                                                  const bool on[N], double f[60]);
  // h[3a + c] = du_a/dxi_c of u at t from the derivatives there.
  [[gnu::cold, gnu::noinline]] void natural_gradient(double t, const double u[60], double h[9]) const;
  // f_ka += M[3a + c] dN_k/dxi_c at t (f in the line's layout).
  [[gnu::cold, gnu::noinline]] void add_at_point(double t, const double mm[9], double f[60]) const;

  const LineTable& tab_;
  double ga_ = 0.0, gb_ = 0.0;   // the line coordinate of Gauss points a and b
  double j_[3][9];   // Jacobian, [power][c + 3r] as jacobian_inverse forms it
  Field fields_[kFields];
  Target targets_[kTargets];
  int nfields_ = 0, ntargets_ = 0;
  bool by_components_ = false;
};

// The strains (global components) of the displacements u at the point.
void strain_at(const Point& pt, const double u[60], double eps[6]);

// The section strain of u at concrete point j (T eps), its in-plane normal strains less the
// point's free strain fs[o + j - 1] when fs is given.
void concrete_strain(const Point& pt, const Crossing& c, const double u[60], const float* fs, int j,
                     double el[6]);

// y = T x and y = T^T x for a 6 x 6 frame by columns.
void to_frame(const double t[36], const double x[6], double y[6]);
void to_global(const double t[36], const double x[6], double y[6]);

// The first row of TMAT6(r1, r2, r3) of a layer with direction components d1, d2 along the
// section axes and slope tan b: r . eps is the strain along the layer, s r the global stress of
// a stress s along it.
struct LayerFrame {
  double r[6];
};
void layer_frame(const Crossing& c, float d1, float d2, float tanb, LayerFrame& f);
double along(const LayerFrame& f, const double eps[6]);
// The same row for the layer's direction in the section axes themselves: r . eps' is the strain
// along the layer of a strain eps' in section components.
LayerFrame section_direction(float d1, float d2, float tanb);

// Weights, rounded to single precision: a layer of area a per unit width, a concrete point.
float layer_weight(float a, double detj, float h);
float concrete_weight(double detj, int n);
// f += w B^T sig (sig global, xx, yy, zz, xy, xz, yz), through the point's line.
void add_element_vector(const Point& pt, const double sig[6], double w, double f[60]);
// f += w s B^T r: a stress s along a layer.
void add_layer_vector(const Point& pt, const LayerFrame& lf, double s, double w, double f[60]);

// A force vector with a value that is not finite stops the run naming the kernel and element.
void check_finite(const Kernel& k, int iel, const double f[60]);
// f1 + f2 (f2 may be null) checked by check_finite and added to v by add_to_global.
void assemble(const Kernel& k, int iel, const int32_t rec[24], const double f1[60], const double* f2,
              double sign, bool stage_numbers, std::vector<double>& v);
// v(3n-2 .. 3n) += sign f(3i-2 .. 3i) for element node i and model node n, or with
// stage_numbers the node's number SNOD_STP(n) in the stage equation system.
void add_to_global(const Kernel& k, int iel, const int32_t rec[24], const double f[60], double sign,
                   bool stage_numbers, std::vector<double>& v);

// The layers of the current section that belong to the line's element, rebar layers first (area
// above 1.0E-6; none when pick.rebar is false), then tendon layers (area above tendon_area;
// with word4 1 also TLAY_SEC word 4 positive, with word4 2 not zero), each in layer order:
// f(tendon, j, area, z, set, frame, point) with j the layer's index from 0 and the point at
// the layer. The line's vectors are flushed at the end.
struct LayerPick {
  float tendon_area = 0.0f;
  int word4 = 0;
  bool rebar = true;   // false: the tendon layers alone
};
// A design section as the internal forces take it, made current once: SECTION_CUR, the stack,
// the rebar and tendon layers (rebar first, each in layer order; a layer's frame is formed at
// its first use) and, when read, the section's free-strain record: from a block or a window of
// records only the values that the stack's concrete points and the layers read.
struct HeldLayer {
  bool tendon = false;
  int j = 0;   // index in RLAY_SEC or TLAY_SEC, from 0
  float a = 0.0f, z = 0.0f;
  int set = 0, w4 = 0;
  float ep = 0.0f, d1 = 0.0f, d2 = 0.0f, tanb = 0.0f;
  bool framed = false;
  LayerFrame lf{};
};
struct HeldSection {
  const void* source = nullptr;   // the section source it came from
  int m = 0;
  int is = 0;   // the stage index it was taken for (0: the design model)
  bool fs_read = false;
  SectionCurRecord cur;
  SectionStack stack;
  int nlay = 0;
  HeldLayer lay[60];
  float fs[160];
};
// The free-strain records (INIST.NLI) of a call's sections read in one transfer: records
// first .. first + count - 1.
struct FreeStrainBlock {
  static constexpr int kMax = 8;
  int first = 0, count = 0;
  float fs[kMax][160];
  // Record m, or null when the block does not hold it.
  const float* of(int m) const {
    return m >= first && m < first + count ? fs[m - first] : nullptr;
  }
};
// The records of those sections ms[0..n-1] that section_for will take (not held) into b in one
// transfer, when they are two or more and lie within kMax consecutive records; otherwise, and
// when that transfer fails, b holds none: each is read by itself when taken, a failed read
// stopping there as before. While sections are held b holds none: take_section takes the
// records from those held over the sweep (kHeldFreeStrainRecords consecutive records read in one
// transfer), or, when those cannot be read, reads each by itself.
void read_free_strain_block(const int* ms, int n, int is, FreeStrainBlock& b);
// Section m made current for stage index is (as begin_section does, inside the stages for is
// above 0) and taken into hs; with pre its free strains are copied from pre instead of read.
// When hs held a complete section, the TMAT6 of its axes and the frames of its layers stay
// where the new section has axes of the same bits and, at the same place, a layer of the same
// direction bits: they are what forming them again would give.
void take_section(const Kernel& k, int iel, int m, int is, bool free_strains, HeldSection& hs,
                  const float* pre = nullptr);
// Section m for a kernel that may use held sections: while sections are held, the held copy of
// m when there is one from the same source and stage index (with its free strains when asked for),
// SECTION_CUR set from it; otherwise section m taken, into a held slot while held, else into
// local, its free strains from pre when pre holds them. GSEC_REC, RLAY_SEC and TLAY_SEC keep the
// last section read.
HeldSection& section_for(const Kernel& k, int iel, int m, int is, bool free_strains, HeldSection& local,
                         const FreeStrainBlock* pre = nullptr);
// Section ms[i] as section_for takes it, for a call that keeps using its sections ms[0..i-1]
// (taken so before) while it uses this one: one that would go to the held slot of another of
// those is taken into local instead.
HeldSection& section_of_call(const Kernel& k, int iel, const int* ms, int i, int is, bool free_strains,
                             HeldSection& local, const FreeStrainBlock* pre = nullptr);
// Holding on or off; either way the held sections and element records are dropped.
void hold_sections(bool on);
// The held slots, the element records and the sections' free-strain records held at most, and
// their size in bytes.
inline constexpr int kHeldSlots = 64;
inline constexpr int kHeldElementRecords = 256;
inline constexpr int kHeldFreeStrainRecords = 64;
std::size_t held_bytes();

template <class F>
void for_each_layer(GaussLine& line, LayerPick pick, F&& f);
// The layers of a taken section in batches of points, their strains of u (and u0) formed
// together: f(layer, point, e, e0) gives the stress along the layer (ihex_frame_loops.h). The
// line's vectors are left for the caller's next loop on the line to flush.
template <class F>
void for_each_layer_strain(GaussLine& line, LayerPick pick, HeldSection& hs, const double u[60], const double* u0,
                           double out[60], F&& f);
// Whether a layer of area a at z is taken by the pick.
bool layer_taken(const Crossing& c, LayerPick pick, bool tendon, float a, float z, int w4);
// The concrete points of the line's element: f(j, z, zone, point, weight) for j = 1 to n; the
// line's vectors are flushed at the end.
template <class F>
void for_each_concrete_point(GaussLine& line, F&& f);
// The same in batches, the section strains of u formed together: f(j, zone, el, ds) gives the
// section stress ds, or false; the stresses go to out in global axes (ihex_frame_loops.h).
template <class F>
void for_each_concrete_strain(GaussLine& line, const double u[60], const float* fs, double out[60], F&& f);
// The two above on one field u (no u0) in one stream of batches (LineBatch): the layers taken,
// then the concrete points, each lane as its own loop takes it; flushed at the end.
template <class FL, class FC>
void for_each_line_strain(GaussLine& line, LayerPick pick, HeldSection& hs, const double u[60], const float* fs,
                          double out[60], FL&& fl, FC&& fc);

// The material of the concrete points of a layered element by NL_ELM word 7: 1 the section's
// CMPNL law, 4 the elastomeric bearing (inactive: the points give nothing), any other value
// the isotropic matrix of the element's MISO material as stored.
struct ConcreteLaw {
  int model = 0;
  Bearing bear{1, 0.0f, 0.0f};
  double diso[36] = {};
};
void concrete_law(const Kernel& k, int iel, int model, ConcreteLaw& law);
// The section stress at a concrete point with the stored strain e0 (the point's six values of
// the layer state, STRE_LAY; null: none, a zero strain) and the strain el of the displacements:
// model 1 with secant, CMPNL_STR at e0 + el; model 1 otherwise the tangent at e0 times factor
// el; the bearing and the isotropic matrix times el. False for a point that gives nothing
// (inline, ihex_frame_loops.h).
inline bool concrete_stress(const ConcreteLaw& law, const Crossing& c, int zone, bool secant, double factor,
                            const float* e0, const double el[6], double sl[6]);
// sl = D (factor el), D the tangent matrix of CMPNL set `set` at the strain e0.
void tangent_stress(int set, int zone, const double e0[6], double factor, const double el[6], double sl[6]);

// The element's layer state (unit 75, into STRE_LAY), layer increment (unit 81, STRE_LAY_CHG)
// and creep-state (unit 76, CSTR_LAY) records.
void read_layer_records(const Kernel& k, int iel);

// Record m of INIST.NLI: all three items (160 values) or item 1 (100 values).
void read_free_strains(const Kernel& k, int m, bool item1_only, float fs[160]);

// The stop of a section record that does not fit the element arrays: the routine, the value,
// the section (part, F- and H-section of GSEC_REC, the design-section number when nsec > 0)
// and the element (when iel > 0).
[[noreturn]] void section_stop(std::string_view routine, std::string_view what, long long value,
                               int nsec, int iel);

// The stop of a det J that is not positive at a point (where: "a point" or "a Gauss point"),
// naming the kernel and the element.
[[noreturn]] void det_j_stop(const Kernel& k, int iel, double detj, std::string_view where = "a point");

// The element's stiffness for E and nu by the 2x2x2 rule (IHEX_STIF_LIN "REDU"); a det J that is
// not positive stops the run naming the kernel and the element.
void elastic_stiffness(const Kernel& k, int iel, const double x[60], double e, double nu, double kk[3600]);
// det J at the eight points of the 2x2x2 rule; one that is not positive stops the run as
// point_at does.
void check_gauss_points(const Kernel& k, int iel, const double x[60]);
// f = K u.
void times(const double kk[3600], const double u[60], double f[60]);

}  // namespace ktr::ihex

#include "program/elements/ihex_frame_loops.h"
