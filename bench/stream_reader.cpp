/*
 * Fills the global network tables by plain stream extraction: two lines skipped, then the counts,
 * source and sink, and one record for each edge.
 */
#include "bench/stream_reader.hpp"

#include "network/network.hpp"

#include <string>

void readNetworkByStream(std::istream& in) {
  in.unsetf(std::ios::basefield);
  std::string label;
  in.ignore(100, '\n');
  in.ignore(100, '\n');
  in >> label >> label >> vertexCount >> edgeCount;
  in >> label >> source >> label;
  in >> label >> sink >> label;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    for (std::int32_t j = 1; j <= vertexCount; ++j) {
      capacity[i][j] = 0;
      flow[i][j] = 0;
    }
  }
  for (std::int32_t r = 0; r < edgeCount; ++r) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    in >> label >> a >> b >> c;
    // A later record for the same pair, in either direction, overwrites both entries.
    capacity[a][b] = c;
    capacity[b][a] = -c;
  }
}
