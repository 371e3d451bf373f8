// The reports on a solved network, and writing a file in a picture's place.
#pragma once

#include "console/console.hpp"
#include "network/network.hpp"

#include <cstdint>
#include <functional>
#include <string>

// Reports on a solved network, made from capacity, from the settled flow
// table and from the tree of the last search, which failed: `intree[v]` is
// 1 for every vertex that it reached from the source, the source side of a
// minimum cut.

// Each report goes to `out`, whose buffer is handed on whenever it is full,
// so that the report of a dense network takes no more memory than a small
// one's.

// An empty line, the source side, every cut edge with its capacity and the
// cut's capacity.
void writeMinimumCut(TextOut& out, const std::int32_t* intree);

// An empty line and every edge with its capacity and flow.
void writeEdgeFlows(TextOut& out, const FlowTable& flow);

// The solved network as a Graphviz digraph: every vertex, every edge
// labelled flow/capacity, the cut edges in red and the source side filled.
void writeFlowPicture(TextOut& out, const std::int32_t* intree, const FlowTable& flow,
                      std::int64_t totalFlow);

// Writes a file with `write` to a temporary file beside `path` and renames
// it into place, so that a failure leaves no partial file. Returns the
// system's reason when it fails, else "".
std::string replaceFile(const std::string& path, const std::function<void(TextOut&)>& write);
