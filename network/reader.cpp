#include "network/reader.hpp"

#include "network/network.hpp"
#include "network/number_scan.hpp"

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

namespace {

constexpr int LineSkipLimit = 100;
// How much of an offending token a refusal quotes.
constexpr std::size_t QuoteLimit = 40;
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// The current chunk, with its carriage returns already removed. The
// padding lets quick scans read a little past its end.
constexpr std::size_t ChunkPadding = 64;
alignas(64) char chunk[ReadChunkSize + ChunkPadding];
const char* pos = chunk;
const char* end = chunk;
bool endOfFile = false;
int inputFd = -1;
std::string_view inputName;

// Offsets in the chunk of every byte that starts a token (is not white
// space and follows white space), so that the quick path finds the parts
// of a record without walking through them.
std::uint16_t tokenStarts[ReadChunkSize / 2 + 1];
std::int32_t tokenCount = 0;
std::int32_t nextToken = 0;  // no earlier entry lies at or after pos
bool spaceBeforeChunk = true;

// Lines are counted only when a message needs them: linesBefore counts the
// line feeds before countedTo, which only moves forward.
std::int64_t linesBefore = 0;
const char* countedTo = chunk;
bool endedWithLineFeed = false;   // the last byte read so far is a line feed
std::int64_t chunkLineFeeds = 0;  // in the whole chunk, counted with the index

// Largest vertex count loaded so far: table entries beyond it were never
// written and are still zero.
std::int32_t dirtyExtent = 0;

// Thrown to abandon a malformed file; loadNetwork turns it into its result.
struct Refusal {
  std::string message;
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

[[noreturn]] void refuse(std::int64_t atLine, const std::string& problem) {
  throw Refusal{std::string(inputName) + ":" + std::to_string(atLine) + ": " + problem};
}

[[noreturn]] void refuseUnreadable(int error) {
  throw Refusal{std::string(inputName) + ": cannot read the file: " + std::strerror(error)};
}

// The line of the byte at p, at or after every earlier call's p.
std::int64_t lineAt(const char* p) {
  linesBefore += std::count(countedTo, p, '\n');
  countedTo = p;
  return linesBefore + 1;
}

void indexTokens() {
  const auto length = static_cast<std::size_t>(end - chunk);
  std::int32_t count = 0;
  chunkLineFeeds = 0;
  std::uint64_t spaceBefore = spaceBeforeChunk ? 1 : 0;
  for (std::size_t base = 0; base < length; base += 64) {
    const ByteClasses classes = classify64(chunk + base);
    std::uint64_t spaces = classes.spaces;
    std::uint64_t lineFeeds = classes.lineFeeds;
    if (length - base < 64) {
      const std::uint64_t past = ~std::uint64_t{0} << (length - base);
      spaces |= past;  // past the end starts nothing
      lineFeeds &= ~past;
    }
    chunkLineFeeds += std::popcount(lineFeeds);
    std::uint64_t starts = ~spaces & ((spaces << 1) | spaceBefore);
    spaceBefore = spaces >> 63;
    for (; starts != 0; starts &= starts - 1) {
      tokenStarts[count++] =
          static_cast<std::uint16_t>(base + static_cast<std::size_t>(std::countr_zero(starts)));
    }
  }
  tokenCount = count;
  nextToken = 0;
}

// Reads the next chunk; false at the end of the file.
bool refill() {
  linesBefore += countedTo == chunk ? chunkLineFeeds : std::count(countedTo, end, '\n');
  if (end != chunk) {
    spaceBeforeChunk = isSpace(static_cast<unsigned char>(end[-1]));
    endedWithLineFeed = end[-1] == '\n';
  }
  pos = chunk;
  end = chunk;
  countedTo = chunk;
  tokenCount = 0;
  chunkLineFeeds = 0;
  while (!endOfFile) {
    const ssize_t got = ::read(inputFd, chunk, ReadChunkSize);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      refuseUnreadable(errno);
    }
    if (got == 0) {
      endOfFile = true;
      break;
    }
    char* last = chunk + got;
    if (std::memchr(chunk, '\r', static_cast<std::size_t>(got)) != nullptr) {
      last = std::remove(chunk, last, '\r');
    }
    end = last;
    if (pos != end) {
      indexTokens();
      return true;
    }
  }
  return false;
}

// The next character as an unsigned byte, or -1 at the end of the file.
int peek() {
  if (pos == end && !refill()) {
    return -1;
  }
  return static_cast<unsigned char>(*pos);
}

void skipSpace() {
  for (;;) {
    if (pos == end && !refill()) {
      return;
    }
    if (!isSpace(*pos)) {
      return;
    }
    ++pos;
  }
}

// Consumes up to and including the next line feed, but at most 100 characters.
void skipLine() {
  for (int taken = 0; taken < LineSkipLimit; ++taken) {
    const int c = peek();
    if (c < 0) {
      return;
    }
    ++pos;
    if (c == '\n') {
      return;
    }
  }
}

// The start of an offending token, quoted for a message.
class Quote {
 public:
  void add(int c) {
    if (length_ < QuoteLimit) {
      text_[length_++] = static_cast<char>(c);
    } else {
      cut_ = true;
    }
  }
  // Adds the rest of the token at the input position.
  void addRestOfToken() {
    for (int c = peek(); c >= 0 && !isSpace(c) && !cut_; c = peek()) {
      add(c);
      ++pos;
    }
  }
  std::string shown() const {
    std::string shown = "\"";
    for (const char ch : std::string_view(text_.data(), length_)) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte == '"' || byte == '\\') {
        shown += '\\';
        shown += ch;
      } else if (byte < 0x20 || byte >= 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
      } else {
        shown += ch;
      }
    }
    shown += cut_ ? "...\"" : "\"";
    return shown;
  }

 private:
  std::array<char, QuoteLimit> text_{};
  std::size_t length_ = 0;
  bool cut_ = false;
};

// The last line of a file that has ended: a final line feed starts no line.
std::int64_t lastLine() {
  const std::int64_t atEnd = lineAt(pos);
  return endedWithLineFeed ? atEnd - 1 : atEnd;
}

// Skips white space; refuses the file when it ends there.
void startToken(Expected expected) {
  skipSpace();
  if (peek() < 0) {
    refuse(lastLine(), "expected " + describe(expected) + ", found the end of the file");
  }
}

void readLabel(Expected expected) {
  startToken(expected);
  for (;;) {
    if (pos == end && !refill()) {
      return;
    }
    if (isSpace(*pos)) {
      return;
    }
    ++pos;
  }
}

int digitValue(int c, int base) {
  const int digit = c < 0 ? 255 : DigitValues[static_cast<std::size_t>(c)];
  return digit < base ? digit : -1;
}

// A token holds no line feed, so the line where reading it stopped is the
// line it starts on.
[[noreturn]] void refuseNotNumber(Expected expected, Quote& quote) {
  quote.addRestOfToken();
  refuse(lineAt(pos), "expected " + describe(expected) + ", found " + quote.shown());
}

[[noreturn]] void refuseOutOfRange(Expected expected, std::int64_t low, std::int64_t high,
                                   const Quote& quote) {
  refuse(lineAt(pos), "expected " + describe(expected) + " (from " + std::to_string(low) + " to " +
                          std::to_string(high) + "), found " + quote.shown());
}

// Reads an integer with an optional sign whose base its prefix chooses
// (0x hexadecimal, 0 octal, else decimal). It ends at the first character
// that is not a digit of its base, which then starts the next token.
std::int32_t readNumber(Expected expected, std::int32_t low, std::int32_t high) {
  startToken(expected);
  Quote quote;
  auto take = [&quote](int c) {
    quote.add(c);
    ++pos;
  };
  int c = peek();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    take(c);
    c = peek();
  }
  int base = 10;
  if (c == '0') {
    take(c);
    c = peek();
    base = 8;
    if (c == 'x' || c == 'X') {
      take(c);
      c = peek();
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
    take(c);
    magnitude = std::min(
        magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit), Beyond);
    c = peek();
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) {
    refuseOutOfRange(expected, low, high, quote);
  }
  return static_cast<std::int32_t>(value);
}

// The tables start zero; only what an earlier load wrote needs clearing.
void clearTables(std::int32_t count) {
  const std::int32_t extent = std::min(count, dirtyExtent);
  for (std::int32_t i = 1; i <= extent; ++i) {
    std::fill(capacity[i] + 1, capacity[i] + extent + 1, 0);
    std::fill(residual[i] + 1, residual[i] + extent + 1, 0);
    std::fill(flow[i] + 1, flow[i] + extent + 1, 0);
  }
  dirtyExtent = std::max(dirtyExtent, count);
}

void startInput(int fd, std::string_view fileName) {
  inputFd = fd;
  inputName = fileName;
  pos = chunk;
  end = chunk;
  endOfFile = false;
  tokenCount = 0;
  nextToken = 0;
  spaceBeforeChunk = true;
  linesBefore = 0;
  countedTo = chunk;
  endedWithLineFeed = false;
  chunkLineFeeds = 0;
}

struct EdgeRecord {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t amount;
};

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

void storeEdge(const EdgeRecord& edge) {
  capacity[edge.tail][edge.head] = edge.amount;
  capacity[edge.head][edge.tail] = -edge.amount;
  // With no flow yet, what is left is the positive capacity.
  residual[edge.tail][edge.head] = std::max(edge.amount, 0);
  residual[edge.head][edge.tail] = std::max(-edge.amount, 0);
}

// The common case of the records: four plain tokens each, ending inside the
// chunk, found through the token index. Reads and stores up to `wanted` of
// them and returns how many; stops, consuming nothing more, at anything
// else, which is left to readRecord.
std::int32_t readRecordsQuickly(std::int32_t count, std::int32_t wanted) {
  const auto offset = pos - chunk;
  std::int32_t t = nextToken;
  while (t < tokenCount && tokenStarts[t] < offset) {
    ++t;
  }
  nextToken = t;
  // A position inside a token ("3;" read as far as 3) is left to readRecord.
  if (t < tokenCount && tokenStarts[t] != offset && !isSpace(static_cast<unsigned char>(*pos))) {
    return 0;
  }
  std::int32_t done = 0;
  // A token after the record shows that the record ends in this chunk.
  for (; done < wanted && t + 4 < tokenCount; ++done, t += 4) {
    EdgeRecord edge{};
    const char* after = nullptr;
    if (!parseVertexQuickly(chunk + tokenStarts[t + 1], count, edge.tail) ||
        !parseVertexQuickly(chunk + tokenStarts[t + 2], count, edge.head) ||
        !parseCapacityQuickly(chunk + tokenStarts[t + 3], edge.amount, after)) {
      break;
    }
    storeEdge(edge);
    pos = after;
  }
  nextToken = t;
  return done;
}

EdgeRecord readRecord(std::int32_t count, std::int32_t record) {
  readLabel({"the label", record});
  EdgeRecord edge{};
  edge.tail = readNumber({"the tail", record}, 1, count);
  edge.head = readNumber({"the head", record}, 1, count);
  edge.amount = readNumber({"the capacity", record}, LowestCapacity, Int32Max);
  return edge;
}

void readNetworkTokens() {
  skipLine();
  skipLine();
  readLabel({"the first label of the header", 0});
  readLabel({"the second label of the header", 0});
  const std::int32_t count = readNumber({"the vertex count", 0}, 1, MaxVertexCount);
  const std::int32_t records = readNumber({"the edge count", 0}, Int32Min, Int32Max);
  readLabel({"the label before the source", 0});
  const std::int32_t from = readNumber({"the source", 0}, 1, count);
  readLabel({"the label after the source", 0});
  readLabel({"the label before the sink", 0});
  const std::int32_t to = readNumber({"the sink", 0}, 1, count);
  readLabel({"the label after the sink", 0});

  vertexCount = count;
  edgeCount = records;
  source = from;
  sink = to;
  clearTables(count);
  for (std::int32_t record = 1; record <= records;) {
    record += readRecordsQuickly(count, records - record + 1);
    if (record <= records) {
      storeEdge(readRecord(count, record));
      ++record;
    }
  }
}

}  // namespace

std::optional<std::string> loadNetwork(int fd, std::string_view fileName) {
  startInput(fd, fileName);
  try {
    readNetworkTokens();
  } catch (const Refusal& refusal) {
    return refusal.message;
  }
  return std::nullopt;
}

int openNetworkFile(const char* fileName) {
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}
