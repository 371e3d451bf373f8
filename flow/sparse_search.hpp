#pragma once

#include <cstdint>

// Whether the loaded network has so few edges that the search over lists
// of neighbours is faster than the one over the table. Makes the lists when
// a new network has been loaded.
bool networkIsSparse();

// After flow[a][b] and flow[b][a] changed: brings the residual table (when
// it has been derived) and the lists of neighbours in step with them.
void updateSearchResidual(std::int32_t a, std::int32_t b);

// The widest-path search over lists of the vertices that share an edge with
// each vertex, with the vertices outside the tree waiting in a radix heap
// ordered by val and then by number: a pass costs the edges of k instead of
// every vertex. It leaves val, dad and intree exactly as the interleaved
// search does.
int findWidestPathSparse(std::int32_t start, std::int32_t target);
