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

  // A depth-first search from the source to the sink along the arcs that
  // `admissible(v, e)` allows: from each vertex v it goes on along its arc
  // next[v], moved past the arcs not allowed, and backs up from a vertex
  // whose arcs run out, moving its predecessor's arc past it. `enter(w)` is
  // called for each vertex the search goes on to but the sink. The arcs of
  // the path found, or none.
  template <typename Admissible, typename Enter>
  std::vector<std::int32_t> pathAlong(std::vector<std::int32_t>& next, Admissible admissible,
                                      Enter enter) {
    std::vector<std::int32_t> path;
    std::int32_t v = source();
    for (;;) {
      std::int32_t& e = next[static_cast<std::size_t>(v)];
      while (e < graph_.endArc(v) && !admissible(v, e)) {
        ++run_.counts.arcsExamined;
        ++e;
      }
      if (e == graph_.endArc(v)) {
        if (path.empty()) {
          return path;
        }
        v = graph_.headOf(graph_.reverseOf(path.back()));
        path.pop_back();
        ++next[static_cast<std::size_t>(v)];
        continue;
      }
      ++run_.counts.arcsExamined;
      path.push_back(e);
      v = graph_.headOf(e);
      if (v == sink()) {
        return path;
      }
      enter(v);
    }
  }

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
