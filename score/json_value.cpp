/*
 * Reads JSON text into a tree of JsonValue by recursive descent, from the first byte to the last
 * with one cursor, at_. parseJson hands the text to a reader, whose document method reads one
 * value and then allows nothing but white space. Strings, arrays and objects are entered with the
 * cursor on their opening mark and left with it just past the closing one. A reading method that
 * fails returns false with its reason in problem_, and its callers pass the false up, so the
 * half-built value is dropped and the reason returned instead.
 */
#include "score/json_value.hpp"

#include <charconv>

namespace {

class JsonReader {
 public:
  JsonReader(std::string_view text, int depth) : text_(text), depth_(depth) {}

  ParsedJson document() {
    JsonValue value;
    if (!read(value, 0)) {
      return {std::nullopt, problem_};
    }
    skipSpace();
    if (at_ != text_.size()) {
      return {std::nullopt, "text after the document at byte " + std::to_string(at_ + 1)};
    }
    return {std::move(value), ""};
  }

 private:
  bool fail(const std::string& why) {
    // The place is where at_ stands at the call, counted from 1: at_ 0 is told as byte 1.
    problem_ = why + " at byte " + std::to_string(at_ + 1);
    return false;
  }
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool literal(std::string_view word) {
    // substr cuts the word at the end of the text, so "tru" compares unequal rather than reading
    // past the end.
    if (text_.substr(at_, word.size()) != word) {
      return fail("not JSON");
    }
    at_ += word.size();
    return true;
  }

  bool read(JsonValue& value, int depth) {
    skipSpace();
    if (at_ == text_.size()) {
      return fail("the document ends early");
    }
    const char c = text_[at_];
    if (c == '{' || c == '[') {
      // depth counts the arrays and objects already open. With a limit of 1, [1] is read and the
      // inner array of [[1]] is refused. This also bounds the recursion, and so the stack.
      if (depth == depth_) {
        return fail("nested too deep");
      }
      return c == '{' ? readObject(value, depth + 1) : readArray(value, depth + 1);
    }
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return readString(value.text);
    }
    if (c == 't' || c == 'f') {
      value.kind = JsonValue::Kind::Boolean;
      value.boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      // Sets no kind, since a JsonValue starts as Null and each one passed to read is newly made.
      return literal("null");
    }
    value.kind = JsonValue::Kind::Number;
    return readNumber(value.number);
  }

  bool readNumber(std::int64_t& number) {
    const char* first = text_.data() + at_;
    const char* last = text_.data() + text_.size();
    // A number outside 64 bits comes back as an error and is refused, not cut down.
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end == first) {
      return fail("not a whole number");
    }
    // from_chars stops at the point of 1.5 and reports 1, so what follows must be looked at too.
    if (end != last && (*end == '.' || *end == 'e' || *end == 'E')) {
      return fail("not a whole number");
    }
    at_ += static_cast<std::size_t>(end - first);
    return true;
  }

  // Each byte after the first holds six bits: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
  static void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  bool readHex(std::uint32_t& code) {
    if (at_ + 4 > text_.size()) {
      return fail("a \\u escape ends early");
    }
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
    // from_chars stops early at a character that is no digit, as in 12G4, so its end is checked as
    // well.
    if (error != std::errc() || end != text_.data() + at_ + 4) {
      return fail("a \\u escape of other than four hexadecimal digits");
    }
    at_ += 4;
    return true;
  }
  bool readEscape(std::string& out) {
    // Needs a character after the backslash, which readString has checked.
    const char c = text_[at_++];
    static constexpr std::string_view From = "\"\\/bfnrt";
    static constexpr std::string_view To = "\"\\/\b\f\n\r\t";
    // From and To run in parallel: n is at 5 in From, and the line feed at 5 in To.
    if (const std::size_t i = From.find(c); i != std::string_view::npos) {
      out += To[i];
      return true;
    }
    if (c != 'u') {
      return fail("an unknown escape");
    }
    std::uint32_t code = 0;
    if (!readHex(code)) {
      return false;
    }
    // A surrogate pair stands for one character beyond the first plane.
    if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
      at_ += 2;
      std::uint32_t low = 0;
      if (!readHex(low) || low < 0xDC00 || low >= 0xE000) {
        return fail("a lone surrogate");
      }
      // D83D DE00 gives 10000 + F400 + 200 = 1F600, in hexadecimal.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
  }
  bool readString(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') {
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        // The character was already passed; stepping back makes the message name its byte.
        --at_;
        return fail("a control character in a string");
      }
      if (c != '\\') {
        out += c;
      } else if (at_ == text_.size() || !readEscape(out)) {
        // A failed escape has left its own reason; a backslash that ends the text has left none.
        return problem_.empty() ? fail("a string ends early") : false;
      }
    }
    return fail("a string ends early");
  }

  bool readArray(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      value.items.emplace_back();
      // Read in place: the recursion grows the new item's own lists, not this one, so the
      // reference holds.
      if (!read(value.items.back(), depth)) {
        return false;
      }
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
      } else if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      } else {
        return fail("an array without its , or ]");
      }
    }
  }

  bool readObject(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++at_;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      skipSpace();
      const std::size_t nameAt = at_;
      std::string name;
      if (at_ == text_.size() || text_[at_] != '"' || !readString(name)) {
        return problem_.empty() ? fail("an object's field without its name") : false;
      }
      skipSpace();
      if (at_ == text_.size() || text_[at_] != ':') {
        return fail("a field without its :");
      }
      ++at_;
      JsonValue item;
      if (!read(item, depth)) {
        return false;
      }
      if (!value.fields.emplace(std::move(name), std::move(item)).second) {
        // The cursor is past the value by now; going back makes the message point at the second
        // name.
        at_ = nameAt;
        return fail("a field named twice");
      }
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
      } else if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
      } else {
        return fail("an object without its , or }");
      }
    }
  }

  std::string_view text_;
  int depth_;
  std::size_t at_ = 0;
  std::string problem_;
};

}  // namespace

// The pointer leads into this value's own map, so it holds no longer than the value does.
const JsonValue* JsonValue::field(std::string_view name) const {
  const auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

ParsedJson parseJson(std::string_view text, int depth) {
  return JsonReader(text, depth).document();
}
