// The design model's view of the attached OLC-files: sections through GET_GSEC_PFH and
// GET_GSEC_SEC (GSEC_REC, FOLC), node records read from the file that holds them (DOLC).
#include <algorithm>
#include <cstring>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The section's data from its record's words (a GsecRec, or GsecWords where they lie in a
// block of records read: no copy of the record).
template <class Words>
void from_words(const Words& g, OlcSection& s) {
  // Clears what an earlier section left; without it the push_back below would append to the old
  // element list.
  s = OlcSection{};
  s.kind = g.wi(GsecRec::KIND);
  s.word2 = g.wf(2);
  s.stage = g.wi(4);
  s.area = g.wf(7);
  // The name is 8 raw characters lying across words; word numbers are 1-based, hence the - 1, and
  // trailing blanks are dropped.
  s.part = std::string(trim_right(std::string_view(reinterpret_cast<const char*>(&g.w[GsecRec::PART - 1]), 8)));
  s.f = g.wi(GsecRec::FSEC);
  s.h = g.wi(GsecRec::HSEC);
  s.th = g.wf(1481);
  for (int k = 0; k < 4; ++k) s.grad[k] = g.wf(1482 + k);
  for (int k = 0; k < 3; ++k) s.xyz[k] = g.wf(GsecRec::XYZ + k);
  for (int k = 0; k < 9; ++k) s.further[k] = g.wf(GsecRec::AXES + k);
  s.superelement = g.wi(GsecRec::SUPEL);
  s.etype = g.wi(GsecRec::ETYPE);
  s.per_element = g.wi(87);
  // The count comes from the file, so it is held to the record's element list: -3 reads none, and
  // a count above MAX_ELEMS reads MAX_ELEMS.
  const int ne = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
  for (int k = 0; k < ne; ++k) s.elems.push_back(g.wi(GsecRec::ELEM_INT + k));
}

void from_gsec(const GsecRec& g, OlcSection& s) { from_words(g, s); }

// Works through the shared OLC state: a section or node read leaves its load columns there, and
// olc_forces and olc_node_disp pick from them. A later read therefore replaces what these two
// return.
class AttachedOlc : public OlcSource {
 public:
  bool present() const override { return true; }
  int section_count() const override { return olc().total_sections; }
  int node_count() const override { return olc().total_nodes; }
  int section_pfh(std::string_view part, int f, int h, std::string_view label,
                  OlcSection& sec) override {
    int number = 0;
    GET_GSEC_PFH(part, f, h, number, label);
    // The look-up leaves the record in the shared state, so it is copied out before another read
    // can replace it.
    from_gsec(olc().gsec, sec);
    return number;
  }
  bool section_planned(std::string_view part, int f, int h, OlcPlanned& at) override {
    return GET_GSEC_PFH_PLANNED(part, f, h, at.number, at.rec, at.columns);
  }
  void section_global(int k, OlcSection& sec) override {
    GET_GSEC_SEC(k, "    subr. DECFI_CRE");
    from_gsec(olc().gsec, sec);
  }
  void node(int k, OlcNode& n) override {
    n = OlcNode{};
    OlcState& s = olc();
    // Turns the global number into a file m and a number q within it: with 100 and 50 nodes in two
    // files, k = 120 gives m = 2 and q = 20.
    int m = 1, q = k;
    while (m <= s.n_olc && q > s.tables(m).head.nodes()) {
      q -= s.tables(m).head.nodes();
      ++m;
    }
    // A number past the last node leaves n zeroed and the current file as it was.
    if (m > s.n_olc) return;
    if (s.cur_olc != m || !s.open) {
      // The design nodes report a file that cannot be opened again in their own words.
      const int st = olc_bring(m);
      if (st != 0) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR found in DENOD_CRE on OPEN  : ", s.fn(m).view());
        mb.set(3, (plat::Line() << plat::A("    FORTRAN status variable IOSTAT      ")
                                << plat::I(6, st)).str());
        mb.set(4, "    please contact program responsible");
        ERROR_STOP(4);
      }
      olc_switch_file(m, "DENOD_CRE", "    called from DENOD_CRE");
    }
    const OlcFileTables& t = olc_open_tables();
    const int cols = olc_columns();
    // A node record is its fixed words followed by 6 displacements for each load column of the
    // open file, so the length is known only after the switch above.
    const size_t words = static_cast<size_t>(NODE_FIXED_WORDS + 6 * cols);
    buf_.resize(words);
    // q is 1-based, so the first node sits on the first node record itself.
    const long long rec = olc_first_node_record(t.head) + q - 1;
    read_rec_or_stop(OLC_UNIT, rec, buf_.data(), 4 * words, "    called from DENOD_CRE");
    n.super = static_cast<int32_t>(buf_[0]);
    n.inode = static_cast<int32_t>(buf_[1]);
    n.ext = static_cast<int32_t>(buf_[2]);
    n.fourth = static_cast<int32_t>(buf_[3]);
    std::memcpy(n.xyz, &buf_[4], 12);
    // Kept for olc_node_disp, which takes its columns from the node read last.
    s.dolc.resize(static_cast<size_t>(6 * cols));
    std::memcpy(s.dolc.data(), &buf_[NODE_FIXED_WORDS], static_cast<size_t>(6 * cols) * 4);
  }
  bool olc_forces(int olc_number, float re[8], float im[8]) override {
    // The base version zeroes both outputs, so the early return and a missing imaginary column
    // leave zeros.
    OlcSource::olc_forces(olc_number, re, im);
    const int col = olc_column(olc_number);
    const std::vector<float>& f = olc_folc();
    // Columns are 1-based with 8 values each: column 3 takes values 16 to 23 and needs at least 24
    // present.
    if (col < 1 || static_cast<size_t>(col) * 8 > f.size()) return false;
    std::copy_n(f.begin() + (col - 1) * 8, 8, re);
    // The imaginary part is the column after the real one; for the last column there is none and
    // im stays zero.
    if (static_cast<size_t>(col + 1) * 8 <= f.size()) std::copy_n(f.begin() + col * 8, 8, im);
    return true;
  }
  bool olc_node_disp(int olc_number, float re[6], float im[6]) override {
    OlcSource::olc_node_disp(olc_number, re, im);
    const int col = olc_column(olc_number);
    const std::vector<float>& d = olc_dolc();
    // As in olc_forces but with 6 values a column: column 2 takes values 6 to 11, its imaginary
    // part 12 to 17.
    if (col < 1 || static_cast<size_t>(col) * 6 > d.size()) return false;
    std::copy_n(d.begin() + (col - 1) * 6, 6, re);
    if (static_cast<size_t>(col + 1) * 6 <= d.size()) std::copy_n(d.begin() + col * 6, 6, im);
    return true;
  }

 private:
  std::vector<uint32_t> buf_;
};

}  // namespace

// Uses nothing but its arguments, not the shared OLC state, which is what lets it run on any
// thread. The words must reach GSEC_WORDS plus 8 for each planned column.
void olc_planned_section(const uint32_t* words, const OlcPlanned& at, OlcSection& sec, std::vector<float>& folc) {
  from_words(GsecWords{words}, sec);
  folc.resize(8 * static_cast<std::size_t>(std::max(at.columns, 0)));
  // An empty vector may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (!folc.empty()) std::memcpy(folc.data(), words + GSEC_WORDS, 4 * folc.size());
}

OlcSource& attached_olc_source() {
  static AttachedOlc a;
  return a;
}

}  // namespace ktr
