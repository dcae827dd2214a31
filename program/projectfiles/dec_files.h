// The design-case file set as a whole: the design-case directory DEPR_ARR, creating a new set
// (DECFI_CRE), the key table of the run (DECAS_KEYPRI), attaching an old set (DECFI_OLD) and
// merging numbered sets (DECFI_MER).
//
// A new permanent set is written under temporary names beside its final names and renamed
// over them by DECFI_COMMIT (called at the normal end of the run), so a run that fails never
// leaves a half-written set where a good one stood. A merge commits its set before it is
// attached.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program/common/word_record.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/text.h"

namespace ktr {

// One 264-byte directory entry (byte offsets of the layout; word = offset / 4).
struct DeprEntry : WordRecord<DEPR_WORDS> {
  // The DTL= identity (TEMPL) of the design case, kept in a word the layout leaves blank, so
  // that it travels with the entry through an attach and a merge; byte 160 is the FSFAC set.
  static constexpr int kDtlOffset = 212;
  // The STL= identity (STFOR) of the design case, 0 when none: it travels with the entry
  // through an attach and a merge like the DTL= word.
  static constexpr int kStlOffset = 208;
  static DeprEntry blank();
  // The DTL= identity of the entry, 0 when none; an entry written before the word was kept
  // holds blanks there and reads as 0.
  int dtl() const;
  // The STL= identity of the entry, 0 when none. An entry written before the word was kept
  // holds there a word of its DECAS record that nothing sets (0; blanks in a fatigue entry),
  // and reads as 0: such a set has no STFOR set, as it had before.
  int stl() const;
  std::string_view field(int offset, int n) const {
    return std::string_view(reinterpret_cast<const char*>(w.data()) + offset, static_cast<size_t>(n));
  }
  void set_field(int offset, int n, std::string_view s);
  int int_at(int offset) const { return word_i(offset / 4); }
  void set_int(int offset, int v) { set_i(offset / 4, v); }
};
std::vector<DeprEntry>& DEPR_ARR();
// The DECAS record (1-based) each entry of DEPR_ARR was made from, as DEPR_CRE built them; 0
// for the fatigue combinations. Not stored on the file: empty after an attach or a merge.
std::vector<int32_t>& DEPR_DECAS();
// Builds DEPR_ARR; it sets restart_run() when a BAS term of a design case carries RESTART=
// (CS= of the term above 0) and clears it otherwise.
void DEPR_CRE();
// The run restarts from stored construction-stage results: the solver driver then reads the
// STEP files (RESTART_INI) and the design takes their results.
bool& restart_run();

void DECFI_CRE();
// True while DEMOD_CR1 builds a model of every OLC-file section: DECFI_CRE then takes the
// layer maxima over those sections even when DESEC statements exist (they only change the
// geometry there), so no section has more layers than its record has slots.
bool& decfi_layers_over_olc();
// Renames every file made under a temporary name (design-case files, STEP files) over its
// final name.
void DECFI_COMMIT();
// Notes a file written under `temp` that becomes `final_name` at the commit; `unit` holds it
// (just made there): its descriptor is kept for the commit's sync and checks.
void pending_file_add(const std::string& temp, const std::string& final_name, int unit);
// Forgets the files of an earlier run in the same process that never came to their commit
// (the run stopped first): a new run starts with nothing to rename.
void pending_files_forget();
// NF= or MF= naming a set whose file is a device, a FIFO, a socket or a folder (or a link to
// one): the set is written under temporary names and renamed over its files, which would
// replace such a node by a plain file; the run stops naming the file before it does its work.
void refuse_set_nodes(std::string_view item, std::string_view name,
                      std::initializer_list<const std::string*> files);
// The counted warning of DECFI NF= or MF= (`item`) naming a set whose DEC-file or other
// files (`others`, each with whether this run makes it again) are there: what is replaced
// and what stays as it was.
void warn_replaced_set(std::string_view item, std::string_view name, const std::string& dec,
                       std::initializer_list<std::pair<const std::string*, bool>> others);
void DECAS_KEYPRI();
void DECFI_OLD(int mode, std::string_view name);
void DECFI_MER();

// The RELOC entries of a section are counted by RELOC_CNT (program/sections/reloc.h), the
// tendon layers by TELAY_CNT of the tendon data.

// Record length of the DEC-file for the counters (the largest of the section record and of
// every header record, the material records 5 to 8 included).
int dec_record_length();

// The documentation line of a file of the set: `type` in columns 1-48, name, version, run
// date and log-in name.
Item dec_doc_line(std::string_view type, std::string_view name, std::string_view version = "1.0");

}  // namespace ktr
