// The layer and concrete-point loops of the frame (templates; included by ihex_frame.h).
#pragma once

#include "program/materials/telay.h"
#include "program/sections/rlay_sec.h"

namespace ktr::ihex {

template <class F>
void for_each_layer(GaussLine& line, LayerPick pick, F&& f) {
  const Crossing& c = line.crossing;
  const RlaySec& rl = RLAY_SEC();
  for (int j = 0; pick.rebar && j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<size_t>(j)];
    const float a = r.word_f(10), z = r.word_f(RlayRec::kX3);
    if (!(a > 1.0e-6f) || !layer_in_element(c, z)) continue;
    LayerFrame lf;
    layer_frame(c, r.word_f(13), r.word_f(14), r.word_f(15), lf);
    Point pt;
    line.point(z, pt);
    f(false, j, a, z, r.word_i(RlayRec::kMaterial), lf, pt);
  }
  const TlaySec& tl = TLAY_SEC();
  for (int j = 0; j < tl.count; ++j) {
    const TlayRec& r = tl.rec[static_cast<size_t>(j)];
    const float a = r.word_f(TlayRec::AREA), z = r.word_f(TlayRec::X3);
    if (!(a > pick.tendon_area) || !layer_in_element(c, z)) continue;
    const int w4 = r.word_i(TlayRec::ZERO);
    if ((pick.word4 == 1 && w4 <= 0) || (pick.word4 == 2 && w4 == 0)) continue;
    LayerFrame lf;
    layer_frame(c, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB), lf);
    Point pt;
    line.point(z, pt);
    f(true, j, a, z, r.word_i(TlayRec::MAT), lf, pt);
  }
  line.flush();
}

template <class F>
void for_each_concrete_point(GaussLine& line, F&& f) {
  const Crossing& c = line.crossing;
  for (int j = 1; j <= c.n; ++j) {
    const float z = concrete_z(c, j);
    Point pt;
    line.point(z, pt);
    f(j, z, zone_of(c, z), pt, concrete_weight(pt.detj, c.n));
  }
  line.flush();
}

}  // namespace ktr::ihex
