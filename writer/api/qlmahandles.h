// The handle table of the C interface and what the C and Fortran-callable layers share: the
// look-ups by class, registration, the copies into caller buffers and the text conversion.
#pragma once

#include "writer/api/qlma.hpp"
#include "writer/foundation/qlstring.h"

// What a table entry holds.
enum QLMAObjectKind : int { QLMA_KIND_NONE = 0, QLMA_KIND_FILE = 1, QLMA_KIND_BLOCK = 2 };

// Every QLMAFile and front notes itself while it lives, so that a pointer handed to
// QLMAAddPointer is registered as what it is (and a pointer that is neither is refused).
void QLMANoteLiveObject(const void* pObject, QLMAObjectKind eKind);
void QLMAForgetLiveObject(const void* pObject);

// Appends an entry of that kind (a null object gives an empty entry): the handle, or -1 when the
// table cannot grow or the object has a handle already. A registered object that is destroyed
// empties its entry.
int QLMARegister(void* pObject, QLMAObjectKind eKind);
// The file of a handle; null for an unknown, emptied or other-kind handle.
QLMAFile* QLMAGetFile(int iHandle);
// The front of a handle when it is a T (any front for QLMABlock); null otherwise.
QLMABlock* QLMAGetBlockBase(int iHandle);
template <class T>
T* QLMAGetBlock(int iHandle) {
  return dynamic_cast<T*>(QLMAGetBlockBase(iHandle));
}
// Empties the handle's entry (the object is the caller's to destroy).
void QLMAClearHandle(int iHandle);

// The text-copy rule: at most iLength - 1 characters, every further byte of the iLength zero.
// -7 for a null buffer or a length below 1 (nothing written), else 1.
int QLMACopyText(const char* pszText, char* pszBuffer, int iLength);

// A Fortran text (address and character count, not terminated) as a terminated text: cut at
// its first zero byte, leading and trailing white space removed.
QLString QLMAGetFortranString(const char* pszText, int iLength);
