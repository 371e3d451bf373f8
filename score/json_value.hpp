// A JSON document read into values: enough for the files the program's
// own page writes (objects, arrays, strings, whole numbers, true, false,
// null), each refused with where it went wrong.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue, std::less<>> fields;

  // The field `name` of an object, or null where there is none.
  const JsonValue* field(std::string_view name) const;
};

struct ParsedJson {
  std::optional<JsonValue> value;
  std::string problem;  // where and why, when there is no value
};

// At most `depth` arrays and objects deep.
ParsedJson parseJson(std::string_view text, int depth = 64);
