// The records of the common form, from the token index.
#include "network/quick_records.hpp"

#include "network/limits.hpp"
#include "network/number_scan.hpp"
#include "network/record_batch.hpp"
#include "network/token_reader.hpp"
#include "processor/builds.hpp"

#include <span>

namespace {

// A vertex number from 1 to count making up a whole token, written plainly.
[[gnu::always_inline]] inline bool parseVertexQuickly(const char* p, std::int32_t count,
                                                      std::int32_t& vertex) {
  std::uint32_t value = 0;
  if (!parseShortDecimal(p, value) || value - 1 >= static_cast<std::uint32_t>(count)) {
    return false;
  }
  vertex = static_cast<std::int32_t>(value);
  return true;
}

// A capacity making up a whole token, written plainly with an optional
// minus sign; `after` is where it ends.
[[gnu::always_inline]] inline bool parseCapacityQuickly(const char* p, std::int32_t& amount,
                                                        const char*& after) {
  const bool negative = *p == '-';
  p += negative ? 1 : 0;
  std::uint64_t magnitude = 0;
  if (!parsePlainDecimal(p, magnitude) || magnitude > static_cast<std::uint64_t>(Int32Max)) {
    return false;
  }
  const auto value = static_cast<std::int32_t>(magnitude);
  amount = negative ? -value : value;
  after = p;
  return true;
}

// Sixteen records as the build's parser leaves them.
RecordBatch batch;

// The records read and not yet handed to the store, which takes them a
// bufferful at a time.
constexpr std::size_t PendingLimit = 512;
EdgeRecord pending[PendingLimit];

class Pending {
 public:
  explicit Pending(RecordStore& store) : store_(store) {}
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() { handOver(); }

  // The place of the next record, which keep() then counts in: a record
  // is parsed where it waits.
  EdgeRecord& next() {
    if (size_ == PendingLimit) {
      handOver();
    }
    return pending[size_];
  }
  void keep() { ++size_; }
  void addBatch() {
    if (size_ + 16 > PendingLimit) {
      handOver();
    }
    for (int r = 0; r < 16; ++r) {
      pending[size_++] = {batch.tail[r], batch.head[r], batch.amount[r]};
    }
  }

 private:
  void handOver() {
    store_.storeRecords(std::span<const EdgeRecord>(pending, size_));
    size_ = 0;
  }

  RecordStore& store_;
  std::size_t size_ = 0;
};

}  // namespace

// Which records replace earlier ones is told at the end of the load: telling
// it here would read the capacity table, whose entry for a random pair is
// seldom in the cache.
std::int32_t readRecordsQuickly(ChunkScanner& in, std::int32_t count, std::int32_t wanted,
                                RecordStore& store) {
  // A position inside a token ("3;" read as far as 3) is left to the
  // careful path.
  if (in.insideToken()) {
    return 0;
  }
  const std::span<const std::uint16_t> starts = in.tokenStartsAhead();
  const char* chunk = ChunkScanner::chunk();
  const char* at = in.position();
  std::size_t t = 0;
  std::int32_t done = 0;
  const auto sixteen = buildInUse().sixteenRecords;
  Pending records(store);
  // After sixteen records that are not all of the common form, so many
  // go one by one before the next try.
  std::int32_t oneByOne = 0;
  // A token after the record shows that the record ends in this chunk.
  while (done < wanted && t + 4 < starts.size()) {
    if (oneByOne == 0 && sixteen != nullptr && done + 16 <= wanted && t + 64 < starts.size()) {
      if (sixteen(chunk, starts.data() + t, count, batch)) {
        records.addBatch();
        at = chunk + batch.end;
        t += 64;
        done += 16;
        continue;
      }
      oneByOne = 16;
    }
    EdgeRecord& edge = records.next();
    const char* after = nullptr;
    if (starts[t + 1] - starts[t] > TokenLimit ||
        !parseVertexQuickly(chunk + starts[t + 1], count, edge.tail) ||
        !parseVertexQuickly(chunk + starts[t + 2], count, edge.head) ||
        !parseCapacityQuickly(chunk + starts[t + 3], edge.amount, after) ||
        edge.tail == edge.head || edge.amount == 0) {
      break;
    }
    records.keep();
    at = after;
    t += 4;
    ++done;
    oneByOne -= oneByOne > 0 ? 1 : 0;
  }
  in.moveTo(at, t);
  return done;
}
