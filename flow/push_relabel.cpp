// Push-relabel, highest label first: of the active vertices (positive
// excess, neither source nor sink) the one of the greatest height is
// discharged, the lowest-numbered of a height last made active first; it
// pushes along its current arc while the arc goes one height down and has
// residual capacity, else moves the arc on, and relabels to one above its
// lowest residual neighbour when the arcs run out. The highest label is
// chosen for its bound of V^2 sqrt(E) pushes, against V^3 for FIFO, and
// because it does the least work in practice on dense networks.
//
// Two heuristics: a gap (no vertex left at a height below V) lifts every
// vertex above it to V, since none can reach the sink; and a global
// relabel, at the start and after every V relabels, sets each height to the
// distance to the sink in the residual network (V where there is none).
//
// The first phase ends when no vertex below V is active: the sink's excess
// is the maximum. The second returns the excess of the others to the source,
// their heights set to V plus their distance to the source.
#include "flow/algorithms.hpp"
#include "flow/residual_graph.hpp"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

class PushRelabel {
 public:
  PushRelabel(const Network& network, RunObserver& observer)
      : network_(network),
        graph_(network),
        observer_(observer),
        n_(network.vertexCount),
        height_(size(), 0),
        excess_(size(), 0),
        current_(size(), 0),
        countAt_(2 * size() + 1, 0),
        active_(2 * size() + 1) {
    run_.algorithm = algorithmNamed("push-relabel");
  }

  Run solve() {
    const std::int32_t s = network_.source;
    if (s != network_.sink) {
      ++run_.counts.phases;
      for (std::int32_t e = graph_.firstArc(s); e < graph_.endArc(s); ++e) {
        ++run_.counts.arcsExamined;
        if (graph_.residualOf(e) > 0) {
          push(s, e, graph_.residualOf(e));
        }
      }
      relabelByDistance(network_.sink, 0);
      discharge(n_);
      run_.value = excess_[at(network_.sink)];
      if (anyActive()) {
        ++run_.counts.phases;
        observer_.phaseBegan(0, {});
        relabelByDistance(s, n_);
        discharge(2 * n_ + 1);
      }
    }
    run_.arcFlows = graph_.arcFlows(network_);
    run_.sourceSide = graph_.reachableFrom(s);
    return std::move(run_);
  }

 private:
  std::size_t size() const { return static_cast<std::size_t>(n_) + 1; }
  static std::size_t at(std::int32_t v) { return static_cast<std::size_t>(v); }
  bool isEnd(std::int32_t v) const { return v == network_.source || v == network_.sink; }

  bool anyActive() const {
    for (std::int32_t v = 1; v <= n_; ++v) {
      if (!isEnd(v) && excess_[at(v)] > 0) {
        return true;
      }
    }
    return false;
  }

  void push(std::int32_t v, std::int32_t e, std::int64_t amount) {
    const std::int32_t w = graph_.headOf(e);
    graph_.push(e, amount);
    excess_[at(v)] -= amount;
    const bool wasActive = excess_[at(w)] > 0;
    excess_[at(w)] += amount;
    ++run_.counts.pushes;
    observer_.pushed(v, w, amount, excess_[at(w)]);
    if (!wasActive && !isEnd(w)) {
      activate(w);
    }
  }

  void activate(std::int32_t v) {
    const auto h = at(height_[at(v)]);
    if (h < active_.size()) {
      active_[h].push_back(v);
      highest_ = std::max(highest_, height_[at(v)]);
    }
  }

  void setHeight(std::int32_t v, std::int32_t height) {
    --countAt_[at(height_[at(v)])];
    height_[at(v)] = height;
    ++countAt_[at(height)];
  }

  // Heights by the residual distance to `target`, plus `base`; the vertices
  // that cannot reach it go to height base + V (the source stays at V in
  // the first phase). The active lists are made again.
  void relabelByDistance(std::int32_t target, std::int32_t base) {
    std::vector<std::int32_t> distance(size(), -1);
    distance[at(target)] = 0;
    std::deque<std::int32_t> waiting{target};
    while (!waiting.empty()) {
      const std::int32_t w = waiting.front();
      waiting.pop_front();
      for (std::int32_t e = graph_.firstArc(w); e < graph_.endArc(w); ++e) {
        ++run_.counts.arcsExamined;
        const std::int32_t v = graph_.headOf(e);
        // v reaches w when the arc back from v to w has residual capacity.
        if (distance[at(v)] < 0 && graph_.residualOf(graph_.reverseOf(e)) > 0) {
          distance[at(v)] = distance[at(w)] + 1;
          waiting.push_back(v);
        }
      }
    }
    std::fill(countAt_.begin(), countAt_.end(), 0);
    for (auto& list : active_) {
      list.clear();
    }
    highest_ = 0;
    for (std::int32_t v = 1; v <= n_; ++v) {
      height_[at(v)] = distance[at(v)] < 0 ? base + n_ : base + distance[at(v)];
      if (v == network_.source && base == 0) {
        height_[at(v)] = n_;
      }
      ++countAt_[at(height_[at(v)])];
      current_[at(v)] = graph_.firstArc(v);
    }
    observer_.relabelledGlobally(height_);
    for (std::int32_t v = n_; v >= 1; --v) {
      if (!isEnd(v) && excess_[at(v)] > 0) {
        activate(v);
      }
    }
    relabelsSinceGlobal_ = 0;
  }

  // Lifts every vertex between `height` and V to V: with no vertex at
  // `height`, none above it can reach the sink.
  void closeGap(std::int32_t height) {
    lifted_.clear();
    for (std::int32_t v = 1; v <= n_; ++v) {
      const std::int32_t h = height_[at(v)];
      if (h > height && h < n_ && v != network_.source) {
        setHeight(v, n_);
        lifted_.push_back(v);
      }
    }
    if (!lifted_.empty()) {
      observer_.gapClosed(height, lifted_, n_);
    }
  }

  void relabel(std::int32_t v, std::int32_t limit) {
    std::int32_t lowest = 2 * n_;
    for (std::int32_t e = graph_.firstArc(v); e < graph_.endArc(v); ++e) {
      ++run_.counts.arcsExamined;
      if (graph_.residualOf(e) > 0) {
        lowest = std::min(lowest, height_[at(graph_.headOf(e))]);
      }
    }
    const std::int32_t old = height_[at(v)];
    setHeight(v, lowest + 1);
    current_[at(v)] = graph_.firstArc(v);
    ++run_.counts.relabels;
    ++relabelsSinceGlobal_;
    observer_.relabelled(v, lowest + 1);
    if (limit == n_ && old < n_ && countAt_[at(old)] == 0) {
      closeGap(old);
    }
  }

  // Pushes v's excess along admissible arcs, relabelling when they run out,
  // until it has none or rises to `limit`.
  void dischargeVertex(std::int32_t v, std::int32_t limit) {
    while (excess_[at(v)] > 0 && height_[at(v)] < limit) {
      std::int32_t& e = current_[at(v)];
      if (e == graph_.endArc(v)) {
        relabel(v, limit);
        continue;
      }
      ++run_.counts.arcsExamined;
      const std::int32_t w = graph_.headOf(e);
      if (graph_.residualOf(e) > 0 && height_[at(v)] == height_[at(w)] + 1) {
        push(v, e, std::min(excess_[at(v)], graph_.residualOf(e)));
      } else {
        ++e;
      }
    }
  }

  // Discharges the highest active vertex below `limit` until there is none.
  void discharge(std::int32_t limit) {
    while (highest_ >= 0) {
      auto& list = active_[at(highest_)];
      if (list.empty()) {
        --highest_;
        continue;
      }
      const std::int32_t v = list.back();
      list.pop_back();
      // Left in a list from an earlier height, or with nothing to push.
      if (height_[at(v)] != highest_ || excess_[at(v)] == 0 || highest_ >= limit) {
        continue;
      }
      dischargeVertex(v, limit);
      if (excess_[at(v)] > 0 && height_[at(v)] < limit) {
        activate(v);
      }
      if (relabelsSinceGlobal_ >= n_ && limit == n_) {
        relabelByDistance(network_.sink, 0);
      }
    }
  }

  const Network& network_;
  ResidualGraph graph_;
  RunObserver& observer_;
  std::int32_t n_;
  std::vector<std::int32_t> height_;
  std::vector<std::int32_t> lifted_;  // by the last gap
  std::vector<std::int64_t> excess_;
  std::vector<std::int32_t> current_;
  std::vector<std::int32_t> countAt_;
  std::vector<std::vector<std::int32_t>> active_;  // by height, a stack each
  std::int32_t highest_ = 0;
  std::int32_t relabelsSinceGlobal_ = 0;
  Run run_;
};

}  // namespace

Run solvePushRelabel(const Network& network, RunObserver& observer) {
  return PushRelabel(network, observer).solve();
}
