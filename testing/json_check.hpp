// A small JSON syntax check for the fuzzer's reading of --json output.
#pragma once

#include <string_view>

// Whether `text` is one JSON value (RFC 8259), with only white space around
// it.
bool isJsonDocument(std::string_view text);
