// TELOC: tendon layer locations.
#include "program/materials/teloc.h"

#include <array>
#include <string>
#include <unordered_map>

#include "program/materials/larea.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Reads TELOC statements into a table of tendon layer locations and answers which of them apply to
// a given section. TELOC_DMA fills one record per statement and appends it; teloc_applying takes
// candidates from an index by part name and tests each against the full location. The index is
// shared by the threads and made again when the table's generation number has changed, so
// teloc_index has to run on one thread before several ask. The results are positions in the table,
// counted from 1.
constexpr std::array<std::string_view, 29> kTelocHelp = {
    "",
    " TELOC data statement syntax :",
    " Purpose : define tendon layer data",
    "   ID=id     : tendon layer identity No.",
    "   TT=tt     : tendon layer type, see TETYP",
    "   FA=fa     : shell section face = 0/1/2 see TETYP [0]",
    "   TB=tb     : tan(beta) = dx3/dl              [0]",
    "   AL=alfa   : direction angle    (-90 to +90) [0]",
    " Reference plane for the direction angle alfa :",
    "   If an OLC-file is attached to the run it is possible to define",
    "   a global plane as reference plane, default is the local 12-plane",
    "   The angle is measured from the first axis towards the second axis",
    "   Examples : from 1-axis towards 2-axis, from x-axis towards y-axis",
    "   RP=XY     : global XY-plane",
    "   RP=XZ     : global XZ-plane",
    "   RP=YZ     : global YZ-plane",
    " location area :",
    "   PA=part     : structural part     (max 8 char.) [all]",
    "   FS=fs1-fs2  : F-section range             (No.) [all]",
    "   HS=hs1-hs2  : H-section range             (No.) [all]",
    " Example :",
    "   TELOC ID=1 TT=1 AL=90 PA=LDOME-A FS=5-10 HS=3",
    "",
    " Rules : all layers within a section must have different identity Nos.",
    "         If not, an error message is printed.",
    "",
    " Help text :",
    "   ?       : print template line  for TELOC data statement",
    "   ??      : print some HELP text for TELOC data statement",
};

using TelocW = TelocRec;
SetTable<TelocRec> g_teloc_table("TELOC_DMA");
constexpr matread::ControlItems kTelocControl{matread::IniMatch::prefix, matread::HelpMatch::prefix,
                                         matread::PriMatch::none,
                                         " TELOC ID= TT= FA= TB= AL= RP= PA= FS= HS=", kTelocHelp};
constexpr matread::LocationWords kLocation{-1, TelocW::PA, TelocW::FS, TelocW::HS};

// Sets by part name (trailing blanks cut); the sets with a blank part apply to every part.
struct PartIndex {
  // Starts at the largest unsigned value, which marks an index not built yet: the first comparison
  // with the table's generation then differs and triggers the build.
  unsigned gen = ~0u;
  std::unordered_map<std::string, std::vector<int>> by_part;
  std::vector<int> all_parts;
};
PartIndex g_index;

// Costs one comparison while the sets are unchanged, so teloc_applying can call it for every
// section. When the generation differs, both lists are emptied and filled again, which is a write
// to shared data.
void rebuild_index() {
  if (g_index.gen == g_teloc_table.generation()) return;
  g_index.by_part.clear();
  g_index.all_parts.clear();
  // Positions are pushed in rising order, so each list is sorted; the merge in teloc_applying
  // depends on that.
  for (int i = 1; i <= g_teloc_table.count(); ++i) {
    const std::string_view pa = trim_right(g_teloc_table.set(i).text(TelocW::PA, 8));
    if (pa.empty()) g_index.all_parts.push_back(i);
    else g_index.by_part[std::string(pa)].push_back(i);
  }
  g_index.gen = g_teloc_table.generation();
}

}  // namespace

TelocRec TelocRec::defaults() {
  TelocRec r;
  r.set_text(TelocW::PA, 8, "");
  return r;
}
SetTable<TelocRec>& teloc_table() { return g_teloc_table; }

void TELOC_DMA(int count, Items& items, int /*len*/) {
  TelocRec work = TelocRec::defaults();
  auto bad = [](const Item& it) {
    matread::syntax_stop(" ***ERROR found in TELOC data statement for item :", it);
  };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (matread::control_item(it, k, kTelocControl, [] { g_teloc_table.ini(16); }, [](int) {})) return;
    if (matread::location_item(it, work, kLocation, bad)) continue;
    float v = 0.0f;
    // The three integer items share one parse. FA= is checked against 0 to 2 before it is stored,
    // while ID= and TT= are stored as read.
    if (it.starts_with("ID=") || it.starts_with("TT=") || it.starts_with("FA=")) {
      int n = 0;
      if (!matread::int_item(it, n)) bad(it);
      if (it.starts_with("FA=")) {
        if (n < 0 || n > 2) {
          MessBuf& mb = mess_buf();
          mb.set(2, " ***ERROR in TELOC data statement, item : ", it.view());
          mb.set(3, "    illegal face No., should be 0, 1 or 2");
          ERROR_STOP(3);
        }
        work.set_i(TelocW::FA, n);
      } else {
        work.set_i(it.starts_with("ID=") ? TelocW::ID : TelocW::TT, n);
      }
    } else if (it.starts_with("TB=")) {
      if (!matread::real_item(it, v)) bad(it);
      work.set_f(TelocW::TB, v);
    } else if (it.starts_with("AL=")) {
      if (!matread::real_item(it, v)) bad(it);
      // Half a turn leaves the line of the tendon the same, so 120 becomes -60 and -100 becomes
      // 80; exactly -90 and 90 stay as given.
      if (v < -90.0f) v += 180.0f;
      else if (v > 90.0f) v -= 180.0f;
      work.set_f(TelocW::AL, v);
    } else if (it == "RP=XY" || it == "RP=XZ" || it == "RP=YZ") {
      work.set_i(TelocW::RP, it == "RP=XY" ? 1 : (it == "RP=XZ" ? 2 : 3));
    } else {
      bad(it);
    }
  }
  g_teloc_table.append(work, 16);
}

void teloc_index() { rebuild_index(); }

void teloc_applying(std::string_view part, int f, int h, std::vector<int>& out) {
  out.clear();
  rebuild_index();
  static const std::vector<int> none;
  // Uses find and not operator[], so a part without sets of its own adds no entry and the look-up
  // leaves the index unchanged for other threads.
  const auto it = g_index.by_part.find(std::string(trim_right(part)));
  const std::vector<int>& named = it == g_index.by_part.end() ? none : it->second;
  // Merge the two lists back into input order.
  std::size_t a = 0, b = 0;
  // The index has sorted the sets by part name alone; the F- and H-section ranges still have to be
  // tested here for each candidate.
  auto take = [&](int i) {
    const TelocRec& r = g_teloc_table.set(i);
    if (location_contains(r.text(TelocW::PA, 8), r.word_i(TelocW::FS), r.word_i(TelocW::FS + 1), r.word_i(TelocW::HS),
                          r.word_i(TelocW::HS + 1), part, f, h))
      out.push_back(i);
  };
  // A set stands in one of the two lists, never in both, so no position comes out twice. With
  // all_parts {1, 4} and named {2, 3} the sets are tested in the order 1, 2, 3, 4.
  while (a < g_index.all_parts.size() || b < named.size()) {
    if (b == named.size() || (a < g_index.all_parts.size() && g_index.all_parts[a] < named[b]))
      take(g_index.all_parts[a++]);
    else
      take(named[b++]);
  }
}

}  // namespace ktr
