// Google Benchmark of the reader, the searches and the whole solve, with
// the floors they are measured against.
#include "flow/augment.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/chunk_scanner.hpp"
#include "network/dimacs_reader.hpp"
#include "network/network.hpp"
#include "network/reader.hpp"
#include "processor/builds.hpp"
#include "testing/generator.hpp"
#include "testing/stream_reader.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct BenchNetwork {
  const char* name;
  NetworkRecipe recipe;
};

const BenchNetwork Networks[] = {
    {"dense902", {NetworkShape::Dense, 902, 0, 30, 1, 1000000, 1}},
    {"dense902small", {NetworkShape::Dense, 902, 0, 30, 1, 10, 2}},
    {"sparse902", {NetworkShape::Sparse, 902, 5000, 30, 1, 1000000, 3}},
    {"layered902", {NetworkShape::Layered, 902, 0, 30, 1, 1000, 4}},
    {"bipartite902", {NetworkShape::Bipartite, 902, 5000, 30, 1, 1000000, 6}},
    {"sparse902x40k", {NetworkShape::Sparse, 902, 40000, 30, 1, 1000000, 7}},
    {"sparse902x100k", {NetworkShape::Sparse, 902, 100000, 30, 1, 1000000, 8}},
};

// Each network is generated once per run, into a temporary file.
std::map<int, std::string> files;

const std::string& networkFile(int index) {
  auto found = files.find(index);
  if (found != files.end()) {
    return found->second;
  }
  std::string path =
      "/tmp/maxflow-bench-" + std::to_string(::getpid()) + "-" + Networks[index].name + ".txt";
  std::ofstream(path, std::ios::binary) << generateNetwork(Networks[index].recipe);
  return files.emplace(index, path).first->second;
}

void loadFile(benchmark::State& state, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  NetworkInput input(fileno(file));
  const auto refusal = loadNetwork(input, path);
  std::fclose(file);
  if (refusal) {
    state.SkipWithError(refusal->c_str());
  }
}

void setFileCounters(benchmark::State& state, const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(in.tellg()));
}

void BM_ReadChunked(benchmark::State& state) {
  const std::string& path = networkFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    loadFile(state, path);
  }
  setFileCounters(state, path);
}

void BM_ReadStream(benchmark::State& state) {
  const std::string& path = networkFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path);
    if (const auto refusal = readNetworkByStream(in)) {
      state.SkipWithError(refusal->c_str());
    }
  }
  setFileCounters(state, path);
}

// Every search of a whole run, the network loaded afresh (untimed) for each.
void allSearches(benchmark::State& state, const WidestPathSearch& search) {
  const std::string& path = networkFile(static_cast<int>(state.range(0)));
  traceOn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loadFile(state, path);
    state.ResumeTiming();
    while (search(source, sink) != 0) {
      augmentAlongPath();
    }
  }
  // Counted in one more solve outside the timing: every solve is the same.
  loadFile(state, path);
  std::int64_t searches = 0;
  std::int64_t passes = 0;  // vertices taken into the trees, one pass each
  for (int found = 1; found != 0; ++searches) {
    found = search(source, sink);
    passes += std::count(intree + 1, intree + vertexCount + 1, 1);
    if (found != 0) {
      augmentAlongPath();
    }
  }
  state.counters["searches"] = static_cast<double>(searches);
  state.counters["passes"] = static_cast<double>(passes);
}

// What reading the rows alone costs: a pass reads one row of the residual
// table, and the rows of a search come from all over the 3.2 MB table. This
// reads vertexCount rows in a scattered order and only adds their entries
// up (one vector addition for four of them even without AVX2), a floor for
// one search of the table.
void BM_RowReadFloor(benchmark::State& state) {
  loadFile(state, networkFile(static_cast<int>(state.range(0))));
  const SquareTable& residual = currentResidual();
  std::uint32_t row = 1;
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::int32_t pass = 0; pass < vertexCount; ++pass) {
      row = (row * 1103515245U + 12345U) % static_cast<std::uint32_t>(vertexCount);
      const std::int32_t* entries = residual[row + 1];
      for (std::int32_t i = 1; i <= vertexCount; ++i) {
        sum += static_cast<std::uint32_t>(entries[i]);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["rows"] = static_cast<double>(vertexCount);
}

// The file of 5,000,000 records over 902 vertices that whole_program.sh
// times (68 MB), made once when a benchmark below needs it.
const std::string& fiveMillionFile() {
  static const std::string path = [] {
    std::string name = "/tmp/maxflow-bench-" + std::to_string(::getpid()) + "-records5M.txt";
    std::ofstream(name, std::ios::binary)
        << generateNetwork({NetworkShape::Sparse, 902, 5000000, 30, 1, 1000, 5});
    files.emplace(-1, name);  // removed at the end with the others
    return name;
  }();
  return path;
}

// The reader on that file, which turns it into a dense network.
void BM_ReadFiveMillionRecords(benchmark::State& state) {
  const std::string& path = fiveMillionFile();
  for (auto _ : state) {
    loadFile(state, path);
  }
  setFileCounters(state, path);
}

// The same records as a DIMACS file: the header as a problem line and the
// source and sink lines, each record an arc line. The pairs that records
// name again are parallel and opposite arcs there, which the DIMACS reader
// keeps apart or sums.
const std::string& fiveMillionDimacsFile() {
  static const std::string path = [] {
    std::ifstream in(fiveMillionFile(), std::ios::binary);
    std::string line;
    for (int skipped = 0; skipped < 5 && std::getline(in, line); ++skipped) {
    }
    std::string name = "/tmp/maxflow-bench-" + std::to_string(::getpid()) + "-records5M.max";
    std::ofstream out(name, std::ios::binary);
    out << "c the records of records5M.txt\np max 902 5000000\nn 1 s\nn 902 t\n";
    while (std::getline(in, line)) {
      line[0] = 'a';
      out << line << '\n';
    }
    files.emplace(-2, name);
    return name;
  }();
  return path;
}

void BM_ReadFiveMillionRecordsDimacs(benchmark::State& state) {
  const std::string& path = fiveMillionDimacsFile();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    NetworkInput input(fileno(file));
    const auto refusal = loadDimacsNetwork(input, path, false);
    std::fclose(file);
    if (refusal) {
      state.SkipWithError(refusal->c_str());
    }
  }
  setFileCounters(state, path);
}

// Two floors of reading that file. Getting its bytes: read() in the
// reader's chunks, each byte looked at once (lines counted).
void BM_FileBytesFloor(benchmark::State& state) {
  const std::string& path = fiveMillionFile();
  static char chunk[ReadChunkSize];
  std::int64_t lines = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    for (ssize_t got; (got = ::read(fileno(file), chunk, sizeof chunk)) > 0;) {
      lines += std::count(chunk, chunk + got, '\n');
    }
    std::fclose(file);
  }
  benchmark::DoNotOptimize(lines);
  setFileCounters(state, path);
}

// The token index alone, with each scan build this processor has: the dense
// file through a scanner that indexes each chunk and moves to its end, so
// that nothing is parsed.
void tokenIndexAlone(benchmark::State& state, const Build& build) {
  const Build& startUp = buildInUse();
  useBuild(build);
  const std::string& path = networkFile(0);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    NetworkInput input(fileno(file));
    ChunkScanner scanner(input);
    std::size_t tokens = 0;
    while (scanner.peek() >= 0) {
      const auto starts = scanner.tokenStartsAhead();
      tokens += starts.size();
      scanner.moveTo(scanner.chunkEnd(), starts.size());
    }
    std::fclose(file);
    benchmark::DoNotOptimize(tokens);
  }
  setFileCounters(state, path);
  useBuild(startUp);
}

// Storing its records once they are numbers: the same count of records over
// uniformly random pairs, each written both ways into the capacity table,
// as the reader stores them.
void BM_RecordStoreFloor(benchmark::State& state) {
  struct Record {
    std::int32_t tail, head, amount;
  };
  static std::vector<Record> records = [] {
    std::vector<Record> made(5000000);
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> vertex(1, 902);
    std::uniform_int_distribution<std::int32_t> amount(1, 1000);
    for (Record& record : made) {
      record = {vertex(random), vertex(random), amount(random)};
    }
    return made;
  }();
  for (auto _ : state) {
    clearTables(902);
    for (const Record& record : records) {
      storeEdge(record.tail, record.head, record.amount);
    }
  }
  state.counters["records"] = static_cast<double>(records.size());
}

// Read and solve, as the program does.
void BM_Solve(benchmark::State& state) {
  const std::string& path = networkFile(static_cast<int>(state.range(0)));
  traceOn = 0;
  for (auto _ : state) {
    loadFile(state, path);
    benchmark::DoNotOptimize(augmentUntilMaximal());
  }
}

// Stream extraction and the traced search (untraced: the plain loop).
void BM_SolveStraightforward(benchmark::State& state) {
  const std::string& path = networkFile(static_cast<int>(state.range(0)));
  traceOn = 0;
  for (auto _ : state) {
    std::ifstream in(path);
    if (const auto refusal = readNetworkByStream(in)) {
      state.SkipWithError(refusal->c_str());
    }
    std::int64_t total = 0;
    while (findWidestPathTraced(source, sink) != 0) {
      total += val[sink];
      augmentAlongPath();
    }
    benchmark::DoNotOptimize(total);
  }
}

void networkArguments(benchmark::internal::Benchmark* bench) {
  bench->ArgName("network");
  for (int i = 0; i < static_cast<int>(std::size(Networks)); ++i) {
    bench->Arg(i);
  }
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadChunked)->Apply(networkArguments);
BENCHMARK(BM_RowReadFloor)->Arg(0)->ArgName("network")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStream)->Apply(networkArguments);
// The table search with each pass this processor supports, the list
// search, then the traced search untraced: the plain loop.
void registerSearches() {
  for (const Build& build : builds()) {
    if (!build.supported()) {
      continue;
    }
    const std::string name = std::string("BM_AllSearches/table-") + build.name;
    benchmark::RegisterBenchmark(name.c_str(), [&build](benchmark::State& state) {
      const Build& startUp = buildInUse();
      useBuild(build);
      allSearches(state, findWidestPathInTable);
      useBuild(startUp);
    })->Apply(networkArguments);
    const std::string indexName = std::string("BM_TokenIndex/") + build.name;
    benchmark::RegisterBenchmark(indexName.c_str(), [&build](benchmark::State& state) {
      tokenIndexAlone(state, build);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_AllSearches/lists", [](benchmark::State& state) {
    allSearches(state, findWidestPathInLists);
  })->Apply(networkArguments);
  benchmark::RegisterBenchmark("BM_AllSearches/traced", [](benchmark::State& state) {
    allSearches(state, findWidestPathTraced);
  })->Apply(networkArguments);
}
BENCHMARK(BM_Solve)->Apply(networkArguments);
BENCHMARK(BM_ReadFiveMillionRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFiveMillionRecordsDimacs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBytesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordStoreFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveStraightforward)->Apply(networkArguments);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerSearches();
  std::printf(
      "networks: 0 dense902 (capacities 1-1000000), 1 dense902small (1-10), "
      "2 sparse902 (5000 edges), 3 layered902, 4 bipartite902 (5000 middle edges), "
      "5 sparse902x40k, 6 sparse902x100k\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [index, path] : files) {
    std::remove(path.c_str());
  }
  return 0;
}
