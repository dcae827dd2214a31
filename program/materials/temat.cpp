// TEMAT: tendon material sets for the section checks.
#include "program/materials/temat.h"
#include "program/run/run_reset.h"

#include <string>
#include <vector>

#include "program/common/design_code.h"
#include "program/common/design_parameters.h"
#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/materials/tmpnl.h"
#include "program/run/items.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

// Keeps the tendon material sets and turns a strain into a design stress. TEMAT_DMA reads a
// statement into a work record, stores it as a new or replaced set and has TEMAT_CHE check it.
// TEMAT_DEF_ALL later fills the material factors the input left out, which needs the design code
// to be set; it has to come before temat_law, which stops the run on a factor that is not above 0.
// The prints use the same law, and the print flag lives until the run is reset.
constexpr std::array<std::string_view, 25> kTematHelp = {
    "",
    " TEMAT data statement syntax :",
    " Purpose : define tendon material property sets according to all design codes",
    "",
    "   ID=id     : identity number",
    "   TYP=CONA  : material type",
    "   FSY=fsy   : yield stress fsy                  (kPa)",
    "   ESK=Esk   : modulus of elasticity Esk         (kPa)",
    "   EPU=epu   : ultimate strain                   [0.010]",
    "   FAM=fam   : factor for calculating eps-m      [1.0]",
    " Default material factors depends on design code",
    "   MFU=mfu   : material factor ULS",
    "   MFA=mfa   : material factor ALS",
    "   MFS=mfs   : material factor SLS",
    "   MFF=mff   : material factor FLS",
    "",
    "   PRI=      : prints out all stored TEMAT sets",
    "",
    " Examples    :",
    "   TEMAT ID=1 TYP=CONA",
    "   TEMAT PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for TEMAT data statement",
    "   ??      : print some HELP text for TEMAT data statement",
};

using W = TematRec;
SetTable<TematRec> g_table("TEMAT_DMA");
// Set by the PRI= item: above 0 TENDO_PRI prints the sets, and at 2 TEMAT_PRI adds the
// stress/strain table.
int g_print = 0;
constexpr matread::WordKey kTematReals[] = {
    {"FSY=", W::FSY}, {"ESK=", W::ESK}, {"EPU=", W::EPU}, {"FAM=", W::FAM}};
constexpr matread::ControlItems kTematControl{matread::IniMatch::prefix, matread::HelpMatch::prefix,
                                         matread::PriMatch::with_tab,
                                         " TEMAT ID= TYP= FSY= ESK= MFU= MFA= MFS= MFF=", kTematHelp};

[[noreturn]] void che_stop(const TematRec& r, const char* what) {
  plat::Line l;
  l << plat::A(" ERROR found in TEMAT set : ") << plat::I(6, r.word_i(W::ID));
  materials_stop({l.str(), what});
}

void warn(const char* text) { matread::print_line(text); }

// Limit state numbers are 1 for ULS, 2 for ALS and 5 for FLS; every other number, 3 among them,
// takes the SLS factor.
float factor_of(const TematRec& s, int ls) {
  switch (ls) {
    case 1: return s.word_f(W::MFU);
    case 2: return s.word_f(W::MFA);
    case 5: return s.word_f(W::MFF);
    default: return s.word_f(W::MFS);
  }
}

}  // namespace

// Gives EPU and FAM their starting values but no material factors, since those depend on the
// design code and are filled by TEMAT_DEF.
TematRec TematRec::defaults() {
  TematRec r;
  r.set_f(W::EPU, 0.010f);
  r.set_f(W::FAM, 1.0f);
  return r;
}
SetTable<TematRec>& temat_table() { return g_table; }
int& temat_print_flag() { return g_print; }

// Works on a local record, so a statement that ends at a control item stores nothing. The table is
// touched after the last item has been read.
void TEMAT_DMA(int count, Items& items, int /*len*/) {
  TematRec work = TematRec::defaults();
  int update = 0;
  auto bad = [](const Item& it) { matread::syntax_stop(" ***ERROR in TEMAT data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (matread::control_item(it, k, kTematControl, [] { g_table.ini(4); }, g_print)) return;
    float v = 0.0f;
    if (it.starts_with("ID")) {
      // Keeps the position of the set to be replaced; 0 leads to an append at the end of the
      // statement.
      update = matread::amend_item(it, g_table, work, W::ID, bad);
    } else if (it == "TYP=CONA") {
      // The type presets fsy to 1670 MPa and Esk to 196 GPa, written in kPa. Items are handled
      // from left to right, so FSY= or ESK= takes effect after TYP=CONA, but is overwritten when
      // it stands before it.
      work.set_i(W::TYP, 1);
      work.set_f(W::FSY, 1670.0e3f);
      work.set_f(W::ESK, 196.0e6f);
    } else if (const int word = matread::key_word(it, kTematReals); word >= 0) {
      if (!matread::realp_item(it, v)) bad(it);
      work.set_f(word, v);
    } else {
      // Factors are recognised by their first three characters, each under two spellings: MFU or
      // MCU, MFA or MCP, MFF or MCF, MFS or MCS.
      const std::string_view k3 = it.raw().substr(0, 3);
      int w = -1;
      if (k3 == "MFU" || k3 == "MCU") w = W::MFU;
      else if (k3 == "MFA" || k3 == "MCP") w = W::MFA;
      else if (k3 == "MFF" || k3 == "MCF") w = W::MFF;
      else if (k3 == "MFS" || k3 == "MCS") w = W::MFS;
      // An unknown key is caught first, so no number is read for it.
      if (w < 0 || !matread::realp_item(it, v)) bad(it);
      work.set_f(w, v);
    }
  }
  if (work.word_i(W::ID) < 1)
    materials_stop({" ***ERROR met in TEMAT data statement:", "    ID=ide is not found/given"});
  // Either way the reference is to the record inside the table, so TEMAT_CHE checks what was
  // stored and not the work copy.
  TematRec& stored = update > 0 ? (g_table.set(update) = work) : g_table.append(work, 4);
  TEMAT_CHE(stored);
}

// A zero fsy or Esk stops the run, while values outside the usual ranges give a warning and are
// kept. The test on Esk must come before the yield strain fsy / esk is formed. For CONA that
// strain is 1670000 / 196000000 = 0.0085, so the starting EPU of 0.010 passes.
void TEMAT_CHE(TematRec& r) {
  const float fsy = r.word_f(W::FSY), esk = r.word_f(W::ESK), fam = r.word_f(W::FAM),
              epu = r.word_f(W::EPU);
  if (fsy == 0.0f) che_stop(r, " FSY is not defined");
  if (fsy < 100000.0f || fsy > 3000000.0f) warn(" ***Warning: FSY should have a value between 100 and 3000 MPa");
  if (esk == 0.0f) che_stop(r, " ESK is not defined");
  if (esk < 1.0e8f || esk > 3.0e8f) warn(" ***Warning: ESK should have a value between 100 and 300 GPa");
  if (fam < 0.1f || fam > 1.0f) warn(" ***Warning: FAM should have a value between 0.1 and 1.0");
  if (epu < fsy / esk || epu > 0.1f)
    warn(" ***Warning: EPU should be set larger than yield strain and less that 10%");
}

namespace {
// The tendon law of each code: the material factors MFU, MFA, MFS, MFF a set takes where it
// gives none (a code without defaults leaves them), and whether the modulus is divided by the
// factor of the limit state too (all but EC2).
struct TendonCode {
  DesignCode code;
  bool defaults = false;
  // In the order MFU, MFA, MFS, MFF, the same as the words array in TEMAT_DEF; the two are paired
  // by index, so they must be changed together.
  float factors[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool modulus_factored = true;
};
constexpr TendonCode kTendonCodes[] = {
    {DCOD_NS3473, true, {1.25f, 1.1f, 1.0f, 1.0f}, true},
    {DCOD_EC2, true, {1.15f, 1.0f, 1.0f, 1.0f}, false},
    {DCOD_GM, false, {0.0f, 0.0f, 0.0f, 0.0f}, true},
    {DCOD_QVR, true, {1.25f, 1.1f, 1.0f, 1.0f}, true},
};
static_assert(every_code_has_row(kTendonCodes), "every design code has its row of tendon factors");
}  // namespace

// The design code is demanded even when no set is stored. A factor above 0 counts as given: under
// EC2 a set with MFU=1.2 alone keeps it and gets 1.0 for the other three. Filled factors are above
// 0 too, so another pass leaves them as they are.
void TEMAT_DEF(TematRec& r) {
  const DesignCode code = D_COD();
  if (design_code_word(code) == 0) materials_stop({"***ERROR D_COD have to be set in DEPAR-statment"});
  if (g_table.count() == 0) return;
  const TendonCode* t = code_row(kTendonCodes, code);
  if (t == nullptr || !t->defaults) return;
  const int words[4] = {W::MFU, W::MFA, W::MFS, W::MFF};
  for (int i = 0; i < 4; ++i)
    if (r.word_f(words[i]) <= 0.0f) r.set_f(words[i], t->factors[i]);
}

void TEMAT_DEF_ALL() {
  for (int i = 1; i <= g_table.count(); ++i) {
    TematRec r = g_table.set(i);
    TEMAT_DEF(r);
    g_table.set(i) = r;
  }
}

bool temat_has(int id) { return rmp::position_of(g_table, W::ID, id) > 0; }

const TematRec& temat_set(int id) {
  const int n = rmp::position_of(g_table, W::ID, id);
  if (n == 0) rmp::missing_set("tendon", id, "TEMAT");
  return g_table.set(n);
}

void TEMAT_RET(int id, std::array<float, 6>& out) {
  if (g_table.count() == 0) rmp::missing_set("tendon", id, "TEMAT");
  const TematRec& r = rmp::find_set(g_table, W::ID, id, "tendon", "TEMAT");
  out = {r.word_f(W::FSY), r.word_f(W::ESK), r.word_f(W::MFU), r.word_f(W::MFA), r.word_f(W::MFS),
         r.word_f(W::MFF)};
}

// Stress over the total strain x = eps0 + eps. Compression is elastic down to -fyd and then
// constant; tension is elastic up to e1, runs straight from there to fyd at EPU, and then rises
// with slope E.
void temat_law(const TematRec& s, int ls, float eps0, float eps, std::array<float, 5>& out) {
  out.fill(0.0f);
  const float g = factor_of(s, ls);
  if (!(g > 0.0f)) {
    // A factor of 0 (General Method without factors in the input) has no design law.
    plat::Line l;
    l << plat::A("          TEMAT set No. ") << plat::I(6, s.word_i(W::ID))
      << plat::A(" : material factor of limit state ") << plat::I(2, ls) << plat::A(" is not > 0");
    materials_stop({" ***ERROR met concerning tendon material property sets:", l.str(),
                    "          give MFU=, MFA=, MFS= and MFF= in the TEMAT statement"});
  }
  const float esk = s.word_f(W::ESK), fsy = s.word_f(W::FSY), epu = s.word_f(W::EPU);
  const TendonCode* t = code_row(kTendonCodes, D_COD());
  // With no row for the code the modulus is divided by the factor, as for the codes other than
  // EC2.
  const float e = t && !t->modulus_factored ? esk : esk / g;
  const float fyd = fsy / g;
  const float eyd = fyd / e;
  const float x = eps0 + eps;
  float sig, sec;
  // The elastic part must not pass fyd. With CONA, FAM 1.0 and factor 1.15 under EC2, fsy / esk is
  // 0.0085 but eyd is 0.0074, so e1 becomes 0.0074 and the stress stays at fyd up to EPU.
  const float e1 = std::min(s.word_f(W::FAM) * fsy / esk, eyd);
  if (x < -eyd) {
    sig = -fyd;
    sec = 0.0f;
  } else if (x < e1) {
    sig = e * x;
    sec = e;
  } else if (x < epu) {
    // Example for NS3473 ULS with CONA, FAM 0.8 and EPU 0.010: E is 156.8 GPa, e1 0.00682 with
    // 1068.8 MPa, and fyd 1336 MPa, so a strain of 0.008 gives about 1168 MPa.
    sig = (x - e1) * (fyd - e1 * e) / (epu - e1) + e1 * e;
    // With FAM at 0 this branch starts at zero strain, where sig / x has no value; E is returned
    // instead.
    sec = x != 0.0f ? sig / x : e;
  } else {
    // Beyond the ultimate strain the stress goes on rising with slope E.
    sig = (x - epu) * e + fyd;
    sec = x != 0.0f ? sig / x : e;
  }
  // The last value is the elastic stress of the initial strain alone; it is not limited to fyd.
  out = {sig, sec, 0.0f, fyd, e * eps0};
}

void TEMAT_STR(int id, int ls, float eps0, float eps, std::array<float, 5>& out) {
  out.fill(0.0f);
  temat_law(temat_set(id), ls, eps0, eps, out);
}

void TEMAT_PRI() {
  for (int i = 1; i <= g_table.count(); ++i) {
    const TematRec& r = g_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    plat::Line h;
    h << plat::A(" TEMAT: tendon material property set No. (design) ") << plat::I(6, r.word_i(W::ID));
    b.push_back(h.str());
    auto f = [&](const char* key, int w, int d, const char* text) {
      plat::Line l;
      l << plat::X(6) << plat::A(key) << plat::F(12, d, r.word_f(w)) << plat::A(text);
      b.push_back(l.str());
    };
    f("Esk=", W::ESK, 0, "    : E-modulus      (kPa)");
    f("Fsy=", W::FSY, 0, "    : yield strength (kPa)");
    f("EPU=", W::EPU, 3, "    : ultimate strain");
    f("FAM=", W::FAM, 3, "    : factor for calculating eps_m");
    f("MFU=", W::MFU, 3, "    : ULS : material factor ");
    f("MFA=", W::MFA, 3, "    : ALS : material factor ");
    f("MFS=", W::MFS, 3, "    : SLS : material factor ");
    f("MFF=", W::MFF, 3, "    : FLS : material factor ");
    matread::print_block(b);
  }
  if (g_print != 2) return;
  matread::print_lines(std::array<std::string_view, 4>{
      " ", " Stress/strain table for TEMAT: ", " ",
      "       Strain        ULS          ALS          FLS          SLS_CRW    "});
  // The table is the law of set 1; without any set there is none to print.
  if (g_table.count() == 0) rmp::missing_set("tendon", 1, "TEMAT");
  const TematRec& last = g_table.last();
  const float ey = last.word_f(W::FSY) / last.word_f(W::ESK), epu = last.word_f(W::EPU),
              fam = last.word_f(W::FAM);
  // In rising order, with points at and around the corners of the law: fam * ey and ey near the
  // end of the elastic part, epu at the end of the next one, and two strains beyond it.
  const float strains[12] = {-(ey + epu),       -(ey / 2 + epu), -epu, -(ey + epu) / 2, -ey, 0.0f,
                             fam * ey,          ey,              (ey + epu) / 2,         epu,
                             epu + ey / 2,      ey + epu};
  // Order of the printed columns: ULS, ALS, FLS, SLS. It must follow the heading line above.
  const int codes[4] = {1, 2, 5, 3};
  std::vector<std::string> rows;
  for (float e : strains) {
    plat::Line l;
    l << plat::X(6) << plat::F(12, 8, e);
    for (int ls : codes) {
      std::array<float, 5> out{};
      TEMAT_STR(1, ls, 0.0f, e, out);
      l << plat::X(1) << plat::F(12, 1, out[0]);
    }
    rows.push_back(l.str());
  }
  matread::print_block(rows);
}

void TENDO_PRI() {
  if (g_print > 0) {
    TEMAT_PRI();
    MESS_SEP();
  }
  if (tmpnl_print_flag() > 0) {
    TMPNL_PRI();
    MESS_SEP();
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset temat_reset_print([] { g_print = 0; });
}  // namespace

}  // namespace ktr
