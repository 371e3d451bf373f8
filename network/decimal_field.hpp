// A decimal field of a DIMACS line or a flow line, read whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of `field` when the whole field is an optional sign and decimal
// digits, else nothing. Leading zeros count towards no limit; a value
// beyond 2^62 in magnitude is given as 2^62 with its sign, which is outside
// every range a field may have, so that it is refused as out of range.
inline std::optional<std::int64_t> decimalField(std::string_view field) {
  constexpr std::int64_t Beyond = std::int64_t{1} << 62;
  const bool negative = !field.empty() && field[0] == '-';
  const std::size_t from = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (from == field.size()) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = from; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') {
      return std::nullopt;
    }
    magnitude = magnitude >= Beyond / 10 ? Beyond : magnitude * 10 + (field[i] - '0');
  }
  return negative ? -magnitude : magnitude;
}
