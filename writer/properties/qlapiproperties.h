// The viewer-property registry: the property classes (class types QL_CT_..., each with the
// number of context IDs that say which viewer object a group of settings belongs to) and
// every viewer property of the catalogue (ID, data type, constant name, default text and
// documentation). One registry exists per loaded library, filled at load; it answers look-ups
// by ID and by name through hash indexes and is what the HTML documentation is made from.
#pragma once

#include <vector>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltemplatearray.h"
#include "writer/properties/qlapipropertyids.h"

// Class types: 101 to 129 are the classes of the class table (106 is not used; 100 has a
// context count but no row), 500 and above user classes, -1 a class not set.
enum QLPropertyClass : int {
  QL_CT_VIEW_SETTINGS = 101,
  QL_CT_BACKGROUND = 102,
  QL_CT_ANIMATION_CONTROL = 103,
  QL_CT_ANIMATION_FRAME = 104,
  QL_CT_NAVIGATION_SETUP = 105,
  QL_CT_FRAME_SET_ATTRIBUTES = 107,
  QL_CT_SCALAR_SETTINGS = 108,
  QL_CT_VECTOR_SETTINGS = 109,
  QL_CT_COLOR_LEGEND_SETTINGS = 110,
  QL_CT_COLOR_LEGEND_LEVEL = 111,
  QL_CT_CLIPPING_SETTINGS = 112,
  QL_CT_SET_ATTRIBUTES = 113,
  QL_CT_FRAME_GENERATOR_SETTINGS = 114,
  QL_CT_CUTPLANE = 115,
  QL_CT_ISO_SURFACE = 116,
  QL_CT_PARTICLE_TRACE = 117,
  QL_CT_PARTICLE_TRACE_ATTRIBUTES = 118,
  QL_CT_PART_ATTRIBUTES = 119,
  QL_CT_MIRROR_SETTINGS = 120,
  QL_CT_CUT_SURFACE = 121,
  QL_CT_VIEW_TEXT = 122,
  QL_CT_ANNOTATION = 123,
  QL_CT_PARTICLE_TRACE_METHOD = 124,
  QL_CT_EMBEDDED_2D_PLOT = 125,
  QL_CT_EMBEDDED_2D_PLOT_CURVE = 126,
  QL_CT_NAVIGATION_CUBE = 127,
  QL_CT_LIGHTING = 128,
  QL_CT_ISO_VOLUME = 129,
  QL_CT_USER_CLASS_BASE = 500,
};

// One row of the class table: the class type, its constant name, its two-letter code (the
// third word of its property names), the HTML text that names its context IDs in order and
// the HTML description of the class.
struct QLClassDoc {
  int iClassType;
  char szName[41];
  char szCode[41];
  char szContexts[401];
  char szDocumentation[501];
};
inline constexpr int QL_NUM_PROPERTY_CLASSES = 28;
// The rows in table order (the order of the documentation and of the catalogue).
const QLClassDoc* QLGetClassDocs(int* piNumRows);

// One entry of the catalogue.
struct QLPropertyCatalogueEntry {
  int iID;
  const char* pszName;
  const char* pszDefault;
  const char* pszDocumentation;
};
const QLPropertyCatalogueEntry* QLGetPropertyCatalogue(int* piNumEntries);

// One registered property.
struct QLPropertyDoc {
  int iID = 0;
  int iDataType = 0;  // a QL_PT_ data type, derived from the name
  QLString sName;
  QLString sDefault;
  QLString sDocumentation;
  QLint iNameHash = 0;
};

class QLAPIProperties : public QLObject {
 public:
  QLAPIProperties();
  ~QLAPIProperties() override;
  QLAPIProperties(const QLAPIProperties&) = delete;
  QLAPIProperties& operator=(const QLAPIProperties&) = delete;

  // A record with these values appended (and indexed).
  void AddProperty(int iID, int iType, QLString sName, QLString sDefault, QLString sDocumentation);
  // Registers the catalogue; the result of Init.
  bool AddAllProperties();
  // Every record's data type and name hash from its name.
  void SetTypesFromNames();
  // True when a declared property ID has no record (each reported through the trace).
  bool Init();

  int GetNumProperties() const { return m_aProperties.GetSize(); }
  const QLTemplateArray<QLPropertyDoc*>& GetProperties() const { return m_aProperties; }
  // The record with the ID, null when there is none.
  const QLPropertyDoc* FindPropertyByID(int iID) const;
  // The name of the record with the ID; an empty string when there is none.
  QLString FindPropertyName(int iID) const;
  // The first record whose name hash equals the name's; null when none.
  const QLPropertyDoc* FindPropertyByName(const QLString& sName) const;

  // "Int", "Float", "Bool", "Vector", "Matrix", "String", "Color", "ResultID", "Pointer",
  // "Raw data", "Color" (RGBA), "PartItem"; "N/A" for any other value.
  static QLString GetTypeName(int iType);
  // The name of the ID in the library's registry; "N/A" when it has none.
  static QLString GetPropertyName(int iID);
  // IDs from 15900 to 16000 and above 49999.
  static bool IsUserPropertyID(int iID);
  // The number of context IDs of a class: -1 for 106, user classes and unknown classes.
  static int GetNumContextIDs(int iClassType);
  // The class's constant name; "N/A" for a class without a row.
  static QLString GetClassName(int iClassType);
  // The data type of a name's type code (its second word); 0 for an unknown code.
  static int GetTypeFromName(const QLString& sName);
  // The 32-bit hash of a name that the look-up by name compares.
  static QLint HashName(const QLString& sName);

 private:
  void Index(int iRecord);
  void RebuildIndex();

  QLTemplateArray<QLPropertyDoc*> m_aProperties;
  // Open-addressing tables of record indices (-1 free), by ID and by name hash; a power of
  // two at least twice the number of records.
  std::vector<int> m_aiByID;
  std::vector<int> m_aiByHash;
};

// The library's registry.
QLAPIProperties* QLGetAPIProperties();
// The declared property IDs: the catalogue's and the two user-property bases (609 values),
// made anew on each call.
QLIntArray QLGetDefinedPropertyIDs();
// Adds one ID to the declared list (a duplicate is reported through the trace and kept once).
void QLDefinePropertyID(int iID);
// Declares every property ID constant, in the order of the ID header.
void QLDefineAllPropertyIDs();

// The HTML page that documents every class and property. A blank name writes to the default
// name below; false when the file cannot be opened.
bool QLWriteAPIPropertiesHTML(QLString sFileName);
// The default name of the page: "TessraAPIProperties.html" in the work folder until set.
void QLSetAPIPropertiesHTMLFileName(const QLString& sFileName);
QLString QLGetAPIPropertiesHTMLFileName();
