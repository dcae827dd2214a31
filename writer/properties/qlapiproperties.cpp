/*
 * Holds the documentation registry of API properties and the fixed table of property classes. The
 * global registry fills itself on construction: it copies the catalogue into records, checks the
 * declared IDs against them, then derives each data type from the property's name. Look-ups by ID
 * and by name go through two hash tables that store record indices, so the order of the records
 * must not change without a rebuild. The tables grow with the records, and a missing entry ends at
 * a free slot.
 */
#include "writer/properties/qlapiproperties.h"

#include <cstring>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlhash.h"
#include "writer/geometry/qlpropertyvalue.h"

namespace {

// The rows are not sorted by class number, which is why look-ups scan the table. The context IDs
// listed in a row must agree in number with GetNumContextIDs: class 110 lists 0 to 3 and returns 4
// there.
const QLClassDoc kClassDocs[QL_NUM_PROPERTY_CLASSES] = {
    {101, "QL_CT_VIEW_SETTINGS", "VS",
     "0: View ID",
     "Properties for a view. View title, projection, move as type, info box, axis cross, etc."},
    {102, "QL_CT_BACKGROUND", "BG",
     "0: View ID",
     "Properties defining the background mode and the background color(s)"},
    {127, "QL_CT_NAVIGATION_CUBE", "NC",
     "0: View ID",
     "Properties for the navigation cube. Specify if it should be enabled or not as well as configure the appearance."},
    {103, "QL_CT_ANIMATION_CONTROL", "AC",
     "0: View ID",
     "Properties for animation control of a view. Start animation when opening file, animation settings, animation speed, etc."},
    {104, "QL_CT_ANIMATION_FRAME", "AF",
     "0: View ID<br>1: Frame Index	(Index in Animation Control Object)",
     "Properties for a single animation frame in an animation sequence"},
    {105, "QL_CT_NAVIGATION_SETUP", "NS",
     "0: View ID",
     "Properties for the navigation and view point within a view. Default view point, limitations of user navigation, etc."},
    {128, "QL_CT_LIGHTING", "LT",
     "0: View ID",
     "Properties for controlling the lighting mode in the view. Three config types are available: Basic Headlight, Sun+Headlight and Advanced Headlight"},
    {107, "QL_CT_FRAME_SET_ATTRIBUTES", "FS",
     "0: Frame Set ID",
     "Global properties for a frame set. Show undeformed model, show bounding box, etc."},
    {108, "QL_CT_SCALAR_SETTINGS", "SA",
     "0: Frame Set ID<br>1: Result ID<br>2: Result Section",
     "Properties for a scalar result within one frame set. Scalar filtering, show min/max, number of contour levels, etc."},
    {109, "QL_CT_VECTOR_SETTINGS", "VA",
     "0: Frame Set ID<br>1: Result ID<br>2: Result Section",
     "Properties for a vector result within one frame set. Show vectors, vector appearance, clamping, filtering, etc."},
    {110, "QL_CT_COLOR_LEGEND_SETTINGS", "CL",
     "0: Frame Set ID<br>1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)<br>2: Legend type ID (only SCALAR)<br>3: Legend type Section (only SCALAR)",
     "Properties for the color legend (scalar, part and set legend). Scalar range, number of levels, description, etc."},
    {111, "QL_CT_COLOR_LEGEND_LEVEL", "LL",
     "0: Frame Set ID<br>1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)<br>2: Legend type ID (only SCALAR)<br>3: Legend type Section (only SCALAR)<br>4: Level index",
     "Properties for one level in the color legend (only when the legend is in levels mode)."},
    {112, "QL_CT_CLIPPING_SETTINGS", "CS",
     "0: Frame Set ID<br>1: Plane ID",
     "A clip plane used to do clipping in the 3D model. Clip planes can be used to clip away all drawing on one side of a user specified plane"},
    {113, "QL_CT_SET_ATTRIBUTES", "SE",
     "0: Frame Set ID<br>1: Set ID",
     "Properties controlling the appearance of a set. Set color."},
    {114, "QL_CT_FRAME_GENERATOR_SETTINGS", "FG",
     "0: Frame Set ID",
     "Properties describing which result and states to show. State IDs, fringe result, contour line result, displacement result, visible sets etc."},
    {115, "QL_CT_CUTPLANE", "CP",
     "0: Frame Set ID<br>1: Cutplane ID",
     "Properties for a cutting plane. Position, normal, scalar results to show on plane, vectors to show, regular grid settings."},
    {121, "QL_CT_CUT_SURFACE", "CU",
     "0: Frame Set ID<br>1: Cut surface ID",
     "Properties for a cut surface. IFS, Nodes, optional transformation matrix as well as scalar, vector and countour lines result mappings can be specified."},
    {116, "QL_CT_ISO_SURFACE", "IS",
     "0: Frame Set ID<br>1: Iso Surface ID",
     "Properties for an iso surface. Iso value, scalar result to compute iso from, scalar result to map on iso surface, vector result to show, etc"},
    {129, "QL_CT_ISO_VOLUME", "IV",
     "0: Frame Set ID<br>1: Iso Volume ID",
     "Properties for an iso volume. Min/Max iso value, scalar result to compute iso from, scalar result to map on iso surface, vector result to show, etc"},
    {117, "QL_CT_PARTICLE_TRACE", "PT",
     "0: Frame Set ID<br>1: Particle Trace ID",
     "Properties for a a single particle trace (one particle). Method, direction, start position, etc."},
    {118, "QL_CT_PARTICLE_TRACE_ATTRIBUTES", "TA",
     "0: Frame Set ID<br>1: Particle Trace ID",
     "Attributes for a single particle trace (one particle). Trace display attributes."},
    {124, "QL_CT_PARTICLE_TRACE_METHOD", "TM",
     "0: Frame Set ID<br>1: Particle Trace ID<br>2: Method ID",
     "Attributes for the method of a single particle trace (one particle). The type of parameters depends on the method type."},
    {119, "QL_CT_PART_ATTRIBUTES", "PA",
     "0: Frame Set ID<br>1: Part Type (0: NORMAL_PART, 1: ISO_SURFACE_PART,   2: CUTPLANE_PART, 3: CUT_SURFACE_PART) <br>2: Model ID<br>3: Part ID or ID of the cutting plane, iso surface, etc. QLM: The part ID is either the ID specified with the QLMAElementBlock::SetPartID() method or the one based index of the part.",
     "Part attributes for one part. Visible, draw style, mesh, color fringes, lighting, material settings, texture mapping options, etc."},
    {120, "QL_CT_MIRROR_SETTINGS", "MI",
     "0: Frame Set ID",
     "Properties describing the mirror settings for one frame set. Mirror planes, mirror type, show mirror planes, etc."},
    {122, "QL_CT_VIEW_TEXT", "QL",
     "0: View ID<br>1: View Text Item ID",
     "Properties for view text item. View text items are text labels positioned in 2D and attached to a view"},
    {123, "QL_CT_ANNOTATION", "AN",
     "0: Frame Set ID<br>1: Annotation ID<br>2: Annotation Type (1: NOTE, 2: DISTANCE, 3: LINE)",
     "Properties for an annotation. The annotations are stored in an annotation manager owned by the frame set. Different types of annotations exists."},
    {125, "QL_CT_EMBEDDED_2D_PLOT", "EP",
     "0: View ID<br>1: Plot ID<br>",
     "Properties for an embedded 2D plot (a 2D plot shown within a 3D view)."},
    {126, "QL_CT_EMBEDDED_2D_PLOT_CURVE", "EC",
     "0: View ID<br>1: Plot ID<br>2: Curve ID",
     "Properties for plot curve in an embedded 2D plot (a 2D plot shown within a 3D view). The property group define the curve object, but the curve data must be stored in the corresponding database of the QLMx file."},
};

// Multiplying spreads neighbouring keys over the table: with 64 slots, key 1 lands in slot 51 and
// key 2 in slot 38. The mask is the table size less one, so the size has to be a power of two.
inline unsigned slot_of(QLuint uKey, size_t nMask) {
  return static_cast<unsigned>((uKey * 2654435761u) >> 7) & static_cast<unsigned>(nMask);
}

}  // namespace

const QLClassDoc* QLGetClassDocs(int* piNumRows) {
  if (piNumRows) *piNumRows = QL_NUM_PROPERTY_CLASSES;
  return kClassDocs;
}

// ---------------------------------------------------------------------------------------------
// Class look-ups

int QLAPIProperties::GetNumContextIDs(int iClassType) {
  // A new class needs a case here as well as a row in kClassDocs.
  switch (iClassType) {
    case 100: case 101: case 102: case 103: case 105: case 107: case 114: case 120: case 127: case 128:
      return 1;
    case 104: case 112: case 113: case 115: case 116: case 117: case 118: case 121: case 122: case 125: case 129:
      return 2;
    case 108: case 109: case 123: case 124: case 126:
      return 3;
    case 110: case 119:
      return 4;
    case 111:
      return 5;
    default:
      break;
  }
  // User classes have no fixed count; any other class type is a caller's mistake.
  if (iClassType < QL_CT_USER_CLASS_BASE) QLASSERT(0);
  // Callers have to handle -1, which is also the regular answer for user classes.
  return -1;
}

// Class 100 has a context count above but no row in the table, so its name is "N/A".
QLString QLAPIProperties::GetClassName(int iClassType) {
  for (const QLClassDoc& c : kClassDocs)
    if (c.iClassType == iClassType) return QLString(c.szName);
  return QLString("N/A");
}

QLString QLAPIProperties::GetTypeName(int iType) {
  // The position in the array is the type number, so the order is fixed. Types 7 and 11 both read
  // "Color".
  static const char* const kNames[13] = {"N/A",    "Int",   "Float",    "Bool",     "Vector",   "Matrix", "String",
                                         "Color",  "ResultID", "Pointer", "Raw data", "Color",  "PartItem"};
  return QLString((iType >= 1 && iType <= 12) ? kNames[iType] : "N/A");
}

bool QLAPIProperties::IsUserPropertyID(int iID) {
  // There are two user ranges: everything from 50000 up, and the method range, whose end 16000 is
  // included.
  return iID > 49999 || (iID >= QL_PT_METHOD_USER_PROP_BASE && iID <= 16000);
}

// The type code is the part between the first and the second underscore. A name such as
// QL_PI_USER_PROPERTY_BASE yields "PI" and so the integer type. A name without an underscore, or
// with an unknown code, is undefined.
int QLAPIProperties::GetTypeFromName(const QLString& sName) {
  const char* p = ~sName;
  const char* pFirst = std::strchr(p, '_');
  if (!pFirst) return QL_PT_UNDEFINED;
  const char* pCode = pFirst + 1;
  const char* pEnd = std::strchr(pCode, '_');
  // Without a second underscore, the code runs to the end of the name.
  const size_t n = pEnd ? static_cast<size_t>(pEnd - pCode) : std::strlen(pCode);
  // The exact length is needed because the comparison below looks at two characters only; "PIX"
  // would otherwise pass as "PI".
  if (n != 2) return QL_PT_UNDEFINED;
  static const struct {
    const char* pszCode;
    int iType;
  } kCodes[] = {{"PI", QL_PT_INT},         {"PF", QL_PT_FLOAT},       {"PB", QL_PT_BOOL},
                {"PV", QL_PT_VECTOR},      {"PM", QL_PT_MATRIX4},     {"PS", QL_PT_STRING},
                {"PC", QL_PT_BYTE_COLOR},  {"PR", QL_PT_RESULT_ID},   {"PP", QL_PT_REF_POINTER},
                {"PN", QL_PT_REF_POINTER}, {"PG", QL_PT_REF_POINTER}, {"PT", QL_PT_RGBA_COLOR},
                {"PA", QL_PT_PART_ITEM}};
  for (const auto& c : kCodes)
    if (std::strncmp(pCode, c.pszCode, 2) == 0) return c.iType;
  return QL_PT_UNDEFINED;
}

// Records and look-ups must both take their hash from here, or FindPropertyByName would probe for
// a different key than Index stored.
QLint QLAPIProperties::HashName(const QLString& sName) {
  return static_cast<QLint>(QLHashString(~sName, sName.Length()));
}

// ---------------------------------------------------------------------------------------------
// The registry

QLAPIProperties::QLAPIProperties() {
  SetClassName("QLAPIProperties");
  // The records enter with an undefined type, so the types can be set only after all of them are
  // in place.
  AddAllProperties();
  SetTypesFromNames();
}

// The registry owns its records, so pointers handed out by the look-ups end with it.
QLAPIProperties::~QLAPIProperties() {
  for (int i = 0; i < m_aProperties.GetSize(); ++i) {
    delete m_aProperties[i];
    m_aProperties[i] = nullptr;
  }
  m_aProperties.SetSize(0);
}

// Copies the texts into a new record, appends it and indexes it. If the memory runs out, the
// property is left out and the registry stays usable.
void QLAPIProperties::AddProperty(int iID, int iType, QLString sName, QLString sDefault,
                                  QLString sDocumentation) {
  QLPropertyDoc* p = new (std::nothrow) QLPropertyDoc();
  if (!p) {
    QLReportAllocError("QLAPIProperties::AddProperty", __FILE__, __LINE__);
    return;
  }
  p->iID = iID;
  p->iDataType = iType;
  p->sName = sName;
  p->sDefault = sDefault;
  p->sDocumentation = sDocumentation;
  p->iNameHash = HashName(sName);
  // The array did not take the record, so it still belongs to this method and has to be deleted
  // here.
  if (m_aProperties.Add(p) < 0) {
    delete p;
    return;
  }
  // The record must already be in the array, since Index reads it through its position and sizes
  // the tables by the record count.
  Index(m_aProperties.GetSize() - 1);
}

bool QLAPIProperties::AddAllProperties() {
  int n = 0;
  const QLPropertyCatalogueEntry* pEntries = QLGetPropertyCatalogue(&n);
  m_aProperties.SetSize(0, n);
  for (int i = 0; i < n; ++i)
    AddProperty(pEntries[i].iID, QL_PT_UNDEFINED, QLString(pEntries[i].pszName), QLString(pEntries[i].pszDefault),
                QLString(pEntries[i].pszDocumentation));
  // This passes on the result of Init, so true means that at least one declared ID has no record.
  return Init();
}

// Replaces whatever type a record was given, so a type passed to AddProperty lasts only if the
// property is added after this call.
void QLAPIProperties::SetTypesFromNames() {
  for (int i = 0; i < m_aProperties.GetSize(); ++i) {
    QLPropertyDoc* p = m_aProperties[i];
    p->iDataType = GetTypeFromName(p->sName);
    p->iNameHash = HashName(p->sName);
  }
  // Slots depend on the name hashes, which were just computed again, so both tables are filled
  // afresh.
  RebuildIndex();
}

// Compares the declared IDs with the records and traces each gap. The result is true when
// something is missing, not on success.
bool QLAPIProperties::Init() {
  const QLIntArray aiIDs = QLGetDefinedPropertyIDs();
  bool bMissing = false;
  for (int i = 0; i < aiIDs.GetNumItems(); ++i) {
    const int iID = aiIDs[i];
    // These two IDs mark where user ranges begin and are not expected to have a record.
    if (iID == QL_PT_METHOD_USER_PROP_BASE || iID == QL_PI_USER_PROPERTY_BASE) continue;
    if (FindPropertyName(iID).IsBlank()) {
      QLTrace("PropertyID %d is not implemented in QLAPIProperties::Init()", iID);
      bMissing = true;
    }
  }
  return bMissing;
}

void QLAPIProperties::RebuildIndex() {
  // Doubling from 64 keeps the size a power of two, and at least twice the record count leaves
  // half the slots free. For 100 records the size goes from 64 through 128 to 256.
  size_t nSize = 64;
  while (nSize < 2 * static_cast<size_t>(m_aProperties.GetSize())) nSize *= 2;
  m_aiByID.assign(nSize, -1);
  m_aiByHash.assign(nSize, -1);
  // Going upwards matters: of two records with the same ID, the one entered first is the one
  // found. The tables are large enough by now, so Index does not call back into this method.
  for (int i = 0; i < m_aProperties.GetSize(); ++i) Index(i);
}

void QLAPIProperties::Index(int iRecord) {
  // The first record finds empty tables and triggers the initial build with 64 slots. With the
  // 33rd record, 64 is less than 66 and the size becomes 128.
  if (m_aiByID.size() < 2 * static_cast<size_t>(m_aProperties.GetSize())) {
    RebuildIndex();  // indexes every record, this one too
    return;
  }
  const size_t nMask = m_aiByID.size() - 1;
  const QLPropertyDoc* p = m_aProperties[iRecord];
  // The first record of an ID (or of a hash) keeps its place: look-ups find the earliest.
  for (size_t k = slot_of(static_cast<QLuint>(p->iID), nMask);; k = (k + 1) & nMask) {
    // A slot holds a record index, or -1 when free. A slot taken by another ID sends the search to
    // the next one, wrapping round at the end through the mask.
    const int j = m_aiByID[k];
    if (j < 0) {
      m_aiByID[k] = iRecord;
      break;
    }
    if (j == iRecord || m_aProperties[j]->iID == p->iID) break;
  }
  // The same probing for the second table, keyed by the name hash. Both tables have the same size,
  // so the mask serves for both.
  for (size_t k = slot_of(static_cast<QLuint>(p->iNameHash), nMask);; k = (k + 1) & nMask) {
    const int j = m_aiByHash[k];
    if (j < 0) {
      m_aiByHash[k] = iRecord;
      break;
    }
    if (j == iRecord || m_aProperties[j]->iNameHash == p->iNameHash) break;
  }
}

// Follows the same slots as Index. Entries are never taken out singly, so a free slot proves that
// the ID is absent. Null is returned for an unknown ID.
const QLPropertyDoc* QLAPIProperties::FindPropertyByID(int iID) const {
  // Before the first record there is no table, and its size less one would wrap round to a huge
  // mask.
  if (m_aiByID.empty()) return nullptr;
  const size_t nMask = m_aiByID.size() - 1;
  for (size_t k = slot_of(static_cast<QLuint>(iID), nMask);; k = (k + 1) & nMask) {
    const int j = m_aiByID[k];
    if (j < 0) return nullptr;
    if (m_aProperties[j]->iID == iID) return m_aProperties[j];
  }
}

// Returns "" for an unknown ID, which Init relies on to spot gaps; GetPropertyName answers "N/A"
// instead.
QLString QLAPIProperties::FindPropertyName(int iID) const {
  const QLPropertyDoc* p = FindPropertyByID(iID);
  return p ? p->sName : QLString("");
}

const QLPropertyDoc* QLAPIProperties::FindPropertyByName(const QLString& sName) const {
  if (m_aiByHash.empty()) return nullptr;
  // The name is hashed once, and the probing then runs on that number as it did in Index.
  const QLint iHash = HashName(sName);
  const size_t nMask = m_aiByHash.size() - 1;
  for (size_t k = slot_of(static_cast<QLuint>(iHash), nMask);; k = (k + 1) & nMask) {
    const int j = m_aiByHash[k];
    if (j < 0) return nullptr;
    if (m_aProperties[j]->iNameHash == iHash) return m_aProperties[j];
  }
}

// Asks the library's registry, not the records of some other QLAPIProperties object.
QLString QLAPIProperties::GetPropertyName(int iID) {
  const QLPropertyDoc* p = QLGetAPIProperties()->FindPropertyByID(iID);
  return p ? p->sName : QLString("N/A");
}

// ---------------------------------------------------------------------------------------------
// The library's registry and the declared IDs

namespace {
// Constructed during static initialization, so the catalogue is read and the declared IDs are
// checked before main runs.
QLAPIProperties g_apiProperties;

QLIntArray& declared_ids() {
  // Created on first use, because the constructor of g_apiProperties already needs the list. It is
  // never deleted, so it also outlasts static destruction.
  static QLIntArray* pIDs = new QLIntArray();
  return *pIDs;
}
}  // namespace

QLAPIProperties* QLGetAPIProperties() { return &g_apiProperties; }

void QLDefinePropertyID(int iID) {
  bool bAdded = false;
  // AddUnique succeeding without adding anything means that the ID was in the list before. The
  // duplicate is only traced, and the list keeps one entry.
  if (declared_ids().AddUnique(iID, &bAdded) && !bAdded) QLTrace("Property ID %d is duplicated.", iID);
}

QLIntArray QLGetDefinedPropertyIDs() {
  // The list is collected anew on each call. Without emptying it, a second call would report the
  // IDs of the first as duplicates. IDs declared separately before the call are dropped as well.
  declared_ids().Free();
  QLDefineAllPropertyIDs();
  return declared_ids();
}
