// The network tables, the flow table's writer and what is derived from them.
#include "network/network.hpp"

// WebAssembly has no memory mapping, and its memory no large pages.
#if !defined(__wasi__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

std::int32_t vertexCount = 0;
std::int32_t edgeCount = 0;
std::int32_t source = 0;
std::int32_t sink = 0;
NetworkTables networkTables;
bool pairListExact = true;

namespace {

std::vector<Arc> arcs;

}  // namespace

std::span<const Arc> inputArcs() { return arcs; }

void keepInputArc(const Arc& arc) { arcs.push_back(arc); }

void forEachEdgeFlow(
    const FlowTable& flow,
    const std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>& edge) {
  if (arcs.empty()) {
    forEachEdge(
        [&](std::int32_t a, std::int32_t b) { edge(a, b, capacity[a][b], edgeFlow(flow, a, b)); });
    return;
  }
  // What is left of each pair's net flow for its arcs still to come.
  std::unordered_map<std::size_t, std::int32_t> left;
  for (const Arc& arc : arcs) {
    std::int32_t carried = 0;
    if (arc.tail != arc.head && arc.capacity > 0) {
      const auto pair =
          static_cast<std::size_t>(arc.tail) * MatrixSize + static_cast<std::size_t>(arc.head);
      const auto [it, isNew] = left.try_emplace(pair, edgeFlow(flow, arc.tail, arc.head));
      carried = std::min(it->second, arc.capacity);
      it->second -= carried;
    }
    edge(arc.tail, arc.head, arc.capacity, carried);
  }
}

struct FlowTableOwner {
  static constexpr SquareTable& rows() { return networkTables.flow.flow; }
};

namespace {

auto& flow = FlowTableOwner::rows();
auto& residual = networkTables.residual;

// Largest vertex count cleared for so far: table entries beyond it were
// never written and are still zero.
std::int32_t dirtyExtent = 0;

// The list of joined pairs holds what a network that the search treats as
// sparse can have, with room to spare: at most one pair in eight of 902
// vertices.
constexpr std::size_t PairListLimit = 131072;
JoinedPair pairList[PairListLimit];
std::size_t pairListSize = 0;

// The network loaded, counted, and the network each derived thing was made
// for.
std::uint64_t generation = 1;
std::uint64_t derivedFor[static_cast<std::size_t>(Derived::Count)] = {};

// False from clearTables until the first push: until then every flow entry
// is 0 and need not be read. Reading it would have the system map pages of
// the table that no push ever writes.
bool flowPushed = false;

// Who holds flow that the table lacks, if anyone.
FlowSettler flowHolder = nullptr;

// Lets the holder hand its flow over before the table is read. The holder
// is dropped first, so that its pushes and reads find a settled table.
void settle() {
  if (flowHolder != nullptr) {
    const FlowSettler handOver = flowHolder;
    flowHolder = nullptr;
    handOver();
  }
}

std::int32_t residualOfSettled(std::int32_t a, std::int32_t b) {
  return residualOf(capacity[a][b], flowPushed ? flow[a][b] : 0);
}

// Asks the system for large pages for the tables; where it has none the
// request fails harmlessly and small pages serve.
#if defined(MADV_HUGEPAGE)
const bool tablesAdvised = [] {
  ::madvise(&networkTables, FullLargePagesOfCapacityAndFlow * LargePage, MADV_HUGEPAGE);
  ::madvise(&networkTables.residual, sizeof networkTables.residual, MADV_HUGEPAGE);
  return true;
}();
#endif

}  // namespace

const FlowTable& settledFlow() {
  settle();
  return networkTables.flow;
}

// The forward entry is added to in one read-and-write, so that the first
// touch of a page of the table is a write: a plain read would have the
// system map a page of zeros first and replace it at the write, two faults
// instead of one.
void pushFlow(std::int32_t a, std::int32_t b, std::int32_t amount) {
  const std::int32_t forward = __atomic_add_fetch(&flow[a][b], amount, __ATOMIC_RELAXED);
  flow[b][a] = -forward;
  flowPushed = true;
  if (isCurrent(Derived::ResidualTable)) {
    residual[a][b] = residualOfSettled(a, b);
    residual[b][a] = residualOfSettled(b, a);
  }
}

void holdFlowElsewhere(FlowSettler settle) { flowHolder = settle; }

std::int32_t residualCapacity(std::int32_t a, std::int32_t b) {
  settle();
  return residualOfSettled(a, b);
}

std::uint32_t exactResidualCapacity(std::int32_t a, std::int32_t b) {
  settle();
  return exactResidualOf(capacity[a][b], flowPushed ? flow[a][b] : 0);
}

bool isCurrent(Derived what) { return derivedFor[static_cast<std::size_t>(what)] == generation; }

void markCurrent(Derived what) { derivedFor[static_cast<std::size_t>(what)] = generation; }

const SquareTable& currentResidual() {
  settle();
  if (!isCurrent(Derived::ResidualTable)) {
    for (std::int32_t a = 1; a <= vertexCount; ++a) {
      for (std::int32_t b = 1; b <= vertexCount; ++b) {
        residual[a][b] = residualOfSettled(a, b);
      }
    }
    markCurrent(Derived::ResidualTable);
  }
  return residual;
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
  arcs.clear();
  flowPushed = false;
  flowHolder = nullptr;
  ++generation;
}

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

// Counted in the table once a network, for the reader and the search.
std::int64_t joinedPairCount() {
  if (pairListExact) {
    return static_cast<std::int64_t>(pairListSize);
  }
  static std::int64_t joined = 0;
  if (!isCurrent(Derived::JoinedPairCount)) {
    joined = 0;
    for (std::int32_t a = 1; a <= vertexCount; ++a) {
      const std::int32_t* row = capacity[a];
      for (std::int32_t b = a + 1; b <= vertexCount; ++b) {
        joined += row[b] != 0 ? 1 : 0;
      }
    }
    markCurrent(Derived::JoinedPairCount);
  }
  return joined;
}
