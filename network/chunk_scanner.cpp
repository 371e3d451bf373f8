// Reading a file in chunks, indexing its tokens and counting its lines.
#include "network/chunk_scanner.hpp"

#include "console/console.hpp"
#include "processor/features.hpp"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if MAXFLOW_X86_PATHS
#include <immintrin.h>
#endif

namespace {

alignas(64) char chunkBytes[ReadChunkSize + ChunkPadding];

// Offsets in the chunk of every byte that starts a token (is not white
// space and follows white space), so that the reader's quick path finds the
// parts of a record without walking through them. The widest build writes
// 32 entries at a time, some past the last start: hence the room after
// the most a chunk can have.
constexpr std::size_t MostTokenStarts = ReadChunkSize / 2 + 1;
std::uint16_t tokenStarts[MostTokenStarts + 32];

// Classes of the 64 bytes at p: bit i is set when byte i is white space,
// or a line feed.
struct ByteClasses {
  std::uint64_t spaces;
  std::uint64_t lineFeeds;
};

[[gnu::always_inline]] inline ByteClasses classify64(const char* p) {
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

// Writes the offsets of the bits of `starts`, which are those of bytes
// base to base + 63, one at a time.
[[gnu::always_inline]] inline std::int32_t writeStarts(std::uint64_t starts, std::size_t base,
                                                       std::int32_t count) {
  for (; starts != 0; starts &= starts - 1) {
    tokenStarts[count++] =
        static_cast<std::uint16_t>(base + static_cast<std::size_t>(std::countr_zero(starts)));
  }
  return count;
}

// The index of the `length` bytes of the chunk, 64 at a time by `classify`;
// `spaceBefore` tells whether the byte before the chunk is white space.
template <typename Classify, typename Write>
[[gnu::always_inline]] inline ChunkIndex indexWith(std::size_t length, bool spaceBefore,
                                                   Classify classify, Write write) {
  ChunkIndex index;
  std::uint64_t before = spaceBefore ? 1 : 0;
  for (std::size_t base = 0; base < length; base += 64) {
    const ByteClasses classes = classify(chunkBytes + base);
    std::uint64_t spaces = classes.spaces;
    std::uint64_t lineFeeds = classes.lineFeeds;
    if (length - base < 64) {
      const std::uint64_t past = ~std::uint64_t{0} << (length - base);
      spaces |= past;  // past the end starts nothing
      lineFeeds &= ~past;
    }
    index.lineFeeds += std::popcount(lineFeeds);
    index.count = write(~spaces & ((spaces << 1) | before), base, index.count);
    before = spaces >> 63;
  }
  return index;
}

ChunkIndex indexPortable(std::size_t length, bool spaceBefore) {
  return indexWith(length, spaceBefore, classify64, writeStarts);
}

#if MAXFLOW_X86_PATHS

// The same with the bit instructions of AVX2 processors, which count the
// line feeds and find each start in one instruction each.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) ChunkIndex indexAvx2(std::size_t length,
                                                                     bool spaceBefore) {
  const auto classify = [](const char* p) __attribute__((target("avx2"))) {
    ByteClasses classes{0, 0};
    for (int half = 0; half < 2; ++half) {
      const __m256i bytes =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * half));
      const __m256i fromTab = _mm256_sub_epi8(bytes, _mm256_set1_epi8(9));
      const __m256i control =
          _mm256_cmpeq_epi8(_mm256_min_epu8(fromTab, _mm256_set1_epi8(4)), fromTab);
      const __m256i blank = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' '));
      const __m256i lineFeed = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'));
      const auto spaces =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(control, blank)));
      const auto lineFeeds = static_cast<std::uint32_t>(_mm256_movemask_epi8(lineFeed));
      classes.spaces |= std::uint64_t{spaces} << (32 * half);
      classes.lineFeeds |= std::uint64_t{lineFeeds} << (32 * half);
    }
    return classes;
  };
  return indexWith(length, spaceBefore, classify, writeStarts);
}

// With AVX-512 the classes are masks of one compare each, and the starts
// are written without a loop: the offsets of a half of the 64 bytes, as 32
// words, compressed to those that start a token and stored whole.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))) ChunkIndex indexAvx512(
    std::size_t length, bool spaceBefore) {
  const auto classify = [](const char* p) __attribute__((target("avx512f,avx512bw"))) {
    const __m512i bytes = _mm512_loadu_si512(p);
    const __mmask64 control =
        _mm512_cmple_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(9)), _mm512_set1_epi8(4));
    const __mmask64 blank = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
    return ByteClasses{control | blank, _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'))};
  };
  const __m512i firstOffsets =
      _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                       12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const auto write = [firstOffsets](std::uint64_t starts, std::size_t base, std::int32_t count)
      __attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) {
    for (int half = 0; half < 2; ++half) {
      const auto bits = static_cast<__mmask32>(starts >> (32 * half));
      const __m512i offsets = _mm512_add_epi16(
          firstOffsets, _mm512_set1_epi16(static_cast<short>(base + 32U * unsigned(half))));
      _mm512_storeu_si512(tokenStarts + count, _mm512_maskz_compress_epi16(bits, offsets));
      count += std::popcount(bits);
    }
    return count;
  };
  return indexWith(length, spaceBefore, classify, write);
}

#endif

bool anyProcessor() { return true; }

constexpr TokenIndexBuild IndexBuilds[] = {
#if MAXFLOW_X86_PATHS
    {"avx512", hasAvx512Bytes, indexAvx512},
    {"avx2", hasAvx2, indexAvx2},
#endif
    {"portable", anyProcessor, indexPortable},
};

const TokenIndexBuild& findWidestSupported() {
  for (const TokenIndexBuild& build : IndexBuilds) {
    if (build.supported()) {
      return build;
    }
  }
  return IndexBuilds[std::size(IndexBuilds) - 1];
}

ChunkIndex (*indexChunk)(std::size_t, bool) = findWidestSupported().index;

}  // namespace

std::span<const TokenIndexBuild> tokenIndexBuilds() { return IndexBuilds; }

const TokenIndexBuild& widestTokenIndexBuild() { return findWidestSupported(); }

void useTokenIndexBuild(const TokenIndexBuild& build) { indexChunk = build.index; }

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
  const ChunkIndex index =
      indexChunk(static_cast<std::size_t>(end_ - chunkBytes), spaceBeforeChunk_);
  tokenCount_ = index.count;
  nextToken_ = 0;
  chunkLineFeeds_ = index.lineFeeds;
  sawLineFeed_ = sawLineFeed_ || index.lineFeeds > 0;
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
