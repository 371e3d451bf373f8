// The registry of algorithms.
#include "flow/algorithms.hpp"

#include <algorithm>

namespace {

// Holds one constant row per algorithm, which the functions below hand out by span, pointer or
// reference, so what they return stays valid while the program runs. The widest row has to stay
// first, because widestAlgorithm takes it by position. Other rows are found by name:
// solvePushRelabel looks up "push-relabel", so renaming that row would leave its run with a null
// algorithm.
constexpr Algorithm Registry[] = {
    {"widest",
     "the widest path: the largest bottleneck first, ties to the lowest vertex",
     "Widest-path augmentation",
     true,
     {"widest", "", "take path bottleneck amount", false},
     nullptr},
    {"shortest",
     "Edmonds-Karp: the fewest arcs, by breadth-first search",
     "Shortest-path augmentation (Edmonds-Karp)",
     true,
     {"queue", "", "take", false},
     solveShortestPaths},
    {"depth-first",
     "Ford-Fulkerson: the first path a depth-first search finds",
     "Depth-first augmentation (Ford-Fulkerson)",
     true,
     {"stack", "", "take", true},
     solveDepthFirst},
    {"scaling",
     "capacity scaling: the fewest arcs among those of residual delta or more",
     "Capacity scaling",
     true,
     {"", "scaling", "path bottleneck amount", false},
     solveCapacityScaling},
    {"dinic",
     "Dinic: a blocking flow of the level graph, phase by phase",
     "Dinic's blocking flows",
     true,
     {"", "levels", "level path bottleneck amount", false},
     solveDinic},
    {"push-relabel",
     "push-relabel: the highest active vertex first, with gap and global relabels",
     "Push-relabel",
     false,
     {"", "", "active push height", false},
     solvePushRelabel},
};

}  // namespace

std::span<const Algorithm> algorithms() { return Registry; }

const Algorithm* algorithmNamed(std::string_view name) {
  for (const Algorithm& algorithm : Registry) {
    // Compares characters, not pointers, so a match is exact and case-sensitive.
    if (name == algorithm.name) {
      return &algorithm;
    }
  }
  return nullptr;
}

const Algorithm& widestAlgorithm() { return Registry[0]; }

std::vector<std::string_view> askedKinds(const Algorithm& algorithm) {
  std::vector<std::string_view> kinds;
  const std::string_view asks = algorithm.page.asks;
  for (std::size_t at = 0; at < asks.size();) {
    // After the last space find gives npos, which min cuts to the length: "take path" gives 0 to
    // 4, then 5 to 9, and at = 10 ends the loop.
    const std::size_t end = std::min(asks.find(' ', at), asks.size());
    // Each kind is a view into the text of asks, not a copy.
    kinds.push_back(asks.substr(at, end - at));
    at = end + 1;
  }
  return kinds;
}
