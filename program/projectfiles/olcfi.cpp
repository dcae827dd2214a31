#include "program/projectfiles/olcfi.h"

#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/feresults/kln_file.h"
#include "program/run/filst.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

#include <iterator>
#include <new>

namespace ktr {

namespace {
OlcfiData& g_data = olcfi_data();

constexpr std::string_view HELP[] = {
    "",
    " OLCFI data statement syntax  :",
    " Purpose : define OLC-file data",
    " When a new OLC-file shall be created:",
    "   NF=fnm: path to the new OLC-file",
    "   CH=: check that each section has a unique position",
    "   NAME=name: name, max 48 characters",
    "   VERS=vers: version,  max 8 char.",
    "   DATE=date: date of this version, 12 char.",
    "   RESP=resp: responsible, 8 char.",
    "  Example:",
    "   OLCFI NF=OLC/CYL.OLC NAME=CYL VERS=1.0 DATE=1jan-2023 RESP=NN",
    "",
    " When one ore more OLC-file(s) shall be read: (diff. parts, same loads)",
    "   OF=fnm1: first  OLC file path",
    "   OF=fnm2: second OLC file path",
    "  Example: two old OLC-files shall be read",
    "   OLCFI PRE=CYLIN OF=CYL1.OLC",
    "   OLCFI PRE=CYLIN OF=CYL2.OLC",
    "",
    " When two old OLC-files shall be merged:",
    "   MF=fnm: new OLC-file name",
    "  Example: two old OLC-files shall be merged: CYL1.OLC and CYL2.OLC into CYL.OLC",
    "   OLCFI PRE=CYLIN MF=CYL.OLC OF=CYL1.OLC OF=CYL2.OLC NAME=CYL VERS=1.0 DATE=1jan-2023 RESP=NN",
    "",
    "   If old file(s) are stored outside work directory: give the path:",
    "     PRE=path: path to folder containing .OLC file(s)",
    "     all files will be copied to the work directory",
    "     obs ! directory names with spaces must be enclosed by \" \"",
    "",
    " Help text :",
    "   ?       : print a template line for\tOLCFI data statement",
    "   ??      : print this  HELP text for OLCFI data statement",
    "",
};
static_assert(std::size(HELP) == 34);

[[noreturn]] void stop2(std::string_view text) {
  mess_buf().set(2, text);
  ERROR_STOP(2);
}

void ini() {
  g_data.doc.blank();
  g_data.of_name.blank();
  g_data.nf_name.blank();
  g_data.mf_name.blank();
  g_data.pre_folder.blank();
  g_data.check_flag = -1;
  OlcState& s = olc();
  s.n_olc = 0;
  assign_or_stop(s.fn_olc, 16, Item(), ALLOC_STATUS_NO_MEMORY, "OLCFI_DMA-FN_OLC");
  s.fn_capacity = 16;
  s.rl_olc.assign(16, 0);
  s.sr_olc.assign(16, {0, 0});
}
}  // namespace


void OLCFI_DMA(int count, Items& items, int /*len*/) {
  if (count < 2) return;
  MessBuf& mb = mess_buf();
  OlcState& s = olc();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    const std::string_view v = it.raw();
    if (v.starts_with("INI")) {
      ini();
      return;
    }
    if (it == "??") {
      for (int i = 0; i < 34; ++i) mb.set(i + 1, HELP[i]);
      MESS_PRI(34);
      return;
    }
    if (it == "?") {
      mb.blank(1);
      mb.set(2, "OLCFI NF=   CH= NAME= VERS= DATE= RESP=  : new file to be created");
      mb.set(3, "OLCFI PRE=  OF=                          : old file(s) to be read");
      mb.set(4, "OLCFI PRE=  MF= OF=                      : old files to be merged");
      MESS_PRI(4);
      return;
    }
    if (v.starts_with("PRE=")) {
      g_data.pre_folder.blank();
      STRIP_QUOTES(v.substr(4), g_data.pre_folder.span());
    } else if (v.starts_with("OF=")) {
      if (s.n_olc >= s.fn_capacity) {
        try {
          s.fn_capacity *= 2;
          s.fn_olc.resize(static_cast<std::size_t>(s.fn_capacity));
        } catch (const std::bad_alloc&) {
          ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLCFI_DMA-1");
        }
      }
      if (!g_data.nf_name.is_blank()) stop2(" ***ERROR: both OLCFI NF= and OF=  are found");
      g_data.of_name = v.substr(3);
      s.n_olc += 1;
      s.fn(s.n_olc) = g_data.of_name.raw();
    } else if (v.starts_with("NF=")) {
      if (!g_data.nf_name.is_blank()) stop2(" ***ERROR: more than one OLCFI NF= statement are found");
      g_data.nf_name = v.substr(3);
      if (!g_data.of_name.is_blank()) stop2(" ***ERROR: both OLCFI NF= and OF=  are found");
      if (!g_data.mf_name.is_blank()) stop2(" ***ERROR: both OLCFI NF= and MF=  are found");
    } else if (v.starts_with("CH=")) {
      g_data.check_flag = -1;
    } else if (v.starts_with("MF=")) {
      if (!g_data.mf_name.is_blank()) stop2(" ***ERROR: more than one OLCFI MF= statement are found");
      g_data.mf_name = v.substr(3);
      if (!g_data.nf_name.is_blank()) stop2(" ***ERROR: both OLCFI NF= and MF=  are found");
    } else if (v.starts_with("NAME=")) {
      file_row_field(g_data.doc, FILE_NAME_COL, 48, v.substr(5, 48));
    } else if (v.starts_with("VERS=")) {
      file_row_field(g_data.doc, FILE_VERS_COL, 8, v.substr(5, 8));
    } else if (v.starts_with("DATE=")) {
      file_row_field(g_data.doc, FILE_DATE_COL, 12, v.substr(5, 12));
    } else if (v.starts_with("RESP=")) {
      file_row_field(g_data.doc, FILE_RESP_COL, 8, v.substr(5, 8));
    } else {
      mb.set(2, " ***ERROR in OLCFI data statement syntax, item :");
      mb.set(3, it.raw());
      ERROR_STOP(3);
    }
  }
}

void OLC_PART_PRI() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " Parts stored on OLC-file(s):");
  mb.set(3, " PART          FS-range      HS-range       #Sections");
  MESS_PRI(3);
  for (const PartRecord& p : PN_OLC()) {
    const long long n = p.wi(11) != 0 ? p.wi(11)
                                      : (static_cast<long long>(p.wi(6)) - p.wi(5) + 1) *
                                            (static_cast<long long>(p.wi(4)) - p.wi(3) + 1);
    mb.set(1, " " + std::string(p.name()) + olc_i(7, p.wi(3)) + olc_i(7, p.wi(4)) +
                  olc_i(7, p.wi(5)) + olc_i(7, p.wi(6)) + olc_i(11, n));
    MESS_PRI(1);
  }
}

void OLC_STATUS() {
  // A file made earlier in the run is in place before unit 34 takes another.
  olc_commit_finish();
  MessBuf& mb = mess_buf();
  OlcState& s = olc();
  PAGE_HEAD();
  mb.blank(1);
  mb.set(2, " Determination of OLC-status :");
  MESS_PRI(2);
  if (!g_data.mf_name.is_blank()) {
    if (s.n_olc != 2) {
      mb.set(2, " ***ERROR: number of OLC files to be merged must be 2 ", olc_i(6, s.n_olc));
      mb.set(3, "     please check the OLCFI MF= statement");
      ERROR_STOP(3);
    }
    if (s.fn(1) == s.fn(2)) {
      mb.set(2, " ***ERROR: two old OLC files to be merged have the same name: ", s.fn(1).view());
      mb.set(3, "     please check the OLCFI MF= statement");
      ERROR_STOP(3);
    }
    mb.set(3, " 1. old OLC-file attached                : ", s.fn(1).view());
    mb.set(4, " 2. old OLC-file attached                : ", s.fn(2).view());
    mb.set(5, " these two OLC-files will be merged into : ", g_data.mf_name.view());
    MESS_PRI(5);
    OLCFI_MER();
    if (s.olc_present == -1) SHSEC_CHE();
    return;
  }
  if (s.n_olc < 1) {
    OlcModelSource& src = olc_model_source();
    if ((!src.kln_attached() && !src.aba_attached()) || src.shsec().empty()) {
      mb.set(2, " OLC-status:  OLC-file is not attached to this run");
      MESS_PRI(2);
      s.olc_present = 0;
      return;
    }
    if (src.kln_attached()) {
      mb.set(3, " KLN-file attached: ", src.kln_label());
      KLNST_CHK();
    } else {
      mb.set(3, " ABA-file attached: ", trimmed(src.aba_name()));
    }
    mb.set(4, " all analysis data will be fetched from this file");
    if (g_data.nf_name.is_blank())
      mb.set(5, " a scratch OLC-file will be created");
    else
      mb.set(5, " a permanent OLC-file will be created : ", g_data.nf_name.view());
    MESS_PRI(5);
    OLCFI_CRE();
  } else {
    for (int m = 1; m <= s.n_olc; ++m) {
      mb.set(1, " Old OLC-file attached : ", s.fn(m).view());
      MESS_PRI(1);
    }
    OLCFI_OLD();
  }
  OLC_PART_PRI();
  if (s.olc_present == -1) SHSEC_CHE();
}

}  // namespace ktr
