// What the augmenting-path algorithms share: the residual graph they search,
// the augmentation along the arcs a search found, and the run they make.
#pragma once

#include "flow/algorithms.hpp"
#include "flow/residual_graph.hpp"
#include "flow/run.hpp"
#include "network/network_value.hpp"

#include <cstdint>
#include <span>
#include <vector>

class PathRun {
 public:
  PathRun(const Network& network, const char* algorithm, RunObserver& observer);

  ResidualGraph& graph() { return graph_; }
  RunObserver& observer() { return observer_; }
  WorkCounts& counts() { return run_.counts; }
  std::int32_t source() const { return network_.source; }
  std::int32_t sink() const { return network_.sink; }

  // A breadth-first search from the source along arcs of residual `least`
  // or more, the arcs out of each vertex by head: the arc by which each
  // vertex was first reached (-1: not reached). Stops once the sink is
  // reached; tells the observer of each vertex it takes. Empty when the
  // sink is not reached.
  std::vector<std::int32_t> shortestPath(std::int64_t least);

  // Pushes the smallest residual of `arcs`, a path from the source to the
  // sink in order, along it, and records and tells the augmentation.
  void augment(std::span<const std::int32_t> arcs);

  // The run, its flows and its cut, once no augmenting path is left.
  Run finish();

 private:
  const Network& network_;
  ResidualGraph graph_;
  RunObserver& observer_;
  Run run_;
  std::vector<std::int32_t> path_;  // of the last augmentation, source first
};
