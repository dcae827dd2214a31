// REROV: the ground reaction combinations. Each record names, for one version letter, the BAS
// combinations (at most six) that stand for the ground reactions, and the range of OLCs whose
// equilibrium load cases they balance. The version set and the highest letter are those of
// the records: "INI" clears them with the table, so that a design case never takes a version
// whose records were released. The VER= flag is run-wide and stays.
#pragma once

#include "program/run/text.h"
#include <cstdint>
#include <vector>

#include "program/run/stat_table.h"

namespace ktr {

struct RerovRec {
  std::int32_t letter = 0;         // letter number of the version (A = 1 .. Z = 26)
  std::int32_t count = 0;          // BAS combinations given, 0-6
  std::int32_t bas[6] = {};        // their identities in the order given
  std::int32_t elc_from = 0;       // ELC= range; from 0: all OLCs
  std::int32_t elc_to = 0;
  std::int32_t coefficients = 0;   // the record's ELC coefficient matrix (index), 0 until ELC_CRE
};

// The REROV table ("REROV_DMA-1", "REROV_DMA-2").
StatTable<RerovRec>& rerov_table();
// The first record of the version whose ELC range is not given or contains the OLC number;
// 0 when none.
int REROV_RET(int letter, int olc);
// Run-wide values: the set of version letters given (bit n for letter n), the highest letter
// number and the VER= flag.
std::uint32_t rerov_versions();
int rerov_highest();
bool rerov_ver_flag();

// The statement reader (the one reader signature of program/run/readers.h).
void REROV_DMA(int count, Items& items, int len);

}  // namespace ktr
