#include "network/network.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

std::int32_t vertexCount = 0;
std::int32_t edgeCount = 0;
std::int32_t source = 0;
std::int32_t sink = 0;
// Aligned to the large page size so that the tables can be mapped with a
// few large pages: the first touch of each of some 2400 small pages would
// cost more than the whole solve of a sparse network.
constexpr std::size_t LargePage = std::size_t{2} * 1024 * 1024;
alignas(LargePage) std::int32_t capacity[MatrixSize][MatrixSize];
alignas(LargePage) std::int32_t flow[MatrixSize][MatrixSize];
alignas(LargePage) std::int32_t residual[MatrixSize][MatrixSize];

namespace {

// Largest vertex count cleared for so far: table entries beyond it were
// never written and are still zero.
std::int32_t dirtyExtent = 0;

std::uint64_t generation = 0;
std::uint64_t residualGeneration = 0;  // the network residual was derived for

// Asks the system for large pages for a table; where it has none the
// request fails harmlessly and small pages serve. The range is rounded up
// to whole large pages, which for the table that ends the program's data
// runs past the end of its mapping: that one is advised only for the large
// pages that it fills.
void adviseLargePages(void* table, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  if (::madvise(table, (size + LargePage - 1) / LargePage * LargePage, MADV_HUGEPAGE) != 0) {
    ::madvise(table, size / LargePage * LargePage, MADV_HUGEPAGE);
  }
#else
  (void)table;
  (void)size;
#endif
}

const bool tablesAdvised = [] {
  adviseLargePages(capacity, sizeof capacity);
  adviseLargePages(flow, sizeof flow);
  adviseLargePages(residual, sizeof residual);
  return true;
}();

}  // namespace

std::int32_t residualCapacity(std::int32_t a, std::int32_t b) {
  const std::int32_t c = capacity[a][b];
  return c > 0 ? c - flow[a][b] : -flow[a][b];
}

void deriveResidual() {
  if (residualGeneration == generation) {
    return;
  }
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      residual[a][b] = residualCapacity(a, b);
    }
  }
  residualGeneration = generation;
}

void updateResidual(std::int32_t a, std::int32_t b) {
  if (residualGeneration == generation) {
    residual[a][b] = residualCapacity(a, b);
    residual[b][a] = residualCapacity(b, a);
  }
}

void clearTables(std::int32_t count) {
  const std::int32_t extent = std::min(count, dirtyExtent);
  for (std::int32_t i = 1; i <= extent; ++i) {
    std::fill(capacity[i] + 1, capacity[i] + extent + 1, 0);
    std::fill(flow[i] + 1, flow[i] + extent + 1, 0);
  }
  dirtyExtent = std::max(dirtyExtent, count);
  ++generation;
}

std::uint64_t networkGeneration() { return generation; }
