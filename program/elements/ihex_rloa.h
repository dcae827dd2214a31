// IHEX_RLOA: the internal forces of a 20-node hexahedron, subtracted from the solver's load
// vector DLOA (the out-of-balance forces of an iteration).
#pragma once

#include <cstdint>
#include <vector>

namespace ktr {

// Stage index is: 0 outside the construction stages (the design model), else the current stage
// (STPCS record). Forces of the stress changes since the reference state: the state at the
// start of the stage, outside the stages that at the end of the stage analysis, without stages
// the unloaded state. Inside the stages the forces go to the stage equation numbers SNOD_STP.
void IHEX_RLOA(int is, int iel);

// An element's force vector kept instead of added to the vector (the solver's element loops
// on several threads add the kept vectors in element order): the 20 equation-node numbers and
// the signed forces, x, y, z per node, exactly the terms the kernel adds.
struct KeptForce {
  bool set = false;
  long long rows = 0;   // the nodes of the vector it was checked against
  int32_t node[20] = {};
  double f[60] = {};
};
// While bound (on the calling thread), IHEX_RLOA keeps its vector in f (set) instead of
// adding it; nullptr adds again.
void bind_kept_force(KeptForce* f);
// Adds a kept vector to v as the kernel would have (nothing when none was kept).
void add_kept_force(const KeptForce& f, std::vector<double>& v);

// The sections of a layered element taken before its forces are formed (on the run's thread,
// in element order), so that the forces can be formed on another thread: IHEX_RLOA_TAKE takes
// them as IHEX_RLOA would (the reads, the held sections and the current section as its call
// leaves them) and returns false for an element that takes none (not layered, or a contact
// element); IHEX_RLOA_TAKEN(iel, t) is IHEX_RLOA(0, iel) on them, on any thread with a
// current section record of its own bound (bind_section_cur). The design model only (no
// construction stages).
struct RloaSections;
struct RloaTaken {
  RloaTaken();
  ~RloaTaken();
  RloaTaken(const RloaTaken&) = delete;
  RloaTaken& operator=(const RloaTaken&) = delete;
  RloaSections* s;
};
bool IHEX_RLOA_TAKE(int iel, RloaTaken& t);
void IHEX_RLOA_TAKEN(int iel, const RloaTaken& t);

// Holding the design sections across calls: with on = 1 IHEX_RLOA keeps each design section it
// makes current (SECTION_CUR, the element stack of its OLC-file record, its rebar and tendon
// layers with their frames and its INIST.NLI record) in a fixed table of 64 slots (by section
// number) and takes a held section again without reading it; it also holds the elements'
// GELMT.NLI records (unit 45) and, with stages defined, their stage records of units 74 and 75,
// of each unit a block of consecutive records (256; of unit 75, 32) read in one transfer from
// the first element asked for that is not held, so that a sweep in ascending element order
// reads those files a block at a time; so are the sections' INIST.NLI records (64 from the first
// section taken whose record is not held). 0 drops them and reads every call. Either call drops
// what is held. A caller holds them over one sweep of its elements (an iteration, a load-factor
// step) in which the DEC-, STEP- and OLC-files, INIST.NLI, GELMT.NLI and units 74 and 75 do not
// change, and drops them before it changes any of them. What is held is the calling thread's. While held, GSEC_REC, RLAY_SEC and TLAY_SEC keep the last section read, not the last
// section used.
void IHEX_RLOA_HOLD(int on);

// The sections held over one sweep of the elements: on while the object lives, dropped when it
// goes, also when a stop unwinds the sweep.
class IhexRloaHeld {
 public:
  IhexRloaHeld() { IHEX_RLOA_HOLD(1); }
  ~IhexRloaHeld() { IHEX_RLOA_HOLD(0); }
  IhexRloaHeld(const IhexRloaHeld&) = delete;
  IhexRloaHeld& operator=(const IhexRloaHeld&) = delete;
};

}  // namespace ktr
