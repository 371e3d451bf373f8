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

// residualCapacity of every pair, kept in step with capacity and flow
// wherever they change, so that a pass of the untraced search reads one
// row instead of two.
extern std::int32_t residual[MatrixSize][MatrixSize];

// Sets residual[a][b] and residual[b][a] from capacity and flow.
void updateResidual(std::int32_t a, std::int32_t b);

// Zeroes capacity, flow and residual over vertices 1 to count before a
// network is stored. Only what an earlier network could have written is
// cleared, so every writer of the tables must stay within the vertex count
// it cleared for.
void clearTables(std::int32_t count);

// Counts the networks loaded: it changes whenever clearTables starts a new
// one, so that what is derived from the edges knows when to be made anew.
std::uint64_t networkGeneration();

// Stores the edge record tail -> head of capacity `amount` while no flow
// runs: the capacity both ways and the residual capacity it leaves.
inline void storeEdge(std::int32_t tail, std::int32_t head, std::int32_t amount) {
  capacity[tail][head] = amount;
  capacity[head][tail] = -amount;
  residual[tail][head] = amount > 0 ? amount : 0;
  residual[head][tail] = amount < 0 ? -amount : 0;
}
