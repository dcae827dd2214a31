// ELMNOD_FEM, NODCOR_FEM, ELMCOR_FEM and GCORD_BUC.
#include "program/analysis/fem_lists.h"

#include <array>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/analysis/analysis_model.h"
#include "program/elements/ihex_hex8_geom.h"
#include "program/feresults/fe_model.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Field k of a card-file record as a number; a damaged record stops the run naming it.
double record_field(const Card& c, int k, CardFileId f, long long rec) {
  // A failed conversion does not fall back to the 0 set here: the run stops and shows the card's
  // text, so a coordinate or node number never silently becomes zero.
  double v = 0.0;
  if (!c.field(k, v)) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : field") << plat::I(2, k) << plat::A(" of record No.")
                            << plat::I(9, rec) << plat::A(" of ") << plat::A(card_file(f).file)
                            << plat::A(" is not a number")).str());
    mb.set(3, " ", trimmed(c.text()));
    ERROR_STOP(3);
  }
  return v;
}

// Fields 2 to 4 of a GCORD record are x, y and z; field 1 is the node number, which GCORD_BUC
// reads.
void coordinates(long long rec, float xyz[3], std::string_view loc) {
  Card c;
  card_read(CARD_GCORD, rec, c, loc);
  for (int i = 0; i < 3; ++i) xyz[i] = static_cast<float>(record_field(c, 2 + i, CARD_GCORD, rec));
}

}  // namespace

void ELMNOD_FEM(int e, int& type, int& n, std::int32_t* nodes, float* xyz) {
  static const std::string loc = analysis_label("ELMNOD_FEM");
  const FeModel& fe = fe_model();
  const AnalysisModel& am = analysis_model();
  const int m = fe.elem_at(e, 1);
  type = fe.elem_at(e, 2);
  n = fe.elem_at(e, 3);
  // r is 0 both for an element number outside the index and for an element without a card, so one
  // test below catches the two cases.
  const int r = m >= 1 && m <= static_cast<int>(am.GELMT_INDX.size()) ? am.GELMT_INDX[static_cast<std::size_t>(m - 1)] : 0;
  if (r < 1) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : element No.") << plat::I(9, m)
                            << plat::A(" of the FE model has no GELMNT1 card on the T-file")).str());
    mb.set(3, "    subr. ELMNOD_FEM");
    ERROR_STOP(3);
  }
  Card c;
  card_read(CARD_GELMT, r, c, loc);
  if (n <= 0) return;
  // The node numbers follow the head card, four to a card, rounded up: n = 20 takes 5 cards, n = 6
  // takes 2.
  const int cards = (n + 3) / 4;
  for (int j = 0; j < cards; ++j) {
    card_read(CARD_GELMT, r + 1 + j, c, loc);
    // All four fields are stored even on a partly filled last card. With n = 6 this writes
    // nodes[0] to nodes[7], which is why the caller needs room for a multiple of 4.
    for (int k = 1; k <= 4; ++k) nodes[4 * j + k - 1] = card_nint(record_field(c, k, CARD_GELMT, r + 1 + j));
  }
  // Node 5 has its first copy in record 13. The long constant keeps the product out of int range
  // trouble for large node numbers.
  for (int j = 0; j < n; ++j) coordinates(3LL * nodes[j] - 2, xyz + 3 * j, loc);
}

void NODCOR_FEM(int r, float xyz[3]) {
  static const std::string loc = analysis_label("NODCOR_FEM");
  coordinates(r, xyz, loc);
}

void ELMCOR_FEM(int e, int& count, float g[24]) {
  // Room for 32 node numbers and 3 x 32 coordinates. ELMNOD_FEM is not told these sizes, so an
  // element's node count must not exceed 32.
  std::array<std::int32_t, 32> nodes{};
  std::array<float, 96> xyz{};
  int type = 0, n = 0;
  ELMNOD_FEM(e, type, n, nodes.data(), xyz.data());
  if (type == 3) {
    HEX8_GEOM(xyz.data(), g);
    count = 8;
  } else {
    for (int i = 0; i < 24; ++i) g[i] = 0.0f;
    count = 0;
  }
}

void GCORD_BUC() {
  const int nodes = card_count(CARD_GNODE);
  std::vector<float> shift;
  // Three offsets per node, all zero, so the copies written below carry the coordinates of the
  // first copy.
  assign_or_stop(shift, 3 * static_cast<std::size_t>(nodes), 0.0f, -1, "GCORD_BUC");
  Card c;
  for (int k = 1; k <= nodes; ++k) {
    // k is a card's position, not its node number: k = 2 reads record 4 and writes records 5 and
    // 6.
    const long long rec = 3LL * k - 2;
    card_read(CARD_GCORD, rec, c, "GCORD_BUC");
    const int node = card_trunc(record_field(c, 1, CARD_GCORD, rec));
    // The offset is looked up by the number on the card, so the cards need not be in node order,
    // but the number has to lie within the offset table.
    if (node < 1 || node > nodes) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : node No.") << plat::I(9, node) << plat::A(" of GCORD.NLI record No.")
                              << plat::I(9, rec) << plat::A(" is outside 1 -") << plat::I(9, nodes)).str());
      mb.set(3, "    subr. GCORD_BUC");
      ERROR_STOP(3);
    }
    for (int i = 0; i < 3; ++i)
      c.set_field(2 + i, record_field(c, 2 + i, CARD_GCORD, rec) + shift[static_cast<std::size_t>(3 * (node - 1) + i)]);
    // Record rec itself stays as it was. Since the offsets are added to that copy, a repeated call
    // starts from the same coordinates and does not add them twice.
    card_write(CARD_GCORD, rec + 1, c, "GCORD_BUC-2");
    card_write(CARD_GCORD, rec + 2, c, "GCORD_BUC-3");
  }
}

}  // namespace ktr
