// RELOC_CHE and RELAY_CRE: the rebar layers of a section from the RETYP, RELOC, REFAC and
// SESET data; RELAY_FIND and BLANK_TXT4 for the reserved-area table.
#include "program/sections/relay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/common/design_parameters.h"
#include "program/materials/rmp_common.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/section_items.h"

namespace ktr {

namespace {

using S = SectionCurRecord;
constexpr float kPi = 3.1415927f;
constexpr float kRadPerDeg = 0.017453292f;

// "           PART=<part>  FS=<f>  HS=<h>" of the layer stops.
std::string location_line(const SectionCurRecord& sc) {
  return (plat::Line() << plat::A("           PART=") << plat::A(sc.part(), 8) << plat::A("  FS=")
                       << plat::I(4, sc.f_section()) << plat::A("  HS=") << plat::I(4, sc.h_section()))
      .str();
}

[[noreturn]] void missing_type(std::int64_t t, const Text<4>& label) {
  MessBuf& mb = mess_buf();
  mb.set(2, plat::Line() << plat::A("***ERROR found in subr. RELOC_CHE :  cannot find RETYP No. ") << plat::I(16, t));
  mb.set(3, plat::Line() << plat::A("         referenced from a RELOC statement for ") << plat::A(label.raw(), 4));
  ERROR_STOP(3);
}

[[noreturn]] void bar_data_stop(std::int64_t id, const char* what) {
  MessBuf& mb = mess_buf();
  mb.set(2, plat::Line() << plat::A("***ERROR found for RETYP No. ") << plat::I(16, id));
  mb.set(3, "         Area shold be defined by AR=ar or DI=di NR=nbar CC=cc ");
  mb.set(4, what);
  ERROR_STOP(4);
}

// The material set of a type must exist in the first family of which sets were given.
void check_material(const RetypRec& t) {
  int found = -1;   // -1: no family given
  if (rmpns_table().count() > 0) found = rmp::position_of(rmpns_table(), RmpnsRec::ID, t.mp);
  else if (rmpec_table().count() > 0) found = rmp::position_of(rmpec_table(), RmpecRec::ID, t.mp);
  else if (rmpgm_table().count() > 0) found = rmp::position_of(rmpgm_table(), RmpgmRec::ID, t.mp);
  else if (rmpos_table().count() > 0) found = rmp::position_of(rmpos_table(), RmposRec::ID, t.mp);
  if (found > 0) return;
  MessBuf& mb = mess_buf();
  mb.set(2, plat::Line() << plat::A("***ERROR found in subr. RELOC_CHE : cannot find RMPxx set No. ") << plat::I(3, t.mp));
  mb.set(3, plat::Line() << plat::A("         referenced from a RETYP statement ID=") << plat::I(8, t.id));
  ERROR_STOP(3);
}

// The label made of the bar data: NR (F4.1), "D", DI (mm, I2), "C", CC (mm, I3).
std::string bar_label(const RetypRec& t) {
  return (plat::Line() << plat::F(4, 1, t.nr) << plat::A("D")
                       << plat::I(2, secread::label_mm(t.di)) << plat::A("C")
                       << plat::I(3, secread::label_mm(t.cc)))
      .str();
}

const RetypRec& type_of(std::int64_t number, const Text<4>& label) {
  std::int64_t t = number;
  RETYP_RET(t);
  if (t == 0) missing_type(number, label);
  return RETYP_SETS()(static_cast<int>(t));
}

// Direction (d1, d2) of the angle: whole angles -90, 0 and 90 exact, so that every angle
// strictly between -1 and 1 degree counts as 0.
void direction(float al, float& d1, float& d2) {
  const float n = std::trunc(al);   // no whole number for a huge angle: stays a real
  if (n == -90.0f) {
    d1 = 0.0f;
    d2 = -1.0f;
  } else if (n == 0.0f) {
    d1 = 1.0f;
    d2 = 0.0f;
  } else if (n == 90.0f) {
    d1 = 0.0f;
    d2 = 1.0f;
  } else {
    d1 = std::cos(al * kRadPerDeg);
    d2 = std::sin(al * kRadPerDeg);
  }
}

// The direction in the global plane of the entry, mapped onto the section's axes 1 and 2 and
// normalised (the checks read it as a cosine and a sine); the first component non-negative.
void plane_direction(const RelocRec& e, const SectionCurRecord& sc, float& d1, float& d2) {
  // On a design thread the section's record as looked up for it on the run's thread.
  const OlcSectionAhead* ahead = olc_section_ahead();
  OlcSection read;
  OlcSource& olc = olc_source();
  const int n = ahead ? ahead->number
                : olc.present() ? olc.section_pfh(trim_right(sc.part()), sc.f_section(), sc.h_section(),
                                                  "RELAY_CRE", read)
                                : 0;
  const OlcSection& sec = ahead ? ahead->sec : read;
  MessBuf& mb = mess_buf();
  if (n <= 0) {
    mb.set(2, "***ERROR : a reference plane is given in a RELOC statement");
    mb.set(3, "           but no OLC-file is attached : illegal");
    ERROR_STOP(3);
  }
  float v[3] = {0.0f, 0.0f, 0.0f};
  if (e.plane == 1) {
    v[0] = d1;
    v[1] = d2;
  } else if (e.plane == 2) {
    v[0] = d1;
    v[2] = d2;
  } else {
    v[1] = d1;
    v[2] = d2;
  }
  const float* a1 = sec.further;
  const float* a2 = sec.further + 3;
  float p = a1[0] * v[0] + a1[1] * v[1] + a1[2] * v[2];
  float q = a2[0] * v[0] + a2[1] * v[1] + a2[2] * v[2];
  const float len = std::sqrt(p * p + q * q);
  if (!(len > 1.0e-6f)) {
    mb.set(2, std::string("***ERROR : the direction of RELOC ID=") + std::string(e.label.view()) +
                  " lies normal to the section plane");
    mb.set(3, location_line(sc));
    mb.set(4, "           please check the RELOC statements");
    ERROR_STOP(4);
  }
  p /= len;
  q /= len;
  if (p < 0.0f) {
    p = -p;
    q = -q;
  }
  d1 = p;
  d2 = q;
}

[[noreturn]] void place_stop(const SectionCurRecord& sc, int face) {
  MessBuf& mb = mess_buf();
  mb.set(2, face == 1 ? "***ERROR : could not place outer rebar layer face 1"
                      : "***ERROR : could not place outer rebar layer face 2");
  mb.set(3, "           because neither offset nor cover is given");
  mb.set(4, location_line(sc));
  mb.set(5, "           please check the RETYP/RELOC statements");
  ERROR_STOP(5);
}

// A cover or offset larger than the section puts the layer beyond the other face: the line
// after the location gives the cover, where it put the layer and the thickness.
[[noreturn]] void sign_stop(const SectionCurRecord& sc, int face, float cover, float x3, float h) {
  MessBuf& mb = mess_buf();
  plat::Line why;
  why << plat::A("           cover ") << plat::F(0, 3, cover) << plat::A(" m puts the layer centre at x3 = ")
      << plat::F(0, 3, x3) << plat::A(" m, in a section ") << plat::F(0, 3, h) << plat::A(" m thick");
  if (face == 1) {
    mb.set(2, "***ERROR : rebar layer face 1 has got a positive x3-coord.");
    mb.set(3, location_line(sc));
    mb.set(4, why);
    mb.set(5, "           please check the RETYP/RELOC statements");
  } else {
    mb.set(2, "***ERROR : rebar layer face 2 has got a negative x3-coord.");
    mb.set(3, location_line(sc));
    mb.set(4, why);
    mb.set(5, "           check the RETYP/RELOC statements");
  }
  ERROR_STOP(5);
}

[[noreturn]] void too_many_layers(const SectionCurRecord& sc) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int("***ERROR : more rebar layers than a section can hold, max =", 3, RELAY_MAX_LAYERS));
  mb.set(3, location_line(sc));
  mb.set(4, "           please check the RELOC statements");
  ERROR_STOP(4);
}

}  // namespace

void RELOC_CHE() {
  StatTable<RetypRec>& types = RETYP_SETS();
  for (RelocRec& e : RELOC_SETS()) {
    // The searches of DM=S and DM=A step a type upward from the first of the range and end at
    // its last: a range from high to low would end at once, at its largest type. They search
    // it from its lower end, and say so; DM=V keeps the type written first.
    if (e.first > e.last && (design_mode() == 2 || design_mode() == 3)) {
      const std::string range = std::to_string(e.first) + "-" + std::to_string(e.last);
      std::swap(e.first, e.last);
      e.current = e.first;
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, " ***WARNING : RELOC ID=" + std::string(e.label.view()) + " RT=" + range +
                    " is a rebar-type range from high to low:");
      mb.set(3, std::string("              EXECD DM=") + (design_mode() == 2 ? "S" : "A") +
                    " searches it from its lower end, types " + std::to_string(e.first) + " to " +
                    std::to_string(e.last));
      MESS_PRI(3);
      count_warning();
    }
    const int first = retyp_first(e.first);
    if (first == 0) missing_type(e.first, e.label);
    for (int p = first; p > 0; p = retyp_next(p)) {
      RetypRec& t = types(p);
      if (t.ar == 0.0f) {
        if (t.di == 0.0f) bar_data_stop(t.id, "         DI=di is not defined ");
        if (t.nr == 0.0f) bar_data_stop(t.id, "         NR=nbar is not defined ");
        if (t.cc == 0.0f) bar_data_stop(t.id, "         CC=cc is not defined ");
        t.ar = RETYP_BAR_AREA(t);
      }
      if (t.label.is_blank() && t.nr > 0.0f && t.di > 0.0f && t.cc > 0.0f) t.label = bar_label(t);
      check_material(t);
    }
  }
}

namespace {

// The layers of the current section from the RELOC entries that apply to it. A new section's
// layers take the first type of each entry's range; with keep_types, the layers in RLAY_SEC
// keep the type a design mode stepped them to (and their direction, so that no OLC-file is
// read again) and take everything else of that type anew: area, material, bond, place through
// the thickness, cover and spacing terms, and with them the section's depths.
void form_layers(bool keep_types) {
  SectionCurRecord& sc = SECTION_CUR();
  RlaySec& rl = RLAY_SEC();
  std::array<RlayRec, RELAY_MAX_LAYERS> old{};
  const int nold = keep_types ? std::min({rl.count, static_cast<int>(rl.rec.size()), RELAY_MAX_LAYERS}) : 0;
  for (int i = 0; i < nold; ++i) old[static_cast<std::size_t>(i)] = rl.rec[static_cast<std::size_t>(i)];
  auto old_layer = [&](const Text<4>& label) -> const RlayRec* {
    for (int i = 0; i < nold; ++i)
      if (old[static_cast<std::size_t>(i)].label() == label.raw()) return &old[static_cast<std::size_t>(i)];
    return nullptr;
  };
  const std::string part(trim_right(sc.part()));
  const int f = sc.f_section(), hsec = sc.h_section();
  const float h = sc.thickness(), h2 = h / 2.0f;
  const float t11 = sc.word_f(S::kGradients), t12 = sc.word_f(S::kGradients + 1);
  const float t21 = sc.word_f(S::kGradients + 2), t22 = sc.word_f(S::kGradients + 3);
  const float x = sc.word_f(S::kCoords), y = sc.word_f(S::kCoords + 1), z = sc.word_f(S::kCoords + 2);
  const bool refac = !REFAC_SETS().empty();
  // The RELOC entries whose offset and cover override the type's, per layer (0: none).
  int os_slot[RELAY_MAX_LAYERS] = {}, cov_slot[RELAY_MAX_LAYERS] = {};
  rl.count = 0;

  reloc_applying(part, f, hsec, x, y, z, [&](int k, const RelocRec& e) {
    const RlayRec* was = old_layer(e.label);
    const std::int64_t number = was && was->entry() == k ? was->type() : e.first;
    const RetypRec& t = type_of(number, e.label);
    float d1 = 0.0f, d2 = 0.0f;
    if (was) {
      d1 = was->d1();
      d2 = was->d2();
    } else {
      direction(e.angle, d1, d2);
      if (e.plane != 0) plane_direction(e, sc, d1, d2);
    }
    int slot = -1;
    for (int i = 0; i < rl.count && slot < 0; ++i)
      if (rl.rec[static_cast<std::size_t>(i)].label() == e.label.raw()) slot = i;
    if (slot < 0) {
      if (rl.count == RELAY_MAX_LAYERS) too_many_layers(sc);
      slot = rl.count++;
      if (static_cast<int>(rl.rec.size()) < rl.count) rl.rec.resize(static_cast<std::size_t>(rl.count));
    }
    if (e.os != 0.0f) os_slot[slot] = k;
    if (e.cov != 0.0f) cov_slot[slot] = k;
    float factor = 1.0f;
    if (refac) REFAC_RET(e.label.raw(), factor);
    RlayRec r{};
    r.set_text(RlayRec::kLabel, 4, e.label.raw());
    r.set_i(RlayRec::kEntry, k);
    r.set_i64(RlayRec::kType, number);
    r.set_i64(RlayRec::kFirst, e.first);
    r.set_i64(RlayRec::kLast, e.last);
    r.set_i(RlayRec::kMaterial, e.mp >= 1 ? e.mp : t.mp);
    r.set_i(RlayRec::kFace, e.face);
    r.set_f(RlayRec::kArea, t.ar * factor);
    r.set_f(RlayRec::kAngle, e.angle);
    r.set_f(RlayRec::kD1, d1);
    r.set_f(RlayRec::kD2, d2);
    float slope = 0.0f;
    if (e.face == 1) slope = -(d1 * t11 + d2 * t12);
    else if (e.face == 2) slope = d1 * t21 + d2 * t22;
    if (std::fabs(slope) < 0.001f) slope = 0.0f;
    r.set_f(RlayRec::kSlope, slope);
    r.set_f(RlayRec::kBond, RETYP_BOND(t));
    r.set_f(RlayRec::kDiameter, t.di);
    if (e.face == 0) {
      const float x3 = os_slot[slot] > 0 ? RELOC_SETS()(os_slot[slot]).os : t.os;
      r.set_f(RlayRec::kX3, x3);
      if (t.di > 0.0f) r.set_f(RlayRec::kCover, (h - t.di) / 2.0f - std::fabs(x3));
    }
    rl.rec[static_cast<std::size_t>(slot)] = r;
  });

  // Through the thickness, faces 1 and 2, each face's layers in layer order.
  const bool z_check = DEPAR_BLOCK().word(DeparBlock::kZChe) != 0;
  int seen[3] = {0, 0, 0};
  float prev_x3[3] = {0, 0, 0}, prev_t[3] = {0, 0, 0};
  for (int i = 0; i < rl.count; ++i) {
    RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const int face = r.face();
    if (face != 1 && face != 2) continue;
    const RetypRec& t = type_of(r.type(), Text<4>(r.label()));
    const float os = os_slot[i] > 0 ? RELOC_SETS()(os_slot[i]).os : t.os;
    const float c = cov_slot[i] > 0 ? RELOC_SETS()(cov_slot[i]).cov : t.c2;
    const float th = std::max(t.di, t.th);
    float x3 = 0.0f, cover = 0.0f;
    const bool first = seen[face] == 0;
    if (face == 1) {
      if (os > 0.0f) {
        x3 = os - h2;
        cover = (first && c > 0.0f) ? c : os - th / 2.0f;
      } else if (first) {
        if (!(c > 0.0f)) place_stop(sc, 1);
        x3 = c - h2 + th / 2.0f;
        cover = c;
      } else {
        const float e = prev_x3[1] + prev_t[1] / 2.0f;
        x3 = e + th / 2.0f;
        cover = e + h2;
      }
      if (z_check && x3 > 0.0f) sign_stop(sc, 1, cover, x3, h);
    } else {
      if (os > 0.0f) {
        x3 = h2 - os;
        cover = (first && c > 0.0f) ? c : os - th / 2.0f;
      } else if (first) {
        if (!(c > 0.0f)) place_stop(sc, 2);
        x3 = h2 - c - th / 2.0f;
        cover = c;
      } else {
        const float e = prev_x3[2] - prev_t[2] / 2.0f;
        x3 = e - th / 2.0f;
        cover = h2 - e;
      }
      if (z_check && x3 < 0.0f) sign_stop(sc, 2, cover, x3, h);
    }
    r.set_f(RlayRec::kX3, x3);
    r.set_f(RlayRec::kCover, cover);
    ++seen[face];
    prev_x3[face] = x3;
    prev_t[face] = th;
  }

  // Extremes of the outer layers, spacing terms and the sums of the tension depths.
  float low = 0.0f, high = 0.0f;
  float a1 = 0.0f, m1 = 0.0f, a2 = 0.0f, m2 = 0.0f, di_last = 0.0f;
  for (int i = 0; i < rl.count; ++i) {
    RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    const RetypRec& t = type_of(r.type(), Text<4>(r.label()));
    const float x3 = r.x3();
    if (r.face() == 1) {
      low = std::min(low, x3);
      a1 += r.area();
      m1 += r.area() * x3;
    } else if (r.face() == 2) {
      high = std::max(high, x3);
      a2 += r.area();
      m2 += r.area() * x3;
    }
    if (t.ar > 0.0f) {
      const float nr = std::trunc(t.nr);
      const float spacing = kPi * t.di * t.di / 4.0f * nr / t.ar;
      const float hef = std::min(7.5f * t.di, h2 - std::fabs(x3)) + std::min(7.5f * t.di, h2 + std::fabs(x3));
      r.set_f(RlayRec::kSpacing, spacing);
      r.set_f(RlayRec::kCrack, 0.1f * t.di * hef / t.ar + spacing);
    }
    di_last = t.di;
  }
  if (low == 0.0f) low = -h2;
  if (high == 0.0f) high = h2;
  float depth1 = 0.0f, depth2 = 0.0f;
  if (a1 != 0.0f) {
    const float d = m1 / a1 + h2;
    depth1 = std::min(2.5f * d, h2);
    if (D_COD() == DCOD_EC2) depth1 = std::max(depth1, d + 1.5f * di_last);
  }
  if (a2 != 0.0f) {
    const float d = h2 - m2 / a2;
    depth2 = std::min(2.5f * d, h2);
    if (D_COD() == DCOD_EC2) depth2 = std::max(depth2, d + 1.5f * di_last);
  }
  sc.set_f(S::kRelayValues, depth1);
  sc.set_f(S::kRelayValues + 1, depth2);
  sc.set_i(S::kRebarCount, rl.count);
  sc.set_f(S::kRebarLimits, low);
  sc.set_f(S::kRebarLimits + 1, high);
}

}  // namespace

void RELAY_CRE() { form_layers(false); }

void RELAY_RETYPE() { form_layers(true); }

void RELAY_FIND(std::string_view label, int& index, int& face, float& angle, float& reserved) {
  index = -1;
  reserved = 0.0f;
  const RlaySec& rl = RLAY_SEC();
  const Text<4> key(label);
  const SectionCurRecord& sc = SECTION_CUR();
  for (int i = 0; i < rl.count && i < static_cast<int>(rl.rec.size()); ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    if (r.label() != key.raw()) continue;
    face = r.face();
    angle = r.angle();
    for (const ReresRec& e : RERES_SETS()) {
      if (!(e.label == key) || !e.area.contains(sc.part(), sc.f_section(), sc.h_section())) continue;
      reserved += e.area_reserved;
      index = e.only == 1 ? i + 1 : 0;
    }
    return;
  }
}

void BLANK_TXT4(int& count, std::vector<Text<4>>& labels) {
  for (int i = 0; i < count && i < static_cast<int>(labels.size()); ++i) labels[static_cast<std::size_t>(i)].blank();
  count = 0;
  for (const ReresRec& e : RERES_SETS()) {
    bool known = false;
    for (int i = 0; i < count && !known; ++i) known = labels[static_cast<std::size_t>(i)] == e.label;
    if (known) continue;
    if (static_cast<int>(labels.size()) <= count) labels.resize(static_cast<std::size_t>(count) + 1);
    labels[static_cast<std::size_t>(count++)] = e.label;
  }
}

}  // namespace ktr
