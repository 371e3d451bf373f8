// The step-by-step page: the run recorded search by search, and the page
// written with its data, its final frame drawn where the layout put the
// network, and its own script and style.
#include "steps/steps_page.hpp"

#include "flow/augment.hpp"
#include "flow/search_state.hpp"
#include "network/network_value.hpp"
#include "report/json.hpp"
#include "report/minimum_cut.hpp"
#include "steps/layout_parts.hpp"
#include "steps/page_layout.hpp"
#include "steps/sha256.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Edge = PageEdge;

// The version of the page's data, which its script reads: a change of its
// fields changes it.
constexpr int PageDataVersion = 4;

// Works in one pass over the input, so the '&' of a replacement is not escaped again: a<b&c
// becomes a&lt;b&amp;c. A single quote passes unchanged, so an attribute that holds the result
// must stand in double quotes.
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

// Writes members without the braces around them, so that a frame can put its own members before
// them; the caller opens and closes the object.
void writeSearch(TextOut& out, const SearchRecord& search) {
  out << "\"taken\":";
  writeJsonIntegers(out, search.taken);
  out << ",\"reached\":";
  writeJsonIntegers(out, search.reached);
  out << ",\"vals\":";
  writeJsonIntegers(out, search.vals);
  out << ",\"takes\":";
  // A null says that the takes were not kept, which a reader can tell from an empty list, a search
  // that took nothing.
  if (!search.takesKept) {
    out << "null";
    return;
  }
  out << "[";
  const char* separator = "";
  for (const TakeRecord& take : search.takes) {
    // A take is its vertex, then its raised vals as one flat list of pairs, then its choices.
    // Taking 3, which raises 5 to 7 and 6 to 4 with 5 as the one choice, gives [3,[5,7,6,4],[5]].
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

// Beyond this many edges the page draws at first only the edges that carry
// flow at some frame, and the cut's: a drawing of every edge of a dense
// network is too large to mail and takes minutes to open, and the page
// draws the rest when asked.
constexpr std::size_t EveryEdgeLimit = 20000;

// Which edges the page draws at first: every one (an empty mask), or
// beyond EveryEdgeLimit those with flow at the end, on a path, pushed on,
// or cut.
std::vector<bool> drawnEdges(const std::vector<Edge>& edges,
                             const std::vector<AugmentationRecord>& augmentations,
                             const std::vector<OperationRecord>& operations, const MinimumCut& cut,
                             const FlowTable& flow) {
  if (edges.size() <= EveryEdgeLimit) {
    return {};
  }
  std::vector<bool> drawn(edges.size(), false);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    drawn[e] = edgeFlow(flow, edges[e].tail, edges[e].head) != 0 ||
               cut.leaves(edges[e].tail, edges[e].head);
  }
  for (const AugmentationRecord& augmentation : augmentations) {
    for (const auto& [edge, value] : augmentation.flows) {
      drawn[static_cast<std::size_t>(edge)] = true;
    }
  }
  // A push is along an edge, or back against one.
  std::unordered_map<std::int64_t, std::size_t> edgeOf;
  const auto pair = [](std::int32_t a, std::int32_t b) {
    return std::int64_t{a} * (std::int64_t{MatrixSize} + 1) + b;
  };
  for (std::size_t e = 0; e < edges.size() && !operations.empty(); ++e) {
    edgeOf.emplace(pair(edges[e].tail, edges[e].head), e);
  }
  for (const OperationRecord& operation : operations) {
    if (operation.kind != OperationRecord::Kind::Push) {
      continue;
    }
    for (const std::int64_t key :
         {pair(operation.vertex, operation.other), pair(operation.other, operation.vertex)}) {
      if (const auto found = edgeOf.find(key); found != edgeOf.end()) {
        drawn[found->second] = true;
      }
    }
  }
  return drawn;
}

// The run as the page's script reads it. The cut comes as the rule of the
// reports has it: its source side and its edges, by their places in edges.
// Another algorithm's phases and operations, as far as the page had room
// for them; null where it had none.
struct Account {
  const Algorithm& algorithm;
  const std::vector<PhaseRecord>& phases;
  const std::vector<OperationRecord>& operations;
  bool kept;
  std::size_t augmentations;       // of the whole run, beyond what the page holds
  const std::vector<bool>& drawn;  // the edges drawn at first (drawnEdges)
};

// The rule's facts that the page follows: its name, how its searches and
// phases are shown, whether its steps are augmentations, and what its
// exercise asks.
void writeRuleFacts(TextOut& out, const Algorithm& algorithm) {
  const PageFacts& page = algorithm.page;
  out << "\"rule\":{\"name\":" << jsonString(algorithm.name)
      << ",\"search\":" << jsonString(page.search) << ",\"phases\":" << jsonString(page.phases)
      << ",\"augments\":" << (algorithm.augmentsPaths ? "true" : "false") << ",\"asks\":[";
  const char* separator = "";
  for (const std::string_view kind : askedKinds(algorithm)) {
    out << separator << jsonString(kind);
    separator = ",";
  }
  out << "]},";
}

void writeAccount(TextOut& out, const Account& account) {
  writeRuleFacts(out, account.algorithm);
  out << "\"algorithm\":" << jsonString(account.algorithm.name)
      << ",\"augmentations\":" << static_cast<std::int64_t>(account.augmentations)
      << ",\"phases\":";
  if (!account.kept) {
    out << "null,\"operations\":null";
    return;
  }
  out << "[";
  const char* separator = "";
  for (const PhaseRecord& phase : account.phases) {
    out << separator << "[" << phase.frame << "," << phase.delta << ",";
    writeJsonIntegers(out, phase.levels);
    out << "]";
    separator = ",";
  }
  out << "],\"operations\":[";
  separator = "";
  for (const OperationRecord& operation : account.operations) {
    using Kind = OperationRecord::Kind;
    out << separator << "[\"" << static_cast<char>(operation.kind) << "\"";
    if (operation.kind != Kind::Global) {
      out << "," << operation.vertex << "," << operation.other;
    }
    if (operation.kind == Kind::Push) {
      out << "," << operation.amount << "," << operation.excess;
    }
    if (operation.kind == Kind::Gap || operation.kind == Kind::Global) {
      out << ",";
      writeJsonIntegers(out, operation.vertices);
    }
    out << "]";
    separator = ",";
  }
  out << "]";
}

// The caption of the last frame.
std::string endCaption(std::int64_t totalFlow, const MinimumCut& cut) {
  return source == sink ? "The source is also the sink: no flow and no cut."
                        : "Maximum flow " + std::to_string(totalFlow) + " = capacity of the cut " +
                              std::to_string(cut.capacity);
}

void writeData(TextOut& out, std::string_view name, std::string_view recipe,
               const std::vector<Edge>& edges, const std::vector<AugmentationRecord>& augmentations,
               const SearchRecord& last, const MinimumCut& cut, const FlowTable& finalFlow,
               std::int64_t totalFlow, const Account& account, const PageLayout& layout) {
  out << "{\"version\":" << PageDataVersion << ",\"name\":" << jsonString(name, true);
  if (!recipe.empty()) {
    out << ",\"recipe\":" << jsonString(recipe, true);
  }
  out << ",\"vertices\":" << vertexCount << ",\"source\":" << source << ",\"sink\":" << sink
      << ",\"takeRoom\":" << TakeRoom << ",\"total\":" << totalFlow << ",\"cut\":" << cut.capacity
      << ",\"caption\":" << jsonString(endCaption(totalFlow, cut), true) << ",\"edges\":[";
  const char* separator = "";
  for (const Edge& edge : edges) {
    out << separator << "[" << edge.tail << "," << edge.head << "," << edge.capacity << "]";
    separator = ",";
  }
  // The edges drawn at first, where not all are.
  out << "],\"drawn\":";
  const std::vector<bool>& drawn = account.drawn;
  if (drawn.empty()) {
    out << "null";
  } else {
    out << "[";
    separator = "";
    for (std::size_t e = 0; e < drawn.size(); ++e) {
      if (drawn[e]) {
        out << separator << static_cast<std::int64_t>(e);
        separator = ",";
      }
    }
    out << "]";
  }
  // The residual capacities of each edge's pair, both ways, before any flow.
  out << ",\n\"residual0\":[";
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
  // Where the layout put each vertex's box, its centre: the page's editor
  // keeps the vertices there.
  out << "],\n\"places\":[";
  separator = "";
  for (std::size_t v = 1; v < layout.at.size(); ++v) {
    out << separator << "[" << number(layout.at[v].x) << "," << number(layout.at[v].y) << "]";
    separator = ",";
  }
  out << "],\n";
  writeAccount(out, account);
  out << ",\n\"frames\":[";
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
  // The flow at the end of the run, as a frame gives what it changed: the
  // last frame's of an augmenting rule, and the only one of push-relabel,
  // whose frames are none. After a run cut short, every edge's, as the
  // frames left out changed any.
  const bool whole = augmentations.size() == account.augmentations;
  out << "},\n\"final\":{\"flows\":[";
  separator = "";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (const std::int32_t f = edgeFlow(finalFlow, edges[e].tail, edges[e].head);
        f != 0 || !whole) {
      out << separator << "[" << static_cast<std::int64_t>(e) << "," << f << "]";
      separator = ",";
    }
  }
  out << "],\"residuals\":[";
  separator = "";
  for (const Edge& edge : edges) {
    const std::int32_t net = finalFlow[edge.tail][edge.head];
    if (net != 0 || !whole) {
      out << separator << "[" << edge.tail << "," << edge.head << ","
          << residualOf(capacity[edge.tail][edge.head], net) << ","
          << residualOf(capacity[edge.head][edge.tail], -net) << "]";
      separator = ",";
    }
  }
  out << "]}}";
}

// What the drawing is made of: where its vertices, edges and labels are,
// which edges it draws and which have a reverse arc. Two runs of one shape
// have one drawing, whose elements a new run keeps. FNV-1a, in hexadecimal.
std::string shapeOf(const std::vector<Edge>& edges, const std::vector<bool>& drawn,
                    const PageLayout& layout) {
  std::uint64_t hash = 14695981039346656037ULL;
  const auto mix = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
  };
  const auto mixPoint = [&mix](PagePoint p) {
    for (const double coordinate : {p.x, p.y}) {
      const auto bits = std::bit_cast<std::array<char, sizeof coordinate>>(coordinate);
      mix(std::string_view(bits.data(), bits.size()));
    }
  };
  mixPoint({layout.width, layout.height});
  for (std::size_t v = 1; v < layout.at.size(); ++v) {
    mixPoint(layout.at[v]);
  }
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const bool reverse = capacity[edges[e].head][edges[e].tail] <= 0;
    mix(std::to_string(edges[e].tail) + ">" + std::to_string(edges[e].head) +
        (drawn.empty() || drawn[e] ? "d" : "") + (reverse ? "r" : "") + layout.curves[e]);
    mixPoint(layout.labels[e]);
    if (reverse) {
      mixPoint(layout.across[e]);
      mixPoint(layout.reverseLabels[e]);
    }
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = 0; i < 16; ++i) {
    text[15 - i] = Digits[(hash >> (4 * i)) & 15];
  }
  return text;
}

// Exactly 1 takes the singular, so zero reads as "0 pushes".
std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Unlimited is a marker for no bound, not an amount to print, so it is shown as the infinity sign,
// given here by its UTF-8 bytes.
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

// Text gathered in a string, as TextOut writes it.
struct StringOut {
  std::string text;
  StringOut& operator<<(std::string_view more) {
    text += more;
    return *this;
  }
  StringOut& operator<<(std::int64_t number) {
    return *this << std::string_view(std::to_string(number));
  }
  StringOut& operator<<(std::int32_t number) { return *this << std::int64_t{number}; }
};

// The arrowhead stands apart from the drawing, so that the handout's
// copies of the drawing find it while the drawing itself is not printed.
void writeMarkers(TextOut& out) {
  out << "<svg id=\"markers\" aria-hidden=\"true\"><defs><marker id=\"arrow\" "
         "viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerUnits=\"userSpaceOnUse\" "
         "markerWidth=\"11\" markerHeight=\"11\" orient=\"auto-start-reverse\">"
         "<path d=\"M0 0 L10 5 L0 10 z\"/></marker></defs></svg>\n";
}

// The network as the last frame shows it, which is what the page shows
// without its script, and what its script shows of each network it opens;
// of a large network, the edges `drawn` marks. Each edge with no edge the
// other way has a reverse arc beside it, for the residual view, hidden in
// the others. The vals and places are those of the widest search's last
// search, which the legend's #n tells of.
template <class Out>
void writeNetwork(Out& out, const std::vector<Edge>& edges, const std::vector<bool>& drawn,
                  const PageLayout& layout, const MinimumCut& cut, const FlowTable& flow,
                  const SearchRecord& last) {
  out << "<svg id=\"network\" viewBox=\"0 0 " << number(layout.width) << " "
      << number(layout.height) << "\" role=\"img\" aria-label=\"the network\">\n";
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (!drawn.empty() && !drawn[e]) {
      continue;
    }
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
  }
  for (std::size_t i = 0; i < takenCount; ++i) {
    placeOf[static_cast<std::size_t>(last.taken[i])] = static_cast<std::int32_t>(i + 1);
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
  // The view is eaten from the front, and what `fill` writes goes straight to `out` without being
  // scanned, so a "{{" in a script or a name is not taken for a slot. The markup must close each
  // slot that it opens.
  for (std::size_t open; (open = markup.find("{{")) != std::string_view::npos;) {
    const std::size_t close = markup.find("}}", open);
    out << markup.substr(0, open);
    // The slot's name is passed as it stands between the braces, spaces included, so a name
    // written with spaces inside them would match none of the names in writePage.
    fill(markup.substr(open + 2, close - open - 2));
    markup.remove_prefix(close + 2);
  }
  out << markup;
}

}  // namespace

// The order of taking is kept whatever it costs; the details only while there is room. The cost
// goes on counting past the room, which is how takeSearchRecord learns that something was dropped:
// with room for 5, a fifth event is stored, and a sixth makes the cost 6.
void StepRecorder::taking(std::int32_t k) {
  order_.push_back(k);
  if (takeCost_ < takeRoom_) {
    takes_.push_back({k, {}, {}});
  }
  ++takeCost_;
}

// Belongs to the take begun last, so it must follow a call of taking in the same search. The cost
// only grows during a search, so room here means there was room for that take too, and back() is
// the right one.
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

// Hands over what was gathered since the last call and starts afresh, so a second call in a row
// gets an empty order. For the widest rule it also reads val and intree, so it must run before the
// next search overwrites them.
SearchRecord StepRecorder::takeSearchRecord() {
  SearchRecord record;
  record.taken = std::move(order_);
  // A moved-from vector is valid but its content is unspecified, so it is emptied before the next
  // search appends to it.
  order_.clear();
  // Algorithms are told apart by address, not by name, so algorithm_ has to be the very object
  // that widestAlgorithm gives; an equal copy would not match.
  if (&algorithm_ != &widestAlgorithm()) {
    // Another algorithm's search is kept as the order of its visits alone.
    record.takesKept = false;
    return record;
  }
  // A search's takes are kept whole or not at all, and the first that does not fit uses up the
  // rest of the room. With room for 10 and costs of 4, 8 and 2, only the first is kept, though the
  // third would have fitted in the 6 left, so the kept takes have no gap between them.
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
    // A val above 0 outside the tree marks a vertex that the search found but had not taken when
    // it ended.
    if (val[v] > 0 && intree[v] == 0) {
      record.reached.push_back(v);
    }
  }
  // The order of the two lists is a contract: writeNetwork splits vals again by the length of
  // taken.
  for (const auto* list : {&record.taken, &record.reached}) {
    for (const std::int32_t v : *list) {
      record.vals.push_back(val[v]);
    }
  }
  return record;
}

// An edge's index is the size of edges_ just before it is added, so indexOf_ and edges_ agree and
// an index stays valid as long as edges_ is left as it is.
StepRecorder::StepRecorder(const Algorithm& algorithm) : algorithm_(algorithm) {
  forEachEdge([this](std::int32_t a, std::int32_t b) {
    indexOf_[{a, b}] = static_cast<std::int32_t>(edges_.size());
    edges_.push_back({a, b, capacity[a][b]});
  });
}

// The direction counts: with an edge from 2 to 5 alone, (5, 2) gives -1, which recordPath uses to
// tell which edges of a pair exist.
std::int32_t StepRecorder::edgeIndex(std::int32_t a, std::int32_t b) const {
  const auto found = indexOf_.find({a, b});
  return found == indexOf_.end() ? -1 : found->second;
}

// The sink's val is the amount the path carries. Path and amount are read from the state of the
// search just ended, so this has to come before another search begins.
void StepRecorder::recordAugmentation() {
  const auto path = pathFromSource();
  recordPath(val[sink], path, takeSearchRecord());
  ++augmentationCount_;
}

// Each step by the rules of the tables: its residual capacity before the
// push (a bottleneck has the amount), and the flow of each edge of its pair
// after it.
void StepRecorder::recordPath(std::int64_t amount, std::span<const std::int32_t> path,
                              SearchRecord search) {
  AugmentationRecord record{amount, {path.begin(), path.end()}, {}, {}, {}, std::move(search)};
  // Each step joins two neighbours of the path, so a path of a single vertex yields a record
  // without steps.
  for (std::size_t i = 1; i < record.path.size(); ++i) {
    const std::int32_t a = record.path[i - 1];
    const std::int32_t b = record.path[i];
    // The recorder keeps its own net flows, apart from the run's. The reference is still read
    // after the entry for the opposite direction is written below, so the container must keep
    // references valid across an insertion.
    std::int32_t& net = netFlow_[{a, b}];
    // The widest search's amounts are capped as its vals are; another
    // algorithm's are the exact residual, which may pass 2^31 - 1.
    const std::int64_t before = &algorithm_ == &widestAlgorithm()
                                    ? residualOf(capacity[a][b], net)
                                    : exactResidualOf(capacity[a][b], net);
    // Several steps can tie for the least residual capacity, and each of them is then marked.
    const bool bottleneck = before == amount;
    const std::int32_t alongBefore = edgeFlowOf(net);
    // The sum is formed in 64 bits and then narrowed. It fits as long as the amount is no more
    // than the residual capacity of the step, because the net flow then stays within the capacity.
    net = static_cast<std::int32_t>(net + amount);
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
    // With edges both ways between 2 and 5, of which 5 to 2 carries 3, a push of 2 from 2 to 5
    // only cancels, so the step names the edge 5 to 2 as not forward. A push of 5 cancels the 3
    // and puts 2 on the edge 2 to 5, so the step is forward on that one.
    record.steps.push_back({forward ? along : against, forward, bottleneck});
  }
  augmentations_.push_back(std::move(record));
}

// Takes `cost` from the shared room, or gives the account up for good: after one refusal even an
// entry that would fit is refused. With 5 left, a cost of 6 fails, and so does a cost of 1 after
// it. Entries are thus never missing from the middle.
bool StepRecorder::roomFor(std::int64_t cost) {
  if (!accountKept_ || cost > takeRoom_) {
    accountKept_ = false;
    return false;
  }
  takeRoom_ -= cost;
  return true;
}

// Unlike taking, this charges for the order itself, so the recorded visits stop once the account
// is given up.
void StepRecorder::visited(std::int32_t v) {
  if (roomFor(1)) {
    order_.push_back(v);
  }
}

void StepRecorder::augmented(std::int64_t amount, std::span<const std::int32_t> path) {
  if (augmentations_.size() < FrameRoom) {
    recordPath(amount, path, takeSearchRecord());
  } else {
    // Past the last frame with room the visits are dropped, lest they pile up and be handed over
    // as part of a later search.
    order_.clear();
  }
  ++augmentationCount_;
}

void StepRecorder::phaseBegan(std::int64_t delta, std::span<const std::int32_t> levels) {
  ++phaseCount_;
  if (roomFor(1 + static_cast<std::int64_t>(levels.size()))) {
    // Push-relabel's second phase begins after so many operations, the
    // other rules' phases after so many augmentations.
    const std::size_t before =
        algorithm_.augmentsPaths ? augmentations_.size() : operations_.size();
    phases_.push_back({static_cast<std::int64_t>(before), delta,
                       std::vector<std::int32_t>(levels.begin(), levels.end())});
  }
}

void StepRecorder::pushed(std::int32_t from, std::int32_t to, std::int64_t amount,
                          std::int64_t excess) {
  // Counted before asking for room, as relabels are too, so ruleNote can name the full totals even
  // when the operations were not kept.
  ++pushCount_;
  if (roomFor(1)) {
    operations_.push_back({OperationRecord::Kind::Push, from, to, amount, excess, {}});
  }
}

void StepRecorder::relabelled(std::int32_t v, std::int32_t height) {
  ++relabelCount_;
  if (roomFor(1)) {
    // The new height goes into the field that holds a push's other vertex; writeAccount writes it
    // in the same place of the entry.
    operations_.push_back({OperationRecord::Kind::Relabel, v, height, 0, 0, {}});
  }
}

void StepRecorder::relabelledGlobally(std::span<const std::int32_t> heights) {
  if (roomFor(static_cast<std::int64_t>(heights.size()))) {
    // Slot 0 of the heights stands for no vertex and is skipped, so the span must not be empty and
    // the first number written is the height of vertex 1.
    operations_.push_back(
        {OperationRecord::Kind::Global, 0, 0, 0, 0, {heights.begin() + 1, heights.end()}});
  }
}

void StepRecorder::gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                             std::int32_t to) {
  // The cost grows with the number of lifted vertices, since the entry stores each of them. Its
  // two number fields hold the gap's height and the height the vertices were lifted to.
  if (roomFor(1 + static_cast<std::int64_t>(lifted.size()))) {
    operations_.push_back(
        {OperationRecord::Kind::Gap, height, to, 0, 0, {lifted.begin(), lifted.end()}});
  }
}

// What the page shows of another algorithm's run, and of a run cut short.
std::string StepRecorder::ruleNote() const {
  if (holdsEveryAugmentation()) {
    return ownRuleNote();
  }
  const std::string note = ownRuleNote();
  return note + (note.empty() ? "" : " ") + "The run made " + std::to_string(augmentationCount_) +
         " augmentations, more than a page holds: the frames " + "show the first " +
         std::to_string(augmentations_.size()) + ", then the maximum flow and its cut.";
}

std::string StepRecorder::ownRuleNote() const {
  const std::string augmentations =
      (holdsEveryAugmentation() ? "" : "first ") +
      counted(static_cast<std::int64_t>(augmentations_.size()), "augmentation", "augmentations");
  const std::string_view name = algorithm_.name;
  if (name == "widest") {
    return "";
  }
  if (name == "push-relabel") {
    const std::string work = counted(pushCount_, "push", "pushes") + " and " +
                             counted(relabelCount_, "relabel", "relabels");
    const std::string moves = "Push-relabel moves flow vertex by vertex, along no path: ";
    if (!accountKept_) {
      return moves + "its " + work +
             " are more than the page has room for. The frames show the network, and the "
             "maximum flow with its cut.";
    }
    return moves + "the frames play its " + work +
           ", with its global relabels and gaps, each vertex with its height (h) and the "
           "excess it holds (e); exercise mode asks for the vertex it turns to, the arc of each "
           "push and each new height.";
  }
  if (name == "dinic") {
    return "The frames show the " + augmentations + " of Dinic's " +
           counted(phaseCount_, "blocking flow", "blocking flows") +
           ", each vertex with its level in the level graph and its current arc; exercise mode "
           "asks a vertex's level as each blocking flow begins, and each path, its bottleneck "
           "and its amount.";
  }
  if (name == "scaling") {
    return "The frames show the " + augmentations + " of capacity scaling in its " +
           counted(phaseCount_, "phase", "phases") +
           ", the arcs under each phase's delta faded; exercise mode asks for each path, its "
           "bottleneck and its amount.";
  }
  return "The frames show the " + augmentations + " of the " + std::string(name) +
         " rule, and its searches take by take, the queue or the stack with them; exercise mode "
         "asks for each search's next vertex.";
}

void StepRecorder::writeRun(TextOut& out, std::string_view name, const MinimumCut& cut,
                            const FlowTable& flow, std::int64_t totalFlow, const PageLayout& layout,
                            std::string_view shown, std::string_view instead) {
  const SearchRecord last = takeSearchRecord();
  const bool widest = &algorithm_ == &widestAlgorithm();
  const std::vector<Edge>& edges = edges_;
  name = name.substr(name.find_last_of('/') + 1);
  out << "{\"heading\":" << jsonString(algorithm_.heading, true)
      << ",\"path\":" << (widest ? "\"widest path\"" : "\"path\"") << ",\"reached\":"
      << jsonString(widest ? "the last search reached" : "the final residual network reaches", true)
      << ",\"note\":" << jsonString(ruleNote(), true)
      << ",\"layout\":" << jsonString(layout.made, true)
      << ",\"instead\":" << (instead.empty() ? std::string("null") : jsonString(instead, true));
  // The drawing as the page writes it, for the page to put in its own.
  const std::vector<bool> drawn = drawnEdges(edges, augmentations_, operations_, cut, flow);
  const std::string shape = shapeOf(edges, drawn, layout);
  out << ",\n\"shape\":\"" << shape << "\",\n\"network\":";
  if (shape == shown) {
    out << "null";
  } else {
    StringOut drawing;
    writeNetwork(drawing, edges, drawn, layout, cut, flow, widest ? last : SearchRecord{});
    out << jsonString(drawing.text);
  }
  out << ",\n\"data\":";
  writeData(out, name, recipe_, edges, augmentations_, last, cut, flow, totalFlow,
            {algorithm_, phases_, operations_, accountKept_, augmentationCount_, drawn}, layout);
  out << "}";
}

void StepRecorder::writePage(TextOut& out, std::string_view name, const MinimumCut& cut,
                             const FlowTable& flow, std::int64_t totalFlow,
                             const PageLayout& layout, const PageAssets& assets) {
  const SearchRecord last = takeSearchRecord();
  const bool widest = &algorithm_ == &widestAlgorithm();
  const std::vector<Edge>& edges = edges_;
  const std::vector<bool> drawn = drawnEdges(edges, augmentations_, operations_, cut, flow);
  // A page handed out names its network by the file alone, not the
  // folders of the one who made it.
  name = name.substr(name.find_last_of('/') + 1);
  const std::string caption = endCaption(totalFlow, cut);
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
    } else if (slot == "method") {
      out << algorithm_.heading;
    } else if (slot == "path") {
      out << (widest ? "widest path" : "path");
    } else if (slot == "reached") {
      out << (widest ? "the last search reached" : "the final residual network reaches");
    } else if (slot == "note") {
      out << ruleNote();
    } else if (slot == "algorithms") {
      for (const Algorithm& each : algorithms()) {
        out << "<option value=\"" << each.name << "\" title=\"" << escapedForHtml(each.rule) << "\""
            << (&each == &algorithm_ ? " selected" : "") << ">" << each.heading << "</option>";
      }
    } else if (slot == "frames") {
      out << frames;
    } else if (slot == "caption") {
      out << caption;
    } else if (slot == "network") {
      writeMarkers(out);
      writeNetwork(out, edges, drawn, layout, cut, flow, widest ? last : SearchRecord{});
    } else if (slot == "layout") {
      out << escapedForHtml(layout.made);
    } else if (slot == "data") {
      writeData(out, name, recipe_, edges, augmentations_, last, cut, flow, totalFlow,
                {algorithm_, phases_, operations_, accountKept_, augmentationCount_, drawn},
                layout);
    } else if (slot == "script") {
      out << assets.script;
    }
  });
}

PageRunResult solveForPage(const Algorithm& algorithm, StepRecorder& steps) {
  if (algorithm.solve == nullptr) {
    const FlowResult flowResult = augmentUntilMaximal(
        [&steps](std::int32_t start, std::int32_t target) {
          return findWidestPathTelling(start, target, steps);
        },
        [&steps](const FlowResult&) { steps.recordAugmentation(); });
    return {flowResult.totalFlow, std::vector<std::int32_t>(intree, intree + vertexCount + 1)};
  }
  const Network network = loadedNetwork();
  const Run run = algorithm.solve(network, steps);
  putFlowInTable(network, run);
  return {run.value, sourceSideMarks(run)};
}
