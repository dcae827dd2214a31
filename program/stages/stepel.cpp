// STEPEL: the structural events of a construction stage (the reader's own texts call it
// STPEL); each statement appends one record, two with CSOUT=, to STEPEL_TAB.
#include "program/stages/stage_statements.h"
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

namespace {

// Reads one structural event into a StepelRec, checks it against the stages already in
// STEPCS_SETS, and stores it. Items may come in any order, so checks that involve several of them
// wait until the whole line has been read. Until then, boundary condition file names and doubtful
// values are held in local lists; the names are entered and the warnings printed only after the
// records are in STEPEL_TAB. With CSOUT= a second record is derived from the first, carrying the
// same elements as elements to be taken out at the later stage.
constexpr std::string_view kSyntax = " ***ERROR in STEPEL data statement syntax for item :";

// The mean compression strength of C90/105, the strongest class of EN 1992-1-1 (MPa): an FCM=
// above it is a strength in kPa (as CMPNL FCM= takes it), not one in MPa.
constexpr float kFcmMost = 98.0f;

// The counted warning of an FCM= above kFcmMost or an RH= above 100 %, taken as given.
void warn_unmeant(const std::string& item) {
  // Anything that does not begin with FCM= gets the humidity texts, so a new kind of doubtful item
  // needs a branch of its own here.
  const bool fcm = item.starts_with("FCM=");
  MessBuf& mb = mess_buf();
  // n numbers the lines as they are added, because the line with the place of the statement is
  // left out when empty: the message has four lines with it and three without.
  int n = 1;
  mb.blank(n);
  if (fcm) {
    mb.set(++n, " ***WARNING : STEPEL " + item +
                    " is above 98, the fcm of C90/105, the strongest class of EN 1992-1-1: FCM= is in MPa");
  } else {
    mb.set(++n, " ***WARNING : STEPEL " + item + " is above 100: RH= is the relative humidity in %");
  }
  if (const std::string place = statement_place(); !place.empty()) mb.set(++n, place);
  mb.set(++n, fcm ? "    the value is taken as given; give the strength in MPa (FCM=38 for C30/37; CMPNL FCM= is in kPa)"
                  : "    the value is taken as given; give the humidity in % (at most 100)");
  MESS_PRI(n);
  count_warning();
}

constexpr std::string_view kStepelHelp[] = {
    "",
    " STEPEL (structural events) data statement syntax :",
    "",
    "   Elements to be activated:",
    "     element set fetched from T-file:",
    "       ELS=els: element set No.",
    "       ELS=   : all analysis elements",
    "  OR element set defined by LAREA stmts:",
    "       LAR=lan: LAREA id-No.",
    "",
    " CS=     : Construction stage of introduction (integer)",
    "",
    " ELS=    : Construction stage type (char4)",
    "           TYP=G1: Placement of new member (dead load will be activated, see STPPA DFAC=)",
    "           TYP=C:  Creep and shrinkage step",
    "           TYP=G2: Placement of secondary (non-structural) dead loads.",
    "                   Will be considered in future creep and shrink",
    "           TYP=P:  Placement of tendons",
    "           TYP=B:  Modification of strucure (supports stripping, etc.)",
    "",
    " TEL=    : Tendon layer to be activated (int)",
    "           Corresponding to TELOC ID or TELAY ID",
    "           TEL=0 : Activate all",
    "           TEL=-1: Activate none (default)",
    "",
    " DAY=    : Day number of introduction starting from 0 at first step",
    "",
    " TMP=    : Temperature in concrete [degrees] Default TMP=20",
    "",
    " RH=     : Relative humidity [%] (integer) Default TMP=70",
    "",
    " Shrinkage data",
    "   SHA=sha: autogeneous shrinkage strain    (eps-a) [ 0.]",
    "   SHC=shc: drying shrinkage strain         (eps-c) [ 0.]",
    " CANT=   : Adding new elements (integer) Default CANT=1",
    "              CANT=0:   In system position",
    "              CANT=1:   With original inclination",
    "              CANT=1:   Tangential erection",
    "",
    " Plot file:",
    "   QLM=fnm: plotfile name, order QLM plotfile, see VQFIL stmts.",
    "",
    " TXT=    : User text, e.g. name of construction step",
    " CRI=    : Creep formulation. Default CRI=L. CRI=NL flags non-linear",
    "",
    " Help text:",
    "   ?   : print template line for STEPEL data statement",
    "   ??  : print this HELP text for STEPEL data statement",
    "", "", "", "", "", "", "", "", "",
};
// The count includes the nine empty strings that end the list.
static_assert(std::size(kStepelHelp) == 57);

[[noreturn]] void stop(const Item& it) { reader::syntax_stop(kSyntax, it); }

// The position of the first STEPCS record of stage cs, 0 when none.
int stepel_stage_position(int cs) {
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  // The first match wins if a stage number occurs twice. The result is a position counted from 1,
  // which leaves 0 free to mean that the stage does not exist.
  for (std::size_t k = 0; k < t.size(); ++k)
    if (rec_i(t[k], stpcs::CS) == cs) return static_cast<int>(k) + 1;
  return 0;
}

// The stage of CS= (or CSOUT=) must be a stage of STEPCS, and no creep stage.
void check_stage(int cs, bool out) {
  // `out` changes only the wording; CS= and CSOUT= are held to the same two conditions.
  const int k = stepel_stage_position(cs);
  // This has to precede the type test, which reads the table at k - 1 and would be out of range
  // for k = 0.
  if (k == 0)
    stage_stop({" ***ERROR in STEPEL data:", out ? "    CSOUT must be defined in STEPCS statement"
                                                 : "    CS must be defined in STEPCS statement"});
  if (stage_is(STEPCS_SETS()[static_cast<std::size_t>(k - 1)], "C   "))
    stage_stop({out ? " ***ERROR in STEPEL data for CSOUT:" : " ***ERROR in STEPEL data for CS:",
                "    CS= " + std::to_string(cs), "    Structural event cannot occur in a creep step"});
}

}  // namespace

KTR_READER(STEPEL_DMA) {
  static const reader::ControlItems control{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                            " STPEL ELS= LAR= TEL= CS= CSOUT= BCFI= AGES= FACS=", kStepelHelp};
  StepelRec r = stepel_defaults();
  std::vector<std::string> bc_files;   // entered in BCFILE_LIST once the line is accepted
  // Kept apart from the value so that CSOUT=0 still counts as given and goes through check_stage.
  bool csout_given = false;
  int csout = 0;
  std::vector<std::string> unmeant;   // FCM= and RH= items beyond what they can mean
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    // Returning here leaves the record and both local lists unused, so nothing else on the line
    // takes effect.
    if (reader::control_item(it, k, control, [] { table_ini(STEPEL_TAB()); }, [](int) {})) return;
    int v = 0;
    float x = 0.0f;
    if (it.starts_with("CS=") || it.starts_with("ELS=") || it.starts_with("LAR=")) {
      if (!reader::first_number(it, v)) stop(it);
      if (it.starts_with("CS=")) {
        set_rec_i(r, stepel::CS, v);
      } else if (it.starts_with("ELS=")) {
        set_rec_i(r, stepel::ELS, v);
        // ELS=0 stands for all elements and is marked by a word of its own, since a 0 in ELS alone
        // does not tell it from an ELS= that was not given.
        if (v == 0) set_rec_i(r, stepel::ALL, 1);
      } else {
        // A negative area number becomes 0, which the later test for ELS= together with LAR=
        // treats as no area.
        set_rec_i(r, stepel::LAR, v < 0 ? 0 : v);
      }
    } else if (it.starts_with("TID=")) {
      std::array<Range, 10> rs{};
      int n = 10, st = 0;
      ITEM_RANGES(it.raw(), n, rs, st);
      if (st < 0) stop(it);
      // When no range is found, the words and the count keep what they held before.
      if (n >= 1) {
        for (int i = 0; i < 10; ++i) {
          // Unused slots are overwritten with the range 0, 0, 1. With three ranges given, slots 0
          // to 2 hold them, slots 3 to 9 hold the filler, and NTID becomes 3.
          const Range g = i < n ? rs[static_cast<std::size_t>(i)] : Range{0, 0, 1};
          set_rec_i(r, stepel::TID + 3 * i, g.from);
          set_rec_i(r, stepel::TID + 3 * i + 1, g.to);
          set_rec_i(r, stepel::TID + 3 * i + 2, g.step);
        }
        set_rec_i(r, stepel::NTID, n);
      }
    } else if (it.starts_with("FCM=") || it.starts_with("RH=") || it.starts_with("TFAC=") ||
               it.starts_with("FACS=")) {
      if (!reader::realp_item(it, x)) stop(it);
      set_rec_f(r, it.starts_with("FCM=") ? stepel::FCM : it.starts_with("RH=") ? stepel::RH
                   : it.starts_with("TFAC=") ? stepel::TFAC : stepel::FACS, x);
      // The value is already stored; the item is only noted here so that a line stopped later
      // prints no warning. Both limits are exclusive: FCM=98 and RH=100 pass unremarked, while
      // FCM=38000 is noted.
      if (it.starts_with("FCM=") && x > kFcmMost) unmeant.push_back(std::string(trimmed(it.view())));
      if (it.starts_with("RH=") && x > 100.0f) unmeant.push_back(std::string(trimmed(it.view())));
    } else if (it.starts_with("CRI=")) {
      // NL anywhere selects non-linear creep, so that CRI=NONLIN does too.
      const std::string_view val = trimmed(it.raw().substr(4));
      // The test for L comes first, so a value that begins with L is linear whatever follows. A
      // value with neither L in front nor NL in it leaves the word unchanged.
      if (val.starts_with("L")) set_rec_i(r, stepel::CRI, 0);
      else if (val.find("NL") != std::string_view::npos) set_rec_i(r, stepel::CRI, 1);
    } else if (it.starts_with("CTY=")) {
      // Only the first character after the key counts, and one other than S, N or R leaves the
      // word unchanged.
      const char c = it[4];
      if (c == 'S') set_rec_i(r, stepel::CTY, 1);
      else if (c == 'N') set_rec_i(r, stepel::CTY, 2);
      else if (c == 'R') set_rec_i(r, stepel::CTY, 3);
    } else if (it.starts_with("CSOUT=") || it.starts_with("AGES=") || it.starts_with("AGEC=")) {
      if (!reader::first_number(it, v)) stop(it);
      if (it.starts_with("CSOUT=")) {
        csout_given = true;
        csout = v;
      } else {
        // Both ages end up in the CreepInterval of a creep stage, together with CTY, SHA and SHC.
        set_rec_i(r, it.starts_with("AGES=") ? stepel::AGES : stepel::AGEC, v);
      }
    } else if (it.starts_with("BCFILE=")) {
      // The name is outside input: only an existing regular file is taken, never a folder,
      // a device or a pipe.
      std::string name(trimmed(it.raw().substr(7, 157)));
      if (!plat::regular_file(name))
        stage_stop({"***ERROR: referenced boundary conditions file not found: " + name,
                    "          please check STPEL ... BCF=fnm",
                    "    STEPEL " + std::string(trimmed(it.view())) + " names no existing file: BCFILE= takes the name of a file of BNBCD cards"});
      // Names waiting from this line count along with those already listed, because they enter
      // BCFILE_LIST only at the end.
      if (static_cast<int>(BCFILE_LIST().size() + bc_files.size()) >= MAX_BC_FILES)
        stage_stop({"***ERROR: maximum number of 10 BCfiles exceeded:",
                    "          Reduce BC modifications or contact program responsible."});
      bc_files.push_back(name);
      // Stores the position, counted from 1, that the name will have in BCFILE_LIST. With two
      // files listed and this the first name on the line, the sum is 2 + 1 = 3; the name must
      // therefore be in bc_files before the sum is taken.
      set_rec_i(r, stepel::BCF, static_cast<int>(BCFILE_LIST().size() + bc_files.size()));
    } else if (it.starts_with("SHA=") || it.starts_with("SHC=")) {
      if (!reader::realp_item(it, x)) stop(it);
      // The strain is entered as a positive number and stored with its sign reversed: SHA=0.0001
      // becomes -0.0001.
      set_rec_f(r, it.starts_with("SHA=") ? stepel::SHA : stepel::SHC, -x);
    } else {
      stop(it);
    }
  }
  const int cs = rec_i(r, stepel::CS);
  // Zero counts as missing, so an explicit CS=0 stops here as well.
  if (cs == 0) stage_stop({std::string(kSyntax), "    STEPEL must be linked to construction stage: CS="});
  check_stage(cs, false);
  // Only positive numbers clash; ELS=0, meaning all elements, may stand beside LAR=.
  if (rec_i(r, stepel::ELS) > 0 && rec_i(r, stepel::LAR) > 0)
    stage_stop({" ***ERROR in STEPEL data:", "    Both ELS og LAR is given.",
                "    Please use either ELS og LAR in structure definition."});
  if (!bc_files.empty() && csout_given)
    stage_stop({" ***ERROR in STEPEL data:", "    Both BCF and CSOUT is given.",
                "    Cannot remove BCF, please change file instead."});
  // The removal stage is checked before anything is stored, so a stopped line leaves the
  // tables as they were.
  if (csout_given) check_stage(csout, true);
  std::vector<StepelRec>& t = STEPEL_TAB();
  const std::size_t first = STEPCS_SETS().capacity();
  table_append(t, r, first, "STEPEL_DMA-1", "STEPEL_DMA-2");
  if (csout_given) {
    // Starting from a copy keeps the creep data and the ALL mark of the first record; the lines
    // below replace only what differs for a removal.
    StepelRec out = r;
    set_rec_i(out, stepel::CS, csout);
    set_rec_i(out, stepel::ELS, 0);
    set_rec_i(out, stepel::LAR, 0);
    set_rec_i(out, stepel::NTID, 0);
    set_rec_i(out, stepel::STAGE, 0);
    // Ends just before NTID, so the count of 0 set above survives while the words of the ranges
    // become -1.
    for (int w = stepel::TID; w < stepel::NTID; ++w) set_rec_i(out, w, -1);
    // Read from r, because the ELS and LAR words of the copy are already 0. CS=2 ELS=5 CSOUT=7
    // stores one record with CS 2 and ELS 5, and one with CS 7, ELS 0 and ELS_OUT 5.
    set_rec_i(out, stepel::ELS_OUT, rec_i(r, stepel::ELS));
    set_rec_i(out, stepel::LAR_OUT, rec_i(r, stepel::LAR));
    table_append(t, out, first, "STEPEL_DMA-1", "STEPEL_DMA-2");
  }
  // Entered in the order they were read; the position stored in BCF depends on it.
  for (const std::string& name : bc_files) {
    BcFile f;
    f.name = name;
    BCFILE_LIST().push_back(f);
  }
  for (const std::string& item : unmeant) warn_unmeant(item);
}

}  // namespace ktr
