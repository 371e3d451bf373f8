// The loaded network: counts, capacity, the owned flow table, derived data.
#pragma once

#include "network/limits.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Vertices are numbered from 1; index 0 of every table means "no vertex".
inline constexpr int MatrixSize = 903;
inline constexpr int MaxVertexCount = MatrixSize - 1;

extern std::int32_t vertexCount;
extern std::int32_t edgeCount;
extern std::int32_t source;
extern std::int32_t sink;

inline bool isVertex(std::int32_t v) { return v >= 1 && v <= vertexCount; }

using SquareTable = std::int32_t[MatrixSize][MatrixSize];

// The net flow of every pair, antisymmetric: flow[b][a] == -flow[a][b].
// Only pushFlow writes it, and only settledFlow hands it out, so that a
// reader never sees a table that the lists of the list search are ahead
// of, and a writer never leaves the residual table behind.
class FlowTable {
 public:
  const std::int32_t* operator[](std::int32_t row) const { return flow[row]; }

 private:
  friend struct FlowTableOwner;
  std::int32_t flow[MatrixSize][MatrixSize];
};

// The tables are mapped with large pages where the system has them: the
// first touch of each small page costs a fault, and the tables span
// thousands of them. Every network touches capacity and flow, so they lie
// back to back from a large page boundary: the first three large pages
// hold all but their last 230 KB, which stays in small pages (a fourth
// large page would be cleared for it whole). residual, which only dense
// networks touch, starts on a large page of its own.
inline constexpr std::size_t LargePage = std::size_t{2} * 1024 * 1024;
inline constexpr std::size_t TableBytes = sizeof(SquareTable);
inline constexpr std::size_t FullLargePagesOfCapacityAndFlow = 2 * TableBytes / LargePage;
struct alignas(LargePage) NetworkTables {
  SquareTable capacity;
  FlowTable flow;
  alignas(LargePage) SquareTable residual;
};
extern NetworkTables networkTables;

// Row is the tail, column the head. A pair with one edge a -> b of
// capacity c holds c at capacity[a][b] and -c at capacity[b][a]; a pair of
// opposite edges (a network read from DIMACS) holds both capacities,
// positive.
inline constexpr auto& capacity = networkTables.capacity;

// The flow table, with any flow held elsewhere written into it first.
const FlowTable& settledFlow();

// Adds `amount` to the flow from a to b, sets the mirror entry from it and
// keeps the residual table in step. The flow from a to b must stay within
// the pair's capacities, as every push of a residual amount keeps it.
void pushFlow(std::int32_t a, std::int32_t b, std::int32_t amount);

// Something that holds flow the table lacks (the lists of the list search,
// whose augmentations change only them) hands it over through `settle`,
// which pushFlow-s the difference. The table reports it due before anyone
// reads flow or residual capacities; loading a network drops it.
using FlowSettler = void (*)();
void holdFlowElsewhere(FlowSettler settle);

// The residual rule: what a push from a to b can carry, given
// capacity[a][b] and the net flow from a to b: what is left of an edge from
// a to b (if any) and the net flow from b to a that it would cancel. The
// net flow from a to b lies between minus the capacity from b to a and the
// capacity from a to b, so on a pair of opposite edges the residual reaches
// 2^32 - 2: exact in 32 bits only without sign.
inline std::uint32_t exactResidualOf(std::int32_t capacityOfPair, std::int32_t netFlow) {
  return static_cast<std::uint32_t>(std::int64_t{capacityOfPair > 0 ? capacityOfPair : 0} -
                                    netFlow);
}

// What the searches use: the residual, no more than 2^31 - 1. A search's
// offers are capped by the val of the vertex they come from, and no val
// exceeds the start's, 2^31 - 1, so the cap changes no search; it only
// bounds the amount of one augmentation, whose path may be wider.
inline std::int32_t residualOf(std::int32_t capacityOfPair, std::int32_t netFlow) {
  const std::uint32_t exact = exactResidualOf(capacityOfPair, netFlow);
  return static_cast<std::int32_t>(exact < std::uint32_t{Int32Max} ? exact : Int32Max);
}

// residualOf and exactResidualOf the loaded network and its flow.
std::int32_t residualCapacity(std::int32_t a, std::int32_t b);
std::uint32_t exactResidualCapacity(std::int32_t a, std::int32_t b);

// The flow on the edge from a to b, which has a positive capacity, given
// the net flow from a to b: 0 on the edge of a pair of opposite edges that
// the net flow runs against.
inline std::int32_t edgeFlowOf(std::int32_t netFlow) { return netFlow > 0 ? netFlow : 0; }

inline std::int32_t edgeFlow(const FlowTable& flow, std::int32_t a, std::int32_t b) {
  return edgeFlowOf(flow[a][b]);
}

// What is derived from the loaded network and made only when it is needed.
// Each is current for at most one network: loading another makes all of
// them stale.
enum class Derived { ResidualTable, NeighbourLists, DensityDecision, JoinedPairCount, Count };
bool isCurrent(Derived what);
void markCurrent(Derived what);

// residualCapacity of every pair, so that a pass of the table search reads
// one row instead of two, derived when first asked for (a sparse network is
// searched without it and never touches its 3.2 MB) and then kept in step
// by pushFlow.
const SquareTable& currentResidual();

// Zeroes capacity and flow over vertices 1 to count before a network is
// stored, and makes everything derived stale. Only what an earlier network
// could have written is cleared, so every writer of the tables must stay
// within the vertex count it cleared for.
void clearTables(std::int32_t count);

// Calls edge(a, b) for every edge: every pair a != b with a positive
// capacity from a to b, by a then b.
template <typename Edge>
void forEachEdge(Edge edge) {
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (a != b && capacity[a][b] > 0) {
        edge(a, b);
      }
    }
  }
}

// An arc of a network read from DIMACS, as its file gives it.
struct Arc {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t capacity;
};

// The arcs of the loaded network in input order: none for a network of the
// program's own format, whose edges are its pairs. clearTables drops them.
std::span<const Arc> inputArcs();
void keepInputArc(const Arc& arc);

// Calls edge(tail, head, capacity, flow) for every edge with its flow: the
// arcs in input order when the network has them (the net flow of a pair
// goes to its arcs in its direction, shared in input order, each filled up
// to its capacity; the others carry 0), else every edge as forEachEdge has
// them.
void forEachEdgeFlow(
    const FlowTable& flow,
    const std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>& edge);

// Two different vertices joined by an edge record, in either direction.
struct JoinedPair {
  std::uint16_t tail;
  std::uint16_t head;
};

// Whether the records since the last clearTables are listed in
// joinedPairs; storeEdge keeps the list only while it is exact.
extern bool pairListExact;

// Called by storeEdge, while the list is exact, when the pair tail, head
// became joined (its capacity is no longer 0) or stopped being joined.
void notePairChange(std::int32_t tail, std::int32_t head, bool joined);

// Stores the edge record tail -> head of capacity `amount`, both ways.
inline void storeEdge(std::int32_t tail, std::int32_t head, std::int32_t amount) {
  if (pairListExact && (capacity[tail][head] != 0) != (amount != 0) && tail != head) {
    notePairChange(tail, head, amount != 0);
  }
  capacity[tail][head] = amount;
  capacity[head][tail] = -amount;
}

// Every pair of different vertices joined by an edge, once, in the order
// the records joined them, so that what needs the edges of a sparse network
// finds them without reading the whole capacity table. None when the list
// is not exact: after a record of capacity 0 parted a pair (joining it
// again would list it twice), or when more pairs were joined than the list
// holds; the capacity table tells then.
std::optional<std::span<const JoinedPair>> joinedPairs();

// How many pairs of different vertices an edge joins, which is how many
// edges there are: from the list of joined pairs when it is exact, else
// from the capacity table.
std::int64_t joinedPairCount();
