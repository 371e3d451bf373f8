#pragma once

#include <cstdint>

// Vertices are numbered from 1; index 0 of every table means "no vertex".
inline constexpr int MatrixSize = 903;
inline constexpr int MaxVertexCount = MatrixSize - 1;

extern std::int32_t vertexCount;
extern std::int32_t edgeCount;
extern std::int32_t source;
extern std::int32_t sink;

// Both tables are antisymmetric: capacity[b][a] == -capacity[a][b], and the
// same for flow. Row is the tail, column the head.
extern std::int32_t capacity[MatrixSize][MatrixSize];
extern std::int32_t flow[MatrixSize][MatrixSize];

// What a push from a to b can carry: capacity[a][b] - flow[a][b] on a
// forward edge (positive capacity), else -flow[a][b], the flow from b to a
// that it would cancel.
std::int32_t residualCapacity(std::int32_t a, std::int32_t b);

// residualCapacity of every pair, so that a pass of the table search reads
// one row instead of two. It is derived from capacity and flow only when a
// search needs it (a sparse network is searched without it and never
// touches its 3.2 MB) and then kept in step with flow.
extern std::int32_t residual[MatrixSize][MatrixSize];

// Derives residual from capacity and flow over the loaded network, unless
// it is current already.
void deriveResidual();

// After flow[a][b] changed: sets residual[a][b] and residual[b][a] when
// residual is current; otherwise the next deriveResidual computes them.
void updateResidual(std::int32_t a, std::int32_t b);

// Zeroes capacity and flow over vertices 1 to count before a network is
// stored. Only what an earlier network could have written is
// cleared, so every writer of the tables must stay within the vertex count
// it cleared for.
void clearTables(std::int32_t count);

// Counts the networks loaded: it changes whenever clearTables starts a new
// one, so that what is derived from the edges knows when to be made anew.
std::uint64_t networkGeneration();

// Stores the edge record tail -> head of capacity `amount`, both ways.
inline void storeEdge(std::int32_t tail, std::int32_t head, std::int32_t amount) {
  capacity[tail][head] = amount;
  capacity[head][tail] = -amount;
}
