// The counts and identities of the crack-width and tightness tables. The crack-width set kinds
// of DEC-file and STEP-file record 6 are program/projectfiles/check_set_kinds.cpp.
#include "program/common/check_tables.h"

#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/common/tight.h"

namespace ktr {

// The switch has no default; a value outside the enumerators falls through to 0, an empty table.
int check_table_count(CheckTable table) {
  switch (table) {
    case CheckTable::crwns: return crwns_table().count();
    case CheckTable::crwec: return crwec_table().count();
    case CheckTable::crwos: return crwos_table().count();
    case CheckTable::tight: return tight_table().count();
  }
  return 0;
}

// k counts from 1 and must not exceed check_table_count of the same table, as it goes straight to
// the table's look-up.
int check_table_identity(CheckTable table, int k) {
  switch (table) {
    case CheckTable::crwns: return crwns_table()(k).id;
    case CheckTable::crwec: return crwec_table()(k).id;
    case CheckTable::crwos: return crwos_table()(k).id;
    case CheckTable::tight: return tight_table()(k).id;
  }
  return 0;
}

namespace {
// Each look-up hides how its code returns a set: NS3473 and QVR-ST-C502 pick words 5 and 2 of a
// value array, EC2 picks bs and u from separate outputs. The General Method has a bare row because
// the static_assert asks for one per code.
constexpr CrackSets kCrackSets[] = {
    {DCOD_NS3473, true, CheckTable::crwns, CRWNS_PRI,
     [](int id, float& beta, float& w0) {
       CrwnsValues v{};
       CRWNS_RET(id, 1, v);
       beta = v[5];
       w0 = v[2];
     }},
    {DCOD_EC2, true, CheckTable::crwec, CRWEC_PRI,
     [](int id, float& beta, float& w0) {
       float cw = 0, cs = 0, bs = 0, bw = 0, k1 = 0, k2 = 0, k3 = 0, u = 0;
       int st = 0;
       CRWEC_RET(id, 1, cw, st, cs, bs, bw, k1, k2, k3, u);
       beta = bs;
       w0 = u;
     }},
    {DCOD_GM},
    {DCOD_QVR, true, CheckTable::crwos, CRWOS_PRI,
     [](int id, float& beta, float& w0) {
       CrwosValues v{};
       CRWOS_RET(id, 1, v);
       beta = v[5];
       w0 = v[2];
     }},
};
static_assert(every_code_has_row(kCrackSets), "every design code has its row of crack-width sets");
}  // namespace

// A row not marked as given counts as no row, so callers test only for nullptr.
const CrackSets* crack_sets(DesignCode code) {
  const CrackSets* c = code_row(kCrackSets, code);
  return c && c->given ? c : nullptr;
}

// Counts the sets of the code's own table only; a code without crack-width sets gives 0.
int crack_statement_count(DesignCode d_cod) {
  const CrackSets* c = crack_sets(d_cod);
  return c ? check_table_count(c->table) : 0;
}

}  // namespace ktr
