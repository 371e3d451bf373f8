#include "trace/trace.hpp"

#include "flow/search.hpp"
#include "network/network.hpp"

#include <iomanip>
#include <iostream>

namespace {

// Writes "<label>" then each vertex's entry in a field of 5 and a space.
void traceRow(const char* label, const std::int32_t* entries) {
  std::cout << label;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    std::cout << std::setw(5) << entries[i] << ' ';
  }
  std::cout << std::endl;
}

void tracePath() {
  std::cout << "Path (starting at sink) = ";
  for (std::int32_t v = sink; v != 0; v = dad[v]) {
    std::cout << v << ", ";
  }
  std::cout << std::endl;
}

}  // namespace

void traceSearchState(std::int32_t k) {
  traceRow("val    = ", val);
  traceRow("intree = ", intree);
  std::cout << "k (next vertex added) = " << k << std::endl;
}

void traceTaking(std::int32_t k) { std::cout << "Updating neighbors of " << k << std::endl; }

void traceImproved(std::int32_t i, std::int32_t k) {
  std::cout << "       val[" << i << "] = " << val[i] << ' ' << "dad[" << i << "] = " << k
            << std::endl;
}

void traceNewMax(std::int32_t i) { std::cout << "       New max is now " << i << std::endl; }

void traceAugmentation() {
  std::cout << "Flow augmented by " << val[sink] << std::endl;
  tracePath();
  printMatrices();
  std::cout << std::endl << std::endl;
}

void printMatrices() {
  for (std::int32_t j = 1; j <= vertexCount; ++j) {
    std::cout << "    " << std::setw(2) << j << "    ";
  }
  std::cout << std::endl;
  for (std::int32_t j = 1; j <= vertexCount; ++j) {
    std::cout << "----------";
  }
  std::cout << std::endl;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    for (std::int32_t j = 1; j <= vertexCount; ++j) {
      std::cout << '(' << std::setw(3) << capacity[i][j] << ',' << std::setw(3) << flow[i][j]
                << ") ";
    }
    std::cout << std::endl;
  }
}
