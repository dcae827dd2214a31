// A General-Method section of 0.2 m with a B30 set and one rebar set, one ULS design case, and
// design-section record words: what the membrane and shell tests start from.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_membrane.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rmpgm.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"

namespace gm_test {

inline float f(const ktr::DresRec& r, int w) { return std::bit_cast<float>(r[static_cast<std::size_t>(w - 1)]); }
inline void set_f(ktr::DresRec& r, int w, float v) { r[static_cast<std::size_t>(w - 1)] = std::bit_cast<std::uint32_t>(v); }

// fy: yield and ultimate stress of rebar set 1 (kPa), mf its material factor in every state.
inline void section_start(std::string_view part, int fs, int hs, float fy, float mf) {
  using namespace ktr;
  DEPAR_BLOCK_INI();
  set_D_COD(DCOD_GM);
  cmpgm_table().ini(0);
  CmpgmRec c = CmpgmRec::defaults();
  c.set_i(CmpgmRec::GR, 30);
  CMPGM_GRADE(c);
  cmpgm_table().append(c, 4);
  rmpgm_table().ini(0);
  RmpgmRec r = RmpgmRec::defaults();
  r.set_i(RmpgmRec::ID, 1);
  r.set_f(RmpgmRec::FSY, fy);
  r.set_f(RmpgmRec::FSU, fy);
  r.set_f(RmpgmRec::MFU, mf);
  r.set_f(RmpgmRec::MFA, 1.0f);
  r.set_f(RmpgmRec::MFS, 1.0f);
  rmpgm_table().append(r, 4);
  SECTION_CUR() = SectionCurRecord::initial();
  SectionCurRecord& s = SECTION_CUR();
  s.set_text(SectionCurRecord::kPart, 8, part);
  s.set_i(SectionCurRecord::kFSection, fs);
  s.set_i(SectionCurRecord::kHSection, hs);
  s.set_f(SectionCurRecord::kThickness, 0.2f);
  s.set_i(SectionCurRecord::kConcreteSet, 1);
  TLAY_SEC().count = 0;
  DeprEntry e = DeprEntry::blank();
  e.set_field(0, 9, "BAS1     ");
  e.set_int(132, LS_ULS);
  DEPR_ARR() = {e};
  GM_CASE().concrete_set = 1;
  GM_CASE().ls = LS_ULS;
  GmMembrane& m = GM_MEMBRANE();
  m.spacings = true;  // the crack check's CRASP spacings
  m.sx = m.sy = 0.2f;
}

inline void section_end() {
  using namespace ktr;
  cmpgm_table().ini(0);
  rmpgm_table().ini(0);
  DEPR_ARR().clear();
  RLAY_SEC().count = 0;
  DEPAR_BLOCK_INI();
  set_D_COD(DCOD_NS3473);
}

}  // namespace gm_test
