// What the reports take of a run.
#include "flow/run.hpp"

#include "flow/algorithms.hpp"
#include "network/network.hpp"

#include <string>

void putFlowInTable(const Network& network, const Run& run) {
  for (std::size_t i = 0; i < network.arcs.size(); ++i) {
    const Arc& arc = network.arcs[i];
    if (run.arcFlows[i] > 0 && arc.tail != arc.head) {
      pushFlow(arc.tail, arc.head, static_cast<std::int32_t>(run.arcFlows[i]));
    }
  }
}

std::vector<std::int32_t> sourceSideMarks(const Run& run) {
  std::vector<std::int32_t> marks(run.sourceSide.size(), 0);
  for (std::size_t v = 0; v < marks.size(); ++v) {
    marks[v] = run.sourceSide[v] ? 1 : 0;
  }
  return marks;
}

namespace {

// `count` things, in words: "1 phase", "2 phases".
std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the result line counts of a run: its augmentations, its phases too
// where it has them, or its pushes and relabels.
std::string countsOf(const Run& run) {
  const WorkCounts& counts = run.counts;
  if (!run.algorithm->augmentsPaths) {
    return counted(counts.pushes, "push", "pushes") + " and " +
           counted(counts.relabels, "relabel", "relabels");
  }
  const std::string augmentations = counted(counts.augmentations, "augmentation", "augmentations");
  return counts.phases > 0 ? counted(counts.phases, "phase", "phases") + " and " + augmentations
                           : augmentations;
}

}  // namespace

void writeRunResult(TextOut& out, const Run& run) {
  out << lineEnd << "After " << countsOf(run) << ", the Max Flow result is: " << run.value
      << lineEnd;
}
