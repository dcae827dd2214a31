// QLObject: root of the writer library's object classes (class-name tag and validity word);
// QLRefCountClass: intrusive reference counting; the library-wide allocation-failure report and
// thin heap functions. Single-threaded: nothing here locks.
#pragma once

#include <cstddef>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qltypes.h"

inline constexpr QLint QL_OBJECT_ALIVE = 12345678;
inline constexpr QLint QL_OBJECT_DESTROYED = 87654321;

class QLObject {
 public:
  QLObject();
  virtual ~QLObject();
  virtual void AssertValid() const;
  virtual void Reserved();

  const char* GetClassName() const { return _QL_CLASS_NAME; }
  // Read from objects that may have been destroyed (QLASSERT_VALID): no check of the
  // virtual table by the sanitizer here.
  __attribute__((no_sanitize("vptr"))) QLint GetValidityWord() const { return m_iValidity; }

  // Copies at most 15 characters of pszName and a NUL into a 16-character tag.
  static void CopyClassName(char* pszTag, const char* pszName);

  char _QL_CLASS_NAME[16];  // "*" first: abstract class

 protected:
  // Each constructor in a chain calls this after its base, so the most-derived name wins.
  void SetClassName(const char* pszName) { CopyClassName(_QL_CLASS_NAME, pszName); }

 private:
  QLint m_iValidity;
};

class QLRefCountClass : public QLObject {
 public:
  QLRefCountClass();
  ~QLRefCountClass() override;

  // The count before the increment (0 for the first holder).
  int AddRef() { return AddRef(this); }
  // The new count; the Release that brings it below 1 deletes the object and answers 0.
  int Release() { return Release(this); }
  int GetRefCount() const { return GetRefCount(this); }

  // The same, callable with a null pointer (which answers 0 and does nothing).
  static int AddRef(QLRefCountClass* pObj);
  static int Release(QLRefCountClass* pObj);
  static int GetRefCount(const QLRefCountClass* pObj);

  void SetAuxValue(int iValue) { m_iAuxValue = iValue; }
  int GetAuxValue() const { return m_iAuxValue; }

 protected:
  QLint m_iRefCount;
  QLint m_iAuxValue;
};

// The debug unit's class; the library creates no instance of it.
class QLDebugErrorHandler : public QLObject {
 public:
  QLDebugErrorHandler();
  ~QLDebugErrorHandler() override;
};

// ---- allocation failures (always answers false, so a failing routine can return it)
bool QLReportAllocError(const char* pszFunction, const char* pszFile, int iLine);
void QLSetAllocErrorFlag(bool bFlag);
bool QLGetAllocErrorFlag(bool bReset);
void QLResetAllocErrorFlag();
bool QLSetShowAllocErrors(bool bShow);
bool QLGetShowAllocErrors();

// ---- heap functions over the C heap (the library itself uses new and delete)
void* QLAlloc(std::size_t nBytes);                    // null for 0 bytes
void* QLCalloc(std::size_t nCount, std::size_t nSize);  // null when either is 0
void* QLRealloc(void* p, std::size_t nBytes);
void QLFree(void* p);
