// The questions of the step-by-step page's exercise, made again from a run
// as its page holds it, and the answer each wants.
#pragma once

#include "score/page_run.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The steps the exercise goes through: the augmentations, or push-relabel's
// operations.
std::size_t exerciseSteps(const PageRun& run);

// The kinds of question (flow/algorithms.hpp's asks) the page asks before
// it shows frame n, or take k of the search after frame n, in the order
// asked: none where there is no such place.
std::vector<std::string_view> questionsAt(const PageRun& run, std::int64_t n, std::int64_t k);

// Every question the run's exercise asks.
std::size_t questionCount(const PageRun& run);

// The answers wanted, each at a place that asks for it: the vertex of take
// k after frame n; the vertex whose level is asked before augmentation n,
// and its level; whether a -> b is a bottleneck of augmentation n's path.
std::int32_t takeOf(const PageRun& run, std::size_t n, std::size_t k);
struct LevelAsked {
  std::int32_t vertex;
  std::int32_t level;
};
std::optional<LevelAsked> levelAskedBefore(const PageRun& run, std::size_t n);
bool isBottleneck(const PageRun& run, std::size_t n, std::int32_t a, std::int32_t b);
