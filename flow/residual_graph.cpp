// The residual network of a Network.
#include "flow/residual_graph.hpp"

#include <algorithm>
#include <deque>
#include <tuple>

namespace {

// One direction of a joined pair, as the arcs give it.
struct Direction {
  std::int32_t tail;
  std::int32_t head;
  std::uint32_t capacity;
};

bool byTailThenHead(const Direction& x, const Direction& y) {
  return std::tie(x.tail, x.head) < std::tie(y.tail, y.head);
}

}  // namespace

ResidualGraph::ResidualGraph(const Network& network)
    : vertexCount_(network.vertexCount),
      start_(static_cast<std::size_t>(network.vertexCount) + 2, 0) {
  // Both directions of every joined pair, the arcs of one direction summed
  // (the readers keep the sum within 2^31 - 1).
  std::vector<Direction> directions;
  directions.reserve(2 * network.arcs.size());
  for (const Arc& arc : network.arcs) {
    if (arc.tail != arc.head && arc.capacity > 0) {
      directions.push_back({arc.tail, arc.head, static_cast<std::uint32_t>(arc.capacity)});
      directions.push_back({arc.head, arc.tail, 0});
    }
  }
  std::sort(directions.begin(), directions.end(), byTailThenHead);
  std::size_t kept = 0;
  for (const Direction& d : directions) {
    if (kept > 0 && directions[kept - 1].tail == d.tail && directions[kept - 1].head == d.head) {
      directions[kept - 1].capacity += d.capacity;
    } else {
      directions[kept++] = d;
    }
  }
  directions.resize(kept);
  for (const Direction& d : directions) {
    ++start_[static_cast<std::size_t>(d.tail) + 1];
  }
  for (std::size_t v = 1; v < start_.size(); ++v) {
    start_[v] += start_[v - 1];
  }
  head_.reserve(kept);
  capacity_.reserve(kept);
  for (const Direction& d : directions) {
    head_.push_back(d.head);
    capacity_.push_back(d.capacity);
  }
  residual_ = capacity_;
  reverse_.resize(kept);
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      reverse_[index(e)] = arcBetween(headOf(e), v);
    }
  }
}

std::int32_t ResidualGraph::arcBetween(std::int32_t a, std::int32_t b) const {
  const auto first = head_.begin() + firstArc(a);
  const auto last = head_.begin() + endArc(a);
  return static_cast<std::int32_t>(std::lower_bound(first, last, b) - head_.begin());
}

std::vector<std::int64_t> ResidualGraph::arcFlows(const Network& network) const {
  // What each direction still has to hand out, in input order.
  std::vector<std::int64_t> left(head_.size(), 0);
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      left[index(e)] = std::max<std::int64_t>(netFlowOf(e), 0);
    }
  }
  std::vector<std::int64_t> flows;
  flows.reserve(network.arcs.size());
  for (const Arc& arc : network.arcs) {
    if (arc.tail == arc.head || arc.capacity <= 0) {
      flows.push_back(0);
      continue;
    }
    std::int64_t& rest = left[index(arcBetween(arc.tail, arc.head))];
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
