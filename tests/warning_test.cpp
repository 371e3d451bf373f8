// Input that reads otherwise than it looks: warned of, or refused with
// --strict, through the real program.
#include "tests/support/case_name.hpp"
#include "tests/support/network_texts.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The header of a network of four vertices, source 1 and sink 4, whose
// header counts `records` records; its records start on line 6.
std::string header4(int records) {
  return "t\n\nV E 4 " + std::to_string(records) + "\ns 1 .\nt 4 .\n";
}

// One set of expectations serves two tests: `warnings` is compared as it stands in a plain run,
// and with its wording changed in a --strict run.
struct WarningCase {
  const char* name;
  std::string text;
  std::string warnings;  // standard error, one "maxflow: net.txt:LINE: warning: ..." a line
  std::string result;    // standard output, which the warnings leave as it would be
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const WarningCase& tested, std::ostream* out) { *out << tested.name; }

// With --no-trace and no other report asked for, this is the whole of standard output, including
// the empty line in front.
std::string result(int augmentations, int maximum) {
  return "\nAfter " + std::to_string(augmentations) +
         " augmentations, the Max Flow result is: " + std::to_string(maximum) + "\n";
}

// `w` starts every expected line and the line number follows it. The whole of standard error is
// compared, so the order of the warnings within a case matters too.
std::vector<WarningCase> warningCases() {
  const std::string w = "maxflow: net.txt:";
  // In DecimalPoint, "2.5" splits into 2 and ".5". The 2 completes the last record, so ".5" is the
  // 1 token left over, and the path 1, 2, 4 carries min(9, 2) = 2. In OctalThatReadsOtherwise, 010
  // is 8 and 017 is 15, so the flow is 8, and the second octal number only adds "(and 1 more)" to
  // the first one's warning.
  return {
      {"DecimalPoint", header4(2) + "e 1 2 9\ne 2 4 2.5\n",
       w + "7: warning: the number 2 ends at \".\"; \".5\" is read as the next token\n" + w +
           "7: warning: 1 token after the last of the 2 edge records that the header counts is "
           "ignored\n",
       result(1, 2)},
      {"ThousandsSeparator", header4(2) + "e 1 2 9\ne 2 4 1,000\n",
       w + "7: warning: the number 1 ends at \",\"; \",000\" is read as the next token\n" + w +
           "7: warning: 1 token after the last of the 2 edge records that the header counts is "
           "ignored\n",
       result(1, 1)},
      {"UnitAfterNumber", header4(1) + "e 1 4 5kg\n",
       w + "6: warning: the number 5 ends at \"k\"; \"kg\" is read as the next token\n" + w +
           "6: warning: 1 token after the last of the 1 edge record that the header counts is "
           "ignored\n",
       result(1, 5)},
      {"OctalThatReadsOtherwise", header4(2) + "e 1 2 010\ne 2 4 017\n",
       w + "6: warning: the number 010 starts with 0, so it is octal: 8, not 10 (and 1 more)\n",
       result(1, 8)},
      {"OctalCutAtNine", header4(1) + "e 1 4 09\n",
       w +
           "6: warning: the number 09 starts with 0, so it is octal: 0, and \"9\" is read as the "
           "next token\n" +
           w +
           "6: warning: 1 token after the last of the 1 edge record that the header counts is "
           "ignored\n",
       result(0, 0)},
      // Octal, and cut short by a letter: both are said.
      {"OctalCutByALetter", header4(1) + "e 1 4 010x\n",
       w + "6: warning: the number 010 starts with 0, so it is octal: 8, not 10\n" + w +
           "6: warning: the number 010 ends at \"x\"; \"x\" is read as the next token\n" + w +
           "6: warning: 1 token after the last of the 1 edge record that the header counts is "
           "ignored\n",
       result(1, 8)},
      {"TextAfterTheLastRecord", header4(1) + "e 1 4 5\ne 1 4 7\nend\n",
       w + "7: warning: 5 tokens after the last of the 1 edge record that the header counts are "
           "ignored\n",
       result(1, 5)},
      {"RecordReplacedTheOtherWay", header4(3) + "e 1 2 5\ne 2 4 5\ne 2 1 3\n",
       w + "8: warning: edge record 3 (2 -> 1) replaces edge record 1 (line 6) for the same pair "
           "of vertices\n",
       result(0, 0)},
      {"RecordReplacingAZeroCapacity", header4(3) + "e 1 4 0\ne 1 2 1\ne 1 4 6\n",
       w + "8: warning: edge record 3 (1 -> 4) replaces edge record 1 (line 6) for the same pair "
           "of vertices\n",
       result(1, 6)},
      {"RecordToItself", header4(2) + "e 3 3 4\ne 1 4 2\n",
       w + "6: warning: edge record 1 runs from vertex 3 to itself and carries nothing\n",
       result(1, 2)},
      {"NoRecords", header4(0),
       w + "3: warning: the header counts 0 edge records, so no record is read\n", result(0, 0)},
      {"NegativeRecordCount", header4(-2) + "e 1 4 5\n",
       w + "3: warning: the header counts -2 edge records, so no record is read\n" + w +
           "6: warning: 4 tokens after the last of the 0 edge records that the header counts are "
           "ignored\n",
       result(0, 0)},
      {"SourceIsSink", "t\n\nV E 4 1\ns 2 .\nt 2 .\ne 1 2 5\n",
       w + "5: warning: the source is also the sink, vertex 2, so the maximum flow is 0 and "
           "there is no cut\n",
       result(0, 0)},
  };
}

// The parameter comes in through WithParamInterface because ProgramTest already brings the test
// base class; TestWithParam would add a second one.
class WarningTest : public ProgramTest, public testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, WarnsAndSolvesAsBefore) {
  const WarningCase& c = GetParam();
  write("net.txt", c.text);
  // The first argument is the text for standard input, empty here because the network is read from
  // the file.
  const Outcome r = run("", "--no-trace net.txt");
  EXPECT_EQ(r.err, c.warnings);
  EXPECT_EQ(r.out, c.result);
  // Warnings alone leave the exit status at 0; only --strict turns them into a failure.
  EXPECT_EQ(r.status, 0);
}

TEST_P(WarningTest, StrictRefusesWithTheSameTextAndSaysSo) {
  const WarningCase& c = GetParam();
  write("net.txt", c.text);
  const Outcome r = run("", "--no-trace --strict net.txt");
  // Nothing may reach standard output, not even the result line, when the input is refused.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 1);
  std::string refusal = c.warnings;
  // Each pass searches from the start again and replaces the 9 characters of "warning: ". The loop
  // ends because the new text does not contain that phrase. "net.txt:3: warning: the header"
  // becomes "net.txt:3: refused by --strict: the header". All warnings of a case are changed, so a
  // strict run must still report every one, not stop at the first.
  for (std::size_t at; (at = refusal.find("warning: ")) != std::string::npos;) {
    refusal.replace(at, 9, "refused by --strict: ");
  }
  EXPECT_EQ(r.err, refusal);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningTest, testing::ValuesIn(warningCases()), CaseName());

// 100,000 records replacing the first: one line, with the count of the
// others, from a file and from a pipe, which cannot be read twice.
TEST_F(ProgramTest, ManyReplacedRecordsGiveOneWarning) {
  // The count covers the first record, with capacity 5, and the 100,000 that replace it.
  std::string text = header4(100001) + "e 1 4 5\n";
  for (int record = 0; record < 100000; ++record) {
    // Capacities cycle through 1 to 9. The last has record = 99999, a multiple of 9, so it is 1;
    // the expected flow of 1 thus shows that the last record wins over the first one's 5.
    text += "e 1 4 " + std::to_string(record % 9 + 1) + "\n";
  }
  const std::string expected =
      "warning: edge record 2 (1 -> 4) replaces edge record 1 (line 6) for the same pair of "
      "vertices (and 99,999 more)\n";
  write("many.txt", text);
  const Outcome fromFile = run("", "--no-trace many.txt");
  EXPECT_EQ(fromFile.err, "maxflow: many.txt:7: " + expected);
  EXPECT_EQ(fromFile.out, result(1, 1));
  const Outcome fromPipe = run(text, "--no-trace -", "stdout.txt", true);
  EXPECT_EQ(fromPipe.err, "maxflow: standard input:7: " + expected);
  EXPECT_EQ(fromPipe.out, result(1, 1));
}

// A refusal that a cut number led to says where the number ended.
TEST_F(ProgramTest, RefusalAfterCutNumberSaysWhereItEnded) {
  write("net.txt", header4(2) + "e 1 2 2.5\ne 2 4 9\n");
  const Outcome r = run("", "net.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "net.txt:7: expected the tail of edge record 2, found \"e\"\n"
            "net.txt:6: note: the number 2 ended at \".\"; \".5\" was read as the next token\n");
}

TEST_F(ProgramTest, RefusalNotesForMissingLabelsAndCarriageReturns) {
  write("labels.txt", "x\ny\n4 1\n1\n4\n1 2 3\n");
  EXPECT_EQ(run("", "labels.txt").err,
            "labels.txt:6: expected the source (from 1 to 1), found \"2\"\n"
            "labels.txt:3: note: the first label of the header is \"4\", a number; labels may be "
            "missing: numbers are taken by position, and the header's lines and every edge "
            "record start with a label\n");
  write("cr.txt", "a\rb\rV E 2 1\rs 1 .\rt 2 .\re 1 2 3\r");
  EXPECT_EQ(run("", "cr.txt").err,
            "cr.txt:1: expected the first label of the header, found the end of the file\n" +
                headerNote("cr.txt") +
                "\ncr.txt: note: the file has carriage returns and no line feed; lines end at "
                "line feeds only, so it reads as one line\n");
}

// With the source also the sink there is no cut: the cut report says so,
// JSON gives null, and the picture fills no vertex and marks no edge.
TEST_F(ProgramTest, SourceThatIsTheSinkHasNoCut) {
  // Vertex 2 is both source and sink, and its edge to 1 has capacity, so the flow of 0 comes from
  // the shared vertex and not from a lack of edges.
  write("same.txt", "t\n\nV E 3 2\ns 2 .\nt 2 .\ne 2 1 5\ne 1 3 4\n");
  const Outcome text = run("", "--no-trace --cut same.txt");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out,
            "\nAfter 0 augmentations, the Max Flow result is: 0\n\n"
            "No minimum cut: the source is also the sink.\n");
  const Outcome json = run("", "--json --cut same.txt");
  // The match runs to the closing brace, so it also requires the cut to be the last member of the
  // object.
  EXPECT_NE(json.out.find("\"maximum_flow\": 0,\n\"cut\": null}"), std::string::npos) << json.out;
  const Outcome picture = run("", "--no-trace --dot=- same.txt");
  // These look for attributes that must be absent; the picture itself is printed if one turns up.
  EXPECT_EQ(picture.out.find("style=filled"), std::string::npos) << picture.out;
  EXPECT_EQ(picture.out.find("color=red"), std::string::npos) << picture.out;
}

TEST_F(ProgramTest, StandardInputReadsAsTheFile) {
  // No --no-trace here, so the step-by-step account is compared as well as the reports.
  const Outcome fromFile = run("", "--cut --flows twelve.txt");
  const Outcome fromPipe = run(TwelveVertexNetwork, "--cut --flows -", "stdout.txt", true);
  EXPECT_EQ(fromPipe.out, fromFile.out);
  EXPECT_EQ(fromPipe.status, 0);
  write("bad.txt", header4(1) + "e 1 x 3\n");
  // The same bytes are sent through the pipe, and the message must name standard input where a
  // file's name would stand.
  EXPECT_EQ(run(readFile(dir_ / "bad.txt"), "-", "stdout.txt", true).err,
            "standard input:6: expected the head of edge record 1, found \"x\"\n");
}

}  // namespace
