// The minimum cut of a solved network, made once and handed to every
// report that shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A cut edge: a pair with a positive capacity from the source side to the
// other (a DIMACS network's parallel arcs summed).
struct CutEdge {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t capacity;
};

// The vertices that the last, failed search reached from the source, and
// the edges that leave them. There is none when the source is also the
// sink.
struct MinimumCut {
  bool exists = false;
  std::vector<std::int32_t> sourceSide;  // ascending
  std::vector<CutEdge> edges;            // by tail, then head
  std::int64_t capacity = 0;             // the sum of the edges' capacities

  bool onSourceSide(std::int32_t v) const { return exists && side_[static_cast<std::size_t>(v)]; }
  bool leaves(std::int32_t a, std::int32_t b) const { return onSourceSide(a) && !onSourceSide(b); }

 private:
  friend MinimumCut minimumCutOf(const std::int32_t* intree);
  std::vector<bool> side_;
};

// The cut that `intree` of the last search of the loaded network gives.
MinimumCut minimumCutOf(const std::int32_t* intree);

// Why the cut proves nothing about a flow of value `value`, if it does not:
// a certificate holds only when the cut's capacity is the flow's value.
std::optional<std::string> cutFault(const MinimumCut& cut, std::int64_t value);
