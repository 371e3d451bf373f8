#include "flow/vector_pass.hpp"

#include "flow/search.hpp"
#include "network/network.hpp"

#include <iterator>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(MAXFLOW_PORTABLE_ONLY)
#define MAXFLOW_X86_PATHS 1
#include <immintrin.h>
#else
#define MAXFLOW_X86_PATHS 0
#endif

namespace {

// The relaxation as one loop without branches, so that the compiler
// vectorizes it for whichever instruction set the caller is built for.
// Returns the largest val outside the tree, 0 when none is positive.
[[gnu::always_inline]] inline std::int32_t relaxFrom(std::int32_t k) {
  const std::int32_t count = vertexCount;
  const std::int32_t limit = val[k];
  const std::int32_t* residualRow = residual[k];
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t left = residualRow[i];
    const std::int32_t offer = left < limit ? left : limit;
    // Both tests are made for every vertex: a test made only for vertices
    // outside the tree would turn the loads of val into masked ones.
    const bool outside = intree[i] == 0;
    const bool wider = offer > val[i];
    const bool improves = outside && wider;
    const std::int32_t value = improves ? offer : val[i];
    val[i] = value;
    dad[i] = improves ? k : dad[i];
    const std::int32_t candidate = outside ? value : 0;
    largest = candidate > largest ? candidate : largest;
  }
  return largest;
}

// The first vertex from `i` on that is outside the tree with val `wanted`.
std::int32_t firstFrom(std::int32_t i, std::int32_t wanted) {
  for (; i <= vertexCount; ++i) {
    if (val[i] == wanted && intree[i] == 0) {
      return i;
    }
  }
  return 0;
}

// A pass whose choice is a plain loop, for builds without compare masks.
[[gnu::always_inline]] inline std::int32_t passWithPlainChoice(std::int32_t k) {
  const std::int32_t largest = relaxFrom(k);
  return largest > 0 ? firstFrom(1, largest) : 0;
}

std::int32_t passPortable(std::int32_t k) { return passWithPlainChoice(k); }

#if MAXFLOW_X86_PATHS

// SSE2 alone has no 32-bit minimum or maximum, so the relaxation only
// vectorizes well from SSE4.1 on.
__attribute__((target("sse4.1"))) std::int32_t passSse41(std::int32_t k) {
  return passWithPlainChoice(k);
}

// The choice compares whole vectors and takes the first hit from the mask,
// which compilers do not do for a loop that stops early.
__attribute__((target("avx2"))) std::int32_t passAvx2(std::int32_t k) {
  const std::int32_t wanted = relaxFrom(k);
  if (wanted <= 0) {
    return 0;
  }
  const __m256i wantedLanes = _mm256_set1_epi32(wanted);
  const __m256i zero = _mm256_setzero_si256();
  std::int32_t i = 1;
  for (; i + 7 <= vertexCount; i += 8) {
    const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(val + i));
    const __m256i inTree = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(intree + i));
    const __m256i hits =
        _mm256_and_si256(_mm256_cmpeq_epi32(values, wantedLanes), _mm256_cmpeq_epi32(inTree, zero));
    const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(hits));
    if (mask != 0) {
      return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
  }
  return firstFrom(i, wanted);
}

__attribute__((target("avx512f"))) std::int32_t passAvx512(std::int32_t k) {
  const std::int32_t wanted = relaxFrom(k);
  if (wanted <= 0) {
    return 0;
  }
  const __m512i wantedLanes = _mm512_set1_epi32(wanted);
  const __m512i zero = _mm512_setzero_si512();
  std::int32_t i = 1;
  for (; i + 15 <= vertexCount; i += 16) {
    const __m512i values = _mm512_loadu_si512(val + i);
    const __m512i inTree = _mm512_loadu_si512(intree + i);
    const __mmask16 hits =
        _mm512_mask_cmpeq_epi32_mask(_mm512_cmpeq_epi32_mask(inTree, zero), values, wantedLanes);
    if (hits != 0) {
      return i + __builtin_ctz(hits);
    }
  }
  return firstFrom(i, wanted);
}

#endif

bool anyProcessor() { return true; }

#if MAXFLOW_X86_PATHS
// __builtin_cpu_supports takes only a literal name.
bool hasSse41() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1");
}
bool hasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
bool hasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}
#endif

constexpr VectorPass Passes[] = {
#if MAXFLOW_X86_PATHS
    {"avx512", hasAvx512, passAvx512},
    {"avx2", hasAvx2, passAvx2},
    {"sse4.1", hasSse41, passSse41},
#endif
    {"portable", anyProcessor, passPortable},
};

const VectorPass& findWidestSupported() {
  for (const VectorPass& pass : Passes) {
    if (pass.supported()) {
      return pass;
    }
  }
  return Passes[std::size(Passes) - 1];
}

std::int32_t (*chosenPass)(std::int32_t) = findWidestSupported().pass;

}  // namespace

std::span<const VectorPass> vectorPasses() { return Passes; }

const VectorPass& widestSupportedPass() { return findWidestSupported(); }

void useVectorPass(const VectorPass& pass) { chosenPass = pass.pass; }

std::int32_t vectorPass(std::int32_t k) { return chosenPass(k); }
