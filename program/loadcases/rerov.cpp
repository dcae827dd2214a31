// REROV: the reader of the ground reaction combinations and its look-up.
#include "program/loadcases/rerov.h"
#include "program/run/run_reset.h"

#include <array>
#include <string_view>

#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

StatTable<RerovRec> g_rerov_table("REROV_DMA");
IdIndex g_by_letter;
std::uint32_t g_versions = 0;
int g_highest = 0;
bool g_ver = false;

constexpr std::string_view kRerovTemplate = "REROV ID= BAS= ELC= VER=";

constexpr std::string_view kRerovHelp[] = {
    "",
    " REROV data statement syntax :",
    " Purpose : define ground reaction combinations, needed together with",
    "           LORES data if equilibrium load cases ELC are wanted",
    "",
    "   ID=v         : version identified by a single letter",
    "   BAS=i1-i2,.. : involved BAS combinations, max 6",
    "   ELC=j1-j2    : relevant range of load cases, default all",
    "   VER=         : ELC verification tables are printed",
    " Examples :",
    "   REROV ID=A BAS=11-16",
    "   REROV ID=B BAS=21,22,31-34 ELC=1-34",
    "   REROV VER=",
    "",
    " Help text :",
    "   REROV ?  : print a template line for the REROV data statement",
    "   REROV ?? : print HELP text lines for the REROV data statement",
};
static_assert(std::size(kRerovHelp) == 17);

constexpr reader::ControlItems kRerovControl{reader::IniMatch::prefix, reader::HelpMatch::prefix,
                                        reader::PriMatch::none, kRerovTemplate, kRerovHelp};

[[noreturn]] void rerov_bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in REROV data statement syntax, item : ", it);
}

void table_ini() {
  g_rerov_table.ini();
  g_by_letter.clear();
  // A version without records would balance nothing: an ELC of it would be its OLC alone.
  g_versions = 0;
  g_highest = 0;
}

// BAS=: the numbers from..to of each range in order (a step is not used); a seventh number
// is refused. More ranges than six are read, so that the seventh number is seen wherever it
// stands.
void bas_list(const Item& it, RerovRec& work) {
  std::array<Range, 40> r{};
  int n = static_cast<int>(r.size()), st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  if (st < 0) rerov_bad(it);
  work.count = 0;
  for (int& b : work.bas) b = 0;
  for (int i = 0; i < n; ++i) {
    const Range& e = r[static_cast<std::size_t>(i)];
    // A range from high to low counts down (BAS=3-1: 3, 2, 1).
    const long long step = e.to >= e.from ? 1 : -1;
    for (long long v = e.from; v != static_cast<long long>(e.to) + step; v += step) {
      if (work.count == 6) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in REROV data statement :");
        mb.set(3, "    more than 6 BAS-comb. given");
        ERROR_STOP(3);
      }
      work.bas[work.count++] = static_cast<std::int32_t>(v);
    }
  }
}

}  // namespace

StatTable<RerovRec>& rerov_table() { return g_rerov_table; }
std::uint32_t rerov_versions() { return g_versions; }
int rerov_highest() { return g_highest; }
bool rerov_ver_flag() { return g_ver; }

int REROV_RET(int letter, int olc) {
  for (int k = g_by_letter.first(letter); k > 0; k = g_by_letter.next(k)) {
    const RerovRec& r = g_rerov_table(k);
    if (r.elc_from <= 0 || (r.elc_from <= olc && olc <= r.elc_to)) return k;
  }
  return 0;
}

KTR_READER(REROV_DMA) {
  RerovRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kRerovControl, table_ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      const char c = it[3];
      // A version is one letter A to Z: the version set has one bit for each.
      if (c < 'A' || c > 'Z') rerov_bad(it);
      const int v = c - LETTER_BASE_CODE;
      work.letter = v;
      if (v > g_highest) g_highest = v;
      g_versions |= std::uint32_t{1} << v;
    } else if (it.starts_with("BAS=")) {
      bas_list(it, work);
    } else if (it.starts_with("ELC=")) {
      std::array<Range, 1> r{};
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, r, st);
      if (st < 0) rerov_bad(it);
      work.elc_from = r[0].from;
      work.elc_to = r[0].to;
      reader::sections_ascending(work.elc_from, work.elc_to);
    } else if (it.starts_with("VER=")) {
      g_ver = true;
    } else {
      rerov_bad(it);
    }
  }
  if (work.letter >= 1) {
    g_rerov_table.append(work);
    g_by_letter.add(work.letter, g_rerov_table.count());
  }
}

namespace {
const RunReset rerov_reset_versions([] {
  table_ini();
  g_ver = false;
});
}  // namespace

}  // namespace ktr
