// Quillmark's Fortran-callable routines (qlmf.h): each reads its arguments from their
// addresses, converts its text argument, calls its C function once and hands back its result.
#include "writer/api/qlmf.h"

#include <cstdint>

#include "writer/api/qlma_c.h"
#include "writer/api/qlmahandles.h"
#include "writer/foundation/qldebug.h"

namespace {

// A hidden text length: the low 32 bits as a signed count, a negative count taken as 0.
int qlmf_length(size_t nLength) {
  // The cast to uint32_t drops the upper half of a 64-bit size_t first, so a caller that fills in
  // only 32 bits of the count is still read correctly. A count of 80 stays 80, 0x100000050 also
  // becomes 80, and 0xFFFFFFFF turns into -1 in the cast to int.
  const int i = static_cast<int>(static_cast<uint32_t>(nLength));
  // Counts from 0x80000000 to 0xFFFFFFFF come out negative and end here as 0, so no callee
  // receives a negative length from this helper. A length of 0 is not refused: the text routines
  // carry on with it, and only a null address makes them return early.
  return i < 0 ? 0 : i;
}

}  // namespace

// The addresses a routine uses: refused when one is missing, reported in the debug build with
// this source's name, the line and the checked expression (qldebug.h defines QL_DEBUG_ASSERTS
// as 0 in the release build, so the test is of its value).
#if QL_DEBUG_ASSERTS
#define QLMF_REPORT(text) QLAssertFailed("QLMAPIFortran", __LINE__, text)
#else
// Only the report vanishes in the release build. The test in QLMF_NEED stays, so a missing address
// still makes the routine return, but silently. The ((void)0) leaves a valid statement in front of
// the semicolon, and the text argument is dropped unused.
#define QLMF_REPORT(text) ((void)0)
#endif
// The return leaves the calling routine, not just the loop; do/while (0) is there so that the
// macro plus its semicolon counts as one statement, even under an if with an else. #cond turns the
// test into text, so QLMF_NEED(piFile && piBlock, ...) reports "(piFile && piBlock)", with
// __LINE__ giving the line of that use. Only addresses are tested: the values behind them are read
// later and go to the C function as they are.
#define QLMF_NEED(cond, fail)      \
  do {                             \
    if (!(cond)) {                 \
      QLMF_REPORT("(" #cond ")");  \
      return fail;                 \
    }                              \
  } while (0)

extern "C" {

// There are no arguments, so nothing needs testing. The int that comes back is what the Fortran
// program keeps in a variable, whose address it then passes as piFile to the other file routines.
int QLMFFILECREATE() {
  return QLMAFile_Create();
}
// The handle is read through a const address, so the caller's variable still holds the old number
// after the call. A Fortran program that might use it again has to reset it itself.
void QLMFFILEDELETE(const int* piFile) {
  // The second macro argument is left empty on purpose: it becomes "return ;", which is what a
  // void routine needs. The other void routines do the same, and since they have no result, a
  // missing address goes unnoticed by the caller in the release build.
  QLMF_NEED(piFile, );
  QLMAFile_Delete(*piFile);
}
// Fortran passes scalars by address and adds the length of a text as a hidden value after the
// listed arguments, which is why nLength is the one parameter here that is not a pointer. The text
// is the last listed argument, so its length follows it directly; moving either would break
// existing callers.
int QLMFFILECREATEFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength) {
  // This has to come before the first dereference. The && chain stops at the first null address,
  // and any missing one gives the same QLMAERR_INVALID_PARAMETERS, so the caller can't tell from
  // the result which argument was absent.
  QLMF_NEED(piFile && piBinary && piCompressed && szFilename, QLMAERR_INVALID_PARAMETERS);
  // A Fortran text has no terminating zero, so its extent is known only from the hidden length.
  // The conversion therefore needs both the address and the count, and szFilename must not be
  // handed to a C function directly.
  const QLString s = QLMAGetFortranString(szFilename, qlmf_length(nLength));
  // The local s lives until the return expression has been evaluated, so what ~s gives the C
  // function stays usable for the whole call. Folding the conversion into a shorter-lived object
  // or keeping ~s beyond this line would lose that guarantee.
  return QLMAFile_CreateFile(*piFile, *piBinary, *piCompressed, ~s);
}
// Takes the same four arguments in the same order as QLMFFILECREATEFILE and differs only in the C
// function it ends in. As the signatures are identical, calling the wrong one of the two compiles
// and links without complaint.
int QLMFFILECREATENEWFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength) {
  QLMF_NEED(piFile && piBinary && piCompressed && szFilename, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(szFilename, qlmf_length(nLength));
  return QLMAFile_CreateNewFile(*piFile, *piBinary, *piCompressed, ~s);
}
// The third routine with this argument list. piBinary and piCompressed are passed on as the ints
// found at their addresses; they are not reduced to 0 or 1, so a Fortran compiler that stores
// .TRUE. as -1 has -1 arrive at the C function.
int QLMFFILECREATEEXPRESSFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength) {
  QLMF_NEED(piFile && piBinary && piCompressed && szFilename, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(szFilename, qlmf_length(nLength));
  return QLMAFile_CreateExpressFile(*piFile, *piBinary, *piCompressed, ~s);
}
// No handle is taken here: the file is chosen by its name alone, and the int result is all that
// the caller gets back. The name is converted in the same way as in the create routines.
int QLMFFILEAPPENDFILE(const char* pszFileName, size_t nLength) {
  QLMF_NEED(pszFileName, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(pszFileName, qlmf_length(nLength));
  return QLMAFile_AppendFile(~s);
}
// Closing takes the handle and returns the C function's int, whereas QLMFFILEDELETE returns
// nothing. A program that wants to know how closing went has to look at this result, because the
// later delete can't tell it.
int QLMFFILECLOSEFILE(const int* piFile) {
  QLMF_NEED(piFile, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_CloseFile(*piFile);
}
// The result shares one int with the refusal code: if piFile is null the caller gets
// QLMAERR_INVALID_PARAMETERS in the place where it expects a descriptor. It should compare before
// using the value as one.
int QLMFFILEDUPLICATEDESCRIPTOR(const int* piFile) {
  QLMF_NEED(piFile, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_DuplicateDescriptor(*piFile);
}
// Both arguments are handles held in Fortran integers, and both have the same type, so the
// compiler can't notice a swap. The file comes first, then the block, as in QLMAFile_WriteBlock.
int QLMFFILEWRITEBLOCK(const int* piFile, const int* piBlock) {
  QLMF_NEED(piFile && piBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_WriteBlock(*piFile, *piBlock);
}
// Works from a name like QLMFFILEAPPENDFILE. A name of length 0 passes the address test as long as
// its address is set, so it is the C function that decides what an empty name means.
int QLMFFILEOPENQLMFILE(const char* pszFileName, size_t nLength) {
  QLMF_NEED(pszFileName, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(pszFileName, qlmf_length(nLength));
  return QLMAFile_OpenQLMFile(~s);
}
// From here on the read side begins, with arguments named i... although they are still addresses.
// The prefix says nothing about how a value is passed; the type const int* does.
int QLMFFILEGETNUMBLOCKS(const int* iFile) {
  QLMF_NEED(iFile, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetNumBlocks(*iFile);
}
// The index goes through unchanged. There is no shift between Fortran's usual count from 1 and a C
// count from 0, so an iBlockIdx of 1 reaches QLMAFile_GetBlock as 1, and the caller has to use the
// base that function expects.
int QLMFFILEGETBLOCK(const int* iFile, const int* iBlockIdx) {
  QLMF_NEED(iFile && iBlockIdx, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetBlock(*iFile, *iBlockIdx);
}
// Goes together with QLMFFILEGETBLOCKBYTYPE: this one gives the count for a block type, and the
// same type is then passed there with an index. A caller that loops must use this count, not the
// one from QLMFFILEGETNUMBLOCKS, which has no type argument.
int QLMFFILEGETNUMBLOCKSBYTYPE(const int* iFile, const int* iBlockType) {
  QLMF_NEED(iFile && iBlockType, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetNumBlocksByType(*iFile, *iBlockType);
}
// The index here is passed along with a type, so it is not interchangeable with the index given to
// QLMFFILEGETBLOCK. Like that one it is forwarded without any shift or range test.
int QLMFFILEGETBLOCKBYTYPE(const int* iFile, const int* iBlockType, const int* iBlockIdx) {
  QLMF_NEED(iFile && iBlockType && iBlockIdx, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetBlockByType(*iFile, *iBlockType, *iBlockIdx);
}
// Has the same three-integer shape as QLMFFILEGETBLOCKBYTYPE, but the last argument is an ID and
// not a position. Mixing up the two routines gives no compile error, only a lookup by the wrong
// kind of number.
int QLMFFILEGETBLOCKBYID(const int* iFile, const int* iBlockType, const int* iBlockID) {
  QLMF_NEED(iFile && iBlockType && iBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetBlockByID(*iFile, *iBlockType, *iBlockID);
}
// Only the block's own handle is needed; no file handle goes along. The value is read from the
// address before the call, as with the other handles.
int QLMFFILEGETBLOCKTYPE(const int* iBlockPointerID) {
  QLMF_NEED(iBlockPointerID, QLMAERR_INVALID_PARAMETERS);
  return QLMAFile_GetBlockType(*iBlockPointerID);
}
// The setting is an int read through its address and passed on as it stands. With a null address
// the routine returns before the C function is called, so the earlier setting is left alone.
void QLMFFILESETOUTPUTDEBUGERROR(const int* pbOutputErrors) {
  QLMF_NEED(pbOutputErrors, );
  QLMAFile_SetOutputDebugError(*pbOutputErrors);
}
// The message is converted like a file name, and the C function is not called at all if its
// address is missing. As nothing is returned, the debug build's report is the only sign of that
// case.
void QLMFFILESHOWDEBUGERROR(const char* szErrorMsg, size_t nLength) {
  QLMF_NEED(szErrorMsg, );
  const QLString s = QLMAGetFortranString(szErrorMsg, qlmf_length(nLength));
  QLMAFile_ShowDebugError(~s);
}
// Here text travels outwards, so no QLString is made: the C function writes straight into the
// Fortran variable. The hidden length is its capacity, and passing it on is what tells the C
// function where the variable ends. Nothing is padded or trimmed afterwards in this routine. If
// either address is missing, the buffer keeps its former content.
void QLMFFILEGETERRORMESSAGE(const int* iErrorCode, char* szErrorMsg, size_t nLength) {
  QLMF_NEED(iErrorCode && szErrorMsg, );
  QLMAFile_GetErrorMessageFromErrorCode(*iErrorCode, szErrorMsg, qlmf_length(nLength));
}
// The result is either the new block's handle or, with a missing address,
// QLMAERR_INVALID_PARAMETERS. piBlockID is the caller's own number for the block and is not the
// handle; the node block routines below take the handle.
int QLMFNODEBLOCKCREATE(const int* piBlockID, const int* pbWithNodeIDs) {
  QLMF_NEED(piBlockID && pbWithNodeIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_Create(*piBlockID, *pbWithNodeIDs);
}
// Only the address is tested. A handle of 0, or one already deleted, gets past this check and goes
// to QLMANodeBlock_Delete, because this layer keeps no record of handles.
void QLMFNODEBLOCKDELETE(const int* piNodeBlock) {
  QLMF_NEED(piNodeBlock, );
  QLMANodeBlock_Delete(*piNodeBlock);
}
// pfCoordinates is passed on as an address because it is an array, while the count is read and
// passed by value. The count is not compared with anything here: 0 or a negative number goes
// through, and a count larger than the Fortran array can't be detected.
int QLMFNODEBLOCKSETNODES(const int* piNodeBlock, const float* pfCoordinates, const int* piNumCoordinates) {
  QLMF_NEED(piNodeBlock && pfCoordinates && piNumCoordinates, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_SetNodes(*piNodeBlock, pfCoordinates, *piNumCoordinates);
}
// A single count is passed for two arrays, the coordinates and the IDs, so both have to be filled
// to match it. The IDs are compulsory here; a caller without them has QLMFNODEBLOCKSETNODES.
int QLMFNODEBLOCKSETNODESWITHIDS(const int* piNodeBlock, const float* pfCoordinates, const int* piNumCoordinates, const int* piNodeIDs) {
  QLMF_NEED(piNodeBlock && pfCoordinates && piNumCoordinates && piNodeIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_SetNodesWithIDs(*piNodeBlock, pfCoordinates, *piNumCoordinates, piNodeIDs);
}
// Forwards just a number and no data, which makes it the companion of the routines that add one
// node per call. The other way is QLMFNODEBLOCKSETNODES, where count and coordinates arrive
// together.
int QLMFNODEBLOCKSETNUMNODES(const int* piNodeBlock, const int* piNumNodes) {
  QLMF_NEED(piNodeBlock && piNumNodes, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_SetNumNodes(*piNodeBlock, *piNumNodes);
}
int QLMFNODEBLOCKADDNODE(const int* piNodeBlock, const float* pfX, const float* pfY, const float* pfZ) {
  QLMF_NEED(piNodeBlock && pfX && pfY && pfZ, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_AddNode(*piNodeBlock, *pfX, *pfY, *pfZ);
}
// The ID comes last, after the coordinates, which is also its place in the C call. It is an
// INTEGER between REAL neighbours, and passing the arguments in another order would read float
// bits as an int, as an implicit Fortran interface does not check types.
int QLMFNODEBLOCKADDNODEWITHID(const int* piNodeBlock, const float* pfX, const float* pfY, const float* pfZ, const int* piNodeID) {
  QLMF_NEED(piNodeBlock && pfX && pfY && pfZ && piNodeID, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_AddNodeWithID(*piNodeBlock, *pfX, *pfY, *pfZ, *piNodeID);
}
// Gives the number needed before fetching the arrays with QLMFNODEBLOCKGETNODES and
// QLMFNODEBLOCKGETNODEIDS. The refusal code comes back through the same int, so it should be ruled
// out before the result is used as an array size.
int QLMFNODEBLOCKGETNUMNODES(const int* piNodeBlock) {
  QLMF_NEED(piNodeBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_GetNumNodes(*piNodeBlock);
}
// The array's size is not among the arguments, so neither this routine nor the C function can tell
// whether it is big enough. The caller has to dimension it beforehand, starting from the count
// that QLMFNODEBLOCKGETNUMNODES returns.
int QLMFNODEBLOCKGETNODES(const int* piNodeBlock, float* pafNodes) {
  QLMF_NEED(piNodeBlock && pafNodes, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_GetNodes(*piNodeBlock, pafNodes);
}
// Fills an integer array and has no size argument either, so the same duty to dimension it in
// advance applies. The int returned is the C function's result; the IDs arrive only through
// paiNodeIDs.
int QLMFNODEBLOCKGETNODEIDS(const int* piNodeBlock, int* paiNodeIDs) {
  QLMF_NEED(piNodeBlock && paiNodeIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMANodeBlock_GetNodeIDs(*piNodeBlock, paiNodeIDs);
}
// Two flags follow the block ID, both ints read through addresses and forwarded without being
// reduced to 0 or 1. What was chosen can be asked for later with QLMFELEMBLOCKHASELEMENTIDS and
// QLMFELEMBLOCKGETREFERNODESBYIDS.
int QLMFELEMBLOCKCREATE(const int* piBlockID, const int* pbWithElementIDs, const int* pbReferNodeByIDs) {
  QLMF_NEED(piBlockID && pbWithElementIDs && pbReferNodeByIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_Create(*piBlockID, *pbWithElementIDs, *pbReferNodeByIDs);
}
// With a null address it returns before the C function is reached. As in QLMFFILEDELETE, the
// handle variable in the Fortran program is not altered.
void QLMFELEMBLOCKDELETE(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, );
  QLMAElementBlock_Delete(*piElementBlock);
}
// The second argument is the ID of a node block, the number given to QLMFNODEBLOCKCREATE as
// piBlockID, and not the handle that routine returned. Both are plain integers, so confusing them
// is not caught by any type check.
void QLMFELEMBLOCKSETNODEBLOCKID(const int* piElementBlock, const int* piNodeBlockID) {
  QLMF_NEED(piElementBlock && piNodeBlockID, );
  QLMAElementBlock_SetNodeBlockID(*piElementBlock, *piNodeBlockID);
}
// The length here is a listed argument, an INTEGER passed by address, and no hidden count is read.
// That is why it appears in the address test and is a const int* where the other name setters have
// a size_t.
void QLMFELEMBLOCKSETPARTNAME(const int* piElementBlock, const char* pszPartName, const int* piNameLength) {
  QLMF_NEED(piElementBlock && pszPartName && piNameLength, );
  // As the length is already an int, qlmf_length is not needed and the clamp is written out: 12
  // stays 12, and -3 becomes 0. This keeps the rule that the conversion does not receive a
  // negative count.
  const QLString s = QLMAGetFortranString(pszPartName, *piNameLength < 0 ? 0 : *piNameLength);
  QLMAElementBlock_SetPartName(*piElementBlock, ~s);
}
// Returns nothing, so the caller learns of no failure from it. The value can be read back with
// QLMFELEMBLOCKGETPARTID.
void QLMFELEMBLOCKSETPARTID(const int* piElementBlock, const int* piPartID) {
  QLMF_NEED(piElementBlock && piPartID, );
  QLMAElementBlock_SetPartID(*piElementBlock, *piPartID);
}
// piElementType is one value that holds for the whole call, so elements of different types need
// separate calls. The length of the node list is not passed, only the number of elements; a list
// that is too short for that number can't be noticed here.
int QLMFELEMBLOCKADDELEMS(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piNumElements) {
  QLMF_NEED(piElementBlock && piElementType && piElementNodes && piNumElements, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElements(*piElementBlock, *piElementType, piElementNodes, *piNumElements);
}
// Adds the ID array as the last argument, after the count. piNumElements is the only count in the
// call, so the IDs and the node list both have to agree with it.
int QLMFELEMBLOCKADDELEMSWITHIDS(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piNumElements, const int* piElementIDs) {
  QLMF_NEED(piElementBlock && piElementType && piElementNodes && piNumElements && piElementIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElementsWithIDs(*piElementBlock, *piElementType, piElementNodes, *piNumElements, piElementIDs);
}
// No count at all is passed for this single element, yet piElementNodes is an array and stays an
// address. How many entries are read from it is left to the C function, which gets the element
// type to go by.
int QLMFELEMBLOCKADDELEM(const int* piElementBlock, const int* piElementType, const int* piElementNodes) {
  QLMF_NEED(piElementBlock && piElementType && piElementNodes, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElement(*piElementBlock, *piElementType, piElementNodes);
}
// Here the ID is a single value and is dereferenced, while in QLMFELEMBLOCKADDELEMSWITHIDS
// piElementIDs is an array and is passed on as an address. The star in front of the argument is
// the whole difference, so it matters when one routine is copied from the other.
int QLMFELEMBLOCKADDELEMWITHID(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piElementID) {
  QLMF_NEED(piElementBlock && piElementType && piElementNodes && piElementID, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElementWithID(*piElementBlock, *piElementType, piElementNodes, *piElementID);
}
// The cross section and the direction are single IDs, read once and applied to the call as a
// whole, while the element IDs are an array. A group of elements with another section or direction
// therefore needs its own call.
int QLMFELEMBLOCKADDELEMENTSWITHXSCT(const int* piElementBlock, const int* iElementType, const int* piElementNodes, const int* iNumElements, const int* piElementIDs, const int* iCrossSectionID, const int* iDirectionID) {
  QLMF_NEED(piElementBlock && iElementType && piElementNodes && iNumElements && piElementIDs && iCrossSectionID && iDirectionID, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElementsWithXSection(*piElementBlock, *iElementType, piElementNodes, *iNumElements, piElementIDs, *iCrossSectionID, *iDirectionID);
}
// The one-element form: the element ID is a value here and no count is passed. The order of the
// last three integers is element, cross section, direction, the same as in the C call, and a swap
// among them would not be caught.
int QLMFELEMBLOCKADDELEMENTWITHXNID(const int* piElementBlock, const int* iElementType, const int* piElementNodes, const int* iElementID, const int* iCrossSectionID, const int* iDirectionID) {
  QLMF_NEED(piElementBlock && iElementType && piElementNodes && iElementID && iCrossSectionID && iDirectionID, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_AddElementWithXSectAndID(*piElementBlock, *iElementType, piElementNodes, *iElementID, *iCrossSectionID, *iDirectionID);
}
// Returns an int that may be either the node block's ID or the refusal code. To get from the ID to
// the block itself a reader can use QLMFFILEGETBLOCKBYID, which also wants the file and the block
// type.
int QLMFELEMBLOCKGETNODEBLOCKID(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetNodeBlockID(*piElementBlock);
}
int QLMFELEMBLOCKGETPARTID(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetPartID(*piElementBlock);
}
// Unlike the void name setter, this returns an int, so a refusal is visible to the caller. The
// length here is the hidden one, cut to a non-negative int, and tells the C function how much room
// the Fortran variable has; with 0 there is no room at all.
int QLMFELEMBLOCKGETPARTNAME(const int* piElementBlock, char* pszPartName, size_t nLength) {
  QLMF_NEED(piElementBlock && pszPartName, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetPartName(*piElementBlock, pszPartName, qlmf_length(nLength));
}
// Counts elements over the block, whereas the group routines below work on parts of it. The number
// helps with dimensioning an ID array, but it does not size a node list, for which
// QLMFELEMBLOCKGETNUMELEMENTNODES is the counterpart.
int QLMFELEMBLOCKGETNUMELEMENTS(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetNumElements(*piElementBlock);
}
int QLMFELEMBLOCKGETNUMELEMENTNODES(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetNumElementNodes(*piElementBlock);
}
// The int is handed back as the C function gave it, so a Fortran caller should compare it as an
// INTEGER. It must also keep the refusal code in mind, since a plain test for non-zero would take
// any non-zero error value for a yes.
int QLMFELEMBLOCKHASELEMENTIDS(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_HasElementIDs(*piElementBlock);
}
int QLMFELEMBLOCKGETREFERNODESBYIDS(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetReferNodesByIDs(*piElementBlock);
}
// Gives the number of groups for a loop over QLMFELEMBLOCKGETELEMENTGROUPINFO and
// QLMFELEMBLOCKGETELEMENTGROUP. The usual order is this count, then the info for one group, then
// its data, because the arrays of the last call have to be sized first.
int QLMFELEMBLOCKGETNUMELEMENTGROUPS(const int* piElementBlock) {
  QLMF_NEED(piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetNumElementGroups(*piElementBlock);
}
// The block and the group index are read here, but the three results stay addresses for the C
// function to write to. All three must be given, even by a caller that wants only one of them, or
// the call is refused and none is written.
int QLMFELEMBLOCKGETELEMENTGROUPINFO(const int* piElementBlock, const int* iGroupIdx, int* paiElementType, int* paiNumElements, int* paiNumElementNodes) {
  QLMF_NEED(piElementBlock && iGroupIdx && paiElementType && paiNumElements && paiNumElementNodes, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetElementGroupInfo(*piElementBlock, *iGroupIdx, paiElementType, paiNumElements, paiNumElementNodes);
}
// Both arrays are required by the test, so a caller interested only in the nodes still has to
// supply an ID array. Neither size is passed; the numbers from QLMFELEMBLOCKGETELEMENTGROUPINFO
// for the same iGroupIdx are what to dimension them by.
int QLMFELEMBLOCKGETELEMENTGROUP(const int* piElementBlock, const int* iGroupIdx, int* paiElementNodes, int* paiElementIDs) {
  QLMF_NEED(piElementBlock && iGroupIdx && paiElementNodes && paiElementIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementBlock_GetElementGroup(*piElementBlock, *iGroupIdx, paiElementNodes, paiElementIDs);
}
// Takes no block ID, in contrast to the node, element and result blocks, so there is also no
// address to test. The returned handle is how the Fortran program refers to this block afterwards.
int QLMFGEOBLOCKCREATE() {
  return QLMAGeometryBlock_Create();
}
void QLMFGEOBLOCKDELETE(const int* piGeoBlock) {
  QLMF_NEED(piGeoBlock, );
  QLMAGeometryBlock_Delete(*piGeoBlock);
}
// The handle is tested together with the text, before the conversion, so no string is built for a
// call that is going to be refused. The converted copy exists only for the length of this routine.
void QLMFGEOBLOCKSETNAME(const int* piGeoBlock, const char* pszGeoName, size_t nLength) {
  QLMF_NEED(piGeoBlock && pszGeoName, );
  const QLString s = QLMAGetFortranString(pszGeoName, qlmf_length(nLength));
  QLMAGeometryBlock_SetName(*piGeoBlock, ~s);
}
// piElementBlockIDs is an array of IDs and goes through as an address, with its entry count beside
// it by value. This form has no step argument; the variant with ATSTEP takes one.
int QLMFGEOBLOCKSETGEOELEMBLOCKS(const int* piGeoBlock, const int* piElementBlockIDs, const int* piNumBlocks) {
  QLMF_NEED(piGeoBlock && piElementBlockIDs && piNumBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_SetGeometryElementBlocks(*piGeoBlock, piElementBlockIDs, *piNumBlocks);
}
// The step is added as the last argument, behind the count. Both are plain integers standing side
// by side, so giving them the wrong way round would compile and send the step number as the length
// of the ID array.
int QLMFGEOBLOCKSETGEOELEMBLOCKSATSTEP(const int* piGeoBlock, const int* piElementBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piGeoBlock && piElementBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_SetGeometryElementBlocksAtStep(*piGeoBlock, piElementBlockIDs, *piNumBlocks, *piStep);
}
// Adds one block per call, so piElementBlock is dereferenced here, unlike the array in
// QLMFGEOBLOCKSETGEOELEMBLOCKS. A caller passing an array by mistake would get only its first
// entry through.
int QLMFGEOBLOCKADDGEOELEMBLOCK(const int* piGeoBlock, const int* piElementBlock) {
  QLMF_NEED(piGeoBlock && piElementBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_AddGeometryElementBlock(*piGeoBlock, *piElementBlock);
}
int QLMFGEOBLOCKADDGEOELEMBLOCKATSTEP(const int* piGeoBlock, const int* piElementBlock, const int* piStep) {
  QLMF_NEED(piGeoBlock && piElementBlock && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_AddGeometryElementBlockAtStep(*piGeoBlock, *piElementBlock, *piStep);
}
// Gives the number of steps, which is what bounds the iStepIndex argument of the routines that
// follow. The base of that index is the C function's matter, as no shift is made here.
int QLMFGEOBLOCKGETNUMSTEPS(const int* piGeoBlock) {
  QLMF_NEED(piGeoBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_GetNumSteps(*piGeoBlock);
}
// Takes a step index, not a step number. The two are separate things in this interface, and
// QLMFGEOBLOCKGETSTEPINDEX leads from the number to the index when only the number is known.
int QLMFGEOBLOCKGETNUMELEMENTBLOCKS(const int* piGeoBlock, const int* iStepIndex) {
  QLMF_NEED(piGeoBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_GetNumElementBlocks(*piGeoBlock, *iStepIndex);
}
int QLMFGEOBLOCKGETSTEPNUMBER(const int* piGeoBlock, const int* iStepIndex) {
  QLMF_NEED(piGeoBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_GetStepNumber(*piGeoBlock, *iStepIndex);
}
// The reverse of QLMFGEOBLOCKGETSTEPNUMBER. An error value and an index come back through the same
// int, so the result should be looked at before it is passed on as iStepIndex.
int QLMFGEOBLOCKGETSTEPINDEX(const int* piGeoBlock, const int* iStepNumber) {
  QLMF_NEED(piGeoBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_GetStepIndex(*piGeoBlock, *iStepNumber);
}
// The array must have room for the number that QLMFGEOBLOCKGETNUMELEMENTBLOCKS gives for the same
// step index. There is no capacity argument, so a shorter array would be overrun without this
// routine being able to tell.
int QLMFGEOBLOCKGETELEMENTBLOCKS(const int* piGeoBlock, const int* iStepIndex, int* paiElementBlocks) {
  QLMF_NEED(piGeoBlock && iStepIndex && paiElementBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMAGeometryBlock_GetElementBlocks(*piGeoBlock, *iStepIndex, paiElementBlocks);
}
// The dimension is fixed when the block is created, and the routines that fill it come in matching
// 1D and 3D forms. Nothing here remembers the dimension, so choosing the form that fits is up to
// the caller. The flag is again passed as the raw int.
int QLMFRESBLOCKCREATE(const int* piBlockID, const int* piDimension, const int* piResultMapping, const int* pbMapToItemIDs) {
  QLMF_NEED(piBlockID && piDimension && piResultMapping && pbMapToItemIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_Create(*piBlockID, *piDimension, *piResultMapping, *pbMapToItemIDs);
}
void QLMFRESBLOCKDELETE(const int* piResBlock) {
  QLMF_NEED(piResBlock, );
  QLMAResultBlock_Delete(*piResBlock);
}
// The target is named by block ID and not by handle, and it is set separately from creation.
// QLMFPOSITIONRESBLOCKCREATE differs in this, as it takes the ID of the mapped block straight
// away.
void QLMFRESBLOCKSETMAPTOBLOCKID(const int* piResBlock, const int* piBlockID) {
  QLMF_NEED(piResBlock && piBlockID, );
  QLMAResultBlock_SetMapToBlockID(*piResBlock, *piBlockID);
}
// The values are passed as one array with one count. The call has the same shape as
// QLMFRESBLOCKSETRES3D, so using the wrong one is neither a compile nor a link error.
int QLMFRESBLOCKSETRES1D(const int* piResBlock, const float* pfResults, const int* piNumResults) {
  QLMF_NEED(piResBlock && pfResults && piNumResults, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_SetResults1D(*piResBlock, pfResults, *piNumResults);
}
// piMapToItemIDs runs alongside the results and shares their count, so its entries belong to the
// results by position. It has to be present; without a map there is QLMFRESBLOCKSETRES1D.
int QLMFRESBLOCKSETRES1DWITHMAP(const int* piResBlock, const float* pfResults, const int* piNumResults, const int* piMapToItemIDs) {
  QLMF_NEED(piResBlock && pfResults && piNumResults && piMapToItemIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_SetResults1DWithMap(*piResBlock, pfResults, *piNumResults, piMapToItemIDs);
}
// piNumResults is forwarded unchanged and not multiplied or divided by three for the vector
// components. The caller must therefore give the count in the unit QLMAResultBlock_SetResults3D
// uses.
int QLMFRESBLOCKSETRES3D(const int* piResBlock, const float* pfResults, const int* piNumResults) {
  QLMF_NEED(piResBlock && pfResults && piNumResults, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_SetResults3D(*piResBlock, pfResults, *piNumResults);
}
int QLMFRESBLOCKSETRES3DWITHMAP(const int* piResBlock, const float* pfResults, const int* piNumResults, const int* piMapToItemIDs) {
  QLMF_NEED(piResBlock && pfResults && piNumResults && piMapToItemIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_SetResults3DWithMap(*piResBlock, pfResults, *piNumResults, piMapToItemIDs);
}
// Announces a number without any data, as QLMFNODEBLOCKSETNUMNODES does for nodes. It goes with
// the routines below that add one result per call.
int QLMFRESBLOCKSETNUMRES(const int* piResBlock, const int* piNumResults) {
  QLMF_NEED(piResBlock && piNumResults, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_SetNumResults(*piResBlock, *piNumResults);
}
// Takes one scalar, read from its address as a 4-byte float. Vectors have their own routine with
// three addresses, QLMFRESBLOCKADDRESBYCOMP.
int QLMFRESBLOCKADDRES(const int* piResBlock, const float* pfScalarResult) {
  QLMF_NEED(piResBlock && pfScalarResult, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_AddResult(*piResBlock, *pfScalarResult);
}
int QLMFRESBLOCKADDRESWITHMAP(const int* piResBlock, const float* pfScalarResult, const int* piMapToItemID) {
  QLMF_NEED(piResBlock && pfScalarResult && piMapToItemID, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_AddResultWithMap(*piResBlock, *pfScalarResult, *piMapToItemID);
}
int QLMFRESBLOCKADDRESBYCOMP(const int* piResBlock, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ) {
  QLMF_NEED(piResBlock && pfVectorX && pfVectorY && pfVectorZ, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_AddResultByComponent(*piResBlock, *pfVectorX, *pfVectorY, *pfVectorZ);
}
// The item ID is the last of five addresses and the only INTEGER after the three REALs. All of
// them are tested first, so a result is never handed over with part of its components missing.
int QLMFRESBLOCKADDRESBYCOMPWITHMAP(const int* piResBlock, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ, const int* piMapToItemID) {
  QLMF_NEED(piResBlock && pfVectorX && pfVectorY && pfVectorZ && piMapToItemID, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_AddResultByComponentWithMap(*piResBlock, *pfVectorX, *pfVectorY, *pfVectorZ, *piMapToItemID);
}
int QLMFRESBLOCKGETNUMRES(const int* piResBlock) {
  QLMF_NEED(piResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetNumResults(*piResBlock);
}
// Returns the mapping as the integer code the C function uses, the same kind of value that went in
// as piResultMapping when the block was created. It is not translated for Fortran in any way.
int QLMFRESBLOCKGETRESULTMAPPING(const int* piResBlock) {
  QLMF_NEED(piResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetResultMapping(*piResBlock);
}
int QLMFRESBLOCKGETMAPTOBLOCKID(const int* piResBlock) {
  QLMF_NEED(piResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetMapToBlockID(*piResBlock);
}
int QLMFRESBLOCKGETDIMENSION(const int* piResBlock) {
  QLMF_NEED(piResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetDimension(*piResBlock);
}
// Worth asking before QLMFRESBLOCKGETMAPTOITEMIDS, whose array has to be provided by the caller.
// The answer is an int, not a Fortran LOGICAL.
int QLMFRESBLOCKHASMAPTOITEMIDS(const int* piResBlock) {
  QLMF_NEED(piResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_HasMapToItemIDs(*piResBlock);
}
// The number of floats to make room for depends on both QLMFRESBLOCKGETNUMRES and
// QLMFRESBLOCKGETDIMENSION, so a caller should ask for both before it dimensions the array. No
// size is passed along that could limit the writing.
int QLMFRESBLOCKGETRESULTS(const int* piResBlock, float* pafResults) {
  QLMF_NEED(piResBlock && pafResults, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetResults(*piResBlock, pafResults);
}
int QLMFRESBLOCKGETMAPTOITEMIDS(const int* piResBlock, int* paiMaps) {
  QLMF_NEED(piResBlock && paiMaps, QLMAERR_INVALID_PARAMETERS);
  return QLMAResultBlock_GetMapToItemIDs(*piResBlock, paiMaps);
}
// The scalar block refers to result blocks by their IDs and holds no values passed through this
// interface itself. The values go in through the result block routines, and the link between the
// two is made below for each step.
int QLMFSCALBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_Create(*piBlockID);
}
void QLMFSCALBLOCKDELETE(const int* piScalBlock) {
  QLMF_NEED(piScalBlock, );
  QLMAScalarBlock_Delete(*piScalBlock);
}
void QLMFSCALBLOCKSETNAME(const int* piScalBlock, const char* pszResultName, size_t nLength) {
  QLMF_NEED(piScalBlock && pszResultName, );
  const QLString s = QLMAGetFortranString(pszResultName, qlmf_length(nLength));
  QLMAScalarBlock_SetName(*piScalBlock, ~s);
}
void QLMFSCALBLOCKSETRESID(const int* piScalBlock, const int* piResultID) {
  QLMF_NEED(piScalBlock && piResultID, );
  QLMAScalarBlock_SetResultID(*piScalBlock, *piResultID);
}
// Returns nothing, and a missing address leaves the section ID as it was. Vector blocks have the
// same setter, while displacement and transformation blocks have none here.
void QLMFSCALBLOCKSETRESSECTIONID(const int* piScalBlock, const int* piSectionID) {
  QLMF_NEED(piScalBlock && piSectionID, );
  QLMAScalarBlock_SetResultSectionID(*piScalBlock, *piSectionID);
}
// One call covers one step: the array holds the IDs for that step, and the count stands before the
// step. For several steps the caller repeats the call with another piStep.
int QLMFSCALBLOCKSETRESBLOCKS(const int* piScalBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piScalBlock && piResultBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_SetResultBlocks(*piScalBlock, piResultBlockIDs, *piNumBlocks, *piStep);
}
// The single-ID form, so the count is gone and the step moves up to third place. Turning a call to
// QLMFSCALBLOCKSETRESBLOCKS into this one means dropping the third argument, not just changing the
// name.
int QLMFSCALBLOCKADDRESBLOCK(const int* piScalBlock, const int* piResultBlockID, const int* piStep) {
  QLMF_NEED(piScalBlock && piResultBlockID && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_AddResultBlock(*piScalBlock, *piResultBlockID, *piStep);
}
// The Fortran variable is used directly as the output buffer and its hidden length as the
// capacity. A name setter needs a converted copy, but a getter must not make one, or the text
// would never reach the caller.
int QLMFSCALBLOCKGETNAME(const int* piScalBlock, char* pszName, size_t nLength) {
  QLMF_NEED(piScalBlock && pszName, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetName(*piScalBlock, pszName, qlmf_length(nLength));
}
int QLMFSCALBLOCKGETRESULTID(const int* piScalBlock) {
  QLMF_NEED(piScalBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetResultID(*piScalBlock);
}
int QLMFSCALBLOCKGETRESULTSECTIONID(const int* piScalBlock) {
  QLMF_NEED(piScalBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetResultSectionID(*piScalBlock);
}
int QLMFSCALBLOCKGETNUMSTEPS(const int* piScalBlock) {
  QLMF_NEED(piScalBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetNumSteps(*piScalBlock);
}
// To read a scalar block completely, a caller goes from QLMFSCALBLOCKGETNUMSTEPS to this count for
// each step index, and then to QLMFSCALBLOCKGETRESULTBLOCKS with an array of that size.
int QLMFSCALBLOCKGETNUMRESULTBLOCKS(const int* piScalBlock, const int* iStepIndex) {
  QLMF_NEED(piScalBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetNumResultBlocks(*piScalBlock, *iStepIndex);
}
int QLMFSCALBLOCKGETSTEPNUMBER(const int* piScalBlock, const int* iStepIndex) {
  QLMF_NEED(piScalBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetStepNumber(*piScalBlock, *iStepIndex);
}
// Needed because the writing routines are given a step while the reading ones take an index. The
// lookup happens in the C function; no list of steps is kept on this side.
int QLMFSCALBLOCKGETSTEPINDEX(const int* piScalBlock, const int* iStepNumber) {
  QLMF_NEED(piScalBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetStepIndex(*piScalBlock, *iStepNumber);
}
int QLMFSCALBLOCKGETRESULTBLOCKS(const int* piScalBlock, const int* iStepIndex, int* paiResultBlocks) {
  QLMF_NEED(piScalBlock && iStepIndex && paiResultBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMAScalarBlock_GetResultBlocks(*piScalBlock, *iStepIndex, paiResultBlocks);
}
// The vector block routines repeat the scalar ones argument for argument, but the handles are not
// interchangeable on that account: each routine passes its handle to the C function of its own
// block type, whatever the handle belongs to.
int QLMFVECBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_Create(*piBlockID);
}
void QLMFVECBLOCKDELETE(const int* piVecBlock) {
  QLMF_NEED(piVecBlock, );
  QLMAVectorBlock_Delete(*piVecBlock);
}
void QLMFVECBLOCKSETNAME(const int* piVecBlock, const char* pszResultName, size_t nLength) {
  QLMF_NEED(piVecBlock && pszResultName, );
  const QLString s = QLMAGetFortranString(pszResultName, qlmf_length(nLength));
  QLMAVectorBlock_SetName(*piVecBlock, ~s);
}
void QLMFVECBLOCKSETRESID(const int* piVecBlock, const int* piResultID) {
  QLMF_NEED(piVecBlock && piResultID, );
  QLMAVectorBlock_SetResultID(*piVecBlock, *piResultID);
}
void QLMFVECBLOCKSETRESSECTIONID(const int* piVecBlock, const int* piSectionID) {
  QLMF_NEED(piVecBlock && piSectionID, );
  QLMAVectorBlock_SetResultSectionID(*piVecBlock, *piSectionID);
}
// The IDs are those of result blocks, the numbers given to QLMFRESBLOCKCREATE as piBlockID.
// Passing the handles returned by that routine would look just as valid to this layer.
int QLMFVECBLOCKSETRESBLOCKS(const int* piVecBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piVecBlock && piResultBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_SetResultBlocks(*piVecBlock, piResultBlockIDs, *piNumBlocks, *piStep);
}
// The parameter is called piResultBlock, but it is used like piResultBlockID in the scalar
// version: one integer is read and passed in second place, followed by the step.
int QLMFVECBLOCKADDRESBLOCK(const int* piVecBlock, const int* piResultBlock, const int* piStep) {
  QLMF_NEED(piVecBlock && piResultBlock && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_AddResultBlock(*piVecBlock, *piResultBlock, *piStep);
}
int QLMFVECBLOCKGETNAME(const int* piVecBlock, char* pszResultName, size_t nLength) {
  QLMF_NEED(piVecBlock && pszResultName, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetName(*piVecBlock, pszResultName, qlmf_length(nLength));
}
int QLMFVECBLOCKGETRESULTID(const int* piVecBlock) {
  QLMF_NEED(piVecBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetResultID(*piVecBlock);
}
int QLMFVECBLOCKGETRESULTSECTIONID(const int* piVecBlock) {
  QLMF_NEED(piVecBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetResultSectionID(*piVecBlock);
}
int QLMFVECBLOCKGETNUMSTEPS(const int* piVecBlock) {
  QLMF_NEED(piVecBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetNumSteps(*piVecBlock);
}
int QLMFVECBLOCKGETNUMRESULTBLOCKS(const int* piVecBlock, const int* iStepIndex) {
  QLMF_NEED(piVecBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetNumResultBlocks(*piVecBlock, *iStepIndex);
}
int QLMFVECBLOCKGETSTEPNUMBER(const int* piVecBlock, const int* iStepIndex) {
  QLMF_NEED(piVecBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetStepNumber(*piVecBlock, *iStepIndex);
}
int QLMFVECBLOCKGETSTEPINDEX(const int* piVecBlock, const int* iStepNumber) {
  QLMF_NEED(piVecBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetStepIndex(*piVecBlock, *iStepNumber);
}
// The IDs come back in the caller's array and the int result only tells how the call went. A
// missing array is refused, so this routine can't be used to ask for the count; that is what
// QLMFVECBLOCKGETNUMRESULTBLOCKS is for.
int QLMFVECBLOCKGETRESULTBLOCKS(const int* piVecBlock, const int* iStepIndex, int* paiResultBlocks) {
  QLMF_NEED(piVecBlock && iStepIndex && paiResultBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMAVectorBlock_GetResultBlocks(*piVecBlock, *iStepIndex, paiResultBlocks);
}
// Displacement blocks follow the scalar and vector pattern with one exception: in place of a
// section ID they have the relative setting, with a setter and a getter of its own.
int QLMFDISPBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_Create(*piBlockID);
}
void QLMFDISPBLOCKDELETE(const int* piDispBlock) {
  QLMF_NEED(piDispBlock, );
  QLMADisplacementBlock_Delete(*piDispBlock);
}
void QLMFDISPBLOCKSETNAME(const int* piDispBlock, const char* pszResultName, size_t nLength) {
  QLMF_NEED(piDispBlock && pszResultName, );
  const QLString s = QLMAGetFortranString(pszResultName, qlmf_length(nLength));
  QLMADisplacementBlock_SetName(*piDispBlock, ~s);
}
void QLMFDISPBLOCKSETRESID(const int* piDispBlock, const int* piResultID) {
  QLMF_NEED(piDispBlock && piResultID, );
  QLMADisplacementBlock_SetResultID(*piDispBlock, *piResultID);
}
// The setting is passed as the int at its address. Since nothing is returned, a caller that wants
// to be sure has to read it back with QLMFDISPBLOCKGETRELATIVE.
void QLMFDISPBLOCKSETRELATIVE(const int* piDispBlock, const int* pbRelative) {
  QLMF_NEED(piDispBlock && pbRelative, );
  QLMADisplacementBlock_SetRelative(*piDispBlock, *pbRelative);
}
int QLMFDISPBLOCKSETRESBLOCKS(const int* piDispBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piDispBlock && piResultBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_SetResultBlocks(*piDispBlock, piResultBlockIDs, *piNumBlocks, *piStep);
}
int QLMFDISPBLOCKADDRESBLOCK(const int* piDispBlock, const int* piResultBlockID, const int* piStep) {
  QLMF_NEED(piDispBlock && piResultBlockID && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_AddResultBlock(*piDispBlock, *piResultBlockID, *piStep);
}
int QLMFDISPBLOCKGETNAME(const int* piDispBlock, char* pszResultName, size_t nLength) {
  QLMF_NEED(piDispBlock && pszResultName, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetName(*piDispBlock, pszResultName, qlmf_length(nLength));
}
int QLMFDISPBLOCKGETRESULTID(const int* piDispBlock) {
  QLMF_NEED(piDispBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetResultID(*piDispBlock);
}
// Returns the setting and the refusal code through the same int, so testing merely for non-zero
// could take a refused call for a block that is relative.
int QLMFDISPBLOCKGETRELATIVE(const int* piDispBlock) {
  QLMF_NEED(piDispBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetRelative(*piDispBlock);
}
int QLMFDISPBLOCKGETNUMSTEPS(const int* piDispBlock) {
  QLMF_NEED(piDispBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetNumSteps(*piDispBlock);
}
int QLMFDISPBLOCKGETNUMRESULTBLOCKS(const int* piDispBlock, const int* iStepIndex) {
  QLMF_NEED(piDispBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetNumResultBlocks(*piDispBlock, *iStepIndex);
}
int QLMFDISPBLOCKGETSTEPNUMBER(const int* piDispBlock, const int* iStepIndex) {
  QLMF_NEED(piDispBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetStepNumber(*piDispBlock, *iStepIndex);
}
int QLMFDISPBLOCKGETSTEPINDEX(const int* piDispBlock, const int* iStepNumber) {
  QLMF_NEED(piDispBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetStepIndex(*piDispBlock, *iStepNumber);
}
// The result array is filled by the C function alone, and if the test refuses the call, it keeps
// whatever it held before. A caller should check the result before reading it.
int QLMFDISPBLOCKGETRESULTBLOCKS(const int* piDispBlock, const int* iStepIndex, int* paiResultBlocks) {
  QLMF_NEED(piDispBlock && iStepIndex && paiResultBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMADisplacementBlock_GetResultBlocks(*piDispBlock, *iStepIndex, paiResultBlocks);
}
// Like a geometry block it is created without an ID, so there is nothing to read or test. All the
// step data are then attached through the returned handle.
int QLMFSTATEINFOBLOCKCREATE() {
  return QLMAStateInfoBlock_Create();
}
void QLMFSTATEINFOBLOCKDELETE(const int* piStateInfoBlock) {
  QLMF_NEED(piStateInfoBlock, );
  QLMAStateInfoBlock_Delete(*piStateInfoBlock);
}
// Sets number, reference value, value type and name of one step together. The name stands last so
// that the hidden length comes right behind it, and it must have an address: a step without a name
// needs an empty text, not a missing argument.
int QLMFSTATEINFOBLOCKSETSTEPDATA(const int* piStateInfoBlock, const int* piStep, const float* pfStepRefValue, const int* piRefValueType, const char* pszStepName, size_t nLength) {
  QLMF_NEED(piStateInfoBlock && piStep && pfStepRefValue && piRefValueType && pszStepName, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(pszStepName, qlmf_length(nLength));
  return QLMAStateInfoBlock_SetStepData(*piStateInfoBlock, *piStep, *pfStepRefValue, *piRefValueType, ~s);
}
int QLMFSTATEINFOBLOCKGETNUMSTATEINFOS(const int* piStateInfoBlock) {
  QLMF_NEED(piStateInfoBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAStateInfoBlock_GetNumStateInfos(*piStateInfoBlock);
}
// Reads by index, while the routines after it look up a step by its number. The text length is a
// plain int that stands directly after the text and is taken by value, so it does not go through
// qlmf_length and reaches the C function unchanged.
int QLMFSTATEINFOBLOCKGETSTATEINFO(const int* piStateInfoBlock, const int* iStateInfoIndex, int* piStepNumber, char* pszStepName, int iLength, float* pfStepRefValue, int* piRefValueType) {
  // The number, reference value and value type addresses are left out of this test and passed on
  // as they are. Whether one of them may be null is therefore decided by
  // QLMAStateInfoBlock_GetStateInfo and not here.
  QLMF_NEED(piStateInfoBlock && iStateInfoIndex && pszStepName, QLMAERR_INVALID_PARAMETERS);
  return QLMAStateInfoBlock_GetStateInfo(*piStateInfoBlock, *iStateInfoIndex, piStepNumber, pszStepName, iLength, pfStepRefValue, piRefValueType);
}
int QLMFSTATEINFOBLOCKGETSTEPNAME(const int* piStateInfoBlock, const int* iStepNumber, char* pszStepName, size_t nLength) {
  QLMF_NEED(piStateInfoBlock && iStepNumber && pszStepName, QLMAERR_INVALID_PARAMETERS);
  return QLMAStateInfoBlock_GetStepName(*piStateInfoBlock, *iStepNumber, pszStepName, qlmf_length(nLength));
}
// The float is delivered through pfStepValue, since the int result is taken up by the status.
// Compare QLMFSTATEINFOBLOCKGETSTEPREFTYPE, where the wanted value is itself an int and is
// returned directly.
int QLMFSTATEINFOBLOCKGETSTEPREFVALUE(const int* piStateInfoBlock, const int* iStepNumber, float* pfStepValue) {
  QLMF_NEED(piStateInfoBlock && iStepNumber && pfStepValue, QLMAERR_INVALID_PARAMETERS);
  return QLMAStateInfoBlock_GetStepRefValue(*piStateInfoBlock, *iStepNumber, pfStepValue);
}
int QLMFSTATEINFOBLOCKGETSTEPREFTYPE(const int* piStateInfoBlock, const int* iStepNumber) {
  QLMF_NEED(piStateInfoBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMAStateInfoBlock_GetStepRefType(*piStateInfoBlock, *iStepNumber);
}
int QLMFMATRIXRESBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_Create(*piBlockID);
}
void QLMFMATRIXRESBLOCKDELETE(const int* piMatrixResBlock) {
  QLMF_NEED(piMatrixResBlock, );
  QLMAMatrixResultBlock_Delete(*piMatrixResBlock);
}
// Takes the ID of an element block, not its handle. Matrices are tied to elements only; the
// general result block has a mapping code for that choice and this one has not.
void QLMFMATRIXRESBLOCKSETMAPTOELEMBLOCKID(const int* piMatrixResBlock, const int* piBlockID) {
  QLMF_NEED(piMatrixResBlock && piBlockID, );
  QLMAMatrixResultBlock_SetMapToElementBlockID(*piMatrixResBlock, *piBlockID);
}
// The matrix goes through in the order in which it lies in memory. Fortran stores arrays by
// columns, so the second float of an array M is M(2,1), not M(1,2), and no transposing is done
// here. No size is passed either, so the array must be as large as the C function expects.
int QLMFMATRIXRESBLOCKSETMATRIX(const int* piMatrixResBlock, const float* pfMatrix) {
  QLMF_NEED(piMatrixResBlock && pfMatrix, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_SetMatrix(*piMatrixResBlock, pfMatrix);
}
// Row and column are forwarded without a shift, so a Fortran pair (1,1) arrives as 1 and 1.
// Setting items one by one avoids the question of storage order that QLMFMATRIXRESBLOCKSETMATRIX
// raises.
int QLMFMATRIXRESBLOCKSETMATRIXITEM(const int* piMatrixResBlock, const int* piRow, const int* piCol, const float* pfValue) {
  QLMF_NEED(piMatrixResBlock && piRow && piCol && pfValue, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_SetMatrixItem(*piMatrixResBlock, *piRow, *piCol, *pfValue);
}
// Written in mixed case, unlike its neighbours, and extern "C" keeps that spelling in the exported
// name. A gfortran program reaches it all the same, as its alias at the end of this source is in
// lower case like the others.
int QLMFMatrixResBlockGetMapToElementBlockID(const int* piMatrixResBlock) {
  QLMF_NEED(piMatrixResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_GetMapToElementBlockID(*piMatrixResBlock);
}
// Writes the floats in the C function's order, again without transposing, so a matrix stored with
// QLMFMATRIXRESBLOCKSETMATRIX and read back here is treated the same way by this layer in both
// directions.
int QLMFMATRIXRESBLOCKGETMATRIX(const int* piMatrixResBlock, float* pafMatrix) {
  QLMF_NEED(piMatrixResBlock && pafMatrix, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_GetMatrix(*piMatrixResBlock, pafMatrix);
}
// The value comes back through pfResult, because a float could not share the int result with the
// status. If the call is refused, *pfResult is not touched.
int QLMFMATRIXRESBLOCKGETMATRIXELEMENT(const int* piMatrixResBlock, const int* iRow, const int* iCol, float* pfResult) {
  QLMF_NEED(piMatrixResBlock && iRow && iCol && pfResult, QLMAERR_INVALID_PARAMETERS);
  return QLMAMatrixResultBlock_GetMatrixElement(*piMatrixResBlock, *iRow, *iCol, pfResult);
}
// A transformation block points to matrix blocks where the scalar and vector blocks point to
// result blocks. Otherwise it is handled in the same steps: create, name, attach IDs per step, and
// delete by handle.
int QLMFTRANSBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_Create(*piBlockID);
}
void QLMFTRANSBLOCKDELETE(const int* piTransBlock) {
  QLMF_NEED(piTransBlock, );
  QLMATransformationBlock_Delete(*piTransBlock);
}
void QLMFTRANSBLOCKSETNAME(const int* piTransBlock, const char* pszResultName, size_t nLength) {
  QLMF_NEED(piTransBlock && pszResultName, );
  const QLString s = QLMAGetFortranString(pszResultName, qlmf_length(nLength));
  QLMATransformationBlock_SetName(*piTransBlock, ~s);
}
void QLMFTRANSBLOCKSETRESID(const int* piTransBlock, const int* piResultID) {
  QLMF_NEED(piTransBlock && piResultID, );
  QLMATransformationBlock_SetResultID(*piTransBlock, *piResultID);
}
// The array holds IDs as given to QLMFMATRIXRESBLOCKCREATE. IDs of ordinary result blocks are
// integers as well, and this layer passes them on without noticing the difference.
int QLMFTRANSBLOCKSETRESBLOCKS(const int* piTransBlock, const int* piMatrixBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piTransBlock && piMatrixBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_SetResultBlocks(*piTransBlock, piMatrixBlockIDs, *piNumBlocks, *piStep);
}
int QLMFTRANSBLOCKADDRESBLOCK(const int* piTransBlock, const int* piMatrixBlockID, const int* piStep) {
  QLMF_NEED(piTransBlock && piMatrixBlockID && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_AddResultBlock(*piTransBlock, *piMatrixBlockID, *piStep);
}
int QLMFTRANSBLOCKGETNAME(const int* piTransBlock, char* pszName, size_t nLength) {
  QLMF_NEED(piTransBlock && pszName, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetName(*piTransBlock, pszName, qlmf_length(nLength));
}
int QLMFTRANSBLOCKGETRESULTID(const int* piTransBlock) {
  QLMF_NEED(piTransBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetResultID(*piTransBlock);
}
int QLMFTRANSBLOCKGETNUMSTEPS(const int* piTransBlock) {
  QLMF_NEED(piTransBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetNumSteps(*piTransBlock);
}
// Gives the size for the array of QLMFTRANSBLOCKGETMATRIXBLOCKS at the same step index. Using the
// count of another step could leave that array too short.
int QLMFTRANSBLOCKGETNUMMATRIXBLOCKS(const int* piTransBlock, const int* iStepIndex) {
  QLMF_NEED(piTransBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetNumMatrixBlocks(*piTransBlock, *iStepIndex);
}
int QLMFTRANSBLOCKGETSTEPNUMBER(const int* piTransBlock, const int* iStepIndex) {
  QLMF_NEED(piTransBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetStepNumber(*piTransBlock, *iStepIndex);
}
int QLMFTRANSBLOCKGETSTEPINDEX(const int* piTransBlock, const int* iStepNumber) {
  QLMF_NEED(piTransBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetStepIndex(*piTransBlock, *iStepNumber);
}
int QLMFTRANSBLOCKGETMATRIXBLOCKS(const int* piTransBlock, const int* iStepIndex, int* paiMatrixBlocks) {
  QLMF_NEED(piTransBlock && iStepIndex && paiMatrixBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMATransformationBlock_GetMatrixBlocks(*piTransBlock, *iStepIndex, paiMatrixBlocks);
}
// The first argument is the set's own ID, which QLMFSETBLOCKGETSETID gives back. The flag is
// passed on as a raw int and concerns the set as a whole, so it is not repeated when items are
// added.
int QLMFSETBLOCKCREATE(const int* piSetID, const int* pbMapToItemIDs) {
  QLMF_NEED(piSetID && pbMapToItemIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_Create(*piSetID, *pbMapToItemIDs);
}
void QLMFSETBLOCKDELETE(const int* piSetBlock) {
  QLMF_NEED(piSetBlock, );
  QLMASetBlock_Delete(*piSetBlock);
}
void QLMFSETBLOCKSETNAME(const int* piSetBlock, const char* pszSetName, size_t nLength) {
  QLMF_NEED(piSetBlock && pszSetName, );
  const QLString s = QLMAGetFortranString(pszSetName, qlmf_length(nLength));
  QLMASetBlock_SetName(*piSetBlock, ~s);
}
// Item first, block ID second. In QLMFSETBLOCKADDITEMS the count comes between the two, so the
// block ID moves from third to fourth place among the arguments.
int QLMFSETBLOCKADDITEM(const int* piSetBlock, const int* piItem, const int* piItemBlockID) {
  QLMF_NEED(piSetBlock && piItem && piItemBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_AddItem(*piSetBlock, *piItem, *piItemBlockID);
}
// All items of one call belong to the one block whose ID is given last. A set that spans several
// blocks is therefore built with one call for each of them.
int QLMFSETBLOCKADDITEMS(const int* piSetBlock, const int* piItems, const int* piNumItems, const int* piItemBlockID) {
  QLMF_NEED(piSetBlock && piItems && piNumItems && piItemBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_AddItems(*piSetBlock, piItems, *piNumItems, *piItemBlockID);
}
int QLMFSETBLOCKGETSETID(const int* piSetBlock) {
  QLMF_NEED(piSetBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetSetID(*piSetBlock);
}
int QLMFSETBLOCKGETSETNAME(const int* piSetBlock, char* pszName, size_t nLength) {
  QLMF_NEED(piSetBlock && pszName, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetSetName(*piSetBlock, pszName, qlmf_length(nLength));
}
// Another name in mixed case; the Fortran side uses the all-lower-case alias. It returns an int
// and, with a null address, the refusal code in the same place.
int QLMFSetBlockGetItemsSpecifiedAsIDs(const int* piSetBlock) {
  QLMF_NEED(piSetBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetItemsSpecifiedAsIDs(*piSetBlock);
}
// Covers the whole set, while QLMFSETBLOCKGETNUMITEMS needs a group index and answers for that
// group. Only the latter is the right size for one call of QLMFSETBLOCKGETITEMS.
int QLMFSETBLOCKGETTOTALNUMITEMS(const int* piSetBlock) {
  QLMF_NEED(piSetBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetTotalNumItems(*piSetBlock);
}
int QLMFSETBLOCKGETNUMGROUPS(const int* piSetBlock) {
  QLMF_NEED(piSetBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetNumGroups(*piSetBlock);
}
// Takes a group index as well, because the block that items refer to is asked for group by group.
// This matches the adding side, where the block ID is given with each call.
int QLMFSetBlockGetMapToElementBlockID(const int* piSetBlock, const int* iGroupIndex) {
  QLMF_NEED(piSetBlock && iGroupIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetMapToElementBlockID(*piSetBlock, *iGroupIndex);
}
int QLMFSETBLOCKGETNUMITEMS(const int* piSetBlock, const int* iGroupIndex) {
  QLMF_NEED(piSetBlock && iGroupIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetNumItems(*piSetBlock, *iGroupIndex);
}
int QLMFSETBLOCKGETITEMS(const int* piSetBlock, const int* iGroupIndex, int* paiItems) {
  QLMF_NEED(piSetBlock && iGroupIndex && paiItems, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetItems(*piSetBlock, *iGroupIndex, paiItems);
}
// Returns one item directly, which saves the caller an array. In exchange the item and any error
// code share the same int, so QLMFSETBLOCKGETITEMS, with its separate status, is clearer when both
// could be mistaken for each other.
int QLMFSETBLOCKGETITEM(const int* piSetBlock, const int* iGroupIndex, const int* iIndex) {
  QLMF_NEED(piSetBlock && iGroupIndex && iIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMASetBlock_GetItem(*piSetBlock, *iGroupIndex, *iIndex);
}
int QLMF2DPLOTCURVESBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotCurvesBlock_Create(*piBlockID);
}
void QLMF2DPLOTCURVESBLOCKDELETE(const int* pi2DPlotCurvesBlock) {
  QLMF_NEED(pi2DPlotCurvesBlock, );
  QLMA2DPlotCurvesBlock_Delete(*pi2DPlotCurvesBlock);
}
void QLMF2DPLOTCURVESBLOCKSETNAME(const int* pi2DPlotCurvesBlock, const char* pszName, size_t nLength) {
  QLMF_NEED(pi2DPlotCurvesBlock && pszName, );
  const QLString s = QLMAGetFortranString(pszName, qlmf_length(nLength));
  QLMA2DPlotCurvesBlock_SetName(*pi2DPlotCurvesBlock, ~s);
}
// The axis names have a routine each, for x here and for y below, and not an axis argument. Both
// convert their text separately and return nothing.
void QLMF2DPLOTCURVESBLOCKSETXAXISNAME(const int* pi2DPlotCurvesBlock, const char* pszAxisName, size_t nLength) {
  QLMF_NEED(pi2DPlotCurvesBlock && pszAxisName, );
  const QLString s = QLMAGetFortranString(pszAxisName, qlmf_length(nLength));
  QLMA2DPlotCurvesBlock_SetXAxisName(*pi2DPlotCurvesBlock, ~s);
}
void QLMF2DPLOTCURVESBLOCKSETYAXISNAME(const int* pi2DPlotCurvesBlock, const char* pszAxisName, size_t nLength) {
  QLMF_NEED(pi2DPlotCurvesBlock && pszAxisName, );
  const QLString s = QLMAGetFortranString(pszAxisName, qlmf_length(nLength));
  QLMA2DPlotCurvesBlock_SetYAxisName(*pi2DPlotCurvesBlock, ~s);
}
// Passes only the number of curves. The routines after it pick a curve by piCurveIndex, which is
// forwarded without a range test, so the number set here and the indices used later have to be
// kept in line by the caller.
int QLMF2DPLOTCURVESBLOCKSETNUMCURVES(const int* pi2DPlotCurvesBlock, const int* piNumCurves) {
  QLMF_NEED(pi2DPlotCurvesBlock && piNumCurves, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotCurvesBlock_SetNumCurves(*pi2DPlotCurvesBlock, *piNumCurves);
}
void QLMF2DPLOTCURVESBLOCKSETCURVENAME(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const char* pszName, size_t nLength) {
  QLMF_NEED(pi2DPlotCurvesBlock && piCurveIndex && pszName, );
  const QLString s = QLMAGetFortranString(pszName, qlmf_length(nLength));
  QLMA2DPlotCurvesBlock_SetCurveName(*pi2DPlotCurvesBlock, *piCurveIndex, ~s);
}
// Appends one point given as two single REALs, so both are dereferenced.
// QLMF2DPLOTCURVESBLOCKSETCURVEVALUES has the same first four parameter types but passes the two
// addresses on as arrays.
int QLMF2DPLOTCURVESBLOCKADDCURVEVALUE(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const float* pfXVal, const float* pfYVal) {
  QLMF_NEED(pi2DPlotCurvesBlock && piCurveIndex && pfXVal && pfYVal, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotCurvesBlock_AddCurveValue(*pi2DPlotCurvesBlock, *piCurveIndex, *pfXVal, *pfYVal);
}
// The x and y arrays share one count, so point n is made of entry n of each, and both must hold at
// least piNumValues entries. A shorter array would be read past its end without any notice from
// here.
int QLMF2DPLOTCURVESBLOCKSETCURVEVALUES(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const float* pfXValues, const float* pfYValues, const int* piNumValues) {
  QLMF_NEED(pi2DPlotCurvesBlock && piCurveIndex && pfXValues && pfYValues && piNumValues, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotCurvesBlock_SetCurveValues(*pi2DPlotCurvesBlock, *piCurveIndex, pfXValues, pfYValues, *piNumValues);
}
int QLMF2DPLOTDATABLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_Create(*piBlockID);
}
void QLMF2DPLOTDATABLOCKDELETE(const int* pi2DPlotDataBlock) {
  QLMF_NEED(pi2DPlotDataBlock, );
  QLMA2DPlotDataBlock_Delete(*pi2DPlotDataBlock);
}
void QLMF2DPLOTDATABLOCKSETNAME(const int* pi2DPlotDataBlock, const char* pszName, size_t nLength) {
  QLMF_NEED(pi2DPlotDataBlock && pszName, );
  const QLString s = QLMAGetFortranString(pszName, qlmf_length(nLength));
  QLMA2DPlotDataBlock_SetName(*pi2DPlotDataBlock, ~s);
}
// Sets the number of variables, the columns that piVariableIndex selects in the routines below.
// The index is passed on unshifted and unchecked.
int QLMF2DPLOTDATABLOCKSETNUMVARIABLES(const int* pi2DPlotDataBlock, const int* piNumVariables) {
  QLMF_NEED(pi2DPlotDataBlock && piNumVariables, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_SetNumVariables(*pi2DPlotDataBlock, *piNumVariables);
}
// Returns an int, unlike QLMF2DPLOTCURVESBLOCKSETCURVENAME, which does the similar job for curves
// but is void. Here a caller can see that a name was refused.
int QLMF2DPLOTDATABLOCKSETVARIABLENAME(const int* pi2DPlotDataBlock, const int* piVariableIndex, const char* pszName, size_t nLength) {
  QLMF_NEED(pi2DPlotDataBlock && piVariableIndex && pszName, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(pszName, qlmf_length(nLength));
  return QLMA2DPlotDataBlock_SetVariableName(*pi2DPlotDataBlock, *piVariableIndex, ~s);
}
int QLMF2DPLOTDATABLOCKSETVARIABLETYPE(const int* pi2DPlotDataBlock, const int* piVariableIndex, const int* piType) {
  QLMF_NEED(pi2DPlotDataBlock && piVariableIndex && piType, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_SetVariableType(*pi2DPlotDataBlock, *piVariableIndex, *piType);
}
// Together with QLMF2DPLOTDATABLOCKSETVARIABLEVALUE this makes up filling the data row by row. No
// row index is returned under a separate argument; the C function's int is all there is.
int QLMF2DPLOTDATABLOCKADDROW(const int* pi2DPlotDataBlock) {
  QLMF_NEED(pi2DPlotDataBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_AddRow(*pi2DPlotDataBlock);
}
// No row is passed, only the variable and its value, so the row that receives the value depends on
// the block's state in the C library. The order of these calls and of QLMF2DPLOTDATABLOCKADDROW
// therefore matters.
int QLMF2DPLOTDATABLOCKSETVARIABLEVALUE(const int* pi2DPlotDataBlock, const int* piVariableIndex, const float* pfValue) {
  QLMF_NEED(pi2DPlotDataBlock && piVariableIndex && pfValue, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_SetVariableValue(*pi2DPlotDataBlock, *piVariableIndex, *pfValue);
}
// Belongs to the other way of filling, by column: the number of rows is given first, then
// QLMF2DPLOTDATABLOCKSETALLVARIABLEVALUES passes a whole array for each variable.
int QLMF2DPLOTDATABLOCKSETNUMROWS(const int* pi2DPlotDataBlock, const int* piNumRows) {
  QLMF_NEED(pi2DPlotDataBlock && piNumRows, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_SetNumRows(*pi2DPlotDataBlock, *piNumRows);
}
int QLMF2DPLOTDATABLOCKSETALLVARIABLEVALUES(const int* pi2DPlotDataBlock, const int* piVariableIndex, const float* pfValues, const int* piNumValues) {
  QLMF_NEED(pi2DPlotDataBlock && piVariableIndex && pfValues && piNumValues, QLMAERR_INVALID_PARAMETERS);
  return QLMA2DPlotDataBlock_SetAllVariableValues(*pi2DPlotDataBlock, *piVariableIndex, pfValues, *piNumValues);
}
// The one argument is a class code and not a block ID, in contrast to most create routines here.
// What the properties apply to is set afterwards with the ID routines below.
int QLMFPROPBLOCKCREATE(const int* piClass) {
  QLMF_NEED(piClass, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_Create(*piClass);
}
void QLMFPROPBLOCKDELETE(const int* piPropBlock) {
  QLMF_NEED(piPropBlock, );
  QLMAPropertiesBlock_Delete(*piPropBlock);
}
int QLMFPROPBLOCKSETPARTID(const int* piPropBlock, const int* piID) {
  QLMF_NEED(piPropBlock && piID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetPartID(*piPropBlock, *piID);
}
// Part type first, then the ID. QLMFPROPBLOCKSETPARTID takes the ID in second place, so changing a
// call from one to the other shifts the ID by one position.
int QLMFPROPBLOCKSETTYPEANDPARTID(const int* piPropBlock, const int* piPartType, const int* piID) {
  QLMF_NEED(piPropBlock && piPartType && piID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetTypeAndPartID(*piPropBlock, *piPartType, *piID);
}
int QLMFPROPBLOCKSETRESID(const int* piPropBlock, const int* piResultID, const int* piSectionID) {
  QLMF_NEED(piPropBlock && piResultID && piSectionID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetResultID(*piPropBlock, *piResultID, *piSectionID);
}
// Three integers follow the handle, all of the same type: legend type, result ID, section ID.
// QLMFPROPBLOCKSETLEGENDLEVELID keeps this order and adds the level index at the end, without a
// shift in its base.
int QLMFPROPBLOCKSETLEGENDID(const int* piPropBlock, const int* piLegendType, const int* piResultID, const int* piSectionID) {
  QLMF_NEED(piPropBlock && piLegendType && piResultID && piSectionID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetLegendID(*piPropBlock, *piLegendType, *piResultID, *piSectionID);
}
int QLMFPROPBLOCKSETLEGENDLEVELID(const int* piPropBlock, const int* piLegendType, const int* piResultID, const int* piSectionID, const int* piLevelIndex) {
  QLMF_NEED(piPropBlock && piLegendType && piResultID && piSectionID && piLevelIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetLegendLevelID(*piPropBlock, *piLegendType, *piResultID, *piSectionID, *piLevelIndex);
}
int QLMFPROPBLOCKSETITEMID(const int* piPropBlock, const int* piID) {
  QLMF_NEED(piPropBlock && piID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_SetItemID(*piPropBlock, *piID);
}
int QLMFPROPBLOCKADDINT(const int* piPropBlock, const int* piPropertyID, const int* piValue) {
  QLMF_NEED(piPropBlock && piPropertyID && piValue, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddInt(*piPropBlock, *piPropertyID, *piValue);
}
// The property ID and the type of the value have to fit each other, and that pairing is not
// checked here. Calling this with an INTEGER variable would hand over its bits as a float: the
// integer 1 would be read as about 1.4E-45.
int QLMFPROPBLOCKADDFLOAT(const int* piPropBlock, const int* piPropertyID, const float* pfValue) {
  QLMF_NEED(piPropBlock && piPropertyID && pfValue, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddFloat(*piPropBlock, *piPropertyID, *pfValue);
}
// Takes one address for the whole vector and passes no count, so the components must lie next to
// each other. For components in separate variables there is QLMFPROPBLOCKADDVECBYCOMPONENT.
int QLMFPROPBLOCKADDVEC(const int* piPropBlock, const int* piPropertyID, const float* pfVectorValues) {
  QLMF_NEED(piPropBlock && piPropertyID && pfVectorValues, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddVector(*piPropBlock, *piPropertyID, pfVectorValues);
}
int QLMFPROPBLOCKADDVECBYCOMPONENT(const int* piPropBlock, const int* piPropertyID, const float* pfX, const float* pfY, const float* pfZ) {
  QLMF_NEED(piPropBlock && piPropertyID && pfX && pfY && pfZ, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddVectorByComponent(*piPropBlock, *piPropertyID, *pfX, *pfY, *pfZ);
}
// Like the matrix routines above, this leaves the storage order alone, so the C function sees a
// Fortran array column after column. The size is implied by the function called and is not passed.
int QLMFPROPBLOCKADDMATRIX4(const int* piPropBlock, const int* piPropertyID, const float* pfMatrix) {
  QLMF_NEED(piPropBlock && piPropertyID && pfMatrix, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddMatrix4(*piPropBlock, *piPropertyID, pfMatrix);
}
int QLMFPROPBLOCKADDBOOL(const int* piPropBlock, const int* piPropertyID, const int* pbValue) {
  QLMF_NEED(piPropBlock && piPropertyID && pbValue, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddBool(*piPropBlock, *piPropertyID, *pbValue);
}
int QLMFPROPBLOCKADDRESID(const int* piPropBlock, const int* piPropertyID, const int* piResultID, const int* piSectionID) {
  QLMF_NEED(piPropBlock && piPropertyID && piResultID && piSectionID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddResultID(*piPropBlock, *piPropertyID, *piResultID, *piSectionID);
}
// The text may be empty but its address must be there. It is converted only after the test, and
// the converted copy is gone once the C function has returned.
int QLMFPROPBLOCKADDSTRING(const int* piPropBlock, const int* piPropertyID, const char* pszString, size_t nLength) {
  QLMF_NEED(piPropBlock && piPropertyID && pszString, QLMAERR_INVALID_PARAMETERS);
  const QLString s = QLMAGetFortranString(pszString, qlmf_length(nLength));
  return QLMAPropertiesBlock_AddString(*piPropBlock, *piPropertyID, ~s);
}
// The three colour parts are single bytes. If the caller passes default INTEGERs, only the byte at
// the address is read: on a little-endian machine 200 arrives as 200, but 300 arrives as 44, its
// low byte.
int QLMFPROPBLOCKXX(const int* piPropBlock, const int* piPropertyID, const unsigned char* pubRed, const unsigned char* pubGreen, const unsigned char* pubBlue) {
  QLMF_NEED(piPropBlock && piPropertyID && pubRed && pubGreen && pubBlue, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddByteColor(*piPropBlock, *piPropertyID, *pubRed, *pubGreen, *pubBlue);
}
int QLMFPROPBLOCKADDINTARRAY(const int* piPropBlock, const int* piPropertyID, const int* piValues, const int* piNumValues) {
  QLMF_NEED(piPropBlock && piPropertyID && piValues && piNumValues, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddIntArray(*piPropBlock, *piPropertyID, piValues, *piNumValues);
}
// The count stands between the two arrays but applies to both, so result n is paired with section
// n. Leaving out the section array is not possible, as the test refuses a null address.
int QLMFPROPBLOCKADDRESARRAY(const int* piPropBlock, const int* piPropertyID, const int* piResultIDs, const int* piNumResultIDs, const int* piSectionIDs) {
  QLMF_NEED(piPropBlock && piPropertyID && piResultIDs && piNumResultIDs && piSectionIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAPropertiesBlock_AddResArray(*piPropBlock, *piPropertyID, piResultIDs, *piNumResultIDs, piSectionIDs);
}
int QLMFCROSSSECBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMACrossSectionBlock_Create(*piBlockID);
}
void QLMFCROSSSECBLOCKDELETE(const int* piCrossSecBlock) {
  QLMF_NEED(piCrossSecBlock, );
  QLMACrossSectionBlock_Delete(*piCrossSecBlock);
}
// Returns nothing, while the parameter routine after it returns an int. Both are in mixed case in
// the exported names and are reached from gfortran by their lower-case aliases.
void QLMFCrossSecBlockSetCrossSecType(const int* piCrossSecBlock, const int* piType) {
  QLMF_NEED(piCrossSecBlock && piType, );
  QLMACrossSectionBlock_SetCrossSectionType(*piCrossSecBlock, *piType);
}
// The parameters are one float array with its own count. Which of them mean what depends on the
// type set with QLMFCrossSecBlockSetCrossSecType, and no comparison of type and count is made at
// this level.
int QLMFCrossSecBlockSetCrossSecParameters(const int* piCrossSecBlock, const float* pfParameters, const int* piNumParams) {
  QLMF_NEED(piCrossSecBlock && pfParameters && piNumParams, QLMAERR_INVALID_PARAMETERS);
  return QLMACrossSectionBlock_SetCrossSectionParameters(*piCrossSecBlock, pfParameters, *piNumParams);
}
int QLMFDIRECTIONSBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMADirectionsBlock_Create(*piBlockID);
}
void QLMFDIRECTIONSBLOCKDELETE(const int* piDirectionsBlock) {
  QLMF_NEED(piDirectionsBlock, );
  QLMADirectionsBlock_Delete(*piDirectionsBlock);
}
// Takes one triple and no index, so there is one direction per call for the block behind the
// handle. The values are passed as given and not normalised here.
void QLMFDIRECTIONSBLOCKSETDIRECTION(const int* piDirectionsBlock, const float* pfX, const float* pfY, const float* pfZ) {
  QLMF_NEED(piDirectionsBlock && pfX && pfY && pfZ, );
  QLMADirectionsBlock_SetDirection(*piDirectionsBlock, *pfX, *pfY, *pfZ);
}
int QLMFINTERNALSTRINGBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAInternalStringBlock_Create(*piBlockID);
}
void QLMFINTERNALSTRINGBLOCKDELETE(const int* piInternalStringBlock) {
  QLMF_NEED(piInternalStringBlock, );
  QLMAInternalStringBlock_Delete(*piInternalStringBlock);
}
// The text goes through the same conversion as a name. Its length is limited by qlmf_length to
// what an int can hold, so a hidden length of 0x80000000 or more counts as empty.
void QLMFINTERNALSTRINGBLOCKSETSTRING(const int* piInternalStringBlock, const char* pszString, size_t nLength) {
  QLMF_NEED(piInternalStringBlock && pszString, );
  const QLString s = QLMAGetFortranString(pszString, qlmf_length(nLength));
  QLMAInternalStringBlock_SetString(*piInternalStringBlock, ~s);
}
// All three arguments are integers: block ID, dimension and the ID of the element block that the
// positions refer to. That last one is given here once, and the result routines below then name
// only elements.
int QLMFPOSITIONRESBLOCKCREATE(const int* piBlockID, const int* piDimension, const int* piMapToElementBlockID) {
  QLMF_NEED(piBlockID && piDimension && piMapToElementBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_Create(*piBlockID, *piDimension, *piMapToElementBlockID);
}
void QLMFPOSITIONRESBLOCKDELETE(const int* piPositionResBlock) {
  QLMF_NEED(piPositionResBlock, );
  QLMAPositionResultBlock_Delete(*piPositionResBlock);
}
// One count serves the coordinates, the results and the element IDs. It is passed as given, so
// each array has to be filled for that number of results, however many floats each result takes.
int QLMFPOSITIONRESBLOCKSETRES1D(const int* piPositionResBlock, const float* pfCoords, const float* pfResults, const int* piNumResults, const int* piMapToElementIDs) {
  QLMF_NEED(piPositionResBlock && pfCoords && pfResults && piNumResults && piMapToElementIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_SetResults1D(*piPositionResBlock, pfCoords, pfResults, *piNumResults, piMapToElementIDs);
}
int QLMFPOSITIONRESBLOCKSETRES3D(const int* piPositionResBlock, const float* pfCoords, const float* pfResults, const int* piNumResults, const int* piMapToElementIDs) {
  QLMF_NEED(piPositionResBlock && pfCoords && pfResults && piNumResults && piMapToElementIDs, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_SetResults3D(*piPositionResBlock, pfCoords, pfResults, *piNumResults, piMapToElementIDs);
}
int QLMFPOSITIONRESBLOCKSETNUMRES(const int* piPositionResBlock, const int* piNumResults) {
  QLMF_NEED(piPositionResBlock && piNumResults, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_SetNumResults(*piPositionResBlock, *piNumResults);
}
// Three coordinates come first, then the scalar, then the element ID. A caller that swaps the
// scalar with a coordinate gets no warning, because all four are REALs of the same size.
int QLMFPOSITIONRESBLOCKADDRES(const int* piPositionResBlock, const float* pfX, const float* pfY, const float* pfZ, const float* pfScalarResult, const int* piMapToElementID) {
  QLMF_NEED(piPositionResBlock && pfX && pfY && pfZ && pfScalarResult && piMapToElementID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_AddResult(*piPositionResBlock, *pfX, *pfY, *pfZ, *pfScalarResult, *piMapToElementID);
}
// Six REALs in a row: first the position, then the vector. The order is the same as in the C call,
// and only this order tells the two triples apart.
int QLMFPOSITIONRESBLOCKADDRES3D(const int* piPositionResBlock, const float* pfX, const float* pfY, const float* pfZ, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ, const int* piMapToElementID) {
  QLMF_NEED(piPositionResBlock && pfX && pfY && pfZ && pfVectorX && pfVectorY && pfVectorZ && piMapToElementID, QLMAERR_INVALID_PARAMETERS);
  return QLMAPositionResultBlock_AddResult3D(*piPositionResBlock, *pfX, *pfY, *pfZ, *pfVectorX, *pfVectorY, *pfVectorZ, *piMapToElementID);
}
// Ties position result blocks together by step, as a scalar block does with result blocks. The IDs
// passed to its routines are those given to QLMFPOSITIONRESBLOCKCREATE.
int QLMFELEMPOSITIONRESBLOCKCREATE(const int* piBlockID) {
  QLMF_NEED(piBlockID, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_Create(*piBlockID);
}
void QLMFELEMPOSITIONRESBLOCKDELETE(const int* piElemPositionResBlock) {
  QLMF_NEED(piElemPositionResBlock, );
  QLMAElementPositionResultBlock_Delete(*piElemPositionResBlock);
}
void QLMFELEMPOSITIONRESBLOCKSETNAME(const int* piElemPositionResBlock, const char* pszResultName, size_t nLength) {
  QLMF_NEED(piElemPositionResBlock && pszResultName, );
  const QLString s = QLMAGetFortranString(pszResultName, qlmf_length(nLength));
  QLMAElementPositionResultBlock_SetName(*piElemPositionResBlock, ~s);
}
void QLMFELEMPOSITIONRESBLOCKSETRESID(const int* piElemPositionResBlock, const int* piResultID) {
  QLMF_NEED(piElemPositionResBlock && piResultID, );
  QLMAElementPositionResultBlock_SetResultID(*piElemPositionResBlock, *piResultID);
}
// As in the other blocks with steps, the count comes before the step, and the array is the only
// argument besides them that is not dereferenced.
int QLMFELEMPOSITIONRESBLOCKSETRESBLOCKS(const int* piElemPositionResBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep) {
  QLMF_NEED(piElemPositionResBlock && piResultBlockIDs && piNumBlocks && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_SetResultBlocks(*piElemPositionResBlock, piResultBlockIDs, *piNumBlocks, *piStep);
}
int QLMFELEMPOSITIONRESBLOCKADDRESBLOCK(const int* piElemPositionResBlock, const int* piResultBlockID, const int* piStep) {
  QLMF_NEED(piElemPositionResBlock && piResultBlockID && piStep, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_AddResultBlock(*piElemPositionResBlock, *piResultBlockID, *piStep);
}
// A missing buffer is refused with a code, and a buffer of length 0 is passed on with that length.
// The C function's int is returned either way once the addresses are there.
int QLMFELEMPOSITIONRESBLOCKGETNAME(const int* piElemPositionResBlock, char* pszName, size_t nLength) {
  QLMF_NEED(piElemPositionResBlock && pszName, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetName(*piElemPositionResBlock, pszName, qlmf_length(nLength));
}
int QLMFELEMPOSITIONRESBLOCKGETRESULTID(const int* piElemPositionResBlock) {
  QLMF_NEED(piElemPositionResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetResultID(*piElemPositionResBlock);
}
int QLMFELEMPOSITIONRESBLOCKGETNUMSTEPS(const int* piElemPositionResBlock) {
  QLMF_NEED(piElemPositionResBlock, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetNumSteps(*piElemPositionResBlock);
}
int QLMFELEMPOSITIONRESBLOCKGETNUMRESULTBLOCKS(const int* piElemPositionResBlock, const int* iStepIndex) {
  QLMF_NEED(piElemPositionResBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetNumResultBlocks(*piElemPositionResBlock, *iStepIndex);
}
int QLMFELEMPOSITIONRESBLOCKGETSTEPNUMBER(const int* piElemPositionResBlock, const int* iStepIndex) {
  QLMF_NEED(piElemPositionResBlock && iStepIndex, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetStepNumber(*piElemPositionResBlock, *iStepIndex);
}
int QLMFELEMPOSITIONRESBLOCKGETSTEPINDEX(const int* piElemPositionResBlock, const int* iStepNumber) {
  QLMF_NEED(piElemPositionResBlock && iStepNumber, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetStepIndex(*piElemPositionResBlock, *iStepNumber);
}
// The last step of reading: number of steps, number of blocks for a step index, then this call
// with an array of that size. The step number for the same index comes from
// QLMFELEMPOSITIONRESBLOCKGETSTEPNUMBER.
int QLMFELEMPOSITIONRESBLOCKGETRESULTBLOCKS(const int* piElemPositionResBlock, const int* iStepIndex, int* paiResultBlocks) {
  QLMF_NEED(piElemPositionResBlock && iStepIndex && paiResultBlocks, QLMAERR_INVALID_PARAMETERS);
  return QLMAElementPositionResultBlock_GetResultBlocks(*piElemPositionResBlock, *iStepIndex, paiResultBlocks);
}

// The names gfortran gives these externals.
#define QLMF_ALIAS(routine, lower) QLMF_EXPORT __typeof__(routine) lower __attribute__((alias(#routine)));
// gfortran turns a routine name into lower case and adds an underscore, so CALL QLMFFILEDELETE
// looks for qlmffiledelete_. Each line makes such a second name for the same code, with __typeof__
// copying the signature. The alias attribute needs its target defined in this source under exactly
// the quoted name, which is why the list stands after the routines and inside extern "C". A new
// routine needs a line here too, or gfortran programs will not link to it. The macro supplies the
// semicolon.
QLMF_ALIAS(QLMFFILECREATE, qlmffilecreate_)
QLMF_ALIAS(QLMFFILEDELETE, qlmffiledelete_)
QLMF_ALIAS(QLMFFILECREATEFILE, qlmffilecreatefile_)
QLMF_ALIAS(QLMFFILECREATENEWFILE, qlmffilecreatenewfile_)
QLMF_ALIAS(QLMFFILECREATEEXPRESSFILE, qlmffilecreateexpressfile_)
QLMF_ALIAS(QLMFFILEAPPENDFILE, qlmffileappendfile_)
QLMF_ALIAS(QLMFFILECLOSEFILE, qlmffileclosefile_)
QLMF_ALIAS(QLMFFILEDUPLICATEDESCRIPTOR, qlmffileduplicatedescriptor_)
QLMF_ALIAS(QLMFFILEWRITEBLOCK, qlmffilewriteblock_)
QLMF_ALIAS(QLMFFILEOPENQLMFILE, qlmffileopenqlmfile_)
QLMF_ALIAS(QLMFFILEGETNUMBLOCKS, qlmffilegetnumblocks_)
QLMF_ALIAS(QLMFFILEGETBLOCK, qlmffilegetblock_)
QLMF_ALIAS(QLMFFILEGETNUMBLOCKSBYTYPE, qlmffilegetnumblocksbytype_)
QLMF_ALIAS(QLMFFILEGETBLOCKBYTYPE, qlmffilegetblockbytype_)
QLMF_ALIAS(QLMFFILEGETBLOCKBYID, qlmffilegetblockbyid_)
QLMF_ALIAS(QLMFFILEGETBLOCKTYPE, qlmffilegetblocktype_)
QLMF_ALIAS(QLMFFILESETOUTPUTDEBUGERROR, qlmffilesetoutputdebugerror_)
QLMF_ALIAS(QLMFFILESHOWDEBUGERROR, qlmffileshowdebugerror_)
QLMF_ALIAS(QLMFFILEGETERRORMESSAGE, qlmffilegeterrormessage_)
QLMF_ALIAS(QLMFNODEBLOCKCREATE, qlmfnodeblockcreate_)
QLMF_ALIAS(QLMFNODEBLOCKDELETE, qlmfnodeblockdelete_)
QLMF_ALIAS(QLMFNODEBLOCKSETNODES, qlmfnodeblocksetnodes_)
QLMF_ALIAS(QLMFNODEBLOCKSETNODESWITHIDS, qlmfnodeblocksetnodeswithids_)
QLMF_ALIAS(QLMFNODEBLOCKSETNUMNODES, qlmfnodeblocksetnumnodes_)
QLMF_ALIAS(QLMFNODEBLOCKADDNODE, qlmfnodeblockaddnode_)
QLMF_ALIAS(QLMFNODEBLOCKADDNODEWITHID, qlmfnodeblockaddnodewithid_)
QLMF_ALIAS(QLMFNODEBLOCKGETNUMNODES, qlmfnodeblockgetnumnodes_)
QLMF_ALIAS(QLMFNODEBLOCKGETNODES, qlmfnodeblockgetnodes_)
QLMF_ALIAS(QLMFNODEBLOCKGETNODEIDS, qlmfnodeblockgetnodeids_)
QLMF_ALIAS(QLMFELEMBLOCKCREATE, qlmfelemblockcreate_)
QLMF_ALIAS(QLMFELEMBLOCKDELETE, qlmfelemblockdelete_)
QLMF_ALIAS(QLMFELEMBLOCKSETNODEBLOCKID, qlmfelemblocksetnodeblockid_)
QLMF_ALIAS(QLMFELEMBLOCKSETPARTNAME, qlmfelemblocksetpartname_)
QLMF_ALIAS(QLMFELEMBLOCKSETPARTID, qlmfelemblocksetpartid_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEMS, qlmfelemblockaddelems_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEMSWITHIDS, qlmfelemblockaddelemswithids_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEM, qlmfelemblockaddelem_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEMWITHID, qlmfelemblockaddelemwithid_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEMENTSWITHXSCT, qlmfelemblockaddelementswithxsct_)
QLMF_ALIAS(QLMFELEMBLOCKADDELEMENTWITHXNID, qlmfelemblockaddelementwithxnid_)
QLMF_ALIAS(QLMFELEMBLOCKGETNODEBLOCKID, qlmfelemblockgetnodeblockid_)
QLMF_ALIAS(QLMFELEMBLOCKGETPARTID, qlmfelemblockgetpartid_)
QLMF_ALIAS(QLMFELEMBLOCKGETPARTNAME, qlmfelemblockgetpartname_)
QLMF_ALIAS(QLMFELEMBLOCKGETNUMELEMENTS, qlmfelemblockgetnumelements_)
QLMF_ALIAS(QLMFELEMBLOCKGETNUMELEMENTNODES, qlmfelemblockgetnumelementnodes_)
QLMF_ALIAS(QLMFELEMBLOCKHASELEMENTIDS, qlmfelemblockhaselementids_)
QLMF_ALIAS(QLMFELEMBLOCKGETREFERNODESBYIDS, qlmfelemblockgetrefernodesbyids_)
QLMF_ALIAS(QLMFELEMBLOCKGETNUMELEMENTGROUPS, qlmfelemblockgetnumelementgroups_)
QLMF_ALIAS(QLMFELEMBLOCKGETELEMENTGROUPINFO, qlmfelemblockgetelementgroupinfo_)
QLMF_ALIAS(QLMFELEMBLOCKGETELEMENTGROUP, qlmfelemblockgetelementgroup_)
QLMF_ALIAS(QLMFGEOBLOCKCREATE, qlmfgeoblockcreate_)
QLMF_ALIAS(QLMFGEOBLOCKDELETE, qlmfgeoblockdelete_)
QLMF_ALIAS(QLMFGEOBLOCKSETNAME, qlmfgeoblocksetname_)
QLMF_ALIAS(QLMFGEOBLOCKSETGEOELEMBLOCKS, qlmfgeoblocksetgeoelemblocks_)
QLMF_ALIAS(QLMFGEOBLOCKSETGEOELEMBLOCKSATSTEP, qlmfgeoblocksetgeoelemblocksatstep_)
QLMF_ALIAS(QLMFGEOBLOCKADDGEOELEMBLOCK, qlmfgeoblockaddgeoelemblock_)
QLMF_ALIAS(QLMFGEOBLOCKADDGEOELEMBLOCKATSTEP, qlmfgeoblockaddgeoelemblockatstep_)
QLMF_ALIAS(QLMFGEOBLOCKGETNUMSTEPS, qlmfgeoblockgetnumsteps_)
QLMF_ALIAS(QLMFGEOBLOCKGETNUMELEMENTBLOCKS, qlmfgeoblockgetnumelementblocks_)
QLMF_ALIAS(QLMFGEOBLOCKGETSTEPNUMBER, qlmfgeoblockgetstepnumber_)
QLMF_ALIAS(QLMFGEOBLOCKGETSTEPINDEX, qlmfgeoblockgetstepindex_)
QLMF_ALIAS(QLMFGEOBLOCKGETELEMENTBLOCKS, qlmfgeoblockgetelementblocks_)
QLMF_ALIAS(QLMFRESBLOCKCREATE, qlmfresblockcreate_)
QLMF_ALIAS(QLMFRESBLOCKDELETE, qlmfresblockdelete_)
QLMF_ALIAS(QLMFRESBLOCKSETMAPTOBLOCKID, qlmfresblocksetmaptoblockid_)
QLMF_ALIAS(QLMFRESBLOCKSETRES1D, qlmfresblocksetres1d_)
QLMF_ALIAS(QLMFRESBLOCKSETRES1DWITHMAP, qlmfresblocksetres1dwithmap_)
QLMF_ALIAS(QLMFRESBLOCKSETRES3D, qlmfresblocksetres3d_)
QLMF_ALIAS(QLMFRESBLOCKSETRES3DWITHMAP, qlmfresblocksetres3dwithmap_)
QLMF_ALIAS(QLMFRESBLOCKSETNUMRES, qlmfresblocksetnumres_)
QLMF_ALIAS(QLMFRESBLOCKADDRES, qlmfresblockaddres_)
QLMF_ALIAS(QLMFRESBLOCKADDRESWITHMAP, qlmfresblockaddreswithmap_)
QLMF_ALIAS(QLMFRESBLOCKADDRESBYCOMP, qlmfresblockaddresbycomp_)
QLMF_ALIAS(QLMFRESBLOCKADDRESBYCOMPWITHMAP, qlmfresblockaddresbycompwithmap_)
QLMF_ALIAS(QLMFRESBLOCKGETNUMRES, qlmfresblockgetnumres_)
QLMF_ALIAS(QLMFRESBLOCKGETRESULTMAPPING, qlmfresblockgetresultmapping_)
QLMF_ALIAS(QLMFRESBLOCKGETMAPTOBLOCKID, qlmfresblockgetmaptoblockid_)
QLMF_ALIAS(QLMFRESBLOCKGETDIMENSION, qlmfresblockgetdimension_)
QLMF_ALIAS(QLMFRESBLOCKHASMAPTOITEMIDS, qlmfresblockhasmaptoitemids_)
QLMF_ALIAS(QLMFRESBLOCKGETRESULTS, qlmfresblockgetresults_)
QLMF_ALIAS(QLMFRESBLOCKGETMAPTOITEMIDS, qlmfresblockgetmaptoitemids_)
QLMF_ALIAS(QLMFSCALBLOCKCREATE, qlmfscalblockcreate_)
QLMF_ALIAS(QLMFSCALBLOCKDELETE, qlmfscalblockdelete_)
QLMF_ALIAS(QLMFSCALBLOCKSETNAME, qlmfscalblocksetname_)
QLMF_ALIAS(QLMFSCALBLOCKSETRESID, qlmfscalblocksetresid_)
QLMF_ALIAS(QLMFSCALBLOCKSETRESSECTIONID, qlmfscalblocksetressectionid_)
QLMF_ALIAS(QLMFSCALBLOCKSETRESBLOCKS, qlmfscalblocksetresblocks_)
QLMF_ALIAS(QLMFSCALBLOCKADDRESBLOCK, qlmfscalblockaddresblock_)
QLMF_ALIAS(QLMFSCALBLOCKGETNAME, qlmfscalblockgetname_)
QLMF_ALIAS(QLMFSCALBLOCKGETRESULTID, qlmfscalblockgetresultid_)
QLMF_ALIAS(QLMFSCALBLOCKGETRESULTSECTIONID, qlmfscalblockgetresultsectionid_)
QLMF_ALIAS(QLMFSCALBLOCKGETNUMSTEPS, qlmfscalblockgetnumsteps_)
QLMF_ALIAS(QLMFSCALBLOCKGETNUMRESULTBLOCKS, qlmfscalblockgetnumresultblocks_)
QLMF_ALIAS(QLMFSCALBLOCKGETSTEPNUMBER, qlmfscalblockgetstepnumber_)
QLMF_ALIAS(QLMFSCALBLOCKGETSTEPINDEX, qlmfscalblockgetstepindex_)
QLMF_ALIAS(QLMFSCALBLOCKGETRESULTBLOCKS, qlmfscalblockgetresultblocks_)
QLMF_ALIAS(QLMFVECBLOCKCREATE, qlmfvecblockcreate_)
QLMF_ALIAS(QLMFVECBLOCKDELETE, qlmfvecblockdelete_)
QLMF_ALIAS(QLMFVECBLOCKSETNAME, qlmfvecblocksetname_)
QLMF_ALIAS(QLMFVECBLOCKSETRESID, qlmfvecblocksetresid_)
QLMF_ALIAS(QLMFVECBLOCKSETRESSECTIONID, qlmfvecblocksetressectionid_)
QLMF_ALIAS(QLMFVECBLOCKSETRESBLOCKS, qlmfvecblocksetresblocks_)
QLMF_ALIAS(QLMFVECBLOCKADDRESBLOCK, qlmfvecblockaddresblock_)
QLMF_ALIAS(QLMFVECBLOCKGETNAME, qlmfvecblockgetname_)
QLMF_ALIAS(QLMFVECBLOCKGETRESULTID, qlmfvecblockgetresultid_)
QLMF_ALIAS(QLMFVECBLOCKGETRESULTSECTIONID, qlmfvecblockgetresultsectionid_)
QLMF_ALIAS(QLMFVECBLOCKGETNUMSTEPS, qlmfvecblockgetnumsteps_)
QLMF_ALIAS(QLMFVECBLOCKGETNUMRESULTBLOCKS, qlmfvecblockgetnumresultblocks_)
QLMF_ALIAS(QLMFVECBLOCKGETSTEPNUMBER, qlmfvecblockgetstepnumber_)
QLMF_ALIAS(QLMFVECBLOCKGETSTEPINDEX, qlmfvecblockgetstepindex_)
QLMF_ALIAS(QLMFVECBLOCKGETRESULTBLOCKS, qlmfvecblockgetresultblocks_)
QLMF_ALIAS(QLMFDISPBLOCKCREATE, qlmfdispblockcreate_)
QLMF_ALIAS(QLMFDISPBLOCKDELETE, qlmfdispblockdelete_)
QLMF_ALIAS(QLMFDISPBLOCKSETNAME, qlmfdispblocksetname_)
QLMF_ALIAS(QLMFDISPBLOCKSETRESID, qlmfdispblocksetresid_)
QLMF_ALIAS(QLMFDISPBLOCKSETRELATIVE, qlmfdispblocksetrelative_)
QLMF_ALIAS(QLMFDISPBLOCKSETRESBLOCKS, qlmfdispblocksetresblocks_)
QLMF_ALIAS(QLMFDISPBLOCKADDRESBLOCK, qlmfdispblockaddresblock_)
QLMF_ALIAS(QLMFDISPBLOCKGETNAME, qlmfdispblockgetname_)
QLMF_ALIAS(QLMFDISPBLOCKGETRESULTID, qlmfdispblockgetresultid_)
QLMF_ALIAS(QLMFDISPBLOCKGETRELATIVE, qlmfdispblockgetrelative_)
QLMF_ALIAS(QLMFDISPBLOCKGETNUMSTEPS, qlmfdispblockgetnumsteps_)
QLMF_ALIAS(QLMFDISPBLOCKGETNUMRESULTBLOCKS, qlmfdispblockgetnumresultblocks_)
QLMF_ALIAS(QLMFDISPBLOCKGETSTEPNUMBER, qlmfdispblockgetstepnumber_)
QLMF_ALIAS(QLMFDISPBLOCKGETSTEPINDEX, qlmfdispblockgetstepindex_)
QLMF_ALIAS(QLMFDISPBLOCKGETRESULTBLOCKS, qlmfdispblockgetresultblocks_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKCREATE, qlmfstateinfoblockcreate_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKDELETE, qlmfstateinfoblockdelete_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKSETSTEPDATA, qlmfstateinfoblocksetstepdata_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKGETNUMSTATEINFOS, qlmfstateinfoblockgetnumstateinfos_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKGETSTATEINFO, qlmfstateinfoblockgetstateinfo_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKGETSTEPNAME, qlmfstateinfoblockgetstepname_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKGETSTEPREFVALUE, qlmfstateinfoblockgetsteprefvalue_)
QLMF_ALIAS(QLMFSTATEINFOBLOCKGETSTEPREFTYPE, qlmfstateinfoblockgetstepreftype_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKCREATE, qlmfmatrixresblockcreate_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKDELETE, qlmfmatrixresblockdelete_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKSETMAPTOELEMBLOCKID, qlmfmatrixresblocksetmaptoelemblockid_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKSETMATRIX, qlmfmatrixresblocksetmatrix_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKSETMATRIXITEM, qlmfmatrixresblocksetmatrixitem_)
QLMF_ALIAS(QLMFMatrixResBlockGetMapToElementBlockID, qlmfmatrixresblockgetmaptoelementblockid_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKGETMATRIX, qlmfmatrixresblockgetmatrix_)
QLMF_ALIAS(QLMFMATRIXRESBLOCKGETMATRIXELEMENT, qlmfmatrixresblockgetmatrixelement_)
QLMF_ALIAS(QLMFTRANSBLOCKCREATE, qlmftransblockcreate_)
QLMF_ALIAS(QLMFTRANSBLOCKDELETE, qlmftransblockdelete_)
QLMF_ALIAS(QLMFTRANSBLOCKSETNAME, qlmftransblocksetname_)
QLMF_ALIAS(QLMFTRANSBLOCKSETRESID, qlmftransblocksetresid_)
QLMF_ALIAS(QLMFTRANSBLOCKSETRESBLOCKS, qlmftransblocksetresblocks_)
QLMF_ALIAS(QLMFTRANSBLOCKADDRESBLOCK, qlmftransblockaddresblock_)
QLMF_ALIAS(QLMFTRANSBLOCKGETNAME, qlmftransblockgetname_)
QLMF_ALIAS(QLMFTRANSBLOCKGETRESULTID, qlmftransblockgetresultid_)
QLMF_ALIAS(QLMFTRANSBLOCKGETNUMSTEPS, qlmftransblockgetnumsteps_)
QLMF_ALIAS(QLMFTRANSBLOCKGETNUMMATRIXBLOCKS, qlmftransblockgetnummatrixblocks_)
QLMF_ALIAS(QLMFTRANSBLOCKGETSTEPNUMBER, qlmftransblockgetstepnumber_)
QLMF_ALIAS(QLMFTRANSBLOCKGETSTEPINDEX, qlmftransblockgetstepindex_)
QLMF_ALIAS(QLMFTRANSBLOCKGETMATRIXBLOCKS, qlmftransblockgetmatrixblocks_)
QLMF_ALIAS(QLMFSETBLOCKCREATE, qlmfsetblockcreate_)
QLMF_ALIAS(QLMFSETBLOCKDELETE, qlmfsetblockdelete_)
QLMF_ALIAS(QLMFSETBLOCKSETNAME, qlmfsetblocksetname_)
QLMF_ALIAS(QLMFSETBLOCKADDITEM, qlmfsetblockadditem_)
QLMF_ALIAS(QLMFSETBLOCKADDITEMS, qlmfsetblockadditems_)
QLMF_ALIAS(QLMFSETBLOCKGETSETID, qlmfsetblockgetsetid_)
QLMF_ALIAS(QLMFSETBLOCKGETSETNAME, qlmfsetblockgetsetname_)
QLMF_ALIAS(QLMFSetBlockGetItemsSpecifiedAsIDs, qlmfsetblockgetitemsspecifiedasids_)
QLMF_ALIAS(QLMFSETBLOCKGETTOTALNUMITEMS, qlmfsetblockgettotalnumitems_)
QLMF_ALIAS(QLMFSETBLOCKGETNUMGROUPS, qlmfsetblockgetnumgroups_)
QLMF_ALIAS(QLMFSetBlockGetMapToElementBlockID, qlmfsetblockgetmaptoelementblockid_)
QLMF_ALIAS(QLMFSETBLOCKGETNUMITEMS, qlmfsetblockgetnumitems_)
QLMF_ALIAS(QLMFSETBLOCKGETITEMS, qlmfsetblockgetitems_)
QLMF_ALIAS(QLMFSETBLOCKGETITEM, qlmfsetblockgetitem_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKCREATE, qlmf2dplotcurvesblockcreate_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKDELETE, qlmf2dplotcurvesblockdelete_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETNAME, qlmf2dplotcurvesblocksetname_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETXAXISNAME, qlmf2dplotcurvesblocksetxaxisname_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETYAXISNAME, qlmf2dplotcurvesblocksetyaxisname_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETNUMCURVES, qlmf2dplotcurvesblocksetnumcurves_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETCURVENAME, qlmf2dplotcurvesblocksetcurvename_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKADDCURVEVALUE, qlmf2dplotcurvesblockaddcurvevalue_)
QLMF_ALIAS(QLMF2DPLOTCURVESBLOCKSETCURVEVALUES, qlmf2dplotcurvesblocksetcurvevalues_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKCREATE, qlmf2dplotdatablockcreate_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKDELETE, qlmf2dplotdatablockdelete_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETNAME, qlmf2dplotdatablocksetname_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETNUMVARIABLES, qlmf2dplotdatablocksetnumvariables_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETVARIABLENAME, qlmf2dplotdatablocksetvariablename_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETVARIABLETYPE, qlmf2dplotdatablocksetvariabletype_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKADDROW, qlmf2dplotdatablockaddrow_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETVARIABLEVALUE, qlmf2dplotdatablocksetvariablevalue_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETNUMROWS, qlmf2dplotdatablocksetnumrows_)
QLMF_ALIAS(QLMF2DPLOTDATABLOCKSETALLVARIABLEVALUES, qlmf2dplotdatablocksetallvariablevalues_)
QLMF_ALIAS(QLMFPROPBLOCKCREATE, qlmfpropblockcreate_)
QLMF_ALIAS(QLMFPROPBLOCKDELETE, qlmfpropblockdelete_)
QLMF_ALIAS(QLMFPROPBLOCKSETPARTID, qlmfpropblocksetpartid_)
QLMF_ALIAS(QLMFPROPBLOCKSETTYPEANDPARTID, qlmfpropblocksettypeandpartid_)
QLMF_ALIAS(QLMFPROPBLOCKSETRESID, qlmfpropblocksetresid_)
QLMF_ALIAS(QLMFPROPBLOCKSETLEGENDID, qlmfpropblocksetlegendid_)
QLMF_ALIAS(QLMFPROPBLOCKSETLEGENDLEVELID, qlmfpropblocksetlegendlevelid_)
QLMF_ALIAS(QLMFPROPBLOCKSETITEMID, qlmfpropblocksetitemid_)
QLMF_ALIAS(QLMFPROPBLOCKADDINT, qlmfpropblockaddint_)
QLMF_ALIAS(QLMFPROPBLOCKADDFLOAT, qlmfpropblockaddfloat_)
QLMF_ALIAS(QLMFPROPBLOCKADDVEC, qlmfpropblockaddvec_)
QLMF_ALIAS(QLMFPROPBLOCKADDVECBYCOMPONENT, qlmfpropblockaddvecbycomponent_)
QLMF_ALIAS(QLMFPROPBLOCKADDMATRIX4, qlmfpropblockaddmatrix4_)
QLMF_ALIAS(QLMFPROPBLOCKADDBOOL, qlmfpropblockaddbool_)
QLMF_ALIAS(QLMFPROPBLOCKADDRESID, qlmfpropblockaddresid_)
QLMF_ALIAS(QLMFPROPBLOCKADDSTRING, qlmfpropblockaddstring_)
QLMF_ALIAS(QLMFPROPBLOCKXX, qlmfpropblockxx_)
QLMF_ALIAS(QLMFPROPBLOCKADDINTARRAY, qlmfpropblockaddintarray_)
QLMF_ALIAS(QLMFPROPBLOCKADDRESARRAY, qlmfpropblockaddresarray_)
QLMF_ALIAS(QLMFCROSSSECBLOCKCREATE, qlmfcrosssecblockcreate_)
QLMF_ALIAS(QLMFCROSSSECBLOCKDELETE, qlmfcrosssecblockdelete_)
QLMF_ALIAS(QLMFCrossSecBlockSetCrossSecType, qlmfcrosssecblocksetcrosssectype_)
QLMF_ALIAS(QLMFCrossSecBlockSetCrossSecParameters, qlmfcrosssecblocksetcrosssecparameters_)
QLMF_ALIAS(QLMFDIRECTIONSBLOCKCREATE, qlmfdirectionsblockcreate_)
QLMF_ALIAS(QLMFDIRECTIONSBLOCKDELETE, qlmfdirectionsblockdelete_)
QLMF_ALIAS(QLMFDIRECTIONSBLOCKSETDIRECTION, qlmfdirectionsblocksetdirection_)
QLMF_ALIAS(QLMFINTERNALSTRINGBLOCKCREATE, qlmfinternalstringblockcreate_)
QLMF_ALIAS(QLMFINTERNALSTRINGBLOCKDELETE, qlmfinternalstringblockdelete_)
QLMF_ALIAS(QLMFINTERNALSTRINGBLOCKSETSTRING, qlmfinternalstringblocksetstring_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKCREATE, qlmfpositionresblockcreate_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKDELETE, qlmfpositionresblockdelete_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKSETRES1D, qlmfpositionresblocksetres1d_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKSETRES3D, qlmfpositionresblocksetres3d_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKSETNUMRES, qlmfpositionresblocksetnumres_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKADDRES, qlmfpositionresblockaddres_)
QLMF_ALIAS(QLMFPOSITIONRESBLOCKADDRES3D, qlmfpositionresblockaddres3d_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKCREATE, qlmfelempositionresblockcreate_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKDELETE, qlmfelempositionresblockdelete_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKSETNAME, qlmfelempositionresblocksetname_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKSETRESID, qlmfelempositionresblocksetresid_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKSETRESBLOCKS, qlmfelempositionresblocksetresblocks_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKADDRESBLOCK, qlmfelempositionresblockaddresblock_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETNAME, qlmfelempositionresblockgetname_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETRESULTID, qlmfelempositionresblockgetresultid_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETNUMSTEPS, qlmfelempositionresblockgetnumsteps_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETNUMRESULTBLOCKS, qlmfelempositionresblockgetnumresultblocks_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETSTEPNUMBER, qlmfelempositionresblockgetstepnumber_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETSTEPINDEX, qlmfelempositionresblockgetstepindex_)
QLMF_ALIAS(QLMFELEMPOSITIONRESBLOCKGETRESULTBLOCKS, qlmfelempositionresblockgetresultblocks_)
#undef QLMF_ALIAS

}  // extern "C"
