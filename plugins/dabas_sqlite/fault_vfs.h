// The fault points of the test build (platform/faults.h) inside SQLite: a VFS over the
// system's default one that asks plat::fault_point before every write, fsync, truncation and
// close of the database and its journal, so the fault sweep reaches the database file as it
// reaches the files of the unit layer. Only compiled with KESTRUN_FAULTS.
#pragma once

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
namespace dabas_faults {
// Registers the VFS as SQLite's default, once; later calls do nothing.
void install();
}  // namespace dabas_faults
#endif
