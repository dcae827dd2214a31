// What the FE-results routines use of the FE analysis runs (program/analysis/): the element
// table of the analysis model with its kind codes (9 and 10: the variable-stiffness shells),
// their material matrices (DMATR_ELE), an analysis element's nodes and coordinates
// (ELMNOD_FEM), and the node coordinates NODC of the in-house model (YQ_MODEL of
// program/femodel/solver_model.h, which the T-file reader fills).
//
// They are reached through one interface, AnalysisServices: by default it forwards to the
// routines below, which the FE analysis runs define (program/analysis/layered_cards.cpp,
// model_pre.cpp, fem_lists.cpp) and install with set_analysis_routines as the program loads
// (program/analysis/analysis_routines.cpp), since the FE results stand below the analysis
// runs; tests install a model of their own with set_analysis_services.
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

// Units of the card files of an analysis: MORSE.NLI (the MORSSEL cards of the
// variable-stiffness elements, written by MORSE_ELA) and the LCASE cards.
inline constexpr int MORSE_UNIT = 50;
inline constexpr int LCASE_UNIT = 55;

// The routines above, as the FE analysis runs install them.
struct AnalysisRoutines {
  int (*element_count)() = nullptr;
  int (*element_kind)(int e) = nullptr;
  void (*material_matrix)(int iel, double d[20]) = nullptr;
  int (*deck_start)(int e, int n) = nullptr;
  void (*element_nodes)(int e, int& type, int& n, std::int32_t* nodes, float* xyz) = nullptr;
};
void set_analysis_routines(const AnalysisRoutines& r);

class AnalysisServices {
 public:
  virtual ~AnalysisServices() = default;
  virtual int element_count();
  virtual int element_kind(int e);
  virtual void material_matrix(int e, std::array<double, 20>& d);
  virtual int deck_start(int e, int n);
  virtual void element_nodes(int e, int& type, int& n, std::int32_t* nodes, float* xyz);
  // NODC: the node count and node k's three coordinates (1 <= k <= count).
  virtual int node_count();
  virtual const double* node(int k);
};
AnalysisServices& analysis_services();
// Installs services (not owned); nullptr goes back to the default ones.
void set_analysis_services(AnalysisServices* s);

}  // namespace ktr
