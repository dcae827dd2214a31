// Rebar stress-strain laws per design code, all in single precision.
#include "program/materials/rebar_laws.h"

#include <algorithm>

#include "program/common/design_code.h"
#include "program/common/design_parameters.h"
#include "program/materials/rmp_common.h"
#include "program/materials/rmpnl.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

// ls stays 0 for properties that do not depend on the limit state; not_positive names a limit
// state only for ls above 0.
void need_positive(float v, const char* stmt, const char* what, int id, int ls = 0) {
  rmp::need_positive(v, "rebar", stmt, what, id, ls);
}

// NS3473 and QVR-ST-C502; fields by name, the record types differ only in word numbers.
template <class Rec>
void nsos_law(const Rec& s, int ls, float eps, RebarResult& r, const char* stmt) {
  float g, eu;
  // SLS (3), CRW (4) and any unlisted code share MFS and EPS; only this family has a factor and a
  // strain of its own for FLS (5).
  switch (ls) {
    case 1: g = s.word_f(Rec::MFU); eu = s.word_f(Rec::EPU); break;
    case 2: g = s.word_f(Rec::MFA); eu = s.word_f(Rec::EPA); break;
    case 5: g = s.word_f(Rec::MFF); eu = s.word_f(Rec::EPF); break;
    default: g = s.word_f(Rec::MFS); eu = s.word_f(Rec::EPS); break;
  }
  // These checks come before the arithmetic because the factor, the ultimate strain, ESK and the
  // yield strain made from FSY all serve as divisors below.
  need_positive(g, stmt, "material factor", s.word_i(Rec::ID), ls);
  need_positive(eu, stmt, "ultimate strain", s.word_i(Rec::ID), ls);
  need_positive(s.word_f(Rec::ESK), stmt, "ESK", s.word_i(Rec::ID));
  need_positive(s.word_f(Rec::FSY), stmt, "FSY", s.word_i(Rec::ID));
  const float fsy = s.word_f(Rec::FSY), esk = s.word_f(Rec::ESK), ccf = s.word_f(Rec::CCF);
  // The yield strain uses FSY before the factor, so the factor lowers the elastic slope and not
  // the strain: FSY 500, ESK 200000 and a factor of 1.25 give ey 0.0025, fyd 400 and a slope of
  // 160000.
  const float ey = fsy / esk, fyd = fsy / g, fud = s.word_f(Rec::FSK) / g;
  if (eps < -ey) {
    const float sig = -ccf * fyd;
    // The floor keeps the reported strength above zero when CCF is 0; the stress is not raised
    // with it.
    const float f = std::max(ccf * fyd, 1.0e-6f);
    r = {sig, 0.0f, sig / eps, f, f};
  } else if (eps < 0.0f) {
    const float k = ccf * fyd / ey;
    r = {eps * k, k, k, fyd, fyd};
  } else if (eps <= ey) {
    const float k = fyd / ey;
    r = {eps * k, k, k, fyd, fud};
  } else if (eps >= eu) {
    // From eu on the stress follows the line from the origin through (eu, fud). It meets the
    // hardening line at eu and goes on growing with the strain. The branch after this one has ey <
    // eps < eu, so its divisor eu - ey is positive.
    const float k = fud / eu;
    r = {eps * k, k, k, fyd, fud};
  } else {
    // The tangent of the hardening range is fud/eu, not the slope of the line.
    const float sig = fyd + (eps - ey) * (fud - fyd) / (eu - ey);
    r = {sig, fud / eu, sig / eps, fyd, fud};
  }
}

}  // namespace

void rmpns_law(const RmpnsRec& s, int ls, float eps, RebarResult& r) { nsos_law(s, ls, eps, r, "RMPNS"); }
void rmpos_law(const RmposRec& s, int ls, float eps, RebarResult& r) { nsos_law(s, ls, eps, r, "RMPOS"); }

void rmpec_law(const RmpecRec& s, int ls, float eps, RebarResult& r) {
  using W = RmpecRec;
  float g, eu;
  // FLS (5) has no case here and takes the SLS values, as CRW (4) does.
  switch (ls) {
    case 1: g = s.word_f(W::MFU); eu = s.word_f(W::EPU); break;
    case 2: g = s.word_f(W::MFA); eu = s.word_f(W::EPA); break;
    default: g = s.word_f(W::MFS); eu = s.word_f(W::EPS); break;
  }
  need_positive(g, "RMPEC", "material factor", s.word_i(W::ID), ls);
  need_positive(eu, "RMPEC", "ultimate strain", s.word_i(W::ID), ls);
  need_positive(s.word_f(W::ESK), "RMPEC", "ESK", s.word_i(W::ID));
  need_positive(s.word_f(W::FYK), "RMPEC", "FYK", s.word_i(W::ID));
  const float esk = s.word_f(W::ESK), ccf = s.word_f(W::CCF);
  // Unlike nsos_law, the yield strain comes from the design strength, so the elastic slope stays
  // ESK: FYK 500, ESK 200000 and a factor of 1.25 give fyd 400 and eyd 0.002.
  const float fyd = s.word_f(W::FYK) / g, fud = s.word_f(W::FSK) / g, eyd = fyd / esk;
  float sig, e;
  if (eps < -eyd) {
    sig = -ccf * fyd;
    e = sig / eps;
  } else if (eps < 0.0f) {
    e = esk * ccf;
    sig = eps * e;
  } else if (eps < eyd) {
    // Zero strain lands here, where the modulus is set directly and nothing is divided by eps.
    e = esk;
    sig = eps * esk;
  } else if (eps < eu) {
    // With fyd 400, eyd 0.002, fud 440 and eu 0.042, a strain of 0.022 lies halfway and gives 420.
    sig = fyd + (eps - eyd) * (fud - fyd) / (eu - eyd);
    e = sig / eps;
  } else {
    e = fud / eu;
    sig = eps * e;
  }
  // The secant modulus fills the tangent word as well, also in the hardening range.
  r = {sig, e, e, fyd, fud};
}

void rmpgm_law(const RmpgmRec& s, int ls, float eps, RebarResult& r) {
  using W = RmpgmRec;
  // FLS and unlisted codes keep a factor of 1. The ultimate strain EPU is the same for every limit
  // state.
  float g = 1.0f;
  if (ls == 1) g = s.word_f(W::MFU);
  else if (ls == 2) g = s.word_f(W::MFA);
  else if (ls == 3 || ls == 4) g = s.word_f(W::MFS);
  need_positive(g, "RMPGM", "material factor", s.word_i(W::ID), ls);
  need_positive(s.word_f(W::ESK), "RMPGM", "ESK", s.word_i(W::ID));
  need_positive(s.word_f(W::FSY), "RMPGM", "FSY", s.word_i(W::ID));
  need_positive(s.word_f(W::EPU), "RMPGM", "EPU", s.word_i(W::ID));
  const float esk = s.word_f(W::ESK), fsy = s.word_f(W::FSY), fsu = s.word_f(W::FSU),
              epu = s.word_f(W::EPU);
  // A hardening start below the yield strain is raised to it, which leaves no yield plateau.
  const float ey = fsy / esk, eh = std::max(s.word_f(W::ESH), ey);
  float sig, e;
  if (eps < -ey) {
    sig = -fsy;
    e = sig / eps;
  } else if (eps < ey) {
    sig = eps * esk;
    e = esk;
  } else if (eps < eh) {
    sig = fsy;
    e = fsy / eps;
  } else if (eps < epu) {
    // A parabola that starts at fsy and levels out at fsu when eps reaches epu: halfway, q = 0.5
    // gives 0.75 of the rise, so 500 and 600 give 575.
    const float q = (eps - eh) / (epu - eh);
    sig = fsy + (fsu - fsy) * q * (2.0f - q);
    e = sig / eps;
  } else {
    e = fsu / epu;
    sig = eps * e;
  }
  // The curve is worked out with undivided strengths and scaled once here, so the factor changes
  // stresses and moduli but no strain limit: 575 with a factor of 1.25 becomes 460.
  r = {sig / g, e / g, e / g, fsy / g, fsu / g};
}

void RMPNS_STR(int id, int ls, float eps, RebarResult& r) {
  rmpns_law(rmp::find_set(rmpns_table(), RmpnsRec::ID, id, "rebar", "RMPNS"), ls, eps, r);
}
void RMPOS_STR(int id, int ls, float eps, RebarResult& r) {
  rmpos_law(rmp::find_set(rmpos_table(), RmposRec::ID, id, "rebar", "RMPOS"), ls, eps, r);
}
void RMPEC_STR(int id, int ls, float eps, RebarResult& r) {
  rmpec_law(rmp::find_set(rmpec_table(), RmpecRec::ID, id, "rebar", "RMPEC"), ls, eps, r);
}
void RMPGM_STR(int id, int ls, float eps, RebarResult& r) {
  rmpgm_law(rmp::find_set(rmpgm_table(), RmpgmRec::ID, id, "rebar", "RMPGM"), ls, eps, r);
}

namespace {
// The rebar law of each code, by the set's identity.
struct RebarLaw {
  DesignCode code;
  void (*law)(int id, int ls, float eps, RebarResult& r);
};
// The rows hold the look-ups by identity, not the kernels, so each one finds its set in its own
// table.
constexpr RebarLaw kRebar[] = {
    {DCOD_NS3473, RMPNS_STR}, {DCOD_EC2, RMPEC_STR}, {DCOD_GM, RMPGM_STR}, {DCOD_QVR, RMPOS_STR}};
static_assert(every_code_has_row(kRebar), "every design code has its rebar law");
}  // namespace

void REBAR_STR(int id, int ls, float eps, RebarResult& r) {
  // The design code is read on each call; without a row for it, r keeps what the caller had in it.
  if (const RebarLaw* l = code_row(kRebar, D_COD())) l->law(id, ls, eps, r);
}

void REBAR_PRI() {
  // The row order is the print order, and all flags are read before the first sheet is printed.
  const struct {
    int flag;
    void (*print)();
  } prints[] = {{rmpns_print_flag(), RMPNS_PRI}, {rmpec_print_flag(), RMPEC_PRI},
                {rmpos_print_flag(), RMPOS_PRI}, {rmpgm_print_flag(), RMPGM_PRI},
                {rmpnl_print_flag(), RMPNL_PRI}};
  for (const auto& p : prints) {
    if (p.flag != 1) continue;
    p.print();
    MESS_SEP();
  }
}

}  // namespace ktr
