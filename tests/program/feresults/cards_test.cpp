// LOADC_SEC on a direct-access card file and MORSE_UPD on MORSE.NLI with an in-test analysis
// model (element kinds and material matrices).
#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/fe_cards.h"
#include "program/feresults/fea_services.h"
#include "program/run/files.h"
#include "tests/program/feresults/aba_fixture.h"

namespace fe_test {
namespace {

using ktr_test::joined;

std::string card(const std::string& name, std::initializer_list<double> v) {
  std::string c = card_text(name, v);
  c.resize(ktr::CARD_BYTES, ' ');
  return c;
}

// A card file of these cards on `unit`, one per record.
void card_file(int unit, const std::string& name, const std::vector<std::string>& cards) {
  ASSERT_EQ(ktr::OPEN_DA(unit, name, "UNFORMATTED", "NEW", ktr::CARD_BYTES / 4), 0);
  for (std::size_t k = 0; k < cards.size(); ++k)
    ASSERT_EQ(plat::unit_write_rec(unit, static_cast<long long>(k + 1), cards[k].data(), cards[k].size()), 0);
}

std::string record(int unit, long long r) {
  std::string c(ktr::CARD_BYTES, ' ');
  EXPECT_EQ(plat::unit_read_rec(unit, r, c.data(), c.size()), 0);
  return c;
}

TEST_F(FeTest, ContinuationCards) {
  const std::vector<std::string> cards = {card("LCASE", {1, 2, 3, 4}),
                                          card("", {1.5, -2.5, 3.25, 4e-3}),
                                          // A field without a point has 8 implied decimals.
                                          "        " + std::string(16, ' ') + "       123456789" + std::string(32, ' '),
                                          card("LCASE", {5, 6, 7, 8}),
                                          card("", {9, 10, 11, 12}),
                                          card("", {13, 14, 15, 16})};
  auto c = ktr_test::capture_listing([&] {
    card_file(ktr::LCASE_UNIT, "LCASE.NLI", cards);
    auto& v = ktr::LOADC_VAL();
    v.fill(-1);
    // The position on the last record: nothing is read.
    int i = 6;
    ktr::LOADC_SEC(ktr::LCASE_UNIT, 6, i);
    EXPECT_EQ(i, 6);
    EXPECT_EQ(v[0], -1);
    // Two continuation cards, then a named one: 8 values, two records on.
    i = 1;
    ktr::LOADC_SEC(ktr::LCASE_UNIT, 6, i);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 9), (std::vector<double>{1.5, -2.5, 3.25, 4e-3, 0, 1.23456789, 0, 0, -1}));
    // Continuation cards to the end of the file.
    i = 4;
    ktr::LOADC_SEC(ktr::LCASE_UNIT, 6, i);
    EXPECT_EQ(i, 6);
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 8), (std::vector<double>{9, 10, 11, 12, 13, 14, 15, 16}));
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);

  // Fourteen continuation cards do not fit the 52 values.
  std::vector<std::string> long_record = {card("LCASE", {1, 2, 3, 4})};
  for (int k = 1; k <= 14; ++k) long_record.push_back(card("", {double(k), 0, 0, 0}));
  c = ktr_test::capture_listing([&] {
    card_file(ktr::LCASE_UNIT, "LCASE.NLI", long_record);
    int i = 1;
    ktr::LOADC_SEC(ktr::LCASE_UNIT, 15, i);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : card record No.        1 on unit  55 has more than 13 continuation cards",
                                 " " + std::string(ktr::trimmed(long_record[0])),
                                 ktr::label_int("    the 14th continuation card is record No.", 9, 15), "    subr. LOADC_SEC"}))
      << joined(c.lines);
  // A field that is no number is a failed read.
  c = ktr_test::capture_listing([&] {
    card_file(ktr::LCASE_UNIT, "LCASE.NLI", {card("LCASE", {1, 2, 3, 4}), "        " + std::string(16, ' ') + "      1.2.3     "});
    int i = 1;
    ktr::LOADC_SEC(ktr::LCASE_UNIT, 2, i);
  });
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                 "    file unit No.                  =     55", "    file record No.                =      2",
                                 "    location text:      subr. LOADC_SEC"}))
      << joined(c.lines);
}

// Kinds and material matrices of an analysis model (D[k] = 1000 e + k + 1).
class Model final : public ktr::AnalysisServices {
 public:
  explicit Model(std::vector<int> kinds) : kinds_(std::move(kinds)) { ktr::set_analysis_services(this); }
  ~Model() override { ktr::set_analysis_services(nullptr); }
  int element_count() override { return static_cast<int>(kinds_.size()); }
  int element_kind(int e) override { return kinds_[static_cast<std::size_t>(e - 1)]; }
  void material_matrix(int e, std::array<double, 20>& d) override {
    for (int k = 0; k < 20; ++k) d[static_cast<std::size_t>(k)] = 1000.0 * e + k + 1;
  }

 private:
  std::vector<int> kinds_;
};

// MORSE.NLI with blocks of 18 cards: value v of record r is 100 r + v (1-based in the card).
std::vector<std::string> morse_blocks(int blocks) {
  std::vector<std::string> cards;
  for (int r = 1; r <= 18 * blocks + 1; ++r)
    cards.push_back(card(r % 18 == 1 ? "MORSSEL" : "", {100.0 * r + 1, 100.0 * r + 2, 100.0 * r + 3, 100.0 * r + 4}));
  return cards;
}

TEST_F(FeTest, MorsselCardsOfTheVariableStiffnessElements) {
  const std::vector<std::string> before = morse_blocks(3);
  Model model({9, 1, 10, 5, 9});   // variable: elements 1, 3 and 5
  auto c = ktr_test::capture_listing([&] {
    card_file(ktr::MORSE_UNIT, "MORSE.NLI", before);
    ktr::MORSE_UPD();
    for (int r = 1; r <= static_cast<int>(before.size()); ++r) {
      const std::string now = record(ktr::MORSE_UNIT, r);
      const int n = (r - 1) / 18 + 1, at = (r - 1) % 18 + 1;   // block and card within it
      if (at < 2 || at > 14 || n > 3) {
        EXPECT_EQ(now, before[static_cast<std::size_t>(r - 1)]) << r;
        continue;
      }
      EXPECT_EQ(now.substr(0, 8), before[static_cast<std::size_t>(r - 1)].substr(0, 8)) << r;
      const int element = std::array{1, 3, 5}[static_cast<std::size_t>(n - 1)];
      for (int k = 1; k <= 4; ++k) {
        const int value = 4 * (at - 2) + k;   // 1..52 within the block
        double want = 100.0 * r + k;
        if (value >= 5 && value <= 10) want = 1000.0 * element + (value - 4);
        if (value >= 26 && value <= 31) want = 1000.0 * element + (value - 25) + 6;
        if (value >= 47 && value <= 52) want = 1000.0 * element + (value - 46) + 12;
        double got = 0;
        ASSERT_TRUE(ktr::card_field(now, k, got)) << r;
        EXPECT_DOUBLE_EQ(got, want) << "record " << r << " field " << k;
      }
    }
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  // No variable-stiffness element: the file stays as it was.
  Model none({1, 2, 5});
  c = ktr_test::capture_listing([&] {
    card_file(ktr::MORSE_UNIT, "MORSE.NLI", before);
    ktr::MORSE_UPD();
    for (int r = 1; r <= static_cast<int>(before.size()); ++r) EXPECT_EQ(record(ktr::MORSE_UNIT, r), before[static_cast<std::size_t>(r - 1)]);
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  // A block missing from the file: READ_ERR with unit 50 and the record.
  Model four({9, 9, 9, 9});
  c = ktr_test::capture_listing([&] {
    card_file(ktr::MORSE_UNIT, "MORSE.NLI", before);
    ktr::MORSE_UPD();
  });
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                 "    file unit No.                  =     50", "    file record No.                =     56",
                                 "    location text:  MORSE_UPD"}))
      << joined(c.lines);
}

}  // namespace
}  // namespace fe_test
