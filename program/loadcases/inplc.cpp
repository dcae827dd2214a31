// INPLC: the reader of the input load cases and its look-ups.
#include "program/loadcases/inplc.h"

#include <array>
#include <string_view>

#include "program/common/section_cur.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

StatTable<InplcRec> g_inplc_table("INPLC_DMA", InplcRec{}, TableGrowth{1024, 1024});
IdIndex g_by_id;

constexpr std::string_view kInplcTemplate = "INPLC ID= N1= N2= N12= M1= M2= M12= V1= V2= PA= FS= HS=";

constexpr std::string_view kInplcHelp[] = {
    "",
    " INPLC data statement syntax :",
    " Purpose : define input shell section forces/moments",
    "",
    "   ID=id     : input loadcase No. (max=99999)",
    "   layout 1 : the components by name",
    "   N1= N2= N12= : membrane forces (kN/m)",
    "   M1= M2= M12= : moments (kNm/m)",
    "   V1= V2=      : shear forces (kN/m)",
    "   layout 2 : the values in the order N1 N2 N12 M1 M2 M12 V1 V2",
    "   components without a value get the value 0.0",
    "   current area :",
    "   PA=pa     : part name, max 8 characters, default all",
    "   FS=i1-i2  : F-section range, default all",
    "   HS=j1-j2  : H-section range, default all",
    " Examples :",
    "   INPLC ID=1  N1=1000 N2=-210 M1=500 PA=DOME FS=1-30 HS=1-5",
    "   INPLC ID=2  1000 -210 0 500  PA=DOME FS=1-30 HS=1-5",
    "",
    " Help text :",
    "   INPLC ?  : print a template line for the INPLC data statement",
    "   INPLC ?? : print HELP text lines for the INPLC data statement",
    "",
};
static_assert(std::size(kInplcHelp) == 23);

constexpr reader::ControlItems kInplcControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                        reader::PriMatch::none, kInplcTemplate, kInplcHelp};

[[noreturn]] void inplc_bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in INPLC data statement syntax for item : ", it);
}

void inplc_table_ini() {
  g_inplc_table.ini();
  g_by_id.clear();
}

// The named components, in the order of the forces.
constexpr std::string_view kNames[8] = {"N1=", "N2=", "N12=", "M1=", "M2=", "M12=", "V1=", "V2="};

}  // namespace

StatTable<InplcRec>& inplc_table() { return g_inplc_table; }

int inplc_first(int id) { return g_by_id.first(id); }

void INPLC_CHE(int& id) {
  if (g_by_id.first(id) == 0) id = -1;
}

void INPLC_RET(int identity, std::array<float, 8>& forces) {
  forces.fill(0.0f);
  const SectionCurRecord& s = SECTION_CUR();
  int open = 8;  // components still zero
  for (int k = g_by_id.first(identity); k > 0 && open > 0; k = g_by_id.next(k)) {
    const InplcRec& r = g_inplc_table(k);
    if (!r.area.contains(s.part(), s.f_section(), s.h_section())) continue;
    for (int c = 0; c < 8; ++c) {
      float& f = forces[static_cast<std::size_t>(c)];
      if (f == 0.0f && r.forces[c] != 0.0f) {
        f = r.forces[c];
        --open;
      }
    }
  }
}

KTR_READER(INPLC_DMA) {
  int unnamed = 0;
  const auto own = [&unnamed](const Item& it, InplcRec& work) {
    if (it.starts_with("ID=")) {
      int id = 0;
      if (!reader::first_number(it, id)) inplc_bad(it);
      if (id < 1 || id > INPLC_ID_MAX) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in INPLC data statement, item : ", it.view());
        mb.set(3, "          illegal loadcase No.");
        ERROR_STOP(3);
      }
      work.id = id;
      return;
    }
    int named = -1;
    for (int c = 0; c < 8 && named < 0; ++c)
      if (it.starts_with(kNames[c])) named = c;
    if (named >= 0) {
      if (!reader::real_item(it, work.forces[named])) inplc_bad(it);
      return;
    }
    // Layout 2: the k-th value without a name is component k.
    float v = 0.0f;
    if (!read_real_field(it.raw(), ITEM_LEN, v) || it.raw().find(',') != std::string_view::npos)
      inplc_bad(it);
    if (unnamed == 8) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR in INPLC data statement :");
      mb.set(3, "    too many items, max = 8");
      ERROR_STOP(3);
    }
    work.forces[unnamed++] = v;
  };
  if (const InplcRec* r = reader::read_set(g_inplc_table, count, items, kInplcControl, inplc_table_ini, [](int) {}, inplc_bad, own))
    g_by_id.add(r->id, g_inplc_table.count());
}

}  // namespace ktr
