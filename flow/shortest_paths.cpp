// Edmonds-Karp: each augmenting path the one of the fewest arcs, found by a
// breadth-first search that takes the arcs out of a vertex by head, so that
// of two paths of the same length the one through lower vertices earlier
// wins.
#include "flow/algorithms.hpp"
#include "flow/path_run.hpp"

Run solveShortestPaths(const Network& network, RunObserver& observer) {
  PathRun run(network, "shortest", observer);
  if (network.source != network.sink) {
    for (auto path = run.shortestPath(1); !path.empty(); path = run.shortestPath(1)) {
      run.augment(path);
    }
  }
  return run.finish();
}
