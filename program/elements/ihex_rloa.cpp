// IHEX_RLOA: internal forces of a 20-node hexahedron from its current displacements.
//
// An element crossed by no section is linear elastic (K U, the modulus of the stage); a contact
// element (NL_ELM word 7 = 2) takes the elastic stiffness of IHEX_STIF_RED; any other element
// is integrated over the Gauss line of each crossing section: the section's rebar and tendon
// layers that lie in the element, then its concrete points. Layers take the stress change
// since the stage-start strain, concrete points that since their stored state.
#include "program/elements/ihex_rloa.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/threads.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_tables.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/tmpnl.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/femodel/eltab.h"
#include "program/femodel/eq_system.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/elements/creep_step.h"

namespace ktr {

namespace {

const ihex::Kernel& kernel() {
  static const ihex::Kernel k("IHEX_RLOA");
  return k;
}

float steel_stress(bool tendon, int set, float ep, float eps) {
  std::array<float, 3> r{};
  if (tendon) TMPNL_STR(set, ep, eps, r);
  else RMPNL_STR(set, eps, r);
  return r[0];
}

}  // namespace

struct RloaSections {
  int nsec = 0;
  ihex::HeldSection held[4];
  ihex::Crossing cross[4];
};

RloaTaken::RloaTaken() : s(new RloaSections) {}
RloaTaken::~RloaTaken() { delete s; }

namespace {

// The sections of element iel with its stack positions, as IHEX_RLOA takes them: held[s] the
// section (the held copy or local[s]), cross[s] the element's crossing.
void take_sections(const ihex::Kernel& k, int is, int iel, int nsec, bool dec, bool stored, const int* ms,
                   ihex::HeldSection* local, ihex::HeldSection** held, ihex::Crossing* cross) {
  // The free strains of the sections to be read, in one transfer where their records lie
  // together.
  thread_local ihex::FreeStrainBlock pre;
  if (dec) ihex::read_free_strain_block(ms, nsec, is, pre);
  // The sections and their crossings first, then the lines: the records' reads and copies do
  // not come between one line's steps and the next's. A crossing is taken while its section's
  // records are the current ones (a stop there names the section).
  for (int s = 0; s < nsec; ++s) {
    held[s] = &ihex::section_of_call(k, iel, ms, s, is, dec, local[s], dec ? &pre : nullptr);
    ihex::take_crossing(k, iel, ms[s], stored, held[s]->stack, cross[s]);
  }
}

}  // namespace

bool IHEX_RLOA_TAKE(int iel, RloaTaken& t) {
  const ihex::Kernel& k = kernel();
  t.s->nsec = 0;
  const int nsec = ihex::nl_elm(iel, 2, k.name);
  const int model = ihex::nl_elm(iel, 7, k.name);
  if (nsec <= 0 || model == NL_CONTACT || nsec > 4) return false;
  int ms[4];
  for (int s = 1; s <= nsec; ++s) ms[s - 1] = ihex::nl_elm(iel, 2 + s, k.name);
  thread_local plat::ThreadOwn<std::array<ihex::HeldSection, 4>> local;
  ihex::HeldSection* held[4];
  take_sections(k, 0, iel, nsec, true, false, ms, local.get().data(), held, t.s->cross);
  for (int s = 0; s < nsec; ++s) t.s->held[s] = *held[s];
  t.s->nsec = nsec;
  return true;
}

// Built twice, for AVX2 and for any x86-64, the one the processor runs taken at load time: the
// point batches then run four lanes wide. Contraction to FMA is off for the whole build, so both
// give the same bits. The frame's line and point steps are inline and taken into each build
// (flatten), so the AVX2 build runs them four lanes wide too. clang takes no flatten beside
// target_clones: its builds (the fuzzers) get the two builds without it.
#if defined(__clang__)
#define KTR_IHEX_RLOA_BUILDS __attribute__((target_clones("avx2", "default")))
#else
#define KTR_IHEX_RLOA_BUILDS __attribute__((target_clones("avx2", "default"), flatten))
#endif
namespace {

KTR_IHEX_RLOA_BUILDS void rloa(int is, int iel, const RloaSections* taken) {
  const ihex::Kernel& k = kernel();
  if (is < 0) is = 0;
  const std::string_view word = ihex::stage_word(is, k);
  const bool dec = word == "DEC";
  const bool staged = ihex::stages_defined();
  // The reference state: the stage start (stages 2 on), the end of the stage analysis (outside
  // the stages of a run with stages), else the unloaded state.
  const bool stored = (is == 0 && staged) || is >= 2;
  // The element vector: the layers' and the concrete points' forces summed on each Gauss line as
  // one set of moments, flushed once per line. Every entry is written below (K U, or the lines'
  // sums put node by node).
  double fc[60];

  // Filled anew by every call (kept, so that a call does not clear it first); the thread's own,
  // as every work store below.
  thread_local ihex::ElementData d;
  ihex::read_element_data(k, iel, true, d, true);
  // (Without stages read_element_data leaves U0 zero.)
  if (!stored && staged)
    for (double& v : d.u0) v = 0.0;

  double e = 0.0, nu = 0.0;
  ihex::material(ihex::nl_elm(iel, 10, k.name), k.name, iel, e, nu);
  double kappa = 1.0;
  if (is >= 1) {
    const CelmStpRec& cs = ihex::stage_record(iel, k.name);
    // The stage modulus of the stage stiffness (creep_step.h).
    e = STAGE_EMOD(static_cast<float>(e), cs.wf(CelmStpRec::kBetaCc), cs.wf(CelmStpRec::kDphi), word == "C");
    // A creep step's non-linear concrete: the tangent at the stored state times g f, the matrix
    // of the step's stiffness, load and stress update.
    if (word == "C") kappa = STAGE_TANGENT_FACTOR(cs.wf(CelmStpRec::kBetaCc), cs.wf(CelmStpRec::kDphi), true);
  }

  const int nsec = ihex::nl_elm(iel, 2, k.name);
  const int model = ihex::nl_elm(iel, 7, k.name);
  if (nsec <= 0 || model == NL_CONTACT) {
    thread_local plat::ThreadOwn<std::array<double, 3600>> kk_own;
    double* const kk = kk_own.get().data();
    if (nsec <= 0) ihex::elastic_stiffness(k, iel, d.x, e, nu, kk);
    else IHEX_STIF_RED(is, iel, kk);
    ihex::times(kk, d.u, fc);
  } else {
    if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
    // Kept (concrete_law sets what its model reads), so that a call does not clear it first.
    thread_local ihex::ConcreteLaw law;
    ihex::concrete_law(k, iel, model, law);
    // In a stage the linear concrete takes the stage modulus, as its stiffness (IHEX_STIF_LAY)
    // and its stress update (IHEX_STRA_ELM) do: the material modulus would leave an
    // out-of-balance force in an element that is in equilibrium.
    if (is >= 1 && model != NL_VARIABLE && model != NL_BEARING) DMATR_ISO(e, nu, law.diso);
    // The layers' U + U0 (without a reference state U0 is zero and that is U itself).
    double ut[60];
    if (stored)
      for (int i = 0; i < 60; ++i) ut[i] = d.u[i] + d.u0[i];
    const StressLayers& state = STRE_LAY();
    // The lines' sums by components (see GaussLine), put node by node below.
    alignas(32) double fcm[60];
    const ihex::Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 15
    for (int i = 0; i < 60; i += 4) ihex::put_lanes(fcm + i, zero);
    int ms[4];
    for (int s = 1; s <= nsec; ++s) ms[s - 1] = ihex::nl_elm(iel, 2 + s, k.name);
    // On the heap, the thread's own (plat::ThreadOwn): sections are large.
    thread_local plat::ThreadOwn<std::array<ihex::HeldSection, 4>> local_own, copies_own;
    ihex::HeldSection* const local = local_own.get().data();
    thread_local ihex::Crossing own_cross[4];          // filled anew by take_crossing
    ihex::HeldSection* const copies = copies_own.get().data();   // taken sections, their frames formed here
    ihex::HeldSection* held[4];
    const ihex::Crossing* cross = own_cross;
    if (taken != nullptr) {
      // Taken before: the sections as their call left them current.
      for (int s = 0; s < nsec; ++s) {
        copies[s] = taken->held[s];
        held[s] = &copies[s];
      }
      cross = taken->cross;
      SECTION_CUR() = held[nsec - 1]->cur;
    } else {
      take_sections(k, is, iel, nsec, dec, stored, ms, local, held, own_cross);
    }
    for (int s = 0; s < nsec; ++s) {
      ihex::HeldSection& hs = *held[s];
      // The line's section current while its points are integrated: the concrete law takes its
      // tension factor from SECTION_CUR (a single section taken is current already).
      if (nsec > 1) SECTION_CUR() = hs.cur;
      const float* fs = hs.fs;
      const ihex::Crossing& c = cross[s];
      ihex::GaussLine line(k, d, c, true);

      auto layer_stress = [&](const ihex::HeldLayer& l, const ihex::Point&, double e, double e0) {
        const float free = dec ? fs[(l.tendon ? 130 : 100) + l.j] : 0.0f;
        const float eref = stored ? float(e0) : 0.0f;
        const float ecur = float(e - double(free));
        const float sref = steel_stress(l.tendon, l.set, l.ep, l.tendon ? eref - free : eref);
        const float scur = steel_stress(l.tendon, l.set, l.ep, ecur);
        return double(scur) - double(sref);
      };
      // A creep step takes the tangent at the stored state; the other words the secant law.
      const bool secant = word == "S" || word == "L" || word == "DEC";
      auto point_stress = [&](int j, int zone, const double* el, double* ds) {
        // The stored stresses and strains of the point, read where they lie.
        const float* s0 = stored ? state.data() + 60 * (c.q - 1) + 6 * (j - 1) : nullptr;
        const float* e0 = stored ? s0 + 240 : nullptr;
        if (!ihex::concrete_stress(law, c, zone, secant, kappa, e0, el, ds)) return false;
        // (Without a stored state the stresses to subtract are zero: ds as it is.)
        if (model == NL_VARIABLE && secant && stored)
          for (int r = 0; r < 6; ++r) ds[r] -= double(s0[r]);
        return true;
      };
      if (stored) {
        // The layers take U + U0 and U0, the concrete points U: a loop each.
        ihex::for_each_layer_strain(line, {0.0f, 1}, hs, ut, d.u0, fcm, layer_stress);
        ihex::for_each_concrete_strain(line, d.u, dec ? fs : nullptr, fcm, point_stress);
      } else {
        // One field U for both: the layers and the concrete points in one stream of batches.
        ihex::for_each_line_strain(line, {0.0f, 1}, hs, d.u, dec ? fs : nullptr, fcm, layer_stress, point_stress);
      }
    }
    for (int n = 0; n < 20; ++n)
      for (int a = 0; a < 3; ++a) fc[3 * n + a] = fcm[20 * a + n];
  }

  ihex::assemble(k, iel, d.rec, fc, nullptr, -1.0, !dec, EQ_SYS().DLOA);
}

}  // namespace

void IHEX_RLOA(int is, int iel) { rloa(is, iel, nullptr); }

void IHEX_RLOA_TAKEN(int iel, const RloaTaken& t) { rloa(0, iel, t.s->nsec > 0 ? t.s : nullptr); }

void IHEX_RLOA_HOLD(int on) { ihex::hold_sections(on != 0); }

}  // namespace ktr
