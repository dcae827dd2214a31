// The small model of the byte-exact tests: the version record, one node block, one element
// block, a geometry block, a result block, a scalar block and a state-info block, as ktr
// writes them; and the bytes that the three file forms must hold, built word by word from the
// record tables.
#pragma once

#include <cstdio>
#include <string>

#include "qlm_test_util.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmifsblock.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/blocks/qlmresultstepblocks.h"
#include "writer/blocks/qlmstateinfoblock.h"
#include "writer/blocks/qlmstringblocks.h"
#include "writer/foundation/qltime.h"

namespace qlmtest {

// Ignores its flag and gives the same moment for either value. The fields must agree with the
// EXPORT_DATE line of kVersionText, so the two are changed together.
inline void fixed_time(QLDateTime* p, bool) {
  *p = QLDateTime{2026, 5, 4, 3, 2, 1, 0};
}

// Compared byte for byte in both the ASCII and the binary model. It has no newline at its end:
// model_ascii adds its own, while model_binary stores exactly strlen bytes.
inline const char* kVersionText =
    "QLM Writer Version info:\n"
    " APP_INFO: Tessra QLM Writer: 1.3-6\n"
    " TESSRA_API_VER: 2.4-21\n"
    " EXPORT_DATE: 2026-05-04 03:02:01";

// Writes the model through the parser; the clock is fixed for the version record.
inline bool write_model(QLMParser& p) {
  // The time source is global to the library, so the old one is put back before the result is
  // tested. An early return would otherwise leave the fixed clock in place for whatever runs next.
  QLTimeSource pOld = QLSetTimeSource(&fixed_time);
  const bool bVersion = QLMWriteVersionBlock(&p);
  QLSetTimeSource(pOld);
  if (!bVersion) return false;

  // Every block below follows the same path: made with a null parser, filled, then passed to
  // add_and_write. The first failure ends the function, so the file holds the blocks in exactly
  // this order, which the expected texts repeat.
  auto* pNodes = new QLMNodeBlock(nullptr, 1);
  const float afNodes[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const int aiNodeIDs[] = {1, 2, 3, 4};
  pNodes->SetNodes(afNodes, 4, aiNodeIDs);
  if (!add_and_write(p, pNodes)) return false;

  auto* pElements = new QLMElementBlock(nullptr, 1);
  pElements->SetNodeBlockID(1);
  pElements->SetPartName(QLString("Wall"));
  pElements->SetPartID(7);
  // These are zero-based positions in the node block, not node IDs. Both expected files show the
  // quad as 1 2 3 4, one higher than the values given here.
  const int aiQuad[] = {0, 1, 2, 3};
  const int aiElementID[] = {100};
  pElements->AddElements(4, aiQuad, 1, aiElementID, -1, -1);
  if (!add_and_write(p, pElements)) return false;

  auto* pGeometry = new QLMTessraGeometryBlock(nullptr, 1);
  auto* pStep = new QLMGeometryStep();
  pStep->iStepNumber = 1;
  // Blocks refer to each other by ID: this step names element block 1, which in turn names node
  // block 1.
  pStep->aiElementBlockIDs.Append(1);
  pGeometry->AddStep(pStep);
  if (!add_and_write(p, pGeometry)) return false;

  auto* pResult = new QLMResultBlock(nullptr, 1);
  pResult->SetDimension(1);
  pResult->SetResultMapping(QLM_RESMAP_NODE);
  pResult->SetMapToBlockID(1);
  const float afValues[] = {0.5f, 1.5f, 2.5f, 3.5f};
  // The null ID array makes this a result without IDs, "%NO_ID" in ASCII, so values belong to
  // nodes by position. Four values therefore have to match the four nodes of block 1.
  pResult->SetResults(afValues, 4, nullptr);
  if (!add_and_write(p, pResult)) return false;

  auto* pScalar = new QLMTessraScalarBlock(nullptr, 1);
  pScalar->SetName(QLString("Stress"));
  auto* pResultStep = new QLMResultStep();
  // Name, time and state ID stay unset on purpose: the ASCII text then has no line for them, while
  // the binary section still carries an empty name, the undefined float and -1.
  pResultStep->iStepNumber = 1;
  pResultStep->aiResultBlockIDs.Append(1);
  pScalar->AddStep(pResultStep);
  if (!add_and_write(p, pScalar)) return false;

  auto* pStates = new QLMTessraStateInfoBlock(nullptr, 1);
  auto* pState = new QLMStateInfo();
  pState->m_iStateID = 1;
  pState->m_iStep = 1;
  pState->m_sName = "Load 1";
  pState->m_fRefValue = 0.25f;
  pState->m_iRefType = QLM_REF_LOADCASE;
  pStates->AddStateInfo(pState);
  return add_and_write(p, pStates);
}

// A file with every block kind this library writes and the less common forms: an indexed face
// set, elements by node ID in two groups, several steps, vector and displacement blocks, a
// three-component result with IDs, a texture (binary files only).
inline bool write_rich(QLMParser& p) {
  // Node IDs start at 11, so an ID can never be mistaken for a position among the six nodes; a
  // mix-up of the two would show in the values read back.
  auto* pNodes = new QLMNodeBlock(nullptr, 2);
  const float afNodes[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1};
  const int aiNodeIDs[] = {11, 12, 13, 14, 15, 16};
  pNodes->SetNodes(afNodes, 6, aiNodeIDs);
  if (!add_and_write(p, pNodes)) return false;
  auto* pIFS = new QLMIndexedFaceSetBlock(nullptr, 3);
  pIFS->SetNodeBlockID(2);
  pIFS->SetPartName(QLString("Skin"));
  pIFS->SetPartID(4);
  // From here the polygons give node IDs such as 11, not positions as the quad of write_model
  // does.
  pIFS->SetReferNodesByIDs(1);
  // Two polygons with 3 + 4 = 7 node references in all, and IDs for each. The totals must agree
  // with the two AddPolygon calls below.
  pIFS->SetNumPolygons(2, 7, true);
  const int aiTri[] = {11, 12, 13}, aiQuad[] = {11, 13, 14, 15};
  pIFS->AddPolygon(aiTri, 3, 70);
  pIFS->AddPolygon(aiQuad, 4, 71);
  if (!add_and_write(p, pIFS)) return false;
  auto* pElements = new QLMElementBlock(nullptr, 2);
  pElements->SetNodeBlockID(2);
  pElements->SetReferNodesByIDs(1);
  pElements->SetPartName(QLString("Beams and shells"));
  const int aiBeams[] = {11, 12, 12, 13}, aiBeamIDs[] = {1, 2};
  const int aiTris[] = {11, 12, 16}, aiTriIDs[] = {3};
  // The number of references follows from the type: type 0 takes two nodes per element, so two
  // beams need four entries, and type 2 takes three. Each call makes a group of its own.
  pElements->AddElements(0, aiBeams, 2, aiBeamIDs, -1, -1);
  pElements->AddElements(2, aiTris, 1, aiTriIDs, 5, 6);
  if (!add_and_write(p, pElements)) return false;
  auto* pGeometry = new QLMTessraGeometryBlock(nullptr, 1);
  pGeometry->SetName(QLString("Model"));
  // Step numbers differ from loop positions: the two steps get numbers 5 and 10, times 0.5 and 1,
  // and geometry IDs 11 and 12. Code that used the index for the number would be noticed.
  for (int iStep = 1; iStep <= 2; ++iStep) {
    auto* pStep = new QLMGeometryStep();
    pStep->iStepNumber = iStep * 5;
    pStep->sName = QLString::Formatted("Stage %d", iStep);
    pStep->fTime = 0.5f * iStep;
    pStep->iGeometryID = 10 + iStep;
    pStep->aiIFSBlockIDs.Append(3);
    pStep->aiElementBlockIDs.Append(2);
    pGeometry->AddStep(pStep);
  }
  if (!add_and_write(p, pGeometry)) return false;
  auto* pResult = new QLMResultBlock(nullptr, 4);
  pResult->SetDimension(3);
  pResult->SetResultMapping(QLM_RESMAP_NODE);
  pResult->SetMapToBlockID(2);
  pResult->SetNumResults(2, true, false);
  // The results name their nodes by ID, 12 before 11, and cover only two of the six nodes, so
  // neither sorting nor a full set may be assumed. The value 1e-7 brings an exponent into the
  // ASCII text.
  pResult->AddResult3D(QLVector(1, 2, 3), 12);
  pResult->AddResult3D(QLVector(-1, 0.125f, 1e-7f), 11);
  if (!add_and_write(p, pResult)) return false;
  auto* pVector = new QLMTessraVectorBlock(nullptr, 2);
  pVector->SetName(QLString("Velocity"));
  pVector->SetResultSectionID(3);
  // Three steps share result block 4, so one result block may be referred to more than once, here
  // and again from the displacement block.
  for (int iStep = 1; iStep <= 3; ++iStep) {
    auto* pStep = new QLMResultStep();
    pStep->iStepNumber = iStep;
    pStep->aiResultBlockIDs.Append(4);
    pVector->AddStep(pStep);
  }
  if (!add_and_write(p, pVector)) return false;
  auto* pDisp = new QLMTessraDisplacementBlock(nullptr, 3);
  pDisp->SetName(QLString("Displacement"));
  pDisp->SetScaleFactor(2.5f);
  pDisp->SetRelativeDisplacementResults(true);
  auto* pStep = new QLMResultStep();
  pStep->iStepNumber = 2;
  pStep->sName = "Final";
  pStep->fTime = 1.0f;
  pStep->iStateID = 9;
  pStep->aiResultBlockIDs.Append(4);
  pDisp->AddStep(pStep);
  if (!add_and_write(p, pDisp)) return false;
  // An ASCII file skips the texture and the function still returns true, so a test that counts
  // blocks must expect one fewer in ASCII.
  if (p.IsBinaryFile()) {
    auto* pTexture = new QLMTextureBlock(nullptr, 1);
    const unsigned char aub[] = {1, 2, 3, 4, 5, 6};
    pTexture->SetTexture(QLString("Tex"), 2, 1, 1, aub);
    if (!add_and_write(p, pTexture)) return false;
  }
  return true;
}

// Mirrors write_model block by block, so a change there needs the same change here and in
// model_binary. An empty line closes each block, and the blank after the quad's last node is part
// of the expected bytes.
inline std::string model_ascii() {
  return std::string("*QLM-1.00\n\n") +
         "*INTERNALSTRING 40001\n" + kVersionText + "\n\n" +
         "*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n\n"
         "*ELEMENTS 1\n%NODES #1\n%NAME \"Wall\"\n%WITH_ID\n%MAP_NODE_INDICES\n%PART_ID 7\n"
         "%QUADS\n100 1 2 3 4 \n\n"
         "*TESSRAGEOMETRY 1\n%STEP 1\n%ELEMENTS\n1\n\n"
         "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0.5\n1.5\n2.5\n3.5\n\n"
         "*TESSRASCALAR 1\n%NAME \"Stress\"\n%STEP 1\n1\n\n"
         "*TESSRASTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Load 1\"\n%REF_VALUE 0.25\n"
         "%REF_LOADCASE\n\n";
}

// One block: type word, ID, the record (its size and data size first), the section and the
// end marker. In a compressed file every section here is at most 4096 bytes: stored as it is
// behind the prefix -1, the data size counting the prefix.
inline void block(Bytes& out, bool bCompressed, int iTypeWord, int iID, const Bytes& record,
                  const Bytes& section) {
  // Takes its byte order from the output, so the words added here are swapped just like those of
  // the record and the section.
  Bytes b(out.swapped());
  b.i(iTypeWord).i(iID);
  // For the node block of the model, four nodes of one ID and three floats make 4 * 16 = 64 bytes.
  // The data size is 64 in a plain file and 68 in a compressed one.
  const int iDataSize = static_cast<int>(section.size()) + (bCompressed ? 4 : 0);
  // The record's first two words: its own size (the tail plus these two) and the data size.
  b.i(static_cast<int>(record.size()) + 8).i(iDataSize);
  b.append(record);
  if (bCompressed) b.i(-1);
  // The end marker comes after the section and is not part of the data size.
  b.append(section).i(-999);
  out.append(b);
}

// Builds each block as two byte runs, the record tail and the section, and lets block() add the
// sizes and the marker. All runs use the same bSwap, so one call describes a file wholly in one
// byte order.
inline std::string model_binary(bool bCompressed, bool bSwap) {
  // The value a step's time holds when none was set; it is stored as an ordinary float in the
  // geometry and scalar sections below.
  const float U = QL_UNDEFINED_FLOAT;
  Bytes out(bSwap);
  if (bCompressed)
    out.header(2, 1);
  else
    out.header(1);
  {
    Bytes rec(bSwap), sec(bSwap);
    sec.raw(kVersionText, std::strlen(kVersionText));
    block(out, bCompressed, 1022, 40001, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.i(1).i(4);
    // ID and coordinates alternate node by node, not all IDs first: 1 with (0, 0, 0), then 2 with
    // (1, 0, 0), and so on.
    sec.i(1).f(0).f(0).f(0).i(2).f(1).f(0).f(0).i(3).f(1).f(1).f(0).i(4).f(0).f(1).f(0);
    block(out, bCompressed, 1001, 1, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.i(1).name("Wall").f(-1).f(-1).f(-1).i(1).i(1).i(1).i(7).i(0);
    // The last five words are the element: its ID 100, then its nodes as 1 2 3 4, though
    // write_model passed 0 1 2 3.
    sec.i(20).i(5).i(1).i(-1).i(-1).i(100).i(1).i(2).i(3).i(4);
    block(out, bCompressed, 1007, 1, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.name("").i(1).i(1).i(1);
    // The unset step name and time take their full place in the section, while the ASCII form
    // simply leaves them out.
    sec.i(1).name("").f(U).i(1).i(0).i(0).i(-1).i(-1).i(-1).i(1);
    block(out, bCompressed, 1008, 1, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.i(1).i(1).i(0).i(0).i(4);
    // Only the four floats, because the result has no IDs; with IDs the section would need more
    // than these 16 bytes.
    sec.f(0.5f).f(1.5f).f(2.5f).f(3.5f);
    block(out, bCompressed, 1009, 1, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.name("Stress").i(1).i(-1).i(-1).i(1);
    sec.i(1).name("").f(U).i(1).i(-1).i(1);
    block(out, bCompressed, 1010, 1, rec, sec);
  }
  {
    Bytes rec(bSwap), sec(bSwap);
    rec.i(1);
    sec.i(112).i(0).i(1).i(1).name("Load 1").f(0.25f).i(2).i(0).i(-1);
    block(out, bCompressed, 1031, 1, rec, sec);
  }
  return out.str();
}

// Every value of every block of a parsed file, read, as text: two files that read the same
// give the same text. Blocks that cannot be read give their error.
inline std::string describe(QLMParser& parser) {
  std::string s;
  // Nine significant digits are enough to tell any two different floats apart, so equal text means
  // equal values. 1e-7f, for instance, prints as 1.00000001e-07.
  auto num = [](double v) {
    char a[32];
    std::snprintf(a, sizeof(a), "%.9g", v);
    return std::string(a);
  };
  for (int b = 0; b < parser.GetNumBlocks(); ++b) {
    QLMBlock* pBlock = parser.GetBlock(b);
    s += std::string(~pBlock->GetBlockTypeName()) + " " + std::to_string(pBlock->GetBlockID()) + ":";
    // A block that fails to read puts its error into the text and the loop goes on, so one bad
    // block does not hide the others. Callers that compare two texts should also look for
    // "unreadable".
    if (!pBlock->ReadBlockData()) {
      s += " unreadable: " + error_text(*pBlock) + "\n";
      continue;
    }
    switch (pBlock->GetType()) {
      case QLM_NODES: {
        auto* p = static_cast<QLMNodeBlock*>(pBlock);
        for (int i = 0; i < p->GetNumItems(); ++i) {
          if (p->HasNodeIDs()) s += " #" + std::to_string(p->GetNodeIDs()[i]);
          const QLVector& v = p->GetNodes()[i];
          s += " " + num(v.x) + "," + num(v.y) + "," + num(v.z);
        }
        break;
      }
      case QLM_INDEXEDFACESET: {
        auto* p = static_cast<QLMIndexedFaceSetBlock*>(pBlock);
        s += " name=" + std::string(~p->GetPartName()) + " part=" + std::to_string(p->GetPartID()) +
             " nodes=" + std::to_string(p->GetNodeBlockID());
        const QLIntArray& starts = p->GetPolygonStartsArray();
        const QLIntArray& refs = p->GetConnectsArray();
        for (int k = 0; k < starts.GetNumItems(); ++k) {
          s += " [";
          if (p->GetPolygonIDsArray().GetNumItems() > 0) s += "#" + std::to_string(p->GetPolygonIDsArray()[k]) + " ";
          // A polygon has no stored length: it ends where the next one starts, and the last ends
          // with the array. The triangle and quad of write_rich have starts 0 and 3 in 7
          // references, giving 0 to 2 and 3 to 6.
          const int iEnd = k + 1 < starts.GetNumItems() ? starts[k + 1] : refs.GetNumItems();
          for (int i = starts[k]; i < iEnd; ++i) s += (i > starts[k] ? " " : "") + std::to_string(refs[i]);
          s += "]";
        }
        break;
      }
      case QLM_ELEMENTS: {
        auto* p = static_cast<QLMElementBlock*>(pBlock);
        s += " name=" + std::string(~p->GetPartName()) + " part=" + std::to_string(p->GetPartID()) +
             " nodes=" + std::to_string(p->GetNodeBlockID());
        for (int g = 0; g < p->GetNumElementGroups(); ++g) {
          const QLMElementGroup* pg = p->GetElementGroup(g);
          s += " [type " + std::to_string(pg->iType) + " cs " + std::to_string(pg->iCrossSectionBlockID) +
               " dir " + std::to_string(pg->iDirectionsBlockID) + ":";
          // All element IDs of the group come first, then all node references in one run. The two
          // beams of write_rich print "#1 #2" followed by four nodes, so the type is needed to
          // split the run.
          for (int i = 0; i < pg->aiElementIDs.GetNumItems(); ++i) s += " #" + std::to_string(pg->aiElementIDs[i]);
          for (int i = 0; i < pg->aiElementNodes.GetNumItems(); ++i) s += " " + std::to_string(pg->aiElementNodes[i]);
          s += "]";
        }
        break;
      }
      case QLM_TESSRAGEOMETRY: {
        auto* p = static_cast<QLMTessraGeometryBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName());
        for (int i = 0; i < p->GetNumSteps(); ++i) {
          const QLMGeometryStep* st = p->GetStepConst(i);
          s += " [step " + std::to_string(st->iStepNumber) + " '" + ~st->sName + "' " + num(st->fTime) +
               " geo " + std::to_string(st->GetGeometryID()) + " ifs";
          for (int k = 0; k < st->aiIFSBlockIDs.GetNumItems(); ++k) s += " " + std::to_string(st->aiIFSBlockIDs[k]);
          s += " elem";
          for (int k = 0; k < st->aiElementBlockIDs.GetNumItems(); ++k)
            s += " " + std::to_string(st->aiElementBlockIDs[k]);
          s += "]";
        }
        break;
      }
      case QLM_RESULTS: {
        auto* p = static_cast<QLMResultBlock*>(pBlock);
        s += " dim " + std::to_string(p->GetDimension()) + " map " + std::to_string(p->GetResultMapping()) +
             " to " + std::to_string(p->GetMapToBlockID(-1));
        // Null when the result has no IDs; the values are then printed in order without a "#"
        // part, so a file with IDs and one without never give the same text.
        const QLIntArray* pIDs = p->GetMapToItemIDs();
        for (int i = 0; i < p->GetNumResults(); ++i) {
          if (pIDs) s += " #" + std::to_string((*pIDs)[i]);
          // One-component results sit in a float array, and any other dimension is read from the
          // vector array. Asking for the array that does not fit the dimension would not give the
          // values.
          if (p->GetDimension() == 1) {
            s += " " + num((*p->GetResults())[i]);
          } else {
            const QLVector& v = (*p->GetResults3D())[i];
            s += " " + num(v.x) + "," + num(v.y) + "," + num(v.z);
          }
        }
        break;
      }
      case QLM_TESSRASCALAR:
      case QLM_TESSRAVECTOR:
      case QLM_TESSRADISPLACEMENT: {
        // The three kinds are read through their common base class, which offers the name, result
        // ID and steps. The type name at the start of the line tells them apart.
        auto* p = static_cast<QLMTessraResultStepBlock*>(pBlock);
        s += " name=" + std::string(~p->GetName()) + " result " + std::to_string(p->GetResultID());
        for (int i = 0; i < p->GetNumSteps(); ++i) {
          const QLMResultStep* st = p->GetStepConst(i);
          s += " [step " + std::to_string(st->iStepNumber) + " state " + std::to_string(st->iStateID) + " '" +
               ~st->sName + "' " + num(st->fTime) + ":";
          for (int k = 0; k < st->aiResultBlockIDs.GetNumItems(); ++k)
            s += " " + std::to_string(st->aiResultBlockIDs[k]);
          s += "]";
        }
        break;
      }
      case QLM_TESSRASTATEINFO: {
        auto* p = static_cast<QLMTessraStateInfoBlock*>(pBlock);
        for (int i = 0; i < p->GetNumStateInfos(); ++i) {
          const QLMStateInfo* st = p->GetStateInfo(i);
          s += " [" + std::to_string(st->m_iStateID) + " step " + std::to_string(st->m_iStep) + " '" +
               ~st->m_sName + "' " + num(st->m_fRefValue) + " ref " + std::to_string(st->m_iRefType) +
               " group " + std::to_string(st->m_bGroup) + " parent " + std::to_string(st->m_iParentID) + "]";
        }
        break;
      }
      case QLM_INTERNALSTRING:
        s += " '" + std::string(~static_cast<QLMInternalStringBlock*>(pBlock)->GetString()) + "'";
        break;
      // Any other kind, such as a texture, shows only its item count, so equal text says nothing
      // about its contents. A test that needs those has to compare them itself.
      default:
        s += " " + std::to_string(pBlock->GetNumItems()) + " items";
    }
    // Each block ends its own line, whether described in full or as an item count; the error
    // branch above adds its newline itself before it continues.
    s += "\n";
  }
  return s;
}

}  // namespace qlmtest
