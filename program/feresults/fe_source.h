// The FE results as the OLC-file creation reads them (OlcModelSource, olc_source.h): the
// attached KLN file's flags, label and identity, table sizes, length factor, element sets,
// elements, nodes and displacements, and the load list (OLC_LIST); from the ABAQUS readers
// (aba_readers.h) when ABAQUS results are attached and no KLN file is. RFILE_OPE and
// ABAFILE_OPE install it.
//
// The section records (SHSEC, SHEXT, SESET) and the section generators belong to the sections
// subsystem (shsec.h, shext.h, seset.h, shsec_gen.h): their tables and the generators'
// driver are what this source gives.
#pragma once

#include "program/common/olc_source.h"

namespace ktr {

OlcModelSource& fe_model_source();

}  // namespace ktr
