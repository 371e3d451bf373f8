#include "flow/augment.hpp"

#include "console/console.hpp"
#include "flow/search.hpp"
#include "flow/sparse_search.hpp"
#include "network/network.hpp"
#include "trace/trace.hpp"

#include <atomic>

void augmentAlongPath() {
  const std::int32_t amount = val[sink];
  // In the table: the forward entry first, then its mirror from it. The
  // forward entry is added to in one read-and-write, so that the first
  // touch of a page of the table is a write: a plain read would have the
  // system map a page of zeros first and replace it at the write, two
  // faults instead of one.
  for (std::int32_t b = sink, c = dad[b]; c != 0; b = c, c = dad[c]) {
    if (pushAlongLists(c, b, amount)) {
      continue;
    }
    const std::int32_t forward =
        std::atomic_ref(flow[c][b]).fetch_add(amount, std::memory_order_relaxed) + amount;
    flow[b][c] = -forward;
    updateResidual(c, b);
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
  standardOutput << lineEnd << "After " << result.augmentCount << " augmentations, the "
                 << "Max Flow result is: " << result.totalFlow << lineEnd;
}
