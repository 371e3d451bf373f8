#pragma once

#include <cstdint>

// Networks of at most this many vertices are traced.
inline constexpr std::int32_t TraceLimit = 10;

// Set once after loading when the network is small enough to trace.
extern std::int32_t traceOn;

struct FlowResult {
  std::int32_t augmentCount;
  std::int64_t totalFlow;  // can exceed 32 bits: 902 vertices can carry 900 times 2147483647
};

// Adds val[sink] to the flow of every pair on the dad chain from sink back
// to source, keeping flow antisymmetric.
void augmentAlongPath();

// Augments along widest paths from source to sink until none is left.
FlowResult augmentUntilMaximal();

// Writes the empty line and the result line.
void writeResult(const FlowResult& result);
