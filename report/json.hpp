// The pieces of every JSON document the program writes: its strings and
// its arrays of integers.
#pragma once

#include "console/console.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// `text` as a JSON string: the quote, the backslash and every control
// character escaped (\u00XX), valid UTF-8 passed through, and each byte
// that is not part of valid UTF-8 written as U+FFFD, so that any file name
// makes a valid document. With `inScript`, <, > and & are escaped too, so
// that the string can stand inside an HTML script element.
std::string jsonString(std::string_view text, bool inScript = false);

// A JSON array of integers, with `separator` between them.
void writeJsonIntegers(TextOut& out, std::span<const std::int32_t> values,
                       const char* separator = ", ");
