// JSON strings and arrays.
#include "report/json.hpp"

#include <cstdio>

namespace {

// How many bytes the valid UTF-8 sequence at text[at] has, or 0 when the
// byte there starts none: no overlong forms, no surrogates, nothing beyond
// U+10FFFF.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  // Past the end of the text this gives 0, which lies in no range asked for below, so a sequence
  // cut short by the end is refused without a separate length check.
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U;
  };
  const unsigned lead = byte(at);
  const auto within = [&byte](std::size_t i, unsigned low, unsigned high) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return within(at + 1, 0x80, 0xBF) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // Only the second byte's range depends on the lead: E0 80 80 would be overlong and ED A0 80 a
    // surrogate, so both give 0, while ED 9F BF, U+D7FF, gives 3.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return within(at + 1, low, high) && within(at + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    // F4 90 80 80 would be U+110000, one past the last code point.
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return within(at + 1, low, high) && within(at + 2, 0x80, 0xBF) && within(at + 3, 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

}  // namespace

std::string jsonString(std::string_view text, bool inScript) {
  std::string json = "\"";
  json.reserve(text.size() + 2);
  // Printable ASCII that needs no escape goes over a run at a time: a
  // page's drawing is megabytes of it.
  const auto plain = [inScript](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\' &&
           !(inScript && (c == '<' || c == '>' || c == '&'));
  };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t run = at;
    while (run < text.size() && plain(text[run])) {
      ++run;
    }
    json.append(text.substr(at, run - at));
    at = run;
    if (at == text.size()) {
      break;
    }
    const std::size_t length = utf8Length(text, at);
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (length == 0) {
      json += "\\ufffd";
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || (inScript && (c == '<' || c == '>' || c == '&'))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json.append(text.substr(at, length));
    }
    at += length;
  }
  return json + "\"";
}

void writeJsonIntegers(TextOut& out, std::span<const std::int32_t> values, const char* separator) {
  out << "[";
  const char* between = "";
  for (const std::int32_t value : values) {
    out << between << value;
    between = separator;
  }
  out << "]";
}
