// TFILE_WRI (the T-file rebuilt from the card files) and LFILE_APP (the L-file merged into the
// T-file). Both write a new file beside the T-file and rename it over the old one.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

constexpr int NEW_TFILE_UNIT = 39;   // the new T-file while it is written

std::string free_int(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

// A file written under a name of its own beside its target and renamed over the target when
// complete; until then the target is untouched, and a stop discards the new file.
class NewFile {
 public:
  // 0, or the status of the failed open.
  int open(std::string_view target) {
    target_ = std::string(trimmed(target));
    tmp_ = plat::make_file_beside(target_);
    if (tmp_.empty()) return plat::IOS_OPEN_FAILED;
    plat::OpenSpec s;
    s.path = tmp_;
    s.status = plat::OpenStatus::Old;
    const int ios = plat::unit_open(NEW_TFILE_UNIT, s);
    if (ios != 0) plat::remove_file(tmp_);
    return ios;
  }
  int write(std::string_view line) {
    ++lines_;
    return plat::unit_write_line(NEW_TFILE_UNIT, line);
  }
  int write(const Card& c) { return write(c.text()); }
  long long lines() const { return lines_; }
  // Closes and renames; the status of the close or the errno of the rename.
  int commit() {
    int st = plat::unit_close(NEW_TFILE_UNIT);
    if (st == 0) st = plat::rename_file(tmp_, target_);
    if (st != 0) plat::remove_file(tmp_);
    tmp_.clear();
    return st;
  }
  void discard() {
    if (tmp_.empty()) return;
    plat::unit_close(NEW_TFILE_UNIT);
    plat::remove_file(tmp_);
    tmp_.clear();
  }
  ~NewFile() { discard(); }

 private:
  std::string target_, tmp_;
  long long lines_ = 0;
};

// The end of a file whose data end without an IEND card.
Card plain_iend() {
  Card c;
  c.set_name("IEND");
  return c;
}

[[noreturn]] void open_stop(std::string_view what, std::string_view name, int status) {
  MessBuf& mb = mess_buf();
  mb.set(2, what, trimmed(name));
  mb.set(3, free_int("   Fortran OPEN status       : ", status));
  mb.set(4, "   please contact program responsible if necessary");
  ERROR_STOP(4);
}

}  // namespace

std::string with_first_letter(std::string_view name, char c) {
  std::string s(name);
  const std::size_t slash = s.rfind('/');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  if (at < s.size()) s[at] = c;
  return s;
}

void TFILE_WRI(int mode) {
  const std::string loc = analysis_label("TFILE_WRI");
  const AnalysisModel& m = analysis_model();
  const Name& tname = rfile_data().tfile;
  if (plat::unit_is_open(TFILE_UNIT)) plat::unit_close(TFILE_UNIT);
  NewFile out;
  if (const int ios = out.open(tname.raw()); ios != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***Error when opening T-file in TFILE_WRI : ");
    mb.set(3, free_int("    opening status No.                     : ", ios));
    mb.set(4, "    contact program responsible if necessary ");
    ERROR_STOP(4);
  }
  auto put = [&](const Card& k) {
    if (const int st = out.write(k); st != 0) {
      out.discard();
      WRITE_ERR(NEW_TFILE_UNIT, out.lines(), st, loc);
    }
  };
  // The cards move in blocks of records, one read per block.
  constexpr long long BLOCK = 4096;
  static std::vector<Card> block;
  block.resize(static_cast<std::size_t>(BLOCK));
  auto copy = [&](CardFileId f, long long from, long long to, long long step = 1) {
    const int unit = card_file(f).unit;
    for (long long first = from; first <= to; first += BLOCK) {
      const long long n = std::min(BLOCK, to - first + 1);
      if (const int st = plat::unit_read_recs(unit, first, block.data(), static_cast<std::size_t>(n)); st != 0) {
        // The first record wanted that does not read, for the report.
        long long bad = first + (step - (first - from) % step) % step;
        Card c;
        while (bad < first + n && plat::unit_read_rec(unit, bad, c.c.data(), CARD_LEN) == 0) bad += step;
        out.discard();
        READ_ERR(unit, bad, st, loc);
      }
      for (long long r = first; r < first + n; ++r)
        if ((r - from) % step == 0) put(block[static_cast<std::size_t>(r - first)]);
    }
  };
  copy(CARD_GENER, 1, card_count(CARD_GENER));
  copy(CARD_GCORD, 3, 3LL * card_count(CARD_GNODE), 3);
  if (mode == 1) copy(CARD_LCASE, 1, card_count(CARD_LCASE));
  else copy(CARD_LCOMB, 1, card_count(CARD_LCOMB));
  copy(CARD_TPLOA, 1, card_count(CARD_TPLOA));
  copy(CARD_WPLOA, 1, card_count(CARD_WPLOA));
  copy(CARD_MORSE, 1, card_count(CARD_MORSE));
  put(m.end_card_read ? m.end_card : plain_iend());
  if (const int st = out.commit(); st != 0) WRITE_ERR(NEW_TFILE_UNIT, out.lines(), st, loc);
}

void LFILE_APP() {
  RfileData& rf = rfile_data();
  const std::string lname = rf.lfile.str();
  int ios = OPEN_SEQ(LFILE_UNIT, lname, "FORMATTED", "OLD");
  if (ios != 0) open_stop("***ERROR when opening L-file : ", lname, ios);
  rf.tfile = with_first_letter(lname, 'T');
  const std::string tname = rf.tfile.str();
  ios = OPEN_SEQ(TFILE_UNIT, tname, "FORMATTED", "OLD");
  if (ios != 0) {
    plat::unit_close(LFILE_UNIT);
    open_stop("***ERROR when opening T-file : ", tname, ios);
  }
  NewFile out;
  if ((ios = out.open(tname)) != 0) {
    plat::unit_close(LFILE_UNIT);
    plat::unit_close(TFILE_UNIT);
    open_stop("***ERROR when opening T-file : ", tname, ios);
  }
  // A stop leaves both files as they were.
  auto stop_all = [&] {
    out.discard();
    plat::unit_close(LFILE_UNIT);
    plat::unit_close(TFILE_UNIT);
  };
  auto put = [&](std::string_view line) {
    if (const int st = out.write(line); st != 0) {
      stop_all();
      MessBuf& mb = mess_buf();
      mb.set(2, "***WRITE error met when appending L-file to T-file: ", lname);
      mb.set(3, free_int("   Fortran ERROR status       : ", st));
      mb.set(4, "   please contact program responsible if necessary");
      ERROR_STOP(4);
    }
  };

  // The T-file's lines before its IEND card, byte for byte.
  CardReader t(TFILE_UNIT);
  Card c;
  bool t_end = false;
  Card t_iend;
  std::string t_iend_line;
  for (;;) {
    const int st = t.next(c);
    if (st < 0) break;
    if (st > 0) {
      stop_all();
      MessBuf& mb = mess_buf();
      mb.set(2, free_int(" ***READ error occurred during read of T-file, status :", st));
      ERROR_STOP(2);
    }
    if (c.is("IEND")) {
      t_end = true;
      t_iend_line = t.raw();
      break;
    }
    put(t.raw());
  }

  // The L-file's supported load records, each with its continuation cards.
  CardReader l(LFILE_UNIT);
  CardKind current = CardKind::other;
  bool l_end = false;
  for (;;) {
    const int st = l.next(c);
    if (st < 0) break;
    if (st > 0) {
      stop_all();
      MessBuf& mb = mess_buf();
      mb.set(2, free_int(" ***READ error occurred during read of L-file, status :", st));
      ERROR_STOP(2);
    }
    const CardKind k = card_kind(c);
    if (k == CardKind::blank) {
      if (supported_load(current)) put(c.text());
    } else if (supported_load(k)) {
      current = k;
      put(c.text());
    } else if (k == CardKind::unsupported) {
      stop_all();
      unsupported_load_stop("***ERROR found when reading L-file ", c);
    } else if (k == CardKind::iend) {
      put(c.text());
      l_end = true;
      break;
    } else {
      current = CardKind::other;
    }
  }
  // Without an IEND card of its own the merged file ends with the other file's.
  if (!l_end) put(t_end ? std::string_view(t_iend_line) : plain_iend().text());
  plat::unit_close(LFILE_UNIT);
  plat::unit_close(TFILE_UNIT);
  if (const int st = out.commit(); st != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, "***WRITE error met when appending L-file to T-file: ", lname);
    mb.set(3, free_int("   Fortran ERROR status       : ", st));
    mb.set(4, "   please contact program responsible if necessary");
    ERROR_STOP(4);
  }
  // The L-file goes only once its records are in the T-file.
  if (const int st = plat::remove_file(lname); st != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, "***ERROR : the L-file is appended to the T-file but could not be deleted : ", lname);
    mb.set(3, "   delete it before the next run, or its loads are appended twice");
    ERROR_STOP(3);
  }
  ios = OPEN_SEQ(TFILE_UNIT, tname, "FORMATTED", "OLD");
  if (ios != 0) open_stop("***ERROR when opening T-file : ", tname, ios);
}

}  // namespace ktr
