// The load, force and strain kernels of the 20-node hexahedron that the in-house solver, the
// construction stages and the beam-section integration call (each in a file pair of its own),
// with the model checks they rely on and the Gauss-point coordinates. The stiffness and the
// pure kernels are in ihex.h.
#pragma once

#include "program/elements/ihex_hex8_geom.h"
#include "program/elements/ihex_nfor.h"
#include "program/elements/ihex_nloa_cas.h"
#include "program/elements/ihex_rloa.h"
#include "program/elements/ihex_section_che.h"
#include "program/elements/ihex_stra_elm.h"
#include "program/elements/ihex_thlo_nli.h"
#include "program/elements/ihex_wplo.h"
