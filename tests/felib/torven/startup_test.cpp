// Start of the I/O system, its parameters, status texts, packed texts and CD arrays.
#include "dhs_fixture.h"
#include "felib/torven/api.h"

using namespace drevel;

namespace {

// Checks the start of the whole system and the services around it: parameters, status texts,
// packed texts, CD arrays and the zeroing of the work array. Tests of the start go through run,
// which calls OPEN00 and returns IERR; the CD tests start the system and then write and read
// elements by array number. IERR and the descriptors are shared state that outlives a call, so
// tests reset the system between starts and clear IERR after an expected error. One test closes
// the storage and opens it again to show that the arrays come back from disk.
class StartTest : public DhsTest {
 protected:
  // Lists left empty get defaults, and each holds at least one entry even for a count of 0, so a
  // valid pointer goes to OPEN00. OPEN00 may change nsf and nwr, and the two optional pointers
  // hand the changed values back. A negative nsf is legal, hence the absolute value for the sizes.
  i64 run(i64 ncda, i64 nmdf, i64 nsf, i64 nwr, std::vector<i64> mmdfu = {}, std::vector<i64> mcdfu = {0, 0},
          std::vector<i64> mnwsr = {}, i64* nsf_out = nullptr, i64* nwr_out = nullptr) {
    std::vector<i64> mnws(static_cast<std::size_t>(std::max<i64>(nmdf, 1)), 1);
    if (mmdfu.empty()) mmdfu.assign(static_cast<std::size_t>(std::max<i64>(nmdf, 1)), 0);
    std::vector<i64> msfu(static_cast<std::size_t>(std::max<i64>(std::abs(nsf), 1)), 0);
    if (mnwsr.empty()) mnwsr.assign(msfu.size(), 64);
    OPEN00(ncda, nmdf, nsf, nwr, mnwsr.data(), mnws.data(), mcdfu.data(), mmdfu.data(), msfu.data());
    if (nsf_out) *nsf_out = nsf;
    if (nwr_out) *nwr_out = nwr;
    return dhs().IERR;
  }
};

TEST_F(StartTest, ArgumentErrorsAndTheirReport) {
  struct Case {
    i64 ncda, nmdf, nsf, nwr;
    std::vector<i64> mmdfu, mcdfu;
    i64 want;
  } cases[] = {
      {201, 0, 0, 0, {}, {0, 0}, -2}, {9, 1, 0, 0, {23}, {0, 0}, -2},  {0, 26, 0, 0, {}, {0, 0}, -3},
      {0, 0, 26, 0, {}, {0, 0}, -4},  {30, 0, 0, 1000000, {}, {0, 0}, -5}, {30, 0, 0, 0, {}, {-1, 2}, -8},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh system, or the error and files of the case before would carry over.
    dhs_reset();
    lines.clear();
    EXPECT_EQ(run(c.ncda, c.nmdf, c.nsf, c.nwr, c.mmdfu, c.mcdfu), c.want) << c.ncda << " " << c.nmdf;
    EXPECT_TRUE(has(" *** ERROR RETURN FROM OPEN00 ***"));
    EXPECT_TRUE(has("     ERROR FLAG =" + I(3, c.want)));
  }
  dhs_reset();
  lines.clear();
  run(201, 0, 0, 0);
  // The printed NWR is already the default of 1024, although 0 was passed in.
  EXPECT_TRUE(has("     ENTERING OPEN00 : NCDA= 201 NMDF=   0 NSF=   0 NWR= 1024"));
  // Save-file sectors up to (NIWORK - 111) / 2 words.
  dhs_reset();
  // With 1000000 words, (1000000 - 111) / 2 = 499944.5 rounds down to 499944, so 499945 is the
  // first size refused.
  EXPECT_EQ(run(0, 0, 1, 0, {}, {0, 0}, {499944}), 0);
  dhs_reset();
  EXPECT_EQ(run(0, 0, 1, 0, {}, {0, 0}, {499945}), -6);
  // A failing step is reported as -1.
  dhs_reset();
  i64 l = 3000;
  IDHS00("LENGT", l, 1);
  // BUOP01 on its own sets -5 for a work array this small; OPEN00 replaces that by its own -1 but
  // the message still tells the cause.
  EXPECT_EQ(run(0, 0, 0, 0), -1);
  EXPECT_TRUE(has("Insufficient buffer area: LENGTH="));
}

TEST_F(StartTest, EmptyStartBuildsThePoolAndPrintsTheHeading) {
  i64 nwr = 0, nsf = 0;
  // A sector size of 1 is raised to 1024, and the caller sees the new value.
  EXPECT_EQ(run(0, 0, 0, 1, {}, {0, 0}, {}, &nsf, &nwr), 0);
  EXPECT_EQ(nwr, 1024);
  EXPECT_EQ(dhs().NBUF, 968);
  EXPECT_TRUE(has("1    CONTROL INFORMATION FROM TORVEN DATA HANDLING SYSTEM."));
  EXPECT_TRUE(has("     Subroutine library version : TORVEN 8.4-02 /26-FEB-2016/DP"));
  dhs_reset();
  // The minus sign asks for a restart: the flag is set and the count comes back as 2.
  EXPECT_EQ(run(0, 0, -2, 0, {}, {0, 0}, {}, &nsf), 0);
  EXPECT_EQ(nsf, 2);
  EXPECT_TRUE(dhs().restart);
  // The full start of the library: CD storage and accounts.
  dhs_reset();
  lines.clear();
  EXPECT_EQ(run(30, 4, 0, 0, {}, {91, 92}), 0) << joined();
  EXPECT_TRUE(has("     ALLOCATION ACCOUNT OPENED FOR  30 CD-ARRAYS"));
  EXPECT_EQ(ICDR00(10, 1), 1024);
  EXPECT_EQ(ICDR00(10, 10), 51);
  // The row of file 1 starts at element 11 of the account array, so 11 + 4 is its fifth element.
  EXPECT_EQ(ICDR00(10, 11 + 4), 1025);   // IPL1 of file 1
}

TEST_F(StartTest, MdFilesOpenedAtTheStartGetAScratchCatalogue) {
  dhs().IPSWMD = -1;
  // Only file 1 has a unit, 23, and is opened at the start. File 2 has unit 0 and its account
  // stays empty, as a[0] shows.
  EXPECT_EQ(run(30, 2, 0, 0, {23, 0}, {91, 92}), 0) << joined();
  EXPECT_TRUE(has("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.   1"));
  i64 a[10];
  account_read(1, a);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[5], MXPHYS_DA + 1);
  account_read(2, a);
  EXPECT_EQ(a[0], 0);
  std::int32_t u[4];
  i64 p = 1;
  MARS02(1, p, 4, u);
  i64 nch, nw;
  // The packed name takes three 4-byte units: one for the lengths and two for the seven
  // characters. The next field is therefore u[3].
  EXPECT_EQ(trim_right(unpack_text(u, 3, nch, nw)), "SCRATCH");
  EXPECT_EQ(u[3], 6);
  i64 f = 1;
  // 2049 = 2 x 1024 + 1 is the first 4-byte unit behind one page of 1024 words.
  EXPECT_EQ(IAMS03(f, 1), 2049);
}

TEST_F(StartTest, ParametersByName) {
  i64 v = 0;
  // Option 1 sets a parameter and option 2 reads it into v. Since v is overwritten by a read, it
  // is given a value again before each set.
  IDHS00("NWR", v, 2);
  EXPECT_EQ(v, 1024);
  v = 5;
  IDHS00("NSF", v, 1);
  EXPECT_TRUE(has("     Not allowed to change parameter: NSF"));
  EXPECT_EQ(dhs().NSF, 0);
  v = 5;
  // This set has no effect either: the flag stays false.
  IDHS00("LMASY", v, 1);
  EXPECT_FALSE(dhs().LMASY);
  lines.clear();
  IDHS00("BOGUS", v, 2);
  EXPECT_TRUE(has("Parameter name not recognized :BOGUS"));
  EXPECT_TRUE(has(" *** ERROR return from IDHS00 ***"));
  v = 2000000;
  IDHS00("LENGT", v, 1);
  EXPECT_EQ(dhs().LENGT, 1000000);   // above the work array's capacity: refused
  EXPECT_TRUE(has("LENGT must lie in 1 .. 1000000"));
  lines.clear();
  IDHS00("LENGT", v, 3);
  EXPECT_TRUE(has("Option value not recognized :         3"));
  v = 4;
  // The number in the name counts from 1 and the array from 0, so IPSW05 is entry 4.
  IDHS00("IPSW05", v, 1);
  EXPECT_EQ(dhs().IPSW[4], 4);
  v = 0;
  IDHS00("LZERO", v, 1);
  EXPECT_FALSE(dhs().LZERO);
  IDHS00("LZERO", v, 2);
  EXPECT_EQ(v, 0);
  v = 33;
  IDHS00("IERR", v, 1);
  EXPECT_EQ(dhs().IERR, 33);
}

TEST_F(StartTest, PrecisionOfMdFiles) {
  start();
  ASSERT_EQ(open(1, "a.KLN", "NEW"), "EMPTY");
  dhs().IPSWMD = 0;
  i64 f = 1, p = 7;
  MDPR00(1, &f, &p);
  // The precision is kept in the last three decimal digits of the word, so a value such as 2007
  // means precision 7.
  EXPECT_EQ(W(indu_of(1) + D_AREA) % 1000, 7);
  EXPECT_TRUE(has("     MD-FILE    1 IS SET TO  OTHER PRECISION   BUFFERED DATA TRANSFER WITH SECTOR SIZE   256 VARIABLES"));
  f = 9;
  MDPR00(1, &f, &p);
  EXPECT_EQ(dhs().IERR, -2);
}

TEST(StatusText, TableAndPlaceholder) {
  struct Case {
    std::int32_t code;
    std::string text;
  } cases[] = {
      {7301, "End of result file."},
      {-7301, "End of result file."},
      {7356, "Record is empty or destroyed."},
      {7357, "ERROR MESSAGE NOT DEFINED,      7357"},
      {7300, "ERROR MESSAGE NOT DEFINED,      7300"},
      {7320, "ERROR MESSAGE NOT DEFINED,      7320"},
      {-7320, "ERROR MESSAGE NOT DEFINED,     -7320"},
      {17301, "ERROR MESSAGE NOT DEFINED,     17301"},
      {0, "ERROR MESSAGE NOT DEFINED,         0"},
      {7399, "ERROR MESSAGE NOT DEFINED,      7399"},
  };
  for (const Case& c : cases) {
    char t[164];
    RINF73(&c.code, t, sizeof t);
    // The text is filled with blanks and has no closing null, so the string is built from the full
    // length and then trimmed.
    std::string s(t, sizeof t);
    EXPECT_EQ(trim_right(s), c.text) << c.code;
  }
  char t[20];
  std::int32_t c = 7399;
  RINF73(&c, t, sizeof t);
  // A short buffer gets as many characters as fit, here 20, again without a closing null.
  EXPECT_EQ(std::string(t, 20), "ERROR MESSAGE NOT DE");
}

TEST(PackedText, PackAndUnpack) {
  std::int32_t w[32];
  i64 nch = -1, nwd = -1, one = 1, two = 2;
  char empty[1] = {' '};
  // Mode 1 packs and mode 2 unpacks. The first word holds 256 x characters + words, the word count
  // including that first word; an empty text still takes 2 words.
  CHAR08(empty, &nch, w, &nwd, &one, 0);
  EXPECT_EQ(nch, 0);
  EXPECT_EQ(nwd, 2);
  EXPECT_EQ(w[0], 2);
  char out[8];
  CHAR08(out, &nch, w, &nwd, &two, sizeof out);
  EXPECT_EQ(nch, 0);
  EXPECT_EQ(std::string(out, 8), "        ");
  char five[] = "ABCDE";
  CHAR08(five, &nch, w, &nwd, &one, 5);
  EXPECT_EQ(nwd, 3);
  // Five characters fill two words of four, plus the length word: 256 x 5 + 3 = 1283.
  EXPECT_EQ(w[0], 256 * 5 + 3);
  CHAR08(out, &nch, w, &nwd, &two, sizeof out);
  EXPECT_EQ(nch, 5);
  EXPECT_EQ(std::string(out, 8), "ABCDE   ");
  char eight[] = "FILENAME";
  CHAR08(eight, &nch, w, &nwd, &one, 8);
  EXPECT_EQ(w[0], 2051);
  std::string longer(100, 'x');
  CHAR08(longer.data(), &nch, w, &nwd, &one, longer.size());
  // Text is cut at 80 characters, which gives 80 / 4 + 1 = 21 words.
  EXPECT_EQ(nch, 80);
  EXPECT_EQ(nwd, 21);
  w[0] = 256 * 1 + 5;   // claims more words than its characters fill
  CHAR08(out, &nch, w, &nwd, &two, sizeof out);
  // Such a length word gives no characters, but its word count of 5 is still handed back.
  EXPECT_EQ(nch, 0);
  EXPECT_EQ(nwd, 5);
  char id[7], prod[40], ver[4], n1[3], n2[3], date[14];
  // Each field is exactly as long as stated at the end of the call: longer text is cut, as the
  // version is to 4 characters, and shorter text is filled with blanks.
  VRNS00(id, prod, ver, n1, n2, date, 7, 40, 4, 3, 3, 14);
  EXPECT_EQ(std::string(id, 7), "TORVEND");
  EXPECT_EQ(std::string(ver, 4), "8.4-");
  EXPECT_EQ(std::string(date, 14), "26-FEB-2016   ");
  EXPECT_EQ(std::string(n1, 3), "   ");
}

class CdTest : public DhsTest {};

TEST_F(CdTest, WordsAcrossPagesAndTheirLimits) {
  // The work array is smaller than the 60000 elements written, so pages have to leave the buffers
  // and be read back.
  i64 l = 40000;
  IDHS00("LENGT", l, 1);
  start();
  std::vector<i64> v(60000), got(60000);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<i64>(i * 3 + 1);
  i64 ip = 1;
  NCDW01(5, ip, 60000, v.data());
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(ip, 60001);
  ip = 1;
  NCDR01(5, ip, 60000, got.data());
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(got, v);
  // Elements 1021 and 1022 lie on pages 0 and 1.
  EXPECT_EQ(ICDR00(5, 1021), v[1020]);
  i64 head = W(cd_desc(5) + 3);
  // A page keeps the number of its first element in its first word, found behind the 6-word buffer
  // header. With 1021 elements a page, the second page starts at 1022.
  EXPECT_EQ(W(head + 6), 1);
  EXPECT_EQ(ICDR00(5, 1022), v[1021]);
  // The head is fetched again because the last read put another page at the front of the list.
  head = W(cd_desc(5) + 3);
  EXPECT_EQ(W(head + 6), 1022);
  ip = 7;
  NCDR01(5, ip, 0, got.data());
  EXPECT_EQ(ip, 7);
  lines.clear();
  ip = 60001;
  NCDR01(5, ip, 1, got.data());
  EXPECT_EQ(dhs().IERR, -3);
  EXPECT_TRUE(has(" *** Attempt to read outside written data."));
  dhs().IERR = 0;
  lines.clear();
  ip = 1;
  NCDR01(31, ip, 1, got.data());
  EXPECT_EQ(dhs().IERR, -2);
  EXPECT_TRUE(has("     ENTERING NCDR01 : IA=  31"));
  dhs().IERR = 0;
  EXPECT_EQ(ICDR00(0, 1), 0);
  EXPECT_EQ(dhs().IERR, -2);
}

TEST_F(CdTest, FillPointersAndTopRelease) {
  start();
  i64 ip = 0;
  // A count of 0 only asks for the next free element. A positive count returns that element and
  // moves the pointer on, from 1 to 501 for 500 elements.
  EXPECT_EQ(IACD03(6, 0), 1);
  EXPECT_EQ(IACD03(6, 500), 1);
  EXPECT_EQ(IACD03(6, 0), 501);
  RECD03(6, 100, 50);   // below the top: nothing
  EXPECT_EQ(dhs().IERR, 0);
  EXPECT_EQ(IACD03(6, 0), 501);
  // Elements 401 to 500 end exactly at the top, so they are given back and 401 is free again.
  RECD03(6, 401, 100);
  EXPECT_EQ(IACD03(6, 0), 401);
  // This range would end at 600, beyond the top, and is an error, unlike a range lying wholly
  // below it.
  RECD03(6, 401, 200);
  EXPECT_EQ(dhs().IERR, -3);
  dhs().IERR = 0;
  ip = 1;
  CDAC01(7, ip, 301, 9);
  EXPECT_EQ(ip, 302);
  EXPECT_EQ(ICDR00(7, 301), 9);
  EXPECT_EQ(W(cd_desc(7) + 4), 301);
  // In-memory CD storage holds one array of one location.
  dhs_reset();
  i64 mc[2] = {-1, 2};
  CDOP01(2, 1024, mc, "m", "c", "SCRATCH");
  EXPECT_EQ(dhs().IERR, -7);
  EXPECT_TRUE(has("NOT SUFFICIENT SPACE FOR    2 CD-ARRAYS IN         2 LOCATIONS IN CDVMS."));
}

}  // namespace

namespace {

TEST_F(CdTest, NamedCdStorageKeepsItsArraysAcrossAClose) {
  dhs().IPSWCD = dhs().IPSWAL = -1;
  i64 mc[2] = {1, 2};
  // Both names are 64 characters filled with blanks and share one string, which must outlive the
  // views cut from it.
  std::string names = path("m.cdm") + std::string(64 - path("m.cdm").size(), ' ') + path("c.cdf") +
                      std::string(64 - path("c.cdf").size(), ' ');
  CDOP01(30, 1024, mc, std::string_view(names).substr(0, 64), std::string_view(names).substr(64), "NEW");
  ASSERT_EQ(dhs().IERR, 0) << joined();
  std::vector<i64> v(1100000), got(1100000);   // 1078 pages: the index continues
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<i64>(i) * 11;
  i64 ip = 1;
  NCDW01(5, ip, static_cast<i64>(v.size()), v.data());
  ip = 1;
  NCDW01(6, ip, 3, v.data());
  ASSERT_EQ(dhs().IERR, 0);
  // The close has to come before the reset, because the second open rebuilds the arrays from the
  // files alone.
  drevel::MACL02(0);
  ASSERT_EQ(dhs().IERR, 0) << joined();
  dhs_reset();
  dhs().IPSWCD = dhs().IPSWAL = -1;
  CDOP01(30, 1024, mc, std::string_view(names).substr(0, 64), std::string_view(names).substr(64), "OLD");
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(W(cd_desc(5) + 4), 1100000);
  ip = 1;
  NCDR01(5, ip, static_cast<i64>(v.size()), got.data());
  ASSERT_EQ(dhs().IERR, 0);
  EXPECT_EQ(got, v);
  EXPECT_EQ(ICDR00(6, 3), 22);
  // New pages go after the existing ones.
  ip = 1;
  NCDW01(7, ip, 1, v.data());
  // If the new page of array 7 had landed on one of array 5, a value like this one could be lost.
  EXPECT_EQ(ICDR00(5, 249999), 249998 * 11);
  drevel::MACL02(0);
  // A damaged index is refused.
  dhs_reset();
  std::vector<unsigned char> m = bytes("m.cdm");
  i64 bad = 1LL << 40;
  // The index of array n starts at page n - 1 of 8192 bytes, so array 5 is at 4 x 8192. The count
  // put there is far beyond any real file.
  std::memcpy(m.data() + 4 * 8192, &bad, 8);   // pages of array 5
  put_bytes("m.cdm", m);
  dhs().IPSWCD = dhs().IPSWAL = -1;
  lines.clear();
  CDOP01(30, 1024, mc, std::string_view(names).substr(0, 64), std::string_view(names).substr(64), "OLD");
  EXPECT_EQ(dhs().IERR, -3);
  EXPECT_TRUE(has("Master-file is damaged: index of CD-ARRAY   5"));
}

}  // namespace

namespace {

// The work array's zeroing: every word below the count zero again, the words from it on as
// written, across page edges (512 words a 4 KB page), on the array of the control record and
// on a fresh one; a fresh array reads zero throughout.
TEST(WorkArrayTest, ZeroClearsTheWordsBelowTheCountOnly) {
  WorkArray fresh;
  EXPECT_EQ(fresh[0], 0);
  EXPECT_EQ(fresh[static_cast<std::size_t>(DHS_CAPACITY)], 0);
  // The counts lie on and next to page edges: 513 ends one word into the second page and 1537 one
  // word into the fourth. The last count covers the whole array, whose highest index is
  // DHS_CAPACITY.
  for (const std::size_t count : {std::size_t{1}, std::size_t{511}, std::size_t{512}, std::size_t{513},
                                  std::size_t{1537}, static_cast<std::size_t>(DHS_CAPACITY + 1)}) {
    WorkArray w;
    const std::size_t probe[] = {0, 1, 510, 511, 512, 513, 1535, 1536, 1537, 1538, 4096,
                                 static_cast<std::size_t>(DHS_CAPACITY)};
    // Adding 7 makes word 0 non-zero too, so its clearing shows. With count 513, word 512 becomes
    // 0 and word 513 keeps 520.
    for (const std::size_t i : probe) w[i] = static_cast<i64>(i) + 7;
    w.zero(count);
    for (const std::size_t i : probe) EXPECT_EQ(w[i], i < count ? 0 : static_cast<i64>(i) + 7) << count << " " << i;
  }
  // Moved: the words go with it.
  WorkArray a;
  a[100] = 5;
  WorkArray b = std::move(a);
  EXPECT_EQ(b[100], 5);
  // An array that was moved from can be assigned to again, which tests move assignment besides the
  // move constructor above.
  a = std::move(b);
  EXPECT_EQ(a[100], 5);
}

}  // namespace
