// Property values (typed setters and getters, references, text forms and their round trips)
// and property groups (reuse, arrays, look-ups, sub-groups, references, deep copy).
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "writer/foundation/qldebug.h"
#include "writer/geometry/qlpropertygroup.h"

namespace {
// A reference-counted object whose deletion is seen.
class Counted : public QLRefCountClass {
 public:
  // The counter belongs to the test and is written to by the destructor, so it must outlive the
  // object.
  explicit Counted(int* piDeleted) : m_piDeleted(piDeleted) {}
  ~Counted() override { ++*m_piDeleted; }

 private:
  int* m_piDeleted;
};

// The trace lines of the reader go to a file in the test's own folder.
class TraceInTemp {
 public:
  TraceInTemp() : m_sFile(m_tmp.file("trace.txt")) {
    QLResetTraceState();
    QLSetTraceFileName(QLString(m_sFile.c_str()));
    // Both sinks are replaced by empty functions to keep the expected trace lines off the console.
    // The previous ones are kept for the destructor to put back.
    m_pOldSink = QLSetDebuggerSink([](const char*, int) {});
    m_pOldConsole = QLSetConsoleSink([](const char*, int) {});
  }
  ~TraceInTemp() {
    QLSetDebuggerSink(m_pOldSink);
    QLSetConsoleSink(m_pOldConsole);
    // This body runs before m_tmp is destroyed, so tracing no longer points into the folder when
    // that goes.
    QLSetTraceFileName(QLString(""));
  }
  std::string Text() const { return testsupport::read_file(m_sFile); }

 private:
  // m_tmp must stay ahead of m_sFile: members are built in the order they are declared, and the
  // file name is made from the folder.
  testsupport::TempDir m_tmp;
  std::string m_sFile;
  QLTextSink m_pOldSink;
  QLTextSink m_pOldConsole;
};
}  // namespace

TEST(QLPropertyValueTest, TypedValuesAndSizes) {
  QLPropertyValue v(3);
  EXPECT_EQ(v.GetDataType(), QL_PT_UNDEFINED);
  EXPECT_EQ(v.GetDataSize(), 0);
  EXPECT_STREQ(~v.GetValueAsString(), "Undefined");
  ASSERT_TRUE(v.SetString(QLString("abcdefghij")));
  // The size counts the terminating zero, so ten characters take 11 bytes. A null string is stored
  // as an empty one and takes 1 byte.
  EXPECT_EQ(v.GetDataSize(), 11);
  // A setter replaces type, size and content together, so one value object can change its type at
  // any time.
  ASSERT_TRUE(v.SetInt(-17));
  EXPECT_EQ(v.GetDataSize(), 4);
  EXPECT_EQ(v.GetInt(), -17);
  ASSERT_TRUE(v.SetString(QLString()));
  EXPECT_EQ(v.GetDataSize(), 1);
  EXPECT_STREQ(~v.GetString(), "");
  ASSERT_TRUE(v.SetString(QLString("abc")));
  EXPECT_EQ(v.GetDataSize(), 4);
  QLMatrix4 m;
  m.SetIdentity();
  // Each setter in turn, checked where it stands.
  QLPropertyValue w(1);
  EXPECT_TRUE(w.SetFloat(1.5f));
  EXPECT_EQ(w.GetDataSize(), 4);
  EXPECT_EQ(w.GetFloat(), 1.5f);
  EXPECT_TRUE(w.SetMatrix4(m));
  // Sixteen floats of 4 bytes make 64.
  EXPECT_EQ(w.GetDataSize(), 64);
  EXPECT_TRUE(w.GetMatrix4() == m);
  EXPECT_TRUE(w.SetPartItem(QLPartItem(1, 2, 3, 4, 5, 6)));
  EXPECT_EQ(w.GetDataSize(), 24);
  EXPECT_TRUE(w.GetPartItem() == QLPartItem(1, 2, 3, 4, 5, 6));
  EXPECT_TRUE(w.SetResultID(QLResultID(5, -1)));
  EXPECT_TRUE(w.GetResultID() == QLResultID(5, -1));

  // Raw data: any type but the reference type.
  const unsigned char raw[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(w.SetRawData(raw, 5, QL_PT_RAW));
  EXPECT_EQ(w.GetDataType(), QL_PT_RAW);
  int n = 0;
  EXPECT_EQ(w.GetRawData(&n)[4], 5);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(~w.GetValueAsString(), "Raw: 5 bytes");
  // Plain bytes cannot stand for a counted reference, so this type is refused and the value keeps
  // what it had.
  EXPECT_FALSE(w.SetRawData(raw, 5, QL_PT_REF_POINTER));
  EXPECT_EQ(w.GetDataType(), QL_PT_RAW);
}

TEST(QLPropertyValueTest, ReferencesAreCounted) {
  int iDeleted = 0;
  Counted* a = new Counted(&iDeleted);
  Counted* b = new Counted(&iDeleted);
  // A new object starts with a count of 0. Without a reference of its own, the test would lose the
  // object when the last value lets go of it.
  a->AddRef();  // the test's own references
  b->AddRef();
  {
    QLPropertyValue v(1);
    ASSERT_TRUE(v.SetRefPointer(a));
    ASSERT_TRUE(v.SetRefPointer(a));  // the same object: one reference only
    // One reference is the test's and one is v's. Setting the same object again must not add a
    // third.
    EXPECT_EQ(a->GetRefCount(), 2);
    QLPropertyValue c(2);
    c = v;  // the copy takes its own
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(c.GetRefPointer(), a);
    ASSERT_TRUE(v.SetRefPointer(b));  // the first reference goes back
    // The test and c still hold a, while v has moved on to b.
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(b->GetRefCount(), 2);
    ASSERT_TRUE(c.SetInt(4));  // overwriting gives the reference back
    EXPECT_EQ(a->GetRefCount(), 1);
    // A null pointer is a legal value and gives the old reference back.
    ASSERT_TRUE(v.SetRefPointer(nullptr));
    EXPECT_EQ(b->GetRefCount(), 1);
    ASSERT_TRUE(v.SetRefPointer(b));
  }  // destroying the value gives the last one back
  EXPECT_EQ(b->GetRefCount(), 1);
  EXPECT_EQ(iDeleted, 0);
  // These are the last references, so each Release deletes its object and the counter reaches 2.
  a->Release();
  b->Release();
  EXPECT_EQ(iDeleted, 2);
}

TEST(QLPropertyValueTest, TextForms) {
  QLPropertyValue v(1);
  struct Case {
    bool bSet;
    const char* pszText;
  };
  QLMatrix4 m;
  m.SetIdentity();
  // The text follows the array order, so element 12 is the 13th number and opens the fourth group.
  // The matrix text also ends with a blank, unlike the vector text.
  m.v[12] = 2.5f;
  const std::string sMatrix =
      "1.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "
      "0.000000e+00 1.000000e+00 0.000000e+00 0.000000e+00 "
      "0.000000e+00 0.000000e+00 1.000000e+00 0.000000e+00 "
      "2.500000e+00 0.000000e+00 0.000000e+00 1.000000e+00 ";
  EXPECT_TRUE(v.SetInt(-42));
  EXPECT_STREQ(~v.GetValueAsString(), "-42");
  EXPECT_TRUE(v.SetFloat(0.25f));
  EXPECT_STREQ(~v.GetValueAsString(), "0.25");
  EXPECT_TRUE(v.SetBool(false));
  EXPECT_STREQ(~v.GetValueAsString(), "FALSE");
  EXPECT_TRUE(v.SetVector(QLVector(1, 2, 3)));
  EXPECT_STREQ(~v.GetValueAsString(), "1.000000e+00 2.000000e+00 3.000000e+00");
  EXPECT_TRUE(v.SetMatrix4(m));
  EXPECT_EQ(std::string(~v.GetValueAsString()), sMatrix);
  EXPECT_TRUE(v.SetByteColor(QLByteColor(255, 0, 16)));
  EXPECT_STREQ(~v.GetValueAsString(), "255 0 16");
  EXPECT_TRUE(v.SetResultID(QLResultID(5, -1)));
  EXPECT_STREQ(~v.GetValueAsString(), "5 -1");
  EXPECT_TRUE(v.SetRGBAColor(QLRGBAColor(1, 0.5f, 0, 1)));
  // The two blanks before the third number belong to the format, so a reader of this text must
  // accept them.
  EXPECT_STREQ(~v.GetValueAsString(), "1.000000 0.500000  0.000000 1.000000");
  // Model 1, state 2, geometry 3, part 4, item 5, sub index 200: part first, then geometry.
  EXPECT_TRUE(v.SetPartItem(QLPartItem(1, 2, 3, 4, 5, 200)));
  EXPECT_STREQ(~v.GetValueAsString(), "4 3 1 2 5 200");
  QLPropertyValue u(1);
  u.SetRaw(13, reinterpret_cast<const unsigned char*>("x"), 1);
  EXPECT_STREQ(~u.GetValueAsString(), "Unknown datatype");
}

TEST(QLPropertyValueTest, TextRoundTrips) {
  TraceInTemp trace;
  QLMatrix4 m;
  // Multiples of 0.5 from -3 to 4.5 are exact both as floats and in the printed text, so the
  // values can be compared for equality after the round trip.
  for (int i = 0; i < 16; ++i) m.v[i] = 0.5f * i - 3.0f;
  QLPropertyValue src(7);
  // src is captured by reference, so each call checks the value that was set just before it.
  const auto round_trip = [&](int iType) {
    QLPropertyValue back(7);
    EXPECT_TRUE(back.SetFromString(src.GetValueAsString(), iType)) << iType;
    EXPECT_TRUE(back == src) << iType << " " << ~src.GetValueAsString() << " -> "
                             << ~back.GetValueAsString();
  };
  src.SetInt(-12345);
  round_trip(QL_PT_INT);
  src.SetFloat(0.125f);
  round_trip(QL_PT_FLOAT);
  src.SetBool(true);
  round_trip(QL_PT_BOOL);
  src.SetBool(false);
  round_trip(QL_PT_BOOL);
  src.SetVector(QLVector(1.5f, -2.25f, 1e-3f));
  round_trip(QL_PT_VECTOR);
  src.SetMatrix4(m);
  round_trip(QL_PT_MATRIX4);
  src.SetString(QLString("a text with blanks"));
  round_trip(QL_PT_STRING);
  src.SetByteColor(QLByteColor(255, 0, 16));
  round_trip(QL_PT_BYTE_COLOR);
  src.SetResultID(QLResultID(7, 2));
  round_trip(QL_PT_RESULT_ID);
  src.SetRGBAColor(QLRGBAColor(1, 0.5f, 0.25f, 0.75f));  // the two blanks read back
  round_trip(QL_PT_RGBA_COLOR);
  src.SetPartItem(QLPartItem(1, 2, 3, 4, 5, 200));
  round_trip(QL_PT_PART_ITEM);

  QLPropertyValue v(1);
  // With one number given, the second part of the result ID becomes -1.
  ASSERT_TRUE(v.SetFromString(QLString("7"), QL_PT_RESULT_ID));
  EXPECT_TRUE(v.GetResultID() == QLResultID(7, -1));
  // A pointer cannot be restored from text. The text is stored as an int if it is a number and as
  // a string otherwise.
  ASSERT_TRUE(v.SetFromString(QLString("12"), QL_PT_REF_POINTER));
  EXPECT_EQ(v.GetDataType(), QL_PT_INT);
  EXPECT_EQ(v.GetInt(), 12);
  ASSERT_TRUE(v.SetFromString(QLString("abc"), QL_PT_REF_POINTER));
  EXPECT_EQ(v.GetDataType(), QL_PT_STRING);
  EXPECT_STREQ(~v.GetString(), "abc");
  // The call reports success although it stores nothing, so true does not prove that the value
  // changed. The string type checked next is left from "abc".
  EXPECT_TRUE(v.SetFromString(QLString("x"), QL_PT_UNDEFINED));
  EXPECT_EQ(v.GetDataType(), QL_PT_STRING);  // nothing stored
  EXPECT_TRUE(v.SetFromString(QLString("x"), QL_PT_RAW));
  // Only the unknown type code makes the call fail; the raw type above just leaves a trace line.
  EXPECT_FALSE(v.SetFromString(QLString("x"), 13));
  const std::string sTrace = trace.Text();
  EXPECT_NE(sTrace.find("Property QL_PT_RAW not supported in Xml."), std::string::npos);
  EXPECT_NE(sTrace.find("Unknown property type"), std::string::npos);
}

TEST(QLPropertyGroupTest, ValuesReuseAndArrays) {
  QLPropertyGroup g(1, 0);
  EXPECT_EQ(g.GetNumValues(), 0);
  EXPECT_EQ(g.GetNextFreeGroupID(), 0);
  EXPECT_EQ(g.GetValueByID(5), nullptr);
  // The second argument is the default that is returned when no value has the ID.
  EXPECT_EQ(g.GetInt(5, 42), 42);
  ASSERT_TRUE(g.AddInt(5, 1, true));
  // With true the existing value for the ID is overwritten. With false, as for ID 6 below, another
  // value is added under the same ID, and the single getters return the first.
  ASSERT_TRUE(g.AddInt(5, 2, true));
  EXPECT_EQ(g.GetNumValuesByID(5), 1);
  EXPECT_EQ(g.GetInt(5, 0), 2);
  ASSERT_TRUE(g.AddInt(6, 1, false));
  ASSERT_TRUE(g.AddInt(6, 2, false));
  EXPECT_EQ(g.GetNumValuesByID(6), 2);
  EXPECT_EQ(g.GetInt(6, 0), 1);
  ASSERT_TRUE(g.AddString(8, QLString("ten chars!"), true));
  // Reuse also holds across types: the 11-byte string becomes a 4-byte int in the same value.
  ASSERT_TRUE(g.AddInt(8, 3, true));
  EXPECT_EQ(g.GetValueByID(8)->GetDataType(), QL_PT_INT);
  EXPECT_EQ(g.GetValueByID(8)->GetDataSize(), 4);
  const float afColor[3] = {1.0f, 0.5f, 0.0f};
  ASSERT_TRUE(g.AddColor(9, afColor, true));
  // 0.5 * 255 is 127.5, and the fraction is cut off, not rounded.
  EXPECT_TRUE(g.GetByteColor(9, QLByteColor()) == QLByteColor(255, 127, 0));

  QLIntArray ai, back;
  ai.Append(3);
  ai.Append(1);
  ai.Append(2);
  // An array is stored as one value per element, all under the same ID and in order.
  ASSERT_TRUE(g.AddIntArray(7, &ai));
  ASSERT_TRUE(g.GetIntArray(7, &back));
  ASSERT_EQ(back.GetNumItems(), 3);
  EXPECT_EQ(back[0], 3);
  EXPECT_EQ(back[2], 2);
  QLIntArray empty;
  // An empty array has nothing to add and succeeds; a null pointer is an error.
  EXPECT_TRUE(g.AddIntArray(7, &empty));
  EXPECT_FALSE(g.AddIntArray(7, nullptr));
  ASSERT_TRUE(g.AddFloat(7, 1.0f, false));
  ASSERT_TRUE(g.AddInt(7, 9, false));
  // ID 7 now holds 3, 1, 2, 1.0f and 9. The call fails at the float but leaves the three ints
  // before it in the array, so false does not mean that the output is untouched. The array is
  // emptied first, or it would hold six.
  EXPECT_FALSE(g.GetIntArray(7, &back));  // stops at the float
  EXPECT_EQ(back.GetNumItems(), 3);

  QLResultIDArray ar, rback;
  ar.Append(QLResultID(1, 2));
  ar.Append(QLResultID(3, -1));
  ASSERT_TRUE(g.AddResArray(11, &ar));
  ASSERT_TRUE(g.GetResArray(11, &rback));
  ASSERT_EQ(rback.GetNumItems(), 2);
  EXPECT_TRUE(rback.Get(1) == QLResultID(3, -1));
  QLStringArray as;
  as.Append(QLString("a"));
  ASSERT_TRUE(g.AddStringArray(12, &as));
  EXPECT_STREQ(~g.GetString(12, QLString("")), "a");

  const int iBefore = g.GetNumValues();
  const QLPropertyValue* pSecond = g.GetValue(1);
  // The return value is the number of values left. Later values move down by one, so an index kept
  // from before points to the next value.
  EXPECT_EQ(g.RemoveValue(0), iBefore - 1);
  EXPECT_EQ(g.GetValue(0), pSecond);
  EXPECT_TRUE(g.RemoveValues(7));
  EXPECT_EQ(g.GetNumValuesByID(7), 0);
  EXPECT_FALSE(g.RemoveValues(7));
}

TEST(QLPropertyGroupTest, SubGroupsReferencesAndCopy) {
  QLPropertyGroup* pParent1 = new QLPropertyGroup(1, 0);
  QLPropertyGroup* pParent2 = new QLPropertyGroup(2, 0);
  ASSERT_NE(pParent1->CreateGroup(0, 2), nullptr);
  QLPropertyGroup* pShared = pParent1->CreateGroup(5, 2);
  ASSERT_NE(pShared, nullptr);
  EXPECT_EQ(pShared->GetRefCount(), 1);
  ASSERT_NE(pParent1->CreateGroup(2, 1), nullptr);
  ASSERT_NE(pParent1->CreateGroup(4, 2), nullptr);
  // The result is the highest ID plus one: 0, 5, 2 and 4 give 6, and the gaps at 1 and 3 are not
  // filled.
  EXPECT_EQ(pParent1->GetNextFreeGroupID(), 6);
  // The arguments are ID, type and first index to look at, with -1 matching any ID or type. A
  // start of 4 lies past the last group and finds nothing.
  EXPECT_EQ(pParent1->FindGroupIndex(-1, 1, 0), 2);
  EXPECT_EQ(pParent1->FindGroupIndex(4, -1, 0), 3);
  EXPECT_EQ(pParent1->FindGroupIndex(4, -1, 4), -1);
  EXPECT_EQ(pParent1->GetGroupByID(5, 2), pShared);
  EXPECT_EQ(pParent1->GetGroupByID(5, 1), nullptr);

  // Both parents now hold the same object, so a change made through one shows in the other.
  ASSERT_TRUE(pParent2->AddGroup(pShared));
  EXPECT_EQ(pShared->GetRefCount(), 2);
  {
    QLPropertyGroupIPArray byType;
    // The array takes a reference to each group it lists and gives it back when it is destroyed at
    // the end of this scope.
    ASSERT_TRUE(pParent1->GetGroupsByType(&byType, 2));
    EXPECT_EQ(byType.GetSize(), 3);
    EXPECT_EQ(pShared->GetRefCount(), 3);
  }
  EXPECT_EQ(pShared->GetRefCount(), 2);

  // A deep copy, with a nested group and values.
  pShared->AddInt(3, 33, true);
  pShared->CreateGroup(9, 7)->AddString(1, QLString("deep"), true);
  pParent1->AddVector(4, QLVector(1, 2, 3), true);
  // The -1 values are placeholders; Copy takes over the ID of its source.
  QLPropertyGroup copy(-1, -1);
  ASSERT_TRUE(copy.Copy(*pParent1));
  EXPECT_EQ(copy.GetID(), 1);
  EXPECT_EQ(copy.GetNumGroups(), 4);
  const QLPropertyGroup* pCopied = copy.GetGroupByID(5, 2);
  ASSERT_NE(pCopied, nullptr);
  // Sub-groups are created anew and not shared, which is what lets the copy change without
  // touching the source.
  EXPECT_NE(pCopied, pShared);
  EXPECT_EQ(pCopied->GetInt(3, 0), 33);
  EXPECT_STREQ(~pCopied->GetGroupByID(9, 7)->GetString(1, QLString("")), "deep");
  copy.RemoveAllValues();
  EXPECT_EQ(pParent1->GetNumValues(), 1);

  // Remove the type-2 groups (two of them adjacent).
  EXPECT_TRUE(copy.RemoveGroups(-1, 2));
  // The matching groups stood at 0, 1 and 3. Once 0 is removed, the next match moves into its
  // place, so a removal that simply stepped on would miss it.
  EXPECT_EQ(copy.GetNumGroups(), 1);
  EXPECT_EQ(copy.GetGroup(0)->GetGroupType(), 1);
  EXPECT_FALSE(copy.RemoveGroups(-1, 2));

  // The parent gives back its one reference to each sub-group. The shared one goes from 2 to 1 and
  // keeps its values, and it goes away with the second parent.
  delete pParent1;  // the shared group lives on in the other parent
  EXPECT_EQ(pShared->GetRefCount(), 1);
  EXPECT_EQ(pParent2->GetGroup(0), pShared);
  EXPECT_EQ(pParent2->GetGroup(0)->GetInt(3, 0), 33);
  delete pParent2;
}
