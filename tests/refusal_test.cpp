// The reader's refusals of malformed files, message by message.
#include "check/flow_check.hpp"
#include "console/console.hpp"
#include "network/dimacs_reader.hpp"
#include "network/reader.hpp"
#include "tests/support/captured_output.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/case_name.hpp"
#include "tests/support/network_texts.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Pairs malformed network texts with the exact refusals they must draw. RefusesWithMessage loads
// each text twice, through loadText and loadTextFromMemory, and wants the same message both times,
// down to line number, range and quoted word. The remaining tests work on descriptors and paths
// instead: a directory that opens but cannot be read, a file unlinked before it is read, and paths
// that openNetworkFile must turn down. Every loader here reports through an optional string, where
// an empty optional means the network was accepted.
struct RefusalCase {
  const char* name;
  std::string text;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name.
// Without it the output would show the raw struct, whose texts can run to 5000 characters.
void PrintTo(const RefusalCase& tested, std::ostream* out) { *out << tested.name; }

// The second line of a refusal that follows a skip cut at 100 characters.
std::string LongLineNote(int line) { return longLineNote("net.txt", line); }

std::vector<RefusalCase> refusalCases() {
  // The edge count is refused against the full 32-bit range.
  const std::string range32 = " (from -2147483648 to 2147483647)";
  // Capacities stop one short at the low end, because -2147483648 has no 32-bit negation;
  // CapacityWithoutMirror holds the reader to that.
  const std::string capacityRange = " (from -2147483647 to 2147483647)";
  return {
      {"EmptyFile", "",
       "net.txt:1: expected the first label of the header, found the end of the file\n" +
           headerNote("net.txt")},
      {"EndsInHeader", "a\nb\nV E 3",
       "net.txt:3: expected the edge count, found the end of the file\n" + headerNote("net.txt")},
      {"EndsBeforeSinkLabel", "a\nb\nV E 3 0\ns 1 .\nt 3\n",
       "net.txt:5: expected the label after the sink, found the end of the file"},
      {"EndsInRecords", header3(3) + "e 1 2 3\ne 2 3 1\n",
       "net.txt:7: expected the label of edge record 3, found the end of the file"},
      {"EndsInsideRecord", header3(2) + "e 1 2 3\ne 2",
       "net.txt:7: expected the head of edge record 2, found the end of the file"},
      {"CapacityNotANumber", header3(2) + "e 1 2 3\ne 2 3 x\n",
       "net.txt:7: expected the capacity of edge record 2, found \"x\""},
      {"VertexCountNotANumber", "a\nb\nV E three 2\n",
       "net.txt:3: expected the vertex count, found \"three\"\n" + headerNote("net.txt")},
      {"HexPrefixWithoutDigits", header3(1) + "e 1 2 0xg1\n",
       "net.txt:6: expected the capacity of edge record 1, found \"0xg1\""},
      {"HexPrefixAtEndOfFile", header3(1) + "e 1 2 0X",
       "net.txt:6: expected the capacity of edge record 1, found \"0X\""},
      {"SignWithoutDigits", header3(1) + "e 1 - 2 3\n",
       "net.txt:6: expected the head of edge record 1, found \"-\""},
      {"SignBeforeLetter", header3(1) + "e +x 2 3\n",
       "net.txt:6: expected the tail of edge record 1, found \"+x\""},
      {"NulWhereNumberExpected", header3(1) + "e 1 \0 3\n"s,
       "net.txt:6: expected the head of edge record 1, found \"\\x00\""},
      {"NonAsciiWhereNumberExpected", header3(1) + "e 1 2 \xE2\x88\x9E\n",
       "net.txt:6: expected the capacity of edge record 1, found \"\\xE2\\x88\\x9E\""},
      {"CapacityAboveInt32", header3(1) + "e 1 2 2147483648\n",
       "net.txt:6: expected the capacity of edge record 1" + capacityRange +
           ", found \"2147483648\""},
      {"CapacityWithoutMirror", header3(1) + "e 1 2 -2147483648\n",
       "net.txt:6: expected the capacity of edge record 1" + capacityRange +
           ", found \"-2147483648\""},
      {"HexCapacityAboveInt32", header3(1) + "e 1 2 0xFFFFFFFF\n",
       "net.txt:6: expected the capacity of edge record 1" + capacityRange +
           ", found \"0xFFFFFFFF\""},
      {"EdgeCountAboveInt32", std::string("title\n\nV E 3 4294967296\ns 1 .\nt 3 .\n"),
       "net.txt:3: expected the edge count" + range32 + ", found \"4294967296\""},
      {"HugeNumberQuotedInPart", header3(1) + "e 1 2 " + std::string(60, '9') + "\n",
       "net.txt:6: expected the capacity of edge record 1" + capacityRange + ", found \"" +
           std::string(40, '9') + "...\""},
      {"LongWordQuotedInPart", header3(1) + "e 1 2 " + std::string(45, 'w') + "\n",
       "net.txt:6: expected the capacity of edge record 1, found \"" + std::string(40, 'w') +
           "...\""},
      {"QuoteEscapesQuotes", header3(1) + "e 1 2 \"a\\b\"\n",
       "net.txt:6: expected the capacity of edge record 1, found \"\\\"a\\\\b\\\"\""},
      {"VertexCountZero", "a\nb\nV E 0 0\ns 1 .\nt 1 .\n",
       "net.txt:3: expected the vertex count (from 1 to 902), found \"0\""},
      {"VertexCountNegative", "a\nb\nV E -5 0\n",
       "net.txt:3: expected the vertex count (from 1 to 902), found \"-5\""},
      {"VertexCountAboveLimit", "a\nb\nV E 903 0\n",
       "net.txt:3: expected the vertex count (from 1 to 902), found \"903\""},
      {"SourceZero", "a\nb\nV E 3 0\ns 0 .\nt 3 .\n",
       "net.txt:4: expected the source (from 1 to 3), found \"0\""},
      {"SinkAboveVertexCount", "a\nb\nV E 3 0\ns 1 .\nt 4 .\n",
       "net.txt:5: expected the sink (from 1 to 3), found \"4\""},
      {"TailZero", header3(1) + "e 0 2 3\n",
       "net.txt:6: expected the tail of edge record 1 (from 1 to 3), found \"0\""},
      {"HeadAboveVertexCount", header3(2) + "e 1 2 3\ne 2 0x4 3\n",
       "net.txt:7: expected the head of edge record 2 (from 1 to 3), found \"0x4\""},
      {"LineCountedOverCrLf", "a\r\nb\r\nV E 3 1\r\ns 1 .\r\nt 3 .\r\n\r\ne 1 2 q\r\n",
       "net.txt:7: expected the capacity of edge record 1, found \"q\""},
      {"LabelOfMoreThan4096Characters", header3(1) + std::string(5000, 'w') + " 1 2 3\n",
       "net.txt:6: expected the label of edge record 1, found a label of more than 4096 "
       "characters"},
      {"HeaderLabelOf4097Characters", "a\nb\n" + std::string(4097, 'V') + " E 3 0\n",
       "net.txt:3: expected the first label of the header, found a label of more than 4096 "
       "characters"},
      {"NumberOfMoreThan4096Digits", header3(1) + "e 1 2 " + std::string(5000, '7') + "\n",
       "net.txt:6: expected the capacity of edge record 1, found a number of more than 4096 "
       "characters"},
      // The first skip stops inside the long line and the second ends it, so
      // the real second line is read as the header and every value shifts.
      {"NoteOnLongFirstLine", std::string(150, 'x') + "\nV E 3 1\ns 1 .\nt 3 .\ne 1 3 x\n",
       "net.txt:5: expected the capacity of edge record 1, found \"x\"\n" + LongLineNote(1)},
      {"OneNoteWhenBothSkipsStopInOneLine", std::string(250, 'x') + "\nV E x\n",
       "net.txt:2: expected the vertex count, found \"E\"\n" + LongLineNote(1)},
      {"NoteOnLongSecondLine", "title\n" + std::string(120, 'y') + "\nV E 3 x\n",
       "net.txt:3: expected the vertex count, found \"E\"\n" + LongLineNote(2)},
      {"LineOfExactly100CharactersIsNoted", std::string(100, 'x') + "\nfree\nV E 3 1\n",
       "net.txt:3: expected the vertex count, found \"E\"\n" + LongLineNote(1)},
      {"LineOfSplitRecord", header3(1) + "e 1\n2\n\n\ncap\n",
       "net.txt:10: expected the capacity of edge record 1, found \"cap\""},
  };
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// The comparison is of whole messages, so a change of wording in the reader has to be matched in
// the table above.
TEST_P(RefusalTest, RefusesWithMessage) {
  const RefusalCase& c = GetParam();
  const auto refusal = loadText(c.text);
  // A fatal check, because the next line dereferences the optional and must not run when the text
  // was accepted.
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal, c.message);
  // This compares the optionals themselves, so it also fails if the text is accepted from memory
  // but refused by the first load.
  EXPECT_EQ(loadTextFromMemory(c.text), refusal) << "read from memory";
}

// GoogleTest needs generated test names to be unique and made of letters, digits and underscores,
// so a new case must keep to that in its name.
INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, testing::ValuesIn(refusalCases()), CaseName());

// A read that fails is what each loader says, not the refusal its reader
// makes of the input ending there ("no problem line", "expected the first
// label"): reading a directory descriptor fails with EISDIR.
TEST(RefusalUnreadable, ReadErrorIsRefused) {
  // Opening a directory read-only succeeds on Linux, and only the later read fails, which gives a
  // descriptor with a dependable read error.
  const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // The reason comes from strerror, so the expected text follows the C library's own wording for
  // EISDIR.
  const std::string expected =
      std::string("somewhere: cannot read the file: ") + std::strerror(EISDIR);
  // All three loaders share this one descriptor, so it has to stay open until the last of them has
  // run.
  NetworkInput own(fd);
  // If the loader wrongly reports no refusal, value_or supplies "read"; the comparison then fails
  // with a readable text instead of dereferencing an empty optional.
  EXPECT_EQ(loadNetwork(own, "somewhere").value_or("read"), expected);
  NetworkInput dimacs(fd);
  EXPECT_EQ(loadDimacsNetwork(dimacs, "somewhere", false).value_or("read"), expected);
  // checkFlows prints its refusal instead of returning it, so the text is captured while the
  // lambda checks the return value of 1.
  const std::string checked = captured(
      [fd] { EXPECT_EQ(checkFlows(fd, "somewhere", false, standardOutput, standardOutput), 1); });
  // The printed line is the loaders' message with the program's prefix in front and a newline
  // behind.
  EXPECT_EQ(checked, "maxflow: " + expected + "\n");
  ::close(fd);
}

// On POSIX systems an unlinked file keeps its contents until the last descriptor to it closes, so
// a loader that works from the descriptor alone must still succeed.
TEST(RefusalUnreadable, FileRemovedAfterOpeningIsStillRead) {
  // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char name[] = "/tmp/maxflow-removed-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  // A smallest valid network: two vertices and one edge of capacity 9.
  const std::string text = "t\n\nV E 2 1\ns 1 .\nt 2 .\ne 1 2 9\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Writing leaves the offset at the end of the file. Without the rewind the loader would meet the
  // end at once and refuse the network as empty.
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  ::unlink(name);
  NetworkInput input(fd);
  const auto refusal = loadNetwork(input, "removed");
  ::close(fd);
  // The streamed message is evaluated only when the check fails, which is when the optional holds
  // a value to dereference.
  EXPECT_FALSE(refusal.has_value()) << *refusal;
}

// The plain open in ReadErrorIsRefused gets a descriptor for the same directory; openNetworkFile
// must give -1 for it, just as for a path that does not exist.
TEST(OpenNetworkFile, DirectoryCannotBeOpened) {
  EXPECT_EQ(openNetworkFile("/"), -1);
  EXPECT_EQ(openNetworkFile("/no/such/file"), -1);
}

}  // namespace
