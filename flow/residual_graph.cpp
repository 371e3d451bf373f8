// The residual network of a Network.
#include "flow/residual_graph.hpp"

#include <algorithm>
#include <cmath>

namespace {

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

bool carries(const Arc& arc) { return arc.tail != arc.head && arc.capacity > 0; }

// One direction of an arc from the vertex it is gathered under: the arc's
// own, with its capacity, or the way back against it, with none.
struct Direction {
  std::int32_t head;
  std::uint32_t capacity;
};

// Both directions of every arc that carries, gathered by tail (a counting
// sort: no table of every pair); begin[v] to begin[v + 1] are v's.
std::vector<Direction> directionsByTail(const Network& network, std::vector<std::int32_t>& begin) {
  begin.assign(at(network.vertexCount) + 2, 0);
  for (const Arc& arc : network.arcs) {
    if (carries(arc)) {
      ++begin[at(arc.tail) + 1];
      ++begin[at(arc.head) + 1];
    }
  }
  for (std::size_t v = 1; v < begin.size(); ++v) {
    begin[v] += begin[v - 1];
  }
  std::vector<Direction> gathered(at(begin.back()));
  std::vector<std::int32_t> next(begin.begin(), begin.end() - 1);
  for (const Arc& arc : network.arcs) {
    if (carries(arc)) {
      gathered[at(next[at(arc.tail)]++)] = {arc.head, static_cast<std::uint32_t>(arc.capacity)};
      gathered[at(next[at(arc.head)]++)] = {arc.tail, 0};
    }
  }
  return gathered;
}

}  // namespace

ResidualGraph::ResidualGraph(const Network& network)
    : vertexCount_(network.vertexCount),
      start_(static_cast<std::size_t>(network.vertexCount) + 2, 0) {
  // The residual arc of each direction of a joined pair, by tail then head,
  // the arcs of one direction summed (the readers keep the sum within
  // 2^31 - 1). Each vertex's directions are put in order by head: sorted
  // where they are few, or through a row of sums where they are many,
  // whichever is less work.
  std::vector<std::int32_t> begin;
  std::vector<Direction> byTail = directionsByTail(network, begin);
  head_.reserve(byTail.size());
  capacity_.reserve(byTail.size());
  const auto n = at(vertexCount_) + 1;
  std::vector<std::uint32_t> row(n, 0);
  std::vector<bool> joined(n, false);
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    start_[at(v)] = static_cast<std::int32_t>(head_.size());
    const auto first = byTail.begin() + begin[at(v)];
    const auto last = byTail.begin() + begin[at(v) + 1];
    const auto count = static_cast<double>(last - first);
    if (count * std::log2(count + 1) < static_cast<double>(n)) {
      std::sort(first, last,
                [](const Direction& a, const Direction& b) { return a.head < b.head; });
      for (auto d = first; d != last; ++d) {
        if (d == first || d->head != d[-1].head) {
          head_.push_back(d->head);
          capacity_.push_back(0);
        }
        capacity_.back() += d->capacity;
      }
      continue;
    }
    for (auto d = first; d != last; ++d) {
      row[at(d->head)] += d->capacity;
      joined[at(d->head)] = true;
    }
    for (std::int32_t w = 1; w <= vertexCount_; ++w) {
      if (joined[at(w)]) {
        head_.push_back(w);
        capacity_.push_back(row[at(w)]);
        row[at(w)] = 0;
        joined[at(w)] = false;
      }
    }
  }
  byTail = {};
  start_[n] = static_cast<std::int32_t>(head_.size());
  residual_ = capacity_;
  // A pair is joined both ways, so the arcs into w come, tail by tail in
  // order, as w's own arcs do by head: each is the next of w's.
  reverse_.resize(head_.size());
  std::vector<std::int32_t> nextOf(start_.begin(), start_.end() - 1);
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      reverse_[index(e)] = nextOf[at(headOf(e))]++;
    }
  }
}

std::vector<std::int64_t> ResidualGraph::arcFlows(const Network& network) const {
  // The arcs of each tail in input order (a counting sort), and what each
  // of the tail's directions still has to hand out, in a row by head.
  std::vector<std::int32_t> begin(at(vertexCount_) + 2, 0);
  for (const Arc& arc : network.arcs) {
    ++begin[at(arc.tail) + 1];
  }
  for (std::size_t v = 1; v < begin.size(); ++v) {
    begin[v] += begin[v - 1];
  }
  std::vector<std::int32_t> byTail(network.arcs.size());
  std::vector<std::int32_t> next(begin.begin(), begin.end() - 1);
  for (std::size_t i = 0; i < network.arcs.size(); ++i) {
    byTail[at(next[at(network.arcs[i].tail)]++)] = static_cast<std::int32_t>(i);
  }
  std::vector<std::int64_t> flows(network.arcs.size(), 0);
  std::vector<std::int64_t> left(at(vertexCount_) + 1, 0);
  for (std::int32_t v = 1; v <= vertexCount_; ++v) {
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      left[at(headOf(e))] = std::max<std::int64_t>(netFlowOf(e), 0);
    }
    for (std::int32_t k = begin[at(v)]; k < begin[at(v) + 1]; ++k) {
      const Arc& arc = network.arcs[at(byTail[at(k)])];
      if (carries(arc)) {
        std::int64_t& rest = left[at(arc.head)];
        const std::int64_t flow = std::min<std::int64_t>(rest, arc.capacity);
        rest -= flow;
        flows[at(byTail[at(k)])] = flow;
      }
    }
  }
  return flows;
}

std::vector<bool> ResidualGraph::reachableFrom(std::int32_t from) const {
  std::vector<bool> reached(at(vertexCount_) + 1, false);
  std::vector<std::int32_t> waiting{from};
  reached[at(from)] = true;
  for (std::size_t next = 0; next < waiting.size(); ++next) {
    const std::int32_t v = waiting[next];
    for (std::int32_t e = firstArc(v); e < endArc(v); ++e) {
      const auto w = at(headOf(e));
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
