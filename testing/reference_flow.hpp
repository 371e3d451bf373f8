// An independent maximum flow to check the program's against.
#pragma once

#include <cstdint>

// The maximum flow of the loaded network by Edmonds-Karp on its own copy of
// the positive capacities: an algorithm independent of the program's.
std::int64_t referenceMaxFlow();
