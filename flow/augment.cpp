// The augmentation loop and the result line.
#include "flow/augment.hpp"

#include "console/console.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "trace/trace.hpp"

#include <algorithm>
#include <iterator>

// Repeats search, push and report until the search returns 0. The steps share val and dad, which
// the search fills: val[sink] is the amount and dad leads back from the sink, so both must stay
// unchanged until the listener returns.
void augmentAlongPath() {
  const std::int32_t amount = val[sink];
  if (augmentInLists(amount)) {
    return;
  }
  // With sink 4, dad[4] = 2, dad[2] = 1 and dad[1] = 0, this pushes along 2 to 4, then 1 to 2, and
  // stops.
  for (std::int32_t b = sink, c = dad[b]; c != 0; b = c, c = dad[c]) {
    pushFlow(c, b, amount);
  }
}

FlowResult augmentUntilMaximal(const WidestPathSearch& search,
                               const AugmentationListener& listener) {
  FlowResult result{0, 0};
  while (search(source, sink) != 0) {
    result.totalFlow += val[sink];
    ++result.augmentCount;
    augmentAlongPath();
    if (traceOn != 0) {
      traceAugmentation(val[sink], dad);
    }
    if (listener != nullptr) {
      listener(result);
    }
  }
  return result;
}

std::span<const std::int32_t> pathFromSource() {
  // The returned span views this static array, so the next call overwrites it.
  static std::int32_t path[MatrixSize];
  std::size_t length = 0;
  for (std::int32_t v = sink; v != 0 && length < std::size(path); v = dad[v]) {
    path[length++] = v;
  }
  std::reverse(path, path + length);
  return {path, length};
}

void writeResult(TextOut& out, const FlowResult& result) {
  out << lineEnd << "After " << result.augmentCount << " augmentations, the "
      << "Max Flow result is: " << result.totalFlow << lineEnd;
}
