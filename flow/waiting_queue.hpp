// The radix heap in which the list search's vertices wait to be taken.
#pragma once

#include "network/network.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

// The vertices outside the tree of the list search that have a positive
// val, in the order the search takes them: the largest val first, then the
// lowest number. It relies on what the search guarantees: vertices are
// taken in order of falling val, and no offer exceeds the val of the
// vertex taken last, `level`.
//
// So a vertex can wait in the bucket of the highest bit in which its val
// differs from the level (a radix heap): the lower the bucket, the larger
// the vals in it. Bucket 0 holds the vertices whose val is the level, as a
// set of bits, because among them the lowest number comes first, with one
// more word whose bits mark the words in use, so that a take finds the
// lowest vertex without a scan; the other buckets are arrays in no order.
// When bucket 0 is empty, the lowest bucket in use gives the next level, its
// largest val, and its vertices move down to the buckets they belong in for
// that level; each move takes a vertex to a lower bucket, so a vertex moves
// at most 32 times a search, however often the level changes. The vertices
// of higher buckets stay where they are: the new level has the same bits as
// the old one above the bucket it came from. So the bucket of every waiting
// vertex follows from its val and the level.
//
// The vertices that the start's own pass offers can wait instead in a run
// already in the search's order: where the start has hundreds of
// neighbours, ordering them in the heap is most of a search, and from one
// search to the next their order changes by one vertex (the one the
// augmentation's first edge leads to). A take compares the run's first
// vertex with the buckets' first and takes the one the search takes. One
// from the run leaves the level where it was, which keeps the buckets
// right: it is no wider than the level (the search takes vertices in order
// of falling val), so nothing is added above the level, and the level
// changes only when a bucket is taken apart. For the comparison, every
// bucket keeps an upper bound of its vals, made exact by a scan when it
// decides.
//
// The functions are defined here, because the search calls them for every
// improving offer and every vertex it takes. The object is large: keep it
// static.
class WaitingQueue {
 public:
  // A vertex and its val, as they wait.
  struct Waiting {
    std::uint32_t value;
    std::int32_t vertex;
  };

  // Empties the queue for a search whose start has val `startVal`.
  void start(std::int32_t startVal) {
    level_ = static_cast<std::uint32_t>(startVal);
    std::fill(std::begin(count_), std::end(count_), 0);
    std::fill(std::begin(largestIn_), std::end(largestIn_), 0);
    std::fill(std::begin(atLevel_), std::end(atLevel_), 0);
    bucketsInUse_ = 0;
    looseBounds_ = 0;
    wordsInUse_ = 0;
    run_ = {};
    runNext_ = 0;
    ++runStamp_;  // no vertex is in a run of an earlier search
  }

  // After start: the vertices of `run`, in the search's order (largest val
  // first, then lowest number), with vals of at most the start's, wait in
  // it. `run` must stay as it is while the search lasts.
  void startWithRun(std::int32_t startVal, std::span<const Waiting> run) {
    start(startVal);
    run_ = run;
    for (const Waiting& entry : run) {
      inRunSince_[entry.vertex] = runStamp_;
    }
  }

  // v's val has grown from `old` (0 when v was not waiting) to `now`, at
  // most the level: v joins the queue or moves to a lower bucket. A waiting
  // vertex is never at the level, so a move is from a bucket above 0.
  void raise(std::int32_t v, std::int32_t old, std::int32_t now) {
    const auto value = static_cast<std::uint32_t>(now);
    const int bucket = bucketFor(value);
    if (inRun(v)) {
      inRunSince_[v] = 0;
      add(v, value, bucket);
      return;
    }
    if (old == 0) {
      add(v, value, bucket);
    } else if (const int from = bucketFor(static_cast<std::uint32_t>(old)); from == bucket) {
      waiting_[bucket][placeOf_[v]].value = value;
      largestIn_[bucket] = std::max(largestIn_[bucket], value);
    } else {
      remove(v, from);
      add(v, value, bucket);
    }
  }

  // Takes the first vertex out of the queue, or returns 0 when it is empty.
  std::int32_t takeFirst() {
    if (runNext_ < run_.size()) {
      if (const std::int32_t first = takeFromRun(); first != 0) {
        return first;
      }
    }
    return takeFromBuckets();
  }

 private:
  static constexpr int BucketCount = 33;
  static constexpr std::size_t WordBits = 64;
  static constexpr std::size_t LevelWords = (MatrixSize + WordBits - 1) / WordBits;
  static_assert(LevelWords <= 32, "wordsInUse_ has a bit for every word");

  bool inRun(std::int32_t v) const { return inRunSince_[v] == runStamp_; }

  // The run's first vertex still in it, when the search takes it before
  // every vertex in the buckets; else 0.
  std::int32_t takeFromRun() {
    while (runNext_ < run_.size() && !inRun(run_[runNext_].vertex)) {
      ++runNext_;
    }
    if (runNext_ == run_.size() || !goesFirst(run_[runNext_])) {
      return 0;
    }
    const std::int32_t first = run_[runNext_++].vertex;
    inRunSince_[first] = 0;
    return first;
  }

  // Whether `entry` comes before every vertex in the buckets: it is wider,
  // or as wide and lower. Above a bucket's bound it needs no more; else the
  // bucket may be scanned for its largest val, or taken apart where only
  // its largest val can tell.
  bool goesFirst(const Waiting& entry) {
    for (;;) {
      if (wordsInUse_ != 0) {
        return entry.value != level_ ? entry.value > level_ : entry.vertex < lowestAtLevel();
      }
      if (bucketsInUse_ == 0) {
        return true;
      }
      const int bucket = std::countr_zero(bucketsInUse_);
      if (entry.value > largestIn_[bucket] || entry.value > largestOf(bucket)) {
        return true;
      }
      lowerLevel();
    }
  }

  std::int32_t lowestAtLevel() const {
    const auto word = static_cast<std::size_t>(std::countr_zero(wordsInUse_));
    return static_cast<std::int32_t>(word * WordBits) + std::countr_zero(atLevel_[word]);
  }

  // The largest val in a bucket in use, scanned for when a vertex has left
  // the bucket since the last scan.
  std::uint32_t largestOf(int bucket) {
    if ((looseBounds_ >> bucket & 1) != 0) {
      const Waiting* first = waiting_[bucket];
      largestIn_[bucket] =
          std::max_element(first, first + count_[bucket], [](const Waiting& a, const Waiting& b) {
            return a.value < b.value;
          })->value;
      looseBounds_ &= ~(std::uint64_t{1} << bucket);
    }
    return largestIn_[bucket];
  }

  std::int32_t takeFromBuckets() {
    if (wordsInUse_ == 0) {
      if (bucketsInUse_ == 0) {
        return 0;
      }
      lowerLevel();
    }
    const auto word = static_cast<std::size_t>(std::countr_zero(wordsInUse_));
    const std::uint64_t bits = atLevel_[word];
    const auto first = static_cast<std::int32_t>(word * WordBits) + std::countr_zero(bits);
    const std::uint64_t rest = bits & (bits - 1);
    atLevel_[word] = rest;
    wordsInUse_ &= ~(std::uint32_t{rest == 0} << word);
    return first;
  }

  int bucketFor(std::uint32_t value) const {
    return static_cast<int>(std::bit_width(value ^ level_));
  }

  void add(std::int32_t v, std::uint32_t value, int bucket) {
    if (bucket == 0) {
      const std::size_t word = static_cast<std::size_t>(v) / WordBits;
      atLevel_[word] |= std::uint64_t{1} << (static_cast<std::size_t>(v) % WordBits);
      wordsInUse_ |= std::uint32_t{1} << word;
      return;
    }
    placeOf_[v] = count_[bucket];
    waiting_[bucket][count_[bucket]++] = {value, v};
    largestIn_[bucket] = std::max(largestIn_[bucket], value);
    bucketsInUse_ |= std::uint64_t{1} << bucket;
  }

  // Takes v out of its bucket's array, whose last entry fills the gap.
  void remove(std::int32_t v, int bucket) {
    const Waiting last = waiting_[bucket][--count_[bucket]];
    waiting_[bucket][placeOf_[v]] = last;
    placeOf_[last.vertex] = placeOf_[v];
    if (count_[bucket] == 0) {
      bucketsInUse_ &= ~(std::uint64_t{1} << bucket);
      looseBounds_ &= ~(std::uint64_t{1} << bucket);
      largestIn_[bucket] = 0;
    } else {
      looseBounds_ |= std::uint64_t{1} << bucket;
    }
  }

  // Bucket 0 is empty: the largest val of the lowest bucket in use becomes
  // the level, and that bucket's vertices move to their buckets for it.
  void lowerLevel() {
    const int bucket = std::countr_zero(bucketsInUse_);
    const Waiting* first = waiting_[bucket];
    const Waiting* end = first + count_[bucket];
    std::uint32_t largest = 0;
    for (const Waiting* next = first; next != end; ++next) {
      largest = std::max(largest, next->value);
    }
    level_ = largest;
    count_[bucket] = 0;
    largestIn_[bucket] = 0;
    bucketsInUse_ &= ~(std::uint64_t{1} << bucket);
    looseBounds_ &= ~(std::uint64_t{1} << bucket);
    for (const Waiting* next = first; next != end; ++next) {
      add(next->vertex, next->value, bucketFor(next->value));
    }
  }

  std::uint32_t level_ = 0;
  std::uint64_t bucketsInUse_ = 0;  // bit b set when bucket b > 0 is not empty
  std::uint64_t looseBounds_ = 0;   // bit b set when largestIn_[b] may be above its vals
  std::uint32_t wordsInUse_ = 0;    // bit w set when atLevel_[w] is not 0
  std::uint64_t atLevel_[LevelWords] = {};
  std::int32_t count_[BucketCount] = {};
  std::uint32_t largestIn_[BucketCount] = {};  // at least every val in the bucket
  std::int32_t placeOf_[MatrixSize] = {};      // where v is in its bucket's array
  Waiting waiting_[BucketCount][MatrixSize] = {};
  std::span<const Waiting> run_;
  std::size_t runNext_ = 0;  // no vertex before it is still in the run
  // v is in the run while inRunSince_[v] is the run's stamp.
  std::uint64_t runStamp_ = 1;
  std::uint64_t inRunSince_[MatrixSize] = {};
};
