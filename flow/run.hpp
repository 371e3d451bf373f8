// A run of a maximum-flow algorithm on a Network, as a value, and the
// observer its algorithm tells of its steps.
#pragma once

#include "console/console.hpp"
#include "network/network_value.hpp"

#include <cstdint>
#include <span>
#include <vector>

struct Algorithm;  // flow/algorithms.hpp

// The work a run did.
struct WorkCounts {
  std::int64_t augmentations = 0;
  std::int64_t phases = 0;  // scaling's values of delta, Dinic's level graphs, push-relabel's two
  std::int64_t pushes = 0;
  std::int64_t relabels = 0;
  std::int64_t arcsExamined = 0;  // residual arcs looked at by the searches, pushes and relabels
};

struct Run {
  const Algorithm* algorithm = nullptr;
  std::int64_t value = 0;
  std::vector<std::int64_t> arcFlows;  // one for each arc of the network, in its order
  // The steps themselves are told to the observer as they are made, not
  // kept: the depth-first rule can make millions of augmentations along
  // paths of hundreds of vertices.
  WorkCounts counts;
  // The vertices that the final residual network reaches from the source
  // (indexed from 1): the source side of a minimum cut.
  std::vector<bool> sourceSide;
};

// Told of an algorithm's steps as it makes them; each does nothing unless
// overridden.
class RunObserver {
 public:
  RunObserver() = default;
  RunObserver(const RunObserver&) = delete;
  RunObserver& operator=(const RunObserver&) = delete;
  virtual ~RunObserver() = default;

  // A search took v (a breadth-first search's dequeue, a depth-first one's
  // visit).
  virtual void visited(std::int32_t /*v*/) {}
  // An augmentation was made along `path`, source first.
  virtual void augmented(std::int64_t /*amount*/, std::span<const std::int32_t> /*path*/) {}
  // A phase began: scaling's delta, or Dinic's levels (level[v], -1 where
  // the level graph does not reach), or push-relabel's second phase.
  virtual void phaseBegan(std::int64_t /*delta*/, std::span<const std::int32_t> /*levels*/) {}
  // Push-relabel pushed `amount` from `from` to `to`, leaving `to` that
  // excess.
  virtual void pushed(std::int32_t /*from*/, std::int32_t /*to*/, std::int64_t /*amount*/,
                      std::int64_t /*excess*/) {}
  // Push-relabel gave v a new height.
  virtual void relabelled(std::int32_t /*v*/, std::int32_t /*height*/) {}
  // Push-relabel set every height (heights[v]) by the residual distance:
  // a global relabel.
  virtual void relabelledGlobally(std::span<const std::int32_t> /*heights*/) {}
  // No vertex was left at `height`: push-relabel lifted those above it to
  // `to`.
  virtual void gapClosed(std::int32_t /*height*/, std::span<const std::int32_t> /*lifted*/,
                         std::int32_t /*to*/) {}
};

// Tells each of its observers in turn.
class Observers final : public RunObserver {
 public:
  void add(RunObserver& observer) { each_.push_back(&observer); }

  void visited(std::int32_t v) override {
    for (RunObserver* observer : each_) {
      observer->visited(v);
    }
  }
  void augmented(std::int64_t amount, std::span<const std::int32_t> path) override {
    for (RunObserver* observer : each_) {
      observer->augmented(amount, path);
    }
  }
  void phaseBegan(std::int64_t delta, std::span<const std::int32_t> levels) override {
    for (RunObserver* observer : each_) {
      observer->phaseBegan(delta, levels);
    }
  }
  void pushed(std::int32_t from, std::int32_t to, std::int64_t amount,
              std::int64_t excess) override {
    for (RunObserver* observer : each_) {
      observer->pushed(from, to, amount, excess);
    }
  }
  void relabelled(std::int32_t v, std::int32_t height) override {
    for (RunObserver* observer : each_) {
      observer->relabelled(v, height);
    }
  }
  void relabelledGlobally(std::span<const std::int32_t> heights) override {
    for (RunObserver* observer : each_) {
      observer->relabelledGlobally(heights);
    }
  }
  void gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                 std::int32_t to) override {
    for (RunObserver* observer : each_) {
      observer->gapClosed(height, lifted, to);
    }
  }

 private:
  std::vector<RunObserver*> each_;
};

// Puts the run's flow into the flow table of the loaded network, which
// `network` is, for the reports that read the table.
void putFlowInTable(const Network& network, const Run& run);

// The source side of the run's cut, 1 for each vertex on it, as a search
// marks its tree, for minimumCutOf.
std::vector<std::int32_t> sourceSideMarks(const Run& run);

// The empty line and the result line, with the counts that fit the
// algorithm: "After 1 phase and 8 augmentations, ...", "After 44 pushes and
// 14 relabels, ...".
void writeRunResult(TextOut& out, const Run& run);
