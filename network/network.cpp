#include "network/network.hpp"

#include "network/reader.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <iostream>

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

// Asks the system for large pages for a table; where it has none the
// request fails harmlessly and small pages serve.
void adviseLargePages(void* table, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  ::madvise(table, (size + LargePage - 1) / LargePage * LargePage, MADV_HUGEPAGE);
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

// Loads the opened file and closes it; false after reporting a refusal.
bool loadOpenedFile(int fd, const char* fileName) {
  const auto refusal = loadNetwork(fd, fileName);
  ::close(fd);
  if (refusal) {
    std::cerr << *refusal << std::endl;
    return false;
  }
  return true;
}

}  // namespace

std::int32_t residualCapacity(std::int32_t a, std::int32_t b) {
  const std::int32_t c = capacity[a][b];
  return c > 0 ? c - flow[a][b] : -flow[a][b];
}

void updateResidual(std::int32_t a, std::int32_t b) {
  residual[a][b] = residualCapacity(a, b);
  residual[b][a] = residualCapacity(b, a);
}

bool readNetwork() {
  for (;;) {
    std::cout << "File name? > " << std::flush;
    // Holds 19 characters and the terminator; the rest of a longer name
    // stays in the input and is the next name read.
    char fileName[20];
    if (!(std::cin >> fileName)) {
      std::cerr << "maxflow: standard input ended before a network file could be opened"
                << std::endl;
      return false;
    }
    const int fd = openNetworkFile(fileName);
    if (fd >= 0) {
      return loadOpenedFile(fd, fileName);
    }
    std::cout << "File " << fileName << " does not exist!" << std::endl;
  }
}
