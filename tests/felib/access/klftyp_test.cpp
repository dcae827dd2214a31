// The record-type table walked and searched through the exported KLFTYP, and the file-kind
// extensions of KLFEXT; the result-file names of CSRNAM.
#include <cstring>

#include "felib/access/api.h"
#include "felib/fixed_field.h"
#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

// Receives everything one KLFTYP call returns. The text fields have fixed widths and no
// terminating NUL, so they must be read with an explicit length, as nm() does. The codes lie end
// to end, four characters each, which lets the call take a pointer to the first one.
struct Slot {
  char name[8], group[4], descr[50], keycod[3][4], refcod[5][4];
  i32 col[6] = {0, 0, 0, 0, 0, 0}, keypos[3] = {0, 0, 0}, keyknd[3] = {0, 0, 0}, refpos[5] = {0, 0, 0, 0, 0},
      refknd[5] = {0, 0, 0, 0, 0}, ierr = 0;
  std::string nm() const { return std::string(name, 8); }
};

// The name goes in padded to 8 characters and comes back as the name of the slot found. The
// closing numbers are the lengths of the five text arguments in order: name, group, description,
// key codes, reference codes. The place of the walk is not in the returned Slot but is kept
// between calls, so the order of calls matters: option 1 starts the walk, 2 steps on, 0 searches
// by name.
Slot klftyp(i32 iopt, const std::string& name = "") {
  Slot s;
  drevel::field_out(s.name, 8, name);
  KLFTYP(&iopt, s.name, s.group, s.descr, &s.col[0], &s.col[1], &s.col[2], &s.col[3], &s.col[4], &s.col[5],
         &s.keycod[0][0], s.keypos, s.keyknd, &s.refcod[0][0], s.refpos, s.refknd, &s.ierr, 8, 4, 50, 4, 4);
  return s;
}

class KlftypTest : public AccessTest {};

TEST_F(KlftypTest, TheWalkReturns178SlotsAndEndsAtIend) {
  std::vector<std::string> names;
  Slot s = klftyp(1);
  for (;;) {
    // The name is stored before the status is tested because the last slot arrives together with
    // status 1; testing first would lose IEND and give 177 names. The limit of 200 ends the test
    // if that status never comes.
    names.push_back(s.nm());
    if (s.ierr != 0) break;
    ASSERT_LT(names.size(), 200u);
    s = klftyp(2);
  }
  ASSERT_EQ(names.size(), 178u);
  EXPECT_EQ(s.ierr, 1);
  EXPECT_EQ(names.back(), "IEND    ");
  EXPECT_EQ(names[0], "IDENT   ");
  EXPECT_EQ(names[52], std::string(8, '\0'));   // the spare slot 53
  EXPECT_EQ(names[53], "SPROSELE");
  EXPECT_EQ(names[81], "GELREF1 ");
  EXPECT_EQ(names[176], "W2MOTSUM");
  // Stepping past the end is harmless and repeatable: it yields question marks and does not wrap
  // round to IDENT.
  EXPECT_EQ(klftyp(2).nm(), "????????");
  EXPECT_EQ(klftyp(2).nm(), "????????");
  EXPECT_EQ(klftyp(3).nm(), "????????");
  EXPECT_EQ(klftyp(-1).ierr, -1);
}

TEST_F(KlftypTest, SlotsFoundByName) {
  Slot s = klftyp(0, "GELREF1");
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(std::string(s.group, 4), "MODL");
  EXPECT_EQ(drevel::trim_right(std::string(s.descr, 50)), "Element - references");
  EXPECT_EQ(std::vector<i32>(s.col, s.col + 6), (std::vector<i32>{0, 0, 0, 0, 1, 5}));
  EXPECT_EQ(std::string(s.keycod[0], 4), "ELEM");
  EXPECT_EQ(s.keypos[0], 2);
  EXPECT_EQ(s.keyknd[0], 1);
  const char* refs[5] = {"MATE", "SECT", "TRAN", "ECCE", "FIXA"};
  const i32 pos[5] = {3, -1, -1, -1, -1}, knd[5] = {2, 3, 3, 1, 1};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(std::string(s.refcod[k], 4), refs[k]);
    EXPECT_EQ(s.refpos[k], pos[k]);
    EXPECT_EQ(s.refknd[k], knd[k]);
  }
  // The end mark belongs to the walk only; a search finds IEND with status 0.
  s = klftyp(0, "IEND");
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(drevel::trim_right(std::string(s.descr, 50)), "Superelement - end of file");
  s = klftyp(0, "HIERARCH");
  EXPECT_EQ(std::vector<i32>(s.col, s.col + 6), (std::vector<i32>{0, 0, 0, 1, 1, 3}));
  EXPECT_EQ(std::string(s.keycod[1], 4), "SUPE");
  EXPECT_EQ(s.refpos[2], -1);
  s = klftyp(0, "GELMNT2");
  // Four NULs, not four blanks, so a comparison with a blank-padded text would fail.
  EXPECT_EQ(std::string(s.keycod[1], 4), std::string(4, '\0'));   // the empty descriptor
  s = klftyp(0, "TDSETNAM");
  EXPECT_EQ(s.col[1], 1);   // a text record
  EXPECT_EQ(klftyp(0, "NOSUCH").ierr, -4);
  // A search keeps the walk's place.
  klftyp(1);
  // The walk stands on slot 1, IDENT, when the search jumps to AMDLOAD. The next step still
  // returns slot 2, TEXT, and not the slot after AMDLOAD.
  klftyp(0, "AMDLOAD");
  EXPECT_EQ(klftyp(2).nm(), "TEXT    ");
}

TEST_F(KlftypTest, ExtensionsAreLookedUpBy3CharactersAndSet) {
  char ext[20];
  auto get = [&](const char* kind) {
    // The kind is passed with its exact length and needs no padding, while the answer fills the
    // whole field with trailing blanks, which are trimmed.
    KLFEXT(kind, ext, std::strlen(kind), sizeof ext);
    return drevel::trim_right(std::string(ext, sizeof ext));
  };
  EXPECT_EQ(get("KLN"), ".KLN");
  EXPECT_EQ(get("KLU"), ".KLU");
  EXPECT_EQ(get("KLFX"), ".KLF");
  EXPECT_EQ(get("FEM-FILE"), ".FEM");
  drevel::field_out(ext, sizeof ext, ".INP");
  // With the SET- prefix the second argument is read instead of written: the kind after the
  // prefix, FEM, takes the extension held in ext.
  KLFEXT("SET-FEM  ", ext, 9, sizeof ext);
  EXPECT_EQ(get("FEM"), ".INP");
  EXPECT_EQ(get("SET-"), "");
  EXPECT_TRUE(printed_has("KLFEXT called with unknown file type: SET-")) << printed();
  // A FEM file opened afterwards has the extension set.
  write_file("T3.INP", cards("IDENT", {1, 3, 0, 0}) + cards("IEND", {0, 0, 0, 0}));
  std::string form = "FORMATTED", full;
  i32 ios = 0;
  // The name is built from prefix, "T", the number 3 and the extension now set for FEM, giving
  // T3.INP.
  drevel::KLFOFM(prefix(), "T", 3, form, 17, 0, full, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(full, path("T3.INP"));
}

TEST(Csrnam, NamesAndFieldLengths) {
  // The reference number is added only when above 1: 1 and 12 give R12, 3 and 12 give R12H3. The
  // latter needs five characters, so a field of 3 is refused with -1 and not cut.
  struct {
    i32 ihref, isupty;
    std::size_t len;
    std::string name;
    i32 status;
  } cases[] = {{1, 12, 8, "R12", 0}, {3, 12, 8, "R12H3", 0}, {3, 12, 3, "", -1}, {1, 12, 2, "", -1},
               {0, 12, 8, "", -2}, {2, 0, 8, "", -3},     {5, 123456, 16, "R123456H5", 0}};
  for (const auto& c : cases) {
    // Filling the field with x shows that a refused call still blanks all of it, since the
    // expected text is then blanks only.
    std::vector<char> field(c.len, 'x');
    i32 st = 0;
    CSRNAM(&c.ihref, &c.isupty, field.data(), &st, c.len);
    EXPECT_EQ(st, c.status) << c.ihref << " " << c.isupty;
    EXPECT_EQ(std::string(field.begin(), field.end()), drevel::fixed_text(c.name, c.len));
  }
}

}  // namespace
}  // namespace acc
