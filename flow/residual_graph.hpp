// The residual network of a Network, the workspace of every algorithm but
// the widest search: one residual arc each way between two joined vertices,
// its arcs in each direction summed, the arcs out of a vertex by head.
#pragma once

#include "network/network_value.hpp"

#include <cstdint>
#include <span>
#include <vector>

class ResidualGraph {
 public:
  explicit ResidualGraph(const Network& network);

  std::int32_t vertexCount() const { return vertexCount_; }
  // The residual arcs out of v, as indices, by head ascending.
  std::int32_t firstArc(std::int32_t v) const { return start_[static_cast<std::size_t>(v)]; }
  std::int32_t endArc(std::int32_t v) const { return start_[static_cast<std::size_t>(v) + 1]; }
  std::int32_t headOf(std::int32_t e) const { return head_[index(e)]; }
  // Exact: a pair of opposite arcs of 2^31 - 1 each leaves up to 2^32 - 2.
  std::int64_t residualOf(std::int32_t e) const { return residual_[index(e)]; }
  // The arc the other way between the same two vertices.
  std::int32_t reverseOf(std::int32_t e) const { return reverse_[index(e)]; }

  // Sends `amount`, at most the residual, along e.
  void push(std::int32_t e, std::int64_t amount) {
    residual_[index(e)] -= static_cast<std::uint32_t>(amount);
    residual_[index(reverseOf(e))] += static_cast<std::uint32_t>(amount);
  }

  // The net flow along e: what the capacities of its direction gave it
  // less what is left.
  std::int64_t netFlowOf(std::int32_t e) const {
    return std::int64_t{capacity_[index(e)]} - std::int64_t{residual_[index(e)]};
  }

  // The flow of each arc of `network`, which this graph was made of: the net
  // flow of a pair goes to its arcs in its direction, shared in input order,
  // each filled up to its capacity.
  std::vector<std::int64_t> arcFlows(const Network& network) const;

  // Whether each vertex (indexed from 1) is reachable from `from` along arcs
  // with residual capacity: the source side of a minimum cut once no path
  // is left.
  std::vector<bool> reachableFrom(std::int32_t from) const;

  // The largest capacity of one direction of a pair.
  std::int64_t largestCapacity() const;

 private:
  static std::size_t index(std::int32_t e) { return static_cast<std::size_t>(e); }

  std::int32_t vertexCount_;
  std::vector<std::int32_t> start_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> reverse_;
  std::vector<std::uint32_t> capacity_;
  std::vector<std::uint32_t> residual_;
};
