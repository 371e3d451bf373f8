#include "flow/augment.hpp"

#include "flow/search.hpp"
#include "network/network.hpp"
#include "trace/trace.hpp"

#include <iostream>

std::int32_t traceOn = 0;

void augmentAlongPath() {
  const std::int32_t amount = val[sink];
  // The forward entry first, then its mirror from it.
  for (std::int32_t b = sink, c = dad[b]; c != 0; b = c, c = dad[c]) {
    flow[c][b] += amount;
    flow[b][c] = -flow[c][b];
    updateResidual(c, b);
  }
}

FlowResult augmentUntilMaximal() {
  FlowResult result{0, 0};
  while (findWidestPath(source, sink) != 0) {
    result.totalFlow += val[sink];
    ++result.augmentCount;
    augmentAlongPath();
    if (traceOn != 0) {
      traceAugmentation();
    }
  }
  return result;
}

void writeResult(const FlowResult& result) {
  std::cout << std::endl
            << "After " << result.augmentCount << " augmentations, the "
            << "Max Flow result is: " << result.totalFlow << std::endl;
}
