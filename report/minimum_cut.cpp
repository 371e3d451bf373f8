// The minimum cut of a solved network.
#include "report/minimum_cut.hpp"

#include "network/network.hpp"

// Marks each vertex with a nonzero intree entry as the source side, then sums the capacities of
// the edges leaving it, for cutFault to compare with the flow's value. The marks must be complete
// before the edges are walked, since leaves reads them for both ends.
MinimumCut minimumCutOf(const std::int32_t* intree) {
  MinimumCut cut;
  cut.exists = source != sink;
  cut.side_.assign(static_cast<std::size_t>(vertexCount) + 1, false);
  if (!cut.exists) {
    return cut;
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (intree[v] != 0) {
      cut.sourceSide.push_back(v);
      cut.side_[static_cast<std::size_t>(v)] = true;
    }
  }
  forEachEdge([&cut](std::int32_t a, std::int32_t b) {
    if (cut.leaves(a, b)) {
      cut.edges.push_back({a, b, capacity[a][b]});
      cut.capacity += capacity[a][b];
    }
  });
  return cut;
}

std::optional<std::string> cutFault(const MinimumCut& cut, std::int64_t value) {
  // A missing cut is no fault.
  if (!cut.exists || cut.capacity == value) {
    return std::nullopt;
  }
  return "the cut that the last search leaves has capacity " + std::to_string(cut.capacity) +
         ", not the flow's value " + std::to_string(value) + ": it proves nothing";
}
