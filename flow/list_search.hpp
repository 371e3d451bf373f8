// The widest-path search over lists of neighbours, for sparse networks.
#pragma once

#include <cstdint>

// Whether the loaded network has so few edges that the search over lists
// of neighbours is faster than the one over the table. Makes the lists when
// a new network has been loaded.
bool networkIsSparse();

// While the lists of neighbours are made for the loaded network, pushing
// `amount` along the path of the last search (dad from the sink back to the
// source) changes only their residual capacities, and they hold the flow
// until the flow table is next read (see holdFlowElsewhere): returns true
// then. Otherwise returns false, and the pushes are for the caller to make
// in the table (lists made later are made from it).
bool augmentInLists(std::int32_t amount);

// The widest-path search over lists of the vertices that share an edge with
// each vertex, with the vertices outside the tree waiting in a radix heap
// ordered by val and then by number: a pass costs the edges of k instead of
// every vertex. The start's offers wait in a run kept in order from one
// search to the next. It leaves val, dad and intree exactly as the traced
// search does.
int findWidestPathInLists(std::int32_t start, std::int32_t target);
