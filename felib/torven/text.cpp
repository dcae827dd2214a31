// Packed texts, text words of byte-swapped files, the DHS trace line and the status texts.
#include <algorithm>
#include <cstring>

#include "felib/torven/dhs.h"

namespace drevel {

// Word 0 holds 256 * nchar + nword, where nword counts word 0 too; the characters follow four to a
// word. Text beyond 80 characters is dropped, so iword needs room for up to 21 words. Five
// characters give nword = 4 / 4 + 2 = 3 and a header of 1283.
i64 pack_text(std::string_view text, std::int32_t* iword, i64& nchar) {
  nchar = static_cast<i64>(std::min<std::size_t>(text.size(), 80));
  // For an empty text (0 - 1) / 4 truncates to 0, so nword is still 2: one blank word follows a
  // header that unpack_text turns down.
  i64 nword = (nchar - 1) / 4 + 2;
  iword[0] = static_cast<std::int32_t>(256 * nchar + nword);
  for (i64 j = 1; j < nword; ++j) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (i64 i = 0; i < 4; ++i) {
      i64 pos = 4 * (j - 1) + i;
      if (pos < nchar) c[i] = text[static_cast<std::size_t>(pos)];
    }
    std::memcpy(&iword[j], c, 4);
  }
  return nword;
}

std::string unpack_text(const std::int32_t* iword, i64 avail, i64& nchar, i64& nword) {
  nchar = iword[0] / 256;
  nword = iword[0] % 256;
  // The two counts must agree: one to four characters for each text word, and no more words than
  // the caller has. With nword = 3, nchar may be 2 to 8. On a mismatch nchar becomes 0 but nword
  // keeps the header's value.
  bool valid = nword >= 2 && nchar >= 1 && nchar >= nword - 1 && nchar <= 4 * (nword - 1) && nword <= avail;
  if (!valid) {
    nchar = 0;
    return std::string();
  }
  // At most 80 characters come back, in whole words with their padding blanks, so the string's
  // length can differ from nchar: the header 1283 gives 8 characters.
  i64 words = std::min<i64>(nword - 1, 20);
  std::string s(static_cast<std::size_t>(4 * words), ' ');
  for (i64 j = 0; j < words; ++j) std::memcpy(&s[static_cast<std::size_t>(4 * j)], &iword[j + 1], 4);
  return s;
}

// item[0] must already be in native order, as its low byte gives the item's word count, itself
// included; just the words after it are reversed.
i64 BYSW00(i64 ifile, std::int32_t* item, i64 avail) {
  if (SWST00(0, ifile) <= 0 || avail < 1) return 0;
  i64 n = static_cast<std::uint32_t>(item[0]) & 0xff;
  if (n < 2) return n;
  // The count comes from the file: it may not reach past the record.
  i64 m = std::min(n, avail);
  for (i64 i = 1; i < m; ++i) {
    std::uint32_t v = static_cast<std::uint32_t>(item[i]);
    item[i] = static_cast<std::int32_t>(__builtin_bswap32(v));
  }
  // The count is returned as read, not cut to avail, so that the loop in TXCV00 steps past the end
  // and stops.
  return n;
}

void TXCV00(std::string_view name_in, i64 ifile, std::int32_t* rbuf, std::int32_t nw) {
  if (SWST00(0, ifile) <= 0) return;
  static const char* text_groups[] = {"TDNODE", "TDELEM", "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM",
                                      "TDLOAD", "TDSECT", "TDMATER",  "TSLAYER",  "TDSCONC",  "TDFATDAM"};
  std::string name = trim_right(name_in);
  i64 d = 0;
  if (name == "DATE" || name == "TEXT") d = 6;
  for (const char* g : text_groups)
    if (name == g) d = 5;
  if (d == 0) return;
  // d is the 1-based place of an item's header. With d = 5 and a count of 3, words 6 and 7 are
  // swapped and d moves on to 8.
  while (d <= nw) {
    i64 n = BYSW00(ifile, rbuf + (d - 1), nw - d + 1);
    // A count of 0 would leave d where it is and the loop would not end.
    if (n < 1) break;
    d += n;
  }
}

void DHTR00(i64 islot, i64 event) {
  static i64 calls[16], words[16], lines = 0;
  static const char* names[10] = {"", "IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
  Dhscom& d = dhs();
  // Slots outside 0 to 15 share the counters of the nearest end; the printed line still shows the
  // slot as given.
  std::size_t s = static_cast<std::size_t>(std::clamp<i64>(islot, 0, 15));
  const char* nm = (event >= 1 && event <= 9) ? names[event] : "????";
  auto heading = [&]() {
    if (lines % 25 == 0)
      dhs_print(" TEXT OP UNIT INDX    N      IP   IA    INDI    IST MRC     INDE    IPF    IPB     IPOS NWTR      NWSI");
    ++lines;
  };
  // IERR is printed whatever the switches say and is not counted as a call.
  if (event == 3) {
    heading();
    dhs_print(std::string(" ") + nm + I(6, islot));
    return;
  }
  ++calls[s];
  i64 cd = std::abs(d.IPSWCD), md = std::abs(d.IPSWMD);
  if (event >= 7) {
    if (md >= 3) {
      heading();
      dhs_print(std::string(" ") + nm + I(6, islot));
    }
    return;
  }
  // Calls are counted at any level, words from level 2 of either switch, and lines are printed
  // from level 3.
  if (cd < 2 && md < 2) return;
  words[s] += d.NWR;
  if (cd < 3 && md < 3) return;
  heading();
  dhs_print(std::string(" ") + nm + I(6, islot) + I(10, calls[s]) + I(12, words[s]));
}

std::string status_text(std::int32_t ierr, std::size_t len) {
  static const char* texts[57] = {
      "",
      "End of result file.",
      "End of superelement.",
      "End of data group type.",
      "Data group longer than buffer.",
      "Reference outside pointer table.",
      "Record is empty or not established.",
      "Record is already established with same reference.",
      "Impossible file type for operation.",
      "Pointer table is not established.",
      "Pointer table already exists.",
      "Scratch array not located.",
      "Failure to create pointer table.",
      "Error in allocation of pointer table.",
      "Error writing to pointer table.",
      "Error writing to addressable results file.",
      "Error writing to formatted results file.",
      "Error writing to unformatted results file.",
      "Error in allocation of result file record.",
      "Writing is not allowed on this file.",
      nullptr,
      "Pointer table is temporary and not completed.",
      "Failure to release pointer table.",
      nullptr,
      "Error reading pointer table.",
      "Error reading addressable result file.",
      "Error reading from formatted results file.",
      "Error reading from unformatted results file.",
      "Failure to release record.",
      nullptr,
      nullptr,
      "Unknown data group type.",
      "Pointer is outside record size.",
      "Attempt to reduce pointer table size is ignored.",
      "Maximum number of pointer table headers exceeded.",
      "Maximum reference value exceeded.",
      "Reference value is zero or negative.",
      "Pointer table is empty or corrupted.",
      "Wrong number of Reference values.",
      "Unsupported data group type.",
      nullptr,
      "File does not contain result data base.",
      "Result data with same reference already exists.",
      nullptr,
      "Impossible to update file key table.",
      "Specified Reference not found.",
      "Result data not found.",
      "Result data with same reference already exists.",
      nullptr,
      "Error closing direct access results file.",
      nullptr,
      "More records with same identification.",
      "Last record with this identification.",
      "Record type 5 cannot be extended by PREM73.",
      "Data precision has changed.",
      nullptr,
      "Record is empty or destroyed.",
  };
  static const char* placeholder = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";
  i64 c = std::abs(static_cast<i64>(ierr));
  // The sign is ignored: -7305 gives h = 7300 and r = 5, so texts[5]. Other hundreds and null
  // entries keep the placeholder.
  i64 h = (c / 100) * 100, r = c - h;
  const char* src = placeholder;
  if (h == 7300 && r >= 1 && r <= 56 && texts[r]) src = texts[r];
  std::string t = fixed_text(fixed_text(src, 60), len);
  // No text in the table has a '$', so this finds just the placeholder, whose nine marks start at
  // index 27; the signed code replaces them.
  if (t.find('$') != std::string::npos && len > 27) {
    // A field shorter than the placeholder gets the leading part of the number's field.
    std::size_t n = std::min<std::size_t>(9, len - 27);
    t.replace(27, n, I(9, ierr).substr(0, n));
  }
  return t;
}

}  // namespace drevel
