// Cards, E16.8 fields, the card files and the card reader.
#include "program/analysis/cards.h"
#include "program/run/run_reset.h"

#include <cmath>
#include <limits>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

constexpr CardFileInfo kFiles[CARD_FILES] = {
    {42, "GENER.NLI"}, {43, "GNODE.NLI"}, {44, "GCORD.NLI"}, {45, "GELMT.NLI"}, {46, "GELTH.NLI"},
    {47, "GELRE.NLI"}, {48, "BNBCD.NLI"}, {49, "MISOS.NLI"}, {50, "MORSE.NLI"}, {52, "MORSO.NLI"},
    {55, "LCASE.NLI"}, {69, "BNDOF.NLI"}, {61, "BEIST.NLI"}, {62, "BELLO.NLI"}, {63, "BEUSL.NLI"},
    {64, "BGRAV.NLI"}, {65, "BNACL.NLI"}, {66, "BNDIS.NLI"}, {67, "BNLOD.NLI"}, {68, "BRIGA.NLI"},
    {56, "LCOMB.NLI"}, {57, "TPLOA.NLI"}, {58, "WPLOA.NLI"}};

std::array<int, CARD_FILES> g_counts{};

int saturate(double v) {
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (!(v == v)) return 0;
  if (v <= lo) return std::numeric_limits<int>::min();
  if (v >= hi) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

std::uint64_t name_key(std::string_view n) {
  char b[8];
  std::memset(b, ' ', 8);
  std::memcpy(b, n.data(), std::min<std::size_t>(n.size(), 8));
  std::uint64_t k = 0;
  std::memcpy(&k, b, 8);
  return k;
}

struct NameTable {
  std::array<std::pair<std::uint64_t, CardKind>, 64> e{};
  int n = 0;
  void add(std::string_view name, CardKind k) { e[static_cast<std::size_t>(n++)] = {name_key(name), k}; }
  NameTable() {
    add("", CardKind::blank);
    add("IEND", CardKind::iend);
    add("GNODE", CardKind::gnode);
    add("GCOORD", CardKind::gcoord);
    add("GELMNT1", CardKind::gelmnt1);
    add("GELTH", CardKind::gelth);
    add("GELREF1", CardKind::gelref1);
    add("BNBCD", CardKind::bnbcd);
    add("BNDOF", CardKind::bndof);
    add("MISOSEL", CardKind::misosel);
    add("MORSSEL", CardKind::morssel);
    add("MORSSOL", CardKind::morssol);
    add("TDSETNAM", CardKind::tdsetnam);
    add("GSETMEMB", CardKind::gsetmemb);
    add("BNTRCOS", CardKind::bntrcos);
    for (std::string_view m : {"MAXDMP", "MAXSPR", "MCNT", "MGDAMP", "MGLDAMP", "MGLMASS", "MGMASS",
                               "MISOAL", "MISOEML", "MISOHL", "MISOHNL", "MISOPL", "MISTEL", "MORSMEL",
                               "MSHGLSP", "MTEMP", "MTENONL", "MTRMEL", "MTRSEL", "MTRSOL", "MGSPRNG"})
      add(m, CardKind::material);
    for (std::string_view u : {"BELLAX", "BELOAD1", "BEUVLO", "BEWAKIN", "BEWALO1", "BNLOAX", "BNTEMP",
                               "BNWALO", "BRIGDI", "BRIGVE"})
      add(u, CardKind::unsupported);
    add("BEISTE", CardKind::beiste);
    add("BELLO2", CardKind::bello2);
    add("BEUSLO", CardKind::beuslo);
    add("BGRAV", CardKind::bgrav);
    add("BNACCLO", CardKind::bnacclo);
    add("BNDISPL", CardKind::bndispl);
    add("BNLOAD", CardKind::bnload);
    add("BRIGAC", CardKind::brigac);
  }
};

}  // namespace

CardKind card_kind(const Card& c) {
  static const NameTable t;
  std::uint64_t k = 0;
  std::memcpy(&k, c.c.data(), 8);
  for (int i = 0; i < t.n; ++i)
    if (t.e[static_cast<std::size_t>(i)].first == k) return t.e[static_cast<std::size_t>(i)].second;
  return CardKind::other;
}

void card_stop(std::string_view file, long long line, const Card& c, std::string_view what) {
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR found when reading ") << plat::A(file) << plat::A(", line No.")
                          << plat::I(9, line) << plat::A(" :")).str());
  mb.set(3, " ", trimmed(c.text()));
  mb.set(4, "    ", what);
  ERROR_STOP(4);
}

double card_number(const Card& c, int k, std::string_view file, long long line) {
  double v = 0.0;
  if (!c.field(k, v)) {
    std::string_view f = trimmed(c.field_text(k));
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    card_stop(file, line, c,
              "field " + std::to_string(k) + " of the " + std::string(trimmed(c.name())) + " card is not a number: \"" +
                  std::string(f) + "\"");
  }
  return v;
}

bool read_e16_8(std::string_view field, double& v) {
  // The common forms: a blank field, or a number written with its point.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) {
    v = 0.0;
    return true;
  }
  double r = 0.0;
  if (!plat::read_real_field(field, r, 8)) return false;
  v = r;
  return true;
}

void put_e16_8(char* out16, double v) {
  thread_local std::string s;
  s.clear();
  plat::put_E(s, 16, 8, v);
  std::memcpy(out16, s.data(), 16);
}

int card_nint(double v) { return saturate(std::round(v)); }
int card_trunc(double v) { return saturate(std::trunc(v)); }

bool Card::field(int k, double& v) const { return read_e16_8(field_text(k), v); }

void Card::set_field(int k, double v) { put_e16_8(c.data() + 8 + 16 * (k - 1), v); }

const CardFileInfo& card_file(CardFileId f) { return kFiles[f]; }

int& card_count(CardFileId f) { return g_counts[static_cast<std::size_t>(f)]; }

void card_counts_reset() {
  const int tploa = g_counts[CARD_TPLOA], wploa = g_counts[CARD_WPLOA];
  g_counts.fill(0);
  g_counts[CARD_TPLOA] = tploa;
  g_counts[CARD_WPLOA] = wploa;
}

std::string analysis_label(std::string_view routine) {
  std::string s = "    subr. " + std::string(routine);
  s.resize(80, ' ');
  return s;
}

void card_files_create(std::string_view location) {
  auto make = [&](int unit, std::string_view name, std::string_view status, int words) {
    plat::unit_close(unit);   // a file of an earlier road on the unit goes first
    const int ios = OPEN_DA(unit, name, "UNFORMATTED", status, words);
    if (ios != 0) OPEN_ERR(unit, name, ios, location);
    note_work_file(plat::unit_path(unit));
  };
  for (const CardFileInfo& f : kFiles) make(f.unit, f.file, "NEW", CARD_LEN / 4);
  // The node loads go to a file of a unique name made exclusively in the scratch folder (never
  // a file "SCRATCH" of the work folder, which may be the user's).
  make(CARD_SCRATCH_UNIT, "SCRATCH", "SCRATCH", 12);
}

void card_append(CardFileId f, const Card& c, std::string_view location) {
  const int n = ++g_counts[static_cast<std::size_t>(f)];
  write_rec_or_stop(kFiles[f].unit, n, c.c.data(), CARD_LEN, location);
}

void card_read(CardFileId f, long long rec, Card& c, std::string_view location) {
  read_rec_or_stop(kFiles[f].unit, rec, c.c.data(), CARD_LEN, location);
}

void card_write(CardFileId f, long long rec, const Card& c, std::string_view location) {
  write_rec_or_stop(kFiles[f].unit, rec, c.c.data(), CARD_LEN, location);
}

int CardReader::next(Card& c) {
  if (back_) {
    back_ = false;
    c = last_;
    return 0;
  }
  const int st = plat::unit_read_line(unit_, buf_);
  if (st != 0) return st;
  ++line_;
  last_ = Card::from_line(buf_);
  c = last_;
  return 0;
}

int CardReader::rewind() {
  back_ = false;
  line_ = 0;
  return plat::unit_rewind(unit_);
}

namespace {
const RunReset cards_reset_at_run_start([] { g_counts.fill(0); });
}  // namespace

}  // namespace ktr
