// The generic graph libraries the program is timed against, each reading
// the same network file with a simple fast reader of its own and building
// its graph from it:
//   maxflow_peer lemon|boost|boost-ek|boost-bk|lemon-widest|boost-widest FILE
// lemon and boost run push-relabel (LEMON's Preflow, Boost's
// push_relabel_max_flow), boost-ek and boost-bk Boost's
// edmonds_karp_max_flow and boykov_kolmogorov_max_flow, and print
// "maximum flow N". lemon-widest and
// boost-widest do the program's own job with the library's Dijkstra over
// the bottleneck semiring (paths compared by their narrowest arc, widest
// first), augmenting along the widest path of the residual graph until the
// sink cannot be reached; they print "augmentations M", then the maximum.
#include <lemon/adaptors.h>
#include <lemon/bin_heap.h>
#include <lemon/dijkstra.h>
#include <lemon/list_graph.h>
#include <lemon/preflow.h>
#include <lemon/static_graph.h>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/graph/edmonds_karp_max_flow.hpp>
#include <boost/graph/filtered_graph.hpp>
#include <boost/graph/push_relabel_max_flow.hpp>
#include <boost/range/iterator_range.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct Arc {
  std::int32_t tail;  // from 0
  std::int32_t head;
  std::int64_t capacity;
};

struct Network {
  std::int32_t vertices = 0;
  std::int32_t source = 0;  // from 0
  std::int32_t sink = 0;
  std::vector<Arc> arcs;  // every pair with a positive capacity, once
};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "maxflow_peer: %s\n", what);
  std::exit(1);
}

// Scans the mapped file once: two skipped lines of at most 100 characters,
// then white-space separated tokens; numbers are plain decimal, as the
// benchmark files write them.
class Scanner {
 public:
  Scanner(const char* at, const char* end) : at_(at), end_(end) {}
  void skipLine() {
    for (int taken = 0; taken < 100 && at_ < end_;) {
      const char c = *at_++;
      if (c == '\n') {
        return;
      }
      taken += c == '\r' ? 0 : 1;
    }
  }
  void label() {
    skipSpace();
    while (at_ < end_ && !isSpace(*at_)) {
      ++at_;
    }
  }
  std::int64_t number() {
    skipSpace();
    const bool negative = at_ < end_ && *at_ == '-';
    at_ += negative ? 1 : 0;
    if (at_ == end_ || *at_ < '0' || *at_ > '9') {
      fail("a number was expected");
    }
    std::int64_t value = 0;
    for (; at_ < end_ && *at_ >= '0' && *at_ <= '9'; ++at_) {
      value = value * 10 + (*at_ - '0');
    }
    return negative ? -value : value;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void skipSpace() {
    while (at_ < end_ && isSpace(*at_)) {
      ++at_;
    }
  }
  const char* at_;
  const char* end_;
};

// A later record for the same pair replaces the earlier one in either
// direction, so the records go through a table of the pairs first.
Network readNetwork(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    fail("cannot open the file");
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) {
    fail("cannot map the file");
  }
  const char* text = static_cast<const char*>(mapped);
  Scanner in(text, text + size);
  in.skipLine();
  in.skipLine();
  in.label();
  in.label();
  Network network;
  const std::int64_t n = in.number();
  const std::int64_t records = in.number();
  in.label();
  network.source = static_cast<std::int32_t>(in.number() - 1);
  in.label();
  in.label();
  network.sink = static_cast<std::int32_t>(in.number() - 1);
  in.label();
  if (n < 1 || n > 100000) {
    fail("the vertex count is out of range");
  }
  network.vertices = static_cast<std::int32_t>(n);
  const auto width = static_cast<std::size_t>(n);
  std::vector<std::int64_t> pairs(width * width, 0);
  for (std::int64_t r = 0; r < records; ++r) {
    in.label();
    const std::int64_t a = in.number() - 1;
    const std::int64_t b = in.number() - 1;
    const std::int64_t c = in.number();
    if (a < 0 || a >= n || b < 0 || b >= n) {
      fail("a vertex is out of range");
    }
    pairs[static_cast<std::size_t>(a) * width + static_cast<std::size_t>(b)] = c;
    pairs[static_cast<std::size_t>(b) * width + static_cast<std::size_t>(a)] = -c;
  }
  ::munmap(mapped, size);
  ::close(fd);
  for (std::size_t a = 0; a < width; ++a) {
    for (std::size_t b = 0; b < width; ++b) {
      if (a != b && pairs[a * width + b] > 0) {
        network.arcs.push_back(
            {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), pairs[a * width + b]});
      }
    }
  }
  return network;
}

std::int64_t lemonMaximum(const Network& network) {
  lemon::ListDigraph graph;
  graph.reserveNode(network.vertices);
  graph.reserveArc(static_cast<int>(network.arcs.size()));
  std::vector<lemon::ListDigraph::Node> nodes;
  nodes.reserve(static_cast<std::size_t>(network.vertices));
  for (std::int32_t v = 0; v < network.vertices; ++v) {
    nodes.push_back(graph.addNode());
  }
  lemon::ListDigraph::ArcMap<std::int64_t> capacity(graph);
  for (const Arc& arc : network.arcs) {
    capacity[graph.addArc(nodes[static_cast<std::size_t>(arc.tail)],
                          nodes[static_cast<std::size_t>(arc.head)])] = arc.capacity;
  }
  lemon::Preflow<lemon::ListDigraph, lemon::ListDigraph::ArcMap<std::int64_t>> preflow(
      graph, capacity, nodes[static_cast<std::size_t>(network.source)],
      nodes[static_cast<std::size_t>(network.sink)]);
  preflow.runMinCut();
  return preflow.flowValue();
}

struct BoostArc {
  std::int64_t capacity = 0;
  std::int64_t residual = 0;
  boost::detail::csr_edge_descriptor<std::size_t, std::size_t> reverse;
};

using BoostGraph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, BoostArc,
                                       boost::no_property, std::size_t, std::size_t>;

// Every arc of the network and its reverse, ordered by tail as compressed
// sparse rows want them: arc k is at forward[k], its reverse at
// backward[k], and ends gives the vertices of every position.
struct PairedArcs {
  std::vector<std::pair<std::size_t, std::size_t>> ends;
  std::vector<std::size_t> forward;
  std::vector<std::size_t> backward;
};

PairedArcs pairWithReverses(const Network& network) {
  const auto n = static_cast<std::size_t>(network.vertices);
  std::vector<std::size_t> rowStart(n + 1, 0);
  for (const Arc& arc : network.arcs) {
    ++rowStart[static_cast<std::size_t>(arc.tail) + 1];
    ++rowStart[static_cast<std::size_t>(arc.head) + 1];
  }
  for (std::size_t v = 0; v < n; ++v) {
    rowStart[v + 1] += rowStart[v];
  }
  PairedArcs paired;
  paired.ends.resize(2 * network.arcs.size());
  std::vector<std::size_t> next(rowStart.begin(), rowStart.end() - 1);
  for (const Arc& arc : network.arcs) {
    const auto tail = static_cast<std::size_t>(arc.tail);
    const auto head = static_cast<std::size_t>(arc.head);
    paired.forward.push_back(next[tail]++);
    paired.backward.push_back(next[head]++);
    paired.ends[paired.forward.back()] = {tail, head};
    paired.ends[paired.backward.back()] = {head, tail};
  }
  return paired;
}

// Boost's maximum-flow algorithms on the residual graph with reverses.
enum class BoostAlgorithm { PushRelabel, EdmondsKarp, BoykovKolmogorov };

// The reverses have capacity 0; partner[i] is the position of i's reverse.
std::int64_t boostMaximum(const Network& network, BoostAlgorithm algorithm) {
  const auto n = static_cast<std::size_t>(network.vertices);
  const PairedArcs paired = pairWithReverses(network);
  const std::vector<std::pair<std::size_t, std::size_t>>& ends = paired.ends;
  std::vector<BoostArc> properties(ends.size());
  std::vector<std::size_t> partner(ends.size());
  for (std::size_t k = 0; k < network.arcs.size(); ++k) {
    properties[paired.forward[k]].capacity = network.arcs[k].capacity;
    partner[paired.forward[k]] = paired.backward[k];
    partner[paired.backward[k]] = paired.forward[k];
  }
  BoostGraph graph(boost::edges_are_sorted, ends.begin(), ends.end(), properties.begin(), n);
  for (const auto edge : boost::make_iterator_range(boost::edges(graph))) {
    const std::size_t index = boost::get(boost::edge_index, graph, edge);
    graph[edge].reverse = {boost::target(edge, graph), partner[index]};
  }
  const auto s = static_cast<std::size_t>(network.source);
  const auto t = static_cast<std::size_t>(network.sink);
  const auto capacities = boost::get(&BoostArc::capacity, graph);
  const auto residuals = boost::get(&BoostArc::residual, graph);
  const auto reverses = boost::get(&BoostArc::reverse, graph);
  const auto indices = boost::get(boost::vertex_index, graph);
  using Edge = boost::graph_traits<BoostGraph>::edge_descriptor;
  std::vector<boost::default_color_type> colors(n);
  std::vector<Edge> predecessors(n);
  const auto colorMap = boost::make_iterator_property_map(colors.begin(), indices);
  const auto predecessorMap = boost::make_iterator_property_map(predecessors.begin(), indices);
  // Edmonds-Karp filters the graph by residual capacity, which needs maps
  // that can be made empty: the arcs' properties in vectors by edge index.
  const auto edgeIndices = boost::get(boost::edge_index, graph);
  std::vector<std::int64_t> capacityOf(ends.size());
  std::vector<std::int64_t> residualOf(ends.size());
  std::vector<Edge> reverseOf(ends.size());
  for (const auto edge : boost::make_iterator_range(boost::edges(graph))) {
    const std::size_t index = boost::get(boost::edge_index, graph, edge);
    capacityOf[index] = graph[edge].capacity;
    reverseOf[index] = graph[edge].reverse;
  }
  const auto capacityMap = boost::make_iterator_property_map(capacityOf.begin(), edgeIndices);
  const auto residualMap = boost::make_iterator_property_map(residualOf.begin(), edgeIndices);
  const auto reverseMap = boost::make_iterator_property_map(reverseOf.begin(), edgeIndices);
  switch (algorithm) {
    case BoostAlgorithm::EdmondsKarp:
      return boost::edmonds_karp_max_flow(graph, s, t, capacityMap, residualMap, reverseMap,
                                          colorMap, predecessorMap);
    case BoostAlgorithm::BoykovKolmogorov: {
      std::vector<std::size_t> distances(n);
      return boost::boykov_kolmogorov_max_flow(
          graph, capacityMap, residualMap, reverseMap, predecessorMap, colorMap,
          boost::make_iterator_property_map(distances.begin(), indices), indices, s, t);
    }
    case BoostAlgorithm::PushRelabel:
      break;
  }
  return boost::push_relabel_max_flow(graph, s, t, capacities, residuals, reverses, indices);
}

// What a widest-path peer found: the maximum and how many augmentations.
struct WidestRun {
  std::int64_t maximum = 0;
  std::int64_t augmentations = 0;
};

constexpr std::int64_t Unlimited = std::numeric_limits<std::int64_t>::max();

// The bottleneck semiring for LEMON's Dijkstra: a path's value is its
// narrowest arc, the start's is unlimited, and wider is better.
struct WidestOperations {
  using Value = std::int64_t;
  static Value zero() { return Unlimited; }
  static Value plus(Value path, Value arc) { return std::min(path, arc); }
  static bool less(Value left, Value right) { return left > right; }
};

// The residual digraph of LEMON's adaptor over a static digraph, whose arcs
// are grouped by tail (added in record order, its searches were far
// slower): each pair's arc with what is left of its capacity, and its
// reverse with the flow that can be cancelled, where positive.
WidestRun lemonWidest(const Network& network) {
  using Graph = lemon::StaticDigraph;
  std::vector<std::pair<int, int>> ends;
  ends.reserve(network.arcs.size());
  for (const Arc& arc : network.arcs) {
    ends.emplace_back(arc.tail, arc.head);
  }
  Graph graph;
  graph.build(network.vertices, ends.begin(), ends.end());
  Graph::ArcMap<std::int64_t> capacity(graph);
  Graph::ArcMap<std::int64_t> flow(graph, 0);
  for (std::size_t i = 0; i < network.arcs.size(); ++i) {
    capacity[Graph::arc(static_cast<int>(i))] = network.arcs[i].capacity;
  }
  using Residual = lemon::ResidualDigraph<const Graph, Graph::ArcMap<std::int64_t>>;
  const Residual residual(graph, capacity, flow);
  const Residual::ResidualCapacity widths(residual);
  using Heap = lemon::BinHeap<std::int64_t, Residual::NodeMap<int>, std::greater<std::int64_t>>;
  lemon::Dijkstra<Residual, Residual::ResidualCapacity>::SetOperationTraits<
      WidestOperations>::SetStandardHeap<Heap>::Create search(residual, widths);
  const Graph::Node source = Graph::node(network.source);
  const Graph::Node sink = Graph::node(network.sink);
  WidestRun run;
  for (;;) {
    search.run(source, sink);
    if (!search.reached(sink)) {
      return run;
    }
    const std::int64_t amount = search.dist(sink);
    for (Graph::Node v = sink; v != source; v = search.predNode(v)) {
      residual.augment(search.predArc(v), amount);
    }
    run.maximum += amount;
    ++run.augmentations;
  }
}

// Boost's Dijkstra on a compressed sparse row graph of every pair's arc and
// its reverse, filtered to the arcs of positive residual capacity.
struct ResidualArc {
  std::int64_t residual = 0;
  std::size_t reverse = 0;  // the position of the reverse arc
};

using ResidualGraph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, ResidualArc,
                                       boost::no_property, std::size_t, std::size_t>;
using ResidualEdge = boost::graph_traits<ResidualGraph>::edge_descriptor;

struct HasResidual {
  const ResidualGraph* graph = nullptr;
  bool operator()(const ResidualEdge& edge) const { return (*graph)[edge].residual > 0; }
};

// Ends a search once the sink leaves the queue: its width is final then.
struct SinkReached {};
struct StopAtSink : boost::default_dijkstra_visitor {
  std::size_t sink;
  explicit StopAtSink(std::size_t target) : sink(target) {}
  template <typename Graph>
  void examine_vertex(std::size_t v, const Graph& /*graph*/) const {
    if (v == sink) {
      throw SinkReached{};
    }
  }
};

WidestRun boostWidest(const Network& network) {
  const auto n = static_cast<std::size_t>(network.vertices);
  const PairedArcs paired = pairWithReverses(network);
  const std::vector<std::pair<std::size_t, std::size_t>>& ends = paired.ends;
  const std::size_t count = ends.size();
  std::vector<ResidualArc> arcs(count);
  for (std::size_t k = 0; k < network.arcs.size(); ++k) {
    arcs[paired.forward[k]] = {network.arcs[k].capacity, paired.backward[k]};
    arcs[paired.backward[k]] = {0, paired.forward[k]};
  }
  ResidualGraph graph(boost::edges_are_sorted, ends.begin(), ends.end(), arcs.begin(), n);
  const boost::filtered_graph<ResidualGraph, HasResidual> usable(graph, HasResidual{&graph});
  std::vector<ResidualEdge> arcOf(count);
  for (const auto edge : boost::make_iterator_range(boost::edges(graph))) {
    arcOf[boost::get(boost::edge_index, graph, edge)] = edge;
  }
  std::vector<std::size_t> predecessor(n);
  std::vector<std::int64_t> width(n);
  const auto vertexIndex = boost::get(boost::vertex_index, graph);
  const auto source = static_cast<std::size_t>(network.source);
  const auto sink = static_cast<std::size_t>(network.sink);
  WidestRun run;
  for (;;) {
    std::fill(width.begin(), width.end(), 0);
    try {
      boost::dijkstra_shortest_paths(
          usable, source,
          boost::predecessor_map(
              boost::make_iterator_property_map(predecessor.begin(), vertexIndex))
              .distance_map(boost::make_iterator_property_map(width.begin(), vertexIndex))
              .weight_map(boost::get(&ResidualArc::residual, graph))
              .distance_compare(std::greater<std::int64_t>())
              .distance_combine(
                  [](std::int64_t path, std::int64_t arc) { return std::min(path, arc); })
              .distance_inf(0)
              .distance_zero(Unlimited)
              .visitor(StopAtSink(sink)));
    } catch (const SinkReached&) {
    }
    const std::int64_t amount = width[sink];
    if (amount <= 0) {
      return run;
    }
    // The widest arc into each vertex of the path from its predecessor is
    // the one the search relaxed it by; among parallel arcs (none here, a
    // pair has one arc and its reverse) any of that width would do.
    for (std::size_t v = sink; v != source; v = predecessor[v]) {
      const std::size_t u = predecessor[v];
      for (const auto edge : boost::make_iterator_range(boost::out_edges(u, graph))) {
        if (boost::target(edge, graph) == v && graph[edge].residual >= amount) {
          graph[edge].residual -= amount;
          graph[arcOf[graph[edge].reverse]].residual += amount;
          break;
        }
      }
    }
    run.maximum += amount;
    ++run.augmentations;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: maxflow_peer lemon|boost|boost-ek|boost-bk|lemon-widest|boost-widest "
                 "FILE\n");
    return 2;
  }
  const std::string_view library = argv[1];
  const Network network = readNetwork(argv[2]);
  if (library == "lemon-widest" || library == "boost-widest") {
    WidestRun run;
    if (network.source != network.sink) {
      run = library == "lemon-widest" ? lemonWidest(network) : boostWidest(network);
    }
    std::printf("augmentations %lld\nmaximum flow %lld\n",
                static_cast<long long>(run.augmentations), static_cast<long long>(run.maximum));
    return 0;
  }
  std::int64_t maximum = 0;
  if (network.source != network.sink) {
    maximum = library == "lemon"      ? lemonMaximum(network)
              : library == "boost-ek" ? boostMaximum(network, BoostAlgorithm::EdmondsKarp)
              : library == "boost-bk" ? boostMaximum(network, BoostAlgorithm::BoykovKolmogorov)
                                      : boostMaximum(network, BoostAlgorithm::PushRelabel);
  }
  std::printf("maximum flow %lld\n", static_cast<long long>(maximum));
  return 0;
}
