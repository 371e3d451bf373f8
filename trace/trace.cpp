#include "trace/trace.hpp"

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

void tracePath(const std::int32_t* dad) {
  std::cout << "Path (starting at sink) = ";
  for (std::int32_t v = sink; v != 0; v = dad[v]) {
    std::cout << v << ", ";
  }
  std::cout << std::endl;
}

}  // namespace

void traceSearchState(const std::int32_t* val, const std::int32_t* intree, std::int32_t k) {
  traceRow("val    = ", val);
  traceRow("intree = ", intree);
  std::cout << "k (next vertex added) = " << k << std::endl;
}

void traceTaking(std::int32_t k) { std::cout << "Updating neighbors of " << k << std::endl; }

void traceImproved(std::int32_t i, std::int32_t value, std::int32_t k) {
  std::cout << "       val[" << i << "] = " << value << ' ' << "dad[" << i << "] = " << k
            << std::endl;
}

void traceNewMax(std::int32_t i) { std::cout << "       New max is now " << i << std::endl; }

void traceAugmentation(std::int32_t amount, const std::int32_t* dad) {
  std::cout << "Flow augmented by " << amount << std::endl;
  tracePath(dad);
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
