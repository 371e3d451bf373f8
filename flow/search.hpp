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

// Told of every vertex that the traced search takes into its tree, in
// order, right after its trace point.
class SearchListener {
 public:
  virtual ~SearchListener() = default;
  virtual void taking(std::int32_t k) = 0;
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
