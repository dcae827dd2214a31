// The interface-file kinds with their extensions (KLFEXT) and the table of the record types an
// interface file may hold, in the order in which they are written (KLFTYP).
#include <cstring>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"

namespace drevel {

namespace {

// ---- Extensions ----

struct Extensions {
  // The positions are those kind_index returns, so the two must change together. The defaults sit
  // here as initialisers so that klfext_reset can restore them by assigning a fresh object.
  std::string ext[4] = {".KLN", ".KLU", ".KLF", ".FEM"};
};
// Built at the first call, so it can be used during static initialisation elsewhere. A change made
// through KLFEXT's SET- form stays for the whole process until klfext_reset.
Extensions& extensions() {
  static Extensions e;
  return e;
}
// Exact, case-sensitive match. The -1 must not reach the ext array as a subscript; KLFEXT calls
// this only with the four kinds known here.
int kind_index(std::string_view k) {
  if (k == "KLN") return 0;
  if (k == "KLU") return 1;
  if (k == "KLF") return 2;
  if (k == "FEM") return 3;
  return -1;
}

// ---- Record types ----

// One row of the table: consecutive slots with the same columns and descriptors. NAMES and
// DESCR are lists separated by "|"; a descriptor is CODE(word,kind), "*" for word -1, "nul"
// for the empty descriptor.
struct KlftypRow {
  // One slot for each name in the list, in list order. Names are at most 8 characters; build_table
  // brings shorter ones to 8.
  const char* names;
  const char* group;
  // Copied to the slot unchanged, but tied to the lists below: in each row col[3] + col[4] is the
  // number of keys and col[5] the number of references. GSETMEMB has 0 + 3 for its three keys and
  // 2 for its two references. Nothing checks this, so a change to a list needs the same change
  // here.
  i32 col[6];
  // Descriptors separated by one blank, at most three here and at most five in refs. A "nul" takes
  // a place and is counted like the others: "ELEM(2,1) nul" is two keys.
  const char* keys;
  const char* refs;
  // Paired with the names by position. If there are fewer texts than names, the last text serves
  // the remaining names.
  const char* descr;
};

// The position in this list, counted by name and not by row, is the slot number that record_type
// and KLFTYP work with: IDENT is 1, TEXT 2, DATE 3, TDSUPNAM 4. A name put in the middle moves the
// ones after it up by one. The row of zero bytes is a spare that holds slot 53, between SCONPLIS
// (52) and SPROSELE (54).
const KlftypRow ROWS[] = {
    {"IDENT", "GENE", {0, 0, 0, 1, 0, 0}, "SUPE(3,2)", "", "Superelement - identification"},
    {"TEXT|DATE", "GENE", {0, 1, 1, 0, 0, 0}, "", "", "Superelement - text|Superelement - date"},
    {"TDSUPNAM", "HIER", {1, 1, 0, 1, 1, 0}, "HIER(2,1) NAME(5,2)", "", "Superelement - name and desciption"},
    {"HIERARCH", "HIER", {0, 0, 0, 1, 1, 3}, "HIER(2,1) SUPE(3,2)", "HTRN(6,1) HIER(7,1) HIER(*,1)",
     "Superelement - hierarchy definition"},
    {"HSUPTRAN|HSUPSTAT", "HIER", {0, 0, 0, 0, 1, 0}, "HTRN(2,1)", "",
     "Superelement - transformations|Superelement - transformations"},
    {"TDMATER", "MODL", {1, 1, 0, 1, 1, 0}, "MATE(2,2) NAME(5,2)", "", "Material - name and description"},
    {"MISOSEL|MISOPL|MISOHL|MISOHNL|MISOEML|MISOAL|MORSMEL|MORSSEL|MORSSOL|MAXSPR|MAXDMP|MGSPRNG|MGDAMP|"
     "MSHGLSP|MGLMASS|MGLDAMP|MGMASS|MISTEL|MTENOL",
     "MODL",
     {0, 0, 0, 1, 0, 0},
     "MATE(2,2)",
     "",
     "Material - isotropic linear elastic|Material - isotropic elasto-plastic|"
     "Material - isotropic hyperelastic|Material - isotropic non-linear hyperelastic|"
     "Material - isotropic elastic, modified|Material - isotropic anisotropic layer|"
     "Material - anisotropic membrane|Material - anisotropic shell|Material - anisotropic solid|"
     "Material - axial spring|Material - axial damper|Material - general spring|Material - general damper|"
     "Material - shear panel spring|Material - global mass|Material - global damping|Material - general mass|"
     "Material - isotropic thermo-elastic|Material - tension only"},
    {"TDSECT", "MODL", {1, 1, 0, 1, 1, 0}, "SECT(2,1) NAME(5,2)", "", "Section - name and description"},
    {"GELTH", "MODL", {0, 0, 0, 0, 1, 0}, "SECT(2,1)", "", "Section - thickness of shells and membranes"},
    {"GBEAMG|GIORH|GUSYI|GCHAN|GBOX|GPIPE|GBARM|GTONP|GDOBO|GLSEC|GIORHR|GCHANR|GLSECR",
     "MODL",
     {0, 0, 0, 1, 0, 0},
     "SECT(2,1)",
     "",
     "Section - general beam|Section - I or H profile|Section - unsymmetrical I profile|Section - channel|"
     "Section - box|Section - pipe|Section - massive bar|Section - T on plate|Section - double bottom|"
     "Section - L profile|Section - I or H profile, rounded|Section - channel, rounded|"
     "Section - L profile, rounded"},
    {"TSLAYER", "MODL", {1, 1, 0, 1, 1, 0}, "SECT(2,1) NAME(5,2)", "", "Layered section - name and description"},
    {"GSLAYER|GSLPLATE|GSLSTIFF|GSEPSPEC|GECC", "MODL", {0, 0, 0, 1, 0, 0}, "SECT(2,1)", "",
     "Layered section - layers|Layered section - plate|Layered section - stiffener|"
     "Section - separate specification|Section - eccentricities"},
    {"TDSCONC", "MODL", {1, 1, 0, 1, 1, 0}, "ICON(2,1) NAME(5,2)", "", "Structural concept - name and description"},
    {"SCONCEPT|SCONMESH|SCONPLIS", "MODL", {1, 0, 0, 1, 0, 0}, "ICON(3,1)", "",
     "Structural concept - definition|Structural concept - mesh|Structural concept - plate list"},
    {"\0\0\0\0\0\0\0\0", "\0\0\0\0", {0, 0, 0, 0, 0, 0}, "", "", ""},
    {"SPROSELE", "MODL", {1, 0, 0, 1, 0, 0}, "ISEL(3,1)", "", "Structural property - selection"},
    {"SPROSECT|SPROMATR|SPROSEGM|SPROHYDR|SPROCODE|SPROORIE|SPROECCE|SPROPILE|SPROSOIL",
     "MODL",
     {1, 0, 0, 1, 0, 0},
     "IVAL(3,1)",
     "",
     "Structural property - section|Structural property - material|Structural property - segment|"
     "Structural property - hydrodynamics|Structural property - code check|Structural property - orientation|"
     "Structural property - eccentricity|Structural property - pile|Structural property - soil"},
    {"BNTRCOS|GUNIVEC", "MODL", {0, 0, 0, 0, 1, 0}, "TRAN(2,1)", "",
     "Node - transformation to local system|Element - unit vector"},
    {"GECCEN|GELINT", "MODL", {0, 0, 0, 0, 1, 0}, "ECCE(2,1)", "", "Element - eccentricity|Element - intermediate point"},
    {"BELFIX", "MODL", {0, 0, 0, 0, 1, 0}, "FIXA(2,1)", "", "Element - fixation at ends"},
    {"MTEMP", "MODL", {0, 0, 0, 0, 1, 0}, "OTHE(2,1)", "", "Material - temperature dependency"},
    {"TDNODE", "MODL", {1, 1, 0, 1, 1, 0}, "NODE(2,1) NAME(5,2)", "", "Node - name and description"},
    {"GNODE", "MODL", {0, 0, 0, 1, 1, 0}, "NODE(3,1) NODE(2,2)", "", "Node - identification"},
    {"GCOORD|BNBCD", "MODL", {0, 0, 0, 0, 1, 0}, "NODE(2,1)", "", "Node - coordinates|Node - boundary conditions"},
    {"BNIEQ", "MODL", {0, 0, 0, 1, 0, 1}, "NODE(2,1)", "NODE(3,1)", "Node - constraint equation"},
    {"BLDEP", "MODL", {0, 0, 0, 1, 0, 1}, "NODE(2,1)", "NODE(*,1)", "Node - linear dependency"},
    {"BQDP", "MODL", {0, 0, 0, 0, 1, 1}, "NODE(2,1)", "NODE(*,1)", "Node - quadratic dependency"},
    {"BNDOF", "MODL", {0, 0, 0, 0, 1, 1}, "NODE(2,1)", "TRAN(*,1)", "Node - degrees of freedom"},
    {"BNMASS", "MODL", {0, 0, 0, 0, 1, 0}, "NODE(2,1)", "", "Node - mass"},
    {"TDELEM", "MODL", {1, 1, 0, 1, 1, 0}, "ELEM(2,1) NAME(5,2)", "", "Element - name and description"},
    {"GELMNT1", "MODL", {0, 0, 0, 1, 1, 1}, "ELEM(3,1) ELEM(2,2)", "NODE(*,1)", "Element - identification"},
    {"GELMNT2", "MODL", {0, 0, 0, 1, 1, 1}, "ELEM(2,1) nul", "NODE(*,1)", "Superelement - connection"},
    {"GELREF1", "MODL", {0, 0, 0, 0, 1, 5}, "ELEM(2,1)", "MATE(3,2) SECT(*,3) TRAN(*,3) ECCE(*,1) FIXA(*,1)",
     "Element - references"},
    {"MTRSOL|MTRMEL|MTRSEL", "MODL", {0, 0, 0, 0, 1, 0}, "ELEM(2,1)", "",
     "Element - solid material transformation|Element - membrane material transformation|"
     "Element - shell material transformation"},
    {"BEMASS1|BEDRAG1", "MODL", {0, 0, 0, 0, 1, 0}, "ELEM(3,1)", "", "Element - mass|Element - drag"},
    {"TDSETNAM", "MODL", {1, 1, 0, 1, 1, 0}, "GSET(2,1) NAME(5,2)", "", "Set - name and description"},
    {"GSETMEMB", "MODL", {1, 0, 1, 0, 3, 2}, "GSET(2,1) GSET(3,1) GSET(4,1)", "NODE(*,1) ELEM(*,1)", "Set - members"},
    {"TDLOAD", "LOAD", {1, 1, 0, 1, 1, 0}, "LOAD(2,1) NAME(5,2)", "", "Load case - name and description"},
    {"BGRAV", "LOAD", {0, 0, 1, 0, 1, 0}, "LOAD(2,1)", "", "Load - gravity"},
    {"BNLOAD|BNDISPL", "LOAD", {0, 0, 1, 0, 2, 0}, "LOAD(2,1) NODE(6,1)", "", "Load - nodal load|Load - nodal displacement"},
    {"BRIGAC|BRIGVE|BRIGDI", "LOAD", {0, 0, 0, 0, 1, 0}, "LOAD(2,1)", "",
     "Load - rigid body acceleration|Load - rigid body velocity|Load - rigid body displacement"},
    {"BNTEMP|BNACCLO", "LOAD", {0, 0, 1, 0, 2, 0}, "LOAD(2,1) NODE(6,1)", "",
     "Load - nodal temperature|Load - nodal acceleration"},
    {"BNWALO", "LOAD", {0, 0, 0, 0, 2, 0}, "LOAD(2,1) NODE(3,1)", "", "Load - nodal wave load"},
    {"BNLOAX", "LOAD", {0, 0, 1, 0, 2, 0}, "LOAD(2,1) NODE(6,1)", "", "Load - nodal load, axisymmetric"},
    {"BEUSLO|BEUVLO|BELLO2|BELOAD1", "LOAD", {0, 0, 1, 0, 2, 0}, "LOAD(2,1) ELEM(6,1)", "",
     "Load - surface load|Load - volume load|Load - line load|Load - element load"},
    {"BEWALO1", "LOAD", {0, 0, 0, 0, 2, 0}, "LOAD(2,1) ELEM(3,1)", "", "Load - element wave load"},
    {"BELLAX", "LOAD", {0, 0, 0, 0, 2, 0}, "LOAD(2,1) ELEM(6,1)", "", "Load - line load, axisymmetric"},
    {"BEISTE", "LOAD", {0, 0, 1, 0, 2, 0}, "LOAD(2,1) ELEM(6,1)", "", "Load - initial strain"},
    {"BSELL", "LOAD", {0, 0, 0, 0, 2, 1}, "LOAD(2,1) ELEM(3,1)", "LOAD(*,1)", "Load - superelement load"},
    {"BNINCO", "LOAD", {0, 0, 0, 0, 2, 0}, "LOAD(2,1) ELEM(6,1)", "", "Load - initial condition"},
    {"TDRESREF", "RESU", {1, 1, 0, 1, 1, 0}, "IRES(2,1) NAME(5,2)", "", "Result case - name and description"},
    {"RDRESREF", "RESU", {0, 0, 0, 1, 1, 0}, "IRES(2,1) ERES(*,2)", "", "External result case reference data"},
    {"RDRESCMB", "RESU", {0, 0, 0, 0, 1, 1}, "IRES(2,1)", "IRES(*,1)", "Result case - combination"},
    {"RBLODCMB", "RESU", {0, 0, 0, 0, 1, 1}, "IRES(2,1)", "LOAD(*,1)", "Result case - load combination"},
    {"RDMLFACT", "RESU", {0, 0, 0, 0, 1, 1}, "IRES(2,1)", "CDVA(3,1)", "Result case - load factors"},
    {"RDNODRES|RDNODREA", "RESU", {1, 0, 0, 0, 1, 0}, "CDVA(2,1)", "",
     "Node result - definition|Node reaction - definition"},
    {"RDNODBOC", "RESU", {1, 0, 0, 0, 1, 0}, "BCON(2,1)", "", "Node result - boundary condition"},
    {"RDSTRESS", "RESU", {1, 0, 0, 0, 1, 0}, "CSTR(2,1)", "", "Element result - stress definition"},
    {"RDSTRAIN", "RESU", {1, 0, 0, 0, 1, 0}, "CSTN(2,1)", "", "Element result - strain definition"},
    {"RDFORCES", "RESU", {1, 0, 0, 0, 1, 0}, "CFOR(2,1)", "", "Element result - force definition"},
    {"RDELNFOR", "RESU", {1, 0, 0, 0, 1, 0}, "CEFR(2,1)", "", "Element result - node force definition"},
    {"RDPOINTS", "RESU", {0, 0, 0, 0, 2, 1}, "IRPA(2,1) ELEM(3,1)", "ICOR(4,1)", "Element result point definition"},
    {"RDIELCOR", "RESU", {0, 0, 0, 0, 1, 0}, "ICOR(2,1)", "", "Element result - point coordinates"},
    {"RSUPTRAN", "RESU", {0, 0, 0, 0, 1, 0}, "RTRN(2,1)", "", "1st level superelement transformation"},
    {"RVNODDIS|RVNODVEL|RVNODACC", "RESU", {0, 0, 0, 0, 2, 1}, "IRES(2,1) NODE(3,1)", "CDVA(4,1)",
     "Node result - displacements|Node result - velocities|Node result - accelerations"},
    {"RVNODREA", "RESU", {0, 0, 0, 0, 2, 2}, "IRES(2,1) NODE(3,1)", "CDVA(4,1) BCON(5,1)", "Node result - reactions"},
    {"RVSTRESS", "RESU", {0, 0, 0, 0, 2, 2}, "IRES(2,1) ELEM(3,1)", "IRPA(4,1) CSTR(5,1)", "Element result - stresses"},
    {"RVSTRAIN", "RESU", {0, 0, 0, 0, 2, 2}, "IRES(2,1) ELEM(3,1)", "IRPA(4,1) CSTN(5,1)", "Element result - strains"},
    {"RVFORCES", "RESU", {0, 0, 0, 0, 2, 2}, "IRES(2,1) ELEM(3,1)", "IRPA(4,1) CFOR(5,1)", "Element result - forces"},
    {"RVELNFOR", "RESU", {0, 0, 0, 0, 2, 2}, "IRES(2,1) ELEM(3,1)", "IRPA(4,1) CEFR(5,1)",
     "Element result - node forces"},
    {"RVFATDAM", "RESU", {0, 0, 0, 0, 2, 0}, "IRES(2,1) ELEM(3,1)", "", "Element result - fatigue damage"},
    {"TDSERIES", "SERI", {1, 1, 0, 1, 1, 0}, "ISER(2,1) NAME(5,2)", "", "Result series - name and description"},
    {"RSUMLOAD|RSUMREAC", "RESU", {0, 0, 0, 0, 1, 1}, "IRES(2,1)", "nul", "Result sum - loads|Result sum - reactions"},
    {"RSUMMASS", "RESU", {0, 0, 0, 0, 0, 0}, "", "", "Result sum - mass"},
    {"RDSERIES", "SERI", {1, 0, 0, 0, 1, 5}, "ISER(2,1)", "IRES(3,1) ELEM(*,1) NODE(*,1) IABS(*,1) IORD(*,1)",
     "Result series - definition"},
    {"RVORDINA", "SERI", {1, 0, 0, 0, 2, 0}, "IORD(2,1) IDXO(3,1)", "", "Result series - ordinates"},
    {"RVABSCIS", "SERI", {1, 0, 0, 0, 2, 0}, "IABS(2,1) IDXA(3,1)", "", "Result series - abscissae"},
    {"W1EXFORC|W1MOTION|W1VELOCI|W1ACCELE", "WHYD", {1, 0, 0, 0, 2, 0}, "BCON(2,1) WRES(3,1)", "",
     "Hydrodynamics - exciting forces|Hydrodynamics - motions|Hydrodynamics - velocities|"
     "Hydrodynamics - accelerations"},
    {"W1SFORCE", "WHYD", {1, 0, 0, 0, 3, 0}, "BCON(2,1) WSEC(3,1) WRES(4,1)", "", "Hydrodynamics - section forces"},
    {"W2EXFDIF|W2EXFSUM", "WHYD", {1, 0, 0, 0, 2, 0}, "BCON(2,1) WRES(3,1)", "",
     "Hydrodynamics - difference frequency forces|Hydrodynamics - sum frequency forces"},
    {"W2FLUDIF|W2FLUSUM", "WHYD", {1, 0, 0, 0, 2, 0}, "WRES(2,1) FKPN(3,1)", "",
     "Hydrodynamics - difference frequency fluid|Hydrodynamics - sum frequency fluid"},
    {"W2HDRIFT|W2MDRIFT", "WHYD", {1, 0, 0, 0, 2, 0}, "BCON(2,1) WRES(3,1)", "",
     "Hydrodynamics - horizontal drift|Hydrodynamics - mean drift"},
    {"WBODY", "WHYD", {1, 0, 0, 0, 1, 0}, "BCON(2,1)", "", "Hydrodynamics - body"},
    {"WDRESREF", "WHYD", {1, 0, 0, 0, 1, 0}, "WRES(2,1)", "", "Hydrodynamics - result reference"},
    {"WFKPOINT", "WHYD", {1, 0, 0, 0, 1, 0}, "FKPN(2,1)", "", "Hydrodynamics - fluid kinematics point"},
    {"WFLUIDKN", "WHYD", {1, 0, 0, 0, 2, 0}, "WRES(2,1) FKPN(3,1)", "", "Hydrodynamics - fluid kinematics"},
    {"WGLOBDEF", "WHYD", {1, 0, 0, 0, 0, 0}, "", "", "Hydrodynamics - global definitions"},
    {"WGRESPON", "WHYD", {1, 0, 0, 0, 3, 0}, "BCON(2,1) GRES(3,1) WRES(4,1)", "", "Hydrodynamics - global response"},
    {"WSECTION", "WHYD", {1, 0, 0, 0, 2, 0}, "BODY(2,2) WSEC(3,1)", "", "Hydrodynamics - section"},
    {"TDBODNAM", "WHYD", {1, 1, 0, 1, 1, 0}, "BODY(2,2) nul", "", "Hydrodynamics - body name"},
    {"TDRSPNAM", "WHYD", {1, 1, 0, 1, 1, 0}, "WRES(2,1) nul", "", "Hydrodynamics - response name"},
    {"TDSCATTE", "WHYD", {1, 1, 0, 1, 1, 0}, "SCAT(2,1) nul", "", "Hydrodynamics - scatter diagram name"},
    {"WBODCON", "WHYD", {1, 0, 0, 0, 1, 1}, "BCON(2,1)", "BODY(3,2)", "Hydrodynamics - body condition"},
    {"WSCATTER", "WHYD", {1, 0, 0, 0, 2, 1}, "SCAT(2,2) NDEX(3,1)", "WRES(4,1)", "Hydrodynamics - scatter diagram"},
    {"W1MATRIX", "WHYD", {1, 0, 0, 0, 1, 2}, "WMAT(2,1)", "BCON(3,1) CBCO(4,1)", "Hydrodynamics - matrices"},
    {"W1PANPRE", "WHYD", {1, 0, 0, 0, 3, 1}, "BCON(2,1) WRES(3,1) WSEC(4,1)", "nul", "Hydrodynamics - panel pressures"},
    {"W1PANEL", "WHYD", {1, 0, 0, 0, 2, 1}, "BCON(2,1) WSEC(3,1)", "nul", "Hydrodynamics - panels"},
    {"AMATRIX", "MELE", {1, 0, 0, 1, 0, 1}, "MATE(2,2)", "MATR(10,1)", "Matrix element - definition"},
    {"AMDACCL", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) LOAD(4,1)", "", "Matrix element - accelerations"},
    {"AMDDAMP", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) NODE(4,1)", "", "Matrix element - damping"},
    {"AMDDISP", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) LOAD(4,1)", "", "Matrix element - displacements"},
    {"AMDFREQ", "MELE", {1, 0, 0, 0, 1, 0}, "MATR(2,1)", "", "Matrix element - frequencies"},
    {"AMDLOAD", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) LOAD(4,1)", "", "Matrix element - loads"},
    {"AMDMASS|AMDSTIFF", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) NODE(4,1)", "",
     "Matrix element - mass|Matrix element - stiffness"},
    {"AMDVELO", "MELE", {1, 0, 0, 0, 3, 0}, "MATR(2,1) NODE(3,1) LOAD(4,1)", "", "Matrix element - velocities"},
    {"W2MOTDIF|W2MOTSUM", "WHYD", {1, 0, 0, 0, 2, 0}, "BCON(2,1) WRES(3,1)", "",
     "Hydrodynamics - difference frequency motions|Hydrodynamics - sum frequency motions"},
    {"IEND", "GENE", {0, 0, 0, 0, 0, 0}, "", "", "Superelement - end of file"},
};

// Written by hand, not derived from ROWS: it has to be raised with each name added. Left at 178
// after an insertion, it would make KLFTYP end its walk one name early and refuse IEND. The two
// empty slots are the room left; more names than that would also need a larger KLFTYP_SLOTS, as
// build_table writes by slot without a bounds check.
constexpr int LAST_TYPE = 178;   // IEND; slots 179 and 180 are empty

// The pieces are views into the text passed in, which must outlive them; here that text is the
// string literals of ROWS. Empty pieces are dropped, so "a||b" gives two pieces and not three, and
// an empty text gives none. A missing description therefore cannot be marked by leaving its place
// blank, since the later ones would move up.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    std::size_t b = s.find(sep);
    std::string_view w = s.substr(0, b);
    if (!w.empty()) out.push_back(w);
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off and the
    // last piece would be added for ever.
    if (b == std::string_view::npos) break;
    s.remove_prefix(b + 1);
  }
  return out;
}

// Turns one descriptor into its parts: "SUPE(3,2)" gives code SUPE, word 3, kind 2, and
// "ECCE(*,1)" gives word -1, kind 1. The text must have exactly this form, as nothing checks the
// three positions found. A number that std::stoi cannot read throws, and that would surface at the
// first use of the table.
RecordDesc parse_desc(std::string_view d) {
  RecordDesc r;
  if (d == "nul") {
    // Four zero bytes, not an empty string, so the code keeps the length of the others; word and
    // kind keep the defaults of RecordDesc.
    r.code = std::string(4, '\0');
    return r;
  }
  std::size_t o = d.find('('), c = d.find(','), e = d.find(')');
  r.code = std::string(d.substr(0, o));
  // In "SUPE(3,2)" the parenthesis is at 4, the comma at 6 and the closing one at 8, so the word
  // is the one character from 5 and the kind the one from 7.
  std::string_view w = d.substr(o + 1, c - o - 1);
  r.word = w == "*" ? -1 : std::stoi(std::string(w));
  r.kind = std::stoi(std::string(d.substr(c + 1, e - c - 1)));
  return r;
}

// Expands ROWS into one entry for each slot. The vector has one element more than there are slots
// because slots count from 1; element 0 stays at its defaults and is not handed out.
std::vector<RecordType> build_table() {
  std::vector<RecordType> t(KLFTYP_SLOTS + 1);
  int k = 0;
  for (const KlftypRow& row : ROWS) {
    // The spare row is known by its leading zero byte. Its name needs the explicit length of 8:
    // taken as a C string it would be empty, split would return no names, and without an entry for
    // slot 53 the later types would move down by one.
    bool spare = row.names[0] == '\0';
    std::vector<std::string_view> names = spare ? std::vector<std::string_view>{std::string_view(row.names, 8)}
                                                : split(row.names, '|');
    std::vector<std::string_view> descr = split(row.descr, '|');
    std::vector<std::string_view> keys = split(row.keys, ' '), refs = split(row.refs, ' ');
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Counted up before use, so the first name lands in slot 1, and k ends as the number of the
      // last slot filled.
      RecordType& r = t[static_cast<std::size_t>(++k)];
      // Stored at the full 8 characters because KLFTYP brings the wanted name to the same length
      // and then compares for equality.
      r.name = spare ? std::string(8, '\0') : fixed_text(names[i], 8);
      r.group = spare ? std::string(4, '\0') : std::string(row.group);
      // The index stops at the last text, so a row with one description and several names does not
      // read past the list; with no text at all the description is empty.
      r.descr = descr.empty() ? std::string() : std::string(descr[std::min(i, descr.size() - 1)]);
      for (int c = 0; c < 6; ++c) r.col[c] = row.col[c];
      // nkey and nref take the length of the list, while the loops store no more than 3 and 5
      // descriptors, the room in the arrays. The rows must keep within those limits for count and
      // contents to agree; GSETMEMB uses all three keys and GELREF1 all five references.
      r.nkey = static_cast<int>(keys.size());
      for (int j = 0; j < r.nkey && j < 3; ++j) r.key[j] = parse_desc(keys[static_cast<std::size_t>(j)]);
      r.nref = static_cast<int>(refs.size());
      for (int j = 0; j < r.nref && j < 5; ++j) r.ref[j] = parse_desc(refs[static_cast<std::size_t>(j)]);
    }
  }
  // Slots after IEND get zero bytes, not blanks, so a lookup with a blank name does not match
  // them.
  for (int e = k + 1; e <= KLFTYP_SLOTS; ++e) {
    RecordType& r = t[static_cast<std::size_t>(e)];
    r.name = std::string(8, '\0');
    r.group = std::string(4, '\0');
  }
  return t;
}

// Built at the first call and not changed afterwards, which is why record_type can return a
// reference that stays valid. The language makes the initialisation of the local static safe when
// threads race for the first call.
const std::vector<RecordType>& table() {
  static const std::vector<RecordType> t = build_table();
  return t;
}

// There is one position for the whole process, so two walks that overlap push each other forward.
int g_walk = 0;   // the slot KLFTYP returned last in a walk

}  // namespace

// An out-of-range k is moved to the nearest slot and gives no error: 0 returns IDENT, and a k
// beyond the end returns the last, empty slot. Unlike KLFTYP this also hands out the slots after
// IEND, so a caller that loops over all slots has to expect names of zero bytes.
const RecordType& record_type(int k) { return table()[static_cast<std::size_t>(std::clamp(k, 1, KLFTYP_SLOTS))]; }

// Undoes the extensions set through KLFEXT and the walk position together; klftol_reset calls it.
// After it, KLFTYP with option 2 starts at slot 1, just as option 1 does.
void klfext_reset() {
  extensions() = Extensions();
  g_walk = 0;
}

// Two uses with one argument list. A plain kind reads, and ext is output; "SET-" and a kind
// stores, and ext is input. An unknown type gives a message of severity 5 and an empty ext.
void KLFEXT(std::string_view ftype, std::string& ext) {
  // For reading only the first three characters count, so "FEM" followed by blanks or other text
  // is still FEM. The SET- forms begin with "SET", which is none of the kinds, and so fall through
  // to the second loop.
  std::string_view t3 = ftype.substr(0, std::min<std::size_t>(3, ftype.size()));
  for (std::string_view k : {"FEM", "KLF", "KLU", "KLN"}) {
    if (t3 == k) {
      ext = extensions().ext[kind_index(k)];
      return;
    }
  }
  std::string t = trim_right(ftype);
  for (std::string_view k : {"FEM", "KLF", "KLU", "KLN"}) {
    // Here the whole text must match, apart from trailing blanks. After "SET-KLF" with ".DAT", a
    // call with "KLF" returns ".DAT", and so does klf_extension.
    if (t == "SET-" + std::string(k)) {
      // Brought to 20 characters and then stripped of trailing blanks, so a blank ext is stored as
      // an empty extension.
      extensions().ext[kind_index(k)] = trim_right(fixed_text(ext, 20));
      return;
    }
  }
  MSGPUT("KLFEXT called with unknown file type:");
  MSGAPT(1, ftype);
  MSGUSE(5);
  ext.clear();
}

// Meant for plain kinds: e starts empty, so a "SET-" kind passed here would store an empty
// extension instead of reading one.
std::string klf_extension(std::string_view kind) {
  std::string e;
  KLFEXT(kind, e);
  return e;
}

// Option 0 looks up name, 1 starts a walk at slot 1, and 2 gives the slot after the last one
// walked. ierr is -1 for a negative option, -4 for a name not in the table, and 1 when a walk
// delivers IEND. That last call still fills out, so a loop should handle the row before it stops.
// The walk also delivers spare slot 53, with ierr 0 and a name of zero bytes.
void KLFTYP(i32 iopt, std::string& name, RecordType& out, i32& ierr) {
  ierr = 0;
  if (iopt < 0) {
    ierr = -1;
    return;
  }
  int k = 0;
  if (iopt == 0) {
    // A short name such as "BLDEP" has to reach the 8 characters of the table before it can match.
    std::string want = fixed_text(name, 8);
    // Ends at the first match, because k is then nonzero. The lookup does not touch g_walk, so it
    // can be used in the middle of a walk.
    for (int s = 1; s <= KLFTYP_SLOTS && !k; ++s)
      if (table()[static_cast<std::size_t>(s)].name == want) k = s;
    if (!k) {
      ierr = -4;
      return;
    }
  } else if (iopt == 1 || iopt == 2) {
    k = iopt == 1 ? 1 : g_walk + 1;
    // Stored before the range check, so option 2 after IEND keeps moving on, to 179, 180 and
    // further. Only option 1 or klfext_reset brings the walk back to the start.
    g_walk = k;
  }
  // Reached with k still 0 for an option above 2, or with k above 178 when a walk goes on after
  // IEND. ierr stays 0 and out is left as it was, so the question marks in name are the only sign.
  if (k < 1 || k > LAST_TYPE) {
    name = "????????";
    return;
  }
  out = table()[static_cast<std::size_t>(k)];
  // A lookup leaves the caller's name as it was passed; a walk returns the 8-character form.
  if (iopt != 0) name = out.name;
  // Only a walk reports the end: looking up "IEND" by name returns its row with ierr 0.
  if (iopt != 0 && k == LAST_TYPE) ierr = 1;
}

}  // namespace drevel
