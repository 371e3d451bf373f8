// The reports on a solved network: the minimum cut and its rule, the
// flows, the Graphviz picture and the JSON document.
#include "report/reports.hpp"

#include "console/console.hpp"
#include "network/network.hpp"
#include "report/json.hpp"

// Writes a solved network as plain text, a DOT digraph, solution lines or JSON. The writers solve
// nothing: they take the cut and the flow table from the caller and read the source, sink, vertex
// count and capacities of the loaded network. The JSON document can be written in pieces, which
// must come in order: openJsonWithPaths, then writeJsonPath for each path, then writeJson with
// pathsOpen set, which closes the array and the document.
void writeMinimumCut(TextOut& out, const MinimumCut& cut) {
  if (!cut.exists) {
    out << "\nNo minimum cut: the source is also the sink.\n";
    return;
  }
  out << "\nSource side of a minimum cut:";
  for (const std::int32_t v : cut.sourceSide) {
    out << " " << v;
  }
  out << "\nCut edges (tail head capacity):\n";
  for (const CutEdge& edge : cut.edges) {
    out << edge.tail << " " << edge.head << " " << edge.capacity << "\n";
  }
  out << "Cut capacity: " << cut.capacity << "\n";
}

void writeEdgeFlows(TextOut& out, const FlowTable& flow) {
  out << "\nEdge flows (tail head capacity flow):\n";
  forEachEdgeFlow(flow, [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t f) {
    out << a << " " << b << " " << c << " " << f << "\n";
  });
}

// What the styles of the picture mean, in a box of its own.
constexpr const char* PictureLegend =
    "  subgraph cluster_legend {\n"
    "    label=\"legend\"; fontsize=10; style=rounded;\n"
    "    legend [shape=plaintext, fontsize=10, label=\"filled: source side of a minimum cut\\l"
    "red: cut edge (saturated)\\lbold: saturated, flow = capacity\\lsolid: partly used\\l"
    "dashed: unused, no flow\\llabels: flow/capacity\\l\"];\n"
    "  }\n";

// Saturation is tested first, so 0 of 0 would be bold; 0 of 5 is dashed, 3 of 5 solid and 5 of 5
// bold.
const char* edgeStyle(std::int32_t flowOnEdge, std::int32_t capacityOfEdge) {
  if (flowOnEdge == capacityOfEdge) {
    return "style=bold, penwidth=2";
  }
  return flowOnEdge == 0 ? "style=dashed, color=gray45, fontcolor=gray45" : "style=solid";
}

// PictureLegend explains the styles chosen here and in edgeStyle, so a change to either must be
// made in the legend too.
void writeFlowPicture(TextOut& out, const MinimumCut& cut, const FlowTable& flow,
                      std::int64_t totalFlow) {
  out << "digraph maxflow {\n  label=\"maximum flow " << totalFlow << "\";\n"
      << "  rankdir=LR;\n  node [shape=circle];\n";
  // A vertex that is both source and sink cannot stand in the first and the last rank at once, so
  // it gets neither.
  if (source != sink) {
    out << "  { rank=source; " << source << "; }\n  { rank=sink; " << sink << "; }\n";
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    out << "  " << v << " [";
    if (v == source || v == sink) {
      // The doubled backslash leaves \n in the DOT text, where Graphviz breaks the label's line. A
      // vertex with both roles gets both words.
      out << "label=\"" << v << (v == source ? "\\nsource" : "") << (v == sink ? "\\nsink" : "")
          << "\", shape=doublecircle, ";
    }
    // Each vertex gets this attribute and the closing bracket, which is why the label and shape
    // above end in a comma.
    out << (cut.onSourceSide(v) ? "style=filled, fillcolor=lightblue" : "style=solid") << "];\n";
  }
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    const std::int32_t f = edgeFlow(flow, a, b);
    out << "  " << a << " -> " << b << " [label=\"" << f << "/" << capacity[a][b] << "\", "
        << edgeStyle(f, capacity[a][b]);
    if (cut.leaves(a, b)) {
      out << ", color=red, fontcolor=red";
    }
    out << "];\n";
  });
  out << PictureLegend << "}\n";
}

// The line letters are those of the DIMACS solution format: c for a comment, s for the flow's
// value, f for the flow on one edge.
void writeSolution(TextOut& out, std::string_view name, std::int64_t augmentCount,
                   std::int64_t totalFlow, const FlowTable& flow) {
  out << "c maxflow " MAXFLOW_VERSION ": widest-path augmentation\nc network: " << name
      << "\nc augmentations: " << augmentCount << "\ns " << totalFlow << "\n";
  forEachEdgeFlow(flow, [&out](std::int32_t a, std::int32_t b, std::int32_t, std::int32_t f) {
    out << "f " << a << " " << b << " " << f << "\n";
  });
}

// Every string is a fixed key, and the arrays are written as they are
// walked, so that the flows of a dense network take no memory of their own.
void openJsonWithPaths(TextOut& out) { out << "{\"paths\": ["; }

// The number decides the separator, so the first path written must be augmentation 1: any other
// number puts a comma before the path.
void writeJsonPath(TextOut& out, std::int64_t augmentation, std::int64_t amount,
                   std::span<const std::int32_t> vertices) {
  out << (augmentation == 1 ? "\n" : ",\n") << "{\"amount\": " << amount << ", \"vertices\": ";
  writeJsonIntegers(out, vertices);
  out << "}";
}

// The caller has already written the key, so a missing cut still needs a value.
void writeJsonCut(TextOut& out, const MinimumCut& cut) {
  if (!cut.exists) {
    out << "null";
    return;
  }
  out << "{\"source_side\": ";
  writeJsonIntegers(out, cut.sourceSide);
  out << ", \"edges\": [";
  const char* separator = "";
  for (const CutEdge& edge : cut.edges) {
    out << separator << "[" << edge.tail << ", " << edge.head << ", " << edge.capacity << "]";
    separator = ", ";
  }
  out << "], \"capacity\": " << cut.capacity << "}";
}

void writeJson(TextOut& out, const JsonReport& report) {
  // When no path was written, this closes an empty array, which is still valid JSON. Without an
  // open array, the document's own brace starts here.
  out << (report.pathsOpen ? "],\n" : "{") << "\"vertices\": " << vertexCount
      << ", \"source\": " << source << ", \"sink\": " << sink
      << ", \"augmentations\": " << report.augmentCount;
  if (report.algorithm != nullptr) {
    out << ", \"algorithm\": " << jsonString(report.algorithm) << ", \"phases\": " << report.phases
        << ", \"pushes\": " << report.pushes << ", \"relabels\": " << report.relabels;
  }
  out << ", \"maximum_flow\": " << report.totalFlow;
  // A null pointer leaves the key out altogether, unlike a cut that does not exist, which is
  // written as null.
  if (report.cut != nullptr) {
    out << ",\n\"cut\": ";
    writeJsonCut(out, *report.cut);
  }
  if (report.flow != nullptr) {
    out << ",\n\"flows\": [";
    const char* separator = "";
    // The separator is captured by reference, so the comma set after the first edge is there for
    // the second; with no edges the array stays empty.
    forEachEdgeFlow(*report.flow,
                    [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t f) {
                      out << separator << "[" << a << ", " << b << ", " << c << ", " << f << "]";
                      separator = ",\n";
                    });
    out << "]";
  }
  out << "}\n";
}
