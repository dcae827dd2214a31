// The legend text of a plot file, line by line.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotfiles/plot_legend.h"

using namespace ktr;

namespace {

// The lines of the text without the "\0" end (which must be there, right after a line feed).
std::vector<std::string> lines_of(const std::string& t) {
  // The "\\0" in the next checks is two visible characters, a backslash and a zero, not a NUL
  // byte; with the line feed before them they make the three bytes asked for here.
  EXPECT_GE(t.size(), 3u);
  EXPECT_EQ(t.substr(t.size() - 3), "\n\\0");
  // Lines must end in a bare line feed: getline would leave a carriage return at the end of each
  // string and the comparisons would fail.
  EXPECT_EQ(t.find('\r'), std::string::npos);
  std::vector<std::string> out;
  // Only the backslash and the zero are cut. The line feed before them stays, so getline closes
  // the last line without adding an empty one.
  std::istringstream in(t.substr(0, t.size() - 2));
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// The sections that end both expected texts below. They do not depend on the settings of the
// legend, so each test appends them after its own lines.
const std::vector<std::string> kFaces = {
    "$LABELS CZ-FA$",
    "0                   No Compr. Zone",
    "1                   FACE 0",
    "2                   FACE 1",
    "3                   FACE 2",
    "4                   Full Compr. Zone",
    "5                   No Criteria specified",
    "$LABELS CT-FA$",
    "0                   No Crack",
    "1                   FACE 1",
    "2                   FACE 2",
    "$LABELS NC-FA$",
    "0                   FA-CZ 0",
    "1                   FA-CZ 1",
    "2                   FA-CZ 2",
    "3                   Full Compr. Zone",
    "4                   FA-CT 1",
    "5                   FA-CT 2",
};

// Property lists that are never set leave out their sections altogether, key line included. The
// block table maps part p to p + parts: with two parts 1 goes to 3 and 2 to 4, with one part (next
// test) 1 goes to 2.
TEST(PlotLegend, NoPropertySections) {
  PlotLegend l;
  l.version = "2.1.0";
  l.parts = 2;
  // A single case gives no GDC section, so the face lists follow the block table directly.
  l.cases = {"only case"};
  std::vector<std::string> want = {"$KESTRUN_v2.1.0      $", "$ELEM_BLOCK_ID_TO_FHNODE_BLOCK_ID$",
                                   "1            3           ", "2            4           "};
  want.insert(want.end(), kFaces.begin(), kFaces.end());
  EXPECT_EQ(lines_of(plot_legend_text(l)), want);
}

// Compares the whole text, so the order of the sections counts as much as their lines. The version
// is padded to 11 characters before the closing dollar sign, which keeps that line equally long
// for "2.1.0" and "2.1.0D".
TEST(PlotLegend, ListsLevelsAndCases) {
  PlotLegend l;
  l.version = "2.1.0D";
  l.parts = 1;
  // With three levels the thickness, rebar and tendon lists are expected with four rows and the
  // recon list with three; rows beyond the given values show zero.
  l.numlev = 3;
  // One label comes short and one already padded; both must come out ten characters wide.
  l.cmat = std::vector<std::string>{"B45", "B35       "};
  l.rebar_labels = std::vector<std::string>{"NO REBAR", "B500 12 c150"};
  l.tendon_labels = std::vector<std::string>{"NO TENDON"};
  l.stirrup_labels = std::vector<std::string>{"S1"};
  l.thickness = std::vector<float>{0.25f, 0.35f};
  // Areas are cut to whole numbers, not rounded: 1256.9 is written as 1256 and the tendon's 99.99
  // as 99. Thicknesses keep three decimals.
  l.rebar_area = std::vector<float>{0.0f, 1256.9f};
  l.recon_area = std::vector<float>{750.0f};
  l.tendon_area = std::vector<float>{0.0f, 99.99f};
  l.stirrup_area = std::vector<float>{10.0f};
  l.stirrup_overflow = true;    // both shear sections go
  // Cases are listed under their state numbers, case c as c + 2, so the three become 3, 4 and 5
  // after the fixed entry 0.
  l.cases = {"case one", "case two", "fatigue"};
  const std::vector<std::string> got = lines_of(plot_legend_text(l));
  std::vector<std::string> want = {
      "$KESTRUN_v2.1.0D     $",
      "$ELEM_BLOCK_ID_TO_FHNODE_BLOCK_ID$",
      "1            2           ",
      "$LABELS LABEL-CMAT$",
      "1            B45       ",
      "2            B35       ",
      "$LABELS LABEL-REBAR$",
      "1            NO REBAR        ",
      "2            B500 12 c150    ",
      "$LABELS LABEL-TENDON$",
      "1            NO TENDON       ",
      "$LABELS THICKNESS$",
      "1                0.250   ",
      "2                0.350   ",
      "3                0.000   ",
      "4                0.000   ",
      "$LABELS AREA-REBAR$",
      "1            0           ",
      "2            1256        ",
      "3            0           ",
      "4            0           ",
      "$LABELS AREA-RECON$",
      "1            750         ",
      "2            0           ",
      "3            0           ",
      "$LABELS AREA-TENDON$",
      "1            0           ",
      "2            99          ",
      "3            0           ",
      "4            0           ",
      "$LABELS GDC$",
      "0                   None",
      "3            case one",
      "4            case two",
      "5            fatigue",
  };
  want.insert(want.end(), kFaces.begin(), kFaces.end());
  EXPECT_EQ(got, want);

  // Rebar labels off: neither rebar key; tendon overflow keeps the tendon labels only.
  l.rebar_labels_on = false;
  // The same legend is changed step by step, so every setting not touched here still holds from
  // above, the stirrup overflow included.
  l.tendon_overflow = true;
  l.thickness_labels_on = false;
  const std::string t = plot_legend_text(l);
  EXPECT_EQ(t.find("LABEL-REBAR"), std::string::npos);
  EXPECT_EQ(t.find("AREA-REBAR"), std::string::npos);
  EXPECT_EQ(t.find("AREA-TENDON"), std::string::npos);
  EXPECT_EQ(t.find("THICKNESS"), std::string::npos);
  EXPECT_NE(t.find("$LABELS LABEL-TENDON$"), std::string::npos);
  // The stirrup keys carry their two blanks.
  l.stirrup_overflow = false;
  // The stirrup label and area were set from the start, so clearing the flag is enough to bring
  // both sections back. The line feeds in the searched strings tie each key line to the row right
  // after it.
  const std::string u = plot_legend_text(l);
  EXPECT_NE(u.find("\n$LABELS LABEL-SHEAR  $\n1            S1              \n"), std::string::npos);
  EXPECT_NE(u.find("\n$LABELS AREA-SHEAR  $\n1            10          \n"), std::string::npos);
}

TEST(PlotLegend, CaseTexts) {
  // Case texts are laid out by column: the first 18 characters, then the title from index 21 on.
  std::string wave(80, ' ');
  wave.replace(0, 19, "BAS3  1     +  30.");
  wave.replace(21, 10, "wave crest");
  std::string calm(80, ' ');
  calm.replace(0, 4, "BAS1");
  calm.replace(15, 4, "  * ");   // no wave phase
  calm.replace(21, 4, "dead");
  const std::string w = legend_case_text(wave);
  EXPECT_EQ(w.substr(0, 20), "  BAS3  1     +  30.");
  EXPECT_EQ(w.substr(20, 5), " DEG ");
  EXPECT_EQ(w.substr(25, 10), "wave crest");
  // 20 characters of indented head, 5 of " DEG " and the 59 columns from index 21 to 79 make 84.
  EXPECT_EQ(w.size(), 84u);
  const std::string c = legend_case_text(calm);
  EXPECT_EQ(c.substr(0, 20), "  " + calm.substr(0, 18));
  EXPECT_EQ(c.substr(20, 4), "dead");
  // Without the degree text the title moves up to index 20, and 20 + 59 gives 79.
  EXPECT_EQ(c.size(), 79u);
  const std::string s = legend_step_text("LC 7", "stage two");
  // Two fields of 80: the first text is set flush right and ends at index 79, the second starts at
  // index 80.
  EXPECT_EQ(s.size(), 160u);
  EXPECT_EQ(s.substr(76, 4), "LC 7");
  EXPECT_EQ(s.substr(80, 9), "stage two");
}

}  // namespace
