#pragma once

#include "flow/search_state.hpp"

#include <cstdint>

// Finds the path from start to target whose smallest residual capacity is
// largest. Returns 1 when target was reached (val[target] is the amount and
// dad leads back to start), else 0. Traces its steps when traceOn is set;
// otherwise searches the lists of neighbours on a sparse network and the
// table on a dense one.
int findWidestPath(std::int32_t start, std::int32_t target);

// The search as a plain interleaved loop, with the trace points.
int findWidestPathInterleaved(std::int32_t start, std::int32_t target);

// The same search with each pass as loops that vectorize, reading the
// residual table instead of capacity and flow; it leaves val, dad and
// intree exactly as the interleaved search does.
int findWidestPathVectorized(std::int32_t start, std::int32_t target);

// One of the searches above.
using WidestPathSearch = int (*)(std::int32_t start, std::int32_t target);
