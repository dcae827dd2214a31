// The fatigue data statements and their records: FACOM (combinations of two fatigue cases),
// FAVER (the sections whose fatigue checks print detail tables), FAPAR and FAPOS (the fatigue
// parameters of NS3473 and QVR-ST-C502), WAVED (the wave block distribution of each BAS
// combination), the print of all of them that the run cases make with the check data
// (FATPA_PRI), and the combination of the Miner sums of two fatigue cases (FACOM_CRE).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

// One FACOM statement: combination of fatigue cases fa1 and fa2 (numbers 1..n of the
// fatigue cases). The i-th record is fatigue record n + i of every design section. The
// table grows by 16 records; NCOMB is its count.
struct FacomRec {
  std::int32_t fa1 = 0, fa2 = 0;
  float ny1 = 1.0f, ny2 = 1.0f, mpa = 3.0f;
};
std::vector<FacomRec>& FACOM_SETS();
inline int NCOMB() { return static_cast<int>(FACOM_SETS().size()); }

// One FAVER statement: part name and the F- and H-section ranges (bounds included; a range
// not given is 0 to 0). The table grows by 16 records.
struct FaverRec {
  Text<8> pa;
  std::int32_t fs_from = 0, fs_to = 0, hs_from = 0, hs_to = 0;
};
StatTable<FaverRec>& faver_table();
// True when the section is a fatigue verification section: a FAVER record with the same part
// name (8 characters, blank padded) whose ranges hold both section numbers.
bool faver_section(std::string_view part, int fs, int hs);

// The NS3473 fatigue parameters (one block for the run).
struct FaparPar {
  std::int32_t pri = 0;   // 1 after "PRI="; never reset
  std::int32_t nb = 0;    // blocks that use the lowest REROV version
  float co[2] = {10.0f, 8.0f};    // concrete C1: compression/compression, compression/tension
  float re[2] = {19.6f, 6.0f};    // rebar C3, C4
  float sh[2] = {10.0f, 8.0f};    // shear C1: without, with sign change
  float st[2] = {15.9f, 4.8f};    // stirrup C3, C4
  float el = 8.301f;              // log10 of the endurance limit
  float ul = 0.5f;                // utilization limit of Miner's sum
  float cf = 0.5f;                // factor on the concrete shear contribution
  float fa = 0.0f;                // pressure factor in compression
};
FaparPar& FAPAR_PAR();

// The QVR-ST-C502 fatigue parameters: as FAPAR with a concrete/grout C5 factor and the
// rebar and stirrup factors per stress-range class (1: dsig > 235 MPa, 2: 235 >= dsig > 65,
// 3: dsig <= 65).
struct FaposPar {
  std::int32_t pri = 0;
  std::int32_t nb = 0;
  float co[3] = {10.0f, 8.0f, 1.0f};
  float re_c3[3] = {19.6f, 19.6f, 19.6f};
  float re_c4[3] = {6.0f, 6.0f, 6.0f};
  float sh[2] = {10.0f, 8.0f};
  float st_c3[3] = {15.9f, 15.9f, 15.9f};
  float st_c4[3] = {4.8f, 4.8f, 4.8f};
  float el = 8.301f;
  float ul = 0.33f;
  float cf = 0.5f;
  float fa = 0.0f;
};
FaposPar& FAPOS_PAR();

// One wave block distribution (42 words): the BAS identity, the number of blocks and per
// block the wave load factor F and the number of waves N.
inline constexpr int WAVED_MAX_BLOCKS = 20;
inline constexpr int WAVED_MAX_RECORDS = 1000000;
struct WavedRec {
  std::int32_t id = 0;
  std::int32_t nblk = 0;
  float blk[WAVED_MAX_BLOCKS][2] = {};
};
static_assert(sizeof(WavedRec) == 42 * 4);

// The distributions in the order their identities first appeared, growing as they are given
// (at most WAVED_MAX_RECORDS), with an index by identity.
class WavedTable {
 public:
  int count() const { return static_cast<int>(recs_.size()); }
  // Record k, 1 <= k <= count.
  const WavedRec& operator()(int k) const { return recs_[static_cast<std::size_t>(k - 1)]; }
  WavedRec& operator()(int k) { return recs_[static_cast<std::size_t>(k - 1)]; }
  // The distribution of identity id, or nullptr.
  const WavedRec* find(std::int32_t id) const;
  WavedRec* find(std::int32_t id);
  // The distribution of identity id, created with no blocks when it is new; a new identity
  // when the table is full stops the run.
  WavedRec& get_or_add(std::int32_t id);
  // Empties the table (the print request stays).
  void ini();
  int pri = 0;

 private:
  std::vector<WavedRec> recs_;
  std::unordered_map<std::int32_t, int> index_;   // identity -> position in recs_
};
WavedTable& WAVED_TAB();

void FACOM_DMA(int count, Items& items, int len);
void FAVER_DMA(int count, Items& items, int len);
void FAPAR_DMA(int count, Items& items, int len);
void FAPOS_DMA(int count, Items& items, int len);
void WAVED_DMA(int count, Items& items, int len);

// The FAPAR block, the FAPOS block, every wave distribution.
void FAPAR_PRI();
void FAPOS_PRI();
void WAVED_PRI();
// Of FAPAR, FAPOS and WAVED those whose print was requested, each followed by MESS_SEP.
void FATPA_PRI();

}  // namespace ktr
