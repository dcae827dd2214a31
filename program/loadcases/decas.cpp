// DECAS: the design-case reader and its table.
#include "program/loadcases/decas.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// The length is kept a second time in stat_counts().decas. DECAS_STO and decas_table_ini update
// both; a record appended directly through decas_table() would leave that count behind.
StatTable<DecasRec> g_decas_table("DECAS_STO", DecasRec::defaults());

constexpr std::string_view kTemplate =
    "DECAS  LS= DCW= DWP= DTC= POR= DTL= STL= ACC= ILC= BLC= OLC= ELC= BAS=  PHA=  TXT=";

constexpr std::string_view kDecasHelp[] = {
    "",
    " DECAS data statement syntax :",
    " Purpose : define design case data",
    "   LS=lim    : limit state : ULS, ALS, SLS, CRW or FLS",
    "   DCW=id    : crackwidth data identity     (data source : CRWxx statements)",
    "   DWP=id    : water pressure area identity (data source : WPARE statements)",
    "   DTC=id    : tightness criteria identity  (data source : TIGHT statements)",
    "   POR=      : porosity key for the shear design (NS3473)",
    "   DTL=id    : temperature load identity    (data source : TEMPL statements)",
    "   STL=id    : additional longitudinal forces from shear",
    "               identity                     (data source : STFOR statements)",
    "   ACC=      : forces and moments are accounted for after the design iteration",
    "   EMP=      : BAS combinations that do not exist are skipped",
    "   PHA=ALL   : wave phases 0,15,30 ... 345 degrees",
    "   PHA=tri   : wave phases in degrees as triplets, max 24 phases",
    "   ILC=tri   : input loadcases              (data source : INPLC statements)",
    "   OLC=tri   : original loadcases           (data source : OLC-file)",
    "   ELC=tri:V : equilibrium loadcases        (data source : OLC-file)",
    "   BAS=tri:V : BAS combinations             (data source : BASCO statements)",
    "   PLC=tri   : prestress loadcases          (data source : TELOC statements)",
    "   BLC=tri:V : beam reference loadcases     (data source : BRFOR statements)",
    "      tri    : loadcase Nos. as triplets, max 10 : lc1,lc2-lc3,lc4-lc5-step",
    "      V      : version letters              (data source : REROV statements)",
    "               if omitted all available versions are used",
    "   TXT=txt   : design case text, max 80 characters, has to be the last item",
    "               the text is attached to all design cases of the line",
    "",
    " If non-linear FEA is ordered by a NONLI statement only BAS-comb. are legal",
    " Results of a stored construction stage are included only through a restart",
    " term of the BAS combination (BASCO RESTART= CS=, with STEPFI OF=)",
    "",
    " Examples :",
    "   ULS design case with water pressure area 5 on BAS combinations 1 to 5 :",
    "   DECAS LS=ULS DWP=5 BAS=1-5 TXT=example1",
    "   SLS design case with temperature load 1 on BAS combinations 6 to 8 :",
    "   DECAS LS=SLS DTL=1 BAS=6-8 TXT=\"example 2\"",
    "",
    " Help text :",
    "   DECAS ?   : print a template line for the DECAS data statement",
    "   DECAS ??  : print HELP text lines for the DECAS data statement",
    "",
    " Each load case item (ILC=, OLC=, ELC=, BAS=, PLC=, BLC=) stores design cases",
    " with the data items given before it in the line",
    "",
};
// Adding or dropping a help line fails to compile until this number is changed with it.
static_assert(std::size(kDecasHelp) == 44);

constexpr reader::ControlItems kDecasControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                        reader::PriMatch::none, kTemplate, kDecasHelp};

constexpr std::string_view kSyntax = " ***ERROR in DECAS data statement syntax for item : ";

[[noreturn]] void decas_bad(const Item& it) { reader::syntax_stop_inline(kSyntax, it); }

// A setting item as the last item of the line: it would apply to no design case.
[[noreturn]] void last_stop(const Item& it, std::string_view head, std::string_view line3) {
  MessBuf& mb = mess_buf();
  mb.set(2, head, it.view());
  mb.set(3, line3);
  ERROR_STOP(3);
}

[[noreturn]] void last_stop_key(const Item& it, std::string_view key) {
  last_stop(it, kSyntax,
            std::string("    ") + std::string(key) +
                " as last item is meaningless, loadcase has to follow !");
}

// Ranges of the value (at most `cap`); false for a value that does not read or a step of 0.
bool ranges(const Item& it, int cap, std::array<Range, DecasRec::kMaxRanges>& r, int& n) {
  return reader::load_case_ranges(it, std::span<Range>(r.data(), static_cast<std::size_t>(cap)), n);
}

// The identity items: the first number of one range.
void identity(const Item& it, DecasRec& work, int word) {
  int v = 0;
  if (!reader::first_number(it, v)) decas_bad(it);
  work.set_i(word, v);
}

void wave_phases(const Item& it, DecasRec& work) {
  std::array<Range, DecasRec::kMaxRanges> r{};
  int n = 0;
  if (!ranges(it, DecasRec::kMaxRanges, r, n)) decas_bad(it);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const Range& e = r[static_cast<std::size_t>(i)];
    // The number of values with both ends included: 0 to 90 in steps of 30 gives (90 - 0 + 30) /
    // 30 = 4. A range that runs against its step gives zero or less and adds no phase. The sum is
    // done in 64 bits, since the difference of two 32-bit ends can overflow.
    const long long values = (static_cast<long long>(e.to) - e.from + e.step) / e.step;
    for (long long j = 0; j < values; ++j) {
      // Tested before each store, so a 25th phase stops the run before it can be written past the
      // 24 phase words, and a huge range ends here too.
      if (count == DecasRec::kMaxPhases) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in DECAS data statement, item: ", it.view());
        mb.set(3, "    Too many wave phases given, max = 24");
        ERROR_STOP(3);
      }
      const long long angle = e.from + j * e.step;
      if (angle < std::numeric_limits<std::int32_t>::min() ||
          angle > std::numeric_limits<std::int32_t>::max())
        decas_bad(it);
      work.set_i(DecasRec::kPhases + count++, static_cast<std::int32_t>(angle));
    }
  }
  // A second PHA= item overwrites the phases from the first word on, and words past the new count
  // keep old angles: PHA=ALL followed by PHA=0-90-30 leaves 60 in the fifth word. Readers must
  // therefore go by kNPhase.
  work.set_i(DecasRec::kNPhase, count);
  work.set_i(DecasRec::kPhaseFlag, -1);
}

// ELC=, BAS=, BLC=: the version letters after ":" join the version set; the item is then
// blanked from the ":" on.
void version_letters(Item& it, DecasRec& work) {
  const std::string_view raw = it.raw();
  const std::size_t colon = raw.find(':');
  if (colon == std::string_view::npos) return;
  const std::size_t end = it.len_trim();
  // The set starts from what the line has gathered so far, so letters accumulate: after ELC=1:A,
  // the item BAS=2:B stores its case with both A and B.
  std::uint32_t set = static_cast<std::uint32_t>(work.word_i(DecasRec::kVerMask));
  int highest = work.word_i(DecasRec::kNVers);
  // Letters follow each other without separators: BAS=1:AB names two versions, while the comma in
  // BAS=1:A,B stops the run.
  for (std::size_t i = colon + 1; i < end; ++i) {
    const char c = raw[i];
    // The version set holds one bit per letter A to Z; any other character names no version.
    if (c < 'A' || c > 'Z') decas_bad(it);
    // The letter's number serves as its bit and, at its highest, as kNVers. The range test above
    // must come first, or the shift could leave the 32 bits.
    const int v = c - LETTER_BASE_CODE;
    set |= std::uint32_t{1} << v;
    if (v > highest) highest = v;
  }
  work.set_i(DecasRec::kVerMask, static_cast<std::int32_t>(set));
  work.set_i(DecasRec::kNVers, highest);
  for (std::size_t i = colon; i < Item::size(); ++i) it[i] = ' ';
}

// A load-case item completes a design case and stores it.
void load_cases(Item& it, DecasRec& work, int kind) {
  // The numbers are places in the kKinds list of DECAS_DMA: ELC=, BAS= and BLC=. The letters have
  // to go before ranges() reads the item, so that only the numbers are left for it.
  if (kind == 3 || kind == 4 || kind == 6) version_letters(it, work);
  std::array<Range, DecasRec::kMaxRanges> r{};
  int n = 0;
  if (!ranges(it, DecasRec::kMaxRanges, r, n)) decas_bad(it);
  work.set_i(DecasRec::kNTrip, n);
  // All triplets are written, the unused ones with default values, because work is reused along
  // the line: after BAS=1-3,7 a following BAS=5 would otherwise keep the 7 in its second triplet.
  for (int i = 0; i < DecasRec::kMaxRanges; ++i) {
    const Range e = i < n ? r[static_cast<std::size_t>(i)] : Range{};
    work.set_i(DecasRec::kTriplets + 3 * i, e.from);
    work.set_i(DecasRec::kTriplets + 3 * i + 1, e.to);
    work.set_i(DecasRec::kTriplets + 3 * i + 2, e.step);
  }
  work.set_i(DecasRec::kKind, kind);
  DECAS_STO(work);
}

int limit_state(const Item& it) {
  // Only the three characters after LS= are compared, so LS=ULSX counts as ULS. The caller has
  // already checked the prefix.
  const std::string_view v = it.raw().substr(3, 3);
  constexpr std::string_view kLimits[] = {"ULS", "ALS", "SLS", "CRW", "FLS"};
  // The place in the list, counted from 1, is the stored code; BASCO_RESTART_CHE tests that word
  // for 5 to find FLS, so the order must stay.
  for (int i = 0; i < 5; ++i)
    if (v == kLimits[i]) return i + 1;
  return 0;
}

// A design case without a limit state is stored (a stored set may hold one), but no check
// designs it: the line says so where it is read, not only the tables that skip it later.
void no_limit_warning(const Item& it, std::string_view why) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING in DECAS data statement, item : ", it.view());
  mb.set(3, "    ", why);
  mb.set(4, "    its design cases get limit-state code 0, which no check designs;"
            " the limit states are ULS, ALS, SLS, CRW and FLS");
  MESS_PRI(4);
  count_warning();
}

void decas_table_ini() {
  g_decas_table.ini();
  stat_counts().decas = 0;
}

}  // namespace

StatTable<DecasRec>& decas_table() { return g_decas_table; }

void DECAS_STO(const DecasRec& rec) {
  g_decas_table.append(rec);
  stat_counts().decas = g_decas_table.count();
}

KTR_READER(DECAS_DMA) {
  // Each line starts from the defaults, so settings hold for the rest of their own line and do not
  // pass to the next.
  DecasRec work = DecasRec::defaults();
  int n = count;
  // TXT= as the last item (compared as written) is the text of every design case of the line.
  if (n >= 2 && items(n).starts_with("TXT=")) {
    std::string_view v = items(n).view().substr(4);
    if (!v.empty() && v.front() == '"') v.remove_prefix(1);
    if (!v.empty() && v.back() == '"') v.remove_suffix(1);
    work.set_text(DecasRec::kText, 80, v);
    // The item before the text now counts as the last one, so LS=ULS followed only by TXT= stops
    // as a setting without a load case.
    --n;
  }
  if (n < 2) return;
  bool limit_given = false;
  for (int k = 2; k <= n; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A control item ends the reading of the line. The print callback is empty because
    // kDecasControl matches no print item.
    if (reader::control_item(it, k, kDecasControl, decas_table_ini, [](int) {})) return;
    const bool last = k == n;
    if (it.starts_with("LS=")) {
      if (last)
        last_stop(it, " ***ERROR met in DECAS data statement syntax for item : ",
                  "    LS= as last item is meaningless, loadcase has to follow !");
      work.set_i(DecasRec::kLimit, limit_state(it));
      // Set even for an unknown limit state, which gets its warning here, so that the load-case
      // item does not warn a second time.
      limit_given = true;
      if (work.word_i(DecasRec::kLimit) == 0) {
        const std::string_view v = it.view().substr(3);
        no_limit_warning(it, "LS=" + std::string(v) + " names none of the limit states");
      }
    } else if (it == "POR=") {
      // The item must be exactly POR=: with a value behind it, it matches no branch and stops as a
      // syntax error.
      if (last) last_stop_key(it, "POR=");
      work.set_i(DecasRec::kPorosity, 1);
    } else if (it == "DTY=MB") {
      if (last) last_stop_key(it, "DTY=MB");
      work.set_i(DecasRec::kDesignType, 1);
    } else if (it.starts_with("DCW=") || it.starts_with("CW=")) {
      if (last) last_stop_key(it, it.starts_with("DCW=") ? "DCW=" : "CW=");
      identity(it, work, DecasRec::kCrack);
    } else if (it.starts_with("DTC=") || it.starts_with("TC=")) {
      if (last) last_stop_key(it, it.starts_with("DTC=") ? "DTC=" : "TC=");
      identity(it, work, DecasRec::kTight);
    } else if (it.starts_with("DTL=")) {
      if (last) last_stop_key(it, "DTL=");
      identity(it, work, DecasRec::kTemperature);
    } else if (it.starts_with("DWP=")) {
      if (last) last_stop_key(it, "DWP=");
      identity(it, work, DecasRec::kWpare);
    } else if (it.starts_with("ACC=")) {
      work.set_i(DecasRec::kAcc, 1);
    } else if (it.starts_with("STL=")) {
      if (last) last_stop_key(it, "STL=");
      work.set_i(DecasRec::kShear, 0);
      identity(it, work, DecasRec::kShear);
    } else if (it.starts_with("EMP=")) {
      work.set_i(DecasRec::kEmpty, 1);
    } else if (it == "PHA=ALL") {
      // This exact test stands before the PHA= prefix test, which would otherwise try to read ALL
      // as ranges.
      if (last)
        last_stop(it, kSyntax, "    PHA=ALL as last item is meaningless; loadcase should follow !");
      for (int p = 0; p < DecasRec::kMaxPhases; ++p) work.set_i(DecasRec::kPhases + p, 15 * p);
      work.set_i(DecasRec::kNPhase, DecasRec::kMaxPhases);
      work.set_i(DecasRec::kPhaseFlag, -1);
    } else if (it.starts_with("PHA=")) {
      if (last)
        last_stop(it, kSyntax, "    PHA= as last item is meaningless; loadcase should follow !");
      wave_phases(it, work);
    } else if (it.starts_with("TXT=")) {
      // Only the last item of a line is its text.
    } else if (it.starts_with("AST=")) {
      std::array<Range, DecasRec::kMaxRanges> r{};
      int m = 0;
      if (!ranges(it, 6, r, m)) decas_bad(it);
      // Only the first number of each range is kept. With fewer than six ranges, the remaining
      // words get the start of a default Range, as r was value-initialised.
      for (int a = 0; a < 6; ++a) work.set_i(DecasRec::kAst + a, r[static_cast<std::size_t>(a)].from);
    } else {
      // The order gives the kind codes 1 to 6. load_cases tests for 3, 4 and 6, and
      // BASCO_RESTART_CHE compares the stored word with KIND_BAS, so the list must keep in step
      // with both.
      constexpr std::string_view kKinds[] = {"ILC=", "OLC=", "ELC=", "BAS=", "PLC=", "BLC="};
      int kind = 0;
      for (int i = 0; i < 6 && kind == 0; ++i)
        if (it.starts_with(kKinds[i])) kind = i + 1;
      if (kind == 0) decas_bad(it);
      if (!limit_given) {
        no_limit_warning(it, "no LS= item comes before it in the line");
        limit_given = true;  // one warning serves the line's later load-case items
      }
      // work is not reset afterwards: in LS=ULS BAS=1 DWP=5 BAS=2 the first case is stored before
      // DWP= is read, and only the second carries the 5.
      load_cases(it, work, kind);
    }
  }
}

}  // namespace ktr
