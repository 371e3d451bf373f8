#pragma once

#include <cstdint>
#include <string>

// Reports on a solved network, made from the tables and from the tree of
// the last search, which failed: `intree[v]` is 1 for every vertex that it
// reached from the source, the source side of a minimum cut.

// An empty line, the source side, every cut edge with its capacity and the
// cut's capacity.
std::string minimumCutReport(const std::int32_t* intree);

// An empty line and every edge with its capacity and flow.
std::string edgeFlowReport();

// The solved network as a Graphviz digraph: every vertex, every edge
// labelled flow/capacity, the cut edges in red and the source side filled.
std::string flowPicture(const std::int32_t* intree, std::int64_t totalFlow);

// Writes `text` to a temporary file beside `path` and renames it into
// place, so that a failure leaves no partial file. Returns the system's
// reason when it fails, else "".
std::string replaceFile(const std::string& path, const std::string& text);
