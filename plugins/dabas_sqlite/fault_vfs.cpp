// A VFS that forwards every call to SQLite's default VFS and its files, with a fault point of
// platform/faults.h before each write, sync, truncation and close.
#include "plugins/dabas_sqlite/fault_vfs.h"

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <new>
#include <string>

#include "platform/faults.h"

namespace dabas_faults {
namespace {

// Puts a layer under SQLite that can make chosen file operations fail. install keeps the default
// VFS in g_real and registers g_vfs in its place; x_open then pairs each opened file with a real
// one, and kMethods leads SQLite's calls through the handlers to that real file. A connection
// picks its VFS when it is opened, so install has to run before sqlite3_open_v2.
sqlite3_vfs* g_real = nullptr;
// SQLite keeps a pointer to this after registration, so it must have static lifetime.
sqlite3_vfs g_vfs;

// Our file: SQLite allocates szOsFile bytes; the real VFS's file follows ours.
struct File {
  // Must stay first: SQLite passes a sqlite3_file pointer, and each handler casts it back to File.
  sqlite3_file base;
  // Points into the same allocation, so it is not freed on its own.
  sqlite3_file* real;
  // A pointer because SQLite supplies raw memory and runs no constructor; x_open allocates it and
  // x_close deletes it.
  std::string* name;
};

int failure(int err, int io_code) { return err == ENOSPC ? SQLITE_FULL : io_code; }

int x_close(sqlite3_file* f) {
  File* p = reinterpret_cast<File*>(f);
  const int err = plat::fault_point(plat::FaultOp::Close, *p->name);
  // The real file is closed even when a fault fires, so its descriptor and locks are not leaked;
  // the fault's code is returned only if the real close succeeded.
  int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
  delete p->name;
  p->name = nullptr;
  if (rc == SQLITE_OK && err) rc = failure(err, SQLITE_IOERR_CLOSE);
  return rc;
}
int x_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xRead(p->real, buf, n, off);
}
int x_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  File* p = reinterpret_cast<File*>(f);
  std::size_t len = static_cast<std::size_t>(n);
  // len goes in as n and may come back smaller: with n = 4096 and len cut to 1000, the first 1000
  // bytes are written at off and the caller gets SQLITE_FULL.
  if (const int err = plat::fault_point(plat::FaultOp::Write, *p->name, &len))
    return failure(err, SQLITE_IOERR_WRITE);
  if (len < static_cast<std::size_t>(n)) {
    // A short write: part of the bytes reach the file, then the disk is full.
    p->real->pMethods->xWrite(p->real, buf, static_cast<int>(len), off);
    return SQLITE_FULL;
  }
  return p->real->pMethods->xWrite(p->real, buf, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  File* p = reinterpret_cast<File*>(f);
  // Truncation is reported as FaultOp::Alloc, not Write; on a fault the file keeps its size.
  if (const int err = plat::fault_point(plat::FaultOp::Alloc, *p->name))
    return failure(err, SQLITE_IOERR_TRUNCATE);
  return p->real->pMethods->xTruncate(p->real, size);
}
int x_sync(sqlite3_file* f, int flags) {
  File* p = reinterpret_cast<File*>(f);
  // A fault returns before the real sync, so earlier writes may not be on disk.
  if (const int err = plat::fault_point(plat::FaultOp::Fsync, *p->name))
    return failure(err, SQLITE_IOERR_FSYNC);
  return p->real->pMethods->xSync(p->real, flags);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xFileSize(p->real, size);
}
int x_lock(sqlite3_file* f, int level) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xLock(p->real, level);
}
int x_unlock(sqlite3_file* f, int level) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xUnlock(p->real, level);
}
int x_check_reserved(sqlite3_file* f, int* out) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xCheckReservedLock(p->real, out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xFileControl(p->real, op, arg);
}
int x_sector_size(sqlite3_file* f) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xSectorSize(p->real);
}
int x_device(sqlite3_file* f) {
  File* p = reinterpret_cast<File*>(f);
  return p->real->pMethods->xDeviceCharacteristics(p->real);
}

// Version 1 of the methods: no shared memory (WAL) and no memory map, which the rollback
// journal of an export never needs.
const sqlite3_io_methods kMethods = {
    1,          x_close,           x_read,         x_write,       x_truncate,
    x_sync,     x_file_size,       x_lock,         x_unlock,      x_check_reserved,
    x_file_control, x_sector_size, x_device,       nullptr,       nullptr,
    nullptr,    nullptr,           nullptr,        nullptr};

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  File* p = reinterpret_cast<File*>(f);
  // Relies on the szOsFile set in install, which reserves room for both structs.
  p->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
  // SQLite calls xClose after a failed open if pMethods is set; null here keeps x_close away from
  // a File with no name.
  p->base.pMethods = nullptr;
  const int rc = g_real->xOpen(g_real, name, p->real, flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  // SQLite passes a null name for temporary files; they get an empty string.
  p->name = new std::string(name ? name : "");
  // Set last, since the handlers use both real and name.
  p->base.pMethods = &kMethods;
  return SQLITE_OK;
}
// Here and below g_real replaces the VFS argument, because the real functions may read their own
// data through it.
int x_delete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int x_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void x_dl_error(sqlite3_vfs*, int n, char* msg) { g_real->xDlError(g_real, n, msg); }
void (*x_dl_sym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void x_dl_close(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int x_randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int x_sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int x_current_time(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int x_last_error(sqlite3_vfs*, int n, char* msg) {
  // Older VFSs may leave this method null; 0 then means no error detail.
  return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, msg) : 0;
}

}  // namespace

void install() {
  // connect calls this for each database; registering once is enough.
  if (g_real) return;
  // Must come before registration: afterwards the default would be g_vfs itself, and each call
  // would forward to itself without end.
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real) return;
  g_vfs = sqlite3_vfs{};
  g_vfs.iVersion = 1;
  // If File takes 24 bytes and the real VFS asks for 120, SQLite allocates 144 per file.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "ktr-faults";
  g_vfs.xOpen = x_open;
  g_vfs.xDelete = x_delete;
  g_vfs.xAccess = x_access;
  g_vfs.xFullPathname = x_full_pathname;
  g_vfs.xDlOpen = x_dl_open;
  g_vfs.xDlError = x_dl_error;
  g_vfs.xDlSym = x_dl_sym;
  g_vfs.xDlClose = x_dl_close;
  g_vfs.xRandomness = x_randomness;
  g_vfs.xSleep = x_sleep;
  g_vfs.xCurrentTime = x_current_time;
  g_vfs.xGetLastError = x_last_error;
  // The 1 makes this the default VFS, which connect gets by passing a null VFS name.
  sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace dabas_faults

#endif
