// TAB=ES: the stresses of one FE element of the KLN result file in its stress points, for
// one analysis load case, as the file holds them.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "program/tables/table_es.h"

#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

// Resolves a request step by step: the superelement, the element's row in the model, the load case
// number on the file, and then one ELMSTR call per stress point. The steps share the selected
// request and superelement, so TABLE_CUR_SET and SUPELM_SEL must run before the request and the
// element rows are read. A missing file, superelement, run or load case item ends the run, while
// an element or load case that is not found only prints a line.
struct ElementType {
  int code;
  std::string_view name;
  int number;
};
// Matched against column 2 of the element table; the name and number are only printed.
constexpr std::array<ElementType, 7> TYPES = {{{3, "IHEX", 20}, {4, "IPRI", 30}, {5, "FQUS", 24},
                                                {7, "SCQS", 28}, {8, "SCTS", 26}, {9, "MCQS", 29},
                                                {10, "MCTS", 27}}};

void not_found(int alc, int alci, int run) {
  plat::Line& l = table_row();
  l << " ALC " << plat::I(9, alc) << " ALCI " << plat::I(9, alci) << " Run " << plat::I(4, run) << " not found";
  table_print(l);
}

}  // namespace

EsElementType es_element_type(int code) {
  for (const ElementType& t : TYPES)
    if (t.code == code) return {t.name, t.number};
  return {"????", 0};
}

void TABLE_ES(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  table_print("");
  table_print("TABLE TAB=ES : element stresses in integration points");
  if (rfile_data().kln_file.is_blank() || !kln_state().attached) stop_with_lines({"No KLN file defined"});
  FeModel& fe = fe_model();
  if (fe.nsup <= 0) stop_with_lines({"No Superelement found on KLN file"});
  // Without SE= the first superelement of the model is taken.
  const int sup = r.se != 0 ? r.se : fe.sup(1, 2);
  SUPELM_SEL(sup);
  int iel = 0;
  // Finds the row of the element, which ELMSTR needs in place of the element number. The first
  // match ends the search, and element number 0 never matches.
  for (int e = 1; e <= fe.maxel && e <= fe.elem.rows() && iel == 0; ++e)
    if (fe.elem_at(e, 1) == r.el && r.el != 0) iel = e;
  if (iel == 0) {
    plat::Line& l = table_row();
    l << "*** Element: " << plat::I(9, r.el) << " Superelement " << plat::I(7, sup) << " not found";
    table_print(l);
    MESS_SEP();
    return;
  }
  // The superelement, left-adjusted in the 8 columns that open every stress row.
  std::string sup_text;
  plat::put_I(sup_text, 8, sup);
  sup_text.erase(0, sup_text.find_first_not_of(' '));
  sup_text.resize(8, ' ');
  const int code = fe.elem_at(iel, 2);
  // Element types outside the table print "????" and 0.
  const EsElementType type = es_element_type(code);
  const std::string_view type_name = type.name;
  const int type_number = type.number;
  const int olc_no = r.lc_count > 0 ? r.lc[0].triplets[0].from : 0;
  if (r.rn == 0 || (olc_no == 0 && r.alc == 0))
    stop_with_lines({"RUN AND LOADCASE MUST BE DEFINED:", " TABLE TAB=ES EL=x RN=Rx LC=alc OLC=olc"});
  // alci stays 0 until a load case is found, and 0 later means not found.
  int run = r.rn, alc = r.alc, alci = 0;
  std::vector<RescasEntry> cases;
  RESCAS_KLN(cases);
  for (const RescasEntry& c : cases)
    if (c.run == run && c.alc == alc) alci = c.ialc;
  if (olc_no > 0)
    for (int k = 1; k <= loadc_count(); ++k) {
      // An OLC found here replaces the run and load given by RN= and ALC=. There is no early exit,
      // so the last matching record counts; without a match the values from above stay.
      const LoadcRec& lr = loadc_record(k);
      if (lr.olc != olc_no) continue;
      run = lr.run;
      alc = lr.alc;
      alci = lr.ialc;
    }
  // RESCAS_KLN may have selected other superelements: back to the element's.
  kln_select(sup);
  plat::Line& h = table_row();
  h << "Element number: " << plat::I(9, r.el) << " Type: " << plat::A(type_name, 4) << "(" << plat::I(2, type_number) << ")";
  table_print(h);
  if (olc_no > 0 && alci > 0) {
    plat::Line& o = table_row();
    o << "OLC " << plat::I(9, olc_no) << " = ALC " << plat::I(9, alc) << " Run " << plat::I(4, run);
    table_print(o);
  }
  table_print("SUP      ELEMENT RUN      ALC     ALCI TYPE ITP    SIGMA(X)    SIGMA(Y)    SIGMA(Z)     TAU(XY)     TAU(XZ)     TAU(YZ)");
  if (alci == 0) {
    not_found(alc, 0, run);
    MESS_SEP();
    return;
  }
  const int npoints = fe.elem_at(iel, 4);
  std::array<float, 12> s{};
  for (int p = 1; p <= npoints; ++p) {
    int status = 0;
    ELMSTR(run, alci, sup, iel, p, status, s);
    // Status 0 skips this point only, and the remaining points are still tried.
    if (status == 0) {
      not_found(alc, alci, run);
      continue;
    }
    for (int part = 0; part < (status == 2 ? 2 : 1); ++part) {
      plat::Line& l = table_row();
      l << plat::A(sup_text, 8) << plat::I(8, r.el) << plat::I(4, run) << plat::I(9, alc) << plat::I(9, alci)
        << (part == 0 ? "    R" : "    I") << plat::I(4, p);
      for (int c = 0; c < 6; ++c) l << plat::F(12, 2, s[static_cast<std::size_t>(6 * part + c)]);
      table_print(l);
    }
  }
  MESS_SEP();
}

}  // namespace ktr
