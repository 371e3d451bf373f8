// --algorithm and --compare through the real program: the list, the result
// lines, what they go with, and each algorithm's flow held to --check.
#include "flow/algorithms.hpp"
#include "testing/json_check.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the real program with one command line after another and holds its standard output,
// standard error and exit status to expected text, so option handling and the algorithms' work
// counts are tested from outside. Two tables of cases feed the parameterized tests, one comparing
// whole outputs, the other looking for a fragment; the remaining tests write or name a network,
// run the program and read back what it printed or left on disk. State passes between steps
// through files in the fixture's directory, so a network has to be written before the run that
// names it, and a page or solution is read only after that run has succeeded.
struct AlgorithmCase {
  // Everything after the program's name, options and network file together in one string, as run
  // takes it.
  const char* name;
  std::string arguments;
  // Compared whole, with its leading and trailing newlines; a refusal expects nothing here.
  std::string out;
  // Also compared whole, so an empty string asserts that a successful run gives no warning.
  std::string err;
  // 0 for a run that solves, 2 for a command line that is refused.
  int status;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes instead of the case's name.
void PrintTo(const AlgorithmCase& tested, std::ostream* out) { *out << tested.name; }

// Wraps a problem in the prefix and the hint that surround it on standard error. For example
// "--compare names dinic twice" becomes "maxflow: --compare names dinic twice", a newline, then
// the line pointing to --help. Cases that use it change only the problem, so a new wording of the
// hint is changed here once.
std::string refused(const std::string& problem) {
  return "maxflow: " + problem + "\nTry 'maxflow --help' for more information.\n";
}

// Ends the two refusals of an unknown algorithm. Since standard error is compared whole, the
// names, their order and the brackets all have to match what the program prints.
const std::string Names = "(widest, shortest, depth-first, scaling, dinic, push-relabel)";

// The rows run from plain solves through other outputs (paths, cut, JSON) and refusals to traces.
// Rows that solve sample.txt with -n expect no trace, while the trace rows leave -n out. Each row
// needs a name of its own, since the name becomes part of the test's name.
std::vector<AlgorithmCase> algorithmCases() {
  // The sample network's numbers can be followed by hand: 2 along 1 2 4, 2 along 1 3 4 and 1 along
  // 1 2 3 4 make 5, which is also the cut 3 + 2 out of vertex 1. Push-relabel reaches the same 5
  // by pushes of 3, 2, 2, 1 and 3, with one relabel between them, hence "5 pushes and 1 relabel"
  // with the singular.
  return {
      {"Shortest", "-n -a shortest twelve.txt",
       "\nAfter 8 augmentations, the Max Flow result is: 23\n", "", 0},
      {"DepthFirst", "-n --algorithm=depth-first twelve.txt",
       "\nAfter 9 augmentations, the Max Flow result is: 23\n", "", 0},
      {"Scaling", "-n -a scaling twelve.txt",
       "\nAfter 4 phases and 8 augmentations, the Max Flow result is: 23\n", "", 0},
      {"DinicOnePhase", "-n -a dinic twelve.txt",
       "\nAfter 1 phase and 8 augmentations, the Max Flow result is: 23\n", "", 0},
      {"PushRelabel", "-n -a push-relabel twelve.txt",
       "\nAfter 44 pushes and 14 relabels, the Max Flow result is: 23\n", "", 0},
      {"PushRelabelOneRelabel", "-n -a push-relabel sample.txt",
       "\nAfter 5 pushes and 1 relabel, the Max Flow result is: 5\n", "", 0},
      {"WidestAsAsked", "-n -a widest twelve.txt",
       "\nAfter 7 augmentations, the Max Flow result is: 23\n", "", 0},
      {"PathsOfAnother", "-n -a shortest --paths sample.txt",
       "Augmentation 1: 2 along 1 2 4 (total 2)\nAugmentation 2: 2 along 1 3 4 (total 4)\n"
       "Augmentation 3: 1 along 1 2 3 4 (total 5)\n\nAfter 3 augmentations, the Max Flow result "
       "is: 5\n",
       "", 0},
      {"CutOfAnother", "-n -a push-relabel --cut sample.txt",
       "\nAfter 5 pushes and 1 relabel, the Max Flow result is: 5\n\nSource side of a minimum "
       "cut: 1\nCut edges (tail head capacity):\n1 2 3\n1 3 2\nCut capacity: 5\n",
       "", 0},
      {"JsonOfAnother", "--json -a dinic sample.txt",
       "{\"vertices\": 4, \"source\": 1, \"sink\": 4, \"augmentations\": 3, \"algorithm\": "
       "\"dinic\", \"phases\": 2, \"pushes\": 0, \"relabels\": 0, \"maximum_flow\": 5}\n",
       "", 0},
      {"UnknownAlgorithm", "-a fastest twelve.txt", "",
       refused("--algorithm: no algorithm is named 'fastest' " + Names), 2},
      {"UnknownCompared", "--compare=widest,fastest twelve.txt", "",
       refused("--compare: no algorithm is named 'fastest' " + Names), 2},
      {"ComparedTwice", "--compare=dinic,widest,dinic twelve.txt", "",
       refused("--compare names dinic twice"), 2},
      // An option with a value, given twice, would run one and drop the other.
      {"AlgorithmTwice", "-a dinic -a widest twelve.txt", "",
       refused("--algorithm is given twice; give it once"), 2},
      {"FormatTwice", "-F dimacs --format=maxflow twelve.txt", "",
       refused("--format is given twice; give it once"), 2},
      {"GenerateTwice", "--generate=grid,9,1 --generate=grid,9,2", "",
       refused("--generate is given twice; give it once"), 2},
      {"CheckScoreTwice", "--check-score=a.json --check-score=b.json", "",
       refused("--check-score is given twice; give it once"), 2},
      {"CompareAllTwice", "--compare --compare twelve.txt", "",
       refused("--compare without a list compares every algorithm; give it once"), 2},
      {"CompareAllAndAList", "--compare=dinic --compare twelve.txt", "",
       refused("--compare without a list compares every algorithm; give it once"), 2},
      {"ComparedTwiceInTwoLists", "--compare=dinic --compare=widest,dinic twelve.txt", "",
       refused("--compare names dinic twice"), 2},
      {"CheckScoreStrictly", "--check-score=a.json --strict", "",
       refused("--check-score checks a score instead of solving: the file holds its network, so "
               "it goes with no other option and no FILE"),
       2},
      // A network file reads 012 as octal 10: a recipe takes no leading zero.
      {"GenerateWithALeadingZero", "--generate=layered,012,7", "",
       refused("--generate: the vertices are a whole number from 4 to 500, not '012'"), 2},
      {"CompareWithACut", "--compare --cut twelve.txt", "",
       refused("--compare prints one table of the algorithms' work, so it goes with none of "
               "--cut, --flows, --paths, --dot, --svg, --png, --steps, --solution, --trace and "
               "--algorithm"),
       2},
      {"CompareWithAnAlgorithm", "--compare -a dinic twelve.txt", "",
       refused("--compare prints one table of the algorithms' work, so it goes with none of "
               "--cut, --flows, --paths, --dot, --svg, --png, --steps, --solution, --trace and "
               "--algorithm"),
       2},
      {"CompareAsJsonAtThePrompt", "--compare --json", "",
       refused("--compare --json keeps standard output for the document, so it needs FILE (or "
               "- for standard input) instead of the prompt"),
       2},
      {"CompareAndCheck", "--compare --check=x.sol twelve.txt", "",
       refused("--json, --dot=-, --solution=-, --check and --compare each keep standard output "
               "for themselves: ask for one of them"),
       2},
      {"CheckByAnother", "-a dinic --check=best.sol twelve.txt", "",
       refused("--check judges a flow by the widest augmenting path it leaves, so it goes with "
               "no other --algorithm"),
       2},
      // A network of at most 10 vertices is traced, by any algorithm.
      {"TraceOfScaling", "-a scaling sample.txt",
       "Phase: delta = 2\nSearch takes 1 2\nFlow augmented by 2 along 1 2 4 (total 2)\n"
       "Search takes 1 3\nFlow augmented by 2 along 1 3 4 (total 4)\n"
       "Search takes 1: the sink is not reached\nPhase: delta = 1\nSearch takes 1 2 3\n"
       "Flow augmented by 1 along 1 2 3 4 (total 5)\nSearch takes 1: the sink is not reached\n"
       "\nAfter 2 phases and 3 augmentations, the Max Flow result is: 5\n",
       "", 0},
      {"TraceOfDinicWithPaths", "-a dinic --paths sample.txt",
       "Search takes 1 2 3 4\nPhase: the level of each vertex = 0 1 1 2\n"
       "Flow augmented by 2 along 1 2 4 (total 2)\nAugmentation 1: 2 along 1 2 4 (total 2)\n"
       "Flow augmented by 2 along 1 3 4 (total 4)\nAugmentation 2: 2 along 1 3 4 (total 4)\n"
       "Search takes 1 2 3 4\nPhase: the level of each vertex = 0 1 2 3\n"
       "Flow augmented by 1 along 1 2 3 4 (total 5)\nAugmentation 3: 1 along 1 2 3 4 (total 5)\n"
       "Search takes 1: the sink is not reached\n"
       "\nAfter 2 phases and 3 augmentations, the Max Flow result is: 5\n",
       "", 0},
      {"TraceOfPushRelabel", "-t -a push-relabel sample.txt",
       "Push 3 from 1 to 2, whose excess is now 3\nPush 2 from 1 to 3, whose excess is now 2\n"
       "Global relabel: the height of each vertex = 4 1 1 0\n"
       "Push 2 from 2 to 4, whose excess is now 2\nRelabel 2 to height 2\n"
       "Push 1 from 2 to 3, whose excess is now 3\nPush 3 from 3 to 4, whose excess is now 5\n"
       "\nAfter 5 pushes and 1 relabel, the Max Flow result is: 5\n",
       "", 0},
      {"NoTraceOfAnotherOnTwelve", "-a depth-first twelve.txt",
       "\nAfter 9 augmentations, the Max Flow result is: 23\n", "", 0},
      {"PathsOfPushRelabel", "-a push-relabel --paths twelve.txt", "",
       refused("push-relabel pushes flow vertex by vertex along no path, so it goes without "
               "--paths"),
       2},
  };
}

// WithParamInterface adds only the parameter and is no test class itself. TestWithParam would
// bring in testing::Test a second time beside the one ProgramTest already has.
class AlgorithmCommandTest : public ProgramTest,
                             public testing::WithParamInterface<AlgorithmCase> {};

TEST_P(AlgorithmCommandTest, SolvesOrRefuses) {
  const AlgorithmCase& c = GetParam();
  // Copied in for every case, also for those that name only twelve.txt, so that a row may use
  // either network without saying so.
  write("sample.txt", readFile(std::string(MAXFLOW_SOURCE_DIR) + "/examples/sample-network.txt"));
  const Outcome r = run("", c.arguments);
  // The two streams are compared apart, so the right text on the wrong stream fails. All three
  // checks are EXPECT, so one failure still shows the other two results.
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// CaseName supplies the last part of each test's name. googletest accepts only letters, digits and
// underscores there, and no name twice within the suite, so a new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, AlgorithmCommandTest, testing::ValuesIn(algorithmCases()),
                         CaseName{});

// Counts worked out by hand, each on a network made to show one rule of
// the count.
struct HandCountCase {
  const char* name;
  std::string network;  // own.txt, or own.max after a "p max" line
  // Has to name the file that the test writes for this network, own.txt or own.max, and for the
  // latter to ask for the DIMACS format.
  std::string arguments;
  std::string expected;  // a part of standard output
};

void PrintTo(const HandCountCase& tested, std::ostream* out) { *out << tested.name; }

std::vector<HandCountCase> handCountCases() {
  // The fragment of the last case runs from one relabel to the first push after the global
  // relabel, which pins the order: relabel, gap, global relabel, next discharge. Its last number
  // can be traced too: the sink 10 already holds 1 from vertex 2, and the 7 from vertex 5 makes
  // its excess 8.
  return {
      // The largest capacity 8 is a power of two: delta starts at 8, and
      // halves to 1, four phases, the one augmentation in the first.
      {"ScalingStartsAtTheLargestCapacity", "t\nt\nV E 2 1\ns 1 .\nt 2 .\ne 1 2 8\n",
       "-n -a scaling own.txt", "\nAfter 4 phases and 1 augmentation, the Max Flow result is: 8\n"},
      // The arcs of capacity 0 are no residual arcs. The first search takes
      // 1 (1 -> 2) and 2 (2 -> 1, 2 -> 4); the second takes 1 (1 -> 2, now
      // full): 4 arcs, where counting the zero arcs would make 7.
      {"ArcsOfNoCapacityAreNeverExamined",
       "p max 4 5\nn 1 s\nn 4 t\na 1 2 2\na 2 4 2\na 1 3 0\na 3 4 0\na 2 3 0\n",
       "--json --compare=shortest -F dimacs own.max",
       "\"augmentations\": 1, \"phases\": null, "
       "\"pushes\": null, \"relabels\": null, \"arcs_examined\": 4, "},
      // Ten vertices: the tenth relabel (9 to height 4, then a gap) calls for
      // a global relabel, before the next vertex is discharged.
      {"GlobalRelabelAfterEveryVRelabels",
       "t\nt\nV E 10 21\ns 1 .\nt 10 .\ne 1 6 7\ne 1 8 5\ne 9 2 8\ne 4 7 9\ne 1 7 5\ne 8 4 9\ne 3 "
       "7 3\ne 10 9 4\ne 5 10 9\ne 3 4 9\ne 6 8 3\ne 5 9 2\ne 3 1 8\ne 8 9 6\ne 9 1 9\ne 4 6 5\ne "
       "4 5 1\ne 2 10 1\ne 8 7 8\ne 6 7 1\ne 7 5 6\n",
       "-t -a push-relabel own.txt",
       "Relabel 7 to height 6\nGap at height 4: no vertex is left there, so 4 7 8 go up to "
       "height 10\nPush 6 from 9 to 2, whose excess is now 6\nPush 1 from 2 to 10, whose excess "
       "is now 1\nRelabel 2 to height 3\nPush 5 from 2 to 9, whose excess is now 5\nRelabel 9 "
       "to height 4\nGap at height 2: no vertex is left there, so 2 3 9 go up to height 10\n"
       "Global relabel: the height of each vertex = 10 10 10 10 1 10 10 10 10 0\n"
       "Push 7 from 5 to 10, whose excess is now 8\n"},
  };
}

class HandCountTest : public ProgramTest, public testing::WithParamInterface<HandCountCase> {};

TEST_P(HandCountTest, CountsAsWorkedOutByHand) {
  const HandCountCase& c = GetParam();
  // The first line of the text decides the name, so a case needs no field for its format.
  write(c.network.starts_with("p max") ? "own.max" : "own.txt", c.network);
  const Outcome r = run("", c.arguments);
  EXPECT_EQ(r.status, 0) << r.err;
  // A search rather than an equality, because a case fixes only the counts its rule concerns; the
  // JSON fragment stops before the fields that follow the arcs examined.
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandCountTest, testing::ValuesIn(handCountCases()), CaseName{});

TEST_F(ProgramTest, AlgorithmListNamesEveryOneWithItsRule) {
  const Outcome r = run("", "--algorithm=list");
  EXPECT_EQ(r.status, 0);
  // Lines are paired with algorithms() by position, so the order of the printed list is checked
  // along with its content.
  std::istringstream lines(r.out);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Has to stop the test, not merely record a failure: with a line too many, the next statement
    // would index past the end of algorithms().
    ASSERT_LT(count, algorithms().size());
    const Algorithm& algorithm = algorithms()[count];
    // rfind from position 0 can match only at the start, which makes this a starts-with check. The
    // space after the name keeps a longer name with the same beginning from passing.
    EXPECT_EQ(line.rfind(std::string(algorithm.name) + " ", 0), 0U) << line;
    EXPECT_NE(line.find(algorithm.rule), std::string::npos) << line;
  }
  // Catches a list that ends early, which the loop alone would let through.
  EXPECT_EQ(count, algorithms().size());
}

// Opposite arcs near 2^31 - 1, whose residual capacities pass 32 bits, and
// parallel arcs: every algorithm's flow, as --solution writes it, is one
// that --check proves maximum by a cut of its value.
TEST_F(ProgramTest, EveryAlgorithmsFlowIsProvedMaximumByTheCheck) {
  // The maximum is 3: the source can send 2 to node 3 and 1 to node 2, while the parallel arcs to
  // node 5, 7 + 9, lead nowhere. Node 3 can pass only 1 to the sink, so 1 has to cross from 3 to
  // 2. That raises the residual capacity from 2 to 3 to 2147483647 + 1 = 2147483648, one more than
  // a signed 32-bit integer holds.
  write("wide.max",
        "p max 5 8\nn 1 s\nn 4 t\na 1 3 2\na 3 2 2\na 2 4 2\na 2 3 2147483647\na 1 2 1\n"
        "a 3 4 1\na 1 5 7\na 1 5 9\n");
  // The first pair spells out its type because the list's element type is deduced from it; bare
  // braces give nothing to deduce from. The network string carries its format option with it, so
  // the solving run and the checking run read the file the same way.
  for (const auto& [network, maximum] :
       {std::pair<std::string, std::string>{"twelve.txt", "23"}, {"-F dimacs wide.max", "3"}}) {
    for (const Algorithm& algorithm : algorithms()) {
      SCOPED_TRACE(std::string(algorithm.name) + " on " + network);
      const Outcome solved =
          run("", "-n -a " + std::string(algorithm.name) + " --cut --solution=best.sol " + network);
      // Ends the test on a failed run, since best.sol is the same file for every algorithm: one
      // left by the algorithm before could otherwise be checked in its place and pass.
      ASSERT_EQ(solved.status, 0) << solved.err;
      EXPECT_NE(solved.out.find("Cut capacity: " + maximum + "\n"), std::string::npos)
          << solved.out;
      // Names no algorithm, because --check refuses any but the widest rule, as the CheckByAnother
      // case shows.
      const Outcome checked = run("", "--check=best.sol " + network);
      EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
      // Only the beginning is held; what follows the colon is left open.
      EXPECT_EQ(checked.out.rfind("a maximum flow of value " + maximum + ": ", 0), 0U)
          << checked.out;
    }
  }
}

// The table: a row for each algorithm asked for, in order, each with the
// same maximum; as JSON, one document.
TEST_F(ProgramTest, CompareTabulatesEveryAlgorithm) {
  const Outcome all = run("", "--compare twelve.txt");
  ASSERT_EQ(all.status, 0) << all.err;
  std::istringstream lines(all.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  // The table is set off by an empty line, which has to be read before the header.
  EXPECT_EQ(line, "");
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line,
            "algorithm     maximum flow  augmentations  phases  pushes  relabels  arcs "
            "examined  time (ms)");
  for (const Algorithm& algorithm : algorithms()) {
    ASSERT_TRUE(std::getline(lines, line));
    // Only the first two columns are compared, split at white space, so the widths do not matter
    // here. The time differs from run to run and could not be held to a value.
    std::istringstream fields(line);
    std::string name;
    std::string value;
    fields >> name >> value;
    EXPECT_EQ(name, algorithm.name);
    EXPECT_EQ(value, "23") << line;
  }
  // After a row for every algorithm nothing may follow; a surplus line is shown in the failure.
  EXPECT_FALSE(std::getline(lines, line)) << line;
  // Two lists add up to one.
  const Outcome two = run("", "--compare=push-relabel --compare=widest twelve.txt");
  EXPECT_EQ(two.status, 0);
  // The newline in front anchors the name to the start of a row, and the text stops before the
  // arcs examined and the time. A dash marks a count the algorithm does not have: push-relabel
  // shows none for augmentations, then 2 phases, 44 pushes and 14 relabels.
  EXPECT_NE(two.out.find("\npush-relabel            23              -       2      44        14"),
            std::string::npos)
      << two.out;
  EXPECT_NE(two.out.find("\nwidest                  23              7       -       -         -"),
            std::string::npos)
      << two.out;
  const Outcome json = run("", "--compare --json twelve.txt");
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(isJsonDocument(json.out)) << json.out;
  // Here a count that dinic does not have is null, whereas the plain --json run in the
  // JsonOfAnother case writes 0 for its pushes and relabels.
  EXPECT_NE(json.out.find("{\"algorithm\": \"dinic\", \"maximum_flow\": 23, \"augmentations\": 8, "
                          "\"phases\": 1, \"pushes\": null, \"relabels\": null, "
                          "\"arcs_examined\": "),
            std::string::npos)
      << json.out;
}

// The widest search's arcs examined are those out of each vertex it takes:
// on the sample network 1 has 2 residual arcs, 2 and 3 have 3, and the
// sink, never taken, 2. Its searches take 1 2 3, then 1 3, then 1 2 3,
// then 1 alone, which finds no path: 8 + 5 + 8 + 2.
TEST_F(ProgramTest, CompareCountsTheArcsTheWidestSearchExamines) {
  write("sample.txt", readFile(std::string(MAXFLOW_SOURCE_DIR) + "/examples/sample-network.txt"));
  const Outcome r = run("", "--compare=widest --json sample.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  // The comma after 23 ends the number, so that 230 or 231 would not pass.
  EXPECT_NE(r.out.find("\"augmentations\": 3, \"phases\": null, \"pushes\": null, "
                       "\"relabels\": null, \"arcs_examined\": 23,"),
            std::string::npos)
      << r.out;
}

// How often `part` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after the last match, so overlapping matches count: "aa"
  // stands twice in "aaa". The patterns searched for here cannot overlap themselves, as each opens
  // with a bracket it does not repeat.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Another algorithm's page holds its run: a frame for each augmentation of
// an augmenting rule, and push-relabel's pushes and relabels, with a note
// of what the page plays of it.
TEST_F(ProgramTest, PageOfAnotherAlgorithmHoldsItsRun) {
  struct PageCase {
    const char* algorithm;
    // Frames that hold an amount, one for each augmentation; 0 for push-relabel, which augments
    // along no path.
    std::size_t frames;
    std::string note;
  };
  for (const PageCase& c : std::vector<PageCase>{
           {"dinic", 8,
            "The frames show the 8 augmentations of Dinic's 1 blocking flow, each vertex with "
            "its level in the level graph and its current arc; exercise mode asks a vertex's "
            "level as each blocking flow begins, and each path, its bottleneck and its amount."},
           {"scaling", 8,
            "The frames show the 8 augmentations of capacity scaling in its 4 phases, the arcs "
            "under each phase's delta faded; exercise mode asks for each path, its bottleneck and "
            "its amount."},
           {"depth-first", 9,
            "The frames show the 9 augmentations of the depth-first rule, and its searches take "
            "by take, the queue or the stack with them; exercise mode asks for each search's next "
            "vertex."},
           {"push-relabel", 0,
            "Push-relabel moves flow vertex by vertex, along no path: the frames play its 44 "
            "pushes and 14 relabels, with its global relabels and gaps, each vertex with its "
            "height (h) and the excess it holds (e); exercise mode asks for the vertex it turns "
            "to, the arc of each push and each new height."}}) {
    SCOPED_TRACE(c.algorithm);
    const Outcome r =
        run("", "-n -a " + std::string(c.algorithm) + " --steps=page.html twelve.txt");
    // page.html is written anew for each algorithm, so a failed run has to end the test before the
    // page of the one before is read as its own.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = readFile(dir_ / "page.html");
    EXPECT_NE(page.find("\"algorithm\":\"" + std::string(c.algorithm) + "\""), std::string::npos);
    EXPECT_EQ(occurrences(page, "{\"amount\":"), c.frames);
    // Joined to its opening tag, the note has to begin the paragraph; text after it would not fail
    // the test.
    EXPECT_NE(page.find("<p id=\"rule-note\">" + c.note), std::string::npos);
    EXPECT_NE(page.find("Maximum flow 23 = capacity of the cut 23"), std::string::npos);
    // The conversion to a string makes this compare characters; two plain character pointers would
    // be compared by address.
    if (std::string(c.algorithm) == "push-relabel") {
      // The moves recorded in the page have to agree with the counts in its note, the same 44 and
      // 14 that the PushRelabel case expects on the result line.
      EXPECT_EQ(occurrences(page, "[\"p\","), 44U);
      EXPECT_EQ(occurrences(page, "[\"r\","), 14U);
    }
  }
}

// 120 by 120 arcs of 1 between two layers: every rule makes 14,400
// augmentations, more than a page holds. The page holds the first frames,
// says so, and ends at the run's own flow and cut, with a warning.
TEST_F(ProgramTest, PageOfTooManyAugmentationsIsCutShort) {
  // Gives 242 vertices: the source 1, a first layer 2 to 121, a second layer 122 to 241, and the
  // sink 242.
  constexpr int Side = 120;
  std::string edges;
  for (int a = 0; a < Side; ++a) {
    // The arcs at the source and the sink hold 120 each, just what the 120 unit arcs at a layer's
    // vertex can carry. They therefore never limit the flow below 120 * 120 = 14400, and a path
    // through a unit arc carries 1.
    edges += "e 1 " + std::to_string(2 + a) + " " + std::to_string(Side) + "\n";
    edges += "e " + std::to_string(2 + Side + a) + " " + std::to_string(2 * Side + 2) + " " +
             std::to_string(Side) + "\n";
    for (int b = 0; b < Side; ++b) {
      edges += "e " + std::to_string(2 + a) + " " + std::to_string(2 + Side + b) + " 1\n";
    }
  }
  // The counts in the header cover all that the loops wrote: 14400 arcs between the layers and 240
  // at the two ends, 14640 in all.
  write("layers.txt", "layers\n\nvertices edges " + std::to_string(2 * Side + 2) + " " +
                          std::to_string(Side * Side + 2 * Side) + "\nsource 1 ;\nsink " +
                          std::to_string(2 * Side + 2) + " ;\n" + edges);
  // The program's own layout: Graphviz would take its time limit over
  // 14,640 edges.
  const Outcome r = runIn(
      dir_, "PATH=/nonexistent " + program() + " -n -a shortest --steps=page.html layers.txt", "");
  // Cutting the page short is a warning and no failure, so the status stays 0 and the result line
  // still gives the full count.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nAfter 14400 augmentations, the Max Flow result is: 14400\n");
  EXPECT_EQ(r.err,
            "maxflow: page.html: warning: the run made 14400 augmentations, more than a page "
            "holds: it shows the first 10000, then the maximum flow\n");
  const std::string page = readFile(dir_ / "page.html");
  // The frames stop at 10000, while the count recorded in the page, checked next, stays at 14400;
  // the last 4400 augmentations have no frame.
  EXPECT_EQ(occurrences(page, "{\"amount\":"), 10000U);
  EXPECT_NE(page.find("\"augmentations\":14400,"), std::string::npos);
  EXPECT_NE(page.find("The frames show the first 10000 augmentations of the shortest rule, "),
            std::string::npos);
  EXPECT_NE(page.find("The run made 14400 augmentations, more than a page holds: the frames "
                      "show the first 10000, then the maximum flow and its cut."),
            std::string::npos);
  // The closing figures come from the finished run. Summing the frames shown would give only
  // 10000, as each augmentation adds 1.
  EXPECT_NE(page.find("Maximum flow 14400 = capacity of the cut 14400"), std::string::npos);
}

}  // namespace
