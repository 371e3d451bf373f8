#include "flow/sparse_search.hpp"

#include "flow/search_state.hpp"
#include "flow/waiting_queue.hpp"
#include "network/network.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// The vertices that share an edge with v, in either direction: only they
// can have residual capacity from v. The list of v is
// neighbours[firstNeighbour[v]] to neighbours[firstNeighbour[v + 1] - 1].
// Each entry carries a copy of the residual capacity from v, so that a pass
// reads one list instead of scattered entries of a table that does not fit
// in the cache.
struct Neighbour {
  std::int32_t vertex;
  std::int32_t left;  // residualCapacity(v, vertex)
};
std::vector<Neighbour> neighbours;
std::int32_t firstNeighbour[MatrixSize + 1];
// Each list holds the neighbours with residual capacity from v first, up
// to neighbours[offeringEnd[v] - 1]: the others offer nothing, and a pass
// skips them. On most networks the reverse directions carry no flow, so
// that is about half of every list.
std::int32_t offeringEnd[MatrixSize];
std::uint64_t listsGeneration = 0;  // the network the lists were made for
// The network whose lists hold flow that the flow table lacks: while the
// lists are in use, augmentations change only them, and settleFlow writes
// the table from them when something is about to read it. So a run that
// prints only the result never writes the table, whose pages the system
// would otherwise clear and map (on 902 vertices a large page and some 50
// small ones, a tenth of the run).
std::uint64_t flowAheadGeneration = 0;
std::uint64_t decisionGeneration = 0;  // the network `sparse` was decided for
bool sparse = false;

// The list search pays when a pass over a vertex's list costs less than a
// vectorized pass over the whole row, which reads several vertices a step:
// measured on 902 vertices, the two break even at about one pair in four
// joined by an edge.
constexpr std::int64_t DenseFactor = 4;

// Whether a and b are joined by an edge, in either direction: only then can
// either have residual capacity towards the other.
bool sharesEdge(std::int32_t a, std::int32_t b) { return capacity[a][b] != 0 && a != b; }

void addNeighbour(std::int32_t a, std::int32_t b, std::int32_t at) {
  neighbours[static_cast<std::size_t>(at)] = {b, residualCapacity(a, b)};
}

// From the list of joined pairs: each pair goes into the lists of both its
// vertices. firstNeighbour[v + 1] counts v's neighbours first, then, summed,
// is where v's list ends, and moves back to where it starts as the list is
// filled from its end.
void listJoinedPairs(std::span<const JoinedPair> pairs) {
  std::fill(firstNeighbour, firstNeighbour + vertexCount + 2, 0);
  for (const JoinedPair pair : pairs) {
    ++firstNeighbour[pair.tail + 1];
    ++firstNeighbour[pair.head + 1];
  }
  for (std::int32_t v = 1; v <= vertexCount + 1; ++v) {
    firstNeighbour[v] += firstNeighbour[v - 1];
  }
  neighbours.resize(static_cast<std::size_t>(firstNeighbour[vertexCount + 1]));
  for (const JoinedPair pair : pairs) {
    addNeighbour(pair.tail, pair.head, --firstNeighbour[pair.tail + 1]);
    addNeighbour(pair.head, pair.tail, --firstNeighbour[pair.head + 1]);
  }
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    firstNeighbour[v] = firstNeighbour[v + 1];
  }
  firstNeighbour[vertexCount + 1] = static_cast<std::int32_t>(neighbours.size());
}

// The pairs joined by an edge, counted in both directions, from the capacity
// table.
std::int64_t countJoinedPairs() {
  std::int64_t joined = 0;
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      joined += sharesEdge(a, b) ? 1 : 0;
    }
  }
  return joined;
}

// From the capacity table, when the records' list of pairs is not exact.
void listSharedEdges() {
  neighbours.clear();
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    firstNeighbour[a] = static_cast<std::int32_t>(neighbours.size());
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (sharesEdge(a, b)) {
        neighbours.push_back({b, residualCapacity(a, b)});
      }
    }
  }
  firstNeighbour[vertexCount + 1] = static_cast<std::int32_t>(neighbours.size());
}

Neighbour* listStart(std::int32_t v) { return neighbours.data() + firstNeighbour[v]; }
Neighbour* listEnd(std::int32_t v) { return neighbours.data() + firstNeighbour[v + 1]; }

bool offers(const Neighbour& neighbour) { return neighbour.left > 0; }

void putOfferingFirst() {
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    const Neighbour* end = std::partition(listStart(v), listEnd(v), offers);
    offeringEnd[v] = static_cast<std::int32_t>(end - neighbours.data());
  }
}

void makeNeighbourLists() {
  if (const auto pairs = joinedPairs()) {
    listJoinedPairs(*pairs);
  } else {
    listSharedEdges();
  }
  putOfferingFirst();
  listsGeneration = networkGeneration();
}

WaitingQueue waiting;

// Takes k into the tree and offers every neighbour of k outside the tree
// the path through k.
void relaxNeighbours(std::int32_t k) {
  const std::int32_t limit = takeIntoTree(k);
  const Neighbour* last = neighbours.data() + offeringEnd[k];
  for (const Neighbour* next = listStart(k); next != last; ++next) {
    const std::int32_t i = next->vertex;
    const std::int32_t offer = next->left < limit ? next->left : limit;
    const std::int32_t old = val[i];
    if (static_cast<std::uint32_t>(offer) > markedVal(i)) {
      val[i] = offer;
      dad[i] = k;
      waiting.raise(i, old, offer);
    }
  }
}

// b's entry in a's list, or none when they share no edge.
Neighbour* findNeighbour(std::int32_t a, std::int32_t b) {
  Neighbour* last = listEnd(a);
  Neighbour* entry =
      std::find_if(listStart(a), last, [b](const Neighbour& next) { return next.vertex == b; });
  return entry == last ? nullptr : entry;
}

// After the residual capacity of a's entry changed: moves it across the end
// of the offering part when it starts or stops offering.
void keepOfferingFirst(std::int32_t a, Neighbour* entry) {
  Neighbour* offeringLast = neighbours.data() + offeringEnd[a];
  if (offers(*entry) && entry >= offeringLast) {
    std::swap(*entry, *offeringLast);
    ++offeringEnd[a];
  } else if (!offers(*entry) && entry < offeringLast) {
    std::swap(*entry, *(offeringLast - 1));
    --offeringEnd[a];
  }
}

// Adds `change` to the residual capacity from a to b in a's list.
void shiftResidual(std::int32_t a, std::int32_t b, std::int32_t change) {
  if (Neighbour* entry = findNeighbour(a, b)) {
    entry->left += change;
    keepOfferingFirst(a, entry);
  }
}

bool listsAreCurrent() { return listsGeneration == networkGeneration(); }

// The flow from a to b that a residual capacity from a to b leaves: the
// inverse of residualCapacity.
std::int32_t flowLeaving(std::int32_t a, std::int32_t b, std::int32_t left) {
  const std::int32_t c = capacity[a][b];
  return c > 0 ? c - left : -left;
}

}  // namespace

bool pushAlongLists(std::int32_t a, std::int32_t b, std::int32_t amount) {
  if (!listsAreCurrent()) {
    return false;
  }
  shiftResidual(a, b, -amount);
  shiftResidual(b, a, amount);
  flowAheadGeneration = networkGeneration();
  return true;
}

// Only pushAlongLists sets flowAheadGeneration, while the lists are current,
// and the lists stay current until the next network. Every joined pair is
// in the lists of both its vertices: each visit writes one direction's
// flow, and at the second both are written when updateResidual reads them.
void settleFlow() {
  if (flowAheadGeneration != networkGeneration()) {
    return;
  }
  flowAheadGeneration = 0;
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (const Neighbour* next = listStart(a); next != listEnd(a); ++next) {
      const std::int32_t b = next->vertex;
      flow[a][b] = flowLeaving(a, b, next->left);
      updateResidual(a, b);
    }
  }
}

// The lists are made only for a sparse network, unless the list search is
// asked for: a dense one would spend memory on them that the table search
// does not need.
bool networkIsSparse() {
  if (decisionGeneration != networkGeneration()) {
    const auto count = std::int64_t{vertexCount};
    const auto pairs = joinedPairs();
    const std::int64_t joined =
        pairs ? 2 * static_cast<std::int64_t>(pairs->size()) : countJoinedPairs();
    sparse = joined * DenseFactor < count * count;
    decisionGeneration = networkGeneration();
    if (sparse) {
      makeNeighbourLists();
    }
  }
  return sparse;
}

int findWidestPathSparse(std::int32_t start, std::int32_t target) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  if (listsGeneration != networkGeneration()) {
    makeNeighbourLists();
  }
  resetSearch(start);
  waiting.start(val[start]);
  return growTree(start, target, [](std::int32_t k) {
    relaxNeighbours(k);
    return waiting.takeFirst();
  });
}
