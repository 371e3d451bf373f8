#include "flow/augment.hpp"
#include "network/network.hpp"

int main() {
  if (!readNetwork()) {
    return 1;
  }
  traceOn = vertexCount <= TraceLimit ? 1 : 0;
  writeResult(augmentUntilMaximal());
  return 0;
}
