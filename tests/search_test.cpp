// The three searches: the specified choices, and each against the traced one.
#include "flow/search.hpp"
#include "flow/list_search.hpp"
#include "network/network.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/build_names.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/network_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NamedSearch {
  const char* name;
  WidestPathSearch search;
};

void PrintTo(const NamedSearch& tested, std::ostream* out) { *out << tested.name; }

const std::string& Sample = SampleNetwork;
const std::string& Twelve = TwelveVertexNetwork;

class SearchTest : public testing::TestWithParam<NamedSearch> {
 protected:
  static int search(std::int32_t start, std::int32_t target) {
    return GetParam().search(start, target);
  }
};

TEST_P(SearchTest, FirstSearchOnSampleFollowsTiesToLowerVertex) {
  loadValid(Sample);
  ASSERT_EQ(search(1, 4), 1);
  EXPECT_EQ(val[4], 2);
  // Vertex 2 offered 2 to vertex 4 first; vertex 3's equal offer changed nothing.
  EXPECT_EQ(dad[4], 2);
  EXPECT_EQ(dad[2], 1);
  EXPECT_EQ(dad[1], 0);
  EXPECT_EQ(val[2], 3);
  EXPECT_EQ(val[3], 2);
  EXPECT_EQ(dad[3], 1);
  // Vertex 3 (value 2) was taken before vertex 4 (value 2); the target never joins.
  EXPECT_EQ((std::vector<int>{intree[1], intree[2], intree[3], intree[4]}),
            (std::vector<int>{1, 1, 1, 0}));
}

TEST_P(SearchTest, TwelveVertexNetworkAugmentsExactly) {
  loadValid(Twelve);
  const std::vector<Augmentation> expected = {
      {6, {12, 10, 6, 2, 1}}, {6, {12, 11, 7, 4, 1}},       {4, {12, 9, 5, 2, 1}},
      {3, {12, 9, 6, 3, 1}},  {2, {12, 11, 8, 4, 7, 3, 1}}, {1, {12, 9, 10, 7, 3, 1}},
      {1, {12, 11, 7, 3, 1}},
  };
  EXPECT_EQ(recordAugmentations(GetParam().search), expected);
}

TEST_P(SearchTest, StartWithoutUsableEdgeTakesOnePass) {
  loadValid("t\n\nV E 3 2\ns 1 .\nt 3 .\ne 2 1 5\ne 2 3 5\n");
  EXPECT_EQ(search(1, 3), 0);
  EXPECT_EQ((std::vector<int>{intree[1], intree[2], intree[3]}), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(val[2], 0);
}

TEST_P(SearchTest, StartEqualToTargetFailsAfterReachableVerticesJoin) {
  loadValid("t\n\nV E 4 2\ns 1 .\nt 1 .\ne 1 2 5\ne 2 3 5\n");
  EXPECT_EQ(search(1, 1), 0);
  EXPECT_EQ((std::vector<int>{intree[1], intree[2], intree[3], intree[4]}),
            (std::vector<int>{1, 1, 1, 0}));
}

TEST_P(SearchTest, UnreachableTarget) {
  loadValid("t\n\nV E 4 2\ns 1 .\nt 4 .\ne 1 2 5\ne 4 3 5\n");
  EXPECT_EQ(search(1, 4), 0);
  EXPECT_EQ((std::vector<int>{intree[1], intree[2], intree[3], intree[4]}),
            (std::vector<int>{1, 1, 0, 0}));
}

TEST_P(SearchTest, ReverseDirectionOffersItsFlowCapped) {
  // Flow 4 runs 3 -> 2; the search from 1 may cancel it going 2 -> 3.
  loadValid("t\n\nV E 4 3\ns 1 .\nt 4 .\ne 1 2 3\ne 3 2 9\ne 3 4 9\n");
  pushFlow(3, 2, 4);
  ASSERT_EQ(search(1, 4), 1);
  EXPECT_EQ(val[3], 3);  // min(val[2] = 3, flow 4)
  EXPECT_EQ(dad[3], 2);
  EXPECT_EQ(val[4], 3);
}

TEST_P(SearchTest, StartOrTargetOutsideNetworkFindsNothing) {
  loadValid(Sample);
  EXPECT_EQ(search(0, 4), 0);
  EXPECT_EQ(search(1, 5), 0);
  EXPECT_EQ(search(-1, 4), 0);
  EXPECT_EQ(search(1, MatrixSize), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, SearchTest,
                         testing::Values(NamedSearch{"Traced", findWidestPathTraced},
                                         NamedSearch{"InTable", findWidestPathInTable},
                                         NamedSearch{"InLists", findWidestPathInLists}),
                         CaseName());

struct SearchState {
  int found;
  std::vector<std::int32_t> val;
  std::vector<std::int32_t> dad;
  std::vector<std::int32_t> intree;
  bool operator==(const SearchState&) const = default;
};

SearchState stateAfter(const WidestPathSearch& search) {
  const int found = search(source, sink);
  const auto n = static_cast<std::size_t>(vertexCount) + 1;
  return {found, {val, val + n}, {dad, dad + n}, {intree, intree + n}};
}

// Both searches, run on the same tables before every augmentation, leave
// the same arrays and choose the same path.
void expectSameSearches(const WidestPathSearch& fastSearch = findWidestPathInTable) {
  for (int step = 0;; ++step) {
    const SearchState plain = stateAfter(findWidestPathTraced);
    const SearchState fast = stateAfter(fastSearch);
    ASSERT_EQ(plain, fast) << "search " << step;
    if (plain.found == 0) {
      return;
    }
    augmentAlongPath();
  }
}

// Every build in the program, on each instruction set this processor
// has; the start-up choice is put back after each test.
class SearchDifferential : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (!GetParam().supported()) {
      GTEST_SKIP() << "this processor lacks " << GetParam().needs;
    }
    useBuild(GetParam());
  }
  void TearDown() override { useBuild(startUp_); }

 private:
  const Build& startUp_ = buildInUse();
};

// Random small networks rich in ties, then generated large ones.
void expectSameSearchesOnSmallNetworks(const WidestPathSearch& fastSearch) {
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    loadValid(randomSmallNetwork(seed, seed % 3 == 0 ? 40 : 10));
    expectSameSearches(fastSearch);
    if (testing::Test::HasFatalFailure()) {
      return;
    }
  }
}

void expectSameSearchesOnGeneratedNetworks(const WidestPathSearch& fastSearch) {
  const std::vector<NetworkRecipe> recipes = {
      {NetworkShape::Dense, 120, 0, 0, 1, 3, 11},
      {NetworkShape::Dense, 97, 0, 0, -2, 4, 12},
      {NetworkShape::Sparse, 902, 6000, 0, 1, 5, 13},
      {NetworkShape::Sparse, 300, 3000, 0, -50, 2000000000, 14},
      {NetworkShape::Layered, 902, 0, 30, 1, 4, 15},
      {NetworkShape::Layered, 200, 0, 7, 1, 1000, 16},
      {NetworkShape::Bipartite, 300, 1500, 0, 1, 6, 17},
  };
  for (const NetworkRecipe& recipe : recipes) {
    SCOPED_TRACE("seed " + std::to_string(recipe.seed));
    loadValid(generateNetwork(recipe));
    expectSameSearches(fastSearch);
  }
}

TEST_P(SearchDifferential, TableSearchMatchesTracedOnSmallNetworks) {
  expectSameSearchesOnSmallNetworks(findWidestPathInTable);
}

TEST_P(SearchDifferential, TableSearchMatchesTracedOnGeneratedNetworks) {
  expectSameSearchesOnGeneratedNetworks(findWidestPathInTable);
}

TEST(ListSearchDifferential, MatchesTracedOnSmallNetworks) {
  expectSameSearchesOnSmallNetworks(findWidestPathInLists);
}

TEST(ListSearchDifferential, MatchesTracedOnGeneratedNetworks) {
  expectSameSearchesOnGeneratedNetworks(findWidestPathInLists);
}

// The list search makes its lists from the records' list of joined pairs
// when that is exact and from the capacity table when a record parted a
// pair; both must give the searches of the table.
TEST(ListSearchLists, MatchTheTableWhateverTheRecordsDid) {
  const std::vector<std::string> networks = {
      // pairs joined first by the reverse record and then replaced, a self
      // loop, a negative capacity
      "t\n\nV E 6 13\ns 1 .\nt 6 .\ne 2 1 4 e 1 2 9 e 3 1 1 e 1 3 5 e 3 3 8 e 2 4 3\n"
      "e 4 2 6 e 3 2 9 e 3 5 7 e 5 6 8 e 4 6 -3 e 6 4 9 e 2 5 1\n",
      // a pair parted by a zero record, another parted and joined again
      "t\n\nV E 6 10\ns 1 .\nt 6 .\ne 1 2 4 e 1 3 5 e 2 4 3 e 3 4 0 e 3 5 7 e 5 6 8\n"
      "e 4 6 9 e 1 4 2 e 4 1 0 e 1 4 6\n",
  };
  for (const std::string& network : networks) {
    SCOPED_TRACE(network);
    loadValid(network);
    const std::vector<Augmentation> expected = recordAugmentations(findWidestPathTraced);
    loadValid(network);
    EXPECT_EQ(recordAugmentations(findWidestPathInLists), expected);
  }
}

}  // namespace

namespace {

INSTANTIATE_TEST_SUITE_P(Builds, SearchDifferential, testing::ValuesIn(builds()), buildName);

}  // namespace
