// The step-by-step page: the run recorded search by search, and the page
// written with its data, its final frame drawn where the layout put the
// network, and its own script and style.
#include "steps/steps_page.hpp"

#include "flow/augment.hpp"
#include "flow/search_state.hpp"
#include "report/json.hpp"
#include "report/minimum_cut.hpp"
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

// The page's markup with each {{slot}} filled by `fill`.
template <typename Fill>
void writeMarkup(TextOut& out, std::string_view markup, Fill fill) {
  for (std::size_t open; (open = markup.find("{{")) != std::string_view::npos;) {
    const std::size_t close = markup.find("}}", open);
    out << markup.substr(0, open);
    fill(markup.substr(open + 2, close - open - 2));
    markup.remove_prefix(close + 2);
  }
  out << markup;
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
                             const FlowTable& flow, std::int64_t totalFlow,
                             const PageLayout& layout, const PageAssets& assets) {
  const SearchRecord last = takeSearchRecord();
  const std::vector<Edge>& edges = edges_;
  // A page handed out names its network by the file alone, not the
  // folders of the one who made it.
  name = name.substr(name.find_last_of('/') + 1);
  const std::string caption = source == sink
                                  ? "The source is also the sink: no flow and no cut."
                                  : "Maximum flow " + std::to_string(totalFlow) +
                                        " = capacity of the cut " + std::to_string(cut.capacity);
  const std::string frames = std::to_string(augmentations_.size() + 1);
  writeMarkup(out, assets.markup, [&](std::string_view slot) {
    if (slot == "script-hash") {
      out << sha256Base64(assets.script);
    } else if (slot == "style-hash") {
      out << sha256Base64(assets.style);
    } else if (slot == "name") {
      out << escapedForHtml(name);
    } else if (slot == "style") {
      out << assets.style;
    } else if (slot == "engine") {
      out << assets.engine;
    } else if (slot == "frames") {
      out << frames;
    } else if (slot == "caption") {
      out << caption;
    } else if (slot == "network") {
      writeNetwork(out, edges, layout, cut, flow, last);
    } else if (slot == "layout") {
      out << escapedForHtml(layout.made);
    } else if (slot == "data") {
      writeData(out, name, edges, augmentations_, last, cut, totalFlow);
    } else if (slot == "script") {
      out << assets.script;
    }
  });
}
