// The lines of the trace and the table printer.
#include "trace/trace.hpp"

#include "flow/augment.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "tests/support/captured_output.hpp"
#include "tests/support/network_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the global network and search tables by hand or from a short text, captures what the trace
// functions print and compares it character by character. Because the tables outlive a test, each
// one starts by clearing them or by loading a network. The last test checks how the output is
// split into writes.
void clearVertices(std::int32_t n) {
  clearTables(n);
  vertexCount = n;
  for (std::int32_t i = 0; i < MatrixSize; ++i) {
    val[i] = dad[i] = intree[i] = 0;
  }
}

TEST(PrintMatrices, WideNumbersAreWrittenWhole) {
  clearVertices(2);
  capacity[1][2] = 1000;
  capacity[2][1] = -1000;
  // Pushing flow one way records its negative the other way, so one call yields both 2147483647
  // and -2147483647 in the table below.
  pushFlow(1, 2, 2147483647);
  capacity[2][2] = -5;
  EXPECT_EQ(captured(printMatrices),
            "     1         2    \n"
            "--------------------\n"
            "(  0,  0) (1000,2147483647) \n"
            "(-1000,-2147483647) ( -5,  0) \n");
}

TEST(PrintMatrices, OneVertex) {
  clearVertices(1);
  EXPECT_EQ(captured(printMatrices), "     1    \n----------\n(  0,  0) \n");
}

TEST(PrintMatrices, TenVerticesUseTwoDigitHeader) {
  clearVertices(10);
  const std::string out = captured(printMatrices);
  const std::string header = out.substr(0, out.find('\n'));
  // Ten characters for each of 10 columns make 100; the last two columns start at 80.
  EXPECT_EQ(header.size(), 100U);
  EXPECT_EQ(header.substr(80), "     9        10    ");
  EXPECT_EQ(out.substr(header.size() + 1, 101), std::string(100, '-') + "\n");
}

TEST(TraceLines, SearchStateAndTaking) {
  clearVertices(3);
  val[1] = 2147483647;
  val[2] = 12345;
  val[3] = -7;
  intree[1] = 1;
  EXPECT_EQ(captured([] {
              traceSearchState(val, intree, 2);
              traceTaking(2);
            }),
            "val    = 2147483647 12345    -7 \n"
            "intree =     1     0     0 \n"
            "k (next vertex added) = 2\n"
            "Updating neighbors of 2\n");
}

TEST(TraceLines, NoVerticesEndRowsAfterLabels) {
  for (const std::int32_t count : {0, -3}) {
    clearVertices(0);
    // Set directly, so that the tables are cleared for 0 vertices and only the printing sees -3.
    vertexCount = count;
    EXPECT_EQ(captured([] { traceSearchState(val, intree, 1); }),
              "val    = \nintree = \nk (next vertex added) = 1\n");
  }
}

TEST(TraceLines, ImprovementAndNewChoice) {
  clearVertices(12);
  val[11] = 1000000;
  EXPECT_EQ(captured([] {
              traceImproved(11, val[11], 10);
              traceNewMax(11);
            }),
            "       val[11] = 1000000 dad[11] = 10\n"
            "       New max is now 11\n");
}

TEST(TraceLines, AugmentationOfSingleEdgePath) {
  loadValid("t\n\nV E 3 1\ns 1 .\nt 3 .\ne 1 3 7\n");
  traceOn = 0;
  ASSERT_EQ(findWidestPath(source, sink), 1);
  augmentAlongPath();
  EXPECT_EQ(captured([] { traceAugmentation(val[sink], dad); }),
            "Flow augmented by 7\n"
            "Path (starting at sink) = 3, 1, \n"
            "     1         2         3    \n"
            "------------------------------\n"
            "(  0,  0) (  0,  0) (  7,  7) \n"
            "(  0,  0) (  0,  0) (  0,  0) \n"
            "( -7, -7) (  0,  0) (  0,  0) \n"
            "\n\n");
}

TEST(TraceFlush, EveryLineIsWrittenAtItsEnd) {
  loadValid("tiny network\n\nV E 3 3\ns 1 .\nt 3 .\ne 1 2 4\ne 2 3 3\ne 1 3 2\n");
  CapturedOutput capture;
  // Tracing is switched on for this run alone, since traceOn is shared with other tests.
  traceOn = 1;
  writeResult(standardOutput, augmentUntilMaximal());
  traceOn = 0;
  const std::vector<std::string>& writes = capture.writes();
  // Guards the loop below, which would pass without checking anything if nothing had been
  // captured.
  ASSERT_GT(writes.size(), 50U);
  for (const std::string& piece : writes) {
    // The first line end must be the last character, so a piece with two lines or an unfinished
    // line fails.
    EXPECT_EQ(piece.find('\n'), piece.size() - 1) << "a write that is not one line: " << piece;
  }
  // The path 1, 2, 3 carries min(4, 3) = 3 and the edge from 1 to 3 carries 2, which makes 5 in
  // two augmentations.
  EXPECT_EQ(writes.back(), "After 2 augmentations, the Max Flow result is: 5\n");
}

}  // namespace
