// MCFTGM_LAY: the through-thickness layer model of the current design section, and the
// section data it is built from (so that a test can build one without the project files).
#pragma once

#include <array>
#include <vector>

#include "program/generalmethod/gm_layers.h"

namespace ktr {

// One rebar layer as the layer model sees it.
struct GmRebar {
  float z = 0.0f;        // through-thickness coordinate (m)
  float angle = 0.0f;    // degrees
  float spacing = 0.0f;  // bar spacing s (m)
  float term = 0.0f;     // spacing term s + 0.1 d / rho (m)
  float diameter = 0.0f; // of its RETYP type (m)
};

struct GmSectionData {
  float h = 0.0f;
  std::vector<GmRebar> rebar;
  std::vector<float> tendon_z;
  // Through-thickness zones of the OLC-file section (lower, upper); empty or one zone: none.
  std::vector<std::array<float, 2>> zones;
  int gr = 0;                  // normal-weight grade of the concrete set (0: fibre concrete)
  bool crasp = false;          // the set refers to a CRASP set: fixed spacings
  float sx = 0.0f, sy = 0.0f;  // face-1 spacings of that set (m)
  float stirrup_area = 0.0f;   // m2/m2
  float stirrup_term = 0.0f;   // stirrup crack-spacing term (m)
  int n_lay = 10;
};

// Builds the layer model of `s` into g (arrays sized by the caller for at least this section).
// A missing bar or stirrup diameter ends the run.
void gm_build_layers(const GmSectionData& s, GmLayers& g);

// The data of the current design section (SECTION_CUR, RLAY_SEC, TLAY_SEC, GSEC_REC when the
// OLC-file holds sections, the CMPGM set of the section, DEPAR N_LAY).
GmSectionData gm_section_data();

// The model of the current design section into GM_LAYERS().
void MCFTGM_LAY();

}  // namespace ktr
