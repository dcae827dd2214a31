// The viewer-property registry: the class table and its look-ups, the catalogue's records and
// their forms, the look-ups by ID and by name, the type names, the user-property ranges and
// the declared IDs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"
#include "writer/properties/qlapiproperties.h"
#include "writer/geometry/qlpropertyvalue.h"

namespace {

// Const access to the shared registry, so that a test cannot add records which others would then
// count. The test that adds one builds its own registry.
const QLAPIProperties& registry() { return *QLGetAPIProperties(); }

}  // namespace

// The count and the name are separate look-ups: class 100 has one context ID but no name, while
// 106 has neither. A count of -1 means the class has no fixed context, which also holds for the
// user classes.
TEST(PropertyRegistry, ContextCountsAndClassNames) {
  struct {
    int iClass, iCount;
  } const kCounts[] = {
      {100, 1}, {101, 1}, {102, 1}, {103, 1}, {104, 2}, {105, 1}, {106, -1}, {107, 1}, {108, 3}, {109, 3},
      {110, 4}, {111, 5}, {112, 2}, {113, 2}, {114, 1}, {115, 2}, {116, 2}, {117, 2}, {118, 2}, {119, 4},
      {120, 1}, {121, 2}, {122, 2}, {123, 3}, {124, 3}, {125, 2}, {126, 3}, {127, 1}, {128, 1}, {129, 2},
      {99, -1}, {130, -1}, {499, -1}, {500, -1}, {12345, -1}, {-1, -1},
  };
  for (const auto& c : kCounts) EXPECT_EQ(QLAPIProperties::GetNumContextIDs(c.iClass), c.iCount) << c.iClass;
  struct {
    int iClass;
    const char* pszName;
  } const kNames[] = {
      {101, "QL_CT_VIEW_SETTINGS"}, {122, "QL_CT_VIEW_TEXT"}, {126, "QL_CT_EMBEDDED_2D_PLOT_CURVE"},
      {129, "QL_CT_ISO_VOLUME"},    {100, "N/A"},             {106, "N/A"}, {600, "N/A"}, {-1, "N/A"},
  };
  for (const auto& c : kNames) EXPECT_EQ(std::string(~QLAPIProperties::GetClassName(c.iClass)), c.pszName);
  int n = 0;
  const QLClassDoc* pRows = QLGetClassDocs(&n);
  ASSERT_EQ(n, 28);
  // The table order is not numeric: 127 follows 102, for example. The numbers 101 to 129 without
  // 106 make the 28 rows. The catalogue and the HTML page follow this order, so moving a row here
  // moves its section and its records too.
  const int kOrder[28] = {101, 102, 127, 103, 104, 105, 128, 107, 108, 109, 110, 111, 112, 113,
                          114, 115, 121, 116, 129, 117, 118, 124, 119, 120, 122, 123, 125, 126};
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(pRows[i].iClassType, kOrder[i]) << i;
    EXPECT_EQ(std::strlen(pRows[i].szCode), 2u);
    // Every row's contexts text names as many entries as the class counts.
    int iEntries = 0;
    // Looks for the labels "0: " to "4: ", enough for the largest count, 5 for class 111. Row 4 is
    // class 104 with two context IDs, and its text holds "0: " and "1: ", so iEntries becomes 2.
    for (int k = 0; k < 5; ++k)
      if (std::strstr(pRows[i].szContexts, (std::to_string(k) + ": ").c_str())) ++iEntries;
    EXPECT_GE(iEntries, QLAPIProperties::GetNumContextIDs(pRows[i].iClassType)) << pRows[i].szName;
  }
  EXPECT_STREQ(pRows[4].szContexts, "0: View ID<br>1: Frame Index\t(Index in Animation Control Object)");
}

TEST(PropertyRegistry, FirstAndLastRecords) {
  // Must hold before the records are indexed, since the cases below reach up to index 606.
  ASSERT_EQ(registry().GetNumProperties(), 607);
  const QLTemplateArray<QLPropertyDoc*>& a = registry().GetProperties();
  struct {
    int iIndex, iID;
    const char* pszName;
    int iType;
  } const kCases[] = {
      {0, 1001, "QL_PS_VS_VIEW_TITLE", QL_PT_STRING},
      {114, 23001, "QL_PB_NC_ENABLE", QL_PT_BOOL},
      {606, 22007, "QL_PC_EC_POINT_MARKER_COLOR", QL_PT_BYTE_COLOR},
  };
  // The index is the registration order, not the order of IDs: record 114 has ID 23001, while the
  // last one has 22007.
  for (const auto& c : kCases) {
    EXPECT_EQ(a[c.iIndex]->iID, c.iID);
    EXPECT_EQ(std::string(~a[c.iIndex]->sName), c.pszName);
    EXPECT_EQ(a[c.iIndex]->iDataType, c.iType);
  }
  EXPECT_EQ(std::string(~a[0]->sDocumentation), "The name of the view. Can be shown in the 3D view and in the info box.");
  EXPECT_EQ(std::string(~a[606]->sDefault), "<254,254,254>");
}

TEST(PropertyRegistry, TheCatalogueHasItsForms) {
  const QLTemplateArray<QLPropertyDoc*>& a = registry().GetProperties();
  // The three sets drop duplicates, so a size of 607 at the end proves that no two records share
  // an ID, a name or a name hash.
  std::set<int> ids;
  std::set<std::string> names;
  std::set<QLint> hashes;
  std::map<std::string, int> codes;
  int nClasses = 0;
  const QLClassDoc* pRows = QLGetClassDocs(&nClasses);
  // Moves only forward. A record whose class stands earlier in the table than that of the record
  // before it would run the index to nClasses and fail the assertion.
  int iClassRow = 0;
  for (int i = 0; i < a.GetSize(); ++i) {
    const QLPropertyDoc* p = a[i];
    const std::string name = ~p->sName, doc = ~p->sDocumentation, def = ~p->sDefault;
    ids.insert(p->iID);
    names.insert(name);
    hashes.insert(p->iNameHash);
    ASSERT_EQ(name.rfind("QL_", 0), 0u) << name;
    // QL_PB_NC_ENABLE splits into the type code PB at position 3 and the class code NC at position
    // 6, with underscores at 5 and 8.
    const std::string code = name.substr(3, 2), cls = name.substr(6, 2);
    ASSERT_EQ(name[5], '_');
    ASSERT_EQ(name[8], '_');
    ++codes[code];
    // Registration follows the class table.
    while (iClassRow < nClasses && cls != pRows[iClassRow].szCode) ++iClassRow;
    ASSERT_LT(iClassRow, nClasses) << name;
    // Catalogue IDs must stay out of the user ranges, or a user property could not be told from a
    // built-in one by its ID.
    EXPECT_FALSE(QLAPIProperties::IsUserPropertyID(p->iID)) << name;
    EXPECT_GE(doc.size(), 10u) << name;
    EXPECT_LE(doc.size(), 232u) << name;
    // The documentation is written as one table cell on one line of the HTML page; a newline in it
    // would break the six lines per row counted there.
    EXPECT_EQ(doc.find('\n'), std::string::npos) << name;
    if (code == "PB") {
      EXPECT_TRUE(def == "QL_TRUE" || def == "QL_FALSE") << name;
    }
    // These three codes stand for pointers, so no other default can be written down for them.
    if (code == "PG" || code == "PP" || code == "PN") {
      EXPECT_EQ(def, "NULL") << name;
    }
    // Compares addresses, not contents: both look-ups must lead back to this very record.
    EXPECT_EQ(registry().FindPropertyByName(p->sName), p) << name;
    EXPECT_EQ(registry().FindPropertyByID(p->iID), p) << name;
  }
  EXPECT_EQ(ids.size(), 607u);
  EXPECT_EQ(names.size(), 607u);
  EXPECT_EQ(hashes.size(), 607u);
  // The counts add up to 607. Comparing whole maps also catches a code that is not listed, so a
  // new property needs its count raised here as well as the totals.
  const std::map<std::string, int> kCodes = {{"PB", 184}, {"PI", 127}, {"PF", 116}, {"PC", 65}, {"PS", 43},
                                             {"PV", 31},  {"PR", 21},  {"PA", 8},   {"PG", 7},  {"PM", 2},
                                             {"PP", 1},   {"PN", 1},   {"PT", 1}};
  EXPECT_EQ(codes, kCodes);
  // Quoted entries of the catalogue, type, default and documentation.
  struct {
    int iID;
    const char* pszType;
    const char* pszDefault;
    const char* pszDocStart;
  } const kTelling[] = {
      {1007, "Int", "4 (ALL)", "Type of state info to show. Legal values:<br>0: NONE"},
      {1504, "Float", "QL_UNDEFINED_FLOAT", "The fixed distance between the rotation point"},
      {19008, "Color", "<1,0,1,1>", "The RGBA color of the background."},
      {18007, "Pointer", "NULL", "A pointer to the IFS surface. QLM: Integer storing the BlockID"},
      {20016, "PartItem", "<-1,-1,-1,-1,-1,0>", "<Model ID, State ID, Geometry ID, Part ID, Item Index"},
      {12007, "ResultID", "-1", "ID of the result used for fringes (filled contours)"},
      {4001, "Matrix", "Identity", "The navigation matrix for this view (4x4 matrix)."},
      {15759, "Vector", "<0,0,-9.81>", "Gravity acceleration vector"},
  };
  for (const auto& t : kTelling) {
    const QLPropertyDoc* p = registry().FindPropertyByID(t.iID);
    ASSERT_NE(p, nullptr) << t.iID;
    EXPECT_EQ(std::string(~QLAPIProperties::GetTypeName(p->iDataType)), t.pszType) << t.iID;
    EXPECT_EQ(std::string(~p->sDefault), t.pszDefault) << t.iID;
    // Only the start of the documentation has to match.
    EXPECT_EQ(std::string(~p->sDocumentation).rfind(t.pszDocStart, 0), 0u) << t.iID;
  }
}

TEST(PropertyRegistry, LookUpsTypesAndUserRanges) {
  // Types 7 and 11 share the name Color, so a type cannot be recovered from its printed name.
  // Numbers outside 1 to 12 give N/A.
  struct {
    int iType;
    const char* pszName;
  } const kTypes[] = {{0, "N/A"},       {1, "Int"},      {2, "Float"},    {3, "Bool"},   {4, "Vector"},
                      {5, "Matrix"},    {6, "String"},   {7, "Color"},    {8, "ResultID"}, {9, "Pointer"},
                      {10, "Raw data"}, {11, "Color"},   {12, "PartItem"}, {13, "N/A"},  {-1, "N/A"}};
  for (const auto& t : kTypes) EXPECT_EQ(std::string(~QLAPIProperties::GetTypeName(t.iType)), t.pszName);
  struct {
    const char* pszName;
    // The type follows from the two letters after QL_: PG, PP and PN all give a reference pointer,
    // and PT gives an RGBA color.
    int iType;
  } const kDerived[] = {{"QL_PT_QL_BACKGROUND_COLOR", QL_PT_RGBA_COLOR},
                        {"QL_PG_NC_POS_X_IMAGE", QL_PT_REF_POINTER},
                        {"QL_PP_CU_PART_IFS_PTR", QL_PT_REF_POINTER},
                        {"QL_PN_CU_NODES_PTR", QL_PT_REF_POINTER},
                        {"QL_PA_AN_NOTE_ANC_PART_ITEM", QL_PT_PART_ITEM}};
  for (const auto& d : kDerived) {
    const QLPropertyDoc* p = registry().FindPropertyByName(QLString(d.pszName));
    ASSERT_NE(p, nullptr) << d.pszName;
    EXPECT_EQ(p->iDataType, d.iType) << d.pszName;
  }
  // An unknown code and a name too short to hold one both give 0, the undefined type.
  EXPECT_EQ(QLAPIProperties::GetTypeFromName(QLString("QL_PX_VS_X")), 0);
  EXPECT_EQ(QLAPIProperties::GetTypeFromName(QLString("QL")), 0);
  // Two user IDs and two unused ones. For an ID without a record the static look-up answers N/A,
  // whereas the member look-up answers an empty string.
  for (int iID : {15900, 50000, 1000, 24008}) {
    EXPECT_EQ(std::string(~QLAPIProperties::GetPropertyName(iID)), "N/A") << iID;
    EXPECT_EQ(std::string(~registry().FindPropertyName(iID)), "") << iID;
    EXPECT_EQ(registry().FindPropertyByID(iID), nullptr);
  }
  EXPECT_EQ(std::string(~QLAPIProperties::GetPropertyName(22004)), "QL_PI_EC_2DPLOT_BLOCK_ID");
  EXPECT_EQ(registry().FindPropertyByName(QLString("QL_PB_VS_NOTHING")), nullptr);
  struct {
    int iID;
    bool bUser;
  } const kUser[] = {{15900, true}, {16000, true}, {50000, true}, {15899, false}, {16001, false}, {49999, false}};
  for (const auto& u : kUser) EXPECT_EQ(QLAPIProperties::IsUserPropertyID(u.iID), u.bUser) << u.iID;
}

TEST(PropertyRegistry, DeclaredIDs) {
  testsupport::TempDir dir;
  // The trace file is opened by a relative name, so the test moves to a directory of its own
  // before anything can be traced.
  testsupport::ChdirGuard here(dir.path());
  const QLIntArray a = QLGetDefinedPropertyIDs();
  // Two more than the 607 records: the two base IDs of the user ranges are declared but have no
  // catalogue entry.
  ASSERT_EQ(a.GetNumItems(), 609);
  EXPECT_EQ(a[0], QL_PI_USER_PROPERTY_BASE);
  EXPECT_EQ(a[1], 1001);
  // If an ID were not found, its index would stay -1 and the checks below would read the first
  // items and fail, not read outside the array.
  int i1012 = -1, i15759 = -1;
  for (int i = 0; i < a.GetNumItems(); ++i) {
    if (a[i] == 1012) i1012 = i;
    if (a[i] == 15759) i15759 = i;
  }
  // The list keeps the order of declaration, which is not sorted: 1007 comes right after 1012.
  EXPECT_EQ(a[i1012 + 1], 1007);
  EXPECT_EQ(a[i15759 + 1], QL_PT_METHOD_USER_PROP_BASE);
  EXPECT_EQ(a[i15759 + 2], 16001);
  // A second call must not append the IDs again.
  const QLIntArray b = QLGetDefinedPropertyIDs();
  EXPECT_TRUE(a == b);
  // The shipped catalogue has an entry for every declared ID: nothing is traced.
  EXPECT_FALSE(QLGetAPIProperties()->Init());
  // Has to be read before the next step, which writes a message to the same file.
  EXPECT_EQ(testsupport::read_file(dir.file("APItrace.txt")), "");
  QLDefinePropertyID(1001);  // a duplicate is kept once and reported
  EXPECT_NE(testsupport::read_file(dir.file("APItrace.txt")).find("Property ID 1001 is duplicated."), std::string::npos);
  EXPECT_EQ(QLGetDefinedPropertyIDs().GetNumItems(), 609);
}

TEST(PropertyRegistry, ARegistryOfItsOwn) {
  // A new registry fills itself with the full catalogue, and what is added to it stays out of the
  // shared one.
  QLAPIProperties own;
  EXPECT_EQ(own.GetNumProperties(), 607);
  // Added without a type, so that the float type found below can only come from the PF in its
  // name.
  own.AddProperty(60001, QL_PT_UNDEFINED, QLString("QL_PF_VS_EXTRA"), QLString("0"), QLString("An extra property"));
  EXPECT_EQ(own.GetNumProperties(), 608);
  const QLPropertyDoc* p = own.FindPropertyByName(QLString("QL_PF_VS_EXTRA"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(own.FindPropertyByID(60001), p);
  own.SetTypesFromNames();
  // p was fetched before the types were set, so this also shows that the record is changed in
  // place and the pointer stays valid.
  EXPECT_EQ(p->iDataType, QL_PT_FLOAT);
  EXPECT_EQ(own.FindPropertyByID(1001)->iID, 1001);
}
