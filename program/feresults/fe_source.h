// The FE results as the OLC-file creation reads them (OlcModelSource, olc_source.h): the
// attached KLN file's flags, label and identity, table sizes, length factor, element sets,
// elements, nodes and displacements, and the load list (OLC_LIST); from the ABAQUS readers
// (aba_readers.h) when ABAQUS results are attached and no KLN file is. RFILE_OPE and
// ABAFILE_OPE install it.
//
// The section records (SHSEC, SHEXT, SESET) and the section generators belong to the sections
// subsystem (shsec.h, shext.h, seset.h, shsec_gen.h): their tables and the generators'
// driver are what this source gives, through the routines that the sections subsystem
// installs as the program loads (program/sections/fe_section_routines.cpp), since the FE
// results stand below the sections.
#pragma once

#include <span>

#include "program/common/olc_source.h"

namespace ktr {

OlcModelSource& fe_model_source();

struct FeSectionRoutines {
  std::span<ShsecRecord> (*shsec)() = nullptr;
  std::span<const ShextRecord> (*shext)() = nullptr;
  std::span<const SesetRecord> (*seset)() = nullptr;
  void (*generate)() = nullptr;
};
void set_fe_section_routines(const FeSectionRoutines& r);

}  // namespace ktr
