// The fronts of element sets, 2D plot curves and 2D plot tables. Group, curve and variable
// indices are checked here in both builds: a call with one outside the block changes nothing.
#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/blocks/qlm2dplotblocks.h"
#include "writer/blocks/qlmsetblocks.h"

// ---- QLMASetBlock

QLMASetBlock::QLMASetBlock(int iSetID, int bItemsAsIDs)
    : QLMABlock(-1), m_pSetBlock(qlma_new_block<QLMSetBlock>(-1)) {
  // The assertion reports a failed allocation and the return leaves the front without a block.
  // Such a front can still be called: its methods test m_pSetBlock before using it and give their
  // fallback value.
  QLASSERT_TEXT(m_pSetBlock, "(m_pSetBlock)");
  if (!m_pSetBlock) return;
  // The flag comes in as an int, so any non-zero value counts as true: 2 is stored as true, just
  // like 1.
  m_pSetBlock->SetItemsSpecifiedAsIDs(bItemsAsIDs != 0);
  // The set number is kept apart from the block ID. Both the base class and the block are created
  // with -1, and iSetID reaches the block through this call alone.
  m_pSetBlock->SetSetID(iSetID);
}
QLMA_FRONT_BLOCK(QLMASetBlock, m_pSetBlock, QLM_SET)

void QLMASetBlock::SetName(const char* pszName) {
  QLMA_NEED(m_pSetBlock, );
  m_pSetBlock->SetName(qlma_text(pszName));
}

// The address of the parameter serves as an array of one, so a single item passes through the same
// checks as a list and gives the same result codes. That address is good only while the call runs.
int QLMASetBlock::AddItem(int iItem, int iItemBlockID) { return AddItems(&iItem, 1, iItemBlockID); }

int QLMASetBlock::AddItems(const int* piItems, int iNumItems, int iItemBlockID) {
  QLMA_NEED(m_pSetBlock, QLMAERR_ALLOC_ERROR);
  // An empty list is accepted even with a null pointer: (nullptr, 0) goes on to the block, while
  // (nullptr, 3) and a count of -1 are refused before the block is touched.
  if (iNumItems < 0 || (iNumItems > 0 && !piItems)) return QLMAERR_INVALID_PARAMETERS;
  return m_pSetBlock->AddItems(piItems, iNumItems, iItemBlockID) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// The fallback of -1 cannot be told from a set that was really created with the number -1.
int QLMASetBlock::GetSetID() const {
  QLMA_DATA(m_pSetBlock, -1);
  return m_pSetBlock->GetSetID();
}
const char* QLMASetBlock::GetSetName() const {
  QLMA_DATA(m_pSetBlock, "");
  return ~m_pSetBlock->GetSetName();
}
int QLMASetBlock::GetItemsSpecifiedAsIDs() const {
  QLMA_DATA(m_pSetBlock, 0);
  return m_pSetBlock->GetItemsSpecifiedAsIDs() ? 1 : 0;
}
int QLMASetBlock::GetTotalNumItems() const {
  QLMA_DATA(m_pSetBlock, 0);
  return m_pSetBlock->GetTotalNumItems();
}
int QLMASetBlock::GetNumGroups() const {
  QLMA_DATA(m_pSetBlock, 0);
  return m_pSetBlock->GetNumGroups();
}
int QLMASetBlock::GetMapToElementBlockID(int iGroupIndex) const {
  QLMA_DATA(m_pSetBlock, QLMAERR_INVALID_PARAMETERS);
  // In a const method the member pointer is const but the block behind it is not. The cast makes
  // the block const too, so the call resolves to the const form of GetGroup.
  const QLMSetBlockItems* p = static_cast<const QLMSetBlock*>(m_pSetBlock)->GetGroup(iGroupIndex);
  return p ? p->m_iMapToElementBlockID : QLMAERR_INVALID_PARAMETERS;
}
// An unknown group gives an error code through the same int as the count, so a caller has to test
// for it before using the result as a loop limit or an array size.
int QLMASetBlock::GetNumItems(int iGroupIndex) const {
  QLMA_DATA(m_pSetBlock, QLMAERR_INVALID_PARAMETERS);
  const QLMSetBlockItems* p = static_cast<const QLMSetBlock*>(m_pSetBlock)->GetGroup(iGroupIndex);
  return p ? p->m_aiItems.GetNumItems() : QLMAERR_INVALID_PARAMETERS;
}
// The pointer carries no length of its own; it goes with GetNumItems for the same group index. An
// unknown group gives nullptr.
const int* QLMASetBlock::GetItems(int iGroupIndex) const {
  QLMA_DATA(m_pSetBlock, nullptr);
  const QLMSetBlockItems* p = static_cast<const QLMSetBlock*>(m_pSetBlock)->GetGroup(iGroupIndex);
  return p ? qlma_items(p->m_aiItems, p->m_aiItems.GetNumItems()) : nullptr;
}
int QLMASetBlock::GetItem(int iGroupIndex, int iItemIndex) const {
  QLMA_DATA(m_pSetBlock, QLMAERR_INVALID_PARAMETERS);
  const QLMSetBlockItems* p = static_cast<const QLMSetBlock*>(m_pSetBlock)->GetGroup(iGroupIndex);
  // Item indices run from 0 to the count less one: in a group of three items index 2 is the last
  // and 3 is refused. The group is tested first because the count is read through p.
  if (!p || iItemIndex < 0 || iItemIndex >= p->m_aiItems.GetNumItems()) return QLMAERR_INVALID_PARAMETERS;
  return p->m_aiItems[iItemIndex];
}

// ---- QLMA2DPlotCurvesBlock

namespace {

// A curve of a block whose values are there (read again when another front emptied them).
bool has_curve(const QLM2DPlotSeriesBlock* p, int iCurve) {
  // The order of the tests matters: the number of curves is asked for only once qlma_ready has
  // accepted the block. With two curves, indices 0 and 1 pass and 2 fails.
  return qlma_ready(p) && iCurve >= 0 && iCurve < p->GetNumSeries();
}

// Serves both the X and the Y getter. The index is checked against the array's own length, so a
// missing array or a value past its end reads as QL_UNDEFINED_FLOAT.
float curve_value(const QLFloatArray* pa, int iValue) {
  return (pa && iValue >= 0 && iValue < pa->GetNumItems()) ? (*pa)[iValue] : QL_UNDEFINED_FLOAT;
}

}  // namespace

QLMA2DPlotCurvesBlock::QLMA2DPlotCurvesBlock(int iBlockID)
    : QLMABlock(iBlockID), m_p2DPlotSeries(qlma_new_block<QLM2DPlotSeriesBlock>(iBlockID)) {
  QLASSERT_TEXT(m_p2DPlotSeries, "(m_p2DPlotSeries)");
  // Gives the plot a name from the start, such as "Plot 7" for block 7; SetName replaces it. The
  // pointer is tested again because the assertion above does not leave the constructor.
  if (m_p2DPlotSeries) m_p2DPlotSeries->SetName(QLString::Formatted("Plot %d", iBlockID));
}
QLMA_FRONT_BLOCK(QLMA2DPlotCurvesBlock, m_p2DPlotSeries, QLM_2DPLOTSERIES)

void QLMA2DPlotCurvesBlock::SetName(const char* pszName) {
  QLMA_NEED(m_p2DPlotSeries, );
  m_p2DPlotSeries->SetName(qlma_text(pszName));
}
void QLMA2DPlotCurvesBlock::SetXAxisName(const char* pszName) {
  QLMA_NEED(m_p2DPlotSeries, );
  m_p2DPlotSeries->SetXAxisName(qlma_text(pszName));
}
void QLMA2DPlotCurvesBlock::SetYAxisName(const char* pszName) {
  QLMA_NEED(m_p2DPlotSeries, );
  m_p2DPlotSeries->SetYAxisName(qlma_text(pszName));
}

// Must come before a curve is named or filled: has_curve refuses an index at or above the count
// that the block reports.
int QLMA2DPlotCurvesBlock::SetNumCurves(int iNumCurves) {
  QLMA_NEED(m_p2DPlotSeries, QLMAERR_ALLOC_ERROR);
  // A count below 0 is taken as 0: the block never counts curves it does not have.
  return m_p2DPlotSeries->SetNumSeries(iNumCurves < 0 ? 0 : iNumCurves) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// With no result to return, a bad curve index is dropped silently, whereas AddCurveValue and
// SetCurveValues report it.
void QLMA2DPlotCurvesBlock::SetCurveName(int iCurve, const char* pszName) {
  if (has_curve(m_p2DPlotSeries, iCurve)) m_p2DPlotSeries->SetSeriesName(iCurve, qlma_text(pszName));
}

int QLMA2DPlotCurvesBlock::AddCurveValue(int iCurve, float fX, float fY) {
  // Tested ahead of the index so that a missing block gives QLMAERR_ALLOC_ERROR. has_curve on its
  // own would turn that case into QLMAERR_INVALID_PARAMETERS.
  QLMA_NEED(m_p2DPlotSeries, QLMAERR_ALLOC_ERROR);
  if (!has_curve(m_p2DPlotSeries, iCurve)) return QLMAERR_INVALID_PARAMETERS;
  return m_p2DPlotSeries->AddValue(iCurve, fX, fY) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMA2DPlotCurvesBlock::SetCurveValues(int iCurve, const float* pfX, const float* pfY, int iNumValues) {
  QLMA_NEED(m_p2DPlotSeries, QLMAERR_ALLOC_ERROR);
  if (!has_curve(m_p2DPlotSeries, iCurve) || iNumValues < 0 || (iNumValues > 0 && (!pfX || !pfY)))
    return QLMAERR_INVALID_PARAMETERS;
  QLFloatArray afX, afY;
  // Both arrays are filled before the block is touched, so a failure on either one leaves the
  // curve as it was.
  if (!afX.SetValues(pfX, iNumValues, 0) || !afY.SetValues(pfY, iNumValues, 0)) return QLMAERR_ALLOC_ERROR;
  return m_p2DPlotSeries->SetValues(iCurve, afX, afY) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

const char* QLMA2DPlotCurvesBlock::GetName() const {
  QLMA_DATA(m_p2DPlotSeries, "");
  return ~m_p2DPlotSeries->GetName();
}
const char* QLMA2DPlotCurvesBlock::GetXAxisName() const {
  QLMA_DATA(m_p2DPlotSeries, "");
  return ~m_p2DPlotSeries->GetXAxisName();
}
const char* QLMA2DPlotCurvesBlock::GetYAxisName() const {
  QLMA_DATA(m_p2DPlotSeries, "");
  return ~m_p2DPlotSeries->GetYAxisName();
}
int QLMA2DPlotCurvesBlock::GetNumCurves() const {
  QLMA_DATA(m_p2DPlotSeries, 0);
  return m_p2DPlotSeries->GetNumSeries();
}
// An unknown curve gives nullptr, unlike the plot and axis names, which fall back to an empty
// text. Callers have to test the pointer before printing it.
const char* QLMA2DPlotCurvesBlock::GetCurveName(int iCurve) const {
  if (!has_curve(m_p2DPlotSeries, iCurve)) return nullptr;
  const QLStringArray& names = m_p2DPlotSeries->GetSeriesNames();
  // The list of names has its own length and is checked separately, so a curve without an entry in
  // it gives nullptr.
  return iCurve < names.GetNumItems() ? ~names[iCurve] : nullptr;
}
// An unknown curve counts as having 0 values, so a loop over the result simply does not run. The
// set getter for a group's count gives an error code instead.
int QLMA2DPlotCurvesBlock::GetNumCurveValues(int iCurve) const {
  return has_curve(m_p2DPlotSeries, iCurve) ? m_p2DPlotSeries->GetNumCurveValues(iCurve) : 0;
}
const float* QLMA2DPlotCurvesBlock::GetCurveValuesX(int iCurve) const {
  if (!has_curve(m_p2DPlotSeries, iCurve)) return nullptr;
  const QLFloatArray* pa = m_p2DPlotSeries->GetCurveValuesX(iCurve);
  return pa ? qlma_items(*pa, pa->GetNumItems()) : nullptr;
}
const float* QLMA2DPlotCurvesBlock::GetCurveValuesY(int iCurve) const {
  if (!has_curve(m_p2DPlotSeries, iCurve)) return nullptr;
  const QLFloatArray* pa = m_p2DPlotSeries->GetCurveValuesY(iCurve);
  return pa ? qlma_items(*pa, pa->GetNumItems()) : nullptr;
}
float QLMA2DPlotCurvesBlock::GetCurveValueX(int iCurve, int iValue) const {
  if (!has_curve(m_p2DPlotSeries, iCurve)) return QL_UNDEFINED_FLOAT;
  return curve_value(m_p2DPlotSeries->GetCurveValuesX(iCurve), iValue);
}
float QLMA2DPlotCurvesBlock::GetCurveValueY(int iCurve, int iValue) const {
  if (!has_curve(m_p2DPlotSeries, iCurve)) return QL_UNDEFINED_FLOAT;
  return curve_value(m_p2DPlotSeries->GetCurveValuesY(iCurve), iValue);
}

// ---- QLMA2DPlotDataBlock

namespace {

// The table's counterpart of has_curve, with the block again accepted before its count is read.
// Several setters below rely on it as their one test of the block.
bool has_variable(const QLM2DPlotDataBlock* p, int iVariable) {
  return qlma_ready(p) && iVariable >= 0 && iVariable < p->GetNumVariables();
}

}  // namespace

QLMA2DPlotDataBlock::QLMA2DPlotDataBlock(int iBlockID)
    : QLMABlock(iBlockID), m_p2DPlotData(qlma_new_block<QLM2DPlotDataBlock>(iBlockID)) {
  QLASSERT_TEXT(m_p2DPlotData, "(m_p2DPlotData)");
  if (m_p2DPlotData) m_p2DPlotData->SetName(QLString::Formatted("Plot %d", iBlockID));
}
QLMA_FRONT_BLOCK(QLMA2DPlotDataBlock, m_p2DPlotData, QLM_2DPLOTDATA)

void QLMA2DPlotDataBlock::SetName(const char* pszName) {
  QLMA_NEED(m_p2DPlotData, );
  m_p2DPlotData->SetName(qlma_text(pszName));
}

// Creates the columns that the other setters address by index, so it has to come first. A negative
// count becomes 0.
int QLMA2DPlotDataBlock::SetNumVariables(int iNumVariables) {
  QLMA_NEED(m_p2DPlotData, QLMAERR_ALLOC_ERROR);
  return m_p2DPlotData->SetNumVariables(iNumVariables < 0 ? 0 : iNumVariables) ? QLMAERR_OK
                                                                                : QLMAERR_ALLOC_ERROR;
}

int QLMA2DPlotDataBlock::SetVariableName(int iVariable, const char* pszName) {
  // There is no separate test of the block here, so a block that is not ready and a bad index both
  // give QLMAERR_INVALID_PARAMETERS.
  if (!has_variable(m_p2DPlotData, iVariable)) return QLMAERR_INVALID_PARAMETERS;
  return m_p2DPlotData->SetVariableName(iVariable, qlma_text(pszName)) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMA2DPlotDataBlock::SetVariableType(int iVariable, int iType) {
  if (!has_variable(m_p2DPlotData, iVariable)) return QLMAERR_INVALID_PARAMETERS;
  return m_p2DPlotData->SetVariableType(iVariable, iType) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMA2DPlotDataBlock::AddRow() {
  QLMA_NEED(m_p2DPlotData, QLMAERR_ALLOC_ERROR);
  if (m_p2DPlotData->GetNumVariables() < 1) return QLMAERR_OK;  // no variable to give a value
  return m_p2DPlotData->AddRow() ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

// Takes no row index, so a row must have been added first; with none the result is
// QLMAERR_NOT_ENOUGH_ALLOCATED. The usual order is SetNumVariables, AddRow, then one call per
// variable.
int QLMA2DPlotDataBlock::SetVariableValue(int iVariable, float fValue) {
  if (!has_variable(m_p2DPlotData, iVariable)) return QLMAERR_INVALID_PARAMETERS;
  if (m_p2DPlotData->GetNumRows() < 1) return QLMAERR_NOT_ENOUGH_ALLOCATED;
  return m_p2DPlotData->SetVariableValue(iVariable, fValue) ? QLMAERR_OK : QLMAERR_NOT_ENOUGH_ALLOCATED;
}

int QLMA2DPlotDataBlock::SetNumRows(int iNumRows) {
  QLMA_NEED(m_p2DPlotData, QLMAERR_ALLOC_ERROR);
  // Without variables there is nothing to size: the call succeeds and leaves the table unchanged,
  // as AddRow does.
  if (m_p2DPlotData->GetNumVariables() < 1) return QLMAERR_OK;
  return m_p2DPlotData->SetNumRows(iNumRows) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

int QLMA2DPlotDataBlock::SetAllVariableValues(int iVariable, const float* pfValues, int iNumValues) {
  if (!has_variable(m_p2DPlotData, iVariable) || iNumValues < 0 || (iNumValues > 0 && !pfValues))
    return QLMAERR_INVALID_PARAMETERS;
  QLFloatArray af;
  // The values go into a local array first, so a failed allocation here leaves the variable's old
  // values in place.
  if (!af.SetValues(pfValues, iNumValues, 0)) return QLMAERR_ALLOC_ERROR;
  return m_p2DPlotData->SetAllVariableValues(iVariable, af) ? QLMAERR_OK : QLMAERR_ALLOC_ERROR;
}

const char* QLMA2DPlotDataBlock::GetName() const {
  QLMA_DATA(m_p2DPlotData, "");
  return ~m_p2DPlotData->GetName();
}
int QLMA2DPlotDataBlock::GetNumVariables() const {
  QLMA_DATA(m_p2DPlotData, 0);
  return m_p2DPlotData->GetNumVariables();
}
int QLMA2DPlotDataBlock::GetNumRows() const {
  QLMA_DATA(m_p2DPlotData, 0);
  return m_p2DPlotData->GetNumRows();
}
const char* QLMA2DPlotDataBlock::GetVariableName(int iVariable) const {
  if (!has_variable(m_p2DPlotData, iVariable)) return nullptr;
  const QLStringArray& names = m_p2DPlotData->GetVariableNames();
  return iVariable < names.GetNumItems() ? ~names[iVariable] : nullptr;
}
int QLMA2DPlotDataBlock::GetVariableType(int iVariable) const {
  if (!has_variable(m_p2DPlotData, iVariable)) return 0;
  const QLIntArray& types = m_p2DPlotData->GetVariableTypes();
  return iVariable < types.GetNumItems() ? types[iVariable] : 0;
}
const float* QLMA2DPlotDataBlock::GetVariableData(int iVariable) const {
  if (!has_variable(m_p2DPlotData, iVariable)) return nullptr;
  const QLFloatArray* pa = m_p2DPlotData->GetVariableData(iVariable);
  // The length passed on is the table's row count, which the variables share, while a curve passes
  // the length of its own array.
  return pa ? qlma_items(*pa, m_p2DPlotData->GetNumRows()) : nullptr;
}
float QLMA2DPlotDataBlock::GetVariableValue(int iVariable, int iRow) const {
  if (!has_variable(m_p2DPlotData, iVariable) || iRow < 0 || iRow >= m_p2DPlotData->GetNumRows())
    return QL_UNDEFINED_FLOAT;
  const QLFloatArray* pa = m_p2DPlotData->GetVariableData(iVariable);
  // The row is checked twice, against the table and against this variable's array. In a table of
  // five rows, a variable holding three values gives QL_UNDEFINED_FLOAT for rows 3 and 4.
  return (pa && iRow < pa->GetNumItems()) ? (*pa)[iRow] : QL_UNDEFINED_FLOAT;
}
