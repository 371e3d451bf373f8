// The loaded network as a value.
#include "network/network_value.hpp"

Network loadedNetwork() {
  Network network{vertexCount, source, sink, {}};
  const auto arcs = inputArcs();
  if (!arcs.empty()) {
    network.arcs.assign(arcs.begin(), arcs.end());
    return network;
  }
  forEachEdge([&network](std::int32_t a, std::int32_t b) {
    network.arcs.push_back({a, b, capacity[a][b]});
  });
  return network;
}
