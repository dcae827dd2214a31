#include "writer/foundation/qlobject.h"

#include <cstdlib>

#include "writer/foundation/qlstring.h"

namespace {
bool g_bAllocError = false;
bool g_bShowAllocErrors = true;
}  // namespace

// ---------------------------------------------------------------------------------------------
// QLObject

void QLObject::CopyClassName(char* pszTag, const char* pszName) {
  int i = 0;
  while (pszName && pszName[i] != '\0' && i < 15) {
    pszTag[i] = pszName[i];
    ++i;
  }
  pszTag[i] = '\0';
}

QLObject::QLObject() : _QL_CLASS_NAME{}, m_iValidity(QL_OBJECT_ALIVE) {
  CopyClassName(_QL_CLASS_NAME, "*QLObject");
}

QLObject::~QLObject() {
  QLASSERT(_QL_CLASS_NAME[0] != '*');
  // Volatile: a store in a destructor is otherwise dropped as dead, and the mark is what lets a
  // later check recognise a destroyed object.
  *static_cast<volatile QLint*>(&m_iValidity) = QL_OBJECT_DESTROYED;
}

void QLObject::AssertValid() const { QLASSERT_THIS(); }

void QLObject::Reserved() {}

// Its job is to look at objects that may have been destroyed: the sanitizer's check of the
// virtual table on a member call is off here.
__attribute__((no_sanitize("vptr"))) void QLAssertValidObject(const QLObject* pObject, const QLString& sFile, int iLine) {
  QLString sWhere = QLString::Formatted("File: %s\nLine: %i", ~sFile, iLine);
  if (!pObject) {
    QLAssertFailed(~sFile, iLine,
                   ~QLString::Formatted("QLASSERT_VALID failed with NULL pointer\n%s", ~sWhere));
    return;
  }
  // The readable-memory test of other platforms is left out: this platform has no cheap one.
  if (pObject->GetValidityWord() != QL_OBJECT_ALIVE) {
    QLAssertFailed(
        ~sFile, iLine,
        ~QLString::Formatted("QLASSERT_VALID failed with an invalid object state\n%s", ~sWhere));
    return;  // a destroyed object has no usable virtual table
  }
  pObject->AssertValid();
}

// ---------------------------------------------------------------------------------------------
// QLRefCountClass

QLRefCountClass::QLRefCountClass() : m_iRefCount(0), m_iAuxValue(0) {
  SetClassName("*QLRefCountClass");
}

QLRefCountClass::~QLRefCountClass() {
  QLASSERT_THIS();
  QLASSERT(m_iRefCount == 0);
}

int QLRefCountClass::AddRef(QLRefCountClass* pObj) {
  if (!pObj) return 0;
  return pObj->m_iRefCount++;
}

int QLRefCountClass::Release(QLRefCountClass* pObj) {
  if (!pObj) return 0;
  QLASSERT_TEXT(pObj->m_iRefCount > 0, "(m_iRefCount > 0)");
  int iCount = --pObj->m_iRefCount;
  if (iCount < 1) {
    delete pObj;
    return 0;
  }
  return iCount;
}

int QLRefCountClass::GetRefCount(const QLRefCountClass* pObj) {
  return pObj ? pObj->m_iRefCount : 0;
}

QLDebugErrorHandler::QLDebugErrorHandler() { SetClassName("QLDebugErrorHandler"); }
QLDebugErrorHandler::~QLDebugErrorHandler() = default;

// ---------------------------------------------------------------------------------------------
// Allocation failures

bool QLReportAllocError(const char* pszFunction, const char* pszFile, int iLine) {
  g_bAllocError = true;
  if (g_bShowAllocErrors) {
    QLString sMessage("Memory allocation error.");
    sMessage += QLString::Formatted("\n  Function:   %s", pszFunction ? pszFunction : "");
    sMessage += QLString::Formatted("\n  File:       %s", pszFile ? pszFile : "");
    sMessage += QLString::Formatted("\n  Line:       %d", iLine);
    QLShowMessage(QLString("ALLOC ERROR"), sMessage);
  }
  return false;
}

void QLSetAllocErrorFlag(bool bFlag) { g_bAllocError = bFlag; }

bool QLGetAllocErrorFlag(bool bReset) {
  bool b = g_bAllocError;
  if (bReset) g_bAllocError = false;
  return b;
}

void QLResetAllocErrorFlag() { g_bAllocError = false; }

bool QLSetShowAllocErrors(bool bShow) {
  g_bShowAllocErrors = bShow;
  return bShow;
}

bool QLGetShowAllocErrors() { return g_bShowAllocErrors; }

// ---------------------------------------------------------------------------------------------
// Heap functions

void* QLAlloc(std::size_t nBytes) { return nBytes == 0 ? nullptr : std::malloc(nBytes); }

void* QLCalloc(std::size_t nCount, std::size_t nSize) {
  return (nCount == 0 || nSize == 0) ? nullptr : std::calloc(nCount, nSize);
}

void* QLRealloc(void* p, std::size_t nBytes) { return std::realloc(p, nBytes); }

void QLFree(void* p) { std::free(p); }
