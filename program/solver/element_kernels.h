// The solid-element kernels the solver calls: the 20-node hexahedron (program/elements/ihex.h,
// its load, force and strain kernels in program/elements/ihex_forces.h) and the 15-node prism
// (program/elements/ipri.h).
#pragma once

#include "program/elements/ihex.h"
#include "program/elements/ihex_forces.h"
#include "program/elements/ipri.h"
