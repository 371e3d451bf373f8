// The step-by-step account of a traced run.
#pragma once

#include <cstdint>

// The trace is written to standard output with a flush at every line end. The trace only reads what
// it is given and the network tables.

// Before k joins the search tree: the val and intree rows and k.
void traceSearchState(const std::int32_t* val, const std::int32_t* intree, std::int32_t k);
// Right after k has joined the tree.
void traceTaking(std::int32_t k);
// Vertex i has been offered the wider path `value` through k.
void traceImproved(std::int32_t i, std::int32_t value, std::int32_t k);
// Vertex i is now the next choice.
void traceNewMax(std::int32_t i);
// After an augmentation by `amount`: the amount, the path from the sink
// along `dad`, the table and two empty lines.
void traceAugmentation(std::int32_t amount, const std::int32_t* dad);

// The table of capacities and flows over the network's vertices.
void printMatrices();
