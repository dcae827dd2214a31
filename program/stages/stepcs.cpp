// STEPCS: one construction stage per statement (the reader's own texts call it STPCS).
#include "program/stages/stage_statements.h"
#include <array>
#include <string_view>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

namespace {

// Turns one statement into one StepcsRec. The reader starts from the record's defaults, lets each
// item overwrite its own words, and appends the record to STEPCS_SETS only after the last item has
// been accepted, so a statement that stops or meets a control item stores nothing. The limit-state
// helpers take the statement's name as an argument and carry no state of their own, so other
// statement readers can call them. STEPEL looks its stages up in the table filled here, which
// therefore has to be filled first.
constexpr std::string_view kStepcsSyntax = " ***ERROR in STEPCS data statement syntax for item :";

// Handed to the reader's ControlItems as its help text, one string per printed line.
constexpr std::string_view kHelp[] = {
    "",
    " STPCS data statement syntax :",
    "",
    " CS=     : Construction stage number (integer)",
    "",
    " TYPE=    : Construction stage type (char4)",
    "           TYPE=G1: Placement of new member (dead load will be activated, see STPPA DFAC=)",
    "           TYPE=C:  Creep and shrinkage step",
    "           TYPE=G2: Placement of secondary (non-structural) dead loads.",
    "                   Will be considered in future creep and shrink",
    "           TYPE=P:  Placement of tendons",
    "           TYPE=B:  Modification of strucure (supports stripping, etc.)",
    "",
    " LS=    : Limit state for future design calculations (DUMMY)",
    "",
    " DAY=    : Day number of introduction starting from 0 at first step",
    "",
    " TMP=    : Temperature in concrete [degrees] Default TMP=20",
    "",
    " RH=     : Relative humidity [%] (integer) Default TMP=70",
    "",
    " CANT=   : Adding new elements (integer) Default CANT=1",
    "              CANT=0:   In system position",
    "              CANT=1:   With original inclination",
    "              CANT=2:   Tangential erection",
    "",
    " Plot file:",
    "   QLM=fnm: plotfile name, order QLM plotfile, see VQFIL stmts.",
    "",
    " TXT=    : User text, e.g. name of construction step",
    "",
    " Help text:",
    "   ?   : print template line for STEPC data statement",
    "   ??  : print this HELP text for STEPC data statement",
};
// Pins the number of help lines; adding or removing a line means changing this count too.
static_assert(std::size(kHelp) == 34);

[[noreturn]] void stepcs_stop(const Item& it) { reader::syntax_stop(kStepcsSyntax, it); }

// Up to `max` ranges of the item into the record from word k, their count into word nk.
void ranges_into(const Item& it, StepcsRec& r, int k, int nk, int max) {
  // The array holds MAX_RANGES entries and the span below covers `max` of them, so no caller may
  // ask for more than MAX_RANGES.
  std::array<Range, stpcs::MAX_RANGES> rs{};
  // n goes in as the room available and comes back as the number of ranges found; a negative st
  // marks an item that could not be read.
  int n = max, st = 0;
  ITEM_RANGES(it.raw(), n, std::span<Range>(rs.data(), static_cast<std::size_t>(max)), st);
  if (st < 0) stepcs_stop(it);
  // All `max` slots are written, not just the n found, so an item given twice leaves no ranges of
  // the first one behind. Slot i takes three words from k + 3i: the second range lands in k + 3, k
  // + 4 and k + 5.
  for (int i = 0; i < max; ++i) {
    set_rec_i(r, k + 3 * i, rs[static_cast<std::size_t>(i)].from);
    set_rec_i(r, k + 3 * i + 1, rs[static_cast<std::size_t>(i)].to);
    set_rec_i(r, k + 3 * i + 2, rs[static_cast<std::size_t>(i)].step);
  }
  set_rec_i(r, nk, n);
}

}  // namespace

// Returns the position of the name in the list counted from 1, so LS=ULS gives 1 and LS=SLS gives
// 3. The caller says whether the item is the last of its statement, and that is refused before the
// name is looked at.
int stage_limit_state(const Item& it, std::string_view statement, bool last) {
  if (last) stage_ls_stop(statement, it, true);
  constexpr std::string_view names[] = {"LS=ULS", "LS=ALS", "LS=SLS", "LS=CRW", "LS=FLS"};
  for (int c = 0; c < 5; ++c)
    if (it == names[c]) return c + 1;
  // No return follows, so the function relies on stage_ls_stop not coming back.
  stage_ls_stop(statement, it, false);
}

// `last` only selects the explanation in the third line; both cases end in ERROR_STOP.
void stage_ls_stop(std::string_view statement, const Item& it, bool last) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in " + std::string(statement) + " data statement syntax for item : ", it.view());
  mb.set(3, last ? "    LS= as last item is meaningless, loadcase has to follow ! " : "    unknown limit state ! ");
  ERROR_STOP(3);
}

KTR_READER(STPCS_DMA) {
  static const reader::ControlItems control{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                            " STPCS CS= TYP= DAY= TMP= RH= CANT= TAB= QLM= TXT=", kHelp};
  // Words that no item sets keep these defaults in the stored record.
  StepcsRec r = StepcsRec::defaults();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    // The key tests below are case-sensitive and written in capitals, so this has to come before
    // them.
    UPCASE_KEY(0, it);
    // A control item ends the statement at once: items already read are dropped with the local
    // record, and those after it are not looked at.
    if (reader::control_item(it, k, control, [] { table_ini(STEPCS_SETS()); }, [](int) {})) return;
    int v = 0;
    float x = 0.0f;
    if (it.starts_with("CS=") || it.starts_with("DAY=") || it.starts_with("CANT=")) {
      if (!reader::first_number(it, v)) stepcs_stop(it);
      // The three keys share one number parser, and the key is tested again to choose the word.
      set_rec_i(r, it.starts_with("CS=") ? stpcs::CS : it.starts_with("DAY=") ? stpcs::DAY : stpcs::CANT, v);
    } else if (it.starts_with("TYPE=")) {
      // At most four characters after the key are taken, so TYPE=G1 gives G1. STEPEL recognises a
      // creep stage by comparing this field with C and three blanks.
      r.set_text(stpcs::TYPE - 1, 4, it.raw().substr(5, 4));
    } else if (it.starts_with("ENR=")) {
      ranges_into(it, r, stpcs::ENR, stpcs::NENR, stpcs::MAX_RANGES);
    } else if (it.starts_with("STORE=")) {
      ranges_into(it, r, stpcs::STORE, stpcs::NSTORE, stpcs::MAX_RANGES);
    } else if (it.starts_with("TMP=")) {
      if (!reader::realp_item(it, x)) stepcs_stop(it);
      set_rec_f(r, stpcs::TMP, x);
    } else if (it.starts_with("PA=")) {
      r.set_text(stpcs::PA - 1, 8, reader::part_of(it));
    } else if (it.starts_with("FS=")) {
      // FS= and HS= hold a single range, hence the 1, but use the same layout of three words and a
      // count as the longer lists.
      ranges_into(it, r, stpcs::FS, stpcs::NFS, 1);
    } else if (it.starts_with("HS=")) {
      ranges_into(it, r, stpcs::HS, stpcs::NHS, 1);
    } else if (it.starts_with("LS=")) {
      // A limit state is accepted only if another item follows it, which is what k == count tells
      // the helper.
      set_rec_i(r, stpcs::LS, stage_limit_state(it, "STPCS", k == count));
    } else if (it.starts_with("TAB=")) {
      r.set_text(stpcs::TAB - 1, stpcs::TAB_LEN, it.raw().substr(4));
    } else if (it.starts_with("QLM=")) {
      r.set_text(stpcs::QLM - 1, stpcs::QLM_LEN, it.raw().substr(4));
      // Kept with the record, read by nothing: the plot file of a stage is VQFIL's.
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, " ***WARNING in STEPCS data statement for item : ", it.view());
      mb.set(3, "    QLM= is stored and used by nothing: a stage's plot file comes from VQFIL ... CS=, continue.");
      MESS_PRI(3);
      count_warning();
    } else if (it.starts_with("TXT=")) {
      r.set_text(stpcs::TXT - 1, stpcs::TXT_LEN, it.raw().substr(4));
    } else {
      stepcs_stop(it);
    }
  }
  // Records stand in statement order, and other code addresses a stage by its position here
  // counted from 1.
  table_append(STEPCS_SETS(), r, 8, "STPCS_DMA-1", "STEPCS_DMA-2");
}

}  // namespace ktr
