// NSORTN, RSORTN and CDTRAN. The table's columns move between the CD arrays and memory in
// whole blocks: every pass reads and writes exactly the values the one-word transfers would.
#include "felib/access/nsortn.h"

#include <algorithm>
#include <array>
#include <vector>

#include "felib/access/extrap.h"
#include "felib/environment/msg.h"

namespace drevel {

namespace {

// Only a negative IERR counts as failure; zero and positive values of the CD layer's status both
// come back as 0, so callers can test for nonzero.
i32 dhs_status() { return dhs().IERR < 0 ? static_cast<i32>(dhs().IERR) : 0; }

// The numeric fields of the text are filled in the order the MSGINT loop sends them (array,
// position, word count, status), so a line added or moved in either branch needs the same change
// in that loop.
void transfer_report(std::string_view head, bool reading, i32 ia, i32 pos, i32 nw, i32 st) {
  MSGPUT(head);
  if (reading) {
    MSGPUT("CD-ARRAY NO.        : $$$$$$ ");
    MSGPUT("POINTER             : $$$$$$ ");
    MSGPUT("NO. OF WORDS TO READ: $$$$$$ ");
    MSGPUT("ERROR STATUS        : $$$$$$ ");
  } else {
    MSGPUT("CD-ARRAY NO.         : $$$$$$ ");
    MSGPUT("POINTER              : $$$$$$ ");
    MSGPUT("NO. OF WORDS TO WRITE: $$$$$$ ");
    MSGPUT("ERROR STATUS         : $$$$$$ ");
  }
  for (i32 v : {ia, pos, nw, st}) MSGINT(v);
  MSGUSE(2);
}

void routine_failed(std::string_view routine, i32 st, bool with_text) {
  MSGPUT("Error status from DREVEL routine $$$$$$ is $$$$$$");
  MSGTXT(routine);
  MSGINT(st);
  if (with_text) MSGPUT(status_text(st, 72));
  MSGUSE(5);
}

// Whole columns in and out; false (after the report) when the CD layer failed.
bool column_read(i32 ia, i32 n, std::vector<i32>& v) {
  v.resize(static_cast<std::size_t>(n));
  i32 pos = 1;
  ICDR04(ia, pos, n, v.data());
  if (dhs_status() == 0) return true;
  transfer_report("ERROR IN S/R NSORTN WHEN READING FROM CD-ARRAY.", true, ia, 1, n, dhs_status());
  return false;
}

bool column_write(i32 ia, const std::vector<i32>& v) {
  i32 pos = 1, n = static_cast<i32>(v.size());
  ICDW04(ia, pos, n, v.data());
  if (dhs_status() == 0) return true;
  transfer_report("ERROR IN S/R NSORTN WHEN WRITING TO CD-ARRAY.", false, ia, 1, n, dhs_status());
  return false;
}

// W := column IA taken in the row order X, written to the gather array IW.
bool gather(i32 ia, const std::vector<i32>& x, std::vector<i32>& col, std::vector<i32>& w, i32 iw, i32 n) {
  if (!column_read(ia, n, col)) return false;
  // X holds 1-based row numbers, hence the -1. With X = 3, 1, 2 and a column 10, 20, 30 the result
  // is 30, 10, 20.
  for (std::size_t r = 0; r < w.size(); ++r) w[r] = col[static_cast<std::size_t>(x[r] - 1)];
  return column_write(iw, w);
}

}  // namespace

// IERR is written only on failure, so a caller that tests it afterwards must set it to 0 first.
// With N zero or negative nothing is transferred.
void CDTRAN(i32 icdfrm, i32 icdto, i32 ipfrm, i32 ipto, i32 n, i32 iopt, i32& ierr) {
  if (iopt < 1 || iopt > 3) {
    ierr = -5;
    MSGPUT("Option to S/R CDTRAN is not 1,2 or 3, but: $$$$$$$$");
    MSGPUT("ERROR STATUS         : $$$$$$ ");
    MSGINT(iopt);
    MSGINT(ierr);
    MSGUSE(2);
    return;
  }
  std::array<i32, 1000> buf;
  // These positions are passed by reference and not advanced in this loop, so blocks after the
  // first rely on the CD calls moving them. N = 2500 goes as 1000, 1000 and 500 values.
  i32 from = ipfrm, to = ipto, next = 1;
  for (i32 done = 0; done < n;) {
    const i32 nb = std::min(n - done, 1000);
    if (iopt == 1) {
      // The start of the block is kept for the report, because FROM may have moved by the time the
      // status is tested.
      const i32 at = from;
      ICDR04(icdfrm, from, nb, buf.data());
      if (dhs_status() != 0) {
        ierr = dhs_status();
        transfer_report("ERROR IN S/R CDTRAN WHEN READING FROM CD-ARRAY.", true, icdfrm, at, nb, ierr);
        return;
      }
    } else {
      // NEXT is not reset between blocks, so the second block goes on with 1001.
      for (i32 k = 0; k < nb; ++k) buf[static_cast<std::size_t>(k)] = next++;
    }
    const i32 at = to;
    ICDW04(icdto, to, nb, buf.data());
    if (dhs_status() != 0) {
      ierr = dhs_status();
      const char* head = iopt == 1   ? "ERROR IN S/R CDTRAN WHEN WRITING TO CD-ARRAY."
                         : iopt == 2 ? "ERROR IN S/R CDTRAN WHEN WRITING ZEROES TO CD-ARRAY."
                                     : "ERROR IN S/R CDTRAN WHEN WRITING 1,2,3...'N' TO CD-ARRAY.";
      transfer_report(head, false, icdto, at, nb, ierr);
      return;
    }
    done += nb;
  }
}

void RSORTN(i32 ikey, i32 iidx, i32 iwk1, i32 iwk2, i32 n, i32& ierr) {
  ierr = 0;
  if (n < 1) return;
  std::vector<i32> key(static_cast<std::size_t>(n)), idx(key.size());
  i32 pos = 1;
  ICDR04(ikey, pos, n, key.data());
  // Negative keys are refused before any array is written, since their remainder by 16 could be
  // negative and would index outside the digit counts.
  for (i32 v : key)
    if (v < 0) {
      ierr = -1;
      return;
    }
  pos = 1;
  ICDR04(iidx, pos, n, idx.data());
  // Least significant hexadecimal digit first; source and destination swap after every pass.
  std::vector<i32> k2(key.size()), i2(key.size());
  std::vector<i32>*src_k = &key, *src_i = &idx, *dst_k = &k2, *dst_i = &i2;
  // 64 bits are needed because the largest key takes eight passes, after which DIV becomes 16 to
  // the 8th, beyond a 32-bit integer.
  std::int64_t div = 1;
  int passes = 0;
  bool more = true;
  while (more) {
    std::array<std::size_t, 17> start{};
    // Counts go one place above their digit, so that the running sum leaves in start[d] the number
    // of keys with a smaller digit, which is where digit d begins. Digits 3, 0, 3 give digit 0
    // place 0 and digit 3 places 1 and 2.
    for (i32 v : *src_k) ++start[static_cast<std::size_t>((v / div) % 16) + 1];
    for (int b = 1; b <= 16; ++b) start[static_cast<std::size_t>(b)] += start[static_cast<std::size_t>(b - 1)];
    more = false;
    // Rows are taken in their present order and each place is used once, which keeps equal digits
    // in order; the result of the earlier passes survives only through this.
    for (std::size_t r = 0; r < key.size(); ++r) {
      const i32 v = (*src_k)[r];
      const std::size_t at = start[static_cast<std::size_t>((v / div) % 16)]++;
      (*dst_k)[at] = v;
      (*dst_i)[at] = (*src_i)[r];
      // Another pass is made only while some key has higher digits left: keys up to 15 need one
      // pass, a key of 300 (hexadecimal 12C) three.
      if (v / div / 16 > 0) more = true;
    }
    std::swap(src_k, dst_k);
    std::swap(src_i, dst_i);
    div *= 16;
    ++passes;
  }
  // The scratch pair ends as the passes leave it: the last pass's output when their number is
  // odd (and then copied back), the one before otherwise.
  auto put = [](i32 ia, const std::vector<i32>& v) {
    i32 p = 1;
    ICDW04(ia, p, static_cast<i32>(v.size()), v.data());
  };
  put(iwk1, passes % 2 == 1 ? *src_k : *dst_k);
  put(iwk2, passes % 2 == 1 ? *src_i : *dst_i);
  // After the final swap the source pointers name the sorted vectors, whether the number of passes
  // was odd or even.
  put(ikey, *src_k);
  put(iidx, *src_i);
}

// Sorts a permutation rather than the table: the ICD columns are only read while the keys are
// processed and are rewritten in the last loop. A negative key therefore ends the call with the
// table still in its old order, while a failure in the last loop can leave some columns reordered
// and others not.
void NSORTN(const i32* icd, i32 ncol, i32 k, const i32* iwork, i32 n, i32& ierr) {
  CDTRAN(0, iwork[3], 0, 1, n, 2, ierr);
  if (ierr != 0) return routine_failed("CDTRAN", ierr, false);
  std::vector<i32> x, col, w(static_cast<std::size_t>(std::max(n, 0)));
  // The least significant key goes first, and the stable sort keeps its order among equal values
  // of the next one. Rows (2,1), (1,2), (1,1) give the permutation 1, 3, 2 after column 2 and 3,
  // 2, 1 after column 1.
  for (i32 key = k; key >= 1; --key) {
    if (!column_read(iwork[3], n, x) || !gather(icd[key - 1], x, col, w, iwork[2], n)) {
      ierr = dhs_status();
      return;
    }
    // The gathered keys are sorted and the permutation moves with them, so the next key has to be
    // gathered in the new order; that is why X is read again on each turn.
    RSORTN(iwork[2], iwork[3], iwork[0], iwork[1], n, ierr);
    if (ierr != 0) return routine_failed("RSORTN", ierr, true);
  }
  if (!column_read(iwork[3], n, x)) {
    ierr = dhs_status();
    return;
  }
  for (i32 c = 0; c < ncol; ++c) {
    if (!gather(icd[c], x, col, w, iwork[2], n)) {
      ierr = dhs_status();
      return;
    }
    CDTRAN(iwork[2], icd[c], 1, 1, n, 1, ierr);
    if (ierr != 0) return routine_failed("CDTRAN", ierr, false);
  }
}

}  // namespace drevel
