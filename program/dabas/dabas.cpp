#include "program/dabas/dabas.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/dynlib.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

static_assert(DRES_WORDS >= 18, "the forces are words 11 to 18 of a design-section record");

namespace {

constexpr int STDOUT_UNIT = 6;
constexpr int STDERR_UNIT = 0;
constexpr int DRES_FORCES = 10;  // 0-based word of N1 in a design-section record
constexpr std::string_view kLocation = "DABAS_EXECUTE";
constexpr std::string_view kSyntax = " ***ERROR in DABAS data statement syntax for item : ";

// The log and echo lines go to standard output.
void out(std::string_view line) { plat::unit_write_line(STDOUT_UNIT, line); }

// The stubs bound when there is no library. They write nothing anywhere, so put_db and
// get_db answer "not written"/"nothing read": a log line "WROTE ..." always stands for a
// record that a plug-in took.
int32_t stub_connect_db(const char*, size_t) {
  out("stub called: connect_db()");
  return 0;
}
int32_t stub_close_db() {
  out("stub called: close_db()");
  return 0;
}
int32_t stub_get_db(const char*, size_t, void*) {
  out("stub called: get_db()");
  return 0;
}
int32_t stub_put_db(const char*, size_t, void*) {
  out("stub called: put_db()");
  return 0;
}

DabasPlugin stub_binding(void* handle) {
  return DabasPlugin{handle, stub_connect_db, stub_close_db, stub_get_db, stub_put_db};
}

DabasPlugin& binding() {
  static DabasPlugin b = stub_binding(nullptr);
  return b;
}

// A name exists when anything stands there: a file, a folder, a link (even a dangling one).
bool name_exists(std::string_view name) {
  std::error_code ec;
  return std::filesystem::symlink_status(std::filesystem::path(std::string(name)), ec).type() !=
             std::filesystem::file_type::not_found &&
         !ec;
}

std::string int_line(std::string_view text, int w, long long v) {
  std::string s(text);
  plat::put_I(s, w, v);
  return s;
}

void echo(const DabasRec& r) {
  out("");
  out(std::string("NAME:").append(r.name.view()));
  out(std::string("Structual part names:").append(r.parts.view()));
  std::string s("FS from ");
  plat::put_I(s, 6, r.fs[0]);
  s.append(" to ");
  plat::put_I(s, 6, r.fs[1]);
  out(s);
  s.assign("HS from ");
  plat::put_I(s, 6, r.hs[0]);
  s.append(" to ");
  plat::put_I(s, 6, r.hs[1]);
  out(s);
}

constexpr std::string_view kHelp[] = {
    " ",
    " DABAS data statement syntax :",
    " Purpose : write selected results to database",
    " ",
    "  layout 1   : named components",
    " ",
    " Current area",
    "   INI          : forget the database connected last     [all]",
    "   PA=name      : structural part names                  [all]",
    "   FS=f1-f2     : F-section range                        [all]",
    "   HS=h1-h2     : H-section range                        [all]",
    "   LS=ls1,ls2   : limit states ULS,ALS,SLS,CRW,FLS       [all]",
    "   BAS=b1-b2    : BAS load combinations                  [all]",
    "   AT=at1,at2   : result types                           [all]",
    " ",
    " Examples :",
    "   DABAS FN=testdb PA=CYL FS=1-104 HS=2-10 BAS=101 AT=DF",
    " ",
    " Help text :",
    "   ?        : print a template line (none for DABAS)",
    "   ??       : print this HELP text for DABAS data statement",
};
static_assert(std::size(kHelp) == 21);

int limit_state_code(std::string_view w) {
  static constexpr std::string_view names[] = {"ULS", "ALS", "SLS", "CRW", "FLS"};
  for (int k = 0; k < 5; ++k)
    if (w == names[k]) return k + 1;
  return 0;
}

// The word left-adjusted in its 5 characters.
Word5 left_adjusted(const Word5& w) {
  std::string_view s = w.raw();
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? Word5() : Word5(s.substr(first));
}

std::string_view after_key(const Item& it) {
  const std::string_view raw = it.raw();
  return raw.substr(std::min(raw.find('=') + 1, raw.size()));
}

std::string_view trimmed_both(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : trimmed(s.substr(first));
}

// The export of the design model into the database just connected. Every record and what
// it points to is a zero-filled copy made for the one call, so a plug-in can neither change
// the program's data nor keep a pointer into it; only the id words are read back.
class Exporter {
 public:
  explicit Exporter(const DabasPlugin& p) : p_(p) {}

  void run() {
    const int nsec = dec_counters().ndsec;
    const int ndc = design_counts().ndc;
    for (int s = 1; s <= nsec; ++s) {
      GET_DSEC(s, kLocation);
      section(s);
      const std::vector<DresRec>& dres = dec_tables().dres;
      for (int c = 0; c < ndc && c < static_cast<int>(dres.size()); ++c) {
        const int32_t id = forces(dres[static_cast<std::size_t>(c)]);
        result(s, id);
      }
    }
    const std::vector<DeprEntry>& keys = DEPR_ARR();
    if (ndc > static_cast<int>(keys.size())) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR found in subr. DABAS_EXECUTE");
      mb.set(3, label_int("    design cases without a key record :", 6, ndc - static_cast<int>(keys.size())));
      mb.set(4, "    please contact program responsible");
      ERROR_STOP(4);
    }
    for (int i = 1; i <= ndc; ++i) design_case(keys[static_cast<std::size_t>(i - 1)]);
  }

 private:
  static constexpr std::string_view kSection = DABAS_TYPE_SECTION;
  static constexpr std::string_view kForces = DABAS_TYPE_SECTIONAL_FORCES_MOMENTS;
  static constexpr std::string_view kResults = DABAS_TYPE_SECTIONAL_RESULTS;
  static constexpr std::string_view kCase = DABAS_TYPE_DESIGN_CASE;

  bool put(std::string_view type, void* record) {
    return p_.put_db(type.data(), type.size(), record) != 0;
  }
  void log(std::string_view text, long long v) {
    line_.assign(text);
    plat::put_I(line_, 6, v);
    out(line_);
  }

  void fill_section(int s) {
    std::memcpy(&cur_, SECTION_CUR().w.data(), sizeof cur_);
    sec_ = dabas_section{};
    sec_.section = s;
    sec_.model = 0;
    sec_.section_cur = &cur_;
  }
  void fill_forces(int32_t id) {
    std::memcpy(values_, &forces_of_case_[0], sizeof values_);
    sfm_ = dabas_sectional_forces_moments{};
    sfm_.id = id;
    sfm_.forces.base = values_;
    sfm_.forces.element_length = 4;
    sfm_.forces.rank = 1;
    sfm_.forces.extent = 8;
    sfm_.forces.stride = 4;
    sfm_.forces.lower_bound = 1;
  }

  void section(int s) {
    fill_section(s);
    if (put(kSection, &sec_)) log("WROTE SECTION ", s);
  }
  int32_t forces(const DresRec& d) {
    std::memcpy(forces_of_case_, d.data() + DRES_FORCES, sizeof forces_of_case_);
    fill_forces(0);
    if (!put(kForces, &sfm_)) return 0;
    const int32_t id = sfm_.id;
    log("WROTE SECTIONAL_FORCES_MOMENTS, id=", id);
    return id;
  }
  void result(int s, int32_t forces_id) {
    fill_section(s);
    fill_forces(forces_id);
    res_ = dabas_sectional_results{};
    res_.id = s;
    res_.section = &sec_;
    res_.forces = &sfm_;
    if (put(kResults, &res_)) log("WROTE SECTIONAL_RESULTS, id=", res_.id);
  }
  void design_case(const DeprEntry& e) {
    std::memcpy(&key_, e.w.data(), sizeof key_);
    dc_ = dabas_design_case{};
    dc_.model = 0;
    dc_.key = &key_;
    if (put(kCase, &dc_)) log("WROTE DESIGN_CASE, id=", dc_.id);
  }

  const DabasPlugin& p_;
  dabas_section_cur cur_{};
  dabas_section sec_{};
  float forces_of_case_[8] = {};  // the design case's forces as read
  float values_[8] = {};          // the copy the plug-in sees
  dabas_sectional_forces_moments sfm_{};
  dabas_sectional_results res_{};
  dabas_design_case_key key_{};
  dabas_design_case dc_{};
  std::string line_;
};

}  // namespace

StatTable<DabasRec>& dabas_table() {
  static StatTable<DabasRec> t("DABAS_DMA");
  return t;
}

Text<DABAS_NAME_LENGTH>& dabas_current_name() {
  static Text<DABAS_NAME_LENGTH> name;
  return name;
}

const DabasPlugin& dabas_plugin() { return binding(); }

std::string& dabas_plugin_dir() {
  static std::string dir;
  return dir;
}

void dabas_reset() {
  dabas_table().ini();
  dabas_current_name().blank();
  binding() = stub_binding(binding().handle);
}

bool DB_LOAD() {
  const std::string dir = dabas_plugin_dir().empty() ? plat::executable_dir() : dabas_plugin_dir();
  const std::string path = dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + "/") + "DataBase.so";
  std::string error;
  void* h = path.empty() ? nullptr : plat::library_open(path, error);
  DabasPlugin& b = binding();
  if (h == nullptr) {
    // A library that is there but cannot be loaded is not the same as none: say why.
    if (!path.empty() && name_exists(path)) plat::unit_write_line(STDERR_UNIT, error);
    b = stub_binding(b.handle);
    return false;
  }
  static constexpr const char* names[4] = {"connect_db", "close_db", "get_db", "put_db"};
  void* sym[4] = {};
  for (int k = 0; k < 4; ++k) {
    sym[k] = plat::library_symbol(h, names[k]);
    if (sym[k] == nullptr) {
      const std::string msg = std::string("Cannot locate subroutine ") + names[k] + "() in DLL";
      plat::unit_write_line(STDERR_UNIT, msg);
      plat::unit_flush(STDERR_UNIT);
      mess_buf().set(2, msg);
      ERROR_STOP(2);
    }
  }
  // Loaded again at every statement: the same library holds one reference, and one that
  // takes the place of another releases it.
  if (b.handle == h)
    plat::library_close(h);
  else if (b.handle != nullptr)
    plat::library_close(b.handle);
  b.handle = h;
  b.connect_db = reinterpret_cast<dabas_connect_db_fn>(sym[0]);
  b.close_db = reinterpret_cast<dabas_close_db_fn>(sym[1]);
  b.get_db = reinterpret_cast<dabas_get_db_fn>(sym[2]);
  b.put_db = reinterpret_cast<dabas_put_db_fn>(sym[3]);
  return true;
}

std::span<const std::string_view> dabas_help_text() { return kHelp; }

KTR_READER(DABAS_DMA) {
  MessBuf& mb = mess_buf();
  if (!DB_LOAD()) {
    mb.blank(1);
    mb.set(2, "***WARNING  : missing database-module - ignores DABAS-statements");
    MESS_PRI(2);
    ++run_info().warnings;
    return;
  }
  DabasRec r;
  std::vector<Word5> words;
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    int status = 0;
    if (it.starts_with("INI")) {
      r.reset = -1;
    } else if (it == "??") {
      r.help = -1;
    } else if (it.starts_with("FN=")) {
      r.name = trimmed_both(after_key(it));
      if (!r.name.is_blank() && name_exists(r.name.view())) {
        mb.set(2, " ***ERROR database file exists : ", r.name.view());
        ERROR_STOP(2);
      }
    } else if (it.starts_with("PA=")) {
      r.parts = after_key(it);
      UPCASE_KEY(static_cast<int>(r.parts.size()), r.parts.span());
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      Range one[1];
      int n = 1;
      ITEM_RANGES(it.raw(), n, one, status);
      std::int32_t* pair = it.starts_with("FS=") ? r.fs : r.hs;
      pair[0] = one[0].from;
      pair[1] = one[0].to;
      reader::sections_ascending(pair[0], pair[1]);
    } else if (it.starts_with("LS=")) {
      int n = 0;
      ITEM_WORDS(it, n, words, status);
      if (status >= 0) {
        if (n > DABAS_MAX_LIMIT_STATES) reader::syntax_stop(kSyntax, it);
        for (int j = 0; j < n; ++j) {
          const int code = limit_state_code(left_adjusted(words[static_cast<std::size_t>(j)]).view());
          if (code == 0) {
            mb.set(2, kSyntax, it.view());
            mb.set(3, "    unknown limit state ! ");
            ERROR_STOP(3);
          }
          r.ls[static_cast<std::size_t>(j)] = code;
        }
        r.nls = n;
      }
    } else if (it.starts_with("BAS=")) {
      r.kind = 4;
      // Room for one more than the record holds, so that a list too long is told apart.
      Range ranges[DABAS_MAX_BAS_TRIPLETS + 1];
      int n = DABAS_MAX_BAS_TRIPLETS + 1;
      ITEM_RANGES(it.raw(), n, ranges, status);
      if (status >= 0) {
        if (n > DABAS_MAX_BAS_TRIPLETS) reader::syntax_stop(kSyntax, it);
        r.bas = {};
        std::copy(ranges, ranges + n, r.bas.begin());
        r.ntrip = n;
      }
    } else if (it.starts_with("AT=")) {
      int n = 0;
      ITEM_WORDS(it, n, words, status);
      if (status >= 0) {
        if (n > DABAS_MAX_RESULT_TYPES) reader::syntax_stop(kSyntax, it);
        r.at = {};
        for (int j = 0; j < n; ++j)
          r.at[static_cast<std::size_t>(j)] = left_adjusted(words[static_cast<std::size_t>(j)]);
        r.nat = n;
      }
    } else {
      mb.blank(1);
      mb.set(2, " ***WARNING*** unknown component in DABAS statement : ", it.view());
      MESS_PRI(2);
      ++run_info().warnings;
    }
    if (status < 0) reader::syntax_stop(kSyntax, it);
  }
  dabas_table().append(r);
  echo(r);
}

void DABAS_EXECUTE() {
  out("1...");
  StatTable<DabasRec>& recs = dabas_table();
  if (recs.empty()) return;
  out("2...");
  Text<DABAS_NAME_LENGTH>& current = dabas_current_name();
  // The database a plug-in connected and took the export into; its close commits the
  // export, so a close that fails is a failed export, never a silent one.
  std::string connected;
  auto close_connected = [&connected]() {
    const int32_t ok = binding().close_db();
    if (connected.empty()) return;
    if (ok != 1) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR when closing database file : ", connected);
      mb.set(3, "    the export could not be written to it");
      ERROR_STOP(3);
    }
    connected.clear();
  };
  for (int n = 1; n <= recs.count(); ++n) {
    const DabasRec r = recs(n);
    out(int_line("Processing ", 6, n));
    if (r.reset != 0) current.blank();
    if (r.help != 0) reader::print_lines(kHelp);
    if (!r.name.is_blank() && !(r.name == current)) {
      current = r.name;
      const DabasPlugin& p = binding();
      close_connected();
      const std::string name(trimmed(current.view()));
      const bool existed = name_exists(name);
      // A failed run leaves no database file it made.
      if (!existed) plat::note_new_output(name);
      const bool temp_existed = name_exists(name + ".new");
      if (p.connect_db(current.data(), DABAS_NAME_LENGTH) == 1) {
        // A new database is written under its temporary name until its close commits it.
        connected = !existed && name_exists(name + ".new") ? name + ".new" : name;
      } else if (!existed && (name_exists(name) || name_exists(name + ".new"))) {
        // The plug-in made the file (or its temporary one, which it holds until the export
        // commits) and then failed on it (it said why on standard error):
        // a failed write, not a refusal, so the export must not pass for one. A file it
        // refused, or could not make, leaves the export going on with nothing written.
        if (!temp_existed) plat::note_new_output(name + ".new");
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR when writing database file : ", name_exists(name + ".new") ? name + ".new" : name);
        mb.set(3, "    the database could not be made for the export");
        ERROR_STOP(3);
      }
      Exporter(p).run();
    }
    echo(r);
    out(int_line("Found", 2, r.nat) + " result types");
    for (int k = 1; k <= r.nat; ++k)
      out(int_line("ResultType ", 2, k) + " = " + std::string(r.at[static_cast<std::size_t>(k - 1)].view()));
  }
  close_connected();
}

namespace {
const RunReset dabas_reset_dabas([] { dabas_reset(); });
}  // namespace

}  // namespace ktr
