// Reading a file in chunks, indexing its tokens and counting its lines.
#include "network/chunk_scanner.hpp"

#include "console/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

alignas(64) char chunkBytes[ReadChunkSize + ChunkPadding];

// Offsets in the chunk of every byte that starts a token (is not white
// space and follows white space), so that the reader's quick path finds the
// parts of a record without walking through them.
std::uint16_t tokenStarts[ReadChunkSize / 2 + 1];

// Classes of the 64 bytes at p: bit i is set when byte i is white space,
// or a line feed.
struct ByteClasses {
  std::uint64_t spaces;
  std::uint64_t lineFeeds;
};

ByteClasses classify64(const char* p) {
  ByteClasses classes{0, 0};
#if defined(__SSE2__)
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::ptrdiff_t{16} * part));
    // Tab to carriage return are 9 to 13: (byte - 9) is at most 4, unsigned.
    const __m128i fromTab = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab);
    const __m128i blank = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i lineFeed = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
    const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, blank)));
    const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(lineFeed));
    classes.spaces |= std::uint64_t{spaces} << (16 * part);
    classes.lineFeeds |= std::uint64_t{lineFeeds} << (16 * part);
  }
#else
  for (int i = 0; i < 64; ++i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    classes.spaces |= std::uint64_t{isSpace(byte)} << i;
    classes.lineFeeds |= std::uint64_t{byte == '\n'} << i;
  }
#endif
  return classes;
}

}  // namespace

ChunkScanner::ChunkScanner(int fd)
    : fd_(fd), pos_(chunkBytes), end_(chunkBytes), countedTo_(chunkBytes) {}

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
  const auto length = static_cast<std::size_t>(end_ - chunkBytes);
  std::int32_t count = 0;
  std::int64_t lineFeedCount = 0;
  std::uint64_t spaceBefore = spaceBeforeChunk_ ? 1 : 0;
  for (std::size_t base = 0; base < length; base += 64) {
    const ByteClasses classes = classify64(chunkBytes + base);
    std::uint64_t spaces = classes.spaces;
    std::uint64_t lineFeeds = classes.lineFeeds;
    if (length - base < 64) {
      const std::uint64_t past = ~std::uint64_t{0} << (length - base);
      spaces |= past;  // past the end starts nothing
      lineFeeds &= ~past;
    }
    lineFeedCount += std::popcount(lineFeeds);
    std::uint64_t starts = ~spaces & ((spaces << 1) | spaceBefore);
    spaceBefore = spaces >> 63;
    for (; starts != 0; starts &= starts - 1) {
      tokenStarts[count++] =
          static_cast<std::uint16_t>(base + static_cast<std::size_t>(std::countr_zero(starts)));
    }
  }
  tokenCount_ = count;
  nextToken_ = 0;
  chunkLineFeeds_ = lineFeedCount;
  sawLineFeed_ = sawLineFeed_ || lineFeedCount > 0;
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
  tokenCount_ = 0;
  chunkLineFeeds_ = 0;
  while (!endOfFile_) {
    const ssize_t got = ::read(fd_, chunkBytes, ReadChunkSize);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw UnreadableFile{errno};
    }
    if (got == 0) {
      endOfFile_ = true;
      break;
    }
    char* last = chunkBytes + got;
    if (std::memchr(chunkBytes, '\r', static_cast<std::size_t>(got)) != nullptr) {
      last = std::remove(chunkBytes, last, '\r');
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
