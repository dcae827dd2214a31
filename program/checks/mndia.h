// MNDIA: requests for M-N interaction diagrams of design sections. For a section and design
// case the diagram is the boundary of the safe region in the plane of one moment component
// (abscissa) and one membrane-force component (ordinate), the other forces held at their
// design-case values; a point is safe when the layered solution converges and neither the
// concrete nor the rebar utilization exceeds 1.0001. The design driver calls MNDIA_CRE once
// in run case 2 (sections from DESEC statements), after the design.
#pragma once

#include <array>
#include <cstdint>

#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct MndiaRec {
  Text<ITEM_LEN> id;      // the text after "ID="
  reader::Area area;      // PA=, FS=, HS=
  std::int32_t oc = 0;    // ordinate: 1 N1, 2 N2, 3 N12; 0 not given
  std::int32_t ac = 0;    // abscissa: 4 M1, 5 M2, 6 M12; 0 not given
};

// The requests in input order; 16 more slots each time the table is full.
StatTable<MndiaRec>& mndia_table();

void MNDIA_DMA(int count, Items& items, int len);

// The diagrams of every request, section and design case, printed.
void MNDIA_CRE();

// One diagram point: M, N, the face of the largest concrete utilization, that utilization,
// the rebar layer of the largest rebar utilization (from 1), that utilization.
using MndiaPoint = std::array<float, 6>;
// Words 3-6 of a point from the final strains (strains 7-12) of a solution for limit state ls;
// words 1-2 are 0. Without rebar layers the rebar utilization is -1.0E6.
void MNDIA_UR(int ls, const float strains[12], MndiaPoint& point);

// The 61 points of the diagram of design case dc of the current section (its design-section
// record made current) for abscissa ac and ordinate oc: the compression end, 29 points on the
// positive-moment side, the tension end, 29 on the negative side, the compression end again.
// The forces of the case are `forces`; the layered solutions are counted in `solutions`.
using MndiaDiagram = std::array<MndiaPoint, 61>;
void mndia_diagram(int dc, int ac, int oc, const float forces[8], MndiaDiagram& out, long long& solutions);

}  // namespace ktr
