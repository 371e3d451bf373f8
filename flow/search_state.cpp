// val, dad, intree and traceOn, and what every search does with them.
#include "flow/search_state.hpp"

std::int32_t traceOn = 0;
std::int32_t val[MatrixSize];
std::int32_t dad[MatrixSize];
std::int32_t intree[MatrixSize];

void resetSearch(std::int32_t start) {
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    val[i] = 0;
    dad[i] = 0;
    intree[i] = 0;
  }
  val[0] = 0;
  val[start] = Unlimited;
}

void unfoldTree() {
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    const std::uint32_t value = markedVal(i);
    intree[i] = static_cast<std::int32_t>(value >> 31);
    val[i] = static_cast<std::int32_t>(value & ~TreeMark);
  }
}
