// Networks in the DIMACS maximum-flow format: a table of small files through
// the real program, and random networks with opposite and parallel arcs
// against an Edmonds-Karp of their own.
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "testing/network_text.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/network_fixture.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DimacsCase {
  const char* name;
  std::string file;       // net.max
  std::string arguments;  // before the file
  std::string out;
  std::string err;
  int status;
};

void PrintTo(const DimacsCase& tested, std::ostream* out) { *out << tested.name; }

const std::string Head = "p max 4 6\nn 1 s\nn 4 t\n";
// s = 1, a = 2, b = 3, t = 4: s -> a 5, a -> b 4, b -> a 3, b -> t 4,
// s -> b 3, a -> t 3. The cut around s, a and b carries 3 + 4 = 7, and
// the paths s a b t (4) and s b a t (3) fill it; read as one edge a pair,
// b -> a would replace a -> b and the maximum would be 6.
const std::string Opposite = Head + "a 1 2 5\na 2 3 4\na 3 2 3\na 3 4 4\na 1 3 3\na 2 4 3\n";
const std::string OppositeResult =
    "\nAfter 2 augmentations, the Max Flow result is: 7\n\nSource side of a minimum cut: 1 2 "
    "3\nCut edges (tail head capacity):\n2 4 3\n3 4 4\nCut capacity: 7\n\nEdge flows (tail "
    "head capacity flow):\n1 2 5 4\n2 3 4 1\n3 2 3 0\n3 4 4 4\n1 3 3 3\n2 4 3 3\n";
const std::string Reports = "--no-trace --cut --flows -F dimacs ";
const std::string Refused = "-F dimacs ";

std::vector<DimacsCase> dimacsCases() {
  return {
      {"OppositeArcsKeepTheirCapacities", Opposite, Reports, OppositeResult, "", 0},
      {"CommentsEmptyLinesCarriageReturnsAndCtrlZ",
       "c a network\r\n\r\np max 4 6\r\nc the ends\r\nn 4 t\r\nn 1 s\r\na 1 2 5\r\nc between "
       "arcs\r\na\t2  3 4\r\na 3 2 3\r\n\r\na 3 4 4\r\na 1 3 3\r\na 2 4 3\x1A",
       Reports, OppositeResult, "", 0},
      {"ParallelArcsAreSummedAndShareTheirFlowInOrder",
       "p max 3 3\nn 1 s\nn 3 t\na 1 2 2\na 2 3 4\na 1 2 3\n", "--no-trace --flows -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 4\n\nEdge flows (tail head capacity "
       "flow):\n1 2 2 2\n2 3 4 4\n1 2 3 2\n",
       "maxflow: net.max:6: warning: arc 3 (1 -> 2) runs beside an earlier arc from the same "
       "tail to the same head: their capacities are summed\n",
       0},
      {"ParallelArcsRefusedWhenStrict", "p max 3 3\nn 1 s\nn 3 t\na 1 2 2\na 2 3 9\na 1 2 3\n",
       "--strict -F dimacs ", "",
       "maxflow: net.max:6: arc 3 (1 -> 2) runs beside an earlier arc from the same tail to "
       "the same head: their capacities are summed\n",
       1},
      {"ManyParallelArcsGiveOneWarning",
       "p max 3 5\nn 1 s\nn 3 t\na 1 2 2\na 2 3 9\na 1 2 3\na 1 2 1\na 1 2 1\n",
       "--no-trace -F dimacs ", "\nAfter 1 augmentations, the Max Flow result is: 7\n",
       "maxflow: net.max:6: warning: arc 3 (1 -> 2) runs beside an earlier arc from the same "
       "tail to the same head: their capacities are summed (and 2 more)\n",
       0},
      {"LoopIsDroppedAndArcCountWarned", "p max 2 3\nn 1 s\nn 2 t\na 1 1 4\na 1 2 1\n",
       "--no-trace -F dimacs ", "\nAfter 1 augmentations, the Max Flow result is: 1\n",
       "maxflow: net.max:1: warning: the problem line counts 3 arcs, but the file has 2\n"
       "maxflow: net.max:4: warning: arc 1 runs from node 1 to itself and is dropped\n",
       0},
      {"NoProblemLine", "c nothing\n", Refused, "",
       "net.max:1: no problem line \"p max NODES ARCS\": this is not a DIMACS maximum-flow "
       "file\n",
       1},
      {"ProblemOfAnotherKind", "p min 4 5\n", Refused, "",
       "net.max:1: the problem line is for \"min\", not \"max\": this program reads "
       "maximum-flow problems only\n",
       1},
      {"NoSink", "p max 4 1\nn 1 s\n", Refused, "", "net.max:2: no sink line (\"n ID t\")\n", 1},
      {"SourceIsSink", "p max 4 1\nn 2 s\nn 2 t\n", Refused, "",
       "net.max:3: node 2 is both the source and the sink\n", 1},
      {"ArcBeforeTheNodeLines", "p max 4 1\na 1 2 3\nn 1 s\nn 4 t\n", Refused, "",
       "net.max:2: an arc before the source and sink lines (\"n ID s\", \"n ID t\")\n", 1},
      {"NodeOutsideTheNetwork", Head + "a 1 9 3\n", Refused, "",
       "net.max:4: expected the head of arc 1 (from 1 to 4), found \"9\"\n", 1},
      {"NegativeCapacity", Head + "a 1 2 -3\n", Refused, "",
       "net.max:4: expected the capacity of arc 1 (from 0 to 2147483647), found \"-3\"\n", 1},
      {"CapacityTooLarge", Head + "a 1 2 2147483648\n", Refused, "",
       "net.max:4: expected the capacity of arc 1 (from 0 to 2147483647), found "
       "\"2147483648\"\n",
       1},
      {"UnknownLineType", Head + "x 1 2 3\n", Refused, "",
       "net.max:4: unknown line type \"x\": a line is a comment (c), the problem (p), a node "
       "(n) or an arc (a)\n",
       1},
      {"TooManyNodes", "c big\np max 5000 1\n", Refused, "",
       "net.max:2: the network has 5,000 nodes; this program holds at most 902\n", 1},
      {"OctalLooksAreDecimal", "p max 10 1\nn 1 s\nn 010 t\na 1 010 7\n", "--no-trace -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 7\n", "", 0},
      {"OwnFormatRefusalNotesDimacs", Opposite, "", "",
       "net.max:3: expected the vertex count, found \"t\"\n"
       "net.max:3: note: the second label of the header is \"4\", a number; labels may be "
       "missing: numbers are taken by position, and the header's lines and every edge record "
       "start with a label\n"
       "net.max: note: the third line must hold the header: label label VERTICES RECORDS\n"
       "net.max: note: this looks like a DIMACS file: read it with --format=dimacs\n",
       1},
      {"OwnFormatWarningNotesDimacs",
       "c two\nc comments\np max 3 2\nn 1 s\nn 3 t\na 1 2 4\na 2 1 4\n", "--no-trace ",
       "\nAfter 0 augmentations, the Max Flow result is: 0\n",
       "maxflow: net.max:7: warning: edge record 2 (2 -> 1) replaces edge record 1 (line 6) "
       "for the same pair of vertices\n"
       "net.max: note: this looks like a DIMACS file: read it with --format=dimacs\n",
       0},
  };
}

class DimacsTest : public ProgramTest, public testing::WithParamInterface<DimacsCase> {};

TEST_P(DimacsTest, ReadsRefusesAndWarns) {
  const DimacsCase& c = GetParam();
  write("net.max", c.file);
  const Outcome r = run("", c.arguments + "net.max");
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DimacsTest, testing::ValuesIn(dimacsCases()), CaseName{});

TEST_F(ProgramTest, SampleNetworkReadsTheSameInBothFormats) {
  const fs::path examples = fs::path(MAXFLOW_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "sample-network.txt", dir_ / "sample.txt");
  fs::copy_file(examples / "sample-network.max", dir_ / "sample.max");
  const Outcome own = run("", "--cut --flows sample.txt");
  const Outcome dimacs = run("", "--cut --flows --format=dimacs sample.max");
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(dimacs.err, "");
  // The same lines; the arcs come in their input order, the edges by tail
  // and head.
  auto sortedLines = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(sortedLines(dimacs.out), sortedLines(own.out));
  EXPECT_NE(own.out.find("Cut capacity: 5\n"), std::string::npos);
}

// Edmonds-Karp over the arcs as given, opposite arcs apart and parallel
// ones summed, with nothing of the program's tables.
std::int64_t maxFlowOfArcs(std::int32_t nodes, std::int32_t s, std::int32_t t,
                           const std::vector<DimacsArc>& arcs) {
  const auto n = static_cast<std::size_t>(nodes) + 1;
  std::vector<std::int64_t> residual(n * n, 0);
  for (const DimacsArc& arc : arcs) {
    if (arc.tail != arc.head) {
      residual[static_cast<std::size_t>(arc.tail) * n + static_cast<std::size_t>(arc.head)] +=
          arc.capacity;
    }
  }
  std::int64_t total = 0;
  for (;;) {
    std::vector<std::int32_t> from(n, 0);
    from[static_cast<std::size_t>(s)] = s;
    std::queue<std::int32_t> queue;
    queue.push(s);
    while (!queue.empty() && from[static_cast<std::size_t>(t)] == 0) {
      const auto u = static_cast<std::size_t>(queue.front());
      queue.pop();
      for (std::size_t v = 1; v < n; ++v) {
        if (from[v] == 0 && residual[u * n + v] > 0) {
          from[v] = static_cast<std::int32_t>(u);
          queue.push(static_cast<std::int32_t>(v));
        }
      }
    }
    if (from[static_cast<std::size_t>(t)] == 0) {
      return total;
    }
    std::int64_t amount = INT64_MAX;
    for (auto v = static_cast<std::size_t>(t); v != static_cast<std::size_t>(s);
         v = static_cast<std::size_t>(from[v])) {
      amount = std::min(amount, residual[static_cast<std::size_t>(from[v]) * n + v]);
    }
    for (auto v = static_cast<std::size_t>(t); v != static_cast<std::size_t>(s);
         v = static_cast<std::size_t>(from[v])) {
      residual[static_cast<std::size_t>(from[v]) * n + v] -= amount;
      residual[v * n + static_cast<std::size_t>(from[v])] += amount;
    }
    total += amount;
  }
}

// The traced, table and list searches find the same augmentations, and
// their maximum is Edmonds-Karp's.
TEST(DimacsNetworks, EverySearchFindsTheMaximumOfTheArcs) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<DimacsArc> arcs;
    std::int32_t nodes = 0;
    const std::string text = randomDimacsNetwork(seed, 12, arcs, nodes);
    std::vector<Augmentation> expected;
    for (const WidestPathSearch& search :
         {WidestPathSearch(findWidestPathTraced), WidestPathSearch(findWidestPathInTable),
          WidestPathSearch(findWidestPathInLists)}) {
      const auto refusal = loadDimacsText(text);
      ASSERT_FALSE(refusal.has_value()) << *refusal;
      const std::vector<Augmentation> seen = recordAugmentations(search);
      if (expected.empty()) {
        expected = seen;
        std::int64_t total = 0;
        for (const Augmentation& step : seen) {
          total += step.amount;
        }
        ASSERT_EQ(total, maxFlowOfArcs(nodes, source, sink, arcs)) << text;
      }
      EXPECT_EQ(seen, expected) << text;
    }
  }
}

}  // namespace
