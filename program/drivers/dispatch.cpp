/*
 * Turns a statement word into a call of its reader or of a built-in action, and sends control
 * words to the readers as a group. One compile-time list holds both roles of a word; the search
 * table and the broadcast list are built from it, with static assertions on their sizes and
 * places. A lookup packs the word into an integer and scans an array of packed keys that runs
 * parallel to the table. DISPATCH runs what the lookup finds; its two question-mark built-ins go
 * through STAT_ALL, which calls the broadcast readers in turn on one shared two-item line.
 */
#include "program/drivers/dispatch.h"
#include "program/drivers/startup.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "program/run/run_end.h"
#include "program/run/run_state.h"
// The owners of the statement readers.
#include "program/checks/mndia.h"
#include "program/common/crasp.h"
#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/common/fatigue_data.h"
#include "program/common/step_layout.h"
#include "program/common/tight.h"
#include "program/dabas/dabas.h"
#include "program/drivers/execd.h"
#include "program/femodel/found_ebear.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/loadc.h"
#include "program/feresults/lores.h"
#include "program/feresults/mfile.h"
#include "program/feresults/nonli.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/fsfac.h"
#include "program/loadcases/inplc.h"
#include "program/loadcases/ldfac.h"
#include "program/loadcases/rerov.h"
#include "program/loadcases/stfor.h"
#include "program/loadcases/wpare.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpnl.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/larea.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmpnl.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/materials/temat.h"
#include "program/materials/templ.h"
#include "program/materials/tetyp.h"
#include "program/materials/tmpnl.h"
#include "program/materials/tpctc.h"
#include "program/plotfiles/vqfil.h"
#include "program/run/messages.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/filst.h"
#include "program/run/priwf.h"
#include "program/sections/besec.h"
#include "program/sections/brsec.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/sections/seset.h"
#include "program/sections/shaxe.h"
#include "program/sections/shext.h"
#include "program/sections/shsec.h"
#include "program/sections/stirrups.h"
#include "program/stages/stage_statements.h"
#include "program/tables/table_request.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

// One entry a word: the word, its reader or built-in action, and its place in the INI/?/??
// broadcast (0: not broadcast). The statement table is the entries that the dispatch finds, in
// this order (the first equal word wins); the broadcast list is the broadcast entries in the
// order of their places. HEADL is broadcast only: the read loop takes its lines itself.
struct Statement {
  std::string_view word;
  Builtin builtin;
  Reader reader;
  // Counts from 1 without gaps, so a new broadcast reader either goes last or takes a number in
  // the run and moves the ones behind it.
  int broadcast;
  // False keeps the row out of TABLE, so HEADL handed to DISPATCH would end as an unknown
  // statement.
  bool dispatched;
};
constexpr Statement R(std::string_view w, Reader r, int place) { return {w, Builtin::None, r, place, true}; }
// A built-in has no reader; place 0 keeps its null pointer out of BROADCAST, whose pointers
// STAT_ALL calls unchecked.
constexpr Statement B(std::string_view w, Builtin b) { return {w, b, nullptr, 0, true}; }
constexpr Statement BROADCAST_ONLY(std::string_view w, Reader r, int place) { return {w, Builtin::None, r, place, false}; }

// Row order and place are independent: LAREA stands far down the search order but has place 1 and
// is the first to get INI, while EXECD has place 75 and comes just before SUBST.
constexpr Statement STATEMENTS[] = {
    B("??", Builtin::HelpAll),
    B("?", Builtin::Templates),
    R("PRIWF", PRIWF_DMA, 61),
    R("SUBST", SUBST_DMA, 76),
    R("LISTIN", LISTIN_DMA, 68),
    B("HELP", Builtin::Help),
    B("EXIT", Builtin::Exit),
    R("FILST", FILST_DMA, 60),
    R("KLNST", KLNST_DMA, 33),
    R("OLCFI", OLCFI_DMA, 37),
    R("RFILE", RFILE_DMA, 32),
    R("MFILE", MFILE_DMA, 34),
    R("ABAFI", ABAFI_DMA, 35),
    R("ODBFI", ODBFI_DMA, 36),
    R("LOADC", LOADC_DMA, 38),
    R("BASCO", BASCO_DMA, 42),
    R("REROV", REROV_DMA, 43),
    R("LORES", LORES_DMA, 44),
    R("LDFAC", LDFAC_DMA, 45),
    R("INPLC", INPLC_DMA, 46),
    R("STFOR", STFOR_DMA, 26),
    R("DECAS", DECAS_DMA, 47),
    R("WPARE", WPARE_DMA, 48),
    R("TPCTC", TPCTC_DMA, 54),
    R("TPRTC", TPRTC_DMA, 55),
    R("TPTTC", TPTTC_DMA, 56),
    R("TEMPL", TEMPL_DMA, 57),
    R("FSFAC", FSFAC_DMA, 58),
    R("DECFI", DECFI_DMA, 50),
    R("STEPFI", STEPFI_DMA, 49),
    R("DESEC", DESEC_DMA, 51),
    R("DEPAR", DEPAR_DMA, 52),
    R("FOUND", FOUND_DMA, 69),
    R("EBEAR", EBEAR_DMA, 70),
    R("CMPNS", CMPNS_DMA, 2),
    R("CMPEC", CMPEC_DMA, 3),
    R("CMPGM", CMPGM_DMA, 4),
    R("CMPOS", CMPOS_DMA, 5),
    R("CMPNL", CMPNL_DMA, 6),
    R("CRWNS", CRWNS_DMA, 7),
    R("CRWOS", CRWOS_DMA, 8),
    R("CRWEC", CRWEC_DMA, 9),
    R("TIGHT", TIGHT_DMA, 10),
    R("CRASP", CRASP_DMA, 0),
    R("FAVER", FAVER_DMA, 11),
    R("FACOM", FACOM_DMA, 0),
    R("FAPAR", FAPAR_DMA, 12),
    R("FAPOS", FAPOS_DMA, 13),
    R("WAVED", WAVED_DMA, 14),
    R("RMPNS", RMPNS_DMA, 15),
    R("RMPEC", RMPEC_DMA, 16),
    R("RMPGM", RMPGM_DMA, 17),
    R("RMPOS", RMPOS_DMA, 18),
    R("RMPNL", RMPNL_DMA, 0),
    R("RETYP", RETYP_DMA, 19),
    R("RELOC", RELOC_DMA, 20),
    R("REFAC", REFAC_DMA, 21),
    R("RERES", RERES_DMA, 22),
    R("LAREA", LAREA_DMA, 1),
    R("SESET", SESET_DMA, 53),
    R("SRTYP", SRTYP_DMA, 23),
    R("SRLOC", SRLOC_DMA, 24),
    R("SRRES", SRRES_DMA, 25),
    R("TEMAT", TEMAT_DMA, 27),
    R("TMPNL", TMPNL_DMA, 28),
    R("TETYP", TETYP_DMA, 29),
    R("TELOC", TELOC_DMA, 31),
    R("TELAY", TELAY_DMA, 30),
    R("BESEC", BESEC_DMA, 62),
    R("BRSEC", BRSEC_DMA, 64),
    R("BRFOR", BRFOR_DMA, 63),
    R("SHSEC", SHSEC_DMA, 41),
    R("SHAXE", SHAXE_DMA, 39),
    R("SHEXT", SHEXT_DMA, 40),
    R("TABLE", TABLE_DMA, 65),
    R("MNDIA", MNDIA_DMA, 67),
    R("STEPCS", STPCS_DMA, 72),
    R("STEPEL", STEPEL_DMA, 73),
    R("STEPCO", STPCO_DMA, 74),
    R("VQFIL", VQFIL_DMA, 66),
    R("NONLI", NONLI_DMA, 71),
    R("DABAS", DABAS_DMA, 0),
    R("EXECD", EXECD_DMA, 75),
    BROADCAST_ONLY("HEADL", HEADL_DMA, 59),
};

// Adding a bool counts 1 for true. The length must be known at compile time because it is part of
// the array type of TABLE.
constexpr std::size_t count_if_dispatched() {
  std::size_t n = 0;
  for (const Statement& s : STATEMENTS) n += s.dispatched;
  return n;
}
constexpr std::size_t count_if_broadcast() {
  std::size_t n = 0;
  for (const Statement& s : STATEMENTS) n += s.broadcast > 0;
  return n;
}
constexpr std::size_t TABLE_SIZE = count_if_dispatched();
constexpr std::size_t BROADCAST_SIZE = count_if_broadcast();
// Adding or removing a statement stops the build here until the number is brought along.
static_assert(TABLE_SIZE == 83, "four built-in words and 79 statement readers");
// Of the 79 readers in the search table 75 have a place; HEADL is the 76th.
static_assert(BROADCAST_SIZE == 76, "76 broadcast readers");

// Keeps the row order of STATEMENTS and passes over rows with dispatched false. k ends at
// TABLE_SIZE because that size was counted by the same test.
constexpr std::array<StatementEntry, TABLE_SIZE> make_table() {
  std::array<StatementEntry, TABLE_SIZE> t{};
  std::size_t k = 0;
  for (const Statement& s : STATEMENTS)
    if (s.dispatched) t[k++] = {s.word, s.builtin, s.reader};
  return t;
}

// Every place from 1 to the count held by exactly one entry.
constexpr bool places_whole() {
  // n is 0 for a gap and 2 for a number used twice. Two rows with 57 and none with 58, for
  // example, leave the count at 76 but fail at p = 57.
  for (std::size_t p = 1; p <= BROADCAST_SIZE; ++p) {
    int n = 0;
    for (const Statement& s : STATEMENTS) n += s.broadcast == static_cast<int>(p);
    if (n != 1) return false;
  }
  return true;
}
// This also bounds the index in make_broadcast: with 76 placed rows and one on each of 1 to 76, no
// row is left that could hold 77 or more.
static_assert(places_whole(), "each broadcast place once");

// Puts a row straight at its place instead of sorting: LAREA with 1 goes to index 0, SUBST with 76
// to index 75. The assertions above mean that no slot stays empty with a null reader.
constexpr std::array<BroadcastEntry, BROADCAST_SIZE> make_broadcast() {
  std::array<BroadcastEntry, BROADCAST_SIZE> b{};
  for (const Statement& s : STATEMENTS)
    if (s.broadcast > 0) b[static_cast<std::size_t>(s.broadcast - 1)] = {s.word, s.reader};
  return b;
}

constexpr std::array<StatementEntry, TABLE_SIZE> TABLE = make_table();
constexpr std::array<BroadcastEntry, BROADCAST_SIZE> BROADCAST = make_broadcast();

// Words packed into one integer for the search (six characters, blank-padded).
constexpr std::uint64_t pack(std::string_view w) {
  std::uint64_t k = 0;
  for (std::size_t i = 0; i < 6; ++i)
    k = (k << 8) | static_cast<unsigned char>(i < w.size() ? w[i] : ' ');
  return k;
}

// k[i] is the key of TABLE[i], so the index of a hit here is also the index of the entry.
struct Keys {
  std::array<std::uint64_t, TABLE_SIZE> k{};
  Keys() {
    for (std::size_t i = 0; i < TABLE_SIZE; ++i) k[i] = pack(TABLE[i].word);
  }
};
// Filled by a constructor at start-up from the compile-time TABLE, so words are to be looked up
// after static initialization and not from another file's static object.
const Keys KEYS;

// The size matches the fixed 80 of the HELP case in DISPATCH. More lines than that do not compile;
// fewer would leave empty views at the end. Blank lines count as entries.
constexpr std::string_view HELP_TEXT[80] = {
    "",
    "The following data statements are available :",
    " RFILE : open analysis Result file from TAVIC (.KLN)",
    " ABAFI : open analysis Result file from ABAQUS",
    " OLCFI : open/create shell section Geometry file",
    " FILST : define file status for input data files",
    " HEADL : up to 3 lines of 64 characters heading text",
    "",
    " Load case identification :",
    " LOADC : wanted analysis loadcases and their OLC Nos.",
    "",
    " Design parameters :",
    " DEPAR : design parameters",
    "",
    " Concrete material properties :",
    " CMPNS : property sets in accordance with NS3473",
    " CMPEC : property sets in accordance with EC 2 (NS-EN 1992-1-1:2004+NA:2008)",
    " CMPGM : material property sets (GM)",
    " CMPOS : property sets in accordance with QVR-ST-C502 2021",
    " LAREA : location area",
    "",
    " Crackwidth data :",
    " CRWNS : crackwidth data in accordance with NS3473",
    " CRWEC : crackwidth data in accordance with EC 2 (NS-EN 1992-1-1:2004+A1+NA:2021)",
    " CRWOS : crackwidth data in accordance with QVR-ST-C502 2021",
    "",
    " Tightness data :",
    " TIGHT : tightness data",
    "",
    " Fatigue data :",
    " FAPAR : fatigue parameters in accordance with NS3473",
    " FAPOS : fatigue parameters in accordance with QVR-ST-C502 2021",
    " FACOM : fatigue combinations",
    " FAVER : fatigue verification sections",
    " FATIG : fatigue design cases",
    " WAVED : wave distribution data",
    "",
    " analysis iteration check system :",
    " CHFIL : check file",
    " CHSEC : check sections",
    " CHTAB : check tables",
    "",
    " Reinforcement data :",
    " RMPNS : material property sets (NS)",
    " RMPEC : material property sets (EC)",
    " RMPNL : material property sets (NL)",
    " RMPGM : material property sets (GM)",
    " RMPOS : material property sets (OS)",
    " RETYP : rebar layer types",
    " RELOC : rebar layer location",
    " REFAC : rebar layer area factor",
    " SRTYP : stirrup types",
    " SRLOC : stirrup location",
    "",
    " Tendon data :",
    " TEMAT : material property sets",
    " TETYP : tendon layer types",
    " TELOC : tendon layer location",
    "",
    " Create Shell sections :",
    " SHAXE : shell section 123-axes",
    " SHEXT : extrapolation of shell sections",
    " SHSEC : shell sections to be created",
    "",
    " Create Beam sections :",
    " BESEC : beam sections",
    "",
    " Calculate resultant wave beam forces and moments on shafts :",
    "The following commands are available :",
    " EXECD : execute program with current data",
    " TABLE : order shell section tables",
    " PRIWF : direct the output to file and/or command window",
    "",
    " HELP  : prints this HELP text",
    " INCDF : include a datafile to be read",
    "",
    " let XXX be one of the data statements/commands  , then :",
    "   XXX ?   will print template lines for the statement/command",
    "   XXX ??  will print some HELP text",
    "",
};

}  // namespace

// The three spans refer to constants with static lifetime, so callers may keep them for the whole
// run.
std::span<const StatementEntry> statement_table() { return TABLE; }
std::span<const BroadcastEntry> broadcast_list() { return BROADCAST; }
std::span<const std::string_view> help_text() { return HELP_TEXT; }

// Compares the characters as they are, without changing case, so the word must arrive in the form
// the table uses. The pointer refers to the constant table and is not the caller's to release.
const StatementEntry* find_statement(const Word6& word) {
  const std::uint64_t key = pack(word.raw());
  for (std::size_t i = 0; i < TABLE_SIZE; ++i)
    if (KEYS.k[i] == key) return &TABLE[i];
  return nullptr;
}

void STAT_ALL(std::string_view word) {
  static Items items;  // one line for the whole broadcast; readers may change their copy
  // "INI " and "INI" work alike: at most four characters are taken and the padding is dropped
  // before the comparisons.
  const std::string_view w = trimmed(word.substr(0, std::min<std::size_t>(word.size(), 4)));
  for (const BroadcastEntry& e : BROADCAST) {
    // Reset on each turn, so that what one reader wrote into the shared line does not reach the
    // next.
    items(1).blank();
    items(2).blank();
    if (w == "INI" || w == "??" || w == "?") items(2).assign(w);
    // A count of 2 is the form in which a reader such as EXECD_DMA looks for a control word in
    // item 2 before it takes the line as data.
    e.reader(2, items, ITEM_LEN);
  }
}

void DISPATCH(const Word6& word, int count, Items& items, int len) {
  const StatementEntry* e = find_statement(word);
  MessBuf& mb = mess_buf();
  // The use of e below relies on ERROR_STOP not returning.
  if (e == nullptr) {
    mb.set(2, "***ERROR : unknown statement : ", word.raw());
    ERROR_STOP(2);
  }
  switch (e->builtin) {
    case Builtin::None:
      e->reader(count, items, len);
      return;
    case Builtin::HelpAll:
      // The help texts start under a page heading; the templates of "?" are printed without one.
      PAGE_HEAD();
      STAT_ALL("??  ");
      return;
    case Builtin::Templates:
      STAT_ALL("?   ");
      return;
    case Builtin::Help:
      for (int k = 0; k < 80; ++k) mb.set(k + 1, HELP_TEXT[k]);
      MESS_PRI(80);
      return;
    case Builtin::Exit:
      RUN_END(run_info().letter);
  }
}

}  // namespace ktr
