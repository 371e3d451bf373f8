// What a load saw of input that reads otherwise than it looks: each kind
// once, at its first place, with a count, the wording of its warning, and
// the watch on the records that tells the self-loops and the records that
// replace earlier ones.
#pragma once

#include "network/record_store.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A warning on input of an accepted file whose meaning differs from how it
// looks: a number cut short by the character after it, an octal number that
// reads otherwise as decimal, text after the last record, a record that
// replaces an earlier one or runs from a vertex to itself, no records, the
// source equal to the sink. Each kind is given once, at its first place,
// with a count of the others.
struct ReadWarning {
  std::string place;  // NAME:LINE
  std::string text;
};

// The warnings of the last load that was accepted, which a loader keeps.
const std::vector<ReadWarning>& lastLoadWarnings();
void keepLoadWarnings(std::vector<ReadWarning> warnings);

// The kinds, in the order their warnings are given when two start on the
// same line.
enum class Oddity {
  NoRecords,
  SourceIsSink,
  OctalNumber,
  CutNumber,
  SelfLoop,
  ReplacedRecord,
  TrailingText,
  ParallelArc,
  LoopArc,
  ArcCount,
  Count
};

class Oddities {
 public:
  // Counts one more of `kind`; true for the first, which is then described.
  bool sight(Oddity kind) { return ++of(kind).count == 1; }
  void describe(Oddity kind, std::int64_t line, std::string text) {
    of(kind).line = line;
    of(kind).text = std::move(text);
  }
  // Counts `count` more of `kind` at once.
  void add(Oddity kind, std::int64_t count) { of(kind).count += count; }
  std::int64_t count(Oddity kind) const { return seen_[static_cast<std::size_t>(kind)].count; }

  // The warnings of the file `name`, in the order of their lines.
  std::vector<ReadWarning> warnings(std::string_view name) const;

 private:
  struct Sighting {
    std::int64_t line = 0;
    std::int64_t count = 0;
    std::string text;
  };
  Sighting& of(Oddity kind) { return seen_[static_cast<std::size_t>(kind)]; }

  Sighting seen_[static_cast<std::size_t>(Oddity::Count)];
};

// The warnings' texts.
std::string noRecordsText(std::int32_t records);
std::string sourceIsSinkText(std::int32_t vertex);
// `number` as read, the decimal digits that follow it, its octal value and
// its decimal reading.
std::string octalText(std::string_view number, std::string_view digitsAfter, std::uint64_t value,
                      std::uint64_t decimal, std::string_view rest);
// `number` as read and the rest of its token, from the character it ends at.
std::string cutNumberText(std::string_view number, std::string_view rest);
// The same, as a note on a refusal that followed.
std::string cutNumberNote(std::string_view number, std::string_view rest);
std::string selfLoopText(std::int32_t record, std::int32_t vertex);
std::string replacementText(std::int32_t record, const EdgeRecord& edge,
                            std::optional<RecordPlace> earlier);
std::string trailingText(std::int64_t tokens, std::int32_t records);
// Of a DIMACS file: an arc beside an earlier one from the same tail to the
// same head, an arc to its own tail, and a count of arcs that the problem
// line has otherwise.
std::string parallelArcText(std::int32_t arc, const EdgeRecord& edge);
std::string loopArcText(std::int32_t arc, std::int32_t node);
std::string arcCountText(std::int64_t listed, std::int64_t found);

// 4593648 as 4,593,648.
std::string withSeparators(std::int64_t number);

// The records on their way to the store of a load, watched: a record from a
// vertex to itself is told as it comes, and so is a record that replaces an
// earlier one when `trackPlaces` (the file cannot be read a second time:
// every record then comes with its place, and the line of each pair's last
// record is kept). Otherwise the replacing records are told at the end of
// the load, by noteReplacedRecords.
class RecordWatch final : public RecordStore {
 public:
  RecordWatch(RecordStore& into, Oddities& seen, bool trackPlaces)
      : into_(into), seen_(seen), trackPlaces_(trackPlaces) {}

  void startNetwork(const NetworkHeader& header) override;
  void storeRecords(std::span<const EdgeRecord> records) override { into_.storeRecords(records); }
  bool storeRecord(const EdgeRecord& edge, std::int32_t record, const LineOf& line) override;
  bool wantsPlaces() const override { return trackPlaces_; }

  // After a load whose records joined `joinedPairs` pairs of vertices:
  // with no record of capacity 0, the records beyond those pairs and the
  // self-loops replace earlier ones. Which is the first, and the count when
  // a record of capacity 0 hid a pair, come from `readAgain`, which reads
  // the file again into the store it is given (with places), so that only
  // a file with such records pays for it.
  void noteReplacedRecords(std::int64_t joinedPairs,
                           const std::function<void(RecordStore&)>& readAgain);

 private:
  void noteReplacements(std::int64_t count, RecordPlace first, const EdgeRecord& edge,
                        std::optional<RecordPlace> earlier);

  RecordStore& into_;
  Oddities& seen_;
  bool trackPlaces_;
  std::int32_t records_ = 0;
  std::int64_t zeroRecords_ = 0;  // between different vertices
  bool replacementNoted_ = false;
  std::unordered_map<std::size_t, RecordPlace> lastRecordOf_;  // when tracking places
};
