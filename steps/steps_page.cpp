// The step-by-step page: the run recorded search by search, and the page
// written with its data, its final frame drawn where the layout put the
// network, and its own script and style.
#include "steps/steps_page.hpp"

#include "flow/augment.hpp"
#include "flow/search_state.hpp"
#include "report/json.hpp"
#include "report/minimum_cut.hpp"
#include "steps/page_assets.hpp"
#include "steps/page_layout.hpp"
#include "steps/sha256.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Edge = PageEdge;

// The version of the page's data, which its script reads: a change of its
// fields changes it.
constexpr int PageDataVersion = 1;

// Graphviz's layout gets this long; past it, the program's own is drawn.
constexpr int LayoutSeconds = 10;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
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

void writeSearch(TextOut& out, const SearchRecord& search) {
  out << "\"taken\":";
  writeJsonIntegers(out, search.taken);
  out << ",\"reached\":";
  writeJsonIntegers(out, search.reached);
  out << ",\"vals\":";
  writeJsonIntegers(out, search.vals);
  out << ",\"takes\":";
  if (!search.takesKept) {
    out << "null";
    return;
  }
  out << "[";
  const char* separator = "";
  for (const TakeRecord& take : search.takes) {
    out << separator << "[" << take.k << ",[";
    const char* inner = "";
    for (const auto& [i, value] : take.raised) {
      out << inner << i << "," << value;
      inner = ",";
    }
    out << "],";
    writeJsonIntegers(out, take.choices);
    out << "]";
    separator = ",";
  }
  out << "]";
}

// The run as the page's script reads it. The cut comes as the rule of the
// reports has it: its source side and its edges, by their places in edges.
void writeData(TextOut& out, std::string_view name, const std::vector<Edge>& edges,
               const std::vector<AugmentationRecord>& augmentations, const SearchRecord& last,
               const MinimumCut& cut, std::int64_t totalFlow) {
  out << "{\"version\":" << PageDataVersion << ",\"name\":" << jsonString(name, true)
      << ",\"vertices\":" << vertexCount << ",\"source\":" << source << ",\"sink\":" << sink
      << ",\"takeRoom\":" << TakeRoom << ",\"total\":" << totalFlow << ",\"cut\":" << cut.capacity
      << ",\"edges\":[";
  const char* separator = "";
  for (const Edge& edge : edges) {
    out << separator << "[" << edge.tail << "," << edge.head << "," << edge.capacity << "]";
    separator = ",";
  }
  // The residual capacities of each edge's pair, both ways, before any flow.
  out << "],\n\"residual0\":[";
  separator = "";
  for (const Edge& edge : edges) {
    out << separator << "[" << residualOf(capacity[edge.tail][edge.head], 0) << ","
        << residualOf(capacity[edge.head][edge.tail], 0) << "]";
    separator = ",";
  }
  out << "],\n\"sourceSide\":[";
  separator = "";
  for (const std::int32_t v : cut.sourceSide) {
    out << separator << v;
    separator = ",";
  }
  out << "],\"cutEdges\":[";
  separator = "";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (cut.leaves(edges[e].tail, edges[e].head)) {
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
    out << "],\"residuals\":[";
    inner = "";
    for (const auto& [a, b, forward, backward] : step.residuals) {
      out << inner << "[" << a << "," << b << "," << forward << "," << backward << "]";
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
// without its script. Each edge with no edge the other way has a reverse
// arc beside it, for the residual view, hidden in the others.
void writeNetwork(TextOut& out, const std::vector<Edge>& edges, const PageLayout& layout,
                  const MinimumCut& cut, const FlowTable& flow, const SearchRecord& last) {
  // The arrowhead stands apart, so that the handout's copies of the
  // drawing find it while the drawing itself is not printed.
  out << "<svg id=\"markers\" aria-hidden=\"true\"><defs><marker id=\"arrow\" "
         "viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerUnits=\"userSpaceOnUse\" "
         "markerWidth=\"11\" markerHeight=\"11\" orient=\"auto-start-reverse\">"
         "<path d=\"M0 0 L10 5 L0 10 z\"/></marker></defs></svg>\n"
      << "<svg id=\"network\" viewBox=\"0 0 " << number(layout.width) << " "
      << number(layout.height) << "\" role=\"img\" aria-label=\"the network\">\n";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const Edge& edge = edges[e];
    const std::int32_t f = edgeFlow(flow, edge.tail, edge.head);
    std::string classes = "edge";
    classes += f == edge.capacity ? " saturated" : (f == 0 ? " unused" : "");
    if (cut.leaves(edge.tail, edge.head)) {
      classes += " cut";
    }
    const PagePoint label = layout.labels[e];
    out << "<g class=\"" << classes << "\" id=\"e" << static_cast<std::int64_t>(e)
        << "\"><path d=\"" << layout.curves[e] << "\" marker-end=\"url(#arrow)\"/><text x=\""
        << number(label.x) << "\" y=\"" << number(label.y) << "\">" << f << "/" << edge.capacity
        << "</text></g>\n";
    if (capacity[edge.head][edge.tail] <= 0) {
      // Beside the edge, its label on that side too.
      const PagePoint across = layout.across[e];
      const PagePoint reverseLabel = layout.reverseLabels[e];
      out << "<g class=\"edge reverse\" id=\"r" << static_cast<std::int64_t>(e)
          << "\" display=\"none\"><path d=\"" << layout.curves[e] << "\" transform=\"translate("
          << number(across.x * 6) << " " << number(across.y * 6)
          << ")\" marker-start=\"url(#arrow)\"/><text x=\"" << number(reverseLabel.x) << "\" y=\""
          << number(reverseLabel.y) << "\"></text></g>\n";
    }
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
    const PagePoint p = layout.at[static_cast<std::size_t>(v)];
    std::string classes = "vertex";
    classes += v == source ? " source" : (v == sink ? " sink" : "");
    classes += cut.onSourceSide(v) ? " source-side" : "";
    const std::int32_t value = valOf[static_cast<std::size_t>(v)];
    const std::int32_t place = placeOf[static_cast<std::size_t>(v)];
    out << "<g class=\"" << classes << "\" id=\"v" << v << "\"><rect x=\""
        << number(p.x - VertexWidth / 2) << "\" y=\"" << number(p.y - VertexHeight / 2)
        << "\" width=\"" << number(VertexWidth) << "\" height=\"" << number(VertexHeight)
        << "\" rx=\"12\"/><text class=\"name\" x=\"" << number(p.x) << "\" y=\"" << number(p.y - 4)
        << "\">" << v << "</text><text class=\"val\" x=\"" << number(p.x) << "\" y=\""
        << number(p.y + 16) << "\">" << (value > 0 ? valText(value) : "")
        << "</text><text class=\"order\" x=\"" << number(p.x + VertexWidth / 2 - 5) << "\" y=\""
        << number(p.y - VertexHeight / 2 + 13) << "\">" << (place > 0 ? placeText(place) : "")
        << "</text></g>\n";
  }
  out << "</svg>\n";
}

}  // namespace

void StepRecorder::taking(std::int32_t k) {
  order_.push_back(k);
  if (takeCost_ < takeRoom_) {
    takes_.push_back({k, {}, {}});
  }
  ++takeCost_;
}

void StepRecorder::improved(std::int32_t i, std::int32_t value) {
  if (takeCost_ < takeRoom_) {
    takes_.back().raised.emplace_back(i, value);
  }
  ++takeCost_;
}

void StepRecorder::newMax(std::int32_t i) {
  if (takeCost_ < takeRoom_) {
    takes_.back().choices.push_back(i);
  }
  ++takeCost_;
}

SearchRecord StepRecorder::takeSearchRecord() {
  SearchRecord record;
  record.taken = order_;
  if (takeCost_ <= takeRoom_) {
    record.takes = std::move(takes_);
    takeRoom_ -= takeCost_;
  } else {
    record.takesKept = false;
    takeRoom_ = 0;
  }
  takes_.clear();
  takeCost_ = 0;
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
  AugmentationRecord record{val[sink], {path.begin(), path.end()}, {}, {}, {}, takeSearchRecord()};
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
    record.residuals.push_back(
        {a, b, residualOf(capacity[a][b], net), residualOf(capacity[b][a], -net)});
    // A step that raised the flow of its own edge runs along it; else it
    // cancelled flow on the opposite one.
    const bool forward = along >= 0 && edgeFlowOf(net) > alongBefore;
    record.steps.push_back({forward ? along : against, forward, bottleneck});
  }
  augmentations_.push_back(std::move(record));
}

void StepRecorder::writePage(TextOut& out, std::string_view name, const MinimumCut& cut,
                             const FlowTable& flow, std::int64_t totalFlow) {
  const SearchRecord last = takeSearchRecord();
  const std::vector<Edge>& edges = edges_;
  // A page handed out names its network by the file alone, not the
  // folders of the one who made it.
  name = name.substr(name.find_last_of('/') + 1);
  const PageLayout layout = layOutPage(edges, LayoutSeconds);
  const std::string caption = source == sink
                                  ? "The source is also the sink: no flow and no cut."
                                  : "Maximum flow " + std::to_string(totalFlow) +
                                        " = capacity of the cut " + std::to_string(cut.capacity);
  const auto frames = static_cast<std::int64_t>(augmentations_.size()) + 1;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
         "'sha256-"
      << sha256Base64(PageScript) << "'; style-src 'sha256-" << sha256Base64(PageStyle)
      << "'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << escapedForHtml(name) << ": widest-path augmentation, step by step</title>\n"
      << "<style>" << PageStyle << "</style>\n</head>\n<body>\n"
      << "<h1 id=\"title\">Widest-path augmentation on " << escapedForHtml(name) << "</h1>\n"
      << "<nav id=\"controls\" hidden><button id=\"first\" title=\"first frame (Home)\" "
         "aria-label=\"first frame\">"
         "|&#x25C0;</button> <button id=\"previous\" title=\"previous step (left arrow)\" "
         "aria-label=\"previous step\">"
         "&#x25C0;</button> <input id=\"slider\" type=\"range\" min=\"0\" max=\""
      << frames << "\" value=\"" << frames << "\" aria-label=\"frame\"> "
      << "<button id=\"next\" title=\"next step (right arrow)\" aria-label=\"next step\">"
         "&#x25B6;</button> "
      << "<button id=\"last\" title=\"last frame, the cut (End)\" aria-label=\"last frame, "
         "the cut\">&#x25B6;|</button> "
      << "<span id=\"frame\">Frame " << frames << " of " << frames << "</span> "
      << "<span id=\"take\"></span> "
      << "<button id=\"search\" aria-pressed=\"false\" title=\"step through the search "
         "that finds each path, take by take (s)\">search, take by take</button> "
      << "<button id=\"play\" title=\"play the steps one after another, up to the cut "
         "(p)\">play</button> <select id=\"speed\" aria-label=\"steps a second\">"
         "<option value=\"0.5\">0.5 a second</option><option value=\"1\" selected>1 a second"
         "</option><option value=\"2\">2 a second</option></select> "
      << "<button id=\"exercise-mode\" aria-pressed=\"false\" title=\"answer a question "
         "before each step is shown (e)\">exercise</button> "
      << "<button id=\"print\" title=\"print a handout, a frame a page\">print</button> "
      << "<label id=\"print-takes-label\"><input id=\"print-takes\" type=\"checkbox\"> "
         "print the takes too</label> "
      << "<button id=\"zoom-out\" title=\"zoom out (-)\" aria-label=\"zoom out\">&#x2212;"
         "</button> "
      << "<button id=\"zoom-fit\" title=\"fit the network (0)\" aria-label=\"fit the "
         "network\">fit</button> "
      << "<button id=\"zoom-in\" title=\"zoom in (+)\" aria-label=\"zoom in\">+</button> "
      << "<button id=\"view\" aria-pressed=\"false\" title=\"the residual network that the "
         "next search runs on (r)\">residual network</button> "
      << "<label id=\"labels\" hidden><input id=\"all-labels\" type=\"checkbox\"> every "
         "label</label></nav>\n"
      << "<p id=\"print-note\" role=\"status\" hidden></p>\n"
      << "<p id=\"caption\" aria-live=\"polite\">" << caption << "</p>\n"
      << "<ol id=\"pass\" aria-label=\"what the take did, as the trace says it\"></ol>\n"
      << "<div id=\"exercise\" hidden><p id=\"question\"></p><form id=\"amount-form\" "
         "hidden><label>amount <input id=\"amount\" type=\"number\" min=\"0\"></label> "
         "<button type=\"submit\">check</button></form><p id=\"feedback\" role=\"status\">"
         "</p><button id=\"reveal\" hidden>show the answer</button><p id=\"score\" hidden>"
         "</p></div>\n";
  writeNetwork(out, edges, layout, cut, flow, last);
  out << "<p id=\"layout\">Layout: " << escapedForHtml(layout.made) << ".</p>\n"
      << "<div id=\"info\" hidden></div>\n";
  out << "<p id=\"explanation\">The filled vertices are those the last search reached: the "
         "source side of a minimum cut. The cut edges, red and dashed, leave it; every one is "
         "saturated, and "
         "their capacities add up to the maximum flow.</p>\n"
      << "<ul id=\"legend\"><li><span class=\"key path\"></span> the widest path of this "
         "augmentation</li><li><span class=\"key bottleneck\"></span> its bottleneck: the "
         "edges with the least residual capacity</li><li><span class=\"key cancels\"></span> a "
         "step against an edge, which cancels flow on it</li><li><span class=\"key "
         "saturated\"></span> saturated: flow = capacity</li><li><span class=\"key "
         "unused\"></span> unused: no flow</li><li><span class=\"key cut\"></span> a cut "
         "edge</li><li><span class=\"key tree\"></span> in a search: an arc of its tree, "
         "from dad to vertex; green vertices are in the tree, the orange one is taken now, "
         "the purple dashed one is taken next"
         "</li><li><span class=\"key offer\"></span> an offer of the vertex taken that "
         "raised a val</li><li>labels: flow/capacity; <i>val</i>: the widest value the search "
         "found "
         "for the vertex; <i>#n</i>: the search took it into its tree n-th</li></ul>\n"
      << "<ul id=\"residual-legend\" class=\"legend\" hidden><li><span class=\"key "
         "room\"></span> room forward: what is left of an edge's capacity</li><li><span "
         "class=\"key room-back\"></span> room back, against an edge: its flow, which a path "
         "can cancel</li><li><span class=\"key next\"></span> the widest path the next "
         "search finds</li><li>labels: residual capacity, the most a path can push along the "
         "arc</li></ul>\n"
      << "<script type=\"application/json\" id=\"steps\">";
  writeData(out, name, edges, augmentations_, last, cut, totalFlow);
  out << "</script>\n<script>" << PageScript << "</script>\n</body>\n</html>\n";
}
