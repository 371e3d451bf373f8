// --compare: several algorithms on one network, and a table of their work.
#pragma once

#include "flow/algorithms.hpp"

#include <span>

// Solves the loaded network by each algorithm in order and writes the table
// of what each did (with `json`, one document) to standard output. Returns
// the exit status: 1 when they do not all find the same maximum, which
// would be a fault of the program's.
int compareAlgorithms(std::span<const Algorithm* const> compared, bool json);
