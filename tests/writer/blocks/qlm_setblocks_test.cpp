// Set and element-properties blocks: groups by element block, indices and IDs, the declared
// total, empty groups, the element block ID 0, the reference checks and damaged records.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// The cast is unchecked and relies on the lookup being made by block type, so the type constant
// and the class named in the cast must be changed together.
QLMSetBlock* set_block(QLMParser& parser, int iID = 1) {
  return static_cast<QLMSetBlock*>(parser.GetBlockByID(QLM_SET, iID));
}
QLMElementPropertiesBlock* eprops(QLMParser& parser, int iID = 1) {
  return static_cast<QLMElementPropertiesBlock*>(parser.GetBlockByID(QLM_ELEMENTPROPERTIES, iID));
}

}  // namespace

// Items are grouped by the element block ID passed last: 5, 6 and 7 all go to block 3 and share
// group 0, while 9 opens group 1 for block 4. That gives two groups and 3 + 1 = 4 items.
TEST(QlmSetBlocks, GroupsAndTotals) {
  auto* p = new QLMSetBlock(nullptr, -1);
  // This block is not handed to a parser, so the test takes its own reference and gives it back at
  // the end.
  p->AddRef();
  EXPECT_TRUE(p->AddItem(5, 3));
  const int ai[] = {6, 7};
  EXPECT_TRUE(p->AddItems(ai, 2, 3));
  EXPECT_TRUE(p->AddItem(9, 4));
  ASSERT_EQ(p->GetNumGroups(), 2);
  EXPECT_EQ(p->GetGroup(0)->m_aiItems.GetNumItems(), 3);
  EXPECT_EQ(p->GetGroup(1)->m_aiItems[0], 9);
  EXPECT_EQ(p->GetGroup(2), nullptr);
  EXPECT_EQ(p->GetTotalNumItems(), 4);
  // A refused type must leave the earlier one in place.
  EXPECT_FALSE(p->SetItemType(3));
  EXPECT_EQ(p->GetItemType(), QLM_SET_ITEM_ELEMENTS);
  // A null array is refused here because the count is 2. With a count of 0 it is accepted and
  // still makes a group, as the next test does for element block 5.
  EXPECT_FALSE(p->AddItems(nullptr, 2, 3));
  EXPECT_FALSE(p->AddItems(ai, -1, 3));
  p->Release();
}

TEST(QlmSetBlocks, WrittenAndReadInEveryForm) {
  testsupport::TempDir dir;
  const std::string path = dir.file("s.qlm");
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    ASSERT_TRUE(write_file(path, form, [](QLMParser& w) {
      auto* ids = new QLMSetBlock(nullptr, 1);
      ids->SetItemsSpecifiedAsIDs(true);
      // At 90 characters the name is longer than the fixed name field of the binary forms, which
      // gives back 79, while the ASCII form keeps it whole.
      ids->SetName(QLString(std::string(90, 'n').c_str()));
      const int ai[] = {10, 20};
      ids->AddItems(ai, 2, 0);
      ids->AddItems(nullptr, 0, 5);  // a group of no items
      auto* indices = new QLMSetBlock(nullptr, 2);
      indices->SetGeometryID(1);
      // Indices are zero-based in memory and one-based in the ASCII file: this 0 is written as 1
      // and read back as 0. The IDs 10 and 20 of the other set are written unchanged.
      indices->AddItem(0, 1);
      return add_and_write(w, ids) && add_and_write(w, indices);
    }));
    if (form == Form::kAscii) {
      EXPECT_EQ(testsupport::read_file(path),
                "*QLM-1.00\n\n*SET 1\n%NAME \"" + std::string(90, 'n') + "\"\n%TOTAL_NUM_ITEMS 2\n%ELEMENT_SET\n"
                "%MAP_ITEM_IDS\n%BLOCK #0\n10\n20\n%BLOCK #5\n\n*SET 2\n%GEOMETRY_ID 1\n%TOTAL_NUM_ITEMS 1\n"
                "%ELEMENT_SET\n%MAP_ITEM_INDICES\n%BLOCK #1\n1\n\n");
    }
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLMSetBlock* p = set_block(*parser);
    EXPECT_EQ(p->GetNumGroups(), 2);
    EXPECT_EQ(p->GetTotalNumItems(), 2);  // declared
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    EXPECT_EQ(describe_kinds(*parser),
              "*SET 1: name=" + std::string(form == Form::kAscii ? 90 : 79, 'n') +
                  " set -1 ids 1 total 2 [#0: 10 20] [#5:]\n*SET 2: name= set -1 ids 0 total 1 [#1: 0]\n");
    // ClearData empties the item arrays but keeps the groups, so the second read fills group 0
    // with two items again instead of adding to the old ones.
    p->ClearData();
    EXPECT_EQ(p->GetGroup(0)->m_aiItems.GetNumItems(), 0);
    EXPECT_EQ(p->GetGroup(0)->m_iMapToElementBlockID, 0);
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(p->GetGroup(0)->m_aiItems.GetNumItems(), 2);
  }
  // A parsed set not yet read, and no declared total: the largest int.
  bool bOk = false;
  auto parser = parse_ascii(dir, "*SET 1\n%BLOCK #1\n3\n", &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(set_block(*parser)->GetTotalNumItems(), 2147483647);
  ASSERT_TRUE(set_block(*parser)->ReadBlockData());
  // Once the data is read, the total comes from the items actually held.
  EXPECT_EQ(set_block(*parser)->GetTotalNumItems(), 1);
  // The stray 3 has no group to belong to, and this is found by the parse itself, before
  // ReadBlockData is called.
  parser = parse_ascii(dir, "*SET 1\n%NAME \"x\"\n3\n%BLOCK #1\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("SetBlock has data before the first %BLOCK identifier.\nBlock Type: *SET. ID: 1"),
            std::string::npos);
  auto* pEmpty = new QLMSetBlock(nullptr, 3);
  const std::string out = dir.file("e.qlm");
  // A set without groups is refused, unlike a set with a group of no items. The lambda returns
  // true so that only the block's refusal is tested, not the writing of the file around it.
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    EXPECT_FALSE(add_and_write(w, pEmpty));
    EXPECT_NE(error_text(*pEmpty).find("No item blocks in block"), std::string::npos);
    return true;
  }));
}

// In each case the parse must already fail, so that a damaged count or size is caught before the
// block's data is asked for.
TEST(QlmSetBlocks, DamagedSets) {
  testsupport::TempDir dir;
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bParses;
    const char* pszText;
  } const kCases[] = {
      {"record of 108 bytes", [] { Bytes b; b.header(1).i(1033).i(1).i(108).i(0).i(-999); return b; }, false,
       "Illegal header size found."},
      {"10^9 groups",
       [] { Bytes b; b.header(1).i(1033).i(1).i(112).i(0).i(-1).name("").i(4).i(0).i(1000000000).i(-1).i(0).i(-999); return b; },
       false, "cannot hold 1000000000 item groups."},
      {"10^9 items in a group",
       [] {
         // The record size of 112 counts its own size word, the section size and the 80 bytes of
         // the name. The section's 12 bytes are used up by the group record (size 12, block 2,
         // item count), so nothing is left for the items it announces.
         Bytes b;
         b.header(1).i(1033).i(1).i(112).i(12).i(-1).name("").i(4).i(0).i(1).i(-1).i(0).i(12).i(2).i(1000000000).i(-999);
         return b;
       },
       false, "Error reading data section of a block into memory"},
      {"group record of 8 bytes",
       [] { Bytes b; b.header(1).i(1033).i(1).i(112).i(12).i(-1).name("").i(4).i(0).i(1).i(-1).i(0).i(8).i(2).i(0).i(-999); return b; },
       false, "Illegal header size found."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string path = dir.file("d.qlm");
    testsupport::write_file(path, c.make().str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    EXPECT_EQ(bOk, c.bParses);
    EXPECT_NE(error_text(*parser).find(c.pszText), std::string::npos) << error_text(*parser);
  }
}

TEST(QlmSetBlocks, ElementProperties) {
  testsupport::TempDir dir;
  const std::string sElements = "*NODES 1\n0 0 0\n*ELEMENTS 0\n%NODES #1\n%POINTS\n1\n1\n";
  bool bOk = false;
  // A data line counts when it starts with a number: "7 with a word" gives 7 and "word 8" gives
  // nothing. The two IDs left match the two elements in sElements, which the reference check below
  // depends on.
  auto parser = parse_ascii(dir, "*ELEMENTPROPERTIES 1\n%NAME \"P\"\n%ELEMENTS #0\n5\n7 with a word\nword 8\n" + sElements, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMElementPropertiesBlock* p = eprops(*parser);
  EXPECT_EQ(p->GetNumItems(), 2);
  EXPECT_EQ(p->GetElementBlockID(), 0);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(ids(p->GetPropertyIDs()), " 5 7");
  // Element block 0 is a block like any other.
  EXPECT_TRUE(p->CheckReferences()) << error_text(*p);
  // Only the IDs are dropped. The count of 2 stays, so the block can be read again.
  p->ClearData();
  EXPECT_EQ(p->GetPropertyIDs().GetNumItems(), 0);
  EXPECT_EQ(p->GetNumItems(), 2);
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(ids(p->GetPropertyIDs()), " 5 7");
  // Emptied, the block cannot be written: it holds fewer IDs than it counts.
  p->ClearData();
  const std::string out = dir.file("out.qlm");
  ASSERT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    // The block is lent to the writing parser for this one call and then returned to the parser
    // that read it.
    p->SetParser(&w);
    EXPECT_FALSE(p->WriteBlock());
    p->SetParser(parser.get());
    return true;
  }));
  // Only the file's opening line is there, so the refusal came before any part of the block was
  // written.
  EXPECT_EQ(testsupport::read_file(out), "*QLM-1.00\n\n");
  EXPECT_NE(error_text(*p).find("The block holds fewer property IDs than it counts"), std::string::npos);
  // All three files parse. Wrong references show only when CheckReferences is called, since it
  // needs the element block that stands later in the file.
  struct {
    std::string sFile;
    const char* pszError;
  } const kCases[] = {
      {"*ELEMENTPROPERTIES 1\n5\n" + sElements, "No element block is specified in *ELEMENTPROPERTIES block."},
      {"*ELEMENTPROPERTIES 1\n%ELEMENTS #4\n5\n" + sElements, "Element block (*ELEMENTS) with ID = 4 not found in file"},
      {"*ELEMENTPROPERTIES 1\n%ELEMENTS #0\n5\n" + sElements,
       "Element block (*ELEMENTS) with ID = 0 has got 2 elements  while element properties block *ELEMENTPROPERTIES "
       "with ID = 1 has got 1 property IDs. These numbers must be equal."},
  };
  for (const auto& c : kCases) {
    parser = parse_ascii(dir, c.sFile, &bOk);
    ASSERT_TRUE(bOk);
    EXPECT_FALSE(eprops(*parser)->CheckReferences());
    EXPECT_NE(error_text(*eprops(*parser)).find(c.pszError), std::string::npos) << error_text(*eprops(*parser));
  }
  auto* pNew = new QLMElementPropertiesBlock(nullptr, 2);
  pNew->AddRef();
  EXPECT_FALSE(pNew->CheckReferences());
  EXPECT_NE(error_text(*pNew).find("Element propeties block not parsed"), std::string::npos);
  pNew->Release();
  // Binary: 10^9 IDs cannot stand in the section.
  Bytes b;
  // The record's 96 bytes are two size words, the ID count, the element block ID and the 80-byte
  // name. The section is declared as 4 bytes, room for one ID.
  b.header(1).i(1035).i(1).i(96).i(4).i(1000000000).i(0).name("").i(5).i(-999);
  const std::string path = dir.file("d.qlm");
  testsupport::write_file(path, b.str());
  parser = parse(path, &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("cannot hold 1000000000 property IDs."), std::string::npos);
  // An empty block in each form.
  for (Form form : {Form::kAscii, Form::kBinary}) {
    // Zero IDs held and zero counted agree, so this block may be written, unlike the cleared one
    // above.
    ASSERT_TRUE(write_file(path, form, [](QLMParser& w) {
      auto* e = new QLMElementPropertiesBlock(nullptr, 3);
      e->SetElementBlockID(0);
      return add_and_write(w, e);
    }));
    parser = parse(path, &bOk);
    ASSERT_TRUE(bOk);
    ASSERT_TRUE(eprops(*parser, 3)->ReadBlockData());
    EXPECT_EQ(eprops(*parser, 3)->GetPropertyIDs().GetNumItems(), 0);
  }
}
