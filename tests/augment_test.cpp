// The augmentation loop: counts, maxima, invariants and the flow of the lists.
#include "flow/augment.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "testing/flow_check.hpp"
#include "testing/reference_flow.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/case_name.hpp"
#include "tests/support/network_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Solves networks given as text and compares the outcome with fixed numbers, a reference maximum
// flow and the flow of the table search. loadValid puts a network into shared globals such as
// capacity, source and sink, so it comes before any solve. Some tests call solveUntraced for the
// whole run. Others drive the loop themselves, a search followed by augmentAlongPath until the
// search returns 0, and then read the flow through settledFlow.
struct SolveCase {
  const char* name;
  std::string text;
  std::int32_t augmentations;
  std::int64_t maximum;
};

// GoogleTest calls this to print a parameter; the name alone keeps the multi-line network text out
// of its messages.
void PrintTo(const SolveCase& tested, std::ostream* out) { *out << tested.name; }

// Builds separate two-edge paths 1 -> v -> n, so the maximum is paths times amount. With 900
// paths, n is 902 and the middle vertices are 2 to 901; at 2147483647 each the total is
// 1932735282300, though each single amount still fits in 32 bits.
std::string parallelPaths(int paths, const std::string& amount) {
  const int n = paths + 2;
  std::string text = "parallel paths\n\nV E " + std::to_string(n) + " " +
                     std::to_string(2 * paths) + "\ns 1 .\nt " + std::to_string(n) + " .\n";
  for (int v = 2; v < n; ++v) {
    const std::string middle = std::to_string(v);
    text.append("e 1 ").append(middle).append(" ").append(amount).append("\n");
    text.append("e ").append(middle).append(" ").append(std::to_string(n)).append(" ");
    text.append(amount).append("\n");
  }
  return text;
}

// In CancellingPath the widest path 1 2 3 4 takes 2, then 1 3 2 4 takes 1 by undoing half of the
// flow on 2 -> 3: two augmentations, total 3.
std::vector<SolveCase> solveCases() {
  return {
      {"Sample", SampleNetwork, 3, 5},
      {"Tiny", "tiny network\n\nV E 3 3\ns 1 .\nt 3 .\ne 1 2 4\ne 2 3 3\ne 1 3 2\n", 2, 5},
      {"SinkUnreachable", "t\n\nV E 3 1\ns 1 .\nt 3 .\ne 3 1 5\n", 0, 0},
      {"SourceIsSink", "t\n\nV E 3 2\ns 2 .\nt 2 .\ne 2 1 5\ne 1 2 5\n", 0, 0},
      {"NoEdges", "t\n\nV E 1 0\ns 1 .\nt 1 .\n", 0, 0},
      // A path that cancels earlier flow counts like any other.
      {"CancellingPath",
       "t\n\nV E 4 5\ns 1 .\nt 4 .\ne 1 2 2\ne 1 3 1\ne 2 3 2\ne 2 4 1\ne 3 4 2\n", 2, 3},
      {"TotalBeyond32Bits", parallelPaths(900, "2147483647"), 900, 1932735282300},
  };
}

class SolveTest : public testing::TestWithParam<SolveCase> {};

// The count pins the choice of paths, not just the result: CancellingPath could also reach 3 by
// three paths of 1 each.
TEST_P(SolveTest, CountsAndMaximum) {
  const SolveCase& c = GetParam();
  loadValid(c.text);
  const FlowResult result = solveUntraced();
  EXPECT_EQ(result.augmentCount, c.augmentations);
  EXPECT_EQ(result.totalFlow, c.maximum);
  EXPECT_EQ(checkMaximumFlow(result.totalFlow), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SolveTest, testing::ValuesIn(solveCases()), CaseName());

// Every entry antisymmetric and inside its capacity, checked directly.
void expectFlowWithinCapacities() {
  const FlowTable& flow = settledFlow();
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      ASSERT_EQ(flow[a][b], -flow[b][a]) << a << "," << b;
      // The diagonal counts as capacity 0, so a vertex may have no flow to itself.
      const std::int32_t c = a == b ? 0 : capacity[a][b];
      // A negative entry gets no range check of its own. Where capacity[a][b] is 3, flow[a][b]
      // must lie in 0 to 3, and antisymmetry then holds flow[b][a] to -3 to 0.
      if (c >= 0) {
        ASSERT_GE(flow[a][b], 0) << a << "," << b;
        ASSERT_LE(flow[a][b], c) << a << "," << b;
      }
    }
  }
}

TEST(AugmentInvariants, FlowStaysAntisymmetricAndWithinCapacities) {
  traceOn = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    loadValid(randomSmallNetwork(seed, 25));
    // Augmenting by hand lets the table be checked after each step, so a break that a later path
    // would hide is still caught.
    while (findWidestPath(source, sink) != 0) {
      ASSERT_GT(val[sink], 0);
      augmentAlongPath();
      expectFlowWithinCapacities();
      // A failed ASSERT leaves only the helper it stands in, so the test has to ask for the
      // failure and stop itself.
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

TEST(AugmentDifferential, MaximumMatchesEdmondsKarp) {
  for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    loadValid(randomSmallNetwork(seed, seed % 5 == 0 ? 60 : 12));
    const std::int64_t expected = referenceMaxFlow();
    const FlowResult result = solveUntraced();
    ASSERT_EQ(result.totalFlow, expected);
    // An equal total does not prove the flow behind it, so the flow itself is checked as well.
    ASSERT_EQ(checkMaximumFlow(result.totalFlow), "");
  }
}

TEST(AugmentDifferential, GeneratedNetworksMatchEdmondsKarp) {
  const std::vector<NetworkRecipe> recipes = {
      {NetworkShape::Dense, 150, 0, 0, 1, 1000, 21},
      {NetworkShape::Sparse, 902, 5000, 0, 1, 1000000, 22},
      {NetworkShape::Layered, 500, 0, 20, 1, 50, 23},
  };
  for (const NetworkRecipe& recipe : recipes) {
    SCOPED_TRACE("seed " + std::to_string(recipe.seed));
    loadValid(generateNetwork(recipe));
    const std::int64_t expected = referenceMaxFlow();
    const FlowResult result = solveUntraced();
    // EXPECT rather than ASSERT, so that a failure on one recipe still lets the others run.
    EXPECT_EQ(result.totalFlow, expected);
    EXPECT_EQ(checkMaximumFlow(result.totalFlow), "");
  }
}

// The flow table of a solve by the table search alone, kept off the stack.
std::vector<std::int32_t> flowOfTableSearch(const std::string& text) {
  loadValid(text);
  traceOn = 0;
  while (findWidestPathTraced(source, sink) != 0) {
    augmentAlongPath();
  }
  const FlowTable& flow = settledFlow();
  std::vector<std::int32_t> table;
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    // Vertices count from 1, so the slice skips column 0 and ends after column vertexCount. Entry
    // (a, b) lands at (a - 1) * vertexCount + b - 1; with 3 vertices, (2, 3) is at 5.
    table.insert(table.end(), flow[a] + 1, flow[a] + vertexCount + 1);
  }
  return table;
}

// The list search keeps its flow in the lists, and the table is settled
// from them whenever it is read. Solved with the list search, and now and then one of
// the table searches (which settle the table first), the table must end as
// the table search alone leaves it: same paths, same flow, in both
// directions of every pair.
TEST(ListFlow, SettlesToTheFlowOfTheTableSearch) {
  std::vector<std::string> texts = {
      generateNetwork({NetworkShape::Layered, 300, 0, 10, 1, 20, 31}),
      generateNetwork({NetworkShape::Bipartite, 120, 600, 0, 1, 1000, 32}),
      generateNetwork({NetworkShape::Sparse, 200, 700, 0, 1, 50, 33}),
  };
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    texts.push_back(randomSmallNetwork(seed, 30));
  }
  for (std::size_t t = 0; t < texts.size(); ++t) {
    SCOPED_TRACE("network " + std::to_string(t));
    // This call loads and solves the same network in the shared globals, so it must come before
    // the load that starts the mixed run.
    const std::vector<std::int32_t> expected = flowOfTableSearch(texts[t]);
    loadValid(texts[t]);
    const WidestPathSearch searches[] = {findWidestPathInLists, findWidestPathInLists,
                                         findWidestPathInTable, findWidestPathInLists,
                                         findWidestPathTraced};
    // The five searches take turns: steps 0, 1 and 3 use the lists, 2 and 4 the table. Step 3 thus
    // has to see flow pushed after a table search, and step 2 flow pushed after two list searches.
    // Whichever search has its turn when no path is left ends the loop.
    for (std::size_t step = 0; searches[step % std::size(searches)](source, sink) != 0; ++step) {
      augmentAlongPath();
    }
    const FlowTable& flow = settledFlow();
    std::size_t at = 0;
    for (std::int32_t a = 1; a <= vertexCount; ++a) {
      for (std::int32_t b = 1; b <= vertexCount; ++b, ++at) {
        ASSERT_EQ(flow[a][b], expected[at]) << a << "," << b;
      }
    }
  }
}

}  // namespace
