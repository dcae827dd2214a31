// The properties fronts: typed values under property IDs on the property group of a
// properties block, and the context setters of the common classes.
#include <cstring>
#include <initializer_list>

#include "writer/api/qlma.hpp"
#include "writer/api/qlmafront.h"
#include "writer/blocks/qlmpropertiesblock.h"

namespace {

// The adders and the context setters take the group through here and make no qlma_ready call of
// their own, while the getters go through read_group_of. Null stands for a missing block, so
// callers need only test the group.
QLPropertyGroupAPI* group_of(QLMPropertiesBlock* p) { return p ? p->GetPropertyGroup() : nullptr; }
// The group to read from: the file's again when another front emptied the block.
const QLPropertyGroupAPI* read_group_of(QLMPropertiesBlock* p) {
  // qlma_ready comes first so that the group is fetched only from a block that reports its data as
  // present. On false the result is null, which each getter turns into its own error or default.
  return qlma_ready(p) ? p->GetPropertyGroup() : nullptr;
}

// The first value with the ID when it is of the type: 1, -24 or -25 (the value in *ppValue).
int typed_value(const QLPropertyGroupAPI* pGroup, int iPropertyID, int iType, const QLPropertyValue** ppValue) {
  // A null group gives the same code as a missing ID, so the typed getters pass read_group_of
  // straight in without testing it.
  const QLPropertyValue* p = pGroup ? pGroup->GetValueByID(iPropertyID) : nullptr;
  if (!p) return QLMAERR_PROPERTY_NOT_FOUND;
  // Types must match exactly and nothing is converted: GetFloat on a value stored by AddInt fails
  // here. *ppValue is left untouched on both errors, so callers may use it only after QLMAERR_OK.
  if (p->GetDataType() != iType) return QLMAERR_PROPERTY_ILLEGAL_TYPE;
  *ppValue = p;
  return QLMAERR_OK;
}

// Any false from the property group becomes QLMAERR_ALLOC_ERROR, whatever made it fail.
int status(bool bOk) { return bOk ? QLMAERR_OK : QLMAERR_ALLOC_ERROR; }

}  // namespace

QLMAPropertiesBlock::QLMAPropertiesBlock(int iClassType)
    : QLMABlock(-1), m_pPropertiesBlock(qlma_new_block<QLMPropertiesBlock>(-1)) {
  QLASSERT_TEXT(m_pPropertiesBlock, "(m_pPropertiesBlock)");
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  QLASSERT(pGroup);
  // The lines below dereference the group, so a failed block ends the setup here. The adders then
  // find no group and return QLMAERR_ALLOC_ERROR.
  if (!pGroup) return;
  pGroup->SetClassType(iClassType);
  // Entry 0 gets the same 1 that set_context writes, so it is there even if no context setter is
  // ever called. A group without context entries is left alone.
  if (pGroup->GetNumContextIDs() > 0) pGroup->SetContextID(0, 1);
}
QLMA_FRONT_BLOCK(QLMAPropertiesBlock, m_pPropertiesBlock, QLM_PROPERTIES)

int QLMAPropertiesBlock::GetClass() const {
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  // -1 means that there is no readable group.
  return pGroup ? pGroup->GetClassType() : -1;
}
int QLMAPropertiesBlock::GetNumProperties() const {
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  // 0 can mean an empty group or no group at all; GetClass tells the two apart with its -1.
  return pGroup ? pGroup->GetNumValues() : 0;
}
int QLMAPropertiesBlock::GetPropertyID(int iIndex) const {
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  // iIndex is a position, not a property ID. With three values, 0 to 2 are accepted and 3 is
  // refused before GetValue is called.
  if (!pGroup || iIndex < 0 || iIndex >= pGroup->GetNumValues()) return QLMAERR_INVALID_PARAMETERS;
  return pGroup->GetValue(iIndex)->GetID();
}
// The type returned is the one that typed_value compares, so it tells which getter fits. The
// getters look up the first value with an ID, though, which need not be the one at this index if
// the ID occurs more than once.
int QLMAPropertiesBlock::GetPropertyType(int iIndex) const {
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  if (!pGroup || iIndex < 0 || iIndex >= pGroup->GetNumValues()) return QLMAERR_INVALID_PARAMETERS;
  return pGroup->GetValue(iIndex)->GetDataType();
}

// ---- adders

int QLMAPropertiesBlock::AddInt(int iPropertyID, int iValue) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  // A missing group and a failed add give the same error code, here and in the other adders that
  // use status.
  return pGroup ? status(pGroup->AddInt(iPropertyID, iValue, true)) : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddFloat(int iPropertyID, float fValue) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  return pGroup ? status(pGroup->AddFloat(iPropertyID, fValue, true)) : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddVector(int iPropertyID, const float* pfVector3) {
  // The test must precede the forwarding call, which reads three floats through the pointer.
  if (!pfVector3) return QLMAERR_INVALID_PARAMETERS;
  return AddVector(iPropertyID, pfVector3[0], pfVector3[1], pfVector3[2]);
}
int QLMAPropertiesBlock::AddVector(int iPropertyID, float fX, float fY, float fZ) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  return pGroup ? status(pGroup->AddVector(iPropertyID, QLVector(fX, fY, fZ), true)) : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddMatrix4(int iPropertyID, const float* pfMatrix16) {
  if (!pfMatrix16) return QLMAERR_INVALID_PARAMETERS;
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  if (!pGroup) return QLMAERR_ALLOC_ERROR;
  QLMatrix4 m;
  // The floats are copied in the caller's order without transposing, so the input must already be
  // in the layout of QLMatrix4. GetMatrix4 copies back the same way, so the order survives a round
  // trip.
  std::memcpy(m.v, pfMatrix16, sizeof(m.v));
  return status(pGroup->AddMatrix4(iPropertyID, m, true));
}
int QLMAPropertiesBlock::AddBool(int iPropertyID, int iValue) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  if (!pGroup) return QLMAERR_ALLOC_ERROR;
  // The value's low byte as it stands (256 gives 0, 2 stays 2).
  const unsigned char ub = static_cast<unsigned char>(iValue & 0xff);
  // The byte goes in as raw data so that it is not reduced to 0 or 1: -1 is stored as 255, and
  // GetBool hands back 255. The test of p covers a value that could not be created.
  QLPropertyValue* p = pGroup->GetOrCreateValue(iPropertyID, true);
  return status(p && p->SetRawData(&ub, 1, QL_PT_BOOL));
}
int QLMAPropertiesBlock::AddResultID(int iPropertyID, int iResultID, int iSectionID) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  return pGroup ? status(pGroup->AddResultID(iPropertyID, QLResultID(iResultID, iSectionID), true))
                : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddString(int iPropertyID, const char* pszText) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  return pGroup ? status(pGroup->AddString(iPropertyID, qlma_text(pszText), true)) : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddByteColor(int iPropertyID, unsigned char ubRed, unsigned char ubGreen,
                                      unsigned char ubBlue) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  return pGroup ? status(pGroup->AddByteColor(iPropertyID, QLByteColor(ubRed, ubGreen, ubBlue), true))
                : QLMAERR_ALLOC_ERROR;
}
int QLMAPropertiesBlock::AddIntArray(int iPropertyID, const int* piValues, int iNumValues) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  // A negative count is tested before the pointer and shares the code of a missing group, so a
  // count of -1 with a null pointer gives QLMAERR_ALLOC_ERROR.
  if (!pGroup || iNumValues < 0) return QLMAERR_ALLOC_ERROR;
  // A null pointer is accepted when the count is 0; the empty array then still goes on to the
  // group, unlike in AddResArray.
  if (iNumValues > 0 && !piValues) return QLMAERR_INVALID_PARAMETERS;
  QLIntArray ai;
  if (!ai.SetValues(piValues, iNumValues, 0)) return QLMAERR_ALLOC_ERROR;
  return status(pGroup->AddIntArray(iPropertyID, &ai));
}
int QLMAPropertiesBlock::AddResArray(int iPropertyID, const int* piResultIDs, int iNumValues,
                                     const int* piSectionIDs) {
  QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  if (!pGroup || iNumValues < 0) return QLMAERR_ALLOC_ERROR;
  if (iNumValues > 0 && !piResultIDs) return QLMAERR_INVALID_PARAMETERS;
  // An empty list succeeds without touching the group, so values already under the ID stay as they
  // were.
  if (iNumValues == 0) return QLMAERR_OK;
  QLResultIDArray a;
  // The entries must exist before the loop, because Set writes by index.
  if (!a.Alloc(iNumValues, -1, true)) return QLMAERR_ALLOC_ERROR;
  for (int i = 0; i < iNumValues; ++i) {
    // Without section IDs each entry gets section -1: the IDs 4 and 7 become the pairs (4, -1) and
    // (7, -1).
    a.Set(i, QLResultID(piResultIDs[i], piSectionIDs ? piSectionIDs[i] : -1));
  }
  return status(pGroup->AddResArray(iPropertyID, &a));
}

// ---- getters

int QLMAPropertiesBlock::GetInt(int iPropertyID, int* piValue) const {
  if (!piValue) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_INT, &p);
  // The output is written on success only, so a default the caller put there survives a missing ID
  // or a wrong type. The other typed getters keep the same rule.
  if (i == QLMAERR_OK) *piValue = p->GetInt();
  return i;
}
int QLMAPropertiesBlock::GetFloat(int iPropertyID, float* pfValue) const {
  if (!pfValue) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_FLOAT, &p);
  if (i == QLMAERR_OK) *pfValue = p->GetFloat();
  return i;
}
int QLMAPropertiesBlock::GetVector(int iPropertyID, float* pfVector3) const {
  // Checked before the offsets below are formed, since arithmetic on a null pointer is not
  // allowed.
  if (!pfVector3) return QLMAERR_INVALID_PARAMETERS;
  return GetVector(iPropertyID, pfVector3, pfVector3 + 1, pfVector3 + 2);
}
int QLMAPropertiesBlock::GetVector(int iPropertyID, float* pfX, float* pfY, float* pfZ) const {
  // All three outputs are required, and they are written together or not at all.
  if (!pfX || !pfY || !pfZ) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_VECTOR, &p);
  if (i != QLMAERR_OK) return i;
  const QLVector v = p->GetVector();
  *pfX = v.x;
  *pfY = v.y;
  *pfZ = v.z;
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetMatrix4(int iPropertyID, float* pfMatrix16) const {
  if (!pfMatrix16) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_MATRIX4, &p);
  if (i != QLMAERR_OK) return i;
  const QLMatrix4 m = p->GetMatrix4();
  // The buffer must have room for the whole of m.v; no size is passed in.
  std::memcpy(pfMatrix16, m.v, sizeof(m.v));
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetBool(int iPropertyID, int* piValue) const {
  if (!piValue) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_BOOL, &p);
  if (i != QLMAERR_OK) return i;
  int n = 0;
  // Reads back the raw byte that AddBool stored. A value without data gives 0 and still counts as
  // success.
  const unsigned char* pub = p->GetRawData(&n);
  *piValue = (pub && n > 0) ? pub[0] : 0;
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetResultID(int iPropertyID, int* piResultID, int* piSectionID) const {
  if (!piResultID) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_RESULT_ID, &p);
  if (i != QLMAERR_OK) return i;
  const QLResultID id = p->GetResultID();
  *piResultID = id.iID;
  // The section is optional: a caller that needs only the result ID may pass null.
  if (piSectionID) *piSectionID = id.iSectionID;
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetByteColor(int iPropertyID, unsigned char* pubRed, unsigned char* pubGreen,
                                      unsigned char* pubBlue) const {
  if (!pubRed || !pubGreen || !pubBlue) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_BYTE_COLOR, &p);
  if (i != QLMAERR_OK) return i;
  const QLByteColor c = p->GetByteColor();
  *pubRed = c.r;
  *pubGreen = c.g;
  *pubBlue = c.b;
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetStringLength(int iPropertyID) const {
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_STRING, &p);
  // One return value carries either the length or the negative error code, so test for an error
  // before using it as a size. The terminator is not counted: GetString needs one byte more, so 4
  // for "abc".
  return i == QLMAERR_OK ? p->GetString().Length() : i;
}
int QLMAPropertiesBlock::GetString(int iPropertyID, char* pszBuffer) const {
  if (!pszBuffer) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyValue* p = nullptr;
  const int i = typed_value(read_group_of(m_pPropertiesBlock), iPropertyID, QL_PT_STRING, &p);
  if (i != QLMAERR_OK) return i;
  const QLString s = p->GetString();
  std::memcpy(pszBuffer, ~s, static_cast<size_t>(s.Length()));
  // The copy above brings only the characters, so the end mark is added here. For an empty string
  // it is the only byte written.
  pszBuffer[s.Length()] = '\0';
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetIntArrayLength(int iPropertyID) const {
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  // Counts the values under the ID without looking at their type, so a count above 0 does not
  // promise that GetIntArray succeeds. An unknown ID is not reported as an error of its own.
  return pGroup ? pGroup->GetNumValuesByID(iPropertyID) : 0;
}
// The same count serves both kinds of array because it goes by ID alone.
int QLMAPropertiesBlock::GetResArrayLength(int iPropertyID) const { return GetIntArrayLength(iPropertyID); }

int QLMAPropertiesBlock::GetIntArray(int iPropertyID, int* piValues) const {
  if (!piValues) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  QLIntArray ai;
  // A missing group is reported as a wrong type here, not as a missing property as in the typed
  // getters.
  if (!pGroup || !pGroup->GetIntArray(iPropertyID, &ai)) return QLMAERR_PROPERTY_ILLEGAL_TYPE;
  // An empty array has its own code, and piValues stays untouched.
  if (ai.GetNumItems() == 0) return QLMAERR_NO_DATA;
  // Writes one int per item, so the caller sizes the buffer beforehand, with GetIntArrayLength.
  for (int k = 0; k < ai.GetNumItems(); ++k) piValues[k] = ai[k];
  return QLMAERR_OK;
}
int QLMAPropertiesBlock::GetResArray(int iPropertyID, int* piResultIDs, int* piSectionIDs) const {
  if (!piResultIDs) return QLMAERR_INVALID_PARAMETERS;
  const QLPropertyGroupAPI* pGroup = read_group_of(m_pPropertiesBlock);
  QLResultIDArray a;
  if (!pGroup || !pGroup->GetResArray(iPropertyID, &a)) return QLMAERR_PROPERTY_ILLEGAL_TYPE;
  if (a.GetNumItems() == 0) return QLMAERR_NO_DATA;
  for (int k = 0; k < a.GetNumItems(); ++k) {
    const QLResultID id = a.Get(k);
    piResultIDs[k] = id.iID;
    // Both arrays are filled in step, so entry k of each belongs to the same result; the section
    // array may be left out.
    if (piSectionIDs) piSectionIDs[k] = id.iSectionID;
  }
  return QLMAERR_OK;
}

// ---- QLMAPropertiesBlockSimple

QLMAPropertiesBlockSimple::QLMAPropertiesBlockSimple(int iClassType) : QLMAPropertiesBlock(iClassType) {}
QLMAPropertiesBlockSimple::~QLMAPropertiesBlockSimple() {}

namespace {

// Context entry 0 (the frame set) becomes 1, then the entries from 1 on the values given; -15
// unless the group is of one of the classes (a list ending in 0).
int set_context(QLMPropertiesBlock* pBlock, const int* piClasses, std::initializer_list<int> values) {
  QLPropertyGroupAPI* pGroup = group_of(pBlock);
  if (!pGroup) return QLMAERR_ALLOC_ERROR;
  bool bClass = false;
  // The list has no count, so the 0 at its end stops the loop. A class type of 0 can therefore
  // never match.
  for (const int* p = piClasses; *p; ++p) bClass = bClass || *p == pGroup->GetClassType();
  if (!bClass) return QLMAERR_INVALID_PROPERTY_CLASS;
  // The class check comes before the first write, so a refused call leaves the old context as it
  // was.
  pGroup->SetContextID(0, 1);
  int i = 1;
  for (int v : values) pGroup->SetContextID(i++, v);
  return QLMAERR_OK;
}

// Each list holds the classes that one setter accepts. A new class goes before the closing 0,
// since entries after it are never seen.
const int kPartClasses[] = {QL_CT_PART_ATTRIBUTES, 0};
// Scalar and vector settings share one context layout: result ID, then section ID.
const int kResultClasses[] = {QL_CT_SCALAR_SETTINGS, QL_CT_VECTOR_SETTINGS, 0};
const int kLegendClasses[] = {QL_CT_COLOR_LEGEND_SETTINGS, 0};
const int kLevelClasses[] = {QL_CT_COLOR_LEGEND_LEVEL, 0};
// These classes are all addressed by a single item ID in entry 1.
const int kItemClasses[] = {QL_CT_CLIPPING_SETTINGS, QL_CT_SET_ATTRIBUTES, QL_CT_CUTPLANE,
                            QL_CT_ISO_SURFACE, QL_CT_PARTICLE_TRACE, QL_CT_PARTICLE_TRACE_ATTRIBUTES, 0};

}  // namespace

// The short form uses part type 0, so SetPartID(12) leaves the context entries 1, 0, -1, 12.
int QLMAPropertiesBlockSimple::SetPartID(int iPartID) { return SetPartID(0, iPartID); }
int QLMAPropertiesBlockSimple::SetPartID(int iPartType, int iPartID) {
  // The -1 always fills entry 2, which keeps the part ID in entry 3.
  return set_context(m_pPropertiesBlock, kPartClasses, {iPartType, -1, iPartID});
}
int QLMAPropertiesBlockSimple::SetResultID(int iResultID, int iSectionID) {
  return set_context(m_pPropertiesBlock, kResultClasses, {iResultID, iSectionID});
}
int QLMAPropertiesBlockSimple::SetLegendID(int iLegendType, int iResultID, int iSectionID) {
  return set_context(m_pPropertiesBlock, kLegendClasses, {iLegendType, iResultID, iSectionID});
}
int QLMAPropertiesBlockSimple::SetLegendLevelID(int iLegendType, int iResultID, int iSectionID, int iLevelIndex) {
  const QLPropertyGroupAPI* pGroup = group_of(m_pPropertiesBlock);
  // The index is judged only when the class fits. A group of another class falls through to
  // set_context and gets the class error, even with a negative index.
  if (pGroup && pGroup->GetClassType() == QL_CT_COLOR_LEGEND_LEVEL && iLevelIndex < 0)
    return QLMAERR_INVALID_PARAMETERS;
  // The level index follows the three values that SetLegendID also writes: (1, 5, -1, 3) gives the
  // entries 1, 1, 5, -1, 3.
  return set_context(m_pPropertiesBlock, kLevelClasses, {iLegendType, iResultID, iSectionID, iLevelIndex});
}
int QLMAPropertiesBlockSimple::SetItemID(int iItemID) {
  return set_context(m_pPropertiesBlock, kItemClasses, {iItemID});
}
