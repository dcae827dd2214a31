#include "program/plotfiles/result_sections.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "program/checks/design_records.h"
#include "program/checks/kernel_util.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_case_table.h"
#include "program/loadcases/ldfac.h"
#include "program/materials/concrete.h"
#include "program/plotdata/elem_xtr.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotdata/plot_values.h"
#include "program/plotfiles/plot_ids.h"
#include "program/plotfiles/result_ids.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/messages.h"
#include "program/solver/contact.h"
#include "program/solver/found_ebear.h"
#include "writer/api/qlmf.h"

namespace ktr {

namespace {

const VqPart& part_of(const PlotFrame& fr, int p) { return fr.plot.parts[static_cast<std::size_t>(p - 1)]; }

void enter_part(const PlotFrame& fr, int p) { plot_error_context().part = part_of(fr, p).name.raw(); }

// The section references of part p, in element order.
template <class F>
void each_point(const PlotFrame& fr, int p, F&& f) {
  std::size_t j = 0;
  for (const VqElem& e : part_of(fr, p).elems)
    for (std::int64_t ref : e.refs) f(j++, ref);
}

std::size_t npoints(const PlotFrame& fr, int p) {
  const std::int64_t n = part_of(fr, p).npoints;
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// A named scalar (dim 1) or vector (dim 3) block: created (site), named, its result id set.
struct Named {
  int dim = 1, handle = -1;
  Named() = default;
  Named(PlotFrame& fr, int d, int id, std::string_view name, int site) : dim(d) {
    handle = fr.file.handle_or_end(site, d == 1 ? QLMFSCALBLOCKCREATE(&id) : QLMFVECBLOCKCREATE(&id));
    if (d == 1) {
      QLMFSCALBLOCKSETNAME(&handle, name.data(), name.size());
      QLMFSCALBLOCKSETRESID(&handle, &id);
    } else {
      QLMFVECBLOCKSETNAME(&handle, name.data(), name.size());
      QLMFVECBLOCKSETRESID(&handle, &id);
    }
  }
  void add(int block, int state) const {
    if (handle < 0) return;
    if (dim == 1) QLMFSCALBLOCKADDRESBLOCK(&handle, &block, &state);
    else QLMFVECBLOCKADDRESBLOCK(&handle, &block, &state);
  }
  void write(PlotFrame& fr, int site) {
    if (handle < 0) return;
    fr.file.write(site, handle);
    if (dim == 1) QLMFSCALBLOCKDELETE(&handle);
    else QLMFVECBLOCKDELETE(&handle);
    handle = -1;
  }
};

// The design force k (0-based: N1 .. V2) of the loaded section in case d: the section force
// and the additional force due to shear, with the temperature force when the file includes
// temperature forces; the status word for k = 8.
float design_force(const PlotFrame& fr, int d, int k, std::string_view location) {
  const std::vector<DresRec>& t = dec_tables().dres;
  if (d < 1 || static_cast<std::size_t>(d) > t.size()) {
    stop_with_lines({" ***ERROR : design case " + std::to_string(d) + " is not in the design-section record",
                     "    part " + std::string(SECTION_CUR().part()) + " F-section " +
                         std::to_string(SECTION_CUR().f_section()) + " H-section " +
                         std::to_string(SECTION_CUR().h_section()),
                     "    location : " + std::string(location)});
  }
  const DresRec& r = t[static_cast<std::size_t>(d - 1)];
  if (k == 8) return static_cast<float>(dres::i(r, 4));
  float v = dres::f(r, dres::kForces + k) + dres::f(r, dres::kValues + k);
  if (fr.file.temperature() > 0) v += dres::f(r, dres::kEffects + k);
  return v;
}

// The design forces of the case member reads: set by the member's caller.
const PlotFrame* g_frame = nullptr;
std::string_view g_location;

float force(int d, int k) { return design_force(*g_frame, d, k, g_location); }

std::vector<float> sized(std::size_t n, std::string_view label) {
  std::vector<float> v;
  assign_or_stop(v, n, 0.0f, 41, label);
  return v;
}

}  // namespace

PlotAxes section_axes() {
  const SectionCurRecord& s = SECTION_CUR();
  PlotAxes a{};
  for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i)] = s.word_f(SectionCurRecord::kAxes + i);
  return a;
}

void write_array_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, int s_create,
                       int s_count, int s_write) {
  enter_part(fr, p);
  const int map = 0, items = 0;
  const int r = fr.file.handle_or_end(s_create, QLMFRESBLOCKCREATE(&id, &dim, &map, &items));
  const int n = static_cast<int>(npoints(fr, p));
  fr.file.status_or_end(s_count, QLMFRESBLOCKSETNUMRES(&r, &n));
  const int to = fr.P + p;
  QLMFRESBLOCKSETMAPTOBLOCKID(&r, &to);
  if (n > 0 && values.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(dim)) {
    if (dim == 1) QLMFRESBLOCKSETRES1D(&r, values.data(), &n);
    else QLMFRESBLOCKSETRES3D(&r, values.data(), &n);
  }
  fr.file.write(s_write, r);
  QLMFRESBLOCKDELETE(&r);
}

void write_peak_member(PlotFrame& fr, const PeakMember& m) {
  const int nd = fr.ndesign;
  const QuantityIds ids = peak_member_ids(fr.base, nd, fr.K);
  const int b = m.site;
  Named vec(fr, 3, fr.base, m.name, b);
  Named sca(fr, 1, fr.base, m.name, b);
  Named gdc;
  if (nd > 1) gdc = Named(fr, 1, fr.base + 1, std::string(m.name) + "-GDC", b + 1);
  const bool per_case = fr.per_case();
  for (int p = 1; p <= fr.K; ++p) {
    enter_part(fr, p);
    const std::size_t n = npoints(fr, p);
    // Every point read once: its values for all cases, case-major so that each case's block
    // is one contiguous row.
    std::vector<float> val = sized(n * static_cast<std::size_t>(nd), "PLOT-CASE-VALUES");
    std::vector<float> dir = sized(3 * n * static_cast<std::size_t>(nd), "PLOT-CASE-VALUES");
    PeakRow peak;
    if (nd > 1) peak.reset(static_cast<std::int64_t>(n), true, "PDC_ARR");
    g_frame = &fr;
    g_location = m.location;
    each_point(fr, p, [&](std::size_t j, std::int64_t ref) {
      GET_XSEC(ref, m.location);
      for (int d = 1; d <= nd; ++d) {
        PrincipalValue pv{};
        m.value(d, pv);
        const std::size_t at = static_cast<std::size_t>(d - 1) * n + j;
        val[at] = pv[0];
        for (std::size_t i = 0; i < 3; ++i) dir[3 * at + i] = pv[i + 1];
        if (nd > 1) plot_peak_update(peak, j, d == 1, m.rule, pv[0], plot_peak_state(d), &pv[1]);
      }
    });
    if (per_case)
      for (int d = 1; d <= nd; ++d) {
        const std::size_t at = static_cast<std::size_t>(d - 1) * n;
        const int id_dir = ids.per_case(p, d, 1), id_val = ids.per_case(p, d, 2);
        write_array_block(fr, p, id_dir, 3, std::span<const float>(dir).subspan(3 * at, 3 * n), b + 2, b + 3, b + 4);
        write_array_block(fr, p, id_val, 1, std::span<const float>(val).subspan(at, n), b + 2, b + 3, b + 4);
        vec.add(id_dir, d + 2);
        sca.add(id_val, d + 2);
      }
    if (nd > 1) {
      write_array_block(fr, p, ids.peak(p, 1), 3, peak.dir, b + 5, b + 5, b + 6);
      write_array_block(fr, p, ids.peak(p, 2), 1, peak.value, b + 5, b + 5, b + 6);
      write_array_block(fr, p, ids.state(p), 1, peak.state, b + 5, b + 5, b + 6);
      vec.add(ids.peak(p, 1), 2);
      sca.add(ids.peak(p, 2), 2);
      gdc.add(ids.state(p), 2);
    }
  }
  fr.base += ids.used();
  vec.write(fr, b + 7);
  sca.write(fr, b + 7);
  gdc.write(fr, b + 8);
}

namespace {

// ---- LF: load factors of the LDFAC identities ----

void write_load_factors(PlotFrame& fr) {
  static const char* names[8] = {"N1", "N2", "N12", "M1", "M2", "M12", "V1", "V2"};
  const std::vector<std::int32_t>& idl = fr.states.ldf_ids;
  const int nldf = static_cast<int>(idl.size());
  const QuantityIds ids = load_factor_ids(fr.base, nldf, fr.K);
  std::array<Named, 8> blocks;
  for (int c = 0; c < 8; ++c) blocks[static_cast<std::size_t>(c)] = Named(fr, 1, fr.base + c, std::string("LF-") + names[c], 120);
  for (int p = 1; p <= fr.K; ++p) {
    const std::size_t n = npoints(fr, p);
    // Factors of every identity and component, read once per point.
    std::vector<float> v = sized(n * 8 * static_cast<std::size_t>(nldf), "LDFAC-FACTORS");
    each_point(fr, p, [&](std::size_t j, std::int64_t ref) {
      GET_XSEC(ref, "LDFAC");
      const SectionCurRecord& s = SECTION_CUR();
      for (int m = 0; m < nldf; ++m) {
        std::array<float, 8> f{};
        float ex = 0.0f;
        LDFAC_RET(s.part(), s.f_section(), s.h_section(), idl[static_cast<std::size_t>(m)], f, ex);
        for (std::size_t c = 0; c < 8; ++c) v[(static_cast<std::size_t>(m) * 8 + c) * n + j] = f[c];
      }
    });
    for (int m = 1; m <= nldf; ++m)
      for (int c = 1; c <= 8; ++c) {
        const int id = ids.per_case(p, m, c);
        const std::size_t at = (static_cast<std::size_t>(m - 1) * 8 + static_cast<std::size_t>(c - 1)) * n;
        write_array_block(fr, p, id, 1, std::span<const float>(v).subspan(at, n), 121, 122, 123);
        blocks[static_cast<std::size_t>(c - 1)].add(id, fr.states.s0 + m);
      }
  }
  for (Named& b : blocks) b.write(fr, 124);
  fr.base += ids.used();
  fr.time_report("Time to create LDFAC factors:", "  (LF)");
}

// The LF section has identities and states only when the state-info block made them (the
// per-case flag on); with PV= it writes nothing.
bool load_factors_given(const PlotFrame& fr) { return !fr.states.ldf_ids.empty(); }

// ---- DF: design forces of every part ----

bool any_status_elements() { return EBEAR_COUNT() > 0 || FOUND_COUNT() > 0 || NCELM() > 0; }

void write_design_forces(PlotFrame& fr) {
  static const char* names[10] = {"FM-N1", "FM-N2", "FM-N12", "FM-M1", "FM-M2",
                                  "FM-M12", "FM-V1", "FM-V2", "CE-Status", "EF-Status"};
  const int nd = fr.ndesign;
  const int ncomp = any_status_elements() ? 10 : 8;
  const QuantityIds ids = design_force_ids(fr.base, ncomp, nd, fr.P);
  std::vector<Named> blocks;
  for (int k = 0; k < ncomp; ++k) blocks.emplace_back(fr, 1, fr.base + k, names[k], 140);
  for (int p = 1; p <= fr.P; ++p) {
    const VqPart& part = part_of(fr, p);
    const std::size_t n = npoints(fr, p);
    // FM-SECTION_FORCES: (case, component) rows of the part's points; a REM or FOU part
    // and the EF-Status of an ordinary part keep 0.0 in every slot.
    std::vector<float> v = sized(n * static_cast<std::size_t>(nd) * static_cast<std::size_t>(ncomp), "FM-SECTION_FORCES");
    auto row = [&](int d, int k) { return (static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(ncomp) + static_cast<std::size_t>(k)) * n; };
    if (part.ordinary()) {
      each_point(fr, p, [&](std::size_t j, std::int64_t ref) {
        GET_XSEC(ref, "VQFIL_EXE_6");
        for (int d = 1; d <= nd; ++d)
          for (int k = 0; k < std::min(ncomp, 9); ++k) v[row(d, k) + j] = design_force(fr, d, k, "VQFIL_EXE_6");
      });
    }
    for (int d = 1; d <= nd; ++d)
      for (int k = 0; k < ncomp; ++k) {
        const int id = ids.per_case(p, d, k + 1);
        write_array_block(fr, p, id, 1, std::span<const float>(v).subspan(row(d, k), n), 141, 142, 143);
        blocks[static_cast<std::size_t>(k)].add(id, d + 2);
      }
  }
  for (Named& b : blocks) b.write(fr, 144);
  fr.base += ids.used();
  fr.time_report("Time to create design forces/moments:", "  (DF)");
}

bool has_design_cases(const PlotFrame& fr) { return fr.ndesign > 0; }

// ---- PF, PM, PS: principal section forces ----

void nmax(int d, PrincipalValue& o) { PRINC_MAX(force(d, 0), force(d, 1), force(d, 2), section_axes(), o); }
void nmin(int d, PrincipalValue& o) { PRINC_MIN(force(d, 0), force(d, 1), force(d, 2), section_axes(), o); }
void mmax(int d, PrincipalValue& o) { PRINC_MAX(force(d, 3), force(d, 4), force(d, 5), section_axes(), o); }
void mmin(int d, PrincipalValue& o) { PRINC_MIN(force(d, 3), force(d, 4), force(d, 5), section_axes(), o); }
void vmax(int d, PrincipalValue& o) { AXIS_ROT(force(d, 6), force(d, 7), section_axes(), o); }

void write_pf(PlotFrame& fr) {
  write_peak_member(fr, {"PFM-NMAX", PeakRule::max, "VQFIL_EXE_7", 150, nmax});
  write_peak_member(fr, {"PFM-NMIN", PeakRule::min, "VQFIL_EXE_7a", 160, nmin});
  fr.time_report("Time to create principle membrane forces:", "  (PF)");
}
void write_pm(PlotFrame& fr) {
  write_peak_member(fr, {"PFM-MMAX", PeakRule::max, "VQFIL_EXE_7b", 170, mmax});
  write_peak_member(fr, {"PFM-MMIN", PeakRule::min, "VQFIL_EXE_7c", 180, mmin});
  fr.time_report("Time to create principle bending moments:", "  (PM)");
}
void write_ps(PlotFrame& fr) {
  write_peak_member(fr, {"PFM-VMAX", PeakRule::max, "VQFIL_EXE_7d", 190, vmax});
  fr.time_report("Time to create principle shear forces:", "  (PS)");
}

// ---- PE: principal face strains and concrete face stresses ----

// The face strains of the loaded section in case d at z.
std::array<float, 3> face_strains(int d, float z) {
  const std::vector<DresRec>& t = dec_tables().dres;
  if (d < 1 || static_cast<std::size_t>(d) > t.size()) return {0.0f, 0.0f, 0.0f};
  const DresRec& r = t[static_cast<std::size_t>(d - 1)];
  auto e = [&](int k) { return dres::f(r, dres::kStrains + k); };
  return {e(0) + z * e(3), e(1) + z * e(4), e(2) + z * e(5)};
}

// z of a member: face 1 (+) or face 2 (-), the whole thickness (strains) or inside the
// thickness tolerance (stresses).
float face_z(int face, bool stress) {
  const float h = SECTION_CUR().thickness();
  const DeparBlock& dp = DEPAR_BLOCK();
  const float t = stress ? std::max(dp.real(DeparBlock::kTTol), dp.real(DeparBlock::kPTol) * h / 100.0f) : 0.0f;
  const float z = (h - t) / 2.0f;
  return face == 1 ? z : -z;
}

template <int Face, bool Max>
void strain_member(int d, PrincipalValue& o) {
  const auto e = face_strains(d, face_z(Face, false));
  if (Max) PRINC_DIR_ANG(e[0], e[1], e[2], section_axes(), o);
  else PRINC_DIR_ANG2(e[0], e[1], e[2], section_axes(), o);
}

template <int Face, bool Max>
void stress_member(int d, PrincipalValue& o) {
  const auto e = face_strains(d, face_z(Face, true));
  PrincipalValue hi{}, lo{};
  const PlotAxes ax = section_axes();
  PRINC_DIR_ANG(e[0], e[1], e[2], ax, hi);
  PRINC_DIR_ANG2(e[0], e[1], e[2], ax, lo);
  int status = 0;
  ConcreteResult r{};
  CMPRO_STR(SECTION_CUR().concrete_set(), design_case_ls(d), 0.0f, Max ? hi[0] : lo[0], Max ? lo[0] : hi[0], status, r);
  o = Max ? hi : lo;
  o[0] = r[0];
}

void write_pe(PlotFrame& fr) {
  write_peak_member(fr, {"PS-F1-MAX", PeakRule::max, "VQFIL_EXE_7e", 200, strain_member<1, true>});
  write_peak_member(fr, {"PS-F1-MIN", PeakRule::min, "VQFIL_EXE_7f", 210, strain_member<1, false>});
  write_peak_member(fr, {"PS-F2-MAX", PeakRule::max, "VQFIL_EXE_7g", 220, strain_member<2, true>});
  write_peak_member(fr, {"PS-F2-MIN", PeakRule::min, "VQFIL_EXE_7h", 230, strain_member<2, false>});
  fr.time_report("Time to create principle strains:", "  (PE)");
  write_peak_member(fr, {"STR-F1-MAX", PeakRule::max, "VQFIL_EXE_7e", 200, stress_member<1, true>});
  write_peak_member(fr, {"STR-F1-MIN", PeakRule::min, "VQFIL_EXE_7f", 210, stress_member<1, false>});
  write_peak_member(fr, {"STR-F2-MAX", PeakRule::max, "VQFIL_EXE_7g", 220, stress_member<2, true>});
  write_peak_member(fr, {"STR-F2-MIN", PeakRule::min, "VQFIL_EXE_7h", 230, stress_member<2, false>});
  fr.time_report("Time to create principle stress:", "  (PE)");
}

bool designed(const PlotFrame& fr) { return design_mode() >= 1 && fr.ndesign > 0; }

}  // namespace

const std::vector<PlotSection>& plot_result_sections() {
  static const std::vector<PlotSection> sections = {
      {"LF", true, load_factors_given, write_load_factors},
      {"DF", false, has_design_cases, write_design_forces},
      {"PF", false, has_design_cases, write_pf},
      {"PM", false, has_design_cases, write_pm},
      {"PS", false, has_design_cases, write_ps},
      {"PE", false, designed, write_pe},
  };
  return sections;
}

}  // namespace ktr
