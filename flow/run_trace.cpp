// The account of another algorithm's run.
#include "flow/run_trace.hpp"

#include <string>

// Turns the steps of a run into lines of text as they happen. Vertices taken by a search are only
// gathered in takes_, because how the line ends depends on what follows: the next augmentation,
// phase or finish writes them as one line and clears them, and an empty list writes nothing. Each
// step goes on to next_ after its own line, and finish comes last, or the final search stays
// unwritten.
void RunTrace::writeTakes(const char* ending) {
  if (takes_.empty()) {
    return;
  }
  out_ << "Search takes";
  for (const std::int32_t v : takes_) {
    out_ << " " << v;
  }
  out_ << ending << lineEnd;
  takes_.clear();
}

void RunTrace::visited(std::int32_t v) {
  takes_.push_back(v);
  if (next_ != nullptr) {
    next_->visited(v);
  }
}

void RunTrace::augmented(std::int64_t amount, std::span<const std::int32_t> path) {
  writeTakes("");
  // The total runs over the whole trace: amounts of 3 and then 2 end their lines with (total 3)
  // and (total 5).
  total_ += amount;
  out_ << "Flow augmented by " << amount << " along";
  for (const std::int32_t v : path) {
    out_ << " " << v;
  }
  out_ << " (total " << total_ << ")" << lineEnd;
  if (next_ != nullptr) {
    next_->augmented(amount, path);
  }
}

void RunTrace::phaseBegan(std::int64_t delta, std::span<const std::int32_t> levels) {
  // Dinic's levels come of a search that reached the sink; a new delta
  // follows the search that found no path of the last.
  writeTakes(levels.empty() ? ": the sink is not reached" : "");
  // The arguments tell the kind of phase: levels win whatever delta is, then a positive delta, and
  // neither means the second phase.
  if (!levels.empty()) {
    out_ << "Phase: the level of each vertex =";
    // Entry 0 stands for no vertex and is skipped, so levels of 0, 1 and -1 from index 1 on print
    // as 0 1 -.
    for (std::size_t v = 1; v < levels.size(); ++v) {
      out_ << " " << (levels[v] < 0 ? std::string("-") : std::to_string(levels[v]));
    }
  } else if (delta > 0) {
    out_ << "Phase: delta = " << delta;
  } else {
    out_ << "Second phase: the excess that cannot reach the sink goes back to the source";
  }
  out_ << lineEnd;
  if (next_ != nullptr) {
    next_->phaseBegan(delta, levels);
  }
}

void RunTrace::pushed(std::int32_t from, std::int32_t to, std::int64_t amount,
                      std::int64_t excess) {
  out_ << "Push " << amount << " from " << from << " to " << to << ", whose excess is now "
       << excess << lineEnd;
  if (next_ != nullptr) {
    next_->pushed(from, to, amount, excess);
  }
}

void RunTrace::relabelled(std::int32_t v, std::int32_t height) {
  out_ << "Relabel " << v << " to height " << height << lineEnd;
  if (next_ != nullptr) {
    next_->relabelled(v, height);
  }
}

void RunTrace::relabelledGlobally(std::span<const std::int32_t> heights) {
  out_ << "Global relabel: the height of each vertex =";
  for (std::size_t v = 1; v < heights.size(); ++v) {
    out_ << " " << heights[v];
  }
  out_ << lineEnd;
  if (next_ != nullptr) {
    next_->relabelledGlobally(heights);
  }
}

void RunTrace::gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                         std::int32_t to) {
  out_ << "Gap at height " << height << ": no vertex is left there, so";
  for (const std::int32_t v : lifted) {
    out_ << " " << v;
  }
  out_ << (lifted.size() == 1 ? " goes" : " go") << " up to height " << to << lineEnd;
  if (next_ != nullptr) {
    next_->gapClosed(height, lifted, to);
  }
}

// Vertices still gathered here had no augmentation after them.
void RunTrace::finish() { writeTakes(": the sink is not reached"); }
