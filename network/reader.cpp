// The reader's second stage: the grammar, the quick path and the refusals.
#include "network/reader.hpp"

#include "network/chunk_scanner.hpp"
#include "network/network.hpp"
#include "network/number_scan.hpp"
#include "network/oddities.hpp"
#include "network/quote.hpp"
#include "network/record_batch.hpp"
#include "processor/builds.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

namespace {

constexpr int LineSkipLimit = 100;
// A label or number longer than this is refused, so that an endless file
// (a device, a pipe) ends in a refusal instead of an endless token.
constexpr std::int64_t TokenLimit = 4096;
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// Thrown to abandon a malformed file; loadNetwork turns it into its result.
struct Refusal {
  std::string message;
  bool tokenMissing = false;  // the end of the file, or no number, where one was expected
};

// What a token position holds, for messages: "the head of edge record 3".
struct Expected {
  const char* what;
  std::int32_t record;  // 0 outside the edge records
};

std::string describe(Expected expected) {
  std::string text = expected.what;
  if (expected.record > 0) {
    text += " of edge record ";
    text += std::to_string(expected.record);
  }
  return text;
}

int digitValue(int c, int base) {
  const int digit = c < 0 ? 255 : DigitValues[static_cast<std::size_t>(c)];
  return digit < base ? digit : -1;
}

std::vector<ReadWarning> warnings;

// A pair of vertices as one number, the same in either direction.
std::size_t pairIndex(std::int32_t a, std::int32_t b) {
  return static_cast<std::size_t>(std::min(a, b)) * MatrixSize +
         static_cast<std::size_t>(std::max(a, b));
}

// -2147483648 has no mirror in 32 bits.
constexpr std::int32_t LowestCapacity = -Int32Max;

// A vertex number from 1 to count making up a whole token, written plainly.
[[gnu::always_inline]] inline bool parseVertexQuickly(const char* p, std::int32_t count,
                                                      std::int32_t& vertex) {
  std::uint32_t value = 0;
  if (!parseShortDecimal(p, value) || value - 1 >= static_cast<std::uint32_t>(count)) {
    return false;
  }
  vertex = static_cast<std::int32_t>(value);
  return true;
}

// A capacity making up a whole token, written plainly with an optional
// minus sign; `after` is where it ends.
[[gnu::always_inline]] inline bool parseCapacityQuickly(const char* p, std::int32_t& amount,
                                                        const char*& after) {
  const bool negative = *p == '-';
  p += negative ? 1 : 0;
  std::uint64_t magnitude = 0;
  if (!parsePlainDecimal(p, magnitude) || magnitude > static_cast<std::uint64_t>(Int32Max)) {
    return false;
  }
  const auto value = static_cast<std::int32_t>(magnitude);
  amount = negative ? -value : value;
  after = p;
  return true;
}

// The first record that replaces an earlier one, and how many do.
struct ReplacementScan {
  std::int64_t count = 0;
  std::optional<RecordPlace> first;
  EdgeRecord edge{};
  std::optional<RecordPlace> earlier;
};

// The grammar of a network file over the chunks of its scanner, from the
// first byte to the last record. Lives for one load.
class Reader {
 public:
  // `trackRecords`: the file cannot be read a second time, so the line of
  // every pair's last record is kept while reading, for the message on a
  // replaced record.
  Reader(int fd, std::string_view fileName, bool trackRecords)
      : in_(fd), name_(fileName), trackRecords_(trackRecords) {}

  // Reads the whole network into the tables; throws a Refusal.
  void readNetworkTokens();

  // Reading the file again from its start, storing nothing: the first
  // record that replaces an earlier one, and the count of all that do when
  // `countAll` (else up to the first).
  ReplacementScan scanForReplacements(bool countAll);

  // What explains a refusal: notes on what was read before it.
  std::string notes(const Refusal& refusal) const;

  // The warnings of a load that was accepted, in the order of their lines.
  std::vector<ReadWarning> sightings() const;

  // `count` records replace earlier ones; the first is `first`, of `edge`,
  // and replaces `earlier`.
  void noteReplacements(std::int64_t count, RecordPlace first, const EdgeRecord& edge,
                        std::optional<RecordPlace> earlier);

  // What the end of the load needs to count the replacing records: the
  // records of capacity 0 (between different vertices) and those from a
  // vertex to itself, and whether they were counted as they came.
  std::int64_t zeroRecords() const { return zeroRecords_; }
  std::int64_t selfLoops() const { return seen_.count(Oddity::SelfLoop); }
  bool tracksRecords() const { return trackRecords_; }

 private:
  [[noreturn]] void refuse(std::int64_t atLine, const std::string& problem,
                           bool tokenMissing = false) const {
    throw Refusal{std::string(name_) + ":" + std::to_string(atLine) + ": " + problem, tokenMissing};
  }

  void skipLine();
  void startToken(Expected expected);
  void readLabel(Expected expected);
  void quoteRestOfToken(Quote& quote);
  [[noreturn]] void refuseNotNumber(Expected expected, Quote& quote);
  [[noreturn]] void refuseOutOfRange(Expected expected, std::int64_t low, std::int64_t high,
                                     const Quote& quote);
  [[noreturn]] void refuseTooLong(Expected expected, const char* kind);
  std::int32_t readNumber(Expected expected, std::int32_t low, std::int32_t high);
  std::int32_t readRecordsQuickly(std::int32_t count, std::int32_t wanted);
  EdgeRecord readRecord(std::int32_t count, std::int32_t record);
  void readHeader(std::int32_t& count, std::int32_t& records, std::int32_t& from, std::int32_t& to);
  void noteNumberEnd(std::string_view number, std::uint64_t value, bool octal);
  void countTrailingTokens(std::int32_t records);
  void storeRecord(const EdgeRecord& edge, std::int32_t record);
  void noteSelfLoop(const EdgeRecord& edge, std::int32_t record);

  ChunkScanner in_;
  std::string_view name_;
  bool trackRecords_;
  std::unordered_map<std::size_t, RecordPlace> lastRecordOf_;

  Oddities seen_;
  bool replacementNoted_ = false;  // the first replacing record is described
  std::int64_t zeroRecords_ = 0;

  // For the notes of a refusal: the last number cut short, the first label
  // that is a number, and whether the header was being read.
  std::string lastCut_;
  std::string numericLabel_;
  bool inHeader_ = false;

  // The line that a skip left at its 100-character bound, or 0. Only one
  // can be: a skip that stops inside a line leaves the next skip in it.
  std::int64_t cutLine_ = 0;
};

// Consumes up to and including the next line feed, but at most 100
// characters; remembers the line when it stops inside it.
void Reader::skipLine() {
  if (in_.peek() < 0) {
    return;
  }
  const std::int64_t line = in_.line();
  for (int taken = 0; taken < LineSkipLimit; ++taken) {
    const int c = in_.peek();
    if (c < 0) {
      return;
    }
    in_.advance();
    if (c == '\n') {
      return;
    }
  }
  if (in_.peek() >= 0 && cutLine_ == 0) {
    cutLine_ = line;
  }
}

std::string Reader::notes(const Refusal& refusal) const {
  std::string notes;
  const std::string name(name_);
  if (cutLine_ != 0) {
    notes += "\n" + name + ":" + std::to_string(cutLine_) +
             ": note: this line has 100 characters or more before its line end; only the first "
             "100 were skipped, and the reading went on from there";
  }
  if (!lastCut_.empty()) {
    notes += "\n" + name + ":" + lastCut_;
  }
  if (!numericLabel_.empty()) {
    notes += "\n" + name + ":" + numericLabel_;
  }
  if (inHeader_ && refusal.tokenMissing && cutLine_ == 0) {
    notes +=
        "\n" + name + ": note: the third line must hold the header: label label VERTICES RECORDS";
  }
  if (in_.carriageReturnsOnly()) {
    notes += "\n" + name +
             ": note: the file has carriage returns and no line feed; lines end at line feeds "
             "only, so it reads as one line";
  }
  return notes;
}

std::vector<ReadWarning> Reader::sightings() const { return seen_.warnings(name_); }

// Skips white space; refuses the file when it ends there.
void Reader::startToken(Expected expected) {
  in_.skipSpace();
  if (in_.peek() < 0) {
    refuse(in_.lastLine(), "expected " + describe(expected) + ", found the end of the file", true);
  }
}

[[noreturn]] void Reader::refuseTooLong(Expected expected, const char* kind) {
  refuse(in_.line(), "expected " + describe(expected) + ", found " + kind + " of more than " +
                         std::to_string(TokenLimit) + " characters");
}

void Reader::readLabel(Expected expected) {
  startToken(expected);
  if (numericLabel_.empty()) {
    const std::string_view label = in_.restOfToken(QuoteLimit);
    if (!label.empty() &&
        std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      numericLabel_ = std::to_string(in_.line()) + ": note: " + describe(expected) + " is " +
                      quoted(label) +
                      ", a number; labels may be missing: numbers are taken by position, and "
                      "the header's lines and every edge record start with a label";
    }
  }
  for (std::int64_t length = 0;; ++length) {
    const int c = in_.peek();
    if (c < 0 || isSpace(c)) {
      return;
    }
    if (length == TokenLimit) {
      refuseTooLong(expected, "a label");
    }
    in_.advance();
  }
}

// Adds the rest of the token at the input position, as far as it is shown.
void Reader::quoteRestOfToken(Quote& quote) {
  for (int c = in_.peek(); c >= 0 && !isSpace(c) && !quote.cut(); c = in_.peek()) {
    quote.add(c);
    in_.advance();
  }
}

// A token holds no line feed, so the line where reading it stopped is the
// line it starts on.
[[noreturn]] void Reader::refuseNotNumber(Expected expected, Quote& quote) {
  quoteRestOfToken(quote);
  refuse(in_.line(), "expected " + describe(expected) + ", found " + quote.shown(), true);
}

[[noreturn]] void Reader::refuseOutOfRange(Expected expected, std::int64_t low, std::int64_t high,
                                           const Quote& quote) {
  refuse(in_.line(), "expected " + describe(expected) + " (from " + std::to_string(low) + " to " +
                         std::to_string(high) + "), found " + quote.shown());
}

// Reads an integer with an optional sign whose base its prefix chooses
// (0x hexadecimal, 0 octal, else decimal). It ends at the first character
// that is not a digit of its base, which then starts the next token.
std::int32_t Reader::readNumber(Expected expected, std::int32_t low, std::int32_t high) {
  startToken(expected);
  Quote quote;
  std::int64_t length = 0;
  auto take = [this, &quote, &length](int c) {
    quote.add(c);
    in_.advance();
    ++length;
  };
  int c = in_.peek();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    take(c);
    c = in_.peek();
  }
  int base = 10;
  if (c == '0') {
    take(c);
    c = in_.peek();
    base = 8;
    if (c == 'x' || c == 'X') {
      take(c);
      c = in_.peek();
      base = 16;
      if (digitValue(c, base) < 0) {
        refuseNotNumber(expected, quote);
      }
    }
  } else if (digitValue(c, base) < 0) {
    refuseNotNumber(expected, quote);
  }
  // Past this bound the value is out of range whatever follows.
  constexpr std::uint64_t Beyond = std::uint64_t{1} << 32;
  std::uint64_t magnitude = 0;
  for (int digit = digitValue(c, base); digit >= 0; digit = digitValue(c, base)) {
    if (length == TokenLimit) {
      refuseTooLong(expected, "a number");
    }
    take(c);
    magnitude = std::min(
        magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit), Beyond);
    c = in_.peek();
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) {
    refuseOutOfRange(expected, low, high, quote);
  }
  if (base == 8 || (c >= 0 && !isSpace(c))) {
    noteNumberEnd(quote.text(), magnitude, base == 8);
  }
  return static_cast<std::int32_t>(value);
}

// A number read so far, `number`, of value `value` (its sign aside): warns
// when it was octal and reads otherwise as decimal, or when the token goes
// on after it (unless the octal warning said so: the digits 8 and 9).
void Reader::noteNumberEnd(std::string_view number, std::uint64_t value, bool octal) {
  const std::string_view rest = in_.restOfToken(QuoteLimit);
  const std::string_view digitsAfter = rest.substr(
      0, static_cast<std::size_t>(
             std::find_if(rest.begin(), rest.end(), [](char c) { return c < '0' || c > '9'; }) -
             rest.begin()));
  bool octalSaysIt = false;
  if (octal) {
    // The digits as a reader of decimal would take them: those read (after
    // any sign) and the decimal digits that follow.
    std::uint64_t decimal = 0;
    for (const std::string_view part : {number.substr(number.find('0')), digitsAfter}) {
      for (const char c : part) {
        decimal =
            std::min(decimal * 10 + static_cast<std::uint64_t>(c - '0'), std::uint64_t{1} << 40);
      }
    }
    if (decimal != value) {
      if (seen_.sight(Oddity::OctalNumber)) {
        seen_.describe(Oddity::OctalNumber, in_.line(),
                       octalText(number, digitsAfter, value, decimal, rest));
      }
      octalSaysIt = !digitsAfter.empty();
    }
  }
  if (rest.empty()) {
    return;
  }
  if (!octalSaysIt && seen_.sight(Oddity::CutNumber)) {
    seen_.describe(Oddity::CutNumber, in_.line(), cutNumberText(number, rest));
  }
  lastCut_ = std::to_string(in_.line()) + ": " + cutNumberNote(number, rest);
}

// Sixteen records as the widest build parses them.
RecordBatch batch;

// The common case of the records: four plain tokens each, ending inside the
// chunk, found through the token index, between two different vertices and
// of a capacity other than 0. Reads and stores up to `wanted` of them and
// returns how many; stops, consuming nothing more, at anything else, which
// is left to readRecord and storeRecord, so that what they note costs this
// loop nothing. Where the build has a parser of sixteen records, they are
// taken sixteen at a time while all sixteen have the common form. Which
// records replace earlier ones is told at the end of the load: telling it
// here would read the capacity table, whose entry for a random pair is
// seldom in the cache.
std::int32_t Reader::readRecordsQuickly(std::int32_t count, std::int32_t wanted) {
  // A position inside a token ("3;" read as far as 3) is left to readRecord.
  if (in_.insideToken()) {
    return 0;
  }
  const std::span<const std::uint16_t> starts = in_.tokenStartsAhead();
  const char* chunk = ChunkScanner::chunk();
  const char* at = in_.position();
  std::size_t t = 0;
  std::int32_t done = 0;
  const auto sixteen = buildInUse().sixteenRecords;
  // After sixteen records that are not all of the common form, so many
  // go one by one before the next try.
  std::int32_t oneByOne = 0;
  // A token after the record shows that the record ends in this chunk.
  while (done < wanted && t + 4 < starts.size()) {
    if (oneByOne == 0 && sixteen != nullptr && done + 16 <= wanted && t + 64 < starts.size()) {
      if (sixteen(chunk, starts.data() + t, count, batch)) {
        for (int r = 0; r < 16; ++r) {
          storeEdge(batch.tail[r], batch.head[r], batch.amount[r]);
        }
        at = chunk + batch.end;
        t += 64;
        done += 16;
        continue;
      }
      oneByOne = 16;
    }
    EdgeRecord edge{};
    const char* after = nullptr;
    if (starts[t + 1] - starts[t] > TokenLimit ||
        !parseVertexQuickly(chunk + starts[t + 1], count, edge.tail) ||
        !parseVertexQuickly(chunk + starts[t + 2], count, edge.head) ||
        !parseCapacityQuickly(chunk + starts[t + 3], edge.amount, after) ||
        edge.tail == edge.head || edge.amount == 0) {
      break;
    }
    storeEdge(edge.tail, edge.head, edge.amount);
    at = after;
    t += 4;
    ++done;
    oneByOne -= oneByOne > 0 ? 1 : 0;
  }
  in_.moveTo(at, t);
  return done;
}

EdgeRecord Reader::readRecord(std::int32_t count, std::int32_t record) {
  readLabel({"the label", record});
  EdgeRecord edge{};
  edge.tail = readNumber({"the tail", record}, 1, count);
  edge.head = readNumber({"the head", record}, 1, count);
  edge.amount = readNumber({"the capacity", record}, LowestCapacity, Int32Max);
  return edge;
}

void Reader::readHeader(std::int32_t& count, std::int32_t& records, std::int32_t& from,
                        std::int32_t& to) {
  skipLine();
  skipLine();
  inHeader_ = true;
  readLabel({"the first label of the header", 0});
  readLabel({"the second label of the header", 0});
  count = readNumber({"the vertex count", 0}, 1, MaxVertexCount);
  records = readNumber({"the edge count", 0}, Int32Min, Int32Max);
  inHeader_ = false;
  if (records <= 0 && seen_.sight(Oddity::NoRecords)) {
    seen_.describe(Oddity::NoRecords, in_.line(), noRecordsText(records));
  }
  readLabel({"the label before the source", 0});
  from = readNumber({"the source", 0}, 1, count);
  readLabel({"the label after the source", 0});
  readLabel({"the label before the sink", 0});
  to = readNumber({"the sink", 0}, 1, count);
  if (from == to && seen_.sight(Oddity::SourceIsSink)) {
    seen_.describe(Oddity::SourceIsSink, in_.line(), sourceIsSinkText(to));
  }
  readLabel({"the label after the sink", 0});
}

// Stores a record that the careful path read, after noting a record from a
// vertex to itself. When the file cannot be read again, the last record of
// every pair is kept with its line, to tell the records that replace
// earlier ones as they come.
void Reader::storeRecord(const EdgeRecord& edge, std::int32_t record) {
  const bool selfLoop = edge.tail == edge.head;
  if (selfLoop) {
    noteSelfLoop(edge, record);
  } else if (trackRecords_) {
    const std::int64_t line = in_.line();
    const auto [earlier, isNew] = lastRecordOf_.try_emplace(pairIndex(edge.tail, edge.head));
    if (!isNew) {
      noteReplacements(1, {record, line}, edge, earlier->second);
    }
    earlier->second = {record, line};
  } else {
    zeroRecords_ += edge.amount == 0 ? 1 : 0;
  }
  storeEdge(edge.tail, edge.head, edge.amount);
}

// A record that runs to its own tail.
void Reader::noteSelfLoop(const EdgeRecord& edge, std::int32_t record) {
  if (seen_.sight(Oddity::SelfLoop)) {
    seen_.describe(Oddity::SelfLoop, in_.line(), selfLoopText(record, edge.tail));
  }
}

void Reader::noteReplacements(std::int64_t count, RecordPlace first, const EdgeRecord& edge,
                              std::optional<RecordPlace> earlier) {
  seen_.add(Oddity::ReplacedRecord, count);
  if (!replacementNoted_) {
    replacementNoted_ = true;
    seen_.describe(Oddity::ReplacedRecord, first.line,
                   replacementText(first.record, edge, earlier));
  }
}

ReplacementScan Reader::scanForReplacements(bool countAll) {
  std::int32_t count = 0;
  std::int32_t records = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  readHeader(count, records, from, to);
  // Before the first replacing record every pair is named once, so the
  // place kept for it is its last record.
  std::unordered_map<std::size_t, RecordPlace> placeOf;
  ReplacementScan scan;
  for (std::int32_t record = 1; record <= records; ++record) {
    const EdgeRecord edge = readRecord(count, record);
    if (edge.tail == edge.head) {
      continue;
    }
    const auto [place, isNew] =
        placeOf.try_emplace(pairIndex(edge.tail, edge.head), RecordPlace{record, in_.line()});
    if (isNew) {
      continue;
    }
    ++scan.count;
    if (!scan.first) {
      scan.first = RecordPlace{record, in_.line()};
      scan.edge = edge;
      scan.earlier = place->second;
      if (!countAll) {
        break;
      }
    }
  }
  return scan;
}

// Counts the tokens after the last record, which the header does not count
// and nothing reads.
void Reader::countTrailingTokens(std::int32_t records) {
  in_.skipSpace();
  if (in_.peek() < 0) {
    return;
  }
  const std::int64_t line = in_.line();
  std::int64_t tokens = 0;
  for (int c = in_.peek(); c >= 0; c = in_.peek()) {
    ++tokens;
    while (c >= 0 && !isSpace(c)) {
      in_.advance();
      c = in_.peek();
    }
    in_.skipSpace();
  }
  seen_.sight(Oddity::TrailingText);
  seen_.describe(Oddity::TrailingText, line, trailingText(tokens, records));
}

void Reader::readNetworkTokens() {
  std::int32_t count = 0;
  std::int32_t records = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  readHeader(count, records, from, to);

  vertexCount = count;
  edgeCount = records;
  source = from;
  sink = to;
  clearTables(count);
  for (std::int32_t record = 1; record <= records;) {
    if (!trackRecords_) {
      record += readRecordsQuickly(count, records - record + 1);
    }
    if (record <= records) {
      storeRecord(readRecord(count, record), record);
      ++record;
    }
  }
  countTrailingTokens(records);
}

}  // namespace

namespace {

// Whether the file can be read again from its start.
bool canReadAgain(int fd) { return ::lseek(fd, 0, SEEK_CUR) >= 0; }

// The records that replace earlier ones, told from what the load left:
// with no record of capacity 0, every pair that records named is joined in
// the table, so the records beyond those pairs and the self-loops replace
// earlier ones. Which is the first, and the count when a record of capacity
// 0 hid a pair, come from reading the file again, which only a file with
// such records pays.
void noteReplacedRecords(int fd, std::string_view fileName, Reader& reader) {
  std::optional<std::int64_t> count;
  if (reader.zeroRecords() == 0) {
    count = std::int64_t{std::max(edgeCount, 0)} - reader.selfLoops() - joinedPairCount();
    if (*count == 0) {
      return;
    }
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    return;
  }
  Reader again(fd, fileName, false);
  try {
    const ReplacementScan scan = again.scanForReplacements(!count);
    if (scan.first) {
      reader.noteReplacements(count ? *count : scan.count, *scan.first, scan.edge, scan.earlier);
    }
  } catch (const Refusal&) {  // the file changed since: nothing to say of it
  } catch (const UnreadableFile&) {
  }
}

}  // namespace

const std::vector<ReadWarning>& lastLoadWarnings() { return warnings; }

std::optional<std::string> loadNetwork(int fd, std::string_view fileName) {
  warnings.clear();
  Reader reader(fd, fileName, !canReadAgain(fd));
  try {
    reader.readNetworkTokens();
  } catch (const Refusal& refusal) {
    return refusal.message + reader.notes(refusal);
  } catch (const UnreadableFile& failure) {
    return std::string(fileName) + ": cannot read the file: " + std::strerror(failure.error) +
           reader.notes(Refusal{});
  }
  if (!reader.tracksRecords()) {
    noteReplacedRecords(fd, fileName, reader);
  }
  warnings = reader.sightings();
  return std::nullopt;
}

int openNetworkFile(const char* fileName) {
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
