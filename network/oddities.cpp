// The record of oddities a load saw, their warnings' wording, and the
// watch on the records.
#include "network/oddities.hpp"

#include "network/network.hpp"
#include "network/quote.hpp"

#include <algorithm>
#include <iterator>

namespace {

// A pair of vertices as one number, the same in either direction.
std::size_t pairIndex(std::int32_t a, std::int32_t b) {
  // Two numbers from 0 to MatrixSize - 1 give an index no other pair has: 7 and 3 give 3 *
  // MatrixSize + 7 in either order. The cast comes before the product so that it is formed in
  // std::size_t.
  return static_cast<std::size_t>(std::min(a, b)) * MatrixSize +
         static_cast<std::size_t>(std::max(a, b));
}

// The second reading: the first record that replaces an earlier one, and
// the count of all that do when `countAll` (else it stops at the first).
class ReplacementScan final : public RecordStore {
 public:
  explicit ReplacementScan(bool countAll) : countAll_(countAll) {}

  void startNetwork(const NetworkHeader& /*header*/) override {}
  void storeRecords(std::span<const EdgeRecord> /*records*/) override {}
  // This keeps the reader off its quick path, so every record arrives through storeRecord and
  // storeRecords has nothing to do.
  bool wantsPlaces() const override { return true; }
  // Before the first replacing record every pair is named once, so the
  // place kept for it is its last record.
  bool storeRecord(const EdgeRecord& record, std::int32_t number, const LineOf& line) override {
    // A self-loop is counted as its own oddity, so a repeated one must not pass for a replacement
    // here.
    if (record.tail == record.head) {
      return true;
    }
    const RecordPlace place{number, line()};
    // try_emplace leaves an entry that exists untouched, so on a repeat `known` still holds the
    // earlier place.
    const auto [known, isNew] = placeOf_.try_emplace(pairIndex(record.tail, record.head), place);
    if (isNew) {
      return true;
    }
    ++count;
    if (!first) {
      first = place;
      edge = record;
      earlier = known->second;
    }
    // False ends the second reading early, and the reader takes that as success.
    return countAll_;
  }

  std::int64_t count = 0;
  std::optional<RecordPlace> first;
  // Means something only once `first` is set, as does `earlier`.
  EdgeRecord edge{};
  std::optional<RecordPlace> earlier;

 private:
  bool countAll_;
  std::unordered_map<std::size_t, RecordPlace> placeOf_;
};

std::string counted(std::int64_t count, const char* one, const char* many) {
  return withSeparators(count) + " " + (count == 1 ? one : many);
}

}  // namespace

namespace {

// Replaced as a whole by each keepLoadWarnings. loadNetwork empties it before reading, so a
// refused file leaves no warnings behind.
std::vector<ReadWarning> warningsOfLastLoad;

}  // namespace

const std::vector<ReadWarning>& lastLoadWarnings() { return warningsOfLastLoad; }

void keepLoadWarnings(std::vector<ReadWarning> warnings) {
  warningsOfLastLoad = std::move(warnings);
}

std::string withSeparators(std::int64_t number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string grouped = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is left: 4593648 gets one before the 5 (six
    // left) and before the 6 (three left). Without the test of i, 123456 would start with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped;
}

std::vector<ReadWarning> Oddities::warnings(std::string_view name) const {
  std::vector<const Sighting*> order;
  for (const Sighting& seen : seen_) {
    if (seen.count > 0) {
      order.push_back(&seen);
    }
  }
  // seen_ is in the order of the kinds, and the stable sort keeps that order among warnings on one
  // line.
  std::stable_sort(order.begin(), order.end(),
                   [](const Sighting* a, const Sighting* b) { return a->line < b->line; });
  std::vector<ReadWarning> found;
  for (const Sighting* seen : order) {
    std::string text = seen->text;
    // The count includes the sighting described, so three sightings read "(and 2 more)".
    if (seen->count > 1) {
      text += " (and " + withSeparators(seen->count - 1) + " more)";
    }
    found.push_back({std::string(name) + ":" + std::to_string(seen->line), text});
  }
  return found;
}

std::string noRecordsText(std::int32_t records) {
  return "the header counts " + std::to_string(records) + " edge records, so no record is read";
}

std::string sourceIsSinkText(std::int32_t vertex) {
  return "the source is also the sink, vertex " + std::to_string(vertex) +
         ", so the maximum flow is 0 and there is no cut";
}

std::string octalText(std::string_view number, std::string_view digitsAfter, std::uint64_t value,
                      std::uint64_t decimal, std::string_view rest) {
  std::string text = "the number " + std::string(number) + std::string(digitsAfter) +
                     " starts with 0, so it is octal: " + std::to_string(value);
  // 017 reads as octal 15, "not 17". In 0128 the number ends before the 8, so the value is 10 and
  // the rest is named instead; `decimal` is then not used.
  text += digitsAfter.empty() ? ", not " + std::to_string(decimal)
                              : ", and " + quoted(rest) + " is read as the next token";
  return text;
}

std::string cutNumberText(std::string_view number, std::string_view rest) {
  return "the number " + std::string(number) + " ends at " + quoted(rest.substr(0, 1)) + "; " +
         quoted(rest) + " is read as the next token";
}

std::string cutNumberNote(std::string_view number, std::string_view rest) {
  return "note: the number " + std::string(number) + " ended at " + quoted(rest.substr(0, 1)) +
         "; " + quoted(rest) + " was read as the next token";
}

std::string selfLoopText(std::int32_t record, std::int32_t vertex) {
  return "edge record " + std::to_string(record) + " runs from vertex " + std::to_string(vertex) +
         " to itself and carries nothing";
}

std::string replacementText(std::int32_t record, const EdgeRecord& edge,
                            std::optional<RecordPlace> earlier) {
  std::string text = "edge record " + std::to_string(record) + " (" + std::to_string(edge.tail) +
                     " -> " + std::to_string(edge.head) + ") replaces ";
  text += earlier ? "edge record " + std::to_string(earlier->record) + " (line " +
                        std::to_string(earlier->line) + ")"
                  : std::string("an earlier record");
  return text + " for the same pair of vertices";
}

std::string trailingText(std::int64_t tokens, std::int32_t records) {
  // A negative count from the header is worded as 0 edge records, and the verb follows the number
  // of tokens.
  return counted(tokens, "token", "tokens") + " after the last of the " +
         counted(std::max(records, 0), "edge record", "edge records") + " that the header counts " +
         (tokens == 1 ? "is" : "are") + " ignored";
}

std::string parallelArcText(std::int32_t arc, const EdgeRecord& edge) {
  return "arc " + std::to_string(arc) + " (" + std::to_string(edge.tail) + " -> " +
         std::to_string(edge.head) +
         ") runs beside an earlier arc from the same tail to the same head: their capacities "
         "are summed";
}

std::string loopArcText(std::int32_t arc, std::int32_t node) {
  return "arc " + std::to_string(arc) + " runs from node " + std::to_string(node) +
         " to itself and is dropped";
}

std::string arcCountText(std::int64_t listed, std::int64_t found) {
  return "the problem line counts " + counted(listed, "arc", "arcs") + ", but the file has " +
         withSeparators(found);
}

void RecordWatch::startNetwork(const NetworkHeader& header) {
  records_ = header.records;
  into_.startNetwork(header);
}

bool RecordWatch::storeRecord(const EdgeRecord& edge, std::int32_t record, const LineOf& line) {
  if (edge.tail == edge.head) {
    // Every self-loop is counted, but only the first asks for its line and builds a text.
    if (seen_.sight(Oddity::SelfLoop)) {
      seen_.describe(Oddity::SelfLoop, line(), selfLoopText(record, edge.tail));
    }
  } else if (trackPlaces_) {
    const RecordPlace place{record, line()};
    // A new pair gets an empty place here, filled below once the old place of a known pair has
    // been used.
    const auto [earlier, isNew] = lastRecordOf_.try_emplace(pairIndex(edge.tail, edge.head));
    if (!isNew) {
      noteReplacements(1, place, edge, earlier->second);
    }
    earlier->second = place;
  } else {
    // The records that go through storeRecords are not looked at: the quick path hands over none
    // with capacity 0 and no self-loops, so both kinds arrive here.
    zeroRecords_ += edge.amount == 0 ? 1 : 0;
  }
  return into_.storeRecord(edge, record, line);
}

void RecordWatch::noteReplacements(std::int64_t count, RecordPlace first, const EdgeRecord& edge,
                                   std::optional<RecordPlace> earlier) {
  seen_.add(Oddity::ReplacedRecord, count);
  // A flag, not the count, tells the first replacement, since `count` can add several at once.
  if (!replacementNoted_) {
    replacementNoted_ = true;
    seen_.describe(Oddity::ReplacedRecord, first.line,
                   replacementText(first.record, edge, earlier));
  }
}

// Belongs after the last record and before the warnings are collected, as it may still add one.
void RecordWatch::noteReplacedRecords(std::int64_t joinedPairs,
                                      const std::function<void(RecordStore&)>& readAgain) {
  if (trackPlaces_) {
    return;
  }
  std::optional<std::int64_t> count;
  if (zeroRecords_ == 0) {
    // Each record that is neither a self-loop nor the first of its pair replaces one: 10 records
    // with 1 self-loop and 7 joined pairs leave 2. A negative header count is taken as 0 and gives
    // 0.
    count = std::int64_t{std::max(records_, 0)} - seen_.count(Oddity::SelfLoop) - joinedPairs;
    if (*count == 0) {
      return;
    }
  }
  // With the count known, the scan needs only the first replacement and stops there; otherwise it
  // goes through all the records to count them.
  ReplacementScan scan(!count);
  readAgain(scan);
  // Nothing is found when the records of capacity 0 repeat no pair, or when the input cannot be
  // read again; no warning is then added.
  if (scan.first) {
    noteReplacements(count ? *count : scan.count, *scan.first, scan.edge, scan.earlier);
  }
}
