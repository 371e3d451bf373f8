// The augmenting-path algorithms' common ground.
#include "flow/path_run.hpp"

#include <algorithm>
#include <deque>
#include <limits>

// Finds a path with the fewest arcs, pushes its smallest residual through the residual graph, and
// reads flows and cut off the final residuals. A solver alternates a search with augment until the
// search returns no arcs, then calls finish once, since that moves the run out.
PathRun::PathRun(const Network& network, const char* algorithm, RunObserver& observer)
    : network_(network), graph_(network), observer_(observer) {
  run_.algorithm = algorithmNamed(algorithm);
}

std::vector<std::int32_t> PathRun::shortestPath(std::int64_t least) {
  const auto n = static_cast<std::size_t>(graph_.vertexCount());
  std::vector<std::int32_t> reachedBy(n + 1, -1);
  std::vector<bool> reached(n + 1, false);
  reached[static_cast<std::size_t>(source())] = true;
  std::deque<std::int32_t> waiting{source()};
  while (!waiting.empty()) {
    const std::int32_t v = waiting.front();
    waiting.pop_front();
    observer_.visited(v);
    for (std::int32_t e = graph_.firstArc(v); e < graph_.endArc(v); ++e) {
      ++run_.counts.arcsExamined;
      const std::int32_t w = graph_.headOf(e);
      if (reached[static_cast<std::size_t>(w)] || graph_.residualOf(e) < least) {
        continue;
      }
      reached[static_cast<std::size_t>(w)] = true;
      reachedBy[static_cast<std::size_t>(w)] = e;
      // Tested on discovery, so the sink is never queued or reported as visited. If source and
      // sink coincide, it starts reached and the result is empty.
      if (w == sink()) {
        std::vector<std::int32_t> path;
        for (std::int32_t u = sink(); u != source();) {
          const std::int32_t arc = reachedBy[static_cast<std::size_t>(u)];
          path.push_back(arc);
          // The reverse arc's head is this arc's tail, one step nearer the source.
          u = graph_.headOf(graph_.reverseOf(arc));
        }
        std::reverse(path.begin(), path.end());
        return path;
      }
      waiting.push_back(w);
    }
  }
  return {};
}

void PathRun::augment(std::span<const std::int32_t> arcs) {
  // Residuals 5, 3 and 7 give 3. The path needs an arc, or this maximum would be added to the flow
  // value.
  std::int64_t amount = std::numeric_limits<std::int64_t>::max();
  for (const std::int32_t e : arcs) {
    amount = std::min(amount, graph_.residualOf(e));
  }
  path_.assign(1, source());
  for (const std::int32_t e : arcs) {
    graph_.push(e, amount);
    path_.push_back(graph_.headOf(e));
  }
  run_.value += amount;
  ++run_.counts.augmentations;
  observer_.augmented(amount, path_);
}

Run PathRun::finish() {
  run_.arcFlows = graph_.arcFlows(network_);
  run_.sourceSide = graph_.reachableFrom(source());
  return std::move(run_);
}
