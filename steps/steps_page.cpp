// The step-by-step page: the run recorded search by search, the network laid
// out in columns by distance from the source, and the page written with its
// data, its final frame drawn, and its own script and style.
#include "steps/steps_page.hpp"

#include "flow/augment.hpp"
#include "flow/search_state.hpp"
#include "report/reports.hpp"
#include "steps/page_assets.hpp"
#include "steps/sha256.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Edge = PageEdge;

struct Point {
  double x;
  double y;
};

constexpr double ColumnWidth = 150;
constexpr double RowHeight = 90;
constexpr double Margin = 60;
constexpr double Radius = 20;

// Columns by the number of edges from the source; the vertices the source
// does not reach share a column after those it does, and the sink has the
// last column to itself. Within a column, by vertex number.
std::vector<Point> layOut(double& width, double& height) {
  const auto count = static_cast<std::size_t>(vertexCount);
  std::vector<std::int32_t> column(count + 1, -1);
  std::vector<std::int32_t> queue{source};
  column[static_cast<std::size_t>(source)] = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::int32_t a = queue[next];
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (a != b && capacity[a][b] > 0 && column[static_cast<std::size_t>(b)] < 0) {
        column[static_cast<std::size_t>(b)] = column[static_cast<std::size_t>(a)] + 1;
        queue.push_back(b);
      }
    }
  }
  const auto reachedColumns = *std::max_element(column.begin() + 1, column.end()) + 1;
  std::int32_t sinkColumn = 0;
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    auto& c = column[static_cast<std::size_t>(v)];
    c = c < 0 ? reachedColumns : c;
    sinkColumn = v == sink ? sinkColumn : std::max(sinkColumn, c + 1);
  }
  if (source != sink) {
    column[static_cast<std::size_t>(sink)] = sinkColumn;
  }
  const std::int32_t columns = *std::max_element(column.begin() + 1, column.end()) + 1;
  std::vector<std::int32_t> rows(static_cast<std::size_t>(columns), 0);
  std::vector<std::int32_t> row(count + 1, 0);
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    row[static_cast<std::size_t>(v)] =
        rows[static_cast<std::size_t>(column[static_cast<std::size_t>(v)])]++;
  }
  const std::int32_t tallest = *std::max_element(rows.begin(), rows.end());
  width = 2 * Margin + ColumnWidth * (columns - 1);
  height = 2 * Margin + RowHeight * (tallest - 1);
  std::vector<Point> at(count + 1, Point{0, 0});
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    const auto c = column[static_cast<std::size_t>(v)];
    const double inColumn = rows[static_cast<std::size_t>(c)];
    const double y = inColumn > 1 ? Margin + (height - 2 * Margin) *
                                                 row[static_cast<std::size_t>(v)] / (inColumn - 1)
                                  : height / 2;
    at[static_cast<std::size_t>(v)] = {Margin + ColumnWidth * c, y};
  }
  return at;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A curve from a's rim to b's, bent a little to one side so that edges
// between the same columns part, with the point where its label goes.
std::string edgeCurve(Point a, Point b, Point& labelAt) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::max(std::hypot(dx, dy), 1.0);
  const Point from{a.x + dx / length * Radius, a.y + dy / length * Radius};
  const Point to{b.x - dx / length * (Radius + 4), b.y - dy / length * (Radius + 4)};
  const Point bend{(a.x + b.x) / 2 - dy / length * 0.12 * length,
                   (a.y + b.y) / 2 + dx / length * 0.12 * length};
  labelAt = {(from.x + 2 * bend.x + to.x) / 4, (from.y + 2 * bend.y + to.y) / 4 - 4};
  std::string curve = "M";
  curve += number(from.x) + ' ' + number(from.y);
  curve += " Q";
  curve += number(bend.x) + ' ' + number(bend.y);
  curve += ' ';
  curve += number(to.x) + ' ' + number(to.y);
  return curve;
}

std::string escapedForHtml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A JSON string that cannot end the script element that holds it.
std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

void writeSearch(TextOut& out, const SearchRecord& search) {
  out << "\"taken\":";
  writeJsonIntegers(out, search.taken);
  out << ",\"reached\":";
  writeJsonIntegers(out, search.reached);
  out << ",\"vals\":";
  writeJsonIntegers(out, search.vals);
}

// The run as the page's script reads it. The cut comes as the rule of the
// reports has it: its source side and its edges, by their places in edges.
void writeData(TextOut& out, std::string_view name, const std::vector<Edge>& edges,
               const std::vector<AugmentationRecord>& augmentations, const SearchRecord& last,
               const std::int32_t* sourceSide, std::int64_t totalFlow, std::int64_t cutCapacity) {
  out << "{\"name\":" << jsonString(name) << ",\"source\":" << source << ",\"sink\":" << sink
      << ",\"total\":" << totalFlow << ",\"cut\":" << cutCapacity << ",\"edges\":[";
  const char* separator = "";
  for (const Edge& edge : edges) {
    out << separator << "[" << edge.tail << "," << edge.head << "," << edge.capacity << "]";
    separator = ",";
  }
  out << "],\n\"sourceSide\":[";
  separator = "";
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (onSourceSide(sourceSide, v)) {
      out << separator << v;
      separator = ",";
    }
  }
  out << "],\"cutEdges\":[";
  separator = "";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (isCutEdge(sourceSide, edges[e].tail, edges[e].head)) {
      out << separator << static_cast<std::int64_t>(e);
      separator = ",";
    }
  }
  out << "],\n\"frames\":[";
  separator = "\n";
  for (const AugmentationRecord& step : augmentations) {
    out << separator << "{\"amount\":" << step.amount << ",\"path\":";
    writeJsonIntegers(out, step.path);
    out << ",\"steps\":[";
    const char* inner = "";
    for (const PathStep& along : step.steps) {
      out << inner << "[" << along.edge << "," << (along.forward ? 1 : 0) << ","
          << (along.bottleneck ? 1 : 0) << "]";
      inner = ",";
    }
    out << "],\"flows\":[";
    inner = "";
    for (const auto& [edge, flow] : step.flows) {
      out << inner << "[" << edge << "," << flow << "]";
      inner = ",";
    }
    out << "],";
    writeSearch(out, step.search);
    out << "}";
    separator = ",\n";
  }
  out << "],\n\"last\":{";
  writeSearch(out, last);
  out << "}}";
}

std::string valText(std::int32_t value) {
  std::string text = "val ";
  text += value == Unlimited ? "\xE2\x88\x9E" : std::to_string(value);
  return text;
}

std::string placeText(std::int32_t place) {
  std::string text = "#";
  text += std::to_string(place);
  return text;
}

// The network as the last frame shows it, which is what the page shows
// without its script.
void writeNetwork(TextOut& out, const std::vector<Edge>& edges, const std::vector<Point>& at,
                  const std::int32_t* sourceSide, const FlowTable& flow, const SearchRecord& last,
                  double width, double height) {
  out << "<svg id=\"network\" viewBox=\"0 0 " << number(width) << " " << number(height)
      << "\" role=\"img\" aria-label=\"the network\">\n"
      << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" "
         "markerUnits=\"userSpaceOnUse\" markerWidth=\"11\" markerHeight=\"11\" "
         "orient=\"auto-start-reverse\">"
         "<path d=\"M0 0 L10 5 L0 10 z\"/></marker></defs>\n";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const Edge& edge = edges[e];
    const std::int32_t f = edgeFlow(flow, edge.tail, edge.head);
    std::string classes = "edge";
    classes += f == edge.capacity ? " saturated" : (f == 0 ? " unused" : "");
    if (isCutEdge(sourceSide, edge.tail, edge.head)) {
      classes += " cut";
    }
    Point labelAt{};
    const std::string curve = edgeCurve(at[static_cast<std::size_t>(edge.tail)],
                                        at[static_cast<std::size_t>(edge.head)], labelAt);
    out << "<g class=\"" << classes << "\" id=\"e" << static_cast<std::int64_t>(e)
        << "\"><path d=\"" << curve << "\" marker-end=\"url(#arrow)\"/><text x=\""
        << number(labelAt.x) << "\" y=\"" << number(labelAt.y) << "\">" << f << "/" << edge.capacity
        << "</text></g>\n";
  }
  std::vector<std::int32_t> valOf(static_cast<std::size_t>(vertexCount) + 1, 0);
  std::vector<std::int32_t> placeOf(static_cast<std::size_t>(vertexCount) + 1, 0);
  const std::size_t takenCount = last.taken.size();
  for (std::size_t i = 0; i < last.vals.size(); ++i) {
    const std::int32_t v = i < takenCount ? last.taken[i] : last.reached[i - takenCount];
    valOf[static_cast<std::size_t>(v)] = last.vals[i];
    if (i < takenCount) {
      placeOf[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(i + 1);
    }
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    const Point p = at[static_cast<std::size_t>(v)];
    std::string classes = "vertex";
    classes += v == source ? " source" : (v == sink ? " sink" : "");
    classes += onSourceSide(sourceSide, v) ? " source-side" : "";
    const std::int32_t value = valOf[static_cast<std::size_t>(v)];
    const std::int32_t place = placeOf[static_cast<std::size_t>(v)];
    out << "<g class=\"" << classes << "\" id=\"v" << v << "\"><circle cx=\"" << number(p.x)
        << "\" cy=\"" << number(p.y) << "\" r=\"" << number(Radius)
        << "\"/><text class=\"name\" x=\"" << number(p.x) << "\" y=\"" << number(p.y + 5) << "\">"
        << v << "</text><text class=\"val\" x=\"" << number(p.x) << "\" y=\""
        << number(p.y + Radius + 14) << "\">" << (value > 0 ? valText(value) : "")
        << "</text><text class=\"order\" x=\"" << number(p.x + Radius) << "\" y=\""
        << number(p.y - Radius) << "\">" << (place > 0 ? placeText(place) : "") << "</text></g>\n";
  }
  out << "</svg>\n";
}

}  // namespace

SearchRecord StepRecorder::takeSearchRecord() {
  SearchRecord record;
  record.taken = order_;
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (val[v] > 0 && intree[v] == 0) {
      record.reached.push_back(v);
    }
  }
  for (const auto* list : {&record.taken, &record.reached}) {
    for (const std::int32_t v : *list) {
      record.vals.push_back(val[v]);
    }
  }
  order_.clear();
  return record;
}

StepRecorder::StepRecorder() {
  forEachEdge([this](std::int32_t a, std::int32_t b) {
    indexOf_[{a, b}] = static_cast<std::int32_t>(edges_.size());
    edges_.push_back({a, b, capacity[a][b]});
  });
}

std::int32_t StepRecorder::edgeIndex(std::int32_t a, std::int32_t b) const {
  const auto found = indexOf_.find({a, b});
  return found == indexOf_.end() ? -1 : found->second;
}

// Each step by the rules of the tables: its residual capacity before the
// push (a bottleneck has the amount), and the flow of each edge of its pair
// after it.
void StepRecorder::recordAugmentation() {
  const auto path = pathFromSource();
  AugmentationRecord record{val[sink], {path.begin(), path.end()}, {}, {}, takeSearchRecord()};
  const std::int32_t amount = record.amount;
  for (std::size_t i = 1; i < record.path.size(); ++i) {
    const std::int32_t a = record.path[i - 1];
    const std::int32_t b = record.path[i];
    std::int32_t& net = netFlow_[{a, b}];
    const bool bottleneck = residualOf(capacity[a][b], net) == amount;
    const std::int32_t alongBefore = edgeFlowOf(net);
    net += amount;
    netFlow_[{b, a}] = -net;
    const std::int32_t along = edgeIndex(a, b);
    const std::int32_t against = edgeIndex(b, a);
    if (along >= 0) {
      record.flows.emplace_back(along, edgeFlowOf(net));
    }
    if (against >= 0) {
      record.flows.emplace_back(against, edgeFlowOf(-net));
    }
    // A step that raised the flow of its own edge runs along it; else it
    // cancelled flow on the opposite one.
    const bool forward = along >= 0 && edgeFlowOf(net) > alongBefore;
    record.steps.push_back({forward ? along : against, forward, bottleneck});
  }
  augmentations_.push_back(std::move(record));
}

void StepRecorder::writePage(TextOut& out, std::string_view name, const std::int32_t* sourceSide,
                             const FlowTable& flow, std::int64_t totalFlow) {
  const SearchRecord last = takeSearchRecord();
  const std::vector<Edge>& edges = edges_;
  std::int64_t cutCapacity = 0;
  for (const Edge& edge : edges) {
    if (isCutEdge(sourceSide, edge.tail, edge.head)) {
      cutCapacity += edge.capacity;
    }
  }
  double width = 0;
  double height = 0;
  const std::vector<Point> at = layOut(width, height);
  const std::string caption = source == sink
                                  ? "The source is also the sink: no flow and no cut."
                                  : "Maximum flow " + std::to_string(totalFlow) +
                                        " = capacity of the cut " + std::to_string(cutCapacity);
  const auto frames = static_cast<std::int64_t>(augmentations_.size()) + 1;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
         "'sha256-"
      << sha256Base64(PageScript) << "'; style-src 'sha256-" << sha256Base64(PageStyle)
      << "'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << escapedForHtml(name) << ": widest-path augmentation, step by step</title>\n"
      << "<style>" << PageStyle << "</style>\n</head>\n<body>\n"
      << "<h1>Widest-path augmentation on " << escapedForHtml(name) << "</h1>\n"
      << "<nav id=\"controls\" hidden><button id=\"first\" title=\"first frame (Home)\">"
         "|&#x25C0;</button> <button id=\"previous\" title=\"previous frame (left arrow)\">"
         "&#x25C0;</button> <input id=\"slider\" type=\"range\" min=\"0\" max=\""
      << frames << "\" value=\"" << frames << "\" aria-label=\"frame\"> "
      << "<button id=\"next\" title=\"next frame (right arrow)\">&#x25B6;</button> "
      << "<button id=\"last\" title=\"last frame (End)\">&#x25B6;|</button> "
      << "<span id=\"frame\">Frame " << frames << " of " << frames << "</span></nav>\n"
      << "<p id=\"caption\">" << caption << "</p>\n";
  writeNetwork(out, edges, at, sourceSide, flow, last, width, height);
  out << "<p id=\"explanation\">The filled vertices are those the last search reached: the "
         "source side of a minimum cut. The red edges leave it; every one is saturated, and "
         "their capacities add up to the maximum flow.</p>\n"
      << "<ul id=\"legend\"><li><span class=\"key path\"></span> the widest path of this "
         "augmentation</li><li><span class=\"key bottleneck\"></span> its bottleneck: the "
         "edges with the least residual capacity</li><li><span class=\"key cancels\"></span> a "
         "step against an edge, which cancels flow on it</li><li><span class=\"key "
         "saturated\"></span> saturated: flow = capacity</li><li><span class=\"key "
         "unused\"></span> unused: no flow</li><li><span class=\"key cut\"></span> a cut "
         "edge</li><li>labels: flow/capacity; <i>val</i>: the widest value the search found "
         "for the vertex; <i>#n</i>: the search took it into its tree n-th</li></ul>\n"
      << "<script type=\"application/json\" id=\"steps\">";
  writeData(out, name, edges, augmentations_, last, sourceSide, totalFlow, cutCapacity);
  out << "</script>\n<script>" << PageScript << "</script>\n</body>\n</html>\n";
}
