// An independent maximum flow to check the program's against.
#pragma once

#include <cstdint>

// The maximum flow of the loaded network by the tests' own Edmonds-Karp
// (testing/arc_network.hpp) on a copy of its positive capacities: an
// algorithm independent of the program's.
std::int64_t referenceMaxFlow();
