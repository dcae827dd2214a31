// Fault points of the writer's file layer, for the fault sweep of the test build (KESTRUN_FAULTS):
// the same checks as the rest of the program's file layers make, before every write, flush,
// close and rename of a file the writer makes. The library does not link the program's
// platform layer; it takes that layer's check as a weak reference, found when the process has
// it (ktr) and absent otherwise (a program of a user), where nothing ever fails. Without
// KESTRUN_FAULTS each point is an inline constant 0.
#pragma once

#include <cstddef>
#include <cstring>

// The operations, numbered as the platform layer numbers them.
enum class QLFaultOp { Write = 0, Fsync = 1, Rename = 2, Close = 3, Open = 5 };

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
extern "C" int ktr_fault_point(int op, const char* path, std::size_t path_len, std::size_t* bytes)
    __attribute__((weak, visibility("default")));

// 0 to go on, or the errno the operation must fail with; for a write, *pBytes may come back
// smaller: write that many and report a short write.
inline int QLFaultPoint(QLFaultOp op, const char* pszPath, std::size_t* pBytes = nullptr) {
  if (!ktr_fault_point || !pszPath) return 0;
  return ktr_fault_point(static_cast<int>(op), pszPath, std::strlen(pszPath), pBytes);
}
#else
inline int QLFaultPoint(QLFaultOp, const char*, std::size_t* = nullptr) { return 0; }
#endif
