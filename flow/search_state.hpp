// The state every search shares: val, dad, intree and the trace switch.
#pragma once

#include "network/network.hpp"

#include <cstdint>

// Networks of at most this many vertices are traced.
inline constexpr std::int32_t TraceLimit = 10;

// Set once after loading when the network is small enough to trace; the
// search and the augmentation loop write their trace while it is 1.
extern std::int32_t traceOn;

// The value standing for an unlimited amount at the start of a search.
inline constexpr std::int32_t Unlimited = Int32Max;

// State of the last search, indexed by vertex; index 0 is a sentinel with
// val[0] == 0 during a search.
extern std::int32_t val[MatrixSize];     // widest bottleneck found so far to v
extern std::int32_t dad[MatrixSize];     // predecessor on that path, 0 for none
extern std::int32_t intree[MatrixSize];  // 1 once v has joined the search tree

// What every search does once it has checked that start and target are
// vertices (isVertex): clears val, dad and intree over the network and gives
// the start its unlimited value.
void resetSearch(std::int32_t start);

// The untraced searches do not write intree while they run: a vertex in
// the tree has the sign bit of its val set instead, so that a step reads
// one array less. Offers are never negative (no residual entry is), so
// compared without sign a marked val is above every offer and a vertex in
// the tree is never improved; compared with sign it is below 0, so it is
// never the largest. unfoldTree ends such a search by clearing the bits
// and setting intree where they were.
inline constexpr std::uint32_t TreeMark = 0x80000000U;

inline std::uint32_t markedVal(std::int32_t v) { return static_cast<std::uint32_t>(val[v]); }

// Marks k as taken and returns its val, the limit of what it can offer.
inline std::int32_t takeIntoTree(std::int32_t k) {
  const std::int32_t limit = val[k];
  val[k] = static_cast<std::int32_t>(markedVal(k) | TreeMark);
  return limit;
}

void unfoldTree();

// Grows the tree of an untraced search from `start`, after resetSearch:
// `pass` takes k into the tree, makes its offers and returns the next
// vertex to take, 0 when none is left. The start joins the tree before the
// target is looked for, so a search from a vertex to itself fails. Ends
// with unfoldTree and returns 1 when the target was reached, else 0.
template <typename Pass>
int growTree(std::int32_t start, std::int32_t target, Pass pass) {
  std::int32_t k = start;
  do {
    k = pass(k);
  } while (k != 0 && k != target);
  unfoldTree();
  return k == target ? 1 : 0;
}
