// The traced search, the table search and the choice between the searches.
#include "flow/search.hpp"

#include "flow/list_search.hpp"
#include "processor/builds.hpp"
#include "trace/trace.hpp"

namespace {

// Grows a tree from start, in each round taking the vertex outside it with the largest val and
// offering the others a path through it. The entry points below run this plain loop, with or
// without a listener, or hand table rows to growTree; findWidestPath picks one by traceOn and
// sparseness. Results stay in the shared val and dad until the next search resets them.
int searchTraced(std::int32_t start, std::int32_t target, SearchListener* listener) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  resetSearch(start);
  std::int32_t max = 0;
  std::int32_t k = start;
  while (k != 0) {
    if (traceOn != 0) {
      traceSearchState(val, intree, k);
    }
    intree[k] = 1;
    if (traceOn != 0) {
      traceTaking(k);
    }
    if (listener != nullptr) {
      listener->taking(k);
    }
    for (std::int32_t i = 1; i <= vertexCount; ++i) {
      if (intree[i] != 0) {
        continue;
      }
      // The offer is the narrower of the way to k and the step to i: a val of 5 and a residual of
      // 8 offer 5.
      std::int32_t p = residualCapacity(k, i);
      if (p > val[k]) {
        p = val[k];
      }
      if (p > val[i]) {
        val[i] = p;
        dad[i] = k;
        if (traceOn != 0) {
          traceImproved(i, val[i], k);
        }
        if (listener != nullptr) {
          listener->improved(i, val[i]);
        }
      }
      // Tested even without an improvement, since the widest vertex may owe its val to an earlier
      // round. Ties keep the lower vertex, and val[0] being 0 keeps unreached ones out.
      if (val[i] > val[max]) {
        max = i;
        if (traceOn != 0) {
          traceNewMax(i);
        }
        if (listener != nullptr) {
          listener->newMax(i);
        }
      }
    }
    if (max == target) {
      return 1;
    }
    k = max;
    // Back to the sentinel; if nothing beats it, k becomes 0 and the search fails.
    max = 0;
  }
  return 0;
}

}  // namespace

int findWidestPathTraced(std::int32_t start, std::int32_t target) {
  return searchTraced(start, target, nullptr);
}

int findWidestPathTelling(std::int32_t start, std::int32_t target, SearchListener& listener) {
  return searchTraced(start, target, &listener);
}

int findWidestPathInTable(std::int32_t start, std::int32_t target) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  const SquareTable& residual = currentResidual();
  resetSearch(start);
  const auto pass = buildInUse().tablePass;
  return growTree(start, target,
                  [&residual, pass](std::int32_t k) { return pass(k, residual[k]); });
}

int findWidestPath(std::int32_t start, std::int32_t target) {
  if (traceOn != 0) {
    return findWidestPathTraced(start, target);
  }
  return networkIsSparse() ? findWidestPathInLists(start, target)
                           : findWidestPathInTable(start, target);
}
