// The properties block: the record and data section of a group, the block type by class,
// every value type, the checks of the context, the values passed over, the read after
// ClearData and the damaged forms.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// The default ID of 1 fits the blocks built by hand here; blocks made from kinds() carry their own
// IDs, such as 13 and 14. The cast is unchecked, so ask only for an ID that the parsed file holds
// as a properties block.
QLMPropertiesBlock* props(QLMParser& parser, int iID = 1) {
  return static_cast<QLMPropertiesBlock*>(parser.GetBlockByID(QLM_PROPERTIES, iID));
}

// A properties block of class 108 (context 1, 4, 0) around the given values.
Bytes block108(int iNumValues, const Bytes& values, int iContextSize = 16, int iContexts = 1) {
  // The context is a count and three IDs, four words or 16 bytes, which is what iContextSize
  // states by default. Another iContextSize changes only the record; the section keeps its 16
  // bytes, so the two then contradict each other.
  Bytes sec;
  sec.i(iContexts).i(1).i(4).i(0).append(values);
  Bytes b;
  // Type word and block ID, then a record of 20 bytes: its own size, the section's size, the
  // class, the number of values and the context size. The section size is measured, so it fits
  // whatever values are passed; the number of values is only what the caller states.
  b.header(1).i(1030).i(1).i(20).i(static_cast<int>(sec.size())).i(108).i(iNumValues).i(iContextSize);
  return b.append(sec).i(-999);
}

}  // namespace

TEST(QlmPropertiesBlock, TheGroupOfClass108InTheFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser& p) { return add_and_write(p, kinds()[10].make()); }));
  const std::string s = testsupport::read_file(path);
  // Type word 1030, ID 13, then the record {20, 56, 108, 2, 16}.
  EXPECT_EQ(s.substr(16, 28), word_bytes({1030, 13, 20, 56, 108, 2, 16}));
  // The file header takes 16 bytes, and type word, ID and record take 28, so the section starts at
  // 44. Its 56 bytes are 16 of context and two values of 20 each: a 16-byte record (size, data
  // bytes, ID, type) and 4 bytes of data. The string's 4 bytes include its closing zero.
  EXPECT_EQ(s.substr(44, 56), word_bytes({1, 1, 4, 0, 16, 4, 5001, 1, 3, 16, 4, 5002, 6}) + std::string("abc\0", 4));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  QLMPropertiesBlock* p = props(*parser, 13);
  EXPECT_EQ(p->GetNumItems(), 2);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetPropertyGroup()->GetID(), 13);
  EXPECT_EQ(std::string(~p->GetInfoString()),
            "*PROPERTIES - ID: 13\nID: 13\nNum properties: 2\nClass Type: QL_CT_SCALAR_SETTINGS (ID: 108)\n"
            "Context: [0]:1  [1]:4  [2]:0  \nQL_PI_LT_LIGHT_CONFIG_TYPE (5001) = 3\nQL_PF_LT_AMBIENT_INT (5002) = abc");
  // ClearData empties the group; a later read gives the file's group again.
  p->ClearData();
  // An empty group has class -1, so the second read has to bring back the class as well as the
  // values.
  EXPECT_EQ(p->GetPropertyGroup()->GetClassType(), -1);
  EXPECT_EQ(p->GetPropertyGroup()->GetNumValues(), 0);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetPropertyGroup()->GetClassType(), 108);
  EXPECT_EQ(p->GetPropertyGroup()->GetNumValues(), 2);
}

TEST(QlmPropertiesBlock, EveryValueTypeTravels) {
  testsupport::TempDir dir;
  auto* p = new QLMPropertiesBlock(nullptr, 1);
  QLPropertyGroupAPI* g = p->GetPropertyGroup();
  g->SetClassType(QL_CT_CUTPLANE);
  g->SetContextID(0, 1);
  g->SetContextID(1, 2);
  QLMatrix4 m(0.0f);
  // Every element differs, so a wrong order shows: in a transposed matrix, v[13] would hold 7
  // instead of 13.
  for (int i = 0; i < 16; ++i) m.v[i] = static_cast<float>(i);
  g->AddInt(1, -7, false);
  g->AddFloat(2, 0.25f, false);
  const unsigned char ub = 7;
  // Set as raw bytes to get a bool whose byte is 7 and not 1. It must read back as true and keep
  // the 7 in the file.
  g->GetOrCreateValue(3, false)->SetRawData(&ub, 1, QL_PT_BOOL);
  g->AddVector(4, QLVector(1, 2, 3), false);
  g->AddMatrix4(5, m, false);
  g->AddString(6, QLString("text"), false);
  g->AddByteColor(7, QLByteColor(10, 20, 30), false);
  g->AddResultID(8, QLResultID(4, 5), false);
  const unsigned char aub[3] = {1, 2, 3};
  // The raw value stands in the middle on purpose: values 10 to 12 read back correctly only if the
  // reader is still in step after it.
  g->GetOrCreateValue(9, false)->SetRawData(aub, 3, QL_PT_RAW);
  g->AddRGBAColor(10, QLRGBAColor(0.1f, 0.2f, 0.3f, 0.4f), false);
  g->AddPartItem(11, QLPartItem(1, 2, 3, 4, 5, 6), false);
  g->AddInt(12, 99, false);
  // The test holds its own reference, because the same block is added to three writers in turn and
  // must outlive each of them. The Release at the end gives it back.
  p->AddRef();
  const std::string path = dir.file("v.qlm");
  for (bool bCompressed : {false, true}) {
    ASSERT_TRUE(write_file(path, bCompressed ? Form::kCompressed : Form::kBinary, [&](QLMParser& w) {
      const bool b = w.AddBlock(p) && p->WriteBlock();
      // Detach the block from this writer before it is added to the next one.
      p->SetParser(nullptr);
      return b;
    }));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMPropertiesBlock* q = props(*parser);
    ASSERT_TRUE(q->ReadBlockData()) << error_text(*q);
    // The raw value travels as its record alone and reads back as nothing.
    EXPECT_EQ(q->GetNumItems(), 12);
    const QLPropertyGroupAPI* r = q->GetPropertyGroup();
    ASSERT_EQ(r->GetNumValues(), 11);
    EXPECT_EQ(r->GetValueByID(1)->GetInt(), -7);
    EXPECT_EQ(r->GetValueByID(2)->GetFloat(), 0.25f);
    EXPECT_TRUE(r->GetValueByID(3)->GetBool());
    EXPECT_EQ(r->GetValueByID(4)->GetVector(), QLVector(1, 2, 3));
    EXPECT_EQ(r->GetValueByID(5)->GetMatrix4().v[13], 13.0f);
    EXPECT_EQ(std::string(~r->GetValueByID(6)->GetString()), "text");
    EXPECT_EQ(r->GetValueByID(7)->GetByteColor(), QLByteColor(10, 20, 30));
    EXPECT_EQ(r->GetValueByID(8)->GetResultID().iSectionID, 5);
    EXPECT_EQ(r->GetValueByID(9), nullptr);
    EXPECT_EQ(r->GetValueByID(10)->GetRGBAColor(), QLRGBAColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(r->GetValueByID(11)->GetPartItem(), QLPartItem(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(r->GetValueByID(12)->GetInt(), 99);
  }
  // The bool's byte and the part item's fields in their file order.
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& w) {
    const bool b = w.AddBlock(p) && p->WriteBlock();
    p->SetParser(nullptr);
    return b;
  }));
  // The last pass of the loop left a compressed file at this path, where these words could not be
  // searched for, hence the third, uncompressed write.
  const std::string s = testsupport::read_file(path);
  // Record size 16, 4 data bytes, ID 3, type 3, value 7: the single byte of the bool is widened to
  // a whole word.
  EXPECT_NE(s.find(word_bytes({16, 4, 3, 3, 7})), std::string::npos);
  EXPECT_NE(s.find(word_bytes({16, 3, 9, 9, 16, 16, 10, 10})), std::string::npos);  // raw: no bytes
  // The item was built as (1, 2, 3, 4, 5, 6), but its first two fields change places in the file.
  // The 24 data bytes are the six words.
  EXPECT_NE(s.find(word_bytes({16, 24, 11, 11, 2, 1, 3, 4, 5, 6})), std::string::npos);
  p->Release();
}

TEST(QlmPropertiesBlock, BlockTypesAndRefusals) {
  testsupport::TempDir dir;
  const std::string path = dir.file("t.qlm");
  // Class 127: written as type 35, read back as a block of type 29.
  ASSERT_TRUE(write_file(path, Form::kBinary, [](QLMParser& p) { return add_and_write(p, kinds()[11].make()); }));
  // The type word is the block type plus 1001, so 35 gives 1036, just as type 29 gives the 1030 of
  // class 108.
  EXPECT_EQ(testsupport::read_file(path).substr(16, 4), word_bytes({1036}));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(props(*parser, 14)->GetType(), QLM_PROPERTIES);
  // ReadFile reads the data of the blocks as well, so no ReadBlockData call is needed before the
  // group is looked at.
  EXPECT_TRUE(parser->ReadFile(nullptr));
  EXPECT_TRUE(props(*parser, 14)->IsRead());
  EXPECT_EQ(props(*parser, 14)->GetPropertyGroup()->GetClassType(), 127);
  // A context still unset, or an ASCII file: nothing of the block is written.
  auto* p = new QLMPropertiesBlock(nullptr, 2);
  p->GetPropertyGroup()->SetClassType(QL_CT_SCALAR_SETTINGS);
  // Only slot 0 is set. Class 108 also uses slots 1 and 2, as its context 1, 4, 0 above shows, so
  // the binary write must refuse this group.
  p->GetPropertyGroup()->SetContextID(0, 1);
  p->AddRef();
  for (Form form : {Form::kBinary, Form::kAscii}) {
    ASSERT_TRUE(write_file(path, form, [&](QLMParser& w) {
      EXPECT_FALSE(w.AddBlock(p) && p->WriteBlock());
      p->SetParser(nullptr);
      // Report success although the block was refused, so that the file is completed and its size
      // can be checked.
      return true;
    }));
    // What remains is the bare file header: 16 bytes in binary, or the 11 characters of
    // "*QLM-1.00" and two line ends.
    EXPECT_EQ(testsupport::read_file(path).size(), form == Form::kBinary ? 16u : 11u);
    EXPECT_NE(error_text(*p).find(form == Form::kBinary ? "Property block (class: 108) has an illegal context"
                                                        : "ASCII Settings not supported"),
              std::string::npos)
        << error_text(*p);
    // Without this, the ASCII pass could still find the message of the binary pass in the block.
    p->ClearError();
  }
  p->Release();
  parser = parse_ascii(dir, "*PROPERTIES 1\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("ASCII Settings not supported"), std::string::npos);
}

TEST(QlmPropertiesBlock, ValuesPassedOverAndDamage) {
  testsupport::TempDir dir;
  // Each case builds a whole file. With bParses false, the parse itself must fail and pszResult is
  // looked up in the parser's error; otherwise it is looked up in what describe_kinds gives. A
  // value passed over must not cost its neighbour: the int of 8 bytes is skipped with all 8, while
  // the raw value states 5 bytes that are not in the file and must not be skipped.
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bParses;
    const char* pszResult;  // the values read, or the error text
  } const kCases[] = {
      {"a string without its zero",
       [] { return block108(1, Bytes().i(16).i(3).i(5002).i(6).raw("abc", 3)); }, true, "5002=abc"},
      {"an int of 8 bytes, then an int",
       [] { return block108(2, Bytes().i(16).i(8).i(1).i(1).i(5).i(6).i(16).i(4).i(2).i(1).i(7)); }, true, "2=7"},
      {"a raw value, then an int",
       [] { return block108(2, Bytes().i(16).i(5).i(1).i(9).i(16).i(4).i(2).i(1).i(7)); }, true, "2=7"},
      {"an unknown type, then an int",
       [] { return block108(2, Bytes().i(16).i(4).i(1).i(42).i(0).i(16).i(4).i(2).i(1).i(7)); }, true, "2=7"},
      {"a value record of 20 bytes",
       [] { return block108(1, Bytes().i(20).i(4).i(2).i(1).i(0).i(7)); }, true, "2=7"},
      {"a value record of 15 bytes", [] { return block108(1, Bytes().i(15).i(4).i(2).i(1).i(7)); }, true,
       "Illegal header size found."},
      {"a string beyond the section",
       [] { return block108(1, Bytes().i(16).i(100).i(5002).i(6).raw("abc", 4)); }, true,
       "Error reading data section of a block into memory"},
      {"two contexts", [] { return block108(1, Bytes().i(16).i(4).i(2).i(1).i(7), 16, 2); }, true,
       "One and only one context per group supported."},
      {"a context of 12 bytes", [] { return block108(1, Bytes().i(16).i(4).i(2).i(1).i(7), 12); }, false,
       "Illegal context size specified"},
      {"10^8 values", [] { return block108(100000000, Bytes()); }, false, "cannot hold 100000000 property values."},
      {"a user class with any context",
       [] {
         // The record states 1000 values and a context size of 99, yet the section has just 8
         // bytes. For class 600 this must still parse, whereas class 108 is refused at the parse
         // for a context size of 12.
         Bytes b;
         b.header(1).i(1036).i(1).i(20).i(8).i(600).i(1000).i(99).i(1).i(5).i(-999);
         return b;
       },
       true, "class 600 context"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string path = dir.file("d.qlm");
    testsupport::write_file(path, c.make().str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    EXPECT_EQ(bOk, c.bParses) << error_text(*parser);
    if (!bOk) {
      EXPECT_NE(error_text(*parser).find(c.pszResult), std::string::npos) << error_text(*parser);
      continue;
    }
    const std::string s = describe_kinds(*parser);
    EXPECT_NE(s.find(c.pszResult), std::string::npos) << s;
  }
}
