// Damaged result files read along the whole reading road: truncated copies and copies with
// single 4-byte units overwritten, of a TORVEN file, a KLF card file and a KLU file. Each
// copy is read in a child process under an alarm, so that a crash, a hang or a write past
// the caller's buffer is caught and named instead of ending the test run. A damaged file
// may give any status; it must give one.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "tests/felib/torven/dg_fixture.h"
#include "tests/felib/torven/file_bytes.h"

namespace dgt {
namespace {

constexpr int UNIT = 43;
constexpr int BAD_BUFFER = 3;   // child exit code: a routine wrote past MAXBUF

class DamageTest : public DgTest {
 public:
  std::vector<unsigned char> bytes(const std::string& name) const {
    return torven_test::file_bytes(path(name));
  }
  void write_bytes(const std::string& name, const std::vector<unsigned char>& b) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  // Runs `body` in a child with a 5-second alarm; returns a description of what went wrong,
  // empty when the child ended normally.
  template <class F>
  std::string in_child(F body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
      alarm(5);
      int code = body();
      _exit(code);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    if (WIFSIGNALED(st))
      return WTERMSIG(st) == SIGALRM ? "hang" : "signal " + std::to_string(WTERMSIG(st));
    if (WEXITSTATUS(st) == BAD_BUFFER) return "write past the caller's buffer";
    if (WEXITSTATUS(st) != 0) return "exit " + std::to_string(WEXITSTATUS(st));
    return "";
  }

  // One keyed read with guard words after MAXBUF; false when a guard was overwritten.
  static bool guarded_get(const char* name, std::vector<i32> keys, i32 maxbuf) {
    std::vector<float> buf(static_cast<std::size_t>(maxbuf) + 8, -999.0f);
    i32 nw = 0, ierr = 0;
    drevel::GRES73(name, nw, keys.data(), static_cast<i32>(keys.size()), buf.data(), maxbuf, ierr);
    for (int i = 0; i < 8; ++i)
      if (buf[static_cast<std::size_t>(maxbuf + i)] != -999.0f) return false;
    return true;
  }
  static bool guarded_walk(const char* group, i32 maxbuf) {
    i32 st = 0;
    if (group) drevel::SFIR73(group, 0, st);
    for (int n = 0; n < 2000; ++n) {
      std::vector<float> buf(static_cast<std::size_t>(maxbuf) + 8, -999.0f);
      std::string nm(8, ' ');
      if (group) nm = drevel::fixed_text(group, 8);
      i32 nw = 0, mb = maxbuf;
      drevel::GREC73(nm, nw, buf.data(), mb, st);
      for (int i = 0; i < 8; ++i)
        if (buf[static_cast<std::size_t>(maxbuf + i)] != -999.0f) return false;
      if (st < 0 || st == 7301 || (group && st == 7303)) break;
    }
    return true;
  }
  static bool guarded_text() {
    char cname[8 * 4];
    std::vector<char> text(4 * 16 + 16, '#');
    i32 nname = 0, nlin = 0, key = 1, st = 0;
    drevel::GTXT73("TDNODE", &key, 1, cname, 8, nname, 4, text.data(), 16, nlin, st);
    for (int i = 4 * 16; i < 4 * 16 + 16; ++i)
      if (text[static_cast<std::size_t>(i)] != '#') return false;
    return true;
  }

  void write_superelement(i32 sup, float offset) {
    ASSERT_EQ(put("IDENT", {5, static_cast<float>(sup), 1, 2, 3}), 0) << joined();
    for (int n = 1; n <= 40; ++n) {
      ASSERT_EQ(put("GNODE", {5, static_cast<float>(100 + n), static_cast<float>(n), 6, 0}), 0);
      ASSERT_EQ(put("GCOORD", {5, static_cast<float>(n), offset + n, 2.0f * n, 0.5f}), 0);
    }
    for (int e = 1; e <= 20; ++e)
      ASSERT_EQ(put("GELMNT1", {9, static_cast<float>(10 + e), static_cast<float>(e), 24, 0, 1, 2, 3, 4}), 0);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(put("BLDEP", {6, 2, static_cast<float>(k), 0, 0, 1}), 0);
    i32 key = 1, ierr = 0;
    std::string l = "first node";
    l.resize(16, ' ');
    drevel::PTXT73("TDNODE", &key, 1, "CORNER", 1, l.data(), 16, 1, ierr);
    ASSERT_EQ(ierr, 0) << joined();
  }

  // The reading road of a result file; 0, or BAD_BUFFER.
  int read_torven(const std::string& name) {
    std::string st = drevel::fixed_text("READ", 8);
    drevel::OPEN73(1, "", path(name), "", st);
    if (drevel::trim_right(st) == "ERROR") return 0;
    i32 a = 1, b = 1, ierr = 0;
    drevel::SRES73(a, "TORVEN", b, "TORVEN", 0, ierr);
    for (i32 sup : {0, 1, 2}) {
      i32 isup = sup;
      drevel::CSEL73(isup, ierr);
      for (const char* g : {"IDENT", "GNODE", "GCOORD", "GELMNT1", "BLDEP"}) {
        i32 nrec = 0, iref[3] = {0, 0, 0}, nref = 0;
        drevel::GNRC73(g, nrec, iref, nref, ierr);
        for (i32 k : {1, 2, 7, 40, 41})
          if (!guarded_get(g, {k}, 3) || !guarded_get(g, {k}, 40)) return BAD_BUFFER;
        if (!guarded_walk(g, 4)) return BAD_BUFFER;
      }
      if (!guarded_text()) return BAD_BUFFER;
    }
    for (int n = 0; n < 10; ++n) {
      i32 isup = 0;
      drevel::GSEL73(isup, ierr);
      if (ierr != 0) break;
    }
    drevel::CLOS73(0, ierr);
    return 0;
  }

  void open_unit(const std::string& name, bool formatted, bool out) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = out ? plat::OpenStatus::Replace : plat::OpenStatus::Old;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    if (!out) s.action = plat::Action::Read;
    ASSERT_EQ(plat::unit_open(UNIT, s), 0);
    i32 a = out ? 0 : UNIT, b = out ? UNIT : 0, ierr = 0;
    const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
    drevel::SRES73(a, out ? "DEFAULT" : kind, b, out ? kind : "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void write_card_file(const std::string& name, bool formatted) {
    open_unit(name, formatted, true);
    EXPECT_EQ(put("IDENT", {5, 1, 2, 3, 4}), 0);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(put("GCOORD", {5, static_cast<float>(n), 0.1f * n, 1.0e-30f, -3.0e38f}), 0);
    EXPECT_EQ(put("GELMNT1", {9, 11, 1, 24, 0, 1, 2, 3, 4}), 0);
    EXPECT_EQ(put("RDRESREF", {10, 1, 2, 3, 4, 5, 6, 7, 8, 0.3f}), 0);
    i32 key = 1, st = 0;
    std::string l = "node text";
    l.resize(16, ' ');
    drevel::PTXT73("TDNODE", &key, 1, "CORNER  ", 1, l.data(), 16, 1, st);
    EXPECT_GE(st, 0);
    // Last, a double group: its definition card and the switch to 24-column numbers.
    i32 itab[3] = {10, 20, 0};
    drevel::PTAB73("RDDBL", itab, 202, st);
    EXPECT_EQ(st, 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(put("RDDBL", {7, static_cast<float>(k), 2, 0.1f, 1.0e-30f, 5, 6}), 0);
    EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
    i32 a = 0, b = -UNIT, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    plat::unit_close(UNIT);
  }
  int read_card_file(const std::string& name, bool formatted) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = plat::OpenStatus::Old;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    s.action = plat::Action::Read;
    if (plat::unit_open(UNIT, s) != 0) return 0;
    // Definition cards go to the output base: a card file of the child's own.
    plat::OpenSpec o;
    o.path = path("copy" + std::to_string(getpid()) + ".KLF");
    o.status = plat::OpenStatus::Replace;
    if (plat::unit_open(UNIT + 1, o) != 0) return 0;
    i32 a = UNIT, b = UNIT + 1, ierr = 0;
    drevel::SRES73(a, formatted ? "FORMATTED" : "UNFORMATTED", b, "FORMATTED", 0, ierr);
    if (!guarded_walk(nullptr, 3)) return BAD_BUFFER;
    plat::unit_close(UNIT);
    return 0;
  }
};

// Positions to damage: every unit of the catalogue, then a spread over the units that hold
// something (lengths, keys, addresses, values); the zero fill of unused space tells little.
std::vector<std::size_t> units_to_hit(const std::vector<unsigned char>& file, std::mt19937& rng, std::size_t extra) {
  std::vector<std::size_t> u, used;
  std::size_t nunits = file.size() / 4;
  for (std::size_t i = 0; i < std::min<std::size_t>(nunits, 64); ++i) u.push_back(i);
  for (std::size_t i = 64; i < nunits; ++i) {
    std::int32_t v = 0;
    std::memcpy(&v, file.data() + 4 * i, 4);
    if (v != 0) used.push_back(i);
  }
  std::uniform_int_distribution<std::size_t> pick(0, used.size() - 1);
  for (std::size_t i = 0; i < extra && !used.empty(); ++i) u.push_back(used[pick(rng)]);
  return u;
}

// A copy as a machine of the other byte order would hold it, as far as the catalogue goes
// (integer units reversed, text characters in their order); the words after the catalogue
// page are reversed as 8-byte words, right for integers and wrong for reals and texts, so
// the reader meets swapped data it cannot make sense of.
std::vector<unsigned char> swapped_copy(const std::vector<unsigned char>& b) {
  std::vector<unsigned char> s = b;
  auto unit = [&](std::size_t u) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + 4 * (u - 1), 4);
    return v;
  };
  std::vector<bool> text(2049, false);
  std::size_t p = 1;
  for (int n = 0; n < 100 && p + 3 <= 2048; ++n) {
    text[p + 1] = text[p + 2] = true;
    std::string name(reinterpret_cast<const char*>(b.data()) + 4 * p, 8);
    std::int32_t len = unit(p + 3);
    if (len < 1 || p + 3 + static_cast<std::size_t>(len) > 2048) break;
    if (name == "FILENAME")
      for (std::size_t u = p + 5; u < p + 3 + static_cast<std::size_t>(len); ++u) text[u] = true;
    if (name == "IEND    " || name == "IEXT    ") break;
    p += 3 + static_cast<std::size_t>(len);
  }
  for (std::size_t u = 1; u <= 2048 && 4 * u <= s.size(); ++u)
    if (!text[u]) std::reverse(s.begin() + 4 * (u - 1), s.begin() + 4 * u);
  for (std::size_t i = 8192; i + 8 <= s.size(); i += 8) std::reverse(s.begin() + i, s.begin() + i + 8);
  return s;
}

const std::int32_t kValues[] = {0, -1, 1, 2, 3, 7, 100, 2051, 65536, 0x7fffffff, -0x7fffffff - 1};

TEST_F(DamageTest, DamagedResultFilesGiveStatusesNeverACrashOrHang) {
  ASSERT_EQ(open73(1, "good.KLN", "NEW"), "EMPTY") << joined();
  write_superelement(1, 0.0f);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::RSEL73(ierr);
  write_superelement(2, 100.0f);
  drevel::PSEL73(2, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  EXPECT_EQ(in_child([&] { return read_torven("good.KLN"); }), "");

  const std::vector<unsigned char> good = bytes("good.KLN");
  ASSERT_GT(good.size(), 8192u);
  std::mt19937 rng(12345);
  std::vector<std::string> faults;
  int n = 0;
  // Cut copies.
  for (std::size_t cut = 8; cut < good.size(); cut += good.size() / 23 + 1) {
    std::vector<unsigned char> b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    write_bytes("bad.KLN", b);
    std::string what = in_child([&] { return read_torven("bad.KLN"); });
    if (!what.empty()) faults.push_back("cut at " + std::to_string(cut) + ": " + what);
    ++n;
  }
  // Single units overwritten.
  std::uniform_int_distribution<int> pickv(0, static_cast<int>(std::size(kValues)) - 1);
  for (std::size_t u : units_to_hit(good, rng, 160)) {
    std::vector<unsigned char> b = good;
    std::int32_t v = kValues[pickv(rng)];
    std::memcpy(b.data() + 4 * u, &v, 4);
    if (b == good) continue;
    write_bytes("bad.KLN", b);
    std::string what = in_child([&] { return read_torven("bad.KLN"); });
    if (!what.empty()) faults.push_back("unit " + std::to_string(u + 1) + " = " + std::to_string(v) + ": " + what);
    ++n;
  }
  // The swapped copy, whole and with single units overwritten.
  const std::vector<unsigned char> swapped = swapped_copy(good);
  write_bytes("swap.KLN", swapped);
  EXPECT_EQ(open73(1, "swap.KLN", "READ"), "RESULTS") << joined();
  EXPECT_EQ(drevel::SWST00(0, 1), 2);
  drevel::CLOS73(0, ierr);
  for (std::size_t u : units_to_hit(swapped, rng, 60)) {
    std::vector<unsigned char> b = swapped;
    if (n % 2 == 0) {
      std::int32_t v = kValues[pickv(rng)];
      std::memcpy(b.data() + 4 * u, &v, 4);
    }
    write_bytes("swap.KLN", b);
    std::string what = in_child([&] { return read_torven("swap.KLN"); });
    if (!what.empty()) faults.push_back("swapped, unit " + std::to_string(u + 1) + ": " + what);
    ++n;
  }
  EXPECT_GT(n, 250);
  EXPECT_TRUE(faults.empty()) << faults.size() << " damaged copies failed, first: " << faults.front();
}

TEST_F(DamageTest, DamagedCardAndKluFilesGiveStatusesNeverACrashOrHang) {
  for (bool formatted : {true, false}) {
    std::string good_name = formatted ? "good.KLF" : "good.KLU";
    write_card_file(good_name, formatted);
    EXPECT_EQ(in_child([&] { return read_card_file(good_name, formatted); }), "");
    // The undamaged file is read to its end mark, every record on the way.
    EXPECT_EQ(in_child([&] {
                if (read_card_file(good_name, formatted) != 0) return 1;
                return 0;
              }),
              "");
    {
      plat::OpenSpec s;
      s.path = path(good_name);
      s.status = plat::OpenStatus::Old;
      s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
      s.action = plat::Action::Read;
      ASSERT_EQ(plat::unit_open(UNIT, s), 0);
      plat::OpenSpec o;
      o.path = path("copy.KLF");
      o.status = plat::OpenStatus::Replace;
      ASSERT_EQ(plat::unit_open(UNIT + 1, o), 0);
      i32 a = UNIT, b = UNIT + 1, ierr = 0;
      drevel::SRES73(a, formatted ? "FORMATTED" : "UNFORMATTED", b, "FORMATTED", 0, ierr);
      int records = 0;
      i32 st = 0;
      for (int n = 0; n < 100; ++n) {
        std::vector<float> buf(64);
        std::string nm(8, ' ');
        i32 nw = 0, mb = 64;
        drevel::GREC73(nm, nw, buf.data(), mb, st);
        if (st < 0 || st == 7301) break;
        if (st != 7354) ++records;
      }
      EXPECT_EQ(st, 7301) << joined();
      EXPECT_EQ(records, 1 + 20 + 1 + 1 + 1 + 3) << good_name;
      a = -UNIT;
      b = -(UNIT + 1);
      drevel::SRES73(a, formatted ? "FORMATTED" : "UNFORMATTED", b, "FORMATTED", 0, ierr);
      plat::unit_close(UNIT);
      plat::unit_close(UNIT + 1);
    }
    const std::vector<unsigned char> good = bytes(good_name);
    ASSERT_GT(good.size(), 200u);
    std::mt19937 rng(formatted ? 7 : 8);
    std::vector<std::string> faults;
    std::string bad = formatted ? "bad.KLF" : "bad.KLU";
    for (std::size_t cut = 1; cut < good.size(); cut += good.size() / 29 + 1) {
      write_bytes(bad, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
      std::string what = in_child([&] { return read_card_file(bad, formatted); });
      if (!what.empty()) faults.push_back("cut at " + std::to_string(cut) + ": " + what);
    }
    std::uniform_int_distribution<std::size_t> pos(0, good.size() - 1);
    std::uniform_int_distribution<int> pickv(0, static_cast<int>(std::size(kValues)) - 1);
    const char junk[] = "9-E+.*  \nXA";
    std::uniform_int_distribution<int> pickc(0, static_cast<int>(sizeof junk) - 2);
    for (int i = 0; i < 120; ++i) {
      std::vector<unsigned char> b = good;
      std::size_t at = pos(rng);
      std::string what_changed;
      if (formatted) {
        b[at] = static_cast<unsigned char>(junk[pickc(rng)]);
        what_changed = "byte " + std::to_string(at);
      } else {
        std::size_t u = std::min(at / 4 * 4, good.size() - 4);
        std::int32_t v = kValues[pickv(rng)];
        std::memcpy(b.data() + u, &v, 4);
        what_changed = "bytes " + std::to_string(u) + " = " + std::to_string(v);
      }
      write_bytes(bad, b);
      std::string what = in_child([&] { return read_card_file(bad, formatted); });
      if (!what.empty()) faults.push_back(what_changed + ": " + what);
    }
    EXPECT_TRUE(faults.empty()) << good_name << ": " << faults.size() << " damaged copies failed, first: "
                                << faults.front();
  }
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A record whose length word was damaged to more words than the file holds after it: the
// keyed read, the read from a word on and the walk call it destroyed (-7356) instead of
// handing out pieces of it without end.
TEST_F(DgTest, ARecordLongerThanTheFileIsDestroyed) {
  ASSERT_EQ(open73(1, "len.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 0.125f, 0.375f, 0.625f}), 0) << joined();
  ASSERT_EQ(put("GCOORD", {5, 2, 1.125f, 1.375f, 1.625f}), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_GE(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  {
    std::fstream f(path("len.KLN"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const float rec[5] = {5, 1, 0.125f, 0.375f, 0.625f};
    const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(rec), sizeof rec));
    ASSERT_NE(at, std::string::npos);
    const float huge = 1.0e11f;
    f.seekp(static_cast<std::streamoff>(at));
    f.write(reinterpret_cast<const char*>(&huge), 4);
  }
  ASSERT_EQ(open73(1, "len.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  std::vector<float> r;
  lines.clear();
  EXPECT_EQ(get("GCOORD", {1}, r), -7356) << joined();
  EXPECT_EQ(get("GCOORD", {2}, r), 0) << joined();   // the other record is whole
  std::vector<float> buf(1100, 0.0f);
  i32 nw = 0, key = 1, ipos = 2, maxbuf = 1024;
  lines.clear();
  drevel::GREM73("GCOORD", nw, &key, 1, ipos, buf.data(), maxbuf, ierr);
  EXPECT_EQ(ierr, -7356) << joined();
  EXPECT_TRUE(has("     Record is empty or destroyed. IDGR:")) << joined();
  std::string nm = "GCOORD  ";
  i32 st = 0;
  drevel::SFIR73("GCOORD", 0, st);
  maxbuf = 1024;
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(st, -7356) << joined();
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A record whose key word was damaged no longer carries the key of its place in the table:
// the walk calls it destroyed. Before, a copy of the group read its rest by the damaged key,
// which set the walk back, and klf2kln wrote the same records without end.
TEST_F(DgTest, AWalkRefusesARecordWithTheKeyOfAnotherPlace) {
  ASSERT_EQ(open73(1, "key.KLN", "NEW"), "EMPTY");
  for (int n = 1; n <= 3; ++n)
    ASSERT_EQ(put("GCOORD", {5, static_cast<float>(n), 0.125f * n, 0.375f, 0.625f}), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_GE(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  {
    std::fstream f(path("key.KLN"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const float rec[5] = {5, 2, 0.25f, 0.375f, 0.625f};
    const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(rec), sizeof rec));
    ASSERT_NE(at, std::string::npos);
    const float other = 1.0f;
    f.seekp(static_cast<std::streamoff>(at + 4));
    f.write(reinterpret_cast<const char*>(&other), 4);
  }
  ASSERT_EQ(open73(1, "key.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  std::vector<float> buf(64, 0.0f);
  std::string nm = "GCOORD  ";
  i32 st = 0, nw = 0, maxbuf = 64;
  drevel::SFIR73("GCOORD", 0, st);
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(st, 0) << joined();
  EXPECT_EQ(buf[1], 1.0f);
  lines.clear();
  maxbuf = 64;
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(st, -7356) << joined();
  EXPECT_TRUE(has("     Record is empty or destroyed. IDGR:")) << joined();
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A stored pointer-table header whose key digit was damaged to 4 is destroyed (-7337) when
// the superelement is selected. Before, the header was taken, and a copy of the group
// (klf2kln) read four sizes from the three that a header holds.
TEST_F(DgTest, AStoredHeaderWithMoreThanThreeKeysIsDestroyed) {
  ASSERT_EQ(open73(1, "keys.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 0.125f, 0.375f, 0.625f}), 0) << joined();
  i32 ind = 0, nref = 0, irec = 0, ierr = 0;
  drevel::IDGR73("GCOORD", ind, nref, irec, ierr);
  ASSERT_GT(ind, 0);
  const std::int32_t code = 10 * irec + nref;   // precision 1 is stored as 0
  drevel::PSEL73(1, ierr);
  ASSERT_GE(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  {
    std::fstream f(path("keys.KLN"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The header: the packed name, then the form count 5 and the code as 8-byte integers.
    const std::int64_t form_and_code[2] = {5, code};
    const std::string pattern(reinterpret_cast<const char*>(form_and_code), sizeof form_and_code);
    std::size_t at = std::string::npos;
    for (std::size_t n = bytes.find("GCOO"); n != std::string::npos && at == std::string::npos;
         n = bytes.find("GCOO", n + 1)) {
      const std::size_t p = bytes.find(pattern, n);
      if (p != std::string::npos && p - n <= 24 && p % 4 == 0) at = p + 8;
    }
    ASSERT_NE(at, std::string::npos) << "the stored header of GCOORD";
    const std::int64_t four_keys = code - code % 10 + 4;
    f.seekp(static_cast<std::streamoff>(at));
    f.write(reinterpret_cast<const char*>(&four_keys), 8);
  }
  ASSERT_EQ(open73(1, "keys.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 1;
  lines.clear();
  drevel::CSEL73(isup, ierr);
  EXPECT_EQ(ierr, -7337) << joined();
  EXPECT_TRUE(has(" *** Pointer table header is empty or destroyed.")) << joined();
}

}  // namespace
}  // namespace dgt
