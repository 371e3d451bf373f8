#include "network/network.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

std::int32_t vertexCount = 0;
std::int32_t edgeCount = 0;
std::int32_t source = 0;
std::int32_t sink = 0;
NetworkTables networkTables;
bool pairListExact = true;

namespace {

// Largest vertex count cleared for so far: table entries beyond it were
// never written and are still zero.
std::int32_t dirtyExtent = 0;

// The list of joined pairs holds what a network that the search treats as
// sparse can have, with room to spare: at most one pair in eight of 902
// vertices.
constexpr std::size_t PairListLimit = 131072;
JoinedPair pairList[PairListLimit];
std::size_t pairListSize = 0;

std::uint64_t generation = 0;
std::uint64_t residualGeneration = 0;  // the network residual was derived for
// False from clearTables until updateResidual reports the first change of
// flow: until then every flow entry is 0 and need not be read. Reading it
// would have the system map pages of the table that no push ever writes,
// which on a sparse network costs more than its whole search.
bool flowChanged = false;

// Asks the system for large pages for the tables; where it has none the
// request fails harmlessly and small pages serve.
const bool tablesAdvised = [] {
#if defined(MADV_HUGEPAGE)
  ::madvise(&networkTables, FullLargePagesOfCapacityAndFlow * LargePage, MADV_HUGEPAGE);
  ::madvise(&networkTables.residual, sizeof networkTables - offsetof(NetworkTables, residual),
            MADV_HUGEPAGE);
#endif
  return true;
}();

}  // namespace

std::int32_t residualCapacity(std::int32_t a, std::int32_t b) {
  const std::int32_t c = capacity[a][b];
  const std::int32_t f = flowChanged ? flow[a][b] : 0;
  return c > 0 ? c - f : -f;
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
  flowChanged = true;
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
  pairListSize = 0;
  pairListExact = true;
  flowChanged = false;
  ++generation;
}

std::uint64_t networkGeneration() { return generation; }

void notePairChange(std::int32_t tail, std::int32_t head, bool joined) {
  if (joined && pairListSize < PairListLimit) {
    pairList[pairListSize++] = {static_cast<std::uint16_t>(tail), static_cast<std::uint16_t>(head)};
  } else {
    pairListExact = false;
  }
}

std::optional<std::span<const JoinedPair>> joinedPairs() {
  if (!pairListExact) {
    return std::nullopt;
  }
  return std::span<const JoinedPair>(pairList, pairListSize);
}
