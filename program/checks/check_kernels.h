// The section check kernels the construction stages call on the state of one section (the
// detailed design-response table of a step): the concrete utilisation (concrete_ur.h), the
// layer results (layer_results.h) and the shear checks of the three code families
// (shear_checks.h). A test of the stage table may install doubles in place of the concrete
// and shear kernels (set_check_kernel_doubles); the table then calls them instead.
#pragma once

#include <functional>

#include "program/checks/concrete_ur.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"

namespace ktr {

// What a test installs in place of the kernels (any may be empty): the block of CON_UR
// (20 words) and the record of SHE_NS, SHE_EC and SHE_OS (11 words) as plain arrays.
struct CheckKernelDoubles {
  std::function<void(int, int, const float*, int&, float*)> con_ur;
  std::function<void(int, const float*, const float*, float*)> she_ns, she_os;
  std::function<void(int, const float*, float*)> she_ec;
};
// Not owned; nullptr removes them.
void set_check_kernel_doubles(const CheckKernelDoubles* d);
// The installed doubles, nullptr when none.
const CheckKernelDoubles* check_kernel_doubles();

}  // namespace ktr
