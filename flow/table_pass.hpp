// The pass of the table search, one build per instruction set (see
// processor/builds.hpp).
#pragma once

#include <cstdint>

// One pass of the search, with the pass of the build in use: it takes k
// into the tree, offers every vertex outside the tree the path through k
// (its residual capacities are `row`, the row of k in the residual table),
// capped by val[k], and returns the lowest-numbered vertex outside the tree
// with the largest positive val, or 0 when there is none. During the passes
// intree is not written: the vertices in the tree are marked in val instead
// (see takeIntoTree), so that a pass reads one array less.
std::int32_t tablePass(std::int32_t k, const std::int32_t* row);
