// The radix heap gives vertices in the order the search takes them.
#include "flow/waiting_queue.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

WaitingQueue queue;  // large: static, never on the stack

struct QueueCase {
  const char* name;
  std::int32_t vertices;
  std::int32_t startVal;
  std::int32_t smallestOffer;  // offers are drawn from these, capped by the level
  std::int32_t largestOffer;
};

void PrintTo(const QueueCase& tested, std::ostream* out) { *out << tested.name; }

// The first vertex by the search's order: the largest val, then the lowest
// number.
std::int32_t firstOf(const std::map<std::int32_t, std::int32_t>& waiting) {
  std::int32_t first = 0;
  for (const auto& [vertex, value] : waiting) {
    if (first == 0 || value > waiting.at(first)) {
      first = vertex;
    }
  }
  return first;
}

// The start's offers as a run: some vertices with offers of at most the
// start's val, in the order of the search.
std::vector<WaitingQueue::Waiting> runOfOffers(const QueueCase& tested, std::mt19937& random,
                                               std::map<std::int32_t, std::int32_t>& waiting) {
  std::uniform_int_distribution<std::int32_t> anyVertex(1, tested.vertices);
  std::uniform_int_distribution<std::int32_t> anyOffer(tested.smallestOffer, tested.largestOffer);
  for (int offer = 0; offer < tested.vertices / 2; ++offer) {
    waiting[anyVertex(random)] = std::min(anyOffer(random), tested.startVal);
  }
  std::vector<WaitingQueue::Waiting> run;
  run.reserve(waiting.size());
  for (const auto& [vertex, value] : waiting) {
    run.push_back({static_cast<std::uint32_t>(value), vertex});
  }
  std::stable_sort(run.begin(), run.end(),
                   [](const auto& a, const auto& b) { return a.value > b.value; });
  return run;
}

// Drives the queue as a search does: after each take, some vertices
// outside the tree get offers above their val and at most the val just
// taken; every take must be the first waiting vertex of a plain map. With
// `startRun`, the start's offers wait in a run.
void expectSearchOrder(const QueueCase& tested, std::uint32_t seed, bool startRun) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> anyVertex(1, tested.vertices);
  std::uniform_int_distribution<std::int32_t> anyOffer(tested.smallestOffer, tested.largestOffer);
  std::uniform_int_distribution<int> raisesPerStep(0, 12);
  std::vector<bool> taken(static_cast<std::size_t>(tested.vertices) + 1, false);
  std::map<std::int32_t, std::int32_t> waiting;
  std::vector<WaitingQueue::Waiting> run;
  if (startRun) {
    run = runOfOffers(tested, random, waiting);
    queue.startWithRun(tested.startVal, run);
  } else {
    queue.start(tested.startVal);
  }
  std::int32_t level = tested.startVal;
  for (int step = 0;; ++step) {
    for (int raise = raisesPerStep(random); raise > 0; --raise) {
      const std::int32_t v = anyVertex(random);
      const std::int32_t offer = std::min(anyOffer(random), level);
      const std::int32_t old = waiting.contains(v) ? waiting[v] : 0;
      if (!taken[static_cast<std::size_t>(v)] && offer > old) {
        queue.raise(v, old, offer);
        waiting[v] = offer;
      }
    }
    const std::int32_t expected = firstOf(waiting);
    ASSERT_EQ(queue.takeFirst(), expected) << "step " << step;
    if (expected == 0) {
      return;
    }
    level = waiting[expected];
    waiting.erase(expected);
    taken[static_cast<std::size_t>(expected)] = true;
  }
}

class WaitingQueueOrder : public testing::TestWithParam<QueueCase> {};

TEST_P(WaitingQueueOrder, TakesLargestValThenLowestNumber) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSearchOrder(GetParam(), seed, false);
    if (HasFatalFailure()) {
      return;
    }
  }
}

// The same with the start's offers in a run, some of them raised while
// they wait there (and so moved to the buckets), the others taken from it
// when they come before every vertex in the buckets.
TEST_P(WaitingQueueOrder, TakesTheSameWithTheStartsOffersInARun) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectSearchOrder(GetParam(), seed, true);
    if (HasFatalFailure()) {
      return;
    }
  }
}

// Few distinct vals (ties everywhere), vals of every bit width, vals near
// the start's unlimited value, and a start below every offer.
INSTANTIATE_TEST_SUITE_P(
    Vals, WaitingQueueOrder,
    testing::Values(QueueCase{"FewValsManyTies", 902, 2147483647, 1, 4},
                    QueueCase{"CapacitiesToAThousand", 902, 2147483647, 1, 1000},
                    QueueCase{"EveryBitWidth", 300, 2147483647, 1, 2147483647},
                    QueueCase{"OffersNearTheStart", 200, 2147483647, 2147483000, 2147483647},
                    QueueCase{"SmallStart", 64, 5, 1, 1000000}),
    CaseName());

TEST(WaitingQueue, EmptyQueueGivesNoVertex) {
  queue.start(7);
  EXPECT_EQ(queue.takeFirst(), 0);
  queue.raise(3, 0, 7);
  EXPECT_EQ(queue.takeFirst(), 3);
  EXPECT_EQ(queue.takeFirst(), 0);
}

}  // namespace
