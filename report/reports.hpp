// The reports on a solved network: the cut, the flows, the picture, JSON.
#pragma once

#include "console/console.hpp"
#include "network/network.hpp"
#include "report/json.hpp"
#include "report/minimum_cut.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// Reports on a solved network, made from capacity, from the settled flow
// table and from its minimum cut (report/minimum_cut.hpp).

// Each report goes to `out`, whose buffer is handed on whenever it is full,
// so that the report of a dense network takes no more memory than a small
// one's.

// An empty line, the source side, every cut edge with its capacity and the
// cut's capacity.
void writeMinimumCut(TextOut& out, const MinimumCut& cut);

// An empty line and every edge with its capacity and flow.
void writeEdgeFlows(TextOut& out, const FlowTable& flow);

// The solved network as a Graphviz digraph: every vertex, every edge
// labelled flow/capacity, the cut edges in red and the source side filled.
void writeFlowPicture(TextOut& out, const MinimumCut& cut, const FlowTable& flow,
                      std::int64_t totalFlow);

// The solution in the DIMACS format: c lines naming the program, the
// network `name` and the augmentation count, s and the maximum flow, and
// f TAIL HEAD FLOW for every arc in input order (for a network of the
// program's own format, every edge by tail then head).
void writeSolution(TextOut& out, std::string_view name, std::int64_t augmentCount,
                   std::int64_t totalFlow, const FlowTable& flow);

// What the JSON document of a run holds: the counts and the result, the cut
// when `cut` is given, the flows when `flow` is given.
struct JsonReport {
  std::int64_t augmentCount = 0;
  std::int64_t totalFlow = 0;
  const MinimumCut* cut = nullptr;
  const FlowTable* flow = nullptr;
  bool pathsOpen = false;  // the document was opened by openJsonWithPaths
  // The algorithm other than the widest search that solved the network,
  // with its phases, pushes and relabels; none for the widest search.
  const char* algorithm = nullptr;
  std::int64_t phases = 0;
  std::int64_t pushes = 0;
  std::int64_t relabels = 0;
};

// Opens the JSON document with its paths, which writeJsonPath then adds as
// the augmentations are made: {"amount": A, "vertices": [source, ..., sink]}.
void openJsonWithPaths(TextOut& out);
void writeJsonPath(TextOut& out, std::int64_t augmentation, std::int64_t amount,
                   std::span<const std::int32_t> vertices);

// The cut as JSON: source_side, edges as [tail, head, capacity] and
// capacity, or null when the source is also the sink.
void writeJsonCut(TextOut& out, const MinimumCut& cut);

// One JSON object: vertices, source, sink, augmentations (and the
// algorithm, phases, pushes and relabels of another than the widest
// search), maximum_flow, and
// cut (source_side, edges as [tail, head, capacity], capacity; null when the
// source is also the sink) and flows ([tail, head, capacity, flow]) when
// asked for.
void writeJson(TextOut& out, const JsonReport& report);
