// Ford-Fulkerson with a depth-first search: from each vertex the search goes
// on along the first arc, by head, to a vertex it has not visited that has
// residual capacity, and backs up from a vertex with none; the first path
// to the sink is the augmenting path.
#include "flow/algorithms.hpp"
#include "flow/path_run.hpp"

#include <vector>

namespace {

// The arcs of the path that the search finds, or none.
std::vector<std::int32_t> depthFirstPath(PathRun& run) {
  ResidualGraph& graph = run.graph();
  const auto n = static_cast<std::size_t>(graph.vertexCount());
  std::vector<bool> visited(n + 1, false);
  std::vector<std::int32_t> next(n + 1, 0);  // the next arc to try, of each vertex on the path
  const auto enter = [&](std::int32_t v) {
    visited[static_cast<std::size_t>(v)] = true;
    next[static_cast<std::size_t>(v)] = graph.firstArc(v);
    run.observer().visited(v);
  };
  enter(run.source());
  return run.pathAlong(
      next,
      [&](std::int32_t /*v*/, std::int32_t e) {
        return !visited[static_cast<std::size_t>(graph.headOf(e))] && graph.residualOf(e) > 0;
      },
      enter);
}

}  // namespace

Run solveDepthFirst(const Network& network, RunObserver& observer) {
  PathRun run(network, "depth-first", observer);
  if (network.source != network.sink) {
    for (auto path = depthFirstPath(run); !path.empty(); path = depthFirstPath(run)) {
      run.augment(path);
    }
  }
  return run.finish();
}
