// The words of the element and node records that the index builders keep (OlcKeptWords):
// ELEM_RET and NODE_COR answer from them as the plain reads do, over several superelements,
// within any budget, after the records are written or re-indexed or the file is opened again,
// and a record the builder cannot read whole stops the run where the plain reads stop it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/projectfiles/olc_fixture.h"

namespace olc_test {
namespace {

namespace fs = std::filesystem;

constexpr int kElems = 40;                     // per superelement
constexpr int kWidth = 50;
constexpr int kSupels[] = {1, 3};
constexpr std::int64_t kElemBytes = 2 * kElems * 4 * ktr::ELEM_REC_WORDS;
constexpr std::int64_t kNodeBytes = 2 * 2 * (kElems + 1) * 4 * ktr::NODE_FIXED_WORDS;
constexpr std::int64_t kAll = std::int64_t{1} << 30;

struct Answers {
  std::vector<std::array<int, 20>> elems;
  std::vector<std::array<float, 3>> nodes;
  bool operator==(const Answers&) const = default;
};

// Internal numbers of the nodes the elements use (1..41 and width + 1 .. width + 41).
std::vector<int> node_numbers(int width) {
  std::vector<int> out;
  for (int q = 1; q <= kElems + 1; ++q) out.push_back(q);
  for (int q = 1; q <= kElems + 1; ++q) out.push_back(width + q);
  return out;
}

// By hand: element e of superelement s has the nodes e, e + 1, e + 1 + width, e + width
// (external 500 s + q); node q of s lies at (q, s, 0) m.
Answers by_hand(int width) {
  Answers a;
  for (int s : kSupels) {
    for (int e = 1; e <= kElems; ++e) {
      std::array<int, 20> n{};
      const int q[4] = {e, e + 1, e + 1 + width, e + width};
      for (int k = 0; k < 4; ++k) n[static_cast<std::size_t>(k)] = 500 * s + q[k];
      a.elems.push_back(n);
    }
    for (int q : node_numbers(width)) a.nodes.push_back({static_cast<float>(q), static_cast<float>(s), 0.0f});
  }
  return a;
}

class Kept : public OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    budget = ktr::olc_kept_budget();
    src.loads = {{1, 1, 10, 0, 0, 0}};
    src.elements_per_se = kElems;
    src.width = kWidth;
    src.add_part("ROOF", 1, kElems, 1, 1, 1);
    src.add_part("WALL", 1, kElems, 1, 1, 3);
    create("k.olc");
    reattach();
  }
  void TearDown() override {
    ktr::olc_kept_budget() = budget;
    OlcTest::TearDown();
  }
  // The statements of a new run that attaches the file.
  void reattach() {
    ktr::olc_reset();
    plat::unit_close_all();
    statement("OLCFI INI");
    statement("OLCFI OF=k.olc");
  }
  // Attaches the file and brings it onto unit 34 (the index build) within budget b.
  static void open(std::int64_t b) {
    ktr::olc_kept_budget() = b;
    ktr::OLC_STATUS();
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 1, 1, n, "T");
  }
  static Answers ask(int width = kWidth) {
    Answers a;
    for (int s : kSupels) {
      for (int e = 1; e <= kElems; ++e) {
        std::array<int, 20> nodes{};
        ktr::ELEM_RET(s, e, nodes);
        a.elems.push_back(nodes);
      }
      for (int q : node_numbers(width)) {
        std::array<float, 3> xyz{-1, -1, -1};
        ktr::NODE_COR(s, 500 * s + q, xyz);
        a.nodes.push_back(xyz);
      }
    }
    return a;
  }
  // The look-ups of f: answered from the kept words and read from the file.
  static std::pair<std::int64_t, std::int64_t> lookups(const std::function<void()>& f) {
    const ktr::OlcKeptCounts a = ktr::olc_kept_counts();
    f();
    const ktr::OlcKeptCounts b = ktr::olc_kept_counts();
    return {b.kept - a.kept, b.plain - a.plain};
  }
  // The stop report of a run, from its first line to the end of the run.
  static std::vector<std::string> stop_of(const ktr_test::Captured& c, const std::string& first) {
    const auto at = std::find(c.lines.begin(), c.lines.end(), first);
    if (at == c.lines.end()) return {"no report: " + ktr_test::joined(c.lines)};
    return {at, std::find(at, c.lines.end(), " Kestrun execution finished due to found error")};
  }

  std::int64_t budget = 0;
};

constexpr std::int64_t kLookups = 2 * kElems + 2 * 2 * (kElems + 1);

// A budget that keeps a kind answers every look-up of it from memory, one that does not keeps
// nothing of it; the answers are the model's numbers either way. Elements are charged first.
TEST_F(Kept, AnswersAreTheModelsNumbersWithinAnyBudget) {
  struct Case {
    std::int64_t budget;
    std::int64_t bytes;
    std::int64_t kept;   // look-ups answered from memory
  };
  const Case cases[] = {
      {0, 0, 0},
      {100, 0, 0},
      {kNodeBytes, kNodeBytes, 2 * 2 * (kElems + 1)},
      {kElemBytes, kElemBytes, 2 * kElems},
      {kElemBytes + kNodeBytes - 1, kElemBytes, 2 * kElems},
      {kElemBytes + kNodeBytes, kElemBytes + kNodeBytes, kLookups},
      {kAll, kElemBytes + kNodeBytes, kLookups},
  };
  const Answers want = by_hand(kWidth);
  for (const Case& k : cases) {
    reattach();
    auto c = run([&] {
      open(k.budget);
      EXPECT_EQ(ktr::olc_kept_counts().bytes, k.bytes) << k.budget;
      Answers got;
      const auto [kept, plain] = lookups([&] { got = ask(); });
      EXPECT_EQ(got, want) << k.budget;
      EXPECT_EQ(kept, k.kept) << k.budget;
      EXPECT_EQ(plain, kLookups - k.kept) << k.budget;
      // A superelement outside SUPL: no nodes, the coordinates left as they are.
      std::array<int, 20> nodes{};
      nodes.fill(7);
      ktr::ELEM_RET(2, 1, nodes);
      EXPECT_EQ(nodes, (std::array<int, 20>{})) << k.budget;
      std::array<float, 3> xyz{-1, -1, -1};
      ktr::NODE_COR(2, 1001, xyz);
      EXPECT_EQ(xyz[0], -1.0f) << k.budget;
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
}

// An element or node not in the index stops with the plain read's report, kept or not.
TEST_F(Kept, ALookUpOutsideTheIndexStopsAsThePlainReadDoes) {
  struct Case {
    const char* what;
    std::function<void()> ask;
    const char* first;   // first line of the report
    const char* line;    // a line of it
  };
  const Case cases[] = {
      {"element", [] { std::array<int, 20> n{}; ktr::ELEM_RET(3, kElems + 1, n); },
       " ***ERROR found in ELEM_RET READ, REC=      0", "    internal element No.                   41"},
      {"node", [] { std::array<float, 3> x{}; ktr::NODE_COR(1, 500 + kElems + 3, x); },
       " ***ERROR found during an attempt to READ a file record", "    location text:      called from subr. NODE_COR"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> stops[2];
    for (int kept = 0; kept < 2; ++kept) {
      reattach();
      auto c = run([&] {
        open(kept ? kAll : 0);
        EXPECT_EQ(ktr::olc_kept_counts().bytes > 0, kept == 1);
        k.ask();
      });
      EXPECT_EQ(c.status, 1) << k.what;
      stops[kept] = stop_of(c, k.first);
    }
    EXPECT_EQ(stops[1], stops[0]) << k.what;
    EXPECT_TRUE(has_line(stops[0], k.line)) << k.what << "\n" << ktr_test::joined(stops[0]);
  }
}

// Records written anew in the open file (as an analysis run writes its model's elements and
// nodes into it) and indexed again: the look-ups give the new records, never the words kept
// of the old ones; the elements written are read from the file, the nodes indexed again are
// kept again.
TEST_F(Kept, RecordsWrittenAnewAreNeverAnsweredFromOldWords) {
  auto c = run([&] {
    open(kAll);
    EXPECT_EQ(ask(), by_hand(kWidth));
    src.width = kWidth + 10;
    ktr::ELEM_CRE();
    EXPECT_EQ(ktr::olc_kept_counts().bytes, 0);
    ktr::NODE_OLC();
    ktr::NODE_IND();
    EXPECT_EQ(ktr::olc_kept_counts().bytes, kNodeBytes);
    Answers got;
    const auto [kept, plain] = lookups([&] { got = ask(kWidth + 10); });
    EXPECT_EQ(got, by_hand(kWidth + 10));
    EXPECT_EQ(kept, 2 * 2 * (kElems + 1));
    EXPECT_EQ(plain, 2 * kElems);
    // The element index built again from the records keeps their words again.
    ktr::ELEM_REC();
    EXPECT_EQ(ktr::olc_kept_counts().bytes, kElemBytes + kNodeBytes);
    EXPECT_EQ(lookups([&] { got = ask(kWidth + 10); }).second, 0);
    EXPECT_EQ(got, by_hand(kWidth + 10));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// The file closed and opened again (its header unchanged, its records changed meanwhile): the
// words kept of it are dropped and the records read from the file.
TEST_F(Kept, AFileOpenedAgainIsReadFromTheFile) {
  auto c = run([&] {
    open(kAll);
    EXPECT_EQ(ask(), by_hand(kWidth));
    const ktr::OlcFileTables& t = ktr::olc_open_tables();
    // x of the first node record (node 1 of superelement 1) becomes 9.
    const long long at = (ktr::olc_first_node_record(t.head) - 1) * 4 * t.head.recl() + 4 * 4;
    plat::unit_close(ktr::OLC_UNIT);
    std::fstream f("k.olc", std::ios::binary | std::ios::in | std::ios::out);
    const float nine = 9.0f;
    f.seekp(at);
    f.write(reinterpret_cast<const char*>(&nine), 4);
    f.close();
    ktr::olc().cur_olc = 0;
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 2, 1, n, "T");
    EXPECT_EQ(ktr::olc_kept_counts().bytes, 0);
    Answers want = by_hand(kWidth);
    want.nodes[0][0] = 9.0f;
    EXPECT_EQ(ask(), want);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// A file cut short inside its last node record. Cut before its head's end, the index build
// stops; cut inside its coordinates, the build passes and the node's look-up stops: both with
// the report the run gives with nothing kept. Cut after the open, the words read at the open
// answer; with nothing kept the look-up stops as before.
TEST_F(Kept, AFileCutShortStopsAsThePlainReadDoes) {
  const std::vector<char> whole = file_bytes("k.olc");
  const long long recl_bytes = 4LL * ktr::olc_recl(1);
  const long long last_at = static_cast<long long>(whole.size()) - recl_bytes;   // the last record's first byte
  struct Case {
    const char* what;
    long long keep_bytes;    // of the last record; -1 cut after the open
    bool build_stops;
    const char* line;
  };
  const Case cases[] = {
      {"in the key", 4, true, "    location text:  NODE_IND"},
      {"in the coordinates", 20, false, "    location text:      called from subr. NODE_COR"},
      {"after the open", -1, false, "    location text:      called from subr. NODE_COR"},
  };
  const int last_q = kWidth + kElems + 1;   // internal number of the last node of superelement 3
  for (const Case& k : cases) {
    std::vector<std::string> stops[2];
    for (int kept = 0; kept < 2; ++kept) {
      std::ofstream("k.olc", std::ios::binary).write(whole.data(), static_cast<std::streamsize>(whole.size()));
      if (k.keep_bytes >= 0) fs::resize_file("k.olc", static_cast<std::uintmax_t>(last_at + k.keep_bytes));
      reattach();
      std::array<float, 3> xyz{-1, -1, -1}, before{-1, -1, -1};
      auto c = run([&] {
        open(kept ? kAll : 0);
        if (k.keep_bytes < 0) fs::resize_file("k.olc", static_cast<std::uintmax_t>(last_at));
        ktr::NODE_COR(3, 1500 + last_q - 1, before);
        ktr::NODE_COR(3, 1500 + last_q, xyz);
      });
      if (k.build_stops || k.keep_bytes >= 0 || !kept) {
        EXPECT_EQ(c.status, 1) << k.what << kept;
        stops[kept] = stop_of(c, " ***ERROR found during an attempt to READ a file record");
        EXPECT_TRUE(has_line(stops[kept], k.line)) << k.what << kept << "\n" << ktr_test::joined(c.lines);
      } else {
        ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
        EXPECT_EQ(xyz, (std::array<float, 3>{static_cast<float>(last_q), 3.0f, 0.0f}));
      }
      if (!k.build_stops) {
        EXPECT_EQ(before, (std::array<float, 3>{static_cast<float>(last_q - 1), 3.0f, 0.0f})) << k.what << kept;
      }
    }
    if (k.keep_bytes >= 0) {
      EXPECT_EQ(stops[1], stops[0]) << k.what;
    }
  }
}

}  // namespace
}  // namespace olc_test
