// MODEL_PRE, NTHIC_CRE and the stress-point rewrite of the sandwich elements.
#include "program/analysis/model_pre.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/common/nonli_data.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// Word positions in the shell-section record, counted from 1 as wf and wi take them.
constexpr int W_SIGN = 5, W_ELEMENT = 15, W_ELEMENT_NO = 25, W_THICK = 1481;
// One stress point: three leading words, the force and moment factors, then two groups of nine
// words (3 + 2 + 9 + 9).
constexpr int POINT_WORDS = 23;

const std::string& label() {
  static const std::string s = analysis_label("MODEL_PRE");
  return s;
}

std::string pfh(std::string_view part, int f, int h) {
  return (plat::Line() << plat::A(part, 8) << plat::A("  FS=") << plat::I(4, f) << plat::A("  HS=") << plat::I(4, h)).str();
}

// The kind name of a code, or the code itself when it names no kind.
std::string kind_text(int code) {
  // Guards kind_name against codes it may not know, since the code comes from the file and ends up
  // in an error message.
  if (code >= 1 && code <= 10) return std::string(kind_name(code));
  return (plat::Line() << plat::I(8, code)).str();
}

// The global number of section `local` of the OLC-file on unit 34, and back.
int global_of(int local) {
  const OlcState& s = olc();
  // With a single OLC-file the two numberings are the same. Otherwise the first global number of
  // the current file is the offset: if the file starts at 101, local section 3 is global 103.
  if (s.n_olc <= 1 || s.cur_olc < 1) return local;
  return s.sr_olc[static_cast<std::size_t>(s.cur_olc - 1)][0] + local - 1;
}
// Counts from the file that is current at the time of the call, so it gives the right number only
// while the file holding the section is current.
int local_of(int global) {
  const OlcState& s = olc();
  if (s.n_olc <= 1 || s.cur_olc < 1) return global;
  return global - s.sr_olc[static_cast<std::size_t>(s.cur_olc - 1)][0] + 1;
}

// There is no return after ERROR_STOP: the function relies on it not coming back.
double field_or_stop(const Card& c, int k, CardFileId f, long long rec) {
  double v = 0.0;
  if (c.field(k, v)) return v;
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR : field") << plat::I(2, k) << plat::A(" of record No.") << plat::I(9, rec)
                          << plat::A(" of ") << plat::A(card_file(f).file) << plat::A(" is not a number")).str());
  mb.set(3, " ", trimmed(c.text()));
  mb.set(4, "    subr. MODEL_PRE");
  ERROR_STOP(4);
}

// An element's card record on GELMT.NLI or GELRE.NLI; an element without one stops the run.
int card_record(const std::vector<std::int32_t>& index, int e, std::string_view card) {
  // e must already be within 1 to N_ELEMS; here only a missing card, an entry of 0 or less, is
  // caught.
  const int r = index[static_cast<std::size_t>(e - 1)];
  if (r > 0) return r;
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR : element No.") << plat::I(9, e) << plat::A(" of a variable stiffness section has no ")
                          << plat::A(card) << plat::A(" card on the T-file")).str());
  mb.set(3, "    subr. MODEL_PRE");
  ERROR_STOP(3);
}

// The material table from MISOS.NLI, read pairwise: head card (material, m1, m2, m3), then
// its continuation card (m4, m5); an odd last record is not read.
void read_materials(AnalysisModel& m) {
  const int M = std::max(m.MAX_MATNO, 0);
  std::vector<MisoRec>& miso = YQ_MODEL().MISO;
  assign_or_stop(miso, static_cast<std::size_t>(M), MisoRec{}, -1, "MODEL_PRE");
  // Marks which materials had a card. Without it a gap in the numbering would look like a material
  // with default values; MODEL_PRE tests the mark before it uses an entry.
  assign_or_stop(m.material_read, static_cast<std::size_t>(M), char{0}, -1, "MODEL_PRE");
  Card h, c;
  for (int p = 1; p <= card_count(CARD_MISOS) / 2; ++p) {
    card_read(CARD_MISOS, 2 * p - 1, h, label());
    card_read(CARD_MISOS, 2 * p, c, label());
    // Converted before the card names are tested, so a head card whose first field is no number
    // stops with the field message and not with the one below.
    const int mat = card_trunc(field_or_stop(h, 1, CARD_MISOS, 2 * p - 1));
    if (!h.is("MISOSEL") || !c.continuation() || mat < 1 || mat > M) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : records No.") << plat::I(9, 2 * p - 1) << plat::A(" and")
                              << plat::I(9, 2 * p) << plat::A(" of MISOS.NLI are no MISOSEL card with its continuation card")).str());
      mb.set(3, " ", trimmed(h.text()));
      mb.set(4, " ", trimmed(c.text()));
      mb.set(5, "    a MISOSEL record of the T-file must have one continuation card and a material No. from 1 on");
      ERROR_STOP(5);
    }
    // A material number that occurs twice keeps the values of its last pair of cards.
    MisoRec& r = miso[static_cast<std::size_t>(mat - 1)];
    r.e = static_cast<float>(field_or_stop(h, 2, CARD_MISOS, 2 * p - 1));
    r.nu = static_cast<float>(field_or_stop(h, 3, CARD_MISOS, 2 * p - 1));
    r.rho = static_cast<float>(field_or_stop(h, 4, CARD_MISOS, 2 * p - 1));
    r.unused = static_cast<float>(field_or_stop(c, 1, CARD_MISOS, 2 * p));
    r.alpha = static_cast<float>(field_or_stop(c, 2, CARD_MISOS, 2 * p));
    m.material_read[static_cast<std::size_t>(mat - 1)] = 1;
  }
}

// The stress points of a sandwich element's section: the section is current in GSEC_REC.
void rewrite_points(int kind_new, int count, int group, int stride, float force, float moment) {
  // Replaces the section's stress points by group x 6 points, six levels through the thickness for
  // each of `group` positions. The factors share out the same total: 1 x 0.5, 4 x 0.125 and 3 x
  // 0.1667 all give about 0.5 per level. The change is in memory only until put_section writes it.
  GsecRec& g = olc().gsec;
  const float t = g.wf(W_THICK);
  // Thickness of one of the three equal layers.
  const float a = static_cast<float>(static_cast<double>(t) / 3.0);
  const float s = g.wf(W_SIGN);
  // The first point is the pattern for all new ones and is overwritten in the first pass of the
  // loop, so it has to be copied beforehand.
  std::array<std::uint32_t, POINT_WORDS> p1;
  std::memcpy(p1.data(), &g.w[GsecRec::POINTS - 1], sizeof p1);
  const int u = static_cast<std::int32_t>(p1[2]);
  g.set_wi(GsecRec::ETYPE, kind_new);
  g.set_wi(GsecRec::NPOINT, count);
  const float fw = force * a;
  const float ms = moment * s * a;   // -s a, -0.25 s a or -0.333 s a
  int n = 0;
  for (int gp = 1; gp <= group; ++gp)
    for (int k = 1; k <= 6; ++k) {
      // n runs on over all groups, so the points lie one after another: the first at POINTS, the
      // second 23 words later.
      const int at = GsecRec::POINTS + POINT_WORDS * n++;
      std::uint32_t* w = &g.w[static_cast<std::size_t>(at - 1)];
      w[0] = p1[0];
      w[1] = p1[1];
      // With one group (four sections) the points follow the section's own first point.
      const int number = group == 1 ? u + stride * (k - 1) : gp + stride * (k - 1);
      // One group with u = 2 and stride 4 gives 2, 6, 10, 14, 18, 22, so four sections with first
      // points 1 to 4 together cover 1 to 24. Four groups in one section give the same 24 numbers,
      // each once; three groups with stride 3 give 1 to 18.
      w[2] = static_cast<std::uint32_t>(number);
      // The layer thickness enters twice, here and in ms. With t = 0.3, s = 1, force 0.5 and
      // moment -1, a is 0.1, fw is 0.05 and ms is -0.1, so the first level gets 0.1 x -0.6443 x
      // -0.1 = 0.00644.
      const float mw = a * SANDWICH_POINTS[static_cast<std::size_t>(k - 1)] * ms;
      // The record is made of integer words, so the floats are stored by their bit pattern; an
      // assignment would convert them to whole numbers.
      std::memcpy(&w[3], &fw, 4);
      std::memcpy(&w[4], &mw, 4);
      // Both groups of nine words are filled from the pattern's first group.
      for (int c = 0; c < 9; ++c) {
        w[5 + c] = p1[static_cast<std::size_t>(5 + c)];
        w[14 + c] = p1[static_cast<std::size_t>(5 + c)];
      }
    }
}

void put_section(int dsec) {
  // Writes whatever section is in memory under the number of dsec, so dsec must be the section
  // last read.
  const int local = local_of(analysis_section_olc(dsec));
  PUT_GSEC(local, label());
}

[[noreturn]] void element_range_stop(const GsecRec& g, int e, int n) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR found in OLC-file ");
  mb.set(3, (plat::Line() << plat::A("   the FE element No.") << plat::I(9, e) << plat::A(" of a variable stiffness section is outside 1 -")
                          << plat::I(9, n) << plat::A(", the elements of the T-file")).str());
  mb.set(4, "    Part :" + pfh(g.part(), g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC)));
  ERROR_STOP(4);
}

}  // namespace

int analysis_section_olc(int n) {
  const std::vector<std::int32_t>& t = analysis_model().dsec_olc;
  // 0 stands both for a number outside the table and for a design section without a shell section.
  return n >= 1 && static_cast<std::size_t>(n) <= t.size() ? t[static_cast<std::size_t>(n - 1)] : 0;
}

int MORSE_DECK_START(int e, int n) {
  const std::vector<std::int32_t>& t = analysis_model().morse_deck;
  // An empty table means that no model was prepared; the decks are then taken to follow each
  // other, so the third one starts at record 37.
  if (t.empty()) return 18 * (n - 1) + 1;
  return e >= 1 && static_cast<std::size_t>(e) <= t.size() ? t[static_cast<std::size_t>(e - 1)] : 0;
}

int analysis_section_read(int n, std::string_view location) {
  const int g = analysis_section_olc(n);
  if (g <= 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int(" ***ERROR : no shell section of the OLC-file belongs to design section No.", 9, n));
    mb.set(3, "    called from location : ", trimmed(location));
    ERROR_STOP(3);
  }
  // Read first, then converted: local_of depends on the current OLC-file.
  GET_GSEC_SEC(g, location);
  return local_of(g);
}

void NTHIC_CRE(int element, float thick[8]) {
  static const std::string loc = analysis_label("NTHIC_CRE");
  const int n = nl_elm(2, element);
  float t[4] = {0, 0, 0, 0};
  // The element table has room for four sections, and t as well. Each read replaces the current
  // shell section, so the thickness is picked up at once.
  for (int j = 1; j <= n && j <= 4; ++j) {
    analysis_section_read(nl_elm(2 + j, element), loc);
    t[j - 1] = olc().gsec.wf(W_THICK);
  }
  if (n == 4) {
    // Weights that carry the values of four inner points out to the corners (even indices) and
    // mid-sides (odd indices). Each set adds up to 1, p + q - 1 and 2r + 2s, so a constant
    // thickness is kept.
    constexpr float p = 1.8660254f, q = 0.13397461f, r = 0.6830127f, s = -0.1830127f;
    // Sections 1 and 4 lie diagonally opposite, as do 2 and 3. With thicknesses 0.2, 0.2, 0.3, 0.3
    // the first three nodes get 0.163, the fourth 0.25 and the fifth 0.337: the nodes can lie
    // outside the range of the sections.
    thick[0] = p * t[0] + q * t[3] - 0.5f * (t[1] + t[2]);
    thick[1] = r * (t[0] + t[1]) + s * (t[2] + t[3]);
    thick[2] = p * t[1] + q * t[2] - 0.5f * (t[0] + t[3]);
    thick[3] = r * (t[1] + t[3]) + s * (t[0] + t[2]);
    thick[4] = p * t[3] + q * t[0] - 0.5f * (t[1] + t[2]);
    thick[5] = r * (t[2] + t[3]) + s * (t[0] + t[1]);
    thick[6] = p * t[2] + q * t[1] - 0.5f * (t[0] + t[3]);
    thick[7] = r * (t[0] + t[2]) + s * (t[1] + t[3]);
    return;
  }
  // With one to three sections the first one's thickness applies to all eight nodes; without any
  // the result is zero.
  std::fill(thick, thick + 8, n >= 1 ? t[0] : 0.0f);
}

void MODEL_PRE() {
  AnalysisModel& m = analysis_model();
  MessBuf& mb = mess_buf();
  std::vector<std::int32_t>& nl = NL_ELM();
  // The table is filled by counting up from what it holds, so remains of an earlier call would be
  // taken for sections already found.
  std::fill(nl.begin(), nl.end(), 0);
  const int ndsec = dec_counters().ndsec;
  // The zeros mean "no shell section" and, in the next table, "no deck written";
  // analysis_section_olc and MORSE_DECK_START pass them on.
  assign_or_stop(m.dsec_olc, static_cast<std::size_t>(std::max(ndsec, 0)), 0, -1, "MODEL_PRE");
  assign_or_stop(m.morse_deck, static_cast<std::size_t>(m.N_ELEMS), 0, -1, "MODEL_PRE");
  assign_or_stop(m.beiste_face, static_cast<std::size_t>(std::max(ndsec, 0)), std::int8_t{0}, -1, "MODEL_PRE");
  int shells = 0, solids = 0, sandwiches = 0;
  for (int i = 1; i <= ndsec; ++i) {
    GET_DSEC(i, label());
    const SectionCurRecord& sc = SECTION_CUR();
    // The shell section of the design-section block (word 6); a section without one has no
    // element under it.
    if (sc.word_i(SectionCurRecord::kOlcSection) <= 0) continue;
    const std::string part(sc.part());
    const int f = sc.f_section(), h = sc.h_section();
    int local = 0;
    GET_GSEC_PFH(part, f, h, local, "MODEL_PRE");
    if (local <= 0) continue;
    // Entered before the filter below, so a section that stays out of the element table can still
    // be found through analysis_section_olc.
    m.dsec_olc[static_cast<std::size_t>(i - 1)] = global_of(local);
    const GsecRec& g = olc().gsec;
    if (g.wi(1) != 1 || g.wi(2) != 1) continue;
    const int e = g.wi(W_ELEMENT), a = g.wi(GsecRec::ETYPE);
    // Has to come before the first nl_elm access, which uses e as an index.
    if (e < 1 || e > m.N_ELEMS) element_range_stop(g, e, m.N_ELEMS);
    if (nl_elm(1, e) == 0) {
      if (a == 7 || a == 8 || a == 9 || a == 10) {
        ++(a <= 8 ? shells : sandwiches);
        // The first section found sets the kind for the whole element; later sections are only
        // added to its list, and their own kind is not compared with it.
        nl_elm(1, e) = a;
        nl_elm(2, e) = 1;
        nl_elm(3, e) = i;
      } else if (a == 3 || a == 4) {
        // Solids are counted but not entered. Their kind word stays 0, so the loop over the
        // elements passes them by.
        ++solids;
      } else {
        mb.set(2, "***ERROR found in OLC-file ");
        mb.set(3, "   illegal variable stiffness element found   ");
        mb.set(4, "   must be either 8- or 6-nodes shell elements ");
        mb.set(5, "    Part :" + pfh(part, f, h) + "  TYP=" + kind_text(a));
        ERROR_STOP(5);
      }
    } else {
      const int k = nl_elm(2, e);
      // Words 3 to 6 hold the section numbers; a fifth would go to word 7, so the run stops before
      // anything is stored.
      if (k == 4) {
        mb.set(2, "***ERROR found in OLC-file ");
        mb.set(3, (plat::Line() << plat::A("   more than 4 sections was found in element No. :") << plat::I(6, g.wi(W_ELEMENT_NO))).str());
        mb.set(4, "   section No. 5 : Part :" + pfh(part, f, h));
        mb.set(5, (plat::Line() << plat::A("   SEC,ETYP,NSE ") << plat::I(4, i) << plat::I(4, a) << plat::I(4, 5)).str());
        ERROR_STOP(5);
      }
      nl_elm(2, e) = k + 1;
      // The second section (k = 1) goes to word 4. Since i only rises, the numbers stand in
      // ascending order.
      nl_elm(k + 3, e) = i;
    }
  }
  if (NONLI_NSR() >= 1 && shells + solids + sandwiches == 0) {
    mb.set(2, "***ERROR : a variable stiffness FEM-analysis is defined in the NONLI statement");
    mb.set(3, "           but no variable stiffness elements are found in OLC-file");
    mb.set(4, "           Variable Stiffness elements are defined by SHSEC ... ET=VS");
    ERROR_STOP(4);
  }
  m.shell_elements = shells;
  m.solid_elements = solids;
  // Must precede the loop over the elements, which tests material_read and lets MORSE_ELA take the
  // elastic values from MISO.
  read_materials(m);

  // New material numbers start above the highest one of the T-file: with MAX_MATNO = 12 the first
  // converted shell gets 13, the next 14.
  int next = m.MAX_MATNO;
  Card c;
  for (int e = 1; e <= m.N_ELEMS; ++e) {
    const int kind = nl_elm(1, e);
    if (kind <= 0) continue;
    // Done for every element in the table, including those that were sandwich elements already.
    NTHIC_CRE(e, &m.NL_THI[static_cast<std::size_t>(8 * (e - 1))]);
    const int rel = card_record(m.GELMT_INDX, e, "GELMNT1");
    card_read(CARD_GELMT, rel, c, label());
    const int type = card_trunc(field_or_stop(c, 3, CARD_GELMT, rel));
    // Only types 28 and 26 are changed; a card with another type is written back with the type it
    // had.
    if (type == 28) c.set_field(3, 29.0);
    else if (type == 26) c.set_field(3, 27.0);
    card_write(CARD_GELMT, rel, c, label());
    // Elements that came in as kind 9 or 10 end here: they keep their material and stress points,
    // and their deck start stays 0.
    if (kind != 7 && kind != 8) continue;
    const int rer = card_record(m.GELRE_INDX, e, "GELREF1");
    card_read(CARD_GELRE, rer, c, label());
    const int old = card_trunc(field_or_stop(c, 2, CARD_GELRE, rer));
    // Protects MORSE_ELA, which uses the number as an index into MISO without a check of its own.
    if (old < 1 || old > m.MAX_MATNO || !m.material_read[static_cast<std::size_t>(old - 1)]) {
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : material No.") << plat::I(9, old) << plat::A(" of element No.") << plat::I(9, e)
                              << plat::A(" (a variable stiffness shell) has no MISOSEL card on the T-file")).str());
      mb.set(3, " ", trimmed(c.text()));
      ERROR_STOP(3);
    }
    ++next;
    // One number per element, not per old material: two shells that shared a material get separate
    // decks, so each can later carry the mean stiffness of its own sections.
    c.set_field(2, next);
    card_write(CARD_GELRE, rer, c, label());
    MORSE_ELA(e, old, next);
    // The table now shows the sandwich kind, while the local `kind` keeps the old code for the
    // choices below.
    nl_elm(1, e) = kind == 7 ? 9 : 10;
    const int n = nl_elm(2, e);
    // With four sections each one stands for one position and gets six points; the number of its
    // first point tells which position it is.
    if (kind == 7 && n == 4) {
      for (int j = 1; j <= 4; ++j) {
        const int s = nl_elm(2 + j, e);
        // The read is needed even for the first section, as each pass leaves another one current.
        analysis_section_read(s, label());
        rewrite_points(9, 6, 1, 4, 0.5f, -1.0f);
        put_section(s);
      }
    } else {
      // In all other cases the element's first section takes the points of all positions, 4 x 6 =
      // 24 for kind 7 and 3 x 6 = 18 for kind 8; further sections are left as they are.
      const int s = nl_elm(3, e);
      analysis_section_read(s, label());
      if (kind == 7) rewrite_points(9, 24, 4, 4, 0.125f, -0.25f);
      else rewrite_points(10, 18, 3, 3, 0.1667f, -0.333f);
      // Written back before the next element is handled, since its reads replace the section in
      // memory.
      put_section(s);
    }
  }
}

}  // namespace ktr
