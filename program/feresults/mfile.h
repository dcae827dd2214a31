// Substructure M-files for the in-house FE solver: the MFILE statement names one M-file per
// statement (copied into the work folder first when PRE= gives its folder) and MFILE_EXP
// reads them all when the solver starts: the supernodes (GNODE), their coordinates (GCOORD),
// the condensed stiffness (AMDSTIFF blocks) and the load vectors (AMDLOAD), maps every
// supernode to the FE model node at its place (NODC, fea_services.h) and hands the
// substructures to the solver (YQ_MODEL().SUPEL).
//
// The M-file is outside input: a card that does not read, a count beyond its buffer or a
// number outside its range stops the run naming the file, the line and the card.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "program/run/text.h"

namespace ktr {

inline constexpr int MFILE_UNIT = 40;

struct MfileRec {
  Item pre;                      // PRE: folder of the M-file (blank: the work folder)
  Item fnm;                      // FNM: the M-file
  std::int32_t lco = 0;          // LCO: OLC load number = substructure load number + LCO
  std::array<double, 3> off{};   // OFF: added to the supernode coordinates
  std::int32_t nnod = 0;         // NNOD: supernodes
  std::int32_t ndof = 0;         // NDOF: 3 per supernode
  std::int32_t nlc = 0;          // NLC: the largest AMDLOAD load-case number
  std::vector<std::int32_t> nodn;   // NODN: FE model node of each supernode
  std::vector<std::int32_t> spare;  // never allocated by the M-file routines
  std::vector<double> ncor;      // NCOR: 3 x NNOD, supernode n at 3(n-1) (without OFF)
  std::vector<double> stif;      // STIF: NDOF x NDOF by columns
  std::vector<double> load;      // LOAD: NDOF x NLC by columns
  double& stif_at(int r, int c) { return stif[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ndof) + static_cast<std::size_t>(r - 1)]; }
};

// The M-file table: 16 records at the first MFILE, doubled when full; "INI" empties it.
std::vector<MfileRec>& mfile_table();
// The record MFILE_EXP is working on (a copy, written back when the file is read).
MfileRec& mfile_current();

// Reads every M-file of the table into its record and fills YQ_MODEL().SUPEL.
void MFILE_EXP();

// The statement reader (the one reader signature of program/run/readers.h).
void MFILE_DMA(int count, Items& items, int len);

}  // namespace ktr
