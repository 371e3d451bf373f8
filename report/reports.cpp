// The reports on a solved network: the minimum cut and its rule, the
// flows, the Graphviz picture and the JSON document.
#include "report/reports.hpp"

#include "console/console.hpp"
#include "network/network.hpp"

bool onSourceSide(const std::int32_t* intree, std::int32_t v) {
  return source != sink && intree[v] != 0;
}

bool isCutEdge(const std::int32_t* intree, std::int32_t a, std::int32_t b) {
  return onSourceSide(intree, a) && !onSourceSide(intree, b);
}

void writeMinimumCut(TextOut& out, const std::int32_t* intree) {
  if (source == sink) {
    out << "\nNo minimum cut: the source is also the sink.\n";
    return;
  }
  out << "\nSource side of a minimum cut:";
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (onSourceSide(intree, v)) {
      out << " " << v;
    }
  }
  out << "\nCut edges (tail head capacity):\n";
  std::int64_t total = 0;
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    if (isCutEdge(intree, a, b)) {
      out << a << " " << b << " " << capacity[a][b] << "\n";
      total += capacity[a][b];
    }
  });
  out << "Cut capacity: " << total << "\n";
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

const char* edgeStyle(std::int32_t flowOnEdge, std::int32_t capacityOfEdge) {
  if (flowOnEdge == capacityOfEdge) {
    return "style=bold, penwidth=2";
  }
  return flowOnEdge == 0 ? "style=dashed, color=gray45, fontcolor=gray45" : "style=solid";
}

void writeFlowPicture(TextOut& out, const std::int32_t* intree, const FlowTable& flow,
                      std::int64_t totalFlow) {
  out << "digraph maxflow {\n  label=\"maximum flow " << totalFlow << "\";\n"
      << "  rankdir=LR;\n  node [shape=circle];\n";
  if (source != sink) {
    out << "  { rank=source; " << source << "; }\n  { rank=sink; " << sink << "; }\n";
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    out << "  " << v << " [";
    if (v == source || v == sink) {
      out << "label=\"" << v << (v == source ? "\\nsource" : "") << (v == sink ? "\\nsink" : "")
          << "\", shape=doublecircle, ";
    }
    out << (onSourceSide(intree, v) ? "style=filled, fillcolor=lightblue" : "style=solid")
        << "];\n";
  }
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    const std::int32_t f = edgeFlow(flow, a, b);
    out << "  " << a << " -> " << b << " [label=\"" << f << "/" << capacity[a][b] << "\", "
        << edgeStyle(f, capacity[a][b]);
    if (isCutEdge(intree, a, b)) {
      out << ", color=red, fontcolor=red";
    }
    out << "];\n";
  });
  out << PictureLegend << "}\n";
}

void writeSolution(TextOut& out, std::string_view name, std::int32_t augmentCount,
                   std::int64_t totalFlow, const FlowTable& flow) {
  out << "c maxflow " MAXFLOW_VERSION ": widest-path augmentation\nc network: " << name
      << "\nc augmentations: " << augmentCount << "\ns " << totalFlow << "\n";
  forEachEdgeFlow(flow, [&out](std::int32_t a, std::int32_t b, std::int32_t, std::int32_t f) {
    out << "f " << a << " " << b << " " << f << "\n";
  });
}

// Every number is a JSON integer and every string a fixed key, so nothing
// needs escaping; the arrays are written as they are walked, so that the
// flows of a dense network take no memory of their own.
void openJsonWithPaths(TextOut& out) { out << "{\"paths\": ["; }

void writeJsonIntegers(TextOut& out, std::span<const std::int32_t> values) {
  out << "[";
  const char* separator = "";
  for (const std::int32_t value : values) {
    out << separator << value;
    separator = ", ";
  }
  out << "]";
}

void writeJsonPath(TextOut& out, std::int32_t augmentation, std::int32_t amount,
                   std::span<const std::int32_t> vertices) {
  out << (augmentation == 1 ? "\n" : ",\n") << "{\"amount\": " << amount << ", \"vertices\": ";
  writeJsonIntegers(out, vertices);
  out << "}";
}

void writeJson(TextOut& out, const JsonReport& report) {
  out << (report.pathsOpen ? "],\n" : "{") << "\"vertices\": " << vertexCount
      << ", \"source\": " << source << ", \"sink\": " << sink
      << ", \"augmentations\": " << report.augmentCount
      << ", \"maximum_flow\": " << report.totalFlow;
  if (report.cut) {
    out << ",\n\"cut\": ";
    if (source == sink) {
      out << "null";
    } else {
      out << "{\"source_side\": [";
      const char* separator = "";
      for (std::int32_t v = 1; v <= vertexCount; ++v) {
        if (onSourceSide(report.intree, v)) {
          out << separator << v;
          separator = ", ";
        }
      }
      out << "], \"edges\": [";
      separator = "";
      std::int64_t total = 0;
      forEachEdge([&](std::int32_t a, std::int32_t b) {
        if (isCutEdge(report.intree, a, b)) {
          out << separator << "[" << a << ", " << b << ", " << capacity[a][b] << "]";
          separator = ", ";
          total += capacity[a][b];
        }
      });
      out << "], \"capacity\": " << total << "}";
    }
  }
  if (report.flow != nullptr) {
    out << ",\n\"flows\": [";
    const char* separator = "";
    forEachEdgeFlow(*report.flow,
                    [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t f) {
                      out << separator << "[" << a << ", " << b << ", " << c << ", " << f << "]";
                      separator = ",\n";
                    });
    out << "]";
  }
  out << "}\n";
}
