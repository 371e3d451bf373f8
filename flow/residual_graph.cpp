// The residual network of a Network.
#include "flow/residual_graph.hpp"

#include <algorithm>
#include <deque>

ResidualGraph::ResidualGraph(const Network& network)
    : vertexCount_(network.vertexCount),
      start_(static_cast<std::size_t>(network.vertexCount) + 2, 0) {
  // The residual arc of each direction of a joined pair, by tail then head:
  // the pairs are marked, numbered in order, then given their capacities,
  // the arcs of one direction summed (the readers keep the sum within
  // 2^31 - 1). No sort: a network has at most 902 vertices.
  const auto n = static_cast<std::size_t>(vertexCount_) + 1;
  constexpr std::int32_t Unjoined = -1;
  std::vector<std::int32_t> arcOf(n * n, Unjoined);
  const auto direction = [&arcOf, n](std::int32_t tail, std::int32_t head) -> std::int32_t& {
    return arcOf[static_cast<std::size_t>(tail) * n + static_cast<std::size_t>(head)];
  };
  for (const Arc& arc : network.arcs) {
    if (arc.tail != arc.head && arc.capacity > 0) {
      direction(arc.tail, arc.head) = 0;
      direction(arc.head, arc.tail) = 0;
    }
  }
  std::int32_t arcs = 0;
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    start_[static_cast<std::size_t>(v)] = arcs;
    for (std::int32_t w = 1; w <= vertexCount_; ++w) {
      if (direction(v, w) != Unjoined) {
        direction(v, w) = arcs++;
        head_.push_back(w);
      }
    }
  }
  start_[n] = arcs;
  capacity_.assign(static_cast<std::size_t>(arcs), 0);
  for (const Arc& arc : network.arcs) {
    if (arc.tail != arc.head && arc.capacity > 0) {
      capacity_[index(direction(arc.tail, arc.head))] += static_cast<std::uint32_t>(arc.capacity);
    }
  }
  residual_ = capacity_;
  reverse_.resize(static_cast<std::size_t>(arcs));
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      reverse_[index(e)] = direction(headOf(e), v);
    }
  }
}

std::vector<std::int64_t> ResidualGraph::arcFlows(const Network& network) const {
  // What each direction still has to hand out, by its tail and head: a
  // table, since a network has at most 902 vertices and as many arcs as
  // their pairs, which a search for each arc would take long over.
  const auto n = static_cast<std::size_t>(vertexCount_) + 1;
  std::vector<std::int64_t> left(n * n, 0);
  const auto direction = [&left, n](std::int32_t tail, std::int32_t head) -> std::int64_t& {
    return left[static_cast<std::size_t>(tail) * n + static_cast<std::size_t>(head)];
  };
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      direction(v, headOf(e)) = std::max<std::int64_t>(netFlowOf(e), 0);
    }
  }
  std::vector<std::int64_t> flows;
  flows.reserve(network.arcs.size());
  for (const Arc& arc : network.arcs) {
    if (arc.tail == arc.head || arc.capacity <= 0) {
      flows.push_back(0);
      continue;
    }
    std::int64_t& rest = direction(arc.tail, arc.head);
    const std::int64_t flow = std::min<std::int64_t>(rest, arc.capacity);
    rest -= flow;
    flows.push_back(flow);
  }
  return flows;
}

std::vector<bool> ResidualGraph::reachableFrom(std::int32_t from) const {
  std::vector<bool> reached(static_cast<std::size_t>(vertexCount_) + 1, false);
  std::deque<std::int32_t> waiting{from};
  reached[static_cast<std::size_t>(from)] = true;
  while (!waiting.empty()) {
    const std::int32_t v = waiting.front();
    waiting.pop_front();
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      const auto w = static_cast<std::size_t>(headOf(e));
      if (residualOf(e) > 0 && !reached[w]) {
        reached[w] = true;
        waiting.push_back(headOf(e));
      }
    }
  }
  return reached;
}

std::int64_t ResidualGraph::largestCapacity() const {
  return capacity_.empty() ? 0 : *std::max_element(capacity_.begin(), capacity_.end());
}
