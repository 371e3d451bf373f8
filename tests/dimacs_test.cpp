// Networks in the DIMACS maximum-flow format: a table of small files through
// the real program, and random networks with opposite and parallel arcs
// against an Edmonds-Karp of their own.
#include "check/flow_check.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/chunk_scanner.hpp"
#include "network/network.hpp"
#include "processor/builds.hpp"
#include "report/minimum_cut.hpp"
#include "report/reports.hpp"
#include "testing/arc_network.hpp"
#include "testing/memory_file.hpp"
#include "testing/network_text.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/network_fixture.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One run of the program on one file. The test writes file, runs the program with arguments
// followed by the file's name, and compares both output streams and the exit status with the rest
// of the row, character for character, so any change of wording in a message has to be made here
// too.
struct DimacsCase {
  const char* name;
  // A std::string built with explicit lengths where needed, because some rows hold NUL bytes, at
  // which a C string would end.
  std::string file;       // net.max
  // The file name is appended as it is, so a value that is not empty must end in a blank.
  std::string arguments;  // before the file
  std::string out;
  // A malformed file is reported with its name first ("net.max:4: ..."), while warnings and
  // refusals by --strict start with "maxflow: ".
  std::string err;
  // 0 when the network was solved, with or without warnings, and 1 when it was refused.
  int status;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// DimacsCase. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const DimacsCase& tested, std::ostream* out) { *out << tested.name; }

const std::string Head = "p max 4 6\nn 1 s\nn 4 t\n";
// s = 1, a = 2, b = 3, t = 4: s -> a 5, a -> b 4, b -> a 3, b -> t 4,
// s -> b 3, a -> t 3. The cut around s, a and b carries 3 + 4 = 7, and
// the paths s a b t (4) and s b a t (3) fill it; read as one edge a pair,
// b -> a would replace a -> b and the maximum would be 6.
const std::string Opposite = Head + "a 1 2 5\na 2 3 4\na 3 2 3\na 3 4 4\na 1 3 3\na 2 4 3\n";
// The first path sends 4 over 2 -> 3 and the second sends 3 back over 3 -> 2. The report shows the
// difference, 4 - 3 = 1 on 2 -> 3 and 0 on 3 -> 2. The arcs are listed in the order of the file.
const std::string OppositeResult =
    "\nAfter 2 augmentations, the Max Flow result is: 7\n\nSource side of a minimum cut: 1 2 "
    "3\nCut edges (tail head capacity):\n2 4 3\n3 4 4\nCut capacity: 7\n\nEdge flows (tail "
    "head capacity flow):\n1 2 5 4\n2 3 4 1\n3 2 3 0\n3 4 4 4\n1 3 3 3\n2 4 3 3\n";
const std::string Reports = "--no-trace --cut --flows -F dimacs ";
// Readable in both formats, with different results. In the program's own format "p max 4 3" passes
// for the header with 4 vertices and 3 records, and nothing flows from 4 to 1. As DIMACS the
// letters s and t decide, whatever the order of the node lines: 5 along 1 2 4 and 3 along 1 4 make
// 8.
const std::string TwoComments =
    "c generated\nc by hand\np max 4 3\nn 4 t\nn 1 s\na 1 2 5\na 2 4 5\na 1 4 3\n";
// The common end of the messages about carriage returns, line feed included. The row whose message
// goes on with a note cuts that line feed off and adds its own.
const std::string StrayCr = ": a carriage return may only end a line, just before its line feed\n";
// Has no --no-trace: the rows that use it expect an empty standard output, so the file must be
// turned down before a search writes a thing.
const std::string Refused = "-F dimacs ";

// Parallel arcs are solved as one arc with the sum of their capacities, and the flow is then dealt
// out in input order. With 1 -> 2 of 2 and of 3, the pair can carry 5; the 4 that 2 -> 3 lets
// through fill the first arc with 2 and leave 2 for the other. However many such arcs there are,
// one warning is given, for the first, with the number of the others: three extra arcs give "(and
// 2 more)".
std::vector<DimacsCase> dimacsCases() {
  // Several rows sit on the two sides of a limit: 902 nodes are read and 903 refused, and
  // 2147483647 is a capacity while 2147483648 is not. The total may pass what one arc can hold:
  // two paths of 2147483647 each give 4294967294. Leading zeros neither make a number octal, so
  // 010 is node 10, nor count towards its size.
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
       "maxflow: net.max:6: refused by --strict: arc 3 (1 -> 2) runs beside an earlier arc from "
       "the same tail to the same head: their capacities are summed\n",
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
      // Its two comments stand for the two free lines, and the rest reads
      // cleanly, and wrongly: source 4, sink 1.
      {"OwnFormatCleanReadNotesDimacs", TwoComments, "--no-trace ",
       "\nAfter 0 augmentations, the Max Flow result is: 0\n",
       "net.max: note: this looks like a DIMACS file: read it with --format=dimacs\n", 0},
      {"OwnFormatCleanReadRefusedWhenStrict", TwoComments, "--no-trace --strict ", "",
       "maxflow: net.max: refused by --strict: this looks like a DIMACS file: read it with "
       "--format=dimacs\n",
       1},
      {"TwoCommentsReadAsDimacs", TwoComments, "--no-trace --strict -F dimacs ",
       "\nAfter 2 augmentations, the Max Flow result is: 8\n", "", 0},
      {"OwnFormatThatDoesNotLookLikeDimacsHasNoNote", "c x\nc y\nv e 2 1\ns 1 .\nt 2 .\ne 1 2 4\n",
       "--no-trace --strict ", "\nAfter 1 augmentations, the Max Flow result is: 4\n", "", 0},
      // A carriage return is white space only where it ends a line; dropped
      // elsewhere, it would join the digits around it.
      {"CarriageReturnsEndingLinesAndTheFile",
       "p max 4 2\r\nn 1 s\r\nn 4 t\r\r\na 1 2 5\r\na 2 4 3\r\r", "--no-trace --strict -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 3\n", "", 0},
      {"CarriageReturnInsideTheCapacity", Head + "a 1 3 1\r0\n", Refused, "",
       "net.max:4: a carriage return inside the field \"1\\r0\"" + StrayCr, 1},
      {"CarriageReturnsInsideTheCapacity", Head + "a 1 4 9\r\r9\n", Refused, "",
       "net.max:4: a carriage return inside the field \"9\\r\\r9\"" + StrayCr, 1},
      {"CarriageReturnInsideTheTail", Head + "a 1 2 3\na 1\r3 5\n", Refused, "",
       "net.max:5: a carriage return inside the field \"1\\r3\"" + StrayCr, 1},
      {"CarriageReturnAfterTheBlanks", Head + "a 1 4 5 \rx\n", Refused, "",
       "net.max:4: a carriage return inside the line" + StrayCr, 1},
      {"CarriageReturnsOnlyEndingLines", "p max 4 1\rn 1 s\rn 4 t\ra 1 4 5\r", Refused, "",
       "net.max:1: a carriage return inside the field \"1\\rn\"" +
           StrayCr.substr(0, StrayCr.size() - 1) +
           "\nnet.max: note: the file has carriage returns and no line feed; its lines end at "
           "line feeds only\n",
       1},
      {"LoneSignIsNoNumber", Head + "a 1 2 -\n", Refused, "",
       "net.max:4: expected the capacity of arc 1, a decimal number, found \"-\"\n", 1},
      {"LonePlusIsNoNumber", "p max 4 1\nn + s\n", Refused, "",
       "net.max:2: expected the node, a decimal number, found \"+\"\n", 1},
      // Opposite arcs near 2^31 - 1 whose residual capacities, with flow
      // against them, pass 32 bits: the maxima are 3 and 1,800,000,000.
      {"WideOppositeArcs", Head + "a 1 3 2\na 3 2 2\na 2 4 2\na 2 3 2147483647\na 1 2 1\na 3 4 1\n",
       Reports,
       "\nAfter 2 augmentations, the Max Flow result is: 3\n\nSource side of a minimum cut: "
       "1\nCut edges (tail head capacity):\n1 2 1\n1 3 2\nCut capacity: 3\n\nEdge flows "
       "(tail head capacity flow):\n1 3 2 2\n3 2 2 1\n2 4 2 2\n2 3 2147483647 0\n1 2 1 1\n"
       "3 4 1 1\n",
       "", 0},
      {"WideOppositeArcsThatOnceSpun",
       "p max 5 6\nn 1 s\nn 4 t\na 1 2 2000000000\na 2 3 1700000000\na 3 2 800000000\n"
       "a 3 4 1800000000\na 2 5 400000000\na 5 3 400000000\n",
       "--no-trace -F dimacs ", "\nAfter 2 augmentations, the Max Flow result is: 1800000000\n", "",
       0},
      {"OppositeArcsAtTheLimitBothWays",
       "p max 3 4\nn 1 s\nn 3 t\na 1 2 2147483647\na 2 1 2147483647\na 2 3 2147483647\n"
       "a 1 3 2147483647\n",
       "--no-trace -F dimacs ", "\nAfter 2 augmentations, the Max Flow result is: 4294967294\n", "",
       0},
      {"FortyOneLeadingZeros", "p max 4 1\nn 1 s\nn 4 t\na 1 4 " + std::string(41, '0') + "5\n",
       "--no-trace -F dimacs ", "\nAfter 1 augmentations, the Max Flow result is: 5\n", "", 0},
      {"FourHundredLeadingZeros",
       "p max 4 1\nn 1 s\nn " + std::string(400, '0') + "4 t\na 1 4 " + std::string(400, '0') +
           "5\n",
       "--no-trace -F dimacs ", "\nAfter 1 augmentations, the Max Flow result is: 5\n", "", 0},
      {"ZerosThenLetters", Head + "a 1 4 " + std::string(45, '0') + "1xyz\n", Refused, "",
       "net.max:4: expected the capacity of arc 1, a decimal number, found "
       "\"0000000000000000000000000000000000000000...\"\n",
       1},
      {"LettersAfterTheDigits", Head + "a 1 2 5x\na 2 4 1\n", Refused, "",
       "net.max:4: expected the capacity of arc 1, a decimal number, found \"5x\"\n", 1},
      {"NumberOfThirtyDigits", Head + "a 1 2 " + std::string(30, '9') + "\n", Refused, "",
       "net.max:4: expected the capacity of arc 1 (from 0 to 2147483647), found "
       "\"999999999999999999999999999999\"\n",
       1},
      {"LineBeyondTheLimit", Head + "a 1 2" + std::string(5000, ' ') + "3\n", Refused, "",
       "net.max:4: a line of more than 4096 characters\n", 1},
      {"NulBytes", std::string(100, '\0'), Refused, "",
       "net.max:1: a NUL byte (\\x00): this is not a text file\n", 1},
      {"NulByteInAnArc", Head + "a 1 2 3\na 2 4" + std::string(1, '\0') + "\n", Refused, "",
       "net.max:5: a NUL byte (\\x00): this is not a text file\n", 1},
      // White space other than blanks would end a field or hide a line.
      {"LineStartingWithAVerticalTab", Head + "\va 1 4 2\n", Refused, "",
       "net.max:4: unexpected white space \\x0B: the fields of a line are separated by spaces "
       "and tabs\n",
       1},
      {"FormFeedAfterTheCapacity", Head + "a 1 4 2\f\na 2 4 1\n", Refused, "",
       "net.max:4: unexpected white space \\x0C: the fields of a line are separated by spaces "
       "and tabs\n",
       1},
      {"BlanksBeforeACtrlZThatIsNotLast",
       Head + "a 1 4 2\n  \x1A"
              "a 2 4 1\n",
       Refused, "", "net.max:5: unexpected byte \\x1A (Ctrl-Z), which may only end the file\n", 1},
      {"CommentLineWithoutABlank", "cabc\np max 4 1\nn 1 s\nn 4 t\nc\ta 1 9 9\na 1 4 2\n",
       "--no-trace -F dimacs ", "\nAfter 1 augmentations, the Max Flow result is: 2\n", "", 0},
      {"LastArcLineWithoutLineFeed", Head + "a 1 2 3\na 2 4 2", "--no-trace -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 2\n",
       "maxflow: net.max:1: warning: the problem line counts 6 arcs, but the file has 2\n", 0},
      {"LastNodeLineWithoutLineFeed", "p max 4 0\nn 1 s\nn 4 t", "--no-trace -F dimacs ",
       "\nAfter 0 augmentations, the Max Flow result is: 0\n", "", 0},
      {"LastProblemLineWithoutLineFeed", "p max 4 0", Refused, "",
       "net.max:1: no source or sink line\n", 1},
      {"LastCommentLineWithoutLineFeed", Head + "a 1 4 2\nc end", "--no-trace -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 2\n",
       "maxflow: net.max:1: warning: the problem line counts 6 arcs, but the file has 1\n", 0},
      {"MostNodes", "p max 902 1\nn 1 s\nn 902 t\na 1 902 4\n", "--no-trace -F dimacs ",
       "\nAfter 1 augmentations, the Max Flow result is: 4\n", "", 0},
      {"OneNodeTooMany", "p max 903 1\nn 1 s\nn 2 t\n", Refused, "",
       "net.max:1: the network has 903 nodes; this program holds at most 902\n", 1},
      // The quick path reads an arc line that is followed by another; the
      // last line is read by the careful one.
      {"HeadBeyondTheNodesBeforeTheLastLine", Head + "a 1 5 3\na 1 4 1\n", Refused, "",
       "net.max:4: expected the head of arc 1 (from 1 to 4), found \"5\"\n", 1},
      {"HeadBeyondTheNodesOnTheLastLine", Head + "a 1 4 1\na 1 5 3\n", Refused, "",
       "net.max:5: expected the head of arc 2 (from 1 to 4), found \"5\"\n", 1},
      {"TailZeroBeforeTheLastLine", Head + "a 0 2 3\na 1 4 1\n", Refused, "",
       "net.max:4: expected the tail of arc 1 (from 1 to 4), found \"0\"\n", 1},
      {"HeadZeroOnTheLastLine", Head + "a 1 4 1\na 1 0 3\n", Refused, "",
       "net.max:5: expected the head of arc 2 (from 1 to 4), found \"0\"\n", 1},
  };
}

// WithParamInterface adds the parameter to a fixture that is a test already. TestWithParam would
// bring in testing::Test a second time.
class DimacsTest : public ProgramTest, public testing::WithParamInterface<DimacsCase> {};

TEST_P(DimacsTest, ReadsRefusesAndWarns) {
  const DimacsCase& c = GetParam();
  write("net.max", c.file);
  // The file goes by its bare name, so the messages start with "net.max:" and the rows need not
  // know the directory.
  const Outcome r = run("", c.arguments + "net.max");
  // Three EXPECTs rather than ASSERTs, so that a failing row shows its output, its errors and its
  // status together.
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// The last argument makes the name of each row's test. Google Test wants these names unique within
// the instantiation and made of letters, digits and underscores, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, DimacsTest, testing::ValuesIn(dimacsCases()), CaseName{});

// Both runs solve the same network from two files, so they must agree on the maximum, the cut and
// the flows. Without --no-trace, whatever trace the runs write is compared as well.
TEST_F(ProgramTest, SampleNetworkReadsTheSameInBothFormats) {
  const fs::path examples = fs::path(MAXFLOW_SOURCE_DIR) / "examples";
  // The examples are copied into the fixture's directory, where the program finds them by bare
  // name.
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
    // Sorting drops only the order. Repeated lines stay, so both outputs must hold each line
    // equally often.
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(sortedLines(dimacs.out), sortedLines(own.out));
  // Two empty or equally wrong outputs would pass the comparison above; this pins the result to a
  // known cut.
  EXPECT_NE(own.out.find("Cut capacity: 5\n"), std::string::npos);
}

// A network of either format, exactly `size` bytes long, that ends in the
// middle of its last record, without a line feed: arcs among 20 vertices,
// padded by a comment (DIMACS) or by blanks after the header (the
// program's own format).
std::string networkEndingAt(bool dimacs, std::size_t size) {
  std::string records;
  std::int32_t count = 0;
  // Leaves about 200 bytes for the head and the padding. A record is at most 11 bytes long, so the
  // loop stops within 10 bytes of that mark. The size must be above 200, or no record is written
  // and pop_back below has nothing to remove.
  while (records.size() + 200 < size) {
    // Tails run from 1 to 19 and heads from 2 to 20, so no arc enters the source 1 or leaves the
    // sink 20. Records 0, 1 and 8 give 1 -> 2, 2 -> 9 and 9 -> 20, a path from end to end. The
    // pairs repeat after 19 records, and record 3 is a loop, 4 -> 4.
    records += (dimacs ? "a " : "e ") + std::to_string(1 + count % 19) + " " +
               std::to_string(2 + (count * 7) % 19) + " " + std::to_string(1 + count % 13) + "\n";
    ++count;
  }
  // Drops the last line feed, so that the text ends on a digit of the last capacity.
  records.pop_back();
  // The head states the number of records, so it can be built only after the loop, and the padding
  // only after the head, whose length depends on the digits of this count.
  const std::string counts = std::to_string(count);
  const std::string head = dimacs ? "p max 20 " + counts + "\nn 1 s\nn 20 t\n"
                                  : "title\n\nV E 20 " + counts + "\ns 1 .\nt 20 .\n";
  // Unsigned, so it relies on the room the loop left: the head takes some 30 bytes of it, which
  // keeps the padding well above the 2 bytes a comment line needs and far below the limit on the
  // length of a line.
  const std::size_t pad = size - head.size() - records.size();
  if (dimacs) {
    // The "c" and the line feed are 2 of the pad bytes, hence pad - 2 letters between them.
    return "c" + std::string(pad - 2, 'x') + "\n" + head + records;
  }
  // The blanks go in just before the line feed that ends the header, where they follow the record
  // count and change no field.
  return head.substr(0, head.find("\ns 1")) + std::string(pad, ' ') +
         head.substr(head.find("\ns 1")) + records;
}

// At, one byte before and one byte past the end of the reader's first and
// second chunk, the last record without a line feed reads as with one.
TEST_F(ProgramTest, LastLineWithoutLineFeedInEveryChunkPosition) {
  for (const bool dimacs : {true, false}) {
    // With the line feed added the text is one byte longer. At ReadChunkSize - 1 that line feed is
    // the last byte of the first chunk; at ReadChunkSize it is alone in the second.
    for (const std::size_t size :
         {ReadChunkSize - 1, ReadChunkSize, ReadChunkSize + 1, 2 * ReadChunkSize - 1,
          2 * ReadChunkSize, 2 * ReadChunkSize + 1}) {
      SCOPED_TRACE((dimacs ? "DIMACS, " : "own format, ") + std::to_string(size) + " bytes");
      const std::string text = networkEndingAt(dimacs, size);
      // One byte more or less would miss the chunk boundary and the test would still pass, so the
      // length is checked before it is used.
      ASSERT_EQ(text.size(), size);
      const std::string options = dimacs ? "--no-trace --flows -F dimacs " : "--no-trace --flows ";
      write("net.txt", text);
      const Outcome without = run("", options + "net.txt");
      write("net.txt", text + "\n");
      const Outcome with = run("", options + "net.txt");
      EXPECT_EQ(without.status, 0) << without.err;
      // The records repeat pairs and contain a loop, so there can be warnings to compare here, and
      // they must not depend on the line feed either.
      EXPECT_EQ(without.err, with.err);
      EXPECT_EQ(without.out, with.out);
      // Equal outputs could both lack a result, so one must be seen.
      EXPECT_NE(with.out.find("Max Flow result is: "), std::string::npos);
    }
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
    // Filled by the first search and compared with the others, step by step and not just in total.
    std::vector<Augmentation> expected;
    for (const WidestPathSearch& search :
         {WidestPathSearch(findWidestPathTraced), WidestPathSearch(findWidestPathInTable),
          WidestPathSearch(findWidestPathInLists)}) {
      // Each search uses up the capacities of the one loaded network, so it must be loaded again
      // before the next search runs.
      const auto refusal = loadDimacsText(text);
      ASSERT_FALSE(refusal.has_value()) << *refusal;
      const std::vector<Augmentation> seen = recordAugmentations(search);
      // When a search finds nothing to augment, this stays empty and the next search comes through
      // here too: its total is then held against Edmonds-Karp as well, so a network without flow
      // is still checked.
      if (expected.empty()) {
        expected = seen;
        std::int64_t total = 0;
        for (const Augmentation& step : seen) {
          total += step.amount;
        }
        // The tests' own reader takes the same text, so a mistake in the program's reader cannot
        // creep into the expected value.
        const auto network = parseArcNetwork(text);
        ASSERT_TRUE(network.has_value()) << text;
        ASSERT_EQ(total, edmondsKarp(*network).value) << text;
      }
      EXPECT_EQ(seen, expected) << text;
    }
  }
}

// The network being solved, named when it takes too long: a run that
// never ends ends the test with its name.
std::string networkInHand;
// The message in tookTooLong spells this number out, so the two have to change together.
constexpr unsigned SecondsForOneNetwork = 20;

// Runs as a signal handler, possibly in the middle of an allocation, so it keeps to write and
// _Exit, which POSIX allows there. Streams and Google Test's own reports are out of the question.
extern "C" void tookTooLong(int /*signal*/) {
  constexpr char Message[] = "\nOne network took more than 20 seconds:\n";
  // The - 1 leaves out the NUL at the end of the array.
  if (::write(STDERR_FILENO, Message, sizeof Message - 1) > 0) {
    (void)::write(STDERR_FILENO, networkInHand.data(), networkInHand.size());
  }
  // Ends the whole test program at once, without destructors or exit handlers, which could hang or
  // fail in the state the signal interrupted.
  std::_Exit(1);
}

// Gives the network `text` its time from now on.
void timeNetwork(const std::string& text) {
  networkInHand = text;
  // The alarm set next replaces the one still pending from the network before, so each network
  // gets its full time and not the remainder. The caller cancels the last one with alarm(0).
  std::signal(SIGALRM, tookTooLong);
  ::alarm(SecondsForOneNetwork);
}

// Solves the loaded network with `search`, failing the test instead of
// running on past any plausible count of augmentations.
FlowResult solveWithin(const WidestPathSearch& search) {
  // This bounds the number of augmentations; a single search that never returns is left to the
  // alarm, since the callback below would not be reached.
  constexpr std::int32_t Plausible = 100000;
  // A global, which stays 0 after the call.
  traceOn = 0;
  // A type of its own, so that the catch below takes nothing but this stop, and any other
  // exception still reaches Google Test.
  struct RunsOn {};
  try {
    return augmentUntilMaximal(search, [](const FlowResult& soFar) {
      // The callback returns nothing to the loop that calls it, so throwing is how it stops that
      // loop.
      if (soFar.augmentCount > Plausible) {
        throw RunsOn{};
      }
    });
  } catch (const RunsOn&) {
    // Records the failure without ending the test; the caller goes on with an empty result.
    ADD_FAILURE() << "more than " << Plausible << " augmentations";
    return {};
  }
}

// The checker's answer and status for the flow `lines` on the network
// `text`, loaded afresh.
std::pair<std::string, int> checked(const std::string& text, const std::string& lines) {
  // Loading anew clears the flow that an earlier search or check left behind. The network stays
  // loaded afterwards with the checked flow on it, which expectShortFlowAugmentable reads.
  EXPECT_FALSE(loadDimacsText(text).has_value());
  const int fd = memoryFileWith(lines);
  // No status the tests expect, so it shows if the checker was not run.
  int status = -1;
  const std::string answer = writtenBy([&](TextOut& out) {
    // Errors go to the real standard error: they appear in the test's log and not in the answer.
    TextOut errors(STDERR_FILENO);
    status = checkFlows(fd, "flows", false, out, errors);
  });
  ::close(fd);
  return {answer, status};
}

// A flow one augmentation short of the maximum is not maximum, and the
// path the checker gives can carry its amount on the flow it checked.
void expectShortFlowAugmentable(const std::string& text, const ArcNetwork& network,
                                const ArcFlow& maximum) {
  // A maximum of 0 takes no augmentation, so there is no shorter flow to try.
  if (maximum.augmentations == 0) {
    return;
  }
  // The second argument stops Edmonds-Karp early. An augmentation adds at least 1, so leaving out
  // the last gives a valid flow below the maximum.
  const ArcFlow shortFlow = edmondsKarp(network, maximum.augmentations - 1);
  const auto [answer, status] = checked(text, solutionLines(network, shortFlow));
  EXPECT_EQ(status, 3) << answer;
  const std::string opening =
      "a flow of value " + std::to_string(shortFlow.value) + ", not maximum: ";
  // rfind from position 0 matches only at the start of the answer. The substr below counts on it,
  // so the helper returns here when it fails.
  ASSERT_EQ(answer.rfind(opening, 0), 0U) << answer;
  std::istringstream words(answer.substr(opening.size()));
  std::int64_t amount = 0;
  std::string more;
  std::string along;
  // For "1 more along 1 2 3 4" this takes the 1 and the two words; the loop then reads vertices
  // until the text runs out.
  words >> amount >> more >> along;
  std::vector<std::int32_t> path;
  for (std::int32_t v = 0; words >> v;) {
    path.push_back(v);
  }
  EXPECT_GT(amount, 0);
  ASSERT_GE(path.size(), 2U) << answer;
  EXPECT_EQ(path.front(), source);
  EXPECT_EQ(path.back(), sink);
  // Reads the loaded network, so nothing may load another one after checked(). The braces refuse a
  // narrowing conversion: an arc of 2147483647 with 2 flowing against it has a residual capacity
  // of 2147483649, past a signed 32-bit number.
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_GE(std::int64_t{exactResidualCapacity(path[i - 1], path[i])}, amount) << answer;
  }
}

// Capacities small, large and near 2^31 - 1 on opposite and parallel arcs,
// whose residual capacities pass 32 bits: every build and every search
// finds the maximum of Edmonds-Karp in 64 bits, on the tests' own reading
// of the file, and ends; the cut proves it; the program's own solution
// checks as maximum, and a flow one augmentation short does not.
TEST(DimacsNetworks, WideCapacitiesInEveryBuildAndSearch) {
  // The build in use is shared by the whole test program, so it is kept here and put back at the
  // end for the tests that follow.
  const Build& startUp = buildInUse();
  for (const Build& build : builds()) {
    // Builds that this machine cannot run are passed over, so what is covered depends on the
    // machine.
    if (!build.supported()) {
      continue;
    }
    useBuild(build);
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE(std::string(build.name) + ", seed " + std::to_string(seed));
      std::vector<DimacsArc> arcs;
      std::int32_t nodes = 0;
      const std::string text = randomDimacsNetwork(seed, 12, arcs, nodes, true);
      const auto network = parseArcNetwork(text);
      ASSERT_TRUE(network.has_value()) << text;
      // Worked out before the clock starts, so that the time limit covers the program's searches
      // and the checks.
      const ArcFlow maximum = edmondsKarp(*network);
      timeNetwork(text);
      for (const WidestPathSearch& search :
           {WidestPathSearch(findWidestPathTraced), WidestPathSearch(findWidestPathInTable),
            WidestPathSearch(findWidestPathInLists)}) {
        ASSERT_FALSE(loadDimacsText(text).has_value());
        const FlowResult result = solveWithin(search);
        ASSERT_EQ(result.totalFlow, maximum.value) << text;
        // The last search found no path, and intree still holds what it reached from the source.
        // It must be read before the next load. A cut with the capacity of the flow proves both
        // the largest flow and the smallest cut.
        EXPECT_EQ(minimumCutOf(intree).capacity, maximum.value) << text;
      }
      ASSERT_FALSE(loadDimacsText(text).has_value());
      const FlowResult result = solveWithin(findWidestPath);
      // settledFlow() reads the network as the search left it, so the solution has to be written
      // out before checked() loads the network again.
      const std::string solution = writtenBy([&result](TextOut& out) {
        writeSolution(out, "net.max", result.augmentCount, result.totalFlow, settledFlow());
      });
      const auto [answer, status] = checked(text, solution);
      EXPECT_EQ(status, 0) << answer;
      // Only the opening is compared, as the vertices of the cut differ from seed to seed.
      EXPECT_EQ(answer.rfind("a maximum flow of value " + std::to_string(maximum.value) + ": ", 0),
                0U)
          << answer;
      expectShortFlowAugmentable(text, *network, maximum);
    }
  }
  ::alarm(0);
  // Reached once all the builds are done, with the alarm already cancelled.
  useBuild(startUp);
}

}  // namespace
