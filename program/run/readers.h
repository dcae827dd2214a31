// Every statement reader that the dispatch and the INI/?/?? broadcast call, with the one
// reader signature, and the few services of later subsystems that the end of a run uses.
//
// A reader gets the item count, the items (items(1) the statement word as written, items(2)
// to items(count) its items, 164 characters each, blank-padded) and the item length 164:
//
//   void CMPNS_DMA(int count, Items& items, int len);
//
// It answers the control items "INI" (empty its table), "?" (print its template line) and
// "??" (print its help text); any other item is one of its own (mostly KEY=value, keys
// upper-cased with UPCASE_KEY(0, item)); an item it does not know makes it print its
// statement's syntax message with the item and stop the run (ERROR_STOP).
//
// Each reader below is defined by its owner with exactly this signature in namespace ktr in
// its own folder (program/materials/cmpns.cpp, ...).
//
// A reader in outline:
//
//   namespace ktr {
//   struct CmpnsRec { std::int32_t w[28]; };
//   static StatTable<CmpnsRec> g_cmpns("CMPNS_DMA");
//
//   KTR_READER(CMPNS_DMA) {
//     for (int k = 2; k <= count; ++k) {
//       Item& it = items(k);
//       UPCASE_KEY(0, it);                       // keys case-blind, values as written
//       if (it == "INI") { g_cmpns.ini(); return; }
//       if (it == "?")  { print_text({"CMPNS ID= FCK= ..."}); return; }
//       if (it == "??") { print_text({"", " CMPNS : ...", ...}); return; }
//       ...
//       if (it.starts_with("FCK=")) { ITEM_REALP(it, fck, status); if (status != 0) ... }
//       else syntax_stop(" ***ERROR in CMPNS data statement syntax for item :", it.view());
//     }
//     CmpnsRec& r = g_cmpns.append();  ...
//   }
//   }  // namespace ktr
#pragma once

#include "program/run/text.h"

namespace ktr {

using Reader = void (*)(int count, Items& items, int len);

// The head of a reader definition, so that its signature cannot drift from the declaration
// (a reader with another signature would be an overload, and the dispatch would not link):
//   namespace ktr { KTR_READER(CMPNS_DMA) { ... count, items, len ... } }
#define KTR_READER(fn) \
  void fn([[maybe_unused]] int count, [[maybe_unused]] ::ktr::Items& items, [[maybe_unused]] int len)

// X(reader, statement word). Every reader of the statement table but ODBFI, then ODBFI.
#define KTR_STATEMENT_READERS(X)                                                       \
  X(PRIWF_DMA, "PRIWF") X(SUBST_DMA, "SUBST") X(LISTIN_DMA, "LISTIN")                  \
  X(FILST_DMA, "FILST") X(KLNST_DMA, "KLNST") X(OLCFI_DMA, "OLCFI")                    \
  X(RFILE_DMA, "RFILE") X(MFILE_DMA, "MFILE") X(ABAFI_DMA, "ABAFI")                    \
  X(LOADC_DMA, "LOADC") X(BASCO_DMA, "BASCO") X(REROV_DMA, "REROV")                    \
  X(LORES_DMA, "LORES") X(LDFAC_DMA, "LDFAC") X(INPLC_DMA, "INPLC")                    \
  X(STFOR_DMA, "STFOR") X(DECAS_DMA, "DECAS") X(WPARE_DMA, "WPARE")                    \
  X(TPCTC_DMA, "TPCTC") X(TPRTC_DMA, "TPRTC") X(TPTTC_DMA, "TPTTC")                    \
  X(TEMPL_DMA, "TEMPL") X(FSFAC_DMA, "FSFAC") X(DECFI_DMA, "DECFI")                    \
  X(STEPFI_DMA, "STEPFI") X(DESEC_DMA, "DESEC") X(DEPAR_DMA, "DEPAR")                  \
  X(FOUND_DMA, "FOUND") X(EBEAR_DMA, "EBEAR") X(CMPNS_DMA, "CMPNS")                    \
  X(CMPEC_DMA, "CMPEC") X(CMPGM_DMA, "CMPGM") X(CMPOS_DMA, "CMPOS")                    \
  X(CMPNL_DMA, "CMPNL") X(CRWNS_DMA, "CRWNS") X(CRWOS_DMA, "CRWOS")                    \
  X(CRWEC_DMA, "CRWEC") X(TIGHT_DMA, "TIGHT") X(CRASP_DMA, "CRASP")                    \
  X(FAVER_DMA, "FAVER") X(FACOM_DMA, "FACOM") X(FAPAR_DMA, "FAPAR")                    \
  X(FAPOS_DMA, "FAPOS") X(WAVED_DMA, "WAVED") X(RMPNS_DMA, "RMPNS")                    \
  X(RMPEC_DMA, "RMPEC") X(RMPGM_DMA, "RMPGM") X(RMPOS_DMA, "RMPOS")                    \
  X(RMPNL_DMA, "RMPNL") X(RETYP_DMA, "RETYP") X(RELOC_DMA, "RELOC")                    \
  X(REFAC_DMA, "REFAC") X(RERES_DMA, "RERES") X(LAREA_DMA, "LAREA")                    \
  X(SESET_DMA, "SESET") X(SRTYP_DMA, "SRTYP") X(SRLOC_DMA, "SRLOC")                    \
  X(SRRES_DMA, "SRRES") X(TEMAT_DMA, "TEMAT") X(TMPNL_DMA, "TMPNL")                    \
  X(TETYP_DMA, "TETYP") X(TELOC_DMA, "TELOC") X(TELAY_DMA, "TELAY")                    \
  X(BESEC_DMA, "BESEC") X(BRSEC_DMA, "BRSEC") X(BRFOR_DMA, "BRFOR")                    \
  X(SHSEC_DMA, "SHSEC") X(SHAXE_DMA, "SHAXE") X(SHEXT_DMA, "SHEXT")                    \
  X(TABLE_DMA, "TABLE") X(MNDIA_DMA, "MNDIA") X(STPCS_DMA, "STEPCS")                   \
  X(STEPEL_DMA, "STEPEL") X(STPCO_DMA, "STEPCO") X(VQFIL_DMA, "VQFIL")                 \
  X(NONLI_DMA, "NONLI") X(DABAS_DMA, "DABAS") X(EXECD_DMA, "EXECD")                    \
  X(ODBFI_DMA, "ODBFI")

#define KTR_DECLARE_READER(fn, word) void fn(int count, Items& items, int len);
KTR_STATEMENT_READERS(KTR_DECLARE_READER)
#undef KTR_DECLARE_READER

// The HEADL reader (messages.cpp): run control's own.
void HEADL_DMA(int count, Items& items, int len);

}  // namespace ktr
