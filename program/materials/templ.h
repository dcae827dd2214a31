// TEMPL: thermal load cases as temperature profiles through the section depth on an area of
// the structure; the check whether a profile covers the current section and the evaluators
// of temperatures and free thermal strains at concrete points and rebar and tendon layers.
#pragma once

#include <array>
#include <span>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct TemplRec : WordRecord<19> {
  enum Word : int { ID = 0, NT = 1, T1 = 2, PA = 13, FS = 15, HS = 17 };
  static constexpr int kMaxTemps = 11;
  static TemplRec defaults();
};
static_assert(sizeof(TemplRec) == 76);

SetTable<TemplRec>& templ_table();
// The values of the last TEMPL items read.
TemplRec& templ_current();

void TEMPL_DMA(int count, Items& items, int len);
void TEMPL_PRI();
// Keeps id when a stored profile with that identity covers the current section, else -id.
void TEMPL_CHE(int& id);
// Temperatures at the two Gauss points through the depth of each element of the current
// shell section (at most 10 elements); index is the position of the profile in the table.
void TEMPL_RET(int index, std::array<float, 20>& out);
// Free thermal strains: n concrete slices, every rebar layer of RLAY_SEC, every tendon
// layer of TLAY_SEC. The spans must hold n, the rebar and the tendon layer counts.
void TEMPL_SEC(int id, int n, std::span<float> eps_c, std::span<float> eps_r, std::span<float> eps_t);
// Adds factor times the free thermal strains at the relative positions xi (and at the
// layers) to the sums; nothing without a matching profile.
void TEMPL_STP(int id, int n, float factor, std::span<const float> xi, std::span<float> sum_c,
               std::span<float> sum_r, std::span<float> sum_t);
void TEMPL_CON(int id, float& eps1, float& eps2);
void TEMPL_RLAY(int id, std::span<float> eps_r);
void TEMPL_TLAY(int id, std::span<float> eps_t);

// True when the profile's area is every part: its PA= was blank, or ALL (the help's default
// written out) in a model that has no part of that name.
bool templ_every_part(const TemplRec& r);

// The temperature of a profile at relative depth xi = z/t (clamped to the faces).
float templ_temperature(const TemplRec& r, float xi);

// The stored profile that TEMPL_CON, TEMPL_RLAY and TEMPL_TLAY take for identity id on the
// current section (the last that covers it); nullptr when none does.
const TemplRec* templ_profile(int id);
// The free thermal strain of the current section's concrete under profile r at relative depth
// xi = z/t, as TEMPL_SEC forms it for a concrete layer.
float templ_concrete_strain(const TemplRec& r, float xi);

}  // namespace ktr
