/* Quillmark's Fortran-callable routines: one QLMF routine per function of qlma_c.h. Every
   argument is passed by address; each text is followed, after all explicit arguments, by its
   hidden length (a size_t by value; its low 32 bits are taken as a signed count, a negative
   count as 0). Two routines depart: QLMFELEMBLOCKSETPARTNAME takes the count of its part name
   as an explicit third argument, QLMFSTATEINFOBLOCKGETSTATEINFO the length of its step-name
   buffer by value as its fifth. Texts arrive trimmed of leading and trailing white space and cut
   at a zero byte; output texts are zero-filled after their end, not blank-padded.

   Each routine is also exported under its lower-case name with a trailing underscore
   (qlmffilecreate_), the name gfortran gives an external. A null address is refused in both
   builds (-7, or nothing for a subroutine); the debug build also reports it. Results are those
   of the C functions, unchanged. */
#ifndef QLMF_H
#define QLMF_H

#include <stddef.h>

// Keeps the routines visible to the dynamic linker even when the library is built with hidden
// symbols by default. Together with extern "C" it lets a Fortran or C program link to them by
// their plain names.
#define QLMF_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Takes no argument; the int it returns is the file number that the other file routines expect by
// address as piFile.
QLMF_EXPORT int QLMFFILECREATE();
QLMF_EXPORT void QLMFFILEDELETE(const int* piFile);
// A Fortran caller writes four arguments and the compiler adds nLength. For a character(len=80)
// variable holding "a.qlm", nLength is 80 and the trimmed name has 5 characters.
QLMF_EXPORT int QLMFFILECREATEFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength);
// QLMFFILECREATEFILE for a file of the caller's own made anew (O_CREAT | O_EXCL | O_NOFOLLOW):
// anything at the name is refused, never followed.
QLMF_EXPORT int QLMFFILECREATENEWFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength);
// Shares its argument list with QLMFFILECREATEFILE, so the two calls differ in the routine name
// alone.
QLMF_EXPORT int QLMFFILECREATEEXPRESSFILE(const int* piFile, const int* piBinary, const int* piCompressed, const char* szFilename, size_t nLength);
// The name is the one explicit argument here; unlike the routines that create a file on disk, this
// one takes no file number.
QLMF_EXPORT int QLMFFILEAPPENDFILE(const char* pszFileName, size_t nLength);
QLMF_EXPORT int QLMFFILECLOSEFILE(const int* piFile);
QLMF_EXPORT int QLMFFILEDUPLICATEDESCRIPTOR(const int* piFile);
// Both arguments are the numbers returned by create routines. piBlock is not the block ID that the
// caller chose when creating the block.
QLMF_EXPORT int QLMFFILEWRITEBLOCK(const int* piFile, const int* piBlock);
QLMF_EXPORT int QLMFFILEOPENQLMFILE(const char* pszFileName, size_t nLength);
// From here on some parameters lack the p in their prefix, such as iFile, but they are addresses
// like the rest. A C caller must pass &iFile, not the value.
QLMF_EXPORT int QLMFFILEGETNUMBLOCKS(const int* iFile);
QLMF_EXPORT int QLMFFILEGETBLOCK(const int* iFile, const int* iBlockIdx);
QLMF_EXPORT int QLMFFILEGETNUMBLOCKSBYTYPE(const int* iFile, const int* iBlockType);
QLMF_EXPORT int QLMFFILEGETBLOCKBYTYPE(const int* iFile, const int* iBlockType, const int* iBlockIdx);
// Type and ID are needed together, since an ID alone may not single out a block: state information
// has the fixed block ID 1, which a plot or matrix block may carry as well.
QLMF_EXPORT int QLMFFILEGETBLOCKBYID(const int* iFile, const int* iBlockType, const int* iBlockID);
QLMF_EXPORT int QLMFFILEGETBLOCKTYPE(const int* iBlockPointerID);
// Takes neither a file nor a block, so the setting cannot be made for one file alone.
QLMF_EXPORT void QLMFFILESETOUTPUTDEBUGERROR(const int* pbOutputErrors);
QLMF_EXPORT void QLMFFILESHOWDEBUGERROR(const char* szErrorMsg, size_t nLength);
// Here nLength is the room in the caller's buffer. The word "abc" in a character(len=8) variable
// is followed by five zero bytes, which TRIM does not remove because they are not blanks; the
// caller has to cut the text at the first char(0).
QLMF_EXPORT void QLMFFILEGETERRORMESSAGE(const int* iErrorCode, char* szErrorMsg, size_t nLength);
// Whether nodes carry IDs is settled here: the node routines below offer no way to change it
// later.
QLMF_EXPORT int QLMFNODEBLOCKCREATE(const int* piBlockID, const int* pbWithNodeIDs);
QLMF_EXPORT void QLMFNODEBLOCKDELETE(const int* piNodeBlock);
// The coordinates are single precision. A double precision Fortran array passed here would be read
// as floats, and without an explicit interface the compiler may not notice.
QLMF_EXPORT int QLMFNODEBLOCKSETNODES(const int* piNodeBlock, const float* pfCoordinates, const int* piNumCoordinates);
QLMF_EXPORT int QLMFNODEBLOCKSETNODESWITHIDS(const int* piNodeBlock, const float* pfCoordinates, const int* piNumCoordinates, const int* piNodeIDs);
QLMF_EXPORT int QLMFNODEBLOCKSETNUMNODES(const int* piNodeBlock, const int* piNumNodes);
QLMF_EXPORT int QLMFNODEBLOCKADDNODE(const int* piNodeBlock, const float* pfX, const float* pfY, const float* pfZ);
QLMF_EXPORT int QLMFNODEBLOCKADDNODEWITHID(const int* piNodeBlock, const float* pfX, const float* pfY, const float* pfZ, const int* piNodeID);
QLMF_EXPORT int QLMFNODEBLOCKGETNUMNODES(const int* piNodeBlock);
// No capacity is passed, so the array must already have room for the whole block. Ask
// QLMFNODEBLOCKGETNUMNODES first; with x, y and z for each node, 4 nodes need 12 floats.
QLMF_EXPORT int QLMFNODEBLOCKGETNODES(const int* piNodeBlock, float* pafNodes);
// Needs one int per node, again sized by the caller from the node count.
QLMF_EXPORT int QLMFNODEBLOCKGETNODEIDS(const int* piNodeBlock, int* paiNodeIDs);
// Both flags are fixed at creation; QLMFELEMBLOCKHASELEMENTIDS and QLMFELEMBLOCKGETREFERNODESBYIDS
// read them back. The second decides how the node entries of later elements are to be understood.
QLMF_EXPORT int QLMFELEMBLOCKCREATE(const int* piBlockID, const int* pbWithElementIDs, const int* pbReferNodeByIDs);
QLMF_EXPORT void QLMFELEMBLOCKDELETE(const int* piElementBlock);
// Refers to the node block by its block ID, the number handed to QLMFNODEBLOCKCREATE, not by the
// number which that routine returned.
QLMF_EXPORT void QLMFELEMBLOCKSETNODEBLOCKID(const int* piElementBlock, const int* piNodeBlockID);
// The length is an ordinary int passed by address, so the Fortran call has to name it itself, for
// instance with len(name) as third argument.
QLMF_EXPORT void QLMFELEMBLOCKSETPARTNAME(const int* piElementBlock, const char* pszPartName, const int* piNameLength);
QLMF_EXPORT void QLMFELEMBLOCKSETPARTID(const int* piElementBlock, const int* piPartID);
// The node list is flat and comes without a length of its own; its size follows from the element
// type and the element count. Ten elements of a four-node type need 40 entries.
QLMF_EXPORT int QLMFELEMBLOCKADDELEMS(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piNumElements);
QLMF_EXPORT int QLMFELEMBLOCKADDELEMSWITHIDS(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piNumElements, const int* piElementIDs);
QLMF_EXPORT int QLMFELEMBLOCKADDELEM(const int* piElementBlock, const int* piElementType, const int* piElementNodes);
// One ID is passed here and a list of them in QLMFELEMBLOCKADDELEMSWITHIDS, but both are plain int
// addresses, so the compiler cannot tell a mix-up.
QLMF_EXPORT int QLMFELEMBLOCKADDELEMWITHID(const int* piElementBlock, const int* piElementType, const int* piElementNodes, const int* piElementID);
// The order is nodes, element count, element IDs, then cross section and direction. The
// single-element routine below has no count, so its later arguments move up by one place.
QLMF_EXPORT int QLMFELEMBLOCKADDELEMENTSWITHXSCT(const int* piElementBlock, const int* iElementType, const int* piElementNodes, const int* iNumElements, const int* piElementIDs, const int* iCrossSectionID, const int* iDirectionID);
QLMF_EXPORT int QLMFELEMBLOCKADDELEMENTWITHXNID(const int* piElementBlock, const int* iElementType, const int* piElementNodes, const int* iElementID, const int* iCrossSectionID, const int* iDirectionID);
QLMF_EXPORT int QLMFELEMBLOCKGETNODEBLOCKID(const int* piElementBlock);
QLMF_EXPORT int QLMFELEMBLOCKGETPARTID(const int* piElementBlock);
// The name comes back in the buffer and the int is the result code, so a caller checks the code
// before reading the text.
QLMF_EXPORT int QLMFELEMBLOCKGETPARTNAME(const int* piElementBlock, char* pszPartName, size_t nLength);
QLMF_EXPORT int QLMFELEMBLOCKGETNUMELEMENTS(const int* piElementBlock);
QLMF_EXPORT int QLMFELEMBLOCKGETNUMELEMENTNODES(const int* piElementBlock);
QLMF_EXPORT int QLMFELEMBLOCKHASELEMENTIDS(const int* piElementBlock);
QLMF_EXPORT int QLMFELEMBLOCKGETREFERNODESBYIDS(const int* piElementBlock);
QLMF_EXPORT int QLMFELEMBLOCKGETNUMELEMENTGROUPS(const int* piElementBlock);
// Reading elements takes three steps: get the number of groups, ask here for a group's type and
// counts, size the arrays from them, and then fetch the data with QLMFELEMBLOCKGETELEMENTGROUP.
QLMF_EXPORT int QLMFELEMBLOCKGETELEMENTGROUPINFO(const int* piElementBlock, const int* iGroupIdx, int* paiElementType, int* paiNumElements, int* paiNumElementNodes);
QLMF_EXPORT int QLMFELEMBLOCKGETELEMENTGROUP(const int* piElementBlock, const int* iGroupIdx, int* paiElementNodes, int* paiElementIDs);
// Unlike most create routines this one takes no block ID.
QLMF_EXPORT int QLMFGEOBLOCKCREATE();
QLMF_EXPORT void QLMFGEOBLOCKDELETE(const int* piGeoBlock);
QLMF_EXPORT void QLMFGEOBLOCKSETNAME(const int* piGeoBlock, const char* pszGeoName, size_t nLength);
QLMF_EXPORT int QLMFGEOBLOCKSETGEOELEMBLOCKS(const int* piGeoBlock, const int* piElementBlockIDs, const int* piNumBlocks);
// The step comes last, after the count. With QLMFGEOBLOCKSETGEOELEMBLOCKS the caller names no step
// at all.
QLMF_EXPORT int QLMFGEOBLOCKSETGEOELEMBLOCKSATSTEP(const int* piGeoBlock, const int* piElementBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFGEOBLOCKADDGEOELEMBLOCK(const int* piGeoBlock, const int* piElementBlock);
QLMF_EXPORT int QLMFGEOBLOCKADDGEOELEMBLOCKATSTEP(const int* piGeoBlock, const int* piElementBlock, const int* piStep);
QLMF_EXPORT int QLMFGEOBLOCKGETNUMSTEPS(const int* piGeoBlock);
QLMF_EXPORT int QLMFGEOBLOCKGETNUMELEMENTBLOCKS(const int* piGeoBlock, const int* iStepIndex);
// Index and number are different things: the index is a position among the stored steps, the
// number is what the caller gave. Steps 10, 20 and 30 take up three indices. This routine turns an
// index into a number and QLMFGEOBLOCKGETSTEPINDEX goes the other way.
QLMF_EXPORT int QLMFGEOBLOCKGETSTEPNUMBER(const int* piGeoBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFGEOBLOCKGETSTEPINDEX(const int* piGeoBlock, const int* iStepNumber);
// The array is sized by the caller from QLMFGEOBLOCKGETNUMELEMENTBLOCKS for the same step index,
// as no capacity is passed.
QLMF_EXPORT int QLMFGEOBLOCKGETELEMENTBLOCKS(const int* piGeoBlock, const int* iStepIndex, int* paiElementBlocks);
// Dimension, mapping and the item ID flag are settled here, and the routines below can only read
// them back. The target block ID is the one property that can be set afterwards.
QLMF_EXPORT int QLMFRESBLOCKCREATE(const int* piBlockID, const int* piDimension, const int* piResultMapping, const int* pbMapToItemIDs);
QLMF_EXPORT void QLMFRESBLOCKDELETE(const int* piResBlock);
QLMF_EXPORT void QLMFRESBLOCKSETMAPTOBLOCKID(const int* piResBlock, const int* piBlockID);
// Reads one float per result, while QLMFRESBLOCKSETRES3D reads three: for 5 results that is 5
// floats here and 15 there. The dimension given at creation should fit the routine used.
QLMF_EXPORT int QLMFRESBLOCKSETRES1D(const int* piResBlock, const float* pfResults, const int* piNumResults);
QLMF_EXPORT int QLMFRESBLOCKSETRES1DWITHMAP(const int* piResBlock, const float* pfResults, const int* piNumResults, const int* piMapToItemIDs);
QLMF_EXPORT int QLMFRESBLOCKSETRES3D(const int* piResBlock, const float* pfResults, const int* piNumResults);
QLMF_EXPORT int QLMFRESBLOCKSETRES3DWITHMAP(const int* piResBlock, const float* pfResults, const int* piNumResults, const int* piMapToItemIDs);
QLMF_EXPORT int QLMFRESBLOCKSETNUMRES(const int* piResBlock, const int* piNumResults);
QLMF_EXPORT int QLMFRESBLOCKADDRES(const int* piResBlock, const float* pfScalarResult);
QLMF_EXPORT int QLMFRESBLOCKADDRESWITHMAP(const int* piResBlock, const float* pfScalarResult, const int* piMapToItemID);
// Vector components come as three separate addresses, so a caller whose data lies in three arrays
// need not interleave them first.
QLMF_EXPORT int QLMFRESBLOCKADDRESBYCOMP(const int* piResBlock, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ);
QLMF_EXPORT int QLMFRESBLOCKADDRESBYCOMPWITHMAP(const int* piResBlock, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ, const int* piMapToItemID);
QLMF_EXPORT int QLMFRESBLOCKGETNUMRES(const int* piResBlock);
QLMF_EXPORT int QLMFRESBLOCKGETRESULTMAPPING(const int* piResBlock);
QLMF_EXPORT int QLMFRESBLOCKGETMAPTOBLOCKID(const int* piResBlock);
QLMF_EXPORT int QLMFRESBLOCKGETDIMENSION(const int* piResBlock);
QLMF_EXPORT int QLMFRESBLOCKHASMAPTOITEMIDS(const int* piResBlock);
// The room needed is the number of results times the dimension, both of which can be asked for
// beforehand: 5 results of dimension 3 fill 15 floats.
QLMF_EXPORT int QLMFRESBLOCKGETRESULTS(const int* piResBlock, float* pafResults);
// Call QLMFRESBLOCKHASMAPTOITEMIDS first to learn whether the block has such a map at all; the
// array then needs one int per result.
QLMF_EXPORT int QLMFRESBLOCKGETMAPTOITEMIDS(const int* piResBlock, int* paiMaps);
QLMF_EXPORT int QLMFSCALBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFSCALBLOCKDELETE(const int* piScalBlock);
QLMF_EXPORT void QLMFSCALBLOCKSETNAME(const int* piScalBlock, const char* pszResultName, size_t nLength);
QLMF_EXPORT void QLMFSCALBLOCKSETRESID(const int* piScalBlock, const int* piResultID);
QLMF_EXPORT void QLMFSCALBLOCKSETRESSECTIONID(const int* piScalBlock, const int* piSectionID);
// Result blocks are named by their block IDs and tied to a step number. A later reader finds them
// through the step index instead, by way of QLMFSCALBLOCKGETSTEPINDEX.
QLMF_EXPORT int QLMFSCALBLOCKSETRESBLOCKS(const int* piScalBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFSCALBLOCKADDRESBLOCK(const int* piScalBlock, const int* piResultBlockID, const int* piStep);
QLMF_EXPORT int QLMFSCALBLOCKGETNAME(const int* piScalBlock, char* pszName, size_t nLength);
QLMF_EXPORT int QLMFSCALBLOCKGETRESULTID(const int* piScalBlock);
QLMF_EXPORT int QLMFSCALBLOCKGETRESULTSECTIONID(const int* piScalBlock);
QLMF_EXPORT int QLMFSCALBLOCKGETNUMSTEPS(const int* piScalBlock);
QLMF_EXPORT int QLMFSCALBLOCKGETNUMRESULTBLOCKS(const int* piScalBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFSCALBLOCKGETSTEPNUMBER(const int* piScalBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFSCALBLOCKGETSTEPINDEX(const int* piScalBlock, const int* iStepNumber);
QLMF_EXPORT int QLMFSCALBLOCKGETRESULTBLOCKS(const int* piScalBlock, const int* iStepIndex, int* paiResultBlocks);
// The vector routines match the scalar ones argument for argument, so code for one kind can be
// carried over by changing the names.
QLMF_EXPORT int QLMFVECBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFVECBLOCKDELETE(const int* piVecBlock);
QLMF_EXPORT void QLMFVECBLOCKSETNAME(const int* piVecBlock, const char* pszResultName, size_t nLength);
QLMF_EXPORT void QLMFVECBLOCKSETRESID(const int* piVecBlock, const int* piResultID);
QLMF_EXPORT void QLMFVECBLOCKSETRESSECTIONID(const int* piVecBlock, const int* piSectionID);
QLMF_EXPORT int QLMFVECBLOCKSETRESBLOCKS(const int* piVecBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFVECBLOCKADDRESBLOCK(const int* piVecBlock, const int* piResultBlock, const int* piStep);
QLMF_EXPORT int QLMFVECBLOCKGETNAME(const int* piVecBlock, char* pszResultName, size_t nLength);
QLMF_EXPORT int QLMFVECBLOCKGETRESULTID(const int* piVecBlock);
QLMF_EXPORT int QLMFVECBLOCKGETRESULTSECTIONID(const int* piVecBlock);
QLMF_EXPORT int QLMFVECBLOCKGETNUMSTEPS(const int* piVecBlock);
QLMF_EXPORT int QLMFVECBLOCKGETNUMRESULTBLOCKS(const int* piVecBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFVECBLOCKGETSTEPNUMBER(const int* piVecBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFVECBLOCKGETSTEPINDEX(const int* piVecBlock, const int* iStepNumber);
QLMF_EXPORT int QLMFVECBLOCKGETRESULTBLOCKS(const int* piVecBlock, const int* iStepIndex, int* paiResultBlocks);
QLMF_EXPORT int QLMFDISPBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFDISPBLOCKDELETE(const int* piDispBlock);
QLMF_EXPORT void QLMFDISPBLOCKSETNAME(const int* piDispBlock, const char* pszResultName, size_t nLength);
QLMF_EXPORT void QLMFDISPBLOCKSETRESID(const int* piDispBlock, const int* piResultID);
// Displacements have this flag where scalar and vector results have a section ID. It is passed by
// address like any other number and read back with QLMFDISPBLOCKGETRELATIVE.
QLMF_EXPORT void QLMFDISPBLOCKSETRELATIVE(const int* piDispBlock, const int* pbRelative);
QLMF_EXPORT int QLMFDISPBLOCKSETRESBLOCKS(const int* piDispBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFDISPBLOCKADDRESBLOCK(const int* piDispBlock, const int* piResultBlockID, const int* piStep);
QLMF_EXPORT int QLMFDISPBLOCKGETNAME(const int* piDispBlock, char* pszResultName, size_t nLength);
QLMF_EXPORT int QLMFDISPBLOCKGETRESULTID(const int* piDispBlock);
QLMF_EXPORT int QLMFDISPBLOCKGETRELATIVE(const int* piDispBlock);
QLMF_EXPORT int QLMFDISPBLOCKGETNUMSTEPS(const int* piDispBlock);
QLMF_EXPORT int QLMFDISPBLOCKGETNUMRESULTBLOCKS(const int* piDispBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFDISPBLOCKGETSTEPNUMBER(const int* piDispBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFDISPBLOCKGETSTEPINDEX(const int* piDispBlock, const int* iStepNumber);
QLMF_EXPORT int QLMFDISPBLOCKGETRESULTBLOCKS(const int* piDispBlock, const int* iStepIndex, int* paiResultBlocks);
// Takes no block ID because the state information block is created with the fixed ID 1.
QLMF_EXPORT int QLMFSTATEINFOBLOCKCREATE();
QLMF_EXPORT void QLMFSTATEINFOBLOCKDELETE(const int* piStateInfoBlock);
// The step name stands last here, while the C++ method SetStepData takes it second, so arguments
// copied from C++ code must be reordered. Giving a step again overwrites its entry.
QLMF_EXPORT int QLMFSTATEINFOBLOCKSETSTEPDATA(const int* piStateInfoBlock, const int* piStep, const float* pfStepRefValue, const int* piRefValueType, const char* pszStepName, size_t nLength);
QLMF_EXPORT int QLMFSTATEINFOBLOCKGETNUMSTATEINFOS(const int* piStateInfoBlock);
// iLength goes by value in the middle of the list, so a Fortran caller needs %VAL or an interface
// with the VALUE attribute. State infos are counted from 0 in QLMAStateInfoBlock: with three of
// them the indices are 0, 1 and 2.
QLMF_EXPORT int QLMFSTATEINFOBLOCKGETSTATEINFO(const int* piStateInfoBlock, const int* iStateInfoIndex, int* piStepNumber, char* pszStepName, int iLength, float* pfStepRefValue, int* piRefValueType);
QLMF_EXPORT int QLMFSTATEINFOBLOCKGETSTEPNAME(const int* piStateInfoBlock, const int* iStepNumber, char* pszStepName, size_t nLength);
// The reference value comes back through pfStepValue and the int is a result code.
// QLMFSTATEINFOBLOCKGETSTEPREFTYPE returns the type itself, with -1 for an unknown step.
QLMF_EXPORT int QLMFSTATEINFOBLOCKGETSTEPREFVALUE(const int* piStateInfoBlock, const int* iStepNumber, float* pfStepValue);
QLMF_EXPORT int QLMFSTATEINFOBLOCKGETSTEPREFTYPE(const int* piStateInfoBlock, const int* iStepNumber);
QLMF_EXPORT int QLMFMATRIXRESBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFMATRIXRESBLOCKDELETE(const int* piMatrixResBlock);
QLMF_EXPORT void QLMFMATRIXRESBLOCKSETMAPTOELEMBLOCKID(const int* piMatrixResBlock, const int* piBlockID);
// QLMAMatrixResultBlock reads twelve floats, four rows of three. Fortran stores the first index
// fastest, so an array m(3,4) fits if its second index is the matrix row: m(1,4) is the tenth
// float and starts row 3.
QLMF_EXPORT int QLMFMATRIXRESBLOCKSETMATRIX(const int* piMatrixResBlock, const float* pfMatrix);
// Rows run from 0 to 3 and columns from 0 to 2, so Fortran indices that start at 1 must be lowered
// first. Items can be set one at a time, starting from the identity.
QLMF_EXPORT int QLMFMATRIXRESBLOCKSETMATRIXITEM(const int* piMatrixResBlock, const int* piRow, const int* piCol, const float* pfValue);
// The C symbol is in mixed case, unlike its neighbours, and C is case-sensitive, so a C caller has
// to spell it just so. Fortran code arrives through the lower-case name.
QLMF_EXPORT int QLMFMatrixResBlockGetMapToElementBlockID(const int* piMatrixResBlock);
QLMF_EXPORT int QLMFMATRIXRESBLOCKGETMATRIX(const int* piMatrixResBlock, float* pafMatrix);
// The element comes back through pfResult, leaving the int free for the result code. If no matrix
// has been set, the elements read as those of the identity.
QLMF_EXPORT int QLMFMATRIXRESBLOCKGETMATRIXELEMENT(const int* piMatrixResBlock, const int* iRow, const int* iCol, float* pfResult);
QLMF_EXPORT int QLMFTRANSBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFTRANSBLOCKDELETE(const int* piTransBlock);
QLMF_EXPORT void QLMFTRANSBLOCKSETNAME(const int* piTransBlock, const char* pszResultName, size_t nLength);
QLMF_EXPORT void QLMFTRANSBLOCKSETRESID(const int* piTransBlock, const int* piResultID);
// Names matrix result blocks by block ID for one step. The matrices themselves live in those
// blocks, which are created and written separately.
QLMF_EXPORT int QLMFTRANSBLOCKSETRESBLOCKS(const int* piTransBlock, const int* piMatrixBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFTRANSBLOCKADDRESBLOCK(const int* piTransBlock, const int* piMatrixBlockID, const int* piStep);
QLMF_EXPORT int QLMFTRANSBLOCKGETNAME(const int* piTransBlock, char* pszName, size_t nLength);
QLMF_EXPORT int QLMFTRANSBLOCKGETRESULTID(const int* piTransBlock);
QLMF_EXPORT int QLMFTRANSBLOCKGETNUMSTEPS(const int* piTransBlock);
QLMF_EXPORT int QLMFTRANSBLOCKGETNUMMATRIXBLOCKS(const int* piTransBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFTRANSBLOCKGETSTEPNUMBER(const int* piTransBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFTRANSBLOCKGETSTEPINDEX(const int* piTransBlock, const int* iStepNumber);
QLMF_EXPORT int QLMFTRANSBLOCKGETMATRIXBLOCKS(const int* piTransBlock, const int* iStepIndex, int* paiMatrixBlocks);
// The first argument is the set's own number, not a block ID. The flag says whether items are
// given as IDs, and there is no routine to change it later.
QLMF_EXPORT int QLMFSETBLOCKCREATE(const int* piSetID, const int* pbMapToItemIDs);
QLMF_EXPORT void QLMFSETBLOCKDELETE(const int* piSetBlock);
QLMF_EXPORT void QLMFSETBLOCKSETNAME(const int* piSetBlock, const char* pszSetName, size_t nLength);
QLMF_EXPORT int QLMFSETBLOCKADDITEM(const int* piSetBlock, const int* piItem, const int* piItemBlockID);
// piItemBlockID applies to the whole list, so items from two element blocks take two calls.
QLMF_EXPORT int QLMFSETBLOCKADDITEMS(const int* piSetBlock, const int* piItems, const int* piNumItems, const int* piItemBlockID);
QLMF_EXPORT int QLMFSETBLOCKGETSETID(const int* piSetBlock);
QLMF_EXPORT int QLMFSETBLOCKGETSETNAME(const int* piSetBlock, char* pszName, size_t nLength);
QLMF_EXPORT int QLMFSetBlockGetItemsSpecifiedAsIDs(const int* piSetBlock);
// Counts the items of the whole set, whereas QLMFSETBLOCKGETNUMITEMS counts those of one group.
QLMF_EXPORT int QLMFSETBLOCKGETTOTALNUMITEMS(const int* piSetBlock);
QLMF_EXPORT int QLMFSETBLOCKGETNUMGROUPS(const int* piSetBlock);
QLMF_EXPORT int QLMFSetBlockGetMapToElementBlockID(const int* piSetBlock, const int* iGroupIndex);
QLMF_EXPORT int QLMFSETBLOCKGETNUMITEMS(const int* piSetBlock, const int* iGroupIndex);
// The caller sizes the array from QLMFSETBLOCKGETNUMITEMS for the same group, having checked that
// result for an error code first.
QLMF_EXPORT int QLMFSETBLOCKGETITEMS(const int* piSetBlock, const int* iGroupIndex, int* paiItems);
// The int is the item itself or an error code, so a bad index has to be ruled out beforehand.
// Items within a group are counted from 0.
QLMF_EXPORT int QLMFSETBLOCKGETITEM(const int* piSetBlock, const int* iGroupIndex, const int* iIndex);
QLMF_EXPORT int QLMF2DPLOTCURVESBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMF2DPLOTCURVESBLOCKDELETE(const int* pi2DPlotCurvesBlock);
QLMF_EXPORT void QLMF2DPLOTCURVESBLOCKSETNAME(const int* pi2DPlotCurvesBlock, const char* pszName, size_t nLength);
QLMF_EXPORT void QLMF2DPLOTCURVESBLOCKSETXAXISNAME(const int* pi2DPlotCurvesBlock, const char* pszAxisName, size_t nLength);
QLMF_EXPORT void QLMF2DPLOTCURVESBLOCKSETYAXISNAME(const int* pi2DPlotCurvesBlock, const char* pszAxisName, size_t nLength);
// Call this before naming or filling curves, since a curve index at or above the count is refused.
// With two curves the indices are 0 and 1.
QLMF_EXPORT int QLMF2DPLOTCURVESBLOCKSETNUMCURVES(const int* pi2DPlotCurvesBlock, const int* piNumCurves);
QLMF_EXPORT void QLMF2DPLOTCURVESBLOCKSETCURVENAME(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const char* pszName, size_t nLength);
QLMF_EXPORT int QLMF2DPLOTCURVESBLOCKADDCURVEVALUE(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const float* pfXVal, const float* pfYVal);
// X and Y are two separate arrays of piNumValues floats each, not pairs in one array. A count of 0
// is accepted.
QLMF_EXPORT int QLMF2DPLOTCURVESBLOCKSETCURVEVALUES(const int* pi2DPlotCurvesBlock, const int* piCurveIndex, const float* pfXValues, const float* pfYValues, const int* piNumValues);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMF2DPLOTDATABLOCKDELETE(const int* pi2DPlotDataBlock);
QLMF_EXPORT void QLMF2DPLOTDATABLOCKSETNAME(const int* pi2DPlotDataBlock, const char* pszName, size_t nLength);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETNUMVARIABLES(const int* pi2DPlotDataBlock, const int* piNumVariables);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETVARIABLENAME(const int* pi2DPlotDataBlock, const int* piVariableIndex, const char* pszName, size_t nLength);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETVARIABLETYPE(const int* pi2DPlotDataBlock, const int* piVariableIndex, const int* piType);
// Filling by rows means one call here and then one QLMF2DPLOTDATABLOCKSETVARIABLEVALUE per
// variable: a table of three variables takes four calls a row. The variables must be declared
// first, or no row is added.
QLMF_EXPORT int QLMF2DPLOTDATABLOCKADDROW(const int* pi2DPlotDataBlock);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETVARIABLEVALUE(const int* pi2DPlotDataBlock, const int* piVariableIndex, const float* pfValue);
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETNUMROWS(const int* pi2DPlotDataBlock, const int* piNumRows);
// Fills a whole variable in one call, which spares the row-by-row calls when the data already lies
// in columns.
QLMF_EXPORT int QLMF2DPLOTDATABLOCKSETALLVARIABLEVALUES(const int* pi2DPlotDataBlock, const int* piVariableIndex, const float* pfValues, const int* piNumValues);
// Takes a class number instead of a block ID; the ID routines that follow say what the properties
// apply to.
QLMF_EXPORT int QLMFPROPBLOCKCREATE(const int* piClass);
QLMF_EXPORT void QLMFPROPBLOCKDELETE(const int* piPropBlock);
QLMF_EXPORT int QLMFPROPBLOCKSETPARTID(const int* piPropBlock, const int* piID);
QLMF_EXPORT int QLMFPROPBLOCKSETTYPEANDPARTID(const int* piPropBlock, const int* piPartType, const int* piID);
QLMF_EXPORT int QLMFPROPBLOCKSETRESID(const int* piPropBlock, const int* piResultID, const int* piSectionID);
QLMF_EXPORT int QLMFPROPBLOCKSETLEGENDID(const int* piPropBlock, const int* piLegendType, const int* piResultID, const int* piSectionID);
// The longest of three related keys: result and section identify a result, the legend type is
// added for a legend, and the level index for one level of it.
QLMF_EXPORT int QLMFPROPBLOCKSETLEGENDLEVELID(const int* piPropBlock, const int* piLegendType, const int* piResultID, const int* piSectionID, const int* piLevelIndex);
QLMF_EXPORT int QLMFPROPBLOCKSETITEMID(const int* piPropBlock, const int* piID);
QLMF_EXPORT int QLMFPROPBLOCKADDINT(const int* piPropBlock, const int* piPropertyID, const int* piValue);
QLMF_EXPORT int QLMFPROPBLOCKADDFLOAT(const int* piPropBlock, const int* piPropertyID, const float* pfValue);
// Reads three floats from one array; QLMFPROPBLOCKADDVECBYCOMPONENT takes the same vector as three
// separate addresses.
QLMF_EXPORT int QLMFPROPBLOCKADDVEC(const int* piPropBlock, const int* piPropertyID, const float* pfVectorValues);
QLMF_EXPORT int QLMFPROPBLOCKADDVECBYCOMPONENT(const int* piPropBlock, const int* piPropertyID, const float* pfX, const float* pfY, const float* pfZ);
QLMF_EXPORT int QLMFPROPBLOCKADDMATRIX4(const int* piPropBlock, const int* piPropertyID, const float* pfMatrix);
QLMF_EXPORT int QLMFPROPBLOCKADDBOOL(const int* piPropBlock, const int* piPropertyID, const int* pbValue);
QLMF_EXPORT int QLMFPROPBLOCKADDRESID(const int* piPropBlock, const int* piPropertyID, const int* piResultID, const int* piSectionID);
QLMF_EXPORT int QLMFPROPBLOCKADDSTRING(const int* piPropBlock, const int* piPropertyID, const char* pszString, size_t nLength);
// Each colour part is a single unsigned byte. Fortran's one-byte integers are signed, so 200 has
// to be passed as the same bits, which read as -56.
QLMF_EXPORT int QLMFPROPBLOCKXX(const int* piPropBlock, const int* piPropertyID, const unsigned char* pubRed, const unsigned char* pubGreen, const unsigned char* pubBlue);
QLMF_EXPORT int QLMFPROPBLOCKADDINTARRAY(const int* piPropBlock, const int* piPropertyID, const int* piValues, const int* piNumValues);
// The count stands between the two arrays and covers both: result i goes with section i, so the
// lists must be equally long.
QLMF_EXPORT int QLMFPROPBLOCKADDRESARRAY(const int* piPropBlock, const int* piPropertyID, const int* piResultIDs, const int* piNumResultIDs, const int* piSectionIDs);
QLMF_EXPORT int QLMFCROSSSECBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFCROSSSECBLOCKDELETE(const int* piCrossSecBlock);
QLMF_EXPORT void QLMFCrossSecBlockSetCrossSecType(const int* piCrossSecBlock, const int* piType);
// The parameters are a plain float list whose meaning depends on the type set with
// QLMFCrossSecBlockSetCrossSecType; the count tells how many may be read.
QLMF_EXPORT int QLMFCrossSecBlockSetCrossSecParameters(const int* piCrossSecBlock, const float* pfParameters, const int* piNumParams);
QLMF_EXPORT int QLMFDIRECTIONSBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFDIRECTIONSBLOCKDELETE(const int* piDirectionsBlock);
QLMF_EXPORT void QLMFDIRECTIONSBLOCKSETDIRECTION(const int* piDirectionsBlock, const float* pfX, const float* pfY, const float* pfZ);
QLMF_EXPORT int QLMFINTERNALSTRINGBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFINTERNALSTRINGBLOCKDELETE(const int* piInternalStringBlock);
QLMF_EXPORT void QLMFINTERNALSTRINGBLOCKSETSTRING(const int* piInternalStringBlock, const char* pszString, size_t nLength);
// The element block is given at creation, and the routines below have no way to change it later.
QLMF_EXPORT int QLMFPOSITIONRESBLOCKCREATE(const int* piBlockID, const int* piDimension, const int* piMapToElementBlockID);
QLMF_EXPORT void QLMFPOSITIONRESBLOCKDELETE(const int* piPositionResBlock);
// Coordinates take three floats per result in both forms. For 5 results this routine reads 15
// coordinates and 5 values, the 3D form 15 and 15.
QLMF_EXPORT int QLMFPOSITIONRESBLOCKSETRES1D(const int* piPositionResBlock, const float* pfCoords, const float* pfResults, const int* piNumResults, const int* piMapToElementIDs);
QLMF_EXPORT int QLMFPOSITIONRESBLOCKSETRES3D(const int* piPositionResBlock, const float* pfCoords, const float* pfResults, const int* piNumResults, const int* piMapToElementIDs);
QLMF_EXPORT int QLMFPOSITIONRESBLOCKSETNUMRES(const int* piPositionResBlock, const int* piNumResults);
QLMF_EXPORT int QLMFPOSITIONRESBLOCKADDRES(const int* piPositionResBlock, const float* pfX, const float* pfY, const float* pfZ, const float* pfScalarResult, const int* piMapToElementID);
// Six float addresses in a row look alike to the compiler: the position comes first, then the
// vector, and the element ID closes the list.
QLMF_EXPORT int QLMFPOSITIONRESBLOCKADDRES3D(const int* piPositionResBlock, const float* pfX, const float* pfY, const float* pfZ, const float* pfVectorX, const float* pfVectorY, const float* pfVectorZ, const int* piMapToElementID);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKCREATE(const int* piBlockID);
QLMF_EXPORT void QLMFELEMPOSITIONRESBLOCKDELETE(const int* piElemPositionResBlock);
QLMF_EXPORT void QLMFELEMPOSITIONRESBLOCKSETNAME(const int* piElemPositionResBlock, const char* pszResultName, size_t nLength);
QLMF_EXPORT void QLMFELEMPOSITIONRESBLOCKSETRESID(const int* piElemPositionResBlock, const int* piResultID);
// Ties position result blocks, named by block ID, to a step, in the same argument order as the
// scalar and vector routines.
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKSETRESBLOCKS(const int* piElemPositionResBlock, const int* piResultBlockIDs, const int* piNumBlocks, const int* piStep);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKADDRESBLOCK(const int* piElemPositionResBlock, const int* piResultBlockID, const int* piStep);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETNAME(const int* piElemPositionResBlock, char* pszName, size_t nLength);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETRESULTID(const int* piElemPositionResBlock);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETNUMSTEPS(const int* piElemPositionResBlock);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETNUMRESULTBLOCKS(const int* piElemPositionResBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETSTEPNUMBER(const int* piElemPositionResBlock, const int* iStepIndex);
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETSTEPINDEX(const int* piElemPositionResBlock, const int* iStepNumber);
// Sized by the caller from QLMFELEMPOSITIONRESBLOCKGETNUMRESULTBLOCKS for the same step index,
// since the array is passed without a capacity.
QLMF_EXPORT int QLMFELEMPOSITIONRESBLOCKGETRESULTBLOCKS(const int* piElemPositionResBlock, const int* iStepIndex, int* paiResultBlocks);

#ifdef __cplusplus
}
#endif

#endif /* QLMF_H */
