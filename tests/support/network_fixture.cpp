// Loading and solving networks in tests.
#include "tests/support/network_fixture.hpp"

#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"

#include <gtest/gtest.h>

// Loads networks into the global tables that the searches and the augmentation loop share, so a
// load must come before a solve.
void loadValid(std::string_view text) {
  const auto refusal = loadText(text);
  ASSERT_FALSE(refusal.has_value()) << *refusal;
}

FlowResult solveUntraced() {
  traceOn = 0;
  return augmentUntilMaximal();
}

std::vector<Augmentation> recordAugmentations(const WidestPathSearch& search) {
  traceOn = 0;
  std::vector<Augmentation> seen;
  while (search(source, sink) != 0) {
    Augmentation step{val[sink], {}};
    // Follows dad back from the sink until it meets 0, which is no vertex.
    for (std::int32_t v = sink; v != 0; v = dad[v]) {
      step.path.push_back(v);
    }
    seen.push_back(step);
    augmentAlongPath();
  }
  return seen;
}
