// The loaded network as a value.
#include "network/network_value.hpp"

#include <algorithm>
#include <utility>

Network loadedNetwork() {
  Network network{vertexCount, source, sink, {}};
  const auto arcs = inputArcs();
  if (!arcs.empty()) {
    network.arcs.assign(arcs.begin(), arcs.end());
    return network;
  }
  // The edges by tail, then head: from the list of joined pairs where the
  // reader kept one (a sparse network), else from the whole table.
  if (const auto pairs = joinedPairs()) {
    network.arcs.reserve(2 * pairs->size());
    for (const JoinedPair& pair : *pairs) {
      for (const auto& [a, b] :
           {std::pair{pair.tail, pair.head}, std::pair{pair.head, pair.tail}}) {
        if (capacity[a][b] > 0) {
          network.arcs.push_back({a, b, capacity[a][b]});
        }
      }
    }
    std::sort(network.arcs.begin(), network.arcs.end(), [](const Arc& x, const Arc& y) {
      return x.tail != y.tail ? x.tail < y.tail : x.head < y.head;
    });
    return network;
  }
  network.arcs.reserve(static_cast<std::size_t>(joinedPairCount()));
  forEachEdge([&network](std::int32_t a, std::int32_t b) {
    network.arcs.push_back({a, b, capacity[a][b]});
  });
  return network;
}
