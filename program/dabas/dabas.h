// DABAS: the design sections of a run, their section forces per design case and the key of
// the design cases handed to the database plug-in (plugins/dabas_plugin.h). DABAS_DMA stores
// one record per statement (the list lives for the whole run: neither CLEAR nor "INI" empties
// it), DB_LOAD binds the plug-in at every statement, and DABAS_EXECUTE, the last step of every
// EXECD, exports the design model of the DEC-file to each database named by a record.
//
// The log and echo lines go to standard output (unit 6); only the help text and the
// warnings go through MESS_PRI.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plugins/dabas_plugin.h"
#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

inline constexpr int DABAS_MAX_LIMIT_STATES = 4;
inline constexpr int DABAS_MAX_RESULT_TYPES = 16;
inline constexpr int DABAS_MAX_BAS_TRIPLETS = 10;

// One DABAS statement.
struct DabasRec {
  std::int32_t reset = 0;      // INI: forget the database connected last (logical)
  std::int32_t help = 0;       // ??: print the help text when the record is executed
  Text<DABAS_NAME_LENGTH> name;  // FN=: database file; blank: none
  Text<1024> parts;            // PA=: the text after "PA=", upper-cased; blank: all
  std::int32_t fs[2] = {0, 0}; // FS= first and last
  std::int32_t hs[2] = {0, 0}; // HS= first and last
  std::int32_t kind = 0;       // 4 (BAS) once BAS= is given
  std::int32_t ntrip = 0;      // BAS triplets
  std::array<Range, DABAS_MAX_BAS_TRIPLETS> bas{};
  std::int32_t nls = 0;        // LS= limit states, codes 1 ULS .. 5 FLS
  std::array<std::int32_t, DABAS_MAX_LIMIT_STATES> ls{};
  std::array<Word5, DABAS_MAX_RESULT_TYPES> at{};  // AT= result identifiers, left-adjusted
  std::int32_t nat = 0;
};

// The DABAS records of the run, in statement order.
StatTable<DabasRec>& dabas_table();
// The name of the database connected last (blank at the start of the run).
Text<DABAS_NAME_LENGTH>& dabas_current_name();

// The plug-in binding: the library and its four entry points (stubs when there is none).
struct DabasPlugin {
  void* handle = nullptr;
  dabas_connect_db_fn connect_db = nullptr;
  dabas_close_db_fn close_db = nullptr;
  dabas_get_db_fn get_db = nullptr;
  dabas_put_db_fn put_db = nullptr;
};
const DabasPlugin& dabas_plugin();

// Loads DataBase.so from the folder of the running executable and binds its entry points;
// false (every entry point bound to its stub) when there is no library. An entry point the
// library lacks stops the run.
bool DB_LOAD();
void DABAS_DMA(int count, Items& items, int len);
void DABAS_EXECUTE();
// The help text that "DABAS ??" prints at the EXECD that follows (the statement reference
// reads it from here, since the statement itself prints nothing).
std::span<const std::string_view> dabas_help_text();

// The folder DB_LOAD takes DataBase.so from: blank for the folder of the running executable
// (a test or a benchmark names another).
std::string& dabas_plugin_dir();
// The run's DABAS state back to the start of a run (records, current name, binding to the
// stubs), for tests.
void dabas_reset();

}  // namespace ktr
