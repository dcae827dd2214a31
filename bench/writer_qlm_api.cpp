// Writing a QLM file through the C++ interface (QLMAFile and the fronts of qlma.hpp, each front
// made, filled, written and deleted) against its anchors, on the same model in the same run:
//   - the same file written through the parser and the internal blocks alone (the interface's
//     overhead; the two files must be the same bytes, the clock fixed for the version record);
//   - fwrite of the file's bytes (uncompressed binary; in turns, medians of wall and CPU time);
//   - the bzip2 command (-9) on the model's section bytes (compressed);
//   - the RSS while the result blocks are written and dropped (it must stay flat);
//   - beside it, the same file written through the Fortran-callable routines (qlmf.h), the nodes
//     and elements one by one and in the array forms (the ratio to the class interface).
// The model: nodes with IDs, hexahedra with IDs, a geometry block, result blocks of floats per
// node, a scalar block naming one result block per step, a displacement block and a state-info
// block with one record per step.
//
//   bench_writer_qlm_api          10^5 nodes, 10^5 hex elements, 20 result blocks of 10^4 floats
//   bench_writer_qlm_api --full   10^6 nodes, 10^6 hex elements, 200 result blocks of 10^5 floats
// Other arguments go to Google Benchmark. Files live in a temporary folder of the run's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/writer_qlm_bench.h"
#include "writer/api/qlma.hpp"
#include "writer/api/qlmf.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/blocks/qlmresultstepblocks.h"
#include "writer/blocks/qlmstateinfoblock.h"
#include "writer/foundation/qltime.h"

namespace {

using namespace qlmbench;

struct Sizes {
  int iNodes, iElements, iResults, iValues;
};
Sizes g_sizes = {100000, 100000, 20, 10000};
std::string g_sDir;
Model g_model;

void fixed_time(QLDateTime* p, bool) { *p = QLDateTime{2026, 5, 4, 3, 2, 1, 0}; }

struct WriteStats {
  long lResultRssMinKb = 0, lResultRssMaxKb = 0;
  void Sample(int r) {
    const long l = status_kb("VmRSS:");
    if (r == 0 || l < lResultRssMinKb) lResultRssMinKb = l;
    if (l > lResultRssMaxKb) lResultRssMaxKb = l;
  }
  double SpreadMB() const { return static_cast<double>(lResultRssMaxKb - lResultRssMinKb) / 1e3; }
};

// ---- through the interface

int write_front(QLMAFile& file, QLMABlock* pFront) {
  const int i = file.WriteBlock(pFront);
  delete pFront;
  return i;
}

bool write_api(const std::string& path, bool bCompressed, WriteStats* pStats) {
  const Model& m = g_model;
  QLMAFile file;
  if (file.CreateQLMFile(path.c_str(), 1, bCompressed ? 1 : 0) != QLMAERR_OK) return false;
  auto* pNodes = new QLMANodeBlock(1, 1);
  pNodes->SetNodes(m.nodes.data(), m.NumNodes(), m.nodeIDs.data());
  if (write_front(file, pNodes) != QLMAERR_OK) return false;
  auto* pElements = new QLMAElementBlock(1, 1, 0);
  pElements->SetNodeBlockID(1);
  pElements->SetPartName("Solid");
  pElements->AddElements(9, m.hex.data(), m.NumElements(), m.elementIDs.data());
  if (write_front(file, pElements) != QLMAERR_OK) return false;
  auto* pGeometry = new QLMAGeometryBlock();
  pGeometry->AddGeometryElementBlock(1, 1);
  if (write_front(file, pGeometry) != QLMAERR_OK) return false;
  for (int r = 0; r < g_sizes.iResults; ++r) {
    auto* pResult = new QLMAResultBlock(r + 1, 1, QLMA_RESMAP_NODE, 0);
    pResult->SetMapToBlockID(1);
    pResult->SetResults1D(m.results[r].data(), g_sizes.iValues);
    if (write_front(file, pResult) != QLMAERR_OK) return false;
    if (pStats) pStats->Sample(r);
  }
  auto* pScalar = new QLMAScalarBlock(1);
  pScalar->SetName("Stress");
  for (int r = 0; r < g_sizes.iResults; ++r) pScalar->AddResultBlock(r + 1, r + 1);
  if (write_front(file, pScalar) != QLMAERR_OK) return false;
  auto* pDisplacement = new QLMADisplacementBlock(1);
  pDisplacement->AddResultBlock(1, 1);
  if (write_front(file, pDisplacement) != QLMAERR_OK) return false;
  auto* pStates = new QLMAStateInfoBlock();
  for (int r = 0; r < g_sizes.iResults; ++r)
    pStates->SetStepData(r + 1, ("Step " + std::to_string(r + 1)).c_str(), 0.5f * r, 0);
  if (write_front(file, pStates) != QLMAERR_OK) return false;
  return file.CloseFile() == QLMAERR_OK;
}

// ---- through the parser alone: the same blocks, made and written as the library's own
// callers write them

bool write_block(QLMParser& parser, QLMBlock* pBlock) {
  pBlock->AddRef();
  const bool bOk = parser.AddBlock(pBlock) && pBlock->WriteBlock();
  pBlock->ClearData();
  pBlock->Release();
  return bOk;
}

QLMResultStep* result_step(int iNumber, int iBlockID) {
  auto* p = new QLMResultStep();
  p->iStepNumber = iNumber;
  p->aiResultBlockIDs.Append(iBlockID);
  return p;
}

bool write_parser(const std::string& path, bool bCompressed) {
  const Model& m = g_model;
  QLMParser parser(0, QLString(""));
  parser.SetOutputFileName(QLString(path.c_str()));
  if (!parser.CreateFile(true, bCompressed) || !QLMWriteVersionBlock(&parser)) return false;
  auto* pNodes = new QLMNodeBlock(nullptr, 1);
  pNodes->SetNodes(m.nodes.data(), m.NumNodes(), m.nodeIDs.data());
  if (!write_block(parser, pNodes)) return false;
  auto* pElements = new QLMElementBlock(nullptr, 1);
  pElements->SetNodeBlockID(1);
  pElements->SetPartName(QLString("Solid"));
  pElements->SetReferNodesByIDs(0);
  pElements->AddElements(9, m.hex.data(), m.NumElements(), m.elementIDs.data(), -1, -1);
  if (!write_block(parser, pElements)) return false;
  auto* pGeometry = new QLMTessraGeometryBlock(nullptr, 1);
  auto* pStep = new QLMGeometryStep();
  pStep->iStepNumber = 1;
  pStep->iGeometryID = 1;
  pStep->aiElementBlockIDs.Append(1);
  pGeometry->AddStep(pStep);
  if (!write_block(parser, pGeometry)) return false;
  for (int r = 0; r < g_sizes.iResults; ++r) {
    auto* pResult = new QLMResultBlock(nullptr, r + 1);
    pResult->SetMapToBlockID(1);
    pResult->SetResults(m.results[r].data(), g_sizes.iValues, nullptr);
    if (!write_block(parser, pResult)) return false;
  }
  auto* pScalar = new QLMTessraScalarBlock(nullptr, 1);
  pScalar->SetName(QLString("Stress"));
  for (int r = 0; r < g_sizes.iResults; ++r) pScalar->AddStep(result_step(r + 1, r + 1));
  if (!write_block(parser, pScalar)) return false;
  auto* pDisplacement = new QLMTessraDisplacementBlock(nullptr, 1);
  pDisplacement->SetName(QLString("Displacement result 1"));
  pDisplacement->AddStep(result_step(1, 1));
  if (!write_block(parser, pDisplacement)) return false;
  auto* pStates = new QLMTessraStateInfoBlock(nullptr, 1);
  for (int r = 0; r < g_sizes.iResults; ++r) {
    auto* p = new QLMStateInfo();
    p->m_iStateID = p->m_iStep = r + 1;
    p->m_sName = QLString(("Step " + std::to_string(r + 1)).c_str());
    p->m_fRefValue = 0.5f * r;
    p->m_iRefType = 0;
    pStates->AddStateInfo(p);
  }
  if (!write_block(parser, pStates)) return false;
  return parser.CloseFile();
}

// ---- through the Fortran-callable routines (qlmf.h), every argument by address: the nodes
// and elements one by one (QLMFNODEBLOCKADDNODEWITHID, QLMFELEMBLOCKADDELEMWITHID) or in the
// array forms

bool write_fortran(const std::string& path, bool bOneByOne) {
  const Model& m = g_model;
  const int iOne = 1, iZero = 0, iHex = 9;
  const int iFile = QLMFFILECREATE();
  bool bOk = QLMFFILECREATEFILE(&iFile, &iOne, &iZero, path.data(), path.size()) == QLMAERR_OK;
  int h = QLMFNODEBLOCKCREATE(&iOne, &iOne);
  if (bOneByOne) {
    const int n = m.NumNodes();
    bOk &= QLMFNODEBLOCKSETNUMNODES(&h, &n) == QLMAERR_OK;
    for (int i = 0; i < n; ++i)
      bOk &= QLMFNODEBLOCKADDNODEWITHID(&h, &m.nodes[3 * i], &m.nodes[3 * i + 1], &m.nodes[3 * i + 2], &m.nodeIDs[i]) ==
             QLMAERR_OK;
  } else {
    const int n = m.NumNodes();
    bOk &= QLMFNODEBLOCKSETNODESWITHIDS(&h, m.nodes.data(), &n, m.nodeIDs.data()) == QLMAERR_OK;
  }
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFNODEBLOCKDELETE(&h);
  h = QLMFELEMBLOCKCREATE(&iOne, &iOne, &iZero);
  QLMFELEMBLOCKSETNODEBLOCKID(&h, &iOne);
  const int iNameLength = 5;
  QLMFELEMBLOCKSETPARTNAME(&h, "Solid", &iNameLength);
  if (bOneByOne) {
    for (int e = 0; e < m.NumElements(); ++e)
      bOk &= QLMFELEMBLOCKADDELEMWITHID(&h, &iHex, &m.hex[8 * static_cast<size_t>(e)], &m.elementIDs[e]) == QLMAERR_OK;
  } else {
    const int n = m.NumElements();
    bOk &= QLMFELEMBLOCKADDELEMSWITHIDS(&h, &iHex, m.hex.data(), &n, m.elementIDs.data()) == QLMAERR_OK;
  }
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFELEMBLOCKDELETE(&h);
  h = QLMFGEOBLOCKCREATE();
  bOk &= QLMFGEOBLOCKADDGEOELEMBLOCKATSTEP(&h, &iOne, &iOne) == QLMAERR_OK;
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFGEOBLOCKDELETE(&h);
  for (int r = 0; r < g_sizes.iResults; ++r) {
    const int iID = r + 1, iMapping = 0;
    h = QLMFRESBLOCKCREATE(&iID, &iOne, &iMapping, &iZero);
    QLMFRESBLOCKSETMAPTOBLOCKID(&h, &iOne);
    bOk &= QLMFRESBLOCKSETRES1D(&h, m.results[r].data(), &g_sizes.iValues) == QLMAERR_OK;
    bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
    QLMFRESBLOCKDELETE(&h);
  }
  h = QLMFSCALBLOCKCREATE(&iOne);
  QLMFSCALBLOCKSETNAME(&h, "Stress", 6);
  for (int r = 0; r < g_sizes.iResults; ++r) {
    const int iID = r + 1;
    bOk &= QLMFSCALBLOCKADDRESBLOCK(&h, &iID, &iID) == QLMAERR_OK;
  }
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFSCALBLOCKDELETE(&h);
  h = QLMFDISPBLOCKCREATE(&iOne);
  bOk &= QLMFDISPBLOCKADDRESBLOCK(&h, &iOne, &iOne) == QLMAERR_OK;
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFDISPBLOCKDELETE(&h);
  h = QLMFSTATEINFOBLOCKCREATE();
  for (int r = 0; r < g_sizes.iResults; ++r) {
    const int iStep = r + 1;
    const float fRef = 0.5f * r;
    const std::string sName = "Step " + std::to_string(r + 1);
    bOk &= QLMFSTATEINFOBLOCKSETSTEPDATA(&h, &iStep, &fRef, &iZero, sName.data(), sName.size()) == QLMAERR_OK;
  }
  bOk &= QLMFFILEWRITEBLOCK(&iFile, &h) == QLMAERR_OK;
  QLMFSTATEINFOBLOCKDELETE(&h);
  bOk &= QLMFFILECLOSEFILE(&iFile) == QLMAERR_OK;
  QLMFFILEDELETE(&iFile);
  return bOk;
}

// ---- the benchmarks

// Two writers of the same file, both timed in each iteration; the one that goes first takes
// turns, so that neither always meets the other's warm caches. Each ratio is that of the fastest
// runs (on a shared machine the least disturbed), beside the ratio of the sums; the iteration
// time is the first writer's.
struct PairTimes {
  double dMinFirst = 1e30, dMinSecond = 1e30, dSumFirst = 0, dSumSecond = 0;
};
template <class First, class Second>
PairTimes time_pair(benchmark::State& state, First first, Second second) {
  PairTimes t;
  int iIteration = 0;
  for (auto _ : state) {
    double dFirst = 0, dSecond = 0;
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      if ((k + iIteration) % 2 == 0) {
        if (!first()) state.SkipWithError("write failed");
        dFirst = seconds_since(t0);
      } else {
        if (!second()) state.SkipWithError("write failed");
        dSecond = seconds_since(t0);
      }
    }
    ++iIteration;
    t.dMinFirst = std::min(t.dMinFirst, dFirst);
    t.dMinSecond = std::min(t.dMinSecond, dSecond);
    t.dSumFirst += dFirst;
    t.dSumSecond += dSecond;
    state.SetIterationTime(dFirst);
  }
  return t;
}

// The interface against the parser alone, in the same form.
void bench_api_against_parser(benchmark::State& state, bool bCompressed, double* pdApi, double* pdParser) {
  const std::string api = g_sDir + "/api.qlm", direct = g_sDir + "/parser.qlm";
  const PairTimes t = time_pair(
      state, [&] { return write_api(api, bCompressed, nullptr); }, [&] { return write_parser(direct, bCompressed); });
  *pdApi = t.dSumFirst;
  *pdParser = t.dSumSecond;
  const double n = static_cast<double>(state.iterations());
  state.counters["parser_s"] = *pdParser / n;
  state.counters["ratio_to_parser"] = t.dMinFirst / t.dMinSecond;
  state.counters["mean_ratio_to_parser"] = *pdApi / *pdParser;
  state.counters["same_bytes"] = read_all(api) == read_all(direct) ? 1 : 0;
  state.counters["file_MB"] = static_cast<double>(read_all(api).size()) / 1e6;
}

// The Fortran-callable routines against the class interface, binary and uncompressed.
void bench_fortran(benchmark::State& state, bool bOneByOne) {
  const std::string api = g_sDir + "/api_f.qlm", fortran = g_sDir + "/fortran.qlm";
  const PairTimes t = time_pair(
      state, [&] { return write_fortran(fortran, bOneByOne); }, [&] { return write_api(api, false, nullptr); });
  state.counters["class_api_s"] = t.dSumSecond / static_cast<double>(state.iterations());
  state.counters["ratio_to_class_api"] = t.dMinFirst / t.dMinSecond;
  state.counters["mean_ratio_to_class_api"] = t.dSumFirst / t.dSumSecond;
  state.counters["same_bytes"] = read_all(api) == read_all(fortran) ? 1 : 0;
}

void BM_FortranArrayWrite(benchmark::State& state) { bench_fortran(state, false); }
void BM_FortranOneByOneWrite(benchmark::State& state) { bench_fortran(state, true); }

// The interface against fwrite of the file's bytes, in turns in each iteration (medians, wall
// and CPU), beside the interface against the parser alone.
void BM_ApiBinaryWrite(benchmark::State& state) {
  const std::string api = g_sDir + "/api.qlm", direct = g_sDir + "/parser.qlm", anchor = g_sDir + "/anchor.bin";
  if (!write_api(api, false, nullptr)) state.SkipWithError("write failed");
  const std::vector<char> bytes = read_all(api);
  AnchoredTimes tf, tp;
  int iIteration = 0;
  for (auto _ : state) {
    if (!tf.Run(iIteration, [&] { return write_api(api, false, nullptr); }, [&] { fwrite_file(anchor, bytes); }) ||
        !tp.Run(iIteration, [&] { return write_api(api, false, nullptr); },
                [&] { write_parser(direct, false); }))
      state.SkipWithError("write failed");
    ++iIteration;
    state.SetIterationTime(tf.LastWall());
  }
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["same_bytes"] = read_all(api) == read_all(direct) ? 1 : 0;
  state.counters["parser_s"] = median(tp.anchorWall);
  state.counters["ratio_to_parser"] = tp.WallRatio();
  state.counters["cpu_ratio_to_parser"] = tp.CpuRatio();
  state.counters["fwrite_s"] = median(tf.anchorWall);
  state.counters["ratio_to_fwrite"] = tf.WallRatio();
  state.counters["cpu_ratio_to_fwrite"] = tf.CpuRatio();
}

void BM_ApiCompressedWrite(benchmark::State& state) {
  const std::string sections = g_sDir + "/sections.bin";
  {
    const std::vector<char> v = section_bytes(g_model);
    std::ofstream(sections, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
  }
  double dApi = 0, dParser = 0, dTool = 0;
  bench_api_against_parser(state, true, &dApi, &dParser);
  for (int64_t i = 0; i < state.iterations(); ++i) {
    const double d = run_bzip2(sections);
    if (d < 0) state.SkipWithError("bzip2 failed");
    dTool += d;
  }
  state.counters["bzip2_s"] = dTool / static_cast<double>(state.iterations());
  state.counters["ratio_to_bzip2"] = dApi / dTool;
}

// The RSS over the result blocks, each front written and deleted: the database keeps only the
// emptied blocks.
void BM_ApiResultMemory(benchmark::State& state) {
  for (auto _ : state) {
    WriteStats stats;
    if (!write_api(g_sDir + "/memory.qlm", false, &stats)) state.SkipWithError("write failed");
    state.counters["result_rss_spread_MB"] = stats.SpreadMB();
    state.counters["result_MB_each"] = 4.0 * g_sizes.iValues / 1e6;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0)
      g_sizes = {1000000, 1000000, 200, 100000};
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  g_sDir = make_run_dir("qlmapibench");
  if (g_sDir.empty()) return 1;
  g_model.Build(g_sizes.iNodes, g_sizes.iElements, g_sizes.iResults, g_sizes.iValues);
  QLSetTimeSource(&fixed_time);
  const int iIterations = g_sizes.iNodes >= 1000000 ? 5 : 9;
  benchmark::RegisterBenchmark("BM_ApiBinaryWrite", BM_ApiBinaryWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ApiCompressedWrite", BM_ApiCompressedWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ApiResultMemory", BM_ApiResultMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FortranArrayWrite", BM_FortranArrayWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FortranOneByOneWrite", BM_FortranOneByOneWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* f : {"api.qlm", "parser.qlm", "anchor.bin", "sections.bin", "sections.bin.bz2", "memory.qlm",
                        "api_f.qlm", "fortran.qlm"})
    std::remove((g_sDir + "/" + f).c_str());
  rmdir(g_sDir.c_str());
  return 0;
}
