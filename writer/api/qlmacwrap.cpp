// Quillmark's C interface (qlma_c.h): the handle table and one function per method of the file
// class and the fronts. Each function looks its handle up as the class of its prefix (a handle
// of another class is unknown to it), calls one method and copies what it hands out into the
// caller's memory.
#include "writer/api/qlma_c.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "writer/api/qlma.hpp"
#include "writer/api/qlmahandles.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/foundation/qltemplatearray.h"

namespace {

// A handle is the index of its entry. Deleting an object empties the entry to a null pointer and
// QLMA_KIND_NONE but leaves it in the table, and that is why no handle is given out twice.
struct Entry {
  void* pObject;
  int iKind;
};

// One table for the process; its storage is freed at unload (the objects in it are the
// callers'). A plain pointer, so that files and fronts destroyed after the library's static
// objects find it gone rather than destroyed.
QLTemplateArray<Entry>* g_pTable = nullptr;
// Ties the table to the life of the library. Before this constructor has run, and after the
// destructor has, g_pTable is null; lookups then find nothing and registering fails.
struct TableOwner {
  TableOwner() { g_pTable = new QLTemplateArray<Entry>(); }
  ~TableOwner() {
    // Frees the array of entries without deleting the objects they point to.
    delete g_pTable;
    g_pTable = nullptr;
  }
} g_tableOwner;

// The live files and fronts by address, with the handle each was registered under (-1: none).
// Kept for the whole run.
struct Live {
  // Remembered so that QLMAAddPointer can register a bare address under the right kind.
  int iKind;
  // Allows two things: refusing a second handle for the same object, and finding the entry to
  // empty when the object goes.
  int iHandle;
};
// Made on first use, so objects built before the statics of this file can already be noted. It is
// never deleted, so destructors that run late at exit still find a map.
std::unordered_map<const void*, Live>& live() {
  static auto* s_pLive = new std::unordered_map<const void*, Live>();
  return *s_pLive;
}

// The one range check for handles: a negative status passed on as a handle, such as -1, ends here
// as unknown. The pointer leads into the table's own storage, and the callers below are done with
// it before anything is added to the table.
Entry* entry(int iHandle) {
  if (!g_pTable || iHandle < 0 || iHandle >= g_pTable->GetSize()) return nullptr;
  return &g_pTable->ElementAt(iHandle);
}

// An array of n values (n from the block's own count) into the caller's buffer of iCapacity
// values (-1: the caller's word that it is large enough).
template <class V>
int copy_values(const V* pSource, long long n, V* pBuffer, long long iCapacity) {
  // The order of the checks decides the answer. A null buffer is refused even when there is
  // nothing to copy, an empty block is then fine whatever the capacity, and only after that do
  // size and data count. With n = 6, a capacity of 5 gives invalid parameters and writes nothing,
  // while 6 copies all.
  if (!pBuffer) return QLMAERR_INVALID_PARAMETERS;
  if (n <= 0) return QLMAERR_OK;
  // A negative capacity switches this check off. The ...N functions therefore turn a negative
  // capacity of the caller into 0 before they call.
  if (iCapacity >= 0 && n > iCapacity) return QLMAERR_INVALID_PARAMETERS;
  // The block reports a count but hands out no array, as when it has nodes but no node IDs.
  if (!pSource) return QLMAERR_NO_DATA;
  std::memcpy(pBuffer, pSource, sizeof(V) * static_cast<size_t>(n));
  return QLMAERR_OK;
}

// A new front registered; a front that cannot be registered is not kept.
int create(QLMABlock* pObject) {
  // The parameter type matters: a front of any class becomes a QLMABlock* here, before the table
  // stores it as void*, and QLMAGetBlockBase casts back to exactly that type. A null object is
  // registered too and gets a handle that names nothing.
  const int iHandle = QLMARegister(pObject, QLMA_KIND_BLOCK);
  // The caller receives only the negative status and has no way to reach the object, so it is
  // deleted here. Deleting null is harmless.
  if (iHandle < 0) delete pObject;
  return iHandle;
}

// The shared body of the block _Delete functions. A handle that names nothing, or one that was
// deleted before, makes it a no-op.
void delete_block(int iHandle) {
  QLMABlock* p = QLMAGetBlockBase(iHandle);
  if (!p) return;
  // The handle is emptied before the object goes, so the table at no time holds a pointer to freed
  // memory.
  QLMAClearHandle(iHandle);
  delete p;
}

// Blocks fetched from a file take the same way as new ones. A lookup that found no block passes
// null, which create turns into a handle without an object.
int register_fetched(QLMABlock* pBlock) { return create(pBlock); }

}  // namespace

// ---- the table

void QLMANoteLiveObject(const void* pObject, QLMAObjectKind eKind) {
  try {
    // Assigning, instead of inserting only when absent, matters when an address is used again: the
    // new object starts with its own kind and with no handle.
    live()[pObject] = Live{eKind, -1};
  } catch (...) {
    // Without room the object is not known to QLMAAddPointer; nothing else depends on it.
  }
}

// An object that goes while registered (deleted by its caller directly) leaves its entry empty:
// the handle is unknown from then on, never a pointer to freed memory.
void QLMAForgetLiveObject(const void* pObject) {
  auto& map = live();
  // Objects that were never noted, or for which there was no room, are simply not found.
  const auto it = map.find(pObject);
  if (it == map.end()) return;
  Entry* p = entry(it->second.iHandle);
  // The comparison matters after QLMAClearHandle: the entry is then already empty and is left
  // alone. For an object without a handle, iHandle is -1 and entry gives null.
  if (p && p->pObject == pObject) *p = Entry{nullptr, QLMA_KIND_NONE};
  map.erase(it);
}

// The one place where entries are added. It needs the table to exist, refuses an object that
// already has a handle, and notes the new handle with the live object. Every refusal is the same
// QLMAERR_ALLOC_ERROR.
int QLMARegister(void* pObject, QLMAObjectKind eKind) {
  if (!g_pTable) return QLMAERR_ALLOC_ERROR;
  Live* pLive = nullptr;
  if (pObject) {
    const auto it = live().find(pObject);
    if (it != live().end()) {
      // One handle per object: a second would outlive the object when the first deletes it.
      if (it->second.iHandle >= 0) return QLMAERR_ALLOC_ERROR;
      // Kept until the table has given a handle: should the adding fail, the object must stay
      // marked as unregistered.
      pLive = &it->second;
    }
  }
  // A null object is stored with QLMA_KIND_NONE whatever kind was asked for, so neither
  // QLMAGetFile nor QLMAGetBlockBase will ever answer for it.
  const int iHandle = g_pTable->Add(Entry{pObject, pObject ? static_cast<int>(eKind) : QLMA_KIND_NONE});
  if (pLive && iHandle >= 0) pLive->iHandle = iHandle;
  return iHandle;
}

// The kind is checked before the cast: the table holds void pointers, and casting a block's
// address to QLMAFile* would be undefined behaviour.
QLMAFile* QLMAGetFile(int iHandle) {
  const Entry* p = entry(iHandle);
  return p && p->iKind == QLMA_KIND_FILE ? static_cast<QLMAFile*>(p->pObject) : nullptr;
}

// Gives the base pointer for a block of any class. The cast is valid because blocks are stored as
// QLMABlock*; storing the address of a derived class as void* directly would break it wherever the
// two addresses differ.
QLMABlock* QLMAGetBlockBase(int iHandle) {
  const Entry* p = entry(iHandle);
  return p && p->iKind == QLMA_KIND_BLOCK ? static_cast<QLMABlock*>(p->pObject) : nullptr;
}

// Empties the entry without deleting the object or moving any other entry. An unknown handle is
// ignored.
void QLMAClearHandle(int iHandle) {
  if (Entry* p = entry(iHandle)) *p = Entry{nullptr, QLMA_KIND_NONE};
}

// Registers an object that was made elsewhere. The kind is not the caller's to choose but comes
// from the live map, so an address that was never noted there is refused, as is an object that
// already has a handle. Null gets a handle that names nothing.
int QLMAAddPointer(void* pObject) {
  if (!pObject) return QLMARegister(nullptr, QLMA_KIND_NONE);
  const auto it = live().find(pObject);
  if (it == live().end()) return QLMAERR_ALLOC_ERROR;
  return QLMARegister(pObject, static_cast<QLMAObjectKind>(it->second.iKind));
}

int QLMACopyText(const char* pszText, char* pszBuffer, int iLength) {
  if (!pszBuffer || iLength < 1) return QLMAERR_INVALID_PARAMETERS;
  // One place is kept back for the terminating zero. With a length of 5, "abcdefg" leaves "abcd"
  // and one zero, and "ab" leaves two characters and three zeros.
  const size_t nRoom = static_cast<size_t>(iLength) - 1;
  // strnlen stops at the room available, so no more of the text is read than can be copied.
  const size_t n = pszText ? strnlen(pszText, nRoom) : 0;
  // A null text is replaced by an empty one because memcpy must not be given a null pointer, not
  // even for zero bytes.
  std::memcpy(pszBuffer, pszText ? pszText : "", n);
  // At least one byte is always left to clear, since n is at most iLength - 1. This is what
  // terminates a text that was cut.
  std::memset(pszBuffer + n, 0, static_cast<size_t>(iLength) - n);
  return QLMAERR_OK;
}

// Turns a Fortran text, which has a length but usually no terminating zero, into a QLString. A
// zero inside the length ends the text early. Null, a length below 1 and a lack of memory all give
// an empty string, which the caller cannot tell apart.
QLString QLMAGetFortranString(const char* pszText, int iLength) {
  if (!pszText || iLength <= 0) return QLString();
  const size_t n = strnlen(pszText, static_cast<size_t>(iLength));
  // The extra place is for the terminator: a text of 8 characters without a zero takes 9 bytes,
  // with the zero at index 8. QLString is built from this terminated copy, because reading the
  // caller's text directly could run past its end.
  char* psz = new (std::nothrow) char[n + 1];
  if (!psz) return QLString();
  std::memcpy(psz, pszText, n);
  psz[n] = '\0';
  QLString s(psz);
  // The string was built before this, and the temporary copy is no longer needed.
  delete[] psz;
  s.Trim(false);
  return s;
}

// The shapes: `h` is the handle, `p` the object looked up as T.
#define QLMA_STATUS(T, call)              \
  T* p = QLMAGetBlock<T>(h);              \
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE; \
  return (call)
// For functions without a result: an unknown handle skips the call silently. The pointer lives
// only inside the if statement.
#define QLMA_SETTING(T, call)       \
  if (T* p = QLMAGetBlock<T>(h)) call
// Uses h, pszBuffer and iLength by name, so a function built with it must call its parameters
// exactly that. The text is fetched only after the handle has been found.
#define QLMA_TEXT(T, text)                      \
  T* p = QLMAGetBlock<T>(h);                    \
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE; \
  return QLMACopyText((text), pszBuffer, iLength)
// The counterpart of QLMA_STATUS for file handles, which are looked up by kind and not by class.
// It declares p and returns, so it can stand only once and last in a function.
#define QLMA_FILE_STATUS(call)                  \
  QLMAFile* p = QLMAGetFile(h);                 \
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE; \
  return (call)

extern "C" {

// ---- files

int QLMAFile_Create(void) {
  // The nothrow form gives null instead of throwing bad_alloc towards C callers. Null is then
  // registered as an entry without an object, and later calls with that handle answer -18.
  QLMAFile* p = new (std::nothrow) QLMAFile();
  const int iHandle = QLMARegister(p, QLMA_KIND_FILE);
  if (iHandle < 0) delete p;
  return iHandle;
}

void QLMAFile_Delete(int h) {
  QLMAFile* p = QLMAGetFile(h);
  if (!p) return;
  // Same order as for blocks: first the handle becomes unknown, then the file object is destroyed.
  QLMAClearHandle(h);
  delete p;
}

int QLMAFile_CreateFile(int h, int bBinary, int bCompressed, const char* pszFileName) {
  // The C interface has the name last and the C++ method has it first; the two ints next to each
  // other are easy to swap unnoticed.
  QLMA_FILE_STATUS(p->CreateQLMFile(pszFileName, bBinary, bCompressed));
}

int QLMAFile_CreateNewFile(int h, int bBinary, int bCompressed, const char* pszFileName) {
  QLMA_FILE_STATUS(p->CreateNewQLMFile(pszFileName, bBinary, bCompressed));
}

int QLMAFile_CreateExpressFile(int h, int bBinary, int bCompressed, const char* pszFileName) {
  QLMA_FILE_STATUS(p->CreateExpressFile(pszFileName, bBinary, bCompressed));
}

// A file object with a file, registered only when the file could be taken.
static int open_file(const char* pszFileName, bool bAppend) {
  // The object is made first because opening and appending are methods of it. Nothing is
  // registered yet, so every failure path just deletes it.
  QLMAFile* p = new (std::nothrow) QLMAFile();
  if (!p) return QLMAERR_ALLOC_ERROR;
  const int i = bAppend ? p->AppendFile(pszFileName) : p->OpenQLMFile(pszFileName);
  // The detailed status of the file class is dropped: any failure to append or open becomes the
  // one code the header promises.
  if (i != QLMAERR_OK) {
    delete p;
    return QLMAERR_ERROR_OPENING_FILE;
  }
  const int h = QLMARegister(p, QLMA_KIND_FILE);
  // The file was opened, but without a handle nobody could close it, so the object is deleted.
  if (h < 0) delete p;
  return h;
}

// Both functions differ just in this flag, and both return a handle where the other file calls
// return a status.
int QLMAFile_AppendFile(const char* pszFileName) { return open_file(pszFileName, true); }
int QLMAFile_OpenQLMFile(const char* pszFileName) { return open_file(pszFileName, false); }
int QLMAFile_CloseFile(int h) { QLMA_FILE_STATUS(p->CloseFile()); }
int QLMAFile_DuplicateDescriptor(int h) { QLMA_FILE_STATUS(p->DuplicateDescriptor()); }

int QLMAFile_WriteBlock(int h, int iBlock) {
  QLMAFile* p = QLMAGetFile(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  // Looked up as the base class, because a block of any kind can be written. The block stays the
  // caller's: its handle is neither cleared nor changed here.
  QLMABlock* pBlock = QLMAGetBlockBase(iBlock);
  if (!pBlock) return QLMAERR_INVALID_OBJECT_HANDLE;
  return p->WriteBlock(pBlock);
}

int QLMAFile_GetNumBlocks(int h) { QLMA_FILE_STATUS(p->GetNumBlocks()); }
// The fetched front becomes an object of the caller with its own handle, to be deleted apart from
// the file.
int QLMAFile_GetBlock(int h, int iBlockIndex) { QLMA_FILE_STATUS(register_fetched(p->GetBlock(iBlockIndex))); }
int QLMAFile_GetNumBlocksByType(int h, int iBlockType) { QLMA_FILE_STATUS(p->GetNumBlocksByType(iBlockType)); }
int QLMAFile_GetBlockByType(int h, int iBlockType, int iBlockIndex) {
  QLMA_FILE_STATUS(register_fetched(p->GetBlockByType(iBlockType, iBlockIndex)));
}
int QLMAFile_GetBlockByID(int h, int iBlockType, int iBlockID) {
  QLMA_FILE_STATUS(register_fetched(p->GetBlockByID(iBlockType, iBlockID)));
}
// The lookup as QLMABlock accepts a front of any class; a file handle is not a block and gives
// -18.
int QLMAFile_GetBlockType(int h) { QLMA_STATUS(QLMABlock, p->GetBlockType()); }
void QLMAFile_SetOutputDebugError(int bOn) { QLMAFile::SetOutputDebugError(bOn); }
void QLMAFile_ShowDebugError(const char* pszMessage) { QLMAFile::ShowDebugError(pszMessage); }
void QLMAFile_GetErrorMessageFromErrorCode(int iErrorCode, char* pszBuffer, int iLength) {
  // The status of the copy has nowhere to go, so a null buffer or a length below 1 passes without
  // a sign.
  QLMACopyText(QLMAFile::GetErrorMessageFromErrorCode(iErrorCode), pszBuffer, iLength);
}

// ---- node blocks

int QLMANodeBlock_Create(int iBlockID, int bWithIDs) { return create(new (std::nothrow) QLMANodeBlock(iBlockID, bWithIDs)); }
void QLMANodeBlock_Delete(int h) { delete_block(h); }
// The C++ overloads of SetNodes become two C names: this one without IDs, the next one with them.
int QLMANodeBlock_SetNodes(int h, const float* pf, int n) { QLMA_STATUS(QLMANodeBlock, p->SetNodes(pf, n)); }
int QLMANodeBlock_SetNodesWithIDs(int h, const float* pf, int n, const int* pi) {
  QLMA_STATUS(QLMANodeBlock, p->SetNodes(pf, n, pi));
}
int QLMANodeBlock_SetNumNodes(int h, int n) { QLMA_STATUS(QLMANodeBlock, p->SetNumNodes(n)); }
int QLMANodeBlock_AddNode(int h, float x, float y, float z) { QLMA_STATUS(QLMANodeBlock, p->AddNode(x, y, z)); }
int QLMANodeBlock_AddNodeWithID(int h, float x, float y, float z, int i) { QLMA_STATUS(QLMANodeBlock, p->AddNode(x, y, z, i)); }
int QLMANodeBlock_GetNumNodes(int h) { QLMA_STATUS(QLMANodeBlock, p->GetNumNodes()); }
int QLMANodeBlock_GetNodesN(int h, float* pfBuffer, int iCapacity) {
  // The count is turned into floats, three per node. The long long factor keeps the product right
  // beyond 715827882 nodes, where it would no longer fit an int. A negative capacity becomes 0,
  // because copy_values reads a negative one as "do not check".
  QLMA_STATUS(QLMANodeBlock, copy_values(p->GetNodes(), 3LL * p->GetNumNodes(), pfBuffer, iCapacity < 0 ? 0 : iCapacity));
}
int QLMANodeBlock_GetNodeIDsN(int h, int* piBuffer, int iCapacity) {
  QLMA_STATUS(QLMANodeBlock, copy_values(p->GetNodeIDs(), p->GetNumNodes(), piBuffer, iCapacity < 0 ? 0 : iCapacity));
}
int QLMANodeBlock_GetNodes(int h, float* pfBuffer) {
  // Checked ahead of the lookup, so for the two unsized node getters a null buffer outranks an
  // unknown handle. In the sized forms the handle is looked up first.
  if (!pfBuffer) return QLMAERR_INVALID_PARAMETERS;
  // The -1 switches the size check off; the caller vouches for the room.
  QLMA_STATUS(QLMANodeBlock, copy_values(p->GetNodes(), 3LL * p->GetNumNodes(), pfBuffer, -1));
}
int QLMANodeBlock_GetNodeIDs(int h, int* piBuffer) {
  if (!piBuffer) return QLMAERR_INVALID_PARAMETERS;
  QLMA_STATUS(QLMANodeBlock, copy_values(p->GetNodeIDs(), p->GetNumNodes(), piBuffer, -1));
}

// ---- element blocks

int QLMAElementBlock_Create(int iBlockID, int bWithIDs, int bReferNodesByIDs) {
  return create(new (std::nothrow) QLMAElementBlock(iBlockID, bWithIDs, bReferNodesByIDs));
}
void QLMAElementBlock_Delete(int h) { delete_block(h); }
void QLMAElementBlock_SetNodeBlockID(int h, int i) { QLMA_SETTING(QLMAElementBlock, p->SetNodeBlockID(i)); }
void QLMAElementBlock_SetPartName(int h, const char* psz) { QLMA_SETTING(QLMAElementBlock, p->SetPartName(psz)); }
void QLMAElementBlock_SetPartID(int h, int i) { QLMA_SETTING(QLMAElementBlock, p->SetPartID(i)); }
int QLMAElementBlock_AddElements(int h, int iType, const int* piNodes, int n) {
  QLMA_STATUS(QLMAElementBlock, p->AddElements(iType, piNodes, n));
}
int QLMAElementBlock_AddElementsWithIDs(int h, int iType, const int* piNodes, int n, const int* piIDs) {
  // Calls the same AddElements as the function above; the fourth argument selects the overload
  // with IDs.
  QLMA_STATUS(QLMAElementBlock, p->AddElements(iType, piNodes, n, piIDs));
}
int QLMAElementBlock_AddElement(int h, int iType, const int* piNodes) { QLMA_STATUS(QLMAElementBlock, p->AddElement(iType, piNodes)); }
int QLMAElementBlock_AddElementWithID(int h, int iType, const int* piNodes, int iID) {
  QLMA_STATUS(QLMAElementBlock, p->AddElement(iType, piNodes, iID));
}
int QLMAElementBlock_AddElementsWithXSection(int h, int iType, const int* piNodes, int n, const int* piIDs, int iCS, int iDir) {
  QLMA_STATUS(QLMAElementBlock, p->AddElementsWithCrossSection(iType, piNodes, n, piIDs, iCS, iDir));
}
int QLMAElementBlock_AddElementWithXSectAndID(int h, int iType, const int* piNodes, int iID, int iCS, int iDir) {
  QLMA_STATUS(QLMAElementBlock, p->AddElementWithCrossSection(iType, piNodes, iID, iCS, iDir));
}
int QLMAElementBlock_GetNodeBlockID(int h) { QLMA_STATUS(QLMAElementBlock, p->GetNodeBlockID()); }
int QLMAElementBlock_GetPartID(int h) { QLMA_STATUS(QLMAElementBlock, p->GetPartID()); }
int QLMAElementBlock_GetPartName(int h, char* pszBuffer, int iLength) { QLMA_TEXT(QLMAElementBlock, p->GetPartName()); }
int QLMAElementBlock_GetNumElements(int h) { QLMA_STATUS(QLMAElementBlock, p->GetNumElements()); }
int QLMAElementBlock_GetNumElementNodes(int h) { QLMA_STATUS(QLMAElementBlock, p->GetNumElementNodes()); }
int QLMAElementBlock_HasElementIDs(int h) { QLMA_STATUS(QLMAElementBlock, p->HasElementIDs()); }
int QLMAElementBlock_GetReferNodesByIDs(int h) { QLMA_STATUS(QLMAElementBlock, p->GetReferNodesByIDs()); }
int QLMAElementBlock_GetNumElementGroups(int h) { QLMA_STATUS(QLMAElementBlock, p->GetNumElementGroups()); }
int QLMAElementBlock_GetElementGroupInfo(int h, int iGroup, int* piType, int* piNumElements, int* piNumNodes) {
  QLMA_STATUS(QLMAElementBlock, p->GetElementGroupInfo(iGroup, piType, piNumElements, piNumNodes));
}
int QLMAElementBlock_GetElementGroup(int h, int iGroup, int* piNodes, int* piIDs) {
  // Only the node buffer is required. A null ID buffer is passed on as it is, which is how a
  // caller asks for the nodes alone.
  QLMA_STATUS(QLMAElementBlock, piNodes ? p->GetElementGroup(iGroup, piNodes, piIDs) : QLMAERR_INVALID_PARAMETERS);
}
int QLMAElementBlock_GetElementGroupN(int h, int iGroup, int* piNodes, int iNodesCapacity, int* piIDs, int iIDsCapacity) {
  QLMAElementBlock* p = QLMAGetBlock<QLMAElementBlock>(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  int iType = 0, nElements = 0, nNodes = 0;
  // Asks for the sizes of the group first, so that the capacities can be checked before anything
  // is written. An error for the group, such as its code for a bad index, is handed on unchanged.
  const int i = p->GetElementGroupInfo(iGroup, &iType, &nElements, &nNodes);
  if (i != QLMAERR_OK) return i;
  // The node count from the group info is compared with the capacity as it is, with no factor for
  // the number of elements. The ID capacity matters only when there is an ID buffer. If either
  // buffer is too small, neither is written.
  if (!piNodes || nNodes > iNodesCapacity || (piIDs && nElements > iIDsCapacity)) return QLMAERR_INVALID_PARAMETERS;
  return p->GetElementGroup(iGroup, piNodes, piIDs);
}

// ---- geometry blocks

int QLMAGeometryBlock_Create(void) { return create(new (std::nothrow) QLMAGeometryBlock()); }
void QLMAGeometryBlock_Delete(int h) { delete_block(h); }
void QLMAGeometryBlock_SetName(int h, const char* psz) { QLMA_SETTING(QLMAGeometryBlock, p->SetName(psz)); }
int QLMAGeometryBlock_SetGeometryElementBlocks(int h, const int* pi, int n) {
  // The two C names select between the overloads with and without a step; leaving the step out is
  // not the same as passing 0 here.
  QLMA_STATUS(QLMAGeometryBlock, p->SetGeometryElementBlocks(pi, n));
}
int QLMAGeometryBlock_SetGeometryElementBlocksAtStep(int h, const int* pi, int n, int iStep) {
  QLMA_STATUS(QLMAGeometryBlock, p->SetGeometryElementBlocks(pi, n, iStep));
}
int QLMAGeometryBlock_AddGeometryElementBlock(int h, int i) { QLMA_STATUS(QLMAGeometryBlock, p->AddGeometryElementBlock(i)); }
int QLMAGeometryBlock_AddGeometryElementBlockAtStep(int h, int i, int iStep) {
  QLMA_STATUS(QLMAGeometryBlock, p->AddGeometryElementBlock(i, iStep));
}
int QLMAGeometryBlock_GetNumSteps(int h) { QLMA_STATUS(QLMAGeometryBlock, p->GetNumSteps()); }
int QLMAGeometryBlock_GetNumElementBlocks(int h, int i) { QLMA_STATUS(QLMAGeometryBlock, p->GetNumElementBlocks(i)); }
int QLMAGeometryBlock_GetStepNumber(int h, int i) { QLMA_STATUS(QLMAGeometryBlock, p->GetStepNumber(i)); }
int QLMAGeometryBlock_GetStepIndex(int h, int i) { QLMA_STATUS(QLMAGeometryBlock, p->GetStepIndex(i)); }
int QLMAGeometryBlock_GetElementBlocks(int h, int i, int* piBuffer) {
  // Array and count are asked for with the same step index, so they belong together. The steps of
  // the result and transformation blocks, and the groups of the sets, are read in the same way.
  QLMA_STATUS(QLMAGeometryBlock, copy_values(p->GetElementBlocks(i), p->GetNumElementBlocks(i), piBuffer, -1));
}
int QLMAGeometryBlock_GetElementBlocksN(int h, int i, int* piBuffer, int iCapacity) {
  QLMA_STATUS(QLMAGeometryBlock, copy_values(p->GetElementBlocks(i), p->GetNumElementBlocks(i), piBuffer, iCapacity < 0 ? 0 : iCapacity));
}

// ---- result blocks

int QLMAResultBlock_Create(int iBlockID, int iDimension, int iMapping, int bWithIDs) {
  return create(new (std::nothrow) QLMAResultBlock(iBlockID, iDimension, iMapping, bWithIDs));
}
void QLMAResultBlock_Delete(int h) { delete_block(h); }
QLMAPacking* QLMAResultBlock_Packing(int h) {
  const QLMAResultBlock* p = QLMAGetBlock<QLMAResultBlock>(h);
  // The front holds its inner block as a base class, so the cast checks that it really is a result
  // block. Null covers both an unknown handle and a block of another type.
  QLMResultBlock* pBlock = p ? dynamic_cast<QLMResultBlock*>(p->GetQLMBlock()) : nullptr;
  // QLMAPacking is never defined; it is just an opaque name for C callers. The pointer is the
  // inner result block itself, so nothing is allocated and nothing has to be freed.
  return reinterpret_cast<QLMAPacking*>(pBlock);
}
int QLMAPacking_Run(QLMAPacking* pPacking) {
  if (!pPacking) return QLMAERR_INVALID_PARAMETERS;
  // Casts back to exactly the type that was hidden above; a pointer from anywhere else than
  // QLMAResultBlock_Packing must not come here. The handle table is not used, so runs on different
  // blocks share no state through this file.
  return reinterpret_cast<QLMResultBlock*>(pPacking)->PackSection() ? 1 : 0;
}
void QLMAResultBlock_SetMapToBlockID(int h, int i) { QLMA_SETTING(QLMAResultBlock, p->SetMapToBlockID(i)); }
int QLMAResultBlock_SetResults1D(int h, const float* pf, int n) { QLMA_STATUS(QLMAResultBlock, p->SetResults1D(pf, n)); }
int QLMAResultBlock_SetResults1DWithMap(int h, const float* pf, int n, const int* pi) {
  QLMA_STATUS(QLMAResultBlock, p->SetResults1D(pf, n, pi));
}
int QLMAResultBlock_SetResults3D(int h, const float* pf, int n) { QLMA_STATUS(QLMAResultBlock, p->SetResults3D(pf, n)); }
int QLMAResultBlock_SetResults3DWithMap(int h, const float* pf, int n, const int* pi) {
  QLMA_STATUS(QLMAResultBlock, p->SetResults3D(pf, n, pi));
}
int QLMAResultBlock_SetNumResults(int h, int n) { QLMA_STATUS(QLMAResultBlock, p->SetNumResults(n)); }
int QLMAResultBlock_AddResult(int h, float f) { QLMA_STATUS(QLMAResultBlock, p->AddResult(f)); }
int QLMAResultBlock_AddResultWithMap(int h, float f, int i) { QLMA_STATUS(QLMAResultBlock, p->AddResult(f, i)); }
int QLMAResultBlock_AddResultByComponent(int h, float x, float y, float z) { QLMA_STATUS(QLMAResultBlock, p->AddResult(x, y, z)); }
int QLMAResultBlock_AddResultByComponentWithMap(int h, float x, float y, float z, int i) {
  QLMA_STATUS(QLMAResultBlock, p->AddResult(x, y, z, i));
}
int QLMAResultBlock_GetNumResults(int h) { QLMA_STATUS(QLMAResultBlock, p->GetNumResults()); }
int QLMAResultBlock_GetResultMapping(int h) { QLMA_STATUS(QLMAResultBlock, p->GetResultMapping()); }
int QLMAResultBlock_GetMapToBlockID(int h) { QLMA_STATUS(QLMAResultBlock, p->GetMapToBlockID()); }
int QLMAResultBlock_GetDimension(int h) { QLMA_STATUS(QLMAResultBlock, p->GetDimension()); }
int QLMAResultBlock_HasMapToItemIDs(int h) { QLMA_STATUS(QLMAResultBlock, p->HasMapToItemIDs()); }
int QLMAResultBlock_GetResultsN(int h, float* pfBuffer, int iCapacity) {
  // Results times dimension gives the number of floats: 10 results of dimension 3 make 30. The
  // cast widens the first factor, so the product is formed in long long and cannot overflow int.
  QLMA_STATUS(QLMAResultBlock, copy_values(p->GetResults(), static_cast<long long>(p->GetDimension()) * p->GetNumResults(),
                                           pfBuffer, iCapacity < 0 ? 0 : iCapacity));
}
int QLMAResultBlock_GetMapToItemIDsN(int h, int* piBuffer, int iCapacity) {
  // One item ID per result, so the dimension does not enter the count.
  QLMA_STATUS(QLMAResultBlock, copy_values(p->GetMapToItemIDs(), p->GetNumResults(), piBuffer, iCapacity < 0 ? 0 : iCapacity));
}
int QLMAResultBlock_GetResults(int h, float* pfBuffer) {
  QLMA_STATUS(QLMAResultBlock, copy_values(p->GetResults(), static_cast<long long>(p->GetDimension()) * p->GetNumResults(), pfBuffer, -1));
}
int QLMAResultBlock_GetMapToItemIDs(int h, int* piBuffer) {
  // The size is unchecked here too. A block that has results but no map answers QLMAERR_NO_DATA.
  QLMA_STATUS(QLMAResultBlock, copy_values(p->GetMapToItemIDs(), p->GetNumResults(), piBuffer, -1));
}

// ---- scalar, vector, displacement and element-position-result blocks: one family of steps

#define QLMA_C_STEP_RESULTS(Class)                                                                       \
  int Class##_Create(int iBlockID) { return create(new (std::nothrow) Class(iBlockID)); }                \
  void Class##_Delete(int h) { delete_block(h); }                                                        \
  void Class##_SetName(int h, const char* psz) { QLMA_SETTING(Class, p->SetName(psz)); }                 \
  void Class##_SetResultID(int h, int i) { QLMA_SETTING(Class, p->SetResultID(i)); }                     \
  int Class##_SetResultBlocks(int h, const int* pi, int n, int iStep) {                                 \
    QLMA_STATUS(Class, p->SetResultBlocks(pi, n, iStep));                                               \
  }                                                                                                      \
  int Class##_AddResultBlock(int h, int i, int iStep) { QLMA_STATUS(Class, p->AddResultBlock(i, iStep)); } \
  int Class##_GetName(int h, char* pszBuffer, int iLength) { QLMA_TEXT(Class, p->GetName()); }          \
  int Class##_GetResultID(int h) { QLMA_STATUS(Class, p->GetResultID()); }                               \
  int Class##_GetNumSteps(int h) { QLMA_STATUS(Class, p->GetNumSteps()); }                               \
  int Class##_GetNumResultBlocks(int h, int i) { QLMA_STATUS(Class, p->GetNumResultBlocks(i)); }         \
  int Class##_GetStepNumber(int h, int i) { QLMA_STATUS(Class, p->GetStepNumber(i)); }                   \
  int Class##_GetStepIndex(int h, int i) { QLMA_STATUS(Class, p->GetStepIndex(i)); }                     \
  int Class##_GetResultBlocks(int h, int i, int* piBuffer) {                                            \
    QLMA_STATUS(Class, copy_values(p->GetResultBlocks(i), p->GetNumResultBlocks(i), piBuffer, -1));      \
  }                                                                                                      \
  int Class##_GetResultBlocksN(int h, int i, int* piBuffer, int iCapacity) {                            \
    QLMA_STATUS(Class, copy_values(p->GetResultBlocks(i), p->GetNumResultBlocks(i), piBuffer,            \
                                   iCapacity < 0 ? 0 : iCapacity));                                      \
  }
// Each line defines the C functions of one class, and the class name serves both as the prefix and
// as the type that is looked up. A handle of a vector block is therefore unknown to the scalar
// functions, though their code is the same. A function added to the macro must be added to the one
// in qlma_c.h as well.
QLMA_C_STEP_RESULTS(QLMAScalarBlock)
QLMA_C_STEP_RESULTS(QLMAVectorBlock)
QLMA_C_STEP_RESULTS(QLMADisplacementBlock)
QLMA_C_STEP_RESULTS(QLMAElementPositionResultBlock)
#undef QLMA_C_STEP_RESULTS

void QLMAScalarBlock_SetResultSectionID(int h, int i) { QLMA_SETTING(QLMAScalarBlock, p->SetResultSectionID(i)); }
int QLMAScalarBlock_GetResultSectionID(int h) { QLMA_STATUS(QLMAScalarBlock, p->GetResultSectionID()); }
void QLMAVectorBlock_SetResultSectionID(int h, int i) { QLMA_SETTING(QLMAVectorBlock, p->SetResultSectionID(i)); }
int QLMAVectorBlock_GetResultSectionID(int h) { QLMA_STATUS(QLMAVectorBlock, p->GetResultSectionID()); }
// The C name is shorter than that of the method it calls, and so is that of the getter below.
void QLMADisplacementBlock_SetRelative(int h, int b) { QLMA_SETTING(QLMADisplacementBlock, p->SetRelativeDisplacementResults(b)); }
int QLMADisplacementBlock_GetRelative(int h) { QLMA_STATUS(QLMADisplacementBlock, p->GetRelativeDisplacementResults()); }

// ---- state-info blocks

int QLMAStateInfoBlock_Create(void) { return create(new (std::nothrow) QLMAStateInfoBlock()); }
void QLMAStateInfoBlock_Delete(int h) { delete_block(h); }
int QLMAStateInfoBlock_SetStepData(int h, int iStep, float fRefValue, int iRefType, const char* pszStepName) {
  // The step name moves from the last place in C to the second in C++.
  QLMA_STATUS(QLMAStateInfoBlock, p->SetStepData(iStep, pszStepName, fRefValue, iRefType));
}
int QLMAStateInfoBlock_GetNumStateInfos(int h) { QLMA_STATUS(QLMAStateInfoBlock, p->GetNumStateInfos()); }
int QLMAStateInfoBlock_GetStateInfo(int h, int iIndex, int* piStep, char* pszBuffer, int iLength, float* pfRefValue,
                                    int* piRefType) {
  QLMAStateInfoBlock* p = QLMAGetBlock<QLMAStateInfoBlock>(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  // Checked before the state info is read, so that with a bad buffer none of the output values is
  // written.
  if (!pszBuffer || iLength < 1) return QLMAERR_INVALID_PARAMETERS;
  const char* pszName = nullptr;
  // Hands out the number, the value and the type directly to the caller's pointers, but the name
  // only as a pointer, which is then copied.
  const int i = p->GetStateInfo(iIndex, piStep, &pszName, pfRefValue, piRefType);
  // On an error the name pointer is not used and the caller's text buffer stays as it was.
  return i == QLMAERR_OK ? QLMACopyText(pszName, pszBuffer, iLength) : i;
}
int QLMAStateInfoBlock_GetStepName(int h, int iStep, char* pszBuffer, int iLength) {
  QLMA_TEXT(QLMAStateInfoBlock, p->GetStepName(iStep));
}
int QLMAStateInfoBlock_GetStepRefValue(int h, int iStep, float* pfValue) {
  QLMAStateInfoBlock* p = QLMAGetBlock<QLMAStateInfoBlock>(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  // The float is stored through the pointer and the status returned apart from it, since a float
  // result would leave no room to report an unknown handle.
  if (!pfValue) return QLMAERR_INVALID_PARAMETERS;
  *pfValue = p->GetStepRefValue(iStep);
  return QLMAERR_OK;
}
int QLMAStateInfoBlock_GetStepRefType(int h, int iStep) { QLMA_STATUS(QLMAStateInfoBlock, p->GetStepRefType(iStep)); }

// ---- matrix-result blocks

int QLMAMatrixResultBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMAMatrixResultBlock(iBlockID)); }
void QLMAMatrixResultBlock_Delete(int h) { delete_block(h); }
void QLMAMatrixResultBlock_SetMapToElementBlockID(int h, int i) {
  QLMA_SETTING(QLMAMatrixResultBlock, p->SetMapToElementBlockID(i));
}
int QLMAMatrixResultBlock_SetMatrix(int h, const float* pf) { QLMA_STATUS(QLMAMatrixResultBlock, p->SetMatrix(pf)); }
int QLMAMatrixResultBlock_SetMatrixItem(int h, int iRow, int iColumn, float f) {
  // Row and column are passed on unchecked by this function; the status is that of the front.
  QLMA_STATUS(QLMAMatrixResultBlock, p->SetMatrixItem(iRow, iColumn, f));
}
int QLMAMatrixResultBlock_GetMapToElementBlockID(int h) { QLMA_STATUS(QLMAMatrixResultBlock, p->GetMapToElementBlockID()); }
int QLMAMatrixResultBlock_GetMatrix(int h, float* pfBuffer) {
  QLMAMatrixResultBlock* p = QLMAGetBlock<QLMAMatrixResultBlock>(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  if (!pfBuffer) return QLMAERR_INVALID_PARAMETERS;
  // Fills the twelve floats row by row through GetMatrixElement: row 2, column 1 goes to index 7,
  // and the last one, row 3, column 2, to index 11.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) pfBuffer[3 * r + c] = p->GetMatrixElement(r, c);
  return QLMAERR_OK;
}
int QLMAMatrixResultBlock_GetMatrixElement(int h, int iRow, int iColumn, float* pfValue) {
  QLMAMatrixResultBlock* p = QLMAGetBlock<QLMAMatrixResultBlock>(h);
  if (!p) return QLMAERR_INVALID_OBJECT_HANDLE;
  // Both checks come before the element is read, so on an error *pfValue keeps its old value.
  if (!pfValue) return QLMAERR_INVALID_PARAMETERS;
  *pfValue = p->GetMatrixElement(iRow, iColumn);
  return QLMAERR_OK;
}

// ---- transformation blocks

int QLMATransformationBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMATransformationBlock(iBlockID)); }
void QLMATransformationBlock_Delete(int h) { delete_block(h); }
void QLMATransformationBlock_SetName(int h, const char* psz) { QLMA_SETTING(QLMATransformationBlock, p->SetName(psz)); }
void QLMATransformationBlock_SetResultID(int h, int i) { QLMA_SETTING(QLMATransformationBlock, p->SetResultID(i)); }
int QLMATransformationBlock_SetResultBlocks(int h, const int* pi, int n, int iStep) {
  QLMA_STATUS(QLMATransformationBlock, p->SetResultBlocks(pi, n, iStep));
}
int QLMATransformationBlock_AddResultBlock(int h, int i, int iStep) {
  QLMA_STATUS(QLMATransformationBlock, p->AddResultBlock(i, iStep));
}
int QLMATransformationBlock_GetName(int h, char* pszBuffer, int iLength) { QLMA_TEXT(QLMATransformationBlock, p->GetName()); }
int QLMATransformationBlock_GetResultID(int h) { QLMA_STATUS(QLMATransformationBlock, p->GetResultID()); }
int QLMATransformationBlock_GetNumSteps(int h) { QLMA_STATUS(QLMATransformationBlock, p->GetNumSteps()); }
// The front of the transformations speaks of matrix blocks where the other step blocks speak of
// result blocks, so these functions are written out and do not come from the macro above.
int QLMATransformationBlock_GetNumMatrixBlocks(int h, int i) { QLMA_STATUS(QLMATransformationBlock, p->GetNumMatrixBlocks(i)); }
int QLMATransformationBlock_GetStepNumber(int h, int i) { QLMA_STATUS(QLMATransformationBlock, p->GetStepNumber(i)); }
int QLMATransformationBlock_GetStepIndex(int h, int i) { QLMA_STATUS(QLMATransformationBlock, p->GetStepIndex(i)); }
int QLMATransformationBlock_GetMatrixBlocks(int h, int i, int* piBuffer) {
  QLMA_STATUS(QLMATransformationBlock, copy_values(p->GetMatrixBlocks(i), p->GetNumMatrixBlocks(i), piBuffer, -1));
}
int QLMATransformationBlock_GetMatrixBlocksN(int h, int i, int* piBuffer, int iCapacity) {
  // The step index goes to both calls; a count taken from another step would make the copy too
  // long or too short.
  QLMA_STATUS(QLMATransformationBlock,
              copy_values(p->GetMatrixBlocks(i), p->GetNumMatrixBlocks(i), piBuffer, iCapacity < 0 ? 0 : iCapacity));
}

// ---- set blocks

int QLMASetBlock_Create(int iSetID, int bItemsAsIDs) { return create(new (std::nothrow) QLMASetBlock(iSetID, bItemsAsIDs)); }
void QLMASetBlock_Delete(int h) { delete_block(h); }
void QLMASetBlock_SetName(int h, const char* psz) { QLMA_SETTING(QLMASetBlock, p->SetName(psz)); }
int QLMASetBlock_AddItem(int h, int iItem, int iBlockID) { QLMA_STATUS(QLMASetBlock, p->AddItem(iItem, iBlockID)); }
// Pointer and count go to the front as they come; the status is the front's own.
int QLMASetBlock_AddItems(int h, const int* pi, int n, int iBlockID) { QLMA_STATUS(QLMASetBlock, p->AddItems(pi, n, iBlockID)); }
int QLMASetBlock_GetSetID(int h) { QLMA_STATUS(QLMASetBlock, p->GetSetID()); }
int QLMASetBlock_GetSetName(int h, char* pszBuffer, int iLength) { QLMA_TEXT(QLMASetBlock, p->GetSetName()); }
int QLMASetBlock_GetItemsSpecifiedAsIDs(int h) { QLMA_STATUS(QLMASetBlock, p->GetItemsSpecifiedAsIDs()); }
int QLMASetBlock_GetTotalNumItems(int h) { QLMA_STATUS(QLMASetBlock, p->GetTotalNumItems()); }
int QLMASetBlock_GetNumGroups(int h) { QLMA_STATUS(QLMASetBlock, p->GetNumGroups()); }
int QLMASetBlock_GetMapToElementBlockID(int h, int i) { QLMA_STATUS(QLMASetBlock, p->GetMapToElementBlockID(i)); }
int QLMASetBlock_GetNumItems(int h, int i) { QLMA_STATUS(QLMASetBlock, p->GetNumItems(i)); }
int QLMASetBlock_GetItems(int h, int i, int* piBuffer) {
  QLMA_STATUS(QLMASetBlock, copy_values(p->GetItems(i), p->GetNumItems(i), piBuffer, -1));
}
int QLMASetBlock_GetItemsN(int h, int i, int* piBuffer, int iCapacity) {
  // The capacity is compared with the items of this one group, not with the total of the set.
  QLMA_STATUS(QLMASetBlock, copy_values(p->GetItems(i), p->GetNumItems(i), piBuffer, iCapacity < 0 ? 0 : iCapacity));
}
// Reads a single item and needs no buffer. Group and item index are both passed on, in that order.
int QLMASetBlock_GetItem(int h, int iGroup, int iItem) { QLMA_STATUS(QLMASetBlock, p->GetItem(iGroup, iItem)); }

// ---- 2D plot curves blocks

int QLMA2DPlotCurvesBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMA2DPlotCurvesBlock(iBlockID)); }
void QLMA2DPlotCurvesBlock_Delete(int h) { delete_block(h); }
void QLMA2DPlotCurvesBlock_SetName(int h, const char* psz) { QLMA_SETTING(QLMA2DPlotCurvesBlock, p->SetName(psz)); }
void QLMA2DPlotCurvesBlock_SetXAxisName(int h, const char* psz) { QLMA_SETTING(QLMA2DPlotCurvesBlock, p->SetXAxisName(psz)); }
void QLMA2DPlotCurvesBlock_SetYAxisName(int h, const char* psz) { QLMA_SETTING(QLMA2DPlotCurvesBlock, p->SetYAxisName(psz)); }
int QLMA2DPlotCurvesBlock_SetNumCurves(int h, int n) { QLMA_STATUS(QLMA2DPlotCurvesBlock, p->SetNumCurves(n)); }
void QLMA2DPlotCurvesBlock_SetCurveName(int h, int i, const char* psz) {
  QLMA_SETTING(QLMA2DPlotCurvesBlock, p->SetCurveName(i, psz));
}
int QLMA2DPlotCurvesBlock_AddCurveValue(int h, int i, float x, float y) { QLMA_STATUS(QLMA2DPlotCurvesBlock, p->AddCurveValue(i, x, y)); }
int QLMA2DPlotCurvesBlock_SetCurveValues(int h, int i, const float* pfX, const float* pfY, int n) {
  // Both arrays share the one count n, so each must hold n floats.
  QLMA_STATUS(QLMA2DPlotCurvesBlock, p->SetCurveValues(i, pfX, pfY, n));
}

// ---- 2D plot data blocks

int QLMA2DPlotDataBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMA2DPlotDataBlock(iBlockID)); }
void QLMA2DPlotDataBlock_Delete(int h) { delete_block(h); }
void QLMA2DPlotDataBlock_SetName(int h, const char* psz) { QLMA_SETTING(QLMA2DPlotDataBlock, p->SetName(psz)); }
int QLMA2DPlotDataBlock_SetNumVariables(int h, int n) { QLMA_STATUS(QLMA2DPlotDataBlock, p->SetNumVariables(n)); }
int QLMA2DPlotDataBlock_SetVariableName(int h, int i, const char* psz) { QLMA_STATUS(QLMA2DPlotDataBlock, p->SetVariableName(i, psz)); }
int QLMA2DPlotDataBlock_SetVariableType(int h, int i, int iType) { QLMA_STATUS(QLMA2DPlotDataBlock, p->SetVariableType(i, iType)); }
int QLMA2DPlotDataBlock_AddRow(int h) { QLMA_STATUS(QLMA2DPlotDataBlock, p->AddRow()); }
int QLMA2DPlotDataBlock_SetVariableValue(int h, int i, float f) { QLMA_STATUS(QLMA2DPlotDataBlock, p->SetVariableValue(i, f)); }
int QLMA2DPlotDataBlock_SetNumRows(int h, int n) { QLMA_STATUS(QLMA2DPlotDataBlock, p->SetNumRows(n)); }
int QLMA2DPlotDataBlock_SetAllVariableValues(int h, int i, const float* pf, int n) {
  // Sets one variable for several rows at once, whereas QLMA2DPlotDataBlock_SetVariableValue takes
  // a single value.
  QLMA_STATUS(QLMA2DPlotDataBlock, p->SetAllVariableValues(i, pf, n));
}

// ---- properties blocks

int QLMAPropertiesBlock_Create(int iClassType) { return create(new (std::nothrow) QLMAPropertiesBlockSimple(iClassType)); }
void QLMAPropertiesBlock_Delete(int h) { delete_block(h); }
// The functions that say what the properties belong to are looked up as QLMAPropertiesBlockSimple,
// the class that QLMAPropertiesBlock_Create makes. The ones that add properties are looked up as
// QLMAPropertiesBlock.
int QLMAPropertiesBlock_SetPartID(int h, int i) { QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetPartID(i)); }
// The same SetPartID with a part type in front; the number of arguments selects the overload.
int QLMAPropertiesBlock_SetTypeAndPartID(int h, int iType, int i) { QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetPartID(iType, i)); }
int QLMAPropertiesBlock_SetResultID(int h, int iResult, int iSection) {
  QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetResultID(iResult, iSection));
}
int QLMAPropertiesBlock_SetLegendID(int h, int iType, int iResult, int iSection) {
  QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetLegendID(iType, iResult, iSection));
}
int QLMAPropertiesBlock_SetLegendLevelID(int h, int iType, int iResult, int iSection, int iLevel) {
  QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetLegendLevelID(iType, iResult, iSection, iLevel));
}
int QLMAPropertiesBlock_SetItemID(int h, int i) { QLMA_STATUS(QLMAPropertiesBlockSimple, p->SetItemID(i)); }
int QLMAPropertiesBlock_AddInt(int h, int iID, int i) { QLMA_STATUS(QLMAPropertiesBlock, p->AddInt(iID, i)); }
int QLMAPropertiesBlock_AddFloat(int h, int iID, float f) { QLMA_STATUS(QLMAPropertiesBlock, p->AddFloat(iID, f)); }
int QLMAPropertiesBlock_AddVector(int h, int iID, const float* pf) { QLMA_STATUS(QLMAPropertiesBlock, p->AddVector(iID, pf)); }
int QLMAPropertiesBlock_AddVectorByComponent(int h, int iID, float x, float y, float z) {
  // Selects the overload with three floats; the function above passes a pointer to three.
  QLMA_STATUS(QLMAPropertiesBlock, p->AddVector(iID, x, y, z));
}
int QLMAPropertiesBlock_AddMatrix4(int h, int iID, const float* pf) { QLMA_STATUS(QLMAPropertiesBlock, p->AddMatrix4(iID, pf)); }
int QLMAPropertiesBlock_AddBool(int h, int iID, int b) { QLMA_STATUS(QLMAPropertiesBlock, p->AddBool(iID, b)); }
int QLMAPropertiesBlock_AddResultID(int h, int iID, int iResult, int iSection) {
  QLMA_STATUS(QLMAPropertiesBlock, p->AddResultID(iID, iResult, iSection));
}
int QLMAPropertiesBlock_AddString(int h, int iID, const char* psz) { QLMA_STATUS(QLMAPropertiesBlock, p->AddString(iID, psz)); }
int QLMAPropertiesBlock_AddByteColor(int h, int iID, unsigned char r, unsigned char g, unsigned char b) {
  // The three colour parts are unsigned bytes, so each runs from 0 to 255 and no range check is
  // needed.
  QLMA_STATUS(QLMAPropertiesBlock, p->AddByteColor(iID, r, g, b));
}
int QLMAPropertiesBlock_AddIntArray(int h, int iID, const int* pi, int n) { QLMA_STATUS(QLMAPropertiesBlock, p->AddIntArray(iID, pi, n)); }
int QLMAPropertiesBlock_AddResArray(int h, int iID, const int* piResults, int n, const int* piSections) {
  // The count comes between the arrays, in the same order as in the C++ method.
  QLMA_STATUS(QLMAPropertiesBlock, p->AddResArray(iID, piResults, n, piSections));
}

// ---- cross-section, directions and internal-string blocks

int QLMACrossSectionBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMACrossSectionBlock(iBlockID)); }
void QLMACrossSectionBlock_Delete(int h) { delete_block(h); }
// Gives no status: an unknown handle, like a block without a record, leaves everything as it was.
void QLMACrossSectionBlock_SetCrossSectionType(int h, int i) { QLMA_SETTING(QLMACrossSectionBlock, p->SetCrossSectionType(i)); }
int QLMACrossSectionBlock_SetCrossSectionParameters(int h, const float* pf, int n) {
  QLMA_STATUS(QLMACrossSectionBlock, p->SetCrossSectionParameters(pf, n));
}
int QLMADirectionsBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMADirectionsBlock(iBlockID)); }
void QLMADirectionsBlock_Delete(int h) { delete_block(h); }
// The front writes to its single direction, so a second call replaces the first.
void QLMADirectionsBlock_SetDirection(int h, float x, float y, float z) { QLMA_SETTING(QLMADirectionsBlock, p->SetDirection(x, y, z)); }
int QLMAInternalStringBlock_Create(int iBlockID) { return create(new (std::nothrow) QLMAInternalStringBlock(iBlockID)); }
void QLMAInternalStringBlock_Delete(int h) { delete_block(h); }
void QLMAInternalStringBlock_SetString(int h, const char* psz) { QLMA_SETTING(QLMAInternalStringBlock, p->SetString(psz)); }

// ---- position-result blocks

int QLMAPositionResultBlock_Create(int iBlockID, int iDimension, int iElementBlockID) {
  // The last argument is the ID of the element block that the results refer to, not the handle of
  // one.
  return create(new (std::nothrow) QLMAPositionResultBlock(iBlockID, iDimension, iElementBlockID));
}
void QLMAPositionResultBlock_Delete(int h) { delete_block(h); }
int QLMAPositionResultBlock_SetResults1D(int h, const float* pfPositions, const float* pf, int n, const int* pi) {
  QLMA_STATUS(QLMAPositionResultBlock, p->SetResults1D(pfPositions, pf, n, pi));
}
int QLMAPositionResultBlock_SetResults3D(int h, const float* pfPositions, const float* pf, int n, const int* pi) {
  QLMA_STATUS(QLMAPositionResultBlock, p->SetResults3D(pfPositions, pf, n, pi));
}
// Puts the front's add position back to the first entry, so this call goes before a run of
// AddResult calls.
int QLMAPositionResultBlock_SetNumResults(int h, int n) { QLMA_STATUS(QLMAPositionResultBlock, p->SetNumResults(n)); }
int QLMAPositionResultBlock_AddResult(int h, float x, float y, float z, float f, int i) {
  // Five arguments select the overload for single values. The front refuses it with a dimension
  // error when the block holds vectors.
  QLMA_STATUS(QLMAPositionResultBlock, p->AddResult(x, y, z, f, i));
}
int QLMAPositionResultBlock_AddResult3D(int h, float x, float y, float z, float vx, float vy, float vz, int i) {
  // Seven arguments select the overload for vectors, with the position first and the value after
  // it. Both forms advance the same add position.
  QLMA_STATUS(QLMAPositionResultBlock, p->AddResult(x, y, z, vx, vy, vz, i));
}

}  // extern "C"

// Stands outside the extern "C" block because only one function of this name can have C linkage,
// and the one that takes a text already does. C++ callers reach this one by the type of the
// argument.
void QLMAFile_ShowDebugError(QLErrorBase* pErrorHolder) { QLMAFile::ShowDebugError(pErrorHolder); }
