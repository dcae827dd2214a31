// IHEX stiffness kernels that gather their element from the solver's records: the age-dependent
// elastic stiffness, the joint element and the elastomeric bearing, and the record helpers the
// record-driven kernels share.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_sections.h"
#include "program/elements/ihex_tables.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/elements/creep_step.h"
#include "program/femodel/ihex_stage_services.h"

namespace ktr::ihex {

// Fetches element record iel as 24 words; gather takes the 20 node numbers from the words at
// indices 4 to 23. A nonzero read status goes to READ_ERR with the caller's name.
void read_element(int iel, std::string_view routine, int32_t rec[24]) {
  // The location text is made only for the stop: a call allocates nothing.
  const int ios = plat::unit_read_rec(NLI_GELMT, iel, rec, sizeof(int32_t) * 24);
  if (ios != 0) READ_ERR(NLI_GELMT, iel, ios, "    subr. " + std::string(routine));
}

// Node k (from 0) puts component c at x[3k + c], so the fifth node fills x[12] to x[14]. A null u
// asks for geometry alone.
void gather(const int32_t rec[24], std::string_view routine, int iel, double x[60], double* u) {
  const std::vector<double>& nodc = YQ_MODEL().NODC;
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  const long long nx = static_cast<long long>(nodc.size() / 3);
  const long long nu = static_cast<long long>(ldis.size() / 3);
  for (int k = 0; k < 20; ++k) {
    const int n = rec[4 + k];
    // Node numbers count from 1. The displacement table's size matters only when u is wanted, so a
    // geometry-only call does not stop on a shorter LDIS.
    if (n < 1 || n > nx || (u != nullptr && n > nu))
      data_stop(routine, "   node No. outside the node table:", n, 0, iel);
    const size_t o = static_cast<size_t>(3 * (n - 1));
    for (int c = 0; c < 3; ++c) {
      x[3 * k + c] = nodc[o + c];
      if (u != nullptr) u[3 * k + c] = ldis[o + c];
    }
  }
}

// Callers index their tables straight after a failed check would have come here, so this must not
// return. A zero nsec or iel leaves its part out of the location line.
[[noreturn]] void data_stop(std::string_view routine, std::string_view what, long long value,
                            int nsec, int iel) {
  auto& mb = mess_buf();
  mb.set(2, "***ERROR met in subroutine ", routine);
  mb.set(3, label_int(what, 8, value));
  std::string where;
  if (nsec > 0) where += label_int("   design section No.", 8, nsec);
  if (iel > 0) where += label_int("   internal element No.", 8, iel);
  mb.set(4, where);
  mb.set(5, "   the model tables do not fit the element and section records ");
  ERROR_STOP(5);
}

// The table holds ten words per element, and both iel and w count from 1: word 7 of element 3 lies
// at index 26. w must be 1 to 10, or a neighbouring element's word is read.
int nl_elm(int iel, int w, std::string_view routine) {
  const std::vector<int32_t>& t = NL_ELM();
  if (iel < 1 || static_cast<size_t>(iel) * 10 > t.size())
    data_stop(routine, "   element No. outside the element table:", iel, 0, 0);
  return t[static_cast<size_t>(10 * (iel - 1) + w - 1)];
}

void material(int m, std::string_view routine, int iel, double& e, double& nu) {
  const auto& t = YQ_MODEL().MISO;
  if (m < 1 || static_cast<size_t>(m) > t.size())
    data_stop(routine, "   material No. outside the material table:", m, 0, iel);
  e = t[static_cast<size_t>(m - 1)].e;
  nu = t[static_cast<size_t>(m - 1)].nu;
}

// Word 8 of the element's row is the bearing's record number here, while IHEX_STIF_JOI keeps the
// joint's state in the same word; an element can use it in only one of the two ways.
Bearing bearing(int iel, std::string_view routine) {
  const int b = nl_elm(iel, 8, routine);
  if (b < 1 || b > EBEAR_COUNT())
    data_stop(routine, "   EBEAR record No. outside the bearing table:", b, 0, iel);
  return {EBEAR_I(b, 1), EBEAR_F(b, 7), EBEAR_F(b, 8)};
}

// Returns a reference into the table, not a copy, so it must not be held across a change of the
// table's size.
const CelmStpRec& stage_record(int iel, std::string_view routine) {
  const auto& t = CELM_STP();
  if (iel < 1 || static_cast<size_t>(iel) > t.size())
    data_stop(routine, "   element No. outside the stage element table:", iel, 0, 0);
  return t[static_cast<size_t>(iel - 1)];
}

std::string_view stage_type_of(int is, std::string_view routine) {
  const auto& t = STEPCS_SETS();
  if (is < 1 || static_cast<size_t>(is) > t.size())
    data_stop(routine, "   construction step outside the stage table:", is, 0, 0);
  return t[static_cast<size_t>(is - 1)].text(1, 4);
}

}  // namespace ktr::ihex

namespace ktr {

using ihex::Bearing;

// With is = 0 the material modulus is used as it stands; from stage 1 on it is replaced by the
// stage modulus, while nu stays unchanged.
void IHEX_STIF_RED(int is, int iel, double k[3600]) {
  static constexpr std::string_view kName = "IHEX_STIF_RED";
  int32_t rec[24];
  ihex::read_element(iel, kName, rec);
  double x[60];
  ihex::gather(rec, kName, iel, x, nullptr);
  double e, nu;
  ihex::material(ihex::nl_elm(iel, 10, kName), kName, iel, e, nu);
  if (is > 0) {
    // The stage modulus of every stage stiffness (creep_step.h), so that this element and the
    // forces that balance it agree.
    const CelmStpRec& c = ihex::stage_record(iel, kName);
    const std::string_view type = ihex::stage_type_of(is, kName);
    // The stage type comes as four characters, so the trailing blanks are part of the comparison.
    e = STAGE_EMOD(static_cast<float>(e), c.wf(CelmStpRec::kBetaCc), c.wf(CelmStpRec::kDphi),
                   type == "CaS " || type == "C   ");
  }
  double d[36];
  DMATR_ISO(e, nu, d);
  double det = 0.0;
  // Two numbers describe an isotropic D: the coupling of two normal components, d[6], and the
  // shear modulus, d[21].
  if (ihex::stiffness_iso(ihex::rule8(), x, d[6], d[21], k, det) != 0) {
    auto& mb = mess_buf();
    mb.set(2, "***ERROR met in subroutine IHEX_STIF_RED ");
    mb.set(3, label_int("   construction step No.  ", 6, is));
    mb.set(4, label_int("   internal element  No.  ", 6, iel));
    mb.set(5, "   calc. of inverse Jacobi matrix failed ");
    mb.set(6, "   please contact program responsible ");
    ERROR_STOP(6);
  }
}

// The strain at the element's centre decides one state for the whole joint, and all eight
// integration points then use the same matrix dj. The result depends on the displacements in LDIS
// at the time of the call.
void IHEX_STIF_JOI(int iel, double e, double k[3600]) {
  static constexpr std::string_view kName = "IHEX_STIF_JOI";
  std::memset(k, 0, 3600 * sizeof(double));
  int32_t rec[24];
  ihex::read_element(iel, kName, rec);
  double x[60], u[60];
  ihex::gather(rec, kName, iel, x, u);
  double eps[6], dxi[20], deta[20], dzeta[20], detj, aji[9];
  const double centre[3] = {0.0, 0.0, 0.0};
  IHEX_SHAP_DER(x, u, centre, eps, dxi, deta, dzeta, detj, aji);
  // The axes are those of the element's own design section, read here, not of whatever
  // section record the solver read last.
  if (ihex::nl_elm(iel, 2, kName) >= 1) {
    // Despite its name, nsec is here the number of the first crossing section (word 3), not the
    // count of sections (word 2).
    const int nsec = ihex::nl_elm(iel, 3, kName);
    IhexSectionSource& src = ihex_section_source();
    // The order matters: SECTION_CUR is read after design_section and supplies the keys for
    // olc_section, and the axes are taken from olc().gsec after that.
    src.design_section(nsec, kName);
    const SectionCurRecord& s = SECTION_CUR();
    src.olc_section(s.part(), s.f_section(), s.h_section(), kName);
  }
  const GsecRec& gs = olc().gsec;
  const auto a1 = gs.axis(1), a2 = gs.axis(2), a3 = gs.axis(3);
  float t[36];
  TMAT6(a1.data(), a2.data(), a3.data(), t);
  double e1 = 0.0;
  for (int j = 0; j < 6; ++j) e1 += double(t[6 * j]) * eps[j];
  double dj[36] = {};
  // This is word 8 of the element's row, changed in the shared table, so the state outlives the
  // call.
  int32_t& state = NL_ELM()[static_cast<size_t>(10 * (iel - 1) + 7)];
  state = 3;
  // Zero strain counts as closed, so an undisplaced joint has its normal stiffness e and state 2.
  // With e1 = 0.00001 dj[0] stays zero and the state stays 3.
  if (e1 <= 0.0) {
    dj[0] = e;
    state = 2;
  }
  dj[7] = dj[14] = e;
  dj[28] = dj[35] = 0.5 * e;
  const auto& rule = ihex::rule8();
  for (int gp = 0; gp < 8; ++gp) {
    const auto& d = rule.d[gp];
    double inv[9], g[60];
    const double det = ihex::jacobian_inverse(x, d[0].data(), d[1].data(), d[2].data(), inv);
    // Written as a negation so that a NaN determinant stops too.
    if (!(det > 0.0)) {
      auto& mb = mess_buf();
      mb.set(2, "***ERROR met in subroutine IHEX_STIF_JOI ");
      mb.set(3, label_int("         internal element No.  ", 6, iel));
      mb.set(4, "   please contact program responsible ");
      ERROR_STOP(4);
    }
    ihex::global_derivatives(inv, d[0].data(), d[1].data(), d[2].data(), g);
    // Adds into the upper triangle only, which is why k is cleared at the start and mirrored once
    // after the last point.
    ihex::add_btdb_upper(g, dj, det, k);
  }
  ihex::mirror_upper(k);
}

void IHEX_STIF_BEA(int iel, double k[3600]) {
  static constexpr std::string_view kName = "IHEX_STIF_BEA";
  const Bearing b = ihex::bearing(iel, kName);
  const int active = b.active;
  const double emo = b.emo, gmo = b.gmo;
  // Must precede the division by emo below; the negated form also refuses NaN.
  if (!(emo > 0.0) || !(gmo > 0.0)) {
    auto& mb = mess_buf();
    mb.set(2, "***ERROR met in subroutine IHEX_STIF_BEA ");
    mb.set(3, label_int("   internal element No.  ", 6, iel) +
                  label_int("   EBEAR record No.  ", 6, ihex::nl_elm(iel, 8, kName)));
    mb.set(4, (plat::Line() << plat::A("   the moduli EMO and GMO must be positive:  ")
                            << plat::E(12, 3, emo) << plat::E(12, 3, gmo)).str());
    ERROR_STOP(4);
  }
  int32_t rec[24];
  ihex::read_element(iel, kName, rec);
  double x[60];
  ihex::gather(rec, kName, iel, x, nullptr);
  double d[36];
  // Positive moduli keep this Poisson's ratio below 0.5, where the isotropic matrix becomes
  // singular: emo = 100 and gmo = 10 give 0.4.
  DMATR_ISO(emo, 0.5 - gmo / emo, d);
  double det = 0.0;
  if (ihex::stiffness_iso(ihex::rule8(), x, d[6], d[21], k, det) != 0)
    ihex::det_stop("***ERROR met in subroutine IHEX_STIF_BEA, reduced integration  ", det);
  // An inactive bearing keeps a millionth of its stiffness instead of none, so an entry of 5000
  // becomes 0.005 and nodes held by it alone do not leave zero rows.
  if (active == 0)
    for (int i = 0; i < 3600; ++i) k[i] *= 0.000001;
}

}  // namespace ktr
