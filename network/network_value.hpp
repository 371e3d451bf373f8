// The loaded network as a value: what every algorithm but the widest search
// solves, on its own workspace.
#pragma once

#include "network/network.hpp"

#include <cstdint>
#include <vector>

struct Network {
  std::int32_t vertexCount = 0;
  std::int32_t source = 0;
  std::int32_t sink = 0;
  // The arcs in input order: a DIMACS network's as its file gives them
  // (opposite and parallel arcs kept, and arcs to their own tail, which
  // carry nothing); the edges of the program's own format by tail, then
  // head.
  std::vector<Arc> arcs;
};

// The network loaded into the tables, with its arcs when it kept them.
Network loadedNetwork();
