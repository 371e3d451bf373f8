// The record of oddities a load saw, their warnings' wording, and the set of
// pairs named by records of capacity 0.
#include "network/oddities.hpp"

#include "network/quote.hpp"

#include <algorithm>
#include <iterator>

namespace {

// 4593648 as 4,593,648; never negative here.
std::string withSeparators(std::int64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped;
}

std::string counted(std::int64_t count, const char* one, const char* many) {
  return withSeparators(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::vector<ReadWarning> Oddities::warnings(std::string_view name) const {
  std::vector<const Sighting*> order;
  for (const Sighting& seen : seen_) {
    if (seen.count > 0) {
      order.push_back(&seen);
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const Sighting* a, const Sighting* b) { return a->line < b->line; });
  std::vector<ReadWarning> found;
  for (const Sighting* seen : order) {
    std::string text = seen->text;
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
  return counted(tokens, "token", "tokens") + " after the last of the " +
         counted(std::max(records, 0), "edge record", "edge records") + " that the header counts " +
         (tokens == 1 ? "is" : "are") + " ignored";
}
