#pragma once

#include <cstdint>

// Instruction sets the vectorized search pass is built for. The widest one
// the processor has is chosen at start-up; other processors run Portable.
enum class VectorPath { Portable, Sse41, Avx2, Avx512 };

// Makes the pass use `path`. Returns false, changing nothing, when this
// processor or build lacks it.
bool useVectorPath(VectorPath path);

// One pass of the search from k, which has just joined the tree: offers
// every vertex outside the tree the path through k, capped by val[k], and
// returns the lowest-numbered vertex outside the tree with the largest
// positive val, or 0 when there is none.
std::int32_t vectorPass(std::int32_t k);
