// STEPCO: one load of a step combination per statement (the reader's own texts call it STPCO).
#include "program/stages/stage_statements.h"
#include <string_view>
#include <utility>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

namespace {

constexpr std::string_view kStepcoHelp[] = {
    "",
    " STPCO data statement syntax :",
    " Help text:",
    "   ?   : print template line for STEPC data statement",
    "   ??  : print this HELP text for STEPC data statement",
};

[[noreturn]] void stepco_stop(const Item& it) {
  reader::syntax_stop(" ***ERROR in STPCO data statement syntax for item :", it);
}

}  // namespace

KTR_READER(STPCO_DMA) {
  static const reader::ControlItems control{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                            " STPCO CS= CSG= IDA= IDD= LF= TYP= BAS= OLC= LS= TXT= ", kStepcoHelp};
  StepcoRec r = StepcoRec::defaults();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, control, [] { table_ini(STEPCO_SETS()); }, [](int) {})) return;
    static constexpr std::pair<std::string_view, int> ints[] = {
        {"CS=", stpco::CS},   {"CSG=", stpco::CSG}, {"IDA=", stpco::IDA},
        {"IDD=", stpco::IDD}, {"OLC=", stpco::OLC}, {"BAS=", stpco::BAS}};
    int word = 0;
    for (const auto& [key, w] : ints)
      if (it.starts_with(key)) word = w;
    if (it.starts_with("LS=")) {
      set_rec_i(r, stpco::LS, stage_limit_state(it, "STPCO", k == count));
    } else if (it.starts_with("TXT=")) {
      r.set_text(stpco::TXT - 1, 32, it.raw().substr(4));
    } else if (word > 0) {
      int v = 0;
      if (!reader::first_number(it, v)) stepco_stop(it);
      set_rec_i(r, word, v);
    } else if (it.starts_with("LF=")) {
      float x = 0.0f;
      if (!reader::real_item(it, x)) stepco_stop(it);
      set_rec_f(r, stpco::LF, x);
    } else if (it.starts_with("TYP=")) {
      if (it == "TYP=G") {
        set_rec_i(r, stpco::GTYP, 1);
      } else {
        MessBuf& mb = mess_buf();
        mb.blank(1);
        mb.set(2, " ***WARNING in STEPCO data statement syntax for item : ", it.view());
        mb.set(3, "    Unknown load type. Treat as ordinary load, continue. ");
        MESS_PRI(3);
        ++run_info().warnings;
      }
    } else {
      stepco_stop(it);
    }
  }
  table_append(STEPCO_SETS(), r, 2, "STPCO_DMA-1", "STPCO_DMA-2");
}

}  // namespace ktr
