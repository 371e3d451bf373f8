// The self-check of a solved network.
#include "testing/flow_check.hpp"

#include "network/network.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Tests the flow from settledFlow against the network's capacities and the claimed total.
// checkMaximumFlow runs the pair, conservation and reachability checks in that order and stops at
// the first fault, so the later ones can rely on antisymmetric flow within capacity. An empty
// string means no fault; describe joins the parts of a message into one string.
template <typename... Parts>
std::string describe(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  return text.str();
}

std::string checkPairs() {
  const FlowTable& flow = settledFlow();
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      const std::int32_t f = flow[a][b];
      if (f != -flow[b][a]) {
        return describe("flow is not antisymmetric at (", a, ", ", b, ")");
      }
      // The net flow runs along the edge from a to b up to its capacity,
      // or against the edge from b to a up to that one's.
      const std::int32_t forward = a == b ? 0 : std::max(capacity[a][b], 0);
      const std::int32_t backward = a == b ? 0 : std::max(capacity[b][a], 0);
      // With capacities 5 from a to b and 2 back, f may run from -2 to 5. On the diagonal both
      // bounds are 0.
      if (f > forward || f < -backward) {
        return describe("flow ", f, " is outside the capacities ", forward, " and ", backward,
                        " at (", a, ", ", b, ")");
      }
    }
  }
  return "";
}

std::int64_t netFlowOut(std::int32_t v) {
  const FlowTable& flow = settledFlow();
  std::int64_t sum = 0;
  for (std::int32_t b = 1; b <= vertexCount; ++b) {
    // Flow coming in stands as negative entries of the row, so the sum is outflow less inflow.
    sum += flow[v][b];
  }
  return sum;
}

std::string checkConservation(std::int64_t totalFlow) {
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (v != source && v != sink && netFlowOut(v) != 0) {
      return describe("flow is not conserved at vertex ", v);
    }
  }
  const std::int64_t out = source == sink ? 0 : netFlowOut(source);
  if (out != totalFlow) {
    return describe("the total ", totalFlow, " differs from the net flow ", out,
                    " out of the source");
  }
  return "";
}

}  // namespace

std::vector<std::int32_t> verticesReachableFromSource() {
  const FlowTable& flow = settledFlow();
  std::vector<char> seen(static_cast<std::size_t>(vertexCount) + 1, 0);
  std::vector<std::int32_t> queue{source};
  seen[static_cast<std::size_t>(source)] = 1;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::int32_t a = queue[next];
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      // Flow against the pair adds room: capacity 0 and flow -3 leave 3. In 32 bits, 2147483647
      // less a large negative flow would overflow.
      const std::int64_t residual =
          std::int64_t{capacity[a][b] > 0 ? capacity[a][b] : 0} - flow[a][b];
      if (a != b && residual > 0 && seen[static_cast<std::size_t>(b)] == 0) {
        seen[static_cast<std::size_t>(b)] = 1;
        queue.push_back(b);
      }
    }
  }
  std::sort(queue.begin(), queue.end());
  return queue;
}

std::string checkMaximumFlow(std::int64_t totalFlow) {
  std::string fault = checkPairs();
  if (fault.empty()) {
    fault = checkConservation(totalFlow);
  }
  // The source is in its own reachable set, so equal ends would look like a path left.
  if (fault.empty() && source != sink &&
      std::ranges::binary_search(verticesReachableFromSource(), sink)) {
    fault = "an augmenting path is left";
  }
  return fault;
}
