// An independent maximum flow: the tests' own Edmonds-Karp on the positive
// capacities of the loaded network.
#include "testing/reference_flow.hpp"

#include "network/network.hpp"
#include "testing/arc_network.hpp"

std::int64_t referenceMaxFlow() {
  ArcNetwork network{vertexCount, source, sink, {}};
  forEachEdge([&network](std::int32_t a, std::int32_t b) {
    network.arcs.push_back({a, b, capacity[a][b]});
  });
  return network.source == network.sink ? 0 : edmondsKarp(network).value;
}
