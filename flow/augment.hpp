// Pushing flow along the paths the search finds until none is left.
#pragma once

#include "console/console.hpp"
#include "flow/search.hpp"

#include <cstdint>
#include <functional>
#include <span>

struct FlowResult {
  std::int32_t augmentCount;
  std::int64_t totalFlow;  // can exceed 32 bits: 902 vertices can carry 900 times 2147483647
};

// Pushes val[sink] along every pair on the dad chain from sink back to
// source: in the flow table, or, while the lists of neighbours are in use,
// in them.
void augmentAlongPath();

// Told of every augmentation as soon as it is made, with the count and the
// total so far: val[sink] is its amount and dad leads from the sink back to
// the source.
using AugmentationListener = std::function<void(const FlowResult& soFar)>;

// Augments along the widest paths that `search` finds from source to sink
// until none is left, telling `listener`, if any, of each.
FlowResult augmentUntilMaximal(const WidestPathSearch& search = findWidestPath,
                               const AugmentationListener& listener = nullptr);

// The vertices of the path of the last search, from the source to the sink.
std::span<const std::int32_t> pathFromSource();

// Writes the empty line and the result line to `out`.
void writeResult(TextOut& out, const FlowResult& result);
