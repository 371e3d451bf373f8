// The page's run made again, kept as each edge's changes of flow rather
// than a flow a frame, so that a long run of a large network fits: a frame's
// flow on an edge is a search among that edge's changes.
#include "score/page_run.hpp"

#include "network/dimacs_reader.hpp"
#include "network/network.hpp"
#include "network/network_input.hpp"
#include "network/reader.hpp"
#include "steps/steps_page.hpp"

#include <algorithm>
#include <deque>

namespace {

// The kinds of fault the page makes, in the order it takes them: an edge
// over its capacity, a vertex that does not send what it receives, a flow
// short of the maximum.
enum FaultKind { Over, Unbalanced, Short, FaultKinds };

std::size_t at(std::int32_t v) { return static_cast<std::size_t>(v); }

}  // namespace

std::int32_t FlowView::at(std::size_t edge) const {
  const auto found = changed.find(edge);
  return found == changed.end() ? (*base)[edge] : found->second;
}

std::int32_t PageRun::flowAt(std::size_t edge, std::size_t frame) const {
  const auto& changes = changes_[edge];
  const auto after = std::upper_bound(
      changes.begin(), changes.end(), frame,
      [](std::size_t n, const std::pair<std::size_t, std::int32_t>& c) { return n < c.first; });
  return after == changes.begin() ? 0 : std::prev(after)->second;
}

std::int64_t PageRun::cutCapacity(const std::vector<bool>& side) const {
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= network_.vertices; ++v) {
    if (!side[at(v)]) {
      continue;
    }
    for (const std::size_t e : out_[at(v)]) {
      if (!side[at(network_.edges[e].head)]) {
        total += network_.edges[e].capacity;
      }
    }
  }
  return total;
}

std::optional<FlowView> PageRun::faultyFlow(std::int64_t fault) const {
  const auto seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(final_.size()) + fault);
  for (int i = 0; i < FaultKinds; ++i) {
    if (auto made = faultyFlowOf(static_cast<int>((fault - 1 + i) % FaultKinds), seed)) {
      return made;
    }
  }
  return std::nullopt;
}

// "Over" sends one unit more along a path of carrying edges through a
// saturated one; "unbalanced" takes a unit off an edge from the source to
// another than the sink; "short" takes a unit off a path of carrying edges
// through an edge from the source. The edge is drawn by the page's own
// generator from the seed.
std::optional<FlowView> PageRun::faultyFlowOf(int kind, std::uint32_t seed) const {
  std::vector<std::size_t> candidates;
  for (std::size_t e = 0; e < final_.size(); ++e) {
    const PageEdge& edge = network_.edges[e];
    const bool fits = kind == Over ? final_[e] == edge.capacity
                      : kind == Unbalanced
                          ? edge.tail == network_.source && edge.head != network_.sink
                          : edge.tail == network_.source;
    if (final_[e] > 0 && fits) {
      candidates.push_back(e);
    }
  }
  if (candidates.empty()) {
    return std::nullopt;
  }
  std::uint32_t state = seed;
  state = state * 1103515245U + 12345U;
  const std::size_t chosen = candidates[state % candidates.size()];
  FlowView view{&final_, {}};
  if (kind == Unbalanced) {
    view.changed[chosen] = final_[chosen] - 1;
    return view;
  }
  const PageEdge& edge = network_.edges[chosen];
  auto before =
      edge.tail == network_.source ? std::vector<std::size_t>{} : carryingFromSource(edge.tail);
  const auto after =
      edge.head == network_.sink ? std::vector<std::size_t>{} : carryingToSink(edge.head);
  if (!before || !after || std::any_of(before->begin(), before->end(), [&](std::size_t e) {
        return std::find(after->begin(), after->end(), e) != after->end();
      })) {
    return std::nullopt;
  }
  before->push_back(chosen);
  before->insert(before->end(), after->begin(), after->end());
  for (const std::size_t e : *before) {
    view.changed[e] = final_[e] + (kind == Over ? 1 : -1);
  }
  return view;
}

// The edges from v to the root of `tree`, which holds the edge each vertex
// was reached by, each a step to its tail (toward the source) or its head.
std::optional<std::vector<std::size_t>> PageRun::alongTree(const std::vector<std::int64_t>& tree,
                                                           std::int32_t v, std::int32_t root,
                                                           bool towardTail) const {
  if (v != root && tree[at(v)] < 0) {
    return std::nullopt;
  }
  std::vector<std::size_t> path;
  for (std::int32_t w = v; w != root;) {
    const auto e = static_cast<std::size_t>(tree[at(w)]);
    path.push_back(e);
    w = towardTail ? network_.edges[e].tail : network_.edges[e].head;
  }
  return path;
}

std::optional<std::vector<std::size_t>> PageRun::carryingFromSource(std::int32_t v) const {
  auto path = alongTree(fromSource_, v, network_.source, true);
  if (path) {
    std::reverse(path->begin(), path->end());
  }
  return path;
}

std::optional<std::vector<std::size_t>> PageRun::carryingToSink(std::int32_t v) const {
  return alongTree(toSink_, v, network_.sink, false);
}

// Breadth first along the edges that carry flow at the end, each vertex's
// edges in the page's order: out of the source, and into the sink.
void PageRun::growCarryingTrees() {
  const auto grow = [this](std::int32_t root, const std::vector<std::vector<std::size_t>>& arcs,
                           bool forward, std::vector<std::int64_t>& tree) {
    tree.assign(at(network_.vertices) + 1, -1);
    std::vector<bool> seen(at(network_.vertices) + 1, false);
    seen[at(root)] = true;
    for (std::deque<std::int32_t> waiting{root}; !waiting.empty(); waiting.pop_front()) {
      for (const std::size_t e : arcs[at(waiting.front())]) {
        const PageEdge& edge = network_.edges[e];
        const std::int32_t next = forward ? edge.head : edge.tail;
        if (final_[e] > 0 && !seen[at(next)]) {
          seen[at(next)] = true;
          tree[at(next)] = static_cast<std::int64_t>(e);
          waiting.push_back(next);
        }
      }
    }
  };
  grow(network_.source, out_, true, fromSource_);
  grow(network_.sink, in_, false, toSink_);
}

// Read from the recorder once the run has ended, its last search left
// in it; the widest rule's takes only where the page kept them.
void PageRun::keepExerciseFacts(StepRecorder& steps, const Algorithm& algorithm) {
  ExerciseFacts& facts = exercise_;
  facts.algorithm = &algorithm;
  const auto takesOf = [&algorithm](const SearchRecord& search) {
    const bool shown = algorithm.page.search != std::string_view("widest") || search.takesKept;
    return shown ? search.taken : std::vector<std::int32_t>{};
  };
  for (const AugmentationRecord& augmentation : steps.augmentations()) {
    facts.amounts.push_back(augmentation.amount);
    std::vector<bool>& bottlenecks = facts.bottlenecks.emplace_back();
    for (const PathStep& step : augmentation.steps) {
      bottlenecks.push_back(step.bottleneck);
    }
    facts.takes.push_back(takesOf(augmentation.search));
  }
  facts.takes.push_back(takesOf(steps.takeSearchRecord()));
  if (steps.accountKept()) {
    facts.phases = steps.phases();
    facts.operations = steps.operations();
  }
}

void PageRun::index() {
  out_.assign(at(network_.vertices) + 1, {});
  in_.assign(at(network_.vertices) + 1, {});
  for (std::size_t e = 0; e < network_.edges.size(); ++e) {
    const PageEdge& edge = network_.edges[e];
    out_[at(edge.tail)].push_back(e);
    in_[at(edge.head)].push_back(e);
    between_[pairKey(edge.tail, edge.head)].push_back(e);
  }
}

std::optional<PageRun> pageRunOf(std::string_view text, bool dimacs, const Algorithm& algorithm) {
  NetworkInput input(text);
  if (dimacs ? loadDimacsNetwork(input, "network", true) : loadNetwork(input, "network")) {
    return std::nullopt;
  }
  StepRecorder steps(algorithm);
  solveForPage(algorithm, steps);
  PageRun run;
  run.network_ = {vertexCount, source, sink, steps.edges()};
  const std::vector<PageEdge>& edges = run.network_.edges;
  run.changes_.resize(edges.size());
  run.final_.assign(edges.size(), 0);
  std::int64_t value = 0;
  const auto change = [&](std::size_t e, std::size_t frame, std::int32_t flow) {
    const std::int64_t by = std::int64_t{flow} - run.final_[e];
    value += edges[e].tail == source ? by : edges[e].head == source ? -by : 0;
    run.final_[e] = flow;
    run.changes_[e].emplace_back(frame, flow);
  };
  run.values_.push_back(0);
  run.keepExerciseFacts(steps, algorithm);
  for (const AugmentationRecord& augmentation : steps.augmentations()) {
    for (const auto& [edge, flow] : augmentation.flows) {
      change(static_cast<std::size_t>(edge), run.paths_.size() + 1, flow);
    }
    run.paths_.push_back(augmentation.path);
    run.values_.push_back(value);
  }
  // At the cut, the run's own final flow: that of a run cut short too.
  const FlowTable& table = settledFlow();
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (const std::int32_t flow = edgeFlow(table, edges[e].tail, edges[e].head);
        flow != run.final_[e]) {
      change(e, run.lastFrame(), flow);
    }
  }
  run.values_.push_back(value);
  run.index();
  run.growCarryingTrees();
  return run;
}
