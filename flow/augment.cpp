#include "flow/augment.hpp"

#include "flow/search.hpp"
#include "flow/sparse_search.hpp"
#include "network/network.hpp"
#include "trace/trace.hpp"

#include <iostream>

void augmentAlongPath() {
  const std::int32_t amount = val[sink];
  // The forward entry first, then its mirror from it.
  for (std::int32_t b = sink, c = dad[b]; c != 0; b = c, c = dad[c]) {
    flow[c][b] += amount;
    flow[b][c] = -flow[c][b];
    updateSearchResidual(c, b);
  }
}

FlowResult augmentUntilMaximal(WidestPathSearch search) {
  FlowResult result{0, 0};
  while (search(source, sink) != 0) {
    result.totalFlow += val[sink];
    ++result.augmentCount;
    augmentAlongPath();
    if (traceOn != 0) {
      traceAugmentation(val[sink], dad);
    }
  }
  return result;
}

void writeResult(const FlowResult& result) {
  std::cout << std::endl
            << "After " << result.augmentCount << " augmentations, the "
            << "Max Flow result is: " << result.totalFlow << std::endl;
}
