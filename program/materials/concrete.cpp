// The concrete laws of the design codes, one row a code, and the print of the sets.
#include "program/materials/concrete.h"

#include <string>

#include "program/common/design_code.h"
#include "program/common/design_parameters.h"
#include "program/common/tight.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/cmpnl.h"
#include "program/materials/mat_stop.h"
#include "program/run/messages.h"

namespace ktr {

namespace {
// A set number outside the table would read past it: the selectors never store one, so this
// is a program error, stopped with the code and number instead of a wrong stress.
[[noreturn]] void bad_set(const char* code, int set) {
  materials_stop({std::string(" ***ERROR: illegal index to concrete material property set is met (") +
                      code + ")",
                  "    set No. " + std::to_string(set) + " in subr. CMPRO_STR",
                  "    probably program error, contact program responsible"});
}
}  // namespace

namespace {

// The concrete of each code: its law of a set (a set number the selectors never store stops)
// and the check of its sets.
struct ConcreteLaws {
  DesignCode code;
  void (*law)(int set, int ls, float p, float eps, float eps2, ConcreteResult& r);
  void (*check)(int& status);
};
constexpr ConcreteLaws kConcrete[] = {
    {DCOD_NS3473,
     [](int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
       if (!cmpns_table().valid(set)) bad_set("NS", set);
       const int law = cmpns_table().set(set).word_i(CmpnsRec::LAW);
       if (law == 1) CMPNS_LAW(set, ls, p, eps, eps2, r);
       else if (law == 2) CMPNS_LAWLW(set, ls, p, eps, eps2, r);
     },
     CMPNS_SEC},
    {DCOD_EC2,
     [](int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
       if (!cmpec_table().valid(set)) bad_set("EC2", set);
       CMPEC_LAW(set, ls, p, eps, eps2, r);
     },
     CMPEC_SEC},
    {DCOD_GM,
     [](int set, int ls, float, float eps, float eps2, ConcreteResult& r) {
       if (!cmpgm_table().valid(set)) bad_set("GM", set);
       CMPGM_LAW(set, ls, eps, eps2, 500.0f, 0.0f, r);
     },
     CMPGM_SEC},
    {DCOD_QVR,
     [](int set, int ls, float p, float eps, float eps2, ConcreteResult& r) {
       if (!cmpos_table().valid(set)) bad_set("OS", set);
       const int law = cmpos_table().set(set).word_i(CmposRec::LAW);
       if (law == 1) CMPOS_LAW(set, ls, p, eps, eps2, r);
       else if (law == 2) CMPOS_LAWLW(set, ls, p, eps, eps2, r);
     },
     CMPOS_SEC},
};
static_assert(every_code_has_row(kConcrete), "every design code has its concrete law");

}  // namespace

void CMPRO_STR(int set, int ls, float p, float eps, float eps2, int& status, ConcreteResult& r) {
  status = 0;
  r.fill(0.0f);
  if (const ConcreteLaws* c = code_row(kConcrete, D_COD())) c->law(set, ls, p, eps, eps2, r);
}

void CONCR_CHE(int& status) {
  if (const ConcreteLaws* c = code_row(kConcrete, D_COD())) c->check(status);
}

void CONCR_PRI() {
  const struct {
    int flag;
    void (*print)();
  } prints[] = {{cmpns_print_flag(), CMPNS_TAB}, {cmpec_print_flag(), CMPEC_TAB},
                {cmpgm_print_flag(), CMPGM_TAB}, {cmpos_print_flag(), CMPOS_TAB}};
  for (const auto& p : prints) {
    if (p.flag <= 0) continue;
    PAGE_HEAD();
    p.print();
    MESS_SEP();
  }
  if (TIGHT_PRINT_FLAG() > 0) {
    TIGHT_PRI();
    MESS_SEP();
  }
  if (cmpnl_print_flag() > 0) {
    PAGE_HEAD();
    CMPNL_PRI();
    MESS_SEP();
  }
}

}  // namespace ktr
