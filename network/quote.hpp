// A token quoted for a message of the reader: its start, escaped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// How much of a token a message quotes.
inline constexpr std::size_t QuoteLimit = 40;

// The start of a token, gathered a character at a time.
class Quote {
 public:
  void add(int c) {
    if (length_ < QuoteLimit) {
      text_[length_++] = static_cast<char>(c);
    } else {
      cut_ = true;
    }
  }
  bool cut() const { return cut_; }
  std::string_view text() const { return {text_.data(), length_}; }
  // In double quotes, with quotes and backslashes escaped, white space
  // other than the blank as C writes it (\r), other bytes outside printable
  // ASCII as \xHH, and "..." when the token went on.
  std::string shown() const {
    std::string shown = "\"";
    for (const char ch : text()) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte == '"' || byte == '\\') {
        shown += '\\';
        shown += ch;
      } else if (const char* escape = shortEscape(byte)) {
        shown += escape;
      } else if (byte < 0x20 || byte >= 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
      } else {
        shown += ch;
      }
    }
    shown += cut_ ? "...\"" : "\"";
    return shown;
  }

 private:
  static const char* shortEscape(unsigned char byte) {
    switch (byte) {
      case '\t':
        return "\\t";
      case '\n':
        return "\\n";
      case '\v':
        return "\\v";
      case '\f':
        return "\\f";
      case '\r':
        return "\\r";
      default:
        return nullptr;
    }
  }

  std::array<char, QuoteLimit> text_{};
  std::size_t length_ = 0;
  bool cut_ = false;
};

// `text` as a message shows a token.
inline std::string quoted(std::string_view text) {
  Quote quote;
  for (const char c : text) {
    quote.add(static_cast<unsigned char>(c));
  }
  return quote.shown();
}
