// QLMAFile: the status codes' names, a new object, the version record's bytes, the IDs that
// WriteBlock gives, appending, fetching, damaged files and the debug error output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "writer/api/qlma.hpp"
#include "writer/blocks/qlm_damage.h"
#include "writer/blocks/qlm_kinds.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlerror.h"
#include "writer/foundation/qltime.h"

namespace {

using qlmtest::Bytes;
using testsupport::TempDir;

// The console's text while a test runs (ShowDebugError writes there).
struct Console {
  // The sink is a plain function pointer without a context argument, so the text is kept in a
  // static that all Console objects share. The constructor clears it for each test.
  static std::string& text() {
    static std::string s;
    return s;
  }
  static void sink(const char* p, int n) { text().append(p, static_cast<size_t>(n)); }
  Console() : pOld(QLSetConsoleSink(&Console::sink)) { text().clear(); }
  ~Console() { QLSetConsoleSink(pOld); }
  QLTextSink pOld;
};

// The fixed clock of the version record.
struct FixedClock {
  // Must exist before a file is created, because the version record is written during the
  // creation.
  FixedClock() : pOld(QLSetTimeSource(&qlmtest::fixed_time)) {}
  ~FixedClock() { QLSetTimeSource(pOld); }
  QLTimeSource pOld;
};

// The ID of the block behind the front. WriteBlock puts the ID it gives there, while the front's
// own GetBlockID() keeps the one it was made with.
int internal_id(QLMABlock& block) { return block.GetQLMBlock()->GetBlockID(); }

// Writes one node at (1, 2, 3) without node IDs and returns WriteBlock's status. With iID -1 the
// file chooses the ID, which piGivenID receives. The front is gone on return, so whatever the file
// still needs must not depend on it.
int write_nodes(QLMAFile& file, int iID, int* piGivenID = nullptr) {
  QLMANodeBlock nodes(iID, 0);
  const float af[] = {1, 2, 3};
  nodes.SetNodes(af, 1);
  const int i = file.WriteBlock(&nodes);
  if (piGivenID) *piGivenID = internal_id(nodes);
  return i;
}

TEST(QlmaStatusCodes, EveryCodeHasItsNameAndNothingElseHasOne) {
  // Besides the named codes, the table has the gap at -17 and the neighbours 0, 2 and -26 just
  // outside. The last entry is the smallest int, written as a difference because 2147483648
  // doesn't fit an int.
  const std::vector<std::pair<int, const char*>> kCases = {
      {1, "QLMAERR_OK"},
      {-1, "QLMAERR_ALLOC_ERROR"},
      {-2, "QLMAERR_INVALID_FILE_FORMAT"},
      {-3, "QLMAERR_ERROR_CREATING_FILE"},
      {-4, "QLMAERR_FILE_NOT_CREATED"},
      {-5, "QLMAERR_ERROR_CLOSING_FILE"},
      {-6, "QLMAERR_FILE_WRITE_ERROR"},
      {-7, "QLMAERR_INVALID_PARAMETERS"},
      {-8, "QLMAERR_NOT_ENOUGH_ALLOCATED"},
      {-9, "QLMAERR_IDS_NOT_ALLOCATED"},
      {-10, "QLMAERR_ILLEGAL_ELEMENT_TYPE"},
      {-11, "QLMAERR_ID_MISMATCH"},
      {-12, "QLMAERR_BLOCK_ID_USED"},
      {-13, "QLMAERR_INVALID_RESULT_DIMENSION"},
      {-14, "QLMAERR_INVALID_RESULT_TYPE"},
      {-15, "QLMAERR_INVALID_PROPERTY_CLASS"},
      {-16, "QLMAERR_CANNOT_CREATE_EXPRESS_FILE"},
      {-17, "N/A"},
      {-18, "QLMAERR_INVALID_OBJECT_HANDLE"},
      {-19, "QLMAERR_ERROR_OPENING_FILE"},
      {-20, "QLMAERR_FILE_NOT_OPEN"},
      {-21, "QLMAERR_INVALID_BLOCK_INDEX"},
      {-22, "QLMAERR_FILE_READ_ERROR"},
      {-23, "QLMAERR_NO_DATA"},
      {-24, "QLMAERR_PROPERTY_NOT_FOUND"},
      {-25, "QLMAERR_PROPERTY_ILLEGAL_TYPE"},
      {0, "N/A"},
      {2, "N/A"},
      {-26, "N/A"},
      {-2147483647 - 1, "N/A"},
  };
  for (const auto& [iCode, pszName] : kCases) EXPECT_STREQ(QLMAFile::GetErrorMessageFromErrorCode(iCode), pszName) << iCode;
}

TEST(QlmaFile, ANewObjectHasNoFile) {
  QLMAFile file;
  QLMANodeBlock nodes(1, 0);
  // Without a file the counts and the writing calls answer with different codes, -20 and -4, and
  // the fetches with null.
  EXPECT_EQ(file.GetNumBlocks(), QLMAERR_FILE_NOT_OPEN);
  EXPECT_EQ(file.GetNumBlocksByType(0), QLMAERR_FILE_NOT_OPEN);
  EXPECT_EQ(file.CloseFile(), QLMAERR_FILE_NOT_CREATED);
  EXPECT_EQ(file.WriteBlock(&nodes), QLMAERR_FILE_NOT_CREATED);
  EXPECT_EQ(file.GetBlock(0), nullptr);
  EXPECT_EQ(file.GetBlockByType(0, 0), nullptr);
  EXPECT_EQ(file.GetBlockByID(0, 1), nullptr);
}

TEST(QlmaFile, ExpressFilesAreNeverMade) {
  TempDir dir;
  QLMAFile file;
  EXPECT_EQ(file.CreateExpressFile(dir.file("x.qlm").c_str(), 1, 1), QLMAERR_CANNOT_CREATE_EXPRESS_FILE);
  // Null and zeros get the same code as good arguments, so the refusal doesn't depend on them.
  EXPECT_EQ(file.CreateExpressFile(nullptr, 0, 0), QLMAERR_CANNOT_CREATE_EXPRESS_FILE);
  EXPECT_FALSE(QLFile::FileExists(dir.file("x.qlm").c_str(), 3));
  EXPECT_EQ(file.GetNumBlocks(), QLMAERR_FILE_NOT_OPEN);
}

TEST(QlmaFile, CreatingFailsWithoutAWritableName) {
  TempDir dir;
  QLMAFile file;
  EXPECT_EQ(file.CreateQLMFile(nullptr, 1, 0), QLMAERR_ERROR_CREATING_FILE);
  EXPECT_EQ(file.CreateQLMFile(dir.file("no/such/folder.qlm").c_str(), 1, 0), QLMAERR_ERROR_CREATING_FILE);
  // The parser stays, without a file to write to.
  EXPECT_EQ(file.GetNumBlocks(), 0);
  // Closing gives -5 here and not the -4 of a new object, because the failed creation has left a
  // parser behind.
  EXPECT_EQ(file.CloseFile(), QLMAERR_ERROR_CLOSING_FILE);
}

// The descriptor of the file being written: the file made at the name (its device and inode),
// still the file after the close and after another file takes its name; none without a file.
TEST(QlmaFile, TheDescriptorOfTheFileWritten) {
  TempDir dir;
  QLMAFile file;
  EXPECT_EQ(file.DuplicateDescriptor(), QLMAERR_FILE_NOT_CREATED);
  const std::string name = dir.file("d.qlm");
  ASSERT_EQ(file.CreateNewQLMFile(name.c_str(), 1, 0), QLMAERR_OK);
  const int fd = file.DuplicateDescriptor();
  ASSERT_GE(fd, 0);
  // The duplicate closes itself on exec, so a program started by the process doesn't inherit it.
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  struct stat at_name {}, written {};
  // lstat doesn't follow a symbolic link, so the comparison is with the very entry at the name and
  // not with something it points to.
  ASSERT_EQ(lstat(name.c_str(), &at_name), 0);
  ASSERT_EQ(fstat(fd, &written), 0);
  EXPECT_EQ(at_name.st_dev, written.st_dev);
  EXPECT_EQ(at_name.st_ino, written.st_ino);
  ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
  // After the close there is nothing left to duplicate, and the code is that of a second close,
  // not that of a new object.
  EXPECT_EQ(file.DuplicateDescriptor(), QLMAERR_ERROR_CLOSING_FILE);
  // Whole through the descriptor, whatever now stands at the name.
  ASSERT_EQ(rename(dir.file("d.qlm").c_str(), dir.file("moved.qlm").c_str()), 0);
  // The duplicate is a descriptor of its own, so it still works after CloseFile() has closed the
  // file's, and the rename doesn't affect it.
  ASSERT_EQ(fsync(fd), 0);
  ASSERT_EQ(fstat(fd, &written), 0);
  EXPECT_EQ(written.st_size, static_cast<off_t>(QLFile::GetFileLength(dir.file("moved.qlm").c_str())));
  EXPECT_GT(written.st_size, 0);
  close(fd);
}

// The version record with a fixed clock: the header and one internal string 40001, byte for
// byte, in the three forms.
TEST(QlmaFile, TheVersionRecordBytes) {
  TempDir dir;
  FixedClock clock;
  struct Case {
    int bBinary, bCompressed;
    std::string expected;
  };
  // Builds the expected bytes independently of QLMAFile: a header, then one block of type 1022
  // with ID 40001. The text goes into the second part, and the first stays empty.
  auto binary = [](bool bCompressed) {
    Bytes out;
    if (bCompressed)
      out.header(2, 1);
    else
      out.header(1);
    Bytes rec, sec;
    sec.raw(qlmtest::kVersionText, std::strlen(qlmtest::kVersionText));
    qlmtest::block(out, bCompressed, 1022, 40001, rec, sec);
    return out.str();
  };
  // The first and last cases expect the same text: compression has no effect on an ASCII file.
  const std::vector<Case> kCases = {
      {0, 0, std::string("*QLM-1.00\n\n*INTERNALSTRING 40001\n") + qlmtest::kVersionText + "\n\n"},
      {1, 0, binary(false)},
      {1, 1, binary(true)},
      {0, 1, std::string("*QLM-1.00\n\n*INTERNALSTRING 40001\n") + qlmtest::kVersionText + "\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bBinary * 2 + c.bCompressed);
    // The same name for each case, so every creation must also replace what the previous one left.
    const std::string path = dir.file("v.qlm");
    QLMAFile file;
    ASSERT_EQ(file.CreateQLMFile(path.c_str(), c.bBinary, c.bCompressed), QLMAERR_OK);
    // Nothing has been written by the test yet; the one block is the version record, an internal
    // string (type 21).
    EXPECT_EQ(file.GetNumBlocks(), 1);
    EXPECT_EQ(file.GetNumBlocksByType(21), 1);
    ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
    EXPECT_EQ(file.CloseFile(), QLMAERR_ERROR_CLOSING_FILE);
    EXPECT_EQ(testsupport::read_file(path), c.expected);
  }
}

TEST(QlmaFile, WriteBlockGivesFreeIDsAndRefusesTakenOnes) {
  TempDir dir;
  QLMAFile file;
  ASSERT_EQ(file.CreateQLMFile(dir.file("ids.qlm").c_str(), 1, 0), QLMAERR_OK);
  struct Case {
    int iType, iAskedID, iResult, iGivenID;
  };
  // Node blocks 0 and 1 for -1; 7 as asked; 8 after 7; 7 again is taken; the internal string
  // after the version record 40001.
  const std::vector<Case> kCases = {
      {0, -1, 1, 0}, {0, -1, 1, 1}, {0, 7, 1, 7}, {0, -1, 1, 8}, {0, 7, -1, 7}, {21, -1, 1, 40002}, {21, 40001, -1, 40001},
  };
  // The order of the cases matters, since each one meets the IDs taken before it. A free ID is the
  // highest of its type plus one: after 0, 1 and 7 comes 8, and the gap from 2 to 6 isn't used. A
  // refused block keeps the ID it asked for.
  for (const Case& c : kCases) {
    int iResult = 0, iGiven = 0;
    if (c.iType == 0) {
      iResult = write_nodes(file, c.iAskedID, &iGiven);
    } else {
      QLMAInternalStringBlock text(c.iAskedID);
      text.SetString("t");
      iResult = file.WriteBlock(&text);
      iGiven = internal_id(text);
      EXPECT_EQ(text.GetBlockID(), c.iAskedID);  // the front keeps the ID it was made with
    }
    EXPECT_EQ(iResult, c.iResult) << c.iType << " " << c.iAskedID;
    EXPECT_EQ(iGiven, c.iGivenID) << c.iType << " " << c.iAskedID;
  }
  // The same front twice: the second write is refused and writes nothing.
  QLMAScalarBlock scalar(-1);
  ASSERT_EQ(scalar.AddResultBlock(0, 1), QLMAERR_OK);
  EXPECT_EQ(file.WriteBlock(&scalar), QLMAERR_OK);
  // The first write gave the inner block an ID that is now taken, so this one fails as a duplicate
  // even though the front still says -1.
  EXPECT_EQ(file.WriteBlock(&scalar), QLMAERR_ALLOC_ERROR);
  EXPECT_EQ(scalar.GetBlockID(), -1);
  // The default name was made from the -1 of the constructor and doesn't follow the ID given by
  // the file.
  EXPECT_STREQ(scalar.GetName(), "Scalar result -1");
  EXPECT_EQ(file.WriteBlock(nullptr), QLMAERR_INVALID_PARAMETERS);
  // The version record, four node blocks, one internal string and one scalar block make 7; the
  // refused writes add nothing.
  EXPECT_EQ(file.GetNumBlocks(), 7);
  ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
  // A closed file takes no block, and nothing enters its database.
  EXPECT_EQ(write_nodes(file, 20), QLMAERR_FILE_NOT_CREATED);
  EXPECT_EQ(file.GetNumBlocks(), 7);
  QLMAFile reread;
  ASSERT_EQ(reread.OpenQLMFile(dir.file("ids.qlm").c_str()), QLMAERR_OK);
  EXPECT_EQ(reread.GetNumBlocksByType(0), 4);
  EXPECT_EQ(reread.GetNumBlocksByType(9), 1);
  // A file opened for reading is in no state to be written, so it gives the same code as a closed
  // one.
  EXPECT_EQ(write_nodes(reread, 30), QLMAERR_FILE_NOT_CREATED);
  EXPECT_EQ(reread.CloseFile(), QLMAERR_ERROR_CLOSING_FILE);
}

// A block whose internal check fails: -6, its text shown when the output is on, the block in
// the database all the same.
TEST(QlmaFile, ARefusedBlockShowsItsText) {
  TempDir dir;
  Console console;
  QLMAFile file;
  ASSERT_EQ(file.CreateQLMFile(dir.file("r.qlm").c_str(), 1, 0), QLMAERR_OK);
  // No node block is named for the node mapping, which is what makes the internal check fail when
  // the block is written.
  QLMAResultBlock result(3, 1, QLMA_RESMAP_NODE, 0);
  const float af[] = {1, 2};
  ASSERT_EQ(result.SetResults1D(af, 2), QLMAERR_OK);
  EXPECT_EQ(file.WriteBlock(&result), QLMAERR_FILE_WRITE_ERROR);
  EXPECT_EQ(console.text(), "");  // output off
  // The error is cleared from the block even while the output is off, so it doesn't linger on the
  // front's block.
  EXPECT_FALSE(result.GetQLMBlock()->HasError());
  // The version record and the refused block, which stays counted although its write failed.
  EXPECT_EQ(file.GetNumBlocks(), 2);
  QLMAResultBlock second(4, 1, QLMA_RESMAP_NODE, 0);
  ASSERT_EQ(second.SetResults1D(af, 2), QLMAERR_OK);
  // The switch is static and holds for all files, so it is turned off again right after the call
  // it is meant for.
  QLMAFile::SetOutputDebugError(1);
  EXPECT_EQ(file.WriteBlock(&second), QLMAERR_FILE_WRITE_ERROR);
  QLMAFile::SetOutputDebugError(0);
  EXPECT_EQ(console.text(), "QLM error\nNo map to block ID (node or element) specified.\nBlock Type: *RESULTS. ID: 4\n");
  // Properties of a class without a context of its own are refused before anything happens.
  QLMAPropertiesBlockSimple none(106);
  EXPECT_EQ(file.WriteBlock(&none), QLMAERR_INVALID_PROPERTY_CLASS);
  QLMAPropertiesBlockSimple unknown(300);
  EXPECT_EQ(file.WriteBlock(&unknown), QLMAERR_INVALID_PROPERTY_CLASS);
  QLMAPropertiesBlockSimple user(500);
  EXPECT_EQ(file.WriteBlock(&user), QLMAERR_OK);
  // The version record, the two refused results and the properties of class 500. The classes 106
  // and 300 were turned away before entering the database.
  EXPECT_EQ(file.GetNumBlocks(), 4);
}

TEST(QlmaFile, ShowDebugErrorWritesTheTextAsItStands) {
  Console console;
  // The output is still off, so this text must not appear in the final comparison.
  QLMAFile::ShowDebugError("off");
  QLMAFile::SetOutputDebugError(1);
  // The percent signs must come out unchanged, which shows that the text isn't used as a format.
  QLMAFile::ShowDebugError("50%d %s done");
  // The cast picks the overload for text, because a bare nullptr would fit the one for an error
  // holder too.
  QLMAFile::ShowDebugError(static_cast<const char*>(nullptr));
  QLErrorBase holder(false);
  holder.SetError(QL_ERROR_LOC, QL_ERR_ID_MISMATCH, "%s", "group 2");
  QLMAFile::ShowDebugError(&holder);
  EXPECT_FALSE(holder.HasError());
  QLMAFile::SetOutputDebugError(0);
  holder.SetError(QL_ERROR_LOC, QL_ERR_ALLOC, "%s", "");
  QLMAFile::ShowDebugError(&holder);
  EXPECT_FALSE(holder.HasError());  // cleared while the output is off too
  EXPECT_EQ(console.text(), "50%d %s done\nID mismatch. Number of IDs does not match number of items\ngroup 2\n");
}

// ---- appending

enum class Form { kBinary, kCompressed, kAscii };

// Leaves a gap between the node blocks 1 and 7 and ends with scalar block 2, so that the append
// test can tell a free lower ID from the next one after the highest. It returns void because the
// ASSERT macros need that; a failure leaves this function only, not the calling test.
void make_file(const std::string& path, Form form) {
  QLMAFile file;
  ASSERT_EQ(file.CreateQLMFile(path.c_str(), form != Form::kAscii, form == Form::kCompressed), QLMAERR_OK);
  ASSERT_EQ(write_nodes(file, 1), QLMAERR_OK);
  ASSERT_EQ(write_nodes(file, 7), QLMAERR_OK);
  QLMAScalarBlock scalar(2);
  ASSERT_EQ(scalar.AddResultBlock(1, 1), QLMAERR_OK);
  ASSERT_EQ(file.WriteBlock(&scalar), QLMAERR_OK);
  ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
}

class QlmaAppend : public ::testing::TestWithParam<Form> {};

TEST_P(QlmaAppend, BlocksAfterAReopenTakeFreeIDsAndReadBack) {
  TempDir dir;
  const std::string path = dir.file("a.qlm");
  make_file(path, GetParam());
  QLMAFile file;
  ASSERT_EQ(file.AppendFile(path.c_str()), QLMAERR_OK);
  EXPECT_EQ(file.GetNumBlocks(), 0);  // the file's own blocks are not read
  int iGiven = 0;
  EXPECT_EQ(write_nodes(file, -1, &iGiven), QLMAERR_OK);
  // The highest ID comes from the file's own blocks, although they aren't counted: 7 is in the
  // file, so 8 follows.
  EXPECT_EQ(iGiven, 8);
  EXPECT_EQ(write_nodes(file, -1, &iGiven), QLMAERR_OK);
  EXPECT_EQ(iGiven, 9);
  EXPECT_EQ(write_nodes(file, 7), QLMAERR_ALLOC_ERROR);  // the file holds node block 7
  // An ID in the gap can be had by asking for it, but it isn't given out for -1.
  EXPECT_EQ(write_nodes(file, 3), QLMAERR_OK);
  QLMAScalarBlock scalar(-1);
  ASSERT_EQ(scalar.AddResultBlock(8, 1), QLMAERR_OK);
  EXPECT_EQ(file.WriteBlock(&scalar), QLMAERR_OK);
  // IDs run separately for each type: the scalar block in the file is 2, so this one is 3,
  // whatever the node blocks use.
  EXPECT_EQ(internal_id(scalar), 3);
  QLMAInternalStringBlock text(-1);
  EXPECT_EQ(file.WriteBlock(&text), QLMAERR_OK);
  EXPECT_EQ(internal_id(text), 40002);
  ASSERT_EQ(file.CloseFile(), QLMAERR_OK);

  QLMAFile reread;
  ASSERT_EQ(reread.OpenQLMFile(path.c_str()), QLMAERR_OK);
  std::vector<int> nodeIDs;
  for (int i = 0; i < reread.GetNumBlocksByType(0); ++i) {
    // Each fetch hands over a new front that the caller has to delete.
    std::unique_ptr<QLMABlock> p(reread.GetBlockByType(0, i));
    ASSERT_TRUE(p);
    nodeIDs.push_back(p->GetBlockID());
    EXPECT_EQ(static_cast<QLMANodeBlock*>(p.get())->GetNumNodes(), 1);
  }
  // Ordered by ID and not by writing: the blocks were written as 1, 7, 8, 9, 3.
  EXPECT_EQ(nodeIDs, (std::vector<int>{1, 3, 7, 8, 9}));
  EXPECT_EQ(reread.GetNumBlocksByType(9), 2);
  // The first version record 40001 and the added text 40002. Appending therefore writes no second
  // version record.
  EXPECT_EQ(reread.GetNumBlocksByType(21), 2);
  std::unique_ptr<QLMABlock> p(reread.GetBlockByID(9, 3));
  ASSERT_TRUE(p);
  EXPECT_EQ(static_cast<QLMAScalarBlock*>(p.get())->GetResultBlocks(0)[0], 8);
}

INSTANTIATE_TEST_SUITE_P(Forms, QlmaAppend, ::testing::Values(Form::kBinary, Form::kCompressed, Form::kAscii));

TEST(QlmaAppendRefused, MissingDamagedAndSwappedFiles) {
  TempDir dir;
  const std::string path = dir.file("w.qlm");
  QLMAFile file;
  ASSERT_EQ(file.CreateQLMFile(path.c_str(), 1, 0), QLMAERR_OK);
  // A missing file leaves the object as it was: it goes on writing its own file.
  EXPECT_EQ(file.AppendFile(dir.file("missing.qlm").c_str()), QLMAERR_ERROR_OPENING_FILE);
  EXPECT_EQ(file.AppendFile(nullptr), QLMAERR_ERROR_OPENING_FILE);
  // Still only the version record of w.qlm: the two failed appends changed neither the file in use
  // nor its database.
  EXPECT_EQ(file.GetNumBlocks(), 1);
  EXPECT_EQ(write_nodes(file, 1), QLMAERR_OK);
  EXPECT_EQ(file.CloseFile(), QLMAERR_OK);

  struct Case {
    const char* pszName;
    std::string bytes;
  };
  const std::vector<Case> kCases = {
      {"other byte order", qlmtest::model_binary(false, true)},
      {"other byte order, compressed", qlmtest::model_binary(true, true)},
      {"empty", ""},
      {"not a QLM file", "hello\n"},
      {"a block cut short", qlmtest::cut(qlmtest::model_binary(false, false), 200)},
      {"an ASCII block cut short", "*QLM-1.00\n*NODES 1\n%DIMENSION\n*RESULTS 1\n%DIMENSION 2\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string damaged = dir.file("d.qlm");
    testsupport::write_file(damaged, c.bytes);
    // A new object for each case, so that after the failed append it has no earlier file to fall
    // back on and the write below is refused.
    QLMAFile other;
    EXPECT_EQ(other.AppendFile(damaged.c_str()), QLMAERR_ERROR_OPENING_FILE);
    EXPECT_EQ(write_nodes(other, 1), QLMAERR_FILE_NOT_CREATED);
    EXPECT_EQ(testsupport::read_file(damaged), c.bytes);  // untouched
  }
  // A file of a header alone takes blocks from ID 0.
  const std::string bare = dir.file("bare.qlm");
  // The first 16 bytes of the model are kept, which is the header without any block.
  testsupport::write_file(bare, qlmtest::cut(qlmtest::model_binary(false, false), 16));
  QLMAFile other;
  ASSERT_EQ(other.AppendFile(bare.c_str()), QLMAERR_OK);
  // Neither a valid ID nor the expected one, so the 0 below must come from the write.
  int iGiven = -5;
  EXPECT_EQ(write_nodes(other, -1, &iGiven), QLMAERR_OK);
  EXPECT_EQ(iGiven, 0);
}

// ---- fetching

TEST(QlmaFetch, EachFetchIsANewFrontOfTheStoredBlock) {
  TempDir dir;
  const std::string path = dir.file("f.qlm");
  {
    QLMAFile file;
    ASSERT_EQ(file.CreateQLMFile(path.c_str(), 1, 0), QLMAERR_OK);
    // With -1 the node blocks get the IDs 0, 1 and 2, and the element blocks below get 0 to 9 in
    // their own series.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(write_nodes(file, -1), QLMAERR_OK);
    for (int i = 0; i < 10; ++i) {
      QLMAElementBlock elements(-1, 1, 1);
      elements.SetNodeBlockID(0);
      // Each element ID is 5 plus the block's ID, so the element tells which block it was read
      // from: block 9 has element 14.
      const int aiNodes[] = {0, 1}, aiID[] = {5 + i};
      ASSERT_EQ(elements.AddElements(1, aiNodes, 1, aiID), QLMAERR_OK);
      ASSERT_EQ(file.WriteBlock(&elements), QLMAERR_OK);
    }
    QLMAPositionResultBlock positions(1, 1, 0);
    const float afPos[] = {0, 0, 0}, afValue[] = {1};
    const int aiElement[] = {5};
    ASSERT_EQ(positions.SetResults1D(afPos, afValue, 1, aiElement), QLMAERR_OK);
    ASSERT_EQ(file.WriteBlock(&positions), QLMAERR_OK);
    ASSERT_EQ(file.CloseFile(), QLMAERR_OK);
  }
  QLMAFile file;
  ASSERT_EQ(file.OpenQLMFile(path.c_str()), QLMAERR_OK);
  // Three node blocks, ten element blocks, one position result and the version record.
  EXPECT_EQ(file.GetNumBlocks(), 15);
  EXPECT_EQ(file.GetBlockByType(0, 3), nullptr);
  EXPECT_EQ(file.GetBlockByType(0, -1), nullptr);
  EXPECT_EQ(file.GetBlockByType(0, 5), nullptr);
  EXPECT_EQ(file.GetBlockByType(37, 0), nullptr);
  EXPECT_EQ(file.GetNumBlocksByType(37), 0);
  EXPECT_EQ(file.GetNumBlocksByType(-1), 0);
  EXPECT_EQ(file.GetBlock(15), nullptr);
  EXPECT_EQ(file.GetBlock(-1), nullptr);
  EXPECT_EQ(file.GetBlockByID(6, 10), nullptr);
  EXPECT_EQ(file.GetBlockByType(22, 0), nullptr);  // position results have no front to read
  // Positions run type by type: the three node blocks, the ten element blocks, the version
  // record, the position result.
  std::vector<int> types;
  for (int i = 0; i < file.GetNumBlocks(); ++i) {
    std::unique_ptr<QLMABlock> p(file.GetBlock(i));
    // A null fetch is noted as -1, which keeps the positions in line with the block indices; the
    // position result gives it at the end.
    types.push_back(p ? p->GetBlockType() : -1);
  }
  EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 21, -1}));

  std::unique_ptr<QLMABlock> pFirst(file.GetBlockByID(6, 9));
  std::unique_ptr<QLMABlock> pSecond(file.GetBlockByID(6, 9));
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_NE(pFirst.get(), pSecond.get());
  // The two fronts are different objects over one and the same stored block, so what one does to
  // its data shows in the other.
  EXPECT_EQ(pFirst->GetQLMBlock(), pSecond->GetQLMBlock());
  auto* pElements = static_cast<QLMAElementBlock*>(pFirst.get());
  EXPECT_EQ(pElements->GetNumElements(), 1);
  // The front's flags are 0 whatever the block holds: its adding calls take no IDs.
  const int aiNodes[] = {0, 1}, aiID[] = {99};
  // The call with an ID is refused although the stored block has element IDs, as the next check
  // shows: adding goes by the front's own flags.
  EXPECT_EQ(pElements->AddElements(1, aiNodes, 1, aiID), QLMAERR_IDS_NOT_ALLOCATED);
  EXPECT_EQ(pElements->HasElementIDs(), 1);
  EXPECT_EQ(pElements->GetReferNodesByIDs(), 1);
  // Deleting a front empties the stored block; the other front, and a later fetch, read it
  // again.
  pSecond.reset();
  EXPECT_FALSE(pElements->GetQLMBlock()->IsRead());
  // Asking for the count reads the data in again, so a front doesn't notice that another one has
  // emptied the block.
  EXPECT_EQ(pElements->GetNumElements(), 1);
  EXPECT_TRUE(pElements->GetQLMBlock()->IsRead());
  pFirst.reset();
  std::unique_ptr<QLMABlock> pThird(file.GetBlockByID(6, 9));
  ASSERT_TRUE(pThird);
  int aiGroup[2] = {-1, -1}, iID = -1;
  ASSERT_EQ(static_cast<QLMAElementBlock*>(pThird.get())->GetElementGroup(0, aiGroup, &iID), QLMAERR_OK);
  EXPECT_EQ(iID, 14);
  // A front outlives its file, and its block stays what it was.
  QLMAFile* pFile = new QLMAFile();
  ASSERT_EQ(pFile->OpenQLMFile(path.c_str()), QLMAERR_OK);
  std::unique_ptr<QLMABlock> pKept(pFile->GetBlockByID(0, 2));
  delete pFile;
  ASSERT_TRUE(pKept);
  EXPECT_EQ(static_cast<QLMANodeBlock*>(pKept.get())->GetNumNodes(), 1);
  // The third coordinate of the node (1, 2, 3). Reading it after the file object is gone shows
  // that the front still reaches its data.
  EXPECT_EQ(static_cast<QLMANodeBlock*>(pKept.get())->GetNodes()[2], 3.0f);
}

TEST(QlmaFetch, KindsWithoutAFrontGiveNull) {
  TempDir dir;
  const std::string path = dir.file("k.qlm");
  testsupport::write_file(path, qlmtest::kReadOnlyAscii);
  QLMAFile file;
  ASSERT_EQ(file.OpenQLMFile(path.c_str()), QLMAERR_OK);
  // The count still includes these kinds, so a caller that loops over it must expect null from a
  // fetch.
  for (int iType : {2, 3, 4, 12, 13, 14}) {
    EXPECT_EQ(file.GetNumBlocksByType(iType), 1) << iType;
    EXPECT_EQ(file.GetBlockByType(iType, 0), nullptr) << iType;
  }
}

// Damaged files: -19, and an object whose counts and fetches answer for what it could parse;
// a block whose data cannot be read gives no front.
TEST(QlmaFetch, DamagedFiles) {
  TempDir dir;
  const std::string path = dir.file("damaged.qlm");
  for (const qlmtest::Damage& d : qlmtest::damages()) {
    SCOPED_TRACE(d.pszName);
    testsupport::write_file(path, d.bytes());
    QLMAFile file;
    const int iOpen = file.OpenQLMFile(path.c_str());
    EXPECT_EQ(iOpen, d.bParses ? QLMAERR_OK : QLMAERR_ERROR_OPENING_FILE);
    // Also asked after a failed open: the count is then whatever was parsed up to the damage,
    // possibly 0, and never an error code.
    const int n = file.GetNumBlocks();
    EXPECT_GE(n, 0);
    int nFronts = 0;
    for (int i = 0; i < n; ++i) {
      std::unique_ptr<QLMABlock> p(file.GetBlock(i));
      if (!p) continue;
      ++nFronts;
      EXPECT_GE(p->GetBlockType(), 0);
    }
    if (d.bParses) {
      // The file parses as a whole, but at least one block's data can't be read, so there must be
      // fewer fronts than blocks.
      EXPECT_LT(nFronts, n);  // the block that cannot be read
    }
    EXPECT_EQ(file.GetBlock(n), nullptr);
    // A file opened for reading gives -5 on closing, whether the open succeeded or not.
    EXPECT_EQ(file.CloseFile(), QLMAERR_ERROR_CLOSING_FILE);
  }
  QLMAFile file;
  EXPECT_EQ(file.OpenQLMFile(dir.file("missing.qlm").c_str()), QLMAERR_ERROR_OPENING_FILE);
  // 0 and not QLMAERR_FILE_NOT_OPEN: like a failed creation, a failed open leaves an empty parser
  // in the object.
  EXPECT_EQ(file.GetNumBlocks(), 0);
  EXPECT_EQ(file.OpenQLMFile(nullptr), QLMAERR_ERROR_OPENING_FILE);
}

}  // namespace
