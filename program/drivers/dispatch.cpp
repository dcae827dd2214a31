#include "program/drivers/dispatch.h"
#include "program/drivers/startup.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

constexpr StatementEntry R(std::string_view w, Reader r) { return {w, Builtin::None, r}; }
constexpr StatementEntry B(std::string_view w, Builtin b) { return {w, b, nullptr}; }

// Search order: the first equal word wins.
const StatementEntry TABLE[] = {
    B("??", Builtin::HelpAll), B("?", Builtin::Templates),
    R("PRIWF", PRIWF_DMA), R("SUBST", SUBST_DMA), R("LISTIN", LISTIN_DMA),
    B("HELP", Builtin::Help), B("EXIT", Builtin::Exit),
    R("FILST", FILST_DMA), R("KLNST", KLNST_DMA), R("OLCFI", OLCFI_DMA),
    R("RFILE", RFILE_DMA), R("MFILE", MFILE_DMA), R("ABAFI", ABAFI_DMA),
    R("ODBFI", ODBFI_DMA),
    R("LOADC", LOADC_DMA), R("BASCO", BASCO_DMA), R("REROV", REROV_DMA),
    R("LORES", LORES_DMA), R("LDFAC", LDFAC_DMA), R("INPLC", INPLC_DMA),
    R("STFOR", STFOR_DMA), R("DECAS", DECAS_DMA), R("WPARE", WPARE_DMA),
    R("TPCTC", TPCTC_DMA), R("TPRTC", TPRTC_DMA), R("TPTTC", TPTTC_DMA),
    R("TEMPL", TEMPL_DMA), R("FSFAC", FSFAC_DMA), R("DECFI", DECFI_DMA),
    R("STEPFI", STEPFI_DMA), R("DESEC", DESEC_DMA), R("DEPAR", DEPAR_DMA),
    R("FOUND", FOUND_DMA), R("EBEAR", EBEAR_DMA), R("CMPNS", CMPNS_DMA),
    R("CMPEC", CMPEC_DMA), R("CMPGM", CMPGM_DMA), R("CMPOS", CMPOS_DMA),
    R("CMPNL", CMPNL_DMA), R("CRWNS", CRWNS_DMA), R("CRWOS", CRWOS_DMA),
    R("CRWEC", CRWEC_DMA), R("TIGHT", TIGHT_DMA), R("CRASP", CRASP_DMA),
    R("FAVER", FAVER_DMA), R("FACOM", FACOM_DMA), R("FAPAR", FAPAR_DMA),
    R("FAPOS", FAPOS_DMA), R("WAVED", WAVED_DMA), R("RMPNS", RMPNS_DMA),
    R("RMPEC", RMPEC_DMA), R("RMPGM", RMPGM_DMA), R("RMPOS", RMPOS_DMA),
    R("RMPNL", RMPNL_DMA), R("RETYP", RETYP_DMA), R("RELOC", RELOC_DMA),
    R("REFAC", REFAC_DMA), R("RERES", RERES_DMA), R("LAREA", LAREA_DMA),
    R("SESET", SESET_DMA), R("SRTYP", SRTYP_DMA), R("SRLOC", SRLOC_DMA),
    R("SRRES", SRRES_DMA), R("TEMAT", TEMAT_DMA), R("TMPNL", TMPNL_DMA),
    R("TETYP", TETYP_DMA), R("TELOC", TELOC_DMA), R("TELAY", TELAY_DMA),
    R("BESEC", BESEC_DMA), R("BRSEC", BRSEC_DMA), R("BRFOR", BRFOR_DMA),
    R("SHSEC", SHSEC_DMA), R("SHAXE", SHAXE_DMA), R("SHEXT", SHEXT_DMA),
    R("TABLE", TABLE_DMA), R("MNDIA", MNDIA_DMA), R("STEPCS", STPCS_DMA),
    R("STEPEL", STEPEL_DMA), R("STEPCO", STPCO_DMA), R("VQFIL", VQFIL_DMA),
    R("NONLI", NONLI_DMA), R("DABAS", DABAS_DMA), R("EXECD", EXECD_DMA),
};
constexpr std::size_t TABLE_SIZE = sizeof(TABLE) / sizeof(TABLE[0]);
static_assert(TABLE_SIZE == 83, "two built-in words and 81 statement words");

const BroadcastEntry BROADCAST[] = {
    {"LAREA", LAREA_DMA},   {"CMPNS", CMPNS_DMA},   {"CMPEC", CMPEC_DMA},
    {"CMPGM", CMPGM_DMA},   {"CMPOS", CMPOS_DMA},   {"CMPNL", CMPNL_DMA},
    {"CRWNS", CRWNS_DMA},   {"CRWOS", CRWOS_DMA},   {"CRWEC", CRWEC_DMA},
    {"TIGHT", TIGHT_DMA},   {"FAVER", FAVER_DMA},   {"FAPAR", FAPAR_DMA},
    {"FAPOS", FAPOS_DMA},   {"WAVED", WAVED_DMA},   {"RMPNS", RMPNS_DMA},
    {"RMPEC", RMPEC_DMA},   {"RMPGM", RMPGM_DMA},   {"RMPOS", RMPOS_DMA},
    {"RETYP", RETYP_DMA},   {"RELOC", RELOC_DMA},   {"REFAC", REFAC_DMA},
    {"RERES", RERES_DMA},   {"SRTYP", SRTYP_DMA},   {"SRLOC", SRLOC_DMA},
    {"SRRES", SRRES_DMA},   {"STFOR", STFOR_DMA},   {"TEMAT", TEMAT_DMA},
    {"TMPNL", TMPNL_DMA},   {"TETYP", TETYP_DMA},   {"TELAY", TELAY_DMA},
    {"TELOC", TELOC_DMA},   {"RFILE", RFILE_DMA},   {"KLNST", KLNST_DMA},
    {"MFILE", MFILE_DMA},   {"ABAFI", ABAFI_DMA},   {"ODBFI", ODBFI_DMA},
    {"OLCFI", OLCFI_DMA},   {"LOADC", LOADC_DMA},   {"SHAXE", SHAXE_DMA},
    {"SHEXT", SHEXT_DMA},   {"SHSEC", SHSEC_DMA},   {"BASCO", BASCO_DMA},
    {"REROV", REROV_DMA},   {"LORES", LORES_DMA},   {"LDFAC", LDFAC_DMA},
    {"INPLC", INPLC_DMA},   {"DECAS", DECAS_DMA},   {"WPARE", WPARE_DMA},
    {"STEPFI", STEPFI_DMA}, {"DECFI", DECFI_DMA},   {"DESEC", DESEC_DMA},
    {"DEPAR", DEPAR_DMA},   {"SESET", SESET_DMA},   {"TPCTC", TPCTC_DMA},
    {"TPRTC", TPRTC_DMA},   {"TPTTC", TPTTC_DMA},   {"TEMPL", TEMPL_DMA},
    {"FSFAC", FSFAC_DMA},   {"HEADL", HEADL_DMA},   {"FILST", FILST_DMA},
    {"PRIWF", PRIWF_DMA},   {"BESEC", BESEC_DMA},   {"BRFOR", BRFOR_DMA},
    {"BRSEC", BRSEC_DMA},   {"TABLE", TABLE_DMA},   {"VQFIL", VQFIL_DMA},
    {"MNDIA", MNDIA_DMA},   {"LISTIN", LISTIN_DMA}, {"FOUND", FOUND_DMA},
    {"EBEAR", EBEAR_DMA},   {"NONLI", NONLI_DMA},   {"STEPCS", STPCS_DMA},
    {"STEPEL", STEPEL_DMA}, {"STEPCO", STPCO_DMA},  {"EXECD", EXECD_DMA},
    {"SUBST", SUBST_DMA},
};
static_assert(sizeof(BROADCAST) / sizeof(BROADCAST[0]) == 76, "76 broadcast readers");

// Words packed into one integer for the search (six characters, blank-padded).
constexpr std::uint64_t pack(std::string_view w) {
  std::uint64_t k = 0;
  for (std::size_t i = 0; i < 6; ++i)
    k = (k << 8) | static_cast<unsigned char>(i < w.size() ? w[i] : ' ');
  return k;
}

struct Keys {
  std::array<std::uint64_t, TABLE_SIZE> k{};
  Keys() {
    for (std::size_t i = 0; i < TABLE_SIZE; ++i) k[i] = pack(TABLE[i].word);
  }
};
const Keys KEYS;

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

std::span<const StatementEntry> statement_table() { return {TABLE, TABLE_SIZE}; }
std::span<const BroadcastEntry> broadcast_list() { return BROADCAST; }
std::span<const std::string_view> help_text() { return HELP_TEXT; }

const StatementEntry* find_statement(const Word6& word) {
  const std::uint64_t key = pack(word.raw());
  for (std::size_t i = 0; i < TABLE_SIZE; ++i)
    if (KEYS.k[i] == key) return &TABLE[i];
  return nullptr;
}

void STAT_ALL(std::string_view word) {
  static Items items;  // one line for the whole broadcast; readers may change their copy
  const std::string_view w = trimmed(word.substr(0, std::min<std::size_t>(word.size(), 4)));
  for (const BroadcastEntry& e : BROADCAST) {
    items(1).blank();
    items(2).blank();
    if (w == "INI" || w == "??" || w == "?") items(2).assign(w);
    e.reader(2, items, ITEM_LEN);
  }
}

void DISPATCH(const Word6& word, int count, Items& items, int len) {
  const StatementEntry* e = find_statement(word);
  MessBuf& mb = mess_buf();
  if (e == nullptr) {
    mb.set(2, "***ERROR : unknown statement : ", word.raw());
    ERROR_STOP(2);
  }
  switch (e->builtin) {
    case Builtin::None:
      e->reader(count, items, len);
      return;
    case Builtin::HelpAll:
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
