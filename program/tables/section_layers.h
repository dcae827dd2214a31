// The section layer tables: TAB=SR (every rebar layer of every design section), TAB=RS (the
// rebar layer areas summed per face and direction), TAB=SS (the stirrups) and TAB=ST (every
// tendon layer), as the design model holds them on the DEC-file. The entries TABLE_SR,
// TABLE_RS, TABLE_SS and TABLE_ST are declared in table_entries.h.
#pragma once

#include <vector>

#include "program/common/rlay_sec.h"

namespace ktr::tables {

// One face-direction group of TAB=RS.
struct RebarGroup {
  int face = 0;
  float angle = 0.0f;
  float area = 0.0f;
  float x3 = 0.0f;
};
// The groups of the layers in the order they were opened: a layer joins the first group of
// its face and exactly its direction angle. The list grows as far as the section needs.
void rebar_groups(const RlaySec& layers, std::vector<RebarGroup>& groups);
// The direction angle from the stored cosine and sine (degrees, -180 to 180).
float layer_alfa(float cosine, float sine);

}  // namespace ktr::tables
