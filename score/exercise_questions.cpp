// The page asks before each step forward: the take of a search, then, of an
// augmentation, a level as one of Dinic's phases begins, and its path,
// bottleneck and amount; of a push-relabel step, its vertex where the run
// turns to another, and a push's arc or a relabel's height.
#include "score/exercise_questions.hpp"

#include <algorithm>

namespace {

bool asks(const PageRun& run, std::string_view kind) {
  const auto kinds = askedKinds(*run.exercise().algorithm);
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The phase of augmentation n (from 1), the last to begin before it; 0 for
// none.
std::size_t phaseOf(const PageRun& run, std::size_t n) {
  const auto& phases = run.exercise().phases;
  if (n < 1 || n > run.count()) {
    return 0;
  }
  const auto before = std::count_if(phases.begin(), phases.end(), [n](const PhaseRecord& phase) {
    return phase.frame < static_cast<std::int64_t>(n);
  });
  return static_cast<std::size_t>(before);
}

// The vertex push-relabel's step n works on: a push's or a relabel's; 0
// for another step, or none.
std::int32_t vertexOfStep(const PageRun& run, std::size_t n) {
  const auto& operations = run.exercise().operations;
  if (n < 1 || n > operations.size()) {
    return 0;
  }
  const OperationRecord& step = operations[n - 1];
  using Kind = OperationRecord::Kind;
  return step.kind == Kind::Push || step.kind == Kind::Relabel ? step.vertex : 0;
}

}  // namespace

std::size_t exerciseSteps(const PageRun& run) {
  return run.exercise().algorithm->augmentsPaths ? run.count() : run.exercise().operations.size();
}

std::vector<std::string_view> questionsAt(const PageRun& run, std::int64_t n, std::int64_t k) {
  const auto steps = static_cast<std::int64_t>(exerciseSteps(run));
  if (n < 0 || k < 0 || n > steps + 1) {
    return {};
  }
  const ExerciseFacts& facts = run.exercise();
  const auto step = static_cast<std::size_t>(n);
  if (k > 0) {
    const bool asked = k > 1 && step < facts.takes.size() &&
                       k <= static_cast<std::int64_t>(facts.takes[step].size()) &&
                       asks(run, "take");
    return asked ? std::vector<std::string_view>{"take"} : std::vector<std::string_view>{};
  }
  if (n < 1 || n > steps) {
    return {};
  }
  std::vector<std::string_view> kinds;
  if (!facts.algorithm->augmentsPaths) {
    const std::int32_t v = vertexOfStep(run, step);
    if (v != 0 && v != run.network().source && v != vertexOfStep(run, step - 1)) {
      kinds.emplace_back("active");
    }
    const OperationRecord& operation = facts.operations[step - 1];
    if (operation.kind == OperationRecord::Kind::Relabel) {
      kinds.emplace_back("height");
    } else if (operation.kind == OperationRecord::Kind::Push &&
               operation.vertex != run.network().source) {
      kinds.emplace_back("push");
    }
    return kinds;
  }
  if (levelAskedBefore(run, step)) {
    kinds.emplace_back("level");
  }
  if (asks(run, "path")) {
    kinds.insert(kinds.end(), {"path", "bottleneck", "amount"});
  }
  return kinds;
}

std::size_t questionCount(const PageRun& run) {
  std::size_t count = 0;
  const ExerciseFacts& facts = run.exercise();
  for (std::size_t n = 0; n <= exerciseSteps(run); ++n) {
    count += questionsAt(run, static_cast<std::int64_t>(n), 0).size();
    if (n < facts.takes.size() && facts.takes[n].size() > 1 && asks(run, "take")) {
      count += facts.takes[n].size() - 1;
    }
  }
  return count;
}

std::int32_t takeOf(const PageRun& run, std::size_t n, std::size_t k) {
  return run.exercise().takes[n][k - 1];
}

// Asked as a phase of Dinic's begins, of the path's last vertex before the
// sink, whose level is the furthest to work out.
std::optional<LevelAsked> levelAskedBefore(const PageRun& run, std::size_t n) {
  const std::size_t phase = phaseOf(run, n);
  if (run.exercise().algorithm->page.phases != std::string_view("levels") || phase == 0 ||
      (n > 1 && phaseOf(run, n - 1) == phase)) {
    return std::nullopt;
  }
  const std::vector<std::int32_t>& path = run.path(n);
  const std::int32_t v = path[std::max<std::size_t>(1, path.size() - 2)];
  const std::vector<std::int32_t>& levels = run.exercise().phases[phase - 1].levels;
  return LevelAsked{
      v, static_cast<std::size_t>(v) < levels.size() ? levels[static_cast<std::size_t>(v)] : -1};
}

bool isBottleneck(const PageRun& run, std::size_t n, std::int32_t a, std::int32_t b) {
  const std::vector<std::int32_t>& path = run.path(n);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (path[i] == a && path[i + 1] == b) {
      return run.exercise().bottlenecks[n - 1][i];
    }
  }
  return false;
}
