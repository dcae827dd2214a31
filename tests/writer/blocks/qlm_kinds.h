// The block kinds of plots, transformations, beams, properties and sets: one block of each
// writable kind with the ASCII text and the binary bytes its record tables give, the
// hand-written fixtures of the read-only kinds, and a description of every value these kinds
// read, so that files of different forms can be compared.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qlm_model.h"
#include "writer/blocks/qlm2dplotblocks.h"
#include "writer/blocks/qlmbeamblocks.h"
#include "writer/blocks/qlmcolorblocks.h"
#include "writer/blocks/qlmpositionresultblocks.h"
#include "writer/blocks/qlmpropertiesblock.h"
#include "writer/blocks/qlmsetblocks.h"
#include "writer/blocks/qlmtransformationresultblocks.h"
#include "writer/blocks/qlmviewerblocks.h"
#include "writer/blocks/qlmvisibilityblock.h"

namespace qlmtest {

// One entry ties together three descriptions of the same block: the calls that build it, its ASCII
// text and its binary bytes. A change to one of them needs the same change in the others. The
// entries are initialized by position, so the order of the fields matters, and bStored may be left
// out at the end.
struct Kind {
  const char* pszName;
  // Each call creates a new block, which the caller has to hand on, as write_kinds does to the
  // parser.
  std::function<QLMBlock*()> make;
  // The block's text in an ASCII file; null for a kind of binary files only.
  const char* pszAscii;
  // The type word and the ID open the block in a binary file. The ID has to equal the one given to
  // the constructor in make and the one in the ASCII text.
  int iTypeWord;
  int iID;
  // The record behind its two size words, and the data section.
  std::function<void(Bytes& rec, Bytes& sec)> binary;
  // The values stand behind the record as they are (no section, no prefix).
  bool bStored = false;
};

// The step is allocated here and handed to the block through AddStep. By default it has no name
// and no time: the ASCII text then lacks %STEPNAME and %STEPTIME, while the binary section still
// holds an empty name and the undefined float.
inline QLMResultStep* make_step(int iNumber, std::initializer_list<int> ids, const char* pszName = "",
                                float fTime = QL_UNDEFINED_FLOAT) {
  auto* p = new QLMResultStep();
  p->iStepNumber = iNumber;
  p->sName = pszName;
  p->fTime = fTime;
  for (int id : ids) p->aiResultBlockIDs.Append(id);
  return p;
}

inline QLIntArray int_array(std::initializer_list<int> values) {
  QLIntArray a;
  for (int v : values) a.Append(v);
  return a;
}

inline QLFloatArray float_array(std::initializer_list<float> values) {
  QLFloatArray a;
  for (float v : values) a.Append(v);
  return a;
}

// The order of the list is the order of the blocks in a file. write_kinds, kinds_ascii and
// kinds_binary walk the same list, which is what makes a written file comparable with the expected
// one. The block IDs differ from each other, from 3 to 16.
inline std::vector<Kind> kinds() {
  // The lambdas that need this value capture it by copy, because they are called after this
  // function has returned.
  const float U = QL_UNDEFINED_FLOAT;
  std::vector<Kind> v;
  v.push_back({"visibility",
               [] {
                 auto* p = new QLMTessraVisibilityBlock(nullptr, 3);
                 p->SetName(QLString("Vis"));
                 // The number of steps is set first, since SetStep addresses a step by its index.
                 // The index is not the step number: index 1 holds step 4.
                 p->SetNumSteps(2);
                 p->SetStep(0, 1, QLString("Dead"), 0.5f, int_array({1, 2}));
                 // A step without name, time and items is the edge case. In ASCII just its %STEP
                 // line remains; in binary it keeps its full head with an item count of 0.
                 p->SetStep(1, 4, QLString(""), QL_UNDEFINED_FLOAT, QLIntArray());
                 return p;
               },
               "*TESSRAVISIBILITY 3\n%NAME \"Vis\"\n%STEP 1\n%STEPNAME \"Dead\"\n%STEPTIME 0.5\n1, 2\n%STEP 4\n\n",
               1012, 3,
               [U](Bytes& rec, Bytes& sec) {
                 rec.name("Vis").i(1).i(2);
                 // Each step is stored as number, name, time, item count and items, so the two
                 // items of step 1 are followed directly by the number 4 of the next step.
                 sec.i(1).name("Dead").f(0.5f).i(2).i(1).i(2).i(4).name("").f(U).i(0);
               }});
  v.push_back({"2D plot series",
               [] {
                 auto* p = new QLM2DPlotSeriesBlock(nullptr, 4);
                 p->SetName(QLString("Plot"));
                 p->SetXAxisName(QLString("t"));
                 p->SetYAxisName(QLString("u"));
                 // One of the six axis values is set. The ASCII text names just that one, while
                 // the binary record has room for six and holds 0 for the others.
                 p->SetAxisValue(QLM_XAXIS_MIN, 0.5f);
                 p->SetNumSeries(2);
                 p->SetSeriesName(0, QLString("A"));
                 p->AddValue(0, 1, 2);
                 p->AddValue(0, 3, 4);
                 p->SetSeriesName(1, QLString("B"));
                 // Series A gets no colour and is written with -1 for the three components, in
                 // both forms.
                 p->SetSeriesColor(1, QLColor(1, 0, 0));
                 p->AddValue(1, 5, 6);
                 return p;
               },
               "*2DPLOTSERIES 4\n%NAME \"Plot\"\n%XAXIS_NAME \"t\"\n%YAXIS_NAME \"u\"\n%XAXIS_MIN 0.500000\n"
               "%SERIES 1\n%SERIES_NAME \"A\"\n%SERIES_COLOR -1 -1 -1\n1.000000 2.000000\n3.000000 4.000000\n"
               "%SERIES 2\n%SERIES_NAME \"B\"\n%SERIES_COLOR 1 0 0\n5.000000 6.000000\n\n",
               1016, 4,
               [](Bytes& rec, Bytes& sec) {
                 rec.name("Plot").name("t").name("u").f(0.5f).f(0).f(0).f(0).f(0).f(0).i(2);
                 // Behind name and colour stands the number of points, then x and y in turn: the
                 // points (1, 2) and (3, 4) give 2, 1, 2, 3, 4.
                 sec.name("A").f(-1).f(-1).f(-1).i(2).f(1).f(2).f(3).f(4);
                 sec.name("B").f(1).f(0).f(0).i(1).f(5).f(6);
               }});
  v.push_back({"2D plot data",
               [] {
                 auto* p = new QLM2DPlotDataBlock(nullptr, 5);
                 p->SetName(QLString("Table"));
                 p->SetNumVariables(2);
                 p->SetVariableName(0, QLString("time"));
                 // The second variable keeps its default type, which appears as NONE in ASCII and
                 // as 0 in binary; TIME is 1.
                 p->SetVariableType(0, QLM_2DPLOT_VARIABLE_TIME);
                 p->SetVariableName(1, QLString("u"));
                 // AddRow opens a row and the following SetVariableValue calls fill it by column,
                 // so it has to come before the values of each row.
                 p->AddRow();
                 p->SetVariableValue(0, 0.0f);
                 p->SetVariableValue(1, 1.5f);
                 p->AddRow();
                 p->SetVariableValue(0, 1.0f);
                 p->SetVariableValue(1, 2.5f);
                 return p;
               },
               "*2DPLOTDATA 5\n%NAME \"Table\"\n%SEPARATOR \"SPACE\"\n%VARIABLE_NAMES\ntime u\n%VARIABLE_TYPES\n"
               "TIME NONE\n%DATA\n0.000000 1.500000\n1.000000 2.500000\n\n",
               1034, 5,
               [](Bytes& rec, Bytes& sec) {
                 rec.name("Table").i(2).i(2);
                 // Names and types of the variables come first, then the values row by row: 0, 1.5
                 // and then 1, 2.5. The getters used in describe_kinds return them by column.
                 sec.name("time").name("u").i(1).i(0).f(0).f(1.5f).f(1).f(2.5f);
               }});
  v.push_back({"vector position results",
               [] {
                 auto* p = new QLMPositionResultBlock(nullptr, 6);
                 p->SetDimension(3);
                 p->SetMapping(QLM_ITEMREFERENCE_IDS);
                 p->SetMapToBlockID(0);
                 p->SetVectorColor(QLByteColor(255, 0, 0));
                 p->SetScalingFactor(2.0f);
                 // The arrays get their size here, before results are set by index. The first flag
                 // goes with the item references: the scalar kind passes false and is written with
                 // %MAP_NONE.
                 p->SetNumResults(2, true, true);
                 p->SetPosition(0, QLVector(0, 0, 0));
                 p->SetResult3D(0, QLVector(1, 0, 0), 7);
                 p->SetArrowStyle(0, QLM_ARROW_DOUBLE);
                 p->SetPosition(1, QLVector(1, 2, 3));
                 p->SetResult3D(1, QLVector(0, 0.5f, 0), 8);
                 // The normal arrow is left out of the ASCII line but stored as 1 in binary; the
                 // double arrow is written in both forms, as DOUBLE_ARROW and as 3.
                 p->SetArrowStyle(1, QLM_ARROW_NORMAL);
                 return p;
               },
               "*POSITIONRESULTS 6\n%DIMENSION 3\n%MAPTO_ELEMENTS #0\n%MAP_ID\n%GLOBAL_POSITIONS\n%GLOBAL_RESULTS\n"
               "%VECTORCOLOR 255 0 0\n%SCALINGFACTOR 2\n7 0 0 0 1 0 0 DOUBLE_ARROW\n8 1 2 3 0 0.5 0\n\n",
               1023, 6,
               [](Bytes& rec, Bytes& sec) {
                 // The dimension comes first. Behind the two block references stand the mapping,
                 // the two global flags, the number of results, the colour and the scaling factor.
                 rec.i(3).i(-1).i(0).i(1).i(1).i(1).i(2).i(255).i(0).i(0).f(2.0f);
                 sec.i(7).f(0).f(0).f(0).f(1).f(0).f(0).i(3);
                 sec.i(8).f(1).f(2).f(3).f(0).f(0.5f).f(0).i(1);
               }});
  v.push_back({"scalar position results",
               [] {
                 auto* p = new QLMPositionResultBlock(nullptr, 7);
                 p->SetMapToBlockID(0);
                 p->SetGlobalPositions(false);
                 p->SetNumResults(1, false, true);
                 p->SetPosition(0, QLVector(0, 0, 1));
                 // With no item mapping the result takes -1 as its ID, and neither form stores an
                 // ID for it.
                 p->SetResult1D(0, 2.5f, -1);
                 return p;
               },
               "*POSITIONRESULTS 7\n%DIMENSION 1\n%MAPTO_ELEMENTS #0\n%MAP_NONE\n%LOCAL_POSITIONS\n%GLOBAL_RESULTS\n"
               "0 0 1 2.5\n\n",
               1023, 7,
               [](Bytes& rec, Bytes& sec) {
                 // Colour and scaling factor are not set and have no line in the ASCII text, but
                 // the binary record holds their defaults, 255 three times and 1.
                 rec.i(1).i(-1).i(0).i(0).i(0).i(1).i(1).i(255).i(255).i(255).f(1.0f);
                 // A scalar result is four floats, position and value. The ID in front and the
                 // arrow style behind, which the vector kind has, are both missing.
                 sec.f(0).f(0).f(1).f(2.5f);
               }});
  v.push_back({"Tessra position results",
               [] {
                 auto* p = new QLMTessraPositionResultBlock(nullptr, 8);
                 p->SetName(QLString("PR"));
                 // The description has a line in the ASCII text but no place in the binary bytes.
                 // describe_kinds leaves it out as well.
                 p->SetDescription(QLString("about"));
                 p->SetResultID(5);
                 // The steps are added as 2, then 1, and expected as 1, then 2, in both forms.
                 // This checks that the block sorts them by number.
                 p->AddStep(make_step(2, {6, 7}));
                 p->AddStep(make_step(1, {6}));
                 return p;
               },
               "*TESSRAPOSITIONRESULT 8\n%NAME \"PR\"\n%DESCRIPTION \"about\"\n%RESULT_ID #5\n%STEP 1\n6\n%STEP 2\n6, 7\n\n",
               1024, 8,
               [U](Bytes& rec, Bytes& sec) {
                 rec.i(5).name("PR").i(2);
                 sec.i(1).name("").f(U).i(1).i(6).i(2).name("").f(U).i(2).i(6).i(7);
               }});
  v.push_back({"transformation result",
               [] {
                 auto* p = new QLMTransformationResultBlock(nullptr, 9);
                 p->SetMapToElementBlockID(0);
                 // The matrix starts at zero and the loop fills three of every four elements with
                 // 1 to 12: i = 3 and j = 2 give v[14] = 12. The fourth ones stay 0 except v[15] =
                 // 1. They are not stored, so a reader has to restore them.
                 QLMatrix4 m(0.0f);
                 for (int i = 0; i < 4; ++i)
                   for (int j = 0; j < 3; ++j) m.v[4 * i + j] = static_cast<float>(3 * i + j + 1);
                 m.v[15] = 1.0f;
                 p->SetMatrix(m);
                 return p;
               },
               "*TRANSFORMATIONRESULT 9\n%ELEMENT_BLOCK_ID #0\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n\n", 1026, 9,
               [](Bytes& rec, Bytes& sec) {
                 // The element block is 0 and the other reference, which is not set, is -1. A
                 // block ID of 0 is thus a real reference and not a missing one.
                 rec.i(-1).i(0);
                 for (int k = 1; k <= 12; ++k) sec.f(static_cast<float>(k));
               },
               true});
  v.push_back({"Tessra transformation",
               [] {
                 auto* p = new QLMTessraTransformationBlock(nullptr, 10);
                 p->SetName(QLString("Moves"));
                 // The time 0 is a defined time and is written as %STEPTIME 0, unlike the
                 // undefined default of make_step.
                 QLMResultStep* pStep = make_step(1, {9}, "S1", 0.0f);
                 // The state ID has no line in the ASCII text.
                 pStep->iStateID = 1;
                 p->AddStep(pStep);
                 return p;
               },
               "*TESSRATRANSFORMATION 10\n%NAME \"Moves\"\n%STEP 1\n%STEPNAME \"S1\"\n%STEPTIME 0\n9\n\n", 1027, 10,
               [](Bytes& rec, Bytes& sec) {
                 rec.name("Moves").i(1).i(-1).i(1);
                 sec.i(1).name("S1").f(0).i(1).i(1).i(9);
               }});
  v.push_back({"cross-sections",
               [] {
                 auto* p = new QLMCrossections(nullptr, 11);
                 p->SetNumCrossections(2);
                 p->SetCrossSectionType(QLM_CS_PIPE, 0);
                 p->SetCrossSectionParameters(float_array({0.3f, 0.01f}), 0);
                 p->SetCrossSectionType(QLM_CS_BAR, 1);
                 p->SetCrossSectionParameters(float_array({1, 2, 3, 4}), 1);
                 // The third vector is zero, and the ASCII line ends after the second one with six
                 // numbers. The binary section stores nine floats for the three vectors.
                 p->SetEccentricities(QLVector(0, 0, 0), QLVector(0, 0.1f, 0), QLVector(0, 0, 0), 1);
                 p->SetOffsets(0, 0.05f, 1);
                 return p;
               },
               "*CROSSECTIONS 11\n%TYPE PIPE\n0.300000 0.010000 \n%TYPE BAR\n1.000000 2.000000 3.000000 4.000000 \n"
               "%ECCENTRICITIES\n0 0 0 0 0.1 0\n%CENTER_YZ\n0 0.05\n\n",
               1028, 11,
               [](Bytes& rec, Bytes& sec) {
                 rec.i(2);
                 // Each section begins with a head of five words, 20 bytes, which holds the type
                 // and the number of parameters. The pipe has zeros in the last two words and is
                 // followed by its two parameters alone.
                 sec.i(20).i(1).i(2).i(0).i(0).f(0.3f).f(0.01f);
                 sec.i(20).i(6).i(4).i(2).i(1).f(1).f(2).f(3).f(4);
                 // Behind the four parameters of the bar come eleven more floats: nine for the
                 // eccentricities and two for the offsets in y and z.
                 sec.f(0).f(0).f(0).f(0).f(0.1f).f(0).f(0).f(0).f(0).f(0).f(0.05f);
               }});
  v.push_back({"directions",
               [] {
                 auto* p = new QLMDirections(nullptr, 12);
                 // The count is set before the directions, which are addressed by index; the
                 // record consists of this count alone.
                 p->SetNumDirections(2);
                 p->SetDirection(QLVector(1, 0, 0), 0);
                 p->SetDirection(QLVector(0, 0.5f, -1), 1);
                 return p;
               },
               "*DIRECTIONS 12\n1.000000 0.000000 0.000000\n0.000000 0.500000 -1.000000\n\n", 1029, 12,
               [](Bytes& rec, Bytes& sec) {
                 rec.i(2);
                 sec.f(1).f(0).f(0).f(0).f(0.5f).f(-1);
               }});
  v.push_back({"properties of class 108",
               [] {
                 auto* p = new QLMPropertiesBlock(nullptr, 13);
                 QLPropertyGroupAPI* g = p->GetPropertyGroup();
                 g->SetClassType(QL_CT_SCALAR_SETTINGS);
                 g->SetContextID(0, 1);
                 g->SetContextID(1, 4);
                 g->SetContextID(2, 0);
                 g->AddInt(5001, 3, false);
                 g->AddString(5002, QLString("abc"), false);
                 return p;
               },
               nullptr, 1030, 13,
               [](Bytes& rec, Bytes& sec) {
                 // The record holds the class, the number of values and the byte size of what
                 // precedes the values in the section. Here that is 16, one word and the three
                 // context IDs; the next kind has a single context ID and 8.
                 rec.i(108).i(2).i(16);
                 // A value has a head of 16 bytes with the size of its data, its ID and its data
                 // type. The string "abc" takes 4 bytes, because its terminating zero is stored
                 // too.
                 sec.i(1).i(1).i(4).i(0).i(16).i(4).i(5001).i(1).i(3).i(16).i(4).i(5002).i(6).raw("abc", 4);
               }});
  v.push_back({"properties of class 127",
               [] {
                 // This is the same block class as in the entry before, but property class 127 is
                 // stored under the type word 1036 instead of 1030.
                 auto* p = new QLMPropertiesBlock(nullptr, 14);
                 QLPropertyGroupAPI* g = p->GetPropertyGroup();
                 g->SetClassType(QL_CT_NAVIGATION_CUBE);
                 g->SetContextID(0, 1);
                 g->AddFloat(QL_PF_NC_FONT_SIZE, 2.5f, false);
                 g->AddByteColor(QL_PC_NC_X_FACE_COLOR, QLByteColor(1, 2, 3), false);
                 return p;
               },
               nullptr, 1036, 14,
               [](Bytes& rec, Bytes& sec) {
                 rec.i(127).i(2).i(8);
                 sec.i(1).i(1).i(16).i(4).i(QL_PF_NC_FONT_SIZE).i(2).f(2.5f);
                 // The byte colour is stored as three full integers, hence a data size of 12 and
                 // not 3.
                 sec.i(16).i(12).i(QL_PC_NC_X_FACE_COLOR).i(7).i(1).i(2).i(3);
               }});
  v.push_back({"set",
               [] {
                 auto* p = new QLMSetBlock(nullptr, 15);
                 p->SetName(QLString("S"));
                 p->SetSetID(3);
                 const int ai[] = {0, 4};
                 // The items 0 and 4 belong to element block 0 and item 1 to block 2. Both forms
                 // write indices from 1, so the file holds 1 and 5, then 2. The total of 3 covers
                 // both groups.
                 p->AddItems(ai, 2, 0);
                 p->AddItem(1, 2);
                 return p;
               },
               "*SET 15\n%NAME \"S\"\n%SET_ID 3\n%TOTAL_NUM_ITEMS 3\n%ELEMENT_SET\n%MAP_ITEM_INDICES\n%BLOCK #0\n1\n5\n"
               "%BLOCK #2\n2\n\n",
               1033, 15,
               [](Bytes& rec, Bytes& sec) {
                 rec.i(3).name("S").i(4).i(0).i(2).i(-1).i(3);
                 // Each group starts with its head size of 12 bytes, its block and its number of
                 // items, so groups of different length can follow one another.
                 sec.i(12).i(0).i(2).i(1).i(5).i(12).i(2).i(1).i(2);
               }});
  v.push_back({"element properties",
               [] {
                 auto* p = new QLMElementPropertiesBlock(nullptr, 16);
                 p->SetName(QLString("EP"));
                 p->SetElementBlockID(0);
                 // These are IDs and not indices, so 100 and 200 appear unshifted in both forms.
                 const QLIntArray ids = int_array({100, 200});
                 p->SetPropertyIDs(&ids);
                 return p;
               },
               "*ELEMENTPROPERTIES 16\n%NAME \"EP\"\n%ELEMENTS #0\n100\n200\n\n\n", 1035, 16,
               [](Bytes& rec, Bytes& sec) {
                 rec.i(2).i(0).name("EP");
                 sec.i(100).i(200);
               }});
  return v;
}

// Writes the blocks of the kinds that the file's form takes.
inline bool write_kinds(QLMParser& p) {
  // The blocks are written in the order of kinds(), and the first failure ends the loop.
  for (const Kind& k : kinds()) {
    // The check comes before make is called, so no block is created that nobody would take over.
    // Kinds without ASCII text are skipped in an ASCII file only.
    if (!k.pszAscii && p.IsAsciiFile()) continue;
    if (!add_and_write(p, k.make())) return false;
  }
  return true;
}

// The text of an ASCII file of the kinds, and the bytes of a binary one.
inline std::string kinds_ascii() {
  // The head of the file ends with a blank line, and each block's text brings its own at its end,
  // so the texts can simply be joined.
  std::string s = "*QLM-1.00\n\n";
  for (const Kind& k : kinds())
    if (k.pszAscii) s += k.pszAscii;
  return s;
}

// Builds the expected file without using the writer, so an error in the writer cannot hide in the
// expectation. The byte order is given to each buffer, because numbers are encoded when they are
// added, not when buffers are joined.
inline std::string kinds_binary(bool bCompressed, bool bSwap) {
  Bytes out(bSwap);
  if (bCompressed)
    out.header(2, 1);
  else
    out.header(1);
  for (const Kind& k : kinds()) {
    Bytes rec(bSwap), sec(bSwap);
    k.binary(rec, sec);
    // Blocks stored as they are do not go through block() and look the same in a compressed file;
    // compression changes the header and the other blocks.
    if (!k.bStored) {
      block(out, bCompressed, k.iTypeWord, k.iID, rec, sec);
      continue;
    }
    Bytes b(bSwap);
    // The record size includes its two size words, hence the 8. For the transformation result this
    // gives 8 + 8 = 16 for the record and 12 floats * 4 = 48 for the section.
    b.i(k.iTypeWord).i(k.iID).i(static_cast<int>(rec.size()) + 8).i(static_cast<int>(sec.size()));
    b.append(rec).append(sec).i(-999);
    out.append(b);
  }
  return out.str();
}

// The hand-written files of the kinds the library reads only (and the ASCII-only kinds).
inline const char* kReadOnlyAscii =
    "*QLM-1.00\n"
    "*COLORS 1\n%WITH_ID\n7 255 128 0\n8 0 0 255\n"
    "*MATERIALS 2\n%ALPHA 0.5\n%DIFFUSE 1 0 0\n"
    "*DESCRIPTION 3\n%BEGIN\nFirst line\nSecond line\n%END\n"
    "*TRANSFORMATIONS 4\n%NAME \"T\"\n%WITH_ID\n%STEP 1\n%STEPNAME \"first\"\n5\n1 0 0\n0 1 0\n0 0 1\n1 2 3\n"
    "%INDEXEDFACESET\n6\n0 1 0\n-1 0 0\n0 0 1\n0 0 0\n%STEP 3\n%STEPTIME 2\n%ELEMENTS\n5\n1 0 0\n0 1 0\n0 0 1\n4 5 6\n"
    "*VIEWPOINTS 5\n%STEP 1\n0 0 10\n0 0 0\n0 1 0\n%STEP 2\n%STEPNAME \"side\"\n%STEPTIME 1.5\n10 0 0\n0 0 0\n0 0 1\n"
    "*TESSRACOMMANDS 6\n%NAME \"C\"\n%STARTUP\nzoom all\n%STEP 2\nrotate 90\nshow legend\n";

// The sections are built in buffers of their own, because their size has to be written before
// them. The contents differ from the ASCII fixture, so the two are not expected to give the same
// description.
inline std::string read_only_binary(bool bSwap) {
  const float U = QL_UNDEFINED_FLOAT;
  Bytes out(bSwap);
  out.header(1);
  // Transformations of element blocks with IDs: step 1 one element matrix, step 2 one of an
  // indexed face set.
  Bytes t(bSwap);
  // Behind number, name and time stand two counts, element matrices and face set matrices. Here
  // they are 1 and 0; then follow the ID 5 and twelve floats, the last three being the translation
  // 1 2 3.
  t.i(1).name("first").f(0).i(1).i(0).i(5).f(1).f(0).f(0).f(0).f(1).f(0).f(0).f(0).f(1).f(1).f(2).f(3);
  // The second step carries the number 3, has no name and an undefined time, and its counts are 0
  // and 1.
  t.i(3).name("").f(U).i(0).i(1).i(6).f(0).f(1).f(0).f(-1).f(0).f(0).f(0).f(0).f(1).f(0).f(0).f(0);
  // The record size is 8 + 80 for the name + 4 + 4 = 96. The last two words are the ID flag and
  // the number of steps.
  out.i(1013).i(4).i(96).i(static_cast<int>(t.size())).name("T").i(1).i(2).append(t).i(-999);
  Bytes w(bSwap);
  // A viewpoint step is number, name and time, followed by nine floats for three vectors: 0 0 10,
  // 0 0 0 and 0 1 0.
  w.i(1).name("").f(0).f(0).f(0).f(10).f(0).f(0).f(0).f(0).f(1).f(0);
  w.i(2).name("side").f(1.5f).f(10).f(0).f(0).f(0).f(0).f(0).f(0).f(0).f(1);
  // There is no ID flag here, so the record takes 8 + 80 + 4 = 92 bytes.
  out.i(1014).i(5).i(92).i(static_cast<int>(w.size())).name("Views").i(2).append(w).i(-999);
  return out.str();
}

inline std::string num(double v) {
  char a[32];
  // Nine significant digits tell any two different floats apart, so equal texts mean equal values.
  // Whole numbers print without decimals, and the longest result fits well into the 32 characters.
  std::snprintf(a, sizeof(a), "%.9g", v);
  return a;
}
inline std::string vec(const QLVector& v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }
// Each item brings its own leading space, so an empty list adds nothing to the line.
inline std::string ids(const QLIntArray& a) {
  std::string s;
  for (int i = 0; i < a.GetNumItems(); ++i) s += " " + std::to_string(a[i]);
  return s;
}
// Step 1 of the visibility kind becomes "[step 1 'Dead' 0.5: 1 2]". The quotes keep an empty name
// visible.
inline std::string steps(const QLMResultStep* p) {
  return "[step " + std::to_string(p->iStepNumber) + " '" + ~p->sName + "' " + num(p->fTime) + ":" +
         ids(p->aiResultBlockIDs) + "]";
}

// Every value that the kinds of this header read, one line per block.
inline std::string describe_kinds(QLMParser& parser) {
  std::string s;
  for (int b = 0; b < parser.GetNumBlocks(); ++b) {
    QLMBlock* pBlock = parser.GetBlock(b);
    s += std::string(~pBlock->GetBlockTypeName()) + " " + std::to_string(pBlock->GetBlockID()) + ":";
    // The getters below need the data section, so it is read first. A block that fails leaves its
    // message in the text and the loop goes on, which lets two files be compared even if one block
    // cannot be read.
    if (!pBlock->ReadBlockData()) {
      s += " unreadable: " + error_text(*pBlock) + "\n";
      continue;
    }
    // The casts below are unchecked; each case relies on the type to name the right class.
    switch (pBlock->GetType()) {
      case QLM_COLORS: {
        auto* p = static_cast<QLMColorBlock*>(pBlock);
        for (int i = 0; i < p->GetNumColors(); ++i) {
          // The ID array is null for colours without IDs; the line then lacks the "#" parts.
          if (p->GetIDs()) s += " #" + std::to_string(p->GetIDs()[i]);
          s += " " + num(p->GetColors()[i].r) + "," + num(p->GetColors()[i].g) + "," + num(p->GetColors()[i].b);
        }
        break;
      }
      case QLM_MATERIALS: {
        auto* p = static_cast<QLMMaterialBlock*>(pBlock);
        for (const QLColor& c : {p->GetAmbient(), p->GetDiffuse(), p->GetSpecular(), p->GetEmissive()})
          s += " " + num(c.r) + "," + num(c.g) + "," + num(c.b);
        s += " " + num(p->GetShininess()) + " " + num(p->GetAlpha());
        break;
      }
      case QLM_DESCRIPTION:
        s += " '" + std::string(~static_cast<QLMDescriptionBlock*>(pBlock)->GetText()) + "' lines " +
             std::to_string(pBlock->GetNumItems());
        break;
      case QLM_TESSRAVISIBILITY: {
        auto* p = static_cast<QLMTessraVisibilityBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " visible " + std::to_string(p->GetDefaultVisible());
        for (int i = 0; i < p->GetNumSteps(); ++i) s += " " + steps(p->GetStep(i));
        break;
      }
      case QLM_TRANSFORMATIONS: {
        auto* p = static_cast<QLMTransformationBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " ids " + std::to_string(p->GetWithIDs());
        for (int i = 0; i < p->GetNumSteps(); ++i) {
          const QLMTransformationStep* st = p->GetStep(i);
          s += " [step " + std::to_string(st->iStepNumber) + " '" + ~st->sName + "' " + num(st->fTime);
          // The first pass takes the element matrices, the second those of indexed face sets; list
          // == 1 is the flag that selects the latter.
          for (int list = 0; list < 2; ++list)
            for (int k = 0; k < p->GetNumTransformations(i, list == 1); ++k) {
              int id = 0;
              QLMatrix4 m;
              p->GetTransformation(i, list == 1, k, &id, &m);
              s += std::string(list == 1 ? " ifs #" : " elem #") + std::to_string(id);
              // This prints 16 numbers, although a file gives 12, so the filled-in fourth column
              // is compared too.
              for (float f : m.v) s += " " + num(f);
            }
          s += "]";
        }
        break;
      }
      case QLM_VIEWPOINTS: {
        auto* p = static_cast<QLMViewpointBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName());
        for (int i = 0; i < p->GetNumSteps(); ++i) {
          const QLMViewpointStep* st = p->GetStep(i);
          s += " [step " + std::to_string(st->iStepNumber) + " '" + ~st->sName + "' " + num(st->fTime);
          for (const QLVector& w : st->aVectors) s += " " + vec(w);
          s += "]";
        }
        break;
      }
      case QLM_TESSRACOMMANDS: {
        auto* p = static_cast<QLMTessraCommandBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " startup " + std::to_string(p->GetStartup());
        for (int i = 0; i < p->GetNumSteps(); ++i) {
          const QLMCommandStep* st = p->GetStep(i);
          s += " [step " + std::to_string(st->iStepNumber) + " '" + ~st->sName + "' " + num(st->fTime);
          for (int k = 0; k < st->asCommands.GetNumItems(); ++k) s += " '" + std::string(~st->asCommands[k]) + "'";
          s += "]";
        }
        break;
      }
      case QLM_2DPLOTSERIES: {
        auto* p = static_cast<QLM2DPlotSeriesBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " x=" + ~p->GetXAxisName() + " y=" + ~p->GetYAxisName();
        // The six axis values are printed without regard to whether the file named them; one that
        // was not set has to read alike from both forms.
        for (int a = 0; a < 6; ++a) s += " " + num(p->GetAxisValue(a));
        for (int i = 0; i < p->GetNumSeries(); ++i) {
          s += " [" + std::string(~p->GetSeriesNames()[i]) + " " + num(p->GetSeriesColor(i).r) + "," +
               num(p->GetSeriesColor(i).g) + "," + num(p->GetSeriesColor(i).b) + ":";
          for (int k = 0; k < p->GetNumCurveValues(i); ++k)
            s += " " + num((*p->GetCurveValuesX(i))[k]) + "/" + num((*p->GetCurveValuesY(i))[k]);
          s += "]";
        }
        break;
      }
      case QLM_2DPLOTDATA: {
        auto* p = static_cast<QLM2DPlotDataBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName());
        for (int i = 0; i < p->GetNumVariables(); ++i) {
          s += " [" + std::string(~p->GetVariableNames()[i]) + " type " + std::to_string(p->GetVariableTypes()[i]) + ":";
          // The values are printed by variable, not by row. For the table of kinds() this gives "0
          // 1" for time and "1.5 2.5" for u.
          for (int r = 0; r < p->GetNumRows(); ++r) s += " " + num((*p->GetVariableData(i))[r]);
          s += "]";
        }
        break;
      }
      case QLM_POSITIONRESULTS: {
        auto* p = static_cast<QLMPositionResultBlock*>(pBlock);
        s += " dim " + std::to_string(p->GetDimension()) + " map " + std::to_string(p->GetMapping()) + " to " +
             std::to_string(p->GetMapToBlockID()) + " global " + std::to_string(p->GetGlobalPositions()) +
             std::to_string(p->GetGlobalResults()) + " color " + std::to_string(p->GetVectorColor().r) + "," +
             std::to_string(p->GetVectorColor().g) + "," + std::to_string(p->GetVectorColor().b) + " scale " +
             num(p->GetScalingFactor());
        for (int i = 0; i < p->GetNumResults(); ++i) {
          s += " [";
          // IDs are read only if the results have item references; scalar results of kinds() have
          // none.
          if (p->HasItemReferences()) s += "#" + std::to_string(p->GetIDs()[i]) + " ";
          s += vec(p->GetPositions()[i]);
          // The dimension decides which array is valid: single values for 1, otherwise vectors
          // together with their arrow styles.
          if (p->GetDimension() == 1)
            s += " " + num(p->GetValues()[i]);
          else
            s += " " + vec(p->GetVectorValues()[i]) + " style " + std::to_string(p->GetArrowStyles()[i]);
          s += "]";
        }
        break;
      }
      case QLM_TESSRAPOSITIONRESULT: {
        auto* p = static_cast<QLMTessraPositionResultBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " result " + std::to_string(p->GetResultID());
        for (int i = 0; i < p->GetNumFileSteps(); ++i) s += " " + steps(p->GetFileStep(i));
        break;
      }
      case QLM_TRANSFORMATIONRESULT: {
        auto* p = static_cast<QLMTransformationResultBlock*>(pBlock);
        s += " ifs " + std::to_string(p->GetMapToIFSBlockID()) + " elem " + std::to_string(p->GetMapToElementBlockID());
        // As with the transformations, this covers the elements that the file leaves out, such as
        // v[15].
        for (float f : p->GetMatrix()->v) s += " " + num(f);
        break;
      }
      case QLM_TESSRATRANSFORMATION: {
        auto* p = static_cast<QLMTessraTransformationBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " result " + std::to_string(p->GetResultID());
        for (int i = 0; i < p->GetNumSteps(); ++i)
          s += " " + steps(p->GetStepConst(i)) + " state " + std::to_string(p->GetStepConst(i)->iStateID);
        break;
      }
      case QLM_CROSSECTIONS: {
        auto* p = static_cast<QLMCrossections*>(pBlock);
        for (int i = 0; i < p->GetNumCrossSections(); ++i) {
          s += " [type " + std::to_string(p->GetCrossSectionType(i)) + ":";
          const QLFloatArray a = p->GetCrossSectionParameters(i);
          for (int k = 0; k < a.GetNumItems(); ++k) s += " " + num(a[k]);
          // All three eccentricities are printed, so a cross-section without any shows three zero
          // vectors if they read as zero.
          for (int k = 0; k < 3; ++k) s += " e" + vec(p->GetEccentricity(k, i));
          s += " yz " + num(p->GetOffsetY(i)) + "," + num(p->GetOffsetZ(i)) + "]";
        }
        break;
      }
      case QLM_DIRECTIONS: {
        auto* p = static_cast<QLMDirections*>(pBlock);
        for (int i = 0; i < p->GetNumDirections(); ++i) s += " " + vec(p->GetDirection(i));
        break;
      }
      case QLM_PROPERTIES: {
        auto* p = static_cast<QLMPropertiesBlock*>(pBlock);
        const QLPropertyGroupAPI* g = p->GetPropertyGroup();
        s += " class " + std::to_string(g->GetClassType()) + " context" + ids(g->GetContextIDs());
        // The values are printed as ID and text, so one loop serves integers, floats, strings and
        // colours.
        for (int i = 0; i < g->GetNumValues(); ++i)
          s += " " + std::to_string(g->GetValue(i)->GetID()) + "=" + ~g->GetValue(i)->GetValueAsString();
        break;
      }
      case QLM_SET: {
        auto* p = static_cast<QLMSetBlock*>(pBlock);
        s += " name=" + std::string(~p->GetSetName()) + " set " + std::to_string(p->GetSetID()) + " ids " +
             std::to_string(p->GetItemsSpecifiedAsIDs()) + " total " + std::to_string(p->GetTotalNumItems());
        // Items are printed as they are in memory. The set of kinds() gives "[#0: 0 4] [#2: 1]",
        // without the shift by one of the file.
        for (int g = 0; g < p->GetNumGroups(); ++g)
          s += " [#" + std::to_string(p->GetGroup(g)->m_iMapToElementBlockID) + ":" + ids(p->GetGroup(g)->m_aiItems) + "]";
        break;
      }
      case QLM_ELEMENTPROPERTIES: {
        auto* p = static_cast<QLMElementPropertiesBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " elements " + std::to_string(p->GetElementBlockID()) +
             ids(p->GetPropertyIDs());
        break;
      }
      default:
        // Other types are reduced to their number of items, so differences in their values do not
        // show in this text.
        s += " " + std::to_string(pBlock->GetNumItems()) + " items";
    }
    s += "\n";
  }
  return s;
}

}  // namespace qlmtest
