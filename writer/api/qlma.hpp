// Quillmark's C++ interface: the status codes, the file class QLMAFile and one front class per
// kind of block that a caller writes or reads.
//
// A caller writes a QLM file by creating it (QLMAFile::CreateQLMFile), building one front at a
// time, filling it, handing it to QLMAFile::WriteBlock (which writes it at once) and deleting
// it, and finally closing the file. A caller reads a file by opening it (OpenQLMFile) and
// fetching its blocks (GetBlock, GetBlockByType, GetBlockByID); every fetch gives a new front
// that the caller deletes.
//
// Every status-returning method answers QLMAERR_OK (1) or a negative QLMAERR_ code; counts, IDs
// and flags are returned as they are; pointer results are null when there is nothing to give.
// Texts and arrays that a front hands out point into the library's storage: they stay valid
// until the value changes or the front is deleted. Nothing throws.
//
// This header is the whole interface: it names the library's internal classes only by
// declaration.
#pragma once

#define QLMA_EXPORT __attribute__((visibility("default")))

class QLMBlock;
class QLMParser;
class QLErrorBase;
class QLMNodeBlock;
class QLMElementBlock;
class QLMIndexedFaceSetBlock;
class QLMTessraGeometryBlock;
class QLMResultBlock;
class QLMTessraScalarBlock;
class QLMTessraVectorBlock;
class QLMTessraDisplacementBlock;
class QLMTessraStateInfoBlock;
class QLMTransformationResultBlock;
class QLMTessraTransformationBlock;
class QLMSetBlock;
class QLM2DPlotSeriesBlock;
class QLM2DPlotDataBlock;
class QLMPropertiesBlock;
class QLMCrossections;
class QLMDirections;
class QLMInternalStringBlock;
class QLMPositionResultBlock;
class QLMTessraPositionResultBlock;
struct QLMAFileAppendIDs;

// ---- status codes
#include "qlma_status.h"

// How the values of a result block are given.
enum : int {
  QLMA_RESMAP_NODE = 0,
  QLMA_RESMAP_ELEMENT = 1,
  QLMA_RESMAP_FACE = 2,
  QLMA_RESMAP_ELEMENT_NODE = 3,
  QLMA_RESMAP_ELEMENT_FACE = 4,
  QLMA_RESMAP_ELEMENT_FACE_NODE = 5,
};

class QLMABlock;

// ---- the file
class QLMA_EXPORT QLMAFile {
 public:
  QLMAFile();
  ~QLMAFile();
  QLMAFile(const QLMAFile&) = delete;
  QLMAFile& operator=(const QLMAFile&) = delete;

  // A new file (binary or ASCII, compressed or not) with its header and the version record
  // (internal string 40001): 1, -1, -3 or -6.
  int CreateQLMFile(const char* pszFileName, int bBinary, int bCompressed);
  // The same for a file of the caller's own that must not be there yet: made with O_CREAT |
  // O_EXCL | O_NOFOLLOW, so that anything at the name (a link above all) is refused (-3) and
  // never followed; the file is written through the descriptor of that create.
  int CreateNewQLMFile(const char* pszFileName, int bBinary, int bCompressed);
  // Always -16: this library makes no express files.
  int CreateExpressFile(const char* pszFileName, int bBinary, int bCompressed);
  // Further blocks at the end of an existing file: 1, or -19 when it is missing, damaged, of
  // the other byte order or cannot be opened for appending (-1 when memory fails). Blocks
  // written with ID -1 take IDs that the file does not hold yet.
  int AppendFile(const char* pszFileName);
  // 1; -4 without a file; -5 when no file is open for writing or closing fails.
  int CloseFile();
  // A duplicate (close-on-exec) of the descriptor of the file open for writing, the caller's
  // to close: the file is synced and told through it after CloseFile, never by its name
  // opened again. -4 without a file; -5 when no file is open for writing or no descriptor is
  // to be had (errno says why).
  int DuplicateDescriptor();
  // Writes the front's block at once: 1; -4 without a file open for writing; -7 for a null
  // front; -1 when the block's type and ID are taken; -15 for a properties block of a class
  // that cannot be written; -6 when the block refuses or the write fails. With -6 errno holds
  // the system's reason: ENOMEM when memory failed, the failed file operation's error number,
  // 0 when the block refused.
  int WriteBlock(QLMABlock* pBlock);
  // Opens and parses a whole file: 1, or -19 (-1 when memory fails). The object answers for
  // whatever blocks it could parse in either case.
  int OpenQLMFile(const char* pszFileName);

  // Counts: -20 before a file is created, appended to or opened.
  int GetNumBlocks() const;
  int GetNumBlocksByType(int iBlockType) const;
  // A new front for a stored block (the caller deletes it), or null: no file, no such block,
  // a type without a front, or a block whose data cannot be read. Positions run type by type
  // and, within a type, by ascending block ID.
  QLMABlock* GetBlock(int iIndex);
  QLMABlock* GetBlockByType(int iBlockType, int iIndex);
  QLMABlock* GetBlockByID(int iBlockType, int iBlockID);

  // The switch of ShowDebugError, one for the process (off at load).
  static void SetOutputDebugError(int bOn);
  // The text and a line end on the library's console (standard error) while the switch is on.
  static void ShowDebugError(const char* pszText);
  // Takes the holder's current error out of it (also while the switch is off) and shows its text.
  static void ShowDebugError(QLErrorBase* pErrorHolder);
  // The name of a status code ("QLMAERR_OK" ...), "N/A" for any other value.
  static const char* GetErrorMessageFromErrorCode(int iErrorCode);

 private:
  int MakeParser();
  int WriteVersionInfo();
  int AddAndWrite(QLMBlock* pBlock);
  QLMABlock* Fetch(QLMBlock* pBlock);
  static QLMABlock* CreateBlock(int iBlockType, QLMBlock* pBlock);

  QLMParser* m_pParser;
  // The block IDs of the file that AppendFile opened (null otherwise).
  QLMAFileAppendIDs* m_pAppendIDs;
  static int sm_bOutputDebugError;
};

// ---- the base of every front
class QLMA_EXPORT QLMABlock {
 public:
  explicit QLMABlock(int iBlockID);
  virtual ~QLMABlock();
  QLMABlock(const QLMABlock&) = delete;
  QLMABlock& operator=(const QLMABlock&) = delete;

  // The ID given to the constructor (WriteBlock never changes it).
  int GetBlockID() const;
  // The block type of the file format (0 .. 36; -1 without a block).
  int GetBlockType() const;
  // The internal block (no reference for the caller).
  virtual QLMBlock* GetQLMBlock() const = 0;
  // Makes the front stand for another block of its type (a null block or one of another type
  // is refused and the front keeps its block).
  virtual void SetQLMBlock(QLMBlock* pBlock) = 0;

 private:
  int m_iBlockID;
};

// ---- model geometry
class QLMA_EXPORT QLMANodeBlock : public QLMABlock {
 public:
  QLMANodeBlock(int iBlockID, int bWithIDs);
  ~QLMANodeBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  int SetNodes(const float* pfCoordinates, int iNumNodes);
  int SetNodes(const float* pfCoordinates, int iNumNodes, const int* piNodeIDs);
  int SetNumNodes(int iNumNodes);
  int AddNode(float fX, float fY, float fZ);
  int AddNode(float fX, float fY, float fZ, int iNodeID);
  int GetNumNodes() const;
  // x, y, z per node; null while the block holds no node.
  const float* GetNodes() const;
  // One ID per node; null unless the block holds an ID for every node.
  const int* GetNodeIDs() const;

 private:
  QLMNodeBlock* m_pNodeBlock;
  int m_bWithIDs;
};

class QLMA_EXPORT QLMAElementBlock : public QLMABlock {
 public:
  QLMAElementBlock(int iBlockID, int bWithIDs, int bReferNodesByIDs);
  ~QLMAElementBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetNodeBlockID(int iNodeBlockID);
  void SetPartName(const char* pszName);
  void SetPartID(int iPartID);
  int AddElements(int iElementType, const int* piElementNodes, int iNumElements);
  int AddElements(int iElementType, const int* piElementNodes, int iNumElements, const int* piElementIDs);
  int AddElement(int iElementType, const int* piElementNodes);
  int AddElement(int iElementType, const int* piElementNodes, int iElementID);
  int AddElementsWithCrossSection(int iElementType, const int* piElementNodes, int iNumElements,
                                  const int* piElementIDs, int iCrossSectionBlockID, int iDirectionsBlockID);
  int AddElementWithCrossSection(int iElementType, const int* piElementNodes, int iElementID,
                                 int iCrossSectionBlockID, int iDirectionsBlockID);
  int GetNodeBlockID() const;
  int GetPartID() const;
  const char* GetPartName() const;
  int GetNumElements() const;
  int GetNumElementNodes() const;
  int HasElementIDs() const;
  int GetReferNodesByIDs() const;
  int GetNumElementGroups() const;
  // The group's element type (999 when it has none), element count and connectivity count.
  int GetElementGroupInfo(int iGroupIndex, int* piElementType, int* piNumElements,
                          int* piNumElementNodes) const;
  // Copies the group's connectivity and, when piElementIDs is given and the group holds IDs,
  // its element IDs; the arrays must hold what GetElementGroupInfo reports.
  int GetElementGroup(int iGroupIndex, int* piElementNodes, int* piElementIDs) const;

 private:
  QLMElementBlock* m_pElementBlock;
  int m_bWithIDs;
};

class QLMA_EXPORT QLMAIndexedFaceSetBlock : public QLMABlock {
 public:
  QLMAIndexedFaceSetBlock(int iBlockID, int bReferNodesByIDs);
  ~QLMAIndexedFaceSetBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetNodeBlockID(int iNodeBlockID);
  void SetPartName(const char* pszName);
  void SetPartID(int iPartID);
  int SetPolygons(const int* piConnects, int iNumConnects, const int* piPolygonStarts, int iNumPolygons);
  int SetNumPolygons(int iNumPolygons, int iNumConnects);
  int AddPolygon(const int* piPolygonNodes, int iNumNodes);
  int GetNodeBlockID() const;
  int GetPartID() const;
  const char* GetPartName() const;
  int GetNumPolygons() const;
  int GetNumConnects() const;
  int GetReferNodesByIDs() const;

 private:
  QLMIndexedFaceSetBlock* m_pIFSBlock;
};

// Steps: a step index is a position in ascending step number; a step number names a step. The
// getters by step index answer -7 (null) for an index outside 0 .. GetNumSteps() - 1;
// GetStepIndex gives the step in force at a step number, -1 when none is.
class QLMA_EXPORT QLMAGeometryBlock : public QLMABlock {
 public:
  QLMAGeometryBlock();
  ~QLMAGeometryBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  int SetGeometryIFSBlocks(const int* piBlockIDs, int iNumBlocks);
  int SetGeometryIFSBlocks(const int* piBlockIDs, int iNumBlocks, int iStep);
  int AddGeometryIFSBlock(int iBlockID);
  int AddGeometryIFSBlock(int iBlockID, int iStep);
  int SetGeometryElementBlocks(const int* piBlockIDs, int iNumBlocks);
  int SetGeometryElementBlocks(const int* piBlockIDs, int iNumBlocks, int iStep);
  int AddGeometryElementBlock(int iBlockID);
  int AddGeometryElementBlock(int iBlockID, int iStep);
  int GetNumSteps() const;
  int GetNumElementBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetElementBlocks(int iStepIndex) const;

 private:
  QLMTessraGeometryBlock* m_pTessraGeometryBlock;
};

// ---- results
class QLMA_EXPORT QLMAResultBlock : public QLMABlock {
 public:
  QLMAResultBlock(int iBlockID, int iDimension, int iResultMapping, int bWithIDs);
  ~QLMAResultBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetMapToBlockID(int iBlockID);
  int SetResults1D(const float* pfValues, int iNumResults);
  int SetResults1D(const float* pfValues, int iNumResults, const int* piItemIDs);
  int SetResults3D(const float* pfValues, int iNumResults);
  int SetResults3D(const float* pfValues, int iNumResults, const int* piItemIDs);
  int SetNumResults(int iNumResults);
  int AddResult(float fValue);
  int AddResult(float fValue, int iItemID);
  int AddResult(float fX, float fY, float fZ);
  int AddResult(float fX, float fY, float fZ, int iItemID);
  int GetResultMapping() const;
  int GetMapToBlockID() const;
  int GetNumResults() const;
  int GetDimension() const;
  int HasMapToItemIDs() const;
  // The values (x, y, z per result for dimension 3); null when they cannot be read or the
  // block holds fewer than GetNumResults().
  const float* GetResults() const;
  // One item ID per result; null unless the block holds one for every result.
  const int* GetMapToItemIDs() const;

 private:
  QLMResultBlock* m_pResultBlock;
  int m_bWithIDs;
};

class QLMA_EXPORT QLMAScalarBlock : public QLMABlock {
 public:
  explicit QLMAScalarBlock(int iBlockID);
  ~QLMAScalarBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetResultID(int iResultID);
  void SetResultSectionID(int iSectionID);
  int SetResultBlocks(const int* piResultBlockIDs, int iNumBlocks, int iStep);
  int AddResultBlock(int iResultBlockID, int iStep);
  const char* GetName() const;
  int GetResultID() const;
  int GetResultSectionID() const;
  int GetNumSteps() const;
  int GetNumResultBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetResultBlocks(int iStepIndex) const;

 private:
  QLMTessraScalarBlock* m_pScalarBlock;
};

class QLMA_EXPORT QLMAVectorBlock : public QLMABlock {
 public:
  explicit QLMAVectorBlock(int iBlockID);
  ~QLMAVectorBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetResultID(int iResultID);
  void SetResultSectionID(int iSectionID);
  int SetResultBlocks(const int* piResultBlockIDs, int iNumBlocks, int iStep);
  int AddResultBlock(int iResultBlockID, int iStep);
  const char* GetName() const;
  int GetResultID() const;
  int GetResultSectionID() const;
  int GetNumSteps() const;
  int GetNumResultBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetResultBlocks(int iStepIndex) const;

 private:
  QLMTessraVectorBlock* m_pVectorBlock;
};

class QLMA_EXPORT QLMADisplacementBlock : public QLMABlock {
 public:
  explicit QLMADisplacementBlock(int iBlockID);
  ~QLMADisplacementBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetResultID(int iResultID);
  void SetRelativeDisplacementResults(int bRelative);
  int SetResultBlocks(const int* piResultBlockIDs, int iNumBlocks, int iStep);
  int AddResultBlock(int iResultBlockID, int iStep);
  const char* GetName() const;
  int GetResultID() const;
  int GetRelativeDisplacementResults() const;
  int GetNumSteps() const;
  int GetNumResultBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetResultBlocks(int iStepIndex) const;

 private:
  QLMTessraDisplacementBlock* m_pDisplacementBlock;
};

// ---- states and transformations
class QLMA_EXPORT QLMAStateInfoBlock : public QLMABlock {
 public:
  QLMAStateInfoBlock();
  ~QLMAStateInfoBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  int SetStepData(int iStep, const char* pszStepName, float fRefValue, int iRefType);
  int GetNumStateInfos() const;
  // Writes each value whose pointer is given.
  int GetStateInfo(int iIndex, int* piStep, const char** ppszStepName, float* pfRefValue,
                   int* piRefType) const;
  const char* GetStepName(int iStep) const;  // "N/A" for a step without record
  float GetStepRefValue(int iStep) const;    // 3.4028235e38 for a step without record
  int GetStepRefType(int iStep) const;       // -1 for a step without record

 private:
  QLMTessraStateInfoBlock* m_pStateInfoBlock;
};

// One 4x4 matrix, element (row i, column j) at 4i + j; columns 0 to 2 are the caller's, column 3
// is (0, 0, 0, 1). The matrix is exchanged as 12 floats, 3 per row.
class QLMA_EXPORT QLMAMatrixResultBlock : public QLMABlock {
 public:
  explicit QLMAMatrixResultBlock(int iBlockID);
  ~QLMAMatrixResultBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetMapToElementBlockID(int iElementBlockID);
  int SetMatrix(const float* pfMatrix12);
  int SetMatrixItem(int iRow, int iColumn, float fValue);
  int GetMapToElementBlockID() const;
  // The 16 stored floats; null while no matrix is set.
  const float* GetMatrix() const;
  // The stored element, or the identity's without a matrix; 3.4028235e38 outside rows 0..3
  // and columns 0..2.
  float GetMatrixElement(int iRow, int iColumn) const;

 private:
  QLMTransformationResultBlock* m_pTransformationResultBlock;
};

class QLMA_EXPORT QLMATransformationBlock : public QLMABlock {
 public:
  explicit QLMATransformationBlock(int iBlockID);
  ~QLMATransformationBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetResultID(int iResultID);
  int SetResultBlocks(const int* piMatrixBlockIDs, int iNumBlocks, int iStep);
  int AddResultBlock(int iMatrixBlockID, int iStep);
  const char* GetName() const;
  int GetResultID() const;
  int GetNumSteps() const;
  int GetNumMatrixBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetMatrixBlocks(int iStepIndex) const;

 private:
  QLMTessraTransformationBlock* m_pTransformationBlock;
};

// ---- sets and 2D plots
class QLMA_EXPORT QLMASetBlock : public QLMABlock {
 public:
  QLMASetBlock(int iSetID, int bItemsAsIDs);
  ~QLMASetBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  int AddItem(int iItem, int iItemBlockID);
  int AddItems(const int* piItems, int iNumItems, int iItemBlockID);
  int GetSetID() const;
  const char* GetSetName() const;
  int GetItemsSpecifiedAsIDs() const;
  int GetTotalNumItems() const;
  int GetNumGroups() const;
  int GetMapToElementBlockID(int iGroupIndex) const;
  int GetNumItems(int iGroupIndex) const;
  const int* GetItems(int iGroupIndex) const;
  int GetItem(int iGroupIndex, int iItemIndex) const;

 private:
  QLMSetBlock* m_pSetBlock;
};

// Curve indices outside 0 .. GetNumCurves() - 1 are refused (-7, null, 0 or 3.4028235e38).
class QLMA_EXPORT QLMA2DPlotCurvesBlock : public QLMABlock {
 public:
  explicit QLMA2DPlotCurvesBlock(int iBlockID);
  ~QLMA2DPlotCurvesBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetXAxisName(const char* pszName);
  void SetYAxisName(const char* pszName);
  int SetNumCurves(int iNumCurves);
  void SetCurveName(int iCurve, const char* pszName);
  int AddCurveValue(int iCurve, float fX, float fY);
  int SetCurveValues(int iCurve, const float* pfX, const float* pfY, int iNumValues);
  const char* GetName() const;
  const char* GetXAxisName() const;
  const char* GetYAxisName() const;
  int GetNumCurves() const;
  const char* GetCurveName(int iCurve) const;
  int GetNumCurveValues(int iCurve) const;
  const float* GetCurveValuesX(int iCurve) const;
  const float* GetCurveValuesY(int iCurve) const;
  float GetCurveValueX(int iCurve, int iValue) const;
  float GetCurveValueY(int iCurve, int iValue) const;

 private:
  QLM2DPlotSeriesBlock* m_p2DPlotSeries;
};

// Variable indices outside 0 .. GetNumVariables() - 1 are refused (-7, null, 0 or
// 3.4028235e38).
class QLMA_EXPORT QLMA2DPlotDataBlock : public QLMABlock {
 public:
  explicit QLMA2DPlotDataBlock(int iBlockID);
  ~QLMA2DPlotDataBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  int SetNumVariables(int iNumVariables);
  int SetVariableName(int iVariable, const char* pszName);
  int SetVariableType(int iVariable, int iType);
  int AddRow();
  int SetVariableValue(int iVariable, float fValue);  // in the last row; -8 without a row
  int SetNumRows(int iNumRows);
  int SetAllVariableValues(int iVariable, const float* pfValues, int iNumValues);
  const char* GetName() const;
  int GetNumVariables() const;
  int GetNumRows() const;
  const char* GetVariableName(int iVariable) const;
  int GetVariableType(int iVariable) const;
  const float* GetVariableData(int iVariable) const;
  float GetVariableValue(int iVariable, int iRow) const;

 private:
  QLM2DPlotDataBlock* m_p2DPlotData;
};

// ---- viewer properties
// A property class (QL_CT_...) with its context IDs and typed values under property IDs. The
// single-value adders replace the first value of their ID; the array adders append.
class QLMA_EXPORT QLMAPropertiesBlock : public QLMABlock {
 public:
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  int GetClass() const;
  int GetNumProperties() const;
  int GetPropertyID(int iIndex) const;
  int GetPropertyType(int iIndex) const;

  int AddInt(int iPropertyID, int iValue);
  int AddFloat(int iPropertyID, float fValue);
  int AddVector(int iPropertyID, const float* pfVector3);
  int AddVector(int iPropertyID, float fX, float fY, float fZ);
  int AddMatrix4(int iPropertyID, const float* pfMatrix16);
  int AddBool(int iPropertyID, int iValue);
  int AddResultID(int iPropertyID, int iResultID, int iSectionID);
  int AddString(int iPropertyID, const char* pszText);
  int AddByteColor(int iPropertyID, unsigned char ubRed, unsigned char ubGreen, unsigned char ubBlue);
  int AddIntArray(int iPropertyID, const int* piValues, int iNumValues);
  int AddResArray(int iPropertyID, const int* piResultIDs, int iNumValues, const int* piSectionIDs);

  // -7 for a null pointer, -24 when no value has the ID, -25 when it has another type.
  int GetInt(int iPropertyID, int* piValue) const;
  int GetFloat(int iPropertyID, float* pfValue) const;
  int GetVector(int iPropertyID, float* pfVector3) const;
  int GetVector(int iPropertyID, float* pfX, float* pfY, float* pfZ) const;
  int GetMatrix4(int iPropertyID, float* pfMatrix16) const;
  int GetBool(int iPropertyID, int* piValue) const;
  int GetResultID(int iPropertyID, int* piResultID, int* piSectionID) const;
  int GetByteColor(int iPropertyID, unsigned char* pubRed, unsigned char* pubGreen,
                   unsigned char* pubBlue) const;
  int GetStringLength(int iPropertyID) const;
  // The buffer must hold GetStringLength() + 1 bytes.
  int GetString(int iPropertyID, char* pszBuffer) const;
  int GetIntArrayLength(int iPropertyID) const;
  int GetResArrayLength(int iPropertyID) const;
  // The arrays must hold GetIntArrayLength() / GetResArrayLength() values; -23 when none has
  // the ID.
  int GetIntArray(int iPropertyID, int* piValues) const;
  int GetResArray(int iPropertyID, int* piResultIDs, int* piSectionIDs) const;

 protected:
  explicit QLMAPropertiesBlock(int iClassType);
  ~QLMAPropertiesBlock() override;
  QLMPropertiesBlock* m_pPropertiesBlock;
};

// The properties front that callers create, with the context setters of the common classes;
// each answers -15 for a block of another class.
class QLMA_EXPORT QLMAPropertiesBlockSimple : public QLMAPropertiesBlock {
 public:
  explicit QLMAPropertiesBlockSimple(int iClassType);
  ~QLMAPropertiesBlockSimple() override;

  int SetPartID(int iPartID);
  int SetPartID(int iPartType, int iPartID);
  int SetResultID(int iResultID, int iSectionID);
  int SetLegendID(int iLegendType, int iResultID, int iSectionID);
  int SetLegendLevelID(int iLegendType, int iResultID, int iSectionID, int iLevelIndex);
  int SetItemID(int iItemID);
};

// ---- beams, texts and position results
class QLMA_EXPORT QLMACrossSectionBlock : public QLMABlock {
 public:
  explicit QLMACrossSectionBlock(int iBlockID);
  ~QLMACrossSectionBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetCrossSectionType(int iType);  // 0 .. 8, any other value -999 (none)
  int SetCrossSectionParameters(const float* pfParameters, int iNumParameters);
  int GetCrossSectionType() const;
  int GetNumCrossSectionParameters() const;
  const float* GetCrossSectionParameters() const;  // null while there is none

 private:
  QLMCrossections* m_pCrossSectionBlock;
};

class QLMA_EXPORT QLMADirectionsBlock : public QLMABlock {
 public:
  explicit QLMADirectionsBlock(int iBlockID);
  ~QLMADirectionsBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetDirection(float fX, float fY, float fZ);
  // Stores the three components when all three pointers are given.
  void GetDirection(float* pfX, float* pfY, float* pfZ) const;

 private:
  QLMDirections* m_pDirectionBlock;
};

class QLMA_EXPORT QLMAInternalStringBlock : public QLMABlock {
 public:
  explicit QLMAInternalStringBlock(int iBlockID);
  ~QLMAInternalStringBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetString(const char* pszText);
  const char* GetString() const;

 private:
  QLMInternalStringBlock* m_pInternalStringBlock;
};

// Results at free positions, each tied to an element of one element block by its ID.
class QLMA_EXPORT QLMAPositionResultBlock : public QLMABlock {
 public:
  QLMAPositionResultBlock(int iBlockID, int iDimension, int iMapToElementBlockID);
  ~QLMAPositionResultBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  int SetNumResults(int iNumResults);
  int SetResults1D(const float* pfPositions, const float* pfValues, int iNumResults, const int* piElementIDs);
  int SetResults3D(const float* pfPositions, const float* pfValues, int iNumResults, const int* piElementIDs);
  // Stores at the next position of those SetNumResults made: -8 when all are used.
  int AddResult(float fX, float fY, float fZ, float fValue, int iElementID);
  int AddResult(float fX, float fY, float fZ, float fVX, float fVY, float fVZ, int iElementID);

 private:
  QLMPositionResultBlock* m_pResultBlock;
  int m_iAddPosition;
};

class QLMA_EXPORT QLMAElementPositionResultBlock : public QLMABlock {
 public:
  explicit QLMAElementPositionResultBlock(int iBlockID);
  ~QLMAElementPositionResultBlock() override;
  QLMBlock* GetQLMBlock() const override;
  void SetQLMBlock(QLMBlock* pBlock) override;

  void SetName(const char* pszName);
  void SetResultID(int iResultID);
  int SetResultBlocks(const int* piResultBlockIDs, int iNumBlocks, int iStep);
  int AddResultBlock(int iResultBlockID, int iStep);
  const char* GetName() const;
  int GetResultID() const;
  int GetNumSteps() const;
  int GetNumResultBlocks(int iStepIndex) const;
  int GetStepNumber(int iStepIndex) const;
  int GetStepIndex(int iStep) const;
  const int* GetResultBlocks(int iStepIndex) const;

 private:
  QLMTessraPositionResultBlock* m_pElementPositionResultBlock;
};

// ---- the two C++ entry points of the C interface (qlma_c.h)
// Registers a QLMAFile or a front made through this interface in the handle table, so that the C
// functions can be used on it: its handle, or -1 for a pointer that is neither or an object that
// has a handle already (null registers an entry that names no object). Destroying a registered
// object makes its handle unknown.
QLMA_EXPORT int QLMAAddPointer(void* pObject);
// ShowDebugError for an error holder, under its C name.
QLMA_EXPORT void QLMAFile_ShowDebugError(QLErrorBase* pErrorHolder);
