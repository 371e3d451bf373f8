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

// Prompts on the console until a network file can be opened and loads it.
// Returns false, after saying why on standard error, when standard input
// ends first or the file is refused.
bool readNetwork();
