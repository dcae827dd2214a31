// GRESCB: the element record of a combined result case, summed from its basic result cases with
// their factors and phase angles (single-precision complex arithmetic).
#include "felib/access/results.h"

#include <algorithm>
#include <cmath>

#include "felib/environment/msg.h"

namespace drevel {

void GRESCB(std::string_view name, i32& nw, i32 ielno, const float* cmb, i32 ncmb, i32 icmplx, float* rbuf,
            i32 maxbuf, i32& ierr) {
  constexpr i32 RECBUF = 1000;
  static float rec[RECBUF], ref[RECBUF];
  static float sum[2 * RECBUF];
  ierr = 0;
  float head[5] = {5, 0, 0, 0, 0};
  i32 n = 0, used = 0;   // values of the last basic record; value words summed so far
  i32 w4 = 0, w5 = 0;
  for (i32 i = 0; i < ncmb; ++i) {
    i32 ires = nint32(cmb[3 * i]), nwr = 0, st = 0;
    const float w = cmb[3 * i + 1], phi = cmb[3 * i + 2];
    GRES73("RDRESREF", nwr, &ires, 1, ref, RECBUF, st);
    if (st == 0 && nwr < 6) st = -1;   // no complex flag in the description
    if (st != 0) {
      MSGPUT("ERROR IN \"GRESCB\"");
      MSGPUT("UNABLE TO READ RESULTCASE DESCRIPTION FOR");
      MSGPUT("BASIC RESULTCASE WITH REFERENCE = $$$$$$$ ");
      MSGINT(ires);
      MSGUSE(2);
      ierr = st;
      return;
    }
    const i32 cplx = nint32(ref[5]);
    const i32 keys[2] = {ires, ielno};
    GRES73(name, nwr, keys, 2, rec, RECBUF, st);
    if (st != 0) {
      ierr = st;
      return;
    }
    if (nwr < 5) std::fill(rec + std::max(nwr, 0), rec + 5, 0.0f);
    n = std::max(nwr - 5, 0) / std::max(cplx + 1, 1);
    const i32 r4 = nint32(rec[3]), r5 = nint32(rec[4]);
    if (i == 0) {
      w4 = r4;
      w5 = r5;
      std::copy(rec, rec + 5, head);
    } else if (r4 != w4 || r5 != w5) {
      MSGPUT("ERROR IN \"GRESCB\"");
      MSGPUT("UNABLE TO CALCULATE COMBINED RESULTS.");
      MSGPUT(r4 != w4 ? "VALUE NUMBER 4 ON CARD $$$$$$$$ IS NOT" : "VALUE NUMBER 5 ON CARD $$$$$$$$ IS NOT");
      MSGPUT("CONSTANT FOR ALL BASIC RESULTS IN COMBINATION.");
      MSGTXT(name);
      MSGUSE(2);
      ierr = r4 != w4 ? -1 : -2;
      return;
    }
    if ((cplx != 0 && cplx != 1) || (icmplx != 0 && icmplx != 1)) continue;
    // Sums start at zero, whichever basic result is the first to contribute.
    const i32 words = n * (icmplx + 1);
    if (words > used) {
      std::fill(sum + used, sum + words, 0.0f);
      used = words;
    }
    const float c = std::cos(phi), s = std::sin(phi);
    for (i32 k = 1; k <= n; ++k) {
      const float a = cplx == 0 ? rec[4 + k] : rec[3 + 2 * k];
      const float b = cplx == 0 ? 0.0f : rec[4 + 2 * k];
      const float re = w * (a * c - b * s), im = w * (a * s + b * c);
      if (icmplx == 0) {
        sum[k - 1] += re;
      } else {
        sum[2 * k - 2] += re;
        sum[2 * k - 1] += im;
      }
    }
  }
  const i32 words = n * std::max(icmplx + 1, 0);
  nw = 5 + words;
  head[0] = static_cast<float>(nw);
  // Nothing goes past the caller's buffer; a longer record is cut as the readers cut one.
  const i32 room = std::max(maxbuf, 0);
  std::copy(head, head + std::min(ncmb < 1 ? 1 : 5, room), rbuf);
  for (i32 j = 0; j < std::min(words, room - 5); ++j) rbuf[5 + j] = j < used ? sum[j] : 0.0f;
  if (nw > room) ierr = 7304;
}

}  // namespace drevel
