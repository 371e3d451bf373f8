// A recursive-descent check of JSON syntax, without building the values.
#include "testing/json_check.hpp"

#include <cstring>

namespace {

// Checks that a text is one JSON value by moving a single position, at_, forward through it, and
// builds nothing. document starts value, which goes by the next character to sequence, string,
// word or number, and sequence calls back into value for each nested item. Once string, sequence
// or number fails, the whole check fails, so they need not put at_ back.
class JsonCheck {
 public:
  explicit JsonCheck(std::string_view text) : text_(text) {}

  bool document() {
    space();
    if (!value(0)) {
      return false;
    }
    space();
    return at_ == text_.size();
  }

 private:
  // Bounds the recursion, so that a long run of opening brackets cannot exhaust the stack. The
  // outermost value is at depth 0.
  static constexpr int DepthLimit = 64;

  bool atEnd() const { return at_ >= text_.size(); }
  char next() const { return atEnd() ? '\0' : text_[at_]; }
  bool take(char c) {
    if (next() != c || atEnd()) {
      return false;
    }
    ++at_;
    return true;
  }
  void space() {
    while (!atEnd() && std::strchr(" \t\n\r", text_[at_]) != nullptr) {
      ++at_;
    }
  }
  // A word that does not match leaves at_ where it was, which lets value try the next one.
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) {
      return false;
    }
    at_ += w.size();
    return true;
  }
  bool digits() {
    const std::size_t start = at_;
    while (next() >= '0' && next() <= '9' && !atEnd()) {
      ++at_;
    }
    return at_ > start;
  }
  bool number() {
    take('-');
    // A leading zero stands alone: of 01 only the 0 is taken, and the 1 left over is refused by
    // document or sequence.
    if (!take('0') && !digits()) {
      return false;
    }
    if (take('.') && !digits()) {
      return false;
    }
    if (take('e') || take('E')) {
      if (!take('+')) {
        take('-');
      }
      return digits();
    }
    return true;
  }
  bool string() {
    if (!take('"')) {
      return false;
    }
    while (!atEnd()) {
      // Unsigned, since a byte of 0x80 or more in a signed char would be negative and fall under
      // the 0x20 test.
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        return true;
      }
      if (c < 0x20) {
        return false;
      }
      if (c == '\\') {
        if (atEnd() || std::strchr("\"\\/bfnrtu", text_[at_]) == nullptr) {
          return false;
        }
        if (text_[at_++] == 'u') {
          for (int i = 0; i < 4; ++i, ++at_) {
            if (atEnd() || std::strchr("0123456789abcdefABCDEF", text_[at_]) == nullptr) {
              return false;
            }
          }
        }
      }
    }
    return false;
  }
  template <typename Item>
  bool sequence(char close, Item item) {
    space();
    if (take(close)) {
      return true;
    }
    do {
      space();
      // After a comma an item must follow, so [1,] fails here.
      if (!item()) {
        return false;
      }
      space();
    } while (take(','));
    return take(close);
  }
  bool value(int depth) {
    if (depth > DepthLimit) {
      return false;
    }
    if (take('{')) {
      return sequence('}', [this, depth] {
        if (!string()) {
          return false;
        }
        space();
        if (!take(':')) {
          return false;
        }
        space();
        return value(depth + 1);
      });
    }
    if (take('[')) {
      return sequence(']', [this, depth] { return value(depth + 1); });
    }
    if (next() == '"') {
      return string();
    }
    return word("true") || word("false") || word("null") || number();
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool isJsonDocument(std::string_view text) { return JsonCheck(text).document(); }
