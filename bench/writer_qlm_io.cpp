// QLM file I/O against its anchors, on the same data in the same run:
//   - uncompressed binary writing of a model against fwrite of the file's bytes (in turns, the
//     ratio of the median wall and of the median CPU times);
//   - compressed writing against the bzip2 command (-9) on the same section bytes;
//   - ParseFile plus reading every block against a raw read of the file;
//   - ASCII writing against plain fprintf of the same lines;
//   - the memory a write needs beyond its block (one section and one compressed buffer), the
//     RSS while result blocks are written and dropped, and ascending AddBlock at 50,000 blocks;
//   - a 2D plot data block (three variables) and a properties block, written against fwrite of
//     the file's bytes and read (ParseFile and the block's values) against a raw read;
//   - look-ups in the viewer-property registry by ID and by name against std::unordered_map.
//
//   bench_writer_qlm_io          10^5 nodes, 10^5 hex elements, 20 result blocks of 10^4 floats,
//                                10^5 plot rows, 10^4 property values, 10^6 look-ups
//   bench_writer_qlm_io --full   10^6 nodes, 10^6 hex elements, 200 result blocks of 10^5 floats,
//                                10^6 plot rows, 10^5 property values, 10^7 look-ups
// Other arguments go to Google Benchmark. Files live in a temporary folder of the run's own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/writer_qlm_bench.h"
#include "writer/blocks/qlm2dplotblocks.h"
#include "writer/blocks/qlmblockdb.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/blocks/qlmpropertiesblock.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/properties/qlapiproperties.h"

namespace {

// Runs the block writer and reader on a synthetic model and reports, as counters, how their time
// or memory compares with a plainer way of doing the same job. main fixes the sizes, makes the
// folder and builds g_model before any benchmark starts; the benchmarks then only read that model
// and put their files under g_sDir. Where an anchor runs beside our code, manual iteration times
// keep it out of the reported time. write_qlm writes whole models, while bench_block_write and
// bench_block_read write one block by attaching it to a parser directly.
struct Sizes {
  int iNodes, iElements, iResults, iValues;
  int iPlotRows, iPropertyValues;
  long lLookUps;
};
// Filled by position, here and for --full in main, so a field added or moved in Sizes changes the
// meaning of both lists.
Sizes g_sizes = {100000, 100000, 20, 10000, 100000, 10000, 1000000};
// Set once in main. A benchmark that writes a new file name here must also add it to the removal
// list at the end of main, since rmdir fails on a folder that is not empty.
std::string g_sDir;

using namespace qlmbench;
Model g_model;

void build_model() { g_model.Build(g_sizes.iNodes, g_sizes.iElements, g_sizes.iResults, g_sizes.iValues); }
// The call is qualified because this function's own name hides the one that the using directive
// brings in from qlmbench.
std::vector<char> section_bytes() { return qlmbench::section_bytes(g_model); }

// Holds a reference of its own while the block is added and written; WriteBlock runs only if
// AddBlock succeeded. Callers go on to use the block after the Release here, so they rely on the
// parser's database still holding it. On false they return without touching the pointer again.
bool write_block(QLMParser& parser, QLMBlock* pBlock) {
  pBlock->AddRef();
  const bool bOk = parser.AddBlock(pBlock) && pBlock->WriteBlock();
  pBlock->Release();
  return bOk;
}

// The lowest and highest resident size seen after each result block has been written and cleared.
// A flat writer keeps the two close, however many result blocks there are.
struct WriteStats {
  long lResultRssMinKb = 0, lResultRssMaxKb = 0;
};

// The model through the writer, as a caller writes it: each block made, written, dropped
// (ClearData frees its values; the database keeps the empty block).
bool write_qlm(const std::string& path, bool bBinary, bool bCompressed, WriteStats* pStats) {
  const Model& m = g_model;
  QLMParser parser(0, QLString(""));
  // The name has to be set before CreateFile, which takes only the format flags and opens the
  // output.
  parser.SetOutputFileName(QLString(path.c_str()));
  if (!parser.CreateFile(bBinary, bCompressed)) return false;
  auto* pNodes = new QLMNodeBlock(nullptr, 1);
  pNodes->SetNodes(m.nodes.data(), g_sizes.iNodes, m.nodeIDs.data());
  if (!write_block(parser, pNodes)) return false;
  pNodes->ClearData();
  auto* pElements = new QLMElementBlock(nullptr, 1);
  // Ties the elements to the node block made above with ID 1; the indices in m.hex are positions
  // in that block's nodes.
  pElements->SetNodeBlockID(1);
  pElements->SetPartName(QLString("Solid"));
  // Type 9 goes with eight node indices per element, so m.hex must hold 8 * iElements entries,
  // 0-based.
  pElements->AddElements(9, m.hex.data(), g_sizes.iElements, m.elementIDs.data(), -1, -1);
  if (!write_block(parser, pElements)) return false;
  pElements->ClearData();
  for (int r = 0; r < g_sizes.iResults; ++r) {
    // Result block IDs run from 1 to iResults, while m.results is indexed from 0.
    auto* pResult = new QLMResultBlock(nullptr, r + 1);
    pResult->SetMapToBlockID(1);
    pResult->SetResults(m.results[r].data(), g_sizes.iValues, nullptr);
    if (!write_block(parser, pResult)) return false;
    pResult->ClearData();
    if (pStats) {
      // Sampled after ClearData, so the figure shows what stays behind and not the block just
      // written.
      const long l = status_kb("VmRSS:");
      // The first sample must set the minimum, because the initial 0 is lower than any real
      // reading and would otherwise never be replaced.
      if (r == 0 || l < pStats->lResultRssMinKb) pStats->lResultRssMinKb = l;
      if (l > pStats->lResultRssMaxKb) pStats->lResultRssMaxKb = l;
    }
  }
  // A failed close counts as a failed write, so true means that every step up to the close
  // succeeded.
  return parser.CloseFile();
}

// Ours and the anchor in turns in each iteration; the ratios are those of the medians, of the
// wall time and of the thread's CPU time (user and system).
void BM_BinaryWrite(benchmark::State& state) {
  const std::string path = g_sDir + "/model.qlm", anchor = g_sDir + "/anchor.bin";
  // An untimed first write supplies the bytes that the anchor writes, so both sides put out the
  // same amount of data.
  if (!write_qlm(path, true, false, nullptr)) state.SkipWithError("write failed");
  const std::vector<char> bytes = read_all(path);
  AnchoredTimes t;
  int iIteration = 0;
  for (auto _ : state) {
    // The counter's parity decides who goes first: ours in iterations 0, 2, 4, the anchor in 1, 3,
    // 5. It therefore has to advance once per iteration.
    if (!t.Run(iIteration++, [&] { return write_qlm(path, true, false, nullptr); },
               [&] { fwrite_file(anchor, bytes); }))
      state.SkipWithError("write failed");
    state.SetIterationTime(t.LastWall());
  }
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  // Compares the last file written with the first one; 1 means that repeated writes of the model
  // give identical output.
  state.counters["same_bytes"] = read_all(path) == bytes ? 1 : 0;
  state.counters["fwrite_s"] = median(t.anchorWall);
  state.counters["fwrite_cpu_s"] = median(t.anchorCpu);
  state.counters["cpu_s"] = median(t.oursCpu);
  state.counters["ratio_to_fwrite"] = t.WallRatio();
  state.counters["cpu_ratio_to_fwrite"] = t.CpuRatio();
}

void BM_CompressedWrite(benchmark::State& state) {
  const std::string path = g_sDir + "/model.cqlm", sections = g_sDir + "/sections.bin";
  {
    const std::vector<char> v = section_bytes();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before bzip2 opens it. With the default sizes it holds 1,600,000 bytes for nodes,
    // 3,600,020 for elements and 800,000 for results, 6,000,020 in all.
    std::ofstream(sections, std::ios::binary).write(v.data(), static_cast<std::streamsize>(v.size()));
  }
  double dOurs = 0, dTool = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!write_qlm(path, true, true, nullptr)) state.SkipWithError("write failed");
    const double d = seconds_since(t0);
    state.SetIterationTime(d);
    dOurs += d;
    // This time covers starting the process and its own file reading and writing, not compression
    // alone.
    const double dRun = run_bzip2(sections);
    if (dRun < 0) state.SkipWithError("bzip2 failed");
    dTool += dRun;
  }
  state.counters["file_MB"] = static_cast<double>(read_all(path).size()) / 1e6;
  state.counters["bzip2_s"] = dTool / static_cast<double>(state.iterations());
  // A ratio of summed times, unlike the ratio of medians in BM_BinaryWrite, so one slow run weighs
  // on it in full.
  state.counters["ratio_to_bzip2"] = dOurs / dTool;
}

void BM_ParseAndRead(benchmark::State& state) {
  const std::string path = g_sDir + "/read.qlm";
  // Written once outside the loop; each iteration reads the same file.
  if (!write_qlm(path, true, false, nullptr)) state.SkipWithError("write failed");
  double dOurs = 0, dRaw = 0;
  size_t nBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      // The inner braces destroy the parser before the clock is read, so freeing the blocks counts
      // as part of our time.
      QLMParser parser(0, QLString(path.c_str()));
      // ParseFile has to succeed before ReadFile is tried, as the second works on what the first
      // found.
      if (!parser.ParseFile(nullptr) || !parser.ReadFile(nullptr)) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(parser.GetNumBlocks());
    }
    const double d = seconds_since(t0);
    state.SetIterationTime(d);
    dOurs += d;
    const auto t1 = Clock::now();
    // The raw read always follows ours on the same file, and the allocation of its buffer is part
    // of its time.
    const std::vector<char> raw = read_all(path);
    dRaw += seconds_since(t1);
    nBytes = raw.size();
  }
  state.counters["file_MB"] = static_cast<double>(nBytes) / 1e6;
  state.counters["raw_read_s"] = dRaw / static_cast<double>(state.iterations());
  state.counters["ratio_to_raw_read"] = dOurs / dRaw;
}

// The same lines as the ASCII writer puts out, through fprintf.
double fprintf_model(const std::string& path) {
  const Model& m = g_model;
  const auto t0 = Clock::now();
  std::FILE* f = std::fopen(path.c_str(), "w");
  // The text from here on has to match the ASCII writer's output byte for byte, blank lines
  // included. A change to that writer's format must be repeated here, or same_text in
  // BM_AsciiWrite drops to 0.
  std::fprintf(f, "*QLM-%d.00\n\n", 1);
  std::fprintf(f, "*NODES %d\n%%WITH_ID\n", 1);
  for (int i = 0; i < g_sizes.iNodes; ++i)
    std::fprintf(f, "%d %g %g %g\n", m.nodeIDs[i], m.nodes[3 * i], m.nodes[3 * i + 1], m.nodes[3 * i + 2]);
  std::fprintf(f, "\n*ELEMENTS 1\n%%NODES #1\n%%NAME \"Solid\"\n%%WITH_ID\n%%MAP_NODE_INDICES\n%%HEXAHEDRONS\n");
  for (int e = 0; e < g_sizes.iElements; ++e) {
    const int* h = &m.hex[8 * static_cast<size_t>(e)];
    // Node indices are 0-based in the model and 1-based in the file, hence the + 1, and the space
    // before the line break is part of the format. With 10^5 nodes the grid side is 47, so the
    // first element comes out as 1 1 2 49 48 2210 2211 2258 2257.
    std::fprintf(f, "%d %d %d %d %d %d %d %d %d \n", m.elementIDs[e], h[0] + 1, h[1] + 1, h[2] + 1, h[3] + 1,
                 h[4] + 1, h[5] + 1, h[6] + 1, h[7] + 1);
  }
  std::fprintf(f, "\n");
  for (int r = 0; r < g_sizes.iResults; ++r) {
    std::fprintf(f, "*RESULTS %d\n%%NO_ID\n%%DIMENSION 1\n%%PER_NODE #1\n", r + 1);
    for (float v : m.results[r]) std::fprintf(f, "%g\n", v);
    std::fprintf(f, "\n");
  }
  // Closed before the time is taken, so that flushing the buffered tail is counted.
  std::fclose(f);
  return seconds_since(t0);
}

void BM_AsciiWrite(benchmark::State& state) {
  const std::string path = g_sDir + "/model.aqlm", anchor = g_sDir + "/anchor.txt";
  double dOurs = 0, dAnchor = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!write_qlm(path, false, false, nullptr)) state.SkipWithError("write failed");
    const double d = seconds_since(t0);
    state.SetIterationTime(d);
    dOurs += d;
    dAnchor += fprintf_model(anchor);
  }
  // Compared after the loop, so reading the two files back costs neither side any time.
  const std::vector<char> a = read_all(path), b = read_all(anchor);
  state.counters["same_text"] = a == b ? 1 : 0;
  state.counters["fprintf_s"] = dAnchor / static_cast<double>(state.iterations());
  state.counters["ratio_to_fprintf"] = dOurs / dAnchor;
}

// The largest block's write: its peak memory beyond the block itself, against its section; and
// the RSS while result blocks are written and dropped.
void BM_WriteMemory(benchmark::State& state) {
  const std::string path = g_sDir + "/memory.cqlm";
  const Model& m = g_model;
  for (auto _ : state) {
    QLMParser parser(0, QLString(""));
    parser.SetOutputFileName(QLString(path.c_str()));
    parser.CreateFile(true, true);
    auto* pElements = new QLMElementBlock(nullptr, 1);
    pElements->SetNodeBlockID(1);
    pElements->AddElements(9, m.hex.data(), g_sizes.iElements, m.elementIDs.data(), -1, -1);
    // The block is already filled here, so its own data belongs to the baseline. The order
    // matters: baseline, peak reset, write, peak. Filling the block after the baseline would
    // charge its data to the write.
    const long lBefore = status_kb("VmRSS:");
    reset_peak();
    write_block(parser, pElements);
    const long lPeak = status_kb("VmHWM:");
    parser.CloseFile();
    // The section is 20 bytes of group header plus 36 per element, a 4-byte ID and eight 4-byte
    // indices: 3.60002 MB for 10^5 elements.
    const double dSection = (20.0 + 36.0 * g_sizes.iElements) / 1e6;
    state.counters["section_MB"] = dSection;
    state.counters["write_peak_over_block_MB"] = static_cast<double>(lPeak - lBefore) / 1e3;
    WriteStats stats;
    // A separate run for the result blocks, over the same path, which the first parser has closed
    // by now. The element block above is still in memory, but it adds equally to every sample and
    // so cancels out in the spread.
    write_qlm(path, true, true, &stats);
    state.counters["result_rss_spread_MB"] =
        static_cast<double>(stats.lResultRssMaxKb - stats.lResultRssMinKb) / 1e3;
  }
}

void BM_AddBlockAscending(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Making the blocks and, further down, deleting the database happen with the clock stopped,
    // which leaves only the AddBlock calls in the time.
    state.PauseTiming();
    std::vector<QLMBlock*> blocks(n);
    // IDs rise from 0 to n - 1, so each new block belongs after all those already added. Running
    // with two values of n shows whether the cost per add grows with the number of blocks.
    for (int i = 0; i < n; ++i) blocks[i] = new QLMNodeBlock(nullptr, i);
    QLMBlockDB* pDB = new QLMBlockDB();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) pDB->AddBlock(blocks[i], nullptr);
    state.PauseTiming();
    delete pDB;
    state.ResumeTiming();
  }
  // A rate, inverted, gives time divided by the number of adds, in seconds: 50,000 adds in 5 ms
  // come to 10^-7, which the console prints with the suffix n for nano.
  state.counters["ns_per_add"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}


// ---- 2D plot data and properties blocks

QLMBlock* make_plot_data() {
  // Returned with no reference taken here; bench_block_write and bench_block_read do the AddRef
  // and the matching Release.
  auto* p = new QLM2DPlotDataBlock(nullptr, 1);
  p->SetNumVariables(3);
  p->SetVariableName(0, QLString("time"));
  p->SetVariableType(0, QLM_2DPLOT_VARIABLE_TIME);
  p->SetVariableName(1, QLString("u"));
  p->SetVariableName(2, QLString("v"));
  const int n = g_sizes.iPlotRows;
  p->SetNumRows(n);
  QLFloatArray a;
  a.Alloc(n, -1, true);
  for (int k = 0; k < 3; ++k) {
    // Variable 0 rises steadily (row 1000 holds 1.0); the other two are sine waves shifted by k,
    // so their first rows hold about 0.841 and 0.909 and the columns differ.
    for (int r = 0; r < n; ++r) a[r] = k == 0 ? 0.001f * r : std::sin(0.01f * r + k);
    p->SetAllVariableValues(k, a);
  }
  return p;
}

QLMBlock* make_properties() {
  auto* p = new QLMPropertiesBlock(nullptr, 1);
  QLPropertyGroupAPI* g = p->GetPropertyGroup();
  g->SetClassType(QL_CT_PART_ATTRIBUTES);
  for (int k = 0; k < 4; ++k) g->SetContextID(k, k + 1);
  // The four value types take turns, so 10^4 values give 2,500 of each. The same four property IDs
  // recur throughout, and only the int, float and bool values vary with i.
  for (int i = 0; i < g_sizes.iPropertyValues; ++i) {
    switch (i % 4) {
      case 0: g->AddInt(QL_PI_PA_DRAW_STYLE, i, false); break;
      case 1: g->AddFloat(QL_PF_PA_SHRINK_FACTOR, 0.5f * i, false); break;
      case 2: g->AddVector(QL_PV_PA_TX_TEXTURE_MODEL_SCALE, QLVector(1, 2, 3), false); break;
      // Bit 3 of i flips after every second bool: i = 3 and 7 give false, 11 and 15 true, 19 and
      // 23 false again.
      default: g->AddBool(QL_PB_PA_VISIBLE, (i & 8) != 0, false); break;
    }
  }
  return p;
}

// Writes the block (made once) as many times as the benchmark asks; the anchor is fwrite of
// the file it gave.
void bench_block_write(benchmark::State& state, QLMBlock* pBlock, const char* pszFile) {
  const std::string path = g_sDir + "/" + pszFile, anchor = g_sDir + "/anchor.bin";
  // Keeps the one block alive over all iterations; the Release after the loop gives it up, so the
  // caller must not use the pointer afterwards.
  pBlock->AddRef();
  double dOurs = 0, dAnchor = 0;
  std::vector<char> bytes;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      QLMParser parser(0, QLString(""));
      parser.SetOutputFileName(QLString(path.c_str()));
      if (!parser.CreateFile(true, false)) state.SkipWithError("create failed");
      // Attached directly and not through AddBlock, so the block does not enter this short-lived
      // parser's database and can be written again in the next iteration.
      pBlock->SetParser(&parser);
      if (!pBlock->WriteBlock()) state.SkipWithError("write failed");
      // Has to come before the parser goes out of scope, or the block would keep a pointer to a
      // destroyed object.
      pBlock->SetParser(nullptr);
      parser.CloseFile();
    }
    const double d = seconds_since(t0);
    state.SetIterationTime(d);
    dOurs += d;
    // Kept from the first iteration only, outside the timed part; every anchor run then writes
    // these same bytes.
    if (bytes.empty()) bytes = read_all(path);
    dAnchor += fwrite_file(anchor, bytes);
  }
  pBlock->Release();
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["fwrite_s"] = dAnchor / static_cast<double>(state.iterations());
  state.counters["ratio_to_fwrite"] = dOurs / dAnchor;
}

// Parses the file and reads the block's values; the anchor is one fread of the file.
void bench_block_read(benchmark::State& state, QLMBlock* pBlock, const char* pszFile, int iType) {
  const std::string path = g_sDir + "/" + pszFile;
  pBlock->AddRef();
  {
    // Untimed preparation of the file. The block is detached from the parser and then released, so
    // the loop below depends on the file alone.
    QLMParser parser(0, QLString(""));
    parser.SetOutputFileName(QLString(path.c_str()));
    parser.CreateFile(true, false);
    pBlock->SetParser(&parser);
    if (!pBlock->WriteBlock()) state.SkipWithError("write failed");
    pBlock->SetParser(nullptr);
    parser.CloseFile();
  }
  pBlock->Release();
  double dOurs = 0, dRaw = 0;
  size_t nBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      QLMParser parser(0, QLString(path.c_str()));
      // No reference is taken on p, so it is used only inside these braces, while the parser that
      // supplied it exists.
      QLMBlock* p = parser.ParseFile(nullptr) ? parser.GetBlockByType(iType, 0) : nullptr;
      // Finding the block is not enough: its values are requested here, and a missing block or a
      // failed read both stop the benchmark with an error.
      if (!p || !p->ReadBlockData()) state.SkipWithError("read failed");
      if (p) benchmark::DoNotOptimize(p->GetNumItems());
    }
    const double d = seconds_since(t0);
    state.SetIterationTime(d);
    dOurs += d;
    const auto t1 = Clock::now();
    const std::vector<char> raw = read_all(path);
    dRaw += seconds_since(t1);
    nBytes = raw.size();
  }
  state.counters["file_MB"] = static_cast<double>(nBytes) / 1e6;
  state.counters["raw_read_s"] = dRaw / static_cast<double>(state.iterations());
  state.counters["ratio_to_raw_read"] = dOurs / dRaw;
}

// The block is built while the arguments are evaluated, before any timing. The write and read
// benchmarks use different file names, so neither depends on the other having run.
void BM_PlotDataWrite(benchmark::State& state) { bench_block_write(state, make_plot_data(), "plot.qlm"); }
void BM_PlotDataRead(benchmark::State& state) { bench_block_read(state, make_plot_data(), "plotr.qlm", QLM_2DPLOTDATA); }
void BM_PropertiesWrite(benchmark::State& state) { bench_block_write(state, make_properties(), "props.qlm"); }
void BM_PropertiesRead(benchmark::State& state) {
  bench_block_read(state, make_properties(), "propsr.qlm", QLM_PROPERTIES);
}

// ---- registry look-ups: the 607 records in a pseudo-random order, as many look-ups as asked

std::vector<int> lookup_order() {
  const int n = QLGetAPIProperties()->GetNumProperties();
  // The length must stay the power of two that the mask 4095 in bench_lookups expects; a shorter
  // list would be indexed past its end.
  std::vector<int> v(4096);
  unsigned u = 12345;
  for (int& i : v) {
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the same in every
    // run.
    u = u * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so eight are dropped before the
    // modulo. The first step gives u = 3554416254, shifted 13884438, which for 607 records is
    // index 527.
    i = static_cast<int>((u >> 8) % static_cast<unsigned>(n));
  }
  return v;
}

// Times n look-ups of ours against n of the map, over the same keys in the same order.
template <class FOurs, class FMap>
void bench_lookups(benchmark::State& state, FOurs&& ours, FMap&& map) {
  const long n = g_sizes.lLookUps;
  double dOurs = 0, dMap = 0;
  for (auto _ : state) {
    long lSum = 0;
    auto t0 = Clock::now();
    // The mask walks the 4096 prepared keys again and again (i = 4096 is back at key 0), so
    // neither side pays for making keys in the timed loop. Adding up the results keeps the calls
    // from being removed.
    for (long i = 0; i < n; ++i) lSum += ours(static_cast<size_t>(i) & 4095);
    const double d = seconds_since(t0);
    benchmark::DoNotOptimize(lSum);
    t0 = Clock::now();
    for (long i = 0; i < n; ++i) lSum += map(static_cast<size_t>(i) & 4095);
    dMap += seconds_since(t0);
    benchmark::DoNotOptimize(lSum);
    state.SetIterationTime(d);
    dOurs += d;
  }
  // Turns total seconds into nanoseconds per look-up: 0.03 s over 3 iterations of 10^6 look-ups is
  // 10 ns.
  const double dPer = 1e9 / static_cast<double>(n) / static_cast<double>(state.iterations());
  state.counters["ns_per_lookup"] = dOurs * dPer;
  state.counters["map_ns_per_lookup"] = dMap * dPer;
  state.counters["ratio_to_unordered_map"] = dOurs / dMap;
}

void BM_RegistryByID(benchmark::State& state) {
  const QLAPIProperties* r = QLGetAPIProperties();
  const std::vector<int> order = lookup_order();
  std::vector<int> ids(order.size());
  std::unordered_map<int, const QLPropertyDoc*> map;
  for (int i = 0; i < r->GetNumProperties(); ++i) map[r->GetProperties()[i]->iID] = r->GetProperties()[i];
  // The keys are taken from existing records, so every look-up should hit; the lambdas below rely
  // on that and dereference the result without a test.
  for (size_t k = 0; k < order.size(); ++k) ids[k] = r->GetProperties()[order[k]]->iID;
  // Both sides read a field through the record pointer they found, so the cost of touching the
  // record is the same for each.
  bench_lookups(
      state, [&](size_t k) { return r->FindPropertyByID(ids[k])->iDataType; },
      [&](size_t k) { return map.find(ids[k])->second->iDataType; });
}

void BM_RegistryByName(benchmark::State& state) {
  const QLAPIProperties* r = QLGetAPIProperties();
  const std::vector<int> order = lookup_order();
  std::vector<QLString> names(order.size());
  std::vector<std::string> keys(order.size());
  std::unordered_map<std::string, const QLPropertyDoc*> map;
  for (int i = 0; i < r->GetNumProperties(); ++i) map[~r->GetProperties()[i]->sName] = r->GetProperties()[i];
  // Each key is prepared twice, as a QLString for the registry and as a std::string for the map,
  // so no conversion falls into the timed look-ups.
  for (size_t k = 0; k < order.size(); ++k) {
    names[k] = r->GetProperties()[order[k]]->sName;
    keys[k] = ~names[k];
  }
  bench_lookups(
      state, [&](size_t k) { return r->FindPropertyByName(names[k])->iID; },
      [&](size_t k) { return map.find(keys[k])->second->iID; });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // Taken out here, because it is this program's own option; everything else, the program name
    // included, is passed on to the library in order.
    if (std::strcmp(argv[i], "--full") == 0)
      g_sizes = {1000000, 1000000, 200, 100000, 1000000, 100000, 10000000};
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  g_sDir = make_run_dir("qlmbench");
  if (g_sDir.empty()) return 1;
  // Has to follow the argument loop, since the model takes its dimensions from g_sizes.
  build_model();
  const int iIterations = g_sizes.iNodes >= 1000000 ? 1 : 3;
  // Manual time is needed wherever an iteration also runs an anchor. The run counts here, 15 and
  // 5, are odd, so each median is a time actually measured and not the mean of two.
  benchmark::RegisterBenchmark("BM_BinaryWrite", BM_BinaryWrite)->UseManualTime()->Iterations(g_sizes.iNodes >= 1000000 ? 5 : 15)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CompressedWrite", BM_CompressedWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ParseAndRead", BM_ParseAndRead)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_AsciiWrite", BM_AsciiWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  // Its results are the memory counters. One pass is enough, as a further iteration would only
  // overwrite them.
  benchmark::RegisterBenchmark("BM_WriteMemory", BM_WriteMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
  // Uses the library's own clock, which PauseTiming and ResumeTiming control, so it must not be
  // switched to manual time.
  benchmark::RegisterBenchmark("BM_AddBlockAscending", BM_AddBlockAscending)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlotDataWrite", BM_PlotDataWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlotDataRead", BM_PlotDataRead)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PropertiesWrite", BM_PropertiesWrite)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PropertiesRead", BM_PropertiesRead)->UseManualTime()->Iterations(iIterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RegistryByID", BM_RegistryByID)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RegistryByName", BM_RegistryByName)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Covers all benchmarks, although a filter may have run only some; the result of remove is
  // ignored, so names that were never written do no harm.
  for (const char* f : {"model.qlm", "anchor.bin", "model.cqlm", "sections.bin", "sections.bin.bz2", "read.qlm",
                        "model.aqlm", "anchor.txt", "memory.cqlm", "plot.qlm", "plotr.qlm", "props.qlm",
                        "propsr.qlm"})
    std::remove((g_sDir + "/" + f).c_str());
  rmdir(g_sDir.c_str());
  return 0;
}
