// Start of the I/O system: OPEN00 with its steps OPID00, MDOP00, SAOP00, and MDPR00, NDAT00.
#include <algorithm>

#include "felib/torven/dhs.h"

namespace drevel {

std::string OPID00() {
  std::string id = "TORVEND", version = "8.4-02", date = "26-FEB-2016";
  return "TORVEN " + fixed_text(version, 7) + "/" + fixed_text(date, 11) + (id == "TORVENS" ? "/SP" : "/DP");
}

void MDOP00(i64 nmdf, i64 nwr, const i64* mnws, const i64* mmdfu, i64* mdlen) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  d.work.zero(static_cast<std::size_t>(std::min<i64>(d.LENGT, DHS_CAPACITY) + 1));
  d.NWR = nwr;
  d.NEXT = 1;
  d.NMDF = nmdf;
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print(" *** ERROR RETURN FROM MDOP00 ***");
    dhs_print("     ERROR FLAG =" + I(3, code));
  };
  for (i64 i = 1; i <= nmdf; ++i) {
    i64 indu = indu_of(i);
    W(indu + D_TAIL) = W(indu + D_HEAD) = indu + 9;
    mdlen[i - 1] = 0;
    if (mmdfu[i - 1] == 0) {
      W(indu + D_MODE) = mnws[i - 1] == 1 ? d.NWR : mnws[i - 1];
      W(indu + D_PDIR) = -1;
      W(indu + D_AREA) = d.NIPRL;
      if (d.IPSWMD >= 0)
        dhs_print("     MD-FILE" + I(5, i) + " RESERVED IO PACKET" + " WITH INDEX" + I(4, indu));
      continue;
    }
    if (mnws[i - 1] == 0) {
      dhs_print("     *** MNWS(I)=0 I=" + I(4, i) + " ILLEGAL FOR STANDARD VERSION ***");
      return fail(-6);
    }
    i64 block = mnws[i - 1] == 1 ? d.NWR : mnws[i - 1];
    i64 nws = std::abs(block), mx = 0, istat = 5;
    i64 r = ICAT00(indu, nws, mx, mmdfu[i - 1], "", istat, 2);
    if (r < 0) {
      dhs_print("     *** FILE NOT ESTABLISHED. STATUS:" + I(6, r));
      return fail(-1);
    }
    if (mx == TAPE_LENGTH) {
      dhs_print("     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
      return fail(-3);
    }
    mdlen[i - 1] = mx;
    W(indu + D_AREA) = 2000 + d.NIPRL % 1000;
    W(indu + D_MODE) = block;
    W(indu + D_LIMIT) = mx;
    W(indu + D_HWM) = 0;
    W(indu + D_PDIR) = 0;
    if (d.IPSWMD >= 0)
      dhs_print("     MD-FILE" + I(5, i) + " OPENED ON UNIT" + I(4, mmdfu[i - 1]) + " WITH INDEX" + I(4, indu) +
                " MAX LENGTH=" + I(12, mx) + " WORDS" + " AND BLOCKSIZE=" + I(6, block));
  }
  d.NEXT = DESC_LEN * nmdf + 1;
  i64 left = d.LENGT - d.NEXT + 1;
  if (left / (d.NWR + 5) < 3) {
    dhs_print("     *** BUFFER AREA" + I(10, left) + " WORDS TOO SMALL FOR" + " BUFFER SIZE" + I(8, d.NWR + 5) +
              " WORDS ***");
    return fail(-2);
  }
  d.NBUF = left / (d.NWR + 5);
}

void SAOP00(i64 nsf, const i64* mnwsr, const i64* msfu) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (d.NEXT < 0) {
    d.IERR = -4;
    dhs_print(" *** ERROR RETURN FROM SAOP00 ***");
    dhs_print("     ERROR FLAG =" + I(3, -4));
    return;
  }
  d.NSF = nsf;
  for (i64 i = 1; i <= nsf; ++i) {
    i64 indu = indu_of(d.NMDF + i);
    W(indu + D_TAIL) = W(indu + D_HEAD) = indu + 9;
    if (msfu[i - 1] == 0) {
      if (d.IPSWSA >= 0) dhs_print("     SAVE-FILE" + I(3, i) + " RESERVED IO PACKET" + " WITH INDEX" + I(4, indu));
      continue;
    }
    // A save file is a sequential scratch unit of the run-time layer (the scratch open with
    // the unit negated).
    i64 unit = msfu[i - 1];
    i64 block = mnwsr ? mnwsr[i - 1] : d.NWR;
    i64 nws = std::abs(block), mx = 0, istat = 5;
    i64 r = ICAT00(indu, nws, mx, std::abs(unit), "", istat, 1);
    if (r < 0) {
      d.IERR = -1;
      dhs_print(" *** ERROR RETURN FROM SAOP00 ***");
      dhs_print("     ERROR FLAG =" + I(3, -1));
      return;
    }
    W(indu + D_AREA) = 2000 + d.NIPRL % 1000;
    W(indu + D_MODE) = -nws;
    W(indu + D_LIMIT) = mx;
    W(indu + D_HWM) = 0;
    W(indu + D_PDIR) = mx == TAPE_LENGTH ? -1 : 0;
    if (d.IPSWSA >= 0) {
      if (mx == TAPE_LENGTH)
        dhs_print("     SAVE-FILE" + I(3, i) + " OPENED ON UNIT" + I(4, unit) + " WITH INDEX" + I(4, indu) +
                  " ON MAGNETIC TAPE" + " WITH BLOCKSIZE=" + I(6, nws) + " WORDS");
      else
        dhs_print("     SAVE-FILE" + I(3, i) + " OPENED ON UNIT" + I(4, unit) + " WITH INDEX" + I(4, indu) +
                  " MAX LENGTH=" + I(10, mx) + " WORDS" + " AND BLOCKSIZE=" + I(6, nws) + " WORDS");
    }
  }
  d.NEXT = DESC_LEN * (d.NMDF + nsf) + 1;
}

namespace {
void array_line(const char* head, const i64* v, i64 n) {
  if (n <= 0 || !v) return;
  std::string line = std::string("     ") + head;
  for (i64 i = 0; i < n; ++i) {
    if (i > 0 && i % 20 == 0) {
      dhs_print(line);
      line = "     ";
    }
    line += I(6, v[i]);
  }
  dhs_print(line);
}
}  // namespace

void OPEN00(i64 ncda, i64 nmdf, i64& nsf, i64& nwr, const i64* mnwsr, const i64* mnws, const i64* mcdfu,
            const i64* mmdfu, const i64* msfu) {
  Dhscom& d = dhs();
  d.IERR = 0;
  d.restart = false;
  std::string id = OPID00();
  if (nsf < 0) {
    nsf = -nsf;
    d.restart = true;
  }
  auto entry_block = [&]() {
    dhs_print("");
    dhs_print("     ENTERING OPEN00 : NCDA=" + I(4, ncda) + " NMDF=" + I(4, nmdf) + " NSF=" + I(4, nsf) + " NWR=" + I(5, nwr));
    array_line(" MNWSR=", mnwsr, nsf);
    array_line(" MNWS=", mnws, nmdf);
    if (ncda > 0) array_line(" MCDFU=", mcdfu, 2);
    array_line(" MMDFU=", mmdfu, nmdf);
    array_line(" MSFU=", msfu, nsf);
  };
  if (d.IPSWAL >= 0) {
    dhs_print("1    CONTROL INFORMATION FROM TORVEN DATA HANDLING SYSTEM.");
    dhs_print("     " + std::string(53, '*'));
    dhs_print("");
    dhs_print("     Subroutine library version : " + id);
    if (d.IPSWAL > 2) entry_block();
  }
  d.NCDA = ncda;
  d.req_NMDF = nmdf;
  d.req_NSF = nsf;
  d.NEXT = 0;
  if (nwr < 2) nwr = d.nwr_default;
  else d.nwr_default = nwr;
  d.NWR = nwr;
  auto fail = [&](i64 code) {
    d.IERR = code;
    error_return("OPEN00", code);
    entry_block();
  };
  if (ncda < 0 || ncda > 200) return fail(-2);
  if (nmdf < 0 || nmdf > 25) return fail(-3);
  if (nsf > 25) return fail(-4);
  bool any_mnws = false;
  for (i64 i = 0; i < nmdf; ++i) any_mnws = any_mnws || mnws[i] > 0;
  if ((ncda >= 1 || any_mnws) && (nwr < 1 || nwr >= d.LENGT)) return fail(-5);
  for (i64 i = 0; i < nsf; ++i)
    if (mnwsr[i] < 1 || 2 * mnwsr[i] > d.NIWORK - 111) return fail(-6);
  if (ncda > 0 && (mcdfu[0] < 0 || mcdfu[1] < 0)) return fail(-8);
  bool any_unit = false;
  for (i64 i = 0; i < nmdf; ++i) any_unit = any_unit || mmdfu[i] > 0;
  if (any_unit && ncda < 10) return fail(-2);
  // Nothing above 25 MD-files is opened, so the length list fits here.
  i64 mdlen[26] = {0};
  d.NMDF = nmdf;
  d.NSF = 0;
  if (nmdf > 0) {
    MDOP00(nmdf, nwr, mnws, mmdfu, mdlen);
    nwr = d.NWR;
  }
  nwr = d.NWR;
  if (d.IPSWAL >= 0) dhs_print("     ");
  if (nsf > 0 && d.IERR >= 0) {
    SAOP00(nsf, mnwsr, msfu);
    if (d.IPSWAL >= 0) dhs_print("     ");
  }
  if (d.NEXT < DESC_LEN * (nmdf + nsf) + 1 && (nmdf + nsf) > 0) d.NEXT = DESC_LEN * (nmdf + nsf) + 1;
  if (ncda > 0 && d.IERR >= 0) CDOP00(d.restart ? -ncda : ncda, nwr, mcdfu);
  if (d.IERR >= 0) BUOP01();
  if (ncda >= 1 && mcdfu && mcdfu[0] > 0 && mcdfu[1] > 0 && d.IERR >= 0) {
    if (d.restart) ALRE03(nwr, mmdfu, mdlen);
    else ALOP03(nwr, mmdfu, mdlen);
    if (d.IPSWAL >= 0) dhs_print("     ");
  }
  if (!d.restart && ncda >= 1 && d.IERR >= 0) {
    OPIN04(nwr, mmdfu, mdlen);
    if (d.IPSWAL >= 0) dhs_print("     ");
  }
  if (d.IERR < 0) return fail(-1);
  if (d.IPSWAL >= 3) {
    dhs_print("");
    dhs_print("     LEAVING OPEN00");
  }
}

void MDPR00(i64 nmd, const i64* imd, const i64* iprec) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  auto fail = [&](i64 code) {
    d.IERR = code;
    error_return("MDPR00", code);
  };
  if (nmd > d.NMDF) return fail(-1);
  for (i64 k = 0; k < nmd; ++k) {
    i64 f = imd[k];
    if (f < 1 || f > d.NMDF) return fail(-2);
    i64 indu = indu_of(f);
    i64 prec = iprec[k] < 0 ? 1 : iprec[k];
    W(indu + D_AREA) = (W(indu + D_AREA) / 1000) * 1000 + prec % 1000;
    i64 e = prec == 0 ? 1 : std::min<i64>(prec, 4);
    if (d.NCDA > 9 && d.NCDF != 0) {
      i64 v = std::abs(W(indu + D_LIMIT)) / e;
      i64 ip = 10 * f + 6;
      NCDW01(10, ip, 1, &v);
    }
    if (d.IPSWMD >= 0) {
      static const char* names[4] = {"SINGLE", "DOUBLE", "TRIPLE", " OTHER"};
      std::string line = "     MD-FILE" + I(5, f) + " IS SET TO " + names[e - 1] + " PRECISION";
      i64 m = W(indu + D_MODE);
      if (m == 1) line += " WORD ADDRESSABLE DATA TRANSFER";
      else if (m > 1) line += "   BUFFERED DATA TRANSFER WITH SECTOR SIZE" + I(6, m / e) + " VARIABLES";
      else if (m < 0) line += " UNBUFFERED DATA TRANSFER WITH SECTOR SIZE" + I(6, -m / e) + " VARIABLES";
      dhs_print(line);
    }
  }
}

}  // namespace drevel
