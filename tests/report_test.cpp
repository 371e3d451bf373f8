// The cut, the flows and the picture of solved networks.
#include "report/json.hpp"
#include "report/reports.hpp"

#include "flow/search.hpp"
#include "network/network.hpp"
#include "report/minimum_cut.hpp"
#include "testing/flow_check.hpp"
#include "testing/reference_flow.hpp"
#include "tests/support/captured_output.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Solves small networks and holds the printed reports against results reached in other ways. Cut
// reports are parsed back into numbers and compared with a reference maximum, the vertices
// reachable from the source and the capacity table; edge flows are replayed into an empty flow
// table and judged there. Fixed networks pin the exact text of cut reports and of the picture. The
// network and the search's arrays are globals, so each test must load, then solve, then report.
// The JSON string test at the end stands apart from this state.
struct Edge {
  std::int32_t tail;
  std::int32_t head;
  std::int64_t capacity;
  std::int64_t flow;
};

// The vertices stay in the order printed, and the comparison with the reachable set depends on it.
// The capacity starts at -1, which no sum of positive capacities can give.
struct CutReport {
  std::vector<std::int32_t> sourceSide;
  std::vector<Edge> edges;
  std::int64_t capacity = -1;
};

// Reads the cut report back, failing the test where it strays from its form.
CutReport parseCut(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  CutReport cut;
  // The checks here are EXPECT and not ASSERT, because GoogleTest's fatal checks return without a
  // value and so cannot stand in a function that returns one. Each prints the whole report on
  // failure.
  EXPECT_TRUE(std::getline(in, line) && line.empty()) << text;
  const std::string sideTitle = "Source side of a minimum cut:";
  // rfind with position 0 can match only at the start of the line, so this is a prefix test; the
  // vertex numbers follow on the same line.
  EXPECT_TRUE(std::getline(in, line) && line.rfind(sideTitle, 0) == 0) << text;
  std::istringstream side(line.substr(sideTitle.size()));
  // Extraction fails at the end of the line, which ends the loop. A title with no numbers behind
  // it gives an empty side.
  for (std::int32_t v = 0; side >> v;) {
    cut.sourceSide.push_back(v);
  }
  EXPECT_TRUE(std::getline(in, line) && line == "Cut edges (tail head capacity):") << text;
  // Each line up to the total counts as an edge, so a cut without edges, as when the sink is
  // unreachable, leaves the list empty.
  while (std::getline(in, line) && line.rfind("Cut capacity: ", 0) != 0) {
    // Cut lines carry no flow, so that field keeps the zero given here.
    Edge edge{};
    std::istringstream(line) >> edge.tail >> edge.head >> edge.capacity;
    cut.edges.push_back(edge);
  }
  // 14 is the length of "Cut capacity: ", with its trailing space; it must change together with
  // that text.
  std::istringstream(line.substr(14)) >> cut.capacity;
  EXPECT_FALSE(std::getline(in, line)) << "text after the cut capacity: " << line;
  return cut;
}

// The tree must be the one left by the last search of a finished solve, the search that no longer
// reached the sink; its marks are the source side of the cut.
std::string minimumCutReport(const std::int32_t* tree) {
  return captured([tree] { writeMinimumCut(standardOutput, minimumCutOf(tree)); });
}

// Reads the flow left in the global tables, so it is only meaningful after a solve and before the
// next load.
std::string edgeFlowReport() {
  return captured([] { writeEdgeFlows(standardOutput, settledFlow()); });
}

bool contains(const std::vector<std::int32_t>& vertices, std::int32_t v) {
  return std::find(vertices.begin(), vertices.end(), v) != vertices.end();
}

// Four things must agree for each seed: the printed total, the reference maximum, the sum over the
// listed edges and the set of crossing pairs in the capacity table. A cut whose capacity equals a
// flow's value proves both optimal.
TEST(MinimumCut, MatchesIndependentMaximumAndReachability) {
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    loadValid(randomSmallNetwork(seed, seed % 4 == 0 ? 30 : 9));
    // Taken before the solver runs, so the expected value owes nothing to the solver's results.
    const std::int64_t expected = referenceMaxFlow();
    solveUntraced();
    // Random networks may use one vertex as both ends. No cut exists then, and the report is a
    // single sentence that parseCut could not read.
    if (source == sink) {
      EXPECT_EQ(minimumCutReport(intree), "\nNo minimum cut: the source is also the sink.\n");
      continue;
    }
    const CutReport cut = parseCut(minimumCutReport(intree));
    ASSERT_EQ(cut.capacity, expected);
    // The side must be exactly the reachable vertices. Several minimum cuts can share one
    // capacity, and this check settles which of them is reported.
    ASSERT_EQ(cut.sourceSide, verticesReachableFromSource());
    std::int64_t sum = 0;
    std::size_t crossing = 0;
    for (std::int32_t a = 1; a <= vertexCount; ++a) {
      for (std::int32_t b = 1; b <= vertexCount; ++b) {
        // Only pairs leading out of the source side count. An edge back into it adds nothing to a
        // cut's capacity, however large it is.
        crossing += a != b && capacity[a][b] > 0 && contains(cut.sourceSide, a) &&
                            !contains(cut.sourceSide, b)
                        ? 1
                        : 0;
      }
    }
    // Checking the listed edges one by one could not show that one is missing, so their number is
    // compared with the count from the table.
    ASSERT_EQ(cut.edges.size(), crossing);
    for (const Edge& edge : cut.edges) {
      EXPECT_TRUE(contains(cut.sourceSide, edge.tail) && !contains(cut.sourceSide, edge.head));
      EXPECT_EQ(edge.capacity, capacity[edge.tail][edge.head]);
      sum += edge.capacity;
    }
    ASSERT_EQ(sum, cut.capacity);
  }
}

struct CutCase {
  const char* name;
  std::string text;
  std::string report;
};

void PrintTo(const CutCase& tested, std::ostream* out) { *out << tested.name; }

class MinimumCutCases : public testing::TestWithParam<CutCase> {};

// The whole report is compared, so the order of the edges and the line breaks count as well.
TEST_P(MinimumCutCases, ReportsExactly) {
  loadValid(GetParam().text);
  solveUntraced();
  EXPECT_EQ(minimumCutReport(intree), GetParam().report);
}

// In BehindTheSaturatedEdges the flow is 2 + 1 = 3, which leaves 7 free on 1 -> 2 and 8 on 1 -> 3,
// so vertices 2 and 3 join the source side and the cut falls at the sink. In TotalBeyond32Bits the
// edges out of 1 fill up, so vertex 1 stands alone and the total is 2 * 2147483647 = 4294967294.
// In SinkUnreachable the edge 3 -> 1 leads into the source side and is not listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumCutCases,
    testing::Values(CutCase{"SinkUnreachable", "t\n\nV E 3 2\ns 1 .\nt 3 .\ne 3 1 5\ne 1 2 4\n",
                            "\nSource side of a minimum cut: 1 2\nCut edges (tail head capacity):\n"
                            "Cut capacity: 0\n"},
                    // No set of vertices holds the source and not the sink.
                    CutCase{"SourceIsSink", "t\n\nV E 3 2\ns 2 .\nt 2 .\ne 2 1 5\ne 2 3 4\n",
                            "\nNo minimum cut: the source is also the sink.\n"},
                    // The cut runs behind the saturated edges nearest the sink, past
                    // a reverse direction with flow on it.
                    CutCase{
                        "BehindTheSaturatedEdges",
                        "t\n\nV E 4 4\ns 1 .\nt 4 .\ne 1 2 9\ne 2 4 2\ne 1 3 9\ne 3 4 1\n",
                        "\nSource side of a minimum cut: 1 2 3\nCut edges (tail head capacity):\n"
                        "2 4 2\n3 4 1\nCut capacity: 3\n"},
                    CutCase{"TotalBeyond32Bits",
                            "t\n\nV E 4 4\ns 1 .\nt 4 .\ne 1 2 2147483647\ne 1 3 2147483647\n"
                            "e 2 4 2147483647\ne 3 4 2147483647\n",
                            "\nSource side of a minimum cut: 1\nCut edges (tail head capacity):\n"
                            "1 2 2147483647\n1 3 2147483647\nCut capacity: 4294967294\n"}),
    CaseName());

// The listed flows, written back into the flow table on their own, must
// make a maximum flow by the self-check's rules.
// A cut proves a flow maximum only when its capacity is the flow's value:
// one larger proves nothing, as one smaller does; no cut is no claim.
TEST(MinimumCut, ProvesOnlyAFlowOfItsCapacity) {
  struct Case {
    bool exists;
    std::int64_t capacity;
    std::int64_t value;
    bool fault;
  };
  // Capacity 6 or 4 against value 5 is a fault, while 0 against 0 is a valid proof. The row
  // without a cut passes although 0 and 7 differ, so existence has to be considered before the
  // numbers. The last two rows apply the same rule beyond 32 bits, where a difference of one must
  // still be seen.
  const Case cases[] = {{true, 5, 5, false},
                        {true, 6, 5, true},
                        {true, 4, 5, true},
                        {true, 0, 0, false},
                        {true, 1, 0, true},
                        {false, 0, 7, false},
                        {true, 4294967294, 4294967294, false},
                        {true, 4294967295, 4294967294, true}};
  for (const Case& c : cases) {
    // Built by hand with only these two fields set, so the verdict can be tested without loading
    // or solving a network.
    MinimumCut cut;
    cut.exists = c.exists;
    cut.capacity = c.capacity;
    const auto fault = cutFault(cut, c.value);
    EXPECT_EQ(fault.has_value(), c.fault) << "cut " << c.capacity << ", flow " << c.value;
    // The message is checked only when there is one; the line above has already failed if a fault
    // was expected and none came.
    if (fault) {
      EXPECT_EQ(*fault, "the cut that the last search leaves has capacity " +
                            std::to_string(c.capacity) + ", not the flow's value " +
                            std::to_string(c.value) + ": it proves nothing");
    }
  }
}

// The flows are read from the printed text and replayed, so a flow that the report drops or
// misstates shows up as a broken or smaller flow, even if the solver's own table was right.
TEST(EdgeFlows, ListingAloneIsAFeasibleMaximumFlow) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Kept in a variable because the same network is loaded twice, once to solve and once to
    // replay.
    const std::string text = randomSmallNetwork(seed, seed % 4 == 0 ? 30 : 9);
    loadValid(text);
    const FlowResult result = solveUntraced();
    std::istringstream in(edgeFlowReport());
    std::string line;
    ASSERT_TRUE(std::getline(in, line) && line.empty());
    ASSERT_TRUE(std::getline(in, line) && line == "Edge flows (tail head capacity flow):");
    std::vector<Edge> listed;
    // Four numbers make one entry; the loop ends when a complete group can no longer be read.
    for (Edge edge{}; in >> edge.tail >> edge.head >> edge.capacity >> edge.flow;) {
      listed.push_back(edge);
    }
    loadValid(text);  // the flow table starts empty again
    for (const Edge& edge : listed) {
      // Self loops and pairs without capacity must not be listed.
      ASSERT_NE(edge.tail, edge.head);
      ASSERT_GT(edge.capacity, 0);
      ASSERT_EQ(edge.capacity, capacity[edge.tail][edge.head]);
      // Edge holds 64-bit numbers, while the flow is pushed as 32 bits; that is enough for a flow
      // no larger than its edge's capacity.
      pushFlow(edge.tail, edge.head, static_cast<std::int32_t>(edge.flow));
    }
    // An empty string means no fault was found. The total comes from the solver, so the replayed
    // flows must also add up to the value it claimed.
    ASSERT_EQ(checkMaximumFlow(result.totalFlow), "");
  }
}

TEST(FlowPicture, MarksSourceSinkCutFlowsAndLegend) {
  // This network shows each edge style once. The flow of 3 fills 2 -> 3 (3/3, bold and red as the
  // cut edge), partly uses 1 -> 2 (3/4, solid) and leaves 4 -> 1 unused (0/2, dashed). Vertices 1
  // and 2 are filled as the source side; 4 is not, since 4 -> 1 carries no flow that could be
  // cancelled to reach it.
  loadValid("t\n\nV E 4 3\ns 1 .\nt 3 .\ne 1 2 4\ne 2 3 3\ne 4 1 2\n");
  solveUntraced();
  EXPECT_EQ(
      captured([] { writeFlowPicture(standardOutput, minimumCutOf(intree), settledFlow(), 3); }),
      "digraph maxflow {\n  label=\"maximum flow 3\";\n  rankdir=LR;\n"
      "  node [shape=circle];\n"
      "  { rank=source; 1; }\n  { rank=sink; 3; }\n"
      "  1 [label=\"1\\nsource\", shape=doublecircle, style=filled, fillcolor=lightblue];\n"
      "  2 [style=filled, fillcolor=lightblue];\n"
      "  3 [label=\"3\\nsink\", shape=doublecircle, style=solid];\n"
      "  4 [style=solid];\n"
      "  1 -> 2 [label=\"3/4\", style=solid];\n"
      "  2 -> 3 [label=\"3/3\", style=bold, penwidth=2, color=red, fontcolor=red];\n"
      "  4 -> 1 [label=\"0/2\", style=dashed, color=gray45, fontcolor=gray45];\n"
      "  subgraph cluster_legend {\n"
      "    label=\"legend\"; fontsize=10; style=rounded;\n"
      "    legend [shape=plaintext, fontsize=10, label=\"filled: source side of a minimum cut\\l"
      "red: cut edge (saturated)\\lbold: saturated, flow = capacity\\lsolid: partly used\\l"
      "dashed: unused, no flow\\llabels: flow/capacity\\l\"];\n"
      "  }\n"
      "}\n");
}

}  // namespace

// JSON strings: what JSON requires escaped, valid UTF-8 kept, and each byte
// of anything else as U+FFFD.
TEST(JsonString, EscapesControlsAndReplacesInvalidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\t\x01\x1f", "\"\\u000a\\u0009\\u0001\\u001f\""},
      {"\x7f", "\"\x7f\""},
      {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"\xff", "\"\\ufffd\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // an overlong slash
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},                        // cut short
      {"</script>", "\"</script>\""},
  };
  for (const auto& [text, json] : cases) {
    EXPECT_EQ(jsonString(text), json) << text;
  }
  // With the second argument set, the angle brackets and the ampersand are escaped too, so a
  // string holding "</script>" cannot end a script element it is embedded in. The parsed JSON
  // value stays the same.
  EXPECT_EQ(jsonString("</script>&", true), "\"\\u003c/script\\u003e\\u0026\"");
}
