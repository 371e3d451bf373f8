// Several algorithms on one network, and a table of their work: --compare,
// and the page's table of every rule.
#pragma once

#include "console/console.hpp"
#include "flow/algorithms.hpp"

#include <span>

// Solves the loaded network by each algorithm in order and writes the table
// of what each did (with `json`, one document) to `out`. Returns the exit
// status: 1 when they do not all find the same maximum, which would be a
// fault of the program's.
int compareAlgorithms(TextOut& out, std::span<const Algorithm* const> compared, bool json);
