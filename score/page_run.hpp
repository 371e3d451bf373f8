// A run as the step-by-step page holds it, made again from the network's
// text: the page's edges, each frame's flow and value, and the flows with a
// fault that its practice questions show, made as the page makes them.
#pragma once

#include "flow/algorithms.hpp"
#include "steps/page_layout.hpp"
#include "steps/steps_page.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The network as the page shows it.
struct PageNetwork {
  std::int32_t vertices = 0;
  std::int32_t source = 0;
  std::int32_t sink = 0;
  std::vector<PageEdge> edges;
};

// An edge index and a flow on it.
using EdgeFlow = std::pair<std::size_t, std::int32_t>;

// A flow given as the edges it changes in another, which stays the page's
// run's.
struct FlowView {
  const std::vector<std::int32_t>* base = nullptr;
  std::unordered_map<std::size_t, std::int32_t> changed;
  std::int32_t at(std::size_t edge) const;
};

// What the exercise of a run asks about, as its page holds it: each
// augmentation's amount and which steps of its path are bottlenecks; the
// vertices the search after each frame takes, in order, where the page
// shows its takes; and the phases and push-relabel's operations, where the
// page had room for all of them.
struct ExerciseFacts {
  const Algorithm* algorithm = nullptr;
  std::vector<std::int64_t> amounts;
  std::vector<std::vector<bool>> bottlenecks;
  std::vector<std::vector<std::int32_t>> takes;  // after frames 0 to count()
  std::vector<PhaseRecord> phases;
  std::vector<OperationRecord> operations;
};

class PageRun {
 public:
  // Frame 0 the network, frame n after augmentation n, the last frame
  // (count() + 1) at the cut, with the run's final flow.
  std::size_t count() const { return paths_.size(); }
  std::size_t lastFrame() const { return count() + 1; }
  const PageNetwork& network() const { return network_; }
  // Augmentation n's path, from the source, for n from 1 to count().
  const std::vector<std::int32_t>& path(std::size_t n) const { return paths_[n - 1]; }
  // What the source sends on, less what comes back, at a frame.
  std::int64_t valueAt(std::size_t frame) const { return values_[frame]; }
  std::int32_t flowAt(std::size_t edge, std::size_t frame) const;
  // The residual capacity from a to b: what is left of the edges a -> b,
  // and the flow on the edges b -> a, under `flowOf`.
  template <class FlowOf>
  std::int64_t roomOf(std::int32_t a, std::int32_t b, const FlowOf& flowOf) const;
  // The capacity of the cut around `side` (a mark for each vertex).
  std::int64_t cutCapacity(const std::vector<bool>& side) const;
  // The flow with a fault of the practice question `fault` (from 1), made
  // as the page makes it from the final flow and the question's seed; none
  // where the flow has no edge to make one of.
  std::optional<FlowView> faultyFlow(std::int64_t fault) const;
  const ExerciseFacts& exercise() const { return exercise_; }

  friend std::optional<PageRun> pageRunOf(std::string_view text, bool dimacs,
                                          const Algorithm& algorithm);

 private:
  std::optional<FlowView> faultyFlowOf(int kind, std::uint32_t seed) const;
  // The edges of a path along edges that carry flow at the end, from the
  // source to v or from v to the sink, by the trees of the fewest edges.
  std::optional<std::vector<std::size_t>> carryingFromSource(std::int32_t v) const;
  std::optional<std::vector<std::size_t>> carryingToSink(std::int32_t v) const;
  std::optional<std::vector<std::size_t>> alongTree(const std::vector<std::int64_t>& tree,
                                                    std::int32_t v, std::int32_t root,
                                                    bool towardTail) const;
  void growCarryingTrees();
  void keepExerciseFacts(StepRecorder& steps, const Algorithm& algorithm);
  void index();

  PageNetwork network_;
  ExerciseFacts exercise_;
  std::vector<std::vector<std::int32_t>> paths_;
  std::vector<std::int64_t> values_;
  // Each edge's flow from the frame that set it: (frame, flow), in order.
  std::vector<std::vector<std::pair<std::size_t, std::int32_t>>> changes_;
  std::vector<std::int32_t> final_;
  std::vector<std::vector<std::size_t>> out_;
  std::vector<std::vector<std::size_t>> in_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> between_;
  // The last edge of the path of carrying edges from the source to each
  // vertex, and the first from each vertex to the sink; -1: none.
  std::vector<std::int64_t> fromSource_;
  std::vector<std::int64_t> toSink_;
};

// Loads the text as the page's engine does, and solves it by the rule as
// its page does; none for a text that cannot be read.
std::optional<PageRun> pageRunOf(std::string_view text, bool dimacs, const Algorithm& algorithm);

// The key of the pair {a, b} in either direction.
inline std::uint64_t pairKey(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(a < b ? a : b);
  const auto high = static_cast<std::uint32_t>(a < b ? b : a);
  return (std::uint64_t{high} << 32) | low;
}

template <class FlowOf>
std::int64_t PageRun::roomOf(std::int32_t a, std::int32_t b, const FlowOf& flowOf) const {
  const auto found = between_.find(pairKey(a, b));
  std::int64_t room = 0;
  if (found == between_.end()) {
    return room;
  }
  for (const std::size_t e : found->second) {
    const PageEdge& edge = network_.edges[e];
    room += edge.tail == a ? edge.capacity - flowOf(e) : flowOf(e);
  }
  return room;
}
