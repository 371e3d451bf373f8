// The lines of the trace and the table of capacities and flows.
#include "trace/trace.hpp"

#include "console/console.hpp"
#include "network/network.hpp"

namespace {

// Writes "<label>" then each vertex's entry in a field of 5 and a space.
void traceRow(const char* label, const std::int32_t* entries) {
  // Entries are numbered from 1 like the vertices; entries[0] is not printed, and the array must
  // reach index vertexCount.
  standardOutput << label;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    standardOutput << padded(entries[i], 5) << ' ';
  }
  standardOutput << lineEnd;
}

// Follows `dad` back from the sink until it meets 0, so the start of the path must have dad 0 and
// the links must not form a ring. With dad[4] = 2, dad[2] = 1 and dad[1] = 0 and sink 4 it writes
// "4, 2, 1, ", the last comma included.
void tracePath(const std::int32_t* dad) {
  standardOutput << "Path (starting at sink) = ";
  for (std::int32_t v = sink; v != 0; v = dad[v]) {
    standardOutput << v << ", ";
  }
  standardOutput << lineEnd;
}

}  // namespace

void traceSearchState(const std::int32_t* val, const std::int32_t* intree, std::int32_t k) {
  traceRow("val    = ", val);
  traceRow("intree = ", intree);
  standardOutput << "k (next vertex added) = " << k << lineEnd;
}

void traceTaking(std::int32_t k) { standardOutput << "Updating neighbors of " << k << lineEnd; }

void traceImproved(std::int32_t i, std::int32_t value, std::int32_t k) {
  standardOutput << "       val[" << i << "] = " << value << ' ' << "dad[" << i << "] = " << k
                 << lineEnd;
}

void traceNewMax(std::int32_t i) { standardOutput << "       New max is now " << i << lineEnd; }

void traceAugmentation(std::int32_t amount, const std::int32_t* dad) {
  standardOutput << "Flow augmented by " << amount << lineEnd;
  tracePath(dad);
  printMatrices();
  standardOutput << lineEnd << lineEnd;
}

void printMatrices() {
  // Fetched once, before anything is printed, and used for every row.
  const FlowTable& flow = settledFlow();
  for (std::int32_t j = 1; j <= vertexCount; ++j) {
    // Each column is 10 wide: 4 + 2 + 4 here, ten dashes below, and 1 + 3 + 1 + 3 + 2 in a cell.
    // Changing one width means changing all three.
    standardOutput << "    " << padded(j, 2) << "    ";
  }
  standardOutput << lineEnd;
  for (std::int32_t j = 1; j <= vertexCount; ++j) {
    standardOutput << "----------";
  }
  standardOutput << lineEnd;
  for (std::int32_t i = 1; i <= vertexCount; ++i) {
    for (std::int32_t j = 1; j <= vertexCount; ++j) {
      standardOutput << '(' << padded(capacity[i][j], 3) << ',' << padded(flow[i][j], 3) << ") ";
    }
    standardOutput << lineEnd;
  }
}
