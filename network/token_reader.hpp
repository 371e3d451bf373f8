// The tokens of a network file: labels and numbers read from its chunks,
// the refusals that name their line, and the warnings on numbers that read
// otherwise than they look.
#pragma once

#include "network/chunk_scanner.hpp"
#include "network/oddities.hpp"
#include "network/quote.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a token position holds, for messages: "the head of edge record 3".
struct Expected {
  const char* what;
  std::int32_t record;  // 0 outside the edge records
};

// A label or number longer than this is refused, so that an endless file
// (a device, a pipe) ends in a refusal instead of an endless token.
inline constexpr std::int64_t TokenLimit = 4096;

class TokenReader {
 public:
  // Reads `input`, named `fileName` in messages; what reads otherwise than
  // it looks goes to `seen`.
  TokenReader(NetworkInput& input, std::string_view fileName, Oddities& seen)
      : in_(input), name_(fileName), seen_(seen) {}

  ChunkScanner& scanner() { return in_; }
  std::int64_t line() { return in_.line(); }

  // Refuses the file: keeps the refusal "NAME:LINE: PROBLEM", with the
  // notes that explain it, unless one is kept already; always false, for
  // the reader to return. `tokenMissing`: the file ended, or held no
  // number, where a token was expected. A refusal is a value, never thrown:
  // the page's engine reads networks too, and cannot recover from a throw.
  [[gnu::cold]] bool refuse(std::int64_t atLine, const std::string& problem,
                            bool tokenMissing = false);
  // The refusal kept, if any.
  const std::optional<std::string>& refusal() const { return refusal_; }
  // Whether the header is being read, where a missing token gets a note
  // on what the header holds.
  void readingHeader(bool inHeader) { inHeader_ = inHeader; }

  // Consumes up to and including the next line feed, but at most 100
  // characters; remembers the line when it stops inside it.
  void skipLine();
  // Skips white space; refuses the file when it ends there. Each read
  // below is false (or none) once it has refused the file.
  bool startToken(Expected expected) {
    in_.skipSpace();
    return in_.peek() >= 0 || refuseAtEnd(expected);
  }
  // Reads a token whatever it holds.
  bool readLabel(Expected expected);
  // Reads an integer from low to high with an optional sign, whose base its
  // prefix chooses (0x hexadecimal, 0 octal, else decimal). It ends at the
  // first character that is not a digit of its base, which then starts the
  // next token.
  std::optional<std::int32_t> readNumber(Expected expected, std::int32_t low, std::int32_t high);

  // What explains a refusal: notes on what was read before it, with
  // `headerNote` (if not empty) where the grammar found the header short.
  std::string notes(std::string_view headerNote) const;

 private:
  void quoteRestOfToken(Quote& quote);
  [[gnu::cold]] bool refuseNotNumber(Expected expected, Quote& quote);
  [[gnu::cold]] bool refuseOutOfRange(Expected expected, std::int64_t low, std::int64_t high,
                                      const Quote& quote);
  [[gnu::cold]] bool refuseTooLong(Expected expected, const char* kind);
  [[gnu::cold]] bool refuseAtEnd(Expected expected);
  void noteNumberEnd(std::string_view number, std::uint64_t value, bool octal);

  ChunkScanner in_;
  std::string_view name_;
  Oddities& seen_;

  // For the notes of a refusal: the last number cut short and the first
  // label that is a number.
  std::string lastCut_;
  std::string numericLabel_;

  // The line that a skip left at its 100-character bound, or 0. Only one
  // can be: a skip that stops inside a line leaves the next skip in it.
  std::int64_t cutLine_ = 0;
  bool inHeader_ = false;
  std::optional<std::string> refusal_;
};
