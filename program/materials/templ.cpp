// TEMPL: temperature profiles.
#include "program/materials/templ.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/materials/reader_util.h"
#include "program/materials/telay.h"
#include "program/materials/tpctc.h"
#include "program/common/olc_layout.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

// Stores temperature profiles through the section depth and turns them into thermal strains for
// concrete, rebar layers and tendon layers. TEMPL_DMA fills g_current, which keeps its words from
// one statement to the next, and appends a copy to the table. The evaluations pick the last stored
// profile that covers the current section, interpolate a temperature at a depth and multiply it by
// the thermal coefficient. They read the current section and its rebar and tendon layers from
// shared records, so these must be set up for the section before a call.
constexpr std::array<std::string_view, 29> kTemplHelp = {
    "",
    " TEMPL data statement syntax",
    " Purpose : define thermal loadcase profiles through section depth",
    "",
    "   ID=id : thermal loadcase analysis OLC No.",
    "       linear analysis:     to be referenced by BASCO ...OLC=id",
    "       non-linear analysis: to be referenced by DECAS ...DTL=id",
    "   TP=t1,t2,...,tn : temp. profile through section depth (max 11)",
    "      t1 at face 1, tn at face 2, t2:tn-1 equally spaced in between",
    "",
    " area defined by Part, F-section range and H-section range",
    "     PA=part         : structural part     (max 8 char.)   [ALL]",
    "     FS=fs1-fs2      : F-section range             (No.)   [ALL]",
    "     HS=hs1-hs2      : H-section range             (No.)   [ALL]",
    "",
    "   PRI=    : print all stored TEMPL sets",
    "",
    " Examples  :",
    "   TEMPL ID=1    TP=-200,-180,-160,-150,-130",
    "   TEMPL ID=1    TP=-180,-160,-150,-140,-130 PA=SHAFT FS=20-60 HS=40-80",
    "   TEMPL ID=1    TP=-160,-150,-140,-130,-120 PA=SHAFT FS=30-70 HS=50-90",
    "",
    "   TEMPL PRI=",
    "",
    " Rule : if more than one profile is found for a section the last one is used",
    "",
    " Help text :",
    "   ?       : print template line  for TEMPL data statement",
    "   ??      : print some HELP text for TEMPL data statement",
};

using TemplW = TemplRec;
SetTable<TemplRec> g_templ_table("TEMPL_DMA");
TemplRec g_current = TemplRec::defaults();
constexpr matread::ControlItems kTemplControl{matread::IniMatch::prefix, matread::HelpMatch::exact,
                                         matread::PriMatch::plain, " TEMPL ID= TP=  PA= FS= HS=", kTemplHelp};
constexpr matread::LocationWords kTemplLocation{-1, TemplW::PA, TemplW::FS, TemplW::HS};

// A profile covers the section when its part is the section's own or stands for every part, and
// the section's F and H numbers pass the range test.
bool covers(const TemplRec& r, const SectionCurRecord& sec) {
  const std::string_view pa = r.text(TemplW::PA, 8);
  // A part name is compared as stored, all 8 characters.
  if (pa != sec.part() && !templ_every_part(r)) return false;
  return location_contains("", r.word_i(TemplW::FS), r.word_i(TemplW::FS + 1), r.word_i(TemplW::HS),
                           r.word_i(TemplW::HS + 1), sec.part(), sec.f_section(), sec.h_section());
}

// The last stored profile with that identity that covers the current section; with
// `only_one`, the one stored profile answers any identity.
const TemplRec* matching(int id, bool only_one) {
  // The search runs from the end, so of several profiles that fit, the one entered last wins: with
  // ID=1 for all parts followed by ID=1 for PA=SHAFT, a section in SHAFT gets the second. The
  // location must fit even when the one stored profile answers for any identity. The result is
  // null when nothing fits.
  const SectionCurRecord& sec = SECTION_CUR();
  const bool any = only_one && g_templ_table.count() == 1;
  for (int i = g_templ_table.count(); i >= 1; --i) {
    const TemplRec& r = g_templ_table.set(i);
    if ((any || r.word_i(TemplW::ID) == id) && covers(r, sec)) return &r;
  }
  return nullptr;
}

// Turns a distance from mid-depth into a share of the thickness, so the faces lie at -0.5 and 0.5:
// 0.2 in a section 0.8 thick gives 0.25. A section without thickness is treated as being at
// mid-depth, which avoids the division by zero.
float section_xi(float z) {
  const float t = SECTION_CUR().thickness();
  return t > 0.0f ? z / t : 0.0f;
}

float alpha_of(ThermalKind k, int mp, float temp) { return thermal_coefficient(thermal_table(k), mp, temp); }

// The coefficient is looked up at the same temperature it is multiplied by, so where it varies
// with temperature the strain is not proportional to it.
float strain(ThermalKind k, int mp, float temp) { return temp * alpha_of(k, mp, temp); }

[[noreturn]] void too_short(std::string_view what, std::size_t have, int need) {
  materials_stop({" ***ERROR : TEMPL evaluation: room for " + std::to_string(have) + " " +
                      std::string(what) + " values, " + std::to_string(need) + " needed",
                  "    probably program error, contact program responsible"});
}

// Common end of TEMPL_SEC and TEMPL_STP. With add the strains times factor are added to what the
// arrays hold; without it they are overwritten and factor is not used. A null profile counts as
// zero strain, so overwriting clears old values.
void layers(const TemplRec* r, std::span<float> eps_r, std::span<float> eps_t, float factor, bool add) {
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  // Both sizes are tested before the first write, so neither layer array is left half updated.
  if (eps_r.size() < static_cast<std::size_t>(rl.count)) too_short("rebar layer", eps_r.size(), rl.count);
  if (eps_t.size() < static_cast<std::size_t>(tl.count)) too_short("tendon layer", eps_t.size(), tl.count);
  for (int l = 0; l < rl.count; ++l) {
    const RlayRec& q = rl.rec[static_cast<std::size_t>(l)];
    float e = 0.0f;
    if (r != nullptr) {
      const float temp = templ_temperature(*r, section_xi(q.word_f(RlayRec::kX3)));
      e = strain(ThermalKind::Rebar, q.word_i(RlayRec::kMaterial), temp);
    }
    if (add) eps_r[static_cast<std::size_t>(l)] += factor * e;
    else eps_r[static_cast<std::size_t>(l)] = e;
  }
  for (int l = 0; l < tl.count; ++l) {
    const TlayRec& q = tl.rec[static_cast<std::size_t>(l)];
    float e = 0.0f;
    if (r != nullptr) {
      const float temp = templ_temperature(*r, section_xi(q.word_f(TlayRec::X3)));
      e = strain(ThermalKind::Tendon, q.word_i(TlayRec::MAT), temp);
    }
    if (add) eps_t[static_cast<std::size_t>(l)] += factor * e;
    else eps_t[static_cast<std::size_t>(l)] = e;
  }
}

}  // namespace

// A blank part stands for every part, and so does ALL, unless the part table holds a part with
// that very name; then ALL means that part alone.
bool templ_every_part(const TemplRec& r) {
  const std::string_view pa = trim_right(r.text(TemplW::PA, 8));
  if (pa.empty()) return true;
  if (pa != "ALL") return false;
  for (const PartRecord& p : PART_TAB())
    if (trim_right(p.name()) == pa) return false;
  return true;
}

TemplRec TemplRec::defaults() {
  TemplRec r;
  r.set_text(TemplW::PA, 8, "");
  return r;
}
SetTable<TemplRec>& templ_table() { return g_templ_table; }
TemplRec& templ_current() { return g_current; }

// Linear interpolation between equally spaced temperatures, the first at xi = -0.5 and the last at
// 0.5. A profile without temperatures gives 0, and one with a single temperature is constant
// through the depth.
float templ_temperature(const TemplRec& r, float xi) {
  const int nt = std::clamp(r.word_i(TemplW::NT), 0, TemplRec::kMaxTemps);
  if (nt == 0) return 0.0f;
  // Points outside the section take the temperature of the nearer face.
  xi = std::clamp(xi, -0.5f, 0.5f);
  // Maps xi to a position from 1 to nt. With TP=-200,-180,-160,-150,-130 and xi = 0.1, h is 0.6 *
  // 5 + 0.4 = 3.4, so the result lies 0.4 of the way from the third value to the fourth: -156.
  const float h = (xi + 0.5f) * static_cast<float>(nt) + (0.5f - xi);
  const int k = std::clamp(static_cast<int>(std::floor(h)), 1, nt);
  const float tk = r.word_f(TemplW::T1 + k - 1);
  // At the last temperature there is no next one to interpolate towards.
  if (k >= nt) return tk;
  return tk + (r.word_f(TemplW::T1 + k) - tk) * (h - static_cast<float>(k));
}

// Items are written straight into g_current, so what a statement leaves out keeps the value it had
// after the one before.
void TEMPL_DMA(int count, Items& items, int /*len*/) {
  auto bad = [](const Item& it) { matread::syntax_stop(" ERROR in TEMPL data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (matread::control_item(it, k, kTemplControl, [] { g_templ_table.ini(0); }, [](int) { TEMPL_PRI(); }))
      return;
    if (matread::location_item(it, g_current, kTemplLocation, bad)) continue;
    if (it.starts_with("ID=") || it.starts_with("LC=")) {
      int id = 0;
      if (!matread::int_item(it, id)) bad(it);
      g_current.set_i(TemplW::ID, id);
    } else if (it.starts_with("TP=")) {
      // Starts at zero, and all positions are copied below, so a short profile wipes the remaining
      // temperatures of a longer one before it.
      std::array<float, TemplRec::kMaxTemps> t{};
      // Goes in as the room in t and comes back as the count of values read, which becomes NT.
      int n = TemplRec::kMaxTemps, st = 0;
      ITEM_REALS(it.raw(), n, t, st);
      if (st < 0) bad(it);
      g_current.set_i(TemplW::NT, n);
      for (int i = 0; i < TemplRec::kMaxTemps; ++i) g_current.set_f(TemplW::T1 + i, t[static_cast<std::size_t>(i)]);
    } else {
      bad(it);
    }
  }
  // A profile without temperatures would be a thermal case that silently loads nothing.
  if (g_current.word_i(TemplW::NT) < 1) {
    plat::Line l;
    l << plat::A("    no temperatures given (TP=) for the profile ID=") << plat::I(6, g_current.word_i(TemplW::ID));
    materials_stop({" ERROR in TEMPL data statement :", l.str()});
  }
  g_templ_table.append(g_current, 16);
}

void TEMPL_PRI() {
  std::vector<std::string> head = {"", " Temperature distribution defined by TEMPL statements"};
  matread::print_block(head);
  for (int i = 1; i <= g_templ_table.count(); ++i) {
    const TemplRec& r = g_templ_table.set(i);
    // Printing also moves g_current: afterwards it holds the last stored profile, and the next
    // TEMPL statement starts from that.
    g_current = r;
    plat::Line id;
    id << plat::X(6) << plat::A("ID =        ") << plat::I(3, r.word_i(TemplW::ID)) << plat::A("    : case id.No.");
    matread::print_line(id.str());
    std::vector<std::string> b;
    const std::string_view pa = r.text(TemplW::PA, 8);
    if (trim_right(pa).empty()) b.emplace_back("      PA =        all    : part identity");
    else b.push_back("      PA =" + std::string(pa) + "    : part identity");
    b.push_back(matread::range_line(r, TemplW::FS, "FS =", "    : F-section range"));
    b.push_back(matread::range_line(r, TemplW::HS, "HS =", "    : H-section range"));
    plat::Line tp;
    tp << plat::X(6) << plat::A("TP =");
    for (int k = 0; k < std::clamp(r.word_i(TemplW::NT), 0, TemplRec::kMaxTemps); ++k)
      tp << plat::F(6, 0, r.word_f(TemplW::T1 + k));
    b.push_back(tp.str());
    matread::print_block(b);
  }
}

// The identity must match here, even with a single profile in the table.
const TemplRec* templ_profile(int id) { return matching(id, false); }

float templ_concrete_strain(const TemplRec& r, float xi) {
  return strain(ThermalKind::Concrete, SECTION_CUR().concrete_set(), templ_temperature(r, xi));
}

// Reports a missing profile through the sign: 7 comes back as -7 when no profile 7 covers the
// current section, and unchanged otherwise.
void TEMPL_CHE(int& id) {
  if (matching(id, false) == nullptr) id = -id;
}

// Here index is a position in the table, not an identity, and the location of the profile is not
// tested. Each element through the depth gives two temperatures, so the 20 places hold 10
// elements; more stop the run, and places beyond the last element stay 0.
void TEMPL_RET(int index, std::array<float, 20>& out) {
  out.fill(0.0f);
  if (!g_templ_table.valid(index))
    materials_stop({" ***ERROR : TEMPL profile No. " + std::to_string(index) + " does not exist (TEMPL_RET)",
                    "    probably program error, contact program responsible"});
  const GsecRec& g = olc().gsec;
  const int ne = g.elements();
  if (ne > 10) {
    const SectionCurRecord& sec = SECTION_CUR();
    materials_stop({" ***ERROR : temperature profile: more than 10 elements through the depth of a section",
                    "    " + std::to_string(ne) + " elements in section PA=" +
                        std::string(trim_right(sec.part())) + " FS=" + std::to_string(sec.f_section()) +
                        " HS=" + std::to_string(sec.h_section())});
  }
  const TemplRec& r = g_templ_table.set(index);
  for (int k = 1; k <= ne; ++k) {
    const float z1 = g.z_from(k), z2 = g.z_to(k);
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // Two points inside the element, at 21.13% and 78.87% of the way from z1 to z2. For an element
    // from -0.4 to -0.2 they lie at -0.358 and -0.242.
    out[2 * i] = templ_temperature(r, section_xi(0.7887f * z1 + 0.2113f * z2));
    out[2 * i + 1] = templ_temperature(r, section_xi(0.2113f * z1 + 0.7887f * z2));
  }
}

// Overwrites all three arrays for the current section, with zeros when no profile fits. A single
// stored profile is used whatever id says, which the other evaluations do not do.
void TEMPL_SEC(int id, int n, std::span<float> eps_c, std::span<float> eps_r, std::span<float> eps_t) {
  const TemplRec* r = matching(id, true);
  // A negative count would become a huge number in the conversion to size_t below.
  if (n < 0) n = 0;
  if (eps_c.size() < static_cast<std::size_t>(n)) too_short("concrete", eps_c.size(), n);
  const int mp = SECTION_CUR().concrete_set();
  for (int m = 1; m <= n; ++m) {
    float e = 0.0f;
    if (r != nullptr) {
      // Middle of strip m when the depth is cut into n equal strips: with n = 4 they are at
      // -0.375, -0.125, 0.125 and 0.375.
      const float xi = (static_cast<float>(m) - 0.5f) / static_cast<float>(n) - 0.5f;
      e = strain(ThermalKind::Concrete, mp, templ_temperature(*r, xi));
    }
    eps_c[static_cast<std::size_t>(m - 1)] = e;
  }
  layers(r, eps_r, eps_t, 1.0f, false);
}

// Adds one thermal case, scaled by factor, to running sums, so several cases can be added one
// after another; the caller clears the sums before the first. Concrete positions come from the
// caller as shares of the thickness, -0.5 to 0.5.
void TEMPL_STP(int id, int n, float factor, std::span<const float> xi, std::span<float> sum_c,
               std::span<float> sum_r, std::span<float> sum_t) {
  const TemplRec* r = matching(id, false);
  // Without a profile the sums stay as they are, and the array sizes are not tested.
  if (r == nullptr || r->word_i(TemplW::NT) == 0) return;
  if (n < 0) n = 0;
  if (xi.size() < static_cast<std::size_t>(n)) too_short("position", xi.size(), n);
  if (sum_c.size() < static_cast<std::size_t>(n)) too_short("concrete", sum_c.size(), n);
  const int mp = SECTION_CUR().concrete_set();
  for (int m = 0; m < n; ++m)
    sum_c[static_cast<std::size_t>(m)] +=
        factor * strain(ThermalKind::Concrete, mp, templ_temperature(*r, xi[static_cast<std::size_t>(m)]));
  layers(r, sum_r, sum_t, factor, true);
}

// Concrete strains at the two faces, taken from the first and last temperature without
// interpolation. Both are 0 when no profile fits, and equal when the profile has one temperature.
void TEMPL_CON(int id, float& eps1, float& eps2) {
  eps1 = eps2 = 0.0f;
  const TemplRec* r = matching(id, false);
  if (r == nullptr) return;
  const int nt = std::clamp(r->word_i(TemplW::NT), 0, TemplRec::kMaxTemps);
  if (nt == 0) return;
  const int mp = SECTION_CUR().concrete_set();
  eps1 = strain(ThermalKind::Concrete, mp, r->word_f(TemplW::T1));
  eps2 = strain(ThermalKind::Concrete, mp, r->word_f(TemplW::T1 + nt - 1));
}

// Rebar strains alone, overwriting the first rl.count places; a missing profile gives zeros, and
// places beyond the layers are left untouched.
void TEMPL_RLAY(int id, std::span<float> eps_r) {
  const TemplRec* r = matching(id, false);
  const RlaySec& rl = RLAY_SEC();
  if (eps_r.size() < static_cast<std::size_t>(rl.count)) too_short("rebar layer", eps_r.size(), rl.count);
  for (int l = 0; l < rl.count; ++l) {
    const RlayRec& q = rl.rec[static_cast<std::size_t>(l)];
    eps_r[static_cast<std::size_t>(l)] =
        r == nullptr ? 0.0f
                     : strain(ThermalKind::Rebar, q.word_i(RlayRec::kMaterial),
                              templ_temperature(*r, section_xi(q.word_f(RlayRec::kX3))));
  }
}

// Same steps as TEMPL_RLAY for the tendon layers, with the tendon coefficients and the layers last
// bound as current for this thread.
void TEMPL_TLAY(int id, std::span<float> eps_t) {
  const TemplRec* r = matching(id, false);
  const TlaySec& tl = TLAY_SEC();
  if (eps_t.size() < static_cast<std::size_t>(tl.count)) too_short("tendon layer", eps_t.size(), tl.count);
  for (int l = 0; l < tl.count; ++l) {
    const TlayRec& q = tl.rec[static_cast<std::size_t>(l)];
    eps_t[static_cast<std::size_t>(l)] =
        r == nullptr ? 0.0f
                     : strain(ThermalKind::Tendon, q.word_i(TlayRec::MAT),
                              templ_temperature(*r, section_xi(q.word_f(TlayRec::X3))));
  }
}

namespace {
// The location items of a TEMPL line carry over to the next line of the run, not to the next run.
const RunReset templ_reset_current([] { g_current = TemplRec::defaults(); });
}  // namespace

}  // namespace ktr
