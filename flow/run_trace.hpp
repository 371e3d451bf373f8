// The trace of a run of another algorithm than the widest search: its
// account, in the spirit of the widest search's trace, for small networks.
#pragma once

#include "console/console.hpp"
#include "flow/run.hpp"

#include <cstdint>
#include <span>
#include <vector>

// Writes each step of the run to `out` as it is made: the vertices each
// search takes, each augmentation with its path, each phase (scaling's
// delta, Dinic's levels, push-relabel's second phase), each push with the
// excess it leaves and each relabel with the new height. A step is told to
// `next` too, if any, after it is written.
class RunTrace : public RunObserver {
 public:
  RunTrace(TextOut& out, RunObserver* next) : out_(out), next_(next) {}

  void visited(std::int32_t v) override;
  void augmented(std::int64_t amount, std::span<const std::int32_t> path) override;
  void phaseBegan(std::int64_t delta, std::span<const std::int32_t> levels) override;
  void pushed(std::int32_t from, std::int32_t to, std::int64_t amount,
              std::int64_t excess) override;
  void relabelled(std::int32_t v, std::int32_t height) override;
  void relabelledGlobally(std::span<const std::int32_t> heights) override;
  void gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                 std::int32_t to) override;
  // Writes the vertices of the last search, which found no path.
  void finish();

 private:
  void writeTakes(const char* ending);

  TextOut& out_;
  RunObserver* next_;
  std::vector<std::int32_t> takes_;  // of the search going on
  std::int64_t total_ = 0;
};
