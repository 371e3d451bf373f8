// The page's layout by Graphviz, read from its plain output, and the
// program's own where Graphviz is missing or fails.
#include "steps/page_layout.hpp"

#include "network/network.hpp"
#include "render/graphviz.hpp"
#include "steps/layout_parts.hpp"

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace {

constexpr double PointsPerInch = 72;

// The graph that Graphviz lays out: a box for each vertex, the size the
// page draws it, and each edge with a label as wide as the page's.
void writeLayoutGraph(TextOut& out, const std::vector<PageEdge>& edges, bool ranked) {
  out << "digraph page {\n";
  if (ranked) {
    out << "  graph [rankdir=LR, nodesep=0.3, ranksep=0.7];\n";
  } else {
    out << "  graph [overlap=prism, sep=\"+14\", splines=false];\n";
  }
  out << "  node [shape=box, fixedsize=true, label=\"\", width=" << number(VertexWidth / 72)
      << ", height=" << number(VertexHeight / 72) << "];\n"
      << "  edge [arrowsize=0.3, fontsize=12, fontname=\"Helvetica\"];\n";
  if (ranked && source != sink) {
    out << "  { rank=source; v" << source << "; }\n  { rank=sink; v" << sink << "; }\n";
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    out << "  v" << v << ";\n";
  }
  for (const PageEdge& edge : edges) {
    out << "  v" << edge.tail << " -> v" << edge.head << " [label=\"" << widestLabel(edge)
        << "\"];\n";
  }
  out << "}\n";
}

// Graphviz's plain output: "graph SCALE WIDTH HEIGHT", a "node NAME X Y
// ..." line for each vertex and an "edge TAIL HEAD N X1 Y1 ... [LABEL XL
// YL] STYLE COLOR" line for each edge, in inches with y upwards. With
// `stretch`, a drawing narrower than a page (1.4 times as wide as high) is
// stretched to it: its edges are straight lines, its boxes keep their size.
std::optional<PageLayout> readPlain(const std::string& plain, const std::vector<PageEdge>& edges,
                                    bool stretch) {
  PageLayout layout;
  layout.at.assign(static_cast<std::size_t>(vertexCount) + 1, PagePoint{0, 0});
  layout.curves.assign(edges.size(), "");
  layout.labels.assign(edges.size(), PagePoint{0, 0});
  layout.across.assign(edges.size(), PagePoint{0, 0});
  layout.middles.assign(edges.size(), PagePoint{0, 0});
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> indexOf;
  for (std::size_t e = 0; e < edges.size(); ++e) {
    indexOf[{edges[e].tail, edges[e].head}] = e;
  }
  std::istringstream lines(plain);
  double top = 0;
  double widen = 1;
  const auto x = [&widen](double inches) { return Margin + inches * PointsPerInch * widen; };
  const auto y = [&top](double inches) { return Margin + (top - inches) * PointsPerInch; };
  const auto vertexOf = [](const std::string& name) {
    return name.size() > 1 && name[0] == 'v' ? std::atoi(name.c_str() + 1) : 0;
  };
  std::size_t placedEdges = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "graph") {
      double scale = 0;
      double width = 0;
      words >> scale >> width >> top;
      widen = stretch && width > 0 ? std::max(1.0, 1.4 * top / width) : 1.0;
      layout.width = 2 * Margin + width * PointsPerInch * widen;
      layout.height = 2 * Margin + top * PointsPerInch;
    } else if (kind == "node") {
      std::string name;
      double cx = 0;
      double cy = 0;
      words >> name >> cx >> cy;
      const std::int32_t v = vertexOf(name);
      if (!isVertex(v)) {
        return std::nullopt;
      }
      layout.at[static_cast<std::size_t>(v)] = {x(cx), y(cy)};
    } else if (kind == "edge") {
      std::string tail;
      std::string head;
      std::size_t count = 0;
      words >> tail >> head >> count;
      std::vector<PagePoint> points(count);
      for (PagePoint& point : points) {
        double px = 0;
        double py = 0;
        words >> px >> py;
        point = {x(px), y(py)};
      }
      std::vector<std::string> rest;
      for (std::string word; words >> word;) {
        rest.push_back(word);
      }
      const auto found = indexOf.find({vertexOf(tail), vertexOf(head)});
      if (!words.eof() || count < 4 || (count - 1) % 3 != 0 || found == indexOf.end()) {
        return std::nullopt;
      }
      const std::size_t e = found->second;
      layout.curves[e] = cubicPath(points);
      const PagePoint middle = onCubic(points.data() + 3 * ((count - 1) / 3 / 2), 0.5);
      layout.middles[e] = middle;
      if (rest.size() >= 5) {
        layout.labels[e] = {x(std::atof(rest[1].c_str())), y(std::atof(rest[2].c_str())) + 4};
      } else {
        layout.labels[e] = {middle.x, middle.y - 4};
      }
      layout.across[e] = acrossOf(points.front(), points.back(), middle, layout.labels[e]);
      ++placedEdges;
    }
  }
  if (placedEdges != edges.size() || layout.width <= 0) {
    return std::nullopt;
  }
  return layout;
}

}  // namespace

PageLayout layOutPage(const std::vector<PageEdge>& edges, int seconds) {
  const char* engine = layoutEngineFor(vertexCount, static_cast<std::int64_t>(edges.size()));
  const bool ranked = std::string_view(engine) == "dot";
  const Rendering rendering = renderWithGraphviz(
      engine, "plain", [&](TextOut& out) { writeLayoutGraph(out, edges, ranked); }, seconds);
  std::string why;
  if (!rendering.programFound) {
    why = "Graphviz's dot was not found";
  } else if (!rendering.failure.empty()) {
    why = rendering.failure;
  } else if (auto layout = readPlain(rendering.bytes, edges, !ranked)) {
    layout->made = std::string("Graphviz's ") + engine;
    placeReverseLabels(*layout, edges);
    return *layout;
  } else {
    why = "Graphviz's layout could not be read";
  }
  PageLayout own = layOutByDistance(edges);
  own.made += " (" + why + ")";
  return own;
}
