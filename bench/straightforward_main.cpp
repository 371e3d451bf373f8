// The straightforward build the program is measured against: the program's
// dialogue and augmentation loop, with the file read by stream extraction
// and the search as the traced plain loop.
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/prompt.hpp"
#include "testing/stream_reader.hpp"

int main() {
  if (!readNetworkWith(loadNetworkByStream)) {
    return 1;
  }
  traceOn = vertexCount <= TraceLimit ? 1 : 0;
  writeResult(standardOutput, augmentUntilMaximal(findWidestPathTraced));
  return 0;
}
