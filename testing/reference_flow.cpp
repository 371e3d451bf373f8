// An independent maximum flow: Edmonds-Karp on a copy of the capacities.
#include "testing/reference_flow.hpp"

#include "network/network.hpp"

#include <algorithm>
#include <deque>
#include <vector>

std::int64_t referenceMaxFlow() {
  const auto n = static_cast<std::size_t>(vertexCount);
  std::vector<std::int64_t> spare((n + 1) * (n + 1), 0);
  auto at = [&](std::size_t a, std::size_t b) -> std::int64_t& { return spare[a * (n + 1) + b]; };
  for (std::size_t a = 1; a <= n; ++a) {
    for (std::size_t b = 1; b <= n; ++b) {
      if (a != b && capacity[a][b] > 0) {
        at(a, b) = capacity[a][b];
      }
    }
  }
  const auto s = static_cast<std::size_t>(source);
  const auto t = static_cast<std::size_t>(sink);
  std::int64_t total = 0;
  while (s != t) {
    std::vector<std::size_t> parent(n + 1, 0);
    parent[s] = s;
    std::deque<std::size_t> queue{s};
    while (!queue.empty() && parent[t] == 0) {
      const std::size_t a = queue.front();
      queue.pop_front();
      for (std::size_t b = 1; b <= n; ++b) {
        if (parent[b] == 0 && at(a, b) > 0) {
          parent[b] = a;
          queue.push_back(b);
        }
      }
    }
    if (parent[t] == 0) {
      break;
    }
    std::int64_t amount = INT64_MAX;
    for (std::size_t v = t; v != s; v = parent[v]) {
      amount = std::min(amount, at(parent[v], v));
    }
    for (std::size_t v = t; v != s; v = parent[v]) {
      at(parent[v], v) -= amount;
      at(v, parent[v]) += amount;
    }
    total += amount;
  }
  return total;
}
