// The counts and identities of the crack-width and tightness tables. The crack-width set kinds
// of DEC-file and STEP-file record 6 are program/projectfiles/check_set_kinds.cpp.
#include "program/common/check_tables.h"

#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/common/tight.h"

namespace ktr {

int check_table_count(CheckTable table) {
  switch (table) {
    case CheckTable::crwns: return crwns_table().count();
    case CheckTable::crwec: return crwec_table().count();
    case CheckTable::crwos: return crwos_table().count();
    case CheckTable::tight: return tight_table().count();
  }
  return 0;
}

int check_table_identity(CheckTable table, int k) {
  switch (table) {
    case CheckTable::crwns: return crwns_table()(k).id;
    case CheckTable::crwec: return crwec_table()(k).id;
    case CheckTable::crwos: return crwos_table()(k).id;
    case CheckTable::tight: return tight_table()(k).id;
  }
  return 0;
}

int crack_statement_count(DesignCode d_cod) {
  switch (d_cod) {
    case DCOD_NS3473: return crwns_table().count();
    case DCOD_EC2: return crwec_table().count();
    case DCOD_QVR: return crwos_table().count();
    default: return 0;
  }
}

}  // namespace ktr
