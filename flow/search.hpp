// The widest-path search the program runs, and the three it chooses from.
#pragma once

#include "flow/search_state.hpp"

#include <cstdint>
#include <functional>

// Finds the path from start to target whose smallest residual capacity is
// largest. Returns 1 when target was reached (val[target] is the amount and
// dad leads back to start), else 0. Traces its steps when traceOn is set;
// otherwise searches the lists of neighbours on a sparse network and the
// residual table on a dense one.
int findWidestPath(std::int32_t start, std::int32_t target);

// Told of what the traced search does, in the order of its trace lines:
// each vertex it takes into its tree, then each val that the vertex's
// offer raises (its dad becomes the vertex taken) and each new choice of
// the widest vertex outside the tree.
class SearchListener {
 public:
  virtual ~SearchListener() = default;
  virtual void taking(std::int32_t k) = 0;
  virtual void improved(std::int32_t i, std::int32_t value) = 0;
  virtual void newMax(std::int32_t i) = 0;
};

// The search as a plain loop over capacity and flow, with the trace points.
int findWidestPathTraced(std::int32_t start, std::int32_t target);

// The same search, telling `listener` of each vertex it takes.
int findWidestPathTelling(std::int32_t start, std::int32_t target, SearchListener& listener);

// The same search with each pass a loop that vectorizes over a row of the
// residual table; it leaves val, dad and intree exactly as the traced
// search does.
int findWidestPathInTable(std::int32_t start, std::int32_t target);

// One of the searches.
using WidestPathSearch = std::function<int(std::int32_t start, std::int32_t target)>;
