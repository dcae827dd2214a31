// The FE results as the section generators, builders and section forces read them: the
// attached KLN file, else the attached ABAQUS results, through the FE-results readers
// (kln_readers.h, aba_readers.h). Superelements are given by their numbers (FE_SUPEL column
// 2, what the section records hold); for ABAQUS results the readers take the instance's
// position, which reader() gives (the geometry routines of elm_geometry.h take it too).
//
// Every method can be replaced: tests install a source of their own with set_section_fe()
// (models held in memory, counted reads).
//
//   SectionFe& fe = section_fe();
//   fe.stress_points(se, iel, nsp, nax, xyz, axes);   // coordinates in the file's units
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

struct ElsetTable;

class SectionFe {
 public:
  virtual ~SectionFe() = default;

  // KLN results attached (else ABAQUS results are read).
  virtual bool kln();
  // Length factor (millimetres per model unit) and force factor (newtons per model unit).
  virtual float length_factor();
  virtual float force_factor();
  // FE_SUPEL: rows and the number of the first superelement.
  virtual int superelements();
  virtual int first_superelement();
  // Makes superelement se current (SUPELM_SEL only when it is not, SUPELM_ABA).
  virtual void select(int se);
  // The superelement argument of the readers and geometry routines: se itself for a KLN
  // model, the instance's position for ABAQUS results.
  virtual int reader(int se);
  // SUPELM_GET: the element of external number `ext`; false when there is none.
  virtual bool find(int se, int ext, int& iel, int& type);
  // FE_ELEM of the current superelement: rows, external number, type code.
  virtual int element_count();
  virtual int external(int iel);
  virtual int type(int iel);

  // ELMNOD / ELMNOD_ABA: type, node count, node numbers and coordinates (model units).
  virtual void nodes(int se, int iel, int& type, int& nnod, std::array<int, 20>& nodes,
                     std::array<float, 60>& xyz);
  // NODCOR / NODCOR_ABA (model units).
  virtual std::array<float, 3> node(int se, int node);
  // ELMSTT (KLN): nsp points, nax axis blocks (nine direction cosines each; one block that
  // holds for every point when nax is 1), coordinates of every point. ABAQUS: ELMPOI_ABA,
  // one identity block.
  virtual void stress_points(int se, int iel, int& nsp, int& nax, std::vector<float>& xyz,
                             std::vector<float>& axes);
  // ELMSTR_ALL / ELMSTR_ABA for every point: 12 values per point (real part 1-6,
  // imaginary part 7-12) for run and result-case reference lc; nrow 1 or 2.
  virtual void element_stresses(int run, int lc, int se, int iel, int& nsp, int& nrow,
                                std::vector<float>& out);
  // ELMSTR / ELMSTR_ABA of one point.
  virtual void point_stresses(int run, int lc, int se, int iel, int isp, int& nrow,
                              std::array<float, 12>& out);
  // FE_SUPTRAN of the current superelement (rotation column by column, translation) and a
  // vector mapped with it into the global axes (fe_vector).
  virtual std::array<double, 12> transformation();
  virtual std::array<float, 3> map(const std::array<float, 3>& v);

  // ABAQUS: integration point ipt (coordinates, nine direction cosines), its shell
  // thickness, and the section forces of every OLC of OLC_LIST (8 per OLC, SECMOM_ABA).
  virtual void aba_point(int se, int iel, int ipt, std::array<float, 3>& xyz,
                         std::array<float, 9>& dc);
  virtual float aba_thickness(int se, int iel, int ipt);
  virtual void aba_forces(int se, int iel, int ipt, int type, std::vector<float>& res);

  // GET_ELSETS / ELSET_ABA of superelement se.
  virtual const ElsetTable& element_sets(int se);

  // Raised when another source is installed: what a routine keeps of the results (the
  // stresses of the element last integrated) is valid for one epoch.
  static std::uint64_t epoch();
};

SectionFe& section_fe();
// Installs a source (not owned); nullptr goes back to the attached results.
void set_section_fe(SectionFe* source);

}  // namespace ktr
