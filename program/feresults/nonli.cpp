// NONLI_DMA, NONLI_PRI and the NONLI settings.
#include "program/feresults/nonli.h"

#include "platform/edit.h"
#include "platform/os.h"
#include "program/common/nonli_data.h"
#include "program/feresults/rfile.h"
#include "program/common/design_parameters.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/eltab.h"

#ifndef KESTRUN_QUONDA_PATH
// A build may define this macro itself; otherwise this path is what NONLI_INI stores and what the
// help text shows as the default.
#define KESTRUN_QUONDA_PATH "/opt/quonda/bin/quonda"
#endif

namespace ktr {

namespace {

NonliSettings g_nonli;

constexpr std::string_view kNonliTemplate = " NONLI  FEA= LCO= IDK= SPA= NSR= NDT= SSF= TAC= WAC= GLF=";

void help() {
  MessBuf& mb = mess_buf();
  const std::string_view lines[] = {
      "",
      " NONLI data statement syntax :",
      " Purpose   : define data concerning linear and non-linear FEM-analyses",
      "             with constant or variable element stiffnesses",
      "",
      "  FEA=QUO  : QUONDA will be used as FEA-program    (=QUO)",
      "  FEA=VAV  : ZOZOZU will be used as FEA-program",
      "  NSR=0    : flags linear analysis,             (mark=LA)",
      "  NSR=n    : flags non-linear analyses,         (mark=NL)",
      "      n    : max number of iteration run              [0]",
      "",
      "  if global load safety factor shall be found:",
      "  GLF=f1,f2,f3,.....  : load safety factors to try",
      "",
      " QUO + NL  : to be combined : Results or Loads     [Results]",
      "  LCO=     : loads will be combined",
      "",
      " NL        : to save computer time when loads are increased from design case to design case",
      "  IDK=     : initial deformations will be taken from the previous design case",
      "",
      " SPA=spa   : path to QUONDA executable, default is Quonda10:",
      "",   // line 22: the default path
      "  Example  : SPA=C:\\\"Program Files\"\\QVR\\\"Quonda V10.19-00\"\\Quonda8\\bin\\Quonda.exe",
      "             obs ! directory names containing spaces must be enclosed by \" \"",
      "",
      " NL        : iteration stop condition",
      "  NDT=di   : node displacement difference threshold value (m)   [0.0]",
      "",
      " Thermal load defined by TEMPL ID= and/or DECAS TPL=id statements:",
      " LA or (QUO + result combination):",
      "  TAC=tlc  : analysis thermal loadcase No.",
      "",
      " Analysis loads defined by WPARE and DECAS DWP= statements",
      " NL",
      "   WAC=1   : effect of water pressure in cracks to be calc. in non-linear FEM-analysis",
      "",
      " NL + QUO  : shear stiffness factor",
      "  SSF=fac  : to be multiplied with elastic shear stiffness [1.0]",
      "",
      " Comments  :",
      "   : variable stiffness elements are defined by:",
      "   : SHSEC .. ET=VS (cracked concrete) or ET=1/2/3 (contact elements)",
      "     all other elements will have constant elastic stiffnesses",
      "   : NL+QUO: during the analyses the R-file and T-file are changed",
      "",
      " Example :",
      "   NONLI  NSR=10 NDT=0.001 FEA=VAV",
      "",
      " Help text :",
      "   ?       : print template lines for NONLI data statement",
      "   ??      : print some HELP text for NONLI data statement"};
  // The assert stops the build when the text changes length, because the 51 in MESS_PRI and the
  // slot number 22 are written by hand and must follow it.
  static_assert(std::size(lines) == 51);
  int k = 0;
  for (std::string_view l : lines) mb.set(++k, l);
  // Slots count from 1, so slot 22 is the empty element lines[21] just after the SPA= line. It is
  // set after the loop, which would otherwise put the blank back over the path.
  mb.set(22, std::string(14, ' ') + std::string(nonli_default_solver_path()));
  MESS_PRI(51);
}

[[noreturn]] void item_error(const Item& it) {
  reader::syntax_stop("***ERROR found in NONLI data statement syntax, item:", it);
}

// SPA=: the 160 characters after the key, the last 4 of the field blank; the file named
// without its quotes must exist.
void solver_path(const Item& it) {
  Item& p = g_nonli.solver_path;
  p = it.raw().substr(4, 160);
  for (std::size_t i = ITEM_LEN - 4; i < ITEM_LEN; ++i) p[i] = ' ';
  const std::string bare(trimmed(STRIP_QUOTES(p.raw())));
  // The test is made as soon as the item is read, whatever FEA= says, so a path that does not
  // exist also stops a run with the in-house solver. The default path from NONLI_INI does not pass
  // through here.
  if (!plat::file_exists(bare)) {
    MessBuf& mb = mess_buf();
    mb.set(2, "***Error : could not find QUONDA exe-file :");
    mb.set(3, bare);
    mb.set(4, "   please check the NONLI SPA= statement");
    ERROR_STOP(4);
  }
}

// Runs after the last item, so the items may come in any order: NSR=10 WAC=1 and WAC=1 NSR=10 are
// judged alike. It looks at the stored settings, not at the statement, so a FEA= from an earlier
// NONLI still counts until an INI blanks it.
void end_checks() {
  MessBuf& mb = mess_buf();
  if (NONLI_PROGRAM().is_blank()) {
    mb.set(2, "***ERROR found in NONLI data statement:");
    mb.set(3, "   FEM-analysis program is not given");
    mb.set(4, "   use FEA=QUO or FEA=VAV");
    ERROR_STOP(4);
  }
  // NSR is 0 after NONLI_INI, so WAC=1 stops here unless this or an earlier statement gave an NSR=
  // of at least 1; a WAC of 0 or below passes.
  if (g_nonli.wac > 0 && NONLI_NSR() == 0) {
    mb.set(2, "***ERROR found in NONLI data statement:");
    mb.set(3, "   illegal combination: WAC>0 and NSR=0");
    mb.set(4, "   effect of water pressure in cracks can not be");
    mb.set(5, "   calculated during linear-elastic analysis (no cracks!)");
    ERROR_STOP(5);
  }
}

}  // namespace

NonliSettings& nonli_settings() { return g_nonli; }

std::string_view nonli_default_solver_path() { return KESTRUN_QUONDA_PATH; }

// Assigning a fresh record restores the member defaults and empties the GLF factors, but the
// default solver path is no member default and must be set after it. With the program name blank,
// end_checks stops the next ordinary statement that gives no FEA=.
void NONLI_INI() {
  g_nonli = NonliSettings{};
  g_nonli.solver_path = nonli_default_solver_path();
  NONLI_PROGRAM().blank();
  NONLI_PROGRAM_PLACE() = 0;
  NONLI_NSR() = 0;
}

int NONLI_GLF_COUNT() { return static_cast<int>(g_nonli.glf.size()); }
float& NONLI_NDT() { return g_nonli.ndt; }
int& NONLI_WAC() { return g_nonli.wac; }

void nonli_runs_not_converged(std::string_view subject, int runs, float difference) {
  const float ndt = g_nonli.ndt;
  // The comparison is written as !(ndt > 0) so that a NaN threshold also returns. A difference
  // equal to the threshold still warns: with NDT 0.001 a difference of 0.0009 returns and 0.001
  // goes on to the warning.
  if (!(ndt > 0.0f) || runs < 1 || ndt > difference) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, (plat::Line() << plat::A(" ***WARNING : non-linear analysis not converged, ") << plat::A(subject)).str());
  mb.set(3, (plat::Line() << plat::A("    runs (NSR=)                      : ") << plat::I(6, runs)).str());
  mb.set(4, (plat::Line() << plat::A("    last displacement difference (m) : ") << plat::E(11, 4, difference, 1)).str());
  mb.set(5, (plat::Line() << plat::A("    threshold NDT= (m)               : ") << plat::E(11, 4, ndt, 1)).str());
  mb.set(6, "    the results are those of the last run");
  MESS_PRI(6);
  count_warning();
}

void NONLI_NOT_CONVERGED(int design_case, std::string_view label, int runs, float difference, const float* factor) {
  plat::Line subject;
  subject << plat::A("design case ") << plat::I(3, design_case) << plat::X(2) << plat::A(trimmed(label));
  if (factor != nullptr) subject << plat::A(", load factor ") << plat::F(8, 3, *factor);
  nonli_runs_not_converged(subject.str(), runs, difference);
}

bool water_taken_by_analysis() {
  if (g_nonli.wac <= 0) return false;
  const SectionCurRecord& sc = SECTION_CUR();
  // The word after the element count is the number of the first element, so it is read only when
  // the count is at least 1.
  if (sc.word_i(SectionCurRecord::kElemCount) < 1) return false;
  const int e = sc.word_i(SectionCurRecord::kElemCount + 1);
  // Element e needs the table to reach word e x NL_ELM_WORDS, so this test comes before the two
  // reads below; an empty table gives false for every e. The product is formed in size_t so that a
  // large e cannot overflow int.
  if (e < 1 || static_cast<std::size_t>(e) * NL_ELM_WORDS > NL_ELM().size()) return false;
  const int kind = nl_elm(1, e);
  return nl_elm(7, e) == NL_VARIABLE || (kind >= 7 && kind <= 10);
}
std::vector<float>& NONLI_GLF() { return g_nonli.glf; }

bool nonli_external_solver() { return NONLI_PROGRAM() == "QUONDA"; }

// Each item takes effect as soon as it is read, so a key given twice keeps its last value. The
// loop starts at item 2 and works on a copy of the item.
KTR_READER(NONLI_DMA) {
  NonliSettings& s = g_nonli;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // INI ends the statement: items after it are not read and end_checks is skipped, since the
    // blank program name it leaves would stop the run at once.
    if (it.starts_with("INI")) {
      NONLI_INI();
      return;
    }
    if (it == "??") {
      help();
      return;
    }
    if (it == "?") {
      print_text({kNonliTemplate});
      return;
    }
    if (it == "PRI=") return;
    int v = 0;
    if (it == "FEA=QUO") {
      NONLI_PROGRAM() = "QUONDA  ";
      NONLI_PROGRAM_PLACE() = keep_statement_place();
    } else if (it == "FEA=VAV") {
      NONLI_PROGRAM() = "ZOZOZU  ";
      NONLI_PROGRAM_PLACE() = keep_statement_place();
    } else if (it.starts_with("GLF=")) {
      std::array<float, 10> values{};
      int n = 10, st = 0;
      // n goes in as the room in values and comes back as the number of factors read, so
      // GLF=1.0,1.2,1.5 leaves three in the vector. The assign below replaces the factors of an
      // earlier GLF= instead of adding to them.
      ITEM_REALS(it.raw(), n, values, st);
      if (st < 0) item_error(it);
      s.glf.assign(values.begin(), values.begin() + n);
    } else if (it.starts_with("LCO=")) {
      // Only the key counts, not what follows the equals sign; -1 has bit 0 set, which is the bit
      // nonli_flag tests.
      s.lco = -1;
    } else if (it.starts_with("IDK=")) {
      s.idk = -1;
    } else if (it.starts_with("SPA=")) {
      // The item is fetched again so that the path keeps its letters as given, because the copy
      // has been through UPCASE_KEY.
      solver_path(items(k));
    } else if (it.starts_with("TYP=")) {
      // accepted and ignored
    } else if (it.starts_with("NSR=") || it.starts_with("TAC=") || it.starts_with("WAC=")) {
      // The number is read into v before the key decides where it goes. Only NSR= refuses a
      // negative: NSR=-1 stops, while TAC=-1 and WAC=-1 are stored.
      if (!reader::first_number(it, v)) item_error(it);
      // A count of runs below 0 means nothing: refused here rather than read as linear.
      if (it.starts_with("NSR=") && v < 0) item_error(it);
      (it.starts_with("NSR=") ? NONLI_NSR() : it.starts_with("TAC=") ? s.tac : s.wac) = v;
    } else if (it.starts_with("NDT=") || it.starts_with("SSF=")) {
      float f = 0.0f;
      if (!reader::realp_item(it, f)) item_error(it);
      (it.starts_with("NDT=") ? s.ndt : s.ssf) = f;
    } else {
      item_error(it);
    }
  }
  end_checks();
}

void NONLI_PRI() {
  const NonliSettings& s = g_nonli;
  const RfileData& rf = rfile_data();
  PAGE_HEAD();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " Non-linear FEM-analysis data : ");
  mb.set(3, (plat::Line() << plat::A("    FEA program            : ") << plat::A(NONLI_PROGRAM().raw(), 8)).str());
  mb.set(4, (plat::Line() << plat::A("    T-file name            : ") << plat::A(rf.tfile.raw(), 80)).str());
  if (rf.lfile.is_blank())
    mb.set(5, "    L-file name            : none");
  else
    mb.set(5, (plat::Line() << plat::A("    L-file name            : ") << plat::A(rf.lfile.raw(), 80)).str());
  mb.set(6, nonli_flag(s.lco) ? "    Combination method     : loads on T- and L-file "
                              : "    Combination method     : OLC-results ");
  const bool vs = nonli_flag(s.var_stiffness), vg = nonli_flag(s.var_geometry);
  // The case with both flags must be tested first, or vs alone would catch it. After NONLI_INI
  // var_stiffness is -1 and var_geometry 0, which prints variable stiffness, original geometry.
  mb.set(7, vs && vg   ? "    Analysis type          : variable stiffness, variable geometry  "
            : vs       ? "    Analysis type          : variable stiffness, original geometry  "
            : vg       ? "    Analysis type          : constant stiffness, variable geometry  "
                       : "    Analysis type          : constant stiffness, constant geometry  ");
  static constexpr std::string_view codes[] = {"none", "NS3473", "EC2", "General Method", "QVR-WR", "QVR-OS-C502"};
  const int code = design_code_word(D_COD());   // the listing names the stored word, codes or not
  if (code >= 0 && code <= 5) mb.set(8, "    Design code            : ", codes[code]);
  mb.set(9, (plat::Line() << plat::A("    Max number of analysis run                     : ") << plat::I(3, NONLI_NSR())).str());
  mb.set(10, "    constant shear stiffness    ");
  mb.set(11, nonli_flag(s.idk) ? "    Initial deformations to be fetched from the previous design case "
                               : "    Initial deformations to be calculated from scratch ");
  // The same limit as in nonli_runs_not_converged: at 0 or below there is no threshold, so no
  // convergence warning comes and the listing says none.
  if (s.ndt > 0.0f)
    mb.set(12, (plat::Line() << plat::A("    displ. difference threshold value              : ") << plat::F(6, 3, s.ndt)).str());
  else
    mb.set(12, "    displ. difference threshold value              :  none");
  mb.set(13, (plat::Line() << plat::A("    Concrete shear stiffness factor                : ") << plat::F(6, 3, s.ssf)).str());
  MESS_PRI(13);
}

}  // namespace ktr
