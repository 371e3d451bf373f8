#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Vertices are numbered from 1; index 0 of every table means "no vertex".
inline constexpr int MatrixSize = 903;
inline constexpr int MaxVertexCount = MatrixSize - 1;

extern std::int32_t vertexCount;
extern std::int32_t edgeCount;
extern std::int32_t source;
extern std::int32_t sink;

// The tables are mapped with large pages where the system has them: the
// first touch of each of some 2400 small pages would cost more than the
// whole solve of a sparse network. Every network touches capacity and
// flow, so they lie back to back from a large page boundary: the first
// three large pages hold all but their last 230 KB, which stays in small
// pages (a fourth large page would be cleared for it whole). residual, which
// only dense networks touch, starts on a large page of its own.
inline constexpr std::size_t LargePage = std::size_t{2} * 1024 * 1024;
inline constexpr std::size_t TableBytes = sizeof(std::int32_t) * MatrixSize * MatrixSize;
inline constexpr std::size_t FullLargePagesOfCapacityAndFlow = 2 * TableBytes / LargePage;
struct alignas(LargePage) NetworkTables {
  std::int32_t capacity[MatrixSize][MatrixSize];
  std::int32_t flow[MatrixSize][MatrixSize];
  alignas(LargePage) std::int32_t residual[MatrixSize][MatrixSize];
};
extern NetworkTables networkTables;

// Both tables are antisymmetric: capacity[b][a] == -capacity[a][b], and the
// same for flow. Row is the tail, column the head.
inline constexpr auto& capacity = networkTables.capacity;
inline constexpr auto& flow = networkTables.flow;

// What a push from a to b can carry: capacity[a][b] - flow[a][b] on a
// forward edge (positive capacity), else -flow[a][b], the flow from b to a
// that it would cancel.
std::int32_t residualCapacity(std::int32_t a, std::int32_t b);

// residualCapacity of every pair, so that a pass of the table search reads
// one row instead of two. No entry is negative: the flow on a forward edge
// never exceeds its capacity, and a reverse direction offers only the flow
// running against it. It is derived from capacity and flow only when a
// search needs it (a sparse network is searched without it and never
// touches its 3.2 MB) and then kept in step with flow.
inline constexpr auto& residual = networkTables.residual;

// Derives residual from capacity and flow over the loaded network, unless
// it is current already.
void deriveResidual();

// After flow[a][b] changed: sets residual[a][b] and residual[b][a] when
// residual is current; otherwise the next deriveResidual computes them.
// Every change of flow must be reported so, before residualCapacity is
// asked again: until the first report after clearTables, it takes flow to
// be 0 without reading the table.
void updateResidual(std::int32_t a, std::int32_t b);

// Zeroes capacity and flow over vertices 1 to count before a network is
// stored. Only what an earlier network could have written is
// cleared, so every writer of the tables must stay within the vertex count
// it cleared for.
void clearTables(std::int32_t count);

// Counts the networks loaded: it changes whenever clearTables starts a new
// one, so that what is derived from the edges knows when to be made anew.
std::uint64_t networkGeneration();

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
