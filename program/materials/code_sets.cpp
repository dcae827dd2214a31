/*
 * Lets callers count, print and read the material sets of a design code without knowing its record
 * types. code_sets picks the row of the code, and the functions in that row forward to the code's
 * own tables and look-ups, then reduce its record to the shared ConcreteGrade, RebarSetValues or
 * two floats. Concrete sets are addressed by set number, rebar sets by identity.
 */
#include "program/materials/code_sets.h"

#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/rmp_common.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmp_nsos_sets.h"

namespace ktr {

namespace {

// The record must have a word MFS. The tensile word is passed in because the codes differ: EC2
// reads FTM, the other users FTK.
template <class Rec>
void set_tension(int set, void (*ret)(int, Rec&), int ft_word, float& ft, float& mfs) {
  Rec c;
  ret(set, c);
  ft = c.word_f(ft_word);
  mfs = c.word_f(Rec::MFS);
}

// The rebar set of identity id in table t; mff_word < 0: no MFF.
template <class Rec>
bool rebar_set_values(const SetTable<Rec>& t, int id, int yield_word, int mff_word, RebarSetValues& v) {
  // Positions count from 1, so 0 means not found; v is then left as the caller had it.
  const int p = rmp::position_of(t, Rec::ID, id);
  if (p == 0) return false;
  const Rec& s = t.set(p);
  // The order must follow the members of RebarSetValues, since all five are plain floats and a
  // swap would still compile.
  v = {s.word_f(Rec::ESK), s.word_f(yield_word), s.word_f(Rec::MFU), s.word_f(Rec::MFA),
       mff_word < 0 ? 0.0f : s.word_f(mff_word)};
  return true;
}

// A caller must test concrete_tension before using it, as the DCOD_GM row holds nullptr there.
// Lightweight is read from LAW == 2 or, for EC2, from a positive RH.
constexpr CodeSets kCodeSets[] = {
    {DCOD_NS3473, [] { return cmpns_table().count(); }, [](int set) { CMPNS_TAB(set); },
     [](int set, float& ft, float& mfs) { set_tension<CmpnsRec>(set, CMPNS_RET, CmpnsRec::FTK, ft, mfs); },
     [](int set) {
       CmpnsRec r;
       CMPNS_RET(set, r);
       return ConcreteGrade{r.word_i(CmpnsRec::GR), r.word_i(CmpnsRec::ID), r.word_i(CmpnsRec::LAW) == 2};
     },
     [](int id, RebarSetValues& v) { return rebar_set_values(rmpns_table(), id, RmpnsRec::FSY, RmpnsRec::MFF, v); }},
    {DCOD_EC2, [] { return cmpec_table().count(); }, [](int set) { CMPEC_TAB(set); },
     [](int set, float& ft, float& mfs) { set_tension<CmpecRec>(set, CMPEC_RET, CmpecRec::FTM, ft, mfs); },
     [](int set) {
       CmpecRec r;
       CMPEC_RET(set, r);
       return ConcreteGrade{r.word_i(CmpecRec::GR), r.word_i(CmpecRec::ID), r.word_f(CmpecRec::RH) > 0.0f};
     },
     [](int id, RebarSetValues& v) { return rebar_set_values(rmpec_table(), id, RmpecRec::FYK, -1, v); }},
    {DCOD_GM, [] { return cmpgm_table().count(); }, [](int set) { CMPGM_TAB(set); }, nullptr,
     [](int set) {
       CmpgmRec r;
       CMPGM_RET(set, r);
       return ConcreteGrade{r.word_i(CmpgmRec::GR), r.word_i(CmpgmRec::ID), false};
     },
     [](int id, RebarSetValues& v) { return rebar_set_values(rmpgm_table(), id, RmpgmRec::FSY, -1, v); }},
    {DCOD_QVR, [] { return cmpos_table().count(); }, [](int set) { CMPOS_TAB(set); },
     [](int set, float& ft, float& mfs) { set_tension<CmposRec>(set, CMPOS_RET, CmposRec::FTK, ft, mfs); },
     [](int set) {
       CmposRec r;
       CMPOS_RET(set, r);
       return ConcreteGrade{r.word_i(CmposRec::GR), r.word_i(CmposRec::ID), r.word_i(CmposRec::LAW) == 2};
     },
     [](int id, RebarSetValues& v) { return rebar_set_values(rmpos_table(), id, RmposRec::FSY, RmposRec::MFF, v); }},
};
static_assert(every_code_has_row(kCodeSets), "every design code has its row of material sets");

}  // namespace

// The row is constant static data, so the pointer stays valid and is not to be freed.
const CodeSets* code_sets(DesignCode code) { return code_row(kCodeSets, code); }

}  // namespace ktr
