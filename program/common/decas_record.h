// The design-case record of the DECAS statement (program/loadcases/decas.h), as the design-case
// files store it, and DECAS_CUR, the record of the design case being designed, whose crack-width
// set the concrete laws read.
#pragma once

#include <array>
#include <string>

#include "program/common/word_record.h"

namespace ktr {

// One design-case record: 105 words (420 bytes), word numbers 0-based in the field order of
// the record. Every user reads its fields by these names.
struct DecasRec : WordRecord<105> {
  static constexpr int kText = 0;         // TXT=, 80 characters (words 0-19)
  static constexpr int kLimit = 20;       // 0 none, 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS
  static constexpr int kPorosity = 21;    // 1 after POR=
  static constexpr int kDesignType = 22;  // 1 after DTY=MB
  static constexpr int kCrack = 23;       // DCW= (CW=) crack-width set identity, 0 none
  static constexpr int kTight = 24;       // DTC= (TC=) TIGHT set identity, 0 none
  static constexpr int kTemperature = 25; // DTL= TEMPL identity, 0 none
  static constexpr int kWpare = 27;       // DWP= WPARE area identity, 0 none
  static constexpr int kShear = 28;       // STL= STFOR set identity, -1 not given
  static constexpr int kEmpty = 29;       // 1 after EMP=: BAS combinations that do not exist are skipped
  static constexpr int kKind = 30;        // load-case kind 1 ILC .. 6 BLC (7 RESTART)
  static constexpr int kNTrip = 31;       // load-case ranges used, 0-10
  static constexpr int kTriplets = 32;    // 10 x (from, to, step), words 32-61
  static constexpr int kNVers = 62;       // number of the highest version letter, 0 none
  static constexpr int kVerMask = 63;     // version set: bit n for letter n (A = 1)
  static constexpr int kNPhase = 65;      // wave phases 0-24
  static constexpr int kAst = 66;         // AST=, six integers (words 66-71)
  static constexpr int kPhaseFlag = 72;   // -1 after PHA=
  static constexpr int kPhases = 73;      // 24 phase angles in degrees, words 73-96
  static constexpr int kAcc = 100;        // 1 after ACC=
  static constexpr int kCarried = 102;    // reserved real (1.0), not set by DECAS
  // Reserved words, not set by DECAS: the words of the design-case directory that no field of
  // the statement fills (the FSFAC set and the BAS words of a key entry; its word 140 is the
  // design type). Word 97 is not used; directory entries written before byte 208 held the
  // STL= identity carry a copy of it there, which is always 0.
  static constexpr int kFsfac = 26;
  static constexpr int kBasWord = 101;
  static constexpr std::array<int, 4> kBasBytes = {98, 99, 103, 104};

  static constexpr int kMaxRanges = 10;
  static constexpr int kMaxPhases = 24;

  // The default record: blank text, zeros, STL -1, the six AST values 1, the reserved real 1.0.
  static DecasRec defaults();
  // Calls f(id) for each load-case identity of the record's ranges, in their order (a step of
  // 0 counts by 1 towards the range's end).
  template <class F>
  void each_id(F f) const {
    const int ntrip = word_i(kNTrip) < 0 ? 0 : (word_i(kNTrip) > kMaxRanges ? kMaxRanges : word_i(kNTrip));
    for (int t = 0; t < ntrip; ++t) {
      const int w = kTriplets + 3 * t;
      const int from = word_i(w), to = word_i(w + 1);
      int step = word_i(w + 2);
      if (step == 0) step = to >= from ? 1 : -1;
      const long long n = (static_cast<long long>(to) - from + step) / step;
      for (long long k = 0; k < n; ++k) f(static_cast<int>(from + k * step));
    }
  }
  // The 16 bytes of the reserved BAS words, as the design-case directory copies them.
  std::string bas_bytes() const;
};
static_assert(sizeof(DecasRec) == 420);

// The DECAS record of the case being designed.
DecasRec& DECAS_CUR();
// The thread's current design-case record (nullptr: the run's own, the default of every thread).
void bind_decas_cur(DecasRec* r);

}  // namespace ktr
