// The reader's second stage: the grammar, the quick path and the refusals.
#include "network/reader.hpp"

#include "network/chunk_scanner.hpp"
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
#include <span>

namespace {

constexpr int LineSkipLimit = 100;
// A label or number longer than this is refused, so that an endless file
// (a device, a pipe) ends in a refusal instead of an endless token.
constexpr std::int64_t TokenLimit = 4096;
// How much of an offending token a refusal quotes.
constexpr std::size_t QuoteLimit = 40;
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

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

int digitValue(int c, int base) {
  const int digit = c < 0 ? 255 : DigitValues[static_cast<std::size_t>(c)];
  return digit < base ? digit : -1;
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
  bool cut() const { return cut_; }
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

// The grammar of a network file over the chunks of its scanner, from the
// first byte to the last record. Lives for one load.
class Reader {
 public:
  Reader(int fd, std::string_view fileName) : in_(fd), name_(fileName) {}

  // Reads the whole network into the tables; throws a Refusal.
  void readNetworkTokens();

  // What explains a refusal: a note on the line a skip did not take whole.
  std::string notes() const;

 private:
  [[noreturn]] void refuse(std::int64_t atLine, const std::string& problem) const {
    throw Refusal{std::string(name_) + ":" + std::to_string(atLine) + ": " + problem};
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

  ChunkScanner in_;
  std::string_view name_;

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

std::string Reader::notes() const {
  if (cutLine_ == 0) {
    return "";
  }
  return "\n" + std::string(name_) + ":" + std::to_string(cutLine_) +
         ": note: this line has 100 characters or more before its line end; only the first 100 "
         "were skipped, and the reading went on from there";
}

// Skips white space; refuses the file when it ends there.
void Reader::startToken(Expected expected) {
  in_.skipSpace();
  if (in_.peek() < 0) {
    refuse(in_.lastLine(), "expected " + describe(expected) + ", found the end of the file");
  }
}

[[noreturn]] void Reader::refuseTooLong(Expected expected, const char* kind) {
  refuse(in_.line(), "expected " + describe(expected) + ", found " + kind + " of more than " +
                         std::to_string(TokenLimit) + " characters");
}

void Reader::readLabel(Expected expected) {
  startToken(expected);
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
  refuse(in_.line(), "expected " + describe(expected) + ", found " + quote.shown());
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
  return static_cast<std::int32_t>(value);
}

// The common case of the records: four plain tokens each, ending inside the
// chunk, found through the token index. Reads and stores up to `wanted` of
// them and returns how many; stops, consuming nothing more, at anything
// else, which is left to readRecord.
std::int32_t Reader::readRecordsQuickly(std::int32_t count, std::int32_t wanted) {
  // A position inside a token ("3;" read as far as 3) is left to readRecord.
  if (in_.insideToken()) {
    return 0;
  }
  const std::span<const std::uint16_t> starts = in_.tokenStartsAhead();
  const char* chunk = in_.chunk();
  const char* at = in_.position();
  std::size_t t = 0;
  std::int32_t done = 0;
  // A token after the record shows that the record ends in this chunk.
  for (; done < wanted && t + 4 < starts.size(); ++done, t += 4) {
    EdgeRecord edge{};
    const char* after = nullptr;
    if (starts[t + 1] - starts[t] > TokenLimit ||
        !parseVertexQuickly(chunk + starts[t + 1], count, edge.tail) ||
        !parseVertexQuickly(chunk + starts[t + 2], count, edge.head) ||
        !parseCapacityQuickly(chunk + starts[t + 3], edge.amount, after)) {
      break;
    }
    storeEdge(edge.tail, edge.head, edge.amount);
    at = after;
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

void Reader::readNetworkTokens() {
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
      const EdgeRecord edge = readRecord(count, record);
      storeEdge(edge.tail, edge.head, edge.amount);
      ++record;
    }
  }
}

}  // namespace

std::optional<std::string> loadNetwork(int fd, std::string_view fileName) {
  Reader reader(fd, fileName);
  try {
    reader.readNetworkTokens();
  } catch (const Refusal& refusal) {
    return refusal.message + reader.notes();
  } catch (const UnreadableFile& failure) {
    return std::string(fileName) + ": cannot read the file: " + std::strerror(failure.error) +
           reader.notes();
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
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}
