// A KLN result file written record by record for the query tests: groups defined with their
// codes, records put in, superelements stored, then the file reopened for reading with one
// superelement selected. CD arrays for the matrix store and the sorting come from the
// unit/array table.
#pragma once

#include <string>
#include <vector>

#include "felib/torven/dg.h"
#include "tests/felib/access/access_fixture.h"

namespace acc {

class ModelTest : public AccessTest {
 public:
  std::string file_name = "model.KLN";

  void begin(const std::string& name = "model.KLN") {
    file_name = name;
    i32 ierr = 0;
    drevel::CLOS73(0, ierr);
    std::string st = drevel::fixed_text("NEW", 8);
    drevel::OPEN73(1, "", path(name), "", st);
    ASSERT_EQ(drevel::trim_right(st), "EMPTY") << joined();
  }
  // A group outside the fixed name table: CODE is kind x 10 + keys (precision 1).
  void group(const std::string& name, i32 code) {
    i32 itab[3] = {-1, 0, 0}, st = 0;
    drevel::PTAB73(name, itab, code, st);
    ASSERT_EQ(st, 0) << name << "\n" << joined();
  }
  // The result groups of the queries with their codes.
  void result_groups() {
    for (const char* g : {"RDRESREF", "RDRESCMB", "RDSTRESS", "RDFORCES", "RDIELCOR", "RSUPTRAN"}) group(g, 1);
    for (const char* g : {"RDPOINTS", "RVSTRESS", "RVFORCES"}) group(g, 2);
  }
  void put(const std::string& name, std::vector<float> rec) {
    rec[0] = static_cast<float>(rec.size());
    i32 nw = static_cast<i32>(rec.size()), maxbuf = nw, ierr = 0;
    drevel::PRES73(name, nw, rec.data(), maxbuf, ierr);
    ASSERT_EQ(ierr, 0) << name << "\n" << joined();
  }
  // A text record of a one-key text group: its name CNAME and one line.
  void text(const std::string& name, i32 key, const std::string& cname, const std::string& line = "") {
    std::string l = line;
    l.resize(80, ' ');
    i32 ierr = 0;
    drevel::PTXT73(name, &key, 1, cname, 1, l.data(), 80, 1, ierr);
    ASSERT_EQ(ierr, 0) << name << "\n" << joined();
  }
  // Stores the superelement written so far as SUP and starts the next one.
  void store(i32 sup) {
    i32 ierr = 0;
    drevel::PSEL73(sup, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    drevel::RSEL73(ierr);
  }
  // Closes the file, opens it again ("READ", or "OLD" to write into it) and selects SUP.
  void reopen(i32 sup = 1, const std::string& how = "READ") {
    i32 ierr = 0;
    drevel::CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    std::string st = drevel::fixed_text(how, 8);
    drevel::OPEN73(1, "", path(file_name), "", st);
    ASSERT_EQ(drevel::trim_right(st), "RESULTS") << joined();
    i32 a = 1, b = 1;
    drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, ierr);
    ASSERT_GE(ierr, 0) << joined();
    select(sup);
  }
  void select(i32 sup) {
    i32 isup = sup, ierr = 0;
    drevel::CSEL73(isup, ierr);
    ASSERT_EQ(ierr, 0) << joined();
  }
  // A free CD array of the unit/array table.
  i32 cd_array() {
    i32 slot = 0, ierr = 0;
    drevel::ASCR73("TEST", "TEST ARRAY", slot, ierr);
    EXPECT_EQ(ierr, 0);
    return slot;
  }
};

}  // namespace acc
