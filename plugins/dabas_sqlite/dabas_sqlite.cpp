// DataBase.so: the database plug-in of ktr (plugins/dabas_plugin.h) over SQLite.
//
// One export is one transaction: connect_db opens the database and begins it, every put_db
// adds one row, close_db commits. The tables (each with id INTEGER PRIMARY KEY, the row id
// handed back as the record's id, and export: 1 for the first export into the file, 2 for
// the next, ...):
//
//   section(section, part, fs, hs, thickness, x, y, z)
//   sectional_forces(section, design_case, n1, n2, n12, m1, m2, m12, v1, v2)
//   sectional_result(section, forces)             forces: the id of its sectional_forces row
//   design_case(design_case, key, limit_state, phase)     phase NULL when the case has none
//
// Texts are stored without their trailing blanks. Every statement is prepared once per
// connection from fixed text and takes each value as a bound parameter: no SQL is ever made
// from a record or a name.
//
// Files: connect_db creates a new database exclusively (O_CREAT | O_EXCL, no link followed)
// under a temporary name beside its own ("<name>.new"), and close_db moves it over its name
// once the export is committed, so a run that is killed leaves no half-made database under
// the name (a temporary one left so is named and made anew); a new database whose export
// fails is removed. A file that exists already is opened only when this process created it and it
// is as this process left it (the same name, the same file by device and inode, the same size
// and modification time): a second export into it after an INI or a second EXECD.
// Anything else is refused and left untouched; put_db then answers 0 until the next
// connect_db. Failures are reported on standard error, once per export; an export that fails
// part of the way is rolled back whole.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/dabas_plugin.h"
#include "plugins/dabas_sqlite/dabas_sqlite_sql.h"
#include "plugins/dabas_sqlite/fault_vfs.h"

#define DABAS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace dabas_sqlite;

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};
FileId id_of(const struct stat& st) { return FileId{st.st_dev, st.st_ino}; }

// What a file looked like when this process last closed it.
struct FileState {
  off_t size = 0;
  long long mtime_ns = 0;
  bool operator==(const FileState&) const = default;
};
FileState state_of(const struct stat& st) {
  return FileState{st.st_size, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// A database file this process created: its name (absolute), the file, how this process
// left it, and the exports made into it.
struct Written {
  std::string path;
  FileId id;
  FileState left;
  int exports = 0;
};

// The name made absolute (lexically: the current folder before a relative name).
std::string absolute(const std::string& name) {
  if (name.front() == '/') return name;
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return name;
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data()) + "/" + name;
}

enum class Kind { Section, Forces, Results, Case, Unknown };

Kind kind_of(const char* type, size_t len) {
  if (type == nullptr) return Kind::Unknown;
  const std::string_view t(type, len);
  if (t == DABAS_TYPE_SECTION) return Kind::Section;
  if (t == DABAS_TYPE_SECTIONAL_FORCES_MOMENTS) return Kind::Forces;
  if (t == DABAS_TYPE_SECTIONAL_RESULTS) return Kind::Results;
  if (t == DABAS_TYPE_DESIGN_CASE) return Kind::Case;
  return Kind::Unknown;
}

// A fixed text field without its trailing blanks (and NULs).
std::string_view field(const char* p, size_t n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string_view(p, n);
}

// The id word of a record: the row id, or -1 when it does not fit in 32 bits.
int32_t id_word(sqlite3_int64 rowid) {
  return rowid > 0 && rowid <= INT32_MAX ? static_cast<int32_t>(rowid) : -1;
}

class Database {
 public:
  int32_t connect(const char* name, size_t len) {
    if (db_ != nullptr) close();
    name_.clear();
    if (name == nullptr) return 0;
    name_ = std::string(field(name, len));
    if (name_.empty() || name_.find('\0') != std::string::npos) {
      report("no database name given");
      return 0;
    }
    FileId id;
    const int fd = open_file(id);
    if (fd < 0) return 0;
    // A relative name goes to SQLite as "./name", so that a name beginning "file:" is
    // never read as a URI.
    const std::string& open_name = pending_.empty() ? name_ : pending_;
    const std::string path = open_name.front() == '/' ? open_name : "./" + open_name;
    sqlite3* db = nullptr;
#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
    dabas_faults::install();
#endif
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    // SQLite opens the file by name: it must still be the file checked above.
    struct stat st {};
    const bool same = rc == SQLITE_OK && ::stat(open_name.c_str(), &st) == 0 && id_of(st) == id;
    ::close(fd);
    if (!same) {
      report(rc == SQLITE_OK ? "the file changed while it was opened" : sqlite3_errmsg(db));
      sqlite3_close(db);
      drop_pending();
      return 0;
    }
    db_ = db;
    if (!exec("BEGIN IMMEDIATE") || !exec(kSchema) || !prepare(kInsertSection, section_) ||
        !prepare(kInsertForces, forces_) || !prepare(kInsertResult, result_) ||
        !prepare(kInsertCase, case_)) {
      fail();
      return 0;
    }
    export_ = ++written_[current_].exports;
    section_no_ = 0;
    case_in_section_ = 0;
    design_case_ = 0;
    return 1;
  }

  int32_t close() {
    if (db_ == nullptr) return 0;
    const bool ok = !failed_ && finalize() && exec("COMMIT");
    if (!ok) {
      if (!failed_) report(sqlite3_errmsg(db_));
      exec_quiet("ROLLBACK");
    }
    finalize();
    const bool closed = sqlite3_close(db_) == SQLITE_OK;
    db_ = nullptr;
    failed_ = false;
    bool placed = true;
    if (!pending_.empty()) {
      // A new database takes its name only whole; one whose export failed is not kept.
      placed = ok && closed && ::rename(pending_.c_str(), name_.c_str()) == 0;
      if (!placed) {
        if (ok) report(closed ? std::strerror(errno) : "the database could not be closed");
        drop_pending();
      }
      pending_.clear();
    }
    // How this run leaves the file: a later export opens it only as it was left.
    struct stat st {};
    Written& w = written_[current_];
    if (::stat(w.path.c_str(), &st) == 0 && id_of(st) == w.id) w.left = state_of(st);
    return ok && placed ? 1 : 0;
  }

  int32_t put(Kind kind, void* record) {
    if (db_ == nullptr || failed_ || record == nullptr) return 0;
    switch (kind) {
      case Kind::Section: return put_section(*static_cast<dabas_section*>(record));
      case Kind::Forces: return put_forces(*static_cast<dabas_sectional_forces_moments*>(record));
      case Kind::Results: return put_results(*static_cast<dabas_sectional_results*>(record));
      case Kind::Case: return put_case(*static_cast<dabas_design_case*>(record));
      case Kind::Unknown: return 0;
    }
    return 0;
  }

 private:
  // The file descriptor of the database file, made now or made earlier by this process and
  // left as it was (current_ its entry); -1 when the name is refused.
  int open_file(FileId& id) {
    const std::string path = absolute(name_);
    pending_.clear();
    struct stat st {};
    int fd = -1;
    if (::lstat(name_.c_str(), &st) != 0 && errno == ENOENT) {
      // A new database: made under its temporary name, moved over its name when whole.
      const std::string temp = name_ + ".new";
      fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST && ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::fprintf(stderr,
                     "DataBase.so: database %s: %s, left by an earlier run that was stopped, is made anew\n",
                     name_.c_str(), temp.c_str());
        ::unlink((temp + "-journal").c_str());
        if (::unlink(temp.c_str()) == 0)
          fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      }
      if (fd >= 0) pending_ = temp;
    } else {
      fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd < 0 && errno == EEXIST && pending_.empty()) {
      fd = ::open(name_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      bool ours = false;
      if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        for (std::size_t k = 0; k < written_.size() && !ours; ++k) {
          const Written& w = written_[k];
          ours = w.path == path && w.id == id_of(st) && w.left == state_of(st);
          if (ours) current_ = k;
        }
      }
      if (!ours) {
        if (fd >= 0) ::close(fd);
        report("the file exists and was not made by this run; it is left as it is");
        return -1;
      }
      id = id_of(st);
      return fd;
    }
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      report(std::strerror(errno));
      if (fd >= 0) ::close(fd);
      return -1;
    }
    id = id_of(st);
    written_.push_back(Written{path, id, state_of(st), 0});
    current_ = written_.size() - 1;
    return fd;
  }

  bool exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      report(err != nullptr ? err : sqlite3_errstr(rc));
      sqlite3_free(err);
      return false;
    }
    return true;
  }
  void exec_quiet(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  bool prepare(const char* sql, sqlite3_stmt*& stmt) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      report(sqlite3_errmsg(db_));
      return false;
    }
    return true;
  }
  bool finalize() {
    bool ok = true;
    for (sqlite3_stmt** s : {&section_, &forces_, &result_, &case_}) {
      if (*s != nullptr && sqlite3_finalize(*s) != SQLITE_OK && !failed_) ok = false;
      *s = nullptr;
    }
    return ok;
  }

  // Runs the bound statement; false (the export given up) when the row was not written.
  bool step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
      report(sqlite3_errmsg(db_));
      fail();
      return false;
    }
    return true;
  }
  // Once one row failed the export is given up whole: nothing of it is committed.
  void fail() {
    failed_ = true;
    exec_quiet("ROLLBACK");
  }

  static void bind_text(sqlite3_stmt* s, int k, std::string_view t) {
    sqlite3_bind_text(s, k, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }

  int32_t put_section(dabas_section& r) {
    const dabas_section_cur* c = r.section_cur;
    if (c == nullptr) return 0;
    sqlite3_stmt* s = section_;
    sqlite3_bind_int(s, 1, export_);
    sqlite3_bind_int(s, 2, r.section);
    bind_text(s, 3, field(c->part, sizeof c->part));
    sqlite3_bind_int(s, 4, c->f_section);
    sqlite3_bind_int(s, 5, c->h_section);
    sqlite3_bind_double(s, 6, c->thickness);
    for (int k = 0; k < 3; ++k) sqlite3_bind_double(s, 7 + k, c->centre[k]);
    if (!step(s)) return 0;
    section_no_ = r.section;
    case_in_section_ = 0;
    return 1;
  }

  int32_t put_forces(dabas_sectional_forces_moments& r) {
    const dabas_real_array& a = r.forces;
    if (a.base == nullptr || a.element_length != 4 || a.rank != 1 || a.extent != 8 ||
        a.stride != 4 || a.lower_bound != 1)
      return 0;
    sqlite3_stmt* s = forces_;
    sqlite3_bind_int(s, 1, export_);
    sqlite3_bind_int(s, 2, section_no_);
    sqlite3_bind_int(s, 3, ++case_in_section_);
    for (int k = 0; k < 8; ++k) sqlite3_bind_double(s, 4 + k, a.base[k]);
    if (!step(s)) return 0;
    r.id = id_word(sqlite3_last_insert_rowid(db_));
    return 1;
  }

  int32_t put_results(dabas_sectional_results& r) {
    sqlite3_stmt* s = result_;
    sqlite3_bind_int(s, 1, export_);
    sqlite3_bind_int(s, 2, r.id);
    if (r.forces != nullptr && r.forces->id > 0)
      sqlite3_bind_int(s, 3, r.forces->id);
    else
      sqlite3_bind_null(s, 3);
    if (!step(s)) return 0;
    r.id = id_word(sqlite3_last_insert_rowid(db_));
    return 1;
  }

  int32_t put_case(dabas_design_case& r) {
    const dabas_design_case_key* k = r.key;
    if (k == nullptr) return 0;
    sqlite3_stmt* s = case_;
    sqlite3_bind_int(s, 1, export_);
    sqlite3_bind_int(s, 2, ++design_case_);
    bind_text(s, 3, field(k->key, sizeof k->key));
    bind_text(s, 4, field(k->limit_state_text, sizeof k->limit_state_text));
    if (k->phase >= 0)
      sqlite3_bind_int(s, 5, k->phase);
    else
      sqlite3_bind_null(s, 5);
    if (!step(s)) return 0;
    r.id = id_word(sqlite3_last_insert_rowid(db_));
    return 1;
  }

  // One line on standard error for the first failure of an export.
  // A new database that did not come to its name: removed with its journal.
  void drop_pending() {
    if (pending_.empty()) return;
    ::unlink(pending_.c_str());
    ::unlink((pending_ + "-journal").c_str());
    pending_.clear();
  }

  void report(const char* why) {
    if (failed_) return;
    // The file written is the one named: a new database is still under its temporary name.
    std::fprintf(stderr, "DataBase.so: database %s: %s\n", (pending_.empty() ? name_ : pending_).c_str(),
                 why ? why : "failed");
    std::fflush(stderr);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* section_ = nullptr;
  sqlite3_stmt* forces_ = nullptr;
  sqlite3_stmt* result_ = nullptr;
  sqlite3_stmt* case_ = nullptr;
  std::string name_;
  std::string pending_;  // the temporary name of a new database until close_db moves it
  bool failed_ = false;
  int export_ = 0;
  int section_no_ = 0;       // the section of the records that follow it
  int case_in_section_ = 0;  // design cases of that section so far
  int design_case_ = 0;      // design-case records of this export so far
  std::vector<Written> written_;
  std::size_t current_ = 0;  // the entry of written_ of the database connected
};

Database& database() {
  static Database d;
  return d;
}

}  // namespace

DABAS_EXPORT int32_t connect_db(const char* name, size_t len) {
  try {
    return database().connect(name, len);
  } catch (...) {
    return 0;
  }
}

DABAS_EXPORT int32_t close_db(void) {
  try {
    return database().close();
  } catch (...) {
    return 0;
  }
}

// Nothing is read back from a database.
DABAS_EXPORT int32_t get_db(const char*, size_t, void*) { return 0; }

DABAS_EXPORT int32_t put_db(const char* type, size_t type_len, void* record) {
  try {
    return database().put(kind_of(type, type_len), record);
  } catch (...) {
    return 0;
  }
}
