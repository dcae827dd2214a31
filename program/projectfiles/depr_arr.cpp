/*
 * Expands the DECAS records into a flat table of fixed-offset key records, one for each id,
 * version and phase a record asks for, and keeps a parallel array with the DECAS record behind an
 * entry. DEPR_CRE sizes both arrays from design_counts(), then a Builder fills two regions:
 * ordinary cases from the start, fatigue cases from ndc on. The fatigue combinations come last
 * because they copy the entry just before them. The counts and the DECAS, BAS and FACOM tables
 * must be complete before DEPR_CRE runs.
 */
#include <algorithm>
#include "program/run/run_reset.h"
#include <cmath>
#include <cstring>
#include <new>

#include "platform/edit.h"
#include "plugins/dabas_plugin.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"

namespace ktr {

// The key record is public: a database plug-in reads it as dabas_design_case_key of
// plugins/dabas_plugin.h, whose field offsets are the byte offsets the builder below writes
// (the header checks each one; the DABAS tests read a built record through it). A change of
// the layout raises DABAS_LAYOUT_VERSION there.
static_assert(DABAS_LAYOUT_VERSION == 1);
static_assert(sizeof(DeprEntry) == sizeof(dabas_design_case_key));

namespace {

constexpr const char* kKindText[7] = {"", "ILC", "OLC", "ELC", "BAS", "PLC", "BLC"};
// Indexed by limit state. Each text is four characters wide, so it fills the field at offset 124
// and keeps the description columns aligned.
constexpr const char* kLimText[6] = {"    ", "ULS ", "ALS ", "SLS ", "CRW ", "FLS "};

std::string i_text(int w, long long v) { return (plat::Line() << plat::I(w, v)).str(); }
std::string left(long long v) {
  std::string s = i_text(8, v);
  return std::string(trim_right(s.substr(s.find_first_not_of(' ') == std::string::npos
                                             ? s.size()
                                             : s.find_first_not_of(' '))));
}
const char* lim_text(int ls) { return (ls >= 0 && ls <= 5) ? kLimText[ls] : kLimText[0]; }

// Holds references to both arrays and hands out pointers into arr, so neither array may be resized
// while a Builder is at work.
struct Builder {
  std::vector<DeprEntry>& arr;
  std::vector<int32_t>& decas_of;   // DEPR_DECAS
  int ordinary = 0;   // ordinary entries made
  int fatigue = 0;    // fatigue entries made
  int ndc = 0;
  // Counts from 1 and is raised for skipped records too, so it stays the record's place in the
  // table.
  int decas = 0;      // the DECAS record being expanded

  DeprEntry* next_ordinary() {
    const size_t pos = static_cast<size_t>(ordinary++);
    return take(pos);
  }
  DeprEntry* next_fatigue() {
    const size_t pos = static_cast<size_t>(ndc + fatigue++);
    return take(pos);
  }
  // Gives nullptr past the end of the table, and the callers then drop the entry; the counter has
  // moved on by then. Only arr's size is tested, so decas_of must be as long.
  DeprEntry* take(size_t pos) {
    if (pos >= arr.size()) return nullptr;
    decas_of[pos] = decas;
    return &arr[pos];
  }

  // Fills the fields shared by the ordinary kinds. A version becomes a letter from 64 + version:
  // kind 3, id 12, version 2 gives the key ELC12B.
  void common(DeprEntry& e, const DecasRec& d, int kind, int id, int version, int phase,
              bool has_phase) {
    std::string key = std::string(kKindText[kind]) + left(id);
    if (version > 0) key.push_back(static_cast<char>(64 + version));
    e.set_field(0, 16, key);
    const int ls = d.word_i(DecasRec::kLimit);
    // The columns add up to the 80 of the field: key 10, limit state 4, blank 1, phase 4, blanks
    // 2, text 59.
    std::string desc = std::string(key.substr(0, 10));
    desc.resize(10, ' ');
    desc += lim_text(ls);
    desc += ' ';
    desc += has_phase ? i_text(4, phase) : std::string(4, ' ');
    desc += "  ";
    desc += std::string(d.text(DecasRec::kText, 80).substr(0, 59));
    e.set_field(20, 80, desc);
    e.set_int(100, kind);
    e.set_int(104, id);
    e.set_int(136, d.word_i(DecasRec::kPorosity));
    e.set_int(140, d.word_i(DecasRec::kDesignType));  // 1 for a DTY=MB case
    e.set_int(DeprEntry::kStlOffset, std::max(0, d.word_i(DecasRec::kShear)));
    e.set_field(124, 4, lim_text(ls));
    e.set_int(132, ls);
    const int fs = d.word_i(DecasRec::kFsfac), wp = d.word_i(DecasRec::kWpare);
    e.set_int(160, fs);
    e.set_field(164, 8, fs > 0 ? i_text(4, fs) : "   *    ");
    e.set_int(172, wp);
    e.set_field(176, 8, wp > 0 ? i_text(4, wp) : "   *    ");
    e.set_int(DeprEntry::kDtlOffset, d.word_i(DecasRec::kTemperature));
    const int cw = d.word_i(DecasRec::kCrack), ti = d.word_i(DecasRec::kTight);
    e.set_int(184, cw);
    e.set_int(196, ti);
    // The crack and tightness numbers are stored for every limit state, but their texts show a
    // number only for limit state 4.
    const bool crw = ls == 4;
    e.set_field(188, 8, crw ? i_text(4, cw) : "   *    ");
    e.set_field(200, 8, crw && ti != 0 ? i_text(4, ti) : "   *    ");
    if (has_phase) {
      e.set_int(144, phase);
      e.set_field(16, 4, i_text(4, phase));
    } else {
      // -1 marks an entry without a phase; the phase argument is ignored then.
      e.set_int(144, -1);
      e.set_field(16, 4, "  * ");
    }
    if (version > 0 && (kind == 3 || kind == 4)) {
      e.set_field(116, 1, std::string(1, static_cast<char>(64 + version)));
      e.set_int(120, version);
    } else {
      e.set_field(116, 1, "*");
    }
  }

  // Makes one entry a phase, 24 at most, or a single entry without a phase when the record lists
  // none. bas_words is given for kind 4 and adds the BAS fields.
  void with_phases(const DecasRec& d, int kind, int id, int version,
                   const std::array<int32_t, 2>* bas_words) {
    const int np = std::min(24, d.word_i(DecasRec::kNPhase));
    auto one = [&](int phase, bool has) {
      DeprEntry* e = next_ordinary();
      if (!e) return;
      common(*e, d, kind, id, version, phase, has);
      if (bas_words) {
        e->set_int(224, d.word_i(DecasRec::kBasWord));
        e->set_field(232, 16, d.bas_bytes());
        e->set_int(256, (*bas_words)[0]);
        e->set_int(260, (*bas_words)[1]);
      }
    };
    if (np <= 0) one(0, false);
    for (int k = 0; k < np; ++k) one(d.word_i(DecasRec::kPhases + k), true);
  }

  // Makes one entry for the whole record instead of one an id. With ids 101 to 105 and no version
  // mask the key is BAS101-105.
  void fatigue_bas(const DecasRec& d) {
    DeprEntry* e = next_fatigue();
    if (!e) return;
    const int first = d.word_i(DecasRec::kTriplets), last = d.word_i(DecasRec::kTriplets + 1);
    std::string key = "BAS" + left(first) + "-" + left(last);
    const int mask = d.word_i(DecasRec::kVerMask);
    int v = 0;
    if (mask > 0) {
      // Turns a mask with one bit set into its bit number: mask 4 gives 2, hence the letter B.
      v = static_cast<int>(std::lround(std::log2(static_cast<double>(mask))));
      key = "BAS" + left(last) + std::string(1, static_cast<char>(64 + v));
    }
    e->set_field(0, 16, key);
    std::string desc = std::string(trim_right(key)) + "FLS" +
                       std::string(d.text(DecasRec::kText, 80));
    e->set_field(20, 80, desc.substr(0, 80));
    e->set_int(100, 4);
    e->set_int(104, first);
    e->set_field(124, 4, "FLS ");
    e->set_int(132, 5);
    const int wp = d.word_i(DecasRec::kWpare);
    e->set_int(172, wp);
    e->set_field(176, 8, wp > 0 ? i_text(4, wp) : "   *    ");
    e->set_int(DeprEntry::kDtlOffset, d.word_i(DecasRec::kTemperature));
    e->set_field(16, 4, "   -");
    e->set_field(188, 8, "   *    ");
    e->set_field(200, 8, "   *    ");
    e->set_field(116, 1, mask > 0 ? std::string(1, static_cast<char>(64 + v)) : "*");
    e->set_int(120, mask > 0 ? v : 0);
  }
};

}  // namespace

// Blanks the integer words as well as the texts, so a word that was never written holds four
// blanks, not zero.
DeprEntry DeprEntry::blank() {
  DeprEntry e;
  e.set_text(0, 264, "");
  return e;
}

// Four blanks mean the word was never set; read as an integer they would give a large number, so
// they are tested first.
int DeprEntry::dtl() const {
  const std::string_view f = field(kDtlOffset, 4);
  if (f == "    ") return 0;
  return int_at(kDtlOffset);
}

// fatigue_bas leaves this word blank, which reads as 0 here.
int DeprEntry::stl() const {
  if (field(kStlOffset, 4) == "    ") return 0;
  return std::max(0, int_at(kStlOffset));
}

// Cuts s to n bytes or pads it with blanks, without a terminator. The caller keeps offset + n
// within the record.
void DeprEntry::set_field(int offset, int n, std::string_view s) {
  char* p = reinterpret_cast<char*>(w.data()) + offset;
  const size_t m = std::min(s.size(), static_cast<size_t>(n));
  std::memcpy(p, s.data(), m);
  std::memset(p + m, ' ', static_cast<size_t>(n) - m);
}

std::vector<DeprEntry>& DEPR_ARR() {
  static std::vector<DeprEntry> a;
  return a;
}

std::vector<int32_t>& DEPR_DECAS() {
  static std::vector<int32_t> a;
  return a;
}

bool& restart_run() {
  static bool restart = false;
  return restart;
}

void DEPR_CRE() {
  const DesignCounts& dc = design_counts();
  const int ncomb = NCOMB();
  std::vector<DeprEntry>& arr = DEPR_ARR();
  arr.clear();
  assign_or_stop(arr, static_cast<size_t>(dc.ndc + dc.nfat + ncomb), DeprEntry::blank(), -1, "DEPR_ARR");
  assign_or_stop(DEPR_DECAS(), arr.size(), 0, -1, "DEPR_ARR");
  // Initialised by position, so the order of Builder's fields matters: the two zeros are the entry
  // counters, then comes the start of the fatigue region.
  Builder b{arr, DEPR_DECAS(), 0, 0, dc.ndc};
  // The walk below can only raise this flag, so it is cleared first.
  restart_run() = false;
  const BasTable& bas = BAS_TAB();
  for (const DecasRec& d : decas_table()) {
    ++b.decas;
    const int kind = d.word_i(DecasRec::kKind);
    if (kind < 1 || kind > 6) continue;
    const int ls = d.word_i(DecasRec::kLimit);
    if (kind == 4 && ls == 5) {
      b.fatigue_bas(d);
      continue;
    }
    const int nvers = d.word_i(DecasRec::kNVers);
    const int mask = d.word_i(DecasRec::kVerMask);
    d.each_id([&](int id) {
      switch (kind) {
        case 1:
        case 5: {
          DeprEntry* e = b.next_ordinary();
          if (e) b.common(*e, d, kind, id, 0, 0, false);
          break;
        }
        case 2:
          b.with_phases(d, kind, id, 0, nullptr);
          break;
        case 3:
          // Bit m of the mask stands for version m and bit 0 is not used: mask 6 with two versions
          // makes A and B.
          for (int m = 1; m <= nvers; ++m)
            if ((mask >> m) & 1) b.with_phases(d, kind, id, m, nullptr);
          break;
        case 4: {
          const BasRow* row = bas.row(id);
          if (!row || row->first <= 0) break;
          std::array<int32_t, 2> words{0, 0};
          // A later term with a step overwrites an earlier one, so the last one's number and step
          // reach the entries; without any, both stay 0.
          for (int k = row->first; k <= row->last; ++k) {
            if (k < 1 || k > basco_terms().count()) break;
            const BasTerm& term = basco_terms()(k);
            if (term.step() > 0) {
              words = {term.number(), term.step()};
              restart_run() = true;
            }
          }
          if (row->elc != 0) {
            for (int m = 1; m <= nvers; ++m)
              if ((mask >> m) & 1) b.with_phases(d, kind, id, m, &words);
          } else {
            b.with_phases(d, kind, id, 0, &words);
          }
          break;
        }
        case 6:
          // Runs at least once, so a record without versions still gets its entry.
          for (int m = 1; m <= std::max(1, nvers); ++m) {
            if (mask != 0 && !((mask >> m) & 1)) continue;
            DeprEntry* e = b.next_ordinary();
            if (!e) continue;
            // Version 0 is passed, so the letter goes into the key alone, not into the description
            // or the version fields.
            b.common(*e, d, kind, id, 0, 0, false);
            if (mask != 0) {
              std::string key = std::string(trim_right(e->field(0, 16)));
              key.push_back(static_cast<char>(64 + m));
              e->set_field(0, 16, key);
            }
          }
          break;
      }
    });
  }
  // Fatigue combinations: copies of the last fatigue entry with their own key.
  const int base = dc.ndc + dc.nfat;
  const std::string last_text =
      decas_table().empty() ? std::string()
                            : std::string(trim_right(decas_table().last().text(DecasRec::kText, 80)));
  for (int m = 1; m <= ncomb; ++m) {
    DeprEntry& e = arr[static_cast<size_t>(base + m - 1)];
    // With no entry before the combinations there is nothing to copy and the blank entry stays.
    // DEPR_DECAS keeps 0 for combinations, as they bypass take.
    if (base >= 1) e = arr[static_cast<size_t>(base - 1)];
    const FacomRec& f = FACOM_SETS()[static_cast<size_t>(m - 1)];
    std::string key = "FAT" + i_text(8, f.fa1) + "," + i_text(8, f.fa2);
    // Drops the padding of the two numbers: 3 and 7 give FAT3,7.
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    e.set_field(0, 16, key);
    std::string desc = key + std::string(e.field(124, 4)) + last_text;
    // Replaces the copied description; set_field blanks what follows the 24 characters kept.
    e.set_field(20, 80, desc.substr(0, 24));
    // A combination has no DECAS record of its own, so no temperature load.
    e.set_int(DeprEntry::kDtlOffset, 0);
  }
}

namespace {
// Both arrays are cleared together, since they are read by the same index.
const RunReset depr_arr_reset_directory([] {
  DEPR_ARR().clear();
  DEPR_DECAS().clear();
});
}  // namespace

}  // namespace ktr
