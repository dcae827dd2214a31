// The interface-file readers: opening FEM files in either form, the file of an instance, load
// files, lists of instances, and bad files (missing, illegal kind, bad numbers, counts at odds
// with their cards, truncated) with the records read before a failure kept.
#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

class ReadersTest : public AccessTest {
 public:
  std::string small_model(int type = 4, int level = 1) {
    return cards("IDENT", {double(level), double(type), 0, 0}) + cards("GNODE", {101, 1, 6, 0}) +
           cards("GCOORD", {1, 0.5, 1.5, 2.5}) + cards("IEND", {0, 0, 0, 0});
  }
  // The same records as an unformatted file: name and four 4-byte values a record.
  std::string unformatted_model() {
    std::string out;
    auto rec = [&](const char* name, std::vector<float> v) {
      std::string body = drevel::fixed_text(name, 8);
      v.resize(4, 0.0f);
      body.append(reinterpret_cast<const char*>(v.data()), 16);
      std::uint32_t n = static_cast<std::uint32_t>(body.size());
      out.append(reinterpret_cast<const char*>(&n), 4);
      out += body;
      out.append(reinterpret_cast<const char*>(&n), 4);
    };
    rec("IDENT", {1, 4, 0, 0});
    rec("GNODE", {101, 1, 6, 0});
    rec("IEND", {0, 0, 0, 0});
    return out;
  }
  i32 read_top(const std::string& name, const char* filtyp, i32 iprint = 1) {
    EXPECT_EQ(open73(1, "r.KLN", "NEW"), "EMPTY");
    i32 ierr = 0;
    drevel::KLFREH(prefix(), name, 0, filtyp, "NONE", 1, 17, iprint, ierr);
    return ierr;
  }
};

TEST_F(ReadersTest, FemFilesInEitherFormAndEmpty) {
  write_file("T4.FEM", unformatted_model());
  std::string form = "FORMATTED", full;
  i32 ios = 0;
  drevel::KLFOFM(prefix(), "T", 4, form, 17, 1, full, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(form, "UNFORMATTED");
  EXPECT_EQ(full, path("T4.FEM"));
  plat::unit_close(17);
  std::string p = printed();
  EXPECT_NE(p.find(path("T4.FEM")), std::string::npos) << p;
  EXPECT_NE(p.find("is not a FORMATTED file."), std::string::npos) << p;
  EXPECT_NE(p.find("Trying UNFORMATTED read instead."), std::string::npos) << p;
  // Read through, the unformatted file gives its records.
  ASSERT_EQ(open73(1, "u.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  drevel::KLFREH(prefix(), "T", 4, "FEM", "NONE", 1, 17, 0, ierr);
  EXPECT_EQ(ierr, 0) << printed();
  close_bases();
  ASSERT_EQ(open_kln("u.KLN"), 0);
  std::vector<float> r;
  EXPECT_EQ(get("GNODE", {1}, r), 0);
  close_bases();
  // An empty FEM file is taken in the form given.
  write_file("E.FEM", "");
  form = "FORMATTED";
  drevel::KLFOFM(prefix(), "E", 0, form, 17, 1, full, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(form, "FORMATTED");
  plat::unit_close(17);
  // Neither form: the status of the second attempt.
  write_file("X.FEM", "\x01\x02garbage");
  drevel::KLFOFM(prefix(), "X", 0, form, 17, 0, full, ios);
  EXPECT_GT(ios, 0);
}

TEST_F(ReadersTest, MissingFilesAndIllegalKinds) {
  EXPECT_EQ(read_top("nothere", "KLF"), -1);
  EXPECT_TRUE(printed_has("Cannot read " + path("nothere.KLF"))) << printed();
  close_bases();
  fs::remove(path("r.KLN"));
  EXPECT_EQ(read_top("model", "XYZ"), -1);
  EXPECT_TRUE(printed_has("KLFREH called with illegal FILTYP: XYZ. It must be FEM, KLF or KLU.")) << printed();
  // The file of instance 2 with no HIERARCH record and no type: "T" and the FEM extension.
  i32 ierr = 0;
  drevel::KLFRET(prefix(), 2, 0, "FEM", 1, 17, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed_has("Cannot read " + path("T.FEM"))) << printed();
  drevel::KLFRET(prefix(), 2, 0, "KLQ", 1, 17, 0, ierr);
  EXPECT_TRUE(printed_has("KLFRET called with illegal FILTYP: KLQ. It must be FEM, KLF or KLU.")) << printed();
  // A load option that is not a form word: the load file is not read.
  write_file("L4.FEM", small_model());
  drevel::KLFREL(prefix(), 1, "NOFORM", 1, 17, 0, ierr);
  EXPECT_EQ(ierr, 1);
}

TEST_F(ReadersTest, BadCardsEndTheReadWithTheCardAndTheStatus) {
  const std::string good = cards("IDENT", {1, 4, 0, 0}) + cards("GNODE", {101, 1, 6, 0});
  struct Case {
    const char* what;
    std::string tail;
    const char* card;
    const char* line;
  } cases[] = {
      {"a bad number", "GCOORD    1.0000000E+00 x.00000000E+00\n", "GCOORD", "     Error reading formatted results file."},
      {"a count above its cards", cards("RDRESREF", {12, 1, 2, 3, 4, 5, 6, 7}) + cards("IEND", {0, 0, 0, 0}),
       "RDRESREF", "     Card IEND     stands among the values of a record: its count disagrees with its cards."},
      {"a file cut inside a record", cards("RDRESREF", {12, 1, 2, 3, 4, 5, 6, 7}), "RDRESREF",
       "     End of file inside the values of a record."},
      {"a file cut before its end card", "", "GNODE", "     End of result file data."},
      {"a key beyond what the file could fill", cards("GCOORD", {1e9, 0, 0, 0}) + cards("IEND", {0, 0, 0, 0}),
       "GCOORD", "     Maximum reference value exceeded. IDGR: GCOORD   NREF:   1 IREF:  1000000000"},
      {"a length the file cannot hold", cards("RDRESREF", {1e9, 1, 2, 3}) + cards("IEND", {0, 0, 0, 0}),
       "RDRESREF", "     Record RDRESREF of  1000000000 words is longer than its file."},
      {"a table beyond what the file could fill", cards("RVSTRESS", {-3, 1e6, 1e6}) + cards("IEND", {0, 0, 0, 0}),
       "RVSTRESS", "     Maximum reference value exceeded. IDGR: RVSTRESS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_bases();
    fs::remove(path("r.KLN"));
    write_file("bad.KLF", good + c.tail);
    lines.clear();
    EXPECT_EQ(read_top("bad", "KLF"), -1);
    std::string p = printed();
    EXPECT_NE(p.find("Cannot read " + path("bad.KLF")), std::string::npos) << p;
    EXPECT_NE(p.find(std::string("Data group ") + drevel::fixed_text(c.card, 8) + ", status"), std::string::npos) << p;
    EXPECT_TRUE(has(c.line)) << joined();
    // The records before the failure stay in the base.
    close_bases();
    ASSERT_EQ(open_kln("r.KLN"), 0);
    std::vector<float> r;
    EXPECT_EQ(get("IDENT", {1}, r), 0);
  }
}

TEST_F(ReadersTest, LoadFilesAndListsOfInstances) {
  // The top file with two placed instances of type 4 and their loads.
  std::string top = cards("IDENT", {2, 7, 0, 0});
  for (int e = 1; e <= 3; ++e) top += cards("GELMNT2", {double(e), 0, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  top += cards("IEND", {0, 0, 0, 0});
  write_file("TOP.FEM", top);
  write_file("T4.FEM", small_model(4));
  write_file("L4.FEM", cards("TDLOAD", {4, 1, 0, 109}) + "        dead load\n" + cards("BNLOAD", {1, 0, 0, 0, 101, 0, 0, -9.81}) +
                           cards("IEND", {0, 0, 0, 0}));
  ASSERT_EQ(open73(1, "top.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  // The hierarchy alone (the instances are read below, each type once).
  drevel::KLFREH(prefix(), "TOP", 0, "FEM", "NONE", 1, 17, 0, ierr);
  ASSERT_EQ(ierr, 0) << printed();
  std::vector<float> buf(1024);
  i32 top_ref = 1, n = 0;
  drevel::CREHIR(1, top_ref, 2, n, 1024, buf.data(), ierr);
  ASSERT_EQ(ierr, 0) << printed();
  ASSERT_EQ(n, 3);
  float rec[9] = {8, 0, 4, 0, 1, 0, 1, 0};
  i32 st = 0, first = 1;
  drevel::CSEL73(first, st);
  for (int ref = 2; ref <= 4; ++ref) {
    rec[1] = rec[5] = static_cast<float>(ref);
    i32 mb = 8;
    drevel::PRES73("HIERARCH", 8, rec, mb, st);
    ASSERT_GE(st, 0);
    float tran[18] = {18, static_cast<float>(ref), 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    mb = 18;
    drevel::PRES73("HSUPTRAN", 18, tran, mb, st);
    ASSERT_GE(st, 0);
  }
  drevel::PSEL73(1, st);
  ASSERT_GE(st, 0);
  const i32 list[3] = {2, 3, 4};
  lines.clear();
  drevel::KLFSIN(list, 3, "ONE", "IFDATA", "UPDATE", prefix(), "FEM", "FORMATTED", 1, 17, 1, ierr);
  EXPECT_EQ(ierr, 0) << printed();
  std::string p = printed();
  std::size_t reads = 0;
  for (std::size_t at = p.find("Reading " + path("T4.FEM")); at != std::string::npos;
       at = p.find("Reading " + path("T4.FEM"), at + 1))
    ++reads;
  EXPECT_EQ(reads, 1u) << p;   // the type's file once
  // The instance read has its model, its loads and its transformation; the others are
  // empty, and IFDATA gives them none.
  i32 sup = 2;
  drevel::CSEL73(sup, st);
  ASSERT_EQ(st, 0);
  std::vector<float> r;
  EXPECT_EQ(get("GCOORD", {1}, r), 0);
  EXPECT_EQ(get("BNLOAD", {1, 101}, r), 7352);
  EXPECT_EQ(get("RSUPTRAN", {1}, r), 0);
  sup = 3;
  drevel::CSEL73(sup, st);
  EXPECT_EQ(st, 7345);
  // Indices numbered in list order.
  sup = 1;
  drevel::CSEL73(sup, st);
  for (i32 ref : {2, 3, 4}) {
    ASSERT_EQ(get("HIERARCH", {ref}, r), 0);
    EXPECT_EQ(r[3], static_cast<float>(ref - 1)) << ref;
  }
}

}  // namespace
}  // namespace acc
