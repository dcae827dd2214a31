// TETYP: tendon layer types.
#include "program/materials/tetyp.h"

#include <array>
#include <string_view>

#include "platform/edit.h"
#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Turns one TETYP statement into a tendon layer type record and appends it to a table that
// outlives the call. The reader starts from a default record, overlays it item by item, then
// settles the area, either given directly or formed from strand number and strand area, before
// storing. An item handled as a control request ends the call with nothing stored. The types are
// reached through the table accessor or a search by identity.
constexpr std::array<std::string_view, 21> kHelp = {
    "",
    " TETYP data statement syntax :",
    " Purpose : define tendon layer types",
    "   LB=label  : label           (max 16 char.)",
    "   ID=id     : identity                 (No.)",
    "   MP=mp     : material property set    (No.)  [0]",
    "   Area defined by",
    "   AR=as       : tendon cross section area           (m2)",
    "   or",
    "   NS=ns       : number of strand",
    "   SCA=sca     : strand cross section area          (mm2)",
    "   E0=eps-0  : initial strain          (m/m)   [0]",
    "   OS=offs : face 1/2 : distance concrete face-layer centre (m)",
    "           : face 0   : x3-coordinate          layer centre (m)",
    "",
    " Example :",
    "   TETYP ID=1 MP=1 AR=1350.E-6 E0=5.2E-3 LB=label",
    "",
    " Help text :",
    "   ?       : print template line  for TETYP data statement",
    "   ??      : print some HELP text for TETYP data statement",
};

using TetypW = TetypRec;
SetTable<TetypRec> g_tetyp_table("TETYP_DMA");
constexpr const char* kSyntax = " ERROR in TETYP data statement syntax for item :";
// These keys share one path: key_word yields the word to store under, so a further key of this
// kind needs only a row here. OS= stays out because it is read by real_item, not realp_item.
constexpr matread::WordKey kTetypReals[] = {{"AR=", TetypW::AR}, {"NS=", TetypW::NS}, {"SCA=", TetypW::SCA}, {"E0=", TetypW::E0}};
constexpr matread::ControlItems kTetypControl{matread::IniMatch::prefix, matread::HelpMatch::prefix,
                                         matread::PriMatch::none, " TETYP ID= MP= AR= E0= OS= LB=",
                                         kHelp};

}  // namespace

TetypRec TetypRec::defaults() {
  TetypRec r;
  r.set_text(TetypW::LB, 16, "");
  return r;
}
SetTable<TetypRec>& tetyp_table() { return g_tetyp_table; }

int tetyp_find(int id) { return rmp::position_of(g_tetyp_table, TetypW::ID, id); }

void TETYP_DMA(int count, Items& items, int /*len*/) {
  TetypRec work = TetypRec::defaults();
  auto bad = [](const Item& it) { matread::syntax_stop(kSyntax, it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A control item returns at once, so items already read from the same statement are dropped
    // with the local record.
    if (matread::control_item(it, k, kTetypControl, [] { g_tetyp_table.ini(16); }, [](int) {})) return;
    float v = 0.0f;
    if (it.starts_with("LB=")) {
      // The substring skips the three characters of the key and takes at most 16, the room of the
      // label words.
      work.set_text(TetypW::LB, 16, it.raw().substr(3, 16));
    } else if (it.starts_with("ID=") || it.starts_with("MP=")) {
      int n = 0;
      if (!matread::int_item(it, n)) bad(it);
      work.set_i(it.starts_with("ID=") ? TetypW::ID : TetypW::MP, n);
    } else if (const int w = matread::key_word(it, kTetypReals); w >= 0) {
      if (!matread::realp_item(it, v)) bad(it);
      work.set_f(w, v);
    } else if (it.starts_with("OS=")) {
      if (!matread::real_item(it, v)) bad(it);
      work.set_f(TetypW::OS, v);
    } else {
      bad(it);
    }
  }
  // AR= wins when both forms are given; exactly zero counts as not given. With NS=12 and SCA=150
  // the product 1800 mm2 times 1.0e-6 gives 0.0018 m2.
  if (work.word_f(TetypW::AR) == 0.0f) {
    if (work.word_f(TetypW::NS) != 0.0f && work.word_f(TetypW::SCA) != 0.0f) {
      work.set_f(TetypW::AR, 1.0e-6f * work.word_f(TetypW::SCA) * work.word_f(TetypW::NS));
    } else {
      MessBuf& mb = mess_buf();
      plat::Line l;
      l << plat::A("Tendon area not defined for ID=") << plat::I(8, work.word_i(TetypW::ID));
      mb.blank(1);
      mb.set(2, kSyntax);
      mb.blank(3);
      mb.set(4, l);
      MESS_PRI(4);
      // The stop prints the help text as its message.
      for (std::size_t i = 0; i < kHelp.size(); ++i) mb.set(static_cast<int>(i) + 1, kHelp[i]);
      ERROR_STOP(static_cast<int>(kHelp.size()));
    }
  }
  g_tetyp_table.append(work, 16);
}

}  // namespace ktr
