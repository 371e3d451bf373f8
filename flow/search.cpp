#include "flow/search.hpp"

#include "flow/augment.hpp"
#include "trace/trace.hpp"

std::int32_t val[MatrixSize];
std::int32_t dad[MatrixSize];
std::int32_t intree[MatrixSize];

// The passes of the vectorized search are built for several instruction
// sets; the loader picks the widest the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(MAXFLOW_NO_CLONES)
#define MAXFLOW_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define MAXFLOW_VECTOR_CLONES
#endif

namespace {

bool isVertex(std::int32_t v) { return v >= 1 && v <= vertexCount; }

void resetSearch(std::int32_t start) {
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    val[i] = 0;
    dad[i] = 0;
    intree[i] = 0;
  }
  val[0] = 0;
  val[start] = Unlimited;
}

// What is left of a forward edge, or the flow from b to a that a push from
// a to b would cancel.
std::int32_t residual(std::int32_t a, std::int32_t b) {
  const std::int32_t c = capacity[a][b];
  return c > 0 ? c - flow[a][b] : -flow[a][b];
}

// Offers every vertex outside the tree the path through k, capped by val[k].
MAXFLOW_VECTOR_CLONES
void relaxFrom(std::int32_t k) {
  const std::int32_t count = vertexCount;
  const std::int32_t limit = val[k];
  const std::int32_t* capacityRow = capacity[k];
  const std::int32_t* flowRow = flow[k];
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t c = capacityRow[i];
    const std::int32_t f = flowRow[i];
    const std::int32_t left = c > 0 ? c - f : -f;
    const std::int32_t offer = left < limit ? left : limit;
    const bool improves = (intree[i] == 0) & (offer > val[i]);
    val[i] = improves ? offer : val[i];
    dad[i] = improves ? k : dad[i];
  }
}

// The largest val outside the tree, or 0 when none is positive.
MAXFLOW_VECTOR_CLONES
std::int32_t largestOutsideTree() {
  const std::int32_t count = vertexCount;
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t candidate = intree[i] == 0 ? val[i] : 0;
    largest = candidate > largest ? candidate : largest;
  }
  return largest;
}

// The lowest-numbered vertex outside the tree whose val is `wanted`. Whole
// blocks are tested at once, so only the block holding it is scanned.
MAXFLOW_VECTOR_CLONES
std::int32_t firstOutsideTreeWith(std::int32_t wanted) {
  constexpr std::int32_t Block = 32;
  const std::int32_t count = vertexCount;
  std::int32_t i = 1;
  for (; i + Block - 1 <= count; i += Block) {
    bool hit = false;
    for (std::int32_t j = i; j < i + Block; ++j) {
      hit |= (val[j] == wanted) & (intree[j] == 0);
    }
    if (hit) {
      break;
    }
  }
  for (; i <= count; ++i) {
    if (val[i] == wanted && intree[i] == 0) {
      return i;
    }
  }
  return 0;
}

std::int32_t chooseNext() {
  const std::int32_t largest = largestOutsideTree();
  return largest > 0 ? firstOutsideTreeWith(largest) : 0;
}

}  // namespace

int findWidestPathInterleaved(std::int32_t start, std::int32_t target) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  resetSearch(start);
  std::int32_t max = 0;
  std::int32_t k = start;
  while (k != 0) {
    if (traceOn) {
      traceSearchState(k);
    }
    intree[k] = 1;
    if (traceOn) {
      traceTaking(k);
    }
    for (std::int32_t i = 1; i <= vertexCount; ++i) {
      if (intree[i] != 0) {
        continue;
      }
      std::int32_t p = residual(k, i);
      if (p > val[k]) {
        p = val[k];
      }
      if (p > val[i]) {
        val[i] = p;
        dad[i] = k;
        if (traceOn) {
          traceImproved(i, k);
        }
      }
      if (val[i] > val[max]) {
        max = i;
        if (traceOn) {
          traceNewMax(i);
        }
      }
    }
    if (max == target) {
      return 1;
    }
    k = max;
    max = 0;
  }
  return 0;
}

int findWidestPathVectorized(std::int32_t start, std::int32_t target) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  resetSearch(start);
  for (std::int32_t k = start; k != 0;) {
    intree[k] = 1;
    relaxFrom(k);
    const std::int32_t max = chooseNext();
    if (max == target) {
      return 1;
    }
    k = max;
  }
  return 0;
}

int findWidestPath(std::int32_t start, std::int32_t target) {
  return traceOn ? findWidestPathInterleaved(start, target)
                 : findWidestPathVectorized(start, target);
}
