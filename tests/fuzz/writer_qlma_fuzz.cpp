// The C++ interface reading a QLM file: the input is opened with QLMAFile::OpenQLMFile (on a
// damaged file too, whatever it could parse), every block is fetched twice and every getter of
// its front is called and every array it hands out is read to its end; then the input is
// appended to (its block IDs parsed) with one node block. Seeds: those of the QLM reader.
#include <memory>
#include <vector>

#include "tests/fuzz/writer_qlm_files.h"
#include "writer/api/qlma.hpp"

namespace {

// At most this many items of a list are looked at, so that a large claim costs no time.
constexpr int kMaxItems = 4096;

// Turns a count from the file into a loop bound from 0 to 4096: -3 gives 0, 12 stays 12 and 5000
// gives 4096.
int capped(int n) { return n < 0 ? 0 : (n > kMaxItems ? kMaxItems : n); }

// Being volatile, the sink forces the compiler to keep each addition, and with it the memory read
// that supplied the value.
volatile long g_lSink = 0;
void use(long l) { g_lSink = g_lSink + l; }
// Several values, each taken alone: the sum of two getters (an ID of the file's own and a
// type, say) may not fit an int.
template <class... T>
void use_each(T... v) {
  (use(static_cast<long>(v)), ...);
}
// The comparison gives 0 for a NaN and 1 for any other value, so each float is read without
// converting it to long, which is undefined for values out of range. A null pointer reads nothing.
void use_floats(const float* p, long n) {
  for (long i = 0; p && i < n; ++i) use(static_cast<long>(p[i] == p[i]));
}
void use_ints(const int* p, long n) {
  for (long i = 0; p && i < n; ++i) use(p[i]);
}
// Reads up to the terminating zero with no length limit, so the getter has to hand out a
// terminated string or null.
void use_text(const char* p) {
  for (; p && *p; ++p) use(*p);
}

// Every step index of a step front, and the step search over their numbers.
template <class T>
void touch_steps(const T* p, int (T::*count)(int) const, const int* (T::*list)(int) const) {
  // The loop deliberately runs one index past both ends: two steps give -1, 0, 1 and 2. The
  // getters therefore have to cope with an index that has no step. The member pointers are needed
  // because the fronts name their block lists differently (result blocks or matrix blocks).
  const int n = capped(p->GetNumSteps());
  for (int i = -1; i <= n; ++i) {
    use(p->GetStepNumber(i));
    // Here i serves as a step number to search for, not as an index, so both hits and misses can
    // occur.
    use(p->GetStepIndex(i));
    use_ints((p->*list)(i), capped((p->*count)(i)));
  }
  use_text(p->GetName());
  use(p->GetResultID());
}

// Finds the front's real type by trying the casts in order; the first match wins, so a front
// derived from another one listed here must come before it. A type that matches no branch gets
// only the two common getters.
void touch(QLMABlock* pBlock) {
  use_each(pBlock->GetBlockType(), pBlock->GetBlockID());
  if (auto* p = dynamic_cast<QLMANodeBlock*>(pBlock)) {
    // Held as long so that the products with n below are computed in long; a node takes three
    // floats.
    const long n = capped(p->GetNumNodes());
    use_floats(p->GetNodes(), 3 * n);
    use_ints(p->GetNodeIDs(), n);
  } else if (auto* p = dynamic_cast<QLMAElementBlock*>(pBlock)) {
    use_each(p->GetNumElements(), p->GetNumElementNodes(), p->HasElementIDs(), p->GetReferNodesByIDs());
    use_text(p->GetPartName());
    const int nGroups = capped(p->GetNumElementGroups());
    for (int g = -1; g <= nGroups; ++g) {
      int iType = 0, nElements = 0, nNodes = 0;
      // The group numbers -1 and nGroups are tried as well, and a refused group is left before its
      // counts are used.
      if (p->GetElementGroupInfo(g, &iType, &nElements, &nNodes) != QLMAERR_OK) continue;
      // The counts come from the input, so groups above 4194304 nodes or elements are passed over
      // before memory is reserved for them. The extra entry in each vector keeps data() a real
      // address when a count is 0.
      if (nNodes > (1 << 22) || nElements > (1 << 22)) continue;
      std::vector<int> nodes(static_cast<size_t>(nNodes) + 1), ids(static_cast<size_t>(nElements) + 1);
      use(p->GetElementGroup(g, nodes.data(), ids.data()));
    }
  } else if (auto* p = dynamic_cast<QLMAIndexedFaceSetBlock*>(pBlock)) {
    use_each(p->GetNumPolygons(), p->GetNumConnects(), p->GetNodeBlockID(), p->GetPartID());
    use_text(p->GetPartName());
  } else if (auto* p = dynamic_cast<QLMAGeometryBlock*>(pBlock)) {
    const int n = capped(p->GetNumSteps());
    for (int i = -1; i <= n; ++i) {
      use_each(p->GetStepNumber(i), p->GetStepIndex(i));
      use_ints(p->GetElementBlocks(i), capped(p->GetNumElementBlocks(i)));
    }
  } else if (auto* p = dynamic_cast<QLMAResultBlock*>(pBlock)) {
    const long n = capped(p->GetNumResults());
    use_each(p->GetResultMapping(), p->GetMapToBlockID(), p->HasMapToItemIDs());
    // Results of dimension 3 hold three floats per item, others are read as one: 10 items give 30
    // or 10 floats. The item IDs below number one per item in both cases.
    use_floats(p->GetResults(), n * (p->GetDimension() == 3 ? 3 : 1));
    use_ints(p->GetMapToItemIDs(), n);
  } else if (auto* p = dynamic_cast<QLMAScalarBlock*>(pBlock)) {
    touch_steps(p, &QLMAScalarBlock::GetNumResultBlocks, &QLMAScalarBlock::GetResultBlocks);
    use(p->GetResultSectionID());
  } else if (auto* p = dynamic_cast<QLMAVectorBlock*>(pBlock)) {
    touch_steps(p, &QLMAVectorBlock::GetNumResultBlocks, &QLMAVectorBlock::GetResultBlocks);
  } else if (auto* p = dynamic_cast<QLMADisplacementBlock*>(pBlock)) {
    touch_steps(p, &QLMADisplacementBlock::GetNumResultBlocks, &QLMADisplacementBlock::GetResultBlocks);
    use(p->GetRelativeDisplacementResults());
  } else if (auto* p = dynamic_cast<QLMATransformationBlock*>(pBlock)) {
    touch_steps(p, &QLMATransformationBlock::GetNumMatrixBlocks, &QLMATransformationBlock::GetMatrixBlocks);
  } else if (auto* p = dynamic_cast<QLMAStateInfoBlock*>(pBlock)) {
    const int n = capped(p->GetNumStateInfos());
    for (int i = -1; i <= n; ++i) {
      int iStep = 0, iType = 0;
      const char* pszName = nullptr;
      float f = 0;
      if (p->GetStateInfo(i, &iStep, &pszName, &f, &iType) != QLMAERR_OK) continue;
      use_text(pszName);
      use_text(p->GetStepName(iStep));
      // The comparison passes on a bool, so a huge or NaN reference value is not converted to
      // long.
      use_each(p->GetStepRefType(iStep), p->GetStepRefValue(iStep) > 0);
    }
  } else if (auto* p = dynamic_cast<QLMAMatrixResultBlock*>(pBlock)) {
    use_floats(p->GetMatrix(), 16);
    use_each(p->GetMatrixElement(3, 2) > 0, p->GetMapToElementBlockID());
  } else if (auto* p = dynamic_cast<QLMASetBlock*>(pBlock)) {
    use_each(p->GetSetID(), p->GetTotalNumItems(), p->GetItemsSpecifiedAsIDs());
    use_text(p->GetSetName());
    const int n = capped(p->GetNumGroups());
    for (int g = -1; g <= n; ++g) {
      // Item 0 is asked for even when the group is empty or its number is out of range.
      use_each(p->GetMapToElementBlockID(g), p->GetItem(g, 0));
      use_ints(p->GetItems(g), capped(p->GetNumItems(g)));
    }
  } else if (auto* p = dynamic_cast<QLMA2DPlotCurvesBlock*>(pBlock)) {
    use_text(p->GetName());
    use_text(p->GetXAxisName());
    use_text(p->GetYAxisName());
    const int n = capped(p->GetNumCurves());
    for (int c = -1; c <= n; ++c) {
      use_text(p->GetCurveName(c));
      const int nValues = capped(p->GetNumCurveValues(c));
      use_floats(p->GetCurveValuesX(c), nValues);
      use_floats(p->GetCurveValuesY(c), nValues);
      // When the count was not capped, nValues is one past the last value, so this asks for an
      // index outside the curve.
      use(static_cast<long>(p->GetCurveValueX(c, nValues) > 0));
    }
  } else if (auto* p = dynamic_cast<QLMA2DPlotDataBlock*>(pBlock)) {
    use_text(p->GetName());
    const int n = capped(p->GetNumVariables()), nRows = capped(p->GetNumRows());
    for (int v = -1; v <= n; ++v) {
      use_text(p->GetVariableName(v));
      use(p->GetVariableType(v));
      use_floats(p->GetVariableData(v), nRows);
      use(static_cast<long>(p->GetVariableValue(v, nRows) > 0));
    }
  } else if (auto* p = dynamic_cast<QLMAPropertiesBlock*>(pBlock)) {
    use(p->GetClass());
    const int n = capped(p->GetNumProperties());
    for (int i = -1; i <= n; ++i) {
      const int iID = p->GetPropertyID(i);
      use(p->GetPropertyType(i));
      int iValue = 0, iSection = 0;
      // Sixteen floats hold the largest result, the 4 x 4 matrix; the float and vector getters
      // share the buffer because only the return codes are used.
      float af[16];
      unsigned char r, g, b;
      // Every typed getter is called on the same property whatever its type, so mismatched
      // requests are covered too.
      use_each(p->GetInt(iID, &iValue), p->GetFloat(iID, af), p->GetVector(iID, af), p->GetMatrix4(iID, af),
               p->GetBool(iID, &iValue), p->GetResultID(iID, &iValue, &iSection), p->GetByteColor(iID, &r, &g, &b));
      const int nLength = p->GetStringLength(iID);
      if (nLength >= 0 && nLength < (1 << 20)) {
        // One more char than the reported length leaves room for the terminating zero; lengths of
        // 1048576 and above are skipped before this.
        std::vector<char> text(static_cast<size_t>(nLength) + 1);
        use(p->GetString(iID, text.data()));
      }
      const int nArray = p->GetIntArrayLength(iID);
      if (nArray > 0 && nArray < (1 << 20)) {
        // Both arrays take their size from GetIntArrayLength, and GetResArray fills the two
        // together.
        std::vector<int> a(static_cast<size_t>(nArray)), s(static_cast<size_t>(nArray));
        use_each(p->GetIntArray(iID, a.data()), p->GetResArray(iID, a.data(), s.data()));
      }
    }
  } else if (auto* p = dynamic_cast<QLMACrossSectionBlock*>(pBlock)) {
    use(p->GetCrossSectionType());
    use_floats(p->GetCrossSectionParameters(), capped(p->GetNumCrossSectionParameters()));
  } else if (auto* p = dynamic_cast<QLMADirectionsBlock*>(pBlock)) {
    float x = 0, y = 0, z = 0;
    p->GetDirection(&x, &y, &z);
    use(static_cast<long>(x + y + z > 0));
  } else if (auto* p = dynamic_cast<QLMAInternalStringBlock*>(pBlock)) {
    use_text(p->GetString());
  }
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) { qlmfuzz::add_file_seeds(seeds); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sPath = qlmfuzz::write_input(pData, nSize);
  {
    // The inner scope destroys this file object before the same path is opened again for
    // appending.
    QLMAFile file;
    file.OpenQLMFile(sPath.c_str());
    const int n = file.GetNumBlocks();
    for (int i = 0; i < n; ++i) {
      // The unique_ptr owns the front that GetBlock returns, which may be null and is checked
      // before use. Both fronts exist before the first is touched, so the second outlives the
      // first one's release.
      std::unique_ptr<QLMABlock> pFirst(file.GetBlock(i));
      std::unique_ptr<QLMABlock> pSecond(file.GetBlock(i));
      if (pFirst) touch(pFirst.get());
      pFirst.reset();  // empties the stored block: the second front reads it again
      if (pSecond) touch(pSecond.get());
    }
    for (int t = 0; t < 37; ++t) use(file.GetNumBlocksByType(t));
  }
  {
    QLMAFile file;
    // Writing and closing follow only a successful open; an input that cannot be appended to ends
    // here.
    if (file.AppendFile(sPath.c_str()) == QLMAERR_OK) {
      QLMANodeBlock nodes(-1, 0);
      // Three coordinates make the single node that SetNodes is told to take.
      const float af[] = {0, 0, 0};
      nodes.SetNodes(af, 1);
      file.WriteBlock(&nodes);
      file.CloseFile();
    }
  }
  return 0;
}
