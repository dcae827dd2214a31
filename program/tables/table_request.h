// TABLE: the table requests of the TABLE statement, the run-wide current request and current
// part that the table driver sets before it calls a printer, the three selection tests every
// printer of design cases applies, and the print helpers the printers share.
//
// A printer in outline:
//
//   void TABLE_XX(int& ireq) {
//     TABLE_CUR_SET(ireq);                      // the driver has done it; a printer may again
//     const TableRequest& r = TABLE_CUR();
//     const TablePartCur& p = TABLE_PART_CUR();  // part name, ranges to print
//     for (int f = p.f_first; f <= p.f_last; ++f) ...
//       const LcKey key = lc_key_parse(key_text);   // once per design case and run
//       if (!TABLE_LC_SEL(r, key) || !TABLE_LS_SEL(r, ls) || !TABLE_PHA_SEL(r, phase)) continue;
//       plat::Line& l = table_row();               // cleared, reused: nothing allocated per row
//       l << plat::I(6, f); put_force(l, 8, n1, r.decimals);
//       table_print(l);                            // cut to 164 columns, printed with MESS_PRI
//     MESS_SEP();
//   }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"
#include "program/tables/table_printers.h"

namespace ktr {

inline constexpr int TABLE_LC_MAX = 10;       // load-case selection entries of a request
inline constexpr int TABLE_ENR_MAX = 10;      // external node range entries of a request
inline constexpr int TABLE_TRIPLETS_MAX = 10; // triplets of one entry
inline constexpr int TABLE_PHASES_MAX = 24;   // wave phases of a request
inline constexpr int TABLE_LINE_MAX = 164;    // no table line is longer

// Table codes: TAB= 1..32 in this order, UR= 41..58 (the request's stored code).
enum TableCode : std::int32_t {
  TAB_NONE = 0,
  TAB_EL = 1, TAB_IN, TAB_EX, TAB_AX, TAB_GE, TAB_FM, TAB_BC, TAB_OC, TAB_EC, TAB_LR,
  TAB_DF, TAB_PF, TAB_PP, TAB_WF, TAB_PD, TAB_CMP, TAB_SR, TAB_RS, TAB_RQ, TAB_DR,
  TAB_DRV, TAB_NL, TAB_NC, TAB_ND, TAB_SST, TAB_STF, TAB_STD, TAB_ES, TAB_DP, TAB_RT,
  TAB_SS, TAB_ST,
  UR_RS = 41, UR_RC, UR_RR, UR_TS, UR_VC, UR_CC, UR_ST, UR_CW, UR_TW, UR_CZ, UR_CT,
  UR_SW, UR_FR, UR_TC, UR_CS, UR_NC, UR_MS, UR_MAX,
};

struct TableRequest;

// Where the table driver (TABLE_EXE) prints a TABLE type, in the order it walks a request.
enum class TablePlace : std::uint8_t {
  none,           // not printed by the table driver
  design_model,   // once, when the run has a design model (made or attached); the request ends
  once,           // once for the request
  alone,          // once, and the request ends there
  model_part,     // once per part of the FE model that the request selects
  design_part,    // once per part of the design model that the request selects
  design_result,  // the same, after a design run with a code check (DEPAR DM= above 0)
};
// A type's printer: the request's index (1-based) and the request.
using TablePrinter = void (*)(int& ireq, const TableRequest& r);

// The TABLE types: one entry a type, its code, its word as the TABLE item writes it (`TAB=EL`,
// `UR=MAX`), where the table driver prints it and its printer (table_printers.h). TABLE_DMA
// reads the item through it, the messages name a request's table from it and TABLE_EXE prints
// by it; a new type is one entry here (with its code above) and its printer.
struct TableType {
  TableCode code;
  std::string_view key;   // "TAB=" or "UR="
  std::string_view word;  // the type's word after the key
  TablePlace place = TablePlace::none;
  TablePrinter print = nullptr;
  // The driver's entry test (table_skips.h) says why a request of the type prints nothing: a
  // type of the design model without one, a design result without its run or data.
  bool entry_test = false;
};
inline constexpr TableType TABLE_TYPES[] = {
    {TAB_EL, "TAB=", "EL", TablePlace::model_part, table_printers::shell_sections},
    {TAB_IN, "TAB=", "IN", TablePlace::model_part, table_printers::shell_sections},
    {TAB_EX, "TAB=", "EX", TablePlace::model_part, table_printers::shell_sections},
    {TAB_AX, "TAB=", "AX", TablePlace::model_part, table_printers::shell_sections},
    {TAB_GE, "TAB=", "GE", TablePlace::model_part, table_printers::shell_sections},
    {TAB_FM, "TAB=", "FM", TablePlace::model_part, table_printers::fm},
    {TAB_BC, "TAB=", "BC", TablePlace::model_part, table_printers::bc},
    {TAB_OC, "TAB=", "OC", TablePlace::model_part, table_printers::oc},
    {TAB_EC, "TAB=", "EC", TablePlace::model_part, table_printers::ec},
    {TAB_LR, "TAB=", "LR", TablePlace::once, table_printers::lr},
    {TAB_DF, "TAB=", "DF", TablePlace::design_part, table_printers::df, true},
    {TAB_PF, "TAB=", "PF", TablePlace::design_part, table_printers::pf, true},
    {TAB_PP, "TAB=", "PP", TablePlace::design_part, table_printers::pp, true},
    {TAB_WF, "TAB=", "WF", TablePlace::design_part, table_printers::wf, true},
    {TAB_PD, "TAB=", "PD"},
    {TAB_CMP, "TAB=", "CMP", TablePlace::design_model, table_printers::cmp, true},
    {TAB_SR, "TAB=", "SR", TablePlace::design_part, table_printers::sr, true},
    {TAB_RS, "TAB=", "RS", TablePlace::design_part, table_printers::rs, true},
    {TAB_RQ, "TAB=", "RQ", TablePlace::design_model, table_printers::rq, true},
    {TAB_DR, "TAB=", "DR", TablePlace::design_result, table_printers::dr, true},
    {TAB_DRV, "TAB=", "DRV", TablePlace::design_result, table_printers::drv, true},
    {TAB_NL, "TAB=", "NL"},
    {TAB_NC, "TAB=", "NC", TablePlace::once, table_printers::nc},
    {TAB_ND, "TAB=", "ND", TablePlace::alone, table_printers::nd},
    {TAB_SST, "TAB=", "SST", TablePlace::design_result, table_printers::sst},
    {TAB_STF, "TAB=", "STF"},
    {TAB_STD, "TAB=", "STD"},
    {TAB_ES, "TAB=", "ES", TablePlace::once, table_printers::es},
    {TAB_DP, "TAB=", "DP", TablePlace::design_part, table_printers::dp, true},
    {TAB_RT, "TAB=", "RT", TablePlace::once, table_printers::rt},
    {TAB_SS, "TAB=", "SS", TablePlace::design_part, table_printers::ss, true},
    {TAB_ST, "TAB=", "ST", TablePlace::design_part, table_printers::st, true},
    {UR_RS, "UR=", "RS", TablePlace::design_result, table_printers::ur_rs, true},
    {UR_RC, "UR=", "RC", TablePlace::design_result, table_printers::ur_rc, true},
    {UR_RR, "UR=", "RR", TablePlace::design_result, table_printers::ur_rr},
    {UR_TS, "UR=", "TS", TablePlace::design_result, table_printers::ur_ts, true},
    {UR_VC, "UR=", "VC", TablePlace::design_result, table_printers::ur_vc, true},
    {UR_CC, "UR=", "CC", TablePlace::design_result, table_printers::ur_cc, true},
    {UR_ST, "UR=", "ST", TablePlace::design_result, table_printers::ur_st, true},
    {UR_CW, "UR=", "CW", TablePlace::design_result, table_printers::ur_cw, true},
    {UR_TW, "UR=", "TW", TablePlace::design_result, table_printers::ur_tw, true},
    {UR_CZ, "UR=", "CZ", TablePlace::design_result, table_printers::ur_cz},
    {UR_CT, "UR=", "CT", TablePlace::design_result, table_printers::ur_ct},
    {UR_SW, "UR=", "SW", TablePlace::design_result, table_printers::ur_sw, true},
    {UR_FR, "UR=", "FR", TablePlace::design_result, table_printers::ur_fr, true},
    {UR_TC, "UR=", "TC", TablePlace::design_result, table_printers::ur_tc, true},
    {UR_CS, "UR=", "CS", TablePlace::design_result, table_printers::ur_cs, true},
    {UR_NC, "UR=", "NC", TablePlace::design_result, table_printers::ur_nc},
    {UR_MS, "UR=", "MS", TablePlace::design_result, table_printers::ur_ms},
    {UR_MAX, "UR=", "MAX", TablePlace::design_result, table_printers::ur_max, true},
};

// Every code once, each key's codes in a run from its first (TAB= from 1, UR= from 41): the
// stored codes of requests never move.
constexpr bool table_types_whole() {
  int tab = 0, ur = 0;
  for (const TableType& t : TABLE_TYPES) {
    if (t.key == "TAB=") {
      if (t.code != TAB_EL + tab++) return false;
    } else if (t.key == "UR=") {
      if (t.code != UR_RS + ur++) return false;
    } else {
      return false;
    }
  }
  return tab == 32 && ur == 18;
}
static_assert(table_types_whole(), "TABLE_TYPES holds every table code once, in code order");

// A type the table driver prints has its printer, and a printer has its place.
constexpr bool table_printers_whole() {
  for (const TableType& t : TABLE_TYPES)
    if ((t.place == TablePlace::none) != (t.print == nullptr)) return false;
  return true;
}
static_assert(table_printers_whole(), "every printed TABLE type has its printer in TABLE_TYPES");

// The entry tests cover tables of the design model alone.
constexpr bool table_entry_tests_whole() {
  for (const TableType& t : TABLE_TYPES)
    if (t.entry_test && t.place != TablePlace::design_model && t.place != TablePlace::design_part &&
        t.place != TablePlace::design_result)
      return false;
  return true;
}
static_assert(table_entry_tests_whole(), "an entry test belongs to a table of the design model");

// The entry of a code, nullptr for none.
constexpr const TableType* table_type(int code) {
  for (const TableType& t : TABLE_TYPES)
    if (t.code == code) return &t;
  return nullptr;
}

// A load-case selection entry: ILC=, OLC=, ELC=, BAS= or BLC= with its version letters
// (blank: all versions) and its triplets (first, last, step; step never 0).
struct TableLcEntry {
  Text<3> kind;
  Text<8> letters;
  std::int32_t count = 0;
  Range triplets[TABLE_TRIPLETS_MAX];
};

// An external node range entry (ENR=).
struct TableNodeRange {
  std::int32_t count = 0;
  Range triplets[TABLE_TRIPLETS_MAX];
};

// One TABLE line. Every field starts from the default written here.
struct TableRequest {
  Text<164> file;              // OF=/NF= name: characters 4..164 of the item, then 3 blanks
  std::int32_t redir = 0;      // 0 none, 1 OF= (old file, appended), 2 NF= (new file)
  Text<8> part;                // PA=; blank: all parts
  std::int32_t fs_first = 0, fs_last = 0;  // FS=; 0: not given
  std::int32_t hs_first = 0, hs_last = 0;  // HS=; 0: not given
  std::int32_t se = 0;         // SE=: 1000 * type + index
  float x1[3] = {0, 0, 0};     // X1=, X2=, X3=: directions of d1, d2, d3 (TAB=ND)
  float x2[3] = {0, 0, 0};
  float x3[3] = {0, 0, 0};
  float cc[2] = {0, 0};        // CC=: cell centre x, y
  float cc_flag = 0.0f;        // 1.0 once CC= was given
  std::int32_t code = TAB_NONE;  // table code
  std::int32_t lc_count = 0;
  TableLcEntry lc[TABLE_LC_MAX];
  std::int32_t enr_count = 0;
  TableNodeRange enr[TABLE_ENR_MAX];
  std::int32_t pha_count = 0;  // 0: all phases
  std::int32_t pha[TABLE_PHASES_MAX] = {};
  Text<4> ls;                  // LS= as typed; blank: all limit states
  std::int32_t sk = 0;         // SK=E 0, F 1, H 2, A 3
  Text<8> rl;                  // RL=: RELOC identity, "ALL", blank: all
  std::int32_t tl = 0;         // TL=: identity, -1 ALL, 0 not given
  std::int32_t fa = -1;        // FA=: 1 or 2, 0 ALL, -1 not given
  std::int32_t al = -270;      // AL=: whole degrees, -270 not given
  float tv = -1.0e6f;          // TV=: threshold of the peak utilization ratio
  std::int32_t fm = 0, dr = 0, bc = 0, ec = 0, oc = 0;  // FM= DR= BC= EC= OC= given
  std::int32_t decimals = 0;   // ND=3: 3
  std::int32_t el = 0;         // EL=
  std::int32_t rn = 1;         // RN=
  std::int32_t alc = 0;        // ALC=
  std::int32_t place = 0;      // the statement's kept place (keep_statement_place), 0: none
};

// The stored requests in statement order (1-based), emptied by TABLE_EXE and by "INI".
StatTable<TableRequest>& table_requests();

// The current request: a copy of the request the driver (or the printer) made current.
// Tests may fill it directly.
TableRequest& TABLE_CUR();
// Makes request `index` (1-based) of table_requests() the current one.
void TABLE_CUR_SET(int index);
// The index of the current request (0 when it was filled directly).
int table_cur_index();

// The current part of the section-oriented printers: the part's own ranges and the ranges to
// print (the part's cut to the request's FS= and HS=).
struct TablePartCur {
  Text<8> name;
  std::int32_t part_f_first = 0, part_f_last = 0, part_h_first = 0, part_h_last = 0;
  std::int32_t f_first = 0, f_last = 0, h_first = 0, h_last = 0;
};
TablePartCur& TABLE_PART_CUR();
// Sets TABLE_PART_CUR for the part and the request: a first FS= above 0 raises the first
// F-section to print, a last FS= above 0 lowers the last; HS= likewise.
void TABLE_PART_SET(std::string_view name, int f_first, int f_last, int h_first, int h_last,
                    const TableRequest& req);

// A design-case key text split once: kind (3 letters), number (at most 5 digits), version
// letter ('\0' when none).
struct LcKey {
  Text<3> kind;
  std::int32_t number = 0;
  char letter = '\0';
};
LcKey lc_key_parse(std::string_view key);

// The load-case test: true without load-case entries, or when an entry of the key's kind
// covers the number and its letters are blank, the key has none or holds the key's letter.
bool TABLE_LC_SEL(const TableRequest& req, const LcKey& key);
bool TABLE_LC_SEL(const TableRequest& req, std::string_view key);
// The limit-state test: LS= blank or equal to the 4-character limit-state text.
bool TABLE_LS_SEL(const TableRequest& req, std::string_view ls);
// The phase test: a negative phase (no wave), no PHA= or a listed phase.
bool TABLE_PHA_SEL(const TableRequest& req, int phase);

// The TABLE item that orders table code `code`, as written: "TAB=DRV", "UR=RS"; empty for a
// code no item orders.
std::string table_item_text(int code);

// Print helpers. table_row() is one line composer reused for every row (cleared on each
// call). table_print(l) prints it as one message line, cut at column 164; table_set(k, l)
// puts it in message line k for a block printed later with MESS_PRI(n).
plat::Line& table_row();
void table_print(const plat::Line& l);
void table_print(std::string_view text);
void table_set(int k, const plat::Line& l);
// A section force or moment in a field of width w: a whole number (rounded, halves away from
// zero, no point) with decimals 0, else F(w, 3); asterisks when it does not fit.
void put_force(plat::Line& l, int w, double v, int decimals);

// A text right-aligned in w columns (leading blanks; cut to its first w characters).
void put_right(plat::Line& l, int w, std::string_view text);

// The stop of a table that this build cannot print: " ***ERROR : table <what> is not
// available in this build", then ERROR_STOP.
[[noreturn]] void table_not_available(std::string_view what);

// The statement reader (the one reader signature of program/run/readers.h).
void TABLE_DMA(int count, Items& items, int len);

}  // namespace ktr
