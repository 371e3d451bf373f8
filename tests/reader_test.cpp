// The reader: what accepted files put in the tables.
#include "network/reader.hpp"
#include "network/chunk_scanner.hpp"
#include "network/network.hpp"
#include "network/oddities.hpp"
#include "processor/builds.hpp"
#include "testing/stream_reader.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/build_names.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/network_texts.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

struct Entry {
  std::int32_t from;
  std::int32_t to;
  std::int32_t value;
};

struct ReaderCase {
  const char* name;
  std::string text;
  std::int32_t vertices;
  std::int32_t edges;
  std::int32_t from;
  std::int32_t to;
  std::vector<Entry> capacities;  // entries that must hold after loading
};

void PrintTo(const ReaderCase& tested, std::ostream* out) { *out << tested.name; }

const std::string& Sample = SampleNetwork;

std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
}

const std::vector<Entry> SampleEntries = {{1, 2, 3}, {2, 1, -3}, {1, 3, 2},  {2, 4, 2},
                                          {3, 4, 3}, {2, 3, 1},  {3, 2, -1}, {1, 4, 0}};

std::vector<ReaderCase> readerCases() {
  return {
      {"Sample", Sample, 4, 5, 1, 4, SampleEntries},
      {"CrLfLineEnds", withCrLf(Sample), 4, 5, 1, 4, SampleEntries},
      {"NoFinalLineEnd", Sample.substr(0, Sample.size() - 1), 4, 5, 1, 4, SampleEntries},
      {"OctalAndHexCapacities",
       header3(4) + "e 1 2 010\ne 2 3 0x10\ne 1 3 0X1a\ne 3 3 0777\n",
       3,
       4,
       1,
       3,
       {{1, 2, 8}, {2, 3, 16}, {1, 3, 26}, {3, 3, -511}}},
      {"SignedNumbers",
       header3(3) + "e 1 2 -7\ne +2 +3 +5\ne 1 3 -010\n",
       3,
       3,
       1,
       3,
       {{1, 2, -7}, {2, 1, 7}, {2, 3, 5}, {1, 3, -8}, {3, 1, 8}}},
      {"LargestMagnitudes",
       header3(2) + "e 1 2 2147483647\ne 2 3 -2147483647\n",
       3,
       2,
       1,
       3,
       {{1, 2, 2147483647}, {2, 1, -2147483647}, {2, 3, -2147483647}, {3, 2, 2147483647}}},
      // "09" is 0 then the label "9"; "3e" is 3 then the label "e".
      {"NumberEndsAtFirstNonDigit",
       header3(3) + "e 1 2 09 2 3 4e 1 3 0x1Fz 3 1 6\n",
       3,
       3,
       1,
       3,
       {{1, 2, 0}, {2, 3, 4}, {1, 3, 31}}},
      {"LabelJoinedToNumber", "t\n\nV E 3 1\ns 2;\nt 3;\ne 1 3 5;", 3, 1, 2, 3, {{1, 3, 5}}},
      {"SplitAndSharedRecordLines",
       header3(3) + "e 1\n2\n\n3 e 2 3 2 e\t1\v3\f4",
       3,
       3,
       1,
       3,
       {{1, 2, 3}, {2, 3, 2}, {1, 3, 4}}},
      {"LaterRecordReplacesPair",
       header3(2) + "e 1 2 3\ne 2 1 5\n",
       3,
       2,
       1,
       3,
       {{2, 1, 5}, {1, 2, -5}}},
      {"ZeroCapacityRemovesEdge",
       header3(2) + "e 1 2 3\ne 2 1 0\n",
       3,
       2,
       1,
       3,
       {{1, 2, 0}, {2, 1, 0}}},
      {"NegativeCapacityIsReverseEdge",
       header3(1) + "e 1 2 -4\n",
       3,
       1,
       1,
       3,
       {{1, 2, -4}, {2, 1, 4}}},
      {"SelfLoopStoresNegative", header3(1) + "e 2 2 5\n", 3, 1, 1, 3, {{2, 2, -5}}},
      {"NoRecordsWhenEdgeCountNotPositive",
       "t\n\nV E 3 -2\ns 1 .\nt 3 .\ne 1 2 x y z",
       3,
       -2,
       1,
       3,
       {{1, 2, 0}}},
      {"TextAfterLastRecordIgnored",
       header3(1) + "e 1 2 3\nnot a record ! 0x\n",
       3,
       1,
       1,
       3,
       {{1, 2, 3}}},
      {"SourceEqualsSink", "t\n\nV E 3 0\ns 2 .\nt 2 .\n", 3, 0, 2, 2, {}},
      {"LongAndOddLabels",
       "t\n\nvertices-in-this-network edges\xC3\xA9 3 1\nla\0bel 1 .\nt 3 \x01\n"
       "a-label-of-more-than-eleven-characters 1 3 9\n"s,
       3,
       1,
       1,
       3,
       {{1, 3, 9}}},
      {"LargestNetwork",
       "t\n\nV E 902 1\ns 1 .\nt 902 .\ne 902 1 7\n",
       902,
       1,
       1,
       902,
       {{902, 1, 7}, {1, 902, -7}}},
      // 150 characters: the first skip stops after 100, the second ends the
      // line, so the real second line holds the header.
      {"LongFirstLineShiftsTokens",
       std::string(150, 'x') + "\nlab lab 3 1\ns 1 .\nt 3 .\ne 1 3 7\n",
       3,
       1,
       1,
       3,
       {{1, 3, 7}}},
      {"LabelOf4096Characters",
       header3(1) + std::string(4096, 'w') + " 1 3 7\n",
       3,
       1,
       1,
       3,
       {{1, 3, 7}}},
      {"NumberOf4096Characters",
       header3(1) + "e 1 3 " + std::string(4095, '0') + "7\n",
       3,
       1,
       1,
       3,
       {{1, 3, 7}}},
      // 99 characters then CR LF: without its carriage return the line is
      // exactly 100 characters, so the first skip takes it whole.
      {"CarriageReturnNotCountedInSkip",
       std::string(99, 'x') + "\r\nfree\r\nV E 3 1\r\ns 1 .\r\nt 3 .\r\ne 1 3 7\r\n",
       3,
       1,
       1,
       3,
       {{1, 3, 7}}},
  };
}

class ReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, LoadsNetwork) {
  const ReaderCase& c = GetParam();
  loadValid(c.text);
  EXPECT_EQ(vertexCount, c.vertices);
  EXPECT_EQ(edgeCount, c.edges);
  EXPECT_EQ(source, c.from);
  EXPECT_EQ(sink, c.to);
  for (const Entry& e : c.capacities) {
    EXPECT_EQ(capacity[e.from][e.to], e.value) << "capacity[" << e.from << "][" << e.to << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, testing::ValuesIn(readerCases()), CaseName());

TEST(ReaderReload, ClearsWhatEarlierLoadsWrote) {
  loadValid(Sample);
  pushFlow(1, 2, 3);
  loadValid("t\n\nV E 4 0\ns 1 .\nt 4 .\n");
  for (std::int32_t i = 1; i <= 4; ++i) {
    for (std::int32_t j = 1; j <= 4; ++j) {
      EXPECT_EQ(capacity[i][j], 0) << i << "," << j;
      EXPECT_EQ(settledFlow()[i][j], 0) << i << "," << j;
    }
  }
}

// A file that ends in the middle of its last line, before its last record,
// read after one that went on: the chunk and its token index still hold the
// longer file past the end, and none of it may be read as the missing
// record.
TEST(ReaderReload, EndOfFileLeavesNoTokensOfAnEarlierFile) {
  const std::string shorter = " t\n\nV E 3 4\ns 1 .\nt 3 .\ne 1 2 4\ne 1 3 3\ne 2 3 2";
  loadValid(shorter + "\ne 2 1 7\n");
  const auto refusal = loadText(shorter, "short.txt");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal,
            "short.txt:8: expected the label of edge record 4, found the end of the file");
}

// At the end of the file no token is ahead, whatever the index held: in a
// file of more than a chunk, the starts of the chunk before were read as
// the tokens of a missing last record (and the program crashed).
TEST(ReaderChunks, NoTokenIsAheadAtTheEndOfTheFile) {
  const int fd = ::memfd_create("tokens", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "x y", 3), 3);
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  NetworkInput input(fd);
  ChunkScanner in(input);
  while (in.peek() >= 0) {
    in.tokenStartsAhead();  // as the reader's quick path asks at every record
    in.advance();
  }
  EXPECT_TRUE(in.tokenStartsAhead().empty());
  ::close(fd);
}

// The pairs of different vertices that the capacity table joins, each as
// (lower, higher).
std::vector<std::pair<int, int>> pairsJoinedInTable() {
  std::vector<std::pair<int, int>> pairs;
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = a + 1; b <= vertexCount; ++b) {
      if (capacity[a][b] != 0) {
        pairs.emplace_back(a, b);
      }
    }
  }
  return pairs;
}

struct PairCase {
  const char* name;
  const char* records;  // edge records of a 4-vertex network
  bool listed;          // whether the list of joined pairs stays exact
};

// The list of joined pairs, which the search of sparse networks makes its
// lists from, holds exactly the pairs of the table, each once, or is
// withdrawn.
TEST(JoinedPairs, FollowEveryRecord) {
  const std::vector<PairCase> cases = {
      {"distinct", "e 1 2 5 e 2 3 5 e 4 1 -2", true},
      {"same pair replaced", "e 1 2 5 e 1 2 7", true},
      {"reversed record replaces", "e 1 2 5 e 2 1 7", true},
      {"self loop joins nothing", "e 2 2 5 e 1 2 5", true},
      {"zero joins nothing", "e 1 2 0 e 2 3 0", true},
      {"zero parts a pair", "e 1 2 5 e 2 3 4 e 2 1 0", false},
      {"parted pair joined again", "e 1 2 5 e 1 2 0 e 2 1 3", false},
  };
  for (const PairCase& pairCase : cases) {
    SCOPED_TRACE(pairCase.name);
    const std::string records = pairCase.records;
    const auto count = std::count(records.begin(), records.end(), 'e');
    loadValid("t\n\nV E 4 " + std::to_string(count) + "\ns 1 .\nt 4 .\n" + records + "\n");
    const auto pairs = joinedPairs();
    ASSERT_EQ(pairs.has_value(), pairCase.listed);
    if (pairs) {
      std::vector<std::pair<int, int>> listed;
      for (const JoinedPair pair : *pairs) {
        listed.emplace_back(std::min(pair.tail, pair.head), std::max(pair.tail, pair.head));
      }
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(listed, pairsJoinedInTable());
    }
  }
}

TEST(JoinedPairs, WithdrawnWhenMorePairsThanTheListHolds) {
  // 520 vertices, every pair joined: 134,940 pairs.
  loadValid(generateNetwork({NetworkShape::Dense, 520, 0, 0, 1, 5, 31}));
  EXPECT_FALSE(joinedPairs().has_value());
  loadValid(generateNetwork({NetworkShape::Dense, 500, 0, 0, 1, 5, 32}));
  ASSERT_TRUE(joinedPairs().has_value());
  EXPECT_EQ(joinedPairs()->size(), pairsJoinedInTable().size());
}

// Puts `token` so that it starts `before` bytes ahead of the first chunk's end.
std::string straddling(const std::string& token, std::size_t before) {
  std::string text = header3(2) + "e 1 2";
  text.append(ReadChunkSize - before - text.size(), ' ');
  return text + token + " e 2 3 5\n";
}

TEST(ReaderChunks, TokensStraddlingChunkBoundary) {
  for (std::size_t before = 1; before <= 8; ++before) {
    SCOPED_TRACE("token starts " + std::to_string(before) + " bytes before the boundary");
    loadValid(straddling(" 0x7fffFFFF", before));
    EXPECT_EQ(capacity[1][2], 2147483647);
    EXPECT_EQ(capacity[2][3], 5);
  }
}

TEST(ReaderChunks, CarriageReturnsAcrossChunksAreDropped) {
  std::string text = header3(1) + "e 1 2";
  text.append(ReadChunkSize - text.size() - 1, '\r');
  text += " 1\r\r\r2\r\n";  // "1" then CRs then "2" read as 12
  loadValid(text);
  EXPECT_EQ(capacity[1][2], 12);
}

// DIMACS and flow files keep a carriage return that does not end a line,
// for their readers to refuse: a run of them that the end of a chunk splits
// is held until the next chunk shows what follows.
TEST(ReaderChunks, CarriageReturnsEndLinesOnlyAcrossChunks) {
  struct Case {
    const char* name;
    std::string endOfChunk;
    std::string startOfNext;
    std::string read;
  };
  const Case cases[] = {
      {"then a line feed", "1\r", "\n2", "1\n2"},
      {"then a digit", "1\r", "2", "1\r2"},
      {"a run split before its line feed", "1\r\r", "\r\n2", "1\n2"},
      {"a run split before a digit", "1\r\r", "\r2", "1\r\r\r2"},
      {"at the end of the file", "1\r\r", "", "1"},
      {"before a line feed in the same chunk", "1\r\n", "\r\r\n2\r", "1\n\n2"},
      {"inside a line in the same chunk", "1\r3", "\n", "1\r3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string padding(ReadChunkSize - c.endOfChunk.size(), 'x');
    const std::string text = padding + c.endOfChunk + c.startOfNext;
    NetworkInput input{std::string_view(text)};
    ChunkScanner in(input, CarriageReturns::EndLinesOnly);
    std::string read;
    for (int b = in.peek(); b >= 0; b = in.peek()) {
      read += static_cast<char>(b);
      in.advance();
    }
    EXPECT_EQ(read, padding + c.read);
  }
}

TEST(ReaderChunks, ManyRecordsOverManyChunks) {
  std::string text = "t\n\nV E 902 200000\ns 1 .\nt 902 .\n";
  for (int r = 0; r < 200000; ++r) {
    const int a = 1 + r % 902;
    const int b = 1 + (r * 7 + 3) % 902;
    text += "edge " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(r) + "\n";
  }
  ASSERT_GT(text.size(), 3 * ReadChunkSize);
  loadValid(text);
  const int last = 199999;
  EXPECT_EQ(capacity[1 + (last * 7 + 3) % 902][1 + last % 902], -last);
}

// What a load left: its refusal or its warnings, the counts and the
// capacities over the network's vertices.
std::string loaded(const std::optional<std::string>& refusal) {
  if (refusal) {
    return *refusal;
  }
  std::ostringstream seen;
  for (const ReadWarning& warning : lastLoadWarnings()) {
    seen << warning.place << ": " << warning.text << "\n";
  }
  seen << vertexCount << " " << edgeCount << " " << source << " " << sink << "\n";
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      seen << capacity[a][b] << " ";
    }
  }
  return seen.str();
}

// The page's engine reads from memory: every chunk, every refill, the
// second reading that finds the replaced records, and the refusals with
// their notes read as from a file.
TEST(ReaderInput, MemoryReadsAsAFile) {
  std::string replacing = "t\n\nV E 60 30000\ns 1 .\nt 60 .\n";
  for (int r = 0; r < 30000; ++r) {
    replacing += "e " + std::to_string(1 + r % 60) + " " + std::to_string(1 + (r * 7 + 3) % 60) +
                 " " + std::to_string(r % 1000) + "\r\n";
  }
  ASSERT_GT(replacing.size(), 3 * ReadChunkSize);
  const std::string longFirstLine = std::string(150, 'x') + "\nV E 3 1\ns 1 .\nt 3 .\ne 1 3 x\n";
  for (const std::string& text :
       {replacing, longFirstLine, replacing.substr(0, 200000), std::string()}) {
    const std::string fromFile = loaded(loadText(text));
    EXPECT_EQ(loaded(loadTextFromMemory(text)), fromFile);
  }
  EXPECT_EQ(loaded(loadDimacsTextFromMemory("")), loaded(loadDimacsText("")));
  std::vector<DimacsArc> arcs;
  std::int32_t nodes = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const std::string text = randomDimacsNetwork(seed, 12, arcs, nodes, true);
    const std::string fromFile = loaded(loadDimacsText(text));
    EXPECT_EQ(loaded(loadDimacsTextFromMemory(text)), fromFile);
    const std::string cut = text.substr(0, text.size() / 2) + "x";
    EXPECT_EQ(loaded(loadDimacsTextFromMemory(cut)), loaded(loadDimacsText(cut)));
  }
}

// A number written in a random one of the forms the format allows.
std::string writtenInSomeBase(std::int64_t value, std::mt19937_64& random) {
  const std::string sign = value < 0 ? "-" : (random() % 4 == 0 ? "+" : "");
  const auto magnitude = static_cast<unsigned long long>(value < 0 ? -value : value);
  std::ostringstream text;
  switch (random() % 4) {
    case 0:
      text << sign << "0" << std::oct << magnitude;
      break;
    case 1:
      text << sign << (random() % 2 == 0 ? "0x" : "0X")
           << (random() % 2 == 0 ? std::nouppercase : std::uppercase) << std::hex << magnitude;
      break;
    default:
      text << sign << magnitude;
  }
  return text.str();
}

std::string someSeparator(std::mt19937_64& random) {
  const char* separators[] = {" ", " ", " ", "\n", "\r\n", "\t", "  \n ", "\v", "\f"};
  return separators[random() % std::size(separators)];
}

// A large network whose numbers take every form, with every kind of white
// space between them, so that many records cross chunk boundaries.
std::string variedNetwork(std::uint64_t seed, std::int32_t n, std::int32_t records) {
  std::mt19937_64 random(seed);
  std::string text = "varied\nnumbers\nV E " + std::to_string(n) + " " + std::to_string(records) +
                     "\ns 1 .\nt " + std::to_string(n) + " .\n";
  const char* labels[] = {"e", "edge", "a-long-label-of-many-characters", "x\x80\xff"};
  for (std::int32_t r = 0; r < records; ++r) {
    const auto vertex = [&] {
      return static_cast<std::int64_t>(1 + random() % static_cast<std::uint64_t>(n));
    };
    const std::int64_t widest = random() % 3 == 0 ? 2147483647 : 1000;
    const auto amount =
        static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * widest + 1)) - widest;
    text += labels[random() % std::size(labels)] + someSeparator(random) +
            writtenInSomeBase(vertex(), random) + someSeparator(random) +
            writtenInSomeBase(vertex(), random) + someSeparator(random) +
            writtenInSomeBase(amount, random) + someSeparator(random);
  }
  return text;
}

// The capacity table over vertices 1 to n, copied out of the tables.
std::vector<std::int32_t> capacityTable(std::int32_t n) {
  std::vector<std::int32_t> table;
  for (std::int32_t a = 1; a <= n; ++a) {
    table.insert(table.end(), capacity[a] + 1, capacity[a] + n + 1);
  }
  return table;
}

// Every build this processor has; the start-up choice is put back after
// each test.
class ReaderDifferential : public testing::TestWithParam<Build> {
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

TEST_P(ReaderDifferential, MatchesStreamExtractionOnEveryNumberForm) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::int32_t n = seed % 2 == 0 ? 902 : 37;
    const std::string text = variedNetwork(seed, n, 30000);
    ASSERT_GT(text.size(), 4 * ReadChunkSize);
    std::istringstream in(text);
    ASSERT_EQ(readNetworkByStream(in), std::nullopt);
    ASSERT_TRUE(in) << "the stream could not read the records";
    const std::vector<std::int32_t> expected = capacityTable(n);
    loadValid(text);
    EXPECT_EQ(vertexCount, n);
    const std::vector<std::int32_t> loaded = capacityTable(n);
    for (std::size_t at = 0; at < loaded.size(); ++at) {
      ASSERT_EQ(loaded[at], expected[at]) << "capacity[" << 1 + at / static_cast<std::size_t>(n)
                                          << "][" << 1 + at % static_cast<std::size_t>(n) << "]";
    }
  }
}

std::vector<std::string> warningLines() {
  std::vector<std::string> lines;
  for (const ReadWarning& warning : lastLoadWarnings()) {
    lines.push_back(warning.place + ": " + warning.text);
  }
  return lines;
}

// Records of the common form, which the widest build reads sixteen at a
// time, with one record of another form among them at every place of a
// group of sixteen and beyond: the group that holds it goes record by
// record, and every build reads what the stream reads, with the same
// warnings.
TEST_P(ReaderDifferential, OneUnusualRecordAmongCommonOnes) {
  const std::vector<std::string> unusual = {
      "e 010 2 5",
      "e 1 0x2 5",
      "e +1 2 5",
      "e 1 2 -5",
      "e 1 2 +5",
      "e 1 2 123456789",
      "e 1 2 2147483647",
      "e 1 2 0",
      "e 3 3 7",
      "e  1 2 5",
      "e 1\t2\v5",
      "e 1 2 5  ",
      "a-long-label-of-many-characters 1 2 5",
      "e 1 2 05",
      "e 1 2 99999999",
      "e 60 59 1",
      "e 001 2 5",
  };
  std::mt19937_64 random(7);
  std::vector<std::string> common;
  for (int r = 0; r < 80; ++r) {
    const auto tail = 1 + random() % 60;
    const auto head = 1 + (tail + random() % 59) % 60;
    const auto digits = 1 + random() % 8;
    std::uint64_t amount = 1 + random() % 9;
    for (std::uint64_t d = 1; d < digits; ++d) {
      amount = amount * 10 + random() % 10;
    }
    common.push_back("e " + std::to_string(tail) + " " + std::to_string(head) + " " +
                     std::to_string(amount));
  }
  for (const std::string& odd : unusual) {
    for (const std::size_t place : {0U, 1U, 7U, 15U, 16U, 17U, 31U, 47U, 79U}) {
      SCOPED_TRACE(testing::PrintToString(odd) + " as record " + std::to_string(place + 1));
      std::string text = "t\n\nV E 60 80\ns 1 .\nt 60 .\n";
      for (std::size_t r = 0; r < common.size(); ++r) {
        text += (r == place ? odd : common[r]) + "\n";
      }
      std::istringstream in(text);
      ASSERT_EQ(readNetworkByStream(in), std::nullopt);
      const std::vector<std::int32_t> expected = capacityTable(60);
      loadValid(text);
      ASSERT_EQ(capacityTable(60), expected);
      const std::vector<std::string> warned = warningLines();
      useBuild(builds().back());
      loadValid(text);
      useBuild(GetParam());
      EXPECT_EQ(warned, warningLines());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, ReaderDifferential, testing::ValuesIn(builds()), buildName);

}  // namespace
