#pragma once

#include "flow/augment.hpp"
#include "network/generator.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Loads a network from text through the real reader (via a temporary file);
// returns the refusal, or nothing when loaded.
std::optional<std::string> loadText(std::string_view text, std::string_view fileName = "net.txt");

// Loads text that must be accepted; fails the current test otherwise.
void loadValid(std::string_view text);

// Runs the augmentation loop untraced.
FlowResult solveUntraced();

// One augmentation as seen after it: the amount and the path from the sink.
struct Augmentation {
  std::int32_t amount;
  std::vector<std::int32_t> path;
  bool operator==(const Augmentation&) const = default;
};

// Runs the loop with the given search and records every augmentation.
std::vector<Augmentation> recordAugmentations(int (*search)(std::int32_t, std::int32_t));

// Random small network text rich in ties, zero and negative capacities,
// self-loops and replaced pairs.
std::string randomSmallNetwork(std::uint64_t seed, std::int32_t maxVertices);
