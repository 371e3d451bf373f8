// Checking a flow with --check, and the solution that --solution writes,
// through the real program.
#include "tests/support/case_name.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The twelve-vertex example's maximum flow, as f lines.
const std::string TwelveFlow =
    "f 1 2 10\nf 1 3 7\nf 1 4 6\nf 2 5 4\nf 2 6 6\nf 3 6 3\nf 3 7 4\nf 4 7 4\nf 4 8 2\n"
    "f 5 6 0\nf 5 9 4\nf 6 9 3\nf 6 10 6\nf 7 10 1\nf 7 11 7\nf 8 11 2\nf 9 12 8\n"
    "f 10 9 1\nf 10 12 6\nf 11 12 9\nf 12 4 0\n";

// `text` with one line replaced.
std::string replaced(const std::string& text, const std::string& line, const std::string& by) {
  std::string result = text;
  // The line feed is part of the search, so "f 1 2 1" does not match the start of "f 1 2 10". The
  // first match is the one replaced.
  const std::size_t at = result.find(line + "\n");
  // This expectation does not return on a miss; the replace() below then throws std::out_of_range
  // for npos, so a mistyped line never yields the text unchanged.
  EXPECT_NE(at, std::string::npos) << line;
  // The line goes together with its line feed, so an empty `by` removes it whole and leaves no
  // blank line behind.
  return result.replace(at, line.size() + 1, by.empty() ? "" : by + "\n");
}

// One path's worth taken away: 1 along 1 3 7 11 12.
std::string oneLess() {
  // The value line agrees with the lowered flow: the source sends 10 + 6 + 6 = 22.
  std::string text = "c one unit short\ns 22\n" + TwelveFlow;
  // Each arc of the path drops by the same 1, so the vertices between still balance: 3 receives 6
  // and sends 3 + 3, 7 receives 3 + 4 and sends 1 + 6, 11 receives 6 + 2 and sends 8. The rooms
  // left along the path are 2, 2, 1 and 1, hence the "1 more" that the OnePathShort rows expect.
  for (const auto& [line, by] :
       std::vector<std::pair<std::string, std::string>>{{"f 1 3 7", "f 1 3 6"},
                                                        {"f 3 7 4", "f 3 7 3"},
                                                        {"f 7 11 7", "f 7 11 6"},
                                                        {"f 11 12 9", "f 11 12 8"}}) {
    text = replaced(text, line, by);
  }
  return text;
}

// One run of the checker and all that it must answer. A fault tied to a line of the flow file is
// expected on standard error, but on standard output as a document under --json; a broken balance
// or value line is a verdict on standard output.
struct FlowFileCase {
  const char* name;
  std::string flows;      // flows.txt
  // Put straight before --check in the command, so a value that is not empty must end with a
  // space, as "--json " does.
  std::string arguments;  // before --check
  std::string out;
  std::string err;
  // In these tables 0 stands for a maximum flow, 3 for a flow that is not maximum or breaks the
  // network's rules, and 1 for a file that cannot be read as a flow.
  int status;
  // The default lets rows for twelve.txt leave this out. A row that sets it changes both the
  // network and the format option of the command.
  std::string network{};  // net.max, read with -F dimacs; none: twelve.txt
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlowFileCase; a failing case is then shown by its name.
void PrintTo(const FlowFileCase& tested, std::ostream* out) { *out << tested.name; }

// The arcs that leave this source side are 4 -> 8, 7 -> 11, 9 -> 12 and 10 -> 12: 2 + 7 + 8 + 6 =
// 23, equal to the flow's value.
const std::string Maximum =
    "a maximum flow of value 23: the cut of capacity 23 around 1 2 3 4 5 6 7 9 10 proves it\n";

// Arcs without a line count as zero: the report in LinesOfFlowsReport leaves out 5 -> 6 and 12 ->
// 4 and is still maximum, and the empty file has room for min(10, 7, 6, 6) = 6 along 1 2 6 10 12.
// In ConservationBroken, 5 on 6 -> 10 makes vertex 6 send 3 + 5 = 8 of its 9 and vertex 10 send 7
// of its 6, so two vertices are counted and the first is named. In CarriageReturnsEndingLines,
// substr(17) skips the two lines that are written out by hand before it, 9 and 8 characters long.
std::vector<FlowFileCase> flowFileCases() {
  return {
      {"MaximumFlow", "s 23\n" + TwelveFlow, "", Maximum, "", 0},
      {"MaximumWithoutValueLine", TwelveFlow, "", Maximum, "", 0},
      {"LinesOfFlowsReport",
       "\nAfter 7 augmentations, the Max Flow result is: 23\n\nEdge flows (tail head capacity "
       "flow):\n1 2 10 10\n1 3 8 7\n1 4 6 6\n2 5 4 4\n2 6 7 6\n3 6 3 3\n3 7 5 4\n4 7 6 4\n"
       "4 8 2 2\n5 9 5 4\n6 9 4 3\n6 10 6 6\n7 10 3 1\n7 11 7 7\n8 11 4 2\n9 12 8 8\n"
       "10 9 3 1\n10 12 6 6\n11 12 9 9\n",
       "", Maximum, "", 0},
      {"OnePathShort", oneLess(), "", "a flow of value 22, not maximum: 1 more along 1 3 7 11 12\n",
       "", 3},
      {"OnePathShortAsJson", oneLess(), "--json ",
       "{\"verdict\": \"not maximum\", \"value\": 22, \"amount\": 1, \"path\": [1, 3, 7, 11, "
       "12]}\n",
       "", 3},
      {"MaximumAsJson", TwelveFlow, "--json ",
       "{\"verdict\": \"maximum\", \"value\": 23, \"cut\": {\"source_side\": [1, 2, 3, 4, 5, "
       "6, 7, 9, 10], \"edges\": [[4, 8, 2], [7, 11, 7], [9, 12, 8], [10, 12, 6]], "
       "\"capacity\": 23}}\n",
       "", 0},
      {"OverCapacity", replaced(TwelveFlow, "f 1 2 10", "f 1 2 11"), "", "",
       "maxflow: flows.txt:1: the flow 11 on the arc 1 -> 2 is more than its capacity 10\n", 3},
      {"Negative", replaced(TwelveFlow, "f 5 6 0", "f 5 6 -2"), "", "",
       "maxflow: flows.txt:10: the flow -2 on the arc 5 -> 6 is negative\n", 3},
      {"UnknownArc", "f 3 1 2\n", "", "", "maxflow: flows.txt:1: the network has no arc 3 -> 1\n",
       3},
      {"UnknownArcAsJson", "c\nf 3 1 2\n", "--json ",
       "{\"verdict\": \"not a flow\", \"fault\": \"flows.txt:2: the network has no arc 3 -> "
       "1\"}\n",
       "", 3},
      {"ArcNamedTwice", "f 1 2 3\nf 1 2 3\n", "", "",
       "maxflow: flows.txt:2: a flow for the arc 1 -> 2 once more: the network has it once\n", 3},
      {"WrongCapacityInFlowsLine", "1 2 9 3\n", "", "",
       "maxflow: flows.txt:1: the arc 1 -> 2 has the capacity 10 in the network, not 9\n", 3},
      {"ConservationBroken", replaced(TwelveFlow, "f 6 10 6", "f 6 10 5"), "",
       "not a flow: vertex 6 receives 9 and sends 8; 2 vertices in all do not send what they "
       "receive\n",
       "", 3},
      {"WrongValueLine", "s 21\n" + TwelveFlow, "",
       "not a flow: the value line says 21, but the source sends 23\n", "", 3},
      {"Garbage",
       "\x7f"
       "ELF\x01\x02 binary stuff\n",
       "", "",
       "maxflow: flows.txt:1: expected a flow line (f TAIL HEAD FLOW, or TAIL HEAD CAPACITY "
       "FLOW), found \"\\x7FELF\\x01\\x02\"\n",
       1},
      {"NumberThatIsNot", "f 1 2 ten\n", "", "",
       "maxflow: flows.txt:1: expected the flow, a decimal number of at most 64 bits, found "
       "\"ten\"\n",
       1},
      {"LoneSignIsNoNumber", "f 1 2 -\n", "", "",
       "maxflow: flows.txt:1: expected the flow, a decimal number of at most 64 bits, found "
       "\"-\"\n",
       1},
      {"NumberBeyondSixtyFourBits", "f 1 2 9223372036854775808\n", "", "",
       "maxflow: flows.txt:1: expected the flow, a decimal number of at most 64 bits, found "
       "\"9223372036854775808\"\n",
       1},
      {"NegativeBeyondSixtyFourBits", "f 1 2 -9223372036854775809\n", "", "",
       "maxflow: flows.txt:1: expected the flow, a decimal number of at most 64 bits, found "
       "\"-9223372036854775809\"\n",
       1},
      // A flow past 32 bits is a number, and a wrong flow for the arc.
      {"OverCapacityPastThirtyTwoBits", "f 1 2 2147483648\n", "", "",
       "maxflow: flows.txt:1: the flow 2147483648 on the arc 1 -> 2 is more than its capacity "
       "10\n",
       3},
      {"LargestSixtyFourBitFlow", "f 1 2 9223372036854775807\n", "", "",
       "maxflow: flows.txt:1: the flow 9223372036854775807 on the arc 1 -> 2 is more than its "
       "capacity 10\n",
       3},
      {"LowestSixtyFourBitFlow", "f 1 2 -9223372036854775808\n", "", "",
       "maxflow: flows.txt:1: the flow -9223372036854775808 on the arc 1 -> 2 is negative\n", 3},
      {"CarriageReturnInsideAField", replaced(TwelveFlow, "f 2 6 6", "f 2 6 1\r3"), "", "",
       "maxflow: flows.txt:5: a carriage return inside the field \"1\\r3\": a carriage return "
       "may only end a line, just before its line feed\n",
       1},
      {"CarriageReturnsEndingLines", "f 1 2 10\r\n\r\nf 1 3 7\r\r\n" + TwelveFlow.substr(17) + "\r",
       "", Maximum, "", 0},
      {"EndlessLine", std::string(5000, '7'), "", "",
       "maxflow: flows.txt:1: a line of more than 4096 characters\n", 1},
      {"EmptyFileIsTheZeroFlow", "", "",
       "a flow of value 0, not maximum: 6 more along 1 2 6 10 12\n", "", 3},
      {"LastCtrlZIsIgnored", TwelveFlow + "\x1A", "", Maximum, "", 0},
      {"CtrlZBeforeTheEnd", "f 1 2 10\x1A\n" + TwelveFlow, "", "",
       "maxflow: flows.txt:1: unexpected byte \\x1A (Ctrl-Z), which may only end the file\n", 1},
      {"AnyLineThatStartsWithCIsAComment", "cabc\nc\tx\n" + TwelveFlow, "", Maximum, "", 0},
      {"NetworkFileGivenAsTheFlow", "c a network\np max 12 21\nn 1 s\n", "", "",
       "maxflow: flows.txt:2: this looks like a network (p max), not a flow\n", 1},
      {"LeadingZerosCountForNothing",
       replaced(TwelveFlow, "f 1 2 10", "f 1 2 " + std::string(60, '0') + "10"), "", Maximum, "",
       0},
  };
}

// Opposite arcs, one near 2^31 - 1: 1 -> 3 2, 3 -> 2 2, 2 -> 4 2,
// 2 -> 3 2147483647, 1 -> 2 1, 3 -> 4 1. Its maximum is 3; along 1 3 2 4 the
// flow is 2, and the cut around 1 2 3 has capacity 3, which proves nothing
// about it.
const std::string WideOpposite =
    "p max 4 6\nn 1 s\nn 4 t\na 1 3 2\na 3 2 2\na 2 4 2\na 2 3 2147483647\na 1 2 1\na 3 4 1\n";
// Parallel arcs 1 -> 2 of 3 and 5, then 2 -> 3 of 8, and 3 -> 4 of 8, with
// the sink 3, so that the highest-numbered vertex is not the sink.
const std::string Parallel = "p max 4 4\nn 1 s\nn 3 t\na 1 2 3\na 1 2 5\na 2 3 8\na 2 4 8\n";
// The 5 is the line of the second 1 -> 2 arc in Parallel, after the p line, two n lines and the
// first arc. Adding a line above it there changes this text. The warning goes to standard error
// even when the check succeeds.
const std::string ParallelWarning =
    "maxflow: net.max:5: warning: arc 2 (1 -> 2) runs beside an earlier arc from the same tail "
    "to the same head: their capacities are summed\n";
// Both arcs out of vertex 1 are full, 3 + 5 = 8, so nothing beyond vertex 1 can be reached and the
// cut holds the source alone.
const std::string ParallelMaximum =
    "a maximum flow of value 8: the cut of capacity 8 around 1 proves it\n";

// In the short flow over WideOpposite, the room from 2 to 3 is the arc's 2147483647 plus the 2
// that can be taken back from 3 -> 2, which is 2147483649 and past a signed 32-bit number; 1 -> 2
// and 3 -> 4 limit the path to 1. For parallel arcs, a single f line stands for the pair and is
// held against the sum, so 9 is over 3 + 5. Two f lines are taken in the network's order, so 5
// then 3 fails on the first arc's 3 although the sum is 8.
std::vector<FlowFileCase> dimacsFlowFileCases() {
  return {
      {"ShortFlowOverWideOppositeArcs", "f 1 3 2\nf 3 2 2\nf 2 4 2\n", "",
       "a flow of value 2, not maximum: 1 more along 1 2 3 4\n", "", 3, WideOpposite},
      {"MaximumOverWideOppositeArcs", "f 1 3 2\nf 3 2 1\nf 2 4 2\nf 1 2 1\nf 3 4 1\n", "",
       "a maximum flow of value 3: the cut of capacity 3 around 1 proves it\n", "", 0,
       WideOpposite},
      {"ParallelArcsOneLineEachInTheirOrder", "f 1 2 3\nf 1 2 5\nf 2 3 8\n", "", ParallelMaximum,
       ParallelWarning, 0, Parallel},
      {"ParallelArcsOnOneLine", "f 2 3 8\nf 1 2 8\n", "", ParallelMaximum, ParallelWarning, 0,
       Parallel},
      {"ParallelArcsOnOneLineOverTheirSum", "f 1 2 9\n", "", "",
       ParallelWarning + "maxflow: flows.txt:1: the flow 9 on the arc 1 -> 2 is more than its "
                         "capacity 8 (its 2 arcs summed)\n",
       3, Parallel},
      // Within the pair's sum, but each line is its own arc's flow.
      {"FirstOfParallelLinesOverItsOwnArc", "f 1 2 5\nf 1 2 3\n", "", "",
       ParallelWarning + "maxflow: flows.txt:1: the flow 5 on the arc 1 -> 2 is more than the "
                         "capacity 3 of its arc 1 of 2 (one line an arc, in the network's "
                         "order)\n",
       3, Parallel},
      {"SecondOfParallelLinesOverItsOwnArc", "f 1 2 0\nf 1 2 8\n", "", "",
       ParallelWarning + "maxflow: flows.txt:2: the flow 8 on the arc 1 -> 2 is more than the "
                         "capacity 5 of its arc 2 of 2 (one line an arc, in the network's "
                         "order)\n",
       3, Parallel},
      {"ZeroArcBesideOneWithRoom", "s 5\nf 1 2 0\nf 1 2 5\nf 2 3 5\n", "", "",
       "maxflow: flows.txt:3: the flow 5 on the arc 1 -> 2 is more than the capacity 0 of its arc "
       "2 of 2 (one line an arc, in the network's order)\n",
       3, "p max 3 3\nn 1 s\nn 3 t\na 1 2 5\na 1 2 0\na 2 3 9\n"},
      {"AllOfAPairOnOneOfItsArcs", "f 1 2 10\nf 1 2 0\nf 2 3 10\n", "", "",
       "maxflow: net.max:5: warning: arc 2 (1 -> 2) runs beside an earlier arc from the same tail "
       "to the same head: their capacities are summed\n"
       "maxflow: flows.txt:1: the flow 10 on the arc 1 -> 2 is more than the capacity 5 of its "
       "arc 1 of 2 (one line an arc, in the network's order)\n",
       3, "p max 3 3\nn 1 s\nn 3 t\na 1 2 5\na 1 2 5\na 2 3 10\n"},
      {"ParallelFlowAtSixtyFourBits", "f 1 2 9223372036854775807\nf 1 2 9223372036854775807\n", "",
       "",
       ParallelWarning + "maxflow: flows.txt:1: the flow 9223372036854775807 on the arc 1 -> 2 is "
                         "more than its capacity 8 (its 2 arcs summed)\n",
       3, Parallel},
      // The lines of --flows name each arc by its capacity, in any order.
      {"ParallelArcsListedInAnyOrder", "1 2 5 5\n1 2 3 3\n2 3 8 8\n", "", ParallelMaximum,
       ParallelWarning, 0, Parallel},
      {"ParallelArcListedOverItsOwnCapacity", "1 2 3 5\n1 2 5 3\n", "", "",
       ParallelWarning + "maxflow: flows.txt:1: the flow 5 on the arc 1 -> 2 is more than its "
                         "capacity 3\n",
       3, Parallel},
      {"ParallelArcsNamedThrice", "f 1 2 1\nf 1 2 1\nf 1 2 1\n", "", "",
       ParallelWarning + "maxflow: flows.txt:3: a flow for the arc 1 -> 2 once more: the network "
                         "has it 2 times\n",
       3, Parallel},
      {"ConservationBrokenAtTheHighestVertex", "f 1 2 8\nf 2 3 4\nf 2 4 4\n", "",
       "not a flow: vertex 4 receives 4 and sends 0\n", ParallelWarning, 3, Parallel},
  };
}

// The base ProgramTest supplies write(), run() and the folder they share; the parameter supplies
// the row.
class FlowFileTest : public ProgramTest, public testing::WithParamInterface<FlowFileCase> {};

TEST_P(FlowFileTest, SaysWhetherTheFlowIsMaximum) {
  const FlowFileCase& c = GetParam();
  // The expected messages quote this file name, and net.max below, so the names must match the
  // tables.
  write("flows.txt", c.flows);
  if (!c.network.empty()) {
    write("net.max", c.network);
  }
  // The network file is named last, with its format option when the row brings its own.
  const Outcome r = run("", c.arguments + "--check=flows.txt " +
                                (c.network.empty() ? "twelve.txt" : "-F dimacs net.max"));
  // The three checks do not stop at the first failure, so one run shows the text, the messages and
  // the status together. Both streams are compared whole: an extra warning fails the case.
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowFileTest, testing::ValuesIn(flowFileCases()), CaseName{});
// The same test body runs over the second table; the prefix must differ from the one above to keep
// the test names distinct.
INSTANTIATE_TEST_SUITE_P(Dimacs, FlowFileTest, testing::ValuesIn(dimacsFlowFileCases()),
                         CaseName{});

// A flow file that cannot be opened ends with status 1, like one that cannot be parsed, and not
// with the 3 of a wrong flow.
TEST_F(ProgramTest, MissingFlowFileIsRefused) {
  const Outcome r = run("", "--check=nosuch.txt twelve.txt");
  EXPECT_EQ(r.err, "maxflow: nosuch.txt: No such file or directory\n");
  EXPECT_EQ(r.status, 1);
}

// The solution parsed on its own: every arc's flow within its capacity,
// every vertex but the source and the sink sending what it receives, the
// source sending the value line's amount, the arcs in input order; and the
// checker takes it as a maximum flow.
TEST_F(ProgramTest, SolutionIsAMaximumFlowInInputOrder) {
  // Opposite arcs (2 -> 3 and 3 -> 2) and parallel ones (1 -> 2 twice).
  const std::vector<std::array<int, 3>> arcs = {{1, 2, 4}, {2, 3, 4}, {3, 2, 3}, {3, 4, 4},
                                                {1, 3, 3}, {2, 4, 3}, {1, 2, 2}};
  // The p line's 4 and 7 are the vertex count and the size of `arcs`; both must follow a change to
  // the table.
  std::string network = "c test\np max 4 7\nn 1 s\nn 4 t\n";
  // Arcs are written in table order, which lets the loop further down compare the f line at
  // position `arc` with arcs[arc].
  for (const auto& [tail, head, capacity] : arcs) {
    network += "a " + std::to_string(tail) + " " + std::to_string(head) + " " +
               std::to_string(capacity) + "\n";
  }
  write("net.max", network);
  const Outcome r = run("", "-F dimacs --solution=net.sol net.max");
  // Without a successful run there is no solution worth parsing, so the test stops here and shows
  // the messages.
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(readFile(dir_ / "net.sol"));
  // Stays -1 if the file has no s line, which the comparison with 7 then catches.
  std::int64_t value = -1;
  std::size_t arc = 0;
  // What each vertex receives minus what it sends: zero inside the network, negative at the
  // source.
  std::map<int, std::int64_t> balance;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "s") {
      fields >> value;
    } else if (kind == "f") {
      // Vertices are numbered from 1, so a tail or head that cannot be read stays 0 and matches no
      // arc.
      int tail = 0;
      int head = 0;
      int flow = 0;
      fields >> tail >> head >> flow;
      // Has to come before arcs[arc] is read: a surplus f line ends the test here instead of
      // indexing past the table.
      ASSERT_LT(arc, arcs.size());
      EXPECT_EQ(tail, arcs[arc][0]);
      EXPECT_EQ(head, arcs[arc][1]);
      EXPECT_GE(flow, 0);
      // The bound is this arc's own capacity, not the sum of a pair: 1 -> 2 may carry 4 as the
      // first arc and 2 as the last, and their position alone tells them apart.
      EXPECT_LE(flow, arcs[arc][2]);
      balance[tail] -= flow;
      balance[head] += flow;
      ++arc;
    } else {
      // Anything other than s and f lines must be a comment; a blank line leaves `kind` empty and
      // fails too.
      EXPECT_EQ(kind, "c") << line;
    }
  }
  // Catches a solution that stops early, which the checks inside the loop cannot see.
  EXPECT_EQ(arc, arcs.size());
  // The source's own arcs would allow 4 + 3 + 2 = 9, so the limit lies at the sink's arcs and the
  // source cannot simply fill everything it has.
  EXPECT_EQ(value, 7);  // the cut around 1, 2 and 3: 3 + 4
  EXPECT_EQ(balance[2], 0);
  EXPECT_EQ(balance[3], 0);
  // No arc enters vertex 1, so its balance is minus the amount sent, -7 here.
  EXPECT_EQ(-balance[1], value);
  // The checker reads the very file that the first run wrote, against the same network, so writer
  // and reader must agree on the format and on the order of the parallel arcs.
  const Outcome checked = run("", "-F dimacs --check=net.sol net.max");
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  // rfind with position 0 tests the start of the text alone; which cut the checker names after the
  // colon is left open.
  EXPECT_EQ(checked.out.rfind("a maximum flow of value 7: ", 0), 0U) << checked.out;
}

}  // namespace
