// FOUND_DMA and EBEAR_DMA with their tables, prints and look-ups.
#include "program/femodel/found_ebear.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The readers below append to these two tables; code outside this file reaches them through
// FOUND_TAB, EBEAR_TAB and the EBEAR look-ups.
StatTable<FoundRec> g_found("FOUND_DMA");
StatTable<EbearRec> g_ebear("EBEAR_DMA");

constexpr std::string_view kFoundTemplate = " FOUND  CNM= CTM= FCO= TNM= TMA= LOA= PRI=";
constexpr std::string_view kFoundHelp[] = {
    "",
    " FOUND data statement syntax",
    " Purpose: define elastic foundation data",
    "",
    "  Compression data:",
    "   CNM=mod: normal  direction modulus (kPa/m) [0]",
    "   CTM=mod: tangent direction modulus (kPa/m) [0]",
    "   FCO=fc : friction coeffisient               [0]",
    "  Tension data:",
    "   TNM=mod: normal direction modulus  (kPa/m) [0]",
    "   TMA=mod: max normal dir. stress    (kPa)    [0]",
    " Location area: (see examples)",
    "   LAR=BC : defined as analysis boundary (BNBCD data)",
    "   LOA=loa: analysis load case defined as dummy surface load",
    " Data print:",
    "   PRI=   : current FOUND data are printed",
    "",
    " Examples :",
    "   FOUND CNM=2.E6 CTM=1.E6 FCO=0.8 LAR=BC",
    "   FOUND CNM=2.E6 CTM=1.E6 FCO=0.8 LOA=3",
    "   FOUND PRI=",
    "",
    " Comment: to verify, create plot data:  VQFIL ... PA=FOU",
    "",
    " Help text :",
    "   ?       : print template lines for FOUND data statement",
    "   ??      : print some HELP text for FOUND data statement",
};
// Adding or removing a help line needs this count changed too, or the build stops.
static_assert(std::size(kFoundHelp) == 27);

constexpr std::string_view kEbearTemplate = " EBEAR  ELX=  ARE= EMO= GMO= EPI= SIT= PRI=";
constexpr std::string_view kEbearHelp[] = {
    "",
    " EBEAR data statement syntax",
    " Purpose: define elastomeric bearing element data",
    "",
    "   ELX=e1,e2,e3...: external element Nos., max=16",
    "   ARE=area: bearing area                          (m2)  [0.]",
    "   EMO=emod: normal direction modulus              (kPa) [0.]",
    "   GMO=gmod: shear  direction modulus              (kPa) [0.]",
    "   EPI=epsi: initial strain                        (1)   [0.]",
    "   SIT=sigm: stress treshold before inactivation   (kPa) [0.]",
    " Data print:",
    "   PRI= : current EBEAR data are printed",
    "",
    " Example:",
    "   EBEAR ELX=108,109  EMO=3.6E6 GMO=5.8E3 ARE=0.5 SIT=1000",
    "   EBEAR PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for EBEAR data statement",
    "   ??      : print some HELP text for EBEAR data statement",
};
static_assert(std::size(kEbearHelp) == 20);

constexpr reader::ControlItems kFoundControl{reader::IniMatch::prefix, reader::HelpMatch::prefix,
                                             reader::PriMatch::plain, kFoundTemplate, kFoundHelp};
constexpr reader::ControlItems kEbearControl{reader::IniMatch::prefix, reader::HelpMatch::prefix,
                                             reader::PriMatch::plain, kEbearTemplate, kEbearHelp};

// Does not return, so the readers can use a value straight after the check that calls this.
[[noreturn]] void found_bad(const Item& it) {
  reader::syntax_stop(" ***ERROR in FOUND data statement syntax for item :", it);
}
[[noreturn]] void ebear_bad(const Item& it) {
  reader::syntax_stop(" ***ERROR in EBEAR data statement syntax for item :", it);
}

// Blank lines, the heading in line 2, lines 1 and 2 printed.
void print_heading(std::string_view heading) {
  MessBuf& mb = mess_buf();
  mb.blank_all();
  mb.set(2, heading);
  MESS_PRI(2);
}

void found_print() {
  print_heading(" Current FOUND data : ");
  MessBuf& mb = mess_buf();
  for (const FoundRec& r : g_found) {
    mb.set(1, (plat::Line() << plat::A("  Elastic foundation normal  compression modulus:") << plat::F(12, 0, r.cnm)).str());
    mb.set(2, (plat::Line() << plat::A("  Elastic foundation tangent compression modulus:") << plat::F(12, 0, r.ctm)).str());
    mb.set(3, (plat::Line() << plat::A("  Elastic foundation friction coefficient:       ") << plat::F(12, 3, r.fco)).str());
    mb.set(4, (plat::Line() << plat::A("  Elastic foundation normal tension modulus:     ") << plat::F(12, 0, r.tnm)).str());
    mb.set(5, (plat::Line() << plat::A("  Elastic foundation max normal tension stress:  ") << plat::F(12, 0, r.tma)).str());
    MESS_PRI(5);
    // lar is tested first, so a record given both LAR=BC and LOA=3 prints only the boundary
    // conditions.
    if (r.lar < 0) {
      mb.set(1, "     Location area definition  : analysis boundary conditions BC");
    } else if (r.loa > 0) {
      mb.set(1, (plat::Line() << plat::A("  Analysis Load case.No.:  ") << plat::I(8, r.loa)).str());
    } else {
      mb.set(2, "  ***ERROR:     No location area definition found");
      ERROR_STOP(2);
    }
    MESS_PRI(1);
  }
}

// word_i and word_f count from 0, one below the word numbers in the header: word_i(1) is word 2,
// the external element, and word_f(8) is word 9, the area.
void ebear_print() {
  print_heading(" Current EBEAR data : ");
  MessBuf& mb = mess_buf();
  for (const EbearRec& r : g_ebear) {
    mb.set(1, (plat::Line() << plat::A("  external element No.:      ") << plat::I(6, r.word_i(1))).str());
    mb.set(2, (plat::Line() << plat::A("  internal element No.:      ") << plat::I(6, r.word_i(2))).str());
    mb.set(3, (plat::Line() << plat::A("  normal axis:               ") << plat::F(10, 3, r.word_f(3))
                            << plat::F(10, 3, r.word_f(4)) << plat::F(10, 3, r.word_f(5))).str());
    mb.set(4, (plat::Line() << plat::A("  bearing area:              ") << plat::F(10, 3, r.word_f(8))).str());
    mb.set(5, (plat::Line() << plat::A("  normal compression modulus:") << plat::E(12, 3, r.word_f(6))).str());
    mb.set(6, (plat::Line() << plat::A("  shear modulus:             ") << plat::E(12, 3, r.word_f(7))).str());
    mb.set(7, (plat::Line() << plat::A("  initial strain:            ") << plat::E(13, 6, r.word_f(9))).str());
    // Word 11 holds a strain, so it is multiplied by EMO to print a stress: with EMO=3.6E6 a
    // strain of 2.778E-4 prints as about 1000 kPa. For a bearing that has gone OUT word 11 is 0,
    // and so is the printed threshold.
    mb.set(8, (plat::Line() << plat::A("  stress threshold:          ")
                            << plat::E(12, 3, static_cast<double>(r.word_f(6) * r.word_f(10)))).str());
    MESS_PRI(8);
  }
}

EbearRec& ebear_rec(int b) { return g_ebear(b); }

}  // namespace

StatTable<FoundRec>& FOUND_TAB() { return g_found; }
StatTable<EbearRec>& EBEAR_TAB() { return g_ebear; }
int FOUND_COUNT() { return g_found.count(); }

int EBEAR_COUNT() { return g_ebear.count(); }
// Callers count words from 1 and the record from 0, hence the minus one: EBEAR_F(b, 7) reads
// word_f(6), which is EMO. The caller picks the integer or real form to suit the word; words 2 and
// 3 are integers, 4 to 11 reals.
int32_t EBEAR_I(int b, int word) { return ebear_rec(b).word_i(word - 1); }
float EBEAR_F(int b, int word) { return ebear_rec(b).word_f(word - 1); }
void EBEAR_SET_I(int b, int word, int32_t v) { ebear_rec(b).set_i(word - 1, v); }
void EBEAR_SET_F(int b, int word, float v) { ebear_rec(b).set_f(word - 1, v); }
// Uses the record's own zero-based setters: index 2 is word 3, and 3 + c covers words 4 to 6.
// EBEAR_DMA does not fill these four words, so a record has no internal element or axis until it
// is bound here.
void EBEAR_BIND(int b, int element, const float axis[3]) {
  EbearRec& r = ebear_rec(b);
  r.set_i(2, element);
  for (int c = 0; c < 3; ++c) r.set_f(3 + c, axis[c]);
}

// Gathers the items in a local record and appends it only after the last one, so the table never
// receives a half-read statement. The order of the items does not matter, and a repeated key
// overwrites the earlier value.
KTR_READER(FOUND_DMA) {
  FoundRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // When a control item is handled the reader returns at once: data read earlier in the same
    // statement is dropped and no record is added.
    if (reader::control_item(it, k, kFoundControl, [] { g_found.ini(); }, [](int) { found_print(); })) return;
    // A null pointer means that the item is none of the five numeric keys and goes on to the
    // location tests.
    double* field = it.starts_with("CNM=")   ? &work.cnm
                    : it.starts_with("CTM=") ? &work.ctm
                    : it.starts_with("FCO=") ? &work.fco
                    : it.starts_with("TNM=") ? &work.tnm
                    : it.starts_with("TMA=") ? &work.tma
                                             : nullptr;
    if (field != nullptr) {
      // The number is read in single precision and then widened, so FCO=0.8 is stored as about
      // 0.800000012.
      float v = 0.0f;
      if (!reader::realp_item(it, v)) found_bad(it);
      *field = v;
    } else if (it == "LAR=BC") {
      // Only BC is accepted here; another LAR= value falls through to found_bad.
      work.lar = -1;
    } else if (it.starts_with("LOA=")) {
      int v = 0;
      if (!reader::first_number(it, v)) found_bad(it);
      work.loa = v;
    } else {
      found_bad(it);
    }
  }
  g_found.append(work);
}

// Builds one record as a pattern and appends a copy for each element of ELX, so all bearings of a
// statement share their moduli, area and strains.
KTR_READER(EBEAR_DMA) {
  EbearRec work;
  std::vector<int> elements;
  float sit = 0.0f;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kEbearControl, [] { g_ebear.ini(); }, [](int) { ebear_print(); })) return;
    // One-based word number of the key's value, with 0 for an item that is none of these four;
    // set_f below takes it less one, so EMO= goes to index 6.
    const int word = it.starts_with("ARE=")   ? 9
                     : it.starts_with("EMO=") ? 7
                     : it.starts_with("GMO=") ? 8
                     : it.starts_with("EPI=") ? 10
                                              : 0;
    if (word > 0) {
      float v = 0.0f;
      if (!reader::realp_item(it, v)) ebear_bad(it);
      work.set_f(word - 1, v);
    } else if (it.starts_with("SIT=")) {
      // The stress is kept aside because EMO may follow it in the statement; it becomes a strain
      // only after all items are read.
      if (!reader::real_item(it, sit)) ebear_bad(it);
    } else if (it.starts_with("ELX=")) {
      std::array<Range, 16> r{};
      // n goes in as the room in r, 16 entries, and is then used as the number of entries found.
      int n = static_cast<int>(r.size()), st = 0;
      ITEM_RANGES(it.raw(), n, r, st);
      if (st < 0) ebear_bad(it);
      // A second ELX= in the same statement replaces the first list.
      elements.clear();
      for (int j = 0; j < n; ++j) elements.push_back(r[static_cast<std::size_t>(j)].from);
    } else {
      ebear_bad(it);
    }
  }
  // The threshold in single precision, kept a second time for the restore of each design case.
  const float threshold = sit / work.word_f(6);
  // Without ELX= the list is empty and no record is added. Only word 2 changes from one pass to
  // the next.
  for (int e : elements) {
    work.set_i(1, e);
    // Indices 10 and 12 are words 11 and 13. With SIT=1000 and EMO=3.6E6 both get about 2.778E-4;
    // word 11 may be changed later, while word 13 keeps the starting value.
    work.set_f(10, threshold);
    work.set_f(12, threshold);
    g_ebear.append(work);
  }
}

}  // namespace ktr
