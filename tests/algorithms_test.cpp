// Every algorithm of the registry but the widest search, which the other
// tests hold to the program's own reading, on Network values: against the
// tests' own Edmonds-Karp on random networks, and counted by hand on small
// ones.
#include "flow/algorithms.hpp"
#include "flow/search.hpp"
#include "flow/search_state.hpp"
#include "testing/arc_network.hpp"
#include "testing/network_text.hpp"
#include "tests/support/network_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a run must be on any network: a flow within the capacities,
// conserved at every vertex but the source and the sink, of the run's
// value, with the cut of that capacity around the source side.
void expectMaximumFlowAndItsCut(const Network& network, const ::Run& run) {
  ASSERT_EQ(run.arcFlows.size(), network.arcs.size());
  std::map<std::int32_t, std::int64_t> balance;
  for (std::size_t i = 0; i < network.arcs.size(); ++i) {
    const Arc& arc = network.arcs[i];
    const std::int64_t flow = run.arcFlows[i];
    EXPECT_GE(flow, 0) << "arc " << i;
    EXPECT_LE(flow, std::max(arc.capacity, 0)) << "arc " << i;
    if (arc.tail == arc.head) {
      EXPECT_EQ(flow, 0) << "arc " << i << " runs to its own tail";
    }
    balance[arc.tail] -= flow;
    balance[arc.head] += flow;
  }
  for (const auto& [v, net] : balance) {
    if (v != network.source && v != network.sink) {
      EXPECT_EQ(net, 0) << "vertex " << v;
    }
  }
  if (network.source == network.sink) {
    EXPECT_EQ(run.value, 0);
    return;
  }
  EXPECT_EQ(-balance[network.source], run.value);
  ASSERT_EQ(run.sourceSide.size(), static_cast<std::size_t>(network.vertexCount) + 1);
  const auto inSide = [&run](std::int32_t v) {
    return run.sourceSide[static_cast<std::size_t>(v)];
  };
  EXPECT_TRUE(inSide(network.source));
  EXPECT_FALSE(inSide(network.sink));
  std::int64_t cut = 0;
  for (const Arc& arc : network.arcs) {
    if (inSide(arc.tail) && !inSide(arc.head) && arc.capacity > 0) {
      cut += arc.capacity;
    }
  }
  EXPECT_EQ(cut, run.value);
}

ArcNetwork arcNetworkOf(const Network& network) {
  ArcNetwork arcs{network.vertexCount, network.source, network.sink, {}};
  for (const Arc& arc : network.arcs) {
    arcs.arcs.push_back({arc.tail, arc.head, arc.capacity});
  }
  return arcs;
}

// A random network as DIMACS gives them: opposite and parallel arcs, loops,
// zero capacities, and capacities near 2^31 - 1 where `wide`, each
// direction of a pair summing to at most 2^31 - 1 as the reader keeps it.
Network randomNetwork(std::uint32_t seed, std::int32_t vertices, std::int32_t arcs, bool wide) {
  std::mt19937 chooser(seed);
  const auto pick = [&chooser](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(chooser);
  };
  Network network{vertices, 1, vertices, {}};
  if (pick(0, 3) == 0) {
    network.sink = pick(2, vertices);
  }
  std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> sums;
  constexpr std::int32_t Largest = 2147483647;
  for (std::int32_t i = 0; i < arcs; ++i) {
    const std::int32_t tail = pick(1, vertices);
    const std::int32_t head = pick(0, 9) == 0 ? tail : pick(1, vertices);
    std::int32_t amount = pick(0, 9) == 0 ? 0 : pick(1, 20);
    if (wide && pick(0, 2) == 0) {
      amount = Largest - pick(0, 3);
    }
    std::int64_t& sum = sums[{tail, head}];
    if (tail != head && sum + amount > Largest) {
      continue;
    }
    sum += amount;
    network.arcs.push_back({tail, head, amount});
  }
  return network;
}

// The counts and flows of a run, to compare two runs of one network.
struct RunShape {
  std::int64_t value;
  std::vector<std::int64_t> flows;
  std::vector<std::int64_t> counts;
  std::vector<std::vector<std::int32_t>> paths;
  bool operator==(const RunShape&) const = default;
};

// Keeps the paths of the augmentations it is told of.
class PathKeeper : public RunObserver {
 public:
  void augmented(std::int64_t amount, std::span<const std::int32_t> path) override {
    EXPECT_GT(amount, 0);
    paths.emplace_back(path.begin(), path.end());
  }
  std::vector<std::vector<std::int32_t>> paths;
};

// Solves the network by `algorithm`, keeping its paths.
RunShape shapeOf(const Algorithm& algorithm, const Network& network) {
  PathKeeper keeper;
  const ::Run run = algorithm.solve(network, keeper);
  return {run.value,
          run.arcFlows,
          {run.counts.augmentations, run.counts.phases, run.counts.pushes, run.counts.relabels,
           run.counts.arcsExamined},
          keeper.paths};
}

std::vector<const Algorithm*> solvers() {
  std::vector<const Algorithm*> found;
  for (const Algorithm& algorithm : algorithms()) {
    if (algorithm.solve != nullptr) {
      found.push_back(&algorithm);
    }
  }
  return found;
}

TEST(Algorithms, RegistryNamesEachOnceWidestFirst) {
  const auto all = algorithms();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(&all.front(), &widestAlgorithm());
  EXPECT_EQ(all.front().solve, nullptr);
  for (const Algorithm& algorithm : all) {
    EXPECT_EQ(algorithmNamed(algorithm.name), &algorithm);
  }
  EXPECT_EQ(algorithmNamed("fastest"), nullptr);
  EXPECT_EQ(solvers().size(), all.size() - 1);
}

// Small and large, narrow and wide: each algorithm's value is the tests'
// own Edmonds-Karp's, its flow and cut prove it, and a second run is the
// same run.
TEST(Algorithms, EachFindsTheMaximumOfRandomNetworks) {
  struct Size {
    std::int32_t vertices;
    std::int32_t arcs;
    std::uint32_t seeds;
  };
  const Size sizes[] = {{2, 3, 40}, {5, 12, 80}, {12, 40, 60}, {40, 200, 20}, {902, 4000, 2}};
  for (const Size& size : sizes) {
    for (std::uint32_t seed = 0; seed < size.seeds; ++seed) {
      for (const bool wide : {false, true}) {
        const Network network = randomNetwork(seed, size.vertices, size.arcs, wide);
        const std::int64_t maximum = edmondsKarp(arcNetworkOf(network)).value;
        for (const Algorithm* algorithm : solvers()) {
          SCOPED_TRACE(std::string(algorithm->name) + " on " + std::to_string(size.vertices) +
                       " vertices, seed " + std::to_string(seed) + (wide ? ", wide" : ""));
          RunObserver quiet;
          const ::Run run = algorithm->solve(network, quiet);
          EXPECT_EQ(run.algorithm, algorithm);
          EXPECT_EQ(run.value, maximum);
          expectMaximumFlowAndItsCut(network, run);
          const RunShape shape = shapeOf(*algorithm, network);
          EXPECT_EQ(shape.value, run.value);
          EXPECT_EQ(shape.flows, run.arcFlows);
          EXPECT_EQ(static_cast<std::int64_t>(shape.paths.size()), run.counts.augmentations);
          EXPECT_TRUE(shapeOf(*algorithm, network) == shape);
        }
      }
    }
  }
}

// Networks whose runs are worked out by hand.
struct CountedCase {
  const char* name;
  Network network;
  const char* algorithm;
  std::int64_t value;
  std::int64_t augmentations;
  std::int64_t phases;
  std::vector<std::vector<std::int32_t>> paths;
};

void PrintTo(const CountedCase& counted, std::ostream* out) {
  *out << counted.name << " by " << counted.algorithm;
}

// The sample network: 1 -> 2 3, 1 -> 3 2, 2 -> 4 2, 3 -> 4 3, 2 -> 3 1.
const Network Sample{4, 1, 4, {{1, 2, 3}, {1, 3, 2}, {2, 4, 2}, {3, 4, 3}, {2, 3, 1}}};
// A wide path 1 2 3 4 of 10 with two short ones of 1 beside it, 1 3 4 and
// 1 2 4: the widest rule takes the wide one and then 1 3 2 4 against it;
// the shortest takes the two short ones first, then 9 along the wide one.
const Network WideBesideShort{4, 1, 4, {{1, 2, 10}, {2, 3, 10}, {3, 4, 10}, {1, 3, 1}, {2, 4, 1}}};

// Eight narrow routes 1 v 10 of 1 (v from 2 to 9) beside the wide arc
// 1 10, all into 10 11 of 10. The depth-first rule goes to the lowest
// neighbour first, so it takes each narrow route in turn, then 2 along
// 1 10 11: 9 augmentations. The shortest and the widest take 1 10 11,
// 10 at once, which leaves no path: 1 augmentation. Dinic's level graph
// has no arc from a narrow vertex up to 10 (both are at level 1), and
// scaling's first delta, 8, leaves only the wide arcs: 1 each.
Network narrowRoutesFirst() {
  Network network{11, 1, 11, {}};
  for (std::int32_t v = 2; v <= 9; ++v) {
    network.arcs.push_back({1, v, 1});
    network.arcs.push_back({v, 10, 1});
  }
  network.arcs.push_back({1, 10, 10});
  network.arcs.push_back({10, 11, 10});
  return network;
}
const Network NarrowRoutesFirst = narrowRoutesFirst();

std::vector<std::vector<std::int32_t>> narrowRoutes() {
  std::vector<std::vector<std::int32_t>> paths;
  for (std::int32_t v = 2; v <= 9; ++v) {
    paths.push_back({1, v, 10, 11});
  }
  paths.push_back({1, 10, 11});
  return paths;
}

std::vector<CountedCase> countedCases() {
  return {
      // The widest search first takes the wider of 1 2 (3) and 1 3 (2),
      // and reaches 4 by 2 at 2; then 1 3 4 at 2; then 1 2 3 4 at 1.
      {"Sample", Sample, "widest", 5, 3, 0, {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
      {"WideBesideShort", WideBesideShort, "widest", 11, 2, 0, {{1, 2, 3, 4}, {1, 3, 2, 4}}},
      {"NarrowRoutesFirst", NarrowRoutesFirst, "depth-first", 10, 9, 0, narrowRoutes()},
      {"NarrowRoutesFirst", NarrowRoutesFirst, "widest", 10, 1, 0, {{1, 10, 11}}},
      {"NarrowRoutesFirst", NarrowRoutesFirst, "shortest", 10, 1, 0, {{1, 10, 11}}},
      {"NarrowRoutesFirst", NarrowRoutesFirst, "dinic", 10, 1, 1, {{1, 10, 11}}},
      {"NarrowRoutesFirst", NarrowRoutesFirst, "scaling", 10, 1, 4, {{1, 10, 11}}},
      {"Sample", Sample, "shortest", 5, 3, 0, {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
      {"Sample", Sample, "depth-first", 5, 3, 0, {{1, 2, 3, 4}, {1, 2, 4}, {1, 3, 4}}},
      {"Sample", Sample, "scaling", 5, 3, 2, {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
      {"Sample", Sample, "dinic", 5, 3, 2, {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
      {"WideBesideShort",
       WideBesideShort,
       "shortest",
       11,
       3,
       0,
       {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
      {"WideBesideShort", WideBesideShort, "depth-first", 11, 2, 0, {{1, 2, 3, 4}, {1, 3, 2, 4}}},
      {"WideBesideShort", WideBesideShort, "scaling", 11, 2, 4, {{1, 2, 3, 4}, {1, 3, 2, 4}}},
      {"WideBesideShort", WideBesideShort, "dinic", 11, 3, 2, {{1, 2, 4}, {1, 3, 4}, {1, 2, 3, 4}}},
  };
}

class CountedRun : public testing::TestWithParam<CountedCase> {};

// The widest search runs on the tables: the network is loaded into them
// as DIMACS, and its run read back as another algorithm's would be.
::Run solveWidest(const Network& network, RunObserver& observer) {
  std::string text = "p max " + std::to_string(network.vertexCount) + " " +
                     std::to_string(network.arcs.size()) + "\nn " + std::to_string(network.source) +
                     " s\nn " + std::to_string(network.sink) + " t\n";
  for (const Arc& arc : network.arcs) {
    text += "a " + std::to_string(arc.tail) + " " + std::to_string(arc.head) + " " +
            std::to_string(arc.capacity) + "\n";
  }
  const auto refusal = loadDimacsText(text);
  EXPECT_FALSE(refusal.has_value()) << *refusal;
  ::Run run;
  run.algorithm = &widestAlgorithm();
  for (const Augmentation& step : recordAugmentations(findWidestPath)) {
    const std::vector<std::int32_t> path(step.path.rbegin(), step.path.rend());
    observer.augmented(step.amount, path);
    run.value += step.amount;
    ++run.counts.augmentations;
  }
  // These networks have no parallel or opposite arcs: each arc's flow is
  // its pair's.
  const FlowTable& flow = settledFlow();
  for (const Arc& arc : network.arcs) {
    run.arcFlows.push_back(edgeFlow(flow, arc.tail, arc.head));
  }
  // The last search found no path: its tree is what the residual network
  // reaches.
  for (std::int32_t v = 0; v <= network.vertexCount; ++v) {
    run.sourceSide.push_back(v > 0 && intree[v] != 0);
  }
  return run;
}

TEST_P(CountedRun, MakesTheRunWorkedOutByHand) {
  const CountedCase& c = GetParam();
  const Algorithm* algorithm = algorithmNamed(c.algorithm);
  ASSERT_NE(algorithm, nullptr);
  PathKeeper keeper;
  const ::Run run = algorithm->solve == nullptr ? solveWidest(c.network, keeper)
                                                : algorithm->solve(c.network, keeper);
  EXPECT_EQ(run.value, c.value);
  EXPECT_EQ(run.counts.augmentations, c.augmentations);
  EXPECT_EQ(run.counts.phases, c.phases);
  EXPECT_EQ(keeper.paths, c.paths);
  expectMaximumFlowAndItsCut(c.network, run);
}

std::string countedName(const testing::TestParamInfo<CountedCase>& info) {
  std::string name = std::string(info.param.name) + "_" + info.param.algorithm;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CountedRun, testing::ValuesIn(countedCases()), countedName);

// Push-relabel tells each push and relabel as it makes it, and counts them.
// The source's excess is what it has sent, less what came back: negative.
class Tally : public RunObserver {
 public:
  explicit Tally(std::int32_t start) : source_(start) {}
  void pushed(std::int32_t /*from*/, std::int32_t to, std::int64_t amount,
              std::int64_t excess) override {
    ++pushes;
    EXPECT_GT(amount, 0);
    if (to != source_) {
      EXPECT_GE(excess, amount);
    }
  }
  void relabelled(std::int32_t /*v*/, std::int32_t height) override {
    ++relabels;
    EXPECT_GT(height, 0);
  }
  void relabelledGlobally(std::span<const std::int32_t> heights) override {
    ++globals;
    EXPECT_FALSE(heights.empty());
  }
  void gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                 std::int32_t to) override {
    ++gaps;
    EXPECT_FALSE(lifted.empty());
    EXPECT_GT(to, height);
  }
  std::int64_t pushes = 0;
  std::int64_t relabels = 0;
  std::int64_t globals = 0;
  std::int64_t gaps = 0;

 private:
  std::int32_t source_;
};

TEST(Algorithms, PushRelabelTellsEveryPushAndRelabel) {
  std::int64_t gaps = 0;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    const Network network = randomNetwork(seed, 12, 40, seed % 2 == 0);
    Tally tally(network.source);
    const ::Run run = solvePushRelabel(network, tally);
    EXPECT_EQ(tally.pushes, run.counts.pushes);
    EXPECT_EQ(tally.relabels, run.counts.relabels);  // a gap's lifts are told apart
    EXPECT_EQ(run.counts.augmentations, 0);
    EXPECT_GE(run.counts.phases, network.source == network.sink ? 0 : 1);
    // The heights are set by distance at the start of each phase.
    EXPECT_GE(tally.globals, run.counts.phases);
    gaps += tally.gaps;
  }
  EXPECT_GT(gaps, 0) << "no network of the twenty closed a gap";
}

}  // namespace
