// The token index of a chunk: where its tokens start, and its line feeds,
// one build per instruction set.
#include "network/token_index.hpp"

#include "network/white_space.hpp"
#include "processor/kernels.hpp"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if MAXFLOW_X86_PATHS
#include <immintrin.h>
#endif

namespace {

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
                                                       std::uint16_t* tokenStarts,
                                                       std::int32_t count) {
  for (; starts != 0; starts &= starts - 1) {
    tokenStarts[count++] =
        static_cast<std::uint16_t>(base + static_cast<std::size_t>(std::countr_zero(starts)));
  }
  return count;
}

// The index of the `length` bytes at `bytes`, 64 at a time by `classify`,
// whose starts `write` writes to `starts`.
template <typename Classify, typename Write>
[[gnu::always_inline]] inline ChunkIndex indexWith(const char* bytes, std::size_t length,
                                                   bool spaceBefore, std::uint16_t* starts,
                                                   Classify classify, Write write) {
  ChunkIndex index;
  std::uint64_t before = spaceBefore ? 1 : 0;
  for (std::size_t base = 0; base < length; base += 64) {
    const ByteClasses classes = classify(bytes + base);
    std::uint64_t spaces = classes.spaces;
    std::uint64_t lineFeeds = classes.lineFeeds;
    if (length - base < 64) {
      const std::uint64_t past = ~std::uint64_t{0} << (length - base);
      spaces |= past;  // past the end starts nothing
      lineFeeds &= ~past;
    }
    index.lineFeeds += std::popcount(lineFeeds);
    index.count = write(~spaces & ((spaces << 1) | before), base, starts, index.count);
    before = spaces >> 63;
  }
  return index;
}

}  // namespace

ChunkIndex indexTokensPortable(const char* bytes, std::size_t length, bool spaceBefore,
                               std::uint16_t* starts) {
  return indexWith(bytes, length, spaceBefore, starts, classify64, writeStarts);
}

#if MAXFLOW_X86_PATHS

// The same with the bit instructions of AVX2 processors, which count the
// line feeds and find each start in one instruction each.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) ChunkIndex indexTokensAvx2(const char* bytes,
                                                                           std::size_t length,
                                                                           bool spaceBefore,
                                                                           std::uint16_t* starts) {
  const auto classify = [](const char* p) __attribute__((target("avx2"))) {
    ByteClasses classes{0, 0};
    for (int half = 0; half < 2; ++half) {
      const __m256i group =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + std::ptrdiff_t{32} * half));
      const __m256i fromTab = _mm256_sub_epi8(group, _mm256_set1_epi8(9));
      const __m256i control =
          _mm256_cmpeq_epi8(_mm256_min_epu8(fromTab, _mm256_set1_epi8(4)), fromTab);
      const __m256i blank = _mm256_cmpeq_epi8(group, _mm256_set1_epi8(' '));
      const __m256i lineFeed = _mm256_cmpeq_epi8(group, _mm256_set1_epi8('\n'));
      const auto spaces =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(control, blank)));
      const auto lineFeeds = static_cast<std::uint32_t>(_mm256_movemask_epi8(lineFeed));
      classes.spaces |= std::uint64_t{spaces} << (32 * half);
      classes.lineFeeds |= std::uint64_t{lineFeeds} << (32 * half);
    }
    return classes;
  };
  return indexWith(bytes, length, spaceBefore, starts, classify, writeStarts);
}

// With AVX-512 the classes are masks of one compare each, and the starts
// are written without a loop: the offsets of a half of the 64 bytes, as 32
// words, compressed to those that start a token and stored whole.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))) ChunkIndex
indexTokensAvx512(const char* bytes, std::size_t length, bool spaceBefore, std::uint16_t* starts) {
  const auto classify = [](const char* p) __attribute__((target("avx512f,avx512bw"))) {
    const __m512i group = _mm512_loadu_si512(p);
    const __mmask64 control =
        _mm512_cmple_epu8_mask(_mm512_sub_epi8(group, _mm512_set1_epi8(9)), _mm512_set1_epi8(4));
    const __mmask64 blank = _mm512_cmpeq_epi8_mask(group, _mm512_set1_epi8(' '));
    return ByteClasses{control | blank, _mm512_cmpeq_epi8_mask(group, _mm512_set1_epi8('\n'))};
  };
  const __m512i firstOffsets =
      _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                       12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const auto write = [firstOffsets](std::uint64_t startBits, std::size_t base,
                                    std::uint16_t * tokenStarts, std::int32_t count)
      __attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) {
    for (int half = 0; half < 2; ++half) {
      const auto bits = static_cast<__mmask32>(startBits >> (32 * half));
      const __m512i offsets = _mm512_add_epi16(
          firstOffsets, _mm512_set1_epi16(static_cast<short>(
                            base + std::size_t{32} * static_cast<std::size_t>(half))));
      _mm512_storeu_si512(tokenStarts + count, _mm512_maskz_compress_epi16(bits, offsets));
      count += std::popcount(bits);
    }
    return count;
  };
  return indexWith(bytes, length, spaceBefore, starts, classify, write);
}

#endif
