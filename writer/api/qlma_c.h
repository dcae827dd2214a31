/* Quillmark's C interface: the file class and every front of qlma.hpp driven through integer
   handles. A handle is a position in the library's handle table: 0 is a valid handle, handles
   are never given out twice, and -1 (or another negative status) is what a creating function
   answers when it cannot register. Each object lives until the _Delete function of its class.

   Every function with a result answers -18 (QLMAERR_INVALID_OBJECT_HANDLE) for an unknown or
   deleted handle, and for a handle of another class; functions without a result then do nothing.
   Copies into caller buffers: a null buffer gives -7; texts are copied by the text-copy rule
   (at most length - 1 characters, the rest of the buffer zero; a length below 1 writes nothing
   and gives -7); the ...N forms take the capacity of the buffer in values and answer -7 when
   it is too small. An array copy from a block that counts items but holds no such array gives
   -23 (QLMAERR_NO_DATA).

   This header is plain C (C99) and includes only the status codes (qlma_status.h). */
#ifndef QLMA_C_H
#define QLMA_C_H

/* Default visibility keeps these functions callable from outside the shared library even when the
   rest of it is built with hidden symbols. The attribute is GCC and Clang syntax. */
#define QLMA_C_EXPORT __attribute__((visibility("default")))

#include "qlma_status.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- files */
QLMA_C_EXPORT int QLMAFile_Create(void);
/* Blocks fetched from the file have handles of their own and are not covered by this call; each
   needs the _Delete function of its class. A second call with the same handle finds an empty entry
   and does nothing. */
QLMA_C_EXPORT void QLMAFile_Delete(int iFile);
/* Works on a file object that already exists, so QLMAFile_Create comes first. The name stands last
   here, while the C++ method takes it first. Both flags are plain ints read as booleans. */
QLMA_C_EXPORT int QLMAFile_CreateFile(int iFile, int bBinary, int bCompressed, const char* pszFileName);
/* QLMAFile::CreateNewQLMFile: the file made anew, nothing at its name followed. */
QLMA_C_EXPORT int QLMAFile_CreateNewFile(int iFile, int bBinary, int bCompressed, const char* pszFileName);
/* Takes its arguments in the same order as QLMAFile_CreateFile and also needs a handle from
   QLMAFile_Create. */
QLMA_C_EXPORT int QLMAFile_CreateExpressFile(int iFile, int bBinary, int bCompressed, const char* pszFileName);
/* A new file handle, or -19 / -1 (then no handle is registered). */
QLMA_C_EXPORT int QLMAFile_AppendFile(const char* pszFileName);
/* Closes the file but keeps the file object: its handle stays registered until QLMAFile_Delete. */
QLMA_C_EXPORT int QLMAFile_CloseFile(int iFile);
/* QLMAFile::DuplicateDescriptor: a descriptor of the file being written, the caller's to close. */
QLMA_C_EXPORT int QLMAFile_DuplicateDescriptor(int iFile);
/* iBlock may be a handle of any block class. Writing does not use the block up: its handle stays
   registered and the caller still deletes it. An unknown file and an unknown block both give -18,
   so the status alone does not tell which one was wrong. */
QLMA_C_EXPORT int QLMAFile_WriteBlock(int iFile, int iBlock);
/* Makes its own file object, so no QLMAFile_Create is needed before it. Whatever the reason a file
   cannot be opened, the answer is -19, and no handle is left to delete. */
QLMA_C_EXPORT int QLMAFile_OpenQLMFile(const char* pszFileName);
QLMA_C_EXPORT int QLMAFile_GetNumBlocks(int iFile);
/* A new handle at every call; when there is no such block it names no object (-18 later). */
QLMA_C_EXPORT int QLMAFile_GetBlock(int iFile, int iBlockIndex);
/* Gives the number of blocks of one type, to go with the index that QLMAFile_GetBlockByType takes.
   That index counts within the type and is not the index of QLMAFile_GetBlock. */
QLMA_C_EXPORT int QLMAFile_GetNumBlocksByType(int iFile, int iBlockType);
/* Registers a new handle at every call, as QLMAFile_GetBlock does, so a loop that fetches the same
   block twice has two handles to delete. A block that is not there still gives a handle, one that
   names nothing. */
QLMA_C_EXPORT int QLMAFile_GetBlockByType(int iFile, int iBlockType, int iBlockIndex);
/* Looks for the block by its type and its ID together instead of by a position. A missing block
   shows only at the next call, which answers -18 for the handle returned here. */
QLMA_C_EXPORT int QLMAFile_GetBlockByID(int iFile, int iBlockType, int iBlockID);
/* Takes the handle of a block, not of a file, in spite of its prefix. Call it on a fetched block
   to learn which family of functions its handle belongs to, since the functions of another class
   answer -18. */
QLMA_C_EXPORT int QLMAFile_GetBlockType(int iBlock);
/* Takes no handle: the setting belongs to the file class as a whole and not to one file. */
QLMA_C_EXPORT void QLMAFile_SetOutputDebugError(int bOn);
QLMA_C_EXPORT void QLMAFile_ShowDebugError(const char* pszMessage);
/* Gives no status: with a null buffer or a length below 1 nothing is written and the caller is not
   told. With a length of 1 the buffer receives just the terminating zero. */
QLMA_C_EXPORT void QLMAFile_GetErrorMessageFromErrorCode(int iErrorCode, char* pszBuffer, int iLength);

/* ---- node blocks */
QLMA_C_EXPORT int QLMANodeBlock_Create(int iBlockID, int bWithIDs);
QLMA_C_EXPORT void QLMANodeBlock_Delete(int iBlock);
/* The coordinates lie as x, y, z for one node after the other, so 8 nodes are 24 floats. */
QLMA_C_EXPORT int QLMANodeBlock_SetNodes(int iBlock, const float* pfCoordinates, int iNumNodes);
QLMA_C_EXPORT int QLMANodeBlock_SetNodesWithIDs(int iBlock, const float* pfCoordinates, int iNumNodes, const int* piNodeIDs);
QLMA_C_EXPORT int QLMANodeBlock_SetNumNodes(int iBlock, int iNumNodes);
QLMA_C_EXPORT int QLMANodeBlock_AddNode(int iBlock, float fX, float fY, float fZ);
QLMA_C_EXPORT int QLMANodeBlock_AddNodeWithID(int iBlock, float fX, float fY, float fZ, int iNodeID);
/* Counts nodes, not floats. Use it to size the buffers of the getters below: three floats per node
   for the coordinates, one int per node for the IDs. */
QLMA_C_EXPORT int QLMANodeBlock_GetNumNodes(int iBlock);
/* The buffer must hold three floats per node, and its size is not checked. The null check comes
   before the handle is looked up, so a null buffer gives -7 even when the handle is unknown as
   well. */
QLMA_C_EXPORT int QLMANodeBlock_GetNodes(int iBlock, float* pfBuffer);
/* Needs one int per node. In a block without nodes the answer is 0 and the buffer stays as it was. */
QLMA_C_EXPORT int QLMANodeBlock_GetNodeIDs(int iBlock, int* piBuffer);
/* The capacity counts floats: a block of 8 nodes needs 24, and 23 gives -7 with nothing written.
   There are no partial copies. A negative capacity counts as 0. */
QLMA_C_EXPORT int QLMANodeBlock_GetNodesN(int iBlock, float* pfBuffer, int iCapacity);
/* Here the capacity is one int per node, a third of what QLMANodeBlock_GetNodesN needs for the
   same block. */
QLMA_C_EXPORT int QLMANodeBlock_GetNodeIDsN(int iBlock, int* piBuffer, int iCapacity);

/* ---- element blocks */
QLMA_C_EXPORT int QLMAElementBlock_Create(int iBlockID, int bWithIDs, int bReferNodesByIDs);
QLMA_C_EXPORT void QLMAElementBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMAElementBlock_SetNodeBlockID(int iBlock, int iNodeBlockID);
QLMA_C_EXPORT void QLMAElementBlock_SetPartName(int iBlock, const char* pszPartName);
QLMA_C_EXPORT void QLMAElementBlock_SetPartID(int iBlock, int iPartID);
QLMA_C_EXPORT int QLMAElementBlock_AddElements(int iBlock, int iElementType, const int* piElementNodes, int iNumElements);
/* C has no overloading, so each overload of the C++ method has a name of its own here; this one
   adds the element IDs to QLMAElementBlock_AddElements. */
QLMA_C_EXPORT int QLMAElementBlock_AddElementsWithIDs(int iBlock, int iElementType, const int* piElementNodes, int iNumElements, const int* piElementIDs);
QLMA_C_EXPORT int QLMAElementBlock_AddElement(int iBlock, int iElementType, const int* piElementNodes);
QLMA_C_EXPORT int QLMAElementBlock_AddElementWithID(int iBlock, int iElementType, const int* piElementNodes, int iElementID);
QLMA_C_EXPORT int QLMAElementBlock_AddElementsWithXSection(int iBlock, int iElementType, const int* piElementNodes, int iNumElements, const int* piElementIDs, int iCrossSectionID, int iDirectionID);
QLMA_C_EXPORT int QLMAElementBlock_AddElementWithXSectAndID(int iBlock, int iElementType, const int* piElementNodes, int iElementID, int iCrossSectionID, int iDirectionID);
QLMA_C_EXPORT int QLMAElementBlock_GetNodeBlockID(int iBlock);
QLMA_C_EXPORT int QLMAElementBlock_GetPartID(int iBlock);
/* The name is cut to fit: with a length of 5 a longer name gives its first 4 characters and a
   zero. The status is the same whether or not the name was cut. */
QLMA_C_EXPORT int QLMAElementBlock_GetPartName(int iBlock, char* pszBuffer, int iLength);
QLMA_C_EXPORT int QLMAElementBlock_GetNumElements(int iBlock);
QLMA_C_EXPORT int QLMAElementBlock_GetNumElementNodes(int iBlock);
/* The answer for an unknown handle is -18, which C counts as true. Rule out negative values before
   using the result as a yes or no; the same goes for QLMAElementBlock_GetReferNodesByIDs. */
QLMA_C_EXPORT int QLMAElementBlock_HasElementIDs(int iBlock);
QLMA_C_EXPORT int QLMAElementBlock_GetReferNodesByIDs(int iBlock);
QLMA_C_EXPORT int QLMAElementBlock_GetNumElementGroups(int iBlock);
/* Call this before reading a group: the element and node counts it stores are the sizes, in ints,
   that QLMAElementBlock_GetElementGroupN compares with the capacities of the ID and node buffers. */
QLMA_C_EXPORT int QLMAElementBlock_GetElementGroupInfo(int iBlock, int iGroupIndex, int* piElementType, int* piNumElements, int* piNumElementNodes);
/* A null node buffer gives -7. Neither buffer's size is checked, so both must be sized from
   QLMAElementBlock_GetElementGroupInfo for the same group. */
QLMA_C_EXPORT int QLMAElementBlock_GetElementGroup(int iBlock, int iGroupIndex, int* piElementNodes, int* piElementIDs);
/* The capacities in ints; the ID buffer may be null (capacity then unused). */
QLMA_C_EXPORT int QLMAElementBlock_GetElementGroupN(int iBlock, int iGroupIndex, int* piElementNodes, int iNodesCapacity, int* piElementIDs, int iIDsCapacity);

/* ---- geometry blocks */
QLMA_C_EXPORT int QLMAGeometryBlock_Create(void);
QLMA_C_EXPORT void QLMAGeometryBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMAGeometryBlock_SetName(int iBlock, const char* pszName);
QLMA_C_EXPORT int QLMAGeometryBlock_SetGeometryElementBlocks(int iBlock, const int* piBlockIDs, int iNumBlocks);
/* The form with a step number; QLMAGeometryBlock_SetGeometryElementBlocks calls the same C++
   method without one. */
QLMA_C_EXPORT int QLMAGeometryBlock_SetGeometryElementBlocksAtStep(int iBlock, const int* piBlockIDs, int iNumBlocks, int iStep);
QLMA_C_EXPORT int QLMAGeometryBlock_AddGeometryElementBlock(int iBlock, int iBlockID);
QLMA_C_EXPORT int QLMAGeometryBlock_AddGeometryElementBlockAtStep(int iBlock, int iBlockID, int iStep);
QLMA_C_EXPORT int QLMAGeometryBlock_GetNumSteps(int iBlock);
/* Steps are addressed by their index in the block, not by their number. A caller who has the step
   number first turns it into an index with QLMAGeometryBlock_GetStepIndex. */
QLMA_C_EXPORT int QLMAGeometryBlock_GetNumElementBlocks(int iBlock, int iStepIndex);
/* The reverse of QLMAGeometryBlock_GetStepIndex: this one goes from index to number, that one from
   number to index. Both are plain ints, so mixing them up goes unnoticed by the compiler. */
QLMA_C_EXPORT int QLMAGeometryBlock_GetStepNumber(int iBlock, int iStepIndex);
QLMA_C_EXPORT int QLMAGeometryBlock_GetStepIndex(int iBlock, int iStep);
/* Copies block IDs, not handles. The buffer needs as many ints as
   QLMAGeometryBlock_GetNumElementBlocks gives for the same step index. */
QLMA_C_EXPORT int QLMAGeometryBlock_GetElementBlocks(int iBlock, int iStepIndex, int* piBuffer);
QLMA_C_EXPORT int QLMAGeometryBlock_GetElementBlocksN(int iBlock, int iStepIndex, int* piBuffer, int iCapacity);

/* ---- result blocks */
QLMA_C_EXPORT int QLMAResultBlock_Create(int iBlockID, int iDimension, int iResultMapping, int bWithIDs);
QLMA_C_EXPORT void QLMAResultBlock_Delete(int iBlock);
/* The packing of a result block's data section ahead of its write into a compressed binary
   file (that write then takes the packed bytes, when the block is unchanged). Packing names the
   block's packing, on the thread that makes and deletes handles (null for an unknown handle);
   Run packs it, on any thread, several blocks side by side, while the block is neither changed
   nor written nor deleted: 1 when packed, 0 when the block has nothing to pack (a section the
   file stores unpacked, or one the memory or bzip2 refuses: the write does as always). */
typedef struct QLMAPacking QLMAPacking;
/* The result is a borrowed pointer, not a handle: nothing is registered for it and there is no
   function to free it. It must not be used once the block is deleted. */
QLMA_C_EXPORT QLMAPacking* QLMAResultBlock_Packing(int iBlock);
/* Works from the pointer alone and never touches the handle table, which is what lets other
   threads call it. A null pointer gives -7, so compare the result with 1 instead of testing it for
   nonzero. */
QLMA_C_EXPORT int QLMAPacking_Run(QLMAPacking* pPacking);
QLMA_C_EXPORT void QLMAResultBlock_SetMapToBlockID(int iBlock, int iBlockID);
QLMA_C_EXPORT int QLMAResultBlock_SetResults1D(int iBlock, const float* pfResults, int iNumResults);
QLMA_C_EXPORT int QLMAResultBlock_SetResults1DWithMap(int iBlock, const float* pfResults, int iNumResults, const int* piItemIDs);
/* Three floats belong to each result, so iNumResults is a third of the number of floats behind
   pfResults. */
QLMA_C_EXPORT int QLMAResultBlock_SetResults3D(int iBlock, const float* pfResults, int iNumResults);
QLMA_C_EXPORT int QLMAResultBlock_SetResults3DWithMap(int iBlock, const float* pfResults, int iNumResults, const int* piItemIDs);
QLMA_C_EXPORT int QLMAResultBlock_SetNumResults(int iBlock, int iNumResults);
QLMA_C_EXPORT int QLMAResultBlock_AddResult(int iBlock, float fValue);
QLMA_C_EXPORT int QLMAResultBlock_AddResultWithMap(int iBlock, float fValue, int iItemID);
QLMA_C_EXPORT int QLMAResultBlock_AddResultByComponent(int iBlock, float fX, float fY, float fZ);
QLMA_C_EXPORT int QLMAResultBlock_AddResultByComponentWithMap(int iBlock, float fX, float fY, float fZ, int iItemID);
/* Counts results, not floats: a block of dimension 3 with 10 results holds 30 floats. */
QLMA_C_EXPORT int QLMAResultBlock_GetNumResults(int iBlock);
QLMA_C_EXPORT int QLMAResultBlock_GetResultMapping(int iBlock);
QLMA_C_EXPORT int QLMAResultBlock_GetMapToBlockID(int iBlock);
QLMA_C_EXPORT int QLMAResultBlock_GetDimension(int iBlock);
QLMA_C_EXPORT int QLMAResultBlock_HasMapToItemIDs(int iBlock);
/* The buffer must hold dimension times number of results in floats, so ask
   QLMAResultBlock_GetDimension as well as QLMAResultBlock_GetNumResults. */
QLMA_C_EXPORT int QLMAResultBlock_GetResults(int iBlock, float* pfBuffer);
QLMA_C_EXPORT int QLMAResultBlock_GetMapToItemIDs(int iBlock, int* piBuffer);
/* The capacity counts floats. For 10 results of dimension 3 it must be at least 30; for dimension
   1 it need only be 10. */
QLMA_C_EXPORT int QLMAResultBlock_GetResultsN(int iBlock, float* pfBuffer, int iCapacity);
/* One ID per result whatever the dimension: 10 results of dimension 3 need a capacity of 10 here,
   not 30. */
QLMA_C_EXPORT int QLMAResultBlock_GetMapToItemIDsN(int iBlock, int* piBuffer, int iCapacity);

/* ---- scalar, vector and displacement blocks */
#define QLMA_C_STEP_RESULTS(Class)                                                                   \
  QLMA_C_EXPORT int Class##_Create(int iBlockID);                                                    \
  QLMA_C_EXPORT void Class##_Delete(int iBlock);                                                     \
  QLMA_C_EXPORT void Class##_SetName(int iBlock, const char* pszName);                               \
  QLMA_C_EXPORT void Class##_SetResultID(int iBlock, int iResultID);                                 \
  QLMA_C_EXPORT int Class##_SetResultBlocks(int iBlock, const int* piBlockIDs, int iNumBlocks, int iStep); \
  QLMA_C_EXPORT int Class##_AddResultBlock(int iBlock, int iBlockID, int iStep);                    \
  QLMA_C_EXPORT int Class##_GetName(int iBlock, char* pszBuffer, int iLength);                       \
  QLMA_C_EXPORT int Class##_GetResultID(int iBlock);                                                 \
  QLMA_C_EXPORT int Class##_GetNumSteps(int iBlock);                                                 \
  QLMA_C_EXPORT int Class##_GetNumResultBlocks(int iBlock, int iStepIndex);                          \
  QLMA_C_EXPORT int Class##_GetStepNumber(int iBlock, int iStepIndex);                               \
  QLMA_C_EXPORT int Class##_GetStepIndex(int iBlock, int iStep);                                     \
  QLMA_C_EXPORT int Class##_GetResultBlocks(int iBlock, int iStepIndex, int* piBuffer);              \
  QLMA_C_EXPORT int Class##_GetResultBlocksN(int iBlock, int iStepIndex, int* piBuffer, int iCapacity);
/* Each line declares the same fourteen functions for one class, with the class name pasted in
   front, so a text search for QLMAScalarBlock_Create does not find its declaration. The list must
   match the macro of the same name in qlmacwrap.cpp; the #undef below lets that file define its
   own. */
QLMA_C_STEP_RESULTS(QLMAScalarBlock)
QLMA_C_STEP_RESULTS(QLMAVectorBlock)
QLMA_C_STEP_RESULTS(QLMADisplacementBlock)
QLMA_C_STEP_RESULTS(QLMAElementPositionResultBlock)
#undef QLMA_C_STEP_RESULTS
QLMA_C_EXPORT void QLMAScalarBlock_SetResultSectionID(int iBlock, int iSectionID);
QLMA_C_EXPORT int QLMAScalarBlock_GetResultSectionID(int iBlock);
QLMA_C_EXPORT void QLMAVectorBlock_SetResultSectionID(int iBlock, int iSectionID);
QLMA_C_EXPORT int QLMAVectorBlock_GetResultSectionID(int iBlock);
QLMA_C_EXPORT void QLMADisplacementBlock_SetRelative(int iBlock, int bRelative);
QLMA_C_EXPORT int QLMADisplacementBlock_GetRelative(int iBlock);

/* ---- state-info blocks */
QLMA_C_EXPORT int QLMAStateInfoBlock_Create(void);
QLMA_C_EXPORT void QLMAStateInfoBlock_Delete(int iBlock);
/* The step name comes last here (second in the C++ method). */
QLMA_C_EXPORT int QLMAStateInfoBlock_SetStepData(int iBlock, int iStep, float fRefValue, int iRefType, const char* pszStepName);
QLMA_C_EXPORT int QLMAStateInfoBlock_GetNumStateInfos(int iBlock);
/* The name buffer is required even when just the numbers are wanted: a null buffer or a length
   below 1 gives -7 before anything is read. The name is copied only when the state info was found. */
QLMA_C_EXPORT int QLMAStateInfoBlock_GetStateInfo(int iBlock, int iIndex, int* piStep, char* pszStepName, int iLength, float* pfRefValue, int* piRefType);
/* Takes the step number, whereas QLMAStateInfoBlock_GetStateInfo takes an index into the block's
   list. */
QLMA_C_EXPORT int QLMAStateInfoBlock_GetStepName(int iBlock, int iStep, char* pszBuffer, int iLength);
/* The value comes back through a pointer, so that the result can carry the status. A null pointer
   gives -7. */
QLMA_C_EXPORT int QLMAStateInfoBlock_GetStepRefValue(int iBlock, int iStep, float* pfValue);
QLMA_C_EXPORT int QLMAStateInfoBlock_GetStepRefType(int iBlock, int iStep);

/* ---- matrix-result blocks */
QLMA_C_EXPORT int QLMAMatrixResultBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMAMatrixResultBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMAMatrixResultBlock_SetMapToElementBlockID(int iBlock, int iElementBlockID);
/* Twelve floats, four rows of three. */
QLMA_C_EXPORT int QLMAMatrixResultBlock_SetMatrix(int iBlock, const float* pfMatrix12);
QLMA_C_EXPORT int QLMAMatrixResultBlock_SetMatrixItem(int iBlock, int iRow, int iColumn, float fValue);
QLMA_C_EXPORT int QLMAMatrixResultBlock_GetMapToElementBlockID(int iBlock);
/* Row by row: the element of row r and column c goes to pfBuffer12[3 * r + c], so row 3, column 0
   is at index 9. The buffer must hold all twelve. */
QLMA_C_EXPORT int QLMAMatrixResultBlock_GetMatrix(int iBlock, float* pfBuffer12);
QLMA_C_EXPORT int QLMAMatrixResultBlock_GetMatrixElement(int iBlock, int iRow, int iColumn, float* pfValue);

/* ---- transformation blocks */
QLMA_C_EXPORT int QLMATransformationBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMATransformationBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMATransformationBlock_SetName(int iBlock, const char* pszName);
QLMA_C_EXPORT void QLMATransformationBlock_SetResultID(int iBlock, int iResultID);
QLMA_C_EXPORT int QLMATransformationBlock_SetResultBlocks(int iBlock, const int* piBlockIDs, int iNumBlocks, int iStep);
QLMA_C_EXPORT int QLMATransformationBlock_AddResultBlock(int iBlock, int iBlockID, int iStep);
QLMA_C_EXPORT int QLMATransformationBlock_GetName(int iBlock, char* pszBuffer, int iLength);
QLMA_C_EXPORT int QLMATransformationBlock_GetResultID(int iBlock);
QLMA_C_EXPORT int QLMATransformationBlock_GetNumSteps(int iBlock);
/* The blocks set as result blocks above are read back as matrix blocks: this count and
   QLMATransformationBlock_GetMatrixBlocks are the reading side of
   QLMATransformationBlock_SetResultBlocks. */
QLMA_C_EXPORT int QLMATransformationBlock_GetNumMatrixBlocks(int iBlock, int iStepIndex);
QLMA_C_EXPORT int QLMATransformationBlock_GetStepNumber(int iBlock, int iStepIndex);
QLMA_C_EXPORT int QLMATransformationBlock_GetStepIndex(int iBlock, int iStep);
QLMA_C_EXPORT int QLMATransformationBlock_GetMatrixBlocks(int iBlock, int iStepIndex, int* piBuffer);
QLMA_C_EXPORT int QLMATransformationBlock_GetMatrixBlocksN(int iBlock, int iStepIndex, int* piBuffer, int iCapacity);

/* ---- set blocks */
QLMA_C_EXPORT int QLMASetBlock_Create(int iSetID, int bItemsAsIDs);
QLMA_C_EXPORT void QLMASetBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMASetBlock_SetName(int iBlock, const char* pszName);
QLMA_C_EXPORT int QLMASetBlock_AddItem(int iBlock, int iItem, int iItemBlockID);
QLMA_C_EXPORT int QLMASetBlock_AddItems(int iBlock, const int* piItems, int iNumItems, int iItemBlockID);
QLMA_C_EXPORT int QLMASetBlock_GetSetID(int iBlock);
QLMA_C_EXPORT int QLMASetBlock_GetSetName(int iBlock, char* pszBuffer, int iLength);
QLMA_C_EXPORT int QLMASetBlock_GetItemsSpecifiedAsIDs(int iBlock);
QLMA_C_EXPORT int QLMASetBlock_GetTotalNumItems(int iBlock);
QLMA_C_EXPORT int QLMASetBlock_GetNumGroups(int iBlock);
QLMA_C_EXPORT int QLMASetBlock_GetMapToElementBlockID(int iBlock, int iGroupIndex);
/* Counts the items of one group, and is the size that QLMASetBlock_GetItems needs.
   QLMASetBlock_GetTotalNumItems covers the whole set and does not take a group. */
QLMA_C_EXPORT int QLMASetBlock_GetNumItems(int iBlock, int iGroupIndex);
QLMA_C_EXPORT int QLMASetBlock_GetItems(int iBlock, int iGroupIndex, int* piBuffer);
QLMA_C_EXPORT int QLMASetBlock_GetItemsN(int iBlock, int iGroupIndex, int* piBuffer, int iCapacity);
/* The item is the result itself, so -18 for an unknown handle shares its range with the items. */
QLMA_C_EXPORT int QLMASetBlock_GetItem(int iBlock, int iGroupIndex, int iItemIndex);

/* ---- 2D plot curves blocks */
QLMA_C_EXPORT int QLMA2DPlotCurvesBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMA2DPlotCurvesBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMA2DPlotCurvesBlock_SetName(int iBlock, const char* pszName);
QLMA_C_EXPORT void QLMA2DPlotCurvesBlock_SetXAxisName(int iBlock, const char* pszName);
QLMA_C_EXPORT void QLMA2DPlotCurvesBlock_SetYAxisName(int iBlock, const char* pszName);
QLMA_C_EXPORT int QLMA2DPlotCurvesBlock_SetNumCurves(int iBlock, int iNumCurves);
QLMA_C_EXPORT void QLMA2DPlotCurvesBlock_SetCurveName(int iBlock, int iCurve, const char* pszName);
QLMA_C_EXPORT int QLMA2DPlotCurvesBlock_AddCurveValue(int iBlock, int iCurve, float fX, float fY);
/* Two separate arrays of iNumValues floats each, not x and y in turn. */
QLMA_C_EXPORT int QLMA2DPlotCurvesBlock_SetCurveValues(int iBlock, int iCurve, const float* pfX, const float* pfY, int iNumValues);

/* ---- 2D plot data blocks */
QLMA_C_EXPORT int QLMA2DPlotDataBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMA2DPlotDataBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMA2DPlotDataBlock_SetName(int iBlock, const char* pszName);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetNumVariables(int iBlock, int iNumVariables);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetVariableName(int iBlock, int iVariable, const char* pszName);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetVariableType(int iBlock, int iVariable, int iType);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_AddRow(int iBlock);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetVariableValue(int iBlock, int iVariable, float fValue);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetNumRows(int iBlock, int iNumRows);
QLMA_C_EXPORT int QLMA2DPlotDataBlock_SetAllVariableValues(int iBlock, int iVariable, const float* pfValues, int iNumValues);

/* ---- properties blocks (QLMAPropertiesBlockSimple) */
QLMA_C_EXPORT int QLMAPropertiesBlock_Create(int iClassType);
QLMA_C_EXPORT void QLMAPropertiesBlock_Delete(int iBlock);
/* The C++ class has two overloads of this method; the one that also takes a part type is
   QLMAPropertiesBlock_SetTypeAndPartID. */
QLMA_C_EXPORT int QLMAPropertiesBlock_SetPartID(int iBlock, int iPartID);
QLMA_C_EXPORT int QLMAPropertiesBlock_SetTypeAndPartID(int iBlock, int iPartType, int iPartID);
QLMA_C_EXPORT int QLMAPropertiesBlock_SetResultID(int iBlock, int iResultID, int iSectionID);
QLMA_C_EXPORT int QLMAPropertiesBlock_SetLegendID(int iBlock, int iLegendType, int iResultID, int iSectionID);
QLMA_C_EXPORT int QLMAPropertiesBlock_SetLegendLevelID(int iBlock, int iLegendType, int iResultID, int iSectionID, int iLevelIndex);
QLMA_C_EXPORT int QLMAPropertiesBlock_SetItemID(int iBlock, int iItemID);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddInt(int iBlock, int iPropertyID, int iValue);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddFloat(int iBlock, int iPropertyID, float fValue);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddVector(int iBlock, int iPropertyID, const float* pfVector3);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddVectorByComponent(int iBlock, int iPropertyID, float fX, float fY, float fZ);
/* Sixteen floats, handed on to the C++ method in the caller's order. */
QLMA_C_EXPORT int QLMAPropertiesBlock_AddMatrix4(int iBlock, int iPropertyID, const float* pfMatrix16);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddBool(int iBlock, int iPropertyID, int bValue);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddResultID(int iBlock, int iPropertyID, int iResultID, int iSectionID);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddString(int iBlock, int iPropertyID, const char* pszText);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddByteColor(int iBlock, int iPropertyID, unsigned char ubRed, unsigned char ubGreen, unsigned char ubBlue);
QLMA_C_EXPORT int QLMAPropertiesBlock_AddIntArray(int iBlock, int iPropertyID, const int* piValues, int iNumValues);
/* The count stands between the two arrays and applies to the result IDs before it and the section
   IDs after it. */
QLMA_C_EXPORT int QLMAPropertiesBlock_AddResArray(int iBlock, int iPropertyID, const int* piResultIDs, int iNumValues, const int* piSectionIDs);

/* ---- cross-section, directions and internal-string blocks */
QLMA_C_EXPORT int QLMACrossSectionBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMACrossSectionBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMACrossSectionBlock_SetCrossSectionType(int iBlock, int iType);
/* A count of 0 is accepted, even with a null pointer, and leaves the section without parameters. A
   negative count, or a null pointer with a positive count, gives -7. */
QLMA_C_EXPORT int QLMACrossSectionBlock_SetCrossSectionParameters(int iBlock, const float* pfParameters, int iNumParameters);
QLMA_C_EXPORT int QLMADirectionsBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMADirectionsBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMADirectionsBlock_SetDirection(int iBlock, float fX, float fY, float fZ);
QLMA_C_EXPORT int QLMAInternalStringBlock_Create(int iBlockID);
QLMA_C_EXPORT void QLMAInternalStringBlock_Delete(int iBlock);
QLMA_C_EXPORT void QLMAInternalStringBlock_SetString(int iBlock, const char* pszText);

/* ---- position-result blocks */
QLMA_C_EXPORT int QLMAPositionResultBlock_Create(int iBlockID, int iDimension, int iMapToElementBlockID);
QLMA_C_EXPORT void QLMAPositionResultBlock_Delete(int iBlock);
/* Three position floats, one value and one element ID per result. All three arrays are required
   and iNumResults must be at least 1, otherwise the answer is -7. The block must have been created
   with dimension 1. */
QLMA_C_EXPORT int QLMAPositionResultBlock_SetResults1D(int iBlock, const float* pfPositions, const float* pfResults, int iNumResults, const int* piElementIDs);
/* As the 1D form, but with three value floats per result and for a block of dimension 3. */
QLMA_C_EXPORT int QLMAPositionResultBlock_SetResults3D(int iBlock, const float* pfPositions, const float* pfResults, int iNumResults, const int* piElementIDs);
/* Must come before the AddResult calls, which fill the entries made here from the first on.
   Calling it again discards the results held so far and starts over at the first entry. */
QLMA_C_EXPORT int QLMAPositionResultBlock_SetNumResults(int iBlock, int iNumResults);
/* Fills the next free entry. It is refused when the block is not of dimension 1, when the element
   ID is negative, or when all the entries of QLMAPositionResultBlock_SetNumResults are used. */
QLMA_C_EXPORT int QLMAPositionResultBlock_AddResult(int iBlock, float fX, float fY, float fZ, float fValue, int iElementID);
QLMA_C_EXPORT int QLMAPositionResultBlock_AddResult3D(int iBlock, float fX, float fY, float fZ, float fVX, float fVY, float fVZ, int iElementID);

#ifdef __cplusplus
}
#endif

#endif /* QLMA_C_H */
