// The element and node records of an OLC-file held in memory (OlcRecordHold): ELEM_RET and
// NODE_COR answer as the plain reads do, by the model's own numbers, within any budget, on a
// file cut short (the same stop) and after the file is opened again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "program/projectfiles/olc_elements.h"
#include "program/projectfiles/olc_fixture.h"

namespace olc_test {
namespace {

namespace fs = std::filesystem;

constexpr int kElems = 700;    // two element blocks
constexpr int kWidth = 800;    // nodes 1..701 and 801..1501: three node blocks

struct Answers {
  std::vector<std::array<int, 20>> elems;
  std::vector<std::array<float, 3>> nodes;
  bool operator==(const Answers&) const = default;
};

// External node numbers of the file, in record order.
std::vector<int> node_numbers() {
  std::vector<int> out;
  for (int q = 1; q <= kElems + 1; ++q) out.push_back(500 + q);
  for (int q = kWidth + 1; q <= kElems + 1 + kWidth; ++q) out.push_back(500 + q);
  return out;
}

class Hold : public OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    src.loads = {{1, 1, 10, 0, 0, 0}};
    src.elements_per_se = kElems;
    src.width = kWidth;
    src.add_part("ROOF", 1, 35, 1, 20);
    create("h.olc");
    ktr::olc_reset();
    plat::unit_close_all();
    statement("OLCFI INI");
    statement("OLCFI OF=h.olc");
  }
  // Attaches the file and brings it onto unit 34.
  static void open() {
    ktr::OLC_STATUS();
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 1, 1, n, "T");
  }
  // Every element's nodes (elements 1..700) and every node's coordinates, in record order.
  static Answers ask() {
    Answers a;
    for (int e = 1; e <= kElems; ++e) {
      std::array<int, 20> nodes{};
      ktr::ELEM_RET(1, e, nodes);
      a.elems.push_back(nodes);
    }
    for (int q : node_numbers()) {
      std::array<float, 3> xyz{-1, -1, -1};
      ktr::NODE_COR(1, q, xyz);
      a.nodes.push_back(xyz);
    }
    return a;
  }
};

TEST_F(Hold, HeldAnswersAreThePlainReadsAndTheModelsNumbers) {
  auto c = run([] {
    open();
    const Answers plain = ask();
    // By hand: element e has the nodes e, e + 1, e + 1 + width, e + width (external 500 + q);
    // node q lies at x = q, y = 1 (metres).
    EXPECT_EQ(plain.elems[99][0], 600);
    EXPECT_EQ(plain.elems[99][2], 601 + kWidth);
    EXPECT_EQ(plain.elems[99][4], 0);
    EXPECT_EQ(plain.nodes[kElems + 1][0], static_cast<float>(kWidth + 1));
    EXPECT_EQ(plain.nodes[5][1], 1.0f);
    {
      ktr::OlcRecordHold hold(std::int64_t{1} << 30);
      EXPECT_EQ(ask(), plain);
      EXPECT_EQ(ask(), plain);   // the second time from memory alone
      const ktr::OlcHeldCounts n = ktr::olc_held_counts();
      EXPECT_EQ(n.blocks, 2 + 3);
      EXPECT_EQ(n.plain, 0);
      EXPECT_EQ(n.bytes, kElems * 4 * ktr::ELEM_REC_WORDS + static_cast<std::int64_t>(node_numbers().size()) * 4 * ktr::NODE_FIXED_WORDS);
    }
    EXPECT_EQ(ktr::olc_held_counts().bytes, 0);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// Over the budget a block stays on the plain reads; the answers never change.
TEST_F(Hold, ABlockOverTheBudgetIsReadPlainly) {
  struct Case {
    std::int64_t budget;
    std::int64_t blocks;
  };
  const std::int64_t elem_block = 512 * 4 * ktr::ELEM_REC_WORDS;
  const Case cases[] = {{0, 0}, {100, 0}, {elem_block, 1}, {elem_block + 512 * 4 * ktr::NODE_FIXED_WORDS, 2}};
  auto c = run([&] {
    open();
    const Answers plain = ask();
    for (const Case& k : cases) {
      ktr::OlcRecordHold hold(k.budget);
      EXPECT_EQ(ask(), plain) << k.budget;
      const ktr::OlcHeldCounts n = ktr::olc_held_counts();
      EXPECT_EQ(n.blocks, k.blocks) << k.budget;
      EXPECT_LE(n.bytes, k.budget);
      EXPECT_GT(n.plain, 0);
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// A file cut short after its indexes were built: the nodes before the cut answer, the first
// node past it stops with the plain read's report, hold or no hold.
TEST_F(Hold, AFileCutShortStopsAsThePlainReadDoes) {
  const std::vector<char> whole = file_bytes("h.olc");
  const int last_node = kElems + 1 + kWidth;   // internal number of the last node record
  std::vector<std::string> stops[2];
  for (int held = 0; held < 2; ++held) {
    std::ofstream("h.olc", std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size()));
    std::array<float, 3> before{};
    auto c = run([&] {
      open();
      const ktr::OlcFileTables& t = ktr::olc_open_tables();
      const long long last = ktr::olc_first_node_record(t.head) + t.head.nodes() - 1;
      fs::resize_file("h.olc", static_cast<std::uintmax_t>(last - 50) * 4 * plat::unit_recl_words(ktr::OLC_UNIT));
      std::optional<ktr::OlcRecordHold> hold;
      if (held) hold.emplace(std::int64_t{1} << 30);
      std::array<int, 20> nodes{};
      ktr::ELEM_RET(1, kElems, nodes);
      EXPECT_EQ(nodes[0], 500 + kElems);
      ktr::NODE_COR(1, 500 + last_node - 50, before);   // the last record kept
      if (held) {
        EXPECT_EQ(ktr::olc_held_counts().plain, 1);   // its block could not be held
      }
      std::array<float, 3> xyz{};
      ktr::NODE_COR(1, 500 + last_node - 49, xyz);       // the first one cut
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(before[0], static_cast<float>(last_node - 50)) << held;
    // The report, from its first line to the end of the run.
    const auto at = std::find(c.lines.begin(), c.lines.end(), " ***ERROR found during an attempt to READ a file record");
    ASSERT_NE(at, c.lines.end()) << ktr_test::joined(c.lines);
    const auto end = std::find(at, c.lines.end(), " Kestrun execution finished due to found error");
    stops[held].assign(at, end);
    ktr::olc_reset();
    plat::unit_close_all();
    statement("OLCFI INI");
    statement("OLCFI OF=h.olc");
  }
  EXPECT_EQ(stops[1], stops[0]);
  EXPECT_TRUE(has_line(stops[0], "    location text:      called from subr. NODE_COR")) << ktr_test::joined(stops[0]);
}

// The file opened again (another run's look-up after the unit was closed): what was held of
// it is dropped and read anew.
TEST_F(Hold, AFileOpenedAgainIsReadAnew) {
  auto c = run([] {
    open();
    const Answers plain = ask();
    ktr::OlcRecordHold hold(std::int64_t{1} << 30);
    EXPECT_EQ(ask(), plain);
    EXPECT_GT(ktr::olc_held_counts().bytes, 0);
    plat::unit_close(ktr::OLC_UNIT);
    ktr::olc().cur_olc = 0;
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 2, 1, n, "T");
    EXPECT_EQ(ktr::olc_held_counts().bytes, 0);
    EXPECT_EQ(ask(), plain);
    EXPECT_EQ(ktr::olc_held_counts().blocks, 2 * (2 + 3));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace olc_test
