// The C interface and the Fortran-callable routines inside the library: the text conversion and
// the hidden lengths, registering objects made through the class interface, the copies into
// caller buffers, the argument orders that differ from the methods', and missing addresses.
// (The whole write-and-read path through the shared libraries: tests/c/quillmark_handles.c.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "writer/api/qlma.hpp"
#include "writer/api/qlma_c.h"
#include "writer/api/qlmahandles.h"
#include "writer/api/qlmf.h"

namespace {

TEST(QlmaFortranText, ConversionOfTextArguments) {
  struct Case {
    // A std::string rather than a literal pointer, so that the case with a zero byte inside keeps
    // all five of its bytes.
    std::string sIn;
    int iLength;
    const char* pszOut;
  };
  const Case cases[] = {
      {"  ab c   ", 9, "ab c"},            // blanks at both ends go, blanks inside stay
      {"        ", 8, ""},                 // all blanks
      {"abc", 0, ""},                      // length 0
      {"abc", -4, ""},                     // a negative length as 0
      {std::string("ab\0cd", 5), 5, "ab"}, // cut at a zero byte
      {"\t\r\n\v\fab\t\r\n", 10, "ab"},    // white space of every kind
      {"\x01" "ab\x01", 4, "\x01" "ab\x01"},  // other control characters stay
      {"ab\xe9 ", 4, "ab\xe9"},            // bytes of 128 and above stay
      {"abcdef", 3, "abc"},                // only the count is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszOut);
    // The overloaded ~ on the result gives the C string that is compared here.
    EXPECT_STREQ(~QLMAGetFortranString(c.sIn.data(), c.iLength), c.pszOut);
  }
}

// The hidden length: its low 32 bits as a signed count.
TEST(QlmaFortranText, HiddenLengthsAndTheTwoDepartures) {
  // The QLMF routines take handles and numbers by address, as Fortran passes them, and the QLMA
  // functions take them by value. Both sides work on the same handle, so one can set and the other
  // check.
  const int hBlock = QLMAElementBlock_Create(1, 0, 0);
  char szName[64];
  const int three = 3, eight = 8;
  QLMFELEMBLOCKSETPARTNAME(&hBlock, "Wall    ", &eight);
  ASSERT_EQ(QLMAElementBlock_GetPartName(hBlock, szName, 64), QLMAERR_OK);
  EXPECT_STREQ(szName, "Wall");
  // The count ends the text before any blank is reached: three bytes of "Wall    " give "Wal".
  QLMFELEMBLOCKSETPARTNAME(&hBlock, "Wall    ", &three);
  QLMAElementBlock_GetPartName(hBlock, szName, 64);
  EXPECT_STREQ(szName, "Wal");
  QLMAElementBlock_Delete(hBlock);

  const int hScalar = QLMAScalarBlock_Create(1);
  // 2^32 + 5 has 5 in its low 32 bits, so five bytes of "Stress  " are taken, which gives "Stres".
  QLMFSCALBLOCKSETNAME(&hScalar, "Stress  ", (size_t{1} << 32) + 5);  // high bits ignored
  QLMAScalarBlock_GetName(hScalar, szName, 64);
  EXPECT_STREQ(szName, "Stres");
  // As a signed 32-bit number 0x80000000 is -2147483648, and a negative length counts as 0.
  QLMFSCALBLOCKSETNAME(&hScalar, "Stress", size_t{0x80000000u});  // negative: the empty text
  QLMAScalarBlock_GetName(hScalar, szName, 64);
  EXPECT_STREQ(szName, "");
  // An output text by its hidden length, zero-filled after the text.
  QLMAScalarBlock_SetName(hScalar, "Shear force");
  // The fill shows where writing stops. With length 6, "Shear force" becomes "Shear" and a zero,
  // and the seventh byte must still be 'x'.
  std::memset(szName, 'x', sizeof szName);
  EXPECT_EQ(QLMFSCALBLOCKGETNAME(&hScalar, szName, 6), QLMAERR_OK);
  EXPECT_EQ(std::string(szName, 7), std::string("Shear\0x", 7));
  // A length of 0 leaves no room even for the closing zero, so the call is refused instead of
  // giving an empty text.
  EXPECT_EQ(QLMFSCALBLOCKGETNAME(&hScalar, szName, 0), QLMAERR_INVALID_PARAMETERS);
  QLMAScalarBlock_Delete(hScalar);

  // The step name last in the C function, the buffer length by value in GETSTATEINFO.
  const int hStates = QLMFSTATEINFOBLOCKCREATE();
  const int iStep = 3, iType = 1;
  const float fRef = 0.5f;
  // One name tests both directions: 93 bytes go in and are trimmed to 90, and the 80-byte buffer
  // below then takes 79 of them and a zero.
  const std::string sPadded = std::string(90, 'n') + "   ";
  ASSERT_EQ(QLMFSTATEINFOBLOCKSETSTEPDATA(&hStates, &iStep, &fRef, &iType, sPadded.data(), sPadded.size()), QLMAERR_OK);
  // Fetches the class object behind the handle, so that the stored values are checked without
  // going through the Fortran getters.
  QLMAStateInfoBlock* pStates = QLMAGetBlock<QLMAStateInfoBlock>(hStates);
  ASSERT_TRUE(pStates);
  EXPECT_EQ(std::string(pStates->GetStepName(3)), std::string(90, 'n'));
  EXPECT_FLOAT_EQ(pStates->GetStepRefValue(3), 0.5f);
  EXPECT_EQ(pStates->GetStepRefType(3), 1);
  char szStep[80];
  int iGotStep = 0, iGotType = 0;
  float fGotRef = 0;
  // An index from 0 over the stored entries, not a step number; the number 3 comes back through
  // iGotStep.
  const int iIndex = 0;
  ASSERT_EQ(QLMFSTATEINFOBLOCKGETSTATEINFO(&hStates, &iIndex, &iGotStep, szStep, 80, &fGotRef, &iGotType), QLMAERR_OK);
  EXPECT_EQ(iGotStep, 3);
  EXPECT_EQ(std::string(szStep), std::string(79, 'n'));
  EXPECT_FLOAT_EQ(fGotRef, 0.5f);
  EXPECT_EQ(iGotType, 1);
  // One entry is stored, so index 1 is the first one past the end.
  const int iPast = 1;
  EXPECT_EQ(QLMFSTATEINFOBLOCKGETSTATEINFO(&hStates, &iPast, &iGotStep, szStep, 80, &fGotRef, &iGotType),
            QLMAERR_INVALID_PARAMETERS);
  QLMFSTATEINFOBLOCKDELETE(&hStates);
  // The variable still holds the old number after the delete. The call must answer that the handle
  // is unknown, not that the block has no entries.
  EXPECT_EQ(QLMFSTATEINFOBLOCKGETNUMSTATEINFOS(&hStates), QLMAERR_INVALID_OBJECT_HANDLE);
}

TEST(QlmaFortranRoutines, MissingAddressesAreRefusedInTheReleaseBuild) {
  const int h = QLMANodeBlock_Create(1, 0);
  const float f = 1;
  // A single null among the coordinates is enough to refuse the whole node; the count of 0 further
  // down confirms that nothing was added.
  EXPECT_EQ(QLMFNODEBLOCKADDNODE(&h, &f, nullptr, &f), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(QLMFNODEBLOCKADDNODE(nullptr, &f, &f, &f), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(QLMFFILECREATEFILE(nullptr, nullptr, nullptr, nullptr, 0), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(QLMFFILEOPENQLMFILE(nullptr, 4), QLMAERR_INVALID_PARAMETERS);
  // These routines have no status to return, so the check is only that the calls come back without
  // touching the null address.
  QLMFNODEBLOCKDELETE(nullptr);  // subroutines do nothing
  QLMFFILEGETERRORMESSAGE(nullptr, nullptr, 10);
  QLMFDIRECTIONSBLOCKSETDIRECTION(nullptr, &f, &f, &f);
  EXPECT_EQ(QLMFNODEBLOCKGETNUMNODES(&h), 0);
  QLMFNODEBLOCKDELETE(&h);
}

TEST(QlmaFortranRoutines, ValuesPassUnchanged) {
  const int hProps = QLMAPropertiesBlock_Create(100);
  const int iID = 4;
  const unsigned char r = 255, g = 128, b = 0;
  ASSERT_EQ(QLMFPROPBLOCKXX(&hProps, &iID, &r, &g, &b), QLMAERR_OK);
  // Starts with a value that is none of the expected three, so each component must really have
  // been written.
  unsigned char ar[3] = {1, 1, 1};
  ASSERT_EQ(QLMAGetBlock<QLMAPropertiesBlock>(hProps)->GetByteColor(4, &ar[0], &ar[1], &ar[2]), QLMAERR_OK);
  EXPECT_EQ(std::vector<int>(ar, ar + 3), (std::vector<int>{255, 128, 0}));
  QLMAPropertiesBlock_Delete(hProps);

  // Ten items of dimension 3 make 30 floats. The count passed to the setter is the 10 items, not
  // the 30 values.
  const int iBlock = 1, iDim = 3, iMapping = 0, iNo = 0, iTen = 10;
  const int hResult = QLMFRESBLOCKCREATE(&iBlock, &iDim, &iMapping, &iNo);
  std::vector<float> values(30);
  // Multiples of 0.25 this small are exact in a float, so the vectors can be compared with ==.
  for (int i = 0; i < 30; ++i) values[i] = 0.25f * i;
  ASSERT_EQ(QLMFRESBLOCKSETRES3D(&hResult, values.data(), &iTen), QLMAERR_OK);
  // One float more than the block holds; the last must stay -1 to show that the copy stops after
  // 30.
  std::vector<float> out(31, -1.0f);
  ASSERT_EQ(QLMFRESBLOCKGETRESULTS(&hResult, out.data()), QLMAERR_OK);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 30), values);
  EXPECT_EQ(out[30], -1.0f);
  // The variant with a buffer length refuses 29, one short of the 30 values, rather than copying a
  // part.
  EXPECT_EQ(QLMAResultBlock_GetResultsN(hResult, out.data(), 29), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(QLMAResultBlock_GetResults(hResult, nullptr), QLMAERR_INVALID_PARAMETERS);
  QLMFRESBLOCKDELETE(&hResult);
}

TEST(QlmaCInterface, ObjectsOfTheClassInterfaceAreRegisteredAsWhatTheyAre) {
  // Nothing in this test deletes pNodes directly; it is given up through its handle with
  // QLMANodeBlock_Delete.
  auto* pNodes = new QLMANodeBlock(4, 0);
  const int hNodes = QLMAAddPointer(pNodes);
  ASSERT_GE(hNodes, 0);
  ASSERT_EQ(QLMANodeBlock_SetNumNodes(hNodes, 1), QLMAERR_OK);
  EXPECT_EQ(QLMANodeBlock_AddNode(hNodes, 1, 2, 3), QLMAERR_OK);
  EXPECT_EQ(pNodes->GetNumNodes(), 1);
  // A handle is checked for its kind as well as its existence: a node block isn't a file, and
  // below a file isn't a block.
  EXPECT_EQ(QLMAFile_CloseFile(hNodes), QLMAERR_INVALID_OBJECT_HANDLE);
  // A local object, so it is registered but must not be deleted through its handle.
  QLMAFile file;
  const int hFile = QLMAAddPointer(&file);
  EXPECT_EQ(QLMAFile_GetNumBlocks(hFile), QLMAERR_FILE_NOT_OPEN);
  EXPECT_EQ(QLMAFile_GetBlockType(hFile), QLMAERR_INVALID_OBJECT_HANDLE);
  // Neither a file nor a front: refused.
  int i = 0;
  EXPECT_EQ(QLMAAddPointer(&i), -1);
  // Null: an entry that names nothing.
  const int hNull = QLMAAddPointer(nullptr);
  // The null entry uses up a number of its own, so the handle is greater than the one before it
  // and not -1.
  EXPECT_GT(hNull, hFile);
  EXPECT_EQ(QLMANodeBlock_GetNumNodes(hNull), QLMAERR_INVALID_OBJECT_HANDLE);
  // One handle per object.
  EXPECT_EQ(QLMAAddPointer(pNodes), -1);
  QLMANodeBlock_Delete(hNodes);
  // A registered front that its caller deletes directly leaves its handle unknown.
  auto* pDirect = new QLMAScalarBlock(2);
  const int hDirect = QLMAAddPointer(pDirect);
  ASSERT_GE(hDirect, 0);
  EXPECT_EQ(QLMAScalarBlock_GetNumSteps(hDirect), 0);
  delete pDirect;
  EXPECT_EQ(QLMAScalarBlock_GetNumSteps(hDirect), QLMAERR_INVALID_OBJECT_HANDLE);
  // The object is already gone, so this call must not delete it a second time.
  QLMAScalarBlock_Delete(hDirect);
  // A deleted front is no longer known by its address either.
  auto* pOther = new QLMAResultBlock(1, 1, 0, 0);
  delete pOther;
  // The address is dangling here, so it has to be looked up among the known objects without being
  // read through.
  EXPECT_EQ(QLMAAddPointer(pOther), -1);
}

TEST(QlmaCInterface, MatricesAndValueCopies) {
  const int h = QLMAMatrixResultBlock_Create(1);
  float af[12];
  ASSERT_EQ(QLMAMatrixResultBlock_GetMatrix(h, af), QLMAERR_OK);
  // A new matrix has ones at positions 0, 4 and 8 and zeros elsewhere, the last three values
  // included.
  EXPECT_EQ(std::vector<float>(af, af + 12), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  const float aSet[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(QLMAMatrixResultBlock_SetMatrix(h, aSet), QLMAERR_OK);
  ASSERT_EQ(QLMAMatrixResultBlock_GetMatrix(h, af), QLMAERR_OK);
  EXPECT_EQ(std::vector<float>(af, af + 12), std::vector<float>(aSet, aSet + 12));
  float f = 0;
  // Three values to a row: element (3, 2) is at 3 * 3 + 2 = 11, which holds 12.
  ASSERT_EQ(QLMAMatrixResultBlock_GetMatrixElement(h, 3, 2, &f), QLMAERR_OK);
  EXPECT_EQ(f, 12);
  // Row 9 doesn't exist, yet the status is OK. The largest float is the only sign of it, so a
  // caller has to test the value.
  ASSERT_EQ(QLMAMatrixResultBlock_GetMatrixElement(h, 9, 0, &f), QLMAERR_OK);
  EXPECT_EQ(f, 3.4028235e38f);
  EXPECT_EQ(QLMAMatrixResultBlock_GetMatrix(h, nullptr), QLMAERR_INVALID_PARAMETERS);
  EXPECT_EQ(QLMAMatrixResultBlock_GetMatrixElement(h, 0, 0, nullptr), QLMAERR_INVALID_PARAMETERS);
  QLMAMatrixResultBlock_Delete(h);
  EXPECT_EQ(QLMAMatrixResultBlock_GetMatrix(h, af), QLMAERR_INVALID_OBJECT_HANDLE);

  const int hStates = QLMAStateInfoBlock_Create();
  ASSERT_EQ(QLMAStateInfoBlock_SetStepData(hStates, 3, 0.5f, 1, "Creep"), QLMAERR_OK);
  ASSERT_EQ(QLMAStateInfoBlock_GetStepRefValue(hStates, 3, &f), QLMAERR_OK);
  EXPECT_EQ(f, 0.5f);
  // Step 4 was never set; as with the matrix element, the call succeeds and gives the largest
  // float.
  ASSERT_EQ(QLMAStateInfoBlock_GetStepRefValue(hStates, 4, &f), QLMAERR_OK);
  EXPECT_EQ(f, 3.4028235e38f);
  // This getter returns the type itself, not a status. The 1 is the type stored above, although
  // QLMAERR_OK has the same value.
  EXPECT_EQ(QLMAStateInfoBlock_GetStepRefType(hStates, 3), 1);
  char sz[8];
  ASSERT_EQ(QLMAStateInfoBlock_GetStepName(hStates, 3, sz, 8), QLMAERR_OK);
  EXPECT_STREQ(sz, "Creep");
  EXPECT_EQ(QLMAStateInfoBlock_GetStepName(hStates, 3, nullptr, 8), QLMAERR_INVALID_PARAMETERS);
  QLMAStateInfoBlock_Delete(hStates);
}

// Blocks that count items but hold no such array: nothing is read, -23.
TEST(QlmaCInterface, ArrayCopiesWithoutTheArray) {
  const int hNodes = QLMANodeBlock_Create(1, 0);
  ASSERT_EQ(QLMANodeBlock_SetNumNodes(hNodes, 1), QLMAERR_OK);
  ASSERT_EQ(QLMANodeBlock_AddNode(hNodes, 1, 2, 3), QLMAERR_OK);
  // The sevens show whether a refused copy wrote anything into the buffer.
  int ai[4] = {7, 7, 7, 7};
  EXPECT_EQ(QLMANodeBlock_GetNodeIDs(hNodes, ai), QLMAERR_NO_DATA);
  EXPECT_EQ(ai[0], 7);
  // Both arguments are wrong here. The code returned is the buffer's, and the next call, with a
  // good buffer, gets the handle's.
  EXPECT_EQ(QLMANodeBlock_GetNodeIDs(-1, nullptr), QLMAERR_INVALID_PARAMETERS);  // the buffer first
  EXPECT_EQ(QLMANodeBlock_GetNodeIDs(-1, ai), QLMAERR_INVALID_OBJECT_HANDLE);
  QLMANodeBlock_Delete(hNodes);
  const int hResult = QLMAResultBlock_Create(1, 1, 0, 0);
  ASSERT_EQ(QLMAResultBlock_SetNumResults(hResult, 2), QLMAERR_OK);
  ASSERT_EQ(QLMAResultBlock_AddResult(hResult, 1.0f), QLMAERR_OK);
  EXPECT_EQ(QLMAResultBlock_GetMapToItemIDs(hResult, ai), QLMAERR_NO_DATA);
  QLMAResultBlock_Delete(hResult);
  const int hSet = QLMASetBlock_Create(1, 0);
  const int aiItems[] = {4, 5, 6};
  ASSERT_EQ(QLMASetBlock_AddItems(hSet, aiItems, 3, 2), QLMAERR_OK);
  // Room for two of the three items is refused as a whole; the next call has room for exactly
  // three.
  EXPECT_EQ(QLMASetBlock_GetItemsN(hSet, 0, ai, 2), QLMAERR_INVALID_PARAMETERS);
  ASSERT_EQ(QLMASetBlock_GetItemsN(hSet, 0, ai, 3), QLMAERR_OK);
  EXPECT_EQ(std::vector<int>(ai, ai + 3), (std::vector<int>{4, 5, 6}));
  QLMASetBlock_Delete(hSet);
}

TEST(QlmaCInterface, SettersWithAnUnknownHandleChangeNothing) {
  // Made and deleted at once to get a number that was valid before, as opposed to -1, which never
  // was. The setters' calls only have to return; the last check shows the handle is still unknown
  // afterwards.
  const int h = QLMA2DPlotCurvesBlock_Create(1);
  QLMA2DPlotCurvesBlock_Delete(h);
  QLMA2DPlotCurvesBlock_SetXAxisName(h, "x");
  QLMA2DPlotCurvesBlock_SetXAxisName(-1, "x");
  QLMAElementBlock_SetPartName(h, "y");
  EXPECT_EQ(QLMA2DPlotCurvesBlock_SetNumCurves(h, 2), QLMAERR_INVALID_OBJECT_HANDLE);
}

}  // namespace
