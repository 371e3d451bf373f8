// The table store: records into the network's tables.
#include "network/record_store.hpp"

#include "network/network.hpp"

// Sets the network's counts, source and sink and clears its tables, then writes each record
// through storeEdge; startNetwork has to come before the records, because clearing the tables
// would wipe them.
void TableStore::startNetwork(const NetworkHeader& header) {
  vertexCount = header.vertexCount;
  edgeCount = header.records;
  source = header.source;
  sink = header.sink;
  clearTables(header.vertexCount);
}

void TableStore::storeRecords(std::span<const EdgeRecord> records) {
  for (const EdgeRecord& edge : records) {
    storeEdge(edge.tail, edge.head, edge.amount);
  }
}

bool TableStore::storeRecord(const EdgeRecord& edge, std::int32_t /*record*/,
                             const LineOf& /*line*/) {
  storeEdge(edge.tail, edge.head, edge.amount);
  return true;
}
