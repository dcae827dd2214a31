// DECAS_CHE: the cross-checks of the design cases when a design run (mode 1) or the FE
// analyses (mode 2) start, with the counts of the single design cases the design-case files
// will hold.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "program/common/check_tables.h"
#include "program/common/design_code.h"
#include "program/common/fatigue_data.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/inplc.h"
#include "program/common/lc_messages.h"
#include "program/loadcases/rerov.h"
#include "program/loadcases/stfor.h"
#include "program/loadcases/wpare.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/run/messages.h"
#include "program/sections/brsec.h"

namespace ktr {

namespace {

using lc::fixed_num;
using lc::FreeLine;
using lc::stop;

// The identities of one of the check tables, for look-ups in constant time.
struct IdSet {
  // The number of table entries, not of distinct identities: entries 4, 4 and 7 give a count of 3
  // and two identities. Callers test it for zero to tell "no statements at all" from "this one is
  // missing".
  int count = 0;
  std::unordered_set<int> ids;
  template <class Id>
  IdSet(int n, Id id) : count(n) {
    // A negative count would turn into a huge size here, so it is raised to zero first; the loop
    // below then adds nothing.
    ids.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 1; k <= n; ++k) ids.insert(id(k));
  }
  bool has(int id) const { return ids.count(id) != 0; }
};

// Entries are numbered from 1 to the table's count, and the set is a snapshot: an entry added to
// the table afterwards is not found in it.
IdSet check_ids(CheckTable t) {
  return IdSet(check_table_count(t), [t](int k) { return check_table_identity(t, k); });
}

// Letters 1 .. highest that are in the set.
int letters_in(std::uint32_t set, int highest) {
  // Bit k stands for letter k and bit 0 is not used. With bits 1 and 3 set, highest 3 gives 2
  // letters and highest 2 gives 1. The limit of 31 keeps the shift inside the 32-bit word.
  int v = 0;
  for (int k = 1; k <= std::min(highest, 31); ++k) v += (set >> k) & 1u ? 1 : 0;
  return v;
}

// Each load-case number of the record's ranges: from, from + step, ... while not beyond to;
// f(n, first) with first true for the first number of its range entry.
template <class F>
void each_number(const DecasRec& d, F f) {
  // The stored number of range entries is held within 0 to kMaxRanges, so that a bad count can't
  // lead the loop past the triplets of the record.
  const int ntrip = std::clamp(d.word_i(DecasRec::kNTrip), 0, DecasRec::kMaxRanges);
  for (int e = 0; e < ntrip; ++e) {
    const int w = DecasRec::kTriplets + 3 * e;
    // The three words of an entry are from, to and step. They are widened to 64 bits so that the
    // last addition of step can't overflow when to lies near the end of the int range.
    const long long from = d.word_i(w), to = d.word_i(w + 1), step = d.word_i(w + 2);
    // With a zero step the loop below would not move on from its first number.
    if (step == 0) continue;   // an entry without numbers
    // 10, 20, 4 gives 10, 14, 18, and 5, 1, -2 gives 5, 3, 1. A positive step with from above to
    // gives no number. As step isn't zero, n equals from just once per entry.
    for (long long n = from; step > 0 ? n <= to : n >= to; n += step) f(static_cast<int>(n), n == from);
  }
}

std::string kind_word(int kind) { return kind == 1 ? "ILC" : kind == 2 ? "OLC" : "ELC"; }

// Carries the state of one DECAS_CHE run over the records: the counts are references, so record()
// adds straight to the shared totals. The OLC and REROV values are taken when the object is made,
// so those tables must be complete by then.
struct Checker {
  const int mode;
  DesignCounts& counts;
  std::array<int32_t, 6>& ls_counts;
  const OlcList& olcs = OLC_LIST();
  const std::uint32_t rerov_set = rerov_versions();
  const int rerov_highest_letter = rerov_highest();
  const int rerov_count = rerov_table().count();
  // Stays set once a BAS combination has raised it; DECAS_CHE reads it after the last record.
  bool strain = false;

  // The version set of the record, completed from the REROV set when it is empty (with the
  // highest letter, so that the counts match the design-case files), and the number of its
  // letters; every letter must be a REROV version.
  int versions(DecasRec& d, const std::string& line2) {
    std::uint32_t set = static_cast<std::uint32_t>(d.word_i(DecasRec::kVerMask));
    if (set == 0) {
      // The completed set is written back to the record, so its later readers see the same
      // letters. REROV letters 1 and 3 give the mask 10 (bits 1 and 3), the highest letter 3 and a
      // result of 2.
      set = rerov_set;
      d.set_i(DecasRec::kVerMask, static_cast<std::int32_t>(set));
      d.set_i(DecasRec::kNVers, rerov_highest_letter);
    }
    const int highest = d.word_i(DecasRec::kNVers);
    // Runs upwards, so the message names the lowest undefined letter. Bits above the record's
    // highest letter are neither checked nor counted.
    for (int k = 1; k <= std::min(highest, 31); ++k)
      if (((set >> k) & 1u) && !((rerov_set >> k) & 1u)) version_stop(d, line2, k);
    return letters_in(set, highest);
  }

  // The caller's first message line is passed in as line2, because the same check serves ELC
  // records and BAS combinations; just the wording of the second line depends on the kind.
  [[noreturn]] void version_stop(const DecasRec& d, const std::string& line2, int letter) {
    if (d.word_i(DecasRec::kKind) == 3)
      stop({line2, "           with the version letter  : " + lc::letter_text(letter),
            "           this version is not defined in a REROV statement !"});
    stop({line2, "           with version letter referenced : " + lc::letter_text(letter),
          "           this version is not defined in a REROV statement !"});
  }

  // OLC n of an OLC or ELC design case: listed, and phases as its wave flag asks. True for a
  // wave OLC.
  bool olc_number(int kind, int n, int phases) {
    const bool elc = kind == 3;
    // The position is asked for only when n lies within 1 to the largest listed number; outside
    // that range n counts as not listed, as it does for position 0.
    const int p = n >= 1 && n <= olcs.largest() ? olcs.position(n) : 0;
    if (p == 0)
      stop({fixed_num(elc ? "***ERROR: ELC referenced in a DECAS statement : " : "***ERROR: OLC referenced in a DECAS statement : ", 6, n),
            elc ? "          does not exist ! " : "          does not exist! "});
    const bool wave = olcs.wave(p) >= 1;
    const std::string head = FreeLine() << (elc ? " ***ERROR: ELC" : " ***ERROR: OLC") << n << " is referenced  in a DECAS statement ";
    // Phases and wave load must go together: 12 phases on an OLC without waves stop the run here,
    // and a wave OLC with 0 phases stops it in the next test. The caller can thus multiply by
    // phases for a wave OLC.
    if (!wave && phases > 0)
      stop({head, elc ? "           with wave phases : this is not a wave load ! " : "           with wave phases : this is not a wave load! "});
    if (wave && phases == 0)
      stop({head, elc ? "           without wave phases : this is a wave load ! " : "           without wave phases : this is a wave load! "});
    return wave;
  }

  // Each kind first tests what holds for the whole record (limit state, mode, empty tables) and
  // then walks its numbers, so a missing table is reported as such and not as a missing number.
  // The record is not const because versions() may complete its letters.
  void record(DecasRec& d) {
    const int ls = d.word_i(DecasRec::kLimit);
    // The index is held to the six limit-state counters, so a limit state of 7 would be counted in
    // the last one. The fatigue test below uses the unclamped value, so 7 is not treated as
    // fatigue.
    const int ls_at = std::clamp(ls, 0, 5);
    const int phases = d.word_i(DecasRec::kNPhase);
    const bool fls = ls == 5;
    const int kind = d.word_i(DecasRec::kKind);
    auto count_ls = [&](int n) { ls_counts[static_cast<std::size_t>(ls_at)] += n; };
    switch (kind) {
      case 1: {
        if (fls)
          stop({" ***ERROR: ILC is referenced in a DECAS statement as a fatigue design case:",
                "           only BAS combinations are legal for FLS"});
        if (mode == 2) stop({" ***ERROR: ILC is referenced in a DECAS statement,", "           illegal when FEM-analysis"});
        if (phases >= 1)
          stop({" ***ERROR: wave phases are referenced in a DECAS statement", "           for ILC-load : illegal"});
        if (inplc_table().empty())
          stop({" ***ERROR: ILC is referenced in a DECAS statement,", "           but no INPLC statements are found !"});
        each_number(d, [&](int n, bool) {
          // INPLC_CHE gets a copy because it reports an unknown case by setting its argument to
          // -1; n keeps the number for the message.
          int id = n;
          INPLC_CHE(id);
          if (id == -1)
            stop({fixed_num(" ***ERROR: ILC", 6, n) + " is referenced in a DECAS statement",
                  "           but is not defined ! "});
          // An ILC has neither phases nor version letters here, so each number is one single
          // design case: the range 1, 3, 1 adds 3.
          counts.ndc += 1;
          count_ls(1);
        });
        break;
      }
      case 2:
      case 3: {
        const bool elc = kind == 3;
        if (fls)
          stop({" ***ERROR: " + kind_word(kind) + " is referenced in a DECAS statement as a fatigue design case:",
                "           only BAS combinations are legal for FLS"});
        if (mode == 2)
          stop({" ***ERROR: " + kind_word(kind) + " is referenced in a DECAS statement,", "           illegal when FEM-analysis",
                "           please use BAS combinations"});
        if (olcs.count() == 0) {
          if (elc) stop({" ***ERROR: ELC referenced in a DECAS statement", "           no OLC/ELC-results are available !"});
          stop({" ***ERROR: OLC is referenced in a DECAS statement", "           no OLC-results are available !"});
        }
        // An OLC has no version letters; the factor 1 lets both kinds share the products below.
        int v = 1;
        if (elc) {
          if (rerov_count == 0)
            stop({" ***ERROR: ELC referenced in a DECAS statement", "           no REROV statements are available !"});
          // Called once, before the numbers, since the letters belong to the record and hold for
          // each ELC in it.
          v = versions(d, " ***ERROR: ELC is referenced in a DECAS statement");
        }
        each_number(d, [&](int n, bool) {
          if (olc_number(kind, n, phases)) {
            // Each letter is combined with each phase: 2 letters and 12 phases add 24 design
            // cases, but 2 wave cases, as nwave leaves the phases out. Without waves the same 2
            // letters add 2 design cases.
            counts.ndc += v * phases;
            counts.nwave += v;
          } else {
            counts.ndc += v;
          }
          count_ls(1);
        });
        break;
      }
      case 4: {
        if (basco_terms().empty())
          stop({" ***ERROR: BAS is referenced in a DECAS statement", "           no BAS-combinations are defined !"});
        // An empty letter set passes here, because whether letters are needed depends on the
        // single combination and is settled per number below.
        if (d.word_i(DecasRec::kVerMask) != 0 && rerov_count == 0)
          stop({" ***ERROR: BAS referenced in a DECAS statement", "           with version letters",
                "           no REROV-statements are defined !"});
        // Lets a range run over undefined combinations. It covers gaps between 1 and the largest
        // identity; a number outside those limits still stops the run.
        const bool empty_ok = d.word_i(DecasRec::kEmpty) != 0;
        each_number(d, [&](int n, bool first) {
          const std::string head = FreeLine() << " ***ERROR: BAS" << n << " is referenced in a DECAS statement ";
          // Tested before the row is fetched, so the table is asked just for numbers within its
          // identities.
          if (n < 1 || n > basco_largest_id())
            stop({head, "           could not be found !", "           please check the BASCO and DECAS statements"});
          const BasRow* row = BAS_TAB().row(n);
          if (row == nullptr || row->first < 1) {
            // Leaves the lambda, not record(): the gap adds to no count and the walk goes on with
            // the next number.
            if (empty_ok) return;
            stop({head, "           could not be found !", "           check the BASCO and DECAS statements"});
          }
          int h = 1;
          if (row->elc != 0) {
            // May rewrite the letter words of the record while its ranges are being walked; this
            // doesn't disturb each_number, which reads other words.
            h = versions(d, head);
          } else if (d.word_i(DecasRec::kVerMask) != 0) {
            stop({FreeLine() << " ***ERROR: BAS" << n << "is referenced in a DECAS statement ",
                  "           with version letters", "           no ELC are involved in this BAS !"});
          }
          const std::string head2 = FreeLine() << " ***ERROR: BAS" << n << " is referenced  in a DECAS statement ";
          if (row->wave == 0) {
            // A fatigue case needs a combination with wave phases, so one without them is refused
            // before the general phase test, with its own message.
            if (fls)
              stop({FreeLine() << " ***ERROR: BAS" << n
                               << " is referenced  in a DECAS statement as a fatigue design case: ",
                    std::string(18, ' ') + "this BAS has no wave phases!"});
            if (phases >= 1) stop({head2, "           with wave phases: illegal! "});
            counts.ndc += h;
            count_ls(h);
          } else {
            if (phases == 0) stop({head2, "           without wave phases : illegal ! "});
            if (!fls) {
              count_ls(1);
              // As for a wave ELC: 2 letters and 12 phases add 24 design cases and 2 wave cases. A
              // combination without ELC has h = 1 and adds just its phases.
              counts.ndc += h * phases;
              counts.nwave += h;
            } else {
              // A range entry forms one fatigue case, counted at its first number: 101, 103, 1
              // with all three defined adds 1 to nfat but 3 to the limit-state count.
              if (first) counts.nfat += 1;
              count_ls(1);
              if (h > 2) stop({head2, "           with more than two version letters : illegal! "});
            }
          }
          // A TYP=F term, in the combination or in one it nests, is a strain load.
          if (row->fsfac != 0) strain = true;
        });
        break;
      }
      case 5:
      case 6: {
        if (kind == 5) {
          if (mode == 2)
            stop({" ***ERROR: PLC is referenced in a DECAS statement", "           illegal when FEM-analysis",
                  "           please use BAS combinations"});
          if (teloc_table().count() == 0)
            stop({" ***ERROR: PLC is referenced in a DECAS statement", "           no TELOC statements are defined !"});
        } else {
          if (BRSEC_SETS().count() == 0)
            stop({" ***ERROR: BLC is referenced in a DECAS statement,", "           but no BRSEC statement is found"});
          // BLC needs both tables: sections without forces stop the run just as missing sections
          // do.
          if (BRFOR_SETS().count() == 0)
            stop({" ***ERROR: BLC is referenced in a DECAS statement,", "           but no BRFOR statements are found"});
        }
        each_number(d, [&](int n, bool) {
          int id = n;
          if (kind == 5) {
            // The two look-ups signal failure differently: TELAY_CHE leaves a negative identity,
            // BRSEC_CHE a zero. Each needs its own test.
            TELAY_CHE(id);
            if (id < 0)
              stop({FreeLine() << " ***ERROR: PLC " << n << " is referenced  in a DECAS statement ",
                    "           does not exist ! "});
          } else {
            BRSEC_CHE(id);
            if (id == 0)
              stop({fixed_num(" ***ERROR: BLC", 6, n) + " is referenced in a DECAS statement",
                    "           but is not defined ! "});
          }
          // Unlike a BAS range, each number is a fatigue case of its own here: three PLC numbers
          // under limit state 5 add 3 to nfat.
          if (fls) counts.nfat += 1;
          else counts.ndc += 1;
          count_ls(1);
        });
        break;
      }
      default:
        break;   // other kinds are neither checked nor counted
    }
  }
};

}  // namespace

// Resets the design counts, collects the identities of the check tables once, then tests each
// record's data sets before ck.record() checks and counts its loads. The FACOM test and the strain
// switch come last, as they need the results of all records.
void DECAS_CHE(int mode) {
  DesignCounts& counts = design_counts();
  // The checks below only add, so a second start in the same run would double the counts without
  // this. The limit-state counts are not cleared here.
  counts = {};
  Checker ck{mode, counts, LS_COUNTS()};
  const IdSet tight = check_ids(CheckTable::tight);
  const IdSet stfor(stfor_count(), [](int k) { return stfor_identity(k); });
  const DesignCode code = D_COD();
  const CrackSets* crack = crack_sets(code);
  const std::string crack_word(design_code().crack_word);
  // Crack-width sets are looked up only if the code in force uses crack widths and has a table for
  // them; otherwise the set below stays empty and DCW is tested just for being given.
  const bool crack_checked = design_code().crack_widths && crack != nullptr;
  const IdSet cracks = crack_checked ? check_ids(crack->table) : IdSet(0, [](int) { return 0; });
  for (DecasRec& d : decas_table()) {
    // Zero or less means that the record names no WPARE set.
    const int dwp = d.word_i(DecasRec::kWpare);
    if (dwp > 0) {
      if (wpare_table().empty())
        stop({" ***ERROR: DWP is referenced in a DECAS statement,", "           but no WPARE statements are found"});
      if (!wpare_has(dwp))
        stop({" ***ERROR: DWP is referenced in a DECAS statement ", fixed_num("           but could not be found ", 6, dwp)});
    }
    // DCW and DTC are looked at for limit state 4 alone; on other records their values are not
    // tested.
    if (d.word_i(DecasRec::kLimit) == 4) {
      const int dcw = d.word_i(DecasRec::kCrack);
      if (dcw < 1) stop({" ***ERROR: CRW is specified in a DECAS statement ", "           but DCW=ide could not be found "});
      if (crack_checked) {
        if (cracks.count == 0) {
          // The sets may be those of another code: say which code is in force and which sets exist.
          const DesignCodeRecord& now = design_code();
          // Takes the first other code that has crack-width statements: with NS in force and only
          // CRWEC sets in the input, the message proposes D_COD=EC.
          std::string other;
          for (DesignCode c : DESIGN_CODES)
            if (c != code && crack_statement_count(c) > 0 && other.empty()) {
              const DesignCodeRecord* r = design_code_record(c);
              other = "           the input gives " + std::string(r->crack_word) + " statements: for them give DEPAR D_COD=" +
                      std::string(r->key) + " before EXECD";
            }
          if (other.empty())
            other = "           give " + crack_word + " statements, or DEPAR D_COD= of the code of your crack-width sets (D_COD=EC: CRWEC)";
          stop({" ***ERROR: DCW is referenced in a DECAS statement,",
                std::string("           but no ") + crack_word + " statements are found",
                "           the design code in force is" + std::string(now.run_line.substr(std::string_view(" Design code :").size())) +
                    " (DEPAR D_COD=" + std::string(now.key) + "; without a DEPAR D_COD= item it is NS3473)",
                other});
        }
        if (!cracks.has(dcw))
          stop({" ***ERROR: DCW is referenced in a DECAS statement ", fixed_num("           but could not be found ", 6, dcw)});
      }
      // DTC is optional, unlike DCW: zero or less passes without a look-up.
      const int dtc = d.word_i(DecasRec::kTight);
      if (dtc > 0) {
        if (tight.count == 0)
          stop({" ***ERROR: DTC is referenced in a DECAS statement,", "           but no TIGHT statements are found"});
        if (!tight.has(dtc))
          stop({" ***ERROR: DTC is referenced in a DECAS statement ", fixed_num("           but could not be found ", 6, dtc)});
      }
    }
    const int stl = d.word_i(DecasRec::kShear);
    // STL=0 names no set: it stops the run even when STFOR records exist; -1 is "not given".
    if (stl >= 0) {
      if (stfor.count == 0)
        stop({" ***ERROR: STL is referenced in a DECAS statement,", "           but no STFOR statements are found"});
      if (stl == 0 || !stfor.has(stl))
        stop({" ***ERROR: STL is referenced in a DECAS statement ", fixed_num("           but could not be found ", 6, stl)});
    }
    ck.record(d);
  }
  // Must follow the loop over the records, since nfat is final only then. With two fatigue cases a
  // FACOM reference to case 3 stops the run; zero or less passes.
  for (const FacomRec& f : FACOM_SETS())
    for (const int fa : {f.fa1, f.fa2})
      if (fa > counts.nfat)
        stop({fixed_num(" ***ERROR: fatigue case ", 6, fa) + " is referenced in FACOM statement",
              "           but is not defined in input "});
  if (ck.strain) {
    // Set once for the whole run, however many combinations hold strain loads, and reported in a
    // message, since it changes a DEPAR setting the input may not have given.
    DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 1;
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, " Some loads are specified as strains (TYP=F)");
    mb.set(3, "    Enable temperature loads and FSFAC method");
    MESS_PRI(3);
  }
}

}  // namespace ktr
