// The step-by-step page: one self-contained HTML file that shows every
// augmentation of a run, and every search take by take, on the network
// laid out once.
#pragma once

#include "console/console.hpp"
#include "flow/algorithms.hpp"
#include "flow/run.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "report/minimum_cut.hpp"
#include "steps/page_layout.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One take of a search: the vertex taken, the vals its offers raised, and
// the vertices chosen in turn as the widest outside the tree.
struct TakeRecord {
  std::int32_t k;
  std::vector<std::pair<std::int32_t, std::int32_t>> raised;  // vertex, its new val
  std::vector<std::int32_t> choices;
};

// What one search took into its tree, in order, with the vals it found,
// and the vertices it reached without taking them; and every take, unless
// the page has no room left for them.
struct SearchRecord {
  std::vector<std::int32_t> taken;
  std::vector<std::int32_t> reached;
  std::vector<std::int32_t> vals;  // of taken, then of reached
  std::vector<TakeRecord> takes;
  bool takesKept = true;
};

// The takes, raised vals and choices that a page holds in all, which keeps
// the page of the largest run within a few megabytes. Once a search would
// pass it, that search and those after it are shown whole only.
inline constexpr std::int64_t TakeRoom = 200000;

// The augmentations a page holds of another algorithm than the widest
// search, whose depth-first rule can make millions: a page of more would be
// too large to open.
inline constexpr std::size_t FrameRoom = 10000;

// A step of a path as the page draws it: the edge it runs along (or
// against, cancelling flow), and whether it is a bottleneck.
struct PathStep {
  std::int32_t edge;
  bool forward;
  bool bottleneck;
};

struct AugmentationRecord {
  std::int64_t amount;
  std::vector<std::int32_t> path;  // from the source to the sink
  std::vector<PathStep> steps;
  // The edges whose flow the augmentation changed, with their new flow.
  std::vector<std::pair<std::int32_t, std::int32_t>> flows;
  // Each step's pair a, b after it: the residual capacities from a to b and
  // from b to a.
  std::vector<std::array<std::int32_t, 4>> residuals;
  SearchRecord search;
};

// What a page holds besides its run: its markup, with {{slots}} for what
// each page holds, its script and its style, and the engine it carries,
// the program's WebAssembly module in base64 (empty where it was not
// built).
struct PageAssets {
  std::string_view markup;
  std::string_view script;
  std::string_view style;
  std::string_view engine;
};

// A phase of another algorithm than the widest search: the frame it began
// after, scaling's delta or Dinic's levels.
struct PhaseRecord {
  std::int64_t frame;
  std::int64_t delta;
  std::vector<std::int32_t> levels;
};

// An operation of push-relabel: a push (from `vertex` to `other`, the
// amount and the excess it left), a relabel (`vertex` to height `other`),
// a gap (at height `vertex`, `vertices` lifted to `other`) or a global
// relabel (`vertices` the height of each vertex from 1).
struct OperationRecord {
  enum class Kind : char { Push = 'p', Relabel = 'r', Gap = 'g', Global = 'h' };
  Kind kind;
  std::int32_t vertex = 0;
  std::int32_t other = 0;
  std::int64_t amount = 0;
  std::int64_t excess = 0;
  std::vector<std::int32_t> vertices;
};

// The run as the page shows it, recorded as it is made: the listener of the
// traced search, told of every take, raised val and choice of a search;
// or the observer of another algorithm, told of its visits, paths, phases,
// pushes and relabels.
class StepRecorder final : public SearchListener, public RunObserver {
 public:
  // For the network loaded now, before `algorithm` solves it.
  explicit StepRecorder(const Algorithm& algorithm = widestAlgorithm());

  void taking(std::int32_t k) override;
  void improved(std::int32_t i, std::int32_t value) override;
  void newMax(std::int32_t i) override;

  // After each augmentation of the widest search: what its search found
  // and took, and its path.
  void recordAugmentation();

  void visited(std::int32_t v) override;
  void augmented(std::int64_t amount, std::span<const std::int32_t> path) override;
  void phaseBegan(std::int64_t delta, std::span<const std::int32_t> levels) override;
  void pushed(std::int32_t from, std::int32_t to, std::int64_t amount,
              std::int64_t excess) override;
  void relabelled(std::int32_t v, std::int32_t height) override;
  void relabelledGlobally(std::span<const std::int32_t> heights) override;
  void gapClosed(std::int32_t height, std::span<const std::int32_t> lifted,
                 std::int32_t to) override;

  // Whether the page holds every augmentation of the run, and how many
  // the run made.
  bool holdsEveryAugmentation() const { return augmentations_.size() == augmentationCount_; }
  std::size_t augmentationCount() const { return augmentationCount_; }

  // The recipe of the practice network loaded, which its page then keeps
  // for its handout and its score; the caller has made sure it is that
  // network.
  void nameRecipe(std::string recipe) { recipe_ = std::move(recipe); }

  // The edges of the page, as its layout takes them.
  const std::vector<PageEdge>& edges() const { return edges_; }
  // The augmentations the page holds, in order.
  const std::vector<AugmentationRecord>& augmentations() const { return augmentations_; }
  // The phases and push-relabel's operations, which the page shows only
  // where it had room for every one of them.
  const std::vector<PhaseRecord>& phases() const { return phases_; }
  const std::vector<OperationRecord>& operations() const { return operations_; }
  bool accountKept() const { return accountKept_; }
  // The search running now, taken out of the recorder: after the run, its
  // last, failed search, as the page shows it after the last augmentation.
  SearchRecord takeSearchRecord();

  // The page, after the last, failed search: frame 0 the network, a frame
  // for each augmentation, and the last frame the minimum cut, which the
  // page shows without its script too, drawn as `layout` places it.
  // `name` names the network file.
  void writePage(TextOut& out, std::string_view name, const MinimumCut& cut, const FlowTable& flow,
                 std::int64_t totalFlow, const PageLayout& layout, const PageAssets& assets);

  // What the page's own script shows a network's page from, as JSON: the
  // page's texts, the drawing as writePage writes it and the name of its
  // shape, and its data (the last frame's caption with it) as writePage
  // writes it. The drawing is null where its shape is
  // `shown`, which the page draws already; `instead` says why the run is
  // another rule's than the one asked for, if it is.
  void writeRun(TextOut& out, std::string_view name, const MinimumCut& cut, const FlowTable& flow,
                std::int64_t totalFlow, const PageLayout& layout, std::string_view shown = "",
                std::string_view instead = "");

 private:
  // The augmentation of `amount` along `path`, source first.
  void recordPath(std::int64_t amount, std::span<const std::int32_t> path, SearchRecord search);
  // Whether the page has room for `cost` more of the run's account.
  bool roomFor(std::int64_t cost);
  std::string ruleNote() const;
  std::string ownRuleNote() const;
  // The index in edges_ of the edge from a to b, or -1.
  std::int32_t edgeIndex(std::int32_t a, std::int32_t b) const;

  std::vector<PageEdge> edges_;
  std::string recipe_;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> indexOf_;
  // The net flow of every ordered pair that a path has run along, as the
  // augmentations left it (the flow table may be held elsewhere meanwhile).
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> netFlow_;
  std::vector<std::int32_t> order_;   // of the search running now
  std::vector<TakeRecord> takes_;     // of the search running now
  std::int64_t takeCost_ = 0;         // of the search running now
  std::int64_t takeRoom_ = TakeRoom;  // left for the searches to come
  std::vector<AugmentationRecord> augmentations_;
  const Algorithm& algorithm_;
  std::vector<PhaseRecord> phases_;
  std::vector<OperationRecord> operations_;
  // Whether every phase and operation of the run found room in the page.
  bool accountKept_ = true;
  // Every augmentation, phase, push and relabel told, kept or not.
  std::size_t augmentationCount_ = 0;
  std::int64_t phaseCount_ = 0;
  std::int64_t pushCount_ = 0;
  std::int64_t relabelCount_ = 0;
};

// The run of the loaded network by `algorithm` as its page shows it, told
// to `steps` as it is made, its flow left in the flow table: its value,
// and the source side of its cut (a mark for each vertex, from 1).
struct PageRunResult {
  std::int64_t value = 0;
  std::vector<std::int32_t> sourceSide;
};
PageRunResult solveForPage(const Algorithm& algorithm, StepRecorder& steps);
