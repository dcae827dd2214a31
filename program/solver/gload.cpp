#include "program/solver/gload.h"

#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/edit.h"
#include "program/common/nonli_data.h"
#include "program/materials/larea.h"
#include "program/materials/templ.h"
#include "program/loadcases/depar.h"
#include "program/feresults/lores.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/part_tab.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/element_kernels.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"

namespace ktr {

SolverArrays& YQ_ARRAYS() {
  static SolverArrays a;
  return a;
}

double* gloa_col(int c) {
  SolverArrays& a = YQ_ARRAYS();
  return a.GLOA.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(EQ_SYS().NEQ);
}
double* gdis_col(int c) {
  SolverArrays& a = YQ_ARRAYS();
  return a.GDIS.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(EQ_SYS().NEQ);
}
float& blcs(int g, int m, int e) {
  const std::size_t nb = static_cast<std::size_t>(YQ_MODEL().NBEIST);
  return YQ_ARRAYS().BLCS[static_cast<std::size_t>(g - 1) + 8 * (static_cast<std::size_t>(m - 1) + nb * static_cast<std::size_t>(e - 1))];
}
float& tlcs(int g, int n, int e) {
  const std::size_t nt = static_cast<std::size_t>(YQ_ARRAYS().NTLC);
  return YQ_ARRAYS().TLCS[static_cast<std::size_t>(g - 1) + 8 * (static_cast<std::size_t>(n - 1) + nt * static_cast<std::size_t>(e - 1))];
}

const std::array<double, 160>& hex20_gauss_shape() {
  static const std::array<double, 160> table = [] {
    // Natural coordinates of the nodes: corners 1, 3, 5, 7 counter-clockwise at zeta = -1,
    // 13, 15, 17, 19 above them, mid-side nodes between.
    static const int c[20][3] = {{-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1},
                                 {0, 1, -1},   {-1, 1, -1}, {-1, 0, -1}, {-1, -1, 0}, {1, -1, 0},
                                 {1, 1, 0},    {-1, 1, 0},  {-1, -1, 1}, {0, -1, 1},  {1, -1, 1},
                                 {1, 0, 1},    {1, 1, 1},   {0, 1, 1},   {-1, 1, 1},  {-1, 0, 1}};
    const double a = 1.0 / std::sqrt(3.0);
    std::array<double, 160> t{};
    for (int g = 0; g < 8; ++g) {
      const double p[3] = {(g & 1) ? a : -a, (g & 2) ? a : -a, (g & 4) ? a : -a};
      for (int n = 0; n < 20; ++n) {
        double v;
        const double s = p[0] * c[n][0], u = p[1] * c[n][1], w = p[2] * c[n][2];
        if (c[n][0] != 0 && c[n][1] != 0 && c[n][2] != 0) {
          v = 0.125 * (1 + s) * (1 + u) * (1 + w) * (s + u + w - 2);
        } else if (c[n][0] == 0) {
          v = 0.25 * (1 - p[0] * p[0]) * (1 + u) * (1 + w);
        } else if (c[n][1] == 0) {
          v = 0.25 * (1 + s) * (1 - p[1] * p[1]) * (1 + w);
        } else {
          v = 0.25 * (1 + s) * (1 + u) * (1 - p[2] * p[2]);
        }
        t[static_cast<std::size_t>(8 * n + g)] = v;
      }
    }
    return t;
  }();
  return table;
}

int face_of_code(int type, int code) {
  const int faces = type == 20 ? 6 : type == 30 ? 5 : 0;
  int p = 1;
  for (int d = 0; d < faces; ++d, p *= 10)
    if (code == p) return faces - d;
  return 0;
}

namespace {

// A section (its row in PART_TAB, F and H) under the n-th TEMPL identity of TLC_LIST.
struct TemplSectionKey {
  int row, f, h, n;
  bool operator==(const TemplSectionKey&) const = default;
  struct Hash {
    std::size_t operator()(const TemplSectionKey& k) const {
      std::size_t v = std::hash<int>{}(k.row);
      for (int x : {k.f, k.h, k.n}) v = v * 1000003u ^ std::hash<int>{}(x);
      return v;
    }
  };
};

const std::string& gload_label() {
  static const std::string s = subr_label("GLOAD_DEC");
  return s;
}
const std::string& trac_label() {
  static const std::string s = subr_label("ELEMENT TRACTION");
  return s;
}

[[noreturn]] void record_stop(std::string_view line2, std::string_view line3) {
  MessBuf& mb = mess_buf();
  mb.set(2, line2);
  mb.set(3, line3);
  ERROR_STOP(3);
}

std::string rec_text(std::string_view file, long long rec) {
  return (plat::Line() << plat::A("    file ") << plat::A(file) << plat::A(" record No. ") << plat::I(8, rec)).str();
}

const MisoRec& material(int mat, std::string_view file, long long rec) {
  const YqModel& m = YQ_MODEL();
  if (mat < 1 || mat > static_cast<int>(m.MISO.size()))
    record_stop((plat::Line() << plat::A(" ***ERROR : material No. ") << plat::I(8, mat)
                              << plat::A(" is not in the material table of the model")).str(),
                rec_text(file, rec));
  return m.MISO[static_cast<std::size_t>(mat - 1)];
}

int element_of(int e, std::string_view file, long long rec) {
  if (e < 1 || e > YQ_MODEL().NELM)
    record_stop((plat::Line() << plat::A(" ***ERROR : element No. ") << plat::I(8, e)
                              << plat::A(" is not an element of the model")).str(),
                rec_text(file, rec));
  return e;
}

int node_of(int k, std::string_view file, long long rec) {
  if (k < 1 || k > YQ_MODEL().NNOD)
    record_stop((plat::Line() << plat::A(" ***ERROR : node No. ") << plat::I(8, k)
                              << plat::A(" is not a node of the model")).str(),
                rec_text(file, rec));
  return k;
}

int nodes_of_type(int type) { return type == 30 ? 15 : 20; }

// The column of analysis load case lc, 0 when it is not wanted.
int column_of(int lc) {
  const std::vector<int32_t>& lcol = LCOL();
  if (lc < 1 || lc > static_cast<int>(lcol.size())) return 0;
  return lcol[static_cast<std::size_t>(lc - 1)];
}

// Column c of GLOA; a column beyond the load columns (an imaginary part of a load case that
// has none) stops the run instead of loading another load case.
double* load_col(int c) {
  if (c < 1 || c > NLC()) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. GLOAD_DEC: load column ") << plat::I(6, c)
                            << plat::A(" outside 1 -") << plat::I(6, NLC())).str());
    mb.set(3, "    a load record has an imaginary part that its load case does not have");
    ERROR_STOP(3);
  }
  return gloa_col(c);
}

void add_rows(int c, int k, const double f[3], double factor = 1.0) {
  double* col = load_col(c);
  const std::size_t r = static_cast<std::size_t>(3 * (k - 1));
  col[r] += factor * f[0];
  col[r + 1] += factor * f[1];
  col[r + 2] += factor * f[2];
}

struct ElementData {
  GelmtRec rec;
  int type = 0, count = 0;
  double x[60]{};
  double rho = 0.0;
};

// Reads element e, its coordinates and (with_rho) its density.
void load_element(int e, ElementData& d, bool with_rho) {
  nli_read(NLI_GELMT, e, d.rec, gload_label());
  d.type = d.rec.i(3);
  d.count = nodes_of_type(d.type);
  const YqModel& m = YQ_MODEL();
  for (int n = 0; n < 20; ++n) {
    const int k = n < d.count ? node_of(d.rec.i(5 + n), "GELMT.NLI", e) : 0;
    for (int i = 0; i < 3; ++i) d.x[3 * n + i] = k > 0 ? m.node(k)[i] : 0.0;
  }
  if (with_rho) {
    GelreRec r;
    nli_read(NLI_GELRE, e, r, gload_label());
    d.rho = material(r.i(2), "GELRE.NLI", e).rho;
  }
}

// Element pass on column c: every element with the node body forces `accel` gives.
template <class Accel>
void element_pass(int c, Accel accel) {
  load_col(c);
  ElementData d;
  double v[60], f[60];
  for (int e = 1; e <= YQ_MODEL().NELM; ++e) {
    load_element(e, d, true);
    for (int n = 0; n < 20; ++n) {
      double a[3] = {0, 0, 0};
      accel(n < d.count ? d.rec.i(5 + n) : 0, &d.x[3 * n], a);
      for (int i = 0; i < 3; ++i) v[3 * n + i] = a[i] * d.rho;
    }
    if (d.type == 30) IPRI_ACC_LOAD(d.x, v, f);
    else IHEX_ACC_LOAD(d.x, v, f);
    for (int n = 0; n < d.count; ++n) add_rows(c, d.rec.i(5 + n), &f[3 * n]);
  }
}

}  // namespace

void ELEMENT_TRACTION(int n, int& nvec, int& lc, std::array<int32_t, 8>& nodes,
                      std::array<double, 24>& fre, std::array<double, 24>& fim, int& nfn) {
  nvec = 0;
  BeuslRec r;
  read_rec_or_stop(NLI_BEUSL, n, r.b.data(), BeuslRec::BYTES, trac_label());
  lc = r.i(1);
  nfn = 8;
  double p1[8] = {}, p2[8] = {}, tv[48];
  for (int k = 0; k < 48; ++k) tv[k] = r.d(k + 1);
  const int kind = r.i(2), second = r.i(3);
  if (kind == 1) {
    nvec = 1;
    for (int k = 0; k < 8; ++k) p1[k] = tv[k];
    if (second > 0) {
      nvec = 2;
      for (int k = 0; k < 8; ++k) p2[k] = tv[8 + k];
    }
  } else if (kind == 2) {
    nvec = second > 0 ? 2 : 1;
  } else {
    return;
  }
  GelmtRec el;
  const int e = element_of(r.i(4), "BEUSL.NLI", n);
  read_rec_or_stop(NLI_GELMT, e, el.b.data(), GelmtRec::BYTES, trac_label());
  const int type = el.i(3);
  if (type != 20 && type != 30) {
    nvec = 0;
    return;
  }
  const int face = face_of_code(type, r.i(6));
  if (face == 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : face code ") << plat::I(8, r.i(6))
                            << plat::A(" names no face of element No. ") << plat::I(8, el.i(1))).str());
    mb.set(3, type == 20 ? "    a hexahedron's faces are 1, 10, 100, 1000, 10000 and 100000"
                         : "    a prism's faces are 1, 10, 100, 1000 and 10000");
    mb.set(4, rec_text("BEUSL.NLI", n));
    ERROR_STOP(4);
  }
  int32_t elem[24];
  for (int k = 0; k < 24; ++k) elem[k] = el.i(k + 1);
  if (type == 20) {
    IHEX_TRAC(face, kind, second, p1, p2, elem, tv, nodes.data(), fre.data(), fim.data());
  } else {
    if (face >= 4) nfn = 6;
    IPRI_TRAC(face, kind, second, p1, p2, elem, tv, nodes.data(), fre.data(), fim.data());
  }
}

void GLOAD_DEC() {
  const YqModel& m = YQ_MODEL();
  SolverArrays& ar = YQ_ARRAYS();
  MessBuf& mb = mess_buf();
  const int nlc = NLC();
  std::fill(ar.GLOA.begin(), ar.GLOA.end(), 0.0);
  // The imaginary wave sign, +1 when DEPAR I_WAV= was not given (the table then holds 0).
  const double iwav = I_WAV() == 0 ? 1.0 : static_cast<double>(I_WAV());
  const bool linear = NONLI_NSR() == 0;

  // Gravity.
  for (int i = 1; i <= m.n_bgrav; ++i) {
    BgravRec r;
    nli_read(NLI_BGRAV, i, r, gload_label());
    const int c = column_of(nli_int(r.d(1)));
    if (c <= 0) continue;
    const double g[3] = {r.d(2), r.d(3), r.d(4)};
    element_pass(c, [&](int, const double*, double a[3]) {
      a[0] = g[0];
      a[1] = g[1];
      a[2] = g[2];
    });
  }

  // Node accelerations: the real part into column c, the imaginary part into c+1.
  if (m.n_bnacc > 0) {
    alloc_or_stop(ar.ACCTAB, static_cast<std::size_t>(m.NNOD), 3, static_cast<std::size_t>(nlc), "YQSOL_PRE,ACCTAB");
    std::vector<int32_t> bnaclc;
    alloc_or_stop(bnaclc, static_cast<std::size_t>(nlc) + 1, 1, 1, "YQSOL_PRE,BNACLC");
    auto acc = [&](int k, int d, int c) -> double& {
      return ar.ACCTAB[static_cast<std::size_t>(k - 1) +
                       static_cast<std::size_t>(m.NNOD) * (static_cast<std::size_t>(d - 1) + 3 * static_cast<std::size_t>(c - 1))];
    };
    for (int i = 1; i <= m.n_bnacc; ++i) {
      BnaccRec r;
      nli_read(NLI_BNACC, i, r, gload_label());
      const int c = column_of(nli_int(r.d(1)));
      if (c <= 0) continue;
      const int k = node_of(nli_int(r.d(3)), "BNACC.NLI", i);
      for (int d = 1; d <= 3; ++d) acc(k, d, c) = -r.d(4 + d);
      bnaclc[static_cast<std::size_t>(c)] = 1;
      if (nli_int(r.d(2)) != 0 && c + 1 <= nlc) {
        for (int d = 1; d <= 3; ++d) acc(k, d, c + 1) = -r.d(7 + d);
        bnaclc[static_cast<std::size_t>(c + 1)] = 1;
      }
    }
    for (int c = 1; c <= nlc; ++c) {
      if (bnaclc[static_cast<std::size_t>(c)] == 0) continue;
      element_pass(c, [&](int k, const double*, double a[3]) {
        for (int d = 1; d <= 3; ++d) a[d - 1] = k > 0 ? acc(k, d, c) : 0.0;
      });
    }
  }

  // Rigid-body accelerations: the inertia load -rho (a + w' x (x - x0)).
  for (int i = 1; i <= m.n_briga; ++i) {
    BrigaRec r;
    nli_read(NLI_BRIGA, i, r, gload_label());
    const int c = column_of(nli_int(r.d(1)));
    if (c <= 0) continue;
    const double x0[3] = {r.d(3), r.d(4), r.d(5)};
    auto pass = [&](int col, int base) {
      const double a[3] = {r.d(base), r.d(base + 1), r.d(base + 2)};
      const double w[3] = {r.d(base + 3), r.d(base + 4), r.d(base + 5)};
      element_pass(col, [&](int, const double* x, double out[3]) {
        const double rx = x[0] - x0[0], ry = x[1] - x0[1], rz = x[2] - x0[2];
        out[0] = -(a[0] + w[1] * rz - w[2] * ry);
        out[1] = -(a[1] + w[2] * rx - w[0] * rz);
        out[2] = -(a[2] + w[0] * ry - w[1] * rx);
      });
    };
    pass(c, 6);
    if (nli_int(r.d(2)) > 0) pass(c + 1, 12);
  }

  // Node forces.
  for (int i = 1; i <= m.n_bnloa; ++i) {
    BnloaRec r;
    nli_read(NLI_BNLOA, i, r, gload_label());
    const int c = column_of(r.i(1));
    if (c <= 0) continue;
    const int k = node_of(r.i(4), "BNLOA.NLI", i);
    const double fr[3] = {r.d(1), r.d(2), r.d(3)}, fi[3] = {r.d(4), r.d(5), r.d(6)};
    add_rows(c, k, fr);
    if (r.i(3) == 1) add_rows(c + 1, k, fi);
  }

  // Face tractions.
  for (int i = 1; i <= m.n_beusl; ++i) {
    int nvec = 0, lc = 0, nfn = 0;
    std::array<int32_t, 8> nodes{};
    std::array<double, 24> fre{}, fim{};
    ELEMENT_TRACTION(i, nvec, lc, nodes, fre, fim, nfn);
    if (nvec == 0) continue;
    const int c = column_of(lc);
    if (c <= 0) continue;
    for (int n = 0; n < nfn; ++n) {
      const int k = node_of(nodes[static_cast<std::size_t>(n)], "BEUSL.NLI", i);
      add_rows(c, k, &fre[static_cast<std::size_t>(3 * n)]);
      if (nvec == 2) add_rows(c + 1, k, &fim[static_cast<std::size_t>(3 * n)], iwav);
    }
  }

  const auto& shape = hex20_gauss_shape();
  // Element temperatures (BEISTE).
  if (m.NBEIST > 0) {
    alloc_or_stop(ar.BLCS, 8, static_cast<std::size_t>(m.NBEIST), static_cast<std::size_t>(m.NELM), "YQSOL_PRE,BLCS");
    ElementData d;
    for (int i = 1; i <= m.n_beist; ++i) {
      BeistRec r;
      nli_read(NLI_BEIST, i, r, gload_label());
      const int lc = r.i(1);
      const int c = column_of(lc);
      if (c <= 0) continue;
      const int e = element_of(r.i(3), "BEIST.NLI", i);
      const int nvals = r.i(4);
      if (nvals > 20) {
        record_stop((plat::Line() << plat::A(" ***ERROR : element temperature record with ") << plat::I(6, nvals)
                                  << plat::A(" node values, at most 20")).str(),
                    rec_text("BEIST.NLI", i));
      }
      const MisoRec& mat = material(nl_elm(10, e), "BEIST.NLI", i);
      load_element(e, d, false);
      double v[20];
      for (int n = 0; n < 20; ++n) v[n] = r.d(n + 1);
      if (r.i(2) == 1)
        for (int n = 0; n < 20; ++n) v[n] = static_cast<float>(r.d(1));
      if (nvals <= 0 || nvals != 20) continue;
      float tg[8];
      for (int g = 0; g < 8; ++g) {
        double t = 0.0;
        for (int n = 0; n < 20; ++n) t += shape[static_cast<std::size_t>(8 * n + g)] * v[n];
        tg[g] = static_cast<float>(t);
      }
      if (linear) {
        float eps[8];
        for (int g = 0; g < 8; ++g) eps[g] = tg[g] * mat.alpha;
        double f[60];
        IHEX_EPS0_LOAD(d.x, eps, mat.e, mat.nu, f);
        for (int n = 0; n < 20; ++n) add_rows(c, d.rec.i(5 + n), &f[3 * n]);
      }
      for (int mpos = 1; mpos <= m.NBEIST; ++mpos)
        if (m.BLC_LIST[static_cast<std::size_t>(mpos - 1)] == lc) {
          for (int g = 1; g <= 8; ++g) blcs(g, mpos, e) += tg[g - 1];
          break;
        }
    }
  }

  // Section temperature profiles (TEMPL).
  const auto& templ = templ_table();
  if (templ.count() > 0) {
    ar.NTLC = 0;
    ar.TLC_LIST.fill(0);
    for (int l = 1; l <= templ.count(); ++l) {
      const int id = templ.set(l).word_i(TemplRec::ID);
      bool known = false;
      for (int n = 0; n < ar.NTLC; ++n) known = known || ar.TLC_LIST[static_cast<std::size_t>(n)] == id;
      if (known) continue;
      if (ar.NTLC == MAX_TEMPL_CASES) {
        mb.set(2, "  ***ERROR: too many TEMPL loadcases found: ");
        mb.set(3, "            max. number of TEMPL loadcases is 16");
        mb.set(4, "           please contact program responsible");
        ERROR_STOP(4);
      }
      ar.TLC_LIST[static_cast<std::size_t>(ar.NTLC++)] = id;
    }
    alloc_or_stop(ar.TLCS, 8, static_cast<std::size_t>(ar.NTLC), static_cast<std::size_t>(m.NELM), "YQSOL_PRE,TLCS");
    // A section takes, per identity, the last record that covers it, as the section checks
    // do; so the records are walked from the last, and a section that a later record of the
    // identity has loaded is passed over.
    const std::vector<PartRecord>& parts = PART_TAB();
    std::unordered_set<TemplSectionKey, TemplSectionKey::Hash> loaded;
    std::array<int, MAX_TEMPL_CASES> sections{};  // per identity, the sections it loads
    for (int l = templ.count(); l >= 1; --l) {
      const TemplRec& t = templ.set(l);
      const int id = t.word_i(TemplRec::ID);
      int npos = 0;
      while (ar.TLC_LIST[static_cast<std::size_t>(npos)] != id) ++npos;
      ++npos;
      // The temperatures of the record's sections of one part, F outer, H inner.
      auto add_part = [&](const std::string& part, int row, int f1, int f2, int h1, int h2) {
        for (int f = f1; f <= f2; ++f)
          for (int h = h1; h <= h2; ++h) {
            if (loaded.contains(TemplSectionKey{row, f, h, npos})) continue;
            int rec = 0;
            GET_GSEC_PFH(part, f, h, rec, "GLOAD_DEC");
            if (rec <= 0) continue;
            loaded.insert(TemplSectionKey{row, f, h, npos});
            ++sections[static_cast<std::size_t>(npos - 1)];
            std::array<float, 20> temps{};
            TEMPL_RET(l, temps);
            const GsecRec& g = olc().gsec;
            const int ne = std::min(g.elements(), GsecRec::MAX_ELEMS);
            for (int p = 1; p <= ne; ++p) {
              const int e = element_of(g.wi(GsecRec::NELEM + p), "OLC-file section", rec);
              const int gl = g.wi(45 + 46 * p), gu = g.wi(68 + 46 * p);
              if (gl >= 1 && gl <= 8) tlcs(gl, npos, e) += temps[static_cast<std::size_t>(2 * p - 2)];
              if (gu >= 1 && gu <= 8) tlcs(gu, npos, e) += temps[static_cast<std::size_t>(2 * p - 1)];
            }
          }
      };
      const std::string part(t.text(TemplRec::PA, 8));
      const int f1 = t.word_i(TemplRec::FS), f2 = t.word_i(TemplRec::FS + 1);
      const int h1 = t.word_i(TemplRec::HS), h2 = t.word_i(TemplRec::HS + 1);
      if (templ_every_part(t)) {
        // Every part: each with its own ranges where none are given, and the given ones cut
        // to the part's (a part without such sections takes none).
        for (std::size_t row = 0; row < parts.size(); ++row) {
          const std::string name(parts[row].name());
          int pf1 = f1, pf2 = f1 == 0 ? 0 : f2, ph1 = h1, ph2 = h1 == 0 ? 0 : h2;
          PART_RANGE(name, pf1, pf2, ph1, ph2);
          add_part(name, static_cast<int>(row), pf1, pf2, ph1, ph2);
        }
        continue;
      }
      // A range not given is the named part's whole range.
      int pf1 = 0, pf2 = 0, ph1 = 0, ph2 = 0;
      if (f1 == 0 || h1 == 0) PART_RANGE(part, pf1, pf2, ph1, ph2);
      int row = -1;
      for (std::size_t r = 0; r < parts.size() && row < 0; ++r)
        if (parts[r].name() == std::string_view(part)) row = static_cast<int>(r);
      add_part(part, row, f1 == 0 ? pf1 : f1, f1 == 0 ? pf2 : f2, h1 == 0 ? ph1 : h1, h1 == 0 ? ph2 : h2);
    }
    if (linear) {
      // The linear analysis adds each identity's profile, restrained, to the listed load case of
      // its number (TEMPL ID=n to the n-th): said here, since the profile of a design case's
      // DTL= then loads that load case too.
      mb.blank(1);
      mb.set(2, " Section temperature profiles (TEMPL) added to the load cases of the analysis:");
      MESS_PRI(2);
      for (int n = 1; n <= ar.NTLC; ++n) {
        const int id = ar.TLC_LIST[static_cast<std::size_t>(n - 1)];
        const int count = sections[static_cast<std::size_t>(n - 1)];
        const bool listed = id >= 1 && id <= static_cast<int>(LCNO().size());
        const LcnoRow* row = listed ? &LCNO()[static_cast<std::size_t>(id - 1)] : nullptr;
        std::string l = "   TEMPL ID=" + std::to_string(id);
        if (row && (*row)[4] > 0)
          l += " added to load case " + std::to_string((*row)[5]) + " (OLC " + std::to_string((*row)[2]) +
               ") as a restrained temperature, on " + std::to_string(count) + (count == 1 ? " section" : " sections");
        else
          l += " added to no load case: the analysis lists no load case " + std::to_string(id);
        mb.set(1, l);
        MESS_PRI(1);
      }
      ElementData d;
      for (int e = 1; e <= m.NELM; ++e) {
        load_element(e, d, false);
        if (d.type != 20) continue;
        const MisoRec& mat = material(nl_elm(10, e), "GELMT.NLI", e);
        for (int n = 1; n <= ar.NTLC; ++n) {
          const int row = ar.TLC_LIST[static_cast<std::size_t>(n - 1)];
          if (row < 1 || row > static_cast<int>(LCNO().size())) continue;
          const int c = LCNO()[static_cast<std::size_t>(row - 1)][4];
          if (c <= 0) continue;
          float eps[8];
          for (int g = 1; g <= 8; ++g) eps[g - 1] = tlcs(g, n, e) * mat.alpha;
          double f[60];
          IHEX_EPS0_LOAD(d.x, eps, mat.e, mat.nu, f);
          for (int k = 0; k < 20; ++k) add_rows(c, d.rec.i(5 + k), &f[3 * k]);
        }
      }
    }
  }

  // Superelement loads.
  const int nalc = static_cast<int>(LCOL().size());
  for (int s = 1; s <= m.NSUP(); ++s) {
    const SupelRec& se = m.SUPEL[static_cast<std::size_t>(s - 1)];
    for (int a = 1; a <= se.m; ++a) {
      const int k = se.nodes[static_cast<std::size_t>(a - 1)];
      for (int d = 1; d <= 3; ++d)
        for (int l = 1; l <= se.ns; ++l) {
          const int q = se.offset + l;
          if (q > nlc) {
            mb.set(2, (plat::Line() << plat::A(" ***ERROR: illegal substructure loadcase No. found ") << plat::I(6, q)).str());
            mb.set(3, (plat::Line() << plat::A("           max legal loadcase No. is ") << plat::I(6, nlc)).str());
            mb.set(4, "           contact program responsible if necessary ");
            ERROR_STOP(4);
          }
          const int col = (q <= nalc && LCOL()[static_cast<std::size_t>(q - 1)] > 0) ? LCOL()[static_cast<std::size_t>(q - 1)] : q;
          load_col(col)[static_cast<std::size_t>(3 * (k - 1) + d - 1)] +=
              se.loads[static_cast<std::size_t>(3 * (a - 1) + d - 1) + static_cast<std::size_t>(3 * se.m) * static_cast<std::size_t>(l - 1)];
        }
    }
  }

  // Load resultants about the origin. They replace the table of the LORES statement, which is
  // kept as the input made it when LORES data were given and the model has no superelements.
  if (m.NSUP() > 0 || lores_table().empty()) {
    const std::vector<LcnoRow>& lcno = LCNO();
    const int nolc = static_cast<int>(lcno.size());
    std::vector<LoresRec> recs;
    alloc_or_stop(recs, static_cast<std::size_t>(std::max(nalc, nolc)), 1, 1, "GLOAD_DEC,LORES");
    for (int j = 1; j <= nolc; ++j) {
      LoresRec& r = recs[static_cast<std::size_t>(j - 1)];
      r.lc = lcno[static_cast<std::size_t>(j - 1)][2];
      r.complex = lcno[static_cast<std::size_t>(j - 1)][3];
    }
    auto accumulate = [&](double* s, const double* col, int k) {
      const double* x = m.node(k);
      const double* f = col + 3 * (k - 1);
      s[0] += f[0];
      s[1] += f[1];
      s[2] += f[2];
      s[3] += x[1] * f[2] - x[2] * f[1];
      s[4] += x[2] * f[0] - x[0] * f[2];
      s[5] += x[0] * f[1] - x[1] * f[0];
    };
    for (int k = 1; k <= m.NNOD; ++k)
      for (int j = 1; j <= nolc; ++j) {
        const int c = lcno[static_cast<std::size_t>(j - 1)][4];
        if (c < 1 || c > nlc) continue;
        LoresRec& r = recs[static_cast<std::size_t>(j - 1)];
        accumulate(r.re, gloa_col(c), k);
        if ((lcno[static_cast<std::size_t>(j - 1)][3] & 1) && c + 1 <= nlc) accumulate(r.im, gloa_col(c + 1), k);
      }
    lores_replace(recs.data(), static_cast<int>(recs.size()), 6);
  }
}

}  // namespace ktr
