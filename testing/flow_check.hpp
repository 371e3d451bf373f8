// The self-check of a solved network, for tests and the fuzzer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Checks that the tables hold a maximum flow of value totalFlow from source
// to sink: flow antisymmetric and within every capacity, conserved at every
// other vertex, equal to the net flow out of the source, and no augmenting
// path left. Returns a description of the first fault found, or "".
std::string checkMaximumFlow(std::int64_t totalFlow);

// The vertices reachable from the source over pairs with spare capacity
// (computed on its own, not by the program's search), in increasing order.
std::vector<std::int32_t> verticesReachableFromSource();
