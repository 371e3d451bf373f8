// The maximum-flow algorithms of the program, in one registry, as the builds
// of the vector kernels are in theirs.
#pragma once

#include "flow/run.hpp"
#include "network/network_value.hpp"

#include <span>
#include <string_view>

struct Algorithm {
  const char* name;
  const char* rule;     // a line that says what it does
  const char* heading;  // what the step-by-step page calls it
  // Whether it augments along paths, one at a time (not push-relabel).
  bool augmentsPaths;
  // Solves the network; null for the widest search, which solves the
  // loaded tables (flow/augment.hpp).
  Run (*solve)(const Network& network, RunObserver& observer);
};

// Every algorithm, the widest search first.
std::span<const Algorithm> algorithms();

// The algorithm of that name, or null.
const Algorithm* algorithmNamed(std::string_view name);

// The widest search: the program's own rule, and its default.
const Algorithm& widestAlgorithm();

// The solvers, one file each.
Run solveShortestPaths(const Network& network, RunObserver& observer);
Run solveDepthFirst(const Network& network, RunObserver& observer);
Run solveCapacityScaling(const Network& network, RunObserver& observer);
Run solveDinic(const Network& network, RunObserver& observer);
Run solvePushRelabel(const Network& network, RunObserver& observer);
