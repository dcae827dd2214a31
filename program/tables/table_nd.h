// The node-displacement tables: where TAB=ND finds its displacements.
#pragma once

namespace ktr {

enum class NdSource { none, design_cases, result_files };
// The NOD-file of the design cases when the design-case files hold design cases and the
// NOD-file is on; else the OLC-file, a KLN or an ABAQUS result file when one is in use.
NdSource nd_source();

}  // namespace ktr
