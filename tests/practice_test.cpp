// Networks for practice: the same recipe gives the same bytes, each kind
// has its shape, the difficulty its capacities, and the command line writes
// them in both formats, read back without a warning.
#include "flow/algorithms.hpp"
#include "network/network_value.hpp"
#include "practice/practice_network.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

Network networkOf(const PracticeNetwork& practice) {
  Network network{practice.recipe.vertices, 1, practice.recipe.vertices, {}};
  for (const PracticeEdge& edge : practice.edges) {
    network.arcs.push_back({edge.tail, edge.head, edge.capacity});
  }
  return network;
}

WorkCounts countsBy(const char* algorithm, const PracticeNetwork& practice) {
  RunObserver quiet;
  return algorithmNamed(algorithm)->solve(networkOf(practice), quiet).counts;
}

std::int64_t maximumFlow(const PracticeNetwork& practice) {
  RunObserver quiet;
  return algorithmNamed("shortest")->solve(networkOf(practice), quiet).value;
}

// The fewest edges from the source to each vertex, -1 where none leads.
std::vector<int> distances(const PracticeNetwork& practice) {
  std::vector<int> distance(static_cast<std::size_t>(practice.recipe.vertices) + 1, -1);
  distance[1] = 0;
  for (std::deque<int> queue{1}; !queue.empty(); queue.pop_front()) {
    for (const PracticeEdge& edge : practice.edges) {
      if (edge.tail == queue.front() && distance[static_cast<std::size_t>(edge.head)] < 0) {
        distance[static_cast<std::size_t>(edge.head)] =
            distance[static_cast<std::size_t>(edge.tail)] + 1;
        queue.push_back(edge.head);
      }
    }
  }
  return distance;
}

PracticeRecipe recipe(PracticeKind kind, std::int32_t vertices, std::uint64_t seed,
                      std::int32_t difficulty = 2) {
  return {kind, vertices, seed, difficulty};
}

const std::vector<PracticeKind> Kinds{PracticeKind::Layered, PracticeKind::Grid,
                                      PracticeKind::Sparse, PracticeKind::Bipartite,
                                      PracticeKind::Slow};

TEST(Practice, EveryKindIsANetworkWithFlowOneEdgeAPairAndItsDifficultysCapacities) {
  for (const PracticeKind kind : Kinds) {
    for (const std::int32_t vertices : {4, 5, 12, 30, 101}) {
      for (const std::int32_t difficulty : {1, 2, 3}) {
        const PracticeNetwork network = practiceNetwork(recipe(kind, vertices, 7, difficulty));
        SCOPED_TRACE(network.name);
        const std::int32_t most =
            std::vector<std::int32_t>{9, 20, 99}[static_cast<std::size_t>(difficulty - 1)];
        std::set<std::pair<int, int>> pairs;
        for (const PracticeEdge& edge : network.edges) {
          EXPECT_NE(edge.tail, edge.head);
          EXPECT_TRUE(edge.tail >= 1 && edge.tail < vertices && edge.head > 1 &&
                      edge.head <= vertices)
              << edge.tail << " " << edge.head << ": none into the source or out of the sink";
          EXPECT_TRUE(edge.capacity >= 1 && edge.capacity <= most) << edge.capacity;
          EXPECT_TRUE(
              pairs.insert({std::min(edge.tail, edge.head), std::max(edge.tail, edge.head)}).second)
              << edge.tail << " " << edge.head << " twice";
        }
        EXPECT_GT(maximumFlow(network), 0);
        EXPECT_NE(network.note.find("difficulty " + std::to_string(difficulty) +
                                    ": capacities 1 to " + std::to_string(most)),
                  std::string::npos)
            << network.note;
        EXPECT_LT(network.note.size(), 100U) << "the reader skips 100 bytes of it";
      }
    }
  }
}

TEST(Practice, TheSameRecipeGivesTheSameNetworkAndAnotherSeedAnother) {
  for (const PracticeKind kind : Kinds) {
    const std::string once = practiceText(practiceNetwork(recipe(kind, 20, 42)), false);
    EXPECT_EQ(once, practiceText(practiceNetwork(recipe(kind, 20, 42)), false));
    if (kind != PracticeKind::Grid) {  // a grid's shape is its size's; only capacities differ
      EXPECT_NE(once, practiceText(practiceNetwork(recipe(kind, 20, 43)), false));
    }
  }
}

// A layered network's edges each go one layer on: one edge further from the
// source than their tail.
TEST(Practice, LayeredEdgesGoOneLayerOn) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const PracticeNetwork network = practiceNetwork(recipe(PracticeKind::Layered, 23, seed));
    const std::vector<int> distance = distances(network);
    for (const PracticeEdge& edge : network.edges) {
      EXPECT_EQ(distance[static_cast<std::size_t>(edge.head)],
                distance[static_cast<std::size_t>(edge.tail)] + 1)
          << network.name << ": " << edge.tail << " " << edge.head;
    }
    // 21 vertices between, in layers of 4: 6 layers, the sink 7 edges on.
    EXPECT_EQ(distance[23], 7) << network.name;
  }
}

// A grid of 4 rows: the source feeds the first column, each vertex goes
// along its row (the last column to the sink) and down its column or, in
// the next column, up.
TEST(Practice, GridEdgesGoAlongRowsAndUpOrDownColumns) {
  const PracticeNetwork network = practiceNetwork(recipe(PracticeKind::Grid, 22, 5));
  const std::int32_t rows = 4;
  for (const PracticeEdge& edge : network.edges) {
    const int column = (edge.tail - 2) / rows;
    const bool fromSource = edge.tail == 1 && edge.head - 2 < rows;
    const bool along = edge.head == edge.tail + rows || (edge.head == 22 && edge.tail + rows >= 22);
    const bool down = column % 2 == 0 && edge.head == edge.tail + 1 && (edge.head - 2) % rows != 0;
    const bool up = column % 2 == 1 && edge.head == edge.tail - 1 && (edge.tail - 2) % rows != 0;
    EXPECT_TRUE(fromSource || along || down || up) << edge.tail << " " << edge.head;
  }
  EXPECT_EQ(network.edges.size(), 4U + 20U + 5U * 3U);
}

// A bipartite network's edges go from the source to the left half, from
// there to the right half, and from that to the sink.
TEST(Practice, BipartiteEdgesGoSourceLeftRightSink) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const PracticeNetwork network = practiceNetwork(recipe(PracticeKind::Bipartite, 16, seed));
    const auto side = [](int v) { return v == 1 ? 0 : v <= 8 ? 1 : v < 16 ? 2 : 3; };
    for (const PracticeEdge& edge : network.edges) {
      EXPECT_EQ(side(edge.head), side(edge.tail) + 1) << edge.tail << " " << edge.head;
    }
  }
}

// A sparse network has about (3 + difficulty) / 2 edges a vertex.
TEST(Practice, SparseEdgesGrowWithTheDifficulty) {
  for (const std::int32_t difficulty : {1, 2, 3}) {
    const PracticeNetwork network =
        practiceNetwork(recipe(PracticeKind::Sparse, 30, 9, difficulty));
    EXPECT_EQ(network.edges.size(), static_cast<std::size_t>(30 * (3 + difficulty) / 2));
  }
}

// The slow kind makes the depth-first rule take several times the widest
// rule's augmentations, and more than it takes on a sparse network.
TEST(Practice, SlowIsSlowForTheDepthFirstRule) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    const PracticeNetwork slow = practiceNetwork(recipe(PracticeKind::Slow, 20, seed, 3));
    const std::int64_t depthFirst = countsBy("depth-first", slow).augmentations;
    EXPECT_GE(depthFirst, 3 * countsBy("shortest", slow).augmentations) << slow.name;
    EXPECT_GT(depthFirst,
              countsBy("depth-first", practiceNetwork(recipe(PracticeKind::Sparse, 20, seed, 3)))
                  .augmentations)
        << slow.name;
  }
}

TEST(Practice, RecipesAreReadOrRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* problem;  // none: read
  };
  for (const Case& c : std::vector<Case>{
           {"layered,12,7", nullptr},
           {"slow,500,18446744073709551615,3", nullptr},
           {"grid,4,0,1", nullptr},
           {"layered,12", "give KIND,VERTICES,SEED or KIND,VERTICES,SEED,DIFFICULTY"},
           {"layered,12,7,2,1", "give KIND,VERTICES,SEED or KIND,VERTICES,SEED,DIFFICULTY"},
           {"ring,12,7", "no kind is named 'ring' (layered, grid, sparse, bipartite, slow)"},
           {"grid,3,7", "the vertices are a whole number from 4 to 500, not '3'"},
           {"grid,501,7", "the vertices are a whole number from 4 to 500, not '501'"},
           {"grid,+12,7", "the vertices are a whole number from 4 to 500, not '+12'"},
           {"grid,12,-1", "the seed is a whole number from 0 to 18446744073709551615, not '-1'"},
           {"grid,12,18446744073709551616",
            "the seed is a whole number from 0 to 18446744073709551615, not "
            "'18446744073709551616'"},
           {"grid,12,7,4", "the difficulty is 1, 2 or 3, not '4'"},
           {"grid,12,7,", "the difficulty is 1, 2 or 3, not ''"},
       }) {
    const ParsedRecipe parsed = parsePracticeRecipe(c.text);
    EXPECT_EQ(parsed.recipe.has_value(), c.problem == nullptr) << c.text;
    EXPECT_EQ(parsed.problem, c.problem ? c.problem : "") << c.text;
  }
  EXPECT_EQ(parsePracticeRecipe("bipartite,30,9").recipe->difficulty, 2);
}

// The page of a practice network's file keeps its recipe, in either
// format, where the file is that network; an edited file, or a network
// read from a pipe, claims none.
TEST_F(ProgramTest, PageOfAPracticeFileKeepsItsRecipe) {
  const Outcome own = run("", "--generate=layered,12,7");
  const Outcome dimacs = run("", "--generate=layered,12,7 --format=dimacs");
  ASSERT_EQ(own.status + dimacs.status, 0);
  std::string edited = own.out;
  const std::size_t edge = edited.find("\ne 1 ");
  ASSERT_NE(edge, std::string::npos);
  edited.replace(edited.find('\n', edge + 1) - 1, 1, "0");  // its capacity times ten, or so
  write("practice.txt", own.out);
  write("practice.max", dimacs.out);
  write("edited.txt", edited);
  struct Case {
    std::string arguments;
    std::string input;
    bool piped;
    bool kept;
  };
  for (const Case& c :
       std::vector<Case>{{"-n --steps=page.html practice.txt", "", false, true},
                         {"-n -F dimacs --steps=page.html practice.max", "", false, true},
                         {"-n --steps=page.html edited.txt", "", false, false},
                         // Standard input from the file itself is that network; a pipe
                         // cannot be read again from its first line.
                         {"-n --steps=page.html -", own.out, false, true},
                         {"-n --steps=page.html -", own.out, true, false}}) {
    const Outcome r = run(c.input, c.arguments, "stdout.txt", c.piped);
    ASSERT_EQ(r.status, 0) << c.arguments << r.err;
    const std::string page = readFile(dir_ / "page.html");
    EXPECT_EQ(page.find("\"recipe\":\"layered,12,7,2\"") != std::string::npos, c.kept)
        << c.arguments;
    EXPECT_EQ(page.find("\"recipe\":") != std::string::npos, c.kept) << c.arguments;
  }
}

// A difficulty promises augmentations of the widest search: at 30
// vertices every kind keeps it, at 5 a network may be too small to, and
// the second line says how many the search makes, as the program counts.
TEST_F(ProgramTest, DifficultyPromisesWidestAugmentations) {
  for (const char* kind : {"layered", "grid", "sparse", "bipartite"}) {
    for (const int vertices : {5, 30}) {
      for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        for (int seed = 1; seed <= 4; ++seed) {
          const std::string recipe = std::string(kind) + "," + std::to_string(vertices) + "," +
                                     std::to_string(seed) + "," + std::to_string(difficulty);
          SCOPED_TRACE(recipe);
          const Outcome made = run("", "--generate=" + recipe);
          ASSERT_EQ(made.status, 0) << made.err;
          write("practice.txt", made.out);
          const Outcome solved = run("", "-n practice.txt");
          const std::size_t at = solved.out.find("After ");
          ASSERT_NE(at, std::string::npos) << solved.out;
          const int augmentations = std::stoi(solved.out.substr(at + 6));
          EXPECT_NE(made.out.find("; " + std::to_string(augmentations) + " widest augmentations\n"),
                    std::string::npos)
              << made.out.substr(0, 160);
          if (vertices == 30) {
            constexpr std::array<int, 3> Promised{3, 5, 8};
            EXPECT_GE(augmentations, Promised[static_cast<std::size_t>(difficulty - 1)]);
          }
        }
      }
    }
  }
}

// The command line writes the network, which it then reads back, strictly,
// in both formats, to the same maximum flow; and the recipe pins the bytes.
TEST_F(ProgramTest, GenerateWritesAPracticeNetworkInEitherFormat) {
  const Outcome own = run("", "--generate=layered,12,7");
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.err, "");
  EXPECT_EQ(own.out, readFile(std::filesystem::path(MAXFLOW_SOURCE_DIR) /
                              "tests/golden/practice-layered-12-7.txt"));
  const Outcome dimacs = run("", "--generate=layered,12,7 --format=dimacs");
  ASSERT_EQ(dimacs.status, 0) << dimacs.err;
  EXPECT_EQ(dimacs.out.rfind("c Practice network layered,12,7,2 (maxflow --generate=", 0), 0U);
  write("own.txt", own.out);
  write("dimacs.max", dimacs.out);
  const Outcome fromOwn = run("", "-n --strict own.txt");
  const Outcome fromDimacs = run("", "-n --strict --format=dimacs dimacs.max");
  EXPECT_EQ(fromOwn.err + fromDimacs.err, "");
  EXPECT_EQ(fromOwn.out, fromDimacs.out);
  EXPECT_NE(fromOwn.out.find("the Max Flow result is: "), std::string::npos);
  for (const char* arguments : {"--generate=grid,9,1 twelve.txt", "--generate=grid,9,1 --cut",
                                "--generate=grid,9,1 -a dinic", "--generate=grid,9,1 --json"}) {
    const Outcome refused = run("", arguments);
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("--generate writes a network to standard output instead of "
                               "solving, so it goes with --format alone, and no FILE"),
              std::string::npos)
        << refused.err;
  }
  const Outcome wrong = run("", "--generate=grid,2,1");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err,
            "maxflow: --generate: the vertices are a whole number from 4 to 500, not '2'\n"
            "Try 'maxflow --help' for more information.\n");
}

}  // namespace
