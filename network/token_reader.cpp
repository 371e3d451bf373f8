// Labels and numbers of a network file, and the refusals of what is not.
#include "network/token_reader.hpp"

#include "network/number_scan.hpp"
#include "network/white_space.hpp"

#include <algorithm>
#include <cstdint>

namespace {

// Reads labels and numbers one character at a time from a chunk scanner and turns the first thing
// that does not fit into a message with its line. Each read skips white space, then consumes
// characters, and on failure goes through refuse, which keeps the message and returns false. Notes
// on earlier input, such as a line cut by skipLine, a label that is a number or a number that
// ended inside its token, are gathered on the way and joined to the refusal.
constexpr int LineSkipLimit = 100;

std::string describe(Expected expected) {
  std::string text = expected.what;
  if (expected.record > 0) {
    text += " of edge record ";
    text += std::to_string(expected.record);
  }
  return text;
}

int digitValue(int c, int base) {
  const int digit = c < 0 ? 255 : DigitValues[static_cast<std::size_t>(c)];
  return digit < base ? digit : -1;
}

}  // namespace

bool TokenReader::refuse(std::int64_t atLine, const std::string& problem, bool tokenMissing) {
  const char* const headerNote =
      inHeader_ && tokenMissing
          ? "the third line must hold the header: label label VERTICES RECORDS"
          : "";
  // Only the first refusal is kept, with the notes as they stand at that moment; a later call
  // changes nothing and still returns false.
  if (!refusal_) {
    refusal_ =
        std::string(name_) + ":" + std::to_string(atLine) + ": " + problem + notes(headerNote);
  }
  return false;
}

void TokenReader::skipLine() {
  if (in_.peek() < 0) {
    return;
  }
  const std::int64_t line = in_.line();
  for (int taken = 0; taken < LineSkipLimit; ++taken) {
    const int c = in_.peek();
    if (c < 0) {
      return;
    }
    in_.advance();
    if (c == '\n') {
      return;
    }
  }
  // A line of exactly 100 characters counts as cut too, since its line feed is still unread here;
  // the end of the input after them does not.
  if (in_.peek() >= 0 && cutLine_ == 0) {
    cutLine_ = line;
  }
}

std::string TokenReader::notes(std::string_view headerNote) const {
  std::string notes;
  const std::string name(name_);
  if (cutLine_ != 0) {
    notes += "\n" + name + ":" + std::to_string(cutLine_) +
             ": note: this line has 100 characters or more before its line end; only the first "
             "100 were skipped, and the reading went on from there";
  }
  if (!lastCut_.empty()) {
    notes += "\n" + name + ":" + lastCut_;
  }
  if (!numericLabel_.empty()) {
    notes += "\n" + name + ":" + numericLabel_;
  }
  if (!headerNote.empty() && cutLine_ == 0) {
    notes += "\n" + name + ": note: " + std::string(headerNote);
  }
  if (in_.carriageReturnsOnly()) {
    notes += "\n" + name +
             ": note: the file has carriage returns and no line feed; lines end at line feeds "
             "only, so it reads as one line";
  }
  return notes;
}

bool TokenReader::refuseAtEnd(Expected expected) {
  return refuse(in_.lastLine(), "expected " + describe(expected) + ", found the end of the file",
                true);
}

bool TokenReader::refuseTooLong(Expected expected, const char* kind) {
  return refuse(in_.line(), "expected " + describe(expected) + ", found " + kind +
                                " of more than " + std::to_string(TokenLimit) + " characters");
}

bool TokenReader::readLabel(Expected expected) {
  if (!startToken(expected)) {
    return false;
  }
  // The label is looked at ahead of reading it, since the loop below consumes it from its first
  // character. Only the first label made of digits alone is noted.
  if (numericLabel_.empty()) {
    const std::string_view label = in_.restOfToken(QuoteLimit);
    if (!label.empty() &&
        std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      numericLabel_ = std::to_string(in_.line()) + ": note: " + describe(expected) + " is " +
                      quoted(label) +
                      ", a number; labels may be missing: numbers are taken by position, and "
                      "the header's lines and every edge record start with a label";
    }
  }
  for (std::int64_t length = 0;; ++length) {
    const int c = in_.peek();
    if (c < 0 || isSpace(c)) {
      return true;
    }
    if (length == TokenLimit) {
      return refuseTooLong(expected, "a label");
    }
    in_.advance();
  }
}

// Adds the rest of the token at the input position, as far as it is shown.
void TokenReader::quoteRestOfToken(Quote& quote) {
  // Stopping once the quote is cut keeps an endless token from being read on for a message.
  for (int c = in_.peek(); c >= 0 && !isSpace(c) && !quote.cut(); c = in_.peek()) {
    quote.add(c);
    in_.advance();
  }
}

// A token holds no line feed, so the line where reading it stopped is the
// line it starts on.
bool TokenReader::refuseNotNumber(Expected expected, Quote& quote) {
  quoteRestOfToken(quote);
  return refuse(in_.line(), "expected " + describe(expected) + ", found " + quote.shown(), true);
}

bool TokenReader::refuseOutOfRange(Expected expected, std::int64_t low, std::int64_t high,
                                   const Quote& quote) {
  return refuse(in_.line(), "expected " + describe(expected) + " (from " + std::to_string(low) +
                                " to " + std::to_string(high) + "), found " + quote.shown());
}

// Takes a sign, a prefix, then digits of the base: -0x1F gives 1, then 1 * 16 + 15 = 31, and
// returns -31. Each character taken also goes into the quote, so that a refusal shows the token
// from its start.
std::optional<std::int32_t> TokenReader::readNumber(Expected expected, std::int32_t low,
                                                    std::int32_t high) {
  if (!startToken(expected)) {
    return std::nullopt;
  }
  Quote quote;
  std::int64_t length = 0;
  auto take = [this, &quote, &length](int c) {
    quote.add(c);
    in_.advance();
    ++length;
  };
  int c = in_.peek();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    take(c);
    c = in_.peek();
  }
  int base = 10;
  if (c == '0') {
    take(c);
    c = in_.peek();
    // The 0 is a digit already taken, so a lone 0 is a valid octal 0 and needs no check for a
    // digit here.
    base = 8;
    if (c == 'x' || c == 'X') {
      take(c);
      c = in_.peek();
      base = 16;
      // Without this check, 0x with no digit after it would skip the loop below and read as 0.
      if (digitValue(c, base) < 0) {
        refuseNotNumber(expected, quote);
        return std::nullopt;
      }
    }
  } else if (digitValue(c, base) < 0) {
    refuseNotNumber(expected, quote);
    return std::nullopt;
  }
  // Past this bound the value is out of range whatever follows.
  constexpr std::uint64_t Beyond = std::uint64_t{1} << 32;
  std::uint64_t magnitude = 0;
  for (int digit = digitValue(c, base); digit >= 0; digit = digitValue(c, base)) {
    if (length == TokenLimit) {
      refuseTooLong(expected, "a number");
      return std::nullopt;
    }
    take(c);
    // The cap also keeps the sum within 64 bits, at most 2^32 * 16 + 15. Once reached it stays,
    // and with either sign it lies outside the 32-bit low and high.
    magnitude = std::min(
        magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit), Beyond);
    c = in_.peek();
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) {
    refuseOutOfRange(expected, low, high, quote);
    return std::nullopt;
  }
  // An octal number is looked at even when its token ends here, since 010 reads as 8 but looks
  // like 10.
  if (base == 8 || (c >= 0 && !isSpace(c))) {
    noteNumberEnd(quote.text(), magnitude, base == 8);
  }
  return static_cast<std::int32_t>(value);
}

// A number read so far, `number`, of value `value` (its sign aside): warns
// when it was octal and reads otherwise as decimal, or when the token goes
// on after it (unless the octal warning said so: the digits 8 and 9).
void TokenReader::noteNumberEnd(std::string_view number, std::uint64_t value, bool octal) {
  const std::string_view rest = in_.restOfToken(QuoteLimit);
  const std::string_view digitsAfter = rest.substr(
      0, static_cast<std::size_t>(
             std::find_if(rest.begin(), rest.end(), [](char c) { return c < '0' || c > '9'; }) -
             rest.begin()));
  bool octalSaysIt = false;
  if (octal) {
    // The digits as a reader of decimal would take them: those read (after
    // any sign) and the decimal digits that follow.
    std::uint64_t decimal = 0;
    for (const std::string_view part : {number.substr(number.find('0')), digitsAfter}) {
      for (const char c : part) {
        // The cap of 2^40 prevents overflow and cannot equal `value`, which has passed the 32-bit
        // range check.
        decimal =
            std::min(decimal * 10 + static_cast<std::uint64_t>(c - '0'), std::uint64_t{1} << 40);
      }
    }
    // 07 is 7 either way and gets no warning; 017 is 15 but looks like 17.
    if (decimal != value) {
      if (seen_.sight(Oddity::OctalNumber)) {
        seen_.describe(Oddity::OctalNumber, in_.line(),
                       octalText(number, digitsAfter, value, decimal, rest));
      }
      // In 018 the octal reading stops at 1 and is compared with 18, which covers the 8 left over,
      // so the cut number is not reported as well.
      octalSaysIt = !digitsAfter.empty();
    }
  }
  if (rest.empty()) {
    return;
  }
  if (!octalSaysIt && seen_.sight(Oddity::CutNumber)) {
    seen_.describe(Oddity::CutNumber, in_.line(), cutNumberText(number, rest));
  }
  // Replaced at each cut, so a refusal shows the latest: after 12ab gives 12, the next read starts
  // at ab, and its refusal carries this note.
  lastCut_ = std::to_string(in_.line()) + ": " + cutNumberNote(number, rest);
}
