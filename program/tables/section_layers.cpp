/*
 * Prints the layer tables of the current part: rebar layers, rebar areas summed by group, stirrups
 * and tendon layers. The four entry functions only pick a variant of the common routine frame,
 * which prints title and heading and then runs through the section numbers of the part. For each
 * section found, GET_DSEC must run first, since the rows are built from the current section, rebar
 * and tendon records. The grouping of rebar layers and the angle calculation stand apart as
 * helpers without output.
 */
#include "program/tables/section_layers.h"

#include <cmath>

#include "program/materials/telay.h"
#include "program/materials/tetyp.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/sections/retyp.h"
#include "program/sections/stirrups.h"
#include "program/tables/design_case_rows.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr::tables {

// Areas add up, but x3 stays that of the layer that opened the group. Two layers on the same face
// at angle 0 with areas 0.5 and 0.3 and x3 of 0.40 and 0.35 give one group of area 0.8 at 0.40.
// Angles are compared without tolerance, so 90.0 and 89.99 remain separate groups.
void rebar_groups(const RlaySec& layers, std::vector<RebarGroup>& groups) {
  groups.clear();
  for (int k = 0; k < layers.count; ++k) {
    const RlayRec& r = layers.rec[static_cast<std::size_t>(k)];
    bool joined = false;
    for (RebarGroup& g : groups)
      if (g.face == r.face() && g.angle == r.angle()) {
        g.area += r.area();
        joined = true;
        break;
      }
    if (!joined) groups.push_back({r.face(), r.angle(), r.area(), r.x3()});
  }
}

// The sine goes first into atan2 although it is the second parameter here. Cosine 0 with sine 1
// gives 90, cosine -1 with sine 0 gives 180.
float layer_alfa(float cosine, float sine) { return std::atan2(sine, cosine) * 57.2957763671875f; }

namespace {

// The enumerator values index the title, heading and label arrays in frame, so their order must
// match.
enum class Layers { SR, RS, SS, ST };

// Title and heading are printed before any section is looked up, so they appear even when no
// section yields a row.
void frame(Layers t) {
  static const char* const kTitle[4] = {
      "TABLE TAB=SR : shell Section Rebar layer data for part : ",
      "TABLE TAB=RS : shell section sorted rebar layer area for part : ",
      "TABLE TAB=SS : shell Section Stirrup data for part : ",
      "TABLE TAB=ST : shell Section Tendon layer data for part : ",
  };
  static const char* const kHeading[4] = {
      "    fs    hs layer-id   3-coord  cos-alfa  sin-alfa      alfa     cover        area  material   label",
      "    fs    hs  face   direction        area    3-coor",
      "    fs    hs layer-id       area  material   label",
      "    fs    hs layer-id  3-coord  cos-alfa  sin-alfa      alfa       area       EP0   material   label",
  };
  const TablePartCur& p = TABLE_PART_CUR();
  const int i = static_cast<int>(t);
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, kTitle[i], p.name.raw());
  mb.set(4, kHeading[i]);
  MESS_PRI(4);
  static const char* const kLabel[4] = {"TABLE_SR", "TABLE_RS", "TABLE_SS", "TABLE_ST"};
  std::vector<RebarGroup> groups;
  plat::Line& l = table_row();
  for (int fs = p.f_first; fs <= p.f_last; ++fs)
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      int index = -1;
      GET_DSEC_IND(p.name.view(), fs, hs, index);
      // Number pairs in the range without a positive index are passed over, so gaps in the section
      // numbering do no harm.
      if (index <= 0) continue;
      GET_DSEC(index, kLabel[i]);
      const SectionCurRecord& sc = SECTION_CUR();
      const int kind = sc.kind();
      // The grouped table takes a section of any kind from 1 up, whatever its design flag. The
      // other three want exactly kind 1 with the design flag set.
      if (t == Layers::RS ? kind < 1 : (kind != 1 || !sc.design_flag())) continue;
      switch (t) {
        case Layers::SR: {
          const RlaySec& rl = RLAY_SEC();
          const bool types = RETYP_SETS().count() > 0;
          for (int k = 0; k < rl.count; ++k) {
            const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
            Text<16> label;
            if (types) {
              // RETYP_RET works on n in place: the type of the layer goes in, and what comes back
              // is used as the position in RETYP_SETS. Hence the local copy; a result of zero or
              // less leaves the label blank.
              std::int64_t n = r.type();
              RETYP_RET(n);
              if (n > 0) label = RETYP_SETS()(static_cast<int>(n)).label;
            }
            l.clear();
            l << plat::I(6, fs) << plat::I(6, hs) << plat::X(5);
            put_right(l, 4, trimmed(r.label()));
            l << plat::F(10, 3, r.x3()) << plat::F(10, 3, r.d1()) << plat::F(10, 3, r.d2())
              << plat::F(10, 3, layer_alfa(r.d1(), r.d2())) << plat::F(10, 3, r.cover()) << plat::F(12, 6, r.area())
              << plat::X(5) << plat::I(5, r.material()) << plat::X(3) << plat::A(label.raw(), 16);
            table_print(l);
          }
          break;
        }
        case Layers::RS:
          rebar_groups(RLAY_SEC(), groups);
          for (const RebarGroup& g : groups) {
            l.clear();
            l << plat::I(6, fs) << plat::I(6, hs) << plat::I(6, g.face) << plat::F(12, 2, g.angle)
              << plat::F(12, 6, g.area) << plat::F(10, 3, g.x3);
            table_print(l);
          }
          break;
        case Layers::SS: {
          const Text<4> loc(sc.text(StirrupWords::kLabel, 4));
          // A blank location label means there is no stirrup row for this section. The break
          // leaves the switch only, and the loop goes on with the next section.
          if (loc.is_blank()) break;
          // The type number is 64 bits wide and stored in two words, low word first: words 5 and 1
          // give 4294967301.
          const std::int64_t type = static_cast<std::int64_t>(
              static_cast<std::uint64_t>(sc.w[StirrupWords::kType]) |
              (static_cast<std::uint64_t>(sc.w[StirrupWords::kType + 1]) << 32));
          Text<16> label;
          // The first set with this number supplies the label; if none has it, the row is still
          // printed with a blank label.
          for (const SrtypRec& s : SRTYP_SETS())
            if (s.id == type) {
              label = s.label;
              break;
            }
          l.clear();
          l << plat::I(6, fs) << plat::I(6, hs) << plat::X(4);
          put_right(l, 4, loc.view());
          l << plat::F(12, 6, sc.word_f(StirrupWords::kArea)) << plat::X(5) << plat::I(5, sc.word_i(StirrupWords::kMaterial))
            << plat::X(3) << plat::A(label.raw(), 16);
          table_print(l);
          break;
        }
        case Layers::ST: {
          const TlaySec& tl = TLAY_SEC();
          for (int k = 0; k < tl.count; ++k) {
            const TlayRec& r = tl.rec[static_cast<std::size_t>(k)];
            // Type 0 stands for no type and is not looked up. Position 0 then leads to an empty
            // label, and the row is printed all the same.
            const int pos = r.word_i(TlayRec::TYPE) != 0 ? tetyp_find(r.word_i(TlayRec::TYPE)) : 0;
            const std::string_view label = pos > 0 ? tetyp_table().set(pos).text(TetypRec::LB, 16) : std::string_view();
            const float c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S);
            l.clear();
            l << plat::I(6, fs) << plat::I(6, hs) << plat::X(2) << plat::I(6, r.word_i(TlayRec::ID))
              << plat::F(10, 3, r.word_f(TlayRec::X3)) << plat::F(10, 3, c) << plat::F(10, 3, s)
              << plat::F(10, 3, layer_alfa(c, s)) << plat::F(12, 6, r.word_f(TlayRec::AREA))
              << plat::F(10, 6, r.word_f(TlayRec::EP0)) << plat::X(5) << plat::I(5, r.word_i(TlayRec::MAT)) << plat::X(3)
              << plat::A(label, 16);
            table_print(l);
          }
          break;
        }
      }
    }
  MESS_SEP();
}

}  // namespace

}  // namespace ktr::tables

namespace ktr {

// These entries take no request number; they work on whatever part TABLE_PART_CUR holds, which
// must be set before the call.
void TABLE_SR() { tables::frame(tables::Layers::SR); }
void TABLE_RS() { tables::frame(tables::Layers::RS); }
void TABLE_SS() { tables::frame(tables::Layers::SS); }
void TABLE_ST() { tables::frame(tables::Layers::ST); }

}  // namespace ktr
