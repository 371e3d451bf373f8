#pragma once

#include <cstdint>
#include <string>

// Checks that the tables hold a maximum flow of value totalFlow from source
// to sink: flow antisymmetric and within every capacity, conserved at every
// other vertex, equal to the net flow out of the source, and no augmenting
// path left. Returns a description of the first fault found, or "".
std::string checkMaximumFlow(std::int64_t totalFlow);
