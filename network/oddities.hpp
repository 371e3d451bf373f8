// What a load saw of input that reads otherwise than it looks: each kind
// once, at its first place, with a count, and the wording of its warning.
#pragma once

#include "network/reader.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  Count
};

// An edge record as read: tail, head and capacity.
struct EdgeRecord {
  std::int32_t tail;
  std::int32_t head;
  std::int32_t amount;
};

// A record and its line.
struct RecordPlace {
  std::int32_t record = 0;
  std::int64_t line = 0;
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
