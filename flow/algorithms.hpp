// The maximum-flow algorithms of the program, in one registry, as the builds
// of the vector kernels are in theirs.
#pragma once

#include "flow/run.hpp"
#include "network/network_value.hpp"

#include <span>
#include <string_view>
#include <vector>

// What the step-by-step page shows of an algorithm's run, and asks.
struct PageFacts {
  // How its searches are shown take by take: "widest" (each vertex's val,
  // the widest taken next), "queue" (breadth-first), "stack" (depth-first),
  // or "" (not at all).
  const char* search;
  // Its phases: "scaling" (of a residual delta), "levels" (Dinic's level
  // graphs), or "".
  const char* phases;
  // The questions of its exercise, as space-separated kinds, in the order
  // each step asks them.
  const char* asks;
  // Whether its augmentations are bounded by nothing better than the
  // maximum flow, each a search of up to every arc: on large capacities,
  // more than a page can run without stopping to answer.
  bool boundedByFlow;
};

struct Algorithm {
  const char* name;
  const char* rule;     // a line that says what it does
  const char* heading;  // what the step-by-step page calls it
  // Whether it augments along paths, one at a time (not push-relabel).
  bool augmentsPaths;
  PageFacts page;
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

// The kinds of question the algorithm's exercise asks (PageFacts::asks),
// in order.
std::vector<std::string_view> askedKinds(const Algorithm& algorithm);

// The solvers, one file each.
Run solveShortestPaths(const Network& network, RunObserver& observer);
Run solveDepthFirst(const Network& network, RunObserver& observer);
Run solveCapacityScaling(const Network& network, RunObserver& observer);
Run solveDinic(const Network& network, RunObserver& observer);
Run solvePushRelabel(const Network& network, RunObserver& observer);
