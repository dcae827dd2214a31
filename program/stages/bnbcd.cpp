// BNBCD_ADD and BNBCD_REM: the support records of a BC-file (STEPEL BCFILE=) merged into the
// stage supports BNBCD, or marked there.
//
// A BC-file is outside input. It must be a regular file; every record is read (there is no
// cap on their number), every field must be a finite number and every node a node of the FE
// model, or the run stops naming the file and the record. A direction is released when its
// code goes from fixed (> 0) to free (<= 0); a node listed more than once takes the codes of
// its last listing, compared with the codes it had before the file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

namespace {

constexpr int kBcUnit = 73;
constexpr int kLineLength = 72;

// One support record of a BC-file: node, degrees of freedom, codes X, Y, Z, RX, RY, RZ.
using BcRecord = std::array<int32_t, 8>;

[[noreturn]] void file_stop(std::string_view head, std::string_view name, std::string_view what) {
  stage_stop({" " + std::string(head) + std::string(name), std::string(what),
              "   please check the file or contact program responsible"});
}
[[noreturn]] void read_stop(std::string_view name, std::string_view what) {
  file_stop("***ERROR found when reading BC-file ", name, what);
}

// The nearest integer, halves away from zero; outside the 32-bit range the smallest integer.
int32_t round_code(double v) {
  const double r = std::round(v);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

class BcFileReader {
 public:
  BcFileReader(std::string_view name, std::string_view routine)
      : name_(trim_right(name)), label_(subr_label(routine)) {}

  // Every record of the file, checked; the file is closed again (kept).
  std::vector<BcRecord> records() {
    open();
    // First pass: the identifier fields and the pairing of the lines.
    long long n = 0;
    for (;;) {
      if (!line(2 * n + 1)) break;
      if (line_.compare(0, 5, "BNBCD") != 0)
        read_stop(name_, "   identifier field not equal BNBCD " + line_.substr(0, 8));
      if (!line(2 * n + 2)) read_stop(name_, "   end of file met for 2. BNBCD line ");
      if (line_.compare(0, 5, "     ") != 0)
        read_stop(name_, "   identifier field not equal blank " + line_.substr(0, 8));
      ++n;
    }
    const int ios = plat::unit_rewind(kBcUnit);
    if (ios != 0) READ_ERR(kBcUnit, 1, ios, label_);
    // Second pass: the values.
    std::vector<BcRecord> out;
    try {
      out.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label_);
    }
    const int nnod = YQ_MODEL().NNOD;
    for (long long i = 1; i <= n; ++i) {
      BcRecord r{};
      for (int l = 0; l < 2; ++l) {
        if (!line(2 * i - 1 + l)) READ_ERR(kBcUnit, 2 * i - 1 + l, plat::IOS_EOF, label_);
        for (int f = 0; f < 4; ++f) r[static_cast<std::size_t>(4 * l + f)] = field(i, l + 1, f + 1);
      }
      if (r[0] < 1 || r[0] > nnod)
        read_stop(name_, "   BNBCD record No. " + std::to_string(i) + ": node No. " + std::to_string(r[0]) +
                             " is not a node of the FE model (1 - " + std::to_string(nnod) + ")");
      out.push_back(r);
    }
    plat::unit_close(kBcUnit, plat::CloseStatus::Keep);
    return out;
  }

 private:
  void open() {
    plat::unit_close(kBcUnit);
    int ios = plat::IOS_NO_FILE;
    if (plat::regular_file(name_)) ios = OPEN_SEQ(kBcUnit, name_, "FORMATTED", "OLD");
    if (ios != 0)
      file_stop("***ERROR when opening BC-file : ", name_, "   open status (IOSTAT) : " + std::to_string(ios));
  }
  // Line `number` of the file into line_ (72 characters); false at the end of the file.
  bool line(long long number) {
    const int ios = plat::unit_read_line(kBcUnit, line_, kLineLength);
    if (ios == plat::IOS_EOF) return false;
    if (ios != 0) READ_ERR(kBcUnit, number, ios, label_);
    return true;
  }
  // Field f (1-4) of line l of record i: E16.8, rounded.
  int32_t field(long long i, int l, int f) {
    const std::string_view text = std::string_view(line_).substr(static_cast<std::size_t>(8 + 16 * (f - 1)), 16);
    double v = 0.0;
    if (!plat::read_real_field(text, v, 8) || !std::isfinite(v))
      read_stop(name_, "   BNBCD record No. " + std::to_string(i) + ", line " + std::to_string(l) + ", field " +
                           std::to_string(f) + " is not a finite number: " + std::string(trimmed(text.substr(std::min(text.find_first_not_of(' '), text.size())))));
    return round_code(v);
  }

  std::string name_;
  std::string label_;
  std::string line_;
};

}  // namespace

void BNBCD_ADD(std::string_view name, int& changed) {
  if (stage_hook(&StageSolutionHooks::bnbcd_add, name, changed)) return;
  changed = 0;
  const std::string label = subr_label("BNBCD_ADD");
  const std::vector<BcRecord> recs = BcFileReader(name, "BNBCD_ADD").records();
  EqSystem& q = EQ_SYS();
  const int nb = q.records();

  // The target of every listed node: its first support record, or one new record per node.
  std::unordered_map<int32_t, int> target;
  for (int p = nb; p >= 1; --p) target[q.bnbcd(p, 1)] = p;
  std::vector<int> place(recs.size());
  int added = 0;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    auto [at, fresh] = target.try_emplace(recs[i][0], nb + added + 1);
    if (fresh) ++added;
    place[i] = at->second;
  }
  // The codes before the file, for the release marks.
  std::vector<int32_t> before;
  try {
    before.assign(q.BNBCD.begin(), q.BNBCD.end());
    q.BNBCD.resize(static_cast<std::size_t>(BNBCD_WORDS) * static_cast<std::size_t>(nb + added), 0);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  }
  // The last listing of a node is the one that counts.
  std::vector<std::size_t> last(static_cast<std::size_t>(nb + added) + 1, recs.size());
  for (std::size_t i = 0; i < recs.size(); ++i) last[static_cast<std::size_t>(place[i])] = i;
  for (int p = 1; p <= nb + added; ++p) {
    const std::size_t i = last[static_cast<std::size_t>(p)];
    if (i == recs.size()) continue;
    const BcRecord& r = recs[i];
    int32_t* w = &q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (p - 1))];
    const int32_t codes[3] = {r[2], r[3], r[4]};
    w[0] = r[0];
    w[1] = r[1];
    for (int d = 0; d < 3; ++d) {
      const bool released = p <= nb && before[static_cast<std::size_t>(BNBCD_WORDS * (p - 1) + 2 + d)] > 0 && codes[d] <= 0;
      if (released) changed = -1;
      w[2 + d] = codes[d];
      w[5 + d] = released ? -1 : 1;
    }
  }
  if (added > 0) {
    std::vector<double>& bcnf = BCNF();
    try {
      bcnf.resize(3u * static_cast<std::size_t>(nb + added), 0.0);
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    }
  }
}

void BNBCD_REM(std::string_view name) {
  const std::vector<BcRecord> recs = BcFileReader(name, "BNBCD_REM").records();
  EqSystem& q = EQ_SYS();
  const int nb = q.records();
  std::unordered_map<int32_t, int> first;
  for (int p = nb; p >= 1; --p) first[q.bnbcd(p, 1)] = p;
  int count = 0;
  for (const BcRecord& r : recs) {
    const auto at = first.find(r[0]);
    if (at == first.end()) continue;
    q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (at->second - 1) + 5)] = -1;
    ++count;
  }
  stage_print({"", " BNBCD status changed for " + i_field(4, count) + " nodes"});
}

}  // namespace ktr
