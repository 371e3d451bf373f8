// The list search: its lists of neighbours, the flow they hold, the search.
#include "flow/list_search.hpp"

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
// The copy is exact (exactResidualCapacity), so that an augmentation can
// add to it and take from it; what a pass offers is capped by the val of
// the vertex it comes from, which no residual above 2^31 - 1 can pass.
struct Neighbour {
  std::int32_t vertex;
  std::uint32_t residual;  // exactResidualCapacity(v, vertex)
};
std::vector<Neighbour> neighbours;
std::int32_t firstNeighbour[MatrixSize + 1];
// Where in the lists each entry's mirror is: the entry of a in b's list for
// the entry of b in a's, so that an augmentation reaches both entries of a
// step without looking for them. Apart from the entries, which the passes
// read, and kept right by swapEntries.
std::vector<std::int32_t> mirrorOf;
// Where the search found the offer that gave each vertex its dad: the
// entry of the vertex in its dad's list.
std::int32_t dadEntry[MatrixSize];
// Each list holds the neighbours with residual capacity from v first, up
// to neighbours[offeringEnd[v] - 1]: the others offer nothing, and a pass
// skips them. On most networks the reverse directions carry no flow, so
// that is about half of every list.
std::int32_t offeringEnd[MatrixSize];
// Whether the loaded network is sparse, once Derived::DensityDecision is
// current.
bool sparse = false;

// The list search pays when a pass over a vertex's list costs less than a
// vectorized pass over the whole row, which reads several vertices a step:
// the two break even at about one pair in four joined by an edge
// (BM_AllSearches on the sparse902x40k and sparse902x100k networks).
constexpr std::int64_t DenseFactor = 4;

// Whether a and b are joined by an edge, in either direction: only then can
// either have residual capacity towards the other.
bool sharesEdge(std::int32_t a, std::int32_t b) { return capacity[a][b] != 0 && a != b; }

// Where the next neighbour of v goes in v's list being filled: the
// offering ones from its start up, the others from its end down.
std::int32_t nextOffering[MatrixSize];
std::int32_t nextOther[MatrixSize];

// Puts b into a's list, the offering neighbours first; returns where.
std::int32_t addNeighbour(std::int32_t a, std::int32_t b) {
  const std::uint32_t residual = exactResidualCapacity(a, b);
  const std::int32_t at = residual > 0 ? nextOffering[a]++ : --nextOther[a];
  neighbours[static_cast<std::size_t>(at)] = {b, residual};
  return at;
}

// From the list of joined pairs: each pair goes into the lists of both its
// vertices, already with the offering neighbours first. firstNeighbour[v +
// 1] counts v's neighbours first, then, summed, is where v's list ends.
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
  mirrorOf.resize(neighbours.size());
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    nextOffering[v] = firstNeighbour[v];
    nextOther[v] = firstNeighbour[v + 1];
  }
  for (const JoinedPair pair : pairs) {
    const std::int32_t forward = addNeighbour(pair.tail, pair.head);
    const std::int32_t backward = addNeighbour(pair.head, pair.tail);
    mirrorOf[static_cast<std::size_t>(forward)] = backward;
    mirrorOf[static_cast<std::size_t>(backward)] = forward;
  }
  std::copy(nextOffering + 1, nextOffering + vertexCount + 1, offeringEnd + 1);
}

// From the capacity table, when the records' list of pairs is not exact.
// Each list is in ascending order, so the mirror of a's entry of a lower b
// is the next entry above b in b's list that none has taken yet.
void listSharedEdges() {
  neighbours.clear();
  mirrorOf.clear();
  std::vector<std::int32_t> nextAbove(static_cast<std::size_t>(vertexCount) + 1, 0);
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    firstNeighbour[a] = static_cast<std::int32_t>(neighbours.size());
    bool aboveFound = false;
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (!sharesEdge(a, b)) {
        continue;
      }
      const auto at = static_cast<std::int32_t>(neighbours.size());
      neighbours.push_back({b, exactResidualCapacity(a, b)});
      mirrorOf.push_back(0);
      if (b < a) {
        const std::int32_t mirror = nextAbove[static_cast<std::size_t>(b)]++;
        mirrorOf[static_cast<std::size_t>(at)] = mirror;
        mirrorOf[static_cast<std::size_t>(mirror)] = at;
      } else if (!aboveFound) {
        nextAbove[static_cast<std::size_t>(a)] = at;
        aboveFound = true;
      }
    }
  }
  firstNeighbour[vertexCount + 1] = static_cast<std::int32_t>(neighbours.size());
}

Neighbour* listStart(std::int32_t v) { return neighbours.data() + firstNeighbour[v]; }
Neighbour* listEnd(std::int32_t v) { return neighbours.data() + firstNeighbour[v + 1]; }

bool offers(const Neighbour& neighbour) { return neighbour.residual > 0; }

// The offering neighbours of the vertex searched from last, in the order
// the search takes them after its first pass (largest residual capacity
// from it first, then lowest number), kept across searches: each
// augmentation changes the residual capacity of one of them.
using Waiting = WaitingQueue::Waiting;
std::vector<Waiting> startOrder;
std::int32_t startOrderFor = 0;  // the vertex, or 0 when the order is to be made

// Where each neighbour of the vertex of the start order is in its list:
// the dad's entry of every vertex that the start's pass reaches.
std::int32_t startPosition[MatrixSize];

// Swaps two entries of a's list, keeping the mirrors and the start's
// positions right.
void swapEntries(std::int32_t a, std::int32_t x, std::int32_t y) {
  const auto i = static_cast<std::size_t>(x);
  const auto j = static_cast<std::size_t>(y);
  std::swap(neighbours[i], neighbours[j]);
  std::swap(mirrorOf[i], mirrorOf[j]);
  mirrorOf[static_cast<std::size_t>(mirrorOf[i])] = x;
  mirrorOf[static_cast<std::size_t>(mirrorOf[j])] = y;
  if (a == startOrderFor) {
    startPosition[neighbours[i].vertex] = x;
    startPosition[neighbours[j].vertex] = y;
  }
}

void putOfferingFirst() {
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    std::int32_t low = firstNeighbour[v];
    std::int32_t high = firstNeighbour[v + 1];
    for (;;) {
      while (low < high && offers(neighbours[static_cast<std::size_t>(low)])) {
        ++low;
      }
      while (low < high && !offers(neighbours[static_cast<std::size_t>(high - 1)])) {
        --high;
      }
      if (low >= high) {
        break;
      }
      swapEntries(v, low, high - 1);
    }
    offeringEnd[v] = low;
  }
}

// What the start, whose val is unlimited, offers a neighbour across the
// residual capacity `residual`.
std::uint32_t startOffer(std::uint32_t residual) {
  return residual < std::uint32_t{Unlimited} ? residual : std::uint32_t{Unlimited};
}

bool takenFirst(const Waiting& a, const Waiting& b) {
  return a.value != b.value ? a.value > b.value : a.vertex < b.vertex;
}

void makeNeighbourLists() {
  startOrderFor = 0;
  if (const auto pairs = joinedPairs()) {
    listJoinedPairs(*pairs);
  } else {
    listSharedEdges();
    putOfferingFirst();
  }
  markCurrent(Derived::NeighbourLists);
}

WaitingQueue waiting;

// Takes k into the tree and offers every neighbour of k outside the tree
// the path through k.
void relaxNeighbours(std::int32_t k) {
  const auto limit = static_cast<std::uint32_t>(takeIntoTree(k));
  const Neighbour* const base = neighbours.data();
  const std::int32_t end = offeringEnd[k];
  for (std::int32_t at = firstNeighbour[k]; at != end; ++at) {
    const Neighbour& next = base[at];
    const std::int32_t i = next.vertex;
    const std::uint32_t offer = next.residual < limit ? next.residual : limit;
    const std::int32_t old = val[i];
    if (offer > markedVal(i)) {
      val[i] = static_cast<std::int32_t>(offer);
      dad[i] = k;
      dadEntry[i] = at;
      waiting.raise(i, old, static_cast<std::int32_t>(offer));
    }
  }
}

// b's entry in a's list, or none when they share no edge: where the
// search found it when a is b's dad (for the start, where the start order
// keeps it) and the entry is still there, else looked for.
std::int32_t entryOf(std::int32_t a, std::int32_t b) {
  const std::int32_t found = a == startOrderFor ? startPosition[b] : dadEntry[b];
  if (dad[b] == a && found >= firstNeighbour[a] && found < firstNeighbour[a + 1] &&
      neighbours[static_cast<std::size_t>(found)].vertex == b) {
    return found;
  }
  Neighbour* last = listEnd(a);
  Neighbour* entry =
      std::find_if(listStart(a), last, [b](const Neighbour& next) { return next.vertex == b; });
  return entry == last ? -1 : static_cast<std::int32_t>(entry - neighbours.data());
}

// b's residual capacity from the vertex of the start order is now
// `residual`: b moves to its place, leaves or joins. Once an augmentation,
// so kept out of the shift that every step makes.
[[gnu::noinline]] void reorderStart(std::int32_t b, std::uint32_t residual) {
  const auto found = std::find_if(startOrder.begin(), startOrder.end(),
                                  [b](const Waiting& entry) { return entry.vertex == b; });
  if (found != startOrder.end()) {
    startOrder.erase(found);
  }
  if (residual > 0) {
    const Waiting entry{startOffer(residual), b};
    startOrder.insert(std::upper_bound(startOrder.begin(), startOrder.end(), entry, takenFirst),
                      entry);
  }
}

// Adds `change` to the residual capacity of a's entry `at`. Returns where
// the entry is then: across the end of the offering part when it starts or
// stops offering (few steps of a path do).
// Unsigned arithmetic wraps, and the residual it gives is exact, since the
// true one is never negative nor above 2^32 - 2.
std::int32_t shiftResidual(std::int32_t a, std::int32_t at, std::int32_t change) {
  Neighbour& entry = neighbours[static_cast<std::size_t>(at)];
  const bool offered = offers(entry);
  entry.residual += static_cast<std::uint32_t>(change);
  const std::int32_t b = entry.vertex;
  const std::uint32_t residual = entry.residual;
  std::int32_t now = at;
  if (offered != offers(entry)) {
    now = offered ? --offeringEnd[a] : offeringEnd[a]++;
    swapEntries(a, at, now);
  }
  if (a == startOrderFor) {
    reorderStart(b, residual);
  }
  return now;
}

void makeStartOrder(std::int32_t start) {
  startOrder.clear();
  const Neighbour* last = neighbours.data() + offeringEnd[start];
  for (const Neighbour* next = listStart(start); next != last; ++next) {
    startOrder.push_back({startOffer(next->residual), next->vertex});
  }
  for (const Neighbour* next = listStart(start); next != listEnd(start); ++next) {
    startPosition[next->vertex] = static_cast<std::int32_t>(next - neighbours.data());
  }
  std::sort(startOrder.begin(), startOrder.end(), takenFirst);
  startOrderFor = start;
}

// The start's pass, as relaxNeighbours makes it: every offering neighbour
// of the start is offered its residual capacity (the start's val is
// unlimited, and every other val is 0), and waits in the run of the start
// order.
void relaxStart(std::int32_t start) {
  if (startOrderFor != start) {
    makeStartOrder(start);
  }
  takeIntoTree(start);
  for (const Waiting& entry : startOrder) {
    val[entry.vertex] = static_cast<std::int32_t>(entry.value);
    dad[entry.vertex] = start;
  }
  waiting.startWithRun(Unlimited, startOrder);
}

// Hands the flow of the lists over to the flow table, which has not been
// written since the lists were made or last settled: what a pair's entry
// lost in residual capacity since then is the flow pushed along it. Every
// joined pair is in the lists of both its vertices; the first visit pushes
// the difference and the second finds none.
void settleFromLists() {
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (const Neighbour* next = listStart(a); next != listEnd(a); ++next) {
      std::int64_t pushed =
          std::int64_t{exactResidualCapacity(a, next->vertex)} - std::int64_t{next->residual};
      // On a pair of opposite edges more than 2^31 - 1 can have moved: it
      // goes over in parts, each leaving the flow between the old and the
      // new, so within the pair's capacities.
      while (pushed != 0) {
        const auto part =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(pushed, -Int32Max, Int32Max));
        pushFlow(a, next->vertex, part);
        pushed -= part;
      }
    }
  }
}

}  // namespace

// While the lists hold the flow, a run that prints only the result never
// writes the flow table, whose pages the system would otherwise clear and
// map.
// Each step's entries are reached without a search: the entry of the head
// in the tail's list is where the search found it (no step before touches
// the tail's list, the path being simple), and the other is its mirror,
// kept right by the swaps of the steps before.
bool augmentInLists(std::int32_t amount) {
  if (!isCurrent(Derived::NeighbourLists)) {
    return false;
  }
  for (std::int32_t b = sink, c = dad[b]; c != 0; b = c, c = dad[c]) {
    const std::int32_t forward = entryOf(c, b);
    if (forward < 0) {
      continue;  // no edge: nothing can have been pushed along it
    }
    const std::int32_t moved = shiftResidual(c, forward, -amount);
    shiftResidual(b, mirrorOf[static_cast<std::size_t>(moved)], amount);
  }
  holdFlowElsewhere(settleFromLists);
  return true;
}

// The lists are made only for a sparse network, unless the list search is
// asked for: a dense one would spend memory on them that the table search
// does not need.
bool networkIsSparse() {
  if (!isCurrent(Derived::DensityDecision)) {
    const auto count = std::int64_t{vertexCount};
    sparse = 2 * joinedPairCount() * DenseFactor < count * count;
    markCurrent(Derived::DensityDecision);
    if (sparse) {
      makeNeighbourLists();
    }
  }
  return sparse;
}

int findWidestPathInLists(std::int32_t start, std::int32_t target) {
  if (!isVertex(start) || !isVertex(target)) {
    return 0;
  }
  if (!isCurrent(Derived::NeighbourLists)) {
    makeNeighbourLists();
  }
  resetSearch(start);
  return growTree(start, target, [start](std::int32_t k) {
    if (k == start) {
      relaxStart(start);
    } else {
      relaxNeighbours(k);
    }
    return waiting.takeFirst();
  });
}
