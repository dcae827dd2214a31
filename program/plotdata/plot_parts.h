// The parts of one plot file as the selection leaves them: per part its location ranges and,
// once selected, its nodes, its elements with their section points, and its point count.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "program/plotdata/eltyp_map.h"
#include "program/plotdata/point_list.h"
#include "program/run/text.h"

namespace ktr {

// One location range of a part: F-section from, to and H-section from, to.
struct PlotRange {
  std::int32_t fs[2] = {0, 0};
  std::int32_t hs[2] = {0, 0};
  bool operator==(const PlotRange&) const = default;
};

struct VqNode {
  std::int32_t se_id = 0;     // superelement id
  std::int32_t se_ord = 0;    // its position in the plot file's superelement list
  std::int64_t internal = 0;  // internal node number (remaining-element parts), else 0
  std::int64_t number = 0;
  PlotXyz xyz{};
};

struct VqElem {
  std::int32_t se_id = 0;
  std::int32_t se_ord = 0;
  std::int64_t index = 0;     // number within its superelement
  std::int64_t number = 0;    // external number
  int qlm_type = 0;           // 0: the FE type has no QLM type
  int fe_type = 0;
  int nnodes = 0;
  std::array<float, 9> axes{};            // foundation faces: two in-plane axes, unit normal
  std::array<std::int64_t, 20> nodes{};   // QLM node order, 0 beyond the count
  PointList<std::int64_t> refs;           // section-point references
  PointList<PlotXyz> points;              // section-point coordinates
};

// One part of a plot file: a design-model part with its ranges, or REM or FOU.
struct VqPart {
  Text<8> name;
  std::vector<PlotRange> ranges;
  int model_index = 0;   // position in the design model's part list, 0 for REM and FOU
  std::vector<VqNode> nodes;
  std::vector<VqElem> elems;
  std::int64_t npoints = 0;
  bool ordinary() const { return !(name == "REM" || name == "FOU"); }
};

}  // namespace ktr
