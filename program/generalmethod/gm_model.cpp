/*
 * Turns the current design section into the through-thickness layer model that the shell response
 * works on. MCFTGM_LAY chains the two halves: gm_section_data gathers the section, rebar, tendon,
 * zone and concrete-set records into a plain GmSectionData, and gm_build_layers makes boundaries,
 * concrete layers, reinforcement positions and inverse crack spacings from it. The current-section
 * records must therefore be loaded before MCFTGM_LAY runs. A missing diameter found on the way
 * ends the run.
 */
#include "program/generalmethod/gm_model.h"

#include <algorithm>
#include <cmath>

#include "program/common/check_services.h"
#include "program/common/crasp.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/telay.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

[[noreturn]] void diameter_stop(std::string_view what, std::string_view statement) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR : ") + std::string(what) + " diameter is not given  ");
  mb.set(3, "            necessary for calc. of crack spacing and bond parameter ");
  mb.set(4, std::string("            use ") + std::string(statement) + " .... DI=d");
  ERROR_STOP(4);
}

// Inverse crack spacing of a direction from its nearest layer at distance d.
double inverse_spacing(const GmRebar& b, double d) {
  const double s = b.spacing;
  // At d = 0 the root part equals s, so the result is 1 / term, the value at the bar itself, and
  // the spacing grows with d. With s = 0.15, d = 0.1 and term = 0.30 the root part is 0.25 and m =
  // 0.40 m, giving 2.5 per metre. A sum that is not positive gives 0, which adds nothing where
  // inverse spacings are summed.
  const double m = 2.0 * std::sqrt(s * s / 4.0 + d * d) + (static_cast<double>(b.term) - s);
  return m > 0.0 ? 1.0 / m : 0.0;
}

}  // namespace

void gm_build_layers(const GmSectionData& s, GmLayers& g) {
  const float h = s.h;
  const int nr = static_cast<int>(s.rebar.size());
  const bool zoned = s.zones.size() > 1;
  float k = -0.5f * h, l = 0.5f * h;
  float zmin = 0.0f, zmax = 0.0f;
  if (nr > 0) {
    zmin = zmax = s.rebar[0].z;
    for (const GmRebar& r : s.rebar) {
      zmin = std::min(zmin, r.z);
      zmax = std::max(zmax, r.z);
    }
  }
  // With two or more bars the even division runs from the lowest to the highest bar and the covers
  // become separate layers. With fewer it spans the full height, and put(k) then repeats the lower
  // face.
  if (nr >= 2) {
    k = zmin;
    l = zmax;
  }
  // The boundary list: both faces, the divided range, every reinforcement and zone boundary.
  std::vector<float>& zp = g.zpro;
  int n = 0;
  auto put = [&](float z) { zp[static_cast<std::size_t>(n++)] = z; };
  // put writes without a bounds check, so this count must cover all the put calls below; a new
  // kind of boundary has to be added here too.
  const std::size_t need = static_cast<std::size_t>(3 + s.n_lay + nr) + s.tendon_z.size() + s.zones.size();
  if (zp.size() < need) zp.resize(need);
  put(-0.5f * h);
  put(k);
  float z = k;
  const float dz = s.n_lay > 0 ? (l - k) / static_cast<float>(s.n_lay) : 0.0f;
  for (int i = 1; i <= s.n_lay; ++i) {
    z += dz;
    put(z);
  }
  put(0.5f * h);
  for (const GmRebar& r : s.rebar) put(r.z);
  for (float t : s.tendon_z) put(t);
  if (zoned)
    for (std::size_t j = 1; j < s.zones.size(); ++j) put(s.zones[j][0]);
  SORT_REAL(n, zp.data());
  // Coinciding heights stay in the list and make layers of zero thickness, whose forces vanish
  // with their thickness. For h = 1.0, bars at -0.4 and 0.4 and n_lay = 10 there are 15 boundaries
  // and 14 layers.
  const int nlay = n - 1;
  g.nlay = nlay;
  if (g.clay.size() < static_cast<std::size_t>(nlay)) g.clay.resize(static_cast<std::size_t>(nlay));

  for (int i = 1; i <= nlay; ++i) {
    ClayRec& c = g.clay[static_cast<std::size_t>(i - 1)];
    const float a = zp[static_cast<std::size_t>(i - 1)], b = zp[static_cast<std::size_t>(i)];
    c[ClayRec::kZ] = 0.5 * (static_cast<double>(a) + b);
    c[ClayRec::kT] = static_cast<double>(b) - a;
    c[ClayRec::kWater] = 0.0;
    int zone = 1;
    if (zoned) {
      const double zm = c[ClayRec::kZ];
      for (std::size_t j = 0; j < s.zones.size(); ++j)
        if (s.zones[j][0] < zm && zm < s.zones[j][1]) {
          zone = static_cast<int>(j) + 1;
          break;
        }
    }
    c.set_zone(zone);
  }
  // Indices count from 1 and the first match wins, so a bar on a repeated boundary belongs to one
  // index. SHEARS_PRO adds the bar's force when it passes that index; 0 means no boundary matched.
  auto boundary_of = [&](float zz) {
    for (int j = 1; j <= n; ++j)
      if (std::fabs(zp[static_cast<std::size_t>(j - 1)] - zz) < 1e-6f) return j;
    return 0;
  };
  if (g.ilay.size() < static_cast<std::size_t>(nr)) g.ilay.resize(static_cast<std::size_t>(nr));
  if (g.jlay.size() < s.tendon_z.size()) g.jlay.resize(s.tendon_z.size());
  for (int r = 0; r < nr; ++r) g.ilay[static_cast<std::size_t>(r)] = boundary_of(s.rebar[static_cast<std::size_t>(r)].z);
  for (std::size_t t = 0; t < s.tendon_z.size(); ++t) g.jlay[t] = boundary_of(s.tendon_z[t]);
  g.first_stirrup = 1;
  g.last_stirrup = nlay;

  const double five_h = 1.0 / (5.0 * static_cast<double>(h));
  if (nr == 0 || s.gr < 1) {
    for (ClayRec& c : g.clay) c[ClayRec::kInvCrack] = c[ClayRec::kInvCrack + 1] = c[ClayRec::kInvCrack + 2] = five_h;
    for (int i = 1; i <= nlay; ++i) g.clay[static_cast<std::size_t>(i - 1)][ClayRec::kStiffening] = 500.0;
    return;
  }
  // From here the stirrup range covers the layers whose middles lie between the outermost bars. A
  // single bar inside the section has zmin equal to zmax, so first exceeds last and the range is
  // empty.
  g.first_stirrup = g.last_stirrup = 0;
  for (int i = 1; i <= nlay; ++i) {
    const double zc = g.clay[static_cast<std::size_t>(i - 1)][ClayRec::kZ];
    if (g.first_stirrup == 0 && zc > zmin) g.first_stirrup = i;
    if (zc < zmax) g.last_stirrup = i;
  }
  for (int i = 1; i <= nlay; ++i) {
    ClayRec& c = g.clay[static_cast<std::size_t>(i - 1)];
    const double zc = c[ClayRec::kZ];
    double d1 = h, d2 = h;
    int b = -1, a = -1;
    for (int r = 0; r < nr; ++r) {
      const GmRebar& rb = s.rebar[static_cast<std::size_t>(r)];
      const long al = std::labs(std::lround(rb.angle));
      const double d = std::fabs(zc - rb.z);
      // Both angle tests include 45 degrees, so such a bar can serve both directions. The strict
      // distance comparison keeps the first of two equally near bars.
      if (al <= 45 && d < d1) {
        d1 = d;
        b = r;
      }
      if (al >= 45 && d < d2) {
        d2 = d;
        a = r;
      }
    }
    // A direction without a layer of its own cracks as an unreinforced section would.
    double c1 = five_h, c2 = five_h;
    if (b >= 0) {
      const GmRebar& rb = s.rebar[static_cast<std::size_t>(b)];
      if (!(rb.diameter > 0.0f)) diameter_stop("rebar", "RETYP");
      c1 = s.crasp ? 1.0 / s.sx : inverse_spacing(rb, d1);
    }
    if (a >= 0) {
      const GmRebar& ra = s.rebar[static_cast<std::size_t>(a)];
      if (!(ra.diameter > 0.0f)) diameter_stop("rebar", "RETYP");
      c2 = s.crasp ? 1.0 / s.sy : inverse_spacing(ra, d2);
    }
    c[ClayRec::kInvCrack] = c1;
    c[ClayRec::kInvCrack + 1] = c2;
    double c3 = five_h;
    if (s.stirrup_area > 0.0f && zmin < zc && zc < zmax) {
      if (!(s.stirrup_term > 0.0f)) diameter_stop("stirrup", "SRTYP");
      c3 = 1.0 / s.stirrup_term;
    }
    c[ClayRec::kInvCrack + 2] = c3;
    c[ClayRec::kStiffening] = 500.0;
  }
}

GmSectionData gm_section_data() {
  GmSectionData s;
  const SectionCurRecord& sc = SECTION_CUR();
  s.h = sc.thickness();
  const RlaySec& rl = RLAY_SEC();
  s.rebar.reserve(static_cast<std::size_t>(rl.count));
  for (int i = 0; i < rl.count; ++i) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
    GmRebar b;
    b.z = r.x3();
    b.angle = r.angle();
    b.spacing = r.spacing();
    b.term = r.crack_spacing();
    std::int64_t type = r.type();
    // A bar whose type is not positive after this call keeps diameter 0. That ends the run in
    // gm_build_layers once the bar is the nearest one of a direction, even if a CRASP set fixes
    // the spacings.
    RETYP_RET(type);
    if (type > 0) b.diameter = RETYP_SETS()(static_cast<int>(type)).di;
    s.rebar.push_back(b);
  }
  const TlaySec& tl = TLAY_SEC();
  for (int i = 0; i < tl.count; ++i) s.tendon_z.push_back(tl.rec[static_cast<std::size_t>(i)].word_f(TlayRec::X3));
  const OlcState& o = olc();
  if (o.olc_present != 0 && o.total_sections > 0) {
    const int nz = std::clamp(o.gsec.elements(), 0, GsecRec::MAX_ELEMS);
    for (int j = 1; j <= nz; ++j) s.zones.push_back({o.gsec.z_from(j), o.gsec.z_to(j)});
  }
  CMPGM_LOAD_CUR(sc.concrete_set());
  const CmpgmRec& set = GM_SET_CUR();
  s.gr = set.word_i(CmpgmRec::GR);
  const int sp = set.word_i(CmpgmRec::SP);
  if (sp >= 1 && !s.rebar.empty()) {
    CraspValues v{};
    CRASP_RET(sp, v);
    s.crasp = true;
    s.sx = v[0];
    s.sy = v[2];
  }
  s.stirrup_area = sc.word_f(StirrupWords::kArea);
  s.stirrup_term = sc.word_f(StirrupWords::kCrack);
  s.n_lay = DEPAR_BLOCK().word(DeparBlock::kNLay);
  return s;
}

void MCFTGM_LAY() { gm_build_layers(gm_section_data(), GM_LAYERS()); }

}  // namespace ktr
