// The table search's pass for each instruction set.
#include "flow/search_state.hpp"
#include "network/network.hpp"
#include "processor/kernels.hpp"

#if MAXFLOW_X86_PATHS
#include <immintrin.h>
#endif
#if MAXFLOW_WASM_SIMD
#include <wasm_simd128.h>
#endif

namespace {

// Offers vertex i the path through k, whose residual capacity to i is
// row[i], capped by limit, and returns its val, marked when i is in the
// tree.
[[gnu::always_inline]] inline std::int32_t offer(std::int32_t i, std::int32_t k,
                                                 const std::int32_t* row, std::int32_t limit) {
  const std::int32_t residual = row[i];
  const auto offered = static_cast<std::uint32_t>(residual < limit ? residual : limit);
  const std::uint32_t old = markedVal(i);
  const bool improves = offered > old;
  val[i] = static_cast<std::int32_t>(improves ? offered : old);
  dad[i] = improves ? k : dad[i];
  return val[i];
}

// The relaxation as one loop without branches, so that the compiler
// vectorizes it for whichever instruction set the caller is built for.
// Returns the largest val outside the tree, 0 when none is positive.
[[gnu::always_inline]] inline std::int32_t relaxFrom(std::int32_t k, const std::int32_t* row) {
  const std::int32_t limit = takeIntoTree(k);
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    const std::int32_t value = offer(i, k, row, limit);
    largest = value > largest ? value : largest;
  }
  return largest;
}

// The first vertex from `i` on with val `wanted`, which is positive, so
// the vertex is outside the tree.
std::int32_t firstFrom(std::int32_t i, std::int32_t wanted) {
  for (; i <= vertexCount; ++i) {
    if (val[i] == wanted) {
      return i;
    }
  }
  return 0;
}

// A pass whose choice is a plain loop, for builds without compare masks.
[[gnu::always_inline]] inline std::int32_t passWithPlainChoice(std::int32_t k,
                                                               const std::int32_t* row) {
  const std::int32_t largest = relaxFrom(k, row);
  return largest > 0 ? firstFrom(1, largest) : 0;
}

}  // namespace

// Each pass starts on a cache line, so that where its loop falls, and with
// it the speed of the dense searches (BM_AllSearches/table-*), does not
// move with unrelated code elsewhere in the program.
__attribute__((aligned(64))) std::int32_t passPortable(std::int32_t k, const std::int32_t* row) {
  return passWithPlainChoice(k, row);
}

#if MAXFLOW_X86_PATHS

// SSE2 alone has no 32-bit minimum or maximum, so the relaxation only
// vectorizes well from SSE4.1 on.
__attribute__((target("sse4.1"), aligned(64))) std::int32_t passSse41(std::int32_t k,
                                                                      const std::int32_t* row) {
  return passWithPlainChoice(k, row);
}

// Written out because the stores are what costs: most groups of eight
// vertices are not improved, and a group that is not is only read. The
// choice compares whole vectors and takes the first hit from the mask,
// which compilers do not do for a loop that stops early.
__attribute__((target("avx2"), aligned(64))) std::int32_t passAvx2(std::int32_t k,
                                                                   const std::int32_t* row) {
  const std::int32_t limit = takeIntoTree(k);
  const __m256i limits = _mm256_set1_epi32(limit);
  const __m256i ks = _mm256_set1_epi32(k);
  __m256i largestLanes = _mm256_setzero_si256();
  std::int32_t i = 1;
  for (; i + 7 <= vertexCount; i += 8) {
    auto* values = reinterpret_cast<__m256i*>(val + i);
    const __m256i offered =
        _mm256_min_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)), limits);
    const __m256i old = _mm256_loadu_si256(values);
    const __m256i now = _mm256_max_epu32(offered, old);
    const __m256i kept = _mm256_cmpeq_epi32(now, old);
    if (_mm256_movemask_epi8(kept) != -1) {
      auto* dads = reinterpret_cast<__m256i*>(dad + i);
      _mm256_storeu_si256(values, now);
      _mm256_storeu_si256(dads, _mm256_blendv_epi8(ks, _mm256_loadu_si256(dads), kept));
    }
    largestLanes = _mm256_max_epi32(largestLanes, now);
  }
  const __m128i halves = _mm_max_epi32(_mm256_castsi256_si128(largestLanes),
                                       _mm256_extracti128_si256(largestLanes, 1));
  const __m128i pairs = _mm_max_epi32(halves, _mm_shuffle_epi32(halves, 0x4E));
  const __m128i lanes = _mm_max_epi32(pairs, _mm_shuffle_epi32(pairs, 0xB1));
  std::int32_t wanted = _mm_cvtsi128_si32(lanes);
  for (; i <= vertexCount; ++i) {
    const std::int32_t value = offer(i, k, row, limit);
    wanted = value > wanted ? value : wanted;
  }
  if (wanted <= 0) {
    return 0;
  }
  const __m256i wantedLanes = _mm256_set1_epi32(wanted);
  for (i = 1; i + 7 <= vertexCount; i += 8) {
    const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(val + i));
    const int mask =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(values, wantedLanes)));
    if (mask != 0) {
      return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
  }
  return firstFrom(i, wanted);
}

namespace {

// GCC 12 warns of the undefined vector that its own AVX-512 intrinsics
// start from (its bug 105593), in a function built for AVX-512 alone.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The lanes of the group of vertices from i on that are vertices.
inline __mmask16 lanesFrom(std::int32_t i) {
  const std::int32_t left = vertexCount - i + 1;
  return static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1U << left) - 1);
}

// Offers the group of vertices from i on in `lanes` and returns their vals
// after it. Only an improved group is stored to, and only its improved
// lanes.
[[gnu::always_inline]] inline __m512i __attribute__((target("avx512f")))
offerSixteen(std::int32_t i, __mmask16 lanes, const std::int32_t* row, __m512i limits, __m512i ks) {
  const __m512i offered = _mm512_min_epi32(_mm512_maskz_loadu_epi32(lanes, row + i), limits);
  const __m512i old = _mm512_maskz_loadu_epi32(lanes, val + i);
  const __mmask16 improves = _mm512_mask_cmpgt_epu32_mask(lanes, offered, old);
  if (improves != 0) {
    _mm512_mask_storeu_epi32(val + i, improves, offered);
    _mm512_mask_storeu_epi32(dad + i, improves, ks);
  }
  return _mm512_max_epu32(offered, old);
}

}  // namespace

// As the AVX2 pass, sixteen lanes at a time; the last partial group is
// masked instead of done lane by lane. The largest val is kept with a
// plain maximum: keeping the step where each lane found it as well makes a
// chain of compares and blends through the loop that costs more than the
// second walk through val, which is in the cache.
__attribute__((target("avx512f"), aligned(64))) std::int32_t passAvx512(std::int32_t k,
                                                                        const std::int32_t* row) {
  const std::int32_t limit = takeIntoTree(k);
  const __m512i limits = _mm512_set1_epi32(limit);
  const __m512i ks = _mm512_set1_epi32(k);
  __m512i largest = _mm512_setzero_si512();
  std::int32_t i = 1;
  for (; i + 15 <= vertexCount; i += 16) {
    largest = _mm512_max_epi32(largest, offerSixteen(i, 0xFFFF, row, limits, ks));
  }
  if (i <= vertexCount) {
    largest = _mm512_max_epi32(largest, offerSixteen(i, lanesFrom(i), row, limits, ks));
  }
  const std::int32_t wanted = _mm512_reduce_max_epi32(largest);
  if (wanted <= 0) {
    return 0;
  }
  // A vertex outside the tree holds it, so the walk ends at a hit.
  const __m512i wantedLanes = _mm512_set1_epi32(wanted);
  for (i = 1;; i += 16) {
    const __mmask16 lanes = lanesFrom(i);
    const __mmask16 hits =
        _mm512_mask_cmpeq_epi32_mask(lanes, _mm512_maskz_loadu_epi32(lanes, val + i), wantedLanes);
    if (hits != 0) {
      return i + __builtin_ctz(hits);
    }
  }
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

#if MAXFLOW_WASM_SIMD

// The AVX2 pass in WebAssembly's 128-bit vectors, four lanes at a time:
// clang's cost model leaves the plain loop scalar there.
std::int32_t passSimd128(std::int32_t k, const std::int32_t* row) {
  // The limit is splat from a value the compiler cannot trace back to
  // val[k]: clang 14 folds the splat of the loaded limit into a load that
  // it puts after the store of k's mark, so every lane gets the mark.
  std::int32_t limit = takeIntoTree(k);
  __asm__("" : "+r"(limit));
  const v128_t limits = wasm_i32x4_splat(limit);
  const v128_t ks = wasm_i32x4_splat(k);
  v128_t largestLanes = wasm_i32x4_splat(0);
  std::int32_t i = 1;
  // Eight lanes a step, as two vectors, and one branch for both: a step of
  // four leaves the engine's loop and branch as much work as the lanes.
  v128_t largestOther = wasm_i32x4_splat(0);
  for (; i + 7 <= vertexCount; i += 8) {
    const v128_t oldA = wasm_v128_load(val + i);
    const v128_t oldB = wasm_v128_load(val + i + 4);
    const v128_t nowA = wasm_u32x4_max(wasm_i32x4_min(wasm_v128_load(row + i), limits), oldA);
    const v128_t nowB = wasm_u32x4_max(wasm_i32x4_min(wasm_v128_load(row + i + 4), limits), oldB);
    const v128_t improvedA = wasm_i32x4_ne(nowA, oldA);
    const v128_t improvedB = wasm_i32x4_ne(nowB, oldB);
    if (wasm_v128_any_true(wasm_v128_or(improvedA, improvedB))) {
      wasm_v128_store(val + i, nowA);
      wasm_v128_store(val + i + 4, nowB);
      wasm_v128_store(dad + i, wasm_v128_bitselect(ks, wasm_v128_load(dad + i), improvedA));
      wasm_v128_store(dad + i + 4, wasm_v128_bitselect(ks, wasm_v128_load(dad + i + 4), improvedB));
    }
    largestLanes = wasm_i32x4_max(largestLanes, nowA);
    largestOther = wasm_i32x4_max(largestOther, nowB);
  }
  largestLanes = wasm_i32x4_max(largestLanes, largestOther);
  for (; i + 3 <= vertexCount; i += 4) {
    const v128_t offered = wasm_i32x4_min(wasm_v128_load(row + i), limits);
    const v128_t old = wasm_v128_load(val + i);
    const v128_t now = wasm_u32x4_max(offered, old);
    const v128_t improved = wasm_i32x4_ne(now, old);
    if (wasm_v128_any_true(improved)) {
      wasm_v128_store(val + i, now);
      wasm_v128_store(dad + i, wasm_v128_bitselect(ks, wasm_v128_load(dad + i), improved));
    }
    largestLanes = wasm_i32x4_max(largestLanes, now);
  }
  const v128_t pairs =
      wasm_i32x4_max(largestLanes, wasm_i32x4_shuffle(largestLanes, largestLanes, 2, 3, 0, 1));
  const v128_t lanes = wasm_i32x4_max(pairs, wasm_i32x4_shuffle(pairs, pairs, 1, 0, 3, 2));
  std::int32_t wanted = wasm_i32x4_extract_lane(lanes, 0);
  for (; i <= vertexCount; ++i) {
    const std::int32_t value = offer(i, k, row, limit);
    wanted = value > wanted ? value : wanted;
  }
  if (wanted <= 0) {
    return 0;
  }
  const v128_t wantedLanes = wasm_i32x4_splat(wanted);
  for (i = 1; i + 3 <= vertexCount; i += 4) {
    const std::uint32_t hits =
        wasm_i32x4_bitmask(wasm_i32x4_eq(wasm_v128_load(val + i), wantedLanes));
    if (hits != 0) {
      return i + __builtin_ctz(hits);
    }
  }
  return firstFrom(i, wanted);
}

#endif
