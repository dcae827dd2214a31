/*
 * Wraps Drevel's data-group calls so that the status comes back as the return value and names
 * travel as fixed-length fields with their lengths. Keyed reads go through gres, which fills a
 * Record and notes how many words arrived; gres_whole starts there too and reads again when the
 * record was cut. The reads act on the superelement selected at the time, so csel has to come
 * before them. Readers end the run on a bad status, an unusable record or an impossible count
 * through read_stop, record_stop and check_count, which fill the shared message buffer.
 */
#include "program/feresults/kln_io.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "program/feresults/kln_file.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"

namespace ktr::kln {

namespace {
// Data-group names travel as 8-character fields.
Text<8> group_field(std::string_view group) { return Text<8>(group); }

// Converting a double outside the 32-bit range is undefined in C++, so the ends are pinned first:
// 3.0e9 gives 2147483647, and NaN gives 0.
std::int32_t clamp32(double v) {
  if (!(v == v)) return 0;   // NaN
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}
}  // namespace

// A stored 2.9999 becomes 2 here and 3 in word_n; a word past the record is 0 in both.
std::int32_t Record::word_i(int k) const { return clamp32(std::trunc(static_cast<double>(word(k)))); }
std::int32_t Record::word_n(int k) const { return clamp32(std::nearbyint(static_cast<double>(word(k)))); }

namespace {
// Counts calls of the keyed gres only: grec and the second read in gres_whole leave it alone.
std::uint64_t g_gres_reads = 0;
}  // namespace

std::uint64_t gres_reads() { return g_gres_reads; }

int gres(std::string_view group, const int* keys, int nkeys, Record& rec) {
  ++g_gres_reads;
  const Text<8> name = group_field(group);
  std::int32_t iref[3] = {0, 0, 0};
  for (int k = 0; k < nkeys && k < 3; ++k) iref[k] = keys[k];
  // At least one key is passed, so an empty list reads with a single key of 0; keys after the
  // third are dropped.
  std::int32_t nref = std::clamp(nkeys, 1, 3), nw = 0, ierr = 0, maxbuf = MAXBUF;
  GRES73(name.data(), &nw, iref, &nref, rec.w.data(), &maxbuf, &ierr, name.size());
  // A failed read delivers nothing this reader may use; a cut one (7304) its first words.
  rec.nw = (ierr == 0 || ierr == 7304) ? std::clamp<int>(nw, 0, MAXBUF) : 0;
  return ierr;
}

int gres(std::string_view group, std::initializer_list<int> keys, Record& rec) {
  return gres(group, keys.begin(), static_cast<int>(keys.size()), rec);
}

int gres_whole(std::string_view group, std::initializer_list<int> keys, std::vector<float>& out,
               long long limit) {
  static Record rec;
  int st = gres(group, keys, rec);
  if (st == 0) {
    out.assign(rec.w.begin(), rec.w.begin() + rec.nw);
    return 0;
  }
  if (st != 7304) return st;
  // Longer than the buffer: the length word says how long; a length the file cannot hold is
  // refused before anything is sized by it.
  const double len = static_cast<double>(rec.w[0]);
  // Written as a negation so that a NaN length is refused as well. With a limit of 50000, a length
  // of 1500 goes on to the second read, while 60000 returns 7304.
  if (!(len > MAXBUF) || len > static_cast<double>(limit)) return st;
  const Text<8> name = group_field(group);
  std::int32_t iref[3] = {0, 0, 0};
  int k = 0;
  for (int v : keys)
    if (k < 3) iref[k++] = v;
  std::int32_t nref = std::clamp(k, 1, 3), nw = 0, ierr = 0, maxbuf = static_cast<std::int32_t>(len);
  try {
    out.assign(static_cast<std::size_t>(maxbuf), 0.0f);
  } catch (const std::bad_alloc&) {
    return st;
  }
  GRES73(name.data(), &nw, iref, &nref, out.data(), &maxbuf, &ierr, name.size());
  if (ierr != 0) return ierr;
  out.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(nw, 0, maxbuf)));
  return 0;
}

int gnrc(std::string_view group, int& nrec) {
  const Text<8> name = group_field(group);
  std::int32_t n = 0, maxref[3] = {0, 0, 0}, nkey = 0, ierr = 0;
  GNRC73(name.data(), &n, maxref, &nkey, &ierr, name.size());
  // Set whatever the status; if the routine leaves the count alone, the caller gets 0.
  nrec = n;
  return ierr;
}

int csel(int ref) {
  std::int32_t isup = ref, ierr = 0;
  CSEL73(&isup, &ierr);
  return ierr;
}

int sfir(std::string_view group) {
  const Text<8> name = group_field(group);
  std::int32_t iopt = 1, ierr = 0;
  SFIR73(name.data(), &iopt, &ierr, name.size());
  return ierr;
}

int grec(std::string_view group, Record& rec) {
  Text<8> name = group_field(group);
  std::int32_t nw = 0, ierr = 0, maxbuf = MAXBUF;
  GREC73(name.data(), &nw, rec.w.data(), &maxbuf, &ierr, name.size());
  rec.nw = (ierr == 0 || ierr == 7304) ? std::clamp<int>(nw, 0, MAXBUF) : 0;
  return ierr;
}

int gtxt(std::string_view group, int key, int maxlin, TextRecord& text) {
  const Text<8> name = group_field(group);
  // Bounds the line buffer to 64 lines, 5120 characters, however many the caller asks for.
  maxlin = std::clamp(maxlin, 1, 64);
  char cname[80];
  std::fill(std::begin(cname), std::end(cname), ' ');
  // The held name and lines go in first, because lines not delivered are handed back from this
  // same buffer.
  if (!text.name.empty()) std::copy_n(text.name.begin(), std::min<std::size_t>(text.name.size(), 80), cname);
  std::vector<char> lines(static_cast<std::size_t>(maxlin) * 80, ' ');
  for (int m = 0; m < maxlin && m < static_cast<int>(text.lines.size()); ++m)
    std::copy_n(text.lines[static_cast<std::size_t>(m)].begin(),
                std::min<std::size_t>(text.lines[static_cast<std::size_t>(m)].size(), 80),
                lines.begin() + m * 80);
  std::int32_t iref = key, nref = 1, nname = 0, ml = maxlin, nlin = 0, ierr = 0;
  GTXT73(name.data(), &iref, &nref, cname, &nname, &ml, lines.data(), &nlin, &ierr, name.size(), sizeof cname,
         80);
  text.name.assign(cname, sizeof cname);
  // The caller gets exactly maxlin lines of 80 characters back, even after a failed call.
  text.lines.resize(static_cast<std::size_t>(maxlin));
  for (int m = 0; m < maxlin; ++m) text.lines[static_cast<std::size_t>(m)].assign(lines.data() + m * 80, 80);
  return ierr;
}

std::string rinf(int status) {
  char text[164];
  std::int32_t st = status;
  RINF73(&st, text, sizeof text);
  return std::string(trimmed(std::string_view(text, sizeof text)));
}

namespace {
// Each key takes six columns with three blanks between, so for keys 12 and 3 the 3 stands in
// column 15 after the label.
std::string keys_text(std::initializer_list<int> keys) {
  plat::Line l;
  l << plat::A(" REFERENCE(S) : ");
  bool first = true;
  for (int k : keys) {
    if (!first) l << plat::X(3);
    l << plat::I(6, k);
    first = false;
  }
  return l.str();
}
}  // namespace

void read_stop(std::string_view routine, std::string_view group, int status, std::initializer_list<int> keys) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR from " + std::string(routine) + ", IDGR = ", Text<8>(group).raw());
  mb.set(3, rinf(status));
  mb.set(4, keys_text(keys));
  ERROR_STOP(4);
}

void record_stop(std::string_view routine, std::string_view group, std::string_view why,
                 std::initializer_list<int> keys) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR from " + std::string(routine) + ", IDGR = ", Text<8>(group).raw());
  mb.set(3, why);
  mb.set(4, keys_text(keys));
  ERROR_STOP(4);
}

void check_count(std::string_view what, long long count, int ref) {
  // Every record takes at least its length word and a pointer on the file.
  const long long words = kln_state().file_words;
  // A file of 1000 words admits a count of 500 and stops at 501; while file_words is 0, a count
  // above 0 stops.
  if (count <= words / 2) return;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found on reading KLN file.");
  mb.set(3, (plat::Line() << plat::A("    ") << plat::A(what) << plat::A(" : ") << plat::I(0, count)
                          << plat::A(" does not fit a file of ") << plat::I(0, words) << plat::A(" words"))
                .str());
  mb.set(4, label_int(" Superel. ref. No. :", 6, ref));
  ERROR_STOP(4);
}

}  // namespace ktr::kln
