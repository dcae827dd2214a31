// Kernels of the section design checks that the construction stages call on the state of one
// section (the detailed design-response table of a step): the concrete utilisation and the
// shear checks of the three code families (the layer results are in layer_results.h).
// Their owners (the design run and the section checks) are not built yet: weak stand-ins in
// check_kernels_standin.cpp stop the run with " ***ERROR : <name> is not available in this
// build", unless a test has installed doubles (set_check_kernel_doubles). The owners' strong
// definitions replace them and keep these signatures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "program/checks/layer_results.h"

namespace ktr {

// The layer result vector LAYER_RESULTS and its kernels REB_UR_SEC and TEN_UR_SEC are the
// section checks' own (layer_results.h).

// Concrete utilisation of six section strains for limit state ls (templ: temperature load, 0
// none): block r (5 x 4 by columns: face 1 direction 1, face 1 direction 2, face 2 direction 1,
// face 2 direction 2; each theta, eps-c, sig-c, sig-cu, URc); status negative when the law
// failed.
void CON_UR(int ls, int templ, const float strains[6], int& status, float r[20]);
// Shear checks of NS3473, EC2 and QVR-ST-C502 for the forces N1 .. V2 (and the strains): r
// the 11 results (tension part 1-7, compression part 8-11).
void SHE_NS(int ls, const float forces[8], const float strains[6], float r[11]);
void SHE_EC(int ls, const float forces[8], float r[11]);
void SHE_OS(int ls, const float forces[8], const float strains[6], float r[11]);

// What a test installs in place of the stand-ins (any may be empty).
struct CheckKernelDoubles {
  std::function<void(int, int, const float*, int&, float*)> con_ur;
  std::function<void(int, const float*, const float*, float*)> she_ns, she_os;
  std::function<void(int, const float*, float*)> she_ec;
};
// Not owned; nullptr removes them.
void set_check_kernel_doubles(const CheckKernelDoubles* d);

}  // namespace ktr
