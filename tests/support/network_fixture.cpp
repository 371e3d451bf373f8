#include "tests/support/network_fixture.hpp"

#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

std::optional<std::string> loadText(std::string_view text, std::string_view fileName) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file";
    return "no temporary file";
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
  std::rewind(file);
  auto refusal = loadNetwork(fileno(file), fileName);
  std::fclose(file);
  return refusal;
}

void loadValid(std::string_view text) {
  const auto refusal = loadText(text);
  ASSERT_FALSE(refusal.has_value()) << *refusal;
}

FlowResult solveUntraced() {
  traceOn = 0;
  return augmentUntilMaximal();
}

std::vector<Augmentation> recordAugmentations(int (*search)(std::int32_t, std::int32_t)) {
  traceOn = 0;
  std::vector<Augmentation> seen;
  while (search(source, sink) != 0) {
    Augmentation step{val[sink], {}};
    for (std::int32_t v = sink; v != 0; v = dad[v]) {
      step.path.push_back(v);
    }
    seen.push_back(step);
    augmentAlongPath();
  }
  return seen;
}

std::string randomSmallNetwork(std::uint64_t seed, std::int32_t maxVertices) {
  std::mt19937_64 random(seed);
  auto pick = [&random](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  const std::int32_t n = pick(1, maxVertices);
  const std::int32_t records = pick(0, n * n);
  // Few distinct capacities make ties common; some are zero or negative.
  const std::int32_t widest = pick(1, 4) == 1 ? 2000000000 : pick(1, 6);
  std::string text = "random network\n\nV E " + std::to_string(n) + " " + std::to_string(records) +
                     "\ns " + std::to_string(pick(1, n)) + " .\nt " + std::to_string(pick(1, n)) +
                     " .\n";
  for (std::int32_t r = 0; r < records; ++r) {
    const std::int32_t c = pick(1, 5) == 1 ? pick(-widest, 0) : pick(1, widest);
    text += "e " + std::to_string(pick(1, n)) + " " + std::to_string(pick(1, n)) + " " +
            std::to_string(c) + "\n";
  }
  return text;
}
