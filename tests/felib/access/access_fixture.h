// A started library in a temporary folder for the tests of felib/access: the message
// library's lines go to a print file, the TORVEN print unit's lines are kept, and small
// helpers write text files and read records.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/torven/dg.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace acc {

namespace fs = std::filesystem;
using drevel::i32;
using drevel::i64;

constexpr int PRINT = 45;   // the message library's print unit

class AccessTest : public ::testing::Test {
 public:
  fs::path dir;
  std::vector<std::string> lines;   // TORVEN print unit

  void SetUp() override {
    char tmpl[] = "/tmp/access_test_XXXXXX";
    dir = mkdtemp(tmpl);
    fresh_process();
    drevel::set_dhs_print_hook([this](i64, std::string_view l) { lines.emplace_back(l); });
    std::string prefix = dir.string() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
    plat::OpenSpec s;
    s.path = path("print.txt");
    s.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(PRINT, s), 0);
    if (start_library()) {
      i32 ierr = 0;
      start(ierr);
      ASSERT_EQ(ierr, 0) << joined();
    }
  }
  void TearDown() override {
    i32 st = 0;
    drevel::CLOS73(0, st);
    for (int u : {17, 41, 42, PRINT}) plat::unit_close(u);
    fresh_process();
    drevel::set_dhs_print_hook(nullptr);
    drevel::set_scratch_prefix_hook(nullptr);
    fs::remove_all(dir);
  }
  virtual bool start_library() const { return true; }

  static void fresh_process() {
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
  }
  // KLFTOL as ktr calls it, with the message library on the print file.
  void start(i32& ierr, i32 nunits = 10, i32 iprt = -1, i32 nmd = 4) {
    i32 mc[2] = {21, 22}, md[4] = {23, 24, 25, 26};
    std::vector<i32> many(static_cast<std::size_t>(std::max(nmd, 4)), 27);
    for (int i = 0; i < 4; ++i) many[static_cast<std::size_t>(i)] = md[i];
    drevel::KLFTOL(PRINT, iprt, nunits, mc, nmd, many.data(), ierr);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string prefix() const { return dir.string() + "/"; }

  // What the message library printed so far.
  std::string printed() {
    plat::unit_flush(PRINT);
    return read_file("print.txt");
  }
  bool printed_has(std::string_view text) { return printed().find(text) != std::string::npos; }
  bool has(std::string_view text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::string read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write_file(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name), std::ios::binary);
    out << text;
  }

  // ---- KLF card text ----
  // A record's cards: the name and four values a card, continuation cards of 8 blanks, in
  // fields of W columns (16 or 24).
  static std::string cards(const char* name, const std::vector<double>& v, int w = 16) {
    std::string out;
    for (std::size_t i = 0; i == 0 || i < v.size(); i += 4) {
      std::string l = i == 0 ? drevel::fixed_text(name, 8) : std::string(8, ' ');
      for (std::size_t j = i; j < i + 4 && j < v.size(); ++j) {
        if (w == 24) plat::put_E(l, 24, 16, v[j], 1);
        else plat::put_E(l, 16, 8, v[j], 1);
      }
      out += l + "\n";
    }
    return out;
  }
  static std::string line72(const std::string& t) { return drevel::fixed_text(t, 72) + "\n"; }

  // ---- Card files on a unit as the output or the input base ----
  void open_card_out(int unit, const std::string& name, bool formatted, bool read_only = false) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = read_only ? plat::OpenStatus::Old : plat::OpenStatus::Replace;
    if (read_only) s.action = plat::Action::Read;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    ASSERT_EQ(plat::unit_open(unit, s), 0);
    i32 a = 0, b = unit, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Forgets the output slot (and its card state) and closes the unit.
  void close_card_out(int unit) {
    i32 a = 0, b = -unit, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, drevel::out_slot() ? drevel::out_slot()->kind : "FORMATTED", 0, ierr);
    plat::unit_close(unit);
  }
  void open_card_in(int unit, const std::string& name, bool formatted) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = plat::OpenStatus::Old;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    s.action = plat::Action::Read;
    ASSERT_EQ(plat::unit_open(unit, s), 0);
    i32 a = unit, b = 0, ierr = 0;
    drevel::SRES73(a, formatted ? "FORMATTED" : "UNFORMATTED", b, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void close_card_in(int unit) {
    i32 a = -unit, b = 0, ierr = 0;
    drevel::SRES73(a, drevel::in_slot() ? drevel::in_slot()->kind : "FORMATTED", b, "DEFAULT", 0, ierr);
    plat::unit_close(unit);
  }

  // ---- Bases ----
  std::string open73(i32 ifile, const std::string& name, const std::string& status) {
    std::string st = drevel::fixed_text(status, 8);
    drevel::OPEN73(ifile, "", path(name), "", st);
    return drevel::trim_right(st);
  }
  void close_bases() {
    i32 st = 0;
    drevel::CLOS73(0, st);
  }
  // BASE.KLF (or .KLU, .FEM) of the folder read into the new TORVEN file OUT on MD-file 1.
  i32 convert(const std::string& base, const std::string& out, const char* filtyp = "KLF") {
    EXPECT_EQ(open73(1, out, "NEW"), "EMPTY");
    i32 ierr = 0;
    drevel::KLFREH(prefix(), base, 0, filtyp, "NONE", 1, 17, 0, ierr);
    close_bases();
    return ierr;
  }
  // The TORVEN file NAME as the input base with superelement ISUP selected.
  i32 open_kln(const std::string& name, i32 isup = 0) {
    EXPECT_EQ(open73(1, name, "READ"), "RESULTS");
    i32 st = 0;
    drevel::CSEL73(isup, st);
    return st;
  }
  // A record by keys (at most MAXBUF words); the status.
  i32 get(const std::string& name, std::vector<i32> keys, std::vector<float>& out, i32 maxbuf = 2000) {
    out.assign(static_cast<std::size_t>(maxbuf), 0.0f);
    i32 nw = 0, ierr = 0;
    if (keys.empty()) keys.push_back(1);
    drevel::GRES73(name, nw, keys.data(), static_cast<i32>(keys.size()), out.data(), maxbuf, ierr);
    out.resize(static_cast<std::size_t>(std::clamp(nw, 0, maxbuf)));
    return ierr;
  }
  i32 put(const std::string& name, std::vector<float> rec) {
    i32 nw = static_cast<i32>(rec.size()), maxbuf = nw, ierr = 0;
    drevel::PRES73(name, nw, rec.data(), maxbuf, ierr);
    return ierr;
  }
};

}  // namespace acc
