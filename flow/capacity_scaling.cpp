// Capacity scaling: delta from the largest power of two not above the
// largest capacity, halved down to 1; in each phase, augmenting paths of the
// fewest arcs among the arcs of residual delta or more, found as the
// shortest rule finds them.
#include "flow/algorithms.hpp"
#include "flow/path_run.hpp"

#include <span>

Run solveCapacityScaling(const Network& network, RunObserver& observer) {
  PathRun run(network, "scaling", observer);
  if (network.source == network.sink) {
    return run.finish();
  }
  std::int64_t delta = 1;
  while (delta * 2 <= run.graph().largestCapacity()) {
    delta *= 2;
  }
  for (; delta >= 1 && run.graph().largestCapacity() > 0; delta /= 2) {
    ++run.counts().phases;
    run.observer().phaseBegan(delta, std::span<const std::int32_t>{});
    for (auto path = run.shortestPath(delta); !path.empty(); path = run.shortestPath(delta)) {
      run.augment(path);
    }
  }
  return run.finish();
}
