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

// Prompts on the console until a network file can be opened and loads it.
// Returns false, after saying why on standard error, when standard input
// ends first or the file is refused.
bool readNetwork();
