#include "network/reader.hpp"

#include "network/network.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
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

// The current chunk, with its carriage returns already removed.
char chunk[ReadChunkSize];
const char* pos = chunk;
const char* end = chunk;
bool endOfFile = false;
int inputFd = -1;
std::string_view inputName;
std::int64_t line = 1;  // line of the next character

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

// Reads the next chunk; false at the end of the file.
bool refill() {
  while (!endOfFile) {
    const ssize_t got = ::read(inputFd, chunk, sizeof chunk);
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
    pos = chunk;
    end = last;
    if (pos != end) {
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

bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Digit value of every byte in base 16, 255 for a byte that is no digit.
constexpr std::array<std::uint8_t, 256> DigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<std::size_t>(c)] = 255;
  }
  for (int d = 0; d < 10; ++d) {
    values[static_cast<std::size_t>('0' + d)] = static_cast<std::uint8_t>(d);
  }
  for (int d = 0; d < 6; ++d) {
    values[static_cast<std::size_t>('a' + d)] = static_cast<std::uint8_t>(10 + d);
    values[static_cast<std::size_t>('A' + d)] = static_cast<std::uint8_t>(10 + d);
  }
  return values;
}();

unsigned digitAt(const char* p) { return DigitValues[static_cast<unsigned char>(*p)]; }

void skipSpace() {
  for (;;) {
    if (pos == end && !refill()) {
      return;
    }
    const char c = *pos;
    if (!isSpace(c)) {
      return;
    }
    line += c == '\n';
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
      ++line;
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
std::int64_t lastLine() { return end > chunk && end[-1] == '\n' ? line - 1 : line; }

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

[[noreturn]] void refuseNotNumber(Expected expected, std::int64_t atLine, Quote& quote) {
  quote.addRestOfToken();
  refuse(atLine, "expected " + describe(expected) + ", found " + quote.shown());
}

[[noreturn]] void refuseOutOfRange(Expected expected, std::int64_t atLine, std::int64_t low,
                                   std::int64_t high, const Quote& quote) {
  refuse(atLine, "expected " + describe(expected) + " (from " + std::to_string(low) + " to " +
                     std::to_string(high) + "), found " + quote.shown());
}

// Counts the decimal digits among the 8 bytes at p and returns how many
// lead, with their value, eight bytes at a time instead of a branch a digit.
[[gnu::always_inline]] inline int leadingDecimalDigits(const char* p, std::uint64_t& value) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native != std::endian::little) {
    bytes = __builtin_bswap64(bytes);
  }
  // A byte below '0' borrows and one above '9' carries into its top bit;
  // either only disturbs bytes after it, so the lowest flag is exact.
  constexpr std::uint64_t Ones = 0x0101010101010101;
  const std::uint64_t flags = ((bytes - '0' * Ones) | (bytes + 0x46 * Ones)) & (0x80 * Ones);
  const int count = flags == 0 ? 8 : std::countr_zero(flags) / 8;
  if (count == 0) {
    return 0;
  }
  // Keep the digits, moved up so that the missing ones read as leading
  // zeros, then combine pairs, quads and octets.
  std::uint64_t digits = (bytes << (64 - 8 * count)) & (0x0F * Ones);
  digits = (digits * 2561) >> 8;
  digits = ((digits & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  digits = ((digits & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
  value = digits;
  return count;
}

// The quick paths below read from a local cursor without bounds checks;
// they run only with this many bytes left in the chunk and give up, leaving
// everything as it was, on a part longer than PartLimit or anything unusual.
constexpr std::ptrdiff_t PartLimit = 32;
constexpr std::ptrdiff_t NumberWindow = PartLimit;
constexpr std::ptrdiff_t RecordWindow = 8 * PartLimit;
constexpr int QuickDigits = 12;

[[gnu::always_inline]] inline bool skipSpaceQuickly(const char*& p, std::int64_t& lines) {
  const char* const limit = p + PartLimit;
  while (isSpace(*p)) {
    lines += *p == '\n';
    if (++p == limit) {
      return false;
    }
  }
  return true;
}

[[gnu::always_inline]] inline bool skipLabelQuickly(const char*& p) {
  const char* const limit = p + PartLimit;
  while (!isSpace(*p)) {
    if (++p == limit) {
      return false;
    }
  }
  return true;
}

// A number of at most 12 digits in range from low to high.
[[gnu::always_inline]] inline bool parseNumberQuickly(const char*& cursor, std::int32_t low, std::int32_t high,
                        std::int32_t& number) {
  const char* p = cursor;
  const bool negative = *p == '-';
  p += *p == '-' || *p == '+';
  unsigned base = 10;
  if (*p == '0') {
    ++p;
    base = 8;
    if (*p == 'x' || *p == 'X') {
      ++p;
      base = 16;
      if (digitAt(p) >= base) {
        return false;
      }
    }
  } else if (digitAt(p) >= base) {
    return false;
  }
  std::uint64_t magnitude = 0;
  int digits = 0;
  if (base == 10) {
    digits = leadingDecimalDigits(p, magnitude);
    p += digits;
  }
  for (unsigned digit = digitAt(p); digit < base; digit = digitAt(++p)) {
    if (++digits > QuickDigits) {
      return false;
    }
    magnitude = magnitude * base + digit;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) {
    return false;
  }
  cursor = p;
  number = static_cast<std::int32_t>(value);
  return true;
}

bool readNumberQuickly(std::int32_t low, std::int32_t high, std::int32_t& number) {
  return end - pos >= NumberWindow && parseNumberQuickly(pos, low, high, number);
}

// readNumber for every case, with the refusals.
std::int32_t readNumberCarefully(Expected expected, std::int32_t low, std::int32_t high) {
  const std::int64_t tokenLine = line;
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
        refuseNotNumber(expected, tokenLine, quote);
      }
    }
  } else if (digitValue(c, base) < 0) {
    refuseNotNumber(expected, tokenLine, quote);
  }
  // Past this bound the value is out of range whatever follows.
  constexpr std::uint64_t Beyond = std::uint64_t{1} << 32;
  std::uint64_t magnitude = 0;
  for (int digit = digitValue(c, base); digit >= 0; digit = digitValue(c, base)) {
    take(c);
    magnitude = std::min(magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit), Beyond);
    c = peek();
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) {
    refuseOutOfRange(expected, tokenLine, low, high, quote);
  }
  return static_cast<std::int32_t>(value);
}

// Reads an integer with an optional sign whose base its prefix chooses
// (0x hexadecimal, 0 octal, else decimal). It ends at the first character
// that is not a digit of its base, which then starts the next token.
std::int32_t readNumber(Expected expected, std::int32_t low, std::int32_t high) {
  startToken(expected);
  std::int32_t number = 0;
  if (readNumberQuickly(low, high, number)) {
    return number;
  }
  return readNumberCarefully(expected, low, high);
}

// The tables start zero; only what an earlier load wrote needs clearing.
void clearTables(std::int32_t count) {
  const std::int32_t extent = std::min(count, dirtyExtent);
  for (std::int32_t i = 1; i <= extent; ++i) {
    std::fill(capacity[i] + 1, capacity[i] + extent + 1, 0);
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
  line = 1;
}

struct EdgeRecord {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t amount;
};

// -2147483648 has no mirror in 32 bits.
constexpr std::int32_t LowestCapacity = -Int32Max;

// The common case of readRecord: a well-formed record wholly in the chunk,
// read with a local cursor. Returns false, having consumed nothing, for
// anything else.
bool readRecordQuickly(std::int32_t count, EdgeRecord& edge) {
  if (end - pos < RecordWindow) {
    return false;
  }
  const char* p = pos;
  std::int64_t lines = 0;
  auto gap = [&p, &lines] { return skipSpaceQuickly(p, lines); };
  if (gap() && skipLabelQuickly(p) && gap() && parseNumberQuickly(p, 1, count, edge.tail) &&
      gap() && parseNumberQuickly(p, 1, count, edge.head) && gap() &&
      parseNumberQuickly(p, LowestCapacity, Int32Max, edge.amount)) {
    pos = p;
    line += lines;
    return true;
  }
  return false;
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
  for (std::int32_t record = 1; record <= records; ++record) {
    EdgeRecord edge{};
    if (!readRecordQuickly(count, edge)) {
      edge = readRecord(count, record);
    }
    capacity[edge.tail][edge.head] = edge.amount;
    capacity[edge.head][edge.tail] = -edge.amount;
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
