// The step-by-step page: one self-contained HTML file that shows every
// augmentation of a run on the network laid out once.
#pragma once

#include "console/console.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

// What one search took into its tree, in order, with the vals it found,
// and the vertices it reached without taking them.
struct SearchRecord {
  std::vector<std::int32_t> taken;
  std::vector<std::int32_t> reached;
  std::vector<std::int32_t> vals;  // of taken, then of reached
};

struct AugmentationRecord {
  std::int32_t amount;
  std::vector<std::int32_t> path;  // from the source to the sink
  SearchRecord search;
};

// The run as the page shows it, recorded as it is made: the listener of the
// traced search, told of every vertex that a search takes.
class StepRecorder final : public SearchListener {
 public:
  void taking(std::int32_t k) override { order_.push_back(k); }

  // After each augmentation: what its search found and took, and its path.
  void recordAugmentation();

  // The page, after the last, failed search: frame 0 the network, a frame
  // for each augmentation, and the last frame the minimum cut, which the
  // page shows without its script too: `sourceSide` is the intree of the
  // last search. `name` names the network file.
  void writePage(TextOut& out, std::string_view name, const std::int32_t* sourceSide,
                 const FlowTable& flow, std::int64_t totalFlow);

 private:
  SearchRecord takeSearchRecord();

  std::vector<std::int32_t> order_;  // of the search running now
  std::vector<AugmentationRecord> augmentations_;
};
