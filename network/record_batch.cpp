// Sixteen edge records parsed at once, from the token index, with AVX-512.
#include "network/record_batch.hpp"

#include "processor/kernels.hpp"

#if MAXFLOW_X86_PATHS
#include <immintrin.h>

// GCC 12 warns of the undefined vector that its own AVX-512 intrinsics
// start from (its bug 105593), in functions built for AVX-512 alone.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

#define MAXFLOW_AVX512 __attribute__((target("avx512f,avx512bw")))

// Token k of each record: starts[4 r + k] for the records r = 0 to 15, of
// the 64 starts in `low` and `high`.
MAXFLOW_AVX512 inline __m512i tokenOfEach(int k, __m512i low, __m512i high) {
  const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                         16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i picks =
      _mm512_add_epi16(_mm512_slli_epi16(lanes, 2), _mm512_set1_epi16(static_cast<short>(k)));
  const __m512i words = _mm512_permutex2var_epi16(low, picks, high);
  return _mm512_cvtepu16_epi32(_mm512_castsi512_si256(words));
}

// Numbers of up to four digits in 32-bit lanes, or eight in 64-bit lanes:
// the `digits` (bytes less '0') of each lane kept where `kept` has their
// bytes, moved up by `shift` bits so that the missing digits read as
// leading zeros; pairs, then quads of digits are combined by multiplying
// and adding neighbours.
MAXFLOW_AVX512 inline __m512i digitPairsToQuads(__m512i aligned) {
  const __m512i pairs = _mm512_maddubs_epi16(aligned, _mm512_set1_epi16(0x010A));
  return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
}

struct Parsed {
  __m512i value;
  __mmask16 valid;
};

// The vertices of one to three digits at chunk + at, `length` bytes each.
MAXFLOW_AVX512 inline Parsed vertices(const char* chunk, __m512i at, __m512i length) {
  const __m512i digits =
      _mm512_sub_epi8(_mm512_i32gather_epi32(at, chunk, 1), _mm512_set1_epi8('0'));
  const __m512i shift = _mm512_slli_epi32(_mm512_sub_epi32(_mm512_set1_epi32(4), length), 3);
  const __m512i kept = _mm512_srlv_epi32(_mm512_set1_epi32(-1), shift);
  const __m512i notDigits = _mm512_movm_epi8(_mm512_cmpgt_epu8_mask(digits, _mm512_set1_epi8(9)));
  const __mmask16 leadingZero = _mm512_testn_epi32_mask(digits, _mm512_set1_epi32(0xFF)) &
                                _mm512_cmpgt_epu32_mask(length, _mm512_set1_epi32(1));
  const __mmask16 valid = _mm512_cmple_epu32_mask(_mm512_sub_epi32(length, _mm512_set1_epi32(1)),
                                                  _mm512_set1_epi32(2)) &
                          _mm512_testn_epi32_mask(notDigits, kept) &
                          static_cast<__mmask16>(~leadingZero);
  const __m512i aligned = _mm512_sllv_epi32(_mm512_and_si512(digits, kept), shift);
  return {digitPairsToQuads(aligned), valid};
}

// The capacities of one to eight digits of eight records, in 64-bit lanes.
MAXFLOW_AVX512 inline Parsed eightCapacities(const char* chunk, __m256i at, __m256i length32) {
  const __m512i length = _mm512_cvtepu32_epi64(length32);
  const __m512i digits =
      _mm512_sub_epi8(_mm512_i32gather_epi64(at, chunk, 1), _mm512_set1_epi8('0'));
  const __m512i shift = _mm512_slli_epi64(_mm512_sub_epi64(_mm512_set1_epi64(8), length), 3);
  const __m512i kept = _mm512_srlv_epi64(_mm512_set1_epi64(-1), shift);
  const __m512i notDigits = _mm512_movm_epi8(_mm512_cmpgt_epu8_mask(digits, _mm512_set1_epi8(9)));
  const __mmask8 leadingZero = _mm512_testn_epi64_mask(digits, _mm512_set1_epi64(0xFF)) &
                               _mm512_cmpgt_epu64_mask(length, _mm512_set1_epi64(1));
  const __mmask8 valid = _mm512_cmple_epu64_mask(_mm512_sub_epi64(length, _mm512_set1_epi64(1)),
                                                 _mm512_set1_epi64(7)) &
                         _mm512_testn_epi64_mask(notDigits, kept) &
                         static_cast<__mmask8>(~leadingZero);
  const __m512i quads = digitPairsToQuads(_mm512_sllv_epi64(_mm512_and_si512(digits, kept), shift));
  const __m512i value = _mm512_add_epi64(_mm512_mul_epu32(quads, _mm512_set1_epi64(10000)),
                                         _mm512_srli_epi64(quads, 32));
  return {_mm512_castsi256_si512(_mm512_cvtepi64_epi32(value)), valid};
}

}  // namespace

MAXFLOW_AVX512 bool parseSixteenRecordsAvx512(const char* chunk, const std::uint16_t* starts,
                                              std::int32_t count, RecordBatch& batch) {
  const __m512i low = _mm512_loadu_si512(starts);
  const __m512i high = _mm512_loadu_si512(starts + 32);
  const __m512i labels = tokenOfEach(0, low, high);
  const __m512i tails = tokenOfEach(1, low, high);
  const __m512i heads = tokenOfEach(2, low, high);
  const __m512i capacities = tokenOfEach(3, low, high);
  // The token after each record is the next record's label, and after the
  // last the token that follows the sixteen.
  const __m512i nexts = _mm512_alignr_epi32(_mm512_set1_epi32(starts[64]), labels, 1);
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i tailLength = _mm512_sub_epi32(_mm512_sub_epi32(heads, tails), one);
  const __m512i headLength = _mm512_sub_epi32(_mm512_sub_epi32(capacities, heads), one);
  const __m512i capacityLength = _mm512_sub_epi32(_mm512_sub_epi32(nexts, capacities), one);

  const Parsed tail = vertices(chunk, tails, tailLength);
  const Parsed head = vertices(chunk, heads, headLength);
  const Parsed first = eightCapacities(chunk, _mm512_castsi512_si256(capacities),
                                       _mm512_castsi512_si256(capacityLength));
  const Parsed second = eightCapacities(chunk, _mm512_extracti64x4_epi64(capacities, 1),
                                        _mm512_extracti64x4_epi64(capacityLength, 1));
  const __m512i amounts = _mm512_inserti64x4(first.value, _mm512_castsi512_si256(second.value), 1);

  const __m512i counts = _mm512_set1_epi32(count);
  const __mmask16 valid =
      tail.valid & head.valid & static_cast<__mmask16>(first.valid | (second.valid << 8)) &
      _mm512_cmple_epu32_mask(_mm512_sub_epi32(tails, labels), _mm512_set1_epi32(4096)) &
      _mm512_cmplt_epu32_mask(_mm512_sub_epi32(tail.value, one), counts) &
      _mm512_cmplt_epu32_mask(_mm512_sub_epi32(head.value, one), counts) &
      _mm512_cmpneq_epi32_mask(tail.value, head.value) & _mm512_test_epi32_mask(amounts, amounts);
  if (valid != 0xFFFF) {
    return false;
  }
  _mm512_store_si512(batch.tail, tail.value);
  _mm512_store_si512(batch.head, head.value);
  _mm512_store_si512(batch.amount, amounts);
  batch.end = starts[64] - 1;
  return true;
}

#undef MAXFLOW_AVX512
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
