// DEPAR: the design parameters, their print and the check of the material data of the code.
#include "program/loadcases/depar.h"
#include "program/run/run_reset.h"

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/common/check_services.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {


// Handed to kDeparControl as the template line for the "?" item. It is plain text, so a new key in
// DEPAR_DMA must be added here by hand.
constexpr std::string_view kDeparTemplate =
    " DEPAR N_LAY= N_ITE= D_SIG= T_TOL= P_TOL= Z_TOL= U_FAI= U_FAT= E_MOD= P_RAT= I_WAV= D_COD=";

// The defaults in brackets are text only: nothing ties them to the values DEPAR_BLOCK_INI() sets,
// so both have to be changed together. The same goes for max=100 and the limit in DEPAR_DMA.
constexpr std::string_view kDeparHelp[] = {
    "",
    " DEPAR data statement syntax :",
    " Purpose : define some global NL-analysis/design parameters",
    "",
    "   N_LAY=n    : number of integration layers through the shell thickness [10], max=100",
    "   N_ITE=n    : maximum number of design iterations [1000]",
    "   D_SIG=s,f  : stress deviation s (kPa) [10.] and factor f times edge stress [0.001]",
    "   T_TOL=t    : shell thickness tolerance (m) [0.]",
    "   P_TOL=p    : shell thickness tolerance (%) [0.], replaces T_TOL if defined",
    "   Z_TOL=z    : rebar layer x3-coordinate tolerance (m) [0.]",
    "   Z_CHE=     : no rebar layer x3-coordinate check [ON]",
    "   W_CHE=     : no crack check for limit state CRW [ON]",
    "   U_FAI=ur   : utilization ratio reported when the design iteration fails [10.]",
    "   U_FAT=ur   : utilization ratio reported when rebar yields in a fatigue check [30.]",
    "   E_MOD=em   : modulus of elasticity (kPa) of linear FE analyses [3.0E7]",
    "   P_RAT=pr   : Poisson's ratio of linear FE analyses [0.]",
    "   I_WAV=s    : imaginary wave sign : +/-1 , default=+1",
    "   D_COD=NS   : design code NS3473 [NS]",
    "   D_COD=EC   : design code EC2",
    "   D_COD=GM   : design code NS General Method",
    "   D_COD=OS   : design code QVR-ST-C502 2021",
    "   PRI=       : print the current parameters",
    "",
    " Examples :",
    "   DEPAR N_LAY=20 N_ITE=50 D_SIG=1.,0.0001 T_TOL=0.02 Z_TOL=0.02 D_COD=EC",
    "   DEPAR PRI=",
    "",
    " Help text :",
    "   DEPAR ?   : print a template line for the DEPAR data statement",
    "   DEPAR ??  : print HELP text lines for the DEPAR data statement",
    "",
};
// Holds the number of help lines fixed: adding or dropping one fails to compile until this number
// is changed too.
static_assert(std::size(kDeparHelp) == 31);
// "INI" as the start of an item, "??" and "?" alone; PRI= is the reader's own.
constexpr reader::ControlItems kDeparControl{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                        kDeparTemplate, kDeparHelp};

// Does not return, so code after a failed read can rely on having a valid value.
[[noreturn]] void depar_bad(const Item& it) {
  reader::syntax_stop(" ERROR in DEPAR data statement syntax for item :", it);
}

// Reads into a local first and stores after the test, so a bad item never reaches the parameter
// block.
void set_realp(const Item& it, int word) {
  float v = 0.0f;
  if (!reader::realp_item(it, v)) depar_bad(it);
  DEPAR_BLOCK().set_real(word, v);
}

}  // namespace

// Works through the items from the second one on, in input order, and writes straight to the
// shared block, so a key given twice keeps its later value. Parameters not named keep what they
// had. An item that fits no branch stops the run.
KTR_READER(DEPAR_DMA) {
  DeparBlock& b = DEPAR_BLOCK();
  // Keys are compared as written: DEPAR items are upper case.
  for (int k = 2; k <= count; ++k) {
    const Item& it = items(k);
    // Once a control item has been handled the reader returns, and the items after it in the
    // statement are not read. The last handler is empty because PRI= is matched below.
    if (reader::control_item(it, k, kDeparControl, [] { DEPAR_BLOCK_INI(); }, [](int) {})) return;
    if (it == "PRI=") {
      // Sets a flag and goes on: nothing is printed at this point, and items after PRI= in the
      // same statement are still read.
      b.word(DeparBlock::kPrint) = 1;
    } else if (it.starts_with("N_LAY=")) {
      int n = 0;
      // A section needs at least one integration layer.
      if (!reader::first_number(it, n) || n < 1) depar_bad(it);
      // N_LAY=150 is stored as 100 and leads to the note below; N_LAY=100 is stored without one.
      b.word(DeparBlock::kNLay) = std::min(n, 100);
      // More layers than a section takes: the most it takes, said in a note (no warning).
      if (n > 100) {
        const std::string note = " NOTE : DEPAR N_LAY=" + std::to_string(n) +
                                 " is more than the 100 integration layers a section takes: N_LAY=100 is used";
        const std::string place = statement_place();
        // The place of the statement is added only when it is known, which saves an empty line at
        // the end of the note.
        if (place.empty()) print_text({"", note});
        else print_text({"", note, place});
      }
    } else if (it.starts_with("N_ITE=")) {
      int n = 0;
      if (!reader::first_number(it, n)) depar_bad(it);
      b.word(DeparBlock::kNIte) = n;
    } else if (it.starts_with("D_SIG=")) {
      std::array<float, 2> v{};
      // On entry n is the room in v, afterwards the number of values found. D_SIG=1.,0.0001 sets
      // both parameters; D_SIG=5. sets the stress and leaves the factor as it was.
      int n = 2, st = 0;
      ITEM_REALS(it.raw(), n, v, st);
      if (st < 0 || n < 1) depar_bad(it);
      b.set_real(DeparBlock::kDSig, v[0]);
      if (n == 2) b.set_real(DeparBlock::kFSig, v[1]);
    } else if (it.starts_with("T_TOL=")) {
      set_realp(it, DeparBlock::kTTol);
    } else if (it.starts_with("P_TOL=")) {
      // A percentage replaces the fixed tolerance, so T_TOL is cleared first; otherwise both would
      // stay set in the block.
      b.set_real(DeparBlock::kTTol, 0.0f);
      set_realp(it, DeparBlock::kPTol);
    } else if (it.starts_with("Z_TOL=")) {
      set_realp(it, DeparBlock::kZTol);
    } else if (it == "Z_CHE=") {
      // The whole item is compared, not its start: Z_CHE= switches the check off, while Z_CHE=1
      // matches no key and ends as a syntax error. W_CHE= works the same way.
      b.word(DeparBlock::kZChe) = 0;
    } else if (it == "W_CHE=") {
      b.word(DeparBlock::kWChe) = 0;
    } else if (it.starts_with("U_FAI=")) {
      set_realp(it, DeparBlock::kUFai);
    } else if (it.starts_with("U_FAT=")) {
      set_realp(it, DeparBlock::kUFat);
    } else if (it.starts_with("E_MOD=")) {
      set_realp(it, DeparBlock::kEMod);
    } else if (it.starts_with("P_RAT=")) {
      float v = 0.0f;
      if (!reader::real_item(it, v)) depar_bad(it);
      b.set_real(DeparBlock::kPRat, v);
    } else if (it.starts_with("I_WAV=")) {
      float v = 0.0f;
      if (!reader::real_item(it, v)) depar_bad(it);
      // A sign: whatever rounds to another number than -1, 0 or +1 would scale the wave part.
      if (!(std::fabs(v) < 1.5f)) depar_bad(it);
      // lround rounds halves away from zero: 0.5 becomes 1, 0.4 becomes 0 and -1.4 becomes -1. The
      // test above is written with a negation so that a NaN fails it as well.
      b.word(DeparBlock::kIWav) = static_cast<int32_t>(std::lround(v));
    } else if (const DesignCodeRecord* c = design_code_of_key(it.view())) {
      b.word(DeparBlock::kDCod) = design_code_word(c->code);
    } else if (it.starts_with("A_COD=")) {
      // The key is still accepted, so an input that has it runs on: it stores nothing, prints a
      // warning and adds to the warning count of the run.
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, "***Warning : DEPAR A_COD= is removed from Kestrun");
      mb.set(3, "   Design code is defined by DEPAR D_COD= statement");
      MESS_PRI(3);
      ++run_info().warnings;
    } else {
      depar_bad(it);
    }
  }
}

void DEPAR_PRI() {
  const DeparBlock& b = DEPAR_BLOCK();
  MessBuf& mb = mess_buf();
  mb.blank_all();
  mb.set(2, " Current DEPAR values : ");
  auto line = [&](int k, std::string_view key, const plat::Line& v) { mb.set(k, key, v.str()); };
  using plat::F;
  using plat::I;
  line(3, "   N_LAY:", plat::Line() << I(4, b.word(DeparBlock::kNLay)));
  line(4, "   N_ITE:", plat::Line() << I(6, b.word(DeparBlock::kNIte)));
  line(5, "   D_SIG:", plat::Line() << F(6, 0, b.real(DeparBlock::kDSig)));
  line(6, "   F_SIG:", plat::Line() << F(6, 4, b.real(DeparBlock::kFSig)));
  line(7, "   T_TOL:", plat::Line() << F(6, 3, b.real(DeparBlock::kTTol)));
  line(8, "   P_TOL:", plat::Line() << F(6, 3, b.real(DeparBlock::kPTol)));
  line(9, "   Z_TOL:", plat::Line() << F(6, 3, b.real(DeparBlock::kZTol)));
  line(10, "   U_FAI:", plat::Line() << F(6, 0, b.real(DeparBlock::kUFai)));
  line(11, "   U_FAT:", plat::Line() << F(6, 0, b.real(DeparBlock::kUFat)));
  line(12, "   E_MOD:", plat::Line() << F(10, 0, b.real(DeparBlock::kEMod)));
  line(13, "   P_RAT:", plat::Line() << F(6, 3, b.real(DeparBlock::kPRat)));
  line(14, "   I_WAV:", plat::Line() << I(4, b.word(DeparBlock::kIWav)));
  line(15, "   W_CHE:", plat::Line() << I(4, b.word(DeparBlock::kWChe)));
  MESS_PRI(15);
  // The code line is printed only when the stored code word is positive; its text comes from the
  // record of the code in force.
  if (b.word(DeparBlock::kDCod) > 0) {
    const std::string_view text = design_code().depar_line;
    if (!text.empty()) {
      mb.set(1, text);
      MESS_PRI(1);
    }
  }
  MESS_SEP();
}

// Does nothing unless a design is ordered, so an input without design checks may leave the
// material data out.
void DEPAR_CHE() {
  if (design_mode() <= 0) return;
  struct Need {
    DesignCode key;
    bool given;
    const char* code;
    const char* mat;
    const char* stmts;
  };
  // Each row asks for at least one record in both tables: with CMPEC records but no RMPEC record,
  // given is false for EC2. A new design code needs a row here, or its materials are not checked.
  const Need needs[] = {
      {DCOD_NS3473, cmpns_table().count() > 0 && rmpns_table().count() > 0, "NS", "NS", "CMPNS and RMPNS"},
      {DCOD_EC2, cmpec_table().count() > 0 && rmpec_table().count() > 0, "EC2", "EC", "CMPEC and RMPEC"},
      {DCOD_GM, cmpgm_table().count() > 0 && rmpgm_table().count() > 0, "GM", "GM", "CMPGM and RMPGM"},
      {DCOD_QVR, cmpos_table().count() > 0 && rmpos_table().count() > 0, "OS", "OS", "CMPOS and RMPOS"},
  };
  for (const Need& n : needs) {
    // Only the row of the code in force can stop the run; missing data of the other codes doesn't
    // matter.
    if (n.key != D_COD() || n.given) continue;
    MessBuf& mb = mess_buf();
    mb.set(2, std::string(" ***ERROR: ") + n.code + "-design code checks are ordered");
    mb.set(3, std::string("           but ") + n.mat + "-material properties are missing");
    mb.set(4, std::string("           please give ") + n.stmts + " data");
    ERROR_STOP(4);
  }
}

}  // namespace ktr
