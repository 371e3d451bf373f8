// Dinic: in each phase, the level of every vertex by a breadth-first search
// of the residual network from the source, then a blocking flow of the level
// graph (the arcs with residual capacity that go up one level) by depth-first
// searches from the source, each vertex keeping its current arc, the first
// by head not yet found useless in the phase. After each augmentation the
// next search starts again from the source.
#include "flow/algorithms.hpp"
#include "flow/path_run.hpp"

#include <deque>
#include <vector>

namespace {

// The level of every vertex, -1 where the residual network does not reach.
std::vector<std::int32_t> levelsFrom(PathRun& run) {
  ResidualGraph& graph = run.graph();
  std::vector<std::int32_t> level(static_cast<std::size_t>(graph.vertexCount()) + 1, -1);
  level[static_cast<std::size_t>(run.source())] = 0;
  std::deque<std::int32_t> waiting{run.source()};
  while (!waiting.empty()) {
    const std::int32_t v = waiting.front();
    waiting.pop_front();
    run.observer().visited(v);
    for (std::int32_t e = graph.firstArc(v); e < graph.endArc(v); ++e) {
      ++run.counts().arcsExamined;
      const auto w = static_cast<std::size_t>(graph.headOf(e));
      if (graph.residualOf(e) > 0 && level[w] < 0) {
        level[w] = level[static_cast<std::size_t>(v)] + 1;
        waiting.push_back(graph.headOf(e));
      }
    }
  }
  return level;
}

// Augments along paths of the level graph until none is left.
void blockingFlow(PathRun& run, const std::vector<std::int32_t>& level) {
  ResidualGraph& graph = run.graph();
  std::vector<std::int32_t> current(level.size());
  for (std::int32_t v = 1; v <= graph.vertexCount(); ++v) {
    current[static_cast<std::size_t>(v)] = graph.firstArc(v);
  }
  const auto admissible = [&](std::int32_t v, std::int32_t e) {
    return graph.residualOf(e) > 0 && level[static_cast<std::size_t>(graph.headOf(e))] ==
                                          level[static_cast<std::size_t>(v)] + 1;
  };
  // A dead end's arc is moved on for the rest of the phase: it leads nowhere.
  for (auto path = run.pathAlong(current, admissible, [](std::int32_t) {}); !path.empty();
       path = run.pathAlong(current, admissible, [](std::int32_t) {})) {
    run.augment(path);
  }
}

}  // namespace

Run solveDinic(const Network& network, RunObserver& observer) {
  PathRun run(network, "dinic", observer);
  if (network.source == network.sink) {
    return run.finish();
  }
  for (auto level = levelsFrom(run); level[static_cast<std::size_t>(network.sink)] >= 0;
       level = levelsFrom(run)) {
    ++run.counts().phases;
    run.observer().phaseBegan(0, level);
    blockingFlow(run, level);
  }
  return run.finish();
}
