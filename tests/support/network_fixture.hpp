// Loading, solving and recording the augmentations of networks in tests.
#pragma once

#include "flow/augment.hpp"
#include "testing/generator.hpp"
#include "testing/network_text.hpp"

#include <cstdint>
#include <vector>

// Loads text that must be accepted; fails the current test otherwise.
void loadValid(std::string_view text);

// Runs the augmentation loop untraced and settles the flow table.
FlowResult solveUntraced();

// One augmentation as seen after it: the amount and the path from the sink.
struct Augmentation {
  std::int32_t amount;
  std::vector<std::int32_t> path;
  bool operator==(const Augmentation&) const = default;
};

// Runs the loop with the given search and records every augmentation.
std::vector<Augmentation> recordAugmentations(const WidestPathSearch& search);
