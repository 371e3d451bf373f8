// Reading a file in chunks, indexing its tokens and counting its lines.
#include "network/chunk_scanner.hpp"

#include "network/token_index.hpp"
#include "network/white_space.hpp"
#include "processor/builds.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// In an allocation of its own, so that a read past the padding is a read
// past the allocation, which AddressSanitizer reports: in a static array it
// would land in the array beside it.
char* const chunkBytes = new (std::align_val_t{64}) char[ReadChunkSize + ChunkPadding]{};

// Offsets in the chunk of every byte that starts a token (is not white
// space and follows white space), so that the reader's quick path finds the
// parts of a record without walking through them.
std::uint16_t tokenStarts[ReadChunkSize / 2 + 1 + TokenStartsSlack];

}  // namespace

ChunkScanner::ChunkScanner(NetworkInput& input, CarriageReturns carriageReturns)
    : input_(input),
      carriageReturns_(carriageReturns),
      pos_(chunkBytes),
      end_(chunkBytes),
      countedTo_(chunkBytes) {}

const char* ChunkScanner::chunk() { return chunkBytes; }

void ChunkScanner::skipSpace() {
  for (;;) {
    if (pos_ == end_ && !refill()) {
      return;
    }
    if (!isSpace(*pos_)) {
      return;
    }
    ++pos_;
  }
}

std::int64_t ChunkScanner::lineAt(const char* p) {
  linesBefore_ += std::count(countedTo_, p, '\n');
  countedTo_ = p;
  return linesBefore_ + 1;
}

std::int64_t ChunkScanner::lastLine() {
  const std::int64_t atEnd = lineAt(pos_);
  return endedWithLineFeed_ ? atEnd - 1 : atEnd;
}

std::string_view ChunkScanner::restOfToken(std::size_t limit) const {
  const char* last = pos_;
  while (last != end_ && !isSpace(static_cast<unsigned char>(*last)) &&
         static_cast<std::size_t>(last - pos_) < limit) {
    ++last;
  }
  return {pos_, static_cast<std::size_t>(last - pos_)};
}

bool ChunkScanner::insideToken() {
  const auto ahead = tokenStartsAhead();
  return !ahead.empty() && chunkBytes + ahead.front() != pos_ &&
         !isSpace(static_cast<unsigned char>(*pos_));
}

std::span<const std::uint16_t> ChunkScanner::tokenStartsAhead() {
  const auto offset = pos_ - chunkBytes;
  std::int32_t t = nextToken_;
  while (t < tokenCount_ && tokenStarts[t] < offset) {
    ++t;
  }
  nextToken_ = t;
  return {tokenStarts + t, tokenStarts + tokenCount_};
}

void ChunkScanner::indexTokens() {
  const ChunkIndex index = buildInUse().indexTokens(
      chunkBytes, static_cast<std::size_t>(end_ - chunkBytes), spaceBeforeChunk_, tokenStarts);
  tokenCount_ = index.count;
  nextToken_ = 0;
  chunkLineFeeds_ = index.lineFeeds;
  sawLineFeed_ = sawLineFeed_ || index.lineFeeds > 0;
}

// Reads the next chunk of the file into chunkBytes, after the carriage
// returns that ended the last one when no line feed follows them: how many
// bytes it holds, 0 at the end of the file (where those carriage returns end
// the file, and are dropped). A kept run is refused by the reader at its
// first byte, so at most ChunkPadding of a long one are kept.
std::size_t ChunkScanner::readChunk() {
  const std::size_t carried = std::min(pendingCarriageReturns_, ChunkPadding);
  pendingCarriageReturns_ = 0;
  const std::size_t got = input_.read(chunkBytes + carried, ReadChunkSize - carried);
  if (got == 0) {
    return 0;
  }
  if (chunkBytes[carried] == '\n') {
    std::memmove(chunkBytes, chunkBytes + carried, got);
    return got;
  }
  std::memset(chunkBytes, '\r', carried);
  return carried + got;
}

// Drops the carriage returns of the chunk up to `last` that end a line: each
// run of them before a line feed. A run at the end of the chunk is held back
// until the next chunk shows what follows it. Returns the new end.
char* ChunkScanner::dropLineEndCarriageReturns(const char* last) {
  char* to = chunkBytes;
  for (const char* from = chunkBytes; from != last;) {
    if (*from != '\r') {
      *to++ = *from++;
      continue;
    }
    const char* run = from;
    while (from != last && *from == '\r') {
      ++from;
    }
    if (from == last) {
      pendingCarriageReturns_ = static_cast<std::size_t>(from - run);
    } else if (*from != '\n') {
      to = std::copy(run, from, to);
    }
  }
  return to;
}

// Reads the next chunk; false at the end of the file.
bool ChunkScanner::refill() {
  linesBefore_ += countedTo_ == chunkBytes ? chunkLineFeeds_ : std::count(countedTo_, end_, '\n');
  if (end_ != chunkBytes) {
    spaceBeforeChunk_ = isSpace(static_cast<unsigned char>(end_[-1]));
    endedWithLineFeed_ = end_[-1] == '\n';
  }
  pos_ = chunkBytes;
  end_ = chunkBytes;
  countedTo_ = chunkBytes;
  // At the end of the file no token is ahead: the index still holds the
  // last chunk's, and tokenStartsAhead() reads from nextToken_ on.
  tokenCount_ = 0;
  nextToken_ = 0;
  chunkLineFeeds_ = 0;
  while (!endOfFile_) {
    const std::size_t got = readChunk();
    if (got == 0) {
      endOfFile_ = true;
      break;
    }
    char* last = chunkBytes + got;
    if (std::memchr(chunkBytes, '\r', got) != nullptr) {
      last = carriageReturns_ == CarriageReturns::Dropped ? std::remove(chunkBytes, last, '\r')
                                                          : dropLineEndCarriageReturns(last);
      sawCarriageReturn_ = true;
    }
    end_ = last;
    if (pos_ != end_) {
      indexTokens();
      return true;
    }
  }
  return false;
}
