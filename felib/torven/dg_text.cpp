// Text records: reading (GTXT73) and writing (PTXT73). Decoding and packing never run past the
// record or the caller's fields.
#include <algorithm>
#include <cstring>

#include "felib/torven/dg.h"

namespace drevel {

namespace {

// Moves blank-padded text between caller arrays and data group records of at most 1024 words. The
// writer packs each line into the record behind a short header of counts and lengths and hands it
// to PRES73; the reader fetches it through GRES73 and decodes it in the same order. Both first
// require a group of kind 4, and its number of keys picks one of two header layouts. Their record
// buffers are static, so calls must not overlap.
constexpr int TEXT_WORDS = 1024;

// Fills a fixed-length field without a terminator: "ABC" into 5 characters gives "ABC" and two
// blanks, and longer text is cut.
void assign_field(char* dst, std::size_t n, std::string_view v) {
  if (!dst || n == 0) return;
  std::size_t m = std::min(n, v.size());
  std::memcpy(dst, v.data(), m);
  std::memset(dst + m, ' ', n - m);
}

}  // namespace

void GTXT73(std::string_view name, const i32* iref, i32 nref, char* cname, std::size_t cname_len, i32& nname,
            i32 maxlin, char* text, std::size_t text_len, i32& nlin, i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  std::string nm = fixed_text(name, 8);
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM GTXT73, ERROR FLAG =" + I(6, ierr)); };
  if (!in_is("TORVEN")) {
    ierr = -7308;
    nname = nlin = 0;
    pr("     Impossible file type for operation." + (in_slot() ? in_slot()->kind : std::string()));
    return err_line();
  }
  if (P() > 3) pr("     GTXT73, IDGR: " + nm + I8s(iref, std::max<int>(1, std::clamp<int>(nref, 0, 4))));
  static float buf[TEXT_WORDS];
  i32 nw = 0;
  GRES73(name, nw, iref, nref, buf, TEXT_WORDS, ierr);
  if (ierr < 0) return err_line();
  if (ierr > 0) {
    nname = nlin = 0;
    // With these codes the call ends with zero counts; other positive codes go on and are cleared
    // below once the group is known.
    if (ierr == 7305 || ierr == 7306 || ierr == 7309) return;
  }
  i32 ind = 0, keys = 0, kind = 0;
  IDGR73(name, ind, keys, kind, ierr);
  if (ierr < 0) return err_line();
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  ierr = 0;
  if (kind != 4) {
    ierr = -7301;
    nname = nlin = 0;
    pr("     Impossible data group type.");
    return err_line();
  }
  // The words actually held: a record cut at the buffer is decoded only as far as it was read.
  i64 NW = std::min<i64>(nint(buf[0]), std::min<i32>(nw, TEXT_WORDS));
  i64 pos = 0;   // 0-based word position
  std::string decoded_name;
  // Decodes the text at pos and steps past the words it used, so texts can only be read in stored
  // order. A text that uses no words or would end beyond NW sets -7335 and prints the position;
  // callers just return.
  auto unpack_next = [&](std::string& out, i64 line) -> bool {
    if (pos >= NW) {
      ierr = -7335;
    } else {
      i64 nch = 0, nwd = 0;
      std::int32_t tmp[22] = {0};
      // At most 21 words are copied into the zeroed buffer, and fewer near the end, so stale words
      // of buf are not decoded.
      i64 avail = std::min<i64>(NW - pos, 21);
      std::memcpy(tmp, buf + pos, static_cast<std::size_t>(avail) * 4);
      out = unpack_text(tmp, avail, nch, nwd);
      if (nwd >= 1 && pos + nwd <= NW) {
        pos += nwd;
        return true;
      }
      ierr = -7335;
    }
    pr("     Error decoding Text record, IDGR:" + nm);
    pr("     IPB" + I(12, pos + 1) + " NWR" + I(12, NW) + " TNAME" + decoded_name);
    pr("     ILINE" + I(12, line) + out);
    err_line();
    return false;
  };
  if (keys == 0) {
    nname = 0;
    // Counts are taken only from words the record holds, since buf may still carry an earlier
    // record.
    i64 K = NW >= 4 ? nint(buf[3]) : 0, H = NW >= 5 ? nint(buf[4]) : 0;
    if (K < 0) K = 0;
    // Too long a record is no error: surplus lines are left out and assign_field cuts long ones.
    // With 50 stored lines and maxlin 20, nlin becomes 20.
    if (H > static_cast<i64>(text_len) || K > maxlin) {
      if (P() > 2) pr("     Data group longer than buffer.");
      nlin = static_cast<i32>(std::min<i64>(K, std::max(maxlin, 0)));
    } else {
      nlin = static_cast<i32>(K);
    }
    pos = 5;
    for (i32 m = 0; m < nlin; ++m) {
      std::string t;
      if (!unpack_next(t, m + 1)) return;
      assign_field(text + static_cast<std::size_t>(m) * text_len, text_len, t);
      if (P() > 2) pr(fixed_text(t, 72));
    }
  } else {
    i64 G = NW >= 3 ? nint(buf[2]) : 0, J = NW >= 4 ? nint(buf[3]) : 0;
    // Each header word holds 100 * count + length: 1264 means 12 lines of 64 characters.
    i64 K = std::max<i64>(G / 100, 0), L = G % 100, M = std::max<i64>(J / 100, 0), N = J % 100;
    if (L <= static_cast<i64>(cname_len) && K <= 1 && N <= static_cast<i64>(text_len) && M <= maxlin) {
      nname = static_cast<i32>(K);
      nlin = static_cast<i32>(M);
    } else {
      if (P() > 2) pr("     Data group longer than buffer.");
      nname = static_cast<i32>(std::min<i64>(K, 1));
      nlin = static_cast<i32>(std::min<i64>(M, std::max(maxlin, 0)));
    }
    if (maxlin > 0 && nlin == 0) assign_field(text, text_len, "");
    pos = 4;
    // Runs over the stored names, even those not returned, because pos must pass them to reach the
    // lines.
    for (i64 k = 0; k < K; ++k) {
      std::string t;
      if (!unpack_next(t, 0)) return;
      if (k < nname) {
        assign_field(cname, cname_len, t);
        decoded_name = t;
      }
      if (P() > 2) pr(fixed_text(t, 72));
    }
    for (i32 m = 0; m < nlin; ++m) {
      std::string t;
      if (!unpack_next(t, m + 1)) return;
      assign_field(text + static_cast<std::size_t>(m) * text_len, text_len, t);
      if (P() > 2) pr(fixed_text(t, 72));
    }
  }
  // Checked last, so a pending file error replaces the result even when the text was decoded.
  if (d.IERR < 0) {
    ierr = -7325;
    pr("     Error reading from results file.");
    err_line();
  }
}

void PTXT73(std::string_view name, const i32* iref, i32 nref, std::string_view cname, i32 nname,
            const char* text, std::size_t text_len, i32 nlin, i32& ierr) {
  ierr = 0;
  std::string nm = fixed_text(name, 8);
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM PTXT73, ERROR FLAG =" + I(6, ierr)); };
  if (out_is("FORMATTED") || out_is("UNFORMATTED"))
    return ptxt_card(name, iref, nref, cname, nname, text, text_len, nlin, ierr);
  if (!out_is("TORVEN")) {
    ierr = -7308;
    pr("     Impossible file type.");
    return err_line();
  }
  i32 ind = 0, keys = 0, kind = 0, st = 0;
  IDGW73(name, ind, keys, kind, st);
  // The table is created only for these two states, with code 41 or 40 + keys; otherwise ind stays
  // 0 and the call is refused below. The second IDGW73 picks up the new table's index, keys and
  // kind.
  if (ind == 0 && (st == 7331 || (st == 7309 && kind == 4))) {
    i32 itab[3] = {-1, 0, 0}, pst = 0;
    PTAB73(name, itab, st == 7331 ? 41 : 40 + keys, pst);
    if (pst < 0) {
      ierr = pst;
      return err_line();
    }
    IDGW73(name, ind, keys, kind, st);
  }
  if (kind != 4 || ind == 0) {
    ierr = -7301;
    pr("     Impossible data group type.");
    return err_line();
  }
  // The record is built within its 1024 words: lines that would not fit are not packed.
  static float rec[1152];
  std::fill(rec, rec + 1152, 0.0f);
  i64 m = 0;
  bool full = false;
  // Packs into tmp first and copies only if the text fits whole: at m = 1020 a text of 17 words is
  // refused, and m stays put. Callers stop at the first refusal, so the stored lines are an
  // unbroken run from the first.
  auto put = [&](std::string_view t) {
    std::int32_t tmp[22];
    i64 nch = 0;
    i64 k = pack_text(t, tmp, nch);
    if (m + k > TEXT_WORDS) {
      full = true;
      return false;
    }
    std::memcpy(rec + m, tmp, static_cast<std::size_t>(k) * 4);
    m += k;
    return true;
  };
  i32 packed = 0;
  if (keys == 0) {
    rec[1] = static_cast<float>(iref[0]);
    rec[2] = nref == 1 ? 0.0f : static_cast<float>(iref[1]);
    rec[4] = static_cast<float>(text_len);
    m = 5;
    for (i32 l = 0; l < nlin; ++l) {
      if (!put(std::string_view(text + static_cast<std::size_t>(l) * text_len, text_len))) break;
      ++packed;
      if (P() > 2) pr(fixed_text(std::string_view(text + static_cast<std::size_t>(l) * text_len, text_len), 72));
    }
    // Set after the loop, so the header counts the lines stored rather than nlin.
    rec[3] = static_cast<float>(packed);
  } else {
    rec[1] = static_cast<float>(iref[0]);
    std::size_t L = trim_right(cname).size();
    // The name length is held between 8 and 64, then to the size of cname: 5 becomes 8, 20 stays,
    // 70 becomes 64.
    if (L < 9) L = 8;
    if (L > 63) L = 64;
    L = std::min(L, cname.size());
    // The length shares a header word with the count in base 100, so it must stay below 100.
    std::size_t T = std::min<std::size_t>(text_len, 64);
    m = 4;
    i32 names = 0;
    for (i32 k = 0; k < nname && k < 1; ++k) {
      if (!put(cname.substr(0, L))) break;
      ++names;
      if (P() > 2) pr(blanks(8) + std::string(cname.substr(0, L)));
    }
    for (i32 l = 0; l < nlin; ++l) {
      std::string_view t(text + static_cast<std::size_t>(l) * text_len, T);
      if (!put(t)) break;
      ++packed;
      if (P() > 2) pr(blanks(8) + std::string(t));
    }
    rec[2] = names > 0 ? static_cast<float>(100 * names + L) : 0.0f;
    rec[3] = packed > 0 ? static_cast<float>(100 * packed + T) : 0.0f;
  }
  if (full) pr("     Data group longer than buffer. IDGR:" + nm + " lines stored:" + I(6, packed));
  // The total includes the header words; GTXT73 uses it as its decoding limit.
  rec[0] = static_cast<float>(m);
  i32 limit = TEXT_WORDS;
  PRES73(name, static_cast<i32>(m), rec, limit, ierr);
  // A cut text is reported only if PRES73 returned 0; its own codes take precedence.
  if (ierr == 0 && full) ierr = 7304;
}

}  // namespace drevel
