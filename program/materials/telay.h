// TELAY: tendon layer files read into memory, and the tendon layers of the current design
// section (TLAY_SEC) built from the TELOC sets and the file layers; counts, identity check and
// the equivalent section forces of the prestress.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

// One layer record of a TELAY file (words 0 to 10 of its 12-word record).
struct TelayRec : WordRecord<11> {
  enum Word : int { ID = 0, MAT = 1, AREA = 2, EP0 = 3, X3 = 4, ALFA = 5, BETA = 6, PA = 7, FS = 9, HS = 10 };
};
static_assert(sizeof(TelayRec) == 44);

// One tendon layer of the current section.
struct TlayRec : WordRecord<12> {
  enum Word : int { ID = 0, TYPE = 1, MAT = 2, ZERO = 3, AREA = 5, EP0 = 6, X3 = 7, C = 8, S = 9, TB = 10 };
};
static_assert(sizeof(TlayRec) == 48);

struct TlaySec {
  int count = 0;
  std::vector<TlayRec> rec;  // at least count records
};
TlaySec& TLAY_SEC();
// The thread's current tendon layers (nullptr: the run's own, the default of every thread).
void bind_tlay_sec(TlaySec* t);

void TELAY_DMA(int count, Items& items, int len);
// status 0, or -1 after an input error has been printed (the caller stops the run). The
// layers become the thread's current ones (TLAY_SEC).
void TELAY_CRE(int& status);
// Brings the look-up indexes of the TELOC sets and the file layers up to date: made on the
// run's thread before TELAY_CRE runs on several threads at once (they only read them then).
void telay_index();
void TELAY_CNT(std::string_view part, int f, int h, int& count);
// id becomes -1 when no TELOC set has it.
void TELAY_CHE(int& id);
// N1, N2, N12, M1, M2, M12, Q1, Q2 of the current section's layers with that identity.
void TELAY_FOR(int id, std::array<float, 8>& out);

// Layer records read from TELAY files, in file order, and the sum of the identity counts of
// their first records (the tendon tables size their lists with it).
const std::vector<TelayRec>& telay_layers();
int telay_id_count();
// Clears the file layers, and adds layers as a file would (tests and benchmarks; the input
// language keeps what the TELAY statements read for the whole run).
void telay_clear_layers();
void telay_append_layers(const std::vector<TelayRec>& layers);

}  // namespace ktr
