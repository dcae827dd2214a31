// The tests of the FE analysis runs: a work folder with the listing caught, statements run
// through the dispatch, T-files written as card text, and the card files read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/drivers/dispatch.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_fixture.h"
#include "tests/program/feresults/fe_fixture.h"

namespace ana_test {

using fe_test::statement;

// f with the listing caught and the end of the run trapped; the other units stay as f left
// them, so the card files and the design-case files can be read afterwards.
inline ktr_test::Captured capture_keeping_units(const std::function<void()>& f) {
  return ktr_test::capture_listing(f, false);
}

// One record as card text: the name and four E16.8 values a card, continuation cards after.
inline std::string cards(const std::string& name, const std::vector<double>& v) {
  std::string out;
  for (std::size_t i = 0; i == 0 || i < v.size(); i += 4) {
    std::string l = i == 0 ? name : std::string();
    l.resize(8, ' ');
    for (std::size_t j = i; j < i + 4; ++j) plat::put_E(l, 16, 8, j < v.size() ? v[j] : 0.0);
    out += l + "\n";
  }
  return out;
}
inline std::string iend() { return cards("IEND", {0, 0, 0, 0}); }

// The lines of a file, as written (no trimming).
inline std::vector<std::string> raw_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    out.push_back(text.substr(a, b - a));
    a = b + 1;
  }
  return out;
}

inline bool has(const ktr_test::Captured& c, const std::string& want) {
  for (const auto& l : c.lines)
    if (l == want) return true;
  return false;
}

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    statement("NONLI INI");
    statement("RFILE INI");
  }
  void TearDown() override {
    statement("NONLI INI");
    statement("RFILE INI");
    ktr::analysis_model() = ktr::AnalysisModel{};
    ktr::card_counts_reset();
    ktr::card_count(ktr::CARD_TPLOA) = ktr::card_count(ktr::CARD_WPLOA) = 0;
  }
  ktr_test::Captured run(const std::function<void()>& f) { return capture_keeping_units(f); }
  ktr_test::Captured lines(const std::vector<std::string>& l) {
    return run([&] {
      for (const std::string& s : l) statement(s);
    });
  }
  // The T-file of the run, open on unit 41 as the manager leaves it.
  void tfile(const std::string& text, const std::string& name = "T1.FEM") {
    dir.write(name, text);
    ktr::rfile_data().tfile = name;
    ASSERT_EQ(ktr::OPEN_SEQ(ktr::TFILE_UNIT, name, "FORMATTED", "OLD"), 0);
  }
  // Record r of a card file.
  static std::string card(ktr::CardFileId f, int r) {
    ktr::Card c;
    EXPECT_EQ(plat::unit_read_rec(ktr::card_file(f).unit, r, c.c.data(), ktr::CARD_LEN), 0) << r;
    return std::string(c.text());
  }
  static std::vector<std::string> records(ktr::CardFileId f) {
    std::vector<std::string> out;
    for (int r = 1; r <= ktr::card_count(f); ++r) out.push_back(card(f, r));
    return out;
  }

  ktr_test::WorkDir dir;
};

// A card padded to 72 columns.
inline std::string c72(const std::string& line) {
  std::string s = line.substr(0, std::min<std::size_t>(line.size(), 72));
  s.resize(72, ' ');
  return s;
}

}  // namespace ana_test
